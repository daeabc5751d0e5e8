// The splitter's structure: a heat or work splitter's flows and ratios, or
// the material splitter's inlet, outlet streams, split equations, ratios and
// mole balance at the positions the host's layout gives.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/quodms.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/imix1.h"
#include "models/common/stream_vars.h"
#include "models/streams/split.h"

namespace kest::split {
namespace {

using build::Builder;
using build::NzAttr;

// Width of every fixed-width name: inlet and outlet names and component abbreviations are laid out
// in steps of 32 characters.
constexpr int64_t kText = 32;
// FF, FT and TT are the three attribute sets handed to the non-zeroes. TT is used only in the mole
// balances, and FT mostly for inlet-side and total terms.
constexpr NzAttr FF{0, 0, 1, 0};
constexpr NzAttr FT{0, -1, 1, 0};
constexpr NzAttr TT{-1, -1, 1, 0};

// Gathers the build arguments so the helpers read them by field. The pointers are the caller's
// arrays and stay in use only for the duration of one build call.
struct BuildInput {
  int64_t nsub, subset, outlets;
  const int64_t* counts;
  const int64_t* ids;
  const int64_t* mix_counts;
  const int64_t* mix_ids;
  int64_t limit;
  int64_t* thermo;
  int64_t volume_unit;
  const int64_t* options;
  const int64_t* vector;
  const char* inlet_names;
  const char* outlet_names;
  const int64_t* codes;
  const int64_t* key_numbers;
  const int64_t* key_groups;
  const int64_t* member_counts;
  const int64_t* starts;
  const int64_t* members;
  const int64_t* ranks;
  const int64_t* order;
  int64_t group_count, member_count;  // the sizes of the key-group lists
  int64_t message_unit;
};

// Option words are numbered from 1, as the host numbers them: opt(in, 28) reads options[27].
int64_t opt(const BuildInput& in, int k) { return in.options[k - 1]; }

// The k-th 32-character name, counted from 1 and trimmed. For example, k = 3 starts at t + 64.
std::string text_at(const char* t, int64_t k) {
  return std::string(text::trim(text::view(t + (k - 1) * kText, kText)));
}

// Split codes (how an outlet's share is fixed): variable label, physical
// type, equation label.
struct Code {
  const char* var;
  int64_t type;
  const char* eqn;
  int total;  // the outlet-total element (36..39) of limit codes, 0 otherwise
};

// Returns false for any code not listed, including 1, 20 and 21 used by the heat form. A material
// slot with such a code gets neither a split variable nor a split equation. Limit codes carry
// their outlet total: mass 36, volume 37, stdvol 38, mole 39.
bool find_code(int64_t code, Code& out) {
  switch (code) {
    case 2: out = {"resid frac", 0, "resid frac", 0}; return true;
    case 4: out = {"mass", 10, "Mass", 0}; return true;
    case 8: out = {"mole", 11, "Mole", 0}; return true;
    case 12: out = {"stdvol", 12, "Stdvol", 0}; return true;
    case 16: out = {"volume", 12, "Volume", 0}; return true;
    case 5: out = {"Mass Limit", 10, "Mass Limit", 36}; return true;
    case 6: out = {"Mass Cum Limit", 10, "Mass Cumulative Limit", 36}; return true;
    case 9: out = {"Mole Limit", 11, "Mole Limit", 39}; return true;
    case 10: out = {"Mole Cum Limit", 11, "Mole Cumulative Limit", 39}; return true;
    case 13: out = {"stdvol limit", 12, "Stdvol Limit", 38}; return true;
    case 14: out = {"Stdvol Cum Limit", 12, "Stdvol Cumulative Limit", 38}; return true;
    case 17: out = {"Volume Limit", 12, "Volume Limit", 37}; return true;
    case 18: out = {"Volume Cum Limit", 12, "Volume Cumulative Limit", 37}; return true;
    default: return false;
  }
}
// The four plain flow codes are key-based: their names carry KEY_<n>, and their equation is built
// by key_equation.
bool is_key(int64_t code) { return code == 4 || code == 8 || code == 12 || code == 16; }

// Heat form when vector[1] is 1, otherwise work. Variables are made in order: individual inlets
// (only when nh >= 2), the inlet total, then each outlet's flow and, with ratios, its ratio. Then
// come the equations. pc counts port codes in the order the variables are made.
void heat_splitter(Builder& b, const BuildInput& in) {
  const bool heat = in.vector[1] == 1;
  const std::string w = heat ? "Heat" : "Work";
  const int64_t type = heat ? 13 : 19;
  const int64_t nh = opt(in, 28);
  const bool given = opt(in, 31) != 0;
  const bool ratios = in.vector[3] == 1;
  const int64_t n = in.outlets;
  int64_t pc = 0;
  std::vector<int64_t> inlets;
  // With zero or one inlet there are no individual inlet variables; the total itself becomes the
  // fixed energy inlet.
  if (nh >= 2)
    for (int64_t k = 1; k <= nh; ++k) {
      ++pc;
      const int64_t v = b.variable(
          given ? text_at(in.inlet_names, k) + " " + w : "Inlet " + w + " " + std::to_string(k),
          type);
      b.port(v, build::energy_inlet(pc));
      b.spec(v, 'N');
      inlets.push_back(v);
    }
  ++pc;
  const int64_t total = b.variable(
      opt(in, 31) == 1 && nh <= 1 ? text_at(in.inlet_names, 1) + " " + w : "Inlet " + w, type);
  // With several inlets the total is an internal 'B' variable on the plain port pc, and the
  // summation equation ties it to the inlets.
  if (nh <= 1) {
    b.spec(total, 'N');
    b.port(total, build::energy_inlet(pc));
  } else {
    b.spec(total, 'B');
    b.port(total, pc);
  }
  const auto code = [&](int64_t k) { return in.codes[k - 1]; };
  const auto label = [&](int64_t k) {
    return given ? text_at(in.outlet_names, k) : w + " " + std::to_string(k);
  };
  for (int64_t k = 1; k <= n; ++k) {
    ++pc;
    const int64_t f = b.variable(given ? label(k) + " " + w : label(k) + " Flow", type);
    b.port(f, build::energy_outlet(pc));
    // Codes 20 and 21 fix an outlet's flow; code 1 instead fixes its ratio.
    if (code(k) == 20 || code(k) == 21) b.spec(f, 'N');
    if (!ratios) continue;
    const int64_t r = b.variable(label(k) + " Ratio", build::kTypeDimensionless);
    // Ratio ports are offset by the outlet count n, so they never coincide with the flow ports.
    b.port(r, n + pc);
    if (code(k) == 1) b.spec(r, 'N');
  }
  if (nh >= 2) {
    const int64_t e = b.equation("Inlet " + w + " Summation");
    b.nz(FF, e, total);
    for (int64_t v : inlets) b.nz(FF, e, v);
  }
  // The host's table keeps the total inlet (element 9) and, while the
  // equations are made, the outlet's flow (43) and ratio (49).
  int64_t* at = SPLIT_IDX;
  at[9] = total;
  if (ratios) {
    for (int64_t k = 1; k <= n; ++k) {
      // With ratios the variables after the total alternate flow, ratio; for outlet 2 the flow is
      // total + 3 and the ratio total + 4. Without ratios, outlet k's flow is total + k.
      at[43] = total + 2 * k - 1;
      at[49] = total + 2 * k;
      // Each flow equation links the total, that outlet's flow and its ratio.
      b.equation(label(k) + " Flow", FF, {at[9], at[43], at[49]});
    }
    const int64_t e = b.equation(w + "  Ratio Summation");
    for (int64_t k = 1; k <= n; ++k) {
      at[49] = total + 2 * k;
      b.nz(FF, e, at[49]);
    }
  } else {
    const int64_t e = b.equation(w + "  Flow Summation");
    b.nz(FF, e, at[9]);
    for (int64_t k = 1; k <= n; ++k) {
      at[43] = total + k;
      b.nz(FF, e, at[43]);
    }
  }
}

// Builds a material splitter. run() needs its order: SARQ_SPLITIDX first fills SPLIT_IDX and
// layout_vars_; then the optional mixer, the inlet, the outlets, and the equations. point()
// repositions SPLIT_IDX, so every idx() read for an outlet and substream must follow the matching
// point() call.
class Material {
 public:
  Material(Builder& b, int64_t& nvar, int64_t& neqn, int64_t& nnz, const BuildInput& in,
           char* comp_names)
      : b_(b), nvar_(nvar), neqn_(neqn), nnz_(nnz), in_(in), names_(comp_names) {
    // Volume variables need a volume unit; stdvol variables also need option 10 set to 1. Ratios
    // come from vector[3], and per-substream codes from vector[4].
    v_ = in.volume_unit > 0;
    t_ = v_ && opt(in, 10) == 1;
    r_ = in.vector[3] == 1;
    per_sub_ = in.vector[4] != 0;
    // Only substreams with a positive component count take part. Slots are those substreams when
    // codes are per substream, else the single slot 1.
    for (int64_t s = 1; s <= in.nsub; ++s)
      if (c(s) > 0) active_.push_back(s);
    if (per_sub_)
      slots_ = active_;
    else
      slots_ = {1};
  }

  // The variable count the host's layout gives, not the number of variables built; structure()
  // reports it as nvar.
  int64_t expected_vars() const { return layout_vars_; }

  void run() {
    SARQ_SPLITIDX(layout_vars_, in_.nsub, in_.subset, in_.outlets, in_.counts, in_.mix_counts,
                  in_.mix_ids, in_.limit, in_.thermo, in_.options, in_.volume_unit, in_.vector,
                  in_.codes);
    int64_t pc = 0, status = 0;
    // A non-zero option 21 builds a mixer section first from SPLIT_IDX + 9. Its port counter pc
    // carries on into the inlet and the outlets.
    if (opt(in_, 21) != 0) {
      const int64_t one = 1;
      const build::Arrays& a = b_.arrays();
      nuv_imix1_build(nvar_, neqn_, nnz_, SPLIT_IDX + 9, in_.nsub, in_.subset, one, in_.mix_counts,
                      in_.mix_ids, in_.limit, in_.thermo, in_.options, in_.inlet_names, names_, pc,
                      a.var_names, a.var_types, a.init, a.spec_letters, a.port_codes,
                      a.eqn_names, a.nz_vars, a.nz_eqns, status, kText, kText, 65, 1, 65);
    }
    // The inlet takes its given name only without a mixer and with option 31 set to 1.
    root_ = opt(in_, 21) == 0 && opt(in_, 31) == 1 ? text_at(in_.inlet_names, 1) : "Inlet";
    inlet_totals();
    inlet(pc);
    outlets(pc);
    inlet_total_equations();
    // The order list sets the sequence of outlet equations, with signs ignored. An entry outside
    // 1..outlets builds nothing and counts as skipped.
    for (int64_t j = 1; j <= in_.outlets; ++j) {
      const int64_t k = std::llabs(in_.order[j - 1]);
      if (k < 1 || k > in_.outlets) {
        ++skipped_;
        continue;
      }
      outlet_equations(k);
    }
    mole_balance();
  }

  int64_t skipped() const { return skipped_; }

 private:
  // Negative component counts read as 0.
  int64_t c(int64_t s) const { return std::max<int64_t>(in_.counts[s - 1], 0); }
  // Substream s's component ids, limit entries per substream row.
  const int64_t* ids(int64_t s) const { return in_.ids + in_.limit * (s - 1); }
  int64_t idx(int e) const { return SPLIT_IDX[e]; }
  // Outlet k (0 is the inlet) and substream s select where the following idx() reads point.
  void point(int64_t k, int64_t s) {
    SARQ_SPLITIDX1(k, s, in_.nsub, in_.subset, in_.counts, in_.volume_unit, in_.options,
                   in_.vector, in_.codes);
  }
  std::string substream_name(int64_t s) const {
    char name[16];
    SARQ_INQ_SSNAME(in_.subset, s, name, 16);
    return text::str(name, 16);
  }
  // Given names with option 31, else "Outlet" for a single outlet, else STRM_<k+1>: outlet 1 is
  // STRM_2.
  std::string outlet_root(int64_t k) const {
    if (opt(in_, 31) != 0) return text_at(in_.outlet_names, k);
    if (in_.outlets == 1) return "Outlet";
    return "STRM_" + std::to_string(k + 1);
  }
  // A MIXED or blank substream adds nothing: root "STRM_2" gives "STRM_2 "; a substream named S1
  // gives "STRM_2 S1_".
  std::string prefix(const std::string& root, int64_t s) const {
    const std::string ss = substream_name(s);
    return ss == "MIXED" || ss.empty() ? root + " " : root + " " + ss + "_";
  }
  // Per-substream codes hold nsub entries per outlet, and slot is a substream number: with nsub 3,
  // outlet 2, slot 3 reads entry 5.
  int64_t code(int64_t k, int64_t slot) const {
    return in_.codes[per_sub_ ? (k - 1) * in_.nsub + slot - 1 : k - 1];
  }
  int64_t slot_entry(int64_t k, int64_t slot) const {
    return per_sub_ ? (k - 1) * in_.nsub + slot - 1 : k - 1;
  }
  // Rank is the absolute value, with out-of-range ranks read as 0. An outlet of rank 0 is never
  // lower than any other, nor any lower than it.
  int64_t rank(int64_t k) const {
    const int64_t a = std::llabs(in_.ranks[k - 1]);
    return a >= 1 && a <= in_.outlets ? a : 0;
  }
  bool lower(int64_t i, int64_t k) const {
    return i != k && rank(i) != 0 && rank(k) != 0 && rank(i) < rank(k);
  }
  // names_ is refilled only when the substream changes, so consecutive calls for one substream
  // reuse the list. The routine's status is not read.
  std::string abbreviation(int64_t s, int64_t j) {
    if (abbr_sub_ != s) {
      int64_t status = 0;
      SARQ_COMPABBR(c(s), ids(s), names_, status, kText);
      abbr_sub_ = s;
    }
    return text::str(names_ + (j - 1) * kText, kText);
  }

  // Elements 1-4 mark which inlet totals exist; elements 5-8 hold their variable positions.
  void inlet_totals() {
    static constexpr const char* kNames[4] = {"TOTAL_MASS", "TOTAL_VOLUME", "TOTAL_STDVOL",
                                              "TOTAL_MOLES"};
    static constexpr int64_t kTypes[4] = {10, 12, 12, 11};
    for (int e = 1; e <= 4; ++e)
      if (idx(e) != 0) b_.name_variable(idx(e + 4), root_ + " " + kNames[e - 1], kTypes[e - 1]);
  }

  // nvar_ is reset so the inlet's stream variables are written from position idx(9);
  // nuv_stream_vars advances nvar_ by reference. Each substream's c(s) + 5 variables from idx(29)
  // get the inlet port. With a mixer they get the internal port pc and are 'B'.
  void inlet(int64_t& pc) {
    const int64_t first = idx(9), true_first = idx(23);
    nvar_ = first - 1;
    ++pc;
    const bool mixer = opt(in_, 21) != 0;
    const int64_t zero = 0;
    nuv_stream_vars(in_.nsub, int64_t{1}, in_.subset, root_.data(), in_.counts, in_.ids,
                    in_.limit, zero, in_.volume_unit, nvar_, b_.arrays().var_names,
                    b_.arrays().var_types, static_cast<int64_t>(root_.size()), 65);
    for (int64_t s : active_) {
      point(0, s);
      for (int64_t p = idx(29); p < idx(29) + c(s) + 5; ++p) {
        b_.port(p, mixer ? pc : build::material_inlet(pc));
        b_.spec(p, mixer ? 'B' : 'N');
      }
    }
    // The TRUE stream variables are written from position idx(23).
    if (SARQ_ISTRUE(opt(in_, 22), opt(in_, 24)) != 0) {
      nvar_ = true_first - 1;
      const std::string t = root_ + " TRUE";
      const int64_t one = 1;
      nuv_stream_vars(one, one, in_.subset, t.data(), in_.counts, in_.ids, in_.limit, zero,
                      in_.volume_unit, nvar_, b_.arrays().var_names, b_.arrays().var_types,
                      static_cast<int64_t>(t.size()), 65);
    }
  }

  // Each outlet gets its totals (only with more than one active substream), each substream's flows
  // and stream variables, its split variables and its ratios. Ports for the c(s) + 5 stream
  // variables are set before nuv_stream_vars names those positions.
  void outlets(int64_t& pc) {
    const int64_t K = in_.outlets;
    for (int64_t k = 1; k <= K; ++k) {
      ++pc;
      const std::string root = outlet_root(k);
      if (active_.size() > 1) {
        b_.variable(root + " TOTAL_MASS", build::kTypeMassFlow);
        if (v_) b_.variable(root + " TOTAL_VOLUME", build::kTypeVolumeFlow);
        if (t_) b_.variable(root + " TOTAL_STDVOL", build::kTypeVolumeFlow);
        b_.variable(root + " TOTAL_MOLES", build::kTypeMoleFlow);
      }
      for (int64_t s : active_) {
        const std::string p = prefix(root, s);
        b_.variable(p + "MASS", build::kTypeMassFlow);
        if (v_) b_.variable(p + "VOLUME", build::kTypeVolumeFlow);
        if (t_) b_.variable(p + "STDVOL", build::kTypeVolumeFlow);
        for (int64_t q = nvar_ + 1; q <= nvar_ + c(s) + 5; ++q)
          b_.port(q, build::material_outlet(pc));
        const int64_t zero = 0;
        nuv_stream_vars(int64_t{1}, s, in_.subset, root.data(), in_.counts, in_.ids, in_.limit,
                        zero, in_.volume_unit, nvar_, b_.arrays().var_names,
                        b_.arrays().var_types, static_cast<int64_t>(root.size()), 65);
      }
      std::vector<bool> specified;
      for (int64_t slot : slots_) {
        Code cd;
        const bool adds = find_code(code(k, slot), cd);
        // Records per slot whether a split variable was made; a slot without one has its ratio
        // fixed instead.
        specified.push_back(adds);
        if (!adds) continue;
        std::string label = cd.var;
        if (is_key(code(k, slot)))
          label = "KEY_" + std::to_string(in_.key_numbers[slot_entry(k, slot)]) + " " + label;
        const int64_t q = b_.variable(prefix(root, slot) + label, cd.type);
        b_.spec(q, 'N');
      }
      // The material form's ratios are plain numbers of the preset type 0
      // (the heat or work form types its ratios dimensionless).
      if (r_)
        for (std::size_t j = 0; j < slots_.size(); ++j) {
          const int64_t q = b_.variable(
              prefix(root, slots_[j]) + (K == 1 ? "scale factor" : "ratio"), build::kTypeNone);
          // Ratio ports are offset by the outlet count K, as in the heat form.
          b_.port(q, K + pc);
          if (!specified[j]) b_.spec(q, 'N');
        }
    }
    // With several outlets the last variable made is turned back to 'B'.
    if (K > 1) b_.spec(nvar_, 'B');
  }

  // Each inlet total that exists gets an equation between its variable (elements 5-8) and every
  // active substream's inlet entries, repositioned per substream.
  void inlet_total_equations() {
    if (idx(1) != 0) {
      const int64_t e = b_.equation(root_ + " TOTAL_MASS_RATE", FT, {idx(5)});
      for (int64_t s : active_) {
        point(0, s);
        b_.nz(FT, e, idx(29));
        for (int64_t j = 0; j < c(s); ++j) b_.nz(FT, e, idx(34) + j);
      }
    }
    if (idx(2) != 0) {
      const int64_t e = b_.equation(root_ + " TOTAL_VOLUME_RATE", FT, {idx(6)});
      for (int64_t s : active_) {
        point(0, s);
        b_.nz(FT, e, idx(29));
        b_.nz(FT, e, idx(33));
      }
    }
    if (idx(3) != 0) {
      const int64_t e = b_.equation(root_ + " TOTAL_STDVOL_RATE", FT, {idx(7)});
      for (int64_t s : active_) {
        point(0, s);
        b_.nz(FT, e, idx(29));
        for (int64_t j = 0; j < c(s); ++j) b_.nz(FT, e, idx(34) + j);
      }
    }
    if (idx(4) != 0) {
      const int64_t e = b_.equation(root_ + " TOTAL_MOLE_RATE", FT, {idx(8)});
      for (int64_t s : active_) {
        point(0, s);
        b_.nz(FT, e, idx(29));
      }
    }
  }

  // Sums one element across the active substreams of outlet k, then adds the outlet's total
  // element.
  void total_equation(const std::string& name, int sub_element, int total_element, int64_t k) {
    const int64_t e = b_.equation(name);
    for (int64_t s : active_) {
      point(k, s);
      b_.nz(FT, e, idx(sub_element));
    }
    b_.nz(FT, e, idx(total_element));
  }

  // Each active substream gets mass, optional volume and stdvol, and optional mole-rate equations,
  // four state equations and one per component. Each slot then gets its split equation.
  void outlet_equations(int64_t k) {
    const std::string root = outlet_root(k);
    if (active_.size() > 1) {
      total_equation(root + " TOTAL_MASS_RATE", 40, 36, k);
      if (v_) total_equation(root + " TOTAL_VOLUME_RATE", 41, 37, k);
      if (t_) total_equation(root + " TOTAL_STDVOL_RATE", 42, 38, k);
      total_equation(root + " TOTAL_MOLE_RATE", 43, 39, k);
    }
    for (int64_t s : active_) {
      point(k, s);
      const std::string p = prefix(root, s);
      const int64_t n = c(s);
      int64_t e = b_.equation(p + "MASS_RATE");
      b_.nz(FT, e, idx(40));
      b_.nz(FF, e, idx(43));
      for (int64_t j = 0; j < n; ++j) b_.nz(FF, e, idx(34) + j);
      if (v_) {
        e = b_.equation(p + "VOLUME_RATE");
        b_.nz(FT, e, idx(41));
        b_.nz(FF, e, idx(43));
        b_.nz(FF, e, idx(47));
      }
      if (t_) {
        e = b_.equation(p + "STDVOL_RATE");
        b_.nz(FT, e, idx(42));
        b_.nz(FF, e, idx(43));
        for (int64_t j = 0; j < n; ++j) b_.nz(FF, e, idx(34) + j);
      }
      if (r_) {
        // Only with ratios: ratio (49), outlet moles (43) and the inlet entry at 29.
        e = b_.equation(p + "MOLE_RATE", FF, {idx(49), idx(43)});
        b_.nz(FT, e, idx(29));
      }
      static constexpr const char* kState[4] = {"TEMPERATURE", "PRESSURE", "ENTHALPY",
                                                "MOLAR_VOLUME"};
      // Outlet state elements 44-47 are each tied to the inlet's 30-33.
      for (int i = 0; i < 4; ++i) {
        e = b_.equation(p + kState[i], FF, {idx(44 + i)});
        b_.nz(FT, e, idx(30 + i));
      }
      // Component j ties outlet entry 48 + j - 1 to inlet entry 34 + j - 1, named by its
      // abbreviation.
      for (int64_t j = 1; j <= n; ++j) {
        e = b_.equation(p + abbreviation(s, j), FF, {idx(48) + j - 1});
        b_.nz(FT, e, idx(34) + j - 1);
      }
    }
    for (int64_t slot : slots_) split_equation(k, slot, root);
  }

  // Codes find_code does not know add no equation; key codes go to key_equation.
  void split_equation(int64_t k, int64_t slot, const std::string& root) {
    const int64_t cd_code = code(k, slot);
    Code cd;
    if (!find_code(cd_code, cd)) return;
    point(k, slot);
    const std::string p = prefix(root, slot);
    if (is_key(cd_code)) {
      key_equation(k, slot, p + "KEY_" + std::to_string(in_.key_numbers[slot_entry(k, slot)]) +
                                " " + cd.eqn);
      return;
    }
    const int64_t e = b_.equation(p + cd.eqn);
    // The inlet total of the basis: elements 5-8 in the order of 36-39.
    const int total = cd_code == 2 ? 39 : cd.total;
    // Maps an outlet total to the inlet total of the same basis: 36 gives 5, 39 gives 8.
    const int inlet_total = total - 31;
    // The residual fraction (code 2) uses the mole basis: outlet 39 against inlet 8.
    if (cd_code == 2) {
      b_.nz(FF, e, idx(39));
      b_.nz(FT, e, idx(8));
    } else {
      b_.nz(FT, e, idx(inlet_total));
      b_.nz(FF, e, idx(total));
    }
    b_.nz(FF, e, idx(50));
    // Adds the total of every lower-ranked outlet, read at substream 1. For code 2, a lower outlet
    // is left out when its rank is not positive and its own code is also 2.
    for (int64_t i = 1; i <= in_.outlets; ++i) {
      if (!lower(i, k)) continue;
      if (cd_code == 2 && !(in_.ranks[i - 1] > 0 || code(i, slot) != 2)) continue;
      point(i, 1);
      b_.nz(FF, e, idx(total));
    }
  }

  // A group number outside 1..group_count leaves the equation with only idx(50) and counts as
  // skipped.
  void key_equation(int64_t k, int64_t slot, const std::string& name) {
    const int64_t e = b_.equation(name, FF, {idx(50)});
    const int64_t g = in_.key_groups[slot_entry(k, slot)];
    if (g < 1 || g > in_.group_count) {
      ++skipped_;
      return;
    }
    int64_t next = in_.starts[g - 1];
    // Members are taken in one run from the group's start; a run that leaves
    // the member list, or a member outside the substream's components, adds
    // nothing.
    const auto run = [&](int64_t s, int64_t count) {
      point(k, s);
      b_.nz(FF, e, idx(43));
      for (int64_t j = 0; j < count; ++j, ++next) {
        if (next < 1 || next > in_.member_count) {
          ++skipped_;
          continue;
        }
        const int64_t m = in_.members[next - 1];
        if (m < 1 || m > c(s)) {
          ++skipped_;
          continue;
        }
        b_.nz(FF, e, idx(34) + m - 1);
      }
    };
    // Per-substream codes keep one member count per group; otherwise there are nsub counts per
    // group, one per substream, all drawn from the same running position.
    if (per_sub_) {
      const int64_t mc = in_.member_counts[g - 1];
      if (mc != 0) run(slot, mc);
      return;
    }
    for (int64_t s : active_) {
      const int64_t mc = in_.member_counts[(g - 1) * in_.nsub + s - 1];
      if (mc != 0) run(s, mc);
    }
  }

  // Only for several outlets. There is one balance per slot when codes are per substream, else one
  // total balance. Without ratios the inlet entry (29 or 8) joins the outlets' mole entries.
  void mole_balance() {
    const int64_t K = in_.outlets;
    if (K <= 1) return;
    if (per_sub_) {
      for (int64_t s : slots_) {
        const std::string ss = substream_name(s);
        const int64_t e =
            b_.equation(ss == "MIXED" || ss.empty() ? "MOLE_BALANCE" : ss + "_MOLE_BALANCE");
        for (int64_t k = 1; k <= K; ++k) {
          point(k, s);
          b_.nz(TT, e, idx(r_ ? 49 : 43));
        }
        if (!r_) b_.nz(TT, e, idx(29));
      }
      return;
    }
    const int64_t e = b_.equation("Total mole balance");
    if (!r_) b_.nz(TT, e, idx(8));
    for (int64_t k = 1; k <= K; ++k) {
      point(k, 1);
      b_.nz(TT, e, idx(r_ ? 49 : 39));
    }
  }

  Builder& b_;
  int64_t& nvar_;
  int64_t& neqn_;
  int64_t& nnz_;
  const BuildInput& in_;
  char* names_;
  bool v_ = false, t_ = false, r_ = false, per_sub_ = false;
  std::vector<int64_t> active_, slots_;
  std::string root_;
  int64_t layout_vars_ = 0, abbr_sub_ = 0, skipped_ = 0;
};

}  // namespace

// Declared with external linkage in kest::split, outside the unnamed namespace.
void structure(const BuildInput& in, char* comp_names, const build::Arrays& arrays,
               const build::Limits& lim, int64_t& errors);

void structure(const BuildInput& in, char* comp_names, const build::Arrays& arrays,
               const build::Limits& lim, int64_t& errors) {
  // The counts start at 0 and are advanced by the builder as entries are made.
  int64_t nvar = 0, neqn = 0, nnz = 0;
  Builder b(arrays, lim, nvar, neqn, nnz);
  b.preset('B');
  int64_t skipped = 0;
  if (in.vector[1] != 0) {
    heat_splitter(b, in);
  } else {
    Material m(b, nvar, neqn, nnz, in, comp_names);
    m.run();
    skipped = m.skipped();
    // The reported variable count becomes the layout's count rather than the count built.
    nvar = m.expected_vars();
  }
  build::CheckOptions co;
  co.unit = in.message_unit;
  co.debug_word = 61;
  // Variable counts are not compared, since nvar comes from the layout.
  co.compare_vars = false;
  co.box.leading_empty = false;
  co.box.trailing_empty = 0;
  // Host-code lists that pointed outside themselves fail the check as
  // writes past an array do.
  const bool ok = build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors);
  // Skipped entries count as an error, with a mismatch box, even when the self-check passes.
  if (ok && skipped != 0) {
    build::mismatch_box(in.message_unit, {nvar, neqn, nnz}, {lim.vars, lim.eqns, lim.nz},
                        co.box);
    ++errors;
  }
}

}  // namespace kest::split

using namespace kest;

// Copies the used arguments into BuildInput and Arrays; the unnamed parameters are never read.
extern "C" void nuv_split_build(
    const char*, const char*, const char*, char* comp_names, const int64_t& nsub,
    const int64_t& subset, const int64_t& outlets, const int64_t* counts, const int64_t* ids,
    const int64_t* mix_counts, const int64_t* mix_ids, const int64_t& limit, int64_t* thermo,
    const int64_t&, const int64_t& volume_unit, const int64_t* options, const int64_t* vector,
    const char* inlet_names, const char* outlet_names, const int64_t* spec_codes,
    const int64_t* key_numbers, const int64_t* key_groups, const int64_t* member_counts,
    const int64_t* starts, const int64_t*, const int64_t* members, const int64_t* ranks,
    const int64_t* order, const int64_t& nvar, const int64_t& neqn, const int64_t& nnz,
    double* init, double* lower, double* upper, double* aux, double* scales, int64_t* nz_vars,
    int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters, char* spec_letters,
    int64_t* port_codes, char* spec_quals, int64_t* var_types, const int64_t&,
    const int64_t& err_unit, int64_t& errors, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t, int64_t) {
  // The key-group list sizes are not among the arguments: they are the
  // block's, as its record holds them.
  const int64_t block = build::current_block();
  // Without a current block both sizes are 0, so every key group is rejected and counted as
  // skipped.
  const int64_t groups = block != 0 ? rec::word(block, split::kGroupCount) : 0;
  const int64_t member_count = block != 0 ? rec::word(block, split::kMemberCount) : 0;
  const split::BuildInput in{.nsub = nsub,
                             .subset = subset,
                             .outlets = outlets,
                             .counts = counts,
                             .ids = ids,
                             .mix_counts = mix_counts,
                             .mix_ids = mix_ids,
                             .limit = limit,
                             .thermo = thermo,
                             .volume_unit = volume_unit,
                             .options = options,
                             .vector = vector,
                             .inlet_names = inlet_names,
                             .outlet_names = outlet_names,
                             .codes = spec_codes,
                             .key_numbers = key_numbers,
                             .key_groups = key_groups,
                             .member_counts = member_counts,
                             .starts = starts,
                             .members = members,
                             .ranks = ranks,
                             .order = order,
                             .group_count = groups,
                             .member_count = member_count,
                             .message_unit = err_unit};
  // The positional order must match the field order of build::Arrays.
  const build::Arrays arrays{init,      lower,         upper,        aux,        scales,
                             nz_vars,   nz_eqns,       var_names,    eqn_names,  class_letters,
                             spec_letters, port_codes, spec_quals,   var_types};
  split::structure(in, comp_names, arrays, {nvar, neqn, nnz}, errors);
}

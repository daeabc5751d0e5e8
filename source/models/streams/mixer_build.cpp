// The mixer's structure: heat or work summation, or the material mixer with
// its mixed stream, balances, pressure equations and outlet flash.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/quodms.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/stream_vars.h"
#include "models/flash/flash.h"
#include "models/streams/mixer.h"

namespace kest::mixer {
namespace {

using build::Builder;
using build::NzAttr;

constexpr int64_t kText = 32;
// The two leading flags of a non-zero: T is all bits set.
constexpr NzAttr TT{-1, -1, 1, 0};
constexpr NzAttr FT{0, -1, 1, 0};
constexpr NzAttr FF{0, 0, 1, 0};

struct Counters {
  int64_t nvar = 0, neqn = 0, nnz = 0;
};

// The configuration items of one builder call, as the arguments came.
struct BuildInput {
  int64_t nsub, subset, inlets, max_stream;  // the outlet is slot M + 1
  const int64_t* counts;
  const int64_t* ids;
  int64_t limit;
  int64_t* thermo;
  int64_t phase, free_water, chem_flag, chem_rec, sign, volume_unit;
  const int64_t* options;
  int64_t strm_class, flash_option;
  // The name texts (32 characters each): inlet names (one per inlet), outlet
  // name, the three phase-stream names, heat-stream names (one per heat
  // stream), outlet heat.
  const char* inlet_names;
  const char* outlet_name;
  const char* phase_names[3];
  const char* heat_names;
  const char* outlet_heat_name;
  int64_t message_unit;
};

int64_t opt(const BuildInput& in, int k) { return in.options[k - 1]; }

// Text k of a list of 32-character texts, left-trimmed; the fallback when
// blank.
std::string text_or(const char* t, int64_t k, std::string_view fallback) {
  std::string s = text::str(t + (k - 1) * kText, kText);
  s = std::string(text::trim_left(s));
  return s.empty() ? std::string(fallback) : s;
}

struct Slots {
  const BuildInput& in;
  int64_t per() const { return in.nsub + 1; }
  int64_t count(int64_t slot, int64_t p = 1) const { return in.counts[per() * (slot - 1) + p - 1]; }
  const int64_t* ids(int64_t slot, int64_t p = 1) const {
    return in.ids + in.limit * (per() * (slot - 1) + p - 1);
  }
};

// The inlets' components of one substream, grouped by component id: add()
// each inlet in order, then group(), then of(id) gives the (inlet, position)
// entries of an id, inlets in the order added and positions ascending. Ids
// form a dense range as a rule (component numbers): they are grouped by a
// count per id; a sparse set is sorted instead.
class InletMatches {
 public:
  // An inlet and the position (from 1) of the component in its list. Both
  // fit 32 bits: they number entries of lists the block's variables cover,
  // and a block holds fewer than 2^31 variables.
  struct Entry {
    int32_t inlet, position;
  };

  void add(int64_t inlet, const int64_t* ids, int64_t count) {
    if (count > 0) lists_.push_back({inlet, ids, count});
  }

  // Groups the entries by id. Only the inlet lists are kept until here, and
  // the grouped entries take 8 bytes each: a large mixer's lists then stay
  // small enough to come and go from the allocator's heap without it
  // handing pages back to the system and faulting them in again each time.
  void group() {
    if (lists_.empty()) return;
    size_t total = 0;
    low_ = high_ = lists_.front().ids[0];
    for (const List& l : lists_) {
      total += static_cast<size_t>(l.count);
      const auto [lo, hi] = std::minmax_element(l.ids, l.ids + l.count);
      low_ = std::min(low_, *lo);
      high_ = std::max(high_, *hi);
    }
    sorted_ = std::make_unique_for_overwrite<Entry[]>(total);
    const auto span = static_cast<uint64_t>(high_) - static_cast<uint64_t>(low_);
    if (span >= 4 * total + 64) {  // a table larger than the lists: sort instead
      struct Keyed {
        int64_t id;
        Entry entry;
      };
      std::vector<Keyed> keyed;
      keyed.reserve(total);
      for (const List& l : lists_)
        for (int64_t i = 1; i <= l.count; ++i)
          keyed.push_back({l.ids[i - 1], {static_cast<int32_t>(l.inlet), static_cast<int32_t>(i)}});
      std::stable_sort(keyed.begin(), keyed.end(),
                       [](const Keyed& x, const Keyed& y) { return x.id < y.id; });
      ids_.resize(total);
      for (size_t j = 0; j < total; ++j) {
        ids_[j] = keyed[j].id;
        sorted_[j] = keyed[j].entry;
      }
      return;
    }
    // Counting sort by id: stable, so the order of adding holds within an id.
    first_.assign(static_cast<size_t>(span) + 2, 0);
    for (const List& l : lists_)
      for (int64_t i = 0; i < l.count; ++i) ++first_[static_cast<size_t>(l.ids[i] - low_) + 1];
    for (size_t j = 1; j < first_.size(); ++j) first_[j] += first_[j - 1];
    std::vector<size_t> next(first_.begin(), first_.end() - 1);
    for (const List& l : lists_)
      for (int64_t i = 1; i <= l.count; ++i)
        sorted_[next[static_cast<size_t>(l.ids[i - 1] - low_)]++] =
            Entry{static_cast<int32_t>(l.inlet), static_cast<int32_t>(i)};
  }

  std::span<const Entry> of(int64_t id) const {
    if (!sorted_ || id < low_ || id > high_) return {};
    if (first_.empty()) {
      const auto [a, b] = std::equal_range(ids_.begin(), ids_.end(), id);
      return {sorted_.get() + (a - ids_.begin()), sorted_.get() + (b - ids_.begin())};
    }
    const auto j = static_cast<size_t>(id - low_);
    return {sorted_.get() + first_[j], sorted_.get() + first_[j + 1]};
  }

 private:
  struct List {
    int64_t inlet;
    const int64_t* ids;
    int64_t count;
  };
  std::vector<List> lists_;          // the inlet lists, in the order added
  std::unique_ptr<Entry[]> sorted_;  // every entry, grouped by id
  std::vector<int64_t> ids_;         // sparse ids: the id of each sorted entry
  std::vector<size_t> first_;  // dense ids: entries of id low_ + j are first_[j] .. first_[j + 1] - 1
  int64_t low_ = 0, high_ = 0;
};

void heat_mixer(Builder& b, const BuildInput& in) {
  const bool heat = in.strm_class == 1;
  const std::string word = heat ? "Heat" : "Work";
  const int64_t type = heat ? 13 : 19;
  const bool given = opt(in, 31) != 0;
  const int64_t n = in.inlets;
  for (int64_t k = 1; k <= n; ++k) {
    const std::string name = given ? text_or(in.heat_names, k, "") + " " + word
                                   : word + " " + std::to_string(k);
    const int64_t v = b.variable(name, type);
    b.spec(v, 'N');
    b.port(v, build::energy_inlet(k));
  }
  const int64_t out = b.variable(
      given ? text_or(in.outlet_heat_name, 1, "") + " " + word : "Outlet " + word, type);
  b.spec(out, 'B');
  b.port(out, build::energy_outlet(n + 1));
  const int64_t e = b.equation(word + " Summation");
  for (int64_t v = 1; v <= n + 1; ++v) b.nz(FF, e, v);
}

void material_mixer(Builder& b, Counters& c, const BuildInput& in, char* comp_names) {
  const Slots sl{in};
  const int64_t n = in.inlets;
  const int64_t outlet = in.max_stream + 1;
  const int64_t d = sl.count(outlet);
  const bool given = opt(in, 31) != 0, given1 = opt(in, 31) == 1;
  const bool o30 = opt(in, 30) == 1, o52 = opt(in, 52) == 1, o10 = opt(in, 10) == 1;
  const int64_t ow11 = opt(in, 11), ow12 = opt(in, 12);
  const int64_t v = in.volume_unit > 0 ? 1 : 0;

  // Names.
  std::string outname = given1 ? text_or(in.outlet_name, 1, "Outlet") : "Prod";
  std::string ph[3] = {"Vap", "Liq", "Wat"}, eq[3] = {"Veq", "Leq", "Weq"};
  if (in.phase == -2) {
    ph[0] = "Liq1"; ph[1] = "Liq2"; eq[0] = "Leq1"; eq[1] = "Leq2";
    if (given1) { ph[2] = "Wat"; eq[2] = "Weq"; }
  } else if (in.phase == 3 && given1) {
    ph[0] = "Vap"; ph[1] = "Liq1"; ph[2] = "Liq2"; eq[0] = "Veq"; eq[1] = "Leq1"; eq[2] = "Leq2";
  }
  if (given1)
    for (int i = 0; i < 3; ++i) {
      ph[i] = text_or(in.phase_names[i], 1, outname + " " + ph[i]);
      eq[i] = outname + " " + eq[i];
    }
  const auto inlet_name = [&](int64_t k) {
    return given ? text_or(in.inlet_names, k, "") : "Strm_" + std::to_string(k);
  };

  // 1. Layout.
  int64_t work = 0;
  SARQ_MIXERIDX(work, in.nsub, in.subset, n, in.max_stream, in.counts, in.phase, in.free_water,
                in.chem_flag, in.chem_rec, in.volume_unit, in.options);
  int64_t idx[39];
  std::copy(std::begin(MIXER_IDX), std::end(MIXER_IDX), idx);

  // Inlet blocks lie one after the other from variable 1: all substreams with
  // components, then the pressure drop. A first substream without components
  // keeps its sized block (five variables) so the rest stays in place.
  const auto reserved = [&](int64_t k) { return sl.count(k) == 0 ? int64_t{5} : int64_t{0}; };
  // Offset of substream s within inlet k's block.
  const auto sub_offset = [&](int64_t k, int64_t s) {
    const int64_t sm1 = s - 1, zero = 0;
    int64_t off = 0;
    SARQ_INQ_LSTREAM(sm1, in.counts + sl.per() * (k - 1), zero, zero, off);
    return off + (s > 1 ? reserved(k) : 0);
  };
  std::vector<int64_t> start(static_cast<std::size_t>(n + 2), 1);
  for (int64_t k = 1; k <= n; ++k) {
    const int64_t one = 1, zero = 0;
    int64_t length = 0;
    SARQ_INQ_LSTREAM(in.nsub, in.counts + sl.per() * (k - 1), one, zero, length);
    start[k + 1] = start[k] + length + reserved(k);
  }
  const auto pdrop = [&](int64_t k) { return start[k + 1] - 1; };
  const auto pres = [&](int64_t k) { return start[k] + 2; };

  // The product stream: the true-species stream when there is one (flow
  // bases MASS and VOLUME), else the mixed stream (STDVOL as well).
  const bool truespecies = SARQ_ISTRUE(in.phase, in.chem_flag) != 0;
  const int64_t product_bases = 1 + v + (!truespecies && o10 ? 1 : 0);

  // 2-4. Spec letters and ports of the inlets and product.
  if (!o52)
    for (int64_t k = 2; k <= n; ++k) b.spec(pdrop(k), 'B');
  for (int64_t p = idx[7]; p <= idx[14] + d - 1; ++p) b.spec(p, 'B');
  for (int64_t k = 1; k <= n; ++k)
    for (int64_t s = 1; s <= in.nsub; ++s) {
      const int64_t ks = sl.count(k, s);
      if (ks < 1) continue;
      const int64_t first = start[k] + sub_offset(k, s);
      for (int64_t p = first; p < first + ks + 5; ++p) b.port(p, build::material_inlet(k));
    }
  {
    int64_t first = idx[25];
    for (int64_t s = 1; s <= in.nsub; ++s) {
      const int64_t ds = sl.count(outlet, s);
      if (ds < 1) continue;
      for (int64_t p = first; p < first + ds + 5; ++p)
        b.port(p, build::material_outlet(n + 1));
      first += ds + 5 + product_bases;
    }
  }

  // 5. Heat ports.
  const int64_t h = std::max<int64_t>(11, n + 2 + SARQ_NPHASE(in.phase, in.free_water));
  int64_t heat_code = in.sign >= 0 ? 200 + h : -(200 + h);
  if (o30) {
    for (int64_t i = 1; i <= ow11; ++i) b.port(idx[3] + i - 1, 200 + h + i);
    if (ow12 > 0) b.port(idx[6], -(200 + h + ow11 + 1));
    if (ow11 > 0 || ow12 > 0) heat_code = in.sign >= 0 ? h : -h;
  }
  b.port(idx[4], heat_code);

  // 6. Inlet streams.
  for (int64_t k = 1; k <= n; ++k) {
    const std::string name = inlet_name(k);
    const int64_t one = 1, kind = 0;
    c.nvar += reserved(k);
    nuv_stream_vars(in.nsub, one, in.subset, name.data(), in.counts + sl.per() * (k - 1),
                    sl.ids(k), in.limit, kind, in.volume_unit, c.nvar, b.arrays().var_names,
                    b.arrays().var_types, static_cast<int64_t>(name.size()), 65);
    // An inlet without components gets no stream variables, yet its block
    // keeps the size the layout gives it: the pressure drop stays in place.
    c.nvar = std::max(c.nvar, pdrop(k) - 1);
    b.variable(name + (given ? "_PDROP" : "_DP"), build::kTypePressureDrop);
  }

  // 7. Heat variables.
  if (!o30) {
    b.name_variable(idx[4], in.sign < 0 ? "Heat loss" : "Heat gain", 13);
  } else {
    if (n > 1 && !o52) b.name_variable(idx[1], "Min Inlet Pres", build::kTypePressure);
    if (n > 1 || o52) b.name_variable(idx[2], "PDrop", build::kTypePressureDrop);
    for (int64_t i = 1; i <= ow11; ++i)
      b.name_variable(idx[3] + i - 1,
                      given ? text_or(in.heat_names, i, "") + "_Heat" : "Heat_" + std::to_string(i),
                      13);
    b.name_variable(idx[4], "Heat Duty", 13);
  }
  if (ow11 >= 1 && ow12 > 0) b.name_variable(idx[5], "Net Duty", 13);
  if (o30 && ow12 > 0)
    b.name_variable(idx[6], given ? text_or(in.outlet_heat_name, 1, "") + " Heat" : "OUTLET HEAT",
                    13);

  // 8. The mixed stream (and the true-species stream).
  int64_t status = 0;
  SARQ_COMPABBR(d, sl.ids(outlet), comp_names, status, kText);
  c.nvar = idx[7] - 1;
  {
    const int64_t one = 1, kind = o10 ? 3 : 1;
    nuv_stream_vars(in.nsub, one, in.subset, outname.data(), in.counts + sl.per() * (outlet - 1),
                    sl.ids(outlet), in.limit, kind, in.volume_unit, c.nvar, b.arrays().var_names,
                    b.arrays().var_types, static_cast<int64_t>(outname.size()), 65);
    if (truespecies) {
      const std::string tn = outname + "_TRUE";
      c.nvar = idx[15] - 1;
      const int64_t k1 = 1;
      nuv_stream_vars(in.nsub, one, in.subset, tn.data(), in.counts + sl.per() * (outlet - 1),
                      sl.ids(outlet), in.limit, k1, in.volume_unit, c.nvar,
                      b.arrays().var_names, b.arrays().var_types,
                      static_cast<int64_t>(tn.size()), 65);
    }
  }

  // 9. Equations of the mixed stream, per substream.
  int64_t a = 0, h_eqn = 0, v_eqn = 0;
  for (int64_t s = 1; s <= in.nsub; ++s) {
    char ssname[16];
    SARQ_INQ_SSNAME(in.subset, s, ssname, 16);
    const std::string ss = text::str(ssname, 16);
    const bool mixed = ss == "MIXED" || ss.empty();
    const std::string prefix = outname + "_" + (mixed ? "" : ss + "_");
    const int64_t ds = sl.count(outlet, s);
    SARQ_COMPABBR(ds, sl.ids(outlet, s), comp_names, status, kText);
    const int64_t sphase = mixed ? in.phase : -4;
    const auto E = [&](int e) { return idx[e] + a; };
    int64_t e = b.equation(prefix + "MASS_RATE");
    b.nz(FT, e, E(7));
    b.nz(FF, e, E(9));
    for (int64_t ci = 1; ci <= ds; ++ci) b.nz(FF, e, E(14) + ci - 1);
    if (v) {
      e = b.equation(prefix + "VOLUME_RATE");
      b.nz(FT, e, E(8));
      b.nz(FF, e, E(9));
      b.nz(FF, e, E(13));
    }
    if (o10) {
      e = b.equation(prefix + "STDVOL");
      b.nz(FT, e, idx[38] + a);
      b.nz(FF, e, E(9));
      for (int64_t ci = 1; ci <= ds; ++ci) b.nz(FF, e, E(14) + ci - 1);
    }
    e = b.equation(prefix + "MOLE_RATE");
    b.nz(TT, e, E(9));
    std::vector<int64_t> sub_moles(static_cast<std::size_t>(n + 1), 0);
    for (int64_t k = 1; k <= n; ++k) {
      if (sl.count(k, s) < 1) continue;
      sub_moles[k] = start[k] + sub_offset(k, s);
      b.nz(TT, e, sub_moles[k]);
    }
    if (s > 1) {
      e = b.equation(prefix + "TEMPERATURE");
      b.nz(TT, e, E(10));
      b.nz(TT, e, idx[10]);
      e = b.equation(prefix + "PRESSURE");
      b.nz(TT, e, E(11));
      b.nz(TT, e, idx[11]);
    }
    const bool flash = SARQ_ISFLASH(sphase, in.free_water, in.chem_flag) != 0;
    // Enthalpy and molar volume: with a flash their terms are the flash's.
    const auto property = [&](const char* name, int entry, int64_t& kept) {
      const int64_t eq = b.equation(prefix + name);
      if (mixed) kept = eq;
      if (flash) return;
      b.nz(FF, eq, E(10));
      b.nz(FF, eq, E(11));
      b.nz(FT, eq, E(entry));
      for (int64_t ci = 1; ci <= ds; ++ci) b.nz(FF, eq, E(14) + ci - 1);
    };
    property("ENTHALPY", 12, h_eqn);
    property("MOLAR_VOLUME", 13, v_eqn);
    // Every inlet's substream-s components, grouped by id, inlets in order
    // and each inlet's positions ascending within an id, so each outlet
    // component finds its matches without a scan of every inlet list.
    InletMatches matches;
    for (int64_t k = 1; k <= n; ++k)
      if (sub_moles[k] != 0) matches.add(k, sl.ids(k, s), sl.count(k, s));
    matches.group();
    for (int64_t ci = 1; ci <= ds; ++ci) {
      e = b.equation(prefix + text::str(comp_names + (ci - 1) * kText, kText));
      b.nz(FF, e, E(9));
      b.nz(FF, e, E(14) + ci - 1);
      for (const InletMatches::Entry& m : matches.of(sl.ids(outlet, s)[ci - 1])) {
        b.nz(FF, e, sub_moles[m.inlet]);
        b.nz(FF, e, sub_moles[m.inlet] + 4 + m.position);
      }
    }
    a += ds + 6 + v + (o10 ? 1 : 0);
  }

  // 10. Enthalpy balance.
  {
    const int64_t e = b.equation("Enthalpy balance");
    b.nz(FT, e, idx[4]);
    int64_t off = 0;
    for (int64_t s = 1; s <= in.nsub; ++s) {
      b.nz(FF, e, idx[25] + off);
      b.nz(FF, e, idx[28] + off);
      for (int64_t k = 1; k <= n; ++k) {
        if (sl.count(k, s) < 1) continue;
        const int64_t o = sub_offset(k, s);
        b.nz(FF, e, start[k] + o);
        b.nz(FF, e, start[k] + o + 3);
      }
      off += sl.count(outlet, s) + 5 + product_bases;
    }
  }

  // 11. Heat streams.
  if (o30 && (ow11 > 0 || ow12 > 0)) {
    const int64_t e = b.equation("Heat stream balance");
    for (int64_t i = 1; i <= ow11; ++i) b.nz(FT, e, idx[3] + i - 1);
    b.nz(FT, e, idx[4]);
    if (ow12 > 0) b.nz(FT, e, idx[6]);
    if (ow11 > 0 && ow12 > 0) {
      const int64_t e2 = b.equation("Net Duty");
      b.nz(TT, e2, idx[6]);
      b.nz(TT, e2, idx[5]);
    }
  }

  // 12. Pressure equations.
  const auto pname = [&](int64_t k) {
    if (given) return text_or(in.inlet_names, k, "") + " PRESSURE";
    const std::string num = k > 99 ? std::to_string(k) : text::int_field(k, 2);
    return "Strm" + num + " PRESSURE";
  };
  if (o52) {
    if (o30) {
      const int64_t e = b.equation("Pressure balance");
      for (int64_t p : {idx[11], idx[2], pres(1), pdrop(1)}) b.nz(FF, e, p);
    }
    for (int64_t k = 2; k <= n; ++k) {
      const int64_t e = b.equation(pname(k));
      for (int64_t p : {pres(1), pdrop(1), pres(k), pdrop(k)}) b.nz(FF, e, p);
    }
  } else {
    for (int64_t k = 1; k <= n; ++k) {
      const int64_t e = b.equation(pname(k));
      for (int64_t p : {pres(k), pdrop(k), idx[11]}) b.nz(TT, e, p);
    }
    if (o30 && n > 1) {
      int64_t e = b.equation("Minimum Inlet Pressure");
      b.nz(FT, e, idx[1]);
      for (int64_t k = 1; k <= n; ++k) b.nz(TT, e, pres(k));
      e = b.equation("Pressure balance");
      for (int64_t p : {idx[11], idx[1], idx[2]}) b.nz(FF, e, p);
    }
  }

  // 13. The solid part, tied to the mixed substream's enthalpy and molar
  // volume equations.
  if (sl.count(outlet, in.nsub + 1) > 0) {
    const int64_t slot = sl.per() * (outlet - 1);
    const int64_t zero = 0, kind = o10 ? 3 : 1;
    const auto& A = b.arrays();
    nuv_solid_build(work, c.neqn, c.nnz, in.nsub, in.subset, outname.data(), in.counts + slot,
                    in.ids + in.limit * slot, in.limit, zero, in.phase, in.free_water,
                    in.chem_flag, kind, in.volume_unit, h_eqn, v_eqn, A.var_names, A.var_types,
                    A.spec_letters, &zero, A.eqn_names, A.nz_vars, A.nz_eqns, idx[9], idx[10],
                    idx[11], idx[12], idx[13], idx[14], idx[18], idx[19], idx[20], idx[21],
                    idx[22], idx[23], idx[24], idx[17], static_cast<int64_t>(outname.size()), 65,
                    1, 65);
    // The solid builder names the positions it is given without counting
    // them; the solid sum is the part's last variable.
    c.nvar = std::max(c.nvar, idx[24]);
  }

  // 14. The outlet flash.
  if (SARQ_ISFLASH(in.phase, in.free_water, in.chem_flag) != 0) {
    c.nvar = idx[31] - 1;
    int64_t port = n + 1;
    const int64_t slot = sl.per() * (outlet - 1);
    const int64_t zero = 0, one = 1;
    const auto& A = b.arrays();
    const int64_t L = 65;
    nuv_flash_build(c.nvar, c.neqn, c.nnz, in.nsub, in.subset, in.counts + slot,
                    in.ids + in.limit * slot, in.limit, in.counts[slot + in.nsub],
                    in.ids + in.limit * (slot + in.nsub), in.thermo, in.phase, in.free_water,
                    in.chem_flag, in.chem_rec, port, one, in.volume_unit, in.options,
                    in.flash_option, opt(in, 15), opt(in, 16), opt(in, 19), opt(in, 17),
                    opt(in, 18), opt(in, 20), h_eqn, v_eqn, outname.data(), ph[1].data(),
                    ph[0].data(), ph[2].data(), eq[1].data(), eq[0].data(), eq[2].data(),
                    A.var_names, A.var_types, A.init, A.spec_letters, A.port_codes, one,
                    A.eqn_names, A.nz_vars, A.nz_eqns, idx[9], idx[10], idx[11], idx[12],
                    idx[13], idx[14], idx[15], idx[16], idx[25], idx[26], idx[27], idx[28], idx[29], idx[30],
                    idx[17], idx[18], idx[21], idx[22], idx[23],
                    static_cast<int64_t>(outname.size()), static_cast<int64_t>(ph[1].size()),
                    static_cast<int64_t>(ph[0].size()), static_cast<int64_t>(ph[2].size()),
                    static_cast<int64_t>(eq[1].size()), static_cast<int64_t>(eq[0].size()),
                    static_cast<int64_t>(eq[2].size()), L, one, L);
    (void)zero;
  }
  // Whatever follows the flash section (Min Inlet Pres, PDrop, Net Duty) was
  // placed by the layout; the variable count is the layout's last position.
  c.nvar = std::max({c.nvar, idx[1], idx[2], idx[5]});
}

// Builds into the arrays handed over, within the counts sized for them.
void structure(const BuildInput& in, char* comp_names, const build::Arrays& arrays,
               const build::Limits& lim, int64_t& errors) {
  Counters c;
  Builder b(arrays, lim, c.nvar, c.neqn, c.nnz);
  b.preset('N');
  if (in.strm_class != 0)
    heat_mixer(b, in);
  else
    material_mixer(b, c, in, comp_names);

  // With debug word 55 the pattern is the full one (every equation on every
  // variable), written only when it fits the sized lists.
  if (DMS_DBGOUT[55] == 1) {
    if (lim.eqns * lim.vars <= lim.nz && c.neqn == lim.eqns && c.nvar == lim.vars) {
      int64_t k = 0;
      for (int64_t e = 1; e <= lim.eqns; ++e)
        for (int64_t v = 1; v <= lim.vars; ++v, ++k) {
          arrays.nz_eqns[k] = e;
          arrays.nz_vars[k] = v;
        }
      return;
    }
    c.nnz = lim.eqns * lim.vars + 1;  // does not fit: the check below fails
  }
  build::CheckOptions co;
  co.unit = in.message_unit;
  co.debug_word = 62;
  co.box.leading_empty = false;
  co.box.trailing_empty = 0;
  build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors);
}

}  // namespace
}  // namespace kest::mixer

using namespace kest;

extern "C" void nuv_mixer_build(
    const char*, const char*, const char*, char* comp_names, const int64_t& nsub,
    const int64_t& subset, const int64_t& inlets, const int64_t& max_stream,
    const int64_t* counts, const int64_t* ids, const int64_t& limit, int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& sign, const int64_t& volume_unit,
    const int64_t* options, const int64_t& strm_class, const int64_t& flash_option,
    const char* inlet_names, const char* outlet_name, const char* phase1_name,
    const char* phase2_name, const char* phase3_name, const char* heat_names,
    const char* outlet_heat_name, const int64_t& nvar, const int64_t& neqn, const int64_t& nnz,
    double* init, double* lower, double* upper, double* aux, double* scales, int64_t* nz_vars,
    int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters,
    char* spec_letters, int64_t* port_codes, char* spec_quals, int64_t* var_types,
    const int64_t&, const int64_t& message_unit, int64_t& errors, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t) {
  const mixer::BuildInput in{.nsub = nsub,
                             .subset = subset,
                             .inlets = inlets,
                             .max_stream = max_stream,
                             .counts = counts,
                             .ids = ids,
                             .limit = limit,
                             .thermo = thermo,
                             .phase = phase,
                             .free_water = free_water,
                             .chem_flag = chem_flag,
                             .chem_rec = chem_rec,
                             .sign = sign,
                             .volume_unit = volume_unit,
                             .options = options,
                             .strm_class = strm_class,
                             .flash_option = flash_option,
                             .inlet_names = inlet_names,
                             .outlet_name = outlet_name,
                             .phase_names = {phase1_name, phase2_name, phase3_name},
                             .heat_names = heat_names,
                             .outlet_heat_name = outlet_heat_name,
                             .message_unit = message_unit};
  const build::Arrays arrays{init,      lower,     upper,         aux,
                             scales,    nz_vars,   nz_eqns,       var_names,
                             eqn_names, class_letters, spec_letters, port_codes,
                             spec_quals, var_types};
  mixer::structure(in, comp_names, arrays, {nvar, neqn, nnz}, errors);
}

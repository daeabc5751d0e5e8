// The component mapper's structure: the inlet (with an optional inlet mixer),
// component masses and split fractions, yields and skew, duty and heat
// streams, the outlet with its balances, the lumped-property and atom
// sections and the outlet flash. Positions come from the host's layout
// (CMAP_IDX); sections named by a running position follow one another as the
// layout lays them.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/imix1.h"
#include "models/common/stream_vars.h"
#include "models/components/cmap.h"
#include "models/flash/flash.h"

namespace kest::cmap {
namespace {

using build::Builder;
using build::kNzA;
using build::kNzB;
using build::kNzC;
using build::kNzD;
using build::kNzE;

// Width of one entry in the component-name and stream-name tables. kWide is the width of a
// variable name and kPhaseText the width of each phase label handed to the flash builder.
constexpr int64_t kText = 32;
constexpr int64_t kWide = 65;
constexpr int64_t kPhaseText = 40;
constexpr char kAtoms[] = "CHONS";

// Position of layout word w in CMAP_IDX. run() fills the table through SARQ_CMAPIDX before any
// read. Sections call idx1(k) before reading per-substream words such as W(13) or W(22), so those
// reads depend on the substream last indexed.
int64_t W(int w) { return CMAP_IDX[w]; }

// Read-only view of the build arguments. The tables are column-major with 1-based accessors, and
// column k is substream k. Per-component tables have maxcomp rows, pointer tables maxcomp+1 rows
// and pair lists max_mapslot rows.
struct In {
  int64_t* thermo;
  int64_t phase, free_water, chem_flag, chem_rec, nss, ss_ids;
  const int64_t *ncin, *ncout, *in_comps, *out_comps, *mix_ncomp, *mix_comps;
  int64_t maxcomp;
  char *in_names, *out_names;
  const int64_t *map_opts, *options;
  const int64_t *in_map_ptr, *in_map_out, *split_base, *out_map_ptr, *out_map_in,
      *out_map_split;
  int64_t max_mapslot;
  const char *atom_flags, *atom_summary;
  int64_t nyield;
  const int64_t* yield_type;
  int64_t nknots;
  const char *in_stream_name, *out_stream_names;
  int64_t n_out_names;
  const char *heat_in_names, *heat_out_name;
  double* init;

  int64_t opt(int k) const { return options[k - 1]; }
  int64_t map(int k) const { return map_opts[k - 1]; }
  bool reorder() const { return map(1) == 1; }
  // Negative counts read as 0, so every loop over such a substream does nothing.
  int64_t in(int64_t k) const { return std::max<int64_t>(ncin[k - 1], 0); }
  int64_t out(int64_t k) const { return std::max<int64_t>(ncout[k - 1], 0); }
  const int64_t* in_ids(int64_t k) const { return in_comps + maxcomp * (k - 1); }
  const int64_t* out_ids(int64_t k) const { return out_comps + maxcomp * (k - 1); }
  // Pointer tables delimit pair slots: inlet component i of substream k owns slots in_ptr(i,k) to
  // in_ptr(i+1,k)-1. For example, pointers 1, 3, 4 give component 1 slots 1-2 and component 2 slot
  // 3.
  int64_t in_ptr(int64_t i, int64_t k) const { return in_map_ptr[(i - 1) + (maxcomp + 1) * (k - 1)]; }
  int64_t in_out(int64_t p, int64_t k) const { return in_map_out[(p - 1) + max_mapslot * (k - 1)]; }
  int64_t split(int64_t i, int64_t k) const { return split_base[(i - 1) + maxcomp * (k - 1)]; }
  int64_t out_ptr(int64_t j, int64_t k) const {
    return out_map_ptr[(j - 1) + (maxcomp + 1) * (k - 1)];
  }
  int64_t out_in(int64_t p, int64_t k) const { return out_map_in[(p - 1) + max_mapslot * (k - 1)]; }
  int64_t out_split(int64_t p, int64_t k) const {
    return out_map_split[(p - 1) + max_mapslot * (k - 1)];
  }
  int64_t yield(int64_t j, int64_t k) const { return yield_type[(j - 1) + maxcomp * (k - 1)]; }
  // Each lump has kFlagWidth flag characters. Character m (0-4, in the order of kAtoms) equal to
  // '*' selects that atom for lump j.
  bool marked(int64_t j, int m) const { return atom_flags[(j - 1) * kFlagWidth + m] == '*'; }
};

// Entry k of a kText-wide name table, with surrounding blanks removed.
std::string trimmed(const char* t, int64_t k) {
  return std::string(text::trim(text::view(t + (k - 1) * kText, kText)));
}

// The number k as NUV_INT2STR writes it.
std::string n_of(int64_t k) { return k >= 0 && k <= 999 ? std::to_string(k) : "***"; }

// Drives one build. run() fixes the order of the sections, and each section method names variables
// and adds equations and nonzeros through the builder. pos_ is the running position for sections
// laid back to back, and top_ is the highest position named, copied into iv_ at the end. port_
// carries the port numbering from the inlet mixer through ports() and outlet_variables() into the
// flash.
class Mapper {
 public:
  Mapper(const In& in, Builder& b, int64_t& iv, int64_t& ne, int64_t& nz, int64_t& errors)
      : in_(in), b_(b), iv_(iv), ne_(ne), nz_(nz), errors_(errors) {}
  void run();

 private:
  // Substream name parts.
  std::string ss_name(int64_t k) const {
    // The raw 16-character substream name, blanks kept. mixed() compares its first five characters
    // and SS() trims it.
    char t[16];
    SARQ_INQ_SSNAME(in_.ss_ids, k, t, 16);
    return std::string(t, 16);
  }
  // A substream whose name begins MIXED adds no prefix to variable names. Any other substream adds
  // its trimmed name and an underscore.
  bool mixed(int64_t k) const { return ss_name(k).compare(0, 5, "MIXED") == 0; }
  std::string SS(int64_t k) const {
    return mixed(k) ? std::string() : std::string(text::trim(ss_name(k))) + "_";
  }
  // Runs SARQ_COMPABBR over substream k's inlet components into in_names. The sections below call
  // it before reading names through ai(), so the names read belong to the substream last
  // abbreviated.
  void abbr_in(int64_t k) { SARQ_COMPABBR(in_.in(k), in_.in_ids(k), in_.in_names, errors_, kText); }
  void abbr_out(int64_t k) {
    SARQ_COMPABBR(in_.out(k), in_.out_ids(k), in_.out_names, errors_, kText);
  }
  static std::string ab(const char* names, int64_t i, int64_t width = kText) {
    return text::str(names + (i - 1) * kText, width);
  }
  std::string ai(int64_t i, int64_t w = kText) const { return ab(in_.in_names, i, w); }
  std::string ao(int64_t j, int64_t w = kText) const { return ab(in_.out_names, j, w); }
  // Unlike ao(), keeps the full 32 characters, trailing blanks included.
  std::string ao32(int64_t j) const { return std::string(in_.out_names + (j - 1) * kText, kText); }
  void idx1(int64_t k) { SARQ_CMAPIDX1(k, in_.nss, in_.ss_ids, in_.ncin, in_.ncout); }

  // The builder's variable counter follows the highest position named.
  void var(int64_t v, const std::string& name, int64_t type, char letter = 0) {
    b_.name_variable(v, name, type);
    reach(v);
    // A zero letter leaves whatever the builder already holds for v.
    if (letter != 0) b_.spec(v, letter);
  }
  // Pre-increments, so the first call after pos_ = W(x) - 1 names exactly W(x).
  int64_t next(const std::string& name, int64_t type, char letter = 0) {
    var(++pos_, name, type, letter);
    return pos_;
  }
  void reach(int64_t v) { top_ = std::max(top_, v); }
  int64_t eq(const std::string& name) { return b_.equation(name); }
  void nz(const build::NzAttr& a, int64_t e, int64_t v) { b_.nz(a, e, v); }

  void phase_names();
  void ports();
  void inlet_variables();
  void outlet_variables();
  void lump_variables();
  void equations();
  void balances();
  void lump_equations();
  void flash();
  void reorder_equations();

  const In& in_;
  Builder& b_;
  int64_t& iv_;
  int64_t& ne_;
  int64_t& nz_;
  int64_t& errors_;
  int64_t pos_ = 0;
  int64_t port_ = 0;
  int64_t mixer_ = 0;
  std::string outlet_ = "Outlet";
  std::array<std::string, 6> phases_;
  int64_t h_eqn_ = 0, v_eqn_ = 0;
  int64_t top_ = 0;
};

// Labels the three phases followed by their three equilibrium counterparts. Phase -2 and phase 3
// swap in two-liquid labels. With option 31 = 1 and one outlet name, that name prefixes the first
// three labels. Otherwise the outlet names replace two or three of them; for example, phase 0
// without free water takes vapour and liquid from out names 1 and 2. In every option-31 case,
// labels 4-6 then take the outlet_ prefix.
void Mapper::phase_names() {
  phases_ = {"Vap", "Liq", "Wat", "Veq", "Leq", "Weq"};
  if (in_.phase == -2) phases_ = {"Liq1", "Liq2", "Wat", "Leq1", "Leq2", "Weq"};
  if (in_.phase == 3) phases_ = {"Vap", "Liq1", "Liq2", "Veq", "Leq1", "Leq2"};
  outlet_ = "Outlet";
  if (in_.opt(31) != 1) return;
  if (in_.n_out_names == 1) {
    outlet_ = trimmed(in_.out_stream_names, 1);
    for (int k = 0; k < 3; ++k) phases_[k] = outlet_ + " " + phases_[k];
  } else if (in_.phase == -2 || (in_.phase == 0 && in_.free_water == 0)) {
    phases_[0] = trimmed(in_.out_stream_names, 1);
    phases_[1] = trimmed(in_.out_stream_names, 2);
  } else {
    phases_[0] = "Outlet " + phases_[0];
    phases_[1] = trimmed(in_.out_stream_names, 1);
    phases_[2] = trimmed(in_.out_stream_names, 2);
  }
  for (int k = 3; k < 6; ++k) phases_[k] = outlet_ + " " + phases_[k];
}

void Mapper::ports() {
  // After a mixer was built (mixer_ >= 1), the inlet port is port_+1; otherwise it is port_+101.
  // Without a mixer, each marked inlet variable also gets spec 'N'.
  const int64_t inlet = mixer_ >= 1 ? port_ + 1 : port_ + 101;
  const auto mark = [&](int64_t from, int64_t count) {
    for (int64_t v = from; v < from + count; ++v) {
      b_.port(v, inlet);
      if (mixer_ < 1) b_.spec(v, 'N');
    }
  };
  // Substream 1's inlet words are marked from W(7). Later substreams' blocks run from W(1) + in(1)
  // + 5, each in(k) + 5 long. For example, in(1) = 4 and in(2) = 3 mark 9 words at W(7) and 8
  // words at W(1)+9.
  mark(W(7), in_.in(1) + 5);
  int64_t at = W(1) + in_.in(1) + 5;
  for (int64_t k = 2; k <= in_.nss; ++k) {
    if (in_.in(k) == 0) continue;
    mark(at, in_.in(k) + 5);
    at += in_.in(k) + 5;
  }
  port_ += 2;
  // A single outlet name makes the outlet port negative: with port_ 2 it is -102.
  const int64_t outlet = in_.n_out_names == 1 ? -(100 + port_) : port_;
  int64_t p = W(37);
  for (int64_t k = 1; k <= in_.nss; ++k) {
    if (in_.out(k) == 0) continue;
    ++p;  // the substream's MASS
    for (int64_t q = 0; q < in_.out(k) + 5; ++q) b_.port(p++, outlet);
  }
  const int64_t before = port_;
  const int64_t phases = SARQ_NPHASE(in_.phase, in_.free_water);
  port_ += phases;
  // REORDER builds no heat ports and leaves port_ just after the phase ports.
  if (in_.reorder()) return;
  // Heat ports are numbered after the phase ports, never below 12. With before = 2 and 3 phases,
  // base = max(12, 6) = 12 and heat inlet k gets 212+k. With two heat inlets and a heat outlet,
  // port_ becomes 15 and the outlet gets -215.
  const int64_t base = std::max<int64_t>(12, before + 1 + phases);
  const int64_t heat_in = std::max<int64_t>(in_.opt(11), 0);
  b_.port(W(26), base);
  for (int64_t k = 1; k <= heat_in; ++k) b_.port(W(72) + k - 1, 200 + base + k);
  if (in_.opt(12) > 0) {
    port_ = base + heat_in + 1;
    b_.port(W(74), -200 - port_);
  } else {
    port_ = base + heat_in;
  }
}

void Mapper::inlet_variables() {
  // The inlet stream's own name is used only with option 31 set and no mixer built; otherwise the
  // names start with Inlet.
  const std::string prefix =
      in_.opt(31) != 0 && mixer_ < 1 ? trimmed(in_.in_stream_name, 1) : std::string("Inlet");
  const std::string P = prefix + " ";
  const build::Arrays& A = b_.arrays();
  const int64_t one = 1, zero = 0;
  if (!in_.reorder()) var(W(20), P + "MASS", 10);
  // Starting one below W(1) puts the first inlet variable at W(1). nuv_stream_vars leaves iv_ at
  // its last position, which reach() records.
  iv_ = W(1) - 1;
  nuv_stream_vars(in_.nss, one, in_.ss_ids, prefix.data(), in_.ncin, in_.in_comps, in_.maxcomp,
                  zero, zero, iv_, A.var_names, A.var_types, static_cast<int64_t>(prefix.size()),
                  kWide);
  reach(iv_);
  // When SARQ_ISTRUE holds for options 22 and 24, a second single-substream block named "<prefix>
  // TRUE" is laid from W(7).
  if (SARQ_ISTRUE(in_.opt(22), in_.opt(24)) != 0) {
    const std::string t = P + "TRUE";
    iv_ = W(7) - 1;
    nuv_stream_vars(one, one, in_.ss_ids, t.data(), in_.ncin, in_.in_comps, in_.maxcomp, zero,
                    zero, iv_, A.var_names, A.var_types, static_cast<int64_t>(t.size()), kWide);
    reach(iv_);
  }
  for (int64_t k = 1; k <= in_.opt(11); ++k) {
    const std::string name = in_.opt(31) == 0 ? P + "Heat " + n_of(k)
                                               : trimmed(in_.heat_in_names, k) + " Heat";
    var(W(72) + k - 1, name, 13, 'N');
  }
  if (in_.reorder()) return;
  var(W(24), P + "Net Enth ", 13);
  for (int64_t k = 1; k <= in_.nss; ++k) var(W(19) + k - 1, P + SS(k) + "mole wt", 44);
  // Per-component inlet masses run on from W(21), substream after substream, with empty substreams
  // adding none.
  pos_ = W(21) - 1;
  for (int64_t k = 1; k <= in_.nss; ++k) {
    abbr_in(k);
    for (int64_t i = 1; i <= in_.in(k); ++i) next(P + "MASS " + SS(k) + ai(i, 12), 10);
  }
  for (int64_t k = 1; k <= in_.nss; ++k) {
    abbr_in(k);
    abbr_out(k);
    for (int64_t i = 1; i <= in_.in(k); ++i) {
      // Only components with a split base get fraction variables. The last slot of each component
      // gets spec 'B' and the others 'N'; for example, pointers 3 and 6 give slots 3-5, with 5 as
      // 'B'.
      if (in_.split(i, k) == 0) continue;
      const int64_t last = in_.in_ptr(i + 1, k) - 1;
      for (int64_t p = in_.in_ptr(i, k); p <= last; ++p)
        next("WF " + SS(k) + ai(i) + " to " + ao(in_.in_out(p, k)), 44, p == last ? 'B' : 'N');
    }
  }
  // One variable follows W(76) for each outlet component whose yield type is 2 (mole) or 3 (mass),
  // counted across substreams. The n-th such variable is W(76)+n, the position equations() and
  // balances() use. Yield Mass is then placed at W(77).
  if (in_.nyield > 0) {
    var(W(75), P + "MASS" + " Inerts", 10);
    var(W(76), P + "MASS" + " Non Inerts", 10);
    pos_ = W(76);
    for (int64_t k = 1; k <= in_.nss; ++k) {
      abbr_out(k);
      for (int64_t j = 1; j <= in_.out(k); ++j) {
        const int64_t y = in_.yield(j, k);
        if (y == 2 || y == 3)
          next(std::string(y == 2 ? "Mole Yield" : "Mass Yield") + "_" + SS(k) + ao32(j), 44, 'N');
      }
    }
    pos_ = W(77);
    var(pos_, "Yield Mass", 10);
  }
  // The block order is knot values, knot temperatures, then a skew temperature and a skew
  // multiplier per outlet component of substream 1, then Skew Norm. equations() reads the same
  // blocks through W(78) to W(82).
  if (in_.nknots > 0) {
    abbr_out(1);
    for (int64_t q = 1; q <= in_.nknots; ++q) next("KNOT " + n_of(q), 44, 'N');
    for (int64_t q = 1; q <= in_.nknots; ++q) next("KNOT TEMP " + n_of(q), 22, 'N');
    for (int64_t j = 1; j <= in_.out(1); ++j) next("SKEW TEMP " + ao32(j), 22, 'N');
    for (int64_t j = 1; j <= in_.out(1); ++j) next("SKEW MULT " + ao32(j), 44);
    next("Skew Norm", 44);
  }
  next(in_.opt(30) != 0 ? "Heat Duty" : "Heat loss", 13);
  // Net Duty exists only with at least one heat inlet and a heat outlet, matching the Net Duty
  // equation.
  if (in_.opt(11) > 0 && in_.opt(12) > 0) {
    pos_ = W(73);
    var(pos_, "Net Duty", 13);
  }
  next(in_.opt(31) == 1 ? "Delta Temp" : "Delta T", 31, 'N');
  next(in_.opt(31) == 1 ? "PDrop" : "Delta P", 75, 'N');
  if (in_.opt(12) > 0) {
    const std::string h = in_.opt(31) == 0 ? std::string("Outlet") : trimmed(in_.heat_out_name, 1);
    var(W(74), h + " " + "Heat", 13);
  }
}

void Mapper::outlet_variables() {
  // Advanced once before the outlet streams are named; flash() receives port_ as it stands after
  // this.
  port_ += 1;
  const std::string P = outlet_ + " ";
  const build::Arrays& A = b_.arrays();
  const int64_t one = 1, zero = 0;
  // The outlet streams start at W(30), and the outlet TRUE block below starts at W(37) when
  // SARQ_ISTRUE holds for the phase and chemistry flag.
  iv_ = W(30) - 1;
  nuv_stream_vars(in_.nss, one, in_.ss_ids, outlet_.data(), in_.ncout, in_.out_comps,
                  in_.maxcomp, one, zero, iv_, A.var_names, A.var_types,
                  static_cast<int64_t>(outlet_.size()), kWide);
  reach(iv_);
  if (SARQ_ISTRUE(in_.phase, in_.chem_flag) != 0) {
    const std::string t = P + "TRUE";
    iv_ = W(37) - 1;
    nuv_stream_vars(in_.nss, one, in_.ss_ids, t.data(), in_.ncout, in_.out_comps, in_.maxcomp,
                    one, zero, iv_, A.var_names, A.var_types, static_cast<int64_t>(t.size()),
                    kWide);
    reach(iv_);
  }
  // REORDER keeps only the stream variables: no net enthalpy, molecular weights, masses or lump
  // sections.
  if (in_.reorder()) return;
  var(W(25), P + "Net Enth ", 13);
  for (int64_t k = 1; k <= in_.nss; ++k) var(W(29) + k - 1, P + SS(k) + "mole wt", 44);
  pos_ = W(51) - 1;
  for (int64_t k = 1; k <= in_.nss; ++k) {
    abbr_out(k);
    for (int64_t j = 1; j <= in_.out(k); ++j) next(P + "MASS " + SS(k) + ao(j, 12), 10);
  }
  lump_variables();
}

// Only the lumps of substream 1 get property variables. The blocks are named in the order
// lump_equations() addresses them through W(53) to W(71), so a block moved here must move there
// too.
void Mapper::lump_variables() {
  const int64_t nl = in_.out(1);
  if (nl == 0) return;
  abbr_in(1);
  abbr_out(1);
  // One variable per pair slot of each lump, named by its member inlet component and the lump.
  const auto per_slot = [&](const std::string& head) {
    for (int64_t j = 1; j <= nl; ++j)
      for (int64_t p = in_.out_ptr(j, 1); p < in_.out_ptr(j + 1, 1); ++p)
        next(head + ai(in_.out_in(p, 1)) + " in " + ao(j), 0);
  };
  const auto per_lump = [&](const std::string& head, int64_t type) {
    for (int64_t j = 1; j <= nl; ++j) next(head + ao(j, 12), type);
  };
  const auto per_mark = [&](const std::string& before, const std::string& after, int64_t type) {
    for (int64_t j = 1; j <= nl; ++j)
      for (int m = 0; m < 5; ++m)
        if (in_.marked(j, m)) next(before + kAtoms[m] + after + ao(j, 12), type);
  };
  const bool w10 = in_.map(10) > 0, mw = in_.map(6) > 0, sg = in_.map(5) > 0,
             vabp = in_.map(8) > 0, atom = in_.map(7) > 0;
  if (in_.map(2) > 0) per_slot("Wf ");
  if (in_.map(3) > 0) {
    for (int64_t j = 1; j <= nl; ++j) next("Sum moles to " + ao(j), 0);
    per_slot("Mf ");
  }
  if (mw) per_lump("Lump MW calc ", 0);
  if (sg) per_lump("Lump SG calc ", 0);
  if (in_.map(4) > 0) per_slot("Vf ");
  if (in_.map(9) > 0) per_lump("MABP calc ", 0);
  if (vabp) per_lump("VABP calc ", 0);
  if (atom) per_mark("", " no calc ", 0);
  // Map option 10 adds the KEST values and their differences for each selected property after the
  // calculated ones.
  if (!w10) return;
  if (mw) per_lump("MW KEST ", 0);
  if (sg) per_lump("SG KEST ", 0);
  if (vabp) per_lump("NBP KEST ", 22);
  if (atom) per_mark("", " no KEST ", 0);
  if (mw) per_lump("Del MW ", 0);
  if (sg) per_lump("Del SG ", 0);
  if (vabp) per_lump("Del NBP ", 22);
  if (atom) {
    per_mark("Del ", " no ", 0);
    per_mark("Del ", " mass ", 10);
    for (int m = 0; m < 5; ++m)
      if (in_.atom_summary[m] == '*') next(std::string("Del ") + kAtoms[m] + " mass total", 10);
  }
}

void Mapper::equations() {
  const std::string prefix =
      in_.opt(31) != 0 && mixer_ < 1 ? trimmed(in_.in_stream_name, 1) : std::string("Inlet");
  const std::string P = prefix + " ";
  // The total inlet mass W(20) is tied to W(13) and the molecular weight of each nonempty
  // substream. idx1(k) fetches that substream's words before they are read.
  int64_t e = eq(P + "MASS_RATE");
  nz(kNzA, e, W(20));
  for (int64_t k = 1; k <= in_.nss; ++k) {
    if (in_.in(k) == 0) continue;
    idx1(k);
    nz(kNzB, e, W(13));
    nz(kNzB, e, W(19) + k - 1);
  }
  e = eq(P + "Net Enth");
  nz(kNzA, e, W(24));
  for (int64_t k = 1; k <= in_.nss; ++k) {
    if (in_.in(k) == 0) continue;
    idx1(k);
    nz(kNzB, e, W(13));
    nz(kNzB, e, W(16));
  }
  for (int64_t k = 1; k <= in_.nss; ++k) {
    const int64_t n = in_.in(k);
    if (n == 0) continue;
    idx1(k);
    abbr_in(k);
    e = eq(P + SS(k) + "mole wt");
    nz(kNzC, e, W(19) + k - 1);
    for (int64_t i = 1; i <= n; ++i) nz(kNzC, e, W(18) + i - 1);
    for (int64_t i = 1; i <= n; ++i) {
      e = eq(P + "MASS " + SS(k) + ai(i, 12));
      nz(kNzA, e, W(22) + i - 1);
      nz(kNzB, e, W(13));
      nz(kNzB, e, W(18) + i - 1);
    }
    for (int64_t i = 1; i <= n; ++i) {
      const int64_t base = in_.split(i, k);
      if (base == 0) continue;
      // m is the number of pair slots of component i, and the sum spans m fractions from
      // W(23)+base-1. For example, base 4 with 3 slots uses W(23)+3 to W(23)+5.
      const int64_t m = in_.in_ptr(i + 1, k) - in_.in_ptr(i, k);
      e = eq(P + "SUM " + SS(k) + ai(i) + " dist wf");
      for (int64_t q = 0; q < m; ++q) nz(kNzC, e, W(23) + base - 1 + q);
    }
  }
  if (in_.nyield > 0) {
    e = eq(P + "MASS" + " Inerts");
    nz(kNzA, e, W(75));
    for (int64_t k = 1; k <= in_.nss; ++k) {
      if (in_.out(k) == 0) continue;
      idx1(k);
      for (int64_t j = 1; j <= in_.out(k); ++j)
        if (in_.yield(j, k) == 1) nz(kNzA, e, W(22) + j - 1);
    }
    e = eq(P + "MASS" + " Non Inerts");
    // The non-inert mass links W(76) to the inert mass W(75) and the total inlet mass W(20).
    for (int w : {76, 75, 20}) nz(kNzA, e, W(w));
    e = eq(std::string("Yield ") + "MASS");
    nz(kNzA, e, W(77));
    nz(kNzA, e, W(76));
    int64_t n = 0;
    for (int64_t k = 1; k <= in_.nss; ++k)
      for (int64_t j = 1; j <= in_.out(k); ++j)
        if (in_.yield(j, k) == 2 || in_.yield(j, k) == 3) nz(kNzA, e, W(76) + ++n);
  }
  if (in_.nknots > 0) {
    abbr_out(1);
    for (int64_t j = 1; j <= in_.out(1); ++j) {
      e = eq("Skew Multiplier " + ao(j, 12));
      nz(kNzB, e, W(81) + j - 1);
      nz(kNzB, e, W(80) + j - 1);
      for (int64_t q = 1; q <= in_.nknots; ++q) {
        nz(kNzB, e, W(78) + q - 1);
        nz(kNzB, e, W(79) + q - 1);
      }
    }
    e = eq("Skew Normalization");
    nz(kNzA, e, W(82));
    nz(kNzA, e, W(20));
    for (int64_t j = 1; j <= in_.out(1); ++j) {
      nz(kNzB, e, W(21) + j - 1);
      nz(kNzA, e, W(81) + j - 1);
    }
  }
  // Links the inlet net enthalpy W(24), the outlet net enthalpy W(25) and the duty W(26).
  e = eq("Mapping heat Loss");
  for (int w : {24, 25, 26}) nz(kNzC, e, W(w));
  const int64_t heat_in = std::max<int64_t>(in_.opt(11), 0);
  if (heat_in > 0 || in_.opt(12) > 0) {
    e = eq("Heat stream balance");
    for (int64_t k = 1; k <= heat_in; ++k) nz(kNzA, e, W(72) + k - 1);
    nz(kNzA, e, W(26));
    if (in_.opt(12) > 0) nz(kNzA, e, W(74));
  }
  if (heat_in > 0 && in_.opt(12) > 0) {
    e = eq("Net Duty");
    nz(kNzC, e, W(74));
    nz(kNzC, e, W(73));
  }
  // The outlet stream, per substream.
  for (int64_t k = 1; k <= in_.nss; ++k) {
    const int64_t n = in_.out(k);
    if (n == 0) continue;
    idx1(k);
    abbr_out(k);
    const bool mix = mixed(k);
    // For non-MIXED substreams, the outlet equations take the outlet name with "_<substream name>"
    // appended.
    const std::string Q =
        std::string(text::trim(mix ? outlet_ : outlet_ + "_" + ss_name(k))) + " ";
    // For a flashed substream, the enthalpy and molar volume equations are still created and their
    // numbers kept in h_eqn_ and v_eqn_ for flash(), but they get no nonzeros here. Non-MIXED
    // substreams are tested with phase -4. Only the last substream's equation numbers remain.
    const bool flashed =
        SARQ_ISFLASH(mix ? in_.phase : int64_t{-4}, in_.free_water, in_.chem_flag) != 0;
    e = eq(Q + "MASS_RATE");
    nz(kNzA, e, W(44));
    nz(kNzB, e, W(45));
    nz(kNzB, e, W(29) + k - 1);
    e = eq(Q + "MOLE_RATE");
    nz(kNzC, e, W(45));
    for (int64_t j = 1; j <= n; ++j) nz(kNzC, e, W(52) + j - 1);
    e = eq(Q + "TEMPERATURE");
    nz(kNzC, e, W(46));
    // Substream 1 reads W(14) and W(15) plus W(27) and W(28); later substreams read W(32) and
    // W(33) only.
    nz(kNzC, e, k == 1 ? W(14) : W(32));
    if (k == 1) nz(kNzC, e, W(27));
    e = eq(Q + "PRESSURE");
    nz(kNzC, e, W(47));
    nz(kNzC, e, k == 1 ? W(15) : W(33));
    if (k == 1) nz(kNzC, e, W(28));
    for (int word : {48, 49}) {
      e = eq(Q + (word == 48 ? "ENTHALPY" : "MOLAR_VOLUME"));
      (word == 48 ? h_eqn_ : v_eqn_) = e;
      if (flashed) continue;
      nz(kNzA, e, W(word));
      nz(kNzB, e, W(46));
      nz(kNzB, e, W(47));
      for (int64_t j = 1; j <= n; ++j) nz(kNzB, e, W(50) + j - 1);
    }
    for (int64_t j = 1; j <= n; ++j) {
      e = eq(Q + ao(j, 12));
      nz(kNzA, e, W(52) + j - 1);
      nz(kNzB, e, W(45));
      nz(kNzB, e, W(50) + j - 1);
    }
  }
  const std::string O = outlet_ + " ";
  e = eq(O + "Enthalpy Total");
  nz(kNzA, e, W(25));
  for (int64_t k = 1; k <= in_.nss; ++k) {
    if (in_.out(k) == 0) continue;
    idx1(k);
    nz(kNzB, e, W(45));
    nz(kNzB, e, W(48));
  }
  for (int64_t k = 1; k <= in_.nss; ++k) {
    if (in_.out(k) == 0) continue;
    idx1(k);
    e = eq(O + SS(k) + "mole wt");
    nz(kNzC, e, W(29) + k - 1);
    for (int64_t j = 1; j <= in_.out(k); ++j) nz(kNzC, e, W(50) + j - 1);
  }
  balances();
}

// Component mass balance of every outlet component.
void Mapper::balances() {
  const std::string O = outlet_ + " ";
  int64_t yields = 0;
  for (int64_t k = 1; k <= in_.nss; ++k) {
    const int64_t n = in_.out(k);
    if (n == 0) continue;
    idx1(k);
    abbr_out(k);
    const std::string T = mixed(k) ? std::string() : ss_name(k) + " ";
    for (int64_t j = 1; j <= n; ++j) {
      const int64_t e = eq(O + "MASS_" + T + ao(j, 12));
      nz(kNzA, e, W(52) + j - 1);
      // Each pair slot adds terms by case. A split slot pairs fraction W(23)+s-1 with inlet mass
      // W(22)+i-1. With no yields and no knots, the inlet mass is added alone. With knots and no
      // yields, the skew norm, multiplier and mass of component i1 are added. With yields, an
      // inert component adds its mass and a yield component adds the yield block. A slot that
      // matches none of these adds nothing.
      for (int64_t p = in_.out_ptr(j, k); p < in_.out_ptr(j + 1, k); ++p) {
        const int64_t i = in_.out_in(p, k), s = in_.out_split(p, k);
        if (s != 0) {
          nz(kNzB, e, W(23) + s - 1);
          nz(kNzB, e, W(22) + i - 1);
        } else if (in_.nyield < 1 && in_.nknots < 1) {
          nz(kNzA, e, W(22) + i - 1);
        } else if (in_.nyield < 1) {
          const int64_t i1 = in_.out_in(p, 1);
          nz(kNzA, e, W(82));
          nz(kNzA, e, W(81) + i1 - 1);
          nz(kNzA, e, W(21) + i1 - 1);
        } else if (in_.yield(j, k) == 1) {
          nz(kNzA, e, W(22) + j - 1);
        } else if (in_.yield(j, k) == 2 || in_.yield(j, k) == 3) {
          // This counts across substreams in the same order as inlet_variables(), keeping
          // W(76)+yields on the matching yield variable.
          ++yields;
          nz(kNzA, e, W(76));
          nz(kNzA, e, W(77));
          nz(kNzA, e, W(76) + yields);
        }
      }
    }
  }
}

void Mapper::lump_equations() {
  const int64_t nl = in_.out(1);
  if (nl == 0) return;
  abbr_in(1);
  abbr_out(1);
  const auto first = [&](int64_t j) { return in_.out_ptr(j, 1); };
  const auto members = [&](int64_t j) { return in_.out_ptr(j + 1, 1) - in_.out_ptr(j, 1); };
  // Slot c (from 0) of lump j's member p.
  const auto slot = [&](int64_t p) { return p - 1; };
  // A per-lump sum of member terms closed by the lump's variable.
  const auto summed = [&](const std::string& head, int member_word, int lump_word,
                          const build::NzAttr& a) {
    for (int64_t j = 1; j <= nl; ++j) {
      const int64_t e = eq(head + ao(j, 12));
      // A lump with one member gets a single kNzD term on its lump variable in place of the sum.
      if (members(j) == 1) {
        nz(kNzD, e, W(lump_word) + j - 1);
        continue;
      }
      for (int64_t p = first(j); p < first(j + 1); ++p) nz(a, e, W(member_word) + slot(p));
      nz(a, e, W(lump_word) + j - 1);
    }
  };
  const auto slot_name = [&](const std::string& head, int64_t j, int64_t p) {
    return head + ai(in_.out_in(p, 1)) + " in " + ao(j, 12);
  };
  const bool w10 = in_.map(10) > 0, mw = in_.map(6) > 0, sg = in_.map(5) > 0,
             vabp = in_.map(8) > 0, atom = in_.map(7) > 0;
  if (in_.map(2) > 0)
    for (int64_t j = 1; j <= nl; ++j)
      for (int64_t p = first(j); p < first(j + 1); ++p) {
        const int64_t e = eq(slot_name("Wf ", j, p));
        const int64_t c = slot(p), i = in_.out_in(p, 1), s = in_.out_split(p, 1);
        // The single-member, unsplit and split cases mirror balances(): a split member adds the
        // fraction W(23)+s-1 next to the lump and slot words.
        if (members(j) == 1) {
          nz(kNzD, e, W(53) + c);
        } else if (s == 0) {
          nz(kNzB, e, W(51) + j - 1);
          nz(kNzB, e, W(53) + c);
          nz(kNzA, e, W(21) + i - 1);
        } else {
          nz(kNzB, e, W(51) + j - 1);
          nz(kNzB, e, W(53) + c);
          nz(kNzB, e, W(23) + s - 1);
          nz(kNzB, e, W(21) + i - 1);
        }
      }
  if (in_.map(3) > 0) {
    for (int64_t j = 1; j <= nl; ++j) {
      const int64_t e = eq("Sum moles to " + ao(j, 12));
      for (int64_t p = first(j); p < first(j + 1); ++p) nz(kNzC, e, W(53) + slot(p));
      nz(kNzC, e, W(54) + j - 1);
    }
    for (int64_t j = 1; j <= nl; ++j)
      for (int64_t p = first(j); p < first(j + 1); ++p) {
        const int64_t e = eq(slot_name("Mf ", j, p));
        if (members(j) == 1) {
          nz(kNzD, e, W(55) + slot(p));
          continue;
        }
        nz(kNzA, e, W(53) + slot(p));
        nz(kNzB, e, W(55) + slot(p));
        nz(kNzB, e, W(54) + j - 1);
      }
  }
  if (mw) summed("Lump MW calc ", 55, 56, kNzC);
  if (sg) summed("Lump SG calc ", 53, 57, kNzB);
  if (in_.map(4) > 0)
    for (int64_t j = 1; j <= nl; ++j)
      for (int64_t p = first(j); p < first(j + 1); ++p) {
        const int64_t e = eq(slot_name("Vf ", j, p));
        if (members(j) == 1) {
          nz(kNzD, e, W(58) + slot(p));
          continue;
        }
        nz(kNzB, e, W(55) + slot(p));
        nz(kNzB, e, W(57) + j - 1);
        nz(kNzB, e, W(58) + slot(p));
        nz(kNzB, e, W(56) + j - 1);
      }
  if (in_.map(9) > 0) summed("MABP calc ", 55, 59, kNzC);
  if (vabp) summed("VABP calc ", 58, 60, kNzC);
  // Marks in order: lump and atom.
  std::vector<std::pair<int64_t, int>> marks;
  // marks lists (lump, atom) pairs in lump order, then in CHONS order. Index t positions each
  // per-mark variable at W(61)+t, W(65)+t, W(69)+t and W(70)+t, following the order in which
  // lump_variables() named them.
  for (int64_t j = 1; j <= nl; ++j)
    for (int m = 0; m < 5; ++m)
      if (in_.marked(j, m)) marks.emplace_back(j, m);
  const auto mark_name = [&](const std::string& before, const std::string& after,
                             std::size_t t) {
    return before + kAtoms[marks[t].second] + after + ao(marks[t].first, 12);
  };
  if (atom)
    for (std::size_t t = 0; t < marks.size(); ++t) {
      const int64_t j = marks[t].first;
      const int64_t e = eq(mark_name("", " no calc ", t));
      const auto tt = static_cast<int64_t>(t);
      if (members(j) == 1) {
        nz(kNzD, e, W(61) + tt);
        continue;
      }
      nz(kNzC, e, W(61) + tt);
      for (int64_t p = first(j); p < first(j + 1); ++p) nz(kNzC, e, W(55) + slot(p));
    }
  if (!w10) return;
  const auto own = [&](const std::string& head, int word) {
    for (int64_t j = 1; j <= nl; ++j) nz(kNzD, eq(head + ao(j, 12)), W(word) + j - 1);
  };
  if (mw) own("MW KEST ", 62);
  if (sg) own("SG KEST ", 63);
  if (vabp) own("NBP KEST ", 64);
  if (atom)
    for (std::size_t t = 0; t < marks.size(); ++t)
      nz(kNzD, eq(mark_name("", " no KEST ", t)), W(65) + static_cast<int64_t>(t));
  const auto del = [&](const std::string& head, int a, int b, int c) {
    for (int64_t j = 1; j <= nl; ++j) {
      const int64_t e = eq(head + ao(j, 12));
      for (int w : {a, b, c}) nz(kNzC, e, W(w) + j - 1);
    }
  };
  if (mw) del("Del MW ", 66, 62, 56);
  if (sg) del("Del SG ", 67, 63, 57);
  if (vabp) del("Del NBP ", 68, 64, 60);
  if (!atom) return;
  for (std::size_t t = 0; t < marks.size(); ++t) {
    const int64_t e = eq(mark_name("Del ", " no ", t));
    for (int w : {69, 65, 61}) nz(kNzC, e, W(w) + static_cast<int64_t>(t));
  }
  for (std::size_t t = 0; t < marks.size(); ++t) {
    const int64_t j = marks[t].first, tt = static_cast<int64_t>(t);
    const int64_t e = eq(mark_name("Del ", " mass ", t));
    nz(kNzA, e, W(70) + tt);
    nz(kNzB, e, W(61) + tt);
    nz(kNzB, e, W(54) + j - 1);
    nz(kNzB, e, W(51) + j - 1);
  }
  // u counts only the atoms starred in atom_summary. With C and O starred, C's total is at W(71)
  // and O's at W(71)+1, and each total sums every mark of that atom.
  int64_t u = 0;
  for (int m = 0; m < 5; ++m) {
    if (in_.atom_summary[m] != '*') continue;
    const int64_t e = eq(std::string("Del ") + kAtoms[m] + " mass tot");
    nz(kNzC, e, W(71) + u++);
    for (std::size_t t = 0; t < marks.size(); ++t)
      if (marks[t].second == m) nz(kNzC, e, W(70) + static_cast<int64_t>(t));
  }
}

void Mapper::flash() {
  // Nothing is built unless SARQ_ISFLASH holds for the outlet phase, free-water and chemistry
  // settings.
  if (SARQ_ISFLASH(in_.phase, in_.free_water, in_.chem_flag) == 0) return;
  const build::Arrays& A = b_.arrays();
  int64_t at = W(83) - 1;
  // The stream name is padded to kText and each phase label to kPhaseText, the fixed widths passed
  // to the flash builder.
  std::string name = outlet_;
  name.resize(kText, ' ');
  std::array<std::string, 6> t;
  for (std::size_t k = 0; k < 6; ++k) {
    t[k] = phases_[k];
    t[k].resize(kPhaseText, ' ');
  }
  const int64_t nss = in_.nss, zero = 0;
  const int64_t mass_flag = in_.opt(30) == 1 ? 1 : 0;
  const int64_t outlet_ports = in_.n_out_names != 1 ? 1 : 0;
  const int64_t o15 = in_.opt(15), o16 = in_.opt(16), o19 = in_.opt(19), o17 = in_.opt(17),
                o18 = in_.opt(18), o20 = in_.opt(20);
  const int64_t* I = CMAP_IDX;
  // The phase labels are passed as 1, 0, 2, then 4, 3, 5. The flash builder advances at from
  // W(83)-1 and adds to ne_ and nz_, and reach() records the end.
  nuv_flash_build(at, ne_, nz_, nss, in_.ss_ids, in_.ncout, in_.out_comps, in_.maxcomp,
                  in_.ncout[nss], in_.out_comps + in_.maxcomp * nss, in_.thermo, in_.phase,
                  in_.free_water, in_.chem_flag, in_.chem_rec, port_, mass_flag, zero,
                  in_.options, zero, o15, o16, o19, o17, o18, o20, h_eqn_, v_eqn_, name.data(),
                  t[1].data(), t[0].data(), t[2].data(), t[4].data(), t[3].data(), t[5].data(),
                  A.var_names, A.var_types, in_.init, A.spec_letters, A.port_codes,
                  outlet_ports, A.eqn_names, A.nz_vars, A.nz_eqns, I[31], I[32], I[33], I[34],
                  I[35], I[36], I[37], I[38], I[38], I[39], I[40], I[41], I[42], I[43], zero,
                  I[38], I[41], I[42], I[43], kText, kPhaseText, kPhaseText, kPhaseText,
                  kPhaseText, kPhaseText, kPhaseText, kWide, 1, kWide);
  reach(at);
}

void Mapper::reorder_equations() {
  const std::string O = outlet_ + " ";
  // REORDER maps the inlet directly: outlet mass rate W(30) against W(1) and the inlet component
  // words from W(6). It then adds five identities between inlet words W(1+q) and outlet words
  // W(31+q).
  int64_t e = eq(O + "MASS_RATE");
  nz(kNzA, e, W(30));
  nz(kNzB, e, W(1));
  for (int64_t i = 1; i <= in_.in(1); ++i) nz(kNzB, e, W(6) + i - 1);
  static constexpr const char* kNames[] = {"MOLE_RATE", "TEMPERATURE", "PRESSURE", "ENTHALPY",
                                           "MOLAR_VOLUME"};
  for (int q = 0; q < 5; ++q) {
    e = eq(O + kNames[q]);
    nz(kNzE, e, W(1 + q));
    nz(kNzE, e, W(31 + q));
  }
  // Identities named from the outlet names as they were passed in.
  for (int64_t i = 1; i <= in_.in(1); ++i)
    for (int64_t p = in_.in_ptr(i, 1); p < in_.in_ptr(i + 1, 1); ++p) {
      // One identity per pair slot of inlet component i links W(6)+i-1 to outlet word W(36)+out-1,
      // where out is the slot's outlet component.
      e = eq(O + ao(i, 12));
      nz(kNzE, e, W(6) + i - 1);
      nz(kNzE, e, W(36) + in_.in_out(p, 1) - 1);
    }
}

// Order matters. SARQ_CMAPIDX fills the layout before any W() read, and the mixer is built first
// so that port_ and top_ start past it. ports() runs before the variable sections, and
// outlet_variables() before the equations that use its positions.
void Mapper::run() {
  phase_names();
  const int64_t zero = 0;
  SARQ_CMAPIDX(zero, in_.nss, in_.ss_ids, in_.ncin, in_.ncout, in_.mix_ncomp, in_.mix_comps,
               in_.maxcomp, in_.options, in_.thermo, in_.phase, in_.free_water, in_.chem_flag,
               in_.chem_rec, in_.map_opts, in_.atom_summary, in_.nyield, in_.nknots, kFlagWidth,
               in_.yield_type, in_.out_map_ptr);
  // The REORDER identities take the outlet names as passed in: keep them
  // before any abbreviation is written over them.
  std::vector<char> passed(in_.out_names, in_.out_names + kText * in_.maxcomp);
  port_ = 0;
  mixer_ = 0;
  const build::Arrays& A = b_.arrays();
  const int64_t one = 1;
  nuv_imix1_build(mixer_, ne_, nz_, &CMAP_IDX[1], in_.nss, in_.ss_ids, one, in_.mix_ncomp,
                  in_.mix_comps, in_.maxcomp, in_.thermo + kThermoWords, in_.options,
                  in_.in_stream_name, in_.in_names, port_, A.var_names, A.var_types, in_.init,
                  A.spec_letters, A.port_codes, A.eqn_names, A.nz_vars, A.nz_eqns, errors_,
                  kText, kText, kWide, 1, kWide);
  reach(mixer_);
  ports();
  inlet_variables();
  outlet_variables();
  if (in_.reorder()) {
    // Only REORDER restores the passed-in outlet names; the other path reads the abbreviations
    // written during the variable sections.
    std::copy(passed.begin(), passed.end(), in_.out_names);
    reorder_equations();
  } else {
    equations();
    lump_equations();
    flash();
  }
  // The highest position named, which can lie beyond where the last stream-variable call left iv_.
  iv_ = top_;
}

}  // namespace
}  // namespace kest::cmap

using namespace kest;

extern "C" void nuv_cmap_build(
    const char*, int64_t* thermo, const int64_t& outlet_phase, const int64_t& free_water,
    const int64_t& chem_flag, const int64_t& chem_rec, const int64_t& nss, const int64_t& ss_ids,
    const int64_t* ncin, const int64_t* ncout, const int64_t* in_comps, const int64_t* out_comps,
    const int64_t* mix_ncomp, const int64_t* mix_comps, const int64_t& maxcomp, char* in_names,
    char* out_names, const int64_t* map_opts, const int64_t* options, const int64_t* in_map_ptr,
    const int64_t* in_map_out, const int64_t* split_base, const int64_t* out_map_ptr,
    const int64_t* out_map_in, const int64_t* out_map_split, const int64_t& max_mapslot,
    const char* atom_flags, const char* atom_summary, const int64_t& nyield,
    const int64_t* yield_type, const int64_t& nknots, const char* in_stream_name,
    const char* out_stream_names, const int64_t& n_out_names, const char* heat_in_names,
    const char* heat_out_name, const int64_t& nvar, const int64_t& neqn, const int64_t& nnz,
    double* init, double* lower, double* upper, double* aux, double* scales, int64_t* nz_vars,
    int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters, char* spec_letters,
    int64_t* port_codes, char* spec_quals, int64_t* var_types, const int64_t&,
    const int64_t& err_unit, int64_t& errors, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t) {
  // The counts are clamped: nss, maxcomp and max_mapslot to at least 1, and nknots to at least 0,
  // so strides and loops stay valid on empty input. nyield and n_out_names pass through unchanged.
  const cmap::In in{.thermo = thermo,
                    .phase = outlet_phase,
                    .free_water = free_water,
                    .chem_flag = chem_flag,
                    .chem_rec = chem_rec,
                    .nss = std::max<int64_t>(nss, 1),
                    .ss_ids = ss_ids,
                    .ncin = ncin,
                    .ncout = ncout,
                    .in_comps = in_comps,
                    .out_comps = out_comps,
                    .mix_ncomp = mix_ncomp,
                    .mix_comps = mix_comps,
                    .maxcomp = std::max<int64_t>(maxcomp, 1),
                    .in_names = in_names,
                    .out_names = out_names,
                    .map_opts = map_opts,
                    .options = options,
                    .in_map_ptr = in_map_ptr,
                    .in_map_out = in_map_out,
                    .split_base = split_base,
                    .out_map_ptr = out_map_ptr,
                    .out_map_in = out_map_in,
                    .out_map_split = out_map_split,
                    .max_mapslot = std::max<int64_t>(max_mapslot, 1),
                    .atom_flags = atom_flags,
                    .atom_summary = atom_summary,
                    .nyield = nyield,
                    .yield_type = yield_type,
                    .nknots = std::max<int64_t>(nknots, 0),
                    .in_stream_name = in_stream_name,
                    .out_stream_names = out_stream_names,
                    .n_out_names = n_out_names,
                    .heat_in_names = heat_in_names,
                    .heat_out_name = heat_out_name,
                    .init = init};
  const build::Arrays arrays{init,      lower,        upper,      aux,       scales,
                             nz_vars,   nz_eqns,      var_names,  eqn_names, class_letters,
                             spec_letters, port_codes, spec_quals, var_types};
  const build::Limits lim{nvar, neqn, nnz};
  int64_t iv = 0, ne = 0, nz = 0;
  build::Builder b(arrays, lim, iv, ne, nz);
  b.preset('B');
  // Every variable name is blanked first, so a position no section names stays blank.
  for (int64_t v = 1; v <= nvar; ++v) text::put_element(var_names, v, 65, "");
  cmap::Mapper(in, b, iv, ne, nz, errors).run();
  build::CheckOptions co;
  co.unit = err_unit;
  co.debug_word = 62;
  co.compare_vars = false;
  // The built counts are checked against the declared nvar, neqn and nnz, writing to err_unit; a
  // failure adds to errors.
  build::self_check(b, {nvar, neqn, nnz}, co, errors);
}

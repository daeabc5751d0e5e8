// The stream block's structure: a heat or work stream's one variable, or the
// material stream (specified or passed through) on the host's stream layout,
// with its solid part, outlet flash and phase properties.
#include <algorithm>
#include <string>
#include <vector>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/phase_range.h"
#include "models/common/stream_vars.h"
#include "models/flash/flash.h"
#include "models/streams/stream.h"

namespace kest::stream {
namespace {

using build::Builder;
using build::NzAttr;

// Width of each abbreviation slot in names_; abbr(i) starts reading at (i - 1) * 32.
constexpr int64_t kName = 32;
// Width of each phase label handed to the flash builder, as the trailing kLabel lengths of that
// call show.
constexpr int64_t kLabel = 8;
// The two leading flags of a non-zero: T is all bits set.
constexpr NzAttr TT{-1, -1, 1, 0};
// FT clears only the first flag and FF clears both; all three carry 1 in the third word.
constexpr NzAttr FT{0, -1, 1, 0};
constexpr NzAttr FF{0, 0, 1, 0};

// The build arguments gathered by nuv_stream_build, with values_given made a bool and nsub clamped
// at 0; the pointers still refer to the caller's arrays.
struct BuildInput {
  bool values_given;
  int64_t nsub, subset;
  const int64_t* counts;
  const int64_t* ids;
  int64_t limit;
  int64_t* thermo;
  int64_t phase, free_water, chem_flag, chem_rec;
  const int64_t* comp_units;
  const char* comp_unit_texts;
  int64_t volume_unit;
  const int64_t* options;
  int64_t pass_through, normalise, strm_class;
  int64_t err_unit;
};

// Options are numbered from 1, so opt(in, 10) reads options[9].
int64_t opt(const BuildInput& in, int k) { return in.options[k - 1]; }

// Physical type of the component variables and their sum for a composition
// unit code.
int64_t unit_type(int64_t code) {
  // Odd codes 1, 3, 5 and 7 give mole fraction, 9 to 12 give flow types, and any other code (2, 4,
  // 6, 8 or 0) gives kTypeNone.
  switch (code) {
    case 1: case 3: case 5: case 7: return build::kTypeMoleFraction;
    case 9: return build::kTypeMoleFlow;
    case 10: return build::kTypeMassFlow;
    case 11: case 12: return build::kTypeVolumeFlow;
    default: return build::kTypeNone;
  }
}

// Lays out a material stream through material(), which runs the steps in a set order. The counters
// nvar_, neqn_ and nnz_ are the same variables the Builder counts into. Each step calls select(k)
// before it reads e(), so the layout entries it uses are those of substream k.
class StreamBuilder {
 public:
  StreamBuilder(Builder& b, const BuildInput& in, char* names, int64_t& nvar, int64_t& neqn,
                int64_t& nnz, int64_t& errors)
      : b_(b), in_(in), names_(names), nvar_(nvar), neqn_(neqn), nnz_(nnz), errors_(errors) {}

  void material();

 private:
  // Components of substream k, counted from 1, with a negative count read as 0; counts[nsub] is
  // the solid count that solid() reads.
  int64_t n(int64_t k) const { return std::max<int64_t>(in_.counts[k - 1], 0); }
  // Each substream's ids take a block of limit entries, so substream 2 starts at ids + limit.
  const int64_t* ids(int64_t k) const { return in_.ids + in_.limit * (k - 1); }
  // Entry k of the shared STRM_IDX table: the variable number of layout element k for the
  // substream last selected.
  int64_t e(int k) const { return STRM_IDX[k]; }
  // Selects substream k of the layout and takes its name and abbreviations.
  void select(int64_t k);
  // Abbreviation i, counted from 1, taken from its 32-character slot and limited to width
  // characters.
  std::string abbr(int64_t i, int64_t width) const {
    return text::str(names_ + (i - 1) * kName, width);
  }
  void letters();
  void ports();
  void names();
  void pass_through_equations();
  void stream_equations();
  void solid();
  void flash();
  void phase_equations();

  Builder& b_;
  const BuildInput& in_;
  char* names_;
  int64_t& nvar_;
  int64_t& neqn_;
  int64_t& nnz_;
  int64_t& errors_;
  // Variable counter that SARQ_STRMIDX and nuv_solid_build receive; it starts at 0.
  int64_t work_ = 0;
  // Outlet port number: ports() leaves it at 3, and flash() passes it on.
  int64_t port_counter_ = 0;
  // Numbers of the MIXED substream's ENTHALPY and MOLAR_VOLUME equations, passed to the solid and
  // flash builders; both stay 0 when no substream is named MIXED.
  int64_t h_eqn_ = 0, v_eqn_ = 0;
  // The selected substream.
  int64_t k_ = 0;
  bool mixed_ = false;
  // Either "<substream name>_" or an empty text; it starts every name and equation of the selected
  // substream.
  std::string prefix_;
  // Phase labels, which material() may rename before any step reads them.
  std::string label_[3] = {"Vap", "Liq", "Wat"};
};

void StreamBuilder::select(int64_t k) {
  k_ = k;
  const int64_t o10 = opt(in_, 10);
  // Refreshes the layout for substream k. Each step therefore calls select before reading e() for
  // that substream.
  SARQ_STRMIDX1(k, in_.counts, in_.pass_through, in_.normalise, o10, in_.options);
  char ss[24];
  SARQ_INQ_SSNAME(in_.subset, k, ss, 24);
  const std::string name = text::str(ss, 24);
  mixed_ = name == "MIXED";
  // With subset 3 and a substream named CI the prefix is "CI_". A subset of 0, a MIXED substream
  // or a blank name gives no prefix.
  prefix_ = in_.subset != 0 && !mixed_ && !name.empty() ? name + "_" : "";
  // Overwrites names_ with substream k's abbreviations, which the abbr calls that follow read.
  SARQ_COMPABBR(n(k), ids(k), names_, errors_, kName);
}

void StreamBuilder::letters() {
  const auto B = [&](int64_t v) { b_.spec(v, 'B'); };
  const auto run = [&](int64_t first, int64_t count) {
    for (int64_t i = 0; i < count; ++i) B(first + i);
  };
  // In pass-through mode every non-empty substream gets 'B' on its heat loss, mass, volume, std
  // volume, component, outlet state and component-fraction elements. The last sum is the inlet sum
  // e(17) when normalising, otherwise the outlet sum e(46).
  if (in_.pass_through == 1) {
    for (int64_t k = 1; k <= in_.nsub; ++k) {
      if (n(k) == 0) continue;
      select(k);
      for (int el : {20, 35, 36, 37}) B(e(el));
      run(e(38), n(k));
      for (int el = 39; el <= 44; ++el) B(e(el));
      run(e(45), n(k));
      B(in_.normalise == 1 ? e(17) : e(46));
      B(e(47));
      B(e(48));
    }
  } else {
    // Without pass-through only substream 1 is marked, and its composition code selects the set.
    const int64_t n1 = n(1), code = in_.comp_units[0];
    // When values are given, or there is a single component, e(26), e(25) and the e(31) run are
    // marked; otherwise e(21), e(32) and the e(24) run. Flow codes above 8 add one more element to
    // either set.
    const bool given = in_.values_given || n1 == 1;
    if (given) {
      B(e(26));
      B(e(25));
      if (code > 8) B(e(21));
    } else {
      B(e(21));
      B(e(32));
      if (code > 8) B(e(26));
    }
    for (int el : {22, 23, 29, 30, 33, 34}) B(e(el));
    run(given ? e(31) : e(24), n1);
  }
  // Phase properties are marked only with two or more phases: elements 69 to 72 for phase -1,
  // otherwise 67 to 70, plus 71 and 72 when there are three phases.
  const int64_t phases = SARQ_NPHASE(in_.phase, in_.free_water);
  if (phases >= 2) {
    if (in_.phase == -1) {
      for (int el : {69, 70, 71, 72}) B(e(el));
    } else {
      for (int el : {67, 68, 69, 70}) B(e(el));
      if (phases >= 3) {
        B(e(71));
        B(e(72));
      }
    }
  }
  // Chemistry elements 57 to 61 and substream 1's component run from e(62) are marked only when
  // SARQ_ISTRUE accepts the phase and the chemistry flag.
  if (SARQ_ISTRUE(in_.phase, in_.chem_flag) != 0) {
    for (int el = 57; el <= 61; ++el) B(e(el));
    run(e(62), n(1));
  }
}

void StreamBuilder::ports() {
  if (in_.pass_through == 1)
    for (int64_t k = 1; k <= in_.nsub; ++k) {
      if (n(k) == 0) continue;
      select(k);
      // Pass-through inlet variables, from e(11) up to the last inlet component e(16) + n(k) - 1,
      // all take port code 131.
      for (int64_t v = e(11); v <= e(16) + n(k) - 1; ++v) b_.port(v, 131);
    }
  // All outlet variables share material outlet 1. Substream 1 uses the run from e(57) to its e(62)
  // components, and the other substreams use the run from e(40) to their e(45) components.
  port_counter_ = 1;
  for (int64_t k = 1; k <= in_.nsub; ++k) {
    if (n(k) == 0) continue;
    select(k);
    const int64_t first = k == 1 ? e(57) : e(40);
    const int64_t last = (k == 1 ? e(62) : e(45)) + n(k) - 1;
    for (int64_t v = first; v <= last; ++v) b_.port(v, build::material_outlet(port_counter_));
  }
  // e(21) and e(22) get ports 2 and 3, after which the counter is left at 3 for the flash builder.
  b_.port(e(21), 2);
  b_.port(e(22), 3);
  port_counter_ = 3;
}

void StreamBuilder::names() {
  const build::Arrays& A = b_.arrays();
  // Names variables through nuv_stream_vars, starting at from; the counter is set one below
  // because the call counts on from it. An empty prefix is sent as one blank so the text length is
  // at least 1.
  const auto vars = [&](const std::string& prefix, int64_t from, int64_t k) {
    int64_t counter = from - 1;
    const int64_t one = 1, zero = 0;
    const std::string p = prefix.empty() ? std::string(" ") : prefix;
    nuv_stream_vars(one, k, in_.subset, p.data(), in_.counts, in_.ids, in_.limit, zero, zero,
                    counter, A.var_names, A.var_types, static_cast<int64_t>(p.size()), 65);
  };
  // Option 31 chooses the longer "Delta Temp" and "Delta Pres" labels.
  const bool o31 = opt(in_, 31) == 1;
  if (in_.pass_through == 1)
    for (int64_t k = 1; k <= in_.nsub; ++k) {
      if (n(k) == 0) continue;
      select(k);
      vars("INLET", e(11), k);
      if (in_.normalise == 1) b_.name_variable(e(17), "INLET_" + prefix_ + "SUM", 44);
      b_.name_variable(e(20), prefix_ + "Heat loss ", 13);
      b_.name_variable(e(18), prefix_ + (o31 ? "Delta Temp" : "Delta T"), 31);
      b_.name_variable(e(19), prefix_ + (o31 ? "Delta Pres" : "Delta P"),
                       build::kTypePressureDrop);
    }
  for (int64_t k = 1; k <= in_.nsub; ++k) {
    if (n(k) == 0) continue;
    select(k);
    // Slot k of the 16-character composition unit texts, trimmed, forms the tail of each component
    // name and of the sum name.
    const std::string unit(text::trim(text::view(in_.comp_unit_texts + (k - 1) * kUnitText,
                                                  kUnitText)));
    const int64_t type = unit_type(in_.comp_units[k - 1]);
    b_.name_variable(e(35), prefix_ + "MASS", build::kTypeMassFlow);
    b_.name_variable(e(36), prefix_ + "VOLUME", build::kTypeVolumeFlow);
    if (opt(in_, 10) == 1) b_.name_variable(e(37), prefix_ + "STDVOL", build::kTypeVolumeFlow);
    for (int64_t i = 1; i <= n(k); ++i)
      b_.name_variable(e(38) + i - 1, prefix_ + abbr(i, 16) + " " + unit, type);
    b_.name_variable(e(39), prefix_ + "Sum " + unit, type);
    vars("", e(40), k);
    b_.name_variable(e(46), prefix_ + "Sum", build::kTypeMoleFraction);
    b_.name_variable(e(47), prefix_ + "MOLE_WT", build::kTypeDimensionless);
    b_.name_variable(e(48), prefix_ + "Z", build::kTypeDimensionless);
  }
  // The true-composition and phase-property names belong to substream 1. The true variables are
  // named only when e(57) is a different variable from e(26).
  select(1);
  if (e(57) != e(26)) vars("TRUE", e(57), 1);
  if (SARQ_NPHASE(in_.phase, in_.free_water) >= 2) {
    const auto pair = [&](int el, const std::string& label) {
      b_.name_variable(e(el), label + " MOLE_WT", build::kTypeDimensionless);
      b_.name_variable(e(el + 1), label + " Z", build::kTypeDimensionless);
    };
    if (SARQ_ISVAPOR(in_.phase) != 0) pair(67, label_[0]);
    if (SARQ_ISLIQUID(in_.phase) != 0) pair(69, label_[1]);
    // The third pair is named for phase 3 or whenever free water is on.
    if (in_.phase == 3 || in_.free_water >= 1) pair(71, label_[2]);
  }
}

// For each non-empty substream, ties every outlet element to its inlet. Temperature also takes the
// delta T e(18), pressure the delta P e(19), and enthalpy the heat loss e(20) with inlet and
// outlet flow and enthalpy. Normalising adds the inlet sum e(17) and the outlet sum e(46) to each
// component equation and closes the inlet fractions with "Inlet sum"; otherwise "Sum_MF" closes
// the outlet fractions.
void StreamBuilder::pass_through_equations() {
  for (int64_t k = 1; k <= in_.nsub; ++k) {
    if (n(k) == 0) continue;
    select(k);
    const std::string p = prefix_ + "Pass Thru ";
    int64_t q = b_.equation(p + "MOLE_RATE");
    b_.nz(FT, q, e(11));
    b_.nz(FF, q, e(40));
    q = b_.equation(p + "TEMPERATURE");
    b_.nz(FT, q, e(12));
    b_.nz(FF, q, e(41));
    b_.nz(FF, q, e(18));
    q = b_.equation(p + "PRESSURE");
    b_.nz(FT, q, e(13));
    b_.nz(FF, q, e(42));
    b_.nz(FF, q, e(19));
    q = b_.equation(p + "ENTHALPY");
    b_.nz(FT, q, e(20));
    for (int el : {11, 14, 40, 43}) b_.nz(FF, q, e(el));
    const bool m = in_.normalise == 1;
    for (int64_t i = 1; i <= n(k); ++i) {
      q = b_.equation(p + abbr(i, 12));
      b_.nz(FT, q, e(16) + i - 1);
      if (m) b_.nz(FF, q, e(17));
      b_.nz(FF, q, e(45) + i - 1);
      if (m) b_.nz(FF, q, e(46));
    }
    if (m) {
      q = b_.equation(prefix_ + "Inlet sum");
      b_.nz(FT, q, e(17));
      for (int64_t i = 1; i <= n(k); ++i) b_.nz(FT, q, e(16) + i - 1);
    } else {
      q = b_.equation(prefix_ + "Sum_MF");
      b_.nz(FT, q, e(46));
      for (int64_t i = 1; i <= n(k); ++i) b_.nz(FT, q, e(45) + i - 1);
    }
  }
}

void StreamBuilder::stream_equations() {
  const bool pass = in_.pass_through == 1, o10 = opt(in_, 10) == 1;
  for (int64_t k = 1; k <= in_.nsub; ++k) {
    const int64_t nk = n(k);
    if (nk == 0) continue;
    select(k);
    const int64_t code = in_.comp_units[k - 1];
    // Only a MIXED substream is flash-tested with the stream's own phase and free water; every
    // other substream is tested with phase -4 and no free water.
    const bool flash = SARQ_ISFLASH(mixed_ ? in_.phase : -4, mixed_ ? in_.free_water : 0,
                                    in_.chem_flag) != 0;
    const auto comps = [&](int64_t q, const NzAttr& a) {
      for (int64_t i = 0; i < nk; ++i) b_.nz(a, q, e(45) + i);
    };
    const std::string& p = prefix_;
    int64_t q = b_.equation(p + "MASS_RATE");
    b_.nz(FT, q, e(35));
    b_.nz(FF, q, e(40));
    b_.nz(FF, q, e(47));
    q = b_.equation(p + "VOLUME_RATE");
    b_.nz(FT, q, e(36));
    b_.nz(FF, q, e(40));
    b_.nz(FF, q, e(44));
    if (o10) {
      q = b_.equation(p + "STDVOL");
      b_.nz(FT, q, e(37));
      b_.nz(FF, q, e(40));
      comps(q, FF);
    }
    q = b_.equation(p + "Sum_WF");
    b_.nz(TT, q, e(39));
    for (int64_t i = 0; i < nk; ++i) b_.nz(TT, q, e(38) + i);
    // Flow composition codes add an equation tying the component sum e(39) to the matching rate.
    // For example, code 11 links it to the volume rate e(36), and code 12 to the std volume e(37).
    if (!pass && code > 8) {
      q = b_.equation(p + "Sum component rate");
      b_.nz(TT, q, e(39));
      b_.nz(TT, q, e(code == 9 ? 40 : code == 10 ? 35 : code == 11 ? 36 : 37));
    }
    // Substreams after the first get a PRESSURE equation between their outlet pressure e(42) and
    // e(28).
    if (!pass && k >= 2) {
      q = b_.equation(p + "PRESSURE");
      b_.nz(FF, q, e(42));
      b_.nz(FF, q, e(28));
    }
    // The equation is always created, so numbering does not depend on flashing, and for a MIXED
    // substream its number is kept for the solid and flash builders. A flashing substream's
    // equation gets no non-zeros here.
    const auto property = [&](const char* name, int own, int64_t& kept) {
      const int64_t eq = b_.equation(p + name);
      if (mixed_) kept = eq;
      if (flash) return;
      b_.nz(FF, eq, e(41));
      b_.nz(FF, eq, e(42));
      b_.nz(FT, eq, e(own));
      comps(eq, FF);
    };
    property("ENTHALPY", 43, h_eqn_);
    property("MOLAR_VOLUME", 44, v_eqn_);
    // Codes 1, 2 and 9 are molar, 3, 4 and 10 mass, and 5 to 8, 11 and 12 volume; each class needs
    // different couplings in the component equations.
    const bool by_mass = code == 3 || code == 4 || code == 10;
    const bool by_volume = (code >= 5 && code <= 8) || code == 11 || code == 12;
    for (int64_t i = 1; i <= nk; ++i) {
      q = b_.equation(p + abbr(i, 12));
      if (pass) {
        b_.nz(FF, q, e(38) + i - 1);
        b_.nz(FF, q, e(16) + i - 1);
        if (code == 9) b_.nz(FF, q, e(40));
        if (code == 3 || code == 4) b_.nz(FF, q, e(47));
        if (code == 10) {
          b_.nz(FF, q, e(47));
          b_.nz(FF, q, e(35));
        }
        if (code == 11) b_.nz(FF, q, e(36));
        if (code == 12) b_.nz(FF, q, e(37));
        // A volume-based inlet fraction depends on every other inlet component, so each equation
        // also gets all other inlet components.
        if (by_volume)
          for (int64_t j = 1; j <= nk; ++j)
            if (j != i) b_.nz(FF, q, e(16) + j - 1);
      } else {
        b_.nz(FF, q, e(39));
        b_.nz(FF, q, e(46));
        b_.nz(FF, q, e(38) + i - 1);
        // Volume-based outlet fractions couple every component; mass-based ones add the mole
        // weight e(47).
        if (by_volume) {
          comps(q, FF);
        } else {
          if (by_mass) b_.nz(FF, q, e(47));
          if (code >= 1) b_.nz(FF, q, e(45) + i - 1);
        }
      }
    }
    // The MOLE_WEIGHT equation uses the fully set TT attribute on the weight and on every
    // component fraction, unlike the Z equation.
    q = b_.equation(p + "MOLE_WEIGHT");
    b_.nz(TT, q, e(47));
    comps(q, TT);
    q = b_.equation(p + "Z");
    for (int el : {48, 42, 41, 44}) b_.nz(FT, q, e(el));
  }
}

// Runs only when the slot after the substreams, counts[nsub], holds at least one solid component.
// It needs h_eqn_ and v_eqn_, which are set by stream_equations, and substream 1's outlet
// elements.
void StreamBuilder::solid() {
  const int64_t N = in_.nsub;
  if (in_.counts[N] < 1) return;
  select(1);
  const build::Arrays& A = b_.arrays();
  const int64_t zero = 0, own = 0;
  const char blank[1] = {' '};
  nuv_solid_build(work_, neqn_, nnz_, N, in_.subset, blank, in_.counts, in_.ids, in_.limit, zero,
                  in_.phase, in_.free_water, in_.chem_flag, own, in_.volume_unit, h_eqn_,
                  v_eqn_, A.var_names, A.var_types, A.spec_letters, &zero, A.eqn_names,
                  A.nz_vars, A.nz_eqns, e(40), e(41), e(42), e(43), e(44), e(45), e(50), e(51),
                  e(52), e(53), e(54), e(55), e(56), e(49), 1, 65, 1, 65);
}

void StreamBuilder::flash() {
  if (SARQ_ISFLASH(in_.phase, in_.free_water, in_.chem_flag) == 0) return;
  select(1);
  // Resets the shared variable counter to one below e(63) before the flash builder counts on from
  // it.
  nvar_ = e(63) - 1;
  const build::Arrays& A = b_.arrays();
  const int64_t N = in_.nsub, one = 1, zero = 0;
  // The mass flag, the flash option and the entrainment and solids-outlet
  // words: the stream's flash phases carry no MASS or VOLUME of their own.
  const int64_t own = 0;
  // The flash builder takes fixed 8-character texts: a blank one and the three phase labels in the
  // orders the call lists.
  char blank[kLabel], l[3][kLabel];
  text::put(blank, kLabel, "");
  for (int i = 0; i < 3; ++i) text::put(l[i], kLabel, label_[i]);
  nuv_flash_build(nvar_, neqn_, nnz_, one, zero, in_.counts, in_.ids, in_.limit, in_.counts[N],
                  in_.ids + in_.limit * N, in_.thermo, in_.phase, in_.free_water, in_.chem_flag,
                  in_.chem_rec, port_counter_, own, in_.volume_unit, in_.options, zero, own, own,
                  own, own, own, own, h_eqn_, v_eqn_, blank, l[1], l[0], l[2], l[1], l[0], l[2],
                  A.var_names, A.var_types, A.init, A.spec_letters, A.port_codes, zero,
                  A.eqn_names, A.nz_vars, A.nz_eqns, e(26), e(27), e(28), e(29), e(30), e(31),
                  e(57), e(57), e(57), e(58), e(59), e(60), e(61), e(62), e(49), e(50), e(53),
                  e(54), e(55), kLabel, kLabel, kLabel, kLabel, kLabel, kLabel, kLabel, 65, 1,
                  65);
}

void StreamBuilder::phase_equations() {
  if (SARQ_NPHASE(in_.phase, in_.free_water) < 2) return;
  select(1);
  const int64_t n1 = n(1);
  // Vapour equations use components 1 to r.last from e(64). Liquid equations use components
  // r.first to n1, starting at e(65) + r.first - 1.
  const thermo::PhaseRange r = thermo::both_phase_range(in_.thermo, n1);
  const auto pair = [&](int el, const std::string& label, int64_t first, int64_t count) {
    int64_t q = b_.equation(label + " MOLE_WEIGHT");
    b_.nz(TT, q, e(el));
    for (int64_t i = 0; i < count; ++i) b_.nz(TT, q, first + i);
    q = b_.equation(label + " Z");
    b_.nz(FT, q, e(el + 1));
    b_.nz(FF, q, e(27));
    b_.nz(FF, q, e(28));
    for (int64_t i = 0; i < count; ++i) b_.nz(FF, q, first + i);
  };
  // For example, n1 = 5 and r.first = 2 give 4 liquid components, starting at e(65) + 1. The count
  // is clamped at 0 when r.first is past n1.
  const int64_t liquid = std::max<int64_t>(n1 - r.first + 1, 0);
  if (SARQ_ISVAPOR(in_.phase) != 0) pair(67, label_[0], e(64), r.last);
  if (SARQ_ISLIQUID(in_.phase) != 0) pair(69, label_[1], e(65) + r.first - 1, liquid);
  // Free water gets its MOLE_WEIGHT and Z equations with no component non-zeros, because count is
  // 0.
  if (in_.free_water >= 1) pair(71, label_[2], 0, 0);
  if (in_.phase == 3) pair(71, label_[2], e(66) + r.first - 1, liquid);
}

void StreamBuilder::material() {
  // Phase -2 renames the first two labels Liq1 and Liq2; phase 3 renames the liquid and water
  // labels. Both happen before any name or equation uses the labels.
  if (in_.phase == -2) {
    label_[0] = "Liq1";
    label_[1] = "Liq2";
  } else if (in_.phase == 3) {
    label_[1] = "Liq1";
    label_[2] = "Liq2";
  }
  const int64_t o10 = opt(in_, 10);
  // Lays out every substream first, so each later select and e() works from this layout.
  SARQ_STRMIDX(work_, in_.nsub, in_.subset, in_.counts, in_.phase, in_.free_water,
               in_.chem_flag, in_.chem_rec, in_.pass_through, in_.normalise, o10, in_.options);
  letters();
  ports();
  names();
  if (in_.pass_through == 1) pass_through_equations();
  stream_equations();
  // solid and flash follow stream_equations because they take the h_eqn_ and v_eqn_ that it
  // records.
  solid();
  flash();
  phase_equations();
}

// A heat stream (class 1) or a work stream (any other nonzero class) is a single variable on
// energy outlet 1. Class 0 builds the material stream; either kind is then checked against the
// limits.
void structure(const BuildInput& in, char* names, const build::Arrays& arrays,
               const build::Limits& lim, int64_t& errors) {
  int64_t nvar = 0, neqn = 0, nnz = 0;
  Builder b(arrays, lim, nvar, neqn, nnz);
  b.preset('N');
  if (in.strm_class != 0) {
    const bool heat = in.strm_class == 1;
    // The types passed are 13 for heat and 19 for work.
    const int64_t v = b.variable(heat ? "Heat" : "Work", heat ? 13 : 19);
    b.port(v, build::energy_outlet(1));
    b.spec(v, 'N');
  } else {
    StreamBuilder s(b, in, names, nvar, neqn, nnz, errors);
    s.material();
    // Variables are placed by the layout, not counted: the listing shows the
    // block's own number.
    nvar = lim.vars;
  }
  build::CheckOptions co;
  co.unit = in.err_unit;
  // Variables are not compared, because nvar was replaced by the limit above.
  co.compare_vars = false;
  co.debug_word = 62;
  co.box.leading_empty = false;
  co.box.trailing_empty = 2;
  const bool ok = build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors);
  // A passing check can still have skipped entries that did not fit the arrays. The counted
  // equations and non-zeros are then boxed against the limits, and one error is added.
  if (ok && b.skipped() > 0) {
    build::mismatch_box(in.err_unit, {lim.vars, neqn, nnz}, {lim.vars, lim.eqns, lim.nz},
                        co.box);
    ++errors;
  }
}

}  // namespace
}  // namespace kest::stream

using namespace kest;

// The directory, model and title, the mass unit, the standard unit and every text length go unused
// here; names is read in 32-character slots regardless.
extern "C" void nuv_stream_build(
    const char*, const char*, const char*, const int64_t& values_given, const int64_t& nsub,
    const int64_t& subset, char* names, const int64_t* counts, const int64_t* ids,
    const int64_t& limit, int64_t* thermo, const int64_t& phase, const int64_t& free_water,
    const int64_t& chem_flag, const int64_t& chem_rec, const int64_t* comp_units,
    const char* comp_unit_texts, const int64_t&, const int64_t& volume_unit,
    const int64_t* options, const int64_t& pass_through, const int64_t& normalise,
    const int64_t& strm_class, const int64_t& nvar, const int64_t& neqn, const int64_t& nnz,
    double* init, double* lower, double* upper, double* aux, double* scales, int64_t* nz_vars,
    int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters, char* spec_letters,
    int64_t* port_codes, char* spec_quals, int64_t* var_types, const int64_t&,
    const int64_t& err_unit, int64_t& errors, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t) {
  // A negative nsub becomes 0, so no substream loop runs.
  const stream::BuildInput in{.values_given = values_given != 0,
                              .nsub = std::max<int64_t>(nsub, 0),
                              .subset = subset,
                              .counts = counts,
                              .ids = ids,
                              .limit = limit,
                              .thermo = thermo,
                              .phase = phase,
                              .free_water = free_water,
                              .chem_flag = chem_flag,
                              .chem_rec = chem_rec,
                              .comp_units = comp_units,
                              .comp_unit_texts = comp_unit_texts,
                              .volume_unit = volume_unit,
                              .options = options,
                              .pass_through = pass_through,
                              .normalise = normalise,
                              .strm_class = strm_class,
                              .err_unit = err_unit};
  const build::Arrays arrays{init,      lower,         upper,        aux,
                             scales,    nz_vars,       nz_eqns,      var_names,
                             eqn_names, class_letters, spec_letters, port_codes,
                             spec_quals, var_types};
  stream::structure(in, names, arrays, {nvar, neqn, nnz}, errors);
}

// The turbine's structure: power curve, design point, maximum inlet mass,
// gland steam, exhaust and the two isentropic exhaust states, with an
// embedded flash for each of the last three when the exhaust can be two-phase.
#include <algorithm>
#include <string>
#include <vector>

#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/flash_names.h"
#include "models/machines/turbine.h"

namespace kest::turbine {
namespace {

using build::Builder;

// Widths of the host's text slots: each variable name takes 65 characters, and the flash name
// tables hold 15 entries of 40 characters each.
constexpr int64_t kNameWidth = 65;
constexpr int64_t kTableWidth = 40;
constexpr int64_t kTableEntries = 15;
constexpr int64_t kPrefixWidth = 32;
// kPrefixWidth is the width every flash prefix is padded or cut to. kTextWidth is the stride
// between component texts in names.
constexpr int64_t kTextWidth = 32;

// These type codes pair by position with kShort for the first five variables of every stream
// (moles, temp, pres, enth, mvol). stream() names them in that order, so the two arrays must stay
// aligned.
constexpr int64_t kStreamTypes[5] = {11, 22, 20, 39, 43};
const char* const kShort[5] = {"moles", "temp", "pres", "enth", "mvol"};

// Per-call host inputs, filled by nuv_turbine_build: opt7, opt4 and opt29 are options[6],
// options[3] and options[28], and f2 is flags[1].
struct Inputs {
  const char* names;  // component texts after SARQ_COMPABBR
  int64_t n;
  const int64_t* ids;
  int64_t* thermo;
  int64_t phase;
  int64_t free_water;
  int64_t opt7, opt4, opt29;
  // When f2 is nonzero, the IDM composition rows tie to the design composition instead of the
  // exhaust composition.
  int64_t f2;
  const char* model;  // 32 characters, for the count checks
};

// k is 1-based, so component 3 is read from names + 64. Only the first 12 of its 32 characters are
// kept, with the blanks trimmed.
std::string abbreviation(const Inputs& in, int64_t k) {
  return std::string(text::trim(text::view(in.names + (k - 1) * kTextWidth, 12)));
}

// The positions handed to the flash routines for one flash.
struct FlashPlace {
  const char* mixture;
  const char* liquid;
  const char* vapour;
  int64_t feed;      // moles of the mixture group; the mixture's first component at feed + 5
  int64_t fraction;
  int64_t murphree;  // 0 when absent
  // The vapour and liquid groups each run moles, temp, pres, enth and mvol, then the n components
  // from +5, with two more positions at +n+5 and +n+6. All of these are handed to the flash
  // routines.
  int64_t vap;       // first of the vapour group
  int64_t liq;       // first of the liquid group
};

// Builds the structure in the fixed order of run(): layout, name tables, variable names,
// specifications and ports, equation names, then non-zeroes. The counters nvar_, neqn_ and nnz_
// are declared before b_, so they are initialised before b_ is constructed from them.
class TurbineBuilder {
 public:
  TurbineBuilder(const build::Arrays& a, const build::Limits& lim, const Inputs& in)
      : a_(a), lim_(lim), in_(in), b_(a, lim, nvar_, neqn_, nnz_) {}

  void run(const int64_t* flags, int64_t std_unit, int64_t err_unit, int64_t& errors);

 private:
  void var(int64_t v, const std::string& name, int64_t type) { b_.name_variable(v, name, type); }
  void stream(int64_t first, const std::string& prefix, bool with_mass_first);
  void variables();
  void spec_and_ports();
  void flash_names(const FlashPlace& f);
  void flash_nz(const FlashPlace& f);
  void name_rows();
  void nz_rows();
  // Rows are numbered from 1, and eq_ names the row being filled. next_row must therefore come
  // before the first entry of each new row, because nz writes into eq_.
  int64_t next_row() { return ++eq_; }
  void nz(const build::NzAttr& a, int64_t v) { b_.nz(a, eq_, v); }

  build::Arrays a_;
  build::Limits lim_;
  Inputs in_;
  int64_t nvar_ = 0, neqn_ = 0, nnz_ = 0;
  Builder b_;
  // l_ stays empty until run() fills it from layout(). Every naming and non-zero method reads its
  // positions from it, so none of them may run earlier.
  Layout l_;
  bool f3_ = false, f4_ = false, f5_ = false;
  // Space-filled tables of 15 entries by 40 characters holding property words. They are filled in
  // run() and handed to nuv_flash_names for each flash.
  std::string short_table_, long_table_;
  // name_no_ counts named equations and is pre-incremented, so the first name goes to row 1,
  // matching eq_ = 1 in nz_rows. It and port_counter_ (which starts at 12) are also passed to
  // nuv_flash_names.
  int64_t name_no_ = 0, eq_ = 0, port_counter_ = 12;
  // These hold the rows of the most recent enthalpy and molar-volume property rows. nz_rows sets
  // them before each flash, and flash_nz hands them to SARQ_FLASHAS together with eq_ and nnz_.
  int64_t h_row_ = 0, v_row_ = 0;
};

// Components follow the five properties. With first = 100 and n = 3, moles to mvol take 100 to 104
// and the components take 105 to 107, each with type 85.
void TurbineBuilder::stream(int64_t first, const std::string& prefix, bool) {
  for (int q = 0; q < 5; ++q) var(first + q, prefix + " " + kShort[q], kStreamTypes[q]);
  for (int64_t k = 1; k <= in_.n; ++k)
    var(first + 4 + k, prefix + " " + abbreviation(in_, k), 85);
}

// Variables 1 to 8 sit at fixed positions, and all others come from the layout. Power efficiency,
// DELTAP and PRATIO are named only when the layout gives them a nonzero position. The gland block
// is named only when l.g is set, and the exhaust liquid fraction only for a two-phase exhaust.
void TurbineBuilder::variables() {
  const Layout& l = l_;
  var(1, "Speed", 28);
  var(2, "Total Brake Power", 19);
  var(3, "Power at Design", 19);
  var(4, "Power Factor", 0);
  var(5, "Power Expected", 19);
  var(6, "Power loss", 19);
  var(7, "Power Param", 19);
  var(8, "Efficiency", 0);
  if (l.power_eff) var(l.power_eff, "Power Efficiency", 0);
  if (l.deltap) var(l.deltap, "DELTAP", 75);
  if (l.pratio) var(l.pratio, "PRATIO", 44);
  var(l.design_temp(), "Design temp", 22);
  var(l.design_pres(), "Design pres", 20);
  var(l.design_enth(), "Design enth", 39);
  for (int64_t k = 1; k <= in_.n; ++k) var(l.design_comp(k), "Design " + abbreviation(in_, k), 85);
  var(l.design_entr(), "Design entr", 41);
  var(l.design_exhaust(), "Design exhaust pres", 20);
  var(l.ref_temp(), "Max Mass Ref temp", 22);
  var(l.ref_pres(), "Max Mass Ref pres", 20);
  var(l.max_ref(), "Max Mass At Ref TP", 10);
  var(l.max_act(), "Max Mass At Act TP", 10);
  var(l.max_delta(), "Max Mass delta", 10);
  var(l.throttle_mass(), "Throttle mass", 10);
  stream(l.throttle(1), "Throttle", false);
  var(l.throttle_entr(), "Throttle entr", 41);
  if (l.g) {
    var(l.gland_mass(), "Gland mass", 10);
    stream(l.gland(1), "Gland", false);
  }
  var(l.exhaust_mass(), "Exhaust mass", 10);
  stream(l.exhaust(1), "Exhaust", false);
  if (l.two_phase) var(l.F0 + 1, "Exhaust Liquid Fraction", 44);
  stream(l.idm(1), "Exh IDM", false);
  stream(l.iam(1), "Exh IAM", false);
}

// Marks as specified ('N') the speed, loss and parameter, the design and reference conditions, the
// exhaust pressure, the design composition, the whole throttle stream and, when present, the gland
// mass. The throttle and exhaust ranges are walked from the first variable to the last component,
// which assumes each stream is contiguous in the layout.
void TurbineBuilder::spec_and_ports() {
  const Layout& l = l_;
  std::vector<int64_t> specified = {1, 6, 7, l.design_temp(), l.design_pres(), l.design_exhaust(),
                                    l.ref_temp(), l.ref_pres(), l.max_ref(), l.exhaust(3)};
  if (l.power_eff) specified.push_back(l.power_eff);
  for (int64_t k = 1; k <= in_.n; ++k) specified.push_back(l.design_comp(k));
  for (int64_t v = l.throttle(1); v <= l.throttle_comp(in_.n); ++v) specified.push_back(v);
  if (l.g) specified.push_back(l.gland_mass());
  for (int64_t v : specified) b_.spec(v, 'N');
  b_.port(1, 1);
  b_.port(2, 202);
  b_.port(l.throttle_mass(), 3);
  if (l.g) b_.port(l.gland_mass(), 4);
  b_.port(l.exhaust_mass(), 5);
  for (int64_t v = l.throttle(1); v <= l.throttle_comp(in_.n); ++v) b_.port(v, 111);
  for (int64_t v = l.exhaust(1); v <= l.exhaust_comp(in_.n); ++v) b_.port(v, -112);
}

// Each prefix is fitted to 32 characters, and the water prefix is left blank. The storage limit
// lim_.vars, not the layout count, is passed as the variable count. The vapour and liquid
// positions are spelled out one by one from f.vap and f.liq.
void TurbineBuilder::flash_names(const FlashPlace& f) {
  const std::string mix = text::fit(f.mixture, kPrefixWidth);
  const std::string liq = text::fit(f.liquid, kPrefixWidth);
  const std::string vap = text::fit(f.vapour, kPrefixWidth);
  const std::string wat(kPrefixWidth, ' ');
  const int64_t zero = 0, n = in_.n, nvar = lim_.vars;
  const int64_t n2 = in_.n;
  nuv_flash_names(nvar, n2, in_.phase, in_.free_water, in_.opt7, port_counter_, name_no_,
                  in_.names, short_table_.data(), long_table_.data(), mix.data(), liq.data(),
                  vap.data(), wat.data(), a_.port_codes, zero, a_.spec_letters, a_.var_names,
                  a_.eqn_names, f.fraction, f.murphree, a_.var_types, f.vap, f.vap + 1,
                  f.vap + 2, f.vap + 3, f.vap + 4, f.vap + 5, f.vap + n + 5, f.vap + n + 6, f.liq,
                  f.liq + 1, f.liq + 2, f.liq + 3, f.liq + 4, f.liq + 5, f.liq + n + 5,
                  f.liq + n + 6, zero, zero, zero, zero, zero, zero, zero, zero, zero,
                  kTextWidth, kTableWidth, kTableWidth, kPrefixWidth, kPrefixWidth, kPrefixWidth,
                  kPrefixWidth, 1, kNameWidth, kNameWidth);
}

// The component count is passed as a one-element array. The feed goes as six positions from
// f.feed, reaching its first component at f.feed + 5, followed by the same vapour and liquid
// positions as in flash_names. h_row_ and v_row_ must already hold this flash's property rows.
void TurbineBuilder::flash_nz(const FlashPlace& f) {
  const int64_t zero = 0, n = in_.n;
  const int64_t ncomp[1] = {n};
  SARQ_FLASHAS(ncomp, in_.ids, in_.thermo, in_.phase, in_.free_water, in_.opt7, in_.opt29,
               in_.opt4, h_row_, v_row_, eq_, nnz_, a_.nz_vars, a_.nz_eqns, f.feed, f.feed + 1,
               f.feed + 2, f.feed + 3, f.feed + 4, f.feed + 5, f.fraction, f.murphree, f.vap,
               f.vap + 1, f.vap + 2, f.vap + 3, f.vap + 4, f.vap + 5, f.vap + n + 5,
               f.vap + n + 6, f.liq, f.liq + 1, f.liq + 2, f.liq + 3, f.liq + 4, f.liq + 5,
               f.liq + n + 5, f.liq + n + 6, zero, zero, zero, zero, zero, zero, zero, zero,
               zero);
}

// The three flashes' places.
struct Flashes {
  FlashPlace exhaust, idm, iam;
};

// The Murphree position is passed only when l.m is 1, otherwise 0. The exhaust flash takes its
// fraction at F0 and its Murphree at F0 + 2. The IDM and IAM flashes take theirs at G0 and G0 + 1,
// and at B0 and B0 + 1.
Flashes places(const Layout& l) {
  const auto murphree = [&](int64_t at) { return l.m == 1 ? at : 0; };
  const int64_t n = l.n;
  return {{"Exhaust", "Exh Liq", "Exh Vap", l.exhaust(1), l.F0, murphree(l.F0 + 2), l.M + 1,
           l.M2},
          {"Exh IDM", "Exh IDL", "Exh IDV", l.idm(1), l.G0, murphree(l.G0 + 1), l.N + 1,
           l.N + 2 * n + 7},
          {"Exh IAM", "Exh IAL", "Exh IAV", l.iam(1), l.B0, murphree(l.B0 + 1), l.Bv + 1,
           l.Bv + 2 * n + 7}};
}

// Names must be issued in exactly the row order of nz_rows, which numbers its rows independently
// through next_row. Adding a row to one method but not the other shifts every later name. The
// gland block gives 5 + n rows, and each stream's component rows give n more.
void TurbineBuilder::name_rows() {
  const Layout& l = l_;
  const Flashes fl = places(l);
  const auto row = [&](const std::string& name) { b_.name_equation(++name_no_, name); };
  const auto comp_rows = [&](const std::string& prefix) {
    for (int64_t k = 1; k <= in_.n; ++k) row(prefix + " " + abbreviation(in_, k));
  };
  row("Power at design");
  row("Power factor");
  row("Power expected");
  row("Power loss");
  row("Power parameter");
  row("Isentropic efficiency pct");
  if (l.f4) row("DELTAP");
  if (l.f5) row("PRATIO");
  row("Design enthalpy");
  row("Design entropy");
  row("Max inlet mass");
  row("Max inlet mass diff");
  row("Inlet mass");
  row("Inlet entropy");
  if (l.g) {
    row("Gland mass");
    row("Gland temperature");
    row("Gland pressure");
    row("Gland enthalpy");
    row("Gland molar volume");
    comp_rows("Gland");
  }
  row("Exhaust mass");
  row("Exhaust moles");
  row("Exhaust enthalpy");
  row("Exhaust molar volume");
  comp_rows("Exhaust");
  if (l.two_phase) {
    row("Exhaust Liquid fraction");
    flash_names(fl.exhaust);
  }
  row("Exh IDM Moles");
  row("Exh IDM Temperature");
  row("Exh IDM Pressure");
  row("Exh IDM Enthalpy");
  row("Exh IDM molar volume");
  comp_rows("Exh IDM");
  if (l.two_phase) flash_names(fl.idm);
  row("Exh IAM Moles");
  row("Exh IAM Temperature");
  row("Exh IAM Pressure");
  row("Exh IAM Enthalpy");
  row("Exh IAM molar volume");
  comp_rows("Exh IAM");
  if (l.two_phase) flash_names(fl.iam);
}

void TurbineBuilder::nz_rows() {
  using build::kNzA;  // (0, -1): a constant entry
  using build::kNzB;  // (0, 0)
  using build::kNzC;  // (-1, -1): a linear row
  const Layout& l = l_;
  const int64_t n = in_.n;
  const Flashes fl = places(l);
  // Adds one entry per component, with pos mapping the 1-based component number to its variable.
  const auto comps = [&](const build::NzAttr& a, auto pos) {
    for (int64_t k = 1; k <= n; ++k) nz(a, pos(k));
  };
  const auto design_c = [&](int64_t k) { return l.design_comp(k); };
  const auto throttle_c = [&](int64_t k) { return l.throttle_comp(k); };
  const auto exhaust_c = [&](int64_t k) { return l.exhaust_comp(k); };
  // A property row of a five-variable group: property (const), temp, pres,
  // components; empty when the group's flash completes it.
  const auto property = [&](int64_t prop, int64_t temp, int64_t pres, auto comp) {
    // The early return still leaves the row numbered. The caller has already advanced eq_ and
    // recorded it as h_row_ or v_row_, so the numbering stays aligned with name_rows.
    if (l.two_phase) return;
    nz(kNzA, prop);
    nz(kNzB, temp);
    nz(kNzB, pres);
    comps(kNzB, comp);
  };

  // Row 1, "Power at design", is filled without next_row. This matches name_no_ starting at 0 and
  // being pre-incremented to 1.
  eq_ = 1;
  nz(kNzA, 3);
  nz(kNzB, l.throttle_mass());
  next_row();  // Power factor
  nz(kNzB, 4);
  nz(kNzA, l.throttle(4));
  nz(kNzA, l.iam(4));
  nz(kNzB, l.design_enth());
  nz(kNzB, l.idm(4));
  next_row();  // Power expected
  nz(kNzA, 5);
  nz(kNzB, 3);
  nz(kNzB, 4);
  next_row();  // Power loss
  nz(kNzA, 6);
  nz(kNzA, 2);
  nz(kNzB, l.exhaust(1));
  nz(kNzB, l.throttle(4));
  nz(kNzB, l.exhaust(4));
  next_row();  // Power parameter
  nz(kNzC, 5);
  nz(kNzC, 7);
  nz(kNzC, 2);
  if (l.power_eff) nz(kNzC, l.power_eff);
  next_row();  // Isentropic efficiency pct
  nz(kNzB, 8);
  nz(kNzB, l.throttle(4));
  nz(kNzB, l.iam(4));
  nz(kNzA, l.exhaust(4));
  // The DELTAP and PRATIO rows both tie the exhaust pressure to the throttle pressure. DELTAP's
  // entries are linear; PRATIO's are not.
  if (l.f4) {
    next_row();
    nz(kNzC, l.exhaust(3));
    nz(kNzC, l.throttle(3));
    nz(kNzC, l.deltap);
  }
  if (l.f5) {
    next_row();
    nz(kNzB, l.exhaust(3));
    nz(kNzB, l.throttle(3));
    nz(kNzB, l.pratio);
  }
  // Design enthalpy, then design entropy, each a function of the design temperature, pressure and
  // composition.
  for (int64_t prop : {l.design_enth(), l.design_entr()}) {
    next_row();
    nz(kNzA, prop);
    nz(kNzB, l.design_temp());
    nz(kNzB, l.design_pres());
    comps(kNzB, design_c);
  }
  next_row();  // Max inlet mass
  for (int64_t v : {l.max_act(), l.throttle(3), l.throttle(5), l.max_ref(), l.ref_temp(),
                    l.ref_pres()})
    nz(kNzB, v);
  comps(kNzB, throttle_c);
  next_row();  // Max inlet mass diff
  nz(kNzC, l.max_delta());
  nz(kNzC, l.max_act());
  nz(kNzC, l.throttle_mass());
  next_row();  // Inlet mass
  nz(kNzA, l.throttle_mass());
  nz(kNzB, l.throttle(1));
  comps(kNzB, throttle_c);
  next_row();  // Inlet entropy
  nz(kNzA, l.throttle_entr());
  nz(kNzB, l.throttle(2));
  nz(kNzB, l.throttle(3));
  comps(kNzB, throttle_c);
  if (l.g) {
    next_row();  // Gland mass
    nz(kNzA, l.gland_mass());
    nz(kNzB, l.gland(1));
    comps(kNzB, [&](int64_t k) { return l.gland_comp(k); });
    // q = 2 to 5 covers temp, pres, enth and mvol. Each gets a linear row linking the throttle and
    // gland values, followed by one row per component, giving the 4 + n rows named after "Gland
    // mass".
    for (int q = 2; q <= 5; ++q) {
      next_row();
      nz(kNzC, l.throttle(q));
      nz(kNzC, l.gland(q));
    }
    for (int64_t k = 1; k <= n; ++k) {
      next_row();
      nz(kNzC, l.throttle_comp(k));
      nz(kNzC, l.gland_comp(k));
    }
  }
  next_row();  // Exhaust mass
  nz(kNzA, l.exhaust_mass());
  nz(kNzB, l.exhaust(1));
  comps(kNzB, exhaust_c);
  next_row();  // Exhaust moles
  nz(kNzC, l.exhaust(1));
  nz(kNzC, l.throttle(1));
  if (l.g) nz(kNzC, l.gland(1));
  next_row();
  // Recorded before property() so that the exhaust flash below receives this row. The IDM and IAM
  // loop overwrites h_row_ and v_row_ only after that flash has been added.
  h_row_ = eq_;
  property(l.exhaust(4), l.exhaust(2), l.exhaust(3), exhaust_c);
  next_row();
  v_row_ = eq_;
  property(l.exhaust(5), l.exhaust(2), l.exhaust(3), exhaust_c);
  for (int64_t k = 1; k <= n; ++k) {
    next_row();
    nz(kNzC, l.throttle_comp(k));
    nz(kNzC, l.exhaust_comp(k));
  }
  if (l.two_phase) {
    next_row();  // Exhaust Liquid fraction
    nz(kNzC, l.F0);
    nz(kNzC, l.F0 + 1);
    flash_nz(fl.exhaust);
  }

  // The two isentropic states.
  struct State {
    // This refers into fl, which outlives the loop.
    const FlashPlace& flash;
    bool design;  // IDM: from the design point
  };
  for (const State& s : {State{fl.idm, true}, State{fl.iam, false}}) {
    const auto pos = [&](int q) { return s.design ? l.idm(q) : l.iam(q); };
    const auto comp = [&](int64_t k) { return s.design ? l.idm_comp(k) : l.iam_comp(k); };
    next_row();  // Moles
    nz(kNzC, pos(1));
    nz(kNzC, l.exhaust(1));
    next_row();  // Temperature
    if (s.design) {
      nz(kNzB, pos(2));
      nz(kNzB, pos(3));
      nz(kNzB, l.design_entr());
    } else {
      nz(kNzA, l.throttle_entr());
      nz(kNzB, pos(2));
      nz(kNzB, pos(3));
    }
    // For a two-phase state the row reads the flash's fraction and the vapour and liquid
    // compositions instead of the group's own. For k = 1 these are vap + 5 and liq + 5, the first
    // components as passed to the flash routines.
    if (l.two_phase) {
      nz(kNzB, s.flash.fraction);
      for (int64_t k = 1; k <= n; ++k) {
        nz(kNzB, s.flash.vap + 4 + k);
        nz(kNzB, s.flash.liq + 4 + k);
      }
    } else {
      comps(kNzB, comp);
    }
    next_row();  // Pressure
    nz(kNzC, pos(3));
    // The IDM pressure follows the design exhaust pressure, while the IAM pressure follows the
    // actual exhaust pressure exhaust(3).
    nz(kNzC, s.design ? l.design_exhaust() : l.exhaust(3));
    next_row();
    h_row_ = eq_;
    property(pos(4), pos(2), pos(3), comp);
    next_row();
    v_row_ = eq_;
    property(pos(5), pos(2), pos(3), comp);
    for (int64_t k = 1; k <= n; ++k) {
      next_row();
      if (s.design) {
        // f2 selects which composition the IDM state copies. The IAM state always takes the
        // exhaust composition, with nonlinear entries.
        nz(kNzC, in_.f2 != 0 ? l.design_comp(k) : l.exhaust_comp(k));
        nz(kNzC, comp(k));
      } else {
        nz(kNzB, l.exhaust_comp(k));
        nz(kNzB, comp(k));
      }
    }
    if (l.two_phase) flash_nz(s.flash);
  }
}

// The layout comes first because every later step reads l_. The name tables must be filled before
// name_rows hands them to nuv_flash_names, and neqn_ is taken from eq_ only after the last row.
void TurbineBuilder::run(const int64_t* flags, int64_t std_unit, int64_t err_unit, int64_t& errors) {
  l_ = layout(in_.n, flags, in_.phase, in_.opt7);
  f3_ = l_.f3;
  f4_ = l_.f4;
  f5_ = l_.f5;
  // Short and long name tables, 15 entries of 40 characters.
  short_table_.assign(kTableEntries * kTableWidth, ' ');
  long_table_.assign(kTableEntries * kTableWidth, ' ');
  // Only 11 of the 15 entries are written: the sixth is blank, and the last four stay as spaces.
  const char* const shorts[11] = {"moles", "temp", "pres", "enth", "mvol", "", "mass",
                                  "volume", "mole wt", "Z", "entr"};
  const char* const longs[11] = {"moles", "temperature", "pressure", "enthalpy", "molar volume",
                                 "", "mass", "volume", "mole wt", "Z", "entropy"};
  for (int k = 0; k < 11; ++k) {
    text::put(short_table_.data() + k * kTableWidth, kTableWidth, shorts[k]);
    text::put(long_table_.data() + k * kTableWidth, kTableWidth, longs[k]);
  }
  b_.preset('B');
  variables();
  spec_and_ports();
  name_rows();
  nz_rows();
  neqn_ = eq_;
  // nvar_ is the layout's count, which can exceed the storage. The loop below stops at the smaller
  // of the two, so it stays within var_names.
  nvar_ = l_.nvar;
  // Variable names go to the host upper-cased with blanks as underscores.
  for (int64_t v = 1; v <= std::min(l_.nvar, lim_.vars); ++v) {
    char* name = text::element(a_.var_names, v, kNameWidth);
    SARQ_UPPER(name, name, kNameWidth, kNameWidth);
    SARQ_BLNK2BAR(name, kNameWidth);
  }
  // The host compares the counts with its sizing; it looks at equations and
  // non-zeroes only, so writes skipped past the arrays fail the build too.
  const int64_t two = 2, model_len = 32;
  SARQ_MEQNCHK(in_.model, two, neqn_, lim_.eqns, std_unit, err_unit, errors, model_len);
  SARQ_NZCHK(in_.model, two, nnz_, lim_.nz, std_unit, err_unit, errors, model_len);
  errors += b_.skipped();
  // The structure listing on request (debug word 62).
  if (DMS_DBGOUT[62] == 1) {
    build::Structure st{nvar_, neqn_, nnz_, a_.var_names, a_.port_codes, a_.eqn_names,
                        a_.nz_eqns, a_.nz_vars};
    st.stored = lim_;
    build::dump_sparsity(st, err_unit);
  }
}

}  // namespace
}  // namespace kest::turbine

// ncomp is clamped at zero before SARQ_COMPABBR writes the component texts into names at a stride
// of 32, which abbreviation() later reads. Negative sizes are also clamped to zero for the limits.
// options is 0-based, so options[6] is the seventh option.
extern "C" void nuv_turbine_build(
    const char*, const char* model, const char*, char* names, const int64_t* flags, const int64_t&,
    const int64_t&, const int64_t&, const int64_t& ncomp, const int64_t* ids, int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t* options, const int64_t& nvar,
    const int64_t& neqn, const int64_t& nnz, double* init, double* lower, double* upper,
    double* aux, int64_t* nz_vars, int64_t* nz_eqns, char* var_names, char* eqn_names,
    char* class_letters, char* spec_letters, int64_t* port_codes, char* spec_quals,
    int64_t* var_types, const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t) {
  using namespace kest;
  const int64_t n = std::max<int64_t>(ncomp, 0);
  SARQ_COMPABBR(n, ids, names, errors, turbine::kTextWidth);
  const build::Arrays arrays{init,      lower,         upper,        aux,
                             nullptr,   nz_vars,       nz_eqns,      var_names,
                             eqn_names, class_letters, spec_letters, port_codes,
                             spec_quals, var_types};
  const turbine::Inputs in{.names = names,
                           .n = n,
                           .ids = ids,
                           .thermo = thermo,
                           .phase = phase,
                           .free_water = free_water,
                           .opt7 = options[6],
                           .opt4 = options[3],
                           .opt29 = options[28],
                           .f2 = flags[1],
                           .model = model};
  turbine::TurbineBuilder b(arrays,
                            {std::max<int64_t>(nvar, 0), std::max<int64_t>(neqn, 0),
                             std::max<int64_t>(nnz, 0)},
                            in);
  b.run(flags, std_unit, err_unit, errors);
}

// The control valve's structure: inlet, heat, outlet, the valve's own
// variables, an outlet flash for a two-phase outlet, and either the vapour
// group or the liquid pressure-recovery group with its vapour-pressure flash.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/flash_names.h"
#include "models/machines/valve.h"
#include "models/machines/valve_layout.h"

namespace kest::valve {
namespace {

using build::Builder;
using build::kNzA;
using build::kNzB;
using build::kNzC;
using build::kNzE;

// Every variable and equation name is a fixed 65-character slot. text::element and the namer step
// through var_names and eqn_names by this width, so it must match the caller's name length.
constexpr int64_t kNameWidth = 65;
// SARQ_COMPABBR writes one 32-character name per component into comp_names, and comp() finds
// component i at offset (i - 1) times this width.
constexpr int64_t kCompWidth = 32;
// Only the first 12 characters of a component name go into variable and equation names. For
// example, comp(3) reads characters 64 to 75 and trims the blanks.
constexpr int64_t kAbbrWidth = 12;
constexpr int64_t kWordWidth = 40;
constexpr int64_t kPrefixWidth = 32;

// The quantity and equation words the flash namer joins to its prefixes.
constexpr std::array<std::string_view, 10> kVarWords = {
    "moles", "temp", "pres", "enth", "mvol", "", "mass", "volume", "mole wt", "Z"};
constexpr std::array<std::string_view, 10> kEqnWords = {
    "moles", "temperature", "pressure", "enthalpy", "molar volume", "", "mass", "volume",
    "mole wt", "Z"};

// Holds the state that variables(), equations() and flash() share. comp_names is filled by
// SARQ_COMPABBR before this is built, and port_base is handed to the namer for each flash section.
struct Context {
  const Layout& l;
  Builder& b;
  const build::Arrays& a;
  const std::vector<char>& comp_names;  // 32 characters each
  int64_t* thermo;
  const int64_t* comp_ids;
  const int64_t* options;
  int64_t water;  // the free-water word: water's position, 0 without
  int64_t port_base = 2;

  // i counts from 1, as the variable positions do. i = 1 reads the first 12 characters of the
  // first 32-character slot.
  std::string comp(int64_t i) const {
    return std::string(text::trim(
        text::view(comp_names.data() + (i - 1) * kCompWidth, kAbbrWidth)));
  }
};

// Names one flash section (positions, ports, equations after the builder's
// counter) and records its pattern; the counter and non-zeroes move past it.
void flash(Context& c, const Section& s, int64_t phase, const std::array<std::string, 4>& prefixes,
           const std::array<int64_t, 6>& feed, int64_t h_eqn, int64_t v_eqn, int64_t& neqn,
           int64_t& nnz) {
  const Layout& l = c.l;
  // The namer reads the ten quantity words and ten equation words as blank-padded 40-character
  // texts, so the string views are copied into fixed-width buffers first.
  std::array<char, kWordWidth * 10> vw{}, ew{};
  for (std::size_t k = 0; k < 10; ++k) {
    text::put(vw.data() + k * kWordWidth, kWordWidth, kVarWords[k]);
    text::put(ew.data() + k * kWordWidth, kWordWidth, kEqnWords[k]);
  }
  std::array<std::array<char, kPrefixWidth>, 4> p{};
  for (std::size_t k = 0; k < 4; ++k) text::put(p[k].data(), kPrefixWidth, prefixes[k]);
  const int64_t one = 1;
  const int64_t* a = s.a.data();  // a[k - 1] is word a<k>
  // The namer gets a copy of the equation counter. It can number the section's equations from neqn
  // on, and neqn is left for SARQ_FLASHAS to move past the section.
  int64_t names_counter = neqn;
  // The namer is given a2 = a1 without a Murphree position, as its callers do.
  nuv_flash_names(l.nvar, l.n, phase, c.water, c.options[6], c.port_base, names_counter,
                  c.comp_names.data(), vw.data(), ew.data(), p[0].data(), p[1].data(),
                  p[2].data(), p[3].data(), c.a.port_codes, one, c.a.spec_letters, c.a.var_names,
                  c.a.eqn_names, a[0], a[1], c.a.var_types, a[2], a[3], a[4], a[5], a[6], a[7],
                  a[8], a[9], a[10], a[11], a[12], a[13], a[14], a[15], a[16], a[17], a[18],
                  a[19], a[20], a[21], a[22], a[23], a[24], a[25], a[26], kCompWidth, kWordWidth,
                  kWordWidth, kPrefixWidth, kPrefixWidth, kPrefixWidth, kPrefixWidth, 1,
                  kNameWidth, kNameWidth);
  // The pattern gets no Murphree position when there is none: a1 twice
  // would record one non-zero twice.
  const int64_t w8 = l.m ? a[1] : 0;
  // SARQ_FLASHAS takes the component count by address, so it needs a local copy of l.n.
  const int64_t n = l.n;
  // The feed positions arrive in the order moles, temperature, pressure, enthalpy, molar volume,
  // first component. h_eqn and v_eqn are the equation numbers whose non-zeroes this section
  // records.
  SARQ_FLASHAS(&n, c.comp_ids, c.thermo, phase, c.water, c.options[6], c.options[28],
               c.options[3], h_eqn, v_eqn, neqn, nnz, c.a.nz_vars, c.a.nz_eqns, feed[0], feed[1],
               feed[2], feed[3], feed[4], feed[5], a[0], w8, a[2], a[3], a[4], a[5], a[6], a[7],
               a[8], a[9], a[10], a[11], a[12], a[13], a[14], a[15], a[16], a[17], a[18], a[19],
               a[20], a[21], a[22], a[23], a[24], a[25], a[26]);
}

// Reserves a flash section's positions for the namer.
void reserve(Builder& b, const Section& s) {
  // Each reserved slot gets a blank name and type 0, and the namer fills it in later. Reserving
  // exactly s.length slots keeps the variables after the section at the positions the layout gives
  // them.
  for (int64_t k = 0; k < s.length; ++k) b.variable(" ", 0);
}

// A name and type pair, used for the liquid group because its entries mix type 0 with the
// pressure, enthalpy and molar-volume types.
struct Var {
  std::string name;
  int64_t type;
};

void variables(Context& c) {
  const Layout& l = c.l;
  Builder& b = c.b;
  const int64_t n = l.n;
  // These are the type codes of moles, temperature, pressure, enthalpy and molar volume. The
  // liquid group reuses 20, 39 and 43 for its pressure, enthalpy and molar-volume entries.
  const std::array<int64_t, 5> state_types = {11, 22, 20, 39, 43};
  const std::array<std::string_view, 5> state = {"moles", "temp", "pres", "enth", "mvol"};
  std::vector<int64_t> own;  // positions whose names go upper-cased with bars
  const auto add = [&](std::string_view name, int64_t type) {
    const int64_t v = b.variable(name, type);
    own.push_back(v);
    return v;
  };
  // A stream takes 5 state positions plus one per component, so n + 5 in all. With n = 3 the inlet
  // is 1..8.
  const auto stream = [&](std::string_view prefix) {
    for (std::size_t k = 0; k < 5; ++k) add(std::string(prefix) + " " + std::string(state[k]), state_types[k]);
    for (int64_t i = 1; i <= n; ++i) add(std::string(prefix) + " " + c.comp(i), 85);
  };
  // The order here fixes the positions that equations() computes: inlet 1..n+5, heat n+6, mass
  // n+7, volume n+8, outlet n+9..2n+13. Changing this order means changing equations() as well.
  stream("Inlet");
  add(l.balance < 0 ? "Heat loss " : "Heat gain ", 13);
  add("Outlet mass", 10);
  add("Outlet volume", 12);
  stream("Outlet");
  // A two-phase outlet reserves its flash right after the outlet stream. That places the outlet
  // mole weight at l.V, which equations() uses as mw.
  if (l.fl) reserve(b, l.outlet_flash);
  add("Outlet mole wt", 44);
  add("Valve DP", 75);
  add("Valve DP bias", 75);
  add("Valve position", 0);
  add("Valve position bias", 0);
  add("Valve Cv", 0);
  // Cv max exists only with l.vt. It then sits at l.W, which is why the position-equation non-zero
  // and the 'N' letter on l.W are added only in that case.
  if (l.vt) add("Valve Cv max", 0);
  add("Valve Cv param", 0);
  add("Valve geometry factor", 0);
  add("Valve geometry param", 0);
  // The six vapour variables take W+4..W+9, in the order equations() reads them: ratio, ratio
  // factor, DP ratio, rated factor, DP factor, expansion.
  if (l.vap) {
    for (std::string_view name : {"Vapor Cp_Cv ratio", "Vapor Cp_Cv ratio factor",
                                  "Vapor DP ratio", "Vapor rated DP ratio factor",
                                  "Vapor DP ratio factor", "Vapor expansion factor"})
      add(name, 0);
  }
  // The eight liquid variables take W+4..W+11, and the vapour-pressure flash follows them. Only
  // one of the vapour and liquid groups is expected in a layout, since both start at W+4.
  if (l.liq) {
    const Var group[] = {{"Liquid rated recov factor", 0}, {"Liquid recov factor", 0},
                         {"Liquid Pc", 20},                {"Liquid Pc ratio factor", 0},
                         {"Liquid choked flow factor", 0}, {"Liquid vapor pres", 20},
                         {"VP enth", 39},                  {"VP mvol", 43}};
    for (const Var& v : group) add(v.name, v.type);
    reserve(b, l.vp_flash);
  }
  // Names of positions past the array limit were never written, because the builder skips such
  // writes, so they are not upper-cased.
  for (int64_t v : own) {
    if (v < 1 || v > b.limits().vars) continue;
    char* name = text::element(c.a.var_names, v, kNameWidth);
    SARQ_UPPER(name, name, kNameWidth, kNameWidth);
    SARQ_BLNK2BAR(name, kNameWidth);
  }
  // Specified and port letters.
  for (int64_t v = 1; v <= n + 6; ++v) b.spec(v, 'N');
  // These are DP, DP bias, position bias, Cv param and geometry param.
  for (int64_t v : {l.V + 1, l.V + 2, l.V + 4, l.W + 1, l.W + 3}) b.spec(v, 'N');
  if (l.vt) b.spec(l.W, 'N');
  // The inlet stream's positions carry port code 101, and the outlet stream's n+9..2n+13 carry
  // -102.
  for (int64_t v = 1; v <= n + 5; ++v) b.port(v, 101);
  for (int64_t v = n + 9; v <= 2 * n + 13; ++v) b.port(v, -102);
}

void equations(Context& c, int64_t& neqn, int64_t& nnz) {
  const Layout& l = c.l;
  Builder& b = c.b;
  const int64_t n = l.n;
  // These numbers mirror the order in variables(), starting at 1. They must change together with
  // it.
  const int64_t in_moles = 1, in_temp = 2, in_pres = 3, in_enth = 4, in_mvol = 5, in_comp = 6;
  const int64_t heat = n + 6, mass = n + 7, volume = n + 8;
  const int64_t out_moles = n + 9, out_temp = n + 10, out_pres = n + 11, out_enth = n + 12,
                out_mvol = n + 13, out_comp = n + 14;
  const int64_t V = l.V, W = l.W;
  const int64_t mw = V, dp = V + 1, dp_bias = V + 2, pos = V + 3, pos_bias = V + 4, cv = V + 5;
  const int64_t cv_param = W + 1, geo = W + 2, geo_param = W + 3;

  int64_t e = b.equation("Outlet mass");
  b.nz(kNzA, e, mass);
  b.nz(kNzB, e, out_moles);
  b.nz(kNzB, e, mw);
  e = b.equation("Outlet volume");
  b.nz(kNzA, e, volume);
  b.nz(kNzB, e, out_moles);
  b.nz(kNzB, e, out_mvol);
  b.equation("Outlet moles", kNzE, {in_moles, out_moles});
  e = b.equation("Outlet temperature");
  for (int64_t v : {out_moles, out_enth, in_moles, in_enth}) b.nz(kNzB, e, v);
  b.nz(kNzA, e, heat);
  b.equation("Outlet pressure", kNzC, {out_pres, dp, dp_bias, in_pres});
  // Both equations are created even with an outlet flash, so that equation numbering stays fixed.
  // With l.fl the flash records their non-zeroes instead.
  for (int64_t property : {out_enth, out_mvol}) {
    e = b.equation(property == out_enth ? "Outlet enthalpy" : "Outlet molar volume");
    if (l.fl) continue;  // the outlet flash fills it
    b.nz(kNzB, e, out_temp);
    b.nz(kNzB, e, out_pres);
    b.nz(kNzA, e, property);
    for (int64_t i = 0; i < n; ++i) b.nz(kNzB, e, out_comp + i);
  }
  for (int64_t i = 0; i < n; ++i) b.equation("Outlet " + c.comp(i + 1), kNzE, {out_comp + i, in_comp + i});
  if (l.fl) {
    // For phase -2 the outlet's two liquid phases are named Out_Liq2 and Out_Liq1 in place of
    // liquid and vapour.
    const std::array<std::string, 4> prefixes = {
        "Outlet", l.phase == -2 ? "Out_Liq2" : "Out_Liq",
        l.phase == -2 ? "Out_Liq1" : "Out_Vap", "Out_Wat"};
    // 6 and 7 are the numbers of "Outlet enthalpy" and "Outlet molar volume". Those are the sixth
    // and seventh equations created above, after mass, volume, moles, temperature and pressure.
    flash(c, l.outlet_flash, l.phase, prefixes,
          {out_moles, out_temp, out_pres, out_enth, out_mvol, out_comp}, 6, 7, neqn, nnz);
  }
  e = b.equation("Outlet mole wt");
  b.nz(kNzE, e, mw);
  for (int64_t i = 0; i < n; ++i) b.nz(kNzE, e, out_comp + i);
  e = b.equation("Valve position pct");
  for (int64_t v : {pos, pos_bias, cv_param, cv}) b.nz(kNzB, e, v);
  if (l.vt) b.nz(kNzB, e, W);
  e = b.equation("Valve Cv");
  // Below phase 1 the Cv equation reads the liquid choked-flow factor W+8, and only when l.lr is
  // set. Otherwise it reads the vapour group's expansion, DP-ratio, ratio-factor and DP-factor
  // positions.
  if (l.phase < 1) {
    for (int64_t v : {cv, geo, mw, dp, mass, in_mvol}) b.nz(kNzB, e, v);
    if (l.lr) b.nz(kNzB, e, W + 8);
  } else {
    for (int64_t v : {cv, geo, mw, W + 9, W + 6, in_pres, W + 5, W + 8, mass, in_mvol})
      b.nz(kNzB, e, v);
  }
  b.equation("Valve geometry factor", kNzB, {cv, geo, geo_param});

  if (l.vap) {
    const int64_t ratio = W + 4, ratio_f = W + 5, dp_ratio = W + 6, rated = W + 7,
                  dp_f = W + 8, expansion = W + 9;
    e = b.equation("Vapor Cp/Cv ratio");
    b.nz(kNzA, e, ratio);
    b.nz(kNzB, e, out_temp);
    b.nz(kNzB, e, out_pres);
    for (int64_t i = 0; i < n; ++i) b.nz(kNzB, e, out_comp + i);
    b.equation("Vapor Cp/Cv ratio factor", kNzC, {ratio, ratio_f});
    e = b.equation("Vapor delta pressure ratio");
    b.nz(kNzA, e, dp);
    b.nz(kNzB, e, dp_ratio);
    b.nz(kNzB, e, in_pres);
    e = b.equation("Vapor rated DP ratio factor");
    b.nz(kNzA, e, rated);
    b.nz(kNzB, e, pos);
    b.nz(kNzB, e, pos_bias);
    b.equation("Vapor DP ratio factor", kNzB, {dp_f, rated, geo, geo_param, cv});
    e = b.equation("Vapor expansion factor");
    for (int64_t v : {expansion, ratio_f, dp_f}) b.nz(kNzB, e, v);
    b.nz(kNzA, e, dp_ratio);
  }
  if (l.liq) {
    const int64_t rated = W + 4, recov = W + 5, pc = W + 6, pc_ratio = W + 7, choked = W + 8,
                  vp = W + 9, vp_enth = W + 10, vp_mvol = W + 11;
    e = b.equation("Liquid rated pres recov factor");
    b.nz(kNzA, e, rated);
    b.nz(kNzB, e, pos);
    b.nz(kNzB, e, pos_bias);
    b.equation("Liquid pres recov factor", kNzB, {recov, rated, geo_param, cv});
    e = b.equation("Liquid critical pressure");
    b.nz(kNzA, e, pc);
    for (int64_t i = 0; i < n; ++i) b.nz(kNzB, e, in_comp + i);
    b.equation("Liquid crit pres ratio factor", kNzB, {pc, vp, pc_ratio});
    b.equation("Liquid choked flow factor", kNzB, {choked, geo, recov, pc_ratio, in_pres, vp, dp});
    // The two vapour-pressure equations are created by name here and handed to flash() as the
    // equations for its enthalpy and molar volume.
    const int64_t h_eqn = b.equation("VP enthalpy");
    const int64_t v_eqn = b.equation("VP molar volume");
    flash(c, l.vp_flash, 0, {"VP", "VP_Liq", "VP_Vap", "VP_Wat"},
          {in_moles, in_temp, vp, vp_enth, vp_mvol, in_comp}, h_eqn, v_eqn, neqn, nnz);
    // The first position of the vapour-pressure flash is marked 'N', as the inlet and parameter
    // positions are.
    b.spec(l.vp_flash.a[0], 'N');
  }
}

}  // namespace

// The counters start at zero and the builder advances them. Calling variables() before equations()
// is required, since the equations refer to positions that variables() has created.
void structure(const Layout& l, const build::Arrays& a, const build::Limits& lim,
               const int64_t* comp_ids, int64_t* thermo, const int64_t* options, int64_t water,
               int64_t err_unit, int64_t& errors) {
  int64_t nvar = 0, neqn = 0, nnz = 0;
  Builder b(a, lim, nvar, neqn, nnz);
  b.preset('B');
  // At least one 32-character slot is allocated, so that data() still points at storage when there
  // are no components.
  std::vector<char> names(static_cast<std::size_t>(std::max<int64_t>(l.n, 1) * kCompWidth), ' ');
  SARQ_COMPABBR(l.n, comp_ids, names.data(), errors, kCompWidth);
  Context c{l, b, a, names, thermo, comp_ids, options, water};
  variables(c);
  equations(c, neqn, nnz);

  build::CheckOptions co;
  co.unit = err_unit;
  co.debug_word = 62;
  co.compare_vars = false;
  co.box.trailing_empty = 2;
  // The skipped count is read before self_check. A structure that passes the check can still have
  // dropped writes that lay past the arrays.
  const int64_t skipped = b.skipped();
  const bool ok = build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors);
  // A write skipped for lying past the arrays fails the check as well.
  if (ok && skipped > 0) {
    build::mismatch_box(err_unit, {lim.vars, neqn, nnz}, {lim.vars, lim.eqns, lim.nz}, co.box);
    ++errors;
  }
}

}  // namespace kest::valve

extern "C" void nuv_valve_build(
    const char*, const char*, char*, const char*, const int64_t& ncomp, const int64_t* comp_ids,
    int64_t* thermo, const int64_t& phase, const int64_t& free_water, const int64_t& balance,
    const int64_t&, const int64_t&, const int64_t& valve_type, const int64_t& recovery_points,
    const int64_t* options, const int64_t& nvar, const int64_t& neqn, const int64_t& nnz,
    double* init, double* lower, double* upper, double* aux, int64_t* nz_vars, int64_t* nz_eqns,
    char* var_names, char* eqn_names, char* class_letters, char* spec_letters,
    int64_t* port_codes, char* spec_quals, int64_t* var_types, const int64_t&,
    const int64_t& err_unit, int64_t& errors, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t) {
  // The fifth slot has no array in this family and is passed as nullptr.
  const kest::build::Arrays arrays{init,      lower,         upper,        aux,
                                   nullptr,   nz_vars,       nz_eqns,      var_names,
                                   eqn_names, class_letters, spec_letters, port_codes,
                                   spec_quals, var_types};
  const kest::valve::Layout l(ncomp, phase, free_water, options, valve_type, recovery_points,
                              balance);
  // Negative sizes are clamped to zero, so a bad count yields empty limits rather than negative
  // bounds.
  kest::valve::structure(l, arrays,
                         {std::max<int64_t>(nvar, 0), std::max<int64_t>(neqn, 0),
                          std::max<int64_t>(nnz, 0)},
                         comp_ids, thermo, options, free_water, err_unit, errors);
}

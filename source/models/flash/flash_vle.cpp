// The open-equation vapour-liquid flash (also liquid-liquid, phase -2): two
// phase streams coupled component by component, with an optional free-water
// stream. The host evaluates every equation; this names the variables and
// equations and records the non-zeroes.
#include "models/flash/flash.h"
#include "models/flash/flash_equilibrium.h"

namespace {

using namespace kest::flash::eq;
using kest::flash::detail::at;
using kest::flash::detail::word;

}  // namespace

extern "C" void nuv_flash_build_vle(
    int64_t& neqn, int64_t& nnz, const int64_t* ncomp, const int64_t* comp_ids,
    const int64_t& nsolid, int64_t* thermo_rec, const int64_t& phase, const int64_t& water_comp,
    const int64_t& key, const int64_t& opt7, const int64_t& opt29, const int64_t& mass_flag,
    const int64_t& vol_flag, const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn,
    const char* flash_name, const char* liq_buf, const char* vap_buf, const char* wat_buf,
    char* var_names, int64_t* var_types, double* /*var_init*/, char* spec_letters,
    char* eqn_names, int64_t* nz_vars, int64_t* nz_eqns, const int64_t& feed_moles,
    const int64_t& feed_temp, const int64_t& feed_pres, const int64_t& feed_enth,
    const int64_t& feed_mvol, const int64_t& feed_comp, const int64_t& sol_frac,
    const int64_t& /*sol_enth*/, const int64_t& /*sol_mvol*/, int64_t flash_name_len,
    int64_t liq_len, int64_t vap_len, int64_t wat_len, int64_t /*var_names_len*/,
    int64_t /*spec_letters_len*/, int64_t /*eqn_names_len*/) {
  // Section holds the counters, buffers and feed positions that every call below shares. The
  // variable calls must come before sec.equations(), in the order shown.
  Section sec({neqn, nnz, ncomp, comp_ids, thermo_rec, opt4, mass_flag, vol_flag,
               Feed{feed_moles, feed_temp, feed_pres, feed_enth, feed_mvol, feed_comp}, nsolid,
               sol_frac, var_names,
               var_types, spec_letters, eqn_names, nz_vars, nz_eqns});
  const int64_t n = sec.n();
  const FlashNames fn(flash_name, flash_name_len);
  const PhaseNames vap(vap_buf, vap_len), liq(liq_buf, liq_len), wat(wat_buf, wat_len);
  // Murphree efficiency adds the variable at word 8, and also a term in each inside vapour
  // component equation.
  const bool murphree = opt7 == 1;
  const bool free_water = water_comp > 0;
  const int64_t w = water_comp;

  // Variables.
  sec.name(5, fn(phase == 0 ? "Vapor Fraction" : "Liquid1 Fraction"));
  if (murphree) sec.name(8, fn.blank() ? std::string("Murphree eff") : fn("murphree eff"));
  // The vapour stream's names start after the last flash-level variable: word 8 when the Murphree
  // variable is placed there, else word 5.
  const int64_t last_named = murphree && word(8) != 0 ? word(8) : word(5);
  sec.stream_variables(last_named, vap, n, comp_ids);
  sec.sum_and_fugacities(vap, kFirstSlot, 1, n);
  // Each stream's variables start after the previous stream's last fugacity, at element n-1 of
  // that slot's fugacity word.
  sec.stream_variables(at(kFirstSlot.fug_word, n - 1), liq, n, comp_ids);
  sec.sum_and_fugacities(liq, kLiquidSlot, 1, n);
  if (free_water) {
    const int64_t water_id = sec.comp_id(w);
    // The free-water stream has a single component, the water component.
    sec.stream_variables(at(kLiquidSlot.fug_word, n - 1), wat, 1, &water_id);
    sec.name(7, fn("water fraction"));
    sec.name(56, fn("water vapor pres"), kest::build::kTypePressure);
    sec.name(57, fn("HC vapor fraction"));
  }
  if (!sec.equations()) return;

  // Splits components into Below, Inside and Above. The vapour balances cover 1..last and the
  // liquid balances cover first..n.
  const EquilibriumRange range = equilibrium_range(thermo_rec, opt4, n);
  const int64_t k = key_component(key);
  // These stay 0 without free water, so the same term lists serve both layouts.
  const int64_t water_at_57 = free_water ? at(57) : 0;
  const int64_t water_at_7 = free_water ? at(7) : 0;

  // 1. The flash's terms in the caller's enthalpy and molar-volume equations.
  sec.caller_terms(h_eqn, feed_enth,
                   {at(5), at(17), at(28), free_water ? at(50) : 0, water_at_7, water_at_57});
  sec.caller_terms(v_eqn, feed_mvol,
                   {at(5), at(18), at(29), free_water ? at(51) : 0, water_at_7, water_at_57});

  // 2. The first phase stream: its balances over 1..l.
  sec.flow_rates(vap, kFirstSlot, 1, range.last);
  // Vapour mole balance: its own moles, plus the vapour fraction, the feed moles, the hydrocarbon
  // vapour fraction and the solids.
  int64_t e = sec.equation(vap("MOLE_RATE"));
  sec.nz(kA, e, at(14));
  sec.nz(kB, e, {at(5), feed_moles, water_at_57});
  sec.solids(e);
  sec.temperature_pressure(vap, kFirstSlot);
  sec.enthalpy_volume(vap, kFirstSlot, 1, range.last);
  for (int64_t i = 1; i <= n; ++i) {
    e = sec.equation(vap.component_equation(sec.abbrev(i)));
    // A Below component keeps only element 30 and an Above component only element 19. An Inside
    // one couples elements 19, 21, 30 and 32 when its type is at most 1, and adds the Murphree
    // efficiency and, for the key component, the vapour fraction.
    switch (range.side(i)) {
      case Side::Below: sec.nz(kD, e, element(30, i)); break;
      case Side::Above: sec.nz(kD, e, element(19, i)); break;
      case Side::Inside:
        sec.nz(kB, e, element(19, i));
        if (sec.comp_type(i) <= 1) sec.nz(kB, e, {element(21, i), element(30, i), element(32, i)});
        if (murphree) sec.nz(kB, e, at(8));
        if (i == k) sec.nz(kB, e, at(5));
        break;
    }
  }
  sec.sum(vap, kFirstSlot, {at(5)}, 1, range.last);
  // The fugacity mode is -2 for the liquid-liquid case and 1 otherwise; the liquid below always
  // uses -1.
  sec.fugacities(vap, kFirstSlot, phase == -2 ? -2 : 1);

  // 3. The second phase stream: its balances over f..n.
  sec.flow_rates(liq, kLiquidSlot, range.first, n);
  e = sec.equation(liq("MOLE_RATE"));
  // Liquid mole balance: liquid, vapour and feed moles, plus the free-water moles when present.
  sec.nz(kC, e, {at(25), at(14), feed_moles});
  if (free_water) sec.nz(kC, e, at(47));
  sec.solids(e);
  sec.temperature_pressure(liq, kLiquidSlot);
  sec.enthalpy_volume(liq, kLiquidSlot, range.first, n);
  for (int64_t i = 1; i <= n; ++i) {
    e = sec.equation(liq.component_equation(sec.abbrev(i)));
    // The four term lists give the extra terms that liquid_component picks for each case of the
    // component's side.
    sec.liquid_component(e, i, range.side(i),
                         {{water_at_57},
                          {},
                          {water_at_7, water_at_57},
                          {at(5), element(30, i), water_at_7, water_at_57}});
  }
  sec.sum(liq, kLiquidSlot, {at(5), water_at_57}, range.first, n);
  sec.fugacities(liq, kLiquidSlot, -1);

  // 4. The phase equilibrium.
  e = sec.equation(fn(phase == -2 ? "Liquid Liquid equilibrium" : "Vapor Liquid equilibrium"));
  // The equilibrium couples word 31 with word 20 of the two streams.
  sec.nz(kE, e, {at(31), at(20)});

  // 5. The free-water stream and the water equations.
  if (!free_water) return;
  // The empty range 1..0 gives no component terms; the water's own equation follows separately.
  sec.flow_rates(wat, kThirdSlot, 1, 0);
  e = sec.equation(wat("MOLE_RATE"));
  sec.nz(kA, e, at(47));
  sec.nz(kB, e, {feed_moles, at(7)});
  sec.solids(e);
  sec.temperature_pressure(wat, kThirdSlot);
  sec.enthalpy_volume(wat, kThirdSlot, 1, 0);
  // The water stream's single component equation uses the water component's abbreviation and is
  // tied to word 52.
  sec.nz(kD, sec.equation(wat.component_equation(sec.abbrev(w))), at(52));
  // The water's element 21 enters the water equations only when opt29 is 1.
  const int64_t fug_w = opt29 == 1 ? element(21, w) : 0;
  e = sec.equation(fn("Water Vapor equilibrium"));
  sec.nz(kB, e, {element(19, w), feed_pres});
  sec.nz(kA, e, at(56));
  sec.nz(kB, e, {at(7), fug_w});
  e = sec.equation(fn("water vapor pressure"));
  // The water vapour pressure ties word 56 to the feed's pressure and temperature and to the
  // water's element 32.
  sec.nz(kA, e, {at(56), feed_pres, element(32, w)});
  sec.nz(kB, e, feed_temp);
  e = sec.equation(fn("HC vapor fraction"));
  // The hydrocarbon vapour fraction depends on the water vapour pressure, the feed pressure and
  // the feed's water composition.
  sec.nz(kB, e, {at(57), at(56), feed_pres, sec.feed().comp_at(w), fug_w});
  sec.solids(e);
}

// The open-equation vapour-liquid-liquid flash: a vapour and two liquid
// streams of every component, each with its sum and fugacities, tied by the
// four flash-level equations. The second liquid takes the third slot.
#include "models/flash/flash.h"
#include "models/flash/flash_equilibrium.h"

namespace {

using namespace kest::flash::eq;
using kest::flash::detail::at;
using kest::flash::detail::word;

}  // namespace

// Lays out three phase streams in turn: the vapour, the first liquid and the second liquid. Each
// stream's variables follow the previous one's last fugacity. The phase and water_comp arguments
// are not read, and there is no Murphree option.
extern "C" void nuv_flash_build_vlle(
    int64_t& neqn, int64_t& nnz, const int64_t* ncomp, const int64_t* comp_ids,
    const int64_t& nsolid, int64_t* thermo_rec, const int64_t& /*phase*/,
    const int64_t& /*water_comp*/, const int64_t& key, const int64_t& mass_flag,
    const int64_t& vol_flag, const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn,
    const char* flash_name, const char* liq_buf, const char* vap_buf, const char* wat_buf,
    char* var_names, int64_t* var_types, double* /*var_init*/, char* spec_letters,
    char* eqn_names, int64_t* nz_vars, int64_t* nz_eqns, const int64_t& feed_moles,
    const int64_t& feed_temp, const int64_t& feed_pres, const int64_t& feed_enth,
    const int64_t& feed_mvol, const int64_t& feed_comp, const int64_t& sol_frac,
    const int64_t& /*sol_enth*/, const int64_t& /*sol_mvol*/, int64_t flash_name_len,
    int64_t liq_len, int64_t vap_len, int64_t wat_len, int64_t /*var_names_len*/,
    int64_t /*spec_letters_len*/, int64_t /*eqn_names_len*/) {
  Section sec({neqn, nnz, ncomp, comp_ids, thermo_rec, opt4, mass_flag, vol_flag,
               Feed{feed_moles, feed_temp, feed_pres, feed_enth, feed_mvol, feed_comp}, nsolid,
               sol_frac, var_names,
               var_types, spec_letters, eqn_names, nz_vars, nz_eqns});
  const int64_t n = sec.n();
  const FlashNames fn(flash_name, flash_name_len);
  // The second liquid is named from the water buffer.
  const PhaseNames vap(vap_buf, vap_len), liq1(liq_buf, liq_len), liq2(wat_buf, wat_len);

  // Variables.
  sec.name(4, fn("Extended Vapor Fraction"));
  // The three fractions follow the extended vapour fraction at words 5 to 7, and the vapour
  // stream's names start after word 7.
  sec.name(5, fn("Vapor Fraction"));
  sec.name(6, fn("Liq1 Fraction"));
  sec.name(7, fn("Liq2 Fraction"));
  sec.stream_variables(word(7), vap, n, comp_ids);
  sec.sum_and_fugacities(vap, kFirstSlot, 1, n);
  sec.stream_variables(at(kFirstSlot.fug_word, n - 1), liq1, n, comp_ids);
  sec.sum_and_fugacities(liq1, kLiquidSlot, 1, n);
  // The second liquid fills the third slot, after the first liquid's fugacities.
  sec.stream_variables(at(kLiquidSlot.fug_word, n - 1), liq2, n, comp_ids);
  sec.sum_and_fugacities(liq2, kThirdSlot, 1, n);
  if (!sec.equations()) return;

  const EquilibriumRange range = equilibrium_range(thermo_rec, opt4, n);
  const int64_t k = key_component(key);
  // Only the key component's equations gain the vapour fraction (word 5) and the second-liquid
  // fraction (word 7).
  auto key_fractions = [&](int64_t e, int64_t i) {
    if (i == k) sec.nz(kB, e, {at(5), at(7)});
  };

  // 1. The flash's terms in the caller's enthalpy and molar-volume equations.
  sec.caller_terms(h_eqn, feed_enth, {at(17), at(28), at(50), at(5), at(7)});
  sec.caller_terms(v_eqn, feed_mvol, {at(18), at(29), at(51), at(5), at(7)});

  // 2. The vapour: balances over 1..l.
  sec.flow_rates(vap, kFirstSlot, 1, range.last);
  int64_t e = sec.equation(vap("MOLE_RATE"));
  sec.nz(kA, e, at(14));
  // Vapour mole balance: its moles against the feed moles and the vapour and second-liquid
  // fractions, plus the solids.
  sec.nz(kB, e, {feed_moles, at(5), at(7)});
  sec.solids(e);
  sec.temperature_pressure(vap, kFirstSlot);
  sec.enthalpy_volume(vap, kFirstSlot, 1, range.last);
  for (int64_t i = 1; i <= n; ++i) {
    e = sec.equation(vap.component_equation(sec.abbrev(i)));
    switch (range.side(i)) {
      case Side::Below: sec.nz(kD, e, element(30, i)); break;
      case Side::Above: sec.nz(kD, e, element(19, i)); break;
      case Side::Inside:
        sec.nz(kB, e, element(19, i));
        // An Inside component of type at most 1 adds elements 21, 30 and 32 and the key fractions.
        // Other types keep element 19 alone.
        if (sec.comp_type(i) <= 1) {
          sec.nz(kB, e, {element(21, i), element(30, i), element(32, i)});
          key_fractions(e, i);
        }
        break;
    }
  }
  // Unlike the VLE sum, no fraction enters the vapour sum here.
  sec.sum(vap, kFirstSlot, {}, 1, range.last);
  sec.fugacities(vap, kFirstSlot, 1);

  // 3. The first liquid: balances over f..n.
  sec.flow_rates(liq1, kLiquidSlot, range.first, n);
  e = sec.equation(liq1("MOLE_RATE"));
  // First-liquid mole balance: all three streams' moles against the feed moles.
  sec.nz(kC, e, {at(25), at(14), at(47), feed_moles});
  sec.solids(e);
  sec.temperature_pressure(liq1, kLiquidSlot);
  sec.enthalpy_volume(liq1, kLiquidSlot, range.first, n);
  for (int64_t i = 1; i <= n; ++i) {
    e = sec.equation(liq1.component_equation(sec.abbrev(i)));
    // The second-liquid composition (element 52) and its fraction enter the first liquid's
    // component equations through these lists.
    sec.liquid_component(e, i, range.side(i),
                         {{},
                          {element(52, i), at(7)},
                          {},
                          {element(30, i), element(52, i), at(5), at(7)}});
  }
  sec.sum(liq1, kLiquidSlot, {}, range.first, n);
  // Both liquids share mode -1 and the extra true flag.
  sec.fugacities(liq1, kLiquidSlot, -1, true);

  // 4. The second liquid: balances over f..n.
  sec.flow_rates(liq2, kThirdSlot, range.first, n);
  e = sec.equation(liq2("MOLE_RATE"));
  sec.nz(kC, e, {at(47), feed_moles, at(7)});
  sec.solids(e);
  sec.temperature_pressure(liq2, kThirdSlot);
  sec.enthalpy_volume(liq2, kThirdSlot, range.first, n);
  for (int64_t i = 1; i <= n; ++i) {
    e = sec.equation(liq2.component_equation(sec.abbrev(i)));
    // The second liquid handles Above components with terms, unlike the vapour. Inside components
    // of type 3, as well as types at most 1, take the extra elements.
    switch (range.side(i)) {
      case Side::Below: sec.nz(kD, e, element(52, i)); break;
      case Side::Inside: {
        sec.nz(kB, e, element(52, i));
        const int64_t t = sec.comp_type(i);
        if (t <= 1 || t == 3) {
          sec.nz(kB, e, {element(30, i), element(32, i), element(54, i)});
          key_fractions(e, i);
        }
        break;
      }
      case Side::Above:
        sec.nz(kB, e, {element(30, i), element(32, i), element(52, i), element(54, i)});
        key_fractions(e, i);
        break;
    }
  }
  sec.sum(liq2, kThirdSlot, {}, range.first, n);
  sec.fugacities(liq2, kThirdSlot, -1, true);

  // 5. The flash-level equations.
  sec.nz(kE, sec.equation(fn("VL1E Equilibrium")), {at(31), at(20), at(5), at(7)});
  sec.nz(kE, sec.equation(fn("VL2E Equilibrium")), {at(53), at(20), at(5), at(7)});
  sec.nz(kE, sec.equation(fn("Extended vapor fraction")), {at(4), at(5), at(7)});
  sec.nz(kE, sec.equation(fn("Sum of fractions")), {at(5), at(6), at(7)});
}

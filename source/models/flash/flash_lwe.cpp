// The open-equation liquid flash that splits off free water: a liquid stream
// of every component and a water stream of the water component alone, tied
// by the water's fugacity in both. No equilibrium range: every loop runs over
// all components.
#include "host/wikest.h"
#include "models/flash/flash.h"
#include "models/flash/flash_equilibrium.h"

namespace {

using namespace kest::flash::eq;
using kest::flash::detail::at;
using kest::flash::detail::word;

}  // namespace

extern "C" void nuv_flash_build_lwe(
    int64_t& neqn, int64_t& nnz, const int64_t* ncomp, const int64_t* comp_ids,
    int64_t* thermo_rec, const int64_t& water_comp, const int64_t& mass_flag,
    const int64_t& vol_flag, const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn,
    const char* flash_name, const char* liq_buf, const char* wat_buf, char* var_names,
    int64_t* var_types, double* /*var_init*/, char* spec_letters, char* eqn_names,
    int64_t* nz_vars, int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& feed_enth, const int64_t& feed_mvol,
    const int64_t& feed_comp, int64_t flash_name_len, int64_t liq_len, int64_t wat_len,
    int64_t /*var_names_len*/, int64_t /*spec_letters_len*/, int64_t /*eqn_names_len*/) {
  Section sec({neqn, nnz, ncomp, comp_ids, thermo_rec, opt4, mass_flag, vol_flag,
               Feed{feed_moles, feed_temp, feed_pres, feed_enth, feed_mvol, feed_comp}, 0, 0,
               var_names,
               var_types, spec_letters, eqn_names, nz_vars, nz_eqns});
  const int64_t w = water_comp;
  const FlashNames fn(flash_name, flash_name_len);
  const PhaseNames liq(liq_buf, liq_len), wat(wat_buf, wat_len);

  // Variables.
  sec.name(6, fn("Liquid Fraction"));
  liquid_water_variables(sec, word(6), liq, wat, w, comp_ids);
  if (!sec.equations()) return;

  // 1. The flash's terms in the caller's enthalpy and molar-volume equations.
  sec.caller_terms(h_eqn, feed_enth, {at(28), at(50), at(6)});
  sec.caller_terms(v_eqn, feed_mvol, {at(29), at(51), at(6)});

  // 2. The liquid stream; 3. the water stream.
  liquid_with_water_block(sec, true, liq, w, opt4, ncomp, comp_ids, thermo_rec);
  water_block(sec, true, wat, w, {at(25), at(47), feed_moles},
              {element(30, w), at(32), at(52), at(54)}, {at(54), feed_temp, feed_pres});

  // 4. The liquid-water equilibrium.
  sec.nz(kE, sec.equation(fn("LWE Equilibrium")), {at(31), at(53), at(6)});
}

// Flash sections: the builder that appends one complete outlet flash (layout,
// phase-equilibrium variant, further substreams, entrainment fractions,
// outlet streams and their equations) to a block's structure, and the pieces
// it runs.
//
// All arguments by reference; fixed-width texts by their first character with
// their lengths after all other arguments, by value, in the order of the texts.
#pragma once
#include <cstdint>

// ---- the flash builder ----------------------------------------------------------

// Appends one flash after the caller's counters. Positions (feed, inlet and
// solid arguments) are 1-based variable positions of the caller's block.
// A mass_flag above 2 is taken as 2 and a vol_flag below 0 as 0 (a STDVOL
// variable would fit no layout), and a three-phase formulation (phase 3, any
// but the closed one) takes the flash as having no free water: its second
// liquid holds every component where free water would go.
// A selection that lands on a formulation this library does not build yet
// writes a two-line message on the history device and adds 1 to the build
// error tally (kest::build::note_build_error), which the family's self-check
// turns into a failed create.
extern "C" void nuv_flash_build(
    int64_t& nvar, int64_t& neqn, int64_t& nnz, const int64_t& nsub, const int64_t& strm_class,
    const int64_t* ncomp, const int64_t* comp_ids, const int64_t& max_comp,
    const int64_t& nsolid, const int64_t* solid_ids, int64_t* thermo_rec, const int64_t& phase,
    const int64_t& water_comp, const int64_t& chem_flag, const int64_t& chem_id,
    int64_t& port_count, const int64_t& mass_flag, const int64_t& vol_flag,
    const int64_t* options, const int64_t& ss_route, const int64_t& ent_liq_vap,
    const int64_t& ent_wat_vap, const int64_t& ent_sol_vap, const int64_t& ent_vap_liq,
    const int64_t& ent_wat_liq, const int64_t& sol_outlet, const int64_t& h_eqn,
    const int64_t& v_eqn, const char* flash_name, const char* liq_name, const char* vap_name,
    const char* wat_name, const char* liq_phase_name, const char* vap_phase_name,
    const char* wat_phase_name, char* var_names, int64_t* var_types, double* var_init,
    char* spec_letters, int64_t* port_codes, const int64_t& outlet_ports, char* eqn_names,
    int64_t* nz_vars, int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& feed_enth, const int64_t& feed_mvol,
    const int64_t& feed_comp, const int64_t& in_mass, const int64_t& in_volume,
    const int64_t& in_moles, const int64_t& in_temp, const int64_t& in_pres,
    const int64_t& in_enth, const int64_t& in_mvol, const int64_t& in_comp,
    const int64_t& sol_frac, const int64_t& sol_moles, const int64_t& sol_enth,
    const int64_t& sol_mvol, const int64_t& sol_comp, int64_t flash_name_len,
    int64_t liq_name_len, int64_t vap_name_len, int64_t wat_name_len,
    int64_t liq_phase_name_len, int64_t vap_phase_name_len, int64_t wat_phase_name_len,
    int64_t var_names_len, int64_t spec_letters_len, int64_t eqn_names_len);

// ---- the closed (default) formulation -------------------------------------------

// Names and classes the flash's phase variables, has the host record the
// flash's property non-zeroes, and adds a MASS (and VOLUME) variable with its
// equation per phase when the streams carry them. Works on the first
// substream; positions come from the host's flash layout.
extern "C" void nuv_flash_build_closed(
    int64_t& neqn, int64_t& nnz, const int64_t* ncomp, const int64_t* comp_ids,
    int64_t* thermo_rec, const int64_t& phase, const int64_t& water_comp, const int64_t& opt7,
    const int64_t& opt29, const int64_t& mass_flag, const int64_t& vol_flag,
    const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn, const char* flash_name,
    const char* liq_buf, const char* vap_buf, const char* wat_buf, char* var_names,
    int64_t* var_types, double* var_init, char* spec_letters, int64_t* port_codes,
    const int64_t& outlet_ports, char* eqn_names, int64_t* nz_vars, int64_t* nz_eqns,
    const int64_t& feed_moles, const int64_t& feed_temp, const int64_t& feed_pres,
    const int64_t& feed_enth, const int64_t& feed_mvol, const int64_t& feed_comp,
    int64_t flash_name_len, int64_t liq_len, int64_t vap_len, int64_t wat_len,
    int64_t var_names_len, int64_t spec_letters_len, int64_t eqn_names_len);

// ---- the open-equation formulations ------------------------------------------------

// Vapour-liquid (phase 0; liquid-liquid for -2; every other code as
// vapour-liquid): the phase fraction, two phase streams each with its sum and
// fugacities, their component, sum and fugacity equations (SARQ_FUGAS), the
// equilibrium, and with free water a water stream and its equations.
// `key` is option word 33 for phase codes -2 and 3, else 0.
extern "C" void nuv_flash_build_vle(
    int64_t& neqn, int64_t& nnz, const int64_t* ncomp, const int64_t* comp_ids,
    const int64_t& nsolid, int64_t* thermo_rec, const int64_t& phase, const int64_t& water_comp,
    const int64_t& key, const int64_t& opt7, const int64_t& opt29, const int64_t& mass_flag,
    const int64_t& vol_flag, const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn,
    const char* flash_name, const char* liq_buf, const char* vap_buf, const char* wat_buf,
    char* var_names, int64_t* var_types, double* var_init, char* spec_letters, char* eqn_names,
    int64_t* nz_vars, int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& feed_enth, const int64_t& feed_mvol,
    const int64_t& feed_comp, const int64_t& sol_frac, const int64_t& sol_enth,
    const int64_t& sol_mvol, int64_t flash_name_len, int64_t liq_len, int64_t vap_len,
    int64_t wat_len, int64_t var_names_len, int64_t spec_letters_len, int64_t eqn_names_len);

// Liquid with free water (phase -1, water_comp above 0): the liquid fraction,
// the liquid stream and a water stream of the water component alone, each
// with its sum and water fugacity, their equations (the liquid's water
// fugacity through SARQ_FUGAS1) and the liquid-water equilibrium.
extern "C" void nuv_flash_build_lwe(
    int64_t& neqn, int64_t& nnz, const int64_t* ncomp, const int64_t* comp_ids,
    int64_t* thermo_rec, const int64_t& water_comp, const int64_t& mass_flag,
    const int64_t& vol_flag, const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn,
    const char* flash_name, const char* liq_buf, const char* wat_buf, char* var_names,
    int64_t* var_types, double* var_init, char* spec_letters, char* eqn_names, int64_t* nz_vars,
    int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& feed_enth, const int64_t& feed_mvol,
    const int64_t& feed_comp, int64_t flash_name_len, int64_t liq_len, int64_t wat_len,
    int64_t var_names_len, int64_t spec_letters_len, int64_t eqn_names_len);

// Vapour-liquid-liquid (phase 3): four fractions, three phase streams of all
// components with sums and fugacities, their equations and the four
// flash-level equations. The two liquid fugacity calls see word 14 of
// thermo_rec at n; the word has its entry value again on return.
extern "C" void nuv_flash_build_vlle(
    int64_t& neqn, int64_t& nnz, const int64_t* ncomp, const int64_t* comp_ids,
    const int64_t& nsolid, int64_t* thermo_rec, const int64_t& phase, const int64_t& water_comp,
    const int64_t& key, const int64_t& mass_flag, const int64_t& vol_flag, const int64_t& opt4,
    const int64_t& h_eqn, const int64_t& v_eqn, const char* flash_name, const char* liq_buf,
    const char* vap_buf, const char* wat_buf, char* var_names, int64_t* var_types,
    double* var_init, char* spec_letters, char* eqn_names, int64_t* nz_vars, int64_t* nz_eqns,
    const int64_t& feed_moles, const int64_t& feed_temp, const int64_t& feed_pres,
    const int64_t& feed_enth, const int64_t& feed_mvol, const int64_t& feed_comp,
    const int64_t& sol_frac, const int64_t& sol_enth, const int64_t& sol_mvol,
    int64_t flash_name_len, int64_t liq_len, int64_t vap_len, int64_t wat_len,
    int64_t var_names_len, int64_t spec_letters_len, int64_t eqn_names_len);

// ---- the extended (slack) formulations ---------------------------------------------

// Vapour-liquid (phase 0) or liquid-liquid (other codes): extended fraction,
// fraction, two slacks, two phase streams with sums and fugacities, and four
// closing equations.
extern "C" void nuv_flash_build_vle_ext(
    int64_t& neqn, int64_t& nnz, const int64_t* ncomp, const int64_t* comp_ids,
    int64_t* thermo_rec, const int64_t& phase, const int64_t& key, const int64_t& opt7,
    const int64_t& opt29, const int64_t& mass_flag, const int64_t& vol_flag,
    const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn, const char* flash_name,
    const char* liq_buf, const char* vap_buf, const char* wat_buf, char* var_names,
    int64_t* var_types, double* var_init, char* spec_letters, char* eqn_names, int64_t* nz_vars,
    int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& feed_enth, const int64_t& feed_mvol,
    const int64_t& feed_comp, int64_t flash_name_len, int64_t liq_len, int64_t vap_len,
    int64_t wat_len, int64_t var_names_len, int64_t spec_letters_len, int64_t eqn_names_len);

// Liquid with free water (phase -1): extended fraction, liquid fraction, two
// slacks, the liquid stream with the water's fugacity (SARQ_FUGAS1), the
// water stream, and four closing equations.
extern "C" void nuv_flash_build_lwe_ext(
    int64_t& neqn, int64_t& nnz, const int64_t* ncomp, const int64_t* comp_ids,
    int64_t* thermo_rec, const int64_t& water_comp, const int64_t& mass_flag,
    const int64_t& vol_flag, const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn,
    const char* flash_name, const char* liq_buf, const char* wat_buf, char* var_names,
    int64_t* var_types, double* var_init, char* spec_letters, char* eqn_names, int64_t* nz_vars,
    int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& feed_enth, const int64_t& feed_mvol,
    const int64_t& feed_comp, int64_t flash_name_len, int64_t liq_len, int64_t wat_len,
    int64_t var_names_len, int64_t spec_letters_len, int64_t eqn_names_len);

// Vapour-liquid with free water: extended fraction, vapour and water
// fractions, three slacks, vapour and liquid streams of every component, the
// water stream, and six closing equations.
extern "C" void nuv_flash_build_vwe_ext(
    int64_t& neqn, int64_t& nnz, const int64_t* ncomp, const int64_t* comp_ids,
    int64_t* thermo_rec, const int64_t& phase, const int64_t& water_comp, const int64_t& opt7,
    const int64_t& opt29, const int64_t& mass_flag, const int64_t& vol_flag,
    const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn, const char* flash_name,
    const char* liq_buf, const char* vap_buf, const char* wat_buf, char* var_names,
    int64_t* var_types, double* var_init, char* spec_letters, char* eqn_names, int64_t* nz_vars,
    int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& feed_enth, const int64_t& feed_mvol,
    const int64_t& feed_comp, int64_t flash_name_len, int64_t liq_len, int64_t vap_len,
    int64_t wat_len, int64_t var_names_len, int64_t spec_letters_len, int64_t eqn_names_len);

// Vapour-liquid-liquid (phase 3): extended fraction, three fractions, three
// slacks, three streams of every component, seven closing equations. The two
// liquid fugacity calls see word 14 of thermo_rec at n; the word has its
// entry value again on return.
extern "C" void nuv_flash_build_vlle_ext(
    int64_t& neqn, int64_t& nnz, const int64_t* ncomp, const int64_t* comp_ids,
    int64_t* thermo_rec, const int64_t& phase, const int64_t& water_comp, const int64_t& key,
    const int64_t& mass_flag, const int64_t& vol_flag, const int64_t& opt4,
    const int64_t& h_eqn, const int64_t& v_eqn, const char* flash_name, const char* liq_buf,
    const char* vap_buf, const char* wat_buf, char* var_names, int64_t* var_types,
    double* var_init, char* spec_letters, char* eqn_names, int64_t* nz_vars, int64_t* nz_eqns,
    const int64_t& feed_moles, const int64_t& feed_temp, const int64_t& feed_pres,
    const int64_t& feed_enth, const int64_t& feed_mvol, const int64_t& feed_comp,
    int64_t flash_name_len, int64_t liq_len, int64_t vap_len, int64_t wat_len,
    int64_t var_names_len, int64_t spec_letters_len, int64_t eqn_names_len);

// ---- further substreams and the true-species stream ------------------------------

// For substreams 2..nsub with components: their variables in every phase
// stream the flash has, and their equations; with a true-species stream also
// its equations. Nothing for nsub < 2.
extern "C" void nuv_flash_build_substreams(
    const int64_t& nvar, int64_t& neqn, int64_t& nnz, const int64_t& nsub,
    const int64_t& strm_class, const int64_t* ncomp, const int64_t* comp_ids,
    const int64_t& max_comp, const int64_t* thermo_rec, const int64_t& phase,
    const int64_t& water_comp, const int64_t& chem_flag, const int64_t& mass_flag,
    const int64_t& vol_flag, const int64_t& ss_route, const char* flash_name,
    const char* liq_buf, const char* vap_buf, const char* wat_buf, char* var_names,
    int64_t* var_types, double* var_init, char* spec_letters, char* eqn_names, int64_t* nz_vars,
    int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& feed_enth, const int64_t& feed_mvol,
    const int64_t& feed_comp, const int64_t& in_mass, const int64_t& in_volume,
    const int64_t& in_moles, const int64_t& in_temp, const int64_t& in_pres,
    const int64_t& in_enth, const int64_t& in_mvol, const int64_t& in_comp,
    int64_t flash_name_len, int64_t liq_len, int64_t vap_len, int64_t wat_len,
    int64_t var_names_len, int64_t spec_letters_len, int64_t eqn_names_len);

// ---- electrolyte chemistry ---------------------------------------------------------

// The chemistry section: per reaction its log equilibrium constant (nA + nC)
// and extent, per component its generation, per salt its fractions, moles,
// enthalpy and molar volume, and their equations. Reaction k's key at
// keys[k - 1]; coefficient of component j in reaction k at
// coef[(k - 1) * ncomp + j - 1].
extern "C" void nuv_chem_build(
    int64_t& neqn, int64_t& nnz, const int64_t& ncomp, const int64_t* comp_ids,
    const int64_t* thermo_rec, const int64_t& phase, const int64_t& nr, const int64_t& na,
    const int64_t& nb, const int64_t& nc, const int64_t* keys, const double* coef,
    const int64_t& opt35, const int64_t& opt32, const char* flash_name, char* var_names,
    int64_t* var_types, double* var_init, char* spec_letters, char* eqn_names, int64_t* nz_vars,
    int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& feed_enth, const int64_t& feed_mvol,
    const int64_t& feed_comp, int64_t flash_name_len, int64_t var_names_len,
    int64_t spec_letters_len, int64_t eqn_names_len);

// The chemistry formulations for phase codes 0 (vapour-liquid) and -1
// (liquid only); the same 55 arguments.
#define KEST_CHEM_FLASH_ARGS                                                                     \
  int64_t &neqn, int64_t &nnz, const int64_t &ncomp, const int64_t *comp_ids,                   \
      const int64_t *classes, const int64_t &nsolid, int64_t *thermo_rec, const int64_t &phase, \
      const int64_t &nr, const int64_t &na, const int64_t &nb, const int64_t &nc,               \
      const int64_t *keys, const double *coef, const int64_t &opt35,
#define KEST_CHEM_FLASH_TAIL                                                                     \
  char *var_names, int64_t *var_types, double *var_init, char *spec_letters, char *eqn_names,   \
      int64_t *nz_vars, int64_t *nz_eqns, const int64_t &feed_moles, const int64_t &feed_temp,  \
      const int64_t &feed_pres, const int64_t &feed_enth, const int64_t &feed_mvol,             \
      const int64_t &feed_comp, const int64_t &sol_frac, const int64_t &sol_moles,              \
      const int64_t &sol_enth, const int64_t &sol_mvol, const int64_t &in_mass,                 \
      const int64_t &in_volume, const int64_t &in_moles, const int64_t &in_temp,                \
      const int64_t &in_pres, const int64_t &in_enth, const int64_t &in_mvol,                   \
      const int64_t &in_comp
extern "C" void nuv_flash_build_vle_chem(
    KEST_CHEM_FLASH_ARGS const int64_t& mass_flag, const int64_t& vol_flag, const int64_t& opt32,
    const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn, const char* flash_name,
    const char* liq_buf, const char* vap_buf, KEST_CHEM_FLASH_TAIL, int64_t flash_name_len,
    int64_t liq_len, int64_t vap_len, int64_t var_names_len, int64_t spec_letters_len,
    int64_t eqn_names_len);
extern "C" void nuv_flash_build_l_chem(
    KEST_CHEM_FLASH_ARGS const int64_t& mass_flag, const int64_t& vol_flag, const int64_t& opt32,
    const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn, const char* flash_name,
    const char* liq_buf, const char* vap_buf, KEST_CHEM_FLASH_TAIL, int64_t flash_name_len,
    int64_t liq_len, int64_t vap_len, int64_t var_names_len, int64_t spec_letters_len,
    int64_t eqn_names_len);

// Liquid-liquid (56 arguments: the key component, option word 33, after the
// class codes) and vapour-liquid-liquid (58: also the water buffer, which
// names the second liquid).
extern "C" void nuv_flash_build_lle_chem(
    int64_t& neqn, int64_t& nnz, const int64_t& ncomp, const int64_t* comp_ids,
    const int64_t* classes, const int64_t& key, const int64_t& nsolid, int64_t* thermo_rec,
    const int64_t& phase, const int64_t& nr, const int64_t& na, const int64_t& nb,
    const int64_t& nc, const int64_t* keys, const double* coef, const int64_t& opt35,
    const int64_t& mass_flag, const int64_t& vol_flag, const int64_t& opt32, const int64_t& opt4,
    const int64_t& h_eqn, const int64_t& v_eqn, const char* flash_name, const char* liq_buf,
    const char* vap_buf, KEST_CHEM_FLASH_TAIL, int64_t flash_name_len, int64_t liq_len,
    int64_t vap_len, int64_t var_names_len, int64_t spec_letters_len, int64_t eqn_names_len);
extern "C" void nuv_flash_build_vlle_chem(
    int64_t& neqn, int64_t& nnz, const int64_t& ncomp, const int64_t* comp_ids,
    const int64_t* classes, const int64_t& key, const int64_t& nsolid, int64_t* thermo_rec,
    const int64_t& phase, const int64_t& nr, const int64_t& na, const int64_t& nb,
    const int64_t& nc, const int64_t* keys, const double* coef, const int64_t& opt35,
    const int64_t& mass_flag, const int64_t& vol_flag, const int64_t& opt32, const int64_t& opt4,
    const int64_t& h_eqn, const int64_t& v_eqn, const char* flash_name, const char* liq_buf,
    const char* vap_buf, const char* wat_buf, KEST_CHEM_FLASH_TAIL, int64_t flash_name_len,
    int64_t liq_len, int64_t vap_len, int64_t wat_len, int64_t var_names_len,
    int64_t spec_letters_len, int64_t eqn_names_len);

// Vapour only (33 arguments): the salts listed by the chemistry (nS and their
// components) join the vapour stream's balances.
extern "C" void nuv_flash_build_v_chem(
    int64_t& neqn, int64_t& nnz, const int64_t& ncomp, const int64_t* comp_ids,
    const int64_t* classes, const int64_t& nsalts, const int64_t* salt_comps,
    const int64_t& mass_flag, const int64_t& vol_flag, const int64_t& h_eqn, const int64_t& v_eqn,
    const char* flash_name, const char* liq_buf, const char* vap_buf, char* var_names,
    int64_t* var_types, double* var_init, char* spec_letters, char* eqn_names, int64_t* nz_vars,
    int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& feed_enth, const int64_t& feed_mvol,
    const int64_t& feed_comp, int64_t flash_name_len, int64_t liq_len, int64_t vap_len,
    int64_t var_names_len, int64_t spec_letters_len, int64_t eqn_names_len);

// ---- selection --------------------------------------------------------------------

namespace kest::flash {

// The formulations a flash can take; None adds no equilibrium section.
enum class Variant {
  None,
  Closed,
  ExtLiquidWater,     // extended: liquid with free water
  ExtVapLiq,          // extended: vapour-liquid or liquid-liquid
  ExtVapLiqWater,     // extended: vapour-liquid with free water
  ExtThreePhase,      // extended: vapour-liquid-liquid
  StdLiquidWater,     // open equations: liquid with free water
  StdVapLiq,          // open equations: vapour-liquid
  StdThreePhase,      // open equations: vapour-liquid-liquid
  ChemLiquid,
  ChemVapour,
  ChemVapLiq,
  ChemLiqLiq,
  ChemThreePhase,
};

// The formulation for a chemistry flag, option words 32 (extended) and 30
// (open equations), a phase code and the free-water component.
Variant select_variant(int64_t chem_flag, int64_t opt32, int64_t opt30, int64_t phase,
                       int64_t water_comp);

// Whether a formulation has three phases (phase code 3, any formulation but
// the closed one): its second liquid takes the free-water slot.
bool three_phase(Variant v);

// The component range of the thermodynamic option record for n components:
// first = max(1, word 13), last = min(n, word 14). Empty when they cross.
struct Range {
  int64_t first;
  int64_t last;
};
Range thermo_range(const int64_t* thermo_rec, int64_t n);

}  // namespace kest::flash

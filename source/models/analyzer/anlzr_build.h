// The analyzer's structure builder and its sub-model sections (assay and
// volatility, Reid vapour pressure, flash point, user properties): their
// namers, which the builder calls, and the initialisers of the three
// sections, which the analyzer's initialisation calls.
//
// All arguments by reference; fixed-width texts by their first character,
// their lengths last, by value, in the order of the texts.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

// The whole structure of an analyzer block: names, letters, types and ports
// at the positions of the host's layout, the equations and their non-zeroes,
// the embedded flash and the sections, and the self-check against the sizes
// in arguments 78-80. Texts: 1 directory (48), 2 model (32), 3 title (80),
// 4 component names (32), 5 name work (32), 17 units text (16), 39 and 43
// SUM and RATIO names (16), 77 name prefix (32), then the five name and
// letter arrays among 88-93.
extern "C" void nuv_anlzr_build(
    const char* dir, const char* model, const char* title, char* comp_names, char* name_work,
    const int64_t& nsubs, const int64_t& stream_class, const int64_t* sub_ncomp,
    const int64_t* comp_idx, const int64_t& nmax, int64_t* thermo_opts, const int64_t& phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t& chem_rec,
    const int64_t& comp_units, const char* comp_units_text, const int64_t& mass_flow_unit,
    const int64_t& vol_flow_unit, const int64_t& density_unit, const int64_t& hv_unit,
    const int64_t& volat_type, const int64_t* spgr_sw, const int64_t* api_sw,
    const int64_t* density_sw, const int64_t* hhv_sw, const int64_t* lhv_sw,
    const int64_t* volat_sw, const int64_t* rvp_sw, const int64_t& rvp_ncomp,
    const int64_t* rvp_list_a, const int64_t* rvp_list_b, const int64_t& nair,
    const int64_t* flashpt_sw, const int64_t* flashpt_class, const int64_t& nsum,
    const int64_t* sum_ptr, const int64_t* sum_comps, const char* sum_names,
    const int64_t& nratio, const int64_t* ratio_ptr, const int64_t* ratio_comps,
    const char* ratio_names, const int64_t* tbp_sw, const int64_t* d2887_sw,
    const int64_t* d86_sw, const int64_t* d1160_sw, const int64_t& tbp_unit,
    const int64_t& d2887_unit, const int64_t& d86_unit, const int64_t& d1160_unit,
    const int64_t& rvp_unit, const int64_t& water_idx, const double* tbp_cuts,
    const int64_t& tbp_ncut, const double* d2887_cuts, const int64_t& d2887_ncut,
    const double* d86_cuts, const int64_t& d86_ncut, const double* d1160_cuts,
    const int64_t& d1160_ncut, const int64_t* visc_sw, const int64_t* visc_units,
    const int64_t* surf_sw, const int64_t* surf_units, const int64_t* tcond_sw,
    const int64_t* tcond_units, const int64_t& nupp, const int64_t* upp_ids,
    const int64_t* upp_pairs_a, const int64_t* upp_pairs_b, const int64_t* upp_list_d,
    const int64_t* upp_work_a, const int64_t* upp_work_b, const int64_t* upp_list_e,
    const int64_t* options, const char* name_prefix, const int64_t& nvar, const int64_t& neqn,
    const int64_t& nnz, double* init, double* lower, double* upper, double* aux, double* scales,
    int64_t* nz_vars, int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters,
    char* spec_letters, int64_t* port_codes, char* spec_quals, int64_t* var_types,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, int64_t dir_len,
    int64_t model_len, int64_t title_len, int64_t comp_names_len, int64_t name_work_len,
    int64_t units_text_len, int64_t sum_names_len, int64_t ratio_names_len,
    int64_t name_prefix_len, int64_t var_names_len, int64_t eqn_names_len,
    int64_t class_letters_len, int64_t spec_letters_len, int64_t spec_quals_len);

// The assay section of one basis: cut-point temperatures (TBP, D86, D1160,
// D2887 in this order) and the volatility pair. The position is the first
// variable's and comes back as the section's last.
extern "C" void nuv_anlzr_build_assay(
    const int64_t* sub_ncomp, const int64_t* comp_idx, const char* comp_names,
    const int64_t& tbp_sw, const int64_t& tbp_unit, const int64_t& tbp_ncut,
    const double* tbp_cuts, const int64_t& d2887_sw, const int64_t& d2887_unit,
    const int64_t& d2887_ncut, const double* d2887_cuts, const int64_t& d86_sw,
    const int64_t& d86_unit, const int64_t& d86_ncut, const double* d86_cuts,
    const int64_t& d1160_sw, const int64_t& d1160_unit, const int64_t& d1160_ncut,
    const double* d1160_cuts, const int64_t& volat_sw, const int64_t& volat_type,
    int64_t& position, int64_t& neqn, const int64_t& nvar_block, const int64_t& neqn_block,
    const char* label, char* var_names, char* eqn_names, char* spec_letters,
    int64_t* port_codes, char* spec_quals, int64_t* var_types, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t comp_names_len, int64_t label_len,
    int64_t var_names_len, int64_t eqn_names_len, int64_t spec_letters_len,
    int64_t spec_quals_len);

// The Reid vapour pressure section of one basis: its own variables, the test
// cell's fractions and the cell's flash; the position comes back as the first
// one after the section, the internal-stream counter advanced.
extern "C" void nuv_anlzr_build_rvp(
    char* name_work, const int64_t& rvp_ncomp, const int64_t* rvp_list_a,
    const int64_t* rvp_list_b, const int64_t& nair, const int64_t& free_water,
    int64_t& position, int64_t& neqn, int64_t& stream_counter, const int64_t& nvar_block,
    const int64_t& neqn_block, const char* label, char* var_names, char* eqn_names,
    char* spec_letters, int64_t* port_codes, char* spec_quals, int64_t* var_types,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, int64_t name_work_len,
    int64_t label_len, int64_t var_names_len, int64_t eqn_names_len, int64_t spec_letters_len,
    int64_t spec_quals_len);

// The flash-point section of one basis; the position comes back as the
// section's last.
extern "C" void nuv_anlzr_build_flshpt(
    char* comp_names, const int64_t* sub_ncomp, const int64_t* comp_idx, const int64_t& method,
    const int64_t* flashpt_class, int64_t& position, int64_t& neqn, const int64_t& nvar_block,
    const int64_t& neqn_block, const char* label, char* var_names, char* eqn_names,
    char* spec_letters, int64_t* var_types, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& errors, int64_t comp_names_len, int64_t label_len, int64_t var_names_len,
    int64_t eqn_names_len, int64_t spec_letters_len);

// The user-property outputs: one variable and one equation per evaluation the
// user-property library defines, with their non-zeroes.
extern "C" void nuv_anlzr_build_upp(
    const int64_t& nupp, const int64_t* upp_ids, const int64_t* upp_pairs_a,
    const int64_t* upp_pairs_b, const int64_t* upp_list_d, const int64_t* upp_work_a,
    const int64_t* upp_work_b, const int64_t* upp_list_e, const int64_t& phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t& chem_rec,
    const int64_t& nsubs, const int64_t& stream_class, const int64_t* sub_ncomp,
    const int64_t* comp_idx, const int64_t& nmax, const int64_t* options,
    const int64_t& comp_units, int64_t& neqn, int64_t& nnz, int64_t* nz_vars, int64_t* nz_eqns,
    char* var_names, char* eqn_names, char* spec_letters, int64_t* var_types,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, int64_t var_names_len,
    int64_t eqn_names_len, int64_t spec_letters_len);

// Starting values of one Reid vapour pressure section (the cell's own values,
// its composition and its flash); words 2, 14 and 29 of the thermodynamic
// record are put back on every path.
KEST_EXPORT void NUV_RVPINI(const int64_t& nvar, double* x, const int64_t& p,
                            const int64_t& feed, int64_t* thermo_opts, const int64_t& phase,
                            const int64_t& free_water, const int64_t& m, const int64_t* comp_idx,
                            const int64_t& rvp_unit, const int64_t& rvp_ncomp,
                            const int64_t* rvp_list_a, const int64_t* rvp_list_b,
                            const int64_t& nair, const double* air_frac, const int64_t* options,
                            const int64_t& std_unit, const int64_t& err_unit, int64_t& errors);

// Starting values of one flash-point section.
KEST_EXPORT void NUV_FLSHPTINI(const int64_t& nvar, double* x, const int64_t& p,
                               const int64_t& temp_guess, const int64_t& feed, const int64_t& n,
                               const int64_t* comp_idx, const double* comp_mw,
                               int64_t* thermo_opts, const int64_t& method,
                               const int64_t* flashpt_class, const int64_t& std_unit,
                               const int64_t& err_unit, int64_t& errors);

// Starting values of one assay section: the cut-point temperatures of each
// curve switched on, in the curve's unit, and the volatility pair. Arguments
// 34-47 and 49 are the assay options and work areas handed to SARQ_TBP.
KEST_EXPORT void NUV_ASSAYINI(
    const int64_t& nvar, double* x, const int64_t& p, const int64_t& feed, const int64_t& n,
    const int64_t* comp_idx, const int64_t* comp_order, const double* comp_mw,
    const double* comp_sg, const double* comp_nbp, const int64_t& water_idx,
    const int64_t& tbp_sw, const int64_t& tbp_unit, const double* tbp_cuts,
    const int64_t& tbp_ncut, const int64_t& d2887_sw, const int64_t& d2887_unit,
    const double* d2887_cuts, const int64_t& d2887_ncut, const int64_t& d86_sw,
    const int64_t& d86_unit, const double* d86_cuts, const int64_t& d86_ncut,
    const int64_t& d86_method, const int64_t& d86_cracking, const int64_t& d1160_sw,
    const int64_t& d1160_unit, const double* d1160_cuts, const int64_t& d1160_ncut,
    const int64_t& assay_opt, const int64_t& volat_sw, const int64_t& volat_type, double* temps,
    const void* a34, const void* a35, const void* a36, const void* a37, const void* a38,
    const void* a39, const void* a40, const void* a41, const void* a42, const void* a43,
    const void* a44, const void* a45, const void* a46, const void* a47, const void* a48,
    const void* a49, const int64_t& std_unit, const int64_t& err_unit, int64_t& errors);

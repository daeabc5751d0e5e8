// The curve-based compressor: creation by host code, structure builder with
// its path sections, model routine and destruction.
//
// Every argument by reference; fixed-width texts by their first character,
// their lengths last, by value (texts are read at their fixed widths).
#pragma once
#include <cstdint>

namespace kest::compr {
constexpr int64_t kRecordWords = 101;
constexpr int64_t kModelNumber = 7;
constexpr int64_t kThermoWords = 75;
constexpr int64_t kNameWidth = 32;
constexpr int64_t kCurveWords = 8;
}  // namespace kest::compr

// The arguments every path section shares after its own leading values: the
// state type table is not part of it (the sections that take one place it
// before this tail).
#define KEST_COMPR_SECTION_TAIL                                                                  \
  char *abbr, char *state_names, [[maybe_unused]] char *eqn_state_names, const char *bpre, const int64_t &blen,    \
      const char *ipre, const int64_t &ilen, const char *opre, const int64_t &olen, double *init, \
      [[maybe_unused]] double *lower, [[maybe_unused]] double *upper, [[maybe_unused]] double *aux, [[maybe_unused]] double *scales, char *var_names,                 \
      char *eqn_names, [[maybe_unused]] char *class_letters, char *spec_letters, int64_t *port_codes,              \
      [[maybe_unused]] char *quals, int64_t *var_types, int64_t &neqn, int64_t &nnz, int64_t *nz_vars,             \
      int64_t *nz_eqns, [[maybe_unused]] const int64_t &abbr_width, int64_t, int64_t, int64_t, int64_t, int64_t,  \
      int64_t, int64_t, int64_t, int64_t, int64_t

#define KEST_COMPR_SECTION_HEAD                                                              \
  const int64_t &nc, const int64_t *ids, const int64_t &NC, int64_t *thermo,                  \
      const int64_t *options, const int64_t &phase, const int64_t &water, const int64_t &chem, \
      const int64_t &chem_rec

// The structure: presets, the host's positions, the inlet mixer, the
// compressor's variables and equations, the outlet flash, the path sections,
// the name fix and the count check (a difference lists the structure, boxes
// it on the error channel and adds 1 to `errors`).
extern "C" void nuv_compr_build(
    const char* name, const int64_t& stage, const int64_t& a, const int64_t& b, const int64_t& c,
    const int64_t& d, const int64_t& nc, char* abbr, const int64_t* ids, const int64_t& NC,
    const int64_t& s1, const int64_t& s2, const int64_t& s3, const int64_t& s4,
    const int64_t& s5, const int64_t* head, const int64_t* eff, const int64_t* surge,
    const int64_t* ploss, const int64_t* curve_numbers, const int64_t* mix1,
    const int64_t* mix2, int64_t* thermo, const int64_t* options, const int64_t& phase,
    const int64_t& water, const int64_t& chem, const int64_t& chem_rec, const char* inlet_name,
    const char* outlet_names, const int64_t& outlet_count, const char* work_names,
    char* work_outlet_name, int64_t& vs, int64_t& es, int64_t& zs, const int64_t& nv,
    const int64_t& ne, const int64_t& nz, double* init, double* lower, double* upper,
    double* aux, double* scales, int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
    char* eqn_names, char* class_letters, char* spec_letters, int64_t* port_codes,
    char* quals, int64_t* var_types, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& errors, int64_t name_len, int64_t abbr_len, int64_t inlet_len, int64_t outlet_len,
    int64_t work_len, int64_t work_outlet_len, int64_t var_names_len, int64_t class_len,
    int64_t spec_len, int64_t ports_len, int64_t quals_len);

extern "C" void nuv_compr_build_design(KEST_COMPR_SECTION_HEAD, const int64_t* types,
                                       KEST_COMPR_SECTION_TAIL);
extern "C" void nuv_compr_build_isen(KEST_COMPR_SECTION_HEAD, const int64_t& option_b,
                                     const int64_t* types, KEST_COMPR_SECTION_TAIL);
extern "C" void nuv_compr_build_poly(KEST_COMPR_SECTION_HEAD, const int64_t& option_a,
                                     const int64_t& option_c, KEST_COMPR_SECTION_TAIL);
extern "C" void nuv_compr_build_pseudo(KEST_COMPR_SECTION_HEAD, const int64_t& option_a,
                                       const int64_t* types, KEST_COMPR_SECTION_TAIL);
extern "C" void nuv_compr_build_zavg(const int64_t& nc, const int64_t* ids, const int64_t& NC,
                                     const int64_t& option_d, int64_t* thermo,
                                     const int64_t* options, const int64_t& phase,
                                     const int64_t& water, const int64_t& chem,
                                     const int64_t& chem_rec, const int64_t* types,
                                     KEST_COMPR_SECTION_TAIL);

// One per-phase property section on an embedded flash entry: a group of m
// variables per phase and chemistry species and the mixture variable that
// combines them ("CPRR": CP and CV, m = 2; "CPRA": CP; any other keyword: one
// variable of that name). `nvar` comes back as the mixture's position.
extern "C" void nuv_compr_build_cpratio(
    const int64_t& entry_start, int64_t& nvar, int64_t& neqn, int64_t& nnz, const int64_t& nc,
    const int64_t* options, const char* keyword, const int64_t& phase, const int64_t& water,
    const int64_t& chem, const int64_t& chem_rec, const int64_t& x1, const int64_t& x2,
    const int64_t& x3, const int64_t& x4, const int64_t& x5, const int64_t& x6,
    const int64_t& x7, const int64_t& x8, const char* names, const char* prefix,
    const int64_t& prefix_len, char* var_names, char* spec_letters, int64_t* var_types,
    char* eqn_names, int64_t* nz_vars, int64_t* nz_eqns, const int64_t& moles,
    const int64_t& temp, const int64_t& pres, int64_t keyword_len, int64_t names_len,
    int64_t prefix_text_len, int64_t var_names_len, int64_t spec_len, int64_t eqn_names_len);

// Releases the handed-over handles, the compressor's arrays and the record;
// nothing for block 0.
extern "C" void nuv_compr_destroy(int64_t& block);

// Residuals (mode 2) and Jacobian (mode 7) through the host; every other
// mode calls nothing. A failed evaluation sets the mode to -1 and the error
// flag to 1.
extern "C" void nuv_compr_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error);

// The pump family: creation by host code, structure builder, model routine
// and destruction.
//
// Every argument by reference; fixed-width texts by their first character,
// their lengths last, by value, in the order of the texts (they are read at
// their fixed widths whatever length comes with them).
#pragma once
#include <cstdint>

namespace kest::pump {

constexpr int64_t kRecordWords = 125;
constexpr int64_t kModelNumber = 13;
constexpr int64_t kThermoWords = 75;
constexpr int64_t kOptionWords = 100;
constexpr int64_t kNameWidth = 32;

}  // namespace kest::pump

// The pump's structure into the record arrays handed over, sized for the
// expected counts (nothing is written past them). Option word 30 = 0 builds
// the closed formulation, anything else the open one. `abbr` is a work list
// of NC names of 32 characters. Word 2 of `thermo` is 4 while the
// bubble-point flash is built and restored afterwards. A count that differs
// from the expected one lists the structure and boxes the difference on the
// error channel and adds 1 to `errors`.
extern "C" void nuv_pump_build(
    const int64_t& nss, const int64_t& strm_class, char* abbr, const int64_t* ncomp,
    const int64_t* comp_ids, const int64_t* mix_counts, const int64_t* mix_ids,
    const int64_t& nc, int64_t* thermo, const int64_t& phase, const int64_t& free_water,
    const int64_t& chem_flag, const int64_t& chem_rec, const int64_t& a24, const int64_t& setting,
    const int64_t& a26, const int64_t& a27, const int64_t& a43, const int64_t& a45,
    const int64_t& eff_basis, const int64_t& eff_form, const int64_t& head_basis,
    const int64_t& head_form, const int64_t& npsh_switch, const int64_t& bp_phase,
    const int64_t& bp_water, const int64_t& npshr_basis, const int64_t& npshr_form,
    const double& suction_area, const double& static_head, const int64_t& ref_switch,
    const int64_t& speed_switch, const char* inlet_names, const char* outlet_names,
    const int64_t& outlet_count, const char* work_names, const char* work_outlet_name,
    const int64_t* options, const int64_t& nvar, const int64_t& neqn, const int64_t& nnz,
    double* init, double* lower, double* upper, double* aux, double* scales, int64_t* nz_vars,
    int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters, char* spec_letters,
    int64_t* port_codes, char* spec_quals, int64_t* var_types, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t abbr_len, int64_t inlet_names_len,
    int64_t outlet_names_len, int64_t work_names_len, int64_t work_outlet_len,
    int64_t var_names_len, int64_t eqn_names_len, int64_t class_len, int64_t spec_len,
    int64_t qual_len);

// Releases the handed-over handles, the pump's arrays and the record; nothing
// for block 0.
extern "C" void nuv_pump_destroy(int64_t& block);

// Residuals (mode 2) and Jacobian (mode 7) through the host; every other mode
// calls nothing. A failed evaluation sets the mode to -1 and the error flag to
// 1.
extern "C" void nuv_pump_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                             double* values, double* residuals, double* jacobian,
                             int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                             int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                             int64_t& mode, int64_t* error);

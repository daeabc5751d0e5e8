// The equilibrium-reactor family: creation by host code (no configuration
// file, no type keyword), structure builder, model routine and release.
//
// Every argument is passed by reference; fixed-width texts come by their
// first character, their lengths last, by value, in the order of the texts.
// Logical items are 64-bit integers (the lowest bit decides).
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::requil {

constexpr int64_t kRecordWords = 90;
constexpr int64_t kModelNumber = 29;
constexpr int64_t kThermoWords = 75;

// The model zone of the block record (word 74 is not used).
enum Zone : int {
  kNss = 63, kClass = 64, kCounts = 65, kLists = 66, kThermo = 67, kPhase = 68,
  kPhaseOption = 69, kChemFlag = 70, kChemRec = 71, kSwitch1 = 72, kSwitch2 = 73,
  kIntOption = 75, kVolumeOption = 76, kReal1 = 77, kReal2 = 78, kReal3 = 79,
  kShortText = 80, kLongText = 81, kNrc = 82, kNumbers = 83, kFlags = 84, kCoefs = 85,
  kInletCounts = 86, kInletLists = 87, kInlets = 88, kCapacity = 89,
};

}  // namespace kest::requil

// Lays out the block's variables, equations and non-zeroes into the record
// arrays handed over (sized for nvar, neqn, nnz; nothing is written past
// them); a failed self-check adds to `errors`.
extern "C" void nuv_requil_build(
    const char* model, const int64_t& nss, const int64_t& strm_class, char* comp_names,
    const int64_t* counts, const int64_t* lists, const int64_t& max_comp,
    const int64_t* inlet_counts, const int64_t* inlet_lists, int64_t* thermo,
    const int64_t& phase, const int64_t& phase_option, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& int_option, const int64_t& volume_option,
    const int64_t* options, const char* inlet_names, const char* outlet_names,
    const char* heat_in_names, const char* heat_out_name, const int64_t& nrc,
    const int64_t* numbers, const int64_t* flags, const double* coefs, const int64_t& nvar,
    const int64_t& neqn, const int64_t& nnz, double* init, double* lower, double* upper,
    double* aux, double* scales, int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
    char* eqn_names, char* class_letters, char* spec_letters, int64_t* port_codes,
    char* spec_quals, int64_t* var_types, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& errors, int64_t model_len, int64_t comp_names_len, int64_t inlet_len,
    int64_t outlet_len, int64_t heat_in_len, int64_t heat_out_len, int64_t, int64_t, int64_t,
    int64_t, int64_t);

extern "C" void nuv_requil_destroy(int64_t& block);
extern "C" void nuv_requil_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                               double* values, double* residuals, double* jacobian,
                               int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                               int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                               int64_t& mode, int64_t* error);

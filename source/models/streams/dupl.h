// The stream duplicator: one inlet stream (material, heat or work) copied
// onto several outlets, each optionally scaled by a factor. Host code creates
// it through NUV_DUPL_BASE_CREATE; it has no configuration file.
//
// Every argument by reference; fixed-width texts by their first character,
// their lengths last, by value, in the order of the texts.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::dupl {

constexpr int64_t kRecordWords = 75;
constexpr int64_t kModelNumber = 2;
constexpr int64_t kVectorWords = 5;
constexpr int64_t kNameWidth = 42;

enum Zone : int {
  kNsub = 63, kSubset = 64, kOutlets = 65, kCounts = 66, kIds = 67, kMassFactor = 68,
  kVolumeFactor = 69, kMassUnit = 70, kVolumeUnit = 71, kGeneralText = 72, kLimit = 73,
  kVector = 74,
};

}  // namespace kest::dupl

KEST_EXPORT void NUV_DUPL_BASE_CREATE(
    const int64_t& words, const int64_t& nsub, const int64_t& subset, const int64_t& outlets,
    const char* comp_names, const int64_t* counts, const int64_t* ids, const int64_t& limit,
    const int64_t& mass_unit, const int64_t& volume_unit, const double& mass_factor,
    const double& volume_factor, const char* block_name, const char* directory,
    const char* title, const char* general_text, const int64_t* options, const int64_t* vector,
    const char* inlet_name, const char* outlet_names, int64_t& block, int64_t comp_names_len,
    int64_t block_name_len, int64_t directory_len, int64_t title_len, int64_t general_len,
    int64_t inlet_name_len, int64_t outlet_names_len);

// Builds a new duplicator's structure into the record arrays handed over
// (sized for nvar, neqn and nnz; nothing written past them). `comp_names`
// (limit names of 32 characters) is the work list the abbreviations are
// written into. A failed self-check adds to `errors`.
extern "C" void nuv_dupl_build(
    const char* directory, const char* block_name, const char* text80, char* comp_names,
    const int64_t& nsub, const int64_t& subset, const int64_t& outlets, const int64_t* counts,
    const int64_t* ids, const int64_t& limit, const int64_t& mass_unit,
    const int64_t& volume_unit, const int64_t* options, const int64_t* vector,
    const char* inlet_name, const char* outlet_names, const int64_t& nvar, const int64_t& neqn,
    const int64_t& nnz, double* init, double* lower, double* upper, double* aux,
    int64_t* nz_vars, int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters,
    char* spec_letters, int64_t* port_codes, char* spec_quals, int64_t* var_types,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, int64_t directory_len,
    int64_t block_name_len, int64_t text80_len, int64_t comp_names_len, int64_t inlet_name_len,
    int64_t outlet_names_len, int64_t var_names_len, int64_t eqn_names_len,
    int64_t class_letters_len, int64_t spec_letters_len, int64_t spec_quals_len);

// Residuals (mode 2) and Jacobian (7) through the host; a failed evaluation
// sets the mode to -1 and the error flag to 1. Other modes call nothing.
extern "C" void nuv_dupl_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                             double* values, double* residuals, double* jacobian,
                             int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                             int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                             int64_t& mode, int64_t* error);
// Status 1 without a value array, else 0; no values are written.
extern "C" void nuv_dupl_init(int64_t& block, int64_t& mode, int64_t& status);
extern "C" void nuv_dupl_destroy(int64_t& block);

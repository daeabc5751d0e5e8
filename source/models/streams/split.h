// The splitter family: configuration reader, structure builder, creation,
// destruction, model routine and initial values.
//
// The family routines take every argument by reference; fixed-width texts come
// by their first character, their lengths last, by value, in the order of the
// texts.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::split {

constexpr int64_t kRecordWords = 91;
constexpr int64_t kModelNumber = 2;
constexpr int64_t kThermoWords = 75;
constexpr int64_t kOptionWords = 100;
constexpr int64_t kVectorWords = 5;

// Model-zone words of the splitter record.
enum Zone : int {
  kNsub = 63, kSubset = 64, kOutlets = 65, kCounts = 66, kIds = 67, kThermo = 68, kText80 = 69,
  kMassFactor = 70, kVolumeFactor = 71, kMassUnit = 72, kVolumeUnit = 73, kGeneralText = 74,
  kVector = 75, kSpecCodes = 76, kKeyNumbers = 77, kKeyGroups = 78, kMemberCounts = 79,
  kStarts = 80, kMemberData = 81, kMembers = 82, kMixCounts = 83, kMixIds = 84, kRanks = 85,
  kOrder = 86, kLimit = 87, kMixInlets = 88, kGroupCount = 89, kMemberCount = 90,
};

}  // namespace kest::split

// One reader call over <directory><model>.CFG (pass 1: model type and the
// component names only). Every argument by reference; the caller tests
// `errors`. The name list holds `limit` names of 32 characters.
extern "C" void nuv_split_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass,
    int64_t& outlets, char* names, int64_t& ncomp, int64_t* ids, const int64_t& limit,
    int64_t& mass_unit, int64_t& volume_unit, double& mass_factor, double& volume_factor,
    int64_t* vector, char* general_text, int64_t* options, const int64_t& option_words,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, int64_t directory_len,
    int64_t model_len, int64_t title_len, int64_t names_len, int64_t general_len);

// Builds a new splitter's structure into the record arrays handed over (sized
// for nvar variables, neqn equations and nnz non-zeroes; nothing is written
// past them). `comp_names` (limit names of 32 characters) is the work list the
// component abbreviations are written into. A failed self-check adds to
// `errors`. Arguments 1-3, 14, 25, 32 and 46 are not read.
extern "C" void nuv_split_build(
    const char* directory, const char* block_name, const char* text80, char* comp_names,
    const int64_t& nsub, const int64_t& subset, const int64_t& outlets, const int64_t* counts,
    const int64_t* ids, const int64_t* mix_counts, const int64_t* mix_ids, const int64_t& limit,
    int64_t* thermo, const int64_t& mass_unit, const int64_t& volume_unit,
    const int64_t* options, const int64_t* vector, const char* inlet_names,
    const char* outlet_names, const int64_t* spec_codes, const int64_t* key_numbers,
    const int64_t* key_groups, const int64_t* member_counts, const int64_t* starts,
    const int64_t* member_data, const int64_t* members, const int64_t* ranks,
    const int64_t* order, const int64_t& nvar, const int64_t& neqn, const int64_t& nnz,
    double* init, double* lower, double* upper, double* aux, double* scales, int64_t* nz_vars,
    int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters, char* spec_letters,
    int64_t* port_codes, char* spec_quals, int64_t* var_types, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t directory_len, int64_t block_name_len,
    int64_t text80_len, int64_t comp_names_len, int64_t inlet_names_len,
    int64_t outlet_names_len, int64_t var_names_len, int64_t eqn_names_len,
    int64_t class_letters_len, int64_t spec_letters_len, int64_t spec_quals_len);

// Creation from <model>.CFG (the create routine of the registration group);
// block 0 on any failure. `value` is not read.
extern "C" void nuv_split_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                     int64_t dir_len, int64_t model_len);
// Releases the splitter's arrays, what it was handed, and the record; nothing
// for block 0.
extern "C" void nuv_split_destroy(int64_t& block);
// Residuals (mode 2), Jacobian (7) and report (5) through the host; a failed
// residual or Jacobian evaluation sets the mode to -1 and the error flag to 1.
extern "C" void nuv_split_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error);
// Starting values of the outlets from the inlet (one-substream material
// splitters without mixer section, TRUE inlet or split variables;
// nothing for any other layout). Status 1 without a value array.
extern "C" void nuv_split_init(int64_t& block, int64_t& mode, int64_t& status);

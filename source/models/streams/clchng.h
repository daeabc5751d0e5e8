// The stream-class change connector: one inlet stream joined to one outlet
// stream of another structure (other substreams or components, or a heat or
// work stream on either side). Made by host code only.
//
// The family routines take every argument by reference; fixed-width texts come
// by their first character, their lengths last, by value.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::clchng {
constexpr int64_t kRecordWords = 76;
constexpr int64_t kModelNumber = 32;
constexpr int64_t kThermoWords = 75;
constexpr int64_t kNameWidth = 32;
}  // namespace kest::clchng

// Creation by host code: 20 arguments by reference (the stream names 17 and
// 18 are 32 characters, without lengths), the block name's length last. The
// two substream sets (3 and 8) are the block's from the call on and released
// on every failing path; the host list (16) stays the caller's. Block 0 on
// any failure.
KEST_EXPORT void NUV_CLCHNG_BASE_CREATE(
    const int64_t& words, const int64_t& in_nsub, const int64_t& in_set, const int64_t* in_counts,
    const int64_t* in_ids, const int64_t& in_limit, const int64_t& out_nsub,
    const int64_t& out_set, const int64_t* out_counts, const int64_t* out_ids,
    const int64_t& out_limit, const char* name, const int64_t* classes, const int64_t* options,
    const int64_t* thermo, const int64_t& host_list, const char* in_name, const char* out_name,
    int64_t& block, int64_t name_len);

// Lays out the connector's variables, equations and non-zeroes into the
// record arrays handed over (sized for nvar, neq and nnz; nothing is written
// past them) and checks its counts; a failed check adds 1 to `errors`.
extern "C" void nuv_clchng_build(
    const int64_t* classes, const int64_t& in_nsub, const int64_t& in_set,
    const int64_t* in_counts, const int64_t* in_ids, const int64_t& in_limit,
    const int64_t& out_nsub, const int64_t& out_set, const int64_t* out_counts,
    const int64_t* out_ids, const int64_t& out_limit, const int64_t* options,
    const char* in_name, const char* out_name, const int64_t& nvar, const int64_t& neq,
    const int64_t& nnz, double* init, double* lower, double* upper, double* aux, double* scales,
    int64_t* nz_vars, int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters,
    char* spec_letters, int64_t* port_codes, char* spec_quals, int64_t* var_types,
    const int64_t& report_unit, const int64_t& message_unit, int64_t& errors,
    int64_t in_name_len, int64_t out_name_len, int64_t var_names_len, int64_t eqn_names_len,
    int64_t class_letters_len, int64_t spec_letters_len, int64_t spec_quals_len);

// Residuals (mode 2) and Jacobian (mode 7) through the host; a failed
// Jacobian sets the mode to -1 and the error flag to 1.
extern "C" void nuv_clchng_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                               double* values, double* residuals, double* jacobian,
                               int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                               int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                               int64_t& mode, int64_t* error);
// Releases the copies, the two substream sets and the record; nothing for
// block 0. The counts, limits and the host list are not released.
extern "C" void nuv_clchng_destroy(int64_t& block);

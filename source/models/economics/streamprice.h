// The stream-price block: a cost on each of a list of flowsheet streams,
// with the molar flow and, by the stream's price basis (1 mole, 2 mass, 3
// volume, 4 standard volume), a price and the variables that turn the molar
// flow into that basis. Host code creates it through
// NUV_STREAMPRICE_BASE_CREATE; the host's stream-price routines evaluate it.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::streamprice {

constexpr int64_t kMinRecordWords = 69;
constexpr int64_t kModelNumber = 31;

// The model zone of the record.
enum Zone : int {
  kStreamCount = 64,       // N
  kBases = 65,             // integers (N): price basis codes
  kStreamIds = 66,         // integers (N): host stream identifiers
  kComponentCounts = 67,   // integers (N)
  kComponentNumbers = 68,  // integers (N x NCOMP): (i, j) at (j - 1) N + i
};

}  // namespace kest::streamprice

// Creation by host code (fourteen arguments, then the lengths of the block
// name, directory, title and 8-character text, which are not read). Block
// index 0 when no block was made: also for N below 0 or a component count
// below 0 or above the host's component count.
KEST_EXPORT void NUV_STREAMPRICE_BASE_CREATE(
    const int64_t& record_words, const int64_t& n, const char* name, const char* directory,
    const char* title, const char* text, const int64_t* options, const int64_t& unused,
    int64_t& block, const double& value, const int64_t* bases, const int64_t* stream_ids,
    const int64_t* component_counts, const int64_t* component_numbers, int64_t name_len,
    int64_t dir_len, int64_t title_len, int64_t text_len);

// Builds the structure into the arrays handed over, sized for nvar, neq and
// nnz (nothing written past them); a count that differs: the mismatch box on
// the error unit and errors + 1.
extern "C" void nuv_streamprice_build(
    const int64_t& record_words, const int64_t* bases, const int64_t& n, const int64_t& nvar,
    const int64_t& neq, const int64_t& nnz, double* values, double* lower, double* upper,
    double* aux, int64_t* nz_vars, int64_t* nz_eqns, int64_t* port_codes, int64_t* var_types,
    char* var_names, char* eqn_names, char* class_letters, char* spec_letters, char* spec_quals,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, const char* name,
    const char* directory, const char* title, const char* text, const int64_t* options,
    const int64_t& block, const double& value, const int64_t* stream_ids,
    const int64_t* component_counts, const int64_t* component_numbers, int64_t var_names_len,
    int64_t eqn_names_len, int64_t class_len, int64_t spec_len, int64_t qual_len,
    int64_t name_len, int64_t dir_len, int64_t title_len, int64_t text_len);

// Residuals (mode 2) and Jacobian (7) through the host; a failure sets the
// error flag to 1 and the mode to -1. Other modes do nothing.
extern "C" void nuv_streamprice_mdl(int64_t& block, int64_t& nvar, int64_t& neq, int64_t& nnz,
                                    double* x, double* f, double* bj, int64_t* row_ptr,
                                    int64_t* columns, int64_t& ngroups, int64_t* groups,
                                    double* work, int64_t& work_size, int64_t* iflag,
                                    int64_t& mode, int64_t* error);
// Status 1 without a value base, else 0; nothing written.
extern "C" void nuv_streamprice_init(int64_t& block, int64_t& mode, int64_t& status);
// The four arrays, then the record; nothing for block 0.
extern "C" void nuv_streamprice_destroy(int64_t& block);

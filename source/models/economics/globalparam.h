// The global-parameter block: the host's global parameters as block
// variables, one PARAMETER_<n> per parameter, for other blocks to connect
// to. Variables only: no equations, non-zeroes, ports or evaluation. Host
// code creates it through NUV_GLOBALPARAM_BASE_CREATE.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::globalparam {

constexpr int64_t kMinRecordWords = 65;
constexpr int64_t kModelNumber = 33;
constexpr int kParameterCount = 64;  // zone word: the count the creation was given

}  // namespace kest::globalparam

// Creation by host code (ten arguments, then the lengths of the block name,
// directory, title and 8-character text, which are not read). Block index 0
// when no block was made.
KEST_EXPORT void NUV_GLOBALPARAM_BASE_CREATE(const int64_t& record_words, const char* name,
                                             const char* directory, const char* title,
                                             const char* text, const int64_t* options,
                                             const int64_t& unused, int64_t& block,
                                             const double& value, const int64_t& count,
                                             int64_t name_len, int64_t dir_len,
                                             int64_t title_len, int64_t text_len);

// Presets and names the nvar variables from the host's parameter table; the
// equation arrays, initial values and the trailing texts are not read. A
// table the host cannot locate with variables to name: errors + 1.
extern "C" void nuv_globalparam_build(
    const int64_t& record_words, const int64_t& count, const int64_t& nvar, const int64_t& neq,
    const int64_t& nnz, double* values, double* lower, double* upper, double* aux,
    int64_t* nz_vars, int64_t* nz_eqns, int64_t* port_codes, int64_t* var_types, char* var_names,
    char* eqn_names, char* class_letters, char* spec_letters, char* spec_quals,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, const char* name,
    const char* directory, const char* title, const char* text, const int64_t* options,
    const int64_t& block, const double& value, int64_t var_names_len, int64_t eqn_names_len,
    int64_t class_len, int64_t spec_len, int64_t qual_len, int64_t name_len, int64_t dir_len,
    int64_t title_len, int64_t text_len);

// Every mode: the names fetched, then the error flag 0; nothing evaluated.
extern "C" void nuv_globalparam_mdl(int64_t& block, int64_t& nvar, int64_t& neq, int64_t& nnz,
                                    double* x, double* f, double* bj, int64_t* row_ptr,
                                    int64_t* columns, int64_t& ngroups, int64_t* groups,
                                    double* work, int64_t& work_size, int64_t* iflag,
                                    int64_t& mode, int64_t* error);
// Status 1 without a value base, else 0; nothing written.
extern "C" void nuv_globalparam_init(int64_t& block, int64_t& mode, int64_t& status);
// The record alone (the family keeps no arrays); nothing for block 0.
extern "C" void nuv_globalparam_destroy(int64_t& block);

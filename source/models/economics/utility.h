// The utility block: one utility of the flowsheet and its consumers, with
// per consumer the duty drawn, the usage it causes and its cost, the usage
// and cost totals, the utility's heating value and its two prices, and
// optionally the carbon dioxide each consumer emits, with an emission factor
// that is given or computed from the utility's composition. Host code
// creates it through NUV_UTILITY_BASE_CREATE; the host's utility routines
// evaluate it. It has no report, no ports and no initial values.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::utility {

constexpr int64_t kMinRecordWords = 75;
constexpr int64_t kModelNumber = 30;

// The model zone of the record.
enum Zone : int {
  kPassed = 64,         // never written; handed to the evaluation
  kConsumerCount = 65,  // n
  kCo2Option = 66,      // 0 none, 1 given factor, 2 factor from the composition
  kBasis = 67,          // composition basis: 1 mole, 2 mass, 3 standard volume
  kInt1 = 68,
  kInt2 = 69,
  kReal1 = 71,  // reals (1) each
  kReal2 = 72,
  kReal3 = 73,
};

// The generation type whose usages are energies, and the price type whose
// mass price is given.
constexpr int64_t kGeneratedUtility = 6;
constexpr int64_t kPricedByMass = 1;

}  // namespace kest::utility

// Creation by host code (nineteen arguments, then the lengths of the block
// name, directory, title and 8-character text, which are not read; the
// widths are 32, 48, 80 and 8). Block index 0 when no block was made.
KEST_EXPORT void NUV_UTILITY_BASE_CREATE(
    const int64_t& record_words, const int64_t& data_id2, const int64_t& n, const char* name,
    const char* directory, const char* title, const char* text, const int64_t& int1,
    const int64_t& int2, const double& real1, const double& real2, const double& real3,
    const int64_t* options, const int64_t& unused, int64_t& block, const int64_t& usage_type,
    const int64_t& data_id1, const int64_t& co2_option, const int64_t& basis, int64_t name_len,
    int64_t dir_len, int64_t title_len, int64_t text_len);

// Builds the structure into the record arrays handed over (in the order of
// the tier builder's), sized for nvar, neq and nnz: nothing is written past
// them. The consumers' names, the generation and the price type come from
// the host's utility inquiries. A count that differs: the mismatch box on
// the error unit and errors + 1.
extern "C" void nuv_utility_build(
    const int64_t& data_id1, const int64_t& data_id2, const int64_t& n,
    const int64_t& co2_option, const int64_t& basis, const int64_t& usage_type,
    const int64_t* options, const int64_t& nvar, const int64_t& neq, const int64_t& nnz,
    double* values, double* lower, double* upper, double* aux, int64_t* nz_vars,
    int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters, char* spec_letters,
    int64_t* port_codes, char* spec_quals, int64_t* var_types, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t var_names_len, int64_t eqn_names_len,
    int64_t class_len, int64_t spec_len, int64_t qual_len);

// Residuals (mode 2) and Jacobian (7) through the host, with the
// components' emission factors in short-lived host storage; a failure sets
// the error flag to 1 and the mode to -1. Other modes do nothing.
extern "C" void nuv_utility_mdl(int64_t& block, int64_t& nvar, int64_t& neq, int64_t& nnz,
                                double* x, double* f, double* bj, int64_t* row_ptr,
                                int64_t* columns, int64_t& ngroups, int64_t* groups, double* work,
                                int64_t& work_size, int64_t* iflag, int64_t& mode,
                                int64_t* error);
// Status 1 without a value base, else 0; nothing written.
extern "C" void nuv_utility_init(int64_t& block, int64_t& mode, int64_t& status);
// The three one-real arrays, then the record; nothing for block 0.
extern "C" void nuv_utility_destroy(int64_t& block);

// The tier-rate block: one total rate split over N + 1 tier rates by N tier
// limits. Equation 1 sums the tier rates to the total; equation k + 1 gives
// tier rate k + 1 from the total and the limits around it. The host's
// tier-rate routines evaluate them, plainly or smoothed.
//
// The family routines take every argument by reference; fixed-width texts
// come by their first character, their lengths last, by value, in the order
// of the texts.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::tier {

constexpr int64_t kRecordWords = 67;
constexpr int64_t kModelNumber = 16;
constexpr int64_t kOptionWords = 100;
constexpr double kDefaultFactor = 0.01;
// TIER RATES below 2 or from this on are refused: from 99 tier rates on the
// port codes would reach the material-port range.
constexpr int64_t kTierRatesLimit = 99;

// The model zone of the record.
enum Zone : int {
  kLimitCount = 63,   // N
  kSmoothed = 64,     // 1 smoothed, 0 plain
  kFactor = 65,       // reals (1): the smoothing factor
  kGeneralText = 66,  // characters (8)
};

// The block's sizes from its tier-limit count: the total rate, N + 1 tier
// rates and N tier limits; one equation per tier rate; the sum over every
// tier rate and the total, then per limit k its tier rate, the total, limit k
// and the next limit when there is one.
struct Sizes {
  int64_t nvar, neq, nnz;
};
constexpr Sizes sizes(int64_t n) { return {2 * n + 2, n + 1, 5 * n + 1}; }

}  // namespace kest::tier

// One pass of the reader over <directory><model>.CFG (directory 48, model 32,
// title 80, general text 8 characters). The tier-limit count starts at 0 on
// every call; a file without TIER RATES is an error.
extern "C" void nuv_tier_read_cfg(const char* directory, const char* model, char* title,
                                  const int64_t& pass, int64_t& limits, int64_t& smoothed,
                                  double& factor, char* general_text, int64_t* options,
                                  const int64_t& options_len, const int64_t& std_unit,
                                  const int64_t& err_unit, int64_t& errors, int64_t directory_len,
                                  int64_t model_len, int64_t title_len, int64_t general_len);

// Builds the structure into the arrays handed over, sized for nvar variables,
// neq equations and nnz non-zeroes (nothing is written past them). On a count
// that differs from the sizes: the mismatch box on the error unit and
// errors + 1.
extern "C" void nuv_tier_build(const char* directory, const char* model, const char* unused,
                               const int64_t& limits, const int64_t* options,
                               const int64_t& nvar, const int64_t& neq, const int64_t& nnz,
                               double* values, double* lower, double* upper, double* aux,
                               int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
                               char* eqn_names, char* class_letters, char* spec_letters,
                               int64_t* port_codes, char* spec_quals, int64_t* var_types,
                               const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
                               int64_t directory_len, int64_t model_len, int64_t unused_len,
                               int64_t var_names_len, int64_t eqn_names_len, int64_t class_len,
                               int64_t spec_len, int64_t qual_len);

// Creation from <model>.CFG; block 0 on any failure. `value` is not read.
extern "C" void nuv_tier_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                    int64_t dir_len, int64_t model_len);
// Releases the model zone and the record; nothing for block 0.
extern "C" void nuv_tier_destroy(int64_t& block);
// Residuals (mode 2), Jacobian (7) and report (5) through the host; a failed
// residual or Jacobian sets the error flag to 1 and the mode to -1.
extern "C" void nuv_tier_mdl(int64_t& block, int64_t& nvar, int64_t& neq, int64_t& nnz,
                             double* x, double* f, double* bj, int64_t* row_ptr, int64_t* columns,
                             int64_t& ngroups, int64_t* groups, double* work, int64_t& work_size,
                             int64_t* iflag, int64_t& mode, int64_t* error);
// Init entry: status 1 without a value base, else 0; no value is written.
extern "C" void nuv_tier_init(int64_t& block, int64_t& mode, int64_t& status);

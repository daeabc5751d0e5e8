// The multiple-source model routine: residuals, Jacobian and report through
// the host's multiple-source routines.
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/streams/msrc.h"

using kest::rec::word;

// Handles modes 2 (residuals), 7 (Jacobian) and 5 (report). Any other mode only copies the flag
// and calls nothing else.
extern "C" void nuv_msrc_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                             double* values, double* residuals, double* jacobian,
                             int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                             int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                             int64_t& mode, int64_t* error) {
  // A zero word handed by reference to the Jacobian routine, in the place just after the group
  // list.
  int64_t zero_word = 0;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  const int64_t* options = kest::rec::iarray(block, kest::rec::kOptions);
  *flag = options[4];
  const int64_t ns = word(block, 68), ni = word(block, 69), kind = word(block, 70);
  int64_t status = 0;
  // A failed evaluation reaches the host through the error flag as well as
  // the mode.
  const auto failed = [&] {
    if (status == 0) return false;
    mode = -1;
    *error = 1;
    return true;
  };
  if (mode == 2) {
    // Status is cleared before each host call, so only that call's result can mark a failure.
    status = 0;
    SARQ_MSRCRES(id, values, residuals, ns, ni, kind, options, mu1, mu2, status, 32);
    if (failed()) return;
  }
  if (mode == 7) {
    status = 0;
    SARQ_MSRCJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups,
                 zero_word, work, work_size, ns, ni, kind, options, mu1, mu2, status, 32);
    if (failed()) return;
  }
  if (mode == 5) {
    status = 0;
    // The report's status is never checked, so a failed report leaves the mode and the error flag
    // untouched.
    SARQ_MSRCRPT(id, kest::rec::carray(block, kest::rec::kTitle), ns, ni,
                 kest::rec::carray(block, 71), kest::rec::carray(block, 72), word(block, 74),
                 word(block, 75), kind, values, kest::rec::carray(block, 73), mu1, report, status,
                 32, 80, 30, 30, 8);
  }
}

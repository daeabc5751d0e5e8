// The tier-rate block's model routine: residuals, Jacobian and report through
// the host.
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/economics/tier.h"

using namespace kest;
using namespace kest::tier;

extern "C" void nuv_tier_mdl(int64_t& block, int64_t& nvar, int64_t& neq, int64_t&, double* x,
                             double* f, double* bj, int64_t* row_ptr, int64_t* columns,
                             int64_t& ngroups, int64_t* groups, double* work, int64_t& work_size,
                             int64_t* iflag, int64_t& mode, int64_t* error) {
  using rec::word;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  const int64_t* options = rec::iarray(block, rec::kOptions);
  *iflag = options[4];
  const int64_t& n = word(block, kLimitCount);
  const int64_t& smoothed = word(block, kSmoothed);
  const double* factor = rec::darray(block, kFactor);
  int64_t status = 0;
  if (mode == 2) {
    SARQ_TIERRES(x, f, n, smoothed, factor, status);
  } else if (mode == 7) {
    // The host's work flag starts at 0 on every call.
    int64_t zero_flag = 0;
    SARQ_TIERJAC(id, nvar, neq, x, f, bj, row_ptr, columns, ngroups, groups, zero_flag, work,
                 work_size, n, smoothed, factor, options, mu1, mu2, status, 32);
  } else if (mode == 5) {
    SARQ_TIERRPT(id, rec::carray(block, rec::kTitle), x, n, smoothed, factor,
                 rec::carray(block, kGeneralText), report, 32, 80, 8);
    return;
  } else {
    return;
  }
  // A failed evaluation reaches the host through the error flag.
  if (status != 0) {
    *error = 1;
    mode = -1;
  }
}

// The connector's model routine: residuals and Jacobian through the host.
#include "host/quodms.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/streams/clchng.h"

using kest::rec::iarray;
using kest::rec::word;

// Mode 2 evaluates residuals and mode 7 the Jacobian. Any other mode only records itself in the
// option words.
extern "C" void nuv_clchng_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                               double* values, double* residuals, double* jacobian,
                               int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                               int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                               int64_t& mode, int64_t* error) {
  int64_t status = 0, second = 0;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  // options[8] receives the current mode, and the flag comes back from options[4].
  int64_t* options = iarray(block, kest::rec::kOptions);
  options[8] = mode;
  *flag = options[4];
  // Twenty zeroed words are shared by both evaluations; the Jacobian call is also told the count
  // 20.
  double work_list[20] = {};
  // A host list offset of 0 goes out as no array.
  const int64_t* host_list = word(block, 75) != 0 ? &ib0[word(block, 75)] : nullptr;
  if (mode == 2) {
    // Literal words 63 to 75 are the zone words NUV_CLCHNG_BASE_CREATE stored, from classes
    // through the host list.
    SARQ_CLCHNGRES(values, residuals, iarray(block, 63), word(block, 64), word(block, 65),
                   iarray(block, 66), iarray(block, 67), word(block, 68), word(block, 69),
                   word(block, 70), iarray(block, 71), iarray(block, 72), word(block, 73),
                   iarray(block, 74), host_list, options, work_list);
    // The residual path returns here, so mode and the error flag are left as they came.
    return;
  }
  if (mode == 7) {
    const int64_t twenty = 20;
    SARQ_CLCHNGJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups,
                   groups, second, work, work_size, twenty, iarray(block, 63), word(block, 64),
                   word(block, 65), iarray(block, 66), iarray(block, 67), word(block, 68),
                   word(block, 69), word(block, 70), iarray(block, 71), iarray(block, 72),
                   word(block, 73), iarray(block, 74), host_list, options, work_list, mu1, mu2,
                   status, 32);
    // A failed evaluation reaches the host through the error flag as well.
    if (status != 0) {
      // -1 in mode tells the host the evaluation failed.
      mode = -1;
      *error = 1;
    }
  }
}

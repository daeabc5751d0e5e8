// The UA-times-MTD model routine: residuals, Jacobian and report through the
// host's routines.
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/heat/uamtd.h"

using namespace kest;
using namespace kest::uamtd;

extern "C" void nuv_uamtd_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error) {
  using rec::word;
  constexpr int64_t kId = 32, kDir = 48;
  char id[kId], dir[kDir];
  // Block id and directory come back as 32- and 48-character texts; only the id is passed on
  // below.
  NUV_EXTRACT_NAMES(block, id, dir, *error, kId, kDir);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  // The report unit and the two message units come from the host; mu1 and mu2 go to every
  // evaluation.
  nuv_get_luns(report, mu1, mu2);
  // The copies exist for every block a creation handed back; without them
  // there is nothing to evaluate with.
  if (word(block, kOptionsCopy) == 0 || word(block, kUaFactor) == 0 ||
      word(block, kRadFactor) == 0 || word(block, kGeneralText) == 0 ||
      (mode == 5 && word(block, rec::kTitle) == 0)) {
    // Only the residual, Jacobian and report modes are marked failed; any other mode just returns.
    if (mode == 2 || mode == 7 || mode == 5) {
      *error = 1;
      mode = -1;
    }
    return;
  }
  // Option word 5 is copied into the flag before the mode is looked at, so it is set in every mode
  // that passes the check.
  const int64_t* options = rec::iarray(block, kOptionsCopy);
  *flag = options[5 - 1];

  const int64_t flow_dir = word(block, kFlowDir), ht_method = word(block, kMethod);
  const int64_t bundle_flag = word(block, kBundleFlag), bundle_opt = word(block, kBundleOpt);
  const int64_t area_mode = word(block, kAreaMode), dim_kind = word(block, kDimKind);
  const int64_t nlevels = word(block, kLevels);
  const double ua = rec::delem(word(block, kUaFactor), 1);
  const double rad = rec::delem(word(block, kRadFactor), 1);

  if (mode == 2) {
    *error = 0;
    SARQ_UAMTDRES(id, values, residuals, flow_dir, ht_method, bundle_flag, bundle_opt, area_mode,
                  dim_kind, nlevels, ua, rad, options, mu1, mu2, *error, kId);
  } else if (mode == 7) {
    *error = 0;
    // A named zero, because the host takes this argument by reference.
    int64_t zero = 0;
    SARQ_UAMTDJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups,
                  zero, work, work_size, flow_dir, ht_method, bundle_flag, bundle_opt, area_mode,
                  dim_kind, nlevels, ua, rad, options, mu1, mu2, *error, kId);
  } else if (mode == 5) {
    // The report's status is not looked at.
    SARQ_UAMTDRPT(id, rec::carray(block, rec::kTitle), values, ht_method,
                  rec::carray(block, kGeneralText), bundle_flag, dim_kind, nlevels, options, mu1,
                  report, mu2, *error, kId, rec::kTitleWidth, kGeneralTextWidth);
    // Returning here skips the conversion below, so a report leaves the mode as it is.
    return;
  }
  // A failed evaluation reaches the host through the error flag.
  if ((mode == 2 || mode == 7) && *error != 0) {
    // Any non-zero error becomes exactly 1, and mode -1 tells the host that evaluation failed.
    mode = -1;
    *error = 1;
  }
}

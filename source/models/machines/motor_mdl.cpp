// The motor's model routine (residuals, Jacobian, report through the host).
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/machines/motor.h"

using namespace kest;
using namespace kest::motor;

// Checks the record, then dispatches on mode with the stored factors: to the host's residual
// routine for 2, its Jacobian routine for 7 and its report routine for 5. Any other mode returns
// with nothing changed.
extern "C" void nuv_motor_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error) {
  // Handed to the Jacobian call and starts at 0 on every call.
  int64_t jac_flag = 0;
  // Nothing is read through a record word that holds no array: such a block
  // cannot be evaluated and says so.
  const auto absent = [&] {
    if (block == 0) return true;
    // Every word that is read as an array below.
    const int words[] = {rec::kTitle,  rec::kOptions,  kElectricalFactor, kPowerFactor,
                         kSpeedFactor, kTorqueFactor, kGeneralText};
    for (int k : words)
      if (rec::word(block, k) == 0) return true;
    return false;
  };
  if (absent()) {
    // Sends the same signal as a failed evaluation.
    mode = -1;
    *error = 1;
    return;
  }
  char id[32], dir[48];
  // The widths 32 and 48 match the two buffers; only id is used afterwards.
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  const double& speed = rec::darray(block, kSpeedFactor)[0];
  const double& electrical = rec::darray(block, kElectricalFactor)[0];
  const double& power = rec::darray(block, kPowerFactor)[0];
  const double& torque = rec::darray(block, kTorqueFactor)[0];
  const char* general_text = rec::carray(block, kGeneralText);
  const char* title = rec::carray(block, rec::kTitle);
  const int64_t* options = rec::iarray(block, rec::kOptions);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  // report, mu1 and mu2 are the channels the host routines below are given.
  nuv_get_luns(report, mu1, mu2);
  *flag = options[4];

  int64_t status = 0;
  // Only modes 2 and 7 reach the status check at the end.
  if (mode == 2) {
    SARQ_MOTORRES(id, values, residuals, speed, electrical, power, torque, options, mu1, mu2,
                  status, 32);
  } else if (mode == 7) {
    SARQ_MOTORJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups,
                  jac_flag, work, work_size, speed, electrical, power, torque, options, mu1, mu2,
                  status, 32);
  } else if (mode == 5) {
    int64_t report_work = 0;
    SARQ_MOTORRPT(id, title, values, general_text, rec::word(block, kMotorPowerUnit),
                  rec::word(block, kOutputPowerUnit), rec::word(block, kMotorSpeedUnit),
                  rec::word(block, kOutputSpeedUnit), report_work, mu1, report, mu2, status, 32,
                  80, 8);
    return;  // the report's status is not read
  } else {
    // mode and error are left as they came.
    return;
  }
  // A failed evaluation reaches the host through the error flag.
  if (status != 0) {
    // mode and error are written only on failure, so a success leaves them as the host set them.
    mode = -1;
    *error = 1;
  }
}

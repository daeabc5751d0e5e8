// The turbine's model routine (residuals, Jacobian, report through the host).
#include <initializer_list>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/machines/turbine.h"

using namespace kest;
using namespace kest::turbine;

namespace {
// Work areas of the host's turbine routines, kept between calls.
double g_w1[20], g_w2[20], g_w3[652], g_w4[652], g_w5[652], g_w6[650];
// Passed unchanged to SARQ_TURBJAC.
constexpr int64_t kTurbineModel = 20;
}  // namespace

extern "C" void nuv_turbine_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                                double* values, double* residuals, double* jacobian,
                                int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                                int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                                int64_t& mode, int64_t* error) {
  int64_t jac_flag = 0;
  // A block whose arrays were never stored cannot be evaluated.
  const auto absent = [&] {
    if (block == 0) return true;
    for (int k : std::initializer_list<int>{rec::kTitle, rec::kOptions, kFlagsWord, kThermo, kCoefficients, kMolarFactor,
                  kEnthalpyFactor, kSpeedFactor, kGeneralText, kComponentIds})
      if (rec::word(block, k) == 0) return true;
    return false;
  };
  if (absent()) {
    // Mode -1 together with the error flag is how the host is told the call failed.
    mode = -1;
    *error = 1;
    return;
  }
  // The stored 0-or-1 words are handed to the host routines as 0 or -1.
  const int64_t thermo_check = rec::word(block, kThermoCheck) != 0 ? -1 : 0;
  const int64_t extended = rec::word(block, kExtendedFlash) != 0 ? -1 : 0;
  char id[32], dir[48];
  // May set *error, which is changed again below only when an evaluation fails.
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  const int64_t* options = rec::iarray(block, rec::kOptions);
  const int64_t* flags = rec::iarray(block, kFlagsWord);
  const int64_t* thermo = rec::iarray(block, kThermo);
  const int64_t* ids = rec::iarray(block, kComponentIds);
  const double* coefficients = rec::darray(block, kCoefficients);
  const double* molar = rec::darray(block, kMolarFactor);
  const double* enthalpy = rec::darray(block, kEnthalpyFactor);
  const double* speed = rec::darray(block, kSpeedFactor);
  const int64_t& n = rec::word(block, kComponents);
  const int64_t& phase = rec::word(block, kPhase);
  const int64_t& free_water = rec::word(block, kFreeWater);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  *flag = options[4];

  int64_t status = 0;
  // Mode 2 computes residuals, mode 7 the Jacobian and mode 5 the report. Any other mode returns
  // without touching the host routines. All three share the file-level work areas, which hold one
  // set for every block.
  if (mode == 2) {
    SARQ_TURBRES(id, values, residuals, n, ids, flags, coefficients, enthalpy, molar, speed,
                 thermo, phase, free_water, thermo_check, extended, options, g_w1, g_w2, g_w3,
                 g_w4, g_w5, g_w6, mu1, mu2, status, 32);
  } else if (mode == 7) {
    SARQ_TURBJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups,
                 jac_flag, work, work_size, kTurbineModel, n, ids, flags, coefficients, enthalpy,
                 molar, speed, thermo, phase, free_water, thermo_check, extended, options, g_w1,
                 g_w2, g_w3, g_w4, g_w5, g_w6, mu1, mu2, status, 32);
  } else if (mode == 5) {
    SARQ_TURBRPT(id, rec::carray(block, rec::kTitle), values, rec::carray(block, kGeneralText),
                 flags, n, ids, coefficients, rec::word(block, kPowerUnit),
                 rec::word(block, kMassUnit), rec::word(block, kSpeedUnit), phase, free_water,
                 options, report, status, 32, 80, 8);
    return;  // the report's status is not read
  } else {
    return;
  }
  // A failed evaluation reaches the host through the error flag.
  if (status != 0) {
    // The error flag is left as it was when the evaluation succeeds.
    mode = -1;
    *error = 1;
  }
}

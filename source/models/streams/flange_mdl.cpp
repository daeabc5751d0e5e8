// The flange's model routine (residuals, Jacobian, report through the host).
#include <algorithm>

#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/streams/flange.h"

using namespace kest;
using namespace kest::flange;
using rec::word;

// The fourth argument is not read; modes other than 2, 7 and 5 only allocate and release the names
// buffer.
extern "C" void nuv_flange_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                               double* values, double* residuals, double* jacobian,
                               int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                               int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                               int64_t& mode, int64_t* error) {
  // Both record words are turned into 0 or 1 for the host routines.
  const int64_t l73 = word(block, kThermoCheck) != 0 ? 1 : 0;
  const int64_t l74 = word(block, kExtended) != 0 ? 1 : 0;
  // At least 1, so the allocation below asks for 32 or more characters.
  const int64_t limit = std::max<int64_t>(word(block, kLimit), 1);
  const int64_t names = NUV_CMALLOC(32 * limit);
  // The allocation failed: error 1 and mode -1, the same marks the failed lambda gives.
  if (names == 0) {
    *error = 1;
    mode = -1;
    return;
  }
  char id[32], dir[48];
  // The block's identifier as 32 characters and its directory as 48.
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  const int64_t* options = rec::iarray(block, rec::kOptions);
  *flag = options[4];
  // The host's work lists: two of 20 reals, four of 650.
  double w20[2][20] = {}, w650[4][650] = {};
  const int64_t n = word(block, kCount), phase = word(block, kPhase);
  const int64_t water = word(block, kFreeWater), volume_unit = word(block, kVolumeUnit);
  const int64_t fmode = word(block, kMode);
  const int64_t* ids = rec::iarray(block, kIds);
  const int64_t* thermo = rec::iarray(block, kThermo);
  const double mass_factor = rec::delem(word(block, kMassFactor), 1);
  const double volume_factor = rec::delem(word(block, kVolumeFactor), 1);
  // A failed evaluation sets the mode to -1 and leaves the flag at 1.
  const auto failed = [&] {
    // Only a nonzero error from the host call is acted on; it is set to exactly 1.
    if (*error == 0) return;
    *error = 1;
    mode = -1;
  };
  if (mode == 2) {
    *error = 0;
    SARQ_FLNGRES(id, values, residuals, n, ids, thermo, phase, water, options, volume_unit,
                 fmode, mass_factor, volume_factor, l73, l74, w20[0], w20[1], w650[0], w650[1],
                 w650[2], w650[3], mu1, mu2, *error, 32);
    failed();
  } else if (mode == 7) {
    *error = 0;
    const int64_t zero = 0, twenty = 20;
    // The zero and twenty are passed as the host routine's extra items, by reference like every
    // other argument.
    SARQ_FLNGJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups,
                 zero, work, work_size, twenty, n, ids, thermo, phase, water, options,
                 volume_unit, fmode, mass_factor, volume_factor, l73, l74, w20[0], w20[1],
                 w650[0], w650[1], w650[2], w650[3], mu1, mu2, *error, 32);
    failed();
  } else if (mode == 5) {
    *error = 0;
    // The trailing 32, 80 and 8 are the lengths of the identifier, the title and the general text.
    SARQ_FLNGRPT(id, rec::carray(block, rec::kTitle), values, n, ids, thermo, phase, water,
                 rec::carray(block, kGeneralText), options, word(block, kMassUnit), volume_unit,
                 mass_factor, volume_factor, fmode, mu1, report, mu2, *error, 32, 80, 8);
    failed();
  }
  // Reached on every path past a successful allocation, so the buffer is released on each call.
  NUV_CFREE(names);
}

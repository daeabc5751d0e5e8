// The control valve's model routine (residuals, Jacobian, report through the
// host).
#include <algorithm>

#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/machines/valve.h"

using namespace kest;
using namespace kest::valve;

namespace {

// Working data of the host's valve routines that lives between calls.
struct Work {
  // These words and arrays go to the host valve routines on every call. Because they live in one
  // function-local static, their contents persist from one call to the next, and every call of
  // this routine shares them, whatever the block.
  int64_t word1 = 0, word2 = 0;
  double a1[650], a2[650], a4[650], a6[650];
  double a3[20], a5[20];
};
// A function-local static is built on first use and then returned as the same object each time.
Work& work_data() {
  static Work w;
  return w;
}

// Returns false for a zero block and otherwise checks each listed record word in turn, so the
// first zero word makes the block unready. Words 73 to 78 are listed by number, and the calls
// below read those same numbers as real scalars.
bool zone_ready(int64_t block) {
  if (block == 0) return false;
  const int words[] = {rec::kTitle, rec::kOptions, kComponentIds, kThermo, 73, 74, 75, 76, 77,
                       78, kSize, kExpander, kReducer, kCvTable, kCvFit, kXtTable, kXtFit,
                       kXtDesc, kKmTable, kKmFit, kKmDesc, kThermoText, kGeneralText};
  for (int k : words)
    if (rec::word(block, k) == 0) return false;
  return true;
}

}  // namespace

extern "C" void nuv_valve_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error) {
  // The Jacobian routine gets this flag, and it starts at 0 on every call.
  int64_t jac_flag = 0;
  // A record word that holds no array is never read through: such a block
  // cannot be evaluated and says so.
  if (!zone_ready(block)) {
    // The failure signal is mode -1 with error 1. Nothing is allocated yet at this point, so
    // nothing needs freeing.
    mode = -1;
    *error = 1;
    return;
  }
  const auto w = [&](int k) { return rec::word(block, k); };
  // Record words are turned into the host's logical form: a nonzero word becomes -1 and a zero
  // word becomes 0.
  const int64_t thermo_check = w(kThermoCheck) != 0 ? -1 : 0;
  const int64_t extended = w(kExtendedFlash) != 0 ? -1 : 0;
  // The buffer holds 32 characters per component with at least one slot, so a zero or negative
  // maximum count still asks for 32 characters.
  const int64_t names_len = 32 * std::max<int64_t>(w(kMaxComp), 1);
  const int64_t names_off = NUV_CMALLOC(names_len);
  // A zero offset from the allocator counts as failure, and the routine returns before anything
  // else is read.
  if (names_off == 0) {
    mode = -1;
    *error = 1;
    return;
  }
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);

  const int64_t n = w(kComponents);
  const int64_t* ids = rec::iarray(block, kComponentIds);
  const int64_t* thermo = rec::iarray(block, kThermo);
  const int64_t* options = rec::iarray(block, rec::kOptions);
  // real(k) reads a scalar that the record keeps as the first element of the real array in word k.
  const auto real = [&](int k) -> const double& { return rec::darray(block, k)[0]; };
  const double* cv = rec::darray(block, kCvTable);
  const double* xt = rec::darray(block, kXtTable);
  const double* km = rec::darray(block, kKmTable);
  // Each table's second section starts at the table's capacity. For example, a capacity of 10
  // gives cv_pos = cv + 10.
  const double* cv_pos = cv + w(kCvCapacity);
  const double* xt_pos = xt + w(kXtCapacity);
  const double* km_pos = km + w(kKmCapacity);
  // The third element of each description array is passed as that table's point count.
  const int64_t xt_points = rec::iarray(block, kXtDesc)[2];
  const int64_t km_points = rec::iarray(block, kKmDesc)[2];
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  *flag = options[4];
  // s refers to the persistent work data, so what the host routines write here is there on the
  // next call.
  Work& s = work_data();

  int64_t status = 0;
  // Mode 2 evaluates the residuals and mode 7 evaluates the residuals and the Jacobian, while mode
  // 5 writes the report. Any other mode only allocates and frees the names buffer.
  if (mode == 2 || mode == 7) {
    if (mode == 2)
      SARQ_VALVERES(id, values, residuals, n, ids, thermo, w(kPhase), w(kFreeWater), real(73),
                    real(74), real(75), real(76), real(77), real(78), w(kBalance), real(kSize),
                    real(kExpander), real(kReducer), thermo_check, extended, w(kValveType),
                    w(kAction), cv, cv_pos, rec::darray(block, kCvFit), xt, xt_pos,
                    rec::darray(block, kXtFit), xt_points, km, km_pos,
                    rec::darray(block, kKmFit), km_points, s.word1, s.word2, options, s.a3, s.a5,
                    s.a6, s.a2, s.a1, s.a4, mu1, mu2, status, 32);
    else
      SARQ_VALVEJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups,
                    groups, jac_flag, work, work_size, 20, n, ids, thermo, w(kPhase),
                    w(kFreeWater), real(73), real(74), real(75), real(76), real(77), real(78),
                    w(kBalance), real(kSize), real(kExpander), real(kReducer), thermo_check,
                    extended, w(kValveType), w(kAction), cv, cv_pos, rec::darray(block, kCvFit),
                    xt, xt_pos, rec::darray(block, kXtFit), xt_points, km, km_pos,
                    rec::darray(block, kKmFit), km_points, s.word1, s.word2, options, s.a3, s.a5,
                    s.a6, s.a2, s.a1, s.a4, mu1, mu2, status, 32);
    // A failed evaluation reaches the host through the error flag too.
    if (status != 0) {
      // Only a nonzero status from the residual or Jacobian routine sets the failure flags here.
      mode = -1;
      *error = 1;
    }
  } else if (mode == 5) {
    // The host's character store is reached by offset, and names points at the first character of
    // the block allocated above.
    char* names = &rec::celem(names_off, 1);
    SARQ_VALVERPT(id, rec::carray(block, rec::kTitle), values, n, ids, thermo,
                  rec::carray(block, kGeneralText), names, rec::carray(block, kThermoText),
                  w(kPhase), w(kFreeWater), w(kBalance), w(kMassUnit), w(kVolumeUnit),
                  w(kValveType), w(kAction), km_points, real(kSize), real(kExpander),
                  real(kReducer), w(kSizeUnit), w(kExpanderUnit), w(kReducerUnit), options, s.a1,
                  mu1, report, mu2, status, 32, 80, 8, 32, 80);
    // The report's status is not read.
  }
  // Every path that reaches this point has a successful allocation, because the early returns come
  // before it or at a failed one.
  NUV_CFREE(names_off);
}

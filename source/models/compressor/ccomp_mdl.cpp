// The centrifugal compressor's model routine: a dispatcher that hands the
// model zone and scratch arrays to the host's residual, Jacobian and report
// routines.
#include <algorithm>

#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/compressor/ccomp.h"

namespace kest::ccomp {
namespace {

using rec::word;

// Areas the host routines own and keep between calls, shared by every
// centrifugal compressor block.
double g_s1[20], g_s2[20];
// The first word of g_flags is set to 1 before each residual call. The host routines decide
// everything else about these arrays.
double g_s3[652], g_s4[650], g_s5[652], g_s6[652];
int64_t g_flags[2];

// Scratch array A holds this many slices of NST integers each, handed to the host as a(1) to
// a(19).
constexpr int kSlices = 19;

}  // namespace
}  // namespace kest::ccomp

using namespace kest;
using namespace kest::ccomp;

// Dispatches on `mode`: 2 computes residuals, 7 the Jacobian and 5 the report. Any other mode only
// allocates and releases the scratch arrays. The block number is the record handle for all the
// word and array lookups.
extern "C" void nuv_ccomp_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                              double* values, double* residuals, double* jacobian, int64_t* row_ptr,
                              int64_t* nz_var, int64_t& ngroups, int64_t* groups, double* work,
                              int64_t& work_size, int64_t* flag, int64_t& mode, int64_t* error) {
  const int64_t b = block;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);

  // Scratch arrays A to E for this call only.
  const int64_t nst = word(b, kNst), ncs = word(b, kNcs);
  // Example: NST = 4 gives A 76 integers. B to E are the case count times the maximum power-loss
  // coefficients, and NST times the maximum surge, head and efficiency coefficients.
  const int64_t sizes[5] = {kSlices * nst, ncs * word(b, kMaxPlossWord),
                            nst * word(b, kMaxSurgeWord), nst * word(b, kMaxHeadWord),
                            nst * word(b, kMaxEffWord)};
  int64_t off[5] = {};
  bool refused = false;
  // Allocation stops at the first refusal, so the later offsets stay 0.
  for (int k = 0; k < 5 && !refused; ++k) {
    off[k] = NUV_IMALLOC(std::max<int64_t>(sizes[k], 1));
    refused = off[k] == 0;
  }
  const auto release = [&] {
    // Frees in reverse order and skips zero offsets, which undoes a partial allocation as well as
    // a full one.
    for (int k = 4; k >= 0; --k)
      if (off[k] != 0) NUV_IFREE(off[k]);
  };
  if (refused) {
    // No scratch space, no host call.
    release();
    *error = 1;
    // An error flag of 1 with mode -1 is how a failure reaches the host, the same convention used
    // after failed evaluations.
    mode = -1;
    return;
  }
  int64_t z = 0;
  int64_t report = 0, mu1 = 0, mu2 = 0;
  // Fills the report unit and the two message units that the host routines below receive.
  nuv_get_luns(report, mu1, mu2);
  // The caller's flag is set from the fifth options word on every call, before any mode is
  // dispatched.
  const int64_t* options = rec::iarray(b, rec::kOptions);
  *flag = options[4];

  // Each scratch pointer starts at element 1 of its host area.
  int64_t* A = &rec::ielem(off[0], 1);
  int64_t* B = &rec::ielem(off[1], 1);
  int64_t* C = &rec::ielem(off[2], 1);
  int64_t* D = &rec::ielem(off[3], 1);
  int64_t* E = &rec::ielem(off[4], 1);
  // Slice j (from 1) of A starts at element (j - 1) NST + 1.
  const auto a = [&](int j) { return A + (j - 1) * nst; };
  const auto I = [&](int k) { return rec::iarray(b, k); };
  const auto R = [&](int k) { return rec::darray(b, k); };
  const int64_t thermo_len = kThermoWords, twenty = 20;

  if (mode == 2) {
    *error = 0;
    g_flags[0] = 1;
    SARQ_CCOMPRES(id, values, residuals, R(kUnitFactorWord), I(kStageThermo), word(b, kNstage),
                  word(b, kNcase), I(kCaseNstage), I(kCaseStages), I(kStageNint), I(kStageNcomp),
                  I(kPlossForm), R(kPlossCoef), I(kStageCompIndex), word(b, kNcomp), thermo_len,
                  R(kDiameter), I(kHeadForm), R(kHeadCoef), I(kPolyForm), R(kPolyCoef),
                  I(kSurgeForm), R(kSurgeCoef), R(kPlossFactor), R(kSurgeFactor), R(kHeadFactor),
                  R(kPolyFactor), I(kSpeedOption), R(kBaseSpeed), g_flags, g_s1, g_s2, g_s3, g_s4,
                  g_s5, g_s6, a(1), a(2), a(3), a(4), a(5), a(6), a(7), a(8), a(9), a(10), a(11),
                  a(12), a(13), a(14), a(15), a(16), a(17), a(18), a(19), B, C, D, E,
                  I(kOutletDest), I(kEqualHeadNext), I(kEqualEffNext), word(b, kNst), word(b, kNcs),
                  word(b, kMaxHeadWord), word(b, kMaxEffWord), word(b, kMaxSurgeWord),
                  word(b, kMaxPlossWord), options, mu1, mu2, *error, 32);
  } else if (mode == 7) {
    *error = 0;
    // The Jacobian call passes the host's sparsity, group and work arrays through, with a fixed 0
    // and 20 in the positions the host expects.
    SARQ_CCOMPJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups,
                  z, work, work_size, twenty, R(kUnitFactorWord), I(kStageThermo), word(b, kNstage),
                  word(b, kNcase), I(kCaseNstage), I(kCaseStages), I(kStageNint), I(kStageNcomp),
                  I(kPlossForm), R(kPlossCoef), R(kPlossFactor), I(kStageCompIndex),
                  word(b, kNcomp), thermo_len, R(kDiameter), I(kHeadForm), R(kHeadCoef),
                  R(kHeadFactor), I(kPolyForm), R(kPolyCoef), R(kPolyFactor), I(kSurgeForm),
                  R(kSurgeCoef), R(kSurgeFactor), I(kSpeedOption), R(kBaseSpeed), g_flags, g_s1,
                  g_s2, g_s3, g_s4, g_s5, g_s6, a(1), a(2), a(3), a(4), a(5), a(6), a(7), a(8),
                  a(9), a(10), a(11), a(12), a(13), a(14), a(15), a(16), a(17), a(18), a(19), B, C,
                  D, E, I(kOutletDest), I(kEqualHeadNext), I(kEqualEffNext), word(b, kNst),
                  word(b, kNcs), word(b, kMaxHeadWord), word(b, kMaxEffWord),
                  word(b, kMaxSurgeWord), word(b, kMaxPlossWord), options, mu1, mu2, *error, 32);
  } else if (mode == 5) {
    *error = 0;
    // The report receives only A of the five scratch arrays, together with the title, units, speed
    // data, all seven range tables and the general text.
    SARQ_CCOMPRPT(id, rec::carray(b, rec::kTitle), I(kStageNcomp), word(b, kNstage), I(kStageNint),
                  word(b, kVolflowUnit), word(b, kMassflowUnit), word(b, kPowerUnit),
                  word(b, kSpeedUnit), word(b, kHeadUnit), A, values, I(kSpeedOption),
                  R(kBaseSpeed), R(kRanges), R(kRanges + 1), R(kRanges + 2), R(kRanges + 3),
                  R(kRanges + 4), R(kRanges + 5), R(kRanges + 6), rec::carray(b, kGeneralText), mu1,
                  report, *error, 32, 80, 8);
  }
  // A failed residual or Jacobian reaches the host as an error flag of 1.
  if ((mode == 2 || mode == 7) && *error != 0) {
    *error = 1;
    mode = -1;
  }
  // Scratch is always freed on the way out, whatever the mode or error.
  release();
}

// The multi-stream heat exchanger's model routine: residuals and Jacobian
// through the host's routines; no report, no pre-solve work.
#include <algorithm>
#include <iterator>

#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/heat/mheatx.h"

namespace {

using kest::rec::word;
using namespace kest::mheatx;

// Kept between calls and shared by all multi-stream exchangers: what the
// host's evaluation leaves for its next call.
double g_w20[3][20];
double g_w652[5][652];
int64_t g_jac_flag = 0;

const int64_t* ia(int64_t b, int k) { return kest::rec::iarray(b, k); }

int64_t at_least_one(int64_t n) { return std::max<int64_t>(n, 1); }

}  // namespace

extern "C" void nuv_mheatx_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                               double* values, double* residuals, double* jacobian,
                               int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                               int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                               int64_t& mode, int64_t* error) {
  const int64_t b = block;
  g_jac_flag = 0;
  const int64_t l1 = word(b, kEvalFlag1) != 0 ? -1 : 0;
  const int64_t l2 = word(b, kEvalFlag2) != 0 ? -1 : 0;
  constexpr int64_t kId = 32, kDir = 48;
  char id[kId], dir[kDir];
  NUV_EXTRACT_NAMES(block, id, dir, *error, kId, kDir);

  // The copies exist for every block a creation handed back.
  static constexpr int kCopies[] = {kHeatSign, kNss,      kSsIds,    kNcomp,
                                    kComplist, kOptions,  kThermo,   kPhase,
                                    kFreeWater, kChemFlag, kChemRec, kDpParam};
  if (std::any_of(std::begin(kCopies), std::end(kCopies), [&](int k) { return word(b, k) == 0; })) {
    if (mode == 2 || mode == 7) {
      *error = 1;
      mode = -1;
    }
    return;
  }
  const int64_t N = std::max<int64_t>(word(b, kNstream), 0);
  const int64_t H = std::max<int64_t>(word(b, kNheat), 0);
  const int64_t n = std::max<int64_t>(word(b, kNint), 0);
  const int64_t* chem_flag = ia(b, kChemFlag);
  const int64_t* chem_rec = ia(b, kChemRec);
  int64_t chem_size = 1;
  for (int64_t i = 0; i < N; ++i) {
    int64_t size = 0;
    nuv_chem_work_size(chem_flag[i], chem_rec[i], word(b, kMaxcomp), size);
    chem_size = std::max(chem_size, size);
  }

  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  int64_t* first_options = kest::rec::iarray(b, kOptions);
  *flag = first_options[4];
  first_options[8] = mode;
  if (mode != 2 && mode != 7) return;

  // One area for the per-call arrays, each at least one element long: the
  // chemistry work, the points, two per material and two per heat stream.
  const int64_t sizes[6] = {chem_size,        at_least_one(n + 1), at_least_one(N),
                            at_least_one(N),  at_least_one(H),     at_least_one(H)};
  int64_t total = 0;
  for (int64_t s : sizes) total += s;
  int64_t area = NUV_DMALLOC_AND_INIT(total, 0.0);
  if (area == 0) {
    *error = 1;
    mode = -1;
    return;
  }
  double* parts[6];
  double* next = &kest::rec::delem(area, 1);
  for (int i = 0; i < 6; ++i) {
    parts[i] = next;
    next += sizes[i];
  }
  double* chem = parts[0];

#define MHEATX_R                                                                             \
  word(b, 64), word(b, 63), word(b, 67), ia(b, 68), word(b, 69), word(b, 70), ia(b, 71),     \
      ia(b, 72), word(b, 73), ia(b, 74), ia(b, 75), word(b, 76), ia(b, 77), ia(b, 78),       \
      ia(b, 79), ia(b, 80), ia(b, 81), ia(b, 82), l1, l2, word(b, 85), ia(b, 88), word(b, 86), \
      word(b, 87)
#define MHEATX_W                                                                          \
  parts[2], parts[3], parts[4], parts[5], parts[1], g_w20[0], g_w20[1], g_w20[2],         \
      g_w652[0], g_w652[1], g_w652[2], g_w652[3], g_w652[4], chem

  *error = 0;
  if (mode == 2) {
    SARQ_MHEATXRES(id, values, residuals, MHEATX_R, MHEATX_W, mu1, mu2, *error, kId);
  } else {
    SARQ_MHEATXJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups,
                   groups, g_jac_flag, work, work_size, MHEATX_R, MHEATX_W, chem_size, mu1, mu2,
                   *error, kId);
  }
#undef MHEATX_R
#undef MHEATX_W
  // A failed evaluation reaches the host through the error flag, as 1.
  if (*error != 0) {
    *error = 1;
    mode = -1;
  }
  NUV_DFREE(area);
}

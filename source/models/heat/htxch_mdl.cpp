// The two-stream heat exchanger's model routine: residuals and Jacobian
// through the host's routines; no report, no pre-solve work.
#include <algorithm>

#include "host/htxch_sides.h"
#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/heat/htxch.h"

namespace {

using kest::rec::word;
using namespace kest::htxch;

// Kept between calls and shared by all two-stream exchangers: what the
// host's evaluation leaves for its next call.
double g_w20[3][20];
// The five 652-real arrays and three 20-real arrays are passed to every evaluation. They are
// shared, so one block's evaluation leaves values for whichever block the host evaluates next.
double g_w652[5][652];
// Cleared at the start of each call, before the Jacobian routine receives it.
int64_t g_jac_flag = 0;

// Point at the array whose handle is kept in record word k.
const int64_t* ia(int64_t b, int k) { return kest::rec::iarray(b, k); }
int64_t* ia_mut(int64_t b, int k) { return kest::rec::iarray(b, k); }
const double* da(int64_t b, int k) { return kest::rec::darray(b, k); }

}  // namespace

extern "C" void nuv_htxch_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error) {
  const int64_t b = block;
  g_jac_flag = 0;
  // The evaluation flags are passed as 0 or 1, whatever the stored word holds.
  const int64_t l74 = word(b, kHotEvalFlag1) != 0, l75 = word(b, kHotEvalFlag2) != 0;
  const int64_t l91 = word(b, kColdEvalFlag1) != 0, l92 = word(b, kColdEvalFlag2) != 0;
  constexpr int64_t kId = 32, kDir = 48;
  char id[kId], dir[kDir];
  NUV_EXTRACT_NAMES(block, id, dir, *error, kId, kDir);

  // The copies exist for every block a creation handed back.
  if (word(b, kHotOptions) == 0 || word(b, kColdOptions) == 0) {
    if (mode == 2 || mode == 7) {
      *error = 1;
      mode = -1;
    }
    return;
  }
  int64_t* hot_opt = ia_mut(b, kHotOptions);
  int64_t* cold_opt = ia_mut(b, kColdOptions);
  const int64_t nc = word(b, kInMaxcomp);
  int64_t sizes[4] = {};
  // The chemistry work array is sized for the largest of four records. These are each side's own
  // record, and the record named in option words 24 and 25 (indices 23 and 24) of each side's
  // option copy.
  nuv_chem_work_size(word(b, kHotChemFlag), word(b, kHotChemRec), nc, sizes[0]);
  nuv_chem_work_size(hot_opt[23], hot_opt[24], nc, sizes[1]);
  nuv_chem_work_size(word(b, kColdChemFlag), word(b, kColdChemRec), nc, sizes[2]);
  nuv_chem_work_size(cold_opt[23], cold_opt[24], nc, sizes[3]);
  const int64_t chem_size = *std::max_element(sizes, sizes + 4);

  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  *flag = hot_opt[4];
  // The mode is written into option word 9 of both copies in every mode, even in those that return
  // next.
  hot_opt[8] = mode;
  cold_opt[8] = mode;
  // Only residual (2) and Jacobian (7) modes evaluate.
  if (mode != 2 && mode != 7) return;

  // One real at least, so that a block without chemistry still hands the
  // host an array.
  int64_t chem_off = NUV_DMALLOC_AND_INIT(std::max<int64_t>(chem_size, 1), 0.0);
  if (chem_off == 0) {
    *error = 1;
    mode = -1;
    return;
  }
  double* chem = &kest::rec::delem(chem_off, 1);

// Record words 63 to 123 in the order the host routines take them, which is not ascending. For
// example, 107 follows 77, and 100 comes before 99.
#define HTXCH_R                                                                                \
  word(b, 63), word(b, 64), ia(b, 65), ia(b, 66), word(b, 67), ia(b, 68), ia(b, 69),          \
      word(b, 70), word(b, 71), word(b, 72), word(b, 73), l74, l75, da(b, 77), word(b, 107),  \
      da(b, 110), da(b, 111), da(b, 112), word(b, 78), word(b, 79), word(b, 80), word(b, 81), \
      ia(b, 82), ia(b, 83), word(b, 84), ia(b, 85), ia(b, 86), word(b, 87), word(b, 88),      \
      word(b, 89), word(b, 90), l91, l92, da(b, 94), word(b, 109), da(b, 113), da(b, 114),    \
      da(b, 115), word(b, 95), word(b, 96), word(b, 97), word(b, 98), word(b, 100),           \
      word(b, 99), word(b, 104), word(b, 105), word(b, 101), word(b, 102), word(b, 103),      \
      da(b, 116), da(b, 117), da(b, 118), ia(b, 120), ia(b, 121), word(b, 123)
#define HTXCH_W                                                                        \
  g_w20[0], g_w20[1], g_w20[2], g_w652[0], g_w652[1], g_w652[2], g_w652[3], g_w652[4], chem

  *error = 0;
  if (mode == 2) {
    SARQ_HTXCHRES(id, nvars, values, residuals, HTXCH_R, HTXCH_W, mu1, mu2, *error, kId);
  } else {
    // The row length of each g_w20 array.
    const int64_t twenty = 20;
    SARQ_HTXCHJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups,
                  g_jac_flag, work, work_size, twenty, HTXCH_R, HTXCH_W, chem_size, mu1, mu2,
                  *error, kId);
  }
#undef HTXCH_R
#undef HTXCH_W
  // A failed evaluation reaches the host through the error flag, as 1.
  if (*error != 0) {
    *error = 1;
    mode = -1;
  }
  // Freed whether or not the evaluation succeeded.
  NUV_DFREE(chem_off);
}

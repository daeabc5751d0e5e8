// The curve-based compressor's model routine: residuals and Jacobian through
// the host's compressor routines.
#include <algorithm>

#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/compressor/compr.h"

namespace kest::compr {
namespace {

using rec::word;

// The host's work arrays: three of 20 reals and five of 650, kept between
// calls.
double g_w20[3][20];
double g_w650[5][650];

}  // namespace
}  // namespace kest::compr

using namespace kest::compr;

extern "C" void nuv_compr_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error) {
  const int64_t b = block;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);

  int64_t chem_len = 0;
  nuv_chem_work_size(word(b, 89), word(b, 90), word(b, 96), chem_len);
  chem_len = std::max<int64_t>(chem_len, 0);
  // One real at least, so that a block without chemistry still hands the
  // host an array.
  const int64_t chem_off = NUV_DMALLOC(std::max<int64_t>(chem_len, 1));

  int64_t jac_flag = 0, flag1 = 0, flag2 = 0;
  *error = 0;
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  const int64_t* options = kest::rec::iarray(b, kest::rec::kOptions);
  *flag = options[4];
  if (chem_off == 0) {
    // No work space, no host call.
    *error = 1;
    mode = -1;
    return;
  }
  double* chem = &kest::rec::delem(chem_off, 1);
  const auto I = [&](int k) { return kest::rec::iarray(b, k); };
  const auto D = [&](int k) { return kest::rec::darray(b, k); };

#define KEST_COMPR_RECORD_ARGS                                                                \
  D(74), D(84), I(86), options, word(b, 87), word(b, 88), word(b, 89), word(b, 90),            \
      word(b, 66), word(b, 67), word(b, 68), word(b, 69), word(b, 63), I(64), word(b, 96),     \
      I(75), D(70), D(80), I(76), D(71), D(81), I(77), D(72), D(82), I(78), D(73), D(83)
  if (mode == 2) {
    SARQ_COMPRRES(id, values, flag1, residuals, flag2, KEST_COMPR_RECORD_ARGS, g_w20[0],
                  g_w20[1], g_w20[2], g_w650[0], g_w650[1], g_w650[2], g_w650[3], g_w650[4],
                  chem, I(98), I(99), mu1, mu2, *error, 32);
  } else if (mode == 7) {
    const int64_t twenty = 20;
    SARQ_COMPRJAC(id, nvars, neqns, jacobian, row_ptr, nz_var, ngroups, groups, jac_flag, work,
                  work_size, twenty, values, flag1, residuals, flag2, KEST_COMPR_RECORD_ARGS,
                  g_w20[0], g_w20[1], g_w20[2], g_w650[0], g_w650[1], g_w650[2], g_w650[3],
                  g_w650[4], chem, chem_len, I(98), I(99), mu1, mu2, *error, 32);
  }
#undef KEST_COMPR_RECORD_ARGS
  // The host sees a failure through the error flag, as 1.
  if ((mode == 2 || mode == 7) && *error != 0) {
    *error = 1;
    mode = -1;
  }
  int64_t off = chem_off;
  NUV_DFREE(off);
}

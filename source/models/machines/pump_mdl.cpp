// The pump's model routine: residuals and Jacobian through the host.
#include <algorithm>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/machines/pump.h"

namespace kest::pump {
namespace {

using rec::word;

// Each returns the integer or real array whose offset is stored in block word k.
const int64_t* ia(int64_t block, int k) { return rec::iarray(block, k); }
const double* da(int64_t block, int k) { return rec::darray(block, k); }

// The host's work arrays: three of 20 reals and five of 650, kept between
// calls.
double g_w20[3][20];
// These arrays live at namespace scope, not per block, so every pump block's residual and Jacobian
// calls share them, and each call sees what the previous one left.
double g_w650[5][650];

}  // namespace
}  // namespace kest::pump

using namespace kest::pump;

// Only mode 2 (residuals via SARQ_PUMPRES) and mode 7 (Jacobian via SARQ_PUMPJAC) call the host.
// Every other mode only reads names, allocates the chemistry array and frees it again. The unnamed
// fourth parameter is not read.
extern "C" void nuv_pump_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                             double* values, double* residuals, double* jacobian,
                             int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                             int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                             int64_t& mode, int64_t* error) {
  const int64_t b = block;
  char id[32], dir[48];
  // The extraction writes *error. Modes 2 and 7 reset it to 0 before the host call, while other
  // modes return with the extraction's value. The 32 is also the id length passed last to both
  // host calls.
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  // Any stored value other than 1 reads as 0.
  const int64_t l1 = word(b, 74) == 1 ? 1 : 0, l2 = word(b, 75) == 1 ? 1 : 0;

  const int64_t nc = word(b, 124);
  const int64_t* options = ia(b, kest::rec::kOptions);
  int64_t outlet = 0, inlet = 0;
  // The outlet side uses words 72 and 73, and the inlet side uses option words 24 and 25 (0-based
  // 23 and 24). One array serves both, sized by the larger, so sizes 40 and 25 give 40.
  nuv_chem_work_size(word(b, 72), word(b, 73), nc, outlet);
  nuv_chem_work_size(options[23], options[24], nc, inlet);
  const int64_t chem_size = std::max(outlet, inlet);
  int64_t jac_flag = 0;
  // One real at least, so that a block without chemistry still hands the
  // host an array.
  const int64_t chem_len = std::max<int64_t>(chem_size, 1);
  // The array is allocated at chem_len, while the Jacobian call receives chem_size, which may be
  // 0.
  const int64_t chem_off = NUV_DMALLOC_AND_INIT(chem_len, 0.0);

  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  *flag = options[4];

  // Error 1 with mode -1 is the same failure signal the host path sets below.
  if (chem_off == 0) {
    // No work space, no host call.
    *error = 1;
    mode = -1;
    return;
  }
  // delem is 1-based, so element 1 is the first real of the allocation.
  double* chem = &kest::rec::delem(chem_off, 1);

  const int64_t n1 = word(b, 120), n2 = word(b, 121), n3 = word(b, 122);
  // This is the pointer to the second half of a table1 array, n reals past its start. A negative n
  // gives the start itself.
  const auto half = [&](int k, int64_t n) { return da(b, k) + (n > 0 ? n : 0); };
  const int64_t setting = word(b, 77), a2 = word(b, 64);

  if (mode == 2 || mode == 7) {
    *error = 0;
    if (mode == 2) {
      SARQ_PUMPRES(id, values, residuals, word(b, 65), word(b, 66), ia(b, 67), ia(b, 68),
                   ia(b, 117), ia(b, 118), word(b, 124), ia(b, 69), word(b, 70), word(b, 71),
                   word(b, 72), word(b, 73), l1, l2, da(b, 80), da(b, 81), da(b, 82), da(b, 83),
                   da(b, 84), da(b, 85), da(b, 86), da(b, 87), da(b, 88), da(b, 89), da(b, 90),
                   da(b, 91), da(b, 112), da(b, 115), word(b, 92), word(b, 93), word(b, 94),
                   word(b, 95), da(b, 96), da(b, 97), half(97, n1), da(b, 98), word(b, 99),
                   word(b, 100), da(b, 101), da(b, 102), half(102, n2), da(b, 103),
                   word(b, 104), word(b, 105), word(b, 106), word(b, 107), word(b, 108),
                   da(b, 109), da(b, 110), half(110, n3), da(b, 111), options, setting, a2,
                   g_w20[0], g_w20[1], g_w20[2], g_w650[0], g_w650[1], g_w650[2], g_w650[3],
                   g_w650[4], chem, mu1, mu2, *error, 32);
    } else {
      // This is the length of each g_w20 row passed to SARQ_PUMPJAC.
      const int64_t twenty = 20;
      SARQ_PUMPJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups,
                   groups, jac_flag, work, work_size, twenty, word(b, 65), word(b, 66),
                   ia(b, 67), ia(b, 68), ia(b, 117), ia(b, 118), word(b, 124), ia(b, 69),
                   word(b, 70), word(b, 71), word(b, 72), word(b, 73), l1, l2, da(b, 80),
                   da(b, 81), da(b, 82), da(b, 83), da(b, 84), da(b, 85), da(b, 86), da(b, 87),
                   da(b, 88), da(b, 89), da(b, 90), da(b, 91), da(b, 112), da(b, 115),
                   word(b, 92), word(b, 93), word(b, 94), word(b, 95), da(b, 96), da(b, 97),
                   half(97, n1), da(b, 98), word(b, 99), word(b, 100), da(b, 101), da(b, 102),
                   half(102, n2), da(b, 103), word(b, 104), word(b, 105), word(b, 106),
                   word(b, 107), word(b, 108), da(b, 109), da(b, 110), half(110, n3),
                   da(b, 111), options, setting, a2, g_w20[0], g_w20[1], g_w20[2], g_w650[0],
                   g_w650[1], g_w650[2], g_w650[3], g_w650[4], chem, chem_size, mu1, mu2,
                   *error, 32);
    }
    // The host sees a failure through the error flag, as 1.
    if (*error != 0) {
      *error = 1;
      mode = -1;
    }
  }
  // The chemistry array is freed on every path that allocated it, including a host error.
  int64_t off = chem_off;
  NUV_DFREE(off);
}

// The component splitter's model routine: residuals, Jacobian and report
// through the host's evaluation routines.
#include <algorithm>
#include <vector>

#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/components/csplt.h"

namespace kest::csplt {
namespace {

using rec::word;

// Integer arrays of record word k, read-only and writable; `dw` gives the first real that
// `rec::delem` returns for the value held in word k.
const int64_t* iw(int64_t block, int k) { return rec::iarray(block, k); }
int64_t* iw_mut(int64_t block, int k) { return rec::iarray(block, k); }
const double& dw(int64_t block, int k) { return rec::delem(word(block, k), 1); }

// The report sees the status the last evaluation left.
int64_t g_status = 0;

}  // namespace
}  // namespace kest::csplt

using namespace kest;
using namespace kest::csplt;

// Modes 2, 7 and 5 each make one host call; any other mode only sets `*flag` and does the setup
// below.
extern "C" void nuv_csplt_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error) {
  int64_t zero_word = 0;
  // Words 85 and 86 become -1 when set and 0 when clear, the form the host evaluation routines
  // take for these two switches.
  const int64_t thermo_check = word(block, 85) != 0 ? -1 : 0;
  const int64_t ext_flash = word(block, 86) != 0 ? -1 : 0;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  const int64_t ncmax = word(block, 94), nss = word(block, 64), nout = word(block, 63);
  // The text area of ncmax names, whatever the mode.
  std::vector<char> names(static_cast<std::size_t>(32 * std::max<int64_t>(ncmax, 1)), ' ');
  const int64_t* options = iw(block, rec::kOptions);
  const int64_t* chem_flag = iw(block, 72);
  const int64_t* chem_rec = iw(block, 73);
  int64_t chem_len = 0;
  // The chemistry area is sized for the largest need. The block-wide need comes first, then each
  // of the first min(nout, word 93) outlets. Sizes 0, 40 and 25 give 40 reals. The area is at
  // least 1 long so `data()` points into storage.
  nuv_chem_work_size(options[23], options[24], ncmax, chem_len);
  for (int64_t k = 0; k < std::min(nout, word(block, 93)); ++k) {
    int64_t size = 0;
    nuv_chem_work_size(chem_flag[k], chem_rec[k], ncmax, size);
    chem_len = std::max(chem_len, size);
  }
  std::vector<double> chem(static_cast<std::size_t>(std::max<int64_t>(chem_len, 1)), 0.0);
  std::vector<int64_t> int_scratch(static_cast<std::size_t>(std::max<int64_t>(nss * ncmax, 1)),
                                   0);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  *flag = options[4];
  // The host's work areas: three of 20 reals, four of 652 and one of 650;
  // the report's area of 652.
  std::vector<double> w(3 * 20 + 4 * 652 + 650, 0.0);
  // Area starts: 0, 20 and 40 for the 20-real areas; 60, 712, 1364 and 2016 for the 652-real ones;
  // 2668 for the last, which ends at 3318, the size of `w`.
  double* W[8] = {&w[0], &w[20], &w[40], &w[60], &w[712], &w[1364], &w[2016], &w[2668]};
  std::vector<double> report_area(652, 0.0);
  const int64_t* counts = iw(block, 66);
  const int64_t* lists = iw(block, 67);
  int64_t* thermo = iw_mut(block, 69);
  const auto failed = [&]() {
    // A failed evaluation reaches the host through the error flag.
    if (g_status == 0) return;
    // Mode -1 and `*error` = 1 are how the host learns that this evaluation failed.
    mode = -1;
    *error = 1;
  };
  if (mode == 2) {
    // Resetting the status before each evaluation means `failed()` sees only this call's outcome.
    g_status = 0;
    SARQ_CSPLTRES(id, values, residuals, nout, nss, word(block, 65), counts, lists, iw(block, 90),
                  iw(block, 91), ncmax, iw(block, 81), iw(block, 74), iw(block, 75),
                  iw(block, 76), iw(block, 77), iw(block, 78), iw(block, 79), iw(block, 80),
                  thermo, iw(block, 70), iw(block, 71), chem_flag, chem_rec, thermo_check,
                  ext_flash, options, word(block, 84), dw(block, 87), dw(block, 88),
                  dw(block, 89), int_scratch.data(), W[0], W[1], W[2], W[3], W[4], W[5], W[6],
                  W[7], chem.data(), mu1, mu2, g_status, 32);
    failed();
  } else if (mode == 7) {
    // The Jacobian gets the same reset and, unlike the residuals, the caller's sparsity arrays and
    // work area plus the chemistry area's length.
    g_status = 0;
    const int64_t twenty = 20;
    SARQ_CSPLTJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups,
                  groups, zero_word, work, work_size, twenty, nout, nss, word(block, 65), counts,
                  lists, iw(block, 90), iw(block, 91), ncmax, iw(block, 81), iw(block, 74),
                  iw(block, 75), iw(block, 76), iw(block, 77), iw(block, 78), iw(block, 79),
                  iw(block, 80), thermo, iw(block, 70), iw(block, 71), chem_flag, chem_rec,
                  thermo_check, ext_flash, options, word(block, 84), dw(block, 87),
                  dw(block, 88), dw(block, 89), int_scratch.data(), W[0], W[1], W[2], W[3], W[4],
                  W[5], W[6], W[7], chem.data(), chem_len, mu1, mu2, g_status, 32);
    failed();
  } else if (mode == 5) {
    // The report neither resets `g_status` nor calls `failed()`. It receives whatever status the
    // last residual or Jacobian evaluation left, and it writes through the report channel.
    SARQ_CSPLTRPT(id, rec::carray(block, rec::kTitle), nout, counts, lists, iw(block, 81),
                  iw(block, 74), ncmax, word(block, 93), names.data(), iw(block, 70),
                  iw(block, 71), values, rec::carray(block, 68), rec::carray(block, 82), options,
                  word(block, 83), word(block, 84), dw(block, 87), report_area.data(), mu1,
                  report, g_status, 32, 80, 32, 8, 80);
  }
}

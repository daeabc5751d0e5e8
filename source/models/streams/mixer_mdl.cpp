// The mixer's model routine (residuals, Jacobian, report through the host).
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/streams/mixer.h"

namespace kest::mixer {
namespace {

using rec::word;

// The integer array whose handle is record word k.
const int64_t* iw(int64_t block, int k) { return rec::iarray(block, k); }
// The first real of the array whose handle is record word k, as read by `rec::delem`.
double dw(int64_t block, int k) { return rec::delem(word(block, k), 1); }

}  // namespace

// Only one branch runs per call: mode 2 evaluates residuals, 7 the Jacobian and 5 writes the
// report, each through a host routine given the block's record words. A failure in 2 or 7 sets the
// mode to -1, which no later test matches.
extern "C" void nuv_mixer_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error) {
  int64_t status = 0;
  int64_t zero_word = 0;
  // Words 73 and 74 become flags of 0 or 1, so any non-zero word counts as set.
  const int64_t l73 = word(block, 73) != 0 ? 1 : 0, l74 = word(block, 74) != 0 ? 1 : 0;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  const int64_t limit = word(block, 85), m = word(block, 84);
  // Blank-filled room for 32 characters per component, for `limit` components; at least one name,
  // so the buffer exists even when the limit is 0 or negative.
  std::vector<char> names(static_cast<std::size_t>(32 * std::max<int64_t>(limit, 1)), ' ');
  std::vector<int64_t> int_work(static_cast<std::size_t>(std::max<int64_t>(m, 1)), 0);
  int64_t chem_len = 0;
  // The host gives the chemistry work length from words 71, 72 and the component limit. The vector
  // keeps at least one element, so `data()` points to storage even for a length of 0.
  nuv_chem_work_size(word(block, 71), word(block, 72), limit, chem_len);
  std::vector<double> chem(static_cast<std::size_t>(std::max<int64_t>(chem_len, 1)), 0.0);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  int64_t* options = rec::iarray(block, rec::kOptions);
  // The host routines see the current mode through options element 8, so it must be written before
  // any call.
  options[8] = mode;
  *flag = options[4];
  // The host's work lists: three of 20 reals, five of 650.
  std::vector<double> w(3 * 20 + 5 * 650, 0.0);
  // The work lists are slices of `w`. The three short ones start at 0, 20 and 40. The long ones
  // follow 650 apart from 60: 60, 710, 1360, 2010 and 2660. The last ends at 2660 + 650 = 3310,
  // the size of `w`.
  double* W[8] = {&w[0], &w[20], &w[40], &w[60], &w[710], &w[1360], &w[2010], &w[2660]};
  const int64_t* counts = iw(block, 66);
  // Null when word 67 is 0, that is when the block has no component ids.
  const int64_t* ids = word(block, 67) != 0 ? iw(block, 67) : nullptr;
  const int64_t* thermo = iw(block, 68);
  // Only the first element is handed to the host.
  const int64_t* strm_class = iw(block, 76);

  if (mode == 2) {
    SARQ_MIXERRES(id, values, residuals, word(block, 63), word(block, 64), word(block, 65), m,
                  counts, ids, limit, thermo, word(block, 69), word(block, 70), word(block, 71),
                  word(block, 72), word(block, 86), l73, l74, word(block, 75), word(block, 80),
                  dw(block, 81), dw(block, 82), dw(block, 83), options, *strm_class, W[0], W[1],
                  W[2], W[3], W[4], W[5], W[6], W[7], chem.data(), mu1, mu2, status, 32);
    // A failed evaluation reaches the host through the error flag.
    if (status != 0) {
      mode = -1;
      *error = 1;
    }
  }
  if (mode == 7) {
    // The length of each of the three short work lists, passed by reference.
    const int64_t twenty = 20;
    SARQ_MIXERJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups,
                  zero_word, work, work_size, twenty, word(block, 63), word(block, 64),
                  word(block, 65), m, counts, ids, limit, thermo, word(block, 69),
                  word(block, 70), word(block, 71), word(block, 72), word(block, 86), l73, l74,
                  word(block, 75), word(block, 80), dw(block, 81), dw(block, 82), dw(block, 83),
                  options, *strm_class, W[0], W[1], W[2], W[3], W[4], W[5], W[6], W[7],
                  chem.data(), chem_len, mu1, mu2, status, 32);
    if (status != 0) {
      mode = -1;
      *error = 1;
    }
  }
  if (mode == 5) {
    SARQ_MIXERRPT(id, rec::carray(block, rec::kTitle), counts, word(block, 65), names.data(),
                  counts, ids, m, limit, int_work.data(), word(block, 75), thermo,
                  word(block, 69), word(block, 70), word(block, 79), word(block, 80), options,
                  values, rec::carray(block, 77), rec::carray(block, 78), W[4], mu1, mu2, report,
                  status, 32, 80, 32, 8, 80);
  }
}

}  // namespace kest::mixer

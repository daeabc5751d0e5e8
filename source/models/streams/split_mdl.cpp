// The splitter's model routine (residuals, Jacobian, report through the host)
// and its starting values.
#include <algorithm>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/streams/split.h"

namespace kest::split {
namespace {

using rec::word;

// Each helper returns null for a word that was never set, rather than resolving offset 0.
const int64_t* iw(int64_t block, int k) {
  return word(block, k) != 0 ? rec::iarray(block, k) : nullptr;
}
const double* dw(int64_t block, int k) {
  return word(block, k) != 0 ? rec::darray(block, k) : nullptr;
}
const char* cw(int64_t block, int k) {
  return word(block, k) != 0 ? rec::carray(block, k) : nullptr;
}

// The spec codes that add a split variable; nuv_split_init leaves the starting values alone
// whenever any outlet uses one of them.
bool adds_variable(int64_t code) {
  switch (code) {
    case 2: case 4: case 5: case 6: case 8: case 9: case 10: case 12: case 13: case 14:
    case 16: case 17: case 18:
      return true;
    default:
      return false;
  }
}

}  // namespace
}  // namespace kest::split

using namespace kest;
using namespace kest::split;

extern "C" void nuv_split_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error) {
  int64_t jac_flag = 0;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  const int64_t limit = word(block, kLimit);
  // At least one 32-character name, even with a limit of 0 or below.
  const int64_t text_len = 32 * std::max<int64_t>(limit, 1);
  // A zero handle means the allocation failed; the host then sees both the error flag and mode -1.
  int64_t names = NUV_CMALLOC(text_len);
  if (names == 0) {
    *error = 1;
    mode = -1;
    return;
  }
  int64_t* options = word(block, rec::kOptions) != 0 ? rec::iarray(block, rec::kOptions) : nullptr;
  int64_t chem_len = 0;
  // The chemistry work size comes from option words 24 and 25; the list always has at least one
  // element.
  if (options != nullptr) nuv_chem_work_size(options[23], options[24], limit, chem_len);
  std::vector<double> chem(static_cast<std::size_t>(std::max<int64_t>(chem_len, 1)), 0.0);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  if (options != nullptr) {
    // The current mode is stored into option word 9, and the flag is read from option word 5
    // before any evaluation.
    options[8] = mode;
    *flag = options[4];
  }
  // The host's work lists: three of 20 reals, five of 650.
  std::vector<double> w(3 * 20 + 5 * 650, 0.0);
  // The first three lists start at 0, 20 and 40; the five larger ones start at 60, 710, 1360, 2010
  // and 2660, so the last ends at 3310, the size of w.
  double* W[8] = {&w[0], &w[20], &w[40], &w[60], &w[710], &w[1360], &w[2010], &w[2660]};
  int64_t status = 0;
  // A zero status changes nothing; otherwise mode becomes -1 and the error flag is set.
  const auto failed = [&] {
    // A failed evaluation reaches the host through the error flag.
    if (status == 0) return;
    mode = -1;
    *error = 1;
  };
  // Mode 2 computes residuals, mode 7 the Jacobian and mode 5 the report; any other mode only
  // frees the names.
  if (mode == 2) {
    SARQ_SPLITRES(id, values, residuals, word(block, 63), word(block, 64), word(block, 65),
                  iw(block, 66), iw(block, 67), iw(block, 83), iw(block, 84), word(block, 87),
                  iw(block, 68), word(block, 73), dw(block, 70), dw(block, 71), options,
                  iw(block, 75), iw(block, 76), iw(block, 78), iw(block, 79), iw(block, 80),
                  iw(block, 81), iw(block, 82), iw(block, 85), iw(block, 86), W[0], W[1], W[2],
                  W[3], W[4], W[5], W[6], W[7], chem.data(), mu1, mu2, status, 32);
    failed();
  } else if (mode == 7) {
    const int64_t twenty = 20;
    SARQ_SPLITJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups,
                  groups, jac_flag, work, work_size, twenty, word(block, 63), word(block, 64),
                  word(block, 65), iw(block, 66), iw(block, 67), iw(block, 83), iw(block, 84),
                  word(block, 87), iw(block, 68), word(block, 73), dw(block, 70), dw(block, 71),
                  options, iw(block, 75), iw(block, 76), iw(block, 78), iw(block, 79),
                  iw(block, 80), iw(block, 81), iw(block, 82), iw(block, 85), iw(block, 86),
                  W[0], W[1], W[2], W[3], W[4], W[5], W[6], W[7], chem.data(), chem_len, mu1,
                  mu2, status, 32);
    failed();
  } else if (mode == 5) {
    // The report's status is not looked at.
    SARQ_SPLITRPT(id, cw(block, rec::kTitle), iw(block, 66), iw(block, 67), word(block, 65),
                  &cb0[names], values, cw(block, 74), word(block, 72), word(block, 73),
                  dw(block, 70), dw(block, 71), options, iw(block, 75), mu1, report, status, 32,
                  80, 32, 8);
  }
  // Reached on every path after a successful allocation, so the names buffer is always freed.
  NUV_CFREE(names);
}

extern "C" void nuv_split_init(int64_t& block, int64_t&, int64_t& status) {
  (void)SARQ_INT("std", 3);
  (void)SARQ_INT("err", 3);
  // Status 1 means there is no block or no starting-value array.
  if (block == 0 || word(block, rec::kInit) == 0) {
    status = 1;
    return;
  }
  // Status stays 0 even when a layout check below returns and leaves the values as they were.
  status = 0;
  // Only the layout every configuration file gives: one material substream,
  // no mixer section, no TRUE inlet, no split variables.
  const int64_t* vector = iw(block, kVector);
  const int64_t* options =
      word(block, rec::kOptions) != 0 ? rec::iarray(block, rec::kOptions) : nullptr;
  const int64_t* counts = iw(block, kCounts);
  const int64_t* ids = iw(block, kIds);
  const int64_t* codes = iw(block, kSpecCodes);
  const int64_t outlets = word(block, kOutlets);
  if (vector == nullptr || options == nullptr || counts == nullptr || ids == nullptr ||
      codes == nullptr || vector[1] != 0 || vector[4] != 0 || word(block, kNsub) != 1 ||
      options[20] != 0 || SARQ_ISTRUE(options[21], options[23]) != 0 || outlets < 1)
    return;
  for (int64_t k = 0; k < outlets; ++k)
    if (adds_variable(codes[k])) return;
  // The inlet's values are five entries followed by n mole amounts, so n + 5 must fit within nvar.
  const int64_t n = counts[0];
  const int64_t nvar = word(block, rec::kNumVars);
  double* v = rec::darray(block, rec::kInit);
  if (n < 1 || n + 5 > nvar) return;
  // Positions outside 1..nvar are skipped without writing.
  const auto put = [&](int64_t position, double value) {
    if (position >= 1 && position <= nvar) v[position - 1] = value;
  };
  double mw = 0.0, sv = 0.0;
  // Both results are computed from the inlet composition, which starts at position 6.
  SARQ_STREAMMW(n, ids, v + 5, mw);
  SARQ_STDMVOL(n, ids, v + 5, sv);
  // Standard mode divides the flow evenly (4 outlets give 0.25 each); duplicate mode gives each
  // outlet the full inlet flow.
  const double b = vector[0] == 1 ? 1.0 / static_cast<double>(outlets) : 1.0;
  const double moles = v[0];
  const double mass_factor = rec::delem(word(block, kMassFactor), 1);
  const double volume_factor = rec::delem(word(block, kVolumeFactor), 1);
  const bool volume = word(block, kVolumeUnit) > 0;
  const bool stdvol = volume && options[9] == 1;
  // The outlets follow the inlet block. Each outlet gets its mass flow, optional volume values,
  // moles, inlet values 2 to 5, composition and optional ratio; n = 3 with only the ratio takes 10
  // positions per outlet, starting at 9.
  int64_t a = n + 5;
  for (int64_t k = 1; k <= outlets; ++k) {
    put(++a, mw * mass_factor * b * moles);
    if (volume) put(++a, b * moles * v[4] * volume_factor);
    if (stdvol) put(++a, sv * b * moles * volume_factor);
    put(++a, b * moles);
    for (int64_t i = 2; i <= 5; ++i) put(++a, v[i - 1]);
    for (int64_t j = 1; j <= n; ++j) put(++a, v[4 + j]);
    if (vector[3] == 1) put(++a, b);
  }
}

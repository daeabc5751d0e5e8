// The relative-humidity model routine: residuals, Jacobian and report
// through the host's routines.
#include <algorithm>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/analyzer/humid.h"
#include "models/common/common.h"

namespace kest::humid {
namespace {

using rec::word;

// The host's per-call work arrays: two of 20 reals, then one of at least 650
// and three of at least 652, each with room for every component.
struct HostWork {
  explicit HostWork(int64_t limit)
      : w1(20), w2(20), w3(static_cast<std::size_t>(std::max<int64_t>(650, limit))),
        w4(static_cast<std::size_t>(std::max<int64_t>(652, limit + 2))), w5(w4.size()),
        w6(w4.size()) {}
  std::vector<double> w1, w2, w3, w4, w5, w6;
};

// The character list the report fills, in the store for the call only.
class CharList {
 public:
  explicit CharList(int64_t n) : offset_(NUV_CMALLOC(n)) {}
  ~CharList() {
    if (offset_ != 0) NUV_CFREE(offset_);
  }
  CharList(const CharList&) = delete;
  CharList& operator=(const CharList&) = delete;
  bool ok() const { return offset_ != 0; }
  char* data() const { return &rec::celem(offset_, 1); }

 private:
  int64_t offset_;
};

}  // namespace
}  // namespace kest::humid

using namespace kest;
using namespace kest::humid;

extern "C" void nuv_humid_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error) {
  constexpr int64_t kId = 32, kDir = 48;
  char id[kId], dir[kDir];
  NUV_EXTRACT_NAMES(block, id, dir, *error, kId, kDir);
  const int64_t limit = std::max<int64_t>(word(block, kLimit), 1);
  const CharList names(kNameWidth * limit);
  if (!names.ok()) {
    // No list to hand over: nothing is evaluated.
    if (mode == 2 || mode == 7 || mode == 5) {
      *error = 1;
      mode = -1;
    }
    return;
  }
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  int64_t* options = rec::iarray(block, rec::kOptions);
  *flag = options[4];
  int64_t jac_word = 0;
  HostWork w(limit);

  const int64_t n = word(block, kCount), water = word(block, kWater);
  const int64_t* ids = rec::iarray(block, kIds);
  const int64_t* thermo = rec::iarray(block, kThermo);
  const double factor = rec::delem(word(block, kMassFactor), 1);

  if (mode == 2) {
    *error = 0;
    SARQ_HUMIDRES(id, values, residuals, n, ids, thermo, water, factor, options, w.w1.data(),
                  w.w2.data(), w.w3.data(), w.w4.data(), w.w5.data(), w.w6.data(), mu1, mu2,
                  *error, kId);
  } else if (mode == 7) {
    *error = 0;
    const int64_t twenty = 20;
    SARQ_HUMIDJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups,
                  groups, jac_word, work, work_size, twenty, n, ids, thermo, water, factor,
                  options, w.w1.data(), w.w2.data(), w.w3.data(), w.w4.data(), w.w5.data(),
                  w.w6.data(), mu1, mu2, *error, kId);
  }
  // A failed evaluation reaches the host through the error flag.
  if ((mode == 2 || mode == 7) && *error != 0) {
    mode = -1;
    *error = 1;
  }
  if (mode == 5)
    SARQ_HUMIDRPT(id, rec::carray(block, rec::kTitle), values, n, ids,
                  rec::carray(block, kGeneralText), names.data(), mu1, report, *error, kId, 80,
                  8, kNameWidth);
}

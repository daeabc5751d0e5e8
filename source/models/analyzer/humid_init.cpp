// Starting values of the relative-humidity block's four results from the
// stream values already in place: mole weight, the vapour pressure of water
// at the stream's temperature, relative humidity and mass flow.
#include <cstring>

#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/analyzer/humid.h"
#include "models/common/output.h"

namespace kest::humid {
namespace {

// The host's property work area for one call: element 1 unused, then two
// blocks of 20, three of n and one of nvar values.
class Work {
 public:
  Work(int64_t nvar, int64_t n) : n_(n), offset_(NUV_DMALLOC(nvar + 3 * n + 41)) {}
  ~Work() {
    if (offset_ != 0) NUV_DFREE(offset_);
  }
  Work(const Work&) = delete;
  Work& operator=(const Work&) = delete;

  bool ok() const { return offset_ != 0; }
  double* element(int64_t i) const { return &rec::delem(offset_, i); }
  // Array k (1..6) of the host's outputs.
  double* array(int k) const {
    static constexpr int64_t kStart[] = {2, 22, 42};
    return k <= 3 ? element(kStart[k - 1]) : element(42 + (k - 3) * n_);
  }

 private:
  int64_t n_;
  int64_t offset_;
};

void thermo_failure_box(int64_t unit) {
  out::box(unit, text::BoxKind::Error,
           {" Calculating thermodynamic properties.", "", " Model calculations cannot continue."});
}

}  // namespace
}  // namespace kest::humid

using namespace kest;

extern "C" void nuv_humid_init_work(const int64_t& nvar, double* values, const int64_t& n,
                                    int64_t* thermo, const int64_t& water, const int64_t* ids,
                                    const double& mass_factor, const int64_t*, const int64_t&,
                                    const int64_t& err_unit, int64_t& status) {
  // The layout needs the whole stream and the four results in the values.
  if (values == nullptr || n < 1 || nvar < humid::variables(n)) {
    status += 1;
    return;
  }
  const humid::Work work(nvar, n);
  if (!work.ok()) {
    status += 1;
    return;
  }
  const auto x = [&](int64_t k) -> double& { return values[k - 1]; };

  SARQ_STREAMMW(n, ids, &x(7), x(n + 9));

  int64_t st = 0;
  if (water >= 1 && water <= n) {
    const double one = 1.0;
    const int64_t phase = 0, count = 1;
    SARQ_THERMO(thermo, phase, count, &ids[water - 1], &one, &one, x(3), x(4), work.array(1),
                work.array(2), work.array(3), work.array(4), work.array(5), work.array(6), st);
  } else {
    st = 1;
  }
  if (st != 0) {
    status += 1;
    humid::thermo_failure_box(err_unit);
    return;
  }

  // Both codes name PSIA: the stream pressure is taken as PSIA under the
  // default set the bridge initialises in.
  char unit_text[16];
  int64_t current = 0, psia = 0;
  SARQ_EUCDEF("PSIA", unit_text, current, status, 4, 16);
  SARQ_EUCINDEX("PSIA", psia, status, 4);
  double p = x(4);
  SARQ_EUCX(current, psia, x(4), p, status);

  // The ratio of water's vapour pressure to the pressure it was asked at.
  const double ps = *work.array(5) * p;
  if (ps > 0.0) x(n + 7) = 100.0 * x(water + 6) * p / ps;
  double ps_current = ps;
  SARQ_EUCX(psia, current, ps, ps_current, status);
  x(n + 8) = ps_current;
  x(1) = x(2) * x(n + 9) * mass_factor;
}

extern "C" void nuv_humid_init(int64_t& block, int64_t&, int64_t& status) {
  const int64_t std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
  using rec::word;
  if (block == 0 || word(block, rec::kInit) == 0) {
    status = 1;
    return;
  }
  status = 0;
  nuv_humid_init_work(word(block, rec::kNumVars), rec::darray(block, rec::kInit),
                      word(block, humid::kCount), rec::iarray(block, humid::kThermo),
                      word(block, humid::kWater), rec::iarray(block, humid::kIds),
                      rec::delem(word(block, humid::kMassFactor), 1),
                      rec::iarray(block, rec::kOptions), std_unit, err_unit, status);
}

// Property estimates of the analyzer's sub-models (flash point).
#include "host/wikest.h"

KESTHOST_C void SARQ_FLASHPT(const int64_t*, const double* x, double* y, double& temp,
                             const double& pres, const double*, const int64_t&,
                             const int64_t* comp_class, const double& param, double* w3,
                             double* w1, double* w2, const int64_t& n, const int64_t*,
                             const int64_t&, const int64_t&, int64_t& status) {
  double total = 0.0;
  for (int64_t i = 0; i < n; ++i) total += x[i];
  if (!(total > 0.0)) {
    status = 1;
    return;
  }
  for (int64_t i = 0; i < n; ++i) {
    y[i] = x[i] / total;
    w1[i] = x[i] * pres;
    w2[i] = y[i] * pres;
    w3[i] = comp_class ? static_cast<double>(comp_class[i]) : 0.0;
  }
  temp *= param;
}

// Distillation curves. The true-boiling-point curve takes the components in
// the order given (positions from 1, by rising boiling point), water left
// out, and gives at each percent q the normal boiling point (read as R) of
// the first component at which the cumulative mole (mode 1) or weight (mode
// 2) percent reaches q; past the last component, the last one's. The other
// curves are affine maps of a true-boiling-point curve: D86 0.9 T + 0.1 T50
// of the nine-point curve (its fifth point), D1160 0.98 T + 0.02 T0 (its
// first point).
KESTHOST_C void SARQ_TBP(const int64_t& n, const double* x, const double* mw, const double* nbp,
                         const double*, double* work, const int64_t* order,
                         const int64_t& water_idx, const double* percents, const int64_t& count,
                         double* out, const int64_t& mode, const void*, const void*,
                         const void*, const void*, const void*, const void*, const void*,
                         const void*, const void*, const void*, const void*, const void*,
                         const void*, const void*, const void*, const int64_t&, const void*,
                         int64_t& status, int64_t&) {
  double total = 0.0;
  for (int64_t k = 0; k < n; ++k) {
    const int64_t i = order ? order[k] : k + 1;
    const bool skip = i < 1 || i > n || i == water_idx;
    work[k] = skip ? 0.0 : x[i - 1] * (mode == 2 && mw ? mw[i - 1] : 1.0);
    total += work[k];
  }
  if (!(total > 0.0) || n < 1) {
    status = 1;
    return;
  }
  for (int64_t q = 0; q < count; ++q) {
    double cum = 0.0;
    int64_t pick = 0, last = 0;
    for (int64_t k = 0; k < n; ++k) {
      if (work[k] <= 0.0) continue;
      last = k;
      cum += 100.0 * work[k] / total;
      if (cum + 1e-9 >= percents[q]) {
        pick = k;
        break;
      }
      pick = k;
    }
    if (cum + 1e-9 < percents[q]) pick = last;
    const int64_t i = order ? order[pick] : pick + 1;
    out[q] = nbp[i - 1];
  }
}

KESTHOST_C void SARQ_D86(const double* curve, const double*, const int64_t& count, double* out,
                         const int64_t&, const int64_t&, int64_t&) {
  for (int64_t q = 0; q < count; ++q) out[q] = 0.9 * out[q] + 0.1 * curve[4];
}

KESTHOST_C void SARQ_D1160(const double* curve, const double*, const int64_t& count, double* out,
                           const int64_t&, int64_t&) {
  for (int64_t q = 0; q < count; ++q) out[q] = 0.98 * out[q] + 0.02 * curve[0];
}

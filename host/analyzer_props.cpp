// Property estimates of the analyzer's sub-models (flash point).
#include "host/wikest.h"

// Scales x to fractions y that sum to 1. Stores x × pressure in w1, y × pressure in w2 and the
// component classes in w3, then multiplies temp by param.
KESTHOST_C void SARQ_FLASHPT(const int64_t*, const double* x, double* y, double& temp,
                             const double& pres, const double*, const int64_t&,
                             const int64_t* comp_class, const double& param, double* w3,
                             double* w1, double* w2, const int64_t& n, const int64_t*,
                             const int64_t&, const int64_t&, int64_t& status) {
  double total = 0.0;
  for (int64_t i = 0; i < n; ++i) total += x[i];
  // The negated test also catches a NaN total. In that case, status is set and no output is
  // touched.
  if (!(total > 0.0)) {
    status = 1;
    return;
  }
  for (int64_t i = 0; i < n; ++i) {
    y[i] = x[i] / total;
    w1[i] = x[i] * pres;
    w2[i] = y[i] * pres;
    // A null class array fills w3 with zeros.
    w3[i] = comp_class ? static_cast<double>(comp_class[i]) : 0.0;
  }
  temp *= param;
}

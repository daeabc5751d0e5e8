// Ideal thermodynamics of the reference host.
#include "components.h"
#include "host/wikest.h"

// Sums x times each component's molecular weight; ids the component lookup does not find add
// nothing.
KESTHOST_C void SARQ_STREAMMW(const int64_t& count, const int64_t* ids, const double* x,
                              double& mw) {
  // Reset first, so a count of zero or less leaves mw at 0.
  mw = 0.0;
  for (int64_t i = 0; i < count; ++i)
    if (const auto* c = kesthost::comp::by_id(ids[i])) mw += x[i] * c->mw;
}

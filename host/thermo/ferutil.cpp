// Property utilities.
#include "host/ferutil.h"

// Returns the 1-based j of the first list[(j - 1) * step] equal to id, or 0 when none matches,
// list is null or step is below 1.
KESTHOST_C int64_t FERUTL_KIVEC(const int64_t& id, const int64_t* list, const int64_t& step,
                                const int64_t& n) {
  if (list == nullptr || step < 1) return 0;
  for (int64_t j = 1; j <= n; ++j)
    if (list[(j - 1) * step] == id) return j;
  return 0;
}

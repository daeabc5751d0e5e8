// Report and list utilities of the reference host: the equation-status
// utilities only record what they were given.
#include "host/wiq3utils.h"

#include "host/kesthost_test.h"

namespace {
std::vector<kesthost::U3Call>& calls() {
  static auto* v = new std::vector<kesthost::U3Call>;
  return *v;
}
}  // namespace

KESTHOST_C void u3incr_c(int64_t* status) { calls().push_back({'i', status, 0}); }
KESTHOST_C void u3rpmt_c(int64_t* status, int64_t flag) { calls().push_back({'r', status, flag}); }

namespace kesthost {
std::vector<U3Call> u3_calls() { return calls(); }
void u3_calls_clear() { calls().clear(); }
}  // namespace kesthost

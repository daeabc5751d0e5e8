// Start-up services of the reference host's model-equation library.
#include "host/kesthost_test.h"
#include "host/wikest.h"

namespace {
int64_t g_kestinit_calls = 0;
int64_t g_kestinit_flag = -1;
}  // namespace

KESTHOST_C void sarq_kestinit_c(int64_t flag) {
  ++g_kestinit_calls;
  g_kestinit_flag = flag;
}

namespace kesthost {
int64_t kestinit_calls() { return g_kestinit_calls; }
int64_t kestinit_last_flag() { return g_kestinit_flag; }
}  // namespace kesthost

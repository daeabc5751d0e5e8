#include "support/allocation_sweep.h"

#include <gtest/gtest.h>

#include "host/kesthost_test.h"
#include "support/destroy_block.h"

namespace kesttest {

int64_t sweep_allocation_failures(const std::function<int64_t()>& create, int64_t limit,
                                  const std::function<void(int64_t)>& after_failure) {
  const int64_t live = kesthost::store_live_total(), blocks = kesthost::blocks_live(),
                ports = kesthost::ports_live();
  for (int64_t k = 1; k <= limit; ++k) {
    kesthost::history_clear();
    kesthost::store_fail_nth(k);
    const int64_t b = create();
    kesthost::store_fail_nth(0);
    if (b != 0) {
      destroy_block(b);
      return k;
    }
    EXPECT_EQ(kesthost::store_live_total(), live) << "allocation " << k;
    EXPECT_EQ(kesthost::blocks_live(), blocks) << "allocation " << k;
    EXPECT_EQ(kesthost::ports_live(), ports) << "allocation " << k;
    EXPECT_EQ(kesthost::config_open_units(), 0) << "allocation " << k;
    if (after_failure) after_failure(k);
  }
  return limit + 1;
}

}  // namespace kesttest

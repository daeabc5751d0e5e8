/*
 * Drives one block creation through each of its store allocations failing in turn and checks that
 * every failed round puts the host's live counts back where they started. The overload without
 * `hand` forwards to the other with an empty function. `sweep_routes` runs that sweep once per
 * route and, after each failed round, searches the round's history for the port-creation message.
 */
#include "support/allocation_sweep.h"

#include <gtest/gtest.h>

#include "host/kesthost_test.h"
#include "support/destroy_block.h"

namespace kesttest {

int64_t sweep_allocation_failures(const std::function<int64_t()>& create, int64_t limit,
                                  const std::function<void(int64_t)>& after_failure) {
  return sweep_allocation_failures(std::function<void()>{}, create, limit, after_failure);
}

int64_t sweep_allocation_failures(const std::function<void()>& hand,
                                  const std::function<int64_t()>& create, int64_t limit,
                                  const std::function<void(int64_t)>& after_failure) {
  // Baselines taken once, before any round; each failed round is compared against these same
  // values.
  const int64_t live = kesthost::store_live_total(), blocks = kesthost::blocks_live(),
                ports = kesthost::ports_live();
  for (int64_t k = 1; k <= limit; ++k) {
    // Clearing the history here means that `after_failure`, and the search in `sweep_routes`, see
    // only this round's output.
    kesthost::history_clear();
    // Failing is switched off while `hand` runs, so its allocations are not counted and `k` counts
    // only the creation's own allocations.
    kesthost::store_fail_nth(0);
    if (hand) hand();
    kesthost::store_fail_nth(k);
    const int64_t b = create();
    // Disarmed before `destroy_block` and the checks, so they can allocate freely.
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
  // `limit + 1` means no round succeeded; `sweep_routes` reports that case through its
  // `EXPECT_LE`.
  return limit + 1;
}

std::vector<int64_t> sweep_routes(
    const std::vector<CreationRoute>& routes, int64_t limit, const std::string& ports_failure,
    const std::function<void(const CreationRoute&, int64_t)>& after_failure) {
  std::vector<int64_t> rounds;
  for (const CreationRoute& r : routes) {
    SCOPED_TRACE(r.what);
    bool ports_seen = false;
    // `ports_seen` is captured by reference and becomes true if any failed round's history holds
    // the message.
    const int64_t k = sweep_allocation_failures(r.hand, r.create, limit, [&](int64_t round) {
      if (!ports_failure.empty() &&
          kesthost::history_text().find(ports_failure) != std::string::npos)
        ports_seen = true;
      if (after_failure) after_failure(r, round);
    });
    EXPECT_LE(k, limit) << "a creation that never succeeds";
    if (!ports_failure.empty()) {
      EXPECT_TRUE(ports_seen) << "no round reached the ports";
    }
    rounds.push_back(k);
  }
  return rounds;
}

}  // namespace kesttest

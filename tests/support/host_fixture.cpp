/*
 * SetUp resets failure injection, history, units and the non-zero overflow count, then snapshots
 * the live counts of store allocations, blocks, ports and component lists. TearDown compares the
 * live counts with that snapshot and checks the store's guard zone, so each test must release
 * everything it made.
 */
#include "support/host_fixture.h"

#include "host/kesthost_test.h"

namespace kest::test {

using kesthost::Store;

void HostTest::SetUp() {
  // Reset to 0 here and in TearDown, so a store failure set by one test does not carry into the
  // next.
  kesthost::store_fail_nth(0);
  kesthost::history_clear();
  kesthost::units_reset();
  // A test reading the count of non-zero writes past a block's arrays
  // sees only its own.
  kesthost::nz_overflow_reset();
  ints_ = kesthost::store_live(Store::Int);
  reals_ = kesthost::store_live(Store::Real);
  chars_ = kesthost::store_live(Store::Char);
  blocks_ = kesthost::blocks_live();
  ports_ = kesthost::ports_live();
  lists_ = kesthost::complists_live();
}

void HostTest::TearDown() {
  // Reset before the checks so an injected failure set by this test does not outlast it.
  kesthost::store_fail_nth(0);
  EXPECT_EQ(kesthost::store_live(Store::Int), ints_) << "integer allocations left behind";
  EXPECT_EQ(kesthost::store_live(Store::Real), reals_) << "real allocations left behind";
  EXPECT_EQ(kesthost::store_live(Store::Char), chars_) << "character allocations left behind";
  EXPECT_EQ(kesthost::blocks_live(), blocks_) << "block records left behind";
  EXPECT_EQ(kesthost::ports_live(), ports_) << "ports left behind";
  EXPECT_EQ(kesthost::complists_live(), lists_) << "component lists left behind";
  EXPECT_TRUE(kesthost::store_guard_untouched());
}

std::string HostTest::history() { return kesthost::history_text(); }

}  // namespace kest::test

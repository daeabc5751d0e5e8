/*
 * Tests that a chemistry record built from a builtin chemistry id stands in for that id wherever
 * an id is taken, and is released by freeing its two allocations. It also tests that an unknown id
 * allocates nothing. Each test compares the integer and real stores' live counts before and after,
 * so a leaked allocation fails the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/wikest.h"

namespace {

using kesthost::Store;

// SARQ_INQ_CHEMISTRY fills the global CHEMISTRY_IDX table. The whole table is copied into a
// vector, so one inquiry's result survives the next call that overwrites it.
std::vector<int64_t> inquiry(int64_t handle, int64_t n) {
  SARQ_INQ_CHEMISTRY(handle, &n);
  return std::vector<int64_t>(std::begin(CHEMISTRY_IDX), std::end(CHEMISTRY_IDX));
}

TEST(ChemistryRecord, StandsForItsChemistryUntilReleased) {
  const int64_t id = kesthost::chemistry_builtin();
  // Taken before creation, so the checks after release prove that nothing allocated here is left
  // behind.
  const int64_t ints = kesthost::store_live(Store::Int), reals = kesthost::store_live(Store::Real);
  const int64_t record = kesthost::chemistry_record_create(id);
  ASSERT_NE(record, 0);
  EXPECT_GE(record, kesthost::store_guard_words());
  // Element 1 is a real array of its own, then the reactions, the id, the
  // component count and the salts.
  EXPECT_EQ(kesthost::store_allocation_size(Store::Real, ib0[record]), 1);
  EXPECT_EQ(ib0[record + 1], 3);
  EXPECT_EQ(ib0[record + 2], id);
  EXPECT_EQ(ib0[record + 3], 4);
  EXPECT_EQ(ib0[record + 5], 1);
  // With a matching component count of 4, the record finds the same data as the id. A count of 3
  // finds nothing.
  EXPECT_EQ(kesthost::chemistry_find(record, 4), kesthost::chemistry_find(id, 4));
  EXPECT_EQ(kesthost::chemistry_find(record, 3), nullptr);  // another component count
  const std::vector<int64_t> by_id = inquiry(id, 4);
  EXPECT_EQ(inquiry(record, 4), by_id);
  EXPECT_NE(by_id[6], 0);

  // Released the way a block releases the record it took over.
  NUV_DFREE(ib0[record]);
  // The real array is freed through the handle stored in ib0[record], so it goes before the
  // integer record that holds that handle.
  NUV_IFREE(record);
  EXPECT_EQ(kesthost::store_live(Store::Int), ints);
  EXPECT_EQ(kesthost::store_live(Store::Real), reals);
  EXPECT_EQ(kesthost::chemistry_find(record, 4), nullptr);
}

TEST(ChemistryRecord, UnknownChemistryGivesNoRecord) {
  const int64_t ints = kesthost::store_live(Store::Int), reals = kesthost::store_live(Store::Real);
  // Both 0 and an id that is no chemistry give 0, and both leave the live counts unchanged.
  EXPECT_EQ(kesthost::chemistry_record_create(0), 0);
  EXPECT_EQ(kesthost::chemistry_record_create(777), 0);
  EXPECT_EQ(kesthost::store_live(Store::Int), ints);
  EXPECT_EQ(kesthost::store_live(Store::Real), reals);
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/wikest.h"

namespace {

class NextNz : public ::testing::Test {
 protected:
  void SetUp() override {
    kesthost::nz_log_clear();
    kesthost::nz_overflow_reset();
  }
  static void add(int64_t a1, int64_t a2, int64_t a3, int64_t a4, int64_t eqn, int64_t& counter,
                  int64_t* eqns, int64_t* vars, int64_t var) {
    SARQ_NEXT_NZ(a1, a2, a3, a4, eqn, counter, eqns, vars, var);
  }
};

TEST_F(NextNz, AppendsAtTheNextElementAndLogsTheAttributes) {
  std::vector<int64_t> eqns(4, 0), vars(4, 0);
  int64_t counter = 1;
  add(0, -1, 1, 0, 7, counter, eqns.data(), vars.data(), 3);
  add(-1, -1, 2, 0, 8, counter, eqns.data(), vars.data(), 5);
  EXPECT_EQ(counter, 3);
  EXPECT_EQ(eqns, (std::vector<int64_t>{0, 7, 8, 0}));
  EXPECT_EQ(vars, (std::vector<int64_t>{0, 3, 5, 0}));
  const auto log = kesthost::nz_log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].origin, "SARQ_NEXT_NZ");
  EXPECT_EQ((std::vector<int64_t>{log[0].a1, log[0].a2, log[0].a3, log[0].a4}),
            (std::vector<int64_t>{0, -1, 1, 0}));
  EXPECT_EQ((std::vector<int64_t>{log[1].a1, log[1].a2, log[1].a3, log[1].a4}),
            (std::vector<int64_t>{-1, -1, 2, 0}));
  EXPECT_EQ(log[1].eqn, 8);
  EXPECT_EQ(log[1].var, 5);
  EXPECT_EQ(log[1].index, 3);
  EXPECT_TRUE(log[1].written);
  EXPECT_EQ(kesthost::nz_overflow_count(), 0);
}

// Calls whose attribute sets change, come back and repeat, then a clear:
// every entry reads back with its own set, in order, and nothing logged
// before the clear comes back after it.
TEST_F(NextNz, EachEntryKeepsItsOwnAttributesThroughChangesAndClears) {
  struct Call {
    int64_t a1, a2, a3, a4;
  };
  const Call calls[] = {{0, -1, 1, 0}, {0, -1, 1, 0}, {-1, -1, 2, 0},
                        {0, -1, 1, 0}, {-1, -1, 3, 0}, {-1, -1, 3, 0}};
  std::vector<int64_t> eqns(8, 0), vars(8, 0);
  int64_t counter = 0;
  int64_t eqn = 0;
  for (const Call& c : calls) {
    ++eqn;
    add(c.a1, c.a2, c.a3, c.a4, eqn, counter, eqns.data(), vars.data(), 10 + eqn);
  }
  auto log = kesthost::nz_log();
  ASSERT_EQ(log.size(), std::size(calls));
  for (size_t k = 0; k < log.size(); ++k) {
    SCOPED_TRACE(k);
    const Call& c = calls[k];
    EXPECT_EQ((std::vector<int64_t>{log[k].a1, log[k].a2, log[k].a3, log[k].a4}),
              (std::vector<int64_t>{c.a1, c.a2, c.a3, c.a4}));
    EXPECT_EQ(log[k].eqn, static_cast<int64_t>(k) + 1);
    EXPECT_EQ(log[k].var, static_cast<int64_t>(k) + 11);
    EXPECT_EQ(log[k].index, static_cast<int64_t>(k) + 1);
    EXPECT_TRUE(log[k].written);
  }
  kesthost::nz_log_clear();
  EXPECT_TRUE(kesthost::nz_log().empty());
  add(-1, -1, 3, 0, 9, counter, eqns.data(), vars.data(), 4);
  log = kesthost::nz_log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].a3, 3);
  EXPECT_EQ(log[0].eqn, 9);
  EXPECT_EQ(log[0].index, 7);
}

// The counter moved by the caller between calls of one attribute set: each
// entry still reads back with the index it was written at.
TEST_F(NextNz, IndexesReadBackWhenTheCounterJumps) {
  std::vector<int64_t> eqns(20, 0), vars(20, 0);
  int64_t counter = 0;
  const int64_t expected[] = {1, 2, 9, 10, 4, 5};
  for (const int64_t index : expected) {
    counter = index - 1;
    add(0, -1, 1, 0, index, counter, eqns.data(), vars.data(), 100 + index);
  }
  const auto log = kesthost::nz_log();
  ASSERT_EQ(log.size(), std::size(expected));
  for (size_t k = 0; k < log.size(); ++k) {
    EXPECT_EQ(log[k].index, expected[k]) << k;
    EXPECT_EQ(log[k].eqn, expected[k]) << k;
    EXPECT_EQ(log[k].var, 100 + expected[k]) << k;
    EXPECT_EQ(eqns[static_cast<size_t>(expected[k] - 1)], expected[k]) << k;
  }
}

// A structure far longer than the log's first room, its attribute set
// changing now and then and its last calls past the lists' end: every entry
// reads back as it was recorded, and only the ones that fit were written.
TEST_F(NextNz, ALongStructureReadsBackWholeAcrossTheLogsGrowth) {
  const int64_t sized = 4000, calls = 4100;
  const int64_t eo = NUV_IMALLOC(sized + 1);
  const int64_t vo = NUV_IMALLOC(sized + 1);
  ASSERT_NE(eo, 0);
  ASSERT_NE(vo, 0);
  auto set_of = [](int64_t k) { return k / 700; };
  int64_t counter = 0;
  for (int64_t k = 1; k <= calls; ++k)
    add(set_of(k), -1, 1, 0, k % 97 + 1, counter, &ib0[eo], &ib0[vo], k);
  const auto log = kesthost::nz_log();
  ASSERT_EQ(log.size(), static_cast<size_t>(calls));
  for (int64_t k = 1; k <= calls; ++k) {
    const auto& e = log[static_cast<size_t>(k - 1)];
    SCOPED_TRACE(k);
    ASSERT_EQ(e.a1, set_of(k));
    ASSERT_EQ(e.eqn, k % 97 + 1);
    ASSERT_EQ(e.var, k);
    ASSERT_EQ(e.index, k);
    ASSERT_EQ(e.written, k <= sized);
    if (k <= sized) {
      ASSERT_EQ(ib0[vo + k - 1], k);
    }
  }
  EXPECT_EQ(kesthost::nz_overflow_count(), calls - sized);
  EXPECT_EQ(ib0[vo + sized], 0);
  NUV_IFREE(eo);
  NUV_IFREE(vo);
}

// Lists sized like a block record's: Z entries plus base create's spare one.
TEST_F(NextNz, StoreListsAreNeverWrittenPastTheirSizedCount) {
  const int64_t sized = 3, allocated = sized + 1;
  const int64_t eo = NUV_IMALLOC(allocated);
  const int64_t vo = NUV_IMALLOC(allocated);
  const int64_t guard = NUV_IMALLOC(allocated);  // right behind the lists
  ASSERT_NE(eo, 0);
  ASSERT_NE(vo, 0);
  ASSERT_NE(guard, 0);
  int64_t counter = 0;
  for (int64_t k = 1; k <= sized + 2; ++k) add(0, 0, 1, 0, 10 + k, counter, &ib0[eo], &ib0[vo], 20 + k);
  EXPECT_EQ(counter, sized + 2);  // the counter still advances
  EXPECT_EQ(kesthost::nz_overflow_count(), 2);
  for (int64_t k = 1; k <= sized; ++k) {
    EXPECT_EQ(ib0[eo + k - 1], 10 + k);
    EXPECT_EQ(ib0[vo + k - 1], 20 + k);
  }
  EXPECT_EQ(ib0[eo + sized], 0);  // the spare element stays untouched
  EXPECT_EQ(ib0[vo + sized], 0);
  for (int64_t k = 0; k < allocated; ++k) EXPECT_EQ(ib0[guard + k], 0);
  const auto log = kesthost::nz_log();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_FALSE(log[3].written);
  EXPECT_FALSE(log[4].written);
  NUV_IFREE(eo);
  NUV_IFREE(vo);
  NUV_IFREE(guard);
}

TEST_F(NextNz, TheShorterOfTwoStoreListsBounds) {
  const int64_t four = 4, two = 2;
  const int64_t eo = NUV_IMALLOC(four);
  const int64_t vo = NUV_IMALLOC(two);
  int64_t counter = 0;
  for (int k = 0; k < 3; ++k) add(0, 0, 1, 0, 1, counter, &ib0[eo], &ib0[vo], 1);
  EXPECT_EQ(kesthost::nz_overflow_count(), 2);  // only one element fits the shorter list
  EXPECT_EQ(ib0[eo + 1], 0);
  NUV_IFREE(eo);
  NUV_IFREE(vo);
}

// A list starting inside an allocation has only the rest of it.
TEST_F(NextNz, AListInsideAnAllocationHasTheRestOfIt) {
  const int64_t six = 6;
  const int64_t o = NUV_IMALLOC(six);
  int64_t counter = 0;
  // From element 3 of a 6-element allocation: elements 3, 4, 5 (6 is spare).
  for (int k = 0; k < 4; ++k) add(0, 0, 1, 0, 9, counter, &ib0[o + 2], &ib0[o + 2], 9);
  EXPECT_EQ(kesthost::nz_overflow_count(), 1);
  EXPECT_EQ(ib0[o + 5], 0);
  NUV_IFREE(o);
}

TEST_F(NextNz, NothingIsWrittenBeforeElementOneOrThroughANullList) {
  std::vector<int64_t> eqns(2, 0), vars(2, 0);
  int64_t counter = -1;
  add(0, 0, 1, 0, 4, counter, eqns.data(), vars.data(), 4);  // element 0
  EXPECT_EQ(counter, 0);
  add(0, 0, 1, 0, 4, counter, nullptr, vars.data(), 4);
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(kesthost::nz_overflow_count(), 2);
  EXPECT_EQ(eqns, (std::vector<int64_t>{0, 0}));
  EXPECT_EQ(vars, (std::vector<int64_t>{0, 0}));
}

}  // namespace

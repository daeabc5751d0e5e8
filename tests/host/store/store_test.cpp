#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"

using kesthost::Store;

namespace {

TEST(TypedStore, AllocationsAreZeroFilledDisjointAndCounted) {
  const int64_t before = kesthost::store_live_total();
  const int64_t three = 3, zero = 0, five = 5;
  const int64_t i = NUV_IMALLOC(three);
  const int64_t d = NUV_DMALLOC(five);
  const int64_t c = NUV_CMALLOC(zero);
  ASSERT_GT(i, 1);
  ASSERT_GT(d, 1);
  ASSERT_GT(c, 1);  // an empty request still gets an offset
  EXPECT_GE(i, kesthost::store_guard_words());
  for (int k = 0; k < 3; ++k) EXPECT_EQ(ib0[i + k], 0);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(b0[d + k], 0.0);
  // Integers and reals share one store: the two allocations may not overlap.
  EXPECT_TRUE(d >= i + 3 || i >= d + 5);
  EXPECT_EQ(kesthost::store_live_total(), before + 3);
  EXPECT_EQ(kesthost::store_allocation_size(Store::Real, d), 5);
  int64_t off = 0, size = 0;
  EXPECT_TRUE(kesthost::store_allocation_at(Store::Real, d + 4, &off, &size));
  EXPECT_EQ(off, d);
  EXPECT_FALSE(kesthost::store_allocation_at(Store::Real, d + 5, &off, &size));
  NUV_IFREE(i);
  NUV_DFREE(d);
  NUV_CFREE(c);
  EXPECT_EQ(kesthost::store_live_total(), before);
}

TEST(TypedStore, BasesStayPutWhileTheStoreGrows) {
  int64_t* const ib = ib0;
  const int64_t big = 1 << 20;
  const int64_t off = NUV_DMALLOC(big);
  ASSERT_NE(off, 0);
  EXPECT_EQ(ib, ib0);
  NUV_DFREE(off);
}

TEST(TypedStore, FreeingZeroDoesNothingAndInjectedFailureReturnsZero) {
  const int64_t before = kesthost::store_live_total();
  NUV_IFREE(0);
  NUV_DFREE(0);
  NUV_CFREE(0);
  const int64_t one = 1;
  kesthost::store_fail_nth(2);
  const int64_t a = NUV_IMALLOC(one);
  const int64_t b = NUV_IMALLOC(one);
  const int64_t c = NUV_IMALLOC(one);
  EXPECT_NE(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_NE(c, 0);
  const int64_t negative = -1;
  EXPECT_EQ(NUV_IMALLOC(negative), 0);
  NUV_IFREE(a);
  NUV_IFREE(c);
  EXPECT_EQ(kesthost::store_live_total(), before);
  EXPECT_TRUE(kesthost::store_guard_untouched());
}

// The limit counts the live bytes of all three stores (8 per integer or
// real, 1 per character): a request that reaches it exactly is served, one
// byte more is refused, a release makes room again and 0 lifts it.
TEST(TypedStore, ByteLimitRefusesWhatWouldPassItAcrossTheStores) {
  const int64_t before = kesthost::store_live_bytes();
  // Lifted however the test ends, so that no later test runs under it.
  struct Lift {
    ~Lift() { kesthost::store_limit_bytes(0); }
  } lift;
  kesthost::store_limit_bytes(before + 100);
  const int64_t ten = 10, three = 3, four = 4, five = 5, one = 1;
  const int64_t i = NUV_IMALLOC(ten);  // 80 bytes
  ASSERT_NE(i, 0);
  EXPECT_EQ(NUV_DMALLOC(three), 0);  // 24 more would pass 100
  EXPECT_EQ(NUV_CMALLOC(ten * 2 + 1), 0);  // 21
  const int64_t c = NUV_CMALLOC(ten * 2);  // 20: exactly the limit
  ASSERT_NE(c, 0);
  EXPECT_EQ(NUV_CMALLOC(one), 0);
  NUV_IFREE(i);
  const int64_t d = NUV_DMALLOC(ten);  // 80 again, room made by the release
  EXPECT_NE(d, 0);
  EXPECT_EQ(NUV_DMALLOC(one), 0);
  kesthost::store_limit_bytes(0);
  const int64_t free_again = NUV_DMALLOC(five * four);
  EXPECT_NE(free_again, 0);
  NUV_DFREE(d);
  NUV_DFREE(free_again);
  NUV_CFREE(c);
  EXPECT_EQ(kesthost::store_live_bytes(), before);
}

TEST(TypedStoreDeathTest, RepeatedOrMismatchedFreeIsAHardError) {
  const int64_t one = 1;
  const int64_t a = NUV_IMALLOC(one);
  NUV_IFREE(a);
  EXPECT_DEATH(NUV_IFREE(a), "unknown or already released");
  const int64_t b = NUV_IMALLOC(one);
  EXPECT_DEATH(NUV_DFREE(b), "wrong store");
  NUV_IFREE(b);
}

// Sizes no other test asks for, so that the range released here is the only
// free range of exactly that length and the smallest-fit choice is known.
constexpr int64_t kOdd = 70001;
constexpr int64_t kOddNext = 5003;

int64_t alloc(Store store, int64_t n) {
  switch (store) {
    case Store::Int: return NUV_IMALLOC(n);
    case Store::Real: return NUV_DMALLOC(n);
    case Store::Char: return NUV_CMALLOC(n);
  }
  return 0;
}

void release(Store store, int64_t offset) {
  switch (store) {
    case Store::Int: NUV_IFREE(offset); break;
    case Store::Real: NUV_DFREE(offset); break;
    case Store::Char: NUV_CFREE(offset); break;
  }
}

// Fills the n entries at offset with non-zero bytes.
void scribble(Store store, int64_t offset, int64_t n) {
  if (store == Store::Char)
    std::memset(cb0 + offset, 'x', static_cast<size_t>(n));
  else
    std::memset(ib0 + offset, 0x5a, static_cast<size_t>(n) * 8);
}

bool all_zero(Store store, int64_t offset, int64_t n) {
  const auto* p = store == Store::Char ? reinterpret_cast<const unsigned char*>(cb0 + offset)
                                       : reinterpret_cast<const unsigned char*>(ib0 + offset);
  const int64_t bytes = store == Store::Char ? n : 8 * n;
  for (int64_t i = 0; i < bytes; ++i)
    if (p[i] != 0) return false;
  return true;
}

TEST(TypedStore, ReleasedRangesAreHandedOutAgainZeroFilled) {
  // A range of kOdd entries, a neighbour of kOddNext after it and a live
  // fence after both, so nothing merges into the top of the store.
  struct Case {
    const char* what;
    bool release_neighbour;
    int64_t first, second;  // two requests made after the releases
    bool first_at_range;    // the first lands on the released range
  };
  const Case cases[] = {
      {"same size", false, kOdd, 0, true},
      {"smaller: the rest stays free for the next request", false, kOdd - 4999, 4999, true},
      {"larger than the range: elsewhere", false, kOdd + 8, 0, false},
      {"larger, neighbour released too: the two merged", true, kOdd + kOddNext, 0, true},
  };
  for (Store store : {Store::Int, Store::Real, Store::Char}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", store " + std::to_string(static_cast<int>(store)));
      const int64_t before = kesthost::store_live_total();
      const int64_t range = alloc(store, kOdd);
      const int64_t next = alloc(store, kOddNext);
      const int64_t fence = alloc(store, 1);
      ASSERT_TRUE(range != 0 && next != 0 && fence != 0);
      scribble(store, range, kOdd);
      scribble(store, next, kOddNext);
      release(store, range);
      if (c.release_neighbour) release(store, next);
      const int64_t first = alloc(store, c.first);
      ASSERT_NE(first, 0);
      EXPECT_EQ(first == range, c.first_at_range);
      EXPECT_TRUE(all_zero(store, first, c.first));
      EXPECT_EQ(kesthost::store_allocation_size(store, first), c.first);
      int64_t second = 0;
      if (c.second > 0) {
        second = alloc(store, c.second);
        // Characters start on 8-byte boundaries, words right after.
        const int64_t after = store == Store::Char ? (range + c.first + 7) / 8 * 8 : range + c.first;
        EXPECT_EQ(second, after);
        EXPECT_TRUE(all_zero(store, second, c.second));
      }
      if (!c.first_at_range) {
        // Elsewhere means clear of everything still live.
        EXPECT_TRUE(first + c.first <= range || first > fence);
      }
      const int64_t made = 2 + (c.release_neighbour ? 0 : 1) + (c.second > 0 ? 1 : 0);
      EXPECT_EQ(kesthost::store_live_total(), before + made);
      for (int64_t o : {first, second, fence, c.release_neighbour ? int64_t{0} : next})
        if (o != 0) release(store, o);
      EXPECT_EQ(kesthost::store_live_total(), before);
    }
  }
  EXPECT_TRUE(kesthost::store_guard_untouched());
}

// A range written only in part reads as zero when handed out again, wherever
// its last written entry lies: at its start, amid a run of zeroes, in the
// last few entries, or at its very end.
TEST(TypedStore, PartlyWrittenRangesAreHandedOutAgainZeroFilled) {
  const int64_t written[] = {0, 1, kOdd / 2, kOdd - 70, kOdd - 3, kOdd - 1};
  for (Store store : {Store::Int, Store::Real, Store::Char}) {
    for (int64_t at : written) {
      SCOPED_TRACE("entry " + std::to_string(at) + ", store " +
                   std::to_string(static_cast<int>(store)));
      const int64_t range = alloc(store, kOdd);
      const int64_t fence = alloc(store, 1);
      ASSERT_TRUE(range != 0 && fence != 0);
      scribble(store, range, 1);  // the first entry as well, as most arrays are
      scribble(store, range + at, 1);
      release(store, range);
      const int64_t again = alloc(store, kOdd);
      EXPECT_EQ(again, range);
      EXPECT_TRUE(all_zero(store, again, kOdd));
      release(store, again);
      release(store, fence);
    }
  }
  EXPECT_TRUE(kesthost::store_guard_untouched());
}

TEST(TypedStore, FailureSwitchAndCountsHoldAcrossReuse) {
  const int64_t live = kesthost::store_live_total();
  const int64_t bytes = kesthost::store_live_bytes();
  const int64_t range = NUV_DMALLOC(kOdd);
  const int64_t fence = NUV_CMALLOC(3);
  ASSERT_TRUE(range != 0 && fence != 0);
  EXPECT_EQ(kesthost::store_live_bytes(), bytes + 8 * kOdd + 3);
  NUV_DFREE(range);
  EXPECT_EQ(kesthost::store_live_total(), live + 1);
  EXPECT_EQ(kesthost::store_live_bytes(), bytes + 3);
  // The failing request takes nothing: the released range waits for the next.
  kesthost::store_fail_nth(1);
  EXPECT_EQ(NUV_IMALLOC(kOdd), 0);
  EXPECT_EQ(kesthost::store_live_total(), live + 1);
  const int64_t again = NUV_IMALLOC(kOdd);
  EXPECT_EQ(again, range);
  EXPECT_EQ(kesthost::store_allocation_size(Store::Int, again), kOdd);
  EXPECT_EQ(kesthost::store_allocation_size(Store::Real, again), -1);
  EXPECT_EQ(kesthost::store_live_total(), live + 2);
  EXPECT_EQ(kesthost::store_live_bytes(), bytes + 8 * kOdd + 3);
  // Counting restarts with each switch, reused ranges counting as any other.
  kesthost::store_fail_nth(2);
  const int64_t a = NUV_CMALLOC(1);
  EXPECT_EQ(NUV_CMALLOC(1), 0);
  EXPECT_NE(a, 0);
  NUV_CFREE(a);
  NUV_IFREE(again);
  NUV_CFREE(fence);
  EXPECT_EQ(kesthost::store_live_total(), live);
  EXPECT_EQ(kesthost::store_live_bytes(), bytes);
}

TEST(TypedStore, RepeatedRoundsKeepTheHighWaterMark) {
  // What a block's creation and destruction do to the store, many times over.
  const auto round = [] {
    int64_t offsets[40];
    for (int k = 0; k < 40; ++k) {
      const int64_t n = 1 + (k * 37) % 300;
      offsets[k] = k % 3 == 0 ? NUV_CMALLOC(n) : k % 3 == 1 ? NUV_IMALLOC(n) : NUV_DMALLOC(n);
    }
    for (int k = 39; k >= 0; k -= 2) (k % 3 == 0 ? NUV_CFREE : k % 3 == 1 ? NUV_IFREE : NUV_DFREE)(offsets[k]);
    for (int k = 38; k >= 0; k -= 2) (k % 3 == 0 ? NUV_CFREE : k % 3 == 1 ? NUV_IFREE : NUV_DFREE)(offsets[k]);
  };
  const int64_t live = kesthost::store_live_total();
  round();
  const int64_t words = kesthost::store_high_water(Store::Int);
  const int64_t chars = kesthost::store_high_water(Store::Char);
  for (int r = 0; r < 1000; ++r) round();
  EXPECT_EQ(kesthost::store_high_water(Store::Int), words);
  EXPECT_EQ(kesthost::store_high_water(Store::Real), words);
  EXPECT_EQ(kesthost::store_high_water(Store::Char), chars);
  EXPECT_EQ(kesthost::store_live_total(), live);
}

TEST(TypedStore, NeverReuseSwitchKeepsReleasedRangesAway) {
  kesthost::store_never_reuse(true);
  const int64_t range = NUV_IMALLOC(kOdd);
  ASSERT_NE(range, 0);
  scribble(Store::Int, range, kOdd);
  NUV_IFREE(range);
  // Whole pages of a released range read as zero; the range is nobody's.
  EXPECT_TRUE(all_zero(Store::Int, (range + 511) / 512 * 512, 512));
  // Every request takes positions after all the earlier ones.
  int64_t owner = 0;
  int64_t fresh = range + kOdd;
  std::vector<int64_t> later;
  for (int k = 0; k < 3; ++k) {
    later.push_back(NUV_IMALLOC(kOdd));
    EXPECT_GE(later.back(), fresh);
    fresh = later.back() + kOdd;
    EXPECT_FALSE(kesthost::store_allocation_at(Store::Int, range, &owner, nullptr));
    NUV_IFREE(later.back());
  }
  EXPECT_GE(kesthost::store_high_water(Store::Int), fresh);
  // Back to reuse: what was released meanwhile is handed out again (after
  // any smaller free range that fits as well).
  kesthost::store_never_reuse(false);
  std::vector<int64_t> again;
  while (again.size() < 8 && (again.empty() || again.back() != range))
    again.push_back(NUV_IMALLOC(kOdd));
  EXPECT_EQ(again.back(), range);
  for (int64_t o : again) NUV_IFREE(o);
}

TEST(TypedStoreDeathTest, BadReleasesStillAbortUnderReuse) {
  const int64_t range = NUV_IMALLOC(kOdd);
  NUV_IFREE(range);
  const int64_t reused = NUV_IMALLOC(kOdd - 4999);  // on the released range
  ASSERT_EQ(reused, range);
  struct Case {
    const char* what;
    void (*release)(const int64_t&);
    int64_t offset;
    const char* message;
  };
  const Case cases[] = {
      {"an offset inside a reused range", NUV_IFREE, range + 1, "unknown or already released"},
      {"the free rest of a reused range", NUV_IFREE, range + kOdd - 4999, "unknown or already released"},
      {"a reused range through the wrong store", NUV_DFREE, reused, "wrong store"},
      {"a guard position", NUV_CFREE, 5, "unknown or already released"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DEATH(c.release(c.offset), c.message);
  }
  NUV_IFREE(reused);
  EXPECT_DEATH(NUV_IFREE(reused), "unknown or already released");
}

TEST(TypedStore, StrlenIgnoresTrailingBlanksOnly) {
  EXPECT_EQ(DMS_STRLEN("AB  ", 4), 2);
  EXPECT_EQ(DMS_STRLEN("    ", 4), 0);
  EXPECT_EQ(DMS_STRLEN(" A", 2), 2);
  EXPECT_EQ(DMS_STRLEN("AB\0CD", 5), 2);  // a text ends at its first NUL
}

}  // namespace

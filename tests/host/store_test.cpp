/*
 * Checks the typed allocation store through the NUV_*MALLOC and NUV_*FREE macros: new ranges are
 * zero-filled, integer and real ranges share one store and never overlap, live counts and size
 * queries agree, base pointers stay put as the store grows, injected failures and negative sizes
 * give 0, and bad releases abort. DMS_STRLEN's trimming of trailing blanks is checked as well.
 */
#include <gtest/gtest.h>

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
  // The zero-length character request counts as a live allocation too, so three were added.
  EXPECT_EQ(kesthost::store_live_total(), before + 3);
  EXPECT_EQ(kesthost::store_allocation_size(Store::Real, d), 5);
  int64_t off = 0, size = 0;
  // d + 4 is the last of d's five entries and maps back to d; d + 5 is one past the end and is not
  // found.
  EXPECT_TRUE(kesthost::store_allocation_at(Store::Real, d + 4, &off, &size));
  EXPECT_EQ(off, d);
  EXPECT_FALSE(kesthost::store_allocation_at(Store::Real, d + 5, &off, &size));
  NUV_IFREE(i);
  NUV_DFREE(d);
  NUV_CFREE(c);
  EXPECT_EQ(kesthost::store_live_total(), before);
}

TEST(TypedStore, BasesStayPutWhileTheStoreGrows) {
  // The base pointer is taken before a request of 1 << 20 reals, and it must not change, since
  // every offset indexes from it.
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
  // Only the second request after the switch fails; the first and third succeed.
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

TEST(TypedStoreDeathTest, RepeatedOrMismatchedFreeIsAHardError) {
  const int64_t one = 1;
  const int64_t a = NUV_IMALLOC(one);
  NUV_IFREE(a);
  EXPECT_DEATH(NUV_IFREE(a), "unknown or already released");
  const int64_t b = NUV_IMALLOC(one);
  // An integer range released through the real-store macro aborts, and the range stays live for
  // the release below.
  EXPECT_DEATH(NUV_DFREE(b), "wrong store");
  NUV_IFREE(b);
}

TEST(TypedStore, StrlenIgnoresTrailingBlanksOnly) {
  // "AB  " gives 2 and all blanks give 0, while a leading blank still counts.
  EXPECT_EQ(DMS_STRLEN("AB  ", 4), 2);
  EXPECT_EQ(DMS_STRLEN("    ", 4), 0);
  EXPECT_EQ(DMS_STRLEN(" A", 2), 2);
  EXPECT_EQ(DMS_STRLEN("AB\0CD", 5), 2);  // a text ends at its first NUL
}

}  // namespace

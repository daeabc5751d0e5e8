/*
 * Tests the vector helpers that work on the host stores b0, ib0 and cb0, where an array is named
 * by its offset and 0 stands for none. For n below one, the copy routines allocate one element and
 * put a zero or a blank in it. The malloc-and-init routines instead return 0 and allocate nothing.
 * A failed allocation prints the routine's name and gives 0, with the live total unchanged and the
 * store guard untouched. The last test calls the copy, fetch and zero routines directly, including
 * with offset 0 and length 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "models/common/common.h"

using kesthost::Store;

namespace {

TEST(CopyVectors, CopiesNElementsAndGiveOneNeutralElementBelowOne) {
  const double reals[] = {1.5, -2.0, 3.25};
  const int64_t ints[] = {7, 8, 9};
  const char text[] = "ABCDEFGH";
  for (int64_t n : {int64_t{0}, int64_t{-3}, int64_t{3}}) {
    SCOPED_TRACE(n);
    const int64_t d = KEST_COPY_DVECTOR(reals, n);
    const int64_t i = KEST_COPY_IVECTOR(ints, n);
    const int64_t c = KEST_COPY_CVECTOR(text, n, 8);  // a longer text: only n characters
    ASSERT_NE(d, 0);
    ASSERT_NE(i, 0);
    ASSERT_NE(c, 0);
    // Below one, the allocation still has one element: n = -3 gives size 1, and n = 3 gives 3.
    const int64_t size = n < 1 ? 1 : n;
    EXPECT_EQ(kesthost::store_allocation_size(Store::Real, d), size);
    EXPECT_EQ(kesthost::store_allocation_size(Store::Int, i), size);
    EXPECT_EQ(kesthost::store_allocation_size(Store::Char, c), size);
    if (n < 1) {
      EXPECT_EQ(b0[d], 0.0);
      EXPECT_EQ(ib0[i], 0);
      EXPECT_EQ(cb0[c], ' ');
    } else {
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(b0[d + k], reals[k]);
        EXPECT_EQ(ib0[i + k], ints[k]);
      }
      EXPECT_EQ(std::string(&cb0[c], 3), "ABC");
    }
    NUV_DFREE(d);
    NUV_IFREE(i);
    NUV_CFREE(c);
  }
}

TEST(CopyVectors, FailedAllocationPrintsTheRoutineAndGivesZero) {
  const int64_t one[] = {1};
  const double half[] = {0.5};
  const struct {
    int64_t n;
  } sizes[] = {{0}, {1}};
  for (auto s : sizes) {
    const int64_t live = kesthost::store_live_total();
    testing::internal::CaptureStdout();
    // Armed again before each copy, so that each of the three calls meets a failing allocation.
    kesthost::store_fail_nth(1);
    const int64_t d = KEST_COPY_DVECTOR(half, s.n);
    kesthost::store_fail_nth(1);
    const int64_t i = KEST_COPY_IVECTOR(one, s.n);
    kesthost::store_fail_nth(1);
    const int64_t c = KEST_COPY_CVECTOR("X", s.n, 1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(d, 0);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(out,
              "out of memory in kest_copy_dvector\nout of memory in kest_copy_ivector\n"
              "out of memory in kest_copy_cvector\n");
    // Nothing is left allocated and nothing is written outside the stores, for n = 0 just as for n
    // = 1.
    EXPECT_EQ(kesthost::store_live_total(), live);
    EXPECT_TRUE(kesthost::store_guard_untouched());
  }
}

TEST(AllocateAndFill, FillsNElementsAndAllocatesNothingBelowOne) {
  const int64_t live = kesthost::store_live_total();
  const double x = 2.5;
  const int64_t k = -4;
  for (int64_t n : {int64_t{0}, int64_t{-2}}) {
    EXPECT_EQ(NUV_DMALLOC_AND_INIT(n, x), 0);
    EXPECT_EQ(NUV_IMALLOC_AND_INIT(n, k), 0);
    EXPECT_EQ(NUV_CMALLOC_AND_INIT(n, "Q", 1), 0);
  }
  EXPECT_EQ(kesthost::store_live_total(), live);
  const int64_t three = 3;
  const int64_t d = NUV_DMALLOC_AND_INIT(three, x);
  const int64_t i = NUV_IMALLOC_AND_INIT(three, k);
  const int64_t c = NUV_CMALLOC_AND_INIT(three, "Q", 1);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(b0[d + j], 2.5);
    EXPECT_EQ(ib0[i + j], -4);
  }
  EXPECT_EQ(std::string(&cb0[c], 3), "QQQ");
  kesthost::store_fail_nth(1);
  EXPECT_EQ(NUV_IMALLOC_AND_INIT(three, k), 0);
  NUV_DFREE(d);
  NUV_IFREE(i);
  NUV_CFREE(c);
  EXPECT_EQ(kesthost::store_live_total(), live);
}

TEST(UncalledVectorRoutines, CopyFetchAndZero) {
  const int64_t four = 4;
  const double src[] = {1, 2, 3, 4};
  // Filled with 9.0 so that the elements the copy does not reach stay visible.
  const int64_t d = NUV_DMALLOC_AND_INIT(four, 9.0);
  const int64_t two = 2;
  nuv_dvector_copy(two, &b0[d], src);
  EXPECT_EQ(b0[d], 1.0);
  EXPECT_EQ(b0[d + 1], 2.0);
  EXPECT_EQ(b0[d + 2], 9.0);

  const int64_t c = KEST_COPY_CVECTOR("HELLO", 5, 5);
  char buf[4] = {'.', '.', '.', '.'};
  const int64_t zero = 0, three = 3, nine = 9;
  nuv_cvector_fetch(buf, zero, three, 4);  // offset 0: nothing
  EXPECT_EQ(std::string(buf, 4), "....");
  nuv_cvector_fetch(buf, c, zero, 4);
  EXPECT_EQ(std::string(buf, 4), "....");
  // Length 3 fills the first three characters from offset c and leaves the fourth dot in place.
  nuv_cvector_fetch(buf, c, three, 4);
  EXPECT_EQ(std::string(buf, 4), "HEL.");
  nuv_cvector_fetch(buf, c, nine, 2);  // never past the buffer
  EXPECT_EQ(std::string(buf, 4), "HEL.");

  const int64_t i = NUV_IMALLOC_AND_INIT(three, four);
  // Offset 0 means no array, so zeroing three elements there must not reach the store guard.
  nuv_vector_zero(zero, three);
  EXPECT_TRUE(kesthost::store_guard_untouched());
  nuv_vector_zero(i, zero);
  EXPECT_EQ(ib0[i], 4);
  nuv_vector_zero(i, two);
  EXPECT_EQ(ib0[i], 0);
  EXPECT_EQ(ib0[i + 1], 0);
  EXPECT_EQ(ib0[i + 2], 4);
  NUV_DFREE(d);
  NUV_CFREE(c);
  NUV_IFREE(i);
}

}  // namespace

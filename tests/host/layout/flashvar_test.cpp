/*
 * Tests that SARQ_FLASHVAR records each call in a log read back through kesthost::flashvar_calls.
 * Each record holds the eighteen argument addresses and the ten trailing lengths. It also says
 * whether the fourteenth argument points into a live NUV_CMALLOC allocation and, if so, holds a
 * copy of the bytes from that address to the end of the allocation. The fixture clears the log
 * before and after each test, so every test starts from an empty record.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/wikest.h"

namespace {

class FlashvarRecord : public ::testing::Test {
 protected:
  void SetUp() override { kesthost::flashvar_clear(); }
  void TearDown() override { kesthost::flashvar_clear(); }

  // Calls SARQ_FLASHVAR with the given codes address and 17 distinct other
  // arguments, the lengths of a column feed.
  void call(void* codes) {
    // Each argument points at its own word, so the recorded addresses can be matched one to one.
    for (int i = 0; i < 18; ++i) args_[i] = &words_[i];
    // Index 13, the fourteenth argument, carries the codes and replaces its word's address.
    args_[13] = codes;
    SARQ_FLASHVAR(args_[0], args_[1], args_[2], args_[3], args_[4], args_[5], args_[6], args_[7],
                  args_[8], args_[9], args_[10], args_[11], args_[12], args_[13], args_[14],
                  args_[15], args_[16], args_[17], 16, 16, 8, 8, 8, 8, 1, 1, 65, 30);
  }

  int64_t words_[18] = {};
  void* args_[18] = {};
};

TEST_F(FlashvarRecord, KeepsArgumentsLengthsAndACopyOfTheCodesAfterTheyAreFreed) {
  const int64_t n = 4;
  const int64_t off = NUV_CMALLOC(n);
  ASSERT_NE(off, 0);
  std::memcpy(&cb0[off], "\x05\x05\x05\x32", 4);
  call(&cb0[off]);
  std::memset(&cb0[off], 0, 4);  // what the caller leaves behind is not read later
  // Freeing before reading the log shows that the copy was taken at call time.
  NUV_CFREE(off);

  const auto calls = kesthost::flashvar_calls();
  ASSERT_EQ(calls.size(), 1u);
  const kesthost::FlashvarCall& c = calls[0];
  for (int i = 0; i < 18; ++i) EXPECT_EQ(c.args[i], args_[i]) << "argument " << i + 1;
  const int64_t lengths[10] = {16, 16, 8, 8, 8, 8, 1, 1, 65, 30};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(c.lengths[i], lengths[i]) << "length " << i + 1;
  EXPECT_TRUE(c.in_store);
  EXPECT_EQ(c.codes, std::string("\x05\x05\x05\x32", 4));
}

TEST_F(FlashvarRecord, CopiesFromTheAddressToTheEndOfItsAllocationOnly) {
  const int64_t n = 6;
  const int64_t before = NUV_CMALLOC(n);
  const int64_t off = NUV_CMALLOC(n);
  const int64_t after = NUV_CMALLOC(n);
  ASSERT_NE(off, 0);
  std::memcpy(&cb0[before], "xxxxxx", 6);
  std::memcpy(&cb0[off], "abcdef", 6);
  std::memcpy(&cb0[after], "yyyyyy", 6);
  // The copy starts two bytes into the six-byte block, so it holds "cdef" and does not run into
  // the neighbouring "yyyyyy".
  call(&cb0[off + 2]);
  NUV_CFREE(before);
  NUV_CFREE(off);
  NUV_CFREE(after);
  const auto calls = kesthost::flashvar_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].in_store);
  EXPECT_EQ(calls[0].codes, "cdef");
}

TEST_F(FlashvarRecord, CodesOutsideTheStoreAreNotCopied) {
  char local[4] = {1, 2, 3, 4};
  call(local);
  call(nullptr);
  // A freed allocation holds nothing any more.
  const int64_t one = 1;
  const int64_t off = NUV_CMALLOC(one);
  NUV_CFREE(off);
  // The address lies inside cb0 but no longer in a live allocation, so it counts as outside the
  // store.
  call(&cb0[off]);
  const auto calls = kesthost::flashvar_calls();
  ASSERT_EQ(calls.size(), 3u);
  for (const auto& c : calls) {
    EXPECT_FALSE(c.in_store);
    EXPECT_TRUE(c.codes.empty());
  }
  // The null codes pointer of the second call is recorded as it was passed.
  EXPECT_EQ(calls[1].args[13], nullptr);
  kesthost::flashvar_clear();
  EXPECT_TRUE(kesthost::flashvar_calls().empty());
}

}  // namespace

/*
 * Tests kestblk_base_create and the destroy entries against the host store under the HostTest
 * fixture, which checks that nothing is left allocated. A record is an Int allocation of at least
 * 63 words. Named words hold the variable, equation and non-zero counts and the handles of 21
 * arrays whose sizes follow from those counts, and a method table whose listed slots get the
 * library's entries. The tests cover invalid counts, a failure at each allocation step, release of
 * arrays attached later, the builder's remembered block, fixed-width names and kestblk_setdir's
 * 48-byte blank-padded directory.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "support/host_fixture.h"

namespace {

namespace rec = kest::rec;
using kesthost::Store;

// One expected array: the record word holding its handle, the store it lives in and the element
// count store_allocation_size must report for it.
struct ArraySize {
  int word;
  Store store;
  int64_t size;
};

// What each array word of a record with V variables, E equations and Z
// non-zeroes must name.
std::vector<ArraySize> expected_arrays(int64_t v, int64_t e, int64_t z) {
  // Worked example for V=5, E=3, Z=7: row pointers 4, column pointers 7, groups 6, each non-zero
  // index array 8, variable-name text 325 chars and the kText30 text 150 chars.
  return {
      {rec::kInit, Store::Real, v},          {rec::kLower, Store::Real, v},
      {rec::kUpper, Store::Real, v},         {rec::kReal31, Store::Real, v},
      {rec::kSolveScale, Store::Real, v},    {rec::kRowPtr, Store::Int, e + 1},
      {rec::kColPtr, Store::Int, v + 2},     {rec::kGroup, Store::Int, v + 1},
      {rec::kNzVar, Store::Int, z + 1},      {rec::kNzEqn, Store::Int, z + 1},
      {rec::kReal33, Store::Real, v},        {rec::kText30, Store::Char, 30 * v},
      {rec::kVarNames, Store::Char, 65 * v}, {rec::kEqnNames, Store::Char, 65 * v},
      {rec::kSpecQual, Store::Char, v},      {rec::kSpec, Store::Char, v},
      {rec::kClass, Store::Char, v},         {rec::kPort, Store::Int, v},
      {rec::kPhysType, Store::Int, v},       {rec::kInt57, Store::Int, v},
      {rec::kInt58, Store::Int, v},
  };
}

// Reads the pointer kept in the record's kMethods word as an array of nuv_method_t slots.
nuv_method_t* methods(int64_t blk) { return rec::pointer_word<nuv_method_t>(blk, rec::kMethods); }

template <class Fn>
nuv_method_t entry(Fn fn) {
  // Casts any function pointer to nuv_method_t so it can be compared slot by slot with the table.
  return reinterpret_cast<nuv_method_t>(fn);
}

using BaseCreate = kest::test::HostTest;

TEST_F(BaseCreate, RecordHoldsTheCountsAndEveryArray) {
  const int64_t v = 5, e = 3, z = 7;
  const int64_t blk = kestblk_base_create(10, "MIXER1", v, e, z);
  ASSERT_NE(blk, 0);
  // Only 10 words were asked for, yet the record is 63 words long, so shorter requests are raised
  // to the 63-word header.
  EXPECT_EQ(kesthost::store_allocation_size(Store::Int, blk), 63) << "at least 63 words";
  EXPECT_STREQ(rec::pointer_word<char>(blk, rec::kName), "MIXER1");
  EXPECT_EQ(rec::word(blk, rec::kNumVars), v);
  EXPECT_EQ(rec::word(blk, rec::kNumEqns), e);
  EXPECT_EQ(rec::word(blk, rec::kNumNz), z);
  // Five more words repeat the variable count V.
  for (int k : {26, 28, 30, 32, 34}) EXPECT_EQ(rec::word(blk, k), v) << "word " << k;
  for (const ArraySize& a : expected_arrays(v, e, z)) {
    EXPECT_NE(rec::word(blk, a.word), 0) << "word " << a.word;
    EXPECT_EQ(kesthost::store_allocation_size(a.store, rec::word(blk, a.word)), a.size)
        << "word " << a.word;
  }
  // These header words must start at zero.
  for (int k : {22, 39, 41, 51, 52, 53, 54, 55, 59, 60, 61, 62})
    EXPECT_EQ(rec::word(blk, k), 0) << "word " << k;
  // Only the solve scales are preset.
  for (int64_t i = 1; i <= v; ++i) {
    EXPECT_EQ(rec::delem(rec::word(blk, rec::kSolveScale), i), 1e35);
    EXPECT_EQ(rec::delem(rec::word(blk, rec::kLower), i), 0.0);
  }
  // The record keeps the token the host recorded for this block, so the two can be matched later.
  EXPECT_EQ(rec::word(blk, rec::kHostToken), kesthost::block_host_token(blk));
  kestblk_base_destroy(blk);
}

TEST_F(BaseCreate, MethodTableGetsTheLibrarysEntriesAndKeepsTheHostsOthers) {
  const int64_t blk = kestblk_base_create(63, "B", 1, 1, 1);
  ASSERT_NE(blk, 0);
  nuv_method_t* t = methods(blk);
  const std::pair<int, nuv_method_t> filled[] = {
      {0, entry(&KESTBLK_Dim)},        {1, entry(&KESTBLK_Ini)},
      {3, entry(&KESTBLK_Res)},        {4, entry(&KESTBLK_Jac)},
      {5, entry(&KESTBLK_PreSolve)},   {8, entry(&kestblk_base_destroy)},
      {15, entry(&KESTBLK_Initialize)}, {18, entry(&KESTBLK_Report)},
      {19, entry(&nuvblk_base_typical_register)}, {26, entry(&KESTBLK_selfpat)},
      {29, entry(&KESTBLK_IsOfType)},
  };
  // is_filled marks the listed slots, so the loop below requires every other slot to keep the
  // host's default from block_method_default.
  std::vector<bool> is_filled(NUV_METHOD_SLOTS, false);
  for (const auto& [slot, fn] : filled) {
    EXPECT_EQ(t[slot], fn) << "slot " << slot;
    is_filled[slot] = true;
  }
  for (int s = 0; s < NUV_METHOD_SLOTS; ++s)
    if (!is_filled[s]) {
      EXPECT_EQ(t[s], kesthost::block_method_default(s)) << "slot " << s;
    }
  // Slot 8 releases the whole record.
  reinterpret_cast<void (*)(int64_t)>(t[8])(blk);
}

TEST_F(BaseCreate, LongRecordIsZeroPastTheHeader) {
  // Above 63 words the requested length is kept exactly. With a null name, the name word stays 0
  // and every word from kModelZone to the end is zero.
  const int64_t blk = kestblk_base_create(126, nullptr, 2, 2, 0);
  ASSERT_NE(blk, 0);
  EXPECT_EQ(kesthost::store_allocation_size(Store::Int, blk), 126);
  EXPECT_EQ(rec::word(blk, rec::kName), 0);  // no name, no copy
  for (int k = rec::kModelZone; k < 126; ++k) EXPECT_EQ(rec::word(blk, k), 0) << "word " << k;
  KESTBLK_BASE_DESTROY_F(blk);
}

TEST_F(BaseCreate, EmptyBlockStillGetsEveryArray) {
  // With V=E=Z=0 every array is still allocated: row pointers 1, column pointers 2, groups 1, each
  // non-zero array 1, and the per-variable arrays of length 0.
  const int64_t blk = kestblk_base_create(0, "E", 0, 0, 0);
  ASSERT_NE(blk, 0);
  for (const ArraySize& a : expected_arrays(0, 0, 0)) {
    ASSERT_NE(rec::word(blk, a.word), 0) << "word " << a.word;
    EXPECT_EQ(kesthost::store_allocation_size(a.store, rec::word(blk, a.word)), a.size)
        << "word " << a.word;
  }
  kestblk_base_destroy(blk);
}

TEST_F(BaseCreate, InvalidCountsAreRefusedBeforeTheHostIsAsked) {
  // Refused are any negative count, more equations than variables (2 and 3) and a variable count
  // just above INT_MAX. Each is rejected with "Invalid input data" and no allocation.
  const int64_t cases[][3] = {
      {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {2, 3, 0}, {int64_t{INT_MAX} + 1, 0, 0},
  };
  for (const auto& c : cases) {
    kesthost::history_clear();
    EXPECT_EQ(kestblk_base_create(63, "X", c[0], c[1], c[2]), 0);
    EXPECT_EQ(history(), "!! kestblk_base_create: Invalid input data\n");
  }
  // A record too long for the host's 32-bit word count.
  kesthost::history_clear();
  // Here the counts are valid but the record length does not fit in 32 bits, so the refusal comes
  // from the allocation step instead.
  EXPECT_EQ(kestblk_base_create(int64_t{INT_MAX} + 64, "X", 1, 1, 1), 0);
  EXPECT_EQ(history(), "!! kestblk_base_create: Unable to allocate the data structure\n");
}

TEST_F(BaseCreate, EveryFailedAllocationReleasesWhatWasTaken) {
  // The record, then the 21 arrays: each failure must leave nothing behind
  // (the fixture counts), and the allocation after the last one succeeds.
  const int allocations = 1 + static_cast<int>(expected_arrays(1, 1, 1).size());
  // store_fail_nth(k) fails the k-th store allocation. For k from 1 to 22 (the record plus 21
  // arrays) creation must return 0; k = 23 finds nothing left to fail, so the block is made.
  for (int k = 1; k <= allocations + 1; ++k) {
    kesthost::history_clear();
    kesthost::store_fail_nth(k);
    const int64_t blk = kestblk_base_create(63, "F", 3, 2, 4);
    // Cleared straight away, so the destroy below and the fixture's own allocations are not
    // failed.
    kesthost::store_fail_nth(0);
    if (k <= allocations) {
      EXPECT_EQ(blk, 0) << "failing allocation " << k;
      EXPECT_EQ(history(), "!! kestblk_base_create: Unable to allocate the data structure\n");
    } else {
      ASSERT_NE(blk, 0);
      kestblk_base_destroy(blk);
    }
  }
}

TEST_F(BaseCreate, DestroyReleasesArraysOthersAddedAndTheName) {
  const int64_t blk = kestblk_base_create(63, "T", 2, 1, 1);
  ASSERT_NE(blk, 0);
  // Title, option and directory storage are attached after creation; destroy must release them as
  // well as its own arrays.
  rec::word(blk, rec::kTitle) = NUV_CMALLOC(80);
  rec::word(blk, rec::kOptions) = NUV_IMALLOC(100);
  ASSERT_TRUE(kestblk_setdir(blk, "here"));
  kestblk_base_destroy(blk);  // the fixture checks that nothing is left
  EXPECT_FALSE(kesthost::block_is_live(blk));
  // Both destroy entries accept block 0 and do nothing.
  kestblk_base_destroy(0);
  KESTBLK_BASE_DESTROY_F(0);
}

// The builders size their writes from the block NUV_BLDCMN recorded: its
// destroy must drop it (and only it), so that a builder called without a
// block afterwards is bounded by its own counts, not by a released record.
TEST_F(BaseCreate, DestroyForgetsTheBlockBeingBuilt) {
  // NUV_BLDCMN records `built` as the block being built, with its limits (3 variables). Destroying
  // `other` must leave that alone, while destroying `built` resets the block to 0 and the limits
  // to kUnlimited.
  const int64_t built = kestblk_base_create(63, "BUILT", 3, 2, 2);
  const int64_t other = kestblk_base_create(63, "OTHER", 1, 1, 1);
  ASSERT_NE(built, 0);
  ASSERT_NE(other, 0);
  const int64_t options[100] = {};
  const std::string title(80, ' ');
  int64_t errors = 0;
  NUV_BLDCMN(built, title.data(), "", options, errors, 80, 0);
  ASSERT_EQ(errors, 0);
  ASSERT_EQ(kest::build::current_block(), built);
  KESTBLK_BASE_DESTROY_F(other);
  EXPECT_EQ(kest::build::current_block(), built);
  EXPECT_EQ(kest::build::current_limits().vars, 3);
  KESTBLK_BASE_DESTROY_F(built);
  EXPECT_EQ(kest::build::current_block(), 0);
  EXPECT_EQ(kest::build::current_limits().vars, kest::build::kUnlimited.vars);
  // A record made later, wherever it lands, is not taken for the block
  // being built.
  const int64_t later = kestblk_base_create(63, "LATER", 1, 1, 1);
  // The new record may reuse the released index, yet it must not be taken for the block being
  // built.
  ASSERT_NE(later, 0);
  EXPECT_EQ(kest::build::current_block(), 0);
  kestblk_base_destroy(later);
}

TEST_F(BaseCreate, FixedWidthNameBecomesTheRecordName) {
  const int64_t words = 63, v = 1, e = 1, z = 0;
  // The 12-byte field has no NUL, so the length 12 bounds it. Trailing blanks are dropped and the
  // inner blank kept, giving "MIX A".
  const char name[12] = {'M', 'I', 'X', ' ', 'A', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  const int64_t blk = KESTBLK_BASE_CREATE_F(words, name, v, e, z, 12);
  ASSERT_NE(blk, 0);
  EXPECT_STREQ(rec::pointer_word<char>(blk, rec::kName), "MIX A");
  kestblk_base_destroy(blk);
}

// Each directory test gets an empty 63-word record, released in TearDown before the fixture's leak
// check.
class Directory : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    blk_ = kestblk_base_create(63, "D", 0, 0, 0);
    ASSERT_NE(blk_, 0);
  }
  void TearDown() override {
    kestblk_base_destroy(blk_);
    HostTest::TearDown();
  }
  std::string stored() const {
    const int64_t off = rec::word(blk_, rec::kDir);
    // Reads exactly 48 chars from element 1 of the char array at kDir, or gives an empty string
    // when no directory array exists.
    return off ? std::string(&rec::celem(off, 1), 48) : std::string();
  }
  int64_t blk_ = 0;
};

TEST_F(Directory, StoredBlankPaddedToFortyEight) {
  ASSERT_TRUE(kestblk_setdir(blk_, "/tmp/plant"));
  // "/tmp/plant" is 10 chars, so 38 blanks pad it to 48.
  EXPECT_EQ(stored(), "/tmp/plant" + std::string(38, ' '));
  const std::string sixty(60, 'd');
  ASSERT_TRUE(kestblk_setdir(blk_, sixty.c_str()));  // replaces the first
  // A second call replaces the stored text, and a 60-char text is cut to its first 48.
  EXPECT_EQ(stored(), sixty.substr(0, 48));
}

TEST_F(Directory, NoTextStoresNothingAndNoStoreFails) {
  // A null text succeeds but allocates nothing, so kDir stays 0.
  EXPECT_TRUE(kestblk_setdir(blk_, nullptr));
  EXPECT_EQ(rec::word(blk_, rec::kDir), 0);
  // When the first allocation fails, setdir reports false and kDir stays 0.
  kesthost::store_fail_nth(1);
  EXPECT_FALSE(kestblk_setdir(blk_, "x"));
  EXPECT_EQ(rec::word(blk_, rec::kDir), 0);
}

TEST_F(Directory, ByReferenceEntryTakesAFixedWidthText) {
  std::string field = "/data/x" + std::string(41, ' ');
  // The fixed-width entry returns 1 or 0 instead of a bool; "/data/x" plus 41 blanks is stored
  // byte for byte.
  EXPECT_EQ(KESTBLK_SETDIR_F(blk_, field.data(), 48), 1);
  EXPECT_EQ(stored(), field);
  kesthost::store_fail_nth(1);
  EXPECT_EQ(KESTBLK_SETDIR_F(blk_, field.data(), 48), 0);
}

}  // namespace

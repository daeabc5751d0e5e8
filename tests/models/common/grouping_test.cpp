/*
 * Tests NUV_SARQGROUP and two layout helpers against a small scratch block. Words 37 and 36 of the
 * block hold the equation and variable of each non-zero. Grouping writes row pointers to word 38,
 * per-variable pointers to word 40, a group count to word 41 and one group per variable to word
 * 42. Option word 6 decides whether the lists keep their recorded order or are sorted by equation.
 * On any host failure both lists come back as built, and the error count rises by one. A block
 * with no option record fails before any host call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "models/common/common.h"
#include "support/scratch_block.h"

using kesttest::ScratchBlock;

namespace {

// A 3-equation, 4-variable structure recorded out of equation order.
const std::vector<int64_t> kEqns = {2, 1, 3, 1, 2, 3};
// Paired with kEqns by position: non-zero k sits at equation kEqns[k] and variable kVars[k], which
// gives six non-zeros, two per equation.
const std::vector<int64_t> kVars = {3, 1, 4, 2, 1, 3};

// Copies the structure into the block in recorded order; the words hold base offsets into ib0, and
// k is added as a zero-based index.
void fill(ScratchBlock& b) {
  for (size_t k = 0; k < kEqns.size(); ++k) {
    ib0[b.word(37) + static_cast<int64_t>(k)] = kEqns[k];
    ib0[b.word(36) + static_cast<int64_t>(k)] = kVars[k];
  }
}

// Reads n consecutive entries starting at the offset stored in the given word.
std::vector<int64_t> list(const ScratchBlock& b, int word, int64_t n) {
  return std::vector<int64_t>(&ib0[b.word(word)], &ib0[b.word(word)] + n);
}

// The structure above in a scratch block with the given option word 6, grouped.
void group_with_order(ScratchBlock& b, int64_t word6) {
  b.give_options(word6);
  fill(b);
  int64_t errors = 0;
  // The error count is an in-out total, so it starts at zero here and a clean run must leave it
  // unchanged.
  NUV_SARQGROUP(b.index(), errors);
  EXPECT_EQ(errors, 0);
}

TEST(SarqGroup, KeptOrderLeavesTheListsAsBuiltAndWritesPointersAndGroups) {
  ScratchBlock b(4, 3, 6);
  group_with_order(b, 0);
  EXPECT_EQ(list(b, 37, 6), kEqns);
  EXPECT_EQ(list(b, 36, 6), kVars);
  // Each equation has two non-zeros, so the 1-based row pointers step by two: 1, 3, 5, and 7 as
  // the end marker, which is nnz + 1.
  EXPECT_EQ(list(b, 38, 4), (std::vector<int64_t>{1, 3, 5, 7}));
  // Variables 1 to 4 occur 2, 1, 2 and 1 times in kVars, so the cumulative pointers run 1, 3, 4,
  // 6, 7.
  EXPECT_EQ(list(b, 40, 5), (std::vector<int64_t>{1, 3, 4, 6, 7}));
  // Variables 3 and 1 share equation 2, so they cannot share a group and at least two groups are
  // needed.
  EXPECT_GE(b.word(41), 2);
  for (int64_t g : list(b, 42, 4)) EXPECT_GE(g, 1);
}

TEST(SarqGroup, EquationOrderRebuildsTheEquationListFromTheRowPointers) {
  ScratchBlock b(4, 3, 6);
  group_with_order(b, 1);
  const auto eqns = list(b, 37, 6);
  const auto row = list(b, 38, 4);
  for (int64_t k = 1; k <= 6; ++k) {
    if (k > 1) {
      // Stable sort by equation: each equation number must be at least the one before it.
      EXPECT_LE(eqns[k - 2], eqns[k - 1]);
    }
    const int64_t i = eqns[k - 1];
    // Position k of equation i must fall in [row[i-1], row[i]), so the sorted list agrees with the
    // row pointers.
    EXPECT_GE(k, row[i - 1]);
    EXPECT_LT(k, row[i]);
  }
  // The variable list followed the stable sort.
  EXPECT_EQ(list(b, 36, 6), (std::vector<int64_t>{1, 2, 3, 1, 4, 3}));
}

// Runs every injected fault under both orders. In each case the error count must go from 5 to
// exactly 6, both lists must be back as recorded, and the store must hold no more live allocations
// than before.
TEST(SarqGroup, HostFailuresRestoreBothListsCountOneErrorAndReleaseEverything) {
  enum class Fault { Group, Check, Work, ListCopy };
  for (int64_t order : {0, 1}) {
    for (Fault f : {Fault::Group, Fault::Check, Fault::Work, Fault::ListCopy}) {
      SCOPED_TRACE(testing::Message() << "order " << order << " fault " << static_cast<int>(f));
      ScratchBlock b(4, 3, 6);
      b.give_options(order);
      fill(b);
      const int64_t live = kesthost::store_live_total();
      if (f == Fault::Group) kesthost::group_fail_after_reorder(true);
      if (f == Fault::Check) kesthost::spschk_force_failure(true);
      if (f == Fault::Work) kesthost::store_fail_nth(1);
      // Work and ListCopy arm the store to fail at its first and third request respectively; zero
      // disarms it below.
      if (f == Fault::ListCopy) kesthost::store_fail_nth(3);
      int64_t errors = 5;
      NUV_SARQGROUP(b.index(), errors);
      // Disarms every hook before the checks, so a failed expectation cannot leave a fault armed
      // for the next case or test.
      kesthost::group_fail_after_reorder(false);
      kesthost::spschk_force_failure(false);
      kesthost::store_fail_nth(0);
      EXPECT_EQ(errors, 6);
      EXPECT_EQ(list(b, 37, 6), kEqns);
      EXPECT_EQ(list(b, 36, 6), kVars);
      EXPECT_EQ(kesthost::store_live_total(), live);
    }
  }
  // Checked once after all eight cases, so a write outside any allocation in any case is caught.
  EXPECT_TRUE(kesthost::store_guard_untouched());
}

// give_options is never called, so the block has no option record.
TEST(SarqGroup, NoOptionRecordIsAnErrorBeforeAnything) {
  ScratchBlock b(4, 3, 6);
  fill(b);
  kesthost::call_log_clear();
  int64_t errors = 0;
  NUV_SARQGROUP(b.index(), errors);
  EXPECT_EQ(errors, 1);
  // An empty call log shows the failure comes before any host routine is reached.
  EXPECT_TRUE(kesthost::call_log().empty());
  EXPECT_EQ(list(b, 37, 6), kEqns);
}

TEST(LayoutHelpers, MdlptrCapacitiesAndBlockArrays) {
  int64_t c1 = 0, c2 = 0, c3 = 0, len = 0;
  const int64_t nvar = 4, neq = 3, nnz = 6, minus = -1;
  nuv_mdlptr_sizes(nvar, neq, nnz, c1, c2, c3, len);
  // For nvar 4, neq 3 and nnz 6 the length is 12 + 8 + 3 + 16 = 39, and the first capacity is the
  // 32-bit maximum less that length.
  EXPECT_EQ(len, 2 * 6 + 2 * 4 + 3 + 16);
  EXPECT_EQ(c1, 2147483647 - len);
  EXPECT_LT(c2, 2147483647);
  // A negative variable count zeroes all three capacities.
  nuv_mdlptr_sizes(minus, neq, nnz, c1, c2, c3, len);
  EXPECT_EQ(c1, 0);
  EXPECT_EQ(c2, 0);
  EXPECT_EQ(c3, 0);

  // Sizes of the arrays a block record gets from its counts.
  using kesthost::Store;
  const int64_t before = kesthost::store_live_total();
  // A zeroed 100-word record whose words 23, 24 and 25 take the variable, equation and non-zero
  // counts 4, 3 and 6.
  const int64_t rec = NUV_IMALLOC_AND_INIT(int64_t{100}, int64_t{0});
  ib0[rec + 23] = 4;
  ib0[rec + 24] = 3;
  ib0[rec + 25] = 6;
  int64_t alloc_errors = 0;
  nuv_alloc_block_arrays(rec, alloc_errors);
  EXPECT_EQ(alloc_errors, 0);
  const struct {
    int word;
    Store store;
    int64_t size;
  } arrays[] = {{27, Store::Real, 4}, {29, Store::Real, 4}, {31, Store::Real, 4}, {33, Store::Real, 4},
                {43, Store::Real, 4}, {36, Store::Int, 6},  {37, Store::Int, 6},  {38, Store::Int, 4},
                {40, Store::Int, 6},  {42, Store::Int, 5},  {50, Store::Int, 4},  {56, Store::Int, 4},
                {57, Store::Int, 4},  {58, Store::Int, 4},  {44, Store::Char, 120}, {45, Store::Char, 260},
                {46, Store::Char, 260}, {47, Store::Char, 4}, {48, Store::Char, 4}, {49, Store::Char, 4}};
  // Checks each array against its store kind and expected size, then frees it with the matching
  // call so the live total can return to its starting value.
  for (const auto& x : arrays) {
    EXPECT_EQ(kesthost::store_allocation_size(x.store, ib0[rec + x.word]), x.size) << x.word;
    if (x.store == Store::Real) NUV_DFREE(ib0[rec + x.word]);
    if (x.store == Store::Int) NUV_IFREE(ib0[rec + x.word]);
    if (x.store == Store::Char) NUV_CFREE(ib0[rec + x.word]);
  }
  // Words 26 and 32 take the variable count, 4, while word 35 stays at its zeroed value.
  EXPECT_EQ(ib0[rec + 26], 4);
  EXPECT_EQ(ib0[rec + 32], 4);
  EXPECT_EQ(ib0[rec + 35], 0);  // solve scales left alone
  NUV_IFREE(rec);
  EXPECT_EQ(kesthost::store_live_total(), before);

  // A negative count: error, nothing allocated.
  const int64_t scratch = NUV_IMALLOC_AND_INIT(int64_t{100}, int64_t{0});
  // Only the equation count is made negative; the other counts stay zero.
  ib0[scratch + 24] = -1;
  int64_t errors = 0;
  const int64_t live = kesthost::store_live_total();
  nuv_alloc_block_arrays(scratch, errors);
  EXPECT_EQ(errors, 1);
  // An unchanged live total shows the helper allocates nothing before or after rejecting the
  // count.
  EXPECT_EQ(kesthost::store_live_total(), live);
  NUV_IFREE(scratch);
}

}  // namespace

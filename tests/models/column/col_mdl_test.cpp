// The column's evaluation entry by mode, and destruction.
#include <gtest/gtest.h>

#include <vector>

#include "col_fixture.h"
#include "host/kesthost_test.h"
#include "kestlink/record.h"
#include "host/nuvmalloc.h"
#include "models/column/col.h"

namespace {

namespace rec = kest::rec;
using kesttest::ColumnTest;

class ColumnMdl : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    a_ = kesthost::column_make(worked());
    a_.options[4] = 3;  // the derivative flag the entry reports
    block_ = kesttest::create_column(a_);
    ASSERT_NE(block_, 0) << history();
    x_.assign(96, 1.0);
    f_.assign(82, 0.0);
    bj_.assign(static_cast<std::size_t>(a_.nnz), 0.0);
    kesthost::eval_calls_clear();
  }
  void TearDown() override {
    if (block_ != 0) kesttest::destroy_block(block_);
    ColumnTest::TearDown();
  }
  // One request; the mode and error flag as the entry leaves them.
  void call(int64_t& mode, int64_t& error) {
    int64_t b = block_, nv = 96, ne = 82, nz = a_.nnz, groups = rec::word(b, rec::kGroupCount);
    int64_t size = 0;
    nuv_col_mdl(b, nv, ne, nz, x_.data(), f_.data(), bj_.data(), rec::iarray(b, rec::kRowPtr),
                rec::iarray(b, rec::kNzVar), groups, rec::iarray(b, rec::kGroup), nullptr, size,
                &flag_, mode, &error);
  }

  kesthost::ColumnArgs a_;
  int64_t block_ = 0;
  int64_t flag_ = -9;
  std::vector<double> x_, f_, bj_;
};

TEST_F(ColumnMdl, ModesReachTheirHostRoutines) {
  struct Case {
    int64_t mode;
    const char* routine;  // null: none
    int64_t written;
  };
  const Case cases[] = {{2, "SARQ_COLRES", 82}, {7, "SARQ_COLJACA", -1}, {10, "SARQ_COLFUG", 0},
                        {5, nullptr, 0},        {3, nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    kesthost::eval_calls_clear();
    flag_ = -9;
    int64_t mode = c.mode, error = 0;
    call(mode, error);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(flag_, 3);
    const auto calls = kesthost::eval_calls();
    if (c.routine == nullptr) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, c.routine);
    // Items 1 and 2 of the list: stages and components; the reals in order.
    EXPECT_EQ(calls[0].scalars[0], 3);
    EXPECT_EQ(calls[0].scalars[1], 2);
    EXPECT_EQ(calls[0].reals, (std::vector<double>{a_.real_a, a_.real_b, a_.real_c, a_.real_d}));
    if (c.written >= 0) {
      EXPECT_EQ(calls[0].written, c.written);
    }
  }
  // The Jacobian: one value per non-zero.
  EXPECT_EQ(bj_[0], 1.0);
  EXPECT_EQ(bj_[static_cast<std::size_t>(a_.nnz - 1)], 1.0 + 0.5 * static_cast<double>(a_.nnz - 1));
}

TEST_F(ColumnMdl, FailuresAndFlags) {
  // A failing residual evaluation: flag 1, mode -1.
  kesthost::eval_fail_next();
  int64_t mode = 2, error = 0;
  call(mode, error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(mode, -1);

  // The pre-solve passes a flag already set on entry and changes no mode.
  kesthost::eval_calls_clear();
  mode = 10;
  error = 7;
  call(mode, error);
  EXPECT_EQ(mode, 10);
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].scalars.back(), 7);

  // A column switch of 1 reaches the host as a word with all bits set.
  rec::word(block_, 73) = 1;
  kesthost::eval_calls_clear();
  mode = 2;
  call(mode, error);
  ASSERT_EQ(kesthost::eval_calls().size(), 1u);
  EXPECT_EQ(kesthost::eval_calls()[0].scalars[4], -1);
}

TEST_F(ColumnMdl, DestroySkipsWordsAlreadyFreed) {
  for (int k : {115, 116}) {
    int64_t& w = rec::word(block_, k);
    NUV_DFREE(w);
    w = 0;
  }
  kesttest::destroy_block(block_);
  block_ = 0;
  int64_t none = 0;
  nuv_col_destroy(none);  // block 0: nothing at all
}

}  // namespace

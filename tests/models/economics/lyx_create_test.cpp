// Gain-model creation failures, the model routine, the init entry and the
// builder's self-check.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "models/common/common.h"
#include "models/economics/lyx.h"
#include "support/allocation_sweep.h"
#include "support/destroy_block.h"
#include "support/lyx_block.h"

namespace {

namespace rec = kest::rec;

const char* kTwoByTwo = "MODEL TYPE = LYX\nMV LABELS = A B\nCV LABELS = X Y\n";

class LyxCreate : public kesttest::LyxHostTest {};

// Every allocation of the creation failed in turn: no block, nothing left,
// the unit set as before (from_file checks it), and the two lines of the step
// that failed.
TEST_F(LyxCreate, EveryAllocationFailedInTurnLeavesNothing) {
  bool read_seen = false, ports_seen = false;
  const int64_t k = kesttest::sweep_allocation_failures(
      [&] { return from_file("ALLOC", kTwoByTwo); }, 199, [&](int64_t) {
        const std::string h = messages();
        if (h == "!! nuv_lyx_create_cfg:\n   Error while reading the CFG file.\n") read_seen = true;
        if (h.find("!! nuv_lyx_base_create:\n   Error while creating ports.\n") != std::string::npos)
          ports_seen = true;
      });
  EXPECT_LT(k, 200);
  EXPECT_GT(k, 8);
  EXPECT_TRUE(read_seen);
  EXPECT_TRUE(ports_seen);
}

TEST_F(LyxCreate, FailedGroupingReleasesTheBlockQuietly) {
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(from_file("GROUP", kTwoByTwo), 0);
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(kesthost::store_live_total(), live_);
}

TEST_F(LyxCreate, DestroyOfBlockZeroDoesNothing) {
  int64_t zero = 0;
  nuv_lyx_destroy(zero);
  EXPECT_EQ(history(), "");
}

TEST_F(LyxCreate, InitNeedsAValueBaseAndWritesNoValue) {
  const int64_t b = from_file("INIT", kTwoByTwo);
  ASSERT_NE(b, 0);
  double* values = rec::darray(b, rec::kInit);
  for (int64_t v = 0; v < 10; ++v) values[v] = 1.5 + static_cast<double>(v);
  const std::vector<double> before(values, values + 10);
  int64_t block = b, mode = 3, error = 7;
  nuv_lyx_init(block, mode, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(std::vector<double>(values, values + 10), before);
  const int64_t base = rec::word(b, rec::kInit);
  rec::word(b, rec::kInit) = 0;
  nuv_lyx_init(block, mode, error);
  EXPECT_EQ(error, 1);
  rec::word(b, rec::kInit) = base;
  kesttest::destroy_block(b);
}

// The model routine on a 2 x 2 block: what each mode hands the host and what
// comes back in the mode and the error flag.
class LyxModel : public LyxCreate {
 protected:
  void SetUp() override {
    LyxCreate::SetUp();
    block_ = from_file("MODEL", kTwoByTwo);
    ASSERT_NE(block_, 0);
    // MVs 1, 2; CVs 10, 20; gains X-A 3, X-B 4, Y-A 5, Y-B 6; biases 0.5, 0.25.
    x_ = {1, 2, 10, 20, 3, 4, 5, 6, 0.5, 0.25};
    f_.assign(2, -9.0);
    bj_.assign(12, -9.0);
    kesthost::eval_calls_clear();
  }
  void TearDown() override {
    if (block_ != 0) kesttest::destroy_block(block_);
    LyxCreate::TearDown();
  }
  // One call; returns the mode the routine left.
  int64_t call(int64_t mode, int64_t& error) {
    int64_t b = block_, nvar = 10, neq = 2, nnz = 12, groups = rec::word(block_, rec::kGroupCount);
    int64_t work_size = 4, flag = -5;
    double work[4] = {};
    nuv_lyx_mdl(b, nvar, neq, nnz, x_.data(), f_.data(), bj_.data(),
                rec::iarray(block_, rec::kRowPtr), rec::iarray(block_, rec::kNzVar), groups,
                rec::iarray(block_, rec::kGroup), work, work_size, &flag, mode, &error);
    flag_ = flag;
    return mode;
  }
  int64_t block_ = 0, flag_ = 0;
  std::vector<double> x_, f_, bj_;
};

TEST_F(LyxModel, ResidualsAndJacobianThroughTheHost) {
  int64_t error = 4;
  EXPECT_EQ(call(2, error), 2);
  EXPECT_EQ(error, 0);
  // CV - BIAS - sum GAIN MV.
  EXPECT_EQ(f_, (std::vector<double>{10 - 0.5 - 3 * 1 - 4 * 2, 20 - 0.25 - 5 * 1 - 6 * 2}));
  EXPECT_EQ(flag_, rec::ielem(rec::word(block_, rec::kOptions), 5));
  error = 4;
  EXPECT_EQ(call(7, error), 7);
  EXPECT_EQ(error, 0);
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "SARQ_LYXRES");
  EXPECT_EQ(calls[0].scalars, (std::vector<int64_t>{2, 2}));
  EXPECT_EQ(calls[1].name, "SARQ_LYXJAC");
  // nvar, neq, groups, the zero flag, work size, nMV, nCV, then the channels.
  EXPECT_EQ(std::vector<int64_t>(calls[1].scalars.begin(), calls[1].scalars.begin() + 7),
            (std::vector<int64_t>{10, 2, rec::word(block_, rec::kGroupCount), 0, 4, 2, 2}));
  EXPECT_EQ(calls[1].written, 12);
  // Each non-zero's derivative, found through the row pointers.
  const int64_t* rows = rec::iarray(block_, rec::kRowPtr);
  const int64_t* cols = rec::iarray(block_, rec::kNzVar);
  const double expect_x[] = {-3, -4, 1, 0, -1, -2, 0, 0, -1, 0};
  const double expect_y[] = {-5, -6, 0, 1, 0, 0, -1, -2, 0, -1};
  for (int64_t j = 1; j <= 2; ++j)
    for (int64_t k = rows[j - 1]; k < rows[j]; ++k)
      EXPECT_EQ(bj_[static_cast<std::size_t>(k - 1)],
                (j == 1 ? expect_x : expect_y)[cols[k - 1] - 1])
          << "row " << j << " variable " << cols[k - 1];
}

// A block whose record holds no directory evaluates as any other: a blank
// directory, no error.
TEST_F(LyxModel, BlockWithoutADirectoryEvaluatesWithFlagZero) {
  const int64_t dir = rec::word(block_, rec::kDir);
  rec::word(block_, rec::kDir) = 0;
  for (int64_t mode : {2, 7}) {
    int64_t error = 4;
    EXPECT_EQ(call(mode, error), mode);
    EXPECT_EQ(error, 0);
  }
  rec::word(block_, rec::kDir) = dir;
  EXPECT_EQ(kesthost::eval_calls().size(), 2u);
}

TEST_F(LyxModel, FailedResidualOrJacobianSetsFlagOneAndModeMinusOne) {
  for (int64_t mode : {2, 7}) {
    SCOPED_TRACE(mode);
    kesthost::eval_fail_next(true);
    int64_t error = 0;
    EXPECT_EQ(call(mode, error), -1);
    EXPECT_EQ(error, 1);
  }
  EXPECT_EQ(f_, std::vector<double>(2, -9.0));
  EXPECT_EQ(bj_, std::vector<double>(12, -9.0));
}

TEST_F(LyxModel, ReportKeepsTheIncomingFlagAndOtherModesDoNothing) {
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  kesthost::unit_clear(report);
  int64_t error = 5;
  EXPECT_EQ(call(5, error), 5);
  EXPECT_EQ(error, 5);
  const std::string text = kesthost::unit_text(report);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
  EXPECT_NE(text.find("X A GAIN"), std::string::npos) << text;
  for (int64_t mode : {10, 0, 3}) {
    error = 6;
    EXPECT_EQ(call(mode, error), mode);
    EXPECT_EQ(error, 6);
  }
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "SARQ_LYXRPT");
}

// The builder called on arrays of its own with counts that do not match:
// the box alone (no listing), one error, and nothing written past the counts.
TEST_F(LyxCreate, BuilderSelfCheckBoxesAMismatchAndNeverWritesPastTheCounts) {
  struct Case {
    const char* what;
    int64_t nvar, neq, nnz;
    std::vector<int64_t> shown;  // variables made/expected, equations, non-zeroes
  };
  const Case cases[] = {
      {"equations", 4, 2, 4, {4, 4, 1, 2, 4, 4}},
      {"non-zeroes", 4, 1, 3, {4, 4, 1, 1, 4, 3}},
      {"variables", 3, 1, 4, {4, 3, 1, 1, 4, 4}},
  };
  const int64_t unit = SARQ_INT("err", 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kesthost::unit_clear(unit);
    // One element beyond each sized count, to see it untouched.
    std::vector<double> values(5, 0), lower(5, 0), upper(5, 0), aux(5, 0);
    std::vector<int64_t> nz_vars(6, -7), nz_eqns(6, -7), ports(5, 0), types(5, 0);
    std::string names(65 * 5, '#'), eqns(65 * 3, '#'), cls(5, '#'), spec(5, '#'), qual(5, '#');
    int64_t errors = 0;
    const int64_t one = 1;
    char dir[48], model[32];
    nuv_lyx_build(dir, model, one, one, "FEED        ", "TEMP        ", nullptr, c.nvar, c.neq,
                  c.nnz, values.data(), lower.data(), upper.data(), aux.data(), nz_vars.data(),
                  nz_eqns.data(), names.data(), eqns.data(), cls.data(), spec.data(), ports.data(),
                  qual.data(), types.data(), unit, unit, errors, 48, 32, 12, 12, 65, 65, 1, 1, 1);
    EXPECT_EQ(errors, 1);
    const auto pair = [&](const char* label, int64_t m, int64_t e) {
      return std::string("             ") + label + kest::text::int_field(m, 7) + " should be " +
             kest::text::int_field(e, 7) + "\n";
    };
    const std::string box =
        "\n     +---------------------- ERROR ---------------------+\n\n"
        "       Sparsity generated does not match the calculated  \n"
        "       sizes:                                   \n\n" +
        pair("Variables = ", c.shown[0], c.shown[1]) + pair("Equations = ", c.shown[2], c.shown[3]) +
        pair("Nonzeros  = ", c.shown[4], c.shown[5]) +
        "\n       Action : Contact Morvane for assistance. \n\n"
        "     +--------------------------------------------------+\n\n\n";
    EXPECT_EQ(kesthost::unit_text(unit), box);
    EXPECT_EQ(names.substr(static_cast<std::size_t>(65 * c.nvar), 65), std::string(65, '#'));
    EXPECT_EQ(eqns.substr(static_cast<std::size_t>(65 * c.neq), 65), std::string(65, '#'));
    EXPECT_EQ(cls[static_cast<std::size_t>(c.nvar)], '#');
    EXPECT_EQ(nz_vars[static_cast<std::size_t>(c.nnz)], -7);
    EXPECT_EQ(nz_eqns[static_cast<std::size_t>(c.nnz)], -7);
  }
}

}  // namespace

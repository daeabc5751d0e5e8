// The global-parameter block made by host code: its variables from the
// host's parameter table, the record, the entries and a flowsheet run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "kestlink/record.h"
#include "models/economics/globalparam.h"
#include "support/allocation_sweep.h"
#include "support/destroy_block.h"
#include "support/economics_args.h"
#include "support/family_block.h"
#include "support/host_fixture.h"

namespace {

namespace rec = kest::rec;
using kesthost::GlobalParameter;
using kesttest::FamilyView;
using kesttest::GlobalParamArgs;

// Fixture that clears the host's recorded evaluation calls before each test and empties the
// global-parameter table after it, so one test's table never carries into the next.
class GlobalParam : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    kesthost::eval_calls_clear();
  }
  void TearDown() override {
    kesthost::globalparam_table_clear();
    HostTest::TearDown();
  }
  // Looks up the integer-store allocation at the block's handle and returns its size; if the host
  // finds none, the EXPECT fails and 0 is returned.
  static int64_t record_words(int64_t block) {
    int64_t offset = 0, size = 0;
    EXPECT_TRUE(kesthost::store_allocation_at(kesthost::Store::Int, block, &offset, &size));
    return size;
  }
};

TEST_F(GlobalParam, NamesAndTypesFromTheTableWhateverTheEntryLength) {
  // The same expectations are checked with table entries of length 3 and of length 5.
  for (int64_t length : {3, 5}) {
    SCOPED_TRACE(length);
    ASSERT_TRUE(kesthost::globalparam_table_set(length, {{7, 20}, {1234, 22}, {-5, 0}}));
    // Live store total taken before creation, so destroying the block can be checked to give every
    // allocation back.
    const int64_t live = kesthost::store_live_total();
    GlobalParamArgs a;
    a.count = 2;  // the third entry is not asked for
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history();
    const FamilyView v{b};
    // Each name comes from an entry's first value (7 gives PARAMETER_7) and each physical type
    // from its second (20 and 22).
    EXPECT_EQ(v.var_names(), (std::vector<std::string>{"PARAMETER_7", "PARAMETER_1234"}));
    EXPECT_EQ(v.spec_letters(), "BB");
    EXPECT_EQ(v.port_codes(), (std::vector<int64_t>{0, 0}));
    EXPECT_EQ(v.phys_types(), (std::vector<int64_t>{20, 22}));
    // No equations and no non-zeroes: the block carries only variables.
    EXPECT_EQ(rec::word(b, rec::kNumEqns), 0);
    EXPECT_EQ(rec::word(b, rec::kNumNz), 0);
    EXPECT_EQ(rec::word(b, rec::kModel), 33);
    EXPECT_EQ(rec::word(b, kest::globalparam::kParameterCount), 2);
    EXPECT_EQ(kesthost::ports_live(), 0);
    kesttest::destroy_block(b);
    EXPECT_EQ(kesthost::store_live_total(), live);
  }
}

TEST_F(GlobalParam, RecordSizeIsAtLeastSixtyFiveAndNoParametersMakeAnEmptyBlock) {
  struct Case {
    int64_t asked, words;
  };
  // An asked size below 65 (0 or 64) is raised to 65, while 80 is kept as given.
  for (const Case& c : {Case{0, 65}, Case{64, 65}, Case{80, 80}}) {
    GlobalParamArgs a;
    a.words = c.asked;
    // No parameters: the table is never looked for.
    const int64_t b = a.create();
    ASSERT_NE(b, 0);
    EXPECT_EQ(record_words(b), c.words) << c.asked;
    EXPECT_EQ(rec::word(b, rec::kNumVars), 0);
    kesttest::destroy_block(b);
  }
}

// Parameters but no table the host can locate: nothing to name them from,
// so no block (and nothing read at position 0).
TEST_F(GlobalParam, WithoutATableNoBlock) {
  // Store and block counts taken first, to show that a refused creation leaves both unchanged.
  const int64_t live = kesthost::store_live_total(), blocks = kesthost::blocks_live();
  GlobalParamArgs a;
  a.count = 1;
  EXPECT_EQ(a.create(), 0);
  EXPECT_EQ(kesthost::store_live_total(), live);
  EXPECT_EQ(kesthost::blocks_live(), blocks);
}

TEST_F(GlobalParam, EveryAllocationFailedInTurnLeavesNothing) {
  ASSERT_TRUE(kesthost::globalparam_table_set(3, {{1, 0}, {2, 0}}));
  // The sweep is given a limit of 99; the returned count must be above 1 and below 100.
  const int64_t k = kesttest::sweep_allocation_failures(
      [] {
        GlobalParamArgs a;
        a.count = 2;
        return a.create();
      },
      99);
  EXPECT_LT(k, 100);
  EXPECT_GT(k, 1);
}

// Every mode succeeds without touching the residuals; init needs the base.
TEST_F(GlobalParam, EntriesAndAFlowsheetRun) {
  ASSERT_TRUE(kesthost::globalparam_table_set(2, {{3, 20}, {4, 22}}));
  GlobalParamArgs a;
  a.count = 2;
  const int64_t b = a.create();
  ASSERT_NE(b, 0);
  // Modes 2, 5, 7, 10 and 0 are each called; the presets in flag, f and error show which outputs
  // the routine writes.
  for (int64_t mode : {2, 5, 7, 10, 0}) {
    int64_t block = b, nvar = 2, neq = 0, nnz = 0, groups = 0, work_size = 0, flag = -3, m = mode,
            error = 9;
    double x[2] = {1, 2}, f[1] = {-9.0}, bj[1] = {-9.0}, work[1] = {};
    // The row, non-zero and group arrays are passed as null, since the block has no equations.
    nuv_globalparam_mdl(block, nvar, neq, nnz, x, f, bj, nullptr, nullptr, groups, nullptr, work,
                        work_size, &flag, m, &error);
    EXPECT_EQ(error, 0) << mode;
    EXPECT_EQ(m, mode);
    EXPECT_EQ(flag, -3);
    EXPECT_EQ(f[0], -9.0);
  }
  // The parameters' values are the host's: the init keeps the ones given.
  int64_t block = b, mode = 1, status = 5;
  double* values = rec::darray(b, rec::kInit);
  values[0] = 2.5;
  values[1] = -4.0;
  // Values written into the init array beforehand must come back unchanged.
  nuv_globalparam_init(block, mode, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::vector<double>(values, values + 2), (std::vector<double>{2.5, -4.0}));
  // With the init base word zeroed, init fails with status 1; the saved base is put back before
  // the flowsheet run and destruction.
  const int64_t base = rec::word(b, rec::kInit);
  rec::word(b, rec::kInit) = 0;
  nuv_globalparam_init(block, mode, status);
  EXPECT_EQ(status, 1);
  rec::word(b, rec::kInit) = base;
  {
    kesthost::Flowsheet fs;
    fs.add(b);
    ASSERT_EQ(fs.place(), 0);
    EXPECT_EQ(fs.num_variables(), 2);
    EXPECT_EQ(fs.request_all(kesthost::Step::Initialize), 0);
    EXPECT_EQ(fs.request_all(kesthost::Step::Res), 0);
    EXPECT_EQ(fs.request_all(kesthost::Step::Jac), 0);
    EXPECT_EQ(fs.request_all(kesthost::Step::Report), 0);
    // No step of the flowsheet run calls the host's evaluator.
    EXPECT_TRUE(kesthost::eval_calls().empty());
    fs.destroy_blocks();
  }
  EXPECT_EQ(kesthost::blocks_live(), 0);
  int64_t zero = 0;
  kesthost::history_clear();
  // Destroying block 0 must leave the history empty.
  nuv_globalparam_destroy(zero);
  EXPECT_EQ(history(), "");
}

}  // namespace

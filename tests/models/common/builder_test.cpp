/*
 * Checks the Builder layer that appends named variables, equations and their non-zero positions
 * into a scratch block's arrays. The counters nvar, neqn and nnz belong to the caller, and each
 * Builder starts from them, so successive Builders continue the numbering. preset fills bounds,
 * letters and names for every slot but leaves scales as they are. Writes beyond the block's sized
 * counts are skipped but still counted. self_check compares the counts against expected ones and
 * writes a listing when the debug word is set.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "support/scratch_block.h"

using kest::build::Builder;
using kesttest::ScratchBlock;
namespace build = kest::build;

namespace {

// Names sit in fixed 65-character fields, and v is 1-based.
std::string var_name(const build::Arrays& a, int64_t v) { return std::string(a.var_names + (v - 1) * 65, 65); }
std::string eqn_name(const build::Arrays& a, int64_t e) { return std::string(a.eqn_names + (e - 1) * 65, 65); }

class BuilderLayer : public testing::Test {
 protected:
  // The scratch block is sized for 3 variables, 2 equations and 3 non-zeros, which the skipping
  // test below relies on.
  BuilderLayer() : block(3, 2, 3), a(build::arrays_of(block.index())), lim(build::limits_of(block.index())) {}
  ScratchBlock block;
  build::Arrays a;
  build::Limits lim;
  int64_t nvar = 0, neqn = 0, nnz = 0;
};

TEST_F(BuilderLayer, PresetsCoverEveryVariableAndEquationAndLeaveScalesAlone) {
  // The value 1e35 is a sentinel for checking that preset leaves scales unchanged.
  for (int64_t v = 0; v < 3; ++v) a.scales[v] = 1e35;
  build::preset(a, lim, 'N');
  for (int64_t v = 0; v < 3; ++v) {
    EXPECT_EQ(a.lower[v], -1e20);
    EXPECT_EQ(a.upper[v], 1e20);
    EXPECT_EQ(a.aux[v], 2e20);
    EXPECT_EQ(a.scales[v], 1e35);
    EXPECT_EQ(a.class_letters[v], 'S');
    EXPECT_EQ(a.spec_letters[v], 'N');
    EXPECT_EQ(a.spec_quals[v], ' ');
    EXPECT_EQ(a.port_codes[v], 0);
    EXPECT_EQ(a.var_types[v], 0);
  }
  EXPECT_EQ(eqn_name(a, 1) + eqn_name(a, 2), std::string(130, ' '));
}

TEST_F(BuilderLayer, AppendingNothingLeavesTheCounters) {
  Builder b(a, lim, nvar, neqn, nnz);
  EXPECT_EQ(b.nvar() + b.neqn() + b.nnz(), 0);
  nvar = 1;
  neqn = 1;
  // A new Builder takes the counters as given and does not reset them to 0.
  Builder again(a, lim, nvar, neqn, nnz);
  EXPECT_EQ(nvar, 1);
  EXPECT_EQ(neqn, 1);
}

TEST_F(BuilderLayer, TwoBuildersContinueWithoutGaps) {
  {
    Builder first(a, lim, nvar, neqn, nnz);
    EXPECT_EQ(first.variable("X", build::kTypeMoleFlow), 1);
    EXPECT_EQ(first.equation("E1", build::kNzB, {1}), 1);
  }
  Builder second(a, lim, nvar, neqn, nnz);
  EXPECT_EQ(second.variable("Y", build::kTypeTemperature), 2);
  // The non-zero count grows by one per listed variable, so 1 + 2 = 3. nz_eqns and nz_vars are
  // 0-based arrays of 1-based numbers.
  EXPECT_EQ(second.equation("E2", build::kNzA, {1, 2}), 2);
  EXPECT_EQ(nvar, 2);
  EXPECT_EQ(neqn, 2);
  EXPECT_EQ(nnz, 3);
  EXPECT_EQ(a.nz_eqns[0], 1);
  EXPECT_EQ(a.nz_vars[0], 1);
  EXPECT_EQ(a.nz_eqns[2], 2);
  EXPECT_EQ(a.nz_vars[2], 2);
  EXPECT_EQ(a.var_types[1], build::kTypeTemperature);
}

TEST_F(BuilderLayer, NamesAreCutOrPaddedToSixtyFiveAndLettersAreOneCharacter) {
  build::preset(a, lim, 'B');
  Builder b(a, lim, nvar, neqn, nnz);
  // At 70 characters it is cut to 65, while "abc" is padded with 62 blanks.
  const std::string long_name(70, 'L');
  b.variable(long_name, build::kTypeDimensionless);
  b.variable("abc", build::kTypeNone);
  b.spec(2, 'N');
  b.qualifier(2, 'Q');
  // material_outlet(3) is stored as -103.
  b.port(2, build::material_outlet(3));
  b.bounds(2, -1.0, 4.0);
  EXPECT_EQ(var_name(a, 1), std::string(65, 'L'));
  EXPECT_EQ(var_name(a, 2), "abc" + std::string(62, ' '));
  // The preset 'B' remains for variables 1 and 3, and only variable 2 takes 'N'.
  EXPECT_EQ(std::string(a.spec_letters, 3), "BNB");
  EXPECT_EQ(std::string(a.spec_quals, 3), " Q ");
  EXPECT_EQ(a.port_codes[1], -103);
  EXPECT_EQ(a.lower[1], -1.0);
  EXPECT_EQ(a.upper[1], 4.0);
  EXPECT_EQ(a.lower[0], -1e20);
}

TEST_F(BuilderLayer, AnEquationWithoutVariablesRecordsNoNonZero) {
  Builder b(a, lim, nvar, neqn, nnz);
  kesthost::nz_log_clear();
  b.equation("Spare", build::kNzC, {});
  EXPECT_EQ(neqn, 1);
  EXPECT_EQ(nnz, 0);
  EXPECT_TRUE(kesthost::nz_log().empty());
}

TEST_F(BuilderLayer, WritesPastTheSizedCountsAreSkippedButCounted) {
  build::preset(a, lim, 'B');
  const std::string eqns_before = eqn_name(a, 1) + eqn_name(a, 2);
  Builder b(a, lim, nvar, neqn, nnz);
  // Variable 4 is past the sized count of 3, so its name, spec letter and port are all skipped.
  for (int i = 1; i <= 4; ++i) b.variable("V" + std::to_string(i), build::kTypeMoleFlow);
  b.spec(4, 'N');
  b.port(4, 101);
  EXPECT_EQ(nvar, 4);
  EXPECT_EQ(eqn_name(a, 1) + eqn_name(a, 2), eqns_before);  // the variable names stayed in their array
  b.equation("E1", build::kNzB, {1, 2});
  b.equation("E2", build::kNzB, {3});
  b.equation("E3", build::kNzB, {4});
  EXPECT_EQ(neqn, 3);
  EXPECT_EQ(nnz, 4);
  EXPECT_EQ(b.skipped(), 5);  // name, letter and port of variable 4, equation 3, non-zero 4
  EXPECT_EQ(a.nz_vars[2], 3);
  // Nothing was written beyond the block's storage.
  EXPECT_TRUE(kesthost::store_guard_untouched());
}

TEST_F(BuilderLayer, SelfCheckCountsAMismatchOnceAndListsOnTheDebugWord) {
  const int64_t unit = 555;
  kesthost::unit_clear(unit);
  Builder b(a, lim, nvar, neqn, nnz);
  b.variable("X", build::kTypeMoleFlow);
  b.equation("E", build::kNzB, {1});
  build::CheckOptions opt;
  opt.unit = unit;
  opt.debug_word = 62;
  int64_t errors = 0;
  // With counts matching {1, 1, 1} and the debug word off, nothing is listed and no error is
  // added.
  EXPECT_TRUE(build::self_check(b, {1, 1, 1}, opt, errors));
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(kesthost::unit_text(unit), "");
  // Setting the debug word turns on the listing without counting any error.
  DMS_DBGOUT[62] = 1;
  EXPECT_TRUE(build::self_check(b, {1, 1, 1}, opt, errors));
  DMS_DBGOUT[62] = 0;
  const std::string listing = kesthost::unit_text(unit);
  EXPECT_NE(listing.find("NUMBER OF VARIABLES =    1"), std::string::npos);
  EXPECT_EQ(listing.find("ERROR"), std::string::npos);
  EXPECT_EQ(errors, 0);

  // Families that do not count variables show the expected number twice.
  kesthost::unit_clear(unit);
  // When variables are not compared, the expected count is shown on both sides. The non-zero
  // mismatch, 1 against 2, makes the check fail and adds one error.
  opt.compare_vars = false;
  EXPECT_TRUE(build::self_check(b, {3, 1, 1}, opt, errors));
  EXPECT_FALSE(build::self_check(b, {3, 1, 2}, opt, errors));
  EXPECT_EQ(errors, 1);
  const std::string out = kesthost::unit_text(unit);
  EXPECT_NE(out.find("Variables =       3 should be       3"), std::string::npos);
  EXPECT_NE(out.find("Nonzeros  =       1 should be       2"), std::string::npos);
}

}  // namespace

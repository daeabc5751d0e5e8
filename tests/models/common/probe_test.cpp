#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "support/host_fixture.h"
#include "support/probe_family.h"

namespace {

using namespace kest::rec;

std::string pad(const std::string& s) { return s + std::string(40 - s.size(), ' '); }

class ProbeFamily : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    kesthost::units_clear();
    kesthost::call_log_clear();
    int64_t report = 0, message2 = 0;
    nuv_get_luns(report, message, message2);
  }
  void TearDown() override {
    DMS_DBGOUT[kesttest::kProbeDebugWord] = 0;
    HostTest::TearDown();
  }
  int64_t message = 0;
};

TEST_F(ProbeFamily, CreateBuildsGroupsRestoresUnitsAndDestroyReleasesAll) {
  const std::vector<int64_t> units_before(SARQ_UNITSDEF, SARQ_UNITSDEF + 64);
  int64_t errors = 0;
  const int64_t block = kesttest::probe_create(3, errors);
  ASSERT_NE(block, 0);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(std::vector<int64_t>(SARQ_UNITSDEF, SARQ_UNITSDEF + 64), units_before);
  EXPECT_EQ(kesthost::unit_text(message), "");  // no listing, no box
  EXPECT_EQ(kesthost::deriv_type(block), 1);    // option word 5 defaults to 1

  std::vector<std::string> calls;
  for (const auto& c : kesthost::call_log()) calls.push_back(c.name);
  const std::vector<std::string> tail = {"SARQ_MDLPTR", "SARQ_GROUP", "SARQ_SPSCHK"};
  ASSERT_GE(calls.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()), tail);

  // Equation order (option word 6 = 1): rows as the row pointers say, and
  // each variable's group free of clashes within its equation.
  const int64_t neq = word(block, kNumEqns), nnz = word(block, kNumNz);
  EXPECT_EQ(word(block, kNumVars), 7);
  EXPECT_EQ(neq, 4);
  EXPECT_EQ(nnz, 10);
  const int64_t* row = iarray(block, kRowPtr);
  const int64_t* eqn = iarray(block, kNzEqn);
  const int64_t* var = iarray(block, kNzVar);
  const int64_t* group = iarray(block, kGroup);
  EXPECT_EQ(row[neq], nnz + 1);
  for (int64_t i = 1; i <= neq; ++i)
    for (int64_t k = row[i - 1]; k < row[i]; ++k) {
      EXPECT_EQ(eqn[k - 1], i);
      for (int64_t m = k + 1; m < row[i]; ++m) EXPECT_NE(group[var[k - 1] - 1], group[var[m - 1] - 1]);
    }
  EXPECT_EQ(std::string(carray(block, kTitle), 13), "Probe block  ");
  kesttest::probe_destroy(block);
}

TEST_F(ProbeFamily, WrongSizingWritesListingAndBoxAndFails) {
  int64_t errors = 2;
  const int64_t block = kesttest::probe_create(1, errors, {0, 0, 1});
  EXPECT_EQ(block, 0);
  EXPECT_EQ(errors, 3);
  const std::string m(10, ' '), b(5, ' ');
  const std::string expected =
      "\n" + m + "NUMBER OF VARIABLES =    3\n" + m + "NUMBER OF EQUATIONS =    2\n" + m +
      "NUMBER OF NONZEROES =    4\n"
      "\n" + m + "VARIABLES\n" + m + "#     NAME " + std::string(37, ' ') + "STR\n" +
      m + "   1  " + pad("In 1") + "   101\n" + m + "   2  " + pad("Out 1") + "  -101\n" +
      m + "   3  " + pad("Total") + "     0\n"
      "\n" + m + "EQUATIONS\n" + m + "#     NAME \n" + m + "   1  " + pad("Stage 1") + "\n" + m +
      "   2  " + pad("Total balance") + "\n"
      "\n" + m + "NON-ZEROES\n" + m + "#     Row   Col   EQUATION" + std::string(34, ' ') + "VARIABLE\n" +
      m + "   1     1     1  " + pad("Stage 1") + "  " + pad("In 1") + "\n" +
      m + "   2     1     2  " + pad("Stage 1") + "  " + pad("Out 1") + "\n" +
      m + "   3     2     3  " + pad("Total balance") + "  " + pad("Total") + "\n" +
      m + "   4     2     2  " + pad("Total balance") + "  " + pad("Out 1") + "\n"
      "\n" + b + "+---------------------- ERROR ---------------------+\n\n" + b +
      "  Sparsity generated does not match the calculated  \n" + b + "  sizes:" + std::string(35, ' ') +
      "\n\n" + b + "        Variables =       3 should be       3\n" + b +
      "        Equations =       2 should be       2\n" + b +
      "        Nonzeros  =       4 should be       5\n\n" + b +
      "  Action : Contact Morvane for assistance. \n\n" + b +
      "+--------------------------------------------------+\n\n";
  EXPECT_EQ(kesthost::unit_text(message), expected);
}

TEST_F(ProbeFamily, SizingTooSmallNeverWritesPastTheArrays) {
  int64_t errors = 0;
  EXPECT_EQ(kesttest::probe_create(4, errors, {-2, -1, -3}), 0);
  EXPECT_EQ(errors, 1);
  const std::string out = kesthost::unit_text(message);
  EXPECT_NE(out.find("NUMBER OF VARIABLES =    9"), std::string::npos);
  EXPECT_NE(out.find("Variables =       9 should be       7"), std::string::npos);
  EXPECT_NE(out.find("Nonzeros  =      13 should be      10"), std::string::npos);
  // Only the stored entries are listed.
  EXPECT_EQ(out.find(std::string(10, ' ') + "   8  " + pad("Out 4") + "  -101"), std::string::npos);
  EXPECT_NE(out.find(std::string(10, ' ') + "  10  "), std::string::npos);
  EXPECT_EQ(out.find(std::string(10, ' ') + "  11  "), std::string::npos);
}

TEST_F(ProbeFamily, DebugWordListsTheStructureAloneWhenTheSizesAgree) {
  DMS_DBGOUT[kesttest::kProbeDebugWord] = 1;
  int64_t errors = 0;
  const int64_t block = kesttest::probe_create(1, errors);
  ASSERT_NE(block, 0);
  EXPECT_EQ(errors, 0);
  const std::string out = kesthost::unit_text(message);
  EXPECT_EQ(out.substr(0, 38), "\n" + std::string(10, ' ') + "NUMBER OF VARIABLES =    3\n");
  EXPECT_NE(out.find("Total balance"), std::string::npos);
  EXPECT_EQ(out.find("ERROR"), std::string::npos);
  kesttest::probe_destroy(block);
}

}  // namespace

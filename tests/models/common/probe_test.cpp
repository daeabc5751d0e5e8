/*
 * Tests the probe family's create and destroy through kesttest::probe_create. Create must end with
 * SARQ_MDLPTR, SARQ_GROUP and SARQ_SPSCHK, restore the unit table, and group in equation order. On
 * a sizing mismatch it writes the structure listing and a box to the message unit and returns no
 * block. A debug word lists the structure even when sizes agree. Placed in a flowsheet, the model
 * callback receives the same grouping SARQ_GROUP produces for the recorded pattern.
 * NUV_EXTRACT_NAMES returns the flowsheet id and stored directory, blank-padded.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "support/host_fixture.h"
#include "support/listing_text.h"
#include "support/probe_family.h"
#include "support/test_block.h"

namespace {

using namespace kest::rec;

using kesttest::pad40;
// Pads a name to the 40-character field used in the listings.
std::string pad(const std::string& s) { return pad40(s); }

class ProbeFamily : public kest::test::HostTest {
 protected:
  // Clears unit text and the call log, and stores the message unit in the member used by every
  // test.
  void SetUp() override {
    HostTest::SetUp();
    kesthost::units_clear();
    kesthost::call_log_clear();
    int64_t report = 0, message2 = 0;
    nuv_get_luns(report, message, message2);
  }
  // Resets the probe debug word so later tests do not produce a listing.
  void TearDown() override {
    DMS_DBGOUT[kesttest::kProbeDebugWord] = 0;
    HostTest::TearDown();
  }
  int64_t message = 0;
};

TEST_F(ProbeFamily, CreateBuildsGroupsRestoresUnitsAndDestroyReleasesAll) {
  const std::vector<int64_t> units_before(SARQ_UNITSDEF, SARQ_UNITSDEF + 64);
  int64_t errors = 0;
  // In these tests the size argument n gives 2n + 1 variables, n + 1 equations and 3n + 1
  // non-zeros, so 3 gives 7, 4 and 10.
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
  // The last three host calls must be these, in this order.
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
  // 1-based row pointers end at nnz + 1.
  EXPECT_EQ(row[neq], nnz + 1);
  for (int64_t i = 1; i <= neq; ++i)
    for (int64_t k = row[i - 1]; k < row[i]; ++k) {
      EXPECT_EQ(eqn[k - 1], i);
      // Within each row, no two variables may share a group.
      for (int64_t m = k + 1; m < row[i]; ++m) EXPECT_NE(group[var[k - 1] - 1], group[var[m - 1] - 1]);
    }
  EXPECT_EQ(std::string(carray(block, kTitle), 13), "Probe block  ");
  kesttest::probe_destroy(block);
}

TEST_F(ProbeFamily, WrongSizingWritesListingAndBoxAndFails) {
  int64_t errors = 2;
  // The delta makes the non-zero sizing one larger than the four generated; the incoming error
  // count 2 becomes 3.
  const int64_t block = kesttest::probe_create(1, errors, {0, 0, 1});
  EXPECT_EQ(block, 0);
  EXPECT_EQ(errors, 3);
  const std::string m(10, ' ');
  // The listing gives counts, variables with their structure codes, equations, and non-zeros in
  // recorded order, so non-zero 4 follows 3. The box then reports each generated count against its
  // sized one.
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
      m + "   4     2     2  " + pad("Total balance") + "  " + pad("Out 1") + "\n" +
      kesttest::box_text("      3 should be       3", "      2 should be       2",
                         "      4 should be       5");
  EXPECT_EQ(kesthost::unit_text(message), expected);
}

TEST_F(ProbeFamily, SizingTooSmallNeverWritesPastTheArrays) {
  int64_t errors = 0;
  // With size 4 the generated counts 9, 5 and 13 exceed sizings of 7, 4 and 10.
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
  // The listing starts at once with the counts, and no error box follows.
  EXPECT_EQ(out.substr(0, 38), "\n" + std::string(10, ' ') + "NUMBER OF VARIABLES =    3\n");
  EXPECT_NE(out.find("Total balance"), std::string::npos);
  EXPECT_EQ(out.find("ERROR"), std::string::npos);
  kesttest::probe_destroy(block);
}

TEST_F(ProbeFamily, PlacedInAFlowsheetTheModelSeesTheHostsGrouping) {
  int64_t errors = 0;
  const int64_t block = kesttest::probe_create(2, errors);
  ASSERT_NE(block, 0);
  // Installs the test model callback so the flowsheet's Res request reaches it exactly once.
  set_code_word(block, kModelCb, &testblk::model_callback);
  testblk::clear_calls();
  {
    kesthost::Flowsheet fs;
    fs.add(block);
    EXPECT_EQ(fs.place(), 0);
    EXPECT_EQ(fs.request(kesthost::Step::Res, block), 0);
  }
  ASSERT_EQ(testblk::model_calls().size(), 1u);
  const testblk::ModelCall& call = testblk::model_calls()[0];

  // The host's grouping of the pattern the builder recorded.
  const int64_t nvar = 5, neq = 3, nnz = 7;
  // The probe pattern for size 2 as the builder records it, ordered by equation, which is then
  // grouped independently by SARQ_GROUP.
  std::vector<int64_t> eqns = {1, 1, 2, 2, 3, 3, 3}, vars = {1, 2, 3, 4, 5, 2, 4};
  // Column pointers take nvar + 2 slots, groups nvar + 1, and the work array 64 words.
  std::vector<int64_t> row(neq + 1), col(nvar + 2), groups(nvar + 1), work(64);
  int64_t count = 0, info = 0, lower = 0, len = 64;
  SARQ_GROUP(neq, nvar, nnz, eqns.data(), vars.data(), groups.data(), count, lower, info,
             row.data(), col.data(), work.data(), len);
  // An info value of 1 is taken as the successful grouping result.
  ASSERT_EQ(info, 1);
  EXPECT_EQ(call.nv, nvar);
  EXPECT_EQ(call.ne, neq);
  EXPECT_EQ(call.nz, nnz);
  EXPECT_EQ(std::vector<int64_t>(call.row_ptr, call.row_ptr + neq + 1), row);
  EXPECT_EQ(std::vector<int64_t>(call.nz_var, call.nz_var + nnz), vars);
  EXPECT_EQ(call.ngroups, count);
  EXPECT_EQ(std::vector<int64_t>(call.groups, call.groups + nvar), std::vector<int64_t>(groups.begin(), groups.begin() + nvar));
  kesttest::probe_destroy(block);
}

TEST_F(ProbeFamily, ExtractNamesGivesTheHostIdAndTheStoredDirectory) {
  int64_t errors = 0;
  const int64_t block = kesttest::probe_create(1, errors);
  ASSERT_NE(block, 0);
  char id[33], dir[48];
  // Fills the directory with '#' so the blank result shows the call wrote every byte.
  std::memset(dir, '#', sizeof dir);
  NUV_EXTRACT_NAMES(block, id, dir, errors, 32, 48);
  EXPECT_EQ(std::string(id, 32), std::string(32, ' '));  // in no flowsheet: no id
  EXPECT_EQ(std::string(dir, 48), std::string(48, ' '));  // no directory stored
  {
    kesthost::Flowsheet fs;
    fs.add(block);
    NUV_EXTRACT_NAMES(block, id, dir, errors, 32, 48);
    EXPECT_EQ(std::string(id, 32), "B1" + std::string(30, ' '));
    fs.set_id(block, "A-BLOCK-ID-THAT-IS-LONGER-THAN-32-CHARACTERS");
    NUV_EXTRACT_NAMES(block, id, dir, errors, 32, 48);
    // Ids longer than the 32-character field are cut to it.
    EXPECT_EQ(std::string(id, 32), "A-BLOCK-ID-THAT-IS-LONGER-THAN-3");
  }
  const std::string path = "/data/models";
  // Setting the directory returns 1, and the stored path then comes back blank-padded to 48
  // characters.
  EXPECT_EQ(KESTBLK_SETDIR_F(block, path.data(), static_cast<int64_t>(path.size())), 1);
  NUV_EXTRACT_NAMES(block, id, dir, errors, 32, 48);
  EXPECT_EQ(std::string(dir, 48), path + std::string(48 - path.size(), ' '));
  EXPECT_EQ(errors, 0);
  kesttest::probe_destroy(block);
}

}  // namespace

/*
 * Checks the sparsity listing and the mismatch box that the builders write to a host output unit.
 * Each test clears unit 77, passes hand-built name fields and 1-based equation and variable lists
 * to a dump or box routine, then reads the unit's captured text back with unit_text. Names sit in
 * 65-character fields in the arrays but are listed in 40-character columns. The lines of the
 * listing are indented ten spaces, while diagnostics such as duplicate and bad-index notices start
 * at column one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/kesthost_test.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "support/listing_text.h"

namespace {

// Packs the names into one buffer of blank-padded 65-character fields, the layout the dump
// routines read; each name must be at most 65 characters, since the pad length is 65 minus its
// size.
std::string names65(std::initializer_list<std::string> names) {
  std::string s;
  for (const auto& n : names) s += n + std::string(65 - n.size(), ' ');
  return s;
}


class Listing : public testing::Test {
 protected:
  // Clearing the unit before each test means unit_text returns only that test's output.
  void SetUp() override { kesthost::unit_clear(kUnit); }
  static constexpr int64_t kUnit = 77;
};

// The pairs (eq, var) are (1,1), (1,2), (2,3), (0,1), (1,2), (3,4): entry 5 repeats entry 2, entry
// 4 has row 0 and entry 6 has column 4 past the three variables, so each gets its own diagnostic
// line.
TEST_F(Listing, ThreeByThreeWithDuplicateBadRowBadColumnAndNulName) {
  std::string vars = names65({"FLOW", "", "A very long variable name that goes past forty characters"});
  // Writes TEMP plus NULs over the blank second field, and the next line NUL-fills the rest, so
  // variable 2 must still list as a blank-padded TEMP.
  std::memcpy(&vars[65], "TEMP\0\0\0\0\0\0", 10);
  std::fill(vars.begin() + 65 + 10, vars.begin() + 130, '\0');  // NUL-filled, as registered names are
  const std::string eqns = names65({"Balance", "", "Energy"});
  // The codes are listed right-justified in the STR column, two blanks then a four-wide field.
  const int64_t codes[] = {101, -101, 0};
  const int64_t nz_eqns[] = {1, 1, 2, 0, 1, 3};
  const int64_t nz_vars[] = {1, 2, 3, 1, 2, 4};
  const int64_t nvar = 3, neq = 3, nnz = 6;
  // The last two arguments are the widths of the variable and equation name fields.
  nuv_dump_sparsity(nvar, vars.data(), codes, neq, eqns.data(), nnz, nz_eqns, nz_vars, kUnit, 65, 65);

  const std::string m(10, ' ');
  // The 58-character third name is cut to its first 40 characters in every column it appears in.
  const std::string longname = "A very long variable name that goes past";
  const std::string expected =
      "\n" + m + "NUMBER OF VARIABLES =    3\n" + m + "NUMBER OF EQUATIONS =    3\n" + m +
      "NUMBER OF NONZEROES =    6\n"
      "\n" + m + "VARIABLES\n" + m + "#     NAME " + std::string(37, ' ') + "STR\n" +
      m + "   1  " + kesttest::pad40("FLOW") + "   101\n" +
      m + "   2  " + kesttest::pad40("TEMP") + "  -101\n" +
      m + "   3  " + longname + "     0\n"
      "\n" + m + "EQUATIONS\n" + m + "#     NAME \n" +
      m + "   1  " + kesttest::pad40("Balance") + "\n" +
      m + "   2  " + kesttest::pad40("") + "\n" +
      m + "   3  " + kesttest::pad40("Energy") + "\n"
      "\n" + m + "NON-ZEROES\n" + m + "#     Row   Col   EQUATION" + std::string(34, ' ') + "VARIABLE\n"
      "Duplicate entry found: 2\n" +
      m + "   1     1     1  " + kesttest::pad40("Balance") + "  " + kesttest::pad40("FLOW") + "\n" +
      m + "   2     1     2  " + kesttest::pad40("Balance") + "  " + kesttest::pad40("TEMP") + "\n" +
      m + "   3     2     3  " + kesttest::pad40("") + "  " + longname + "\n"
      "Bad row!!\n" +
      m + "   4     0     1  " + kesttest::pad40("   0") + "  " + kesttest::pad40("FLOW") + "\n" +
      m + "   5     1     2  " + kesttest::pad40("Balance") + "  " + kesttest::pad40("TEMP") + "\n"
      "Bad column!!\n" +
      m + "   6     3     4  " + kesttest::pad40("Energy") + "  " + kesttest::pad40("   4") + "\n";
  EXPECT_EQ(kesthost::unit_text(kUnit), expected);
}

// Three identical pairs print one line for each earlier match, giving the earlier position: entry
// 2 matches 1, entry 3 matches 1 and 2, hence 1, 1, 2. The code 12345 does not fit the four-wide
// field and prints as stars.
TEST_F(Listing, EveryRepeatedPairNamesItsFirstPositionAndWideNumbersShowStars) {
  const std::string vars = names65({"X"});
  const std::string eqns = names65({"E"});
  const int64_t codes[] = {12345};
  const int64_t nz_eqns[] = {1, 1, 1};
  const int64_t nz_vars[] = {1, 1, 1};
  const int64_t one = 1, three = 3;
  nuv_dump_sparsity(one, vars.data(), codes, one, eqns.data(), three, nz_eqns, nz_vars, kUnit, 65, 65);
  const std::string out = kesthost::unit_text(kUnit);
  EXPECT_NE(out.find("Duplicate entry found: 1\nDuplicate entry found: 1\nDuplicate entry found: 2\n"),
            std::string::npos);
  EXPECT_NE(out.find(kesttest::pad40("X") + "  ****\n"), std::string::npos);
}

// The declared counts (3 variables, 2 equations, 5 non-zeroes) still appear in the header, but
// only the stored rows are listed. No row numbered 3 appears at all, and no row for a second,
// blank equation.
TEST_F(Listing, StoredLimitsKeepTheListingInsideTheArrays) {
  // Made counts above the sized ones: only what was stored is listed.
  const std::string vars = names65({"A", "B"});
  const std::string eqns = names65({"E1"});
  const int64_t codes[] = {0, 0};
  const int64_t nz_eqns[] = {1, 1};
  const int64_t nz_vars[] = {1, 2};
  kest::build::Structure s{3, 2, 5, vars.data(), codes, eqns.data(), nz_eqns, nz_vars};
  // The stored counts match the array lengths here: two names, one equation, two pairs.
  s.stored = {2, 1, 2};
  kest::build::dump_sparsity(s, kUnit);
  const std::string out = kesthost::unit_text(kUnit);
  EXPECT_NE(out.find("NUMBER OF VARIABLES =    3"), std::string::npos);
  EXPECT_NE(out.find("NUMBER OF NONZEROES =    5"), std::string::npos);
  EXPECT_EQ(out.find(std::string(10, ' ') + "   3  "), std::string::npos);
  EXPECT_EQ(out.find(std::string(10, ' ') + "   2  " + kesttest::pad40("") + "\n"), std::string::npos);
}

// One line per count, actual then expected in seven-wide fields; the equal variable counts still
// get their line.
TEST_F(Listing, MismatchBoxLayout) {
  const int64_t v = 5, e1 = 3, e2 = 4, z1 = 12, z2 = 1234567;
  nuv_sparsity_box(kUnit, v, v, e1, e2, z1, z2);
  EXPECT_EQ(kesthost::unit_text(kUnit),
            kesttest::box_text("      5 should be       5", "      3 should be       4",
                               "     12 should be 1234567"));
}

// With indent 4 the border starts at column five, no leading empty line puts it first in the
// output, and trailing_empty 2 leaves two empty lines after the last border.
TEST_F(Listing, BoxLayoutOfOtherFamilies) {
  kest::build::BoxLayout layout;
  layout.indent = 4;
  layout.leading_empty = false;
  layout.trailing_empty = 2;
  kest::build::mismatch_box(kUnit, {1, 2, 3}, {1, 2, 4}, layout);
  const std::string out = kesthost::unit_text(kUnit);
  EXPECT_EQ(out.substr(0, 5), "    +");
  EXPECT_EQ(out.substr(out.size() - 4), "+\n\n\n");
}

}  // namespace

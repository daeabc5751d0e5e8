// Host services the gain model uses: counting names, the duplicate-name
// check and the gain model's evaluation routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "support/statements.h"

namespace {

using Pairs = std::vector<std::pair<int64_t, int64_t>>;

// SARQ_COUNTNAME finds what SARQ_READNAME finds, consumes the same
// continuation lines and stores nothing.
TEST(CountName, CountsAsReadNameReadsOverContinuationLines) {
  // The five names are Reflux, duty, "feed rate", 'A,B' and C3. Quotes keep blanks and commas
  // inside one name, and the comment line between continuation lines is skipped.
  const std::string text =
      "MV LABELS = Reflux, duty &\n"
      "! a comment between\n"
      "   \"feed rate\" 'A,B' &\n"
      "   C3\n"
      "CV LABELS = X\n"
      "CV LABELS = \"open\n";
  // The same text is counted once and read once. Both passes must agree on n, status and the line
  // reached.
  for (bool count : {true, false}) {
    SCOPED_TRACE(count ? "count" : "read");
    kesttest::StatementFile f(text);
    kesttest::Statement s = f.next(5);
    int64_t n = -1, status = 0;
    std::string line(s.line, 80);
    const std::string before = line;
    if (count) {
      SARQ_COUNTNAME(kesttest::kCfgUnit, line.data(), s.line_length, f.line_no, s.value_first,
                     s.value_last, n, status, 80);
      // Counting stores nothing, so the 80-character line must come back unchanged.
      EXPECT_EQ(line, before);
    } else {
      // The buffer has room for 8 names of 12 characters each, which is more than the five
      // expected.
      std::string names(12 * 8, ' ');
      const int64_t max = 8;
      SARQ_READNAME(kesttest::kCfgUnit, line.data(), s.line_length, f.line_no, s.value_first,
                    s.value_last, names.data(), n, max, status, 80, 12);
    }
    EXPECT_EQ(n, 5);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(f.line_no, 4);
    s = f.next(5);
    EXPECT_EQ(s.word_list(2), (std::vector<std::string>{"CV  ", "LABE"}));
    EXPECT_EQ(s.line_no, 5);
    // A list fault counts as the reader's would.
    s = f.next(5);
    line.assign(s.line, 80);
    n = -1;
    if (count) {
      SARQ_COUNTNAME(kesttest::kCfgUnit, line.data(), s.line_length, f.line_no, s.value_first,
                     s.value_last, n, status, 80);
      EXPECT_EQ(status, 1);
    }
  }
}

// Each pair is (first position, later position), 1-based. A repeat is paired with the first
// occurrence, not the previous one, as in {1,2},{1,4}.
TEST(DupName, RecordsEachLaterRepeatWithItsFirstAndWritesNothing) {
  struct Case {
    std::vector<std::string> names;
    Pairs pairs;
  };
  const Case cases[] = {
      {{"A_MV", "B_MV", "X_CV"}, {}},
      {{"A_MV", "A_MV", "X_CV", "A_MV"}, {{1, 2}, {1, 4}}},
      {{"X", "Y", "Y", "X"}, {{1, 4}, {2, 3}}},
      // Trailing blanks and what follows a NUL do not count.
      {{"X", std::string("X\0junk", 6), "X  "}, {{1, 2}, {1, 3}}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    kesthost::dupname_clear();
    std::string list;
    for (const std::string& n : c.names) {
      // Each name fills a 65-character field padded with blanks. The call must leave the list byte
      // for byte as it was.
      std::string field(65, ' ');
      field.replace(0, n.size(), n);
      list += field;
    }
    const std::string before = list;
    const int64_t count = static_cast<int64_t>(c.names.size());
    SARQ_DUPNAME(count, list.data(), 65);
    EXPECT_EQ(list, before);
    const auto calls = kesthost::dupname_calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].count, count);
    EXPECT_EQ(calls[0].pairs, c.pairs);
  }
  // A long list is one sort, not all pairs: 20000 distinct names and one repeat.
  std::string list;
  // fit pads each name to 65. N777 is name 778 and the repeat is name 20001, so exactly one pair
  // is expected.
  for (int k = 0; k < 20000; ++k) list += kest::text::fit("N" + std::to_string(k), 65);
  list += kest::text::fit("N777", 65);
  kesthost::dupname_clear();
  SARQ_DUPNAME(20001, list.data(), 65);
  EXPECT_EQ(kesthost::dupname_calls().at(0).pairs, (Pairs{{778, 20001}}));
}

class LyxEval : public ::testing::Test {
 protected:
  // The failure flag is cleared before and after each test, so a flag set by one test cannot reach
  // the next.
  void SetUp() override {
    kesthost::eval_calls_clear();
    kesthost::eval_fail_next(false);
  }
  void TearDown() override { kesthost::eval_fail_next(false); }
  // One MV, two CVs: MV 2; CVs 5, 7; gains 3, 4; biases 1, -1.
  std::vector<double> x_ = {2, 5, 7, 3, 4, 1, -1};
  int64_t options_[100] = {};
};

TEST_F(LyxEval, ResidualPerCvAndFailureWritesNothing) {
  std::vector<double> f(3, 99.0);
  int64_t status = 8;
  // Residual per CV = CV - bias - gain * MV. That gives 5-1-3*2 = -2 and 7+1-4*2 = 0. The third
  // entry keeps 99.
  SARQ_LYXRES(x_.data(), f.data(), 1, 2, options_, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(f, (std::vector<double>{5 - 1 - 3 * 2, 7 + 1 - 4 * 2, 99.0}));
  EXPECT_EQ(kesthost::eval_calls().back().written, 2);
  // A forced failure gives status 1 and leaves every entry of g untouched.
  kesthost::eval_fail_next(true);
  std::vector<double> g(3, 99.0);
  SARQ_LYXRES(x_.data(), g.data(), 1, 2, options_, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(g, std::vector<double>(3, 99.0));
}

// rows holds CSR pointers, so row 1 covers entries 1-3 and row 2 covers 4-6. In row 1 the gain, MV
// and CV columns get -MV = -2, -gain = -3 and 1. Row 2 gets -1 for the bias, 1 for the CV and -4
// for the MV. bj[6] stays 99.
TEST_F(LyxEval, JacobianValuePerNonZeroOfTheRowPointers) {
  // Rows in an order of their own: row 1 GAIN, MV, CV; row 2 BIAS, CV, MV.
  const int64_t rows[] = {1, 4, 7};
  const int64_t cols[] = {4, 1, 2, 7, 3, 1};
  std::vector<double> bj(7, 99.0);
  int64_t zero = 0, status = 0;
  double work[1] = {};
  const int64_t groups[] = {1, 1, 1, 1, 1, 1, 1};
  SARQ_LYXJAC("B1", 7, 2, x_.data(), nullptr, bj.data(), rows, cols, 1, groups, zero, work, 1, 1,
              2, options_, 0, 0, status, 2);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(bj, (std::vector<double>{-2, -3, 1, -1, 1, -4, 99.0}));
  EXPECT_EQ(kesthost::eval_calls().back().written, 6);
}

TEST_F(LyxEval, ReportLinePerVariableAndTheFlagAsItCame) {
  const int64_t unit = SARQ_INT("std", 3);
  // The unit's captured text is cleared, so the count of newlines below covers only this report.
  kesthost::unit_clear(unit);
  int64_t status = 3;
  SARQ_LYXRPT("B1", std::string(80, ' ').c_str(), "        ", x_.data(), 1, 2,
              "FEED        ", "TOP         BOTTOM      ", 0, unit, status, 2, 80, 8, 12, 12);
  // On success status is not written and keeps its 3. The report has seven lines: 1 MV, 2 CVs, 2
  // gains and 2 biases.
  EXPECT_EQ(status, 3);
  const std::string text = kesthost::unit_text(unit);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
  for (const char* n : {"FEED MV", "TOP CV", "BOTTOM CV", "TOP FEED GAIN", "BOTTOM FEED GAIN",
                        "TOP BIAS", "BOTTOM BIAS"})
    EXPECT_NE(text.find(n), std::string::npos) << n;
  kesthost::eval_fail_next(true);
  // A forced failure makes the same call set status 1.
  SARQ_LYXRPT("B1", std::string(80, ' ').c_str(), "        ", x_.data(), 1, 2,
              "FEED        ", "TOP         BOTTOM      ", 0, unit, status, 2, 80, 8, 12, 12);
  EXPECT_EQ(status, 1);
}

}  // namespace

// The reference host's services for the packed-column pressure-drop block:
// its sizing, the two gradient correlations and the report's text widths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"

namespace {

TEST(PacdpSizing, MatchesTheClosedForm) {
  const struct {
    double type;
    bool dumped;
  } cases[] = {{1.0, true},   {0.5, true},   {1.49, true}, {0.0, false}, {1.5, false},
               {2.0, false},  {2.5, false},  {-2.5, false}, {3.0, false}};
  for (int64_t n : {0, 1, 3, 200})
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << n << " " << c.type);
      int64_t v = 0, e = 0, z = 0;
      SARQ_PACDPNMZ(n, c.type, v, e, z);
      // Worked example: n = 3 with a dumped type gives v = 2*3 + 38 = 44 and z = 8*3 + 69 = 93,
      // and e stays 20 whatever n is.
      EXPECT_EQ(v, 2 * n + (c.dumped ? 38 : 41));
      EXPECT_EQ(e, 20);
      EXPECT_EQ(z, 8 * n + 69);
    }
  int64_t v = 0, e = 0, z = 0;
  const int64_t n = 3;
  const double dumped = 1.0;
  // The offset shifts the closed form to 44 + 1 = 45 variables, 20 - 1 = 19 equations and 93 + 1 =
  // 94 non-zeroes. It is reset to zeros before the checks, so later tests see the plain counts.
  kesthost::pacdp_nmz_offset(1, -1, 1);
  SARQ_PACDPNMZ(n, dumped, v, e, z);
  kesthost::pacdp_nmz_offset(0, 0, 0);
  EXPECT_EQ(v, 45);
  EXPECT_EQ(e, 19);
  EXPECT_EQ(z, 94);
}

TEST(PacdpGradient, TwoCorrelationsLoggedAndForced) {
  // Clearing the log first lets calls[0] be this test's first gradient call.
  kesthost::dp_gradient_calls_clear();
  double g1 = 0.0, g2 = 0.0;
  const double flow = 0.2, capacity = 1.5;
  SARQ_DPDUMP(g1, flow, capacity);
  SARQ_DPSTRUC(g2, flow, capacity);
  // With capacity 1.5 the dumped form gives 0.4*2.25/1.2 + 0.05 = 0.8. The structured form gives
  // 0.25*2.25/1.1 + 0.02, about 0.531. The flow of 0.2 does not enter either expected value.
  EXPECT_DOUBLE_EQ(g1, 0.4 * 1.5 * 1.5 / 1.2 + 0.05);
  EXPECT_DOUBLE_EQ(g2, 0.25 * 1.5 * 1.5 / 1.1 + 0.02);
  double again = 0.0;
  SARQ_DPDUMP(again, flow, capacity);
  EXPECT_EQ(again, g1);
  const auto calls = kesthost::dp_gradient_calls();
  // The log holds the calls in order, with their arguments, and the repeated call adds a third
  // entry.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].routine, "SARQ_DPDUMP");
  EXPECT_EQ(calls[1].routine, "SARQ_DPSTRUC");
  EXPECT_EQ(calls[1].flow, 0.2);
  EXPECT_EQ(calls[1].capacity, 1.5);
  // While forcing is on, SARQ_DPSTRUC returns 5.0 whatever its inputs are. Forcing is switched off
  // and the log cleared at the end so that no other test inherits them.
  kesthost::dp_gradient_force(true, 5.0);
  SARQ_DPSTRUC(g2, flow, capacity);
  EXPECT_EQ(g2, 5.0);
  kesthost::dp_gradient_force(false);
  kesthost::dp_gradient_calls_clear();
}

TEST(PacdpReport, ReadsTitleAndOptionAtTheirRecordWidths) {
  kesthost::eval_calls_clear();
  // Clearing the unit first leaves its text holding only this report.
  const int64_t unit = SARQ_INT("std", 3);
  kesthost::unit_clear(unit);
  char id[32], title[80], option[8];
  std::memset(id, ' ', sizeof id);
  std::memset(title, ' ', sizeof title);
  std::memset(option, ' ', sizeof option);
  std::memcpy(id, "B1", 2);
  std::memcpy(title + 70, "LAST WORDS", 10);
  std::memcpy(option, "FULL", 4);
  const double values[1] = {0.0};
  const int64_t n = 2, depth_unit = 1702;
  int64_t status = 0;
  SARQ_PACDPRPT(id, title, values, n, depth_unit, option, unit, status, 32, 1, 1);
  EXPECT_EQ(status, 0);
  const std::string text = kesthost::unit_text(unit);
  // The header joins the id, n = 2 and the option, each without its trailing blanks.
  EXPECT_NE(text.find("B1 packed pressure drop, 2 components (FULL)"), std::string::npos) << text;
  EXPECT_NE(text.find("LAST WORDS"), std::string::npos) << text;
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 1u);
  // The logged scalars are n, the depth unit, the output unit and the three trailing integers, in
  // that order.
  EXPECT_EQ(calls[0].scalars, (std::vector<int64_t>{2, 1702, unit, 32, 1, 1}));
  kesthost::unit_clear(unit);
  kesthost::eval_calls_clear();
}

}  // namespace

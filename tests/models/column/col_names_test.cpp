// Names, numbers and the fixed-variable warning of the column builder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "col_fixture.h"
#include "host/kesthost_test.h"

namespace {

using kesthost::ColumnDesc;
using kesttest::ColumnTest;

class ColumnNames : public ColumnTest {
 protected:
  // The block's variable names, all of them.
  static std::vector<std::string> names(int64_t b, int64_t n) {
    std::vector<std::string> out;
    for (int64_t k = 1; k <= n; ++k) out.push_back(var_name(b, k));
    return out;
  }
  static bool has(const std::vector<std::string>& v, const std::string& name) {
    for (const auto& s : v)
      if (s == name) return true;
    return false;
  }
  // Creates the column, hands its names to `check`, destroys it.
  void with_column(const ColumnDesc& d, const std::function<void(int64_t, const kesthost::ColumnArgs&)>& check) {
    kesthost::ColumnArgs a = kesthost::column_make(d);
    const int64_t b = kesttest::create_column(a);
    ASSERT_NE(b, 0) << history() << err();
    check(b, a);
    kesttest::destroy_block(b);
  }
};

TEST_F(ColumnNames, StageNumbersEfficienciesAndReversal) {
  ColumnDesc d = worked();
  d.stages = 10;
  d.heaters = {10};
  d.liquid = {{1, 1}, {10, 1}};
  d.pressures = {1, 10};
  d.murphree = {1, -4, 11};
  with_column(d, [&](int64_t b, const kesthost::ColumnArgs& a) {
    const auto v = names(b, a.nvar);
    EXPECT_TRUE(has(v, "TR_1_3_MURPH_EFF"));
    EXPECT_TRUE(has(v, "TR_10_V_MOLES"));
    EXPECT_TRUE(has(v, "TR_1_10_DP"));
  });
  d.reversal = 1;
  with_column(d, [&](int64_t b, const kesthost::ColumnArgs& a) {
    const auto v = names(b, a.nvar);
    EXPECT_TRUE(has(v, "TR_8_10_MURPH_EFF"));
    EXPECT_TRUE(has(v, "TR_10_1_DP"));
    // Internal stage 1 carries the number 10 (the feed's distribution
    // fractions on stage 2 come after it).
    const int64_t first_stage = a.nvar - 10 * (4 * 2 + 11) - 2 + 1;
    EXPECT_EQ(var_name(b, first_stage), "TR_10_VAPOR_FRACTION");
  });
  ColumnDesc big = worked();
  big.stages = 100;
  big.heaters = {100};
  big.liquid = {{1, 1}, {100, 1}};
  big.pressures = {1, 9, 10, 99, 100};
  with_column(big, [&](int64_t b, const kesthost::ColumnArgs& a) {
    const auto v = names(b, a.nvar);
    for (const char* n : {"TR_9_PRES", "TR_10_PRES", "TR_99_PRES", "TR_100_PRES", "TR_99_100_DP"})
      EXPECT_TRUE(has(v, n)) << n;
  });
}

TEST_F(ColumnNames, OwnFlashStreamNames) {
  struct Case {
    const char* name;
    ColumnDesc d;
    std::string f, w;
  };
  ColumnDesc pa = worked();
  pa.stages = 9;
  pa.heaters = {9};
  pa.liquid = {{3, 2, 1}, {9, 1}};
  pa.pressures = {1, 9};
  pa.pumparounds = {{3, 7}};
  pa.feeds = {{5, 1, 1}, {7, 2, 0, 3}};
  ColumnDesc total = worked();
  total.stages = 100;
  total.heaters = {100};
  total.liquid = {{1, 1}, {100, 1}};
  total.pressures = {1, 100};
  total.feeds = {{100, 0, 0}};
  const Case cases[] = {{"pumparound return on stage 7", pa, "PA  7 F", "PA  7 W "},
                        {"total feed on stage 100", total, "TFd 100 F", "TFd 100 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kesthost::flashvar_clear();
    kesthost::call_log_clear();
    with_column(c.d, [&](int64_t, const kesthost::ColumnArgs&) {
      std::vector<std::string> seen;
      for (const auto& call : kesthost::call_log())
        if (call.name == "SARQ_FLASHVAR") seen.push_back(call.args);
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(seen[0], "[" + kest::text::fit(c.f, 32) + "][" + c.w + "]");
    });
  }
}

TEST_F(ColumnNames, LiquidLiquidLabels) {
  ColumnDesc d = worked();
  d.phase = -2;
  with_column(d, [&](int64_t b, const kesthost::ColumnArgs& a) {
    const auto v = names(b, a.nvar);
    for (const char* n : {"L1DRW_1_MOLES", "TR_2_L2_FRACTION", "TR_2_L2_MOLES", "TR_2_L1_MOLES"})
      EXPECT_TRUE(has(v, n)) << n;
    // No single-variable port on the first pressure.
    EXPECT_EQ(port(b, 35), 0);
    EXPECT_EQ(eqn_name(b, a.neqn), "Tr 3 Liquid-Liquid equilibrium");
  });
}

TEST_F(ColumnNames, WarningCarriesTheMissingCount) {
  ColumnDesc d = worked();
  d.liq_budget = 0;  // the budget falls to -3
  with_column(d, [&](int64_t, const kesthost::ColumnArgs&) {
    EXPECT_EQ(err(),
              "\n"
              "     +-------------------- WARNING ---------------------+\n"
              "\n"
              "       The model specifications were not correctly \n"
              "       generated.  -3 more variables must be specified.\n"
              "\n"
              "     +--------------------------------------------------+\n"
              "\n");
  });
}

}  // namespace

namespace {

// The fixed-variable budget's cases on the worked example's layout.
TEST_F(ColumnNames, BudgetFreesFeedsAndSpecifiesDuties) {
  struct Case {
    const char* name;
    std::function<void(ColumnDesc&)> change;
    std::vector<std::pair<int64_t, char>> letters;
  };
  const Case cases[] = {
      // No heater on the last stage: the budget grows by one and the last
      // plain feed's molar flow is free; the feed's other variables stay set.
      {"no heater on the last stage", [](ColumnDesc& d) { d.heaters.clear(); },
       {{1, 'B'}, {2, 'N'}, {7, 'N'}, {38, 'B'}}},
      // A stage-1 cooler with a second cooler and two heaters, budget left:
      // stage 1's duty stays free, the next duties take what is left.
      {"second cooler and two heaters",
       [](ColumnDesc& d) {
         d.coolers = {1, 2};
         d.heaters = {2, 3};
         d.liq_budget = 3;
       },
       {{1, 'N'}, {38, 'B'}, {39, 'N'}, {40, 'N'}, {41, 'B'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kesthost::units_clear();
    ColumnDesc d = worked();
    c.change(d);
    with_column(d, [&](int64_t b, const kesthost::ColumnArgs&) {
      for (auto [pos, l] : c.letters) EXPECT_EQ(letter(b, pos), l) << pos;
      EXPECT_EQ(err(), "");
    });
  }
}

}  // namespace

// The host's component-list services of the analyzer's configuration, the
// units its files name and the conversions it asks for.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "components.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"

namespace {

int64_t id(const char* name) {
  int64_t k = 0, status = 0;
  SARQ_COMPLOAD(name, k, status, static_cast<int64_t>(std::strlen(name)));
  return k;
}

int64_t code(const char* unit) {
  int64_t k = 0, status = 0;
  SARQ_EUCINDEX(unit, k, status, static_cast<int64_t>(std::strlen(unit)));
  EXPECT_EQ(status, 0) << unit;
  return k;
}

class AnalyzerLists : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kesthost::components_use({"METHANE", "CO2", "CO", "NITROGEN", "ARGON", "OXYGEN",
                                          "WATER"}));
  }
  void TearDown() override {
    kesthost::spcidx2_hide_formula("");
    kesthost::components_use_all();
    kesthost::units_reset();
  }
};

// By formula: the whole formula, any case; CO never finds CO2.
TEST_F(AnalyzerLists, ComponentsByFormula) {
  const std::vector<int64_t> stream = {id("CO2"), id("METHANE"), id("CO")};
  const int64_t n = 3;
  const struct {
    const char* formula;
    int64_t position, position2;
  } cases[] = {
      {"CO", 3, 3}, {"co2 ", 1, 1}, {"CH4", 2, 2}, {"N2", 0, -id("N2")}, {"XE", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    int64_t p = -9, p2 = -9;
    SARQ_SPCIDX(n, stream.data(), c.formula, p, static_cast<int64_t>(std::strlen(c.formula)));
    SARQ_SPCIDX2(n, stream.data(), c.formula, p2, static_cast<int64_t>(std::strlen(c.formula)));
    EXPECT_EQ(p, c.position);
    EXPECT_EQ(p2, c.position2);
  }
  kesthost::spcidx2_hide_formula("N2");
  int64_t p2 = -9;
  SARQ_SPCIDX2(n, stream.data(), "N2", p2, 2);
  EXPECT_EQ(p2, 0);
}

TEST_F(AnalyzerLists, OrdersAndSorting) {
  const double nbp[] = {300.0, 100.0, 300.0, 50.0};
  int64_t order[4] = {};
  SARQ_ANLZRSRT(nbp, order, 4);
  EXPECT_EQ(std::vector<int64_t>(order, order + 4), (std::vector<int64_t>{4, 2, 1, 3}));
  double v[] = {50, 10, 30, 10};
  SARQ_DBLESORT(v, 4);
  EXPECT_EQ(std::vector<double>(v, v + 4), (std::vector<double>{10, 10, 30, 50}));
}

// Missing air components first in air order, then the stream's own; every
// air component carries its air position.
TEST_F(AnalyzerLists, AirMerge) {
  const int64_t air[3] = {id("N2"), id("O2"), id("ARGON")};
  const struct {
    std::vector<int64_t> stream;
    std::vector<int64_t> a, b;
  } cases[] = {
      {{id("METHANE")}, {air[0], air[1], air[2], id("METHANE")}, {1, 2, 3, 0}},
      {{id("O2"), id("METHANE")}, {air[0], air[2], id("O2"), id("METHANE")}, {1, 3, 2, 0}},
      {{air[2], air[1], air[0]}, {air[2], air[1], air[0]}, {3, 2, 1}},
  };
  for (const auto& c : cases) {
    std::vector<int64_t> a(c.stream.size() + 3, -1), b(c.stream.size() + 3, -1);
    int64_t merged = 0;
    const int64_t n = static_cast<int64_t>(c.stream.size()), three = 3;
    SARQ_AIRMERG(n, c.stream.data(), three, air, merged, b.data(), a.data());
    EXPECT_EQ(merged, static_cast<int64_t>(c.a.size()));
    a.resize(static_cast<std::size_t>(merged));
    b.resize(static_cast<std::size_t>(merged));
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
  }
}

// The analyzer's reference units and its conversion factors under the
// library's default unit set.
TEST_F(AnalyzerLists, UnitsAndConversions) {
  EXPECT_EQ(code("DYN/CM"), code("DYNE/CM"));
  EXPECT_EQ(code("Btu/h ft R "), code("BTU/H-FT-F"));
  const struct {
    std::vector<const char*> units;
    std::vector<int64_t> flags;
    double factor;
  } cases[] = {
      {{"LB/H", "LBMOL/H"}, {0, 1}, 1.0},
      {{"CFM", "FT3/LBMOL", "LBMOL/H"}, {0, 1, 1}, 1.0 / 60.0},
      {{"LB/FT3", "FT3/LBMOL"}, {0, -1}, 1.0},
      {{"BTU/LB", "BTU/LB"}, {0, 1}, 1.0},
  };
  for (const auto& c : cases) {
    std::vector<int64_t> codes;
    for (const char* u : c.units) codes.push_back(code(u));
    double f = 0.0;
    int64_t work = 0, errors = 0;
    const int64_t n = static_cast<int64_t>(codes.size());
    SARQ_EUCCONV(codes.data(), c.flags.data(), n, f, work, 0, 0, errors);
    EXPECT_EQ(errors, 0);
    EXPECT_NEAR(f, c.factor, 1e-12) << c.units[0];
  }
}

// Argon and carbon monoxide come after the older rows (whose ids stay);
// every row has a specific gravity and heating values, the higher one never
// below the lower, 0 where nothing burns.
TEST_F(AnalyzerLists, ComponentRowsForTheAnalyzer) {
  namespace comp = kesthost::comp;
  const auto table = comp::table();
  // Appended after helium, so the identifiers of the rows before stay.
  const auto helium = static_cast<size_t>(comp::find("HELIUM") - table.data());
  ASSERT_LT(helium + 2, table.size());
  EXPECT_STREQ(table[helium + 1].name, "ARGON");
  EXPECT_STREQ(table[helium + 2].formula, "CO");
  EXPECT_EQ(comp::find("AR"), comp::find("argon"));
  EXPECT_EQ(comp::find("CARBON-MONOXIDE"), comp::find("CO"));
  for (const comp::Component& c : table) {
    SCOPED_TRACE(c.name);
    EXPECT_GE(c.hhv, c.lhv);
    EXPECT_GE(c.lhv, 0.0);
  }
  EXPECT_GT(comp::find("METHANE")->lhv, 20000.0);
  EXPECT_EQ(comp::find("CO2")->hhv, 0.0);
  const int64_t ids[] = {id("ARGON"), id("CO")};
  double sg[2] = {}, nbp[2] = {};
  int64_t errors = 0;
  const int64_t two = 2;
  SARQ_COMPSPGR(two, ids, sg, errors);
  SARQ_COMPNBP(two, ids, nbp, errors);
  EXPECT_EQ(errors, 0);
  EXPECT_GT(sg[0], 1.0);
  EXPECT_GT(nbp[0], nbp[1]);
}

}  // namespace

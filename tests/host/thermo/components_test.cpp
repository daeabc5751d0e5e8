/*
 * Tests the component table in kesthost::comp and the host calls built on it. It checks that rows
 * are complete and self-consistent and that lookup by name or alias ignores case and surrounding
 * blanks. It also checks list numbering through SARQ_CMPNAME[1], pseudo rows, fixed-width
 * abbreviations, type codes and FERUTL_KIVEC. The chosen list and the pseudo rows are global
 * state. TearDown removes pseudo rows before restoring the full list, so each test starts from the
 * plain table.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "components.h"
#include "host/ferutil.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace comp = kesthost::comp;
using namespace std::string_view_literals;

namespace {

class Components : public ::testing::Test {
 protected:
  void TearDown() override {
    kesthost::components_remove_pseudo();
    kesthost::components_use_all();
  }
};

TEST_F(Components, TableRowsAreCompleteAndEachNameFindsItsOwnRow) {
  const auto table = comp::table();
  ASSERT_GE(table.size(), 15u);
  // Names and aliases share one set. An alias that equals another row's name fails, but an alias
  // equal to its own row's name is allowed.
  std::set<std::string> keys;
  int waters = 0, solids = 0, long_abbreviations = 0;
  for (const comp::Component& c : table) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(std::string_view(c.abbreviation).size(), 0u);
    EXPECT_GT(std::string_view(c.formula).size(), 0u);
    EXPECT_LE(std::string_view(c.abbreviation).size(), 32u);
    EXPECT_GT(c.mw, 0.0);
    EXPECT_GT(c.vliq, 0.0);
    EXPECT_TRUE(c.type == comp::kConventional || c.type == comp::kNonCondensable ||
                c.type == comp::kNonVolatile || c.type == comp::kInertSolid);
    // Only conventional components have a vapour pressure.
    EXPECT_EQ(c.has_vapour_pressure(), c.type == comp::kConventional);
    EXPECT_EQ(comp::find(c.name), &c);
    EXPECT_EQ(comp::find(c.alias), &c);
    EXPECT_TRUE(keys.insert(c.name).second) << "name used twice";
    EXPECT_TRUE(keys.insert(c.alias).second || std::string_view(c.alias) == c.name)
        << "alias used twice";
    waters += c.water;
    solids += c.type == comp::kInertSolid;
    // Counts abbreviations longer than 16 characters, so the table holds at least one that a
    // 16-wide field must cut.
    long_abbreviations += std::string_view(c.abbreviation).size() >= 17;
  }
  EXPECT_EQ(waters, 1);
  EXPECT_GE(solids, 1);
  EXPECT_GE(long_abbreviations, 1);
}

// The constants an ideal flash will use: each volatile component boils at its
// normal boiling point under one atmosphere, and its ideal-gas heat capacity
// at 298.15 K is that of a gas (between 3.3 R and 40 R).
TEST_F(Components, VapourPressureAndHeatCapacityAreConsistentWithTheBoilingPoint) {
  // Heat capacities are per kmol, so the bounds run from 3.3 R, about 27.4e3, to 40 R, about
  // 332.6e3 J/(kmol K).
  constexpr double R = 8314.46;  // J/(kmol K)
  for (const comp::Component& c : comp::table()) {
    SCOPED_TRACE(c.name);
    if (!c.has_vapour_pressure()) {
      EXPECT_EQ(c.vapour_pressure(300.0), 0.0);
      continue;
    }
    // Pressures are in kPa: at tb each must lie within 3% of 101.325, that is between about 98.3
    // and 104.4.
    EXPECT_NEAR(c.vapour_pressure(c.tb), 101.325, 0.03 * 101.325);
    EXPECT_GT(c.vapour_pressure(c.tb + 10.0), c.vapour_pressure(c.tb));
    const double cp = c.heat_capacity(298.15);
    EXPECT_GT(cp, 3.3 * R);
    EXPECT_LT(cp, 40.0 * R);
  }
  const comp::Component* water = comp::find("WATER");
  ASSERT_NE(water, nullptr);
  EXPECT_NEAR(water->vapour_pressure(298.15), 3.17, 0.05);  // kPa
  const comp::Component* benzene = comp::find("BENZENE");
  ASSERT_NE(benzene, nullptr);
  EXPECT_NEAR(benzene->vapour_pressure(298.15), 12.7, 0.2);
  // About 33.6e3 J/(kmol K), which is roughly 4.04 R.
  EXPECT_NEAR(water->heat_capacity(298.15), 33.6e3, 0.3e3);
}

TEST_F(Components, LookupIgnoresCaseAndSurroundingBlanksAndEndsAtANul) {
  struct Case {
    std::string_view text;
    const char* name;  // null: not found
  } cases[] = {
      {"METHANE", "METHANE"}, {"methane", "METHANE"}, {"  c1  ", "METHANE"},
      {"h2o", "WATER"},       {"Water\0XX"sv, "WATER"}, {"o-xylene", "OXYLENE"},
      {"XENON", nullptr},     {"", nullptr},           {"    ", nullptr},
      {"C 1", nullptr},       {"\0WATER"sv, nullptr},
  };
  // The sv literals keep the embedded NUL. Lookup stops at it, so "Water\0XX" reads as "Water",
  // and "\0WATER" reads as empty and finds nothing. "C 1" fails because only leading and trailing
  // blanks are dropped.
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.text));
    const comp::Component* c = comp::find(k.text);
    // id_of gives 0 in exactly the cases where find gives null.
    const int64_t id = comp::id_of(k.text);
    if (k.name == nullptr) {
      EXPECT_EQ(c, nullptr);
      EXPECT_EQ(id, 0);
      continue;
    }
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->name, k.name);
    // By default the list is the whole table, so the id names the same row.
    EXPECT_EQ(comp::by_id(id), c);
  }
}

TEST_F(Components, TheChosenListNumbersItsComponentsFromOne) {
  // Word 1 of SARQ_CMPNAME holds the count of the chosen list, which is the whole table by
  // default.
  ASSERT_EQ(SARQ_CMPNAME[1], static_cast<int64_t>(comp::table().size()));
  // Ids follow the order given: WATER is 1, C1 is METHANE at 2, and SAND is 3.
  ASSERT_TRUE(kesthost::components_use({"water", "C1", "sand"}));
  EXPECT_EQ(SARQ_CMPNAME[1], 3);
  EXPECT_EQ(comp::count(), 3);
  EXPECT_STREQ(comp::by_id(1)->name, "WATER");
  EXPECT_STREQ(comp::by_id(3)->name, "SAND");
  EXPECT_EQ(comp::by_id(0), nullptr);
  EXPECT_EQ(comp::by_id(4), nullptr);
  EXPECT_EQ(comp::id_of("methane"), 2);
  EXPECT_EQ(comp::id_of("ETHANE"), 0);  // in the table, not in the list
  EXPECT_EQ(comp::water_id(), 1);

  // An unknown or repeated name changes nothing.
  EXPECT_FALSE(kesthost::components_use({"ETHANE", "XENON"}));
  EXPECT_FALSE(kesthost::components_use({"ETHANE", "C2"}));
  // Both failed calls leave the count at 3 and WATER still at id 1.
  EXPECT_EQ(SARQ_CMPNAME[1], 3);
  EXPECT_STREQ(comp::by_id(1)->name, "WATER");

  ASSERT_TRUE(kesthost::components_use({"PROPANE"}));
  // A list without water gives water_id 0.
  EXPECT_EQ(comp::water_id(), 0);

  // A test may empty the count word; the list still answers.
  SARQ_CMPNAME[1] = 0;
  // by_id does not read the count word, so it still finds the chosen row after the word is zeroed.
  EXPECT_STREQ(comp::by_id(1)->name, "PROPANE");

  kesthost::components_use_all();
  EXPECT_EQ(SARQ_CMPNAME[1], static_cast<int64_t>(comp::table().size()));
  EXPECT_EQ(comp::by_id(1), &comp::table()[0]);
}

TEST_F(Components, PseudoComponentsAreTestRowsThatFollowTheList) {
  // The default list's size; pseudo ids are numbered from fixed + 1.
  const int64_t fixed = comp::count();
  const std::vector<std::string> first = kesthost::components_add_pseudo(2);
  const std::vector<std::string> more = kesthost::components_add_pseudo(2);
  EXPECT_EQ(first, (std::vector<std::string>{"PSEUDO001", "PSEUDO002"}));
  // Numbering continues across calls, so the second call starts at 003.
  EXPECT_EQ(more, (std::vector<std::string>{"PSEUDO003", "PSEUDO004"}));
  EXPECT_EQ(SARQ_CMPNAME[1], fixed + 4);
  EXPECT_EQ(comp::id_of("pseudo003"), fixed + 3);
  // Pseudo rows are found by their PCnnn abbreviation as well as by their name.
  EXPECT_EQ(comp::id_of("PC004"), fixed + 4);
  const int64_t ids[] = {fixed + 1, fixed + 4};
  std::string texts(16, '#');
  int64_t status = 0;
  // Each field is 8 wide and padded with blanks. Status stays 0 when both ids are known.
  SARQ_COMPABBR(2, ids, texts.data(), status, 8);
  EXPECT_EQ(texts, "PC001   PC004   ");
  EXPECT_EQ(status, 0);

  // They can be chosen like any table component.
  ASSERT_TRUE(kesthost::components_use({"PSEUDO002", "methane"}));
  EXPECT_STREQ(comp::by_id(1)->name, "PSEUDO002");

  // Removing them leaves the rest of the list, and the numbering restarts.
  kesthost::components_remove_pseudo();
  // Removal keeps the other chosen rows in order, so METHANE moves to id 1. After use_all, the
  // next pseudo row is numbered 001 again.
  EXPECT_EQ(comp::find("PSEUDO001"), nullptr);
  EXPECT_EQ(comp::count(), 1);
  EXPECT_STREQ(comp::by_id(1)->name, "METHANE");
  kesthost::components_use_all();
  EXPECT_EQ(comp::count(), fixed);
  EXPECT_EQ(kesthost::components_add_pseudo(1), std::vector<std::string>{"PSEUDO001"});
}

// A hundred cuts: a smooth series, heavier and heavier, whose first member is
// pentane and whose every member boils at its boiling point.
TEST_F(Components, PseudoComponentsFormAConsistentSeries) {
  constexpr double R = 8314.46;  // J/(kmol K)
  // The first cut must match pentane. Its heat-capacity tolerance is 0.01 * 120e3 = 1.2e3 J/(kmol
  // K).
  const std::vector<std::string> names = kesthost::components_add_pseudo(100);
  ASSERT_EQ(names.size(), 100u);
  const comp::Component* pentane = comp::find("NPENTANE");
  const comp::Component* c1 = comp::find(names[0]);
  ASSERT_NE(c1, nullptr);
  EXPECT_NEAR(c1->mw, pentane->mw, 0.1);
  EXPECT_NEAR(c1->tb, pentane->tb, 1.0);
  EXPECT_NEAR(c1->tc, pentane->tc, 3.0);
  EXPECT_NEAR(c1->vapour_pressure(298.15), pentane->vapour_pressure(298.15),
              0.05 * pentane->vapour_pressure(298.15));
  EXPECT_NEAR(c1->heat_capacity(298.15), pentane->heat_capacity(298.15), 0.01 * 120e3);
  EXPECT_NEAR(c1->vliq, pentane->vliq, 0.005);
  // prev is null only on the first member. Every later member must rise in mw, tb, tc, omega and
  // vliq and fall in pc compared with the one before it.
  const comp::Component* prev = nullptr;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const comp::Component* c = comp::find(name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, comp::kConventional);
    EXPECT_FALSE(c->water);
    EXPECT_GT(std::string_view(c->formula).size(), 0u);
    EXPECT_NEAR(c->vapour_pressure(c->tb), 101.325, 0.01 * 101.325);
    EXPECT_GT(c->vapour_pressure(c->tb + 10.0), c->vapour_pressure(c->tb));
    EXPECT_GT(c->tc, c->tb);
    EXPECT_GT(c->heat_capacity(298.15), 3.3 * R);
    EXPECT_GT(c->heat_capacity(800.0), c->heat_capacity(298.15));
    EXPECT_GT(c->vliq, 0.0);
    if (prev != nullptr) {
      EXPECT_GT(c->mw, prev->mw);
      EXPECT_GT(c->tb, prev->tb);
      EXPECT_GT(c->tc, prev->tc);
      EXPECT_LT(c->pc, prev->pc);
      EXPECT_GT(c->omega, prev->omega);
      EXPECT_GT(c->vliq, prev->vliq);
    }
    prev = c;
  }
}

TEST_F(Components, AbbreviationsComeBackAtTheWidthAsked) {
  ASSERT_TRUE(kesthost::components_use({"METHANE", "OXYLENE", "WATER"}));
  const int64_t ids[] = {1, 2, 3};
  struct Case {
    int64_t width;
    std::string expected;
  } cases[] = {
      {32, std::string("CH4") + std::string(29, ' ') + "ORTHO-DIMETHYLBENZENE" +
               std::string(11, ' ') + "H2O" + std::string(29, ' ')},
      {16, "CH4             ORTHO-DIMETHYLBEH2O             "},
      {12, "CH4         ORTHO-DIMETHH2O         "},
      {2, "CHORH2"},
  };
  // Abbreviations are padded with blanks or cut to the width. "ORTHO-DIMETHYLBENZENE" has 21
  // characters: at 32 it gets 11 blanks, at 16 it keeps "ORTHO-DIMETHYLBE", and at 2 every field
  // keeps its first two characters.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.width);
    // One byte longer than the fields, so the trailing '#' shows nothing was written past count *
    // width.
    std::string texts(k.expected.size() + 1, '#');
    int64_t status = 5;  // callers pass their error count: success leaves it alone
    const int64_t count = 3;
    SARQ_COMPABBR(count, ids, texts.data(), status, k.width);
    EXPECT_EQ(texts.substr(0, k.expected.size()), k.expected);
    EXPECT_EQ(texts.back(), '#');
    EXPECT_EQ(status, 5);
  }
}

// A row that comes and goes with a new abbreviation at the same place in the
// table reads back with the new one at every width.
TEST_F(Components, AbbreviationsFollowRowsThatChange) {
  // The last id, comp::count(), is the row just added. The buffer is exactly one field wide.
  auto abbreviation_of_last = [](int64_t width) {
    const int64_t ids[] = {comp::count()};
    std::string text(static_cast<size_t>(width), '#');
    int64_t status = 0;
    SARQ_COMPABBR(1, ids, text.data(), status, width);
    EXPECT_EQ(status, 0);
    return text;
  };
  for (const char* abbreviation : {"FIRST", "SECOND-ONE", "X"}) {
    SCOPED_TRACE(abbreviation);
    // Each pass adds a METHANE copy with a new abbreviation and removes it at the end. The next
    // copy therefore takes the same id, and a result held over from the previous row would show
    // here.
    ASSERT_TRUE(kesthost::components_add_copy("METHANE", "TESTROW", abbreviation));
    for (const int64_t width : {int64_t{32}, int64_t{8}, int64_t{40}})
      EXPECT_EQ(abbreviation_of_last(width), kest::text::fit(abbreviation, width)) << width;
    kesthost::components_remove_pseudo();
  }
}

TEST_F(Components, UnknownIdentifiersGiveBlanksAndCountInTheStatus) {
  ASSERT_TRUE(kesthost::components_use({"METHANE", "WATER"}));
  const int64_t ids[] = {0, 2, 3, -1};
  std::string texts(4 * 8 + 1, '#');
  int64_t status = 7;
  SARQ_COMPABBR(4, ids, texts.data(), status, 8);
  // Ids 0, 3 (past the two chosen) and -1 give blank fields, while id 2 gives H2O.
  EXPECT_EQ(texts, std::string(8, ' ') + "H2O     " + std::string(16, ' ') + "#");
  // Each of the three unknown ids adds 1 to the status passed in: 7 + 3.
  EXPECT_EQ(status, 7 + 3);
}

TEST_F(Components, NoComponentsWritesNothing) {
  const int64_t ids[] = {1};
  // A zero or negative count writes no byte and leaves the status alone.
  for (const int64_t count : {int64_t{0}, int64_t{-3}}) {
    std::string texts(32, '#');
    int64_t status = 2;
    SARQ_COMPABBR(count, ids, texts.data(), status, 32);
    EXPECT_EQ(texts, std::string(32, '#'));
    EXPECT_EQ(status, 2);
  }
}

TEST_F(Components, TypeOfEachKindAndOfAnUnknownIdentifier) {
  ASSERT_TRUE(kesthost::components_use({"C3", "NACL", "SAND"}));
  struct Case {
    int64_t id, type;
  } cases[] = {{1, 1}, {2, 3}, {3, 5}, {4, 0}, {0, 0}, {-2, 0}};
  // With C3, NACL and SAND chosen, ids 1 to 3 give 1, 3 and 5. Id 4 is past the list, and 0 and -2
  // are not ids, so all three give 0.
  for (const Case& k : cases) EXPECT_EQ(SARQ_COMP_TYPE(k.id), k.type) << "id " << k.id;
}

TEST(ComponentLists, KivecFindsThePositionAlongAStride) {
  // Two columns of a component table with leading dimension 3, stored
  // column after column: column 1 = {4, 7, 9}, column 2 = {7, 2, 0}.
  const int64_t table[] = {4, 7, 9, 7, 2, 0};
  struct Case {
    int64_t id;
    const int64_t* list;
    int64_t step, n, position;
  } cases[] = {
      {9, table, 1, 3, 3},      // within the first column
      {7, table, 1, 6, 2},      // the first match wins
      {2, table, 1, 3, 0},      // beyond n
      {5, table, 1, 6, 0},      // absent
      {7, table, 3, 2, 2},      // row 1 of both columns: {4, 7}
      {4, table, 3, 2, 1},
      {9, table, 3, 2, 0},      // not on the stride
      {4, table, 1, 0, 0},      // empty list
      {4, table, 1, -1, 0},
      {4, table, 0, 3, 0},      // no stride
      {4, nullptr, 1, 3, 0},
  };
  // KIVEC reads list[0], list[step], and so on for n entries and returns the 1-based place of the
  // first match. For id 7 with step 3 and n 2 it reads table[0] = 4 and table[3] = 7, so the
  // answer is 2. It returns 0 when the id is absent, n <= 0, step is 0 or list is null.
  for (const Case& k : cases)
    EXPECT_EQ(FERUTL_KIVEC(k.id, k.list, k.step, k.n), k.position)
        << "id " << k.id << " step " << k.step << " n " << k.n;
}

}  // namespace

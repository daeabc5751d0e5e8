// The gain block as its configuration file makes it: sizes, names, letters,
// non-zeroes and the model zone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/kesthost_test.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "support/destroy_block.h"
#include "support/english_units.h"
#include "support/lyx_block.h"

namespace {

namespace rec = kest::rec;
using kesttest::LyxView;
using Nz = std::pair<int64_t, int64_t>;

class LyxStructure : public kesttest::LyxHostTest {};

TEST_F(LyxStructure, OneByOneAndTwoByTwoInTheirOrder) {
  struct Case {
    const char* model;
    std::string text;
    std::vector<std::string> vars;
    std::string specs;
    std::vector<std::string> eqns;
    std::vector<Nz> nz;
  };
  const Case cases[] = {
      {"ONE", "MODEL TYPE = LYX\nMV LABELS = FEED\nCV LABELS = TEMP\n",
       {"FEED_MV", "TEMP_CV", "TEMP_FEED_GAIN", "TEMP_BIAS"},
       "NBNN",
       {"TEMP Equation"},
       {{1, 2}, {1, 4}, {1, 1}, {1, 3}}},
      // Gains CV by CV; the equations keep the labels' case.
      {"TWO", "MODEL TYPE = lyx gains\nMV LABELS = a b\nCV LABELS = x y\n",
       {"A_MV", "B_MV", "X_CV", "Y_CV", "X_A_GAIN", "X_B_GAIN", "Y_A_GAIN", "Y_B_GAIN", "X_BIAS",
        "Y_BIAS"},
       "NNBBNNNNNN",
       {"x Equation", "y Equation"},
       {{1, 3}, {1, 9}, {1, 1}, {1, 5}, {1, 2}, {1, 6},
        {2, 4}, {2, 10}, {2, 1}, {2, 7}, {2, 2}, {2, 8}}},
  };
  // Made while the host's own unit set is in force and while the English
  // one is: the block carries no unit, and the creation puts back the set it
  // found (from_file checks it).
  for (bool english : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.model << (english ? " English" : ""));
      std::optional<kesttest::EnglishUnits> units;
      if (english) units.emplace();
      kesthost::nz_log_clear();
      const int64_t b = from_file(c.model, c.text);
      ASSERT_NE(b, 0) << history() << err();
      const LyxView v{b};
      EXPECT_EQ(v.var_names(), c.vars);
      EXPECT_EQ(v.spec_letters(), c.specs);
      EXPECT_EQ(v.eqn_names(), c.eqns);
      EXPECT_EQ(v.nonzeroes(), c.nz);
      EXPECT_EQ(v.port_codes(), std::vector<int64_t>(c.vars.size(), 0));
      EXPECT_EQ(v.phys_types(), std::vector<int64_t>(c.vars.size(), 0));
      for (const auto& e : kesthost::nz_log()) {
        EXPECT_EQ(e.origin, "SARQ_NEXT_NZ");
        EXPECT_EQ((std::vector<int64_t>{e.a1, e.a2, e.a3, e.a4}),
                  (std::vector<int64_t>{0, -1, 1, 0}));
      }
      EXPECT_EQ(kesthost::nz_log().size(), c.nz.size());
      // Every variable: the presets, no port, the solve scale not given.
      for (int64_t k = 1; k <= rec::word(b, rec::kNumVars); ++k) {
        EXPECT_EQ(rec::delem(rec::word(b, rec::kLower), k), -1e20);
        EXPECT_EQ(rec::delem(rec::word(b, rec::kUpper), k), 1e20);
        EXPECT_EQ(rec::delem(rec::word(b, rec::kReal31), k), 2e20);
        EXPECT_EQ(rec::delem(rec::word(b, rec::kSolveScale), k), rec::kNotGiven);
        EXPECT_EQ(rec::celem(rec::word(b, rec::kClass), k), 'S');
        EXPECT_EQ(rec::celem(rec::word(b, rec::kSpecQual), k), ' ');
      }
      kesttest::destroy_block(b);
    }
  }
  EXPECT_EQ(err(), "");
}

// The sizes against counts made by hand from the variable and non-zero lists.
TEST_F(LyxStructure, SizesFollowTheLabelCounts) {
  struct Case {
    const char* mv;
    const char* cv;
    int64_t nvar, neq, nnz;
  };
  const Case cases[] = {
      {"A", "X", 4, 1, 4},
      {"A B C", "X", 8, 1, 8},
      {"A", "X Y Z", 10, 3, 12},
      {"A B", "X Y Z", 14, 3, 18},
      {"A B C D", "X Y", 16, 2, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mv) + " / " + c.cv);
    const int64_t b = from_file("SIZES", std::string("MODEL TYPE = LYX\nMV LABELS = ") + c.mv +
                                             "\nCV LABELS = " + c.cv + "\n");
    ASSERT_NE(b, 0) << history() << err();
    EXPECT_EQ(rec::word(b, rec::kNumVars), c.nvar);
    EXPECT_EQ(rec::word(b, rec::kNumEqns), c.neq);
    EXPECT_EQ(rec::word(b, rec::kNumNz), c.nnz);
    kesttest::destroy_block(b);
  }
}

TEST_F(LyxStructure, ModelZoneHoldsCopiesOfWhatWasRead) {
  const int64_t b = from_file("ZONE",
                              "MODEL TYPE = LYX\nTITLE = Gains of the column\nOPTION TEXT = GTXT\n"
                              "OPTION 5 = 2\nMV LABELS = Reflux &\n  Duty\nCV LABELS = TopT\n");
  ASSERT_NE(b, 0) << history() << err();
  const LyxView v{b};
  EXPECT_EQ(rec::word(b, rec::kModel), 27);
  EXPECT_EQ(rec::word(b, 64), 2);
  EXPECT_EQ(rec::word(b, 65), 1);
  EXPECT_EQ(v.zone_text(66, 24), "Reflux      Duty        ");
  EXPECT_EQ(v.zone_text(67, 12), "TopT        ");
  EXPECT_EQ(v.zone_text(68, 8), "GTXT    ");
  EXPECT_EQ(v.zone_text(63, 80), std::string("Gains of the column") + std::string(61, ' '));
  EXPECT_EQ(v.zone_text(rec::kTitle, 19), "Gains of the column");
  EXPECT_EQ(rec::ielem(rec::word(b, rec::kOptions), 5), 2);
  EXPECT_EQ(kesthost::deriv_type(b), 2);
  // Five character copies of the zone and the record's own: exact sizes.
  EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Char, rec::word(b, 66)), 24);
  EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Char, rec::word(b, 67)), 12);
  EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Char, rec::word(b, 63)), 80);
  EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Char, rec::word(b, 68)), 8);
  // The directory the factory path stored.
  EXPECT_NE(rec::word(b, rec::kDir), 0);
  kesttest::destroy_block(b);
}

// Names are upper-cased with their blanks turned into underscores; labels that
// make the same name are reported to the host's duplicate check, and the
// block is made all the same.
TEST_F(LyxStructure, InnerBlanksAndDuplicateNames) {
  const int64_t b = from_file("DUPS",
                              "MODEL TYPE = LYX\nMV LABELS = \"feed a\" FEED_A\n"
                              "CV LABELS = \"Top t\"\n");
  ASSERT_NE(b, 0) << history() << err();
  const LyxView v{b};
  EXPECT_EQ(v.var_names(),
            (std::vector<std::string>{"FEED_A_MV", "FEED_A_MV", "TOP_T_CV", "TOP_T_FEED_A_GAIN",
                                      "TOP_T_FEED_A_GAIN", "TOP_T_BIAS"}));
  EXPECT_EQ(v.eqn_names(), (std::vector<std::string>{"Top t Equation"}));
  const auto calls = kesthost::dupname_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].count, 6);
  EXPECT_EQ(calls[0].pairs, (std::vector<Nz>{{1, 2}, {4, 5}}));
  kesttest::destroy_block(b);
}

}  // namespace

/*
 * Checks the phase-code macros against tables: which codes open a vapour and a liquid slot, how
 * many phases each code counts with and without free water, and when true-species equations and
 * the flash section apply.
 */
#include <gtest/gtest.h>

#include "host/wikest.h"

namespace {

struct PhaseRow {
  int64_t phase;
  int64_t vapor, liquid;
  int64_t nphase;  // without free water
};

TEST(PhaseTests, SlotsAndPhaseCountsPerCode) {
  const PhaseRow rows[] = {
      {1, 1, 0, 1}, {-1, 0, 1, 1}, {0, 1, 1, 2}, {-2, 1, 1, 2}, {3, 1, 1, 3}, {2, 0, 0, 0},
      {-4, 0, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.phase);
    EXPECT_EQ(SARQ_ISVAPOR(r.phase), r.vapor);
    EXPECT_EQ(SARQ_ISLIQUID(r.phase), r.liquid);
    // Water arguments 0 and -1 leave the tabled count, while 1 and 4 each add one; for code 3 that
    // gives 3, then 4.
    EXPECT_EQ(SARQ_NPHASE(r.phase, 0), r.nphase);
    EXPECT_EQ(SARQ_NPHASE(r.phase, 1), r.nphase + 1);
    EXPECT_EQ(SARQ_NPHASE(r.phase, 4), r.nphase + 1);  // the water component's index
    EXPECT_EQ(SARQ_NPHASE(r.phase, -1), r.nphase);
  }
}

TEST(PhaseTests, TrueSpeciesNeedChemistryAndALiquidOrSplit) {
  for (int64_t phase : {-1, 0, -2, 3}) {
    EXPECT_EQ(SARQ_ISTRUE(phase, 1), 1) << phase;
    EXPECT_EQ(SARQ_ISTRUE(phase, -3), 1) << phase;
    EXPECT_EQ(SARQ_ISTRUE(phase, 0), 0) << phase;
  }
  // A vapour-only chemistry flash writes no true-species equations; no split
  // builds no variant.
  EXPECT_EQ(SARQ_ISTRUE(1, 1), 0);
  EXPECT_EQ(SARQ_ISTRUE(2, 1), 0);
}

struct FlashRow {
  int64_t phase, water, chem, flash;
};

TEST(PhaseTests, FlashSectionRule) {
  // Codes 0, -2 and 3 flash alone; 1, -1 and 2 need a positive water index or a nonzero chemistry
  // flag (5 counts as well as 1), and water -1 does not.
  const FlashRow rows[] = {
      {0, 0, 0, 1},  {-2, 0, 0, 1}, {3, 0, 0, 1},  {1, 0, 0, 0},  {-1, 0, 0, 0}, {2, 0, 0, 0},
      {-1, 1, 0, 1}, {1, 0, 1, 1},  {2, 0, 5, 1},  {-1, -1, 0, 0},
      // A substream other than MIXED never flashes.
      {-4, 0, 0, 0}, {-4, 2, 0, 0}, {-4, 0, 1, 0},
  };
  for (const auto& r : rows)
    EXPECT_EQ(SARQ_ISFLASH(r.phase, r.water, r.chem), r.flash)
        << r.phase << " " << r.water << " " << r.chem;
}

}  // namespace

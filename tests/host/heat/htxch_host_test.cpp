// The outlet phase of an exchanger side: the saturation option decides it
// when there is one; the chemistry flag goes through.
#include <gtest/gtest.h>

#include <vector>

#include "host/htxch_sides.h"

namespace {

TEST(HtxchPhase, SaturationOptionDecidesThePhase) {
  struct Case {
    int64_t phase, sh_sc, expected;
  };
  const std::vector<Case> cases = {
      {0, 0, 0},  {-2, 0, -2}, {3, 0, 3}, {0, 1, -1},   {1, 1, -1},
      {0, 2, 1},  {-1, 3, 1},  {0, 7, 1}, {-2, -1, -2},
  };
  for (const Case& c : cases) {
    for (int64_t chem : {0, 1}) {
      int64_t out_phase = -99, out_chem = -99;
      const int64_t free_water = 1, chem_rec = 5;
      SARQ_HTXCHPHASE(c.phase, free_water, chem, chem_rec, c.sh_sc, out_phase, out_chem);
      EXPECT_EQ(out_phase, c.expected) << c.phase << " " << c.sh_sc;
      EXPECT_EQ(out_chem, chem);
    }
  }
}

}  // namespace

// Equations of the extended flash formulations: flow-rate equations by the
// flow flags, the equilibrium range and key component, closing non-zeroes.
#include <gtest/gtest.h>

#include <algorithm>

#include "ext_support.h"
#include "host/kesthost_test.h"

namespace kest::test {
namespace {

class ExtEquations : public ExtFlashTest {};

int64_t count_named(const FlashResult& r, const std::string& suffix) {
  return std::count_if(r.eqn_names.begin(), r.eqn_names.end(), [&](const std::string& n) {
    return n.size() >= suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0;
  });
}

// MASS_RATE and VOLUME_RATE only for mass flag 1 (VOLUME_RATE also needs a
// volume flag other than 0); a negative volume flag counts as 0, a mass flag
// of 2 names MASS variables without their equations.
TEST_F(ExtEquations, FlowRateEquationsFollowTheFlags) {
  for (int64_t phase : {0, -1, 3})
    for (int64_t mass : {0, 1, 2, 3})
      for (int64_t vol : {0, 1, -1}) {
        SCOPED_TRACE(::testing::Message() << "phase " << phase << " mass " << mass << " vol " << vol);
        FlashConfig c = ext(phase, phase == -1 ? kWaterIndex : 0);
        c.mass_flag = mass;
        c.vol_flag = vol;
        const FlashResult r = run_flash(c);
        ASSERT_TRUE(r.check_ok) << r.messages;
        EXPECT_EQ(r.nnz, r.sized_nz);
        const int64_t blocks = phase == 3 ? 3 : 2;
        EXPECT_EQ(count_named(r, " MASS_RATE"), mass == 1 ? blocks : 0);
        EXPECT_EQ(count_named(r, " VOLUME_RATE"), mass == 1 && vol > 0 ? blocks : 0);
        const int first_slot = phase == -1 ? 23 : 12;
        EXPECT_EQ(r.layout[first_slot + 1] != 0, mass >= 1 && vol > 0) << "VOLUME variable";
        EXPECT_EQ(r.layout[first_slot + 2] - r.layout[first_slot], mass >= 1 ? (vol > 0 ? 2 : 1) : 0);
      }
}

// The first and second blocks' component equations on each side of f..l.
TEST_F(ExtEquations, RangeSplitsTheComponentEquations) {
  struct Case {
    const char* what;
    int64_t opt4, w13, w14;
    int64_t f, l;
  };
  const Case cases[] = {{"option 4 = 3", 3, 3, kN - 1, 1, kN},
                        {"inner", 0, 3, kN - 1, 3, kN - 1},
                        {"defaults", 0, -1, -1, 1, -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    FlashConfig c = ext(0);
    c.options[3] = k.opt4;
    range(c, k.w13, k.w14);
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    EXPECT_EQ(r.nnz, r.sized_nz);
    const int64_t first = r.eqn("VAP MOLE_RATE") + 5;   // after T, P, ENTH, MVOL
    const int64_t second = r.eqn("LIQ MOLE_RATE") + 5;
    const int64_t p5 = r.layout[5];
    for (int64_t i = 1; i <= kN; ++i) {
      SCOPED_TRACE(i);
      const int64_t feed = r.feed_moles + 5 + i - 1;
      if (i < k.f) {
        EXPECT_EQ(own_terms(r, first + i - 1), (Terms{{el(r, 30, i), 'd'}}));
        EXPECT_EQ(own_terms(r, second + i - 1),
                  (Terms{{feed, 'a'}, {el(r, 19, i), 'b'}, {p5, 'b'}}));
      } else if (i <= k.l) {
        EXPECT_EQ(own_terms(r, first + i - 1),
                  (Terms{{el(r, 19, i), 'b'}, {el(r, 21, i), 'b'}, {el(r, 30, i), 'b'},
                         {el(r, 32, i), 'b'}}));
        EXPECT_EQ(own_terms(r, second + i - 1),
                  (Terms{{feed, 'a'}, {p5, 'b'}, {el(r, 19, i), 'b'}, {el(r, 30, i), 'b'}}));
      } else {
        EXPECT_EQ(own_terms(r, first + i - 1), (Terms{{el(r, 19, i), 'd'}}));
        EXPECT_EQ(own_terms(r, second + i - 1),
                  (Terms{{feed, 'a'}, {p5, 'b'}, {el(r, 30, i), 'b'}}));
      }
    }
    // The sums run over 1..l and f..N.
    const int64_t l1 = std::max<int64_t>(0, k.l), l2 = kN - k.f + 1;
    EXPECT_EQ(own_terms(r, r.eqn("VAP sum mole fractions")).size(), static_cast<size_t>(1 + l1));
    EXPECT_EQ(own_terms(r, r.eqn("LIQ sum mole fractions")).size(), static_cast<size_t>(1 + l2));
  }
}

// The key component: in vle_ext (liquid-liquid) inside f..l it adds both
// slacks to its first-block equation; in vlle_ext inside adds word 10 to the
// vapour and word 11 to the second-liquid equation, above l both slacks to the
// second-liquid one only.
TEST_F(ExtEquations, KeyComponentAddsTheSlacks) {
  struct Case {
    int64_t phase, key;
    bool inside, above;
  };
  const Case cases[] = {{-2, 0, false, false}, {-2, 3, true, false}, {-2, -3, true, false},
                        {-2, kN, false, true}, {-2, 1, false, false}, {3, 3, true, false},
                        {3, -kN, false, true}, {3, 1, false, false}, {3, 0, false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "phase " << k.phase << " key " << k.key);
    FlashConfig c = ext(k.phase);
    range(c, 2, kN - 1);
    c.options[32] = k.key;
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    EXPECT_EQ(r.nnz, r.sized_nz);
    const int64_t i = std::llabs(k.key);
    const int64_t first = r.eqn("VAP MOLE_RATE") + 5;
    const std::string liq2 = k.phase == 3 ? "WAT MOLE_RATE" : "";
    auto has = [&](int64_t e, int w) {
      for (const auto& [v, letter] : own_terms(r, e))
        if (v == r.layout[w] && letter == 'b') return true;
      return false;
    };
    for (int64_t j = 1; j <= kN; ++j) {
      SCOPED_TRACE(j);
      const bool in_here = j == i && k.inside;
      if (k.phase == -2) {
        EXPECT_EQ(has(first + j - 1, 9), in_here);
        EXPECT_EQ(has(first + j - 1, 10), in_here);
      } else {
        EXPECT_EQ(has(first + j - 1, 10), in_here);
        const int64_t third = r.eqn(liq2) + 5 + j - 1;
        EXPECT_EQ(has(third, 11), in_here || (j == i && k.above));
        EXPECT_EQ(has(third, 10), j == i && k.above);
      }
    }
  }
}

// With no components each block still has its stream equations and sum,
// and SARQ_FUGAS is still called once per block.
TEST_F(ExtEquations, NoComponentsKeepsTheStreamEquations) {
  FlashConfig c = ext(0);
  // The first substream has no components; the feed comes from the second.
  c.ncomp = {0, 2};
  c.strm_class = three_substreams();
  kesthost::submodel_log_clear();
  const FlashResult r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  EXPECT_EQ(kesthost::submodel_log().size(), 2u);
  for (const char* n : {"VAP MASS_RATE", "VAP VOLUME_RATE", "VAP MOLE_RATE", "VAP TEMPERATURE",
                        "VAP PRESSURE", "VAP ENTHALPY", "VAP MOLAR_VOLUME",
                        "VAP sum mole fractions", "LIQ MOLE_RATE", "LIQ sum mole fractions"})
    EXPECT_NE(r.eqn(n), 0) << n;
  // The liquid stream follows the vapour sum directly.
  EXPECT_EQ(r.layout[23], r.layout[20] + 1);
}

// Non-zeroes the vapour-liquid with free water formulation has of its own:
// the liquid equation of the water component, the water block, the slacks.
TEST_F(ExtEquations, VapourLiquidWithFreeWaterTerms) {
  for (bool water_inside : {true, false}) {
    SCOPED_TRACE(water_inside);
    FlashConfig c = ext(0, kWaterIndex);
    range(c, 1, water_inside ? kN : kWaterIndex - 1);
    c.h_eqn = true;
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    EXPECT_EQ(r.nnz, r.sized_nz);
    const int64_t w = kWaterIndex;
    const int64_t liq_w = r.eqn("LIQ MOLE_RATE") + 5 + w - 1;
    const int64_t feed = r.feed_moles + 5 + w - 1;
    if (water_inside)
      EXPECT_EQ(own_terms(r, liq_w),
                (Terms{{feed, 'a'}, {el(r, 19, w), 'b'}, {el(r, 30, w), 'b'}, {r.layout[5], 'b'},
                       {r.layout[7], 'b'}, {r.layout[52], 'b'}}));
    else
      EXPECT_EQ(own_terms(r, liq_w), (Terms{{feed, 'a'}, {el(r, 30, w), 'b'},
                                            {r.layout[5], 'b'}, {r.layout[7], 'b'}}));
    EXPECT_EQ(own_terms(r, r.eqn("WAT MOLE_RATE")),
              (Terms{{r.layout[47], 'c'}, {r.feed_moles, 'c'}, {r.layout[7], 'c'}}));
    EXPECT_EQ(own_terms(r, r.eqn("LIQ MOLE_RATE")),
              (Terms{{r.layout[25], 'c'}, {r.layout[14], 'c'}, {r.layout[47], 'c'},
                     {r.feed_moles, 'c'}}));
    EXPECT_EQ(own_terms(r, r.eqn("WAT H2O")),
              (Terms{{el(r, 19, w), 'a'}, {el(r, 21, w), 'a'}, {r.layout[52], 'a'},
                     {r.layout[54], 'a'}}));
    EXPECT_EQ(own_terms(r, r.eqn("WAT H2O          fug")),
              (Terms{{r.layout[54], 'a'}, {r.feed_moles + 1, 'a'}, {r.feed_moles + 2, 'a'},
                     {el(r, 32, w), 'a'}}));
    EXPECT_EQ(own_terms(r, r.eqn("FL Liq Slack")),
              (Terms{{r.layout[10], 'e'}, {r.layout[5], 'e'}, {r.layout[7], 'e'}}));
    EXPECT_EQ(own_terms(r, r.eqn("FL Extended Vapor Fraction")).size(), 5u);
    // The caller's enthalpy equation.
    EXPECT_EQ(own_terms(r, r.eqn("PROBE ENTHALPY")),
              (Terms{{r.feed_moles + 3, 'a'}, {r.layout[17], 'b'}, {r.layout[28], 'b'},
                     {r.layout[50], 'b'}, {r.layout[5], 'b'}, {r.layout[7], 'b'}}));
  }
}

}  // namespace
}  // namespace kest::test

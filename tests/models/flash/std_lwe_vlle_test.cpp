// The open-equation liquid/free-water and vapour-liquid-liquid flashes, and
// the three-phase flash given free water.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/kesthost_test.h"
#include "std_support.h"

namespace kest::test {
namespace {

class StdLwe : public StdFlashTest {};
class StdVlle : public StdFlashTest {};

using Terms = std::vector<std::pair<int64_t, char>>;

bool mentions(const FlashResult& r, int64_t e, int64_t var) {
  const Terms t = own_terms(r, e);
  return std::any_of(t.begin(), t.end(), [&](const auto& p) { return p.first == var; });
}

TEST_F(StdLwe, LiquidAndWaterStreamsTiedByTheWaterFugacity) {
  struct Row {
    std::vector<std::string> comps;
    int64_t w;
    const char* flash;
  };
  const Row rows[] = {{{"WATER"}, 1, ""},
                      {{"METHANE", "NACL", "HELIUM", "WATER", "PROPANE"}, 4, "FL"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.comps.size());
    ASSERT_TRUE(kesthost::components_use(row.comps));
    const int64_t n = static_cast<int64_t>(row.comps.size()), w = row.w;
    FlashConfig c = config(-1, w);
    c.ncomp = {n};
    c.flash_name = row.flash;
    c.h_eqn = true;
    kesthost::submodel_log_clear();
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    const std::string p = *row.flash ? "FL " : "";
    EXPECT_EQ(r.var(p + "Liquid Fraction"), r.layout[6]);
    EXPECT_EQ(r.var("LIQ_MOLES"), r.layout[25]);
    EXPECT_EQ(r.var("LIQ sum"), r.layout[31]);
    EXPECT_EQ(r.var("LIQ H2O fug"), r.layout[32]);  // one fugacity variable
    EXPECT_EQ(r.var("WAT_H2O"), r.layout[52]);      // one composition
    EXPECT_EQ(r.var("WAT sum"), r.layout[53]);
    EXPECT_EQ(r.var("WAT H2O fug"), r.layout[54]);
    EXPECT_EQ(r.nvar - r.own_vars, 2 * 0 + n + 16);

    // Only the water's liquid equation holds the water composition.
    const std::vector<std::string> abbr = {"CH4", "NACL", "HE", "H2O", "C3H8"};
    for (int64_t j = 1; j <= n; ++j) {
      const std::string a = n == 1 ? "H2O" : abbr[j - 1];
      EXPECT_EQ(mentions(r, r.eqn("LIQ " + a), r.layout[52]), j == w) << a;
    }
    EXPECT_EQ(own_terms(r, r.eqn("WAT MOLE_RATE")),
              (Terms{{r.layout[25], 'c'}, {r.layout[47], 'c'}, {r.feed_moles, 'c'}}));
    EXPECT_EQ(own_terms(r, r.eqn("WAT H2O")), (Terms{{el(r, 30, w), 'a'},
                                                     {r.layout[32], 'a'},
                                                     {r.layout[52], 'a'},
                                                     {r.layout[54], 'a'}}));
    EXPECT_EQ(own_terms(r, r.eqn("WAT sum mole fractions")),
              (Terms{{r.layout[53], 'a'}, {r.layout[52], 'a'}}));
    const int64_t temp = r.feed_moles + 1, pres = r.feed_moles + 2;
    EXPECT_EQ(own_terms(r, r.eqn("WAT H2O          fug")),
              (Terms{{r.layout[54], 'a'}, {temp, 'a'}, {pres, 'a'}}));
    EXPECT_EQ(own_terms(r, r.eqn(p + "LWE Equilibrium")),
              (Terms{{r.layout[31], 'e'}, {r.layout[53], 'e'}, {r.layout[6], 'e'}}));
    EXPECT_EQ(own_terms(r, 1), (Terms{{r.feed_moles + 3, 'a'},
                                      {r.layout[28], 'b'},
                                      {r.layout[50], 'b'},
                                      {r.layout[6], 'b'}}));
    // The liquid's water fugacity comes from SARQ_FUGAS1 at the position
    // named ahead of it; its base puts component w on word 32.
    const auto log = kesthost::submodel_log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].routine, "SARQ_FUGAS1");
    EXPECT_EQ(log[0].args[3], w);
    EXPECT_EQ(log[0].args[5], -1);
    EXPECT_EQ(log[0].args[8], r.layout[30]);
    EXPECT_EQ(log[0].args[9] + w - 1, r.layout[32]);
    EXPECT_EQ(log[0].neqn_out, log[0].neqn_in + 1);
    EXPECT_EQ(r.eqn_names[log[0].neqn_in + 1], "LIQ H2O          fug");
    EXPECT_EQ(r.eqn_names[log[0].neqn_out + 1], "WAT MOLE_RATE");
  }
}

TEST_F(StdVlle, NamesFractionsAndFlashLevelEquations) {
  FlashConfig c = config(3);
  c.h_eqn = c.v_eqn = true;
  const FlashResult r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  const char* fractions[] = {"FL Extended Vapor Fraction", "FL Vapor Fraction", "FL Liq1 Fraction",
                             "FL Liq2 Fraction"};
  for (int k = 4; k <= 7; ++k) EXPECT_EQ(r.var(fractions[k - 4]), r.layout[k]);
  EXPECT_EQ(r.var("VAP_MOLES"), r.layout[7] + 1);
  EXPECT_EQ(r.var("WAT_C3H8"), el(r, 52, kN));  // the second liquid has every component
  EXPECT_EQ(r.var("WAT C3H8 fug"), el(r, 54, kN));
  EXPECT_EQ(r.var("WAT sum"), r.layout[53]);
  const int64_t w4 = r.layout[4], w5 = r.layout[5], w6 = r.layout[6], w7 = r.layout[7];
  EXPECT_EQ(own_terms(r, r.eqn("FL VL1E Equilibrium")),
            (Terms{{r.layout[31], 'e'}, {r.layout[20], 'e'}, {w5, 'e'}, {w7, 'e'}}));
  EXPECT_EQ(own_terms(r, r.eqn("FL VL2E Equilibrium")),
            (Terms{{r.layout[53], 'e'}, {r.layout[20], 'e'}, {w5, 'e'}, {w7, 'e'}}));
  EXPECT_EQ(own_terms(r, r.eqn("FL Extended vapor fraction")),
            (Terms{{w4, 'e'}, {w5, 'e'}, {w7, 'e'}}));
  EXPECT_EQ(own_terms(r, r.eqn("FL Sum of fractions")), (Terms{{w5, 'e'}, {w6, 'e'}, {w7, 'e'}}));
  // Word 6 appears in "Sum of fractions" only.
  int uses = 0;
  for (const NonZero& z : r.nz) uses += z.var == w6;
  EXPECT_EQ(uses, 1);
  EXPECT_EQ(own_terms(r, 1), (Terms{{r.feed_moles + 3, 'a'},
                                    {r.layout[17], 'b'},
                                    {r.layout[28], 'b'},
                                    {r.layout[50], 'b'},
                                    {w5, 'b'},
                                    {w7, 'b'}}));
}

// The key adds words 5 and 7 to the vapour equation inside the range for
// type 1 or less, to the second liquid's inside for type 1 or less or 3 and
// above l always; never to the first liquid. Components: 1 CH4 (1), 2 NACL
// (3), 3 HE (2), 4 H2O (1), 5 C3H8 (1); range 2..4.
TEST_F(StdVlle, KeyComponentRangeAndTypes) {
  struct Row {
    int64_t key;
    bool vapour, liquid2;  // the key's equations in these blocks hold words 5 and 7
  };
  const Row rows[] = {{0, false, false},         {kWaterIndex, true, true},
                      {-kWaterIndex, true, true}, {kSalt, false, true},
                      {kHelium, false, false},    {kN, false, true}};
  const char* abbr[] = {"CH4", "NACL", "HE", "H2O", "C3H8"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    FlashConfig c = config(3);
    c.options[32] = row.key;
    range(c, 2, kN - 1);
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    const int64_t w5 = r.layout[5], w7 = r.layout[7];
    auto fractions = [&](const std::string& e) {
      const Terms t = own_terms(r, r.eqn(e));
      const bool five = std::count(t.begin(), t.end(), std::pair{w5, 'b'}) == 1;
      const bool seven = std::count(t.begin(), t.end(), std::pair{w7, 'b'}) == 1;
      EXPECT_EQ(five, seven) << e;
      return five && seven;
    };
    for (int64_t i = 1; i <= kN; ++i) {
      SCOPED_TRACE(abbr[i - 1]);
      const bool is_key = i == std::llabs(row.key);
      EXPECT_EQ(fractions(std::string("VAP ") + abbr[i - 1]), is_key && row.vapour);
      EXPECT_EQ(fractions(std::string("WAT ") + abbr[i - 1]), is_key && row.liquid2);
    }
    // The first liquid's inside equations hold 5 and 7 for types 1 and 3
    // whatever the key; below f only 5, above l both.
    EXPECT_FALSE(mentions(r, r.eqn("LIQ CH4"), w7));
    EXPECT_TRUE(fractions("LIQ NACL"));
    EXPECT_FALSE(mentions(r, r.eqn("LIQ HE"), w5));
    EXPECT_TRUE(fractions("LIQ C3H8"));
    // Below f and above l: single d terms in the vapour and second-liquid
    // blocks.
    EXPECT_EQ(own_terms(r, r.eqn("VAP CH4")), (Terms{{el(r, 30, 1), 'd'}}));
    EXPECT_EQ(own_terms(r, r.eqn("WAT CH4")), (Terms{{el(r, 52, 1), 'd'}}));
    EXPECT_EQ(own_terms(r, r.eqn("VAP C3H8")), (Terms{{el(r, 19, kN), 'd'}}));
    const Terms above = own_terms(r, r.eqn("WAT C3H8"));
    ASSERT_GE(above.size(), 4u);
    EXPECT_EQ(Terms(above.begin(), above.begin() + 4),
              (Terms{{el(r, 30, kN), 'b'}, {el(r, 32, kN), 'b'}, {el(r, 52, kN), 'b'},
                     {el(r, 54, kN), 'b'}}));
  }
}

// The two liquid submodel calls see word 14 at n, the vapour call the
// record as it came; afterwards the record holds its entry value again.
TEST_F(StdVlle, ThermoWord14IsNDuringTheLiquidCallsAndRestoredAfter) {
  for (int64_t entry : {int64_t{3}, int64_t{-1}, kN}) {
    SCOPED_TRACE(entry);
    FlashConfig c = config(3);
    range(c, 1, entry);
    kesthost::submodel_log_clear();
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    const auto log = kesthost::submodel_log();
    ASSERT_EQ(log.size(), 3u);
    const int64_t phases[] = {1, -1, -1};
    const int64_t word14[] = {entry, kN, kN};
    const int comp_words[] = {19, 30, 52}, fug_words[] = {21, 32, 54};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(log[k].routine, "SARQ_FUGAS");
      EXPECT_EQ(log[k].args[4], phases[k]);
      EXPECT_EQ(log[k].thermo14, word14[k]);
      EXPECT_EQ(log[k].args[7], r.layout[comp_words[k]]);
      EXPECT_EQ(log[k].args[8], r.layout[fug_words[k]]);
    }
    EXPECT_EQ(r.thermo_after[13], entry);
  }
}

// Phase 3 with free water: the three-phase formulation gives the third slot
// every component, so the whole flash (layout, ports, outlets, substreams)
// treats the water as absent.
TEST_F(StdVlle, FreeWaterIsIgnoredByTheWholeThreePhaseFlash) {
  const int64_t cls3 = three_substreams();
  FlashConfig c = config(3, kWaterIndex);
  c.ncomp = {kN, 2};
  c.strm_class = cls3;
  c.port_count = 0;
  c.mass_flag = 3;  // as 2: no STDVOL anywhere
  c.vol_flag = 1;
  kesthost::flash_outlets(kesthost::FlashOutlets::On);
  const FlashResult r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  EXPECT_EQ(r.var("WAT_C3H8"), el(r, 52, kN));
  ASSERT_NE(r.layout[81], 0);  // the water outlet: every component too
  EXPECT_EQ(r.var_names[r.layout[81] + kN - 1], "WAT_C3H8");
  EXPECT_NE(r.var("WAT_CH4"), 0);
  EXPECT_EQ(r.port_count, 3);
  for (size_t v = 1; v < r.var_names.size(); ++v)
    EXPECT_EQ(r.var_names[v].find("STDVOL"), std::string::npos) << r.var_names[v];
  for (size_t e = 1; e < r.eqn_names.size(); ++e)
    EXPECT_EQ(r.eqn_names[e].find("WAT  MF"), std::string::npos);
}

}  // namespace
}  // namespace kest::test

// The open-equation vapour-liquid flash: names by phase code, the Murphree
// and free-water variables, the equilibrium range, the key component against
// the component types, solids, flow bases and the fugacity submodel.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/kesthost_test.h"
#include "kesttext/fixed_text.h"
#include "std_support.h"

namespace kest::test {
namespace {

class StdVle : public StdFlashTest {};

using Terms = std::vector<std::pair<int64_t, char>>;

bool has(const Terms& t, int64_t var, char l) {
  return std::find(t.begin(), t.end(), std::pair{var, l}) != t.end();
}
bool has_var(const Terms& t, int64_t var) {
  return std::any_of(t.begin(), t.end(), [&](const auto& p) { return p.first == var; });
}

TEST_F(StdVle, NamesAndSubmodelPhasesFollowThePhaseCode) {
  struct Row {
    int64_t phase;
    const char* fraction;
    const char* equilibrium;
    int64_t first_submodel_phase;
  };
  const Row rows[] = {{0, "FL Vapor Fraction", "FL Vapor Liquid equilibrium", 1},
                      {-2, "FL Liquid1 Fraction", "FL Liquid Liquid equilibrium", -2},
                      {1, "FL Liquid1 Fraction", "FL Vapor Liquid equilibrium", 1},
                      {-1, "FL Liquid1 Fraction", "FL Vapor Liquid equilibrium", 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.phase);
    kesthost::submodel_log_clear();
    const FlashResult r = run_flash(config(row.phase));
    ASSERT_TRUE(r.check_ok) << r.messages;
    EXPECT_EQ(r.var(row.fraction), r.layout[5]);
    EXPECT_EQ(r.types[r.layout[5]], 44);
    const int64_t eq = r.eqn(row.equilibrium);
    ASSERT_NE(eq, 0);
    EXPECT_EQ(own_terms(r, eq), (Terms{{r.layout[31], 'e'}, {r.layout[20], 'e'}}));
    // The phase streams, their sums and fugacities.
    EXPECT_EQ(r.var("VAP_MOLES"), r.layout[14]);
    EXPECT_EQ(r.var("LIQ_C3H8"), el(r, 30, 5));
    EXPECT_EQ(r.var("VAP sum"), r.layout[20]);
    EXPECT_EQ(r.var("LIQ sum"), r.layout[31]);
    EXPECT_EQ(r.var("VAP CH4 fug"), r.layout[21]);
    EXPECT_EQ(r.var("LIQ C3H8 fug"), el(r, 32, 5));
    for (int k : {20, 31}) EXPECT_EQ(r.types[r.layout[k]], 44);
    // Two SARQ_FUGAS calls, first phase then -1, each on its own words and
    // under the names written ahead of it.
    const auto log = kesthost::submodel_log();
    ASSERT_EQ(log.size(), 2u);
    const int64_t phases[] = {row.first_submodel_phase, -1};
    const int comp_words[] = {19, 30}, fug_words[] = {21, 32};
    const char* prefixes[] = {"VAP ", "LIQ "};
    for (int c = 0; c < 2; ++c) {
      EXPECT_EQ(log[c].routine, "SARQ_FUGAS");
      EXPECT_EQ(log[c].args[4], phases[c]);
      EXPECT_EQ(log[c].args[7], r.layout[comp_words[c]]);
      EXPECT_EQ(log[c].args[8], r.layout[fug_words[c]]);
      EXPECT_EQ(log[c].neqn_out, log[c].neqn_in + kN);
      EXPECT_EQ(r.eqn_names[log[c].neqn_in + 1], std::string(prefixes[c]) + "CH4          fug");
      EXPECT_EQ(r.eqn_names[log[c].neqn_in + 2], std::string(prefixes[c]) + "NACL         fug");
      // The equation after the submodel's is the builder's next one.
      EXPECT_NE(r.eqn_names[log[c].neqn_out + 1], "");
    }
    EXPECT_EQ(r.eqn_names[log[0].neqn_out + 1], "LIQ MOLE_RATE");
  }
}

TEST_F(StdVle, MurphreeAndFreeWaterNamesTakeTheFlashName) {
  for (const char* flash : {"", "FL"}) {
    SCOPED_TRACE(std::string("flash name '") + flash + "'");
    const std::string p = *flash ? std::string(flash) + " " : "";
    FlashConfig c = config(0, kWaterIndex);
    c.flash_name = flash;
    c.options[6] = 1;
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    EXPECT_EQ(r.var(*flash ? "FL murphree eff" : "Murphree eff"), r.layout[8]);
    EXPECT_EQ(r.var(p + "Vapor Fraction"), r.layout[5]);
    EXPECT_EQ(r.var(p + "water fraction"), r.layout[7]);
    EXPECT_EQ(r.var(p + "water vapor pres"), r.layout[56]);
    EXPECT_EQ(r.types[r.layout[56]], 20);
    EXPECT_EQ(r.var(p + "HC vapor fraction"), r.layout[57]);
    // The first stream follows the Murphree variable; the water stream holds
    // the water component alone.
    EXPECT_EQ(r.var("VAP_MOLES"), r.layout[8] + 1);
    EXPECT_EQ(r.var("WAT_H2O"), r.layout[52]);
    EXPECT_EQ(r.var("WAT_CH4"), 0);
    for (const char* e : {"Water Vapor equilibrium", "water vapor pressure", "HC vapor fraction"})
      EXPECT_NE(r.eqn(p + e), 0) << e;
    const int64_t w = kWaterIndex;
    EXPECT_EQ(own_terms(r, r.eqn("WAT H2O")), (Terms{{r.layout[52], 'd'}}));
    EXPECT_EQ(own_terms(r, r.eqn("WAT MOLE_RATE")),
              (Terms{{r.layout[47], 'a'}, {r.feed_moles, 'b'}, {r.layout[7], 'b'}}));
    const int64_t feed_pres = r.feed_moles + 2, feed_temp = r.feed_moles + 1;
    EXPECT_EQ(own_terms(r, r.eqn(p + "water vapor pressure")),
              (Terms{{r.layout[56], 'a'}, {feed_pres, 'a'}, {el(r, 32, w), 'a'}, {feed_temp, 'b'}}));
  }
}

// Component equations of the two phase streams over the range f..l: below f
// the first phase's equation holds the second phase's composition alone (d),
// above l its own (d); the balances run over 1..l and f..n.
TEST_F(StdVle, EquilibriumRangeSplitsTheComponentEquations) {
  struct Row {
    const char* what;
    int64_t opt4, w13, w14;
    const char* sides;  // per component: B below, I inside, A above
    int64_t first_len, second_len;
  };
  const Row rows[] = {{"option 4 = 3 overrides", 3, 3, kN - 1, "IIIII", kN, kN},
                      {"inner range", 0, 3, kN - 1, "BBIIA", kN - 1, kN - 2},
                      {"reader defaults -1/-1", 0, -1, -1, "AAAAA", 0, kN},
                      {"crossed bounds", 0, 4, 1, "BBBAA", 1, 2}};
  const char* abbr[] = {"CH4", "NACL", "HE", "H2O", "C3H8"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FlashConfig c = config(0);
    c.options[3] = row.opt4;
    range(c, row.w13, row.w14);
    c.mass_flag = 1;
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    for (int64_t i = 1; i <= kN; ++i) {
      SCOPED_TRACE(i);
      const Terms vap = own_terms(r, r.eqn(std::string("VAP ") + abbr[i - 1]));
      const Terms liq = own_terms(r, r.eqn(std::string("LIQ ") + abbr[i - 1]));
      const int64_t feed_i = r.feed_moles + 5 + i - 1;
      switch (row.sides[i - 1]) {
        case 'B':
          EXPECT_EQ(vap, (Terms{{el(r, 30, i), 'd'}}));
          EXPECT_EQ(liq, (Terms{{feed_i, 'a'}, {el(r, 19, i), 'b'}, {r.layout[5], 'b'}}));
          break;
        case 'A':
          EXPECT_EQ(vap, (Terms{{el(r, 19, i), 'd'}}));
          EXPECT_EQ(liq, (Terms{{feed_i, 'a'}, {r.layout[5], 'b'}, {el(r, 30, i), 'b'}}));
          break;
        default:
          ASSERT_FALSE(vap.empty());
          EXPECT_EQ(vap.front(), std::pair(el(r, 19, i), 'b'));
          EXPECT_EQ(liq.front(), std::pair(el(r, 30, i), 'b'));
          for (const auto& t : vap) EXPECT_NE(t.second, 'd');
      }
    }
    // MASS_RATE: mass, moles, then the components of the phase's part.
    EXPECT_EQ(static_cast<int64_t>(own_terms(r, r.eqn("VAP MASS_RATE")).size()), 2 + row.first_len);
    EXPECT_EQ(static_cast<int64_t>(own_terms(r, r.eqn("LIQ MASS_RATE")).size()),
              2 + row.second_len);
    EXPECT_EQ(static_cast<int64_t>(own_terms(r, r.eqn("LIQ ENTHALPY")).size()), 3 + row.second_len);
    // "sum mole fractions" of the first phase: its sum, word 5, its part.
    const Terms sum = own_terms(r, r.eqn("VAP sum mole fractions"));
    EXPECT_EQ(static_cast<int64_t>(sum.size()), 2 + row.first_len);
    EXPECT_EQ(sum[1], std::pair(r.layout[5], 'b'));
  }
}

// The key component adds the phase fraction to its first-phase equation when
// inside the range, whatever its type; the type decides the fugacity and
// cross-phase terms. Components: 1 CH4 (1), 2 NACL (3), 3 HE (2), 4 H2O (1),
// 5 C3H8 (1).
TEST_F(StdVle, KeyComponentAndComponentTypes) {
  struct Row {
    int64_t phase, key, w14;
    int64_t with_fraction;  // the component whose first-phase equation holds word 5; 0 none
  };
  const Row rows[] = {{-2, 0, kN, 0},       {-2, kSalt, kN, kSalt}, {-2, -kSalt, kN, kSalt},
                      {-2, kHelium, kN, kHelium}, {-2, kN, kN - 1, 0}, {0, kSalt, kN, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "phase " << row.phase << " key " << row.key);
    FlashConfig c = config(row.phase);
    c.options[32] = row.key;
    range(c, 1, row.w14);
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    const char* abbr[] = {"CH4", "NACL", "HE", "H2O", "C3H8"};
    const int64_t types[] = {1, 3, 2, 1, 1};
    for (int64_t i = 1; i <= row.w14; ++i) {
      SCOPED_TRACE(abbr[i - 1]);
      const Terms vap = own_terms(r, r.eqn(std::string("VAP ") + abbr[i - 1]));
      const Terms liq = own_terms(r, r.eqn(std::string("LIQ ") + abbr[i - 1]));
      const int64_t t = types[i - 1];
      EXPECT_EQ(has(vap, el(r, 21, i), 'b'), t <= 1);
      EXPECT_EQ(has(vap, el(r, 32, i), 'b'), t <= 1);
      EXPECT_EQ(has(vap, r.layout[5], 'b'), i == row.with_fraction);
      EXPECT_EQ(has(liq, r.feed_moles + 5 + i - 1, 'a'), t <= 1 || t == 3);
      EXPECT_EQ(has(liq, el(r, 19, i), 'b'), t <= 1);
      EXPECT_EQ(has(liq, r.layout[5], 'b'), t <= 1 || t == 3);
    }
  }
}

TEST_F(StdVle, SolidsWaterFugacityTermsAndVolumeWithoutMass) {
  // Inert solids: the solid fraction in the mole balances and the
  // below/above component equations.
  FlashConfig c = config(0, kWaterIndex);
  c.solid_ids = {kSandId};
  range(c, 2, kN - 1);
  FlashResult r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  ASSERT_NE(r.sol_frac, 0);
  for (const char* e : {"VAP MOLE_RATE", "LIQ MOLE_RATE", "LIQ CH4", "LIQ C3H8", "WAT MOLE_RATE",
                        "FL HC vapor fraction"})
    EXPECT_TRUE(has(own_terms(r, r.eqn(e)), r.sol_frac, 'b')) << e;
  EXPECT_FALSE(has_var(own_terms(r, r.eqn("VAP CH4")), r.sol_frac));
  // The water fugacity terms come with option word 29 = 1 only.
  for (int64_t opt29 : {0, 1}) {
    SCOPED_TRACE(opt29);
    c = config(0, kWaterIndex);
    c.options[28] = opt29;
    r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    const int64_t fug_w = el(r, 21, kWaterIndex);
    EXPECT_EQ(has(own_terms(r, r.eqn("FL Water Vapor equilibrium")), fug_w, 'b'), opt29 == 1);
    EXPECT_EQ(has(own_terms(r, r.eqn("FL HC vapor fraction")), fug_w, 'b'), opt29 == 1);
  }
  // Without free water nothing touches the water words.
  r = run_flash(config(0));
  for (const NonZero& z : r.nz)
    for (int k : {7, 47, 50, 51, 57}) EXPECT_TRUE(r.layout[k] == 0 || z.var != r.layout[k]);
  // A volume flag without a mass flag gives no VOLUME_RATE anywhere.
  for (int64_t phase : {0, -1, 3}) {
    c = config(phase, phase == -1 ? kWaterIndex : 0);
    c.vol_flag = 1;
    r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    for (size_t e = 1; e < r.eqn_names.size(); ++e)
      EXPECT_EQ(r.eqn_names[e].find("VOLUME_RATE"), std::string::npos) << r.eqn_names[e];
  }
}

// Fugacity equations carry the abbreviation at exactly 12 characters, the
// variables the whole of it; a blank phase buffer leaves the leading blank.
TEST_F(StdVle, AbbreviationsInFugacityNamesAndBlankBuffers) {
  ASSERT_TRUE(kesthost::components_use({"OXYLENE", "WATER"}));
  FlashConfig c = config(0);
  c.ncomp = {2};
  c.liq_name = c.liq_phase = "";
  c.flash_name = "";
  const FlashResult r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  EXPECT_EQ(r.var("VAP ORTHO-DIMETHYLBENZENE fug"), r.layout[21]);
  EXPECT_EQ(r.var("VAP H2O fug"), r.layout[21] + 1);
  EXPECT_NE(r.eqn("VAP ORTHO-DIMETH fug"), 0);
  EXPECT_NE(r.eqn("VAP H2O          fug"), 0);
  EXPECT_NE(r.eqn("VAP ORTHO-DIMETHYLBENZENE"), 0);  // component equation: 32 characters
  // The blank liquid buffer: " sum", " H2O fug", " MOLE_RATE".
  EXPECT_EQ(r.var(" sum"), r.layout[31]);
  EXPECT_EQ(r.var(" H2O fug"), r.layout[32] + 1);
  EXPECT_NE(r.eqn(" MOLE_RATE"), 0);
  EXPECT_NE(r.eqn("Vapor Liquid equilibrium"), 0);
  EXPECT_EQ(r.var("Vapor Fraction"), r.layout[5]);
}

}  // namespace
}  // namespace kest::test

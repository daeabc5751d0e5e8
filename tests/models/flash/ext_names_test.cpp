// Names, types, slack start values and closing equations of the extended
// flash formulations, and the host submodel calls they make.
#include <gtest/gtest.h>

#include "ext_support.h"
#include "host/kesthost_test.h"

namespace kest::test {
namespace {

class ExtNames : public ExtFlashTest {};

struct NameCase {
  const char* what;
  int64_t phase, water;
  std::string flash;
  // Flash-level words and their names (without the flash prefix); the slacks
  // are the words 9 to 11.
  std::vector<std::pair<int, std::string>> levels;
  std::vector<std::string> closing;
};

std::string with(const std::string& flash, const std::string& text) {
  return flash.empty() ? text : flash + " " + text;
}

TEST_F(ExtNames, FlashLevelNamesTypesSlacksAndClosingEquations) {
  const NameCase cases[] = {
      {"vle_ext vapour-liquid", 0, 0, "FL",
       {{4, "Extended Vapor Fraction"}, {5, "Vapor Fraction"}, {9, "Vap Slack"},
        {10, "Liq Slack"}},
       {"VLE Equilibrium", "Extended Vapor Fraction", "Vap Slack", "Liq Slack"}},
      {"vle_ext blank flash name", 0, 0, "",
       {{4, "Extended Vapor Fraction"}, {5, "Vapor Fraction"}, {9, "Vap Slack"},
        {10, "Liq Slack"}},
       {"VLE Equilibrium", "Extended Vapor Fraction", "Vap Slack", "Liq Slack"}},
      {"vle_ext liquid-liquid", -2, 0, "FL",
       {{4, "Extended Liquid1 Fraction"}, {5, "Liquid1 Fraction"}, {9, "Liq1 Slack"},
        {10, "Liq2 Slack"}},
       {"LLE Equilibrium", "Extended Liq1 Fraction", "Liq1 Slack", "Liq2 Slack"}},
      {"lwe_ext", -1, kWaterIndex, "FL",
       {{4, "Extended Liquid Fraction"}, {6, "Liquid Fraction"}, {10, "Liq Slack"},
        {11, "Wat Slack"}},
       {"LWE Equilibrium", "Extended Liquid Fraction", "Liq Slack", "Wat Slack"}},
      {"vwe_ext", 0, kWaterIndex, "FL",
       {{4, "Extended vapor Fraction"}, {5, "Vapor Fraction"}, {7, "Water Fraction"},
        {9, "Vap Slack"}, {10, "Liq Slack"}, {11, "Wat Slack"}},
       {"VLE Equilibrium", "VWE Equilibrium", "Extended Vapor Fraction", "Vap Slack",
        "Liq Slack", "Wat Slack"}},
      {"vlle_ext", 3, 0, "FL",
       {{4, "Extended Vapor Fraction"}, {5, "Vapor Fraction"}, {6, "Liq1 Fraction"},
        {7, "Liq2 Fraction"}, {9, "Vap Slack"}, {10, "LIQ1 Slack"}, {11, "LIQ2 Slack"}},
       {"VL1E Equilibrium", "VL2E Equilibrium", "Extended Vapor Fraction", "Vap Slack",
        "LIQ1 Slack", "LIQ2 Slack", "Sum of Fractions"}},
  };
  for (const NameCase& k : cases) {
    SCOPED_TRACE(k.what);
    FlashConfig c = ext(k.phase, k.water);
    c.flash_name = k.flash;
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    const double preset = r.init[r.feed_moles];
    int named = 0;
    for (int w = 4; w <= 11; ++w) {
      const int64_t v = r.layout[w];
      std::string expected;
      for (const auto& [word, name] : k.levels)
        if (word == w) expected = name;
      if (expected.empty()) {
        EXPECT_EQ(v, 0) << "word " << w;
        continue;
      }
      ++named;
      ASSERT_GT(v, 0) << "word " << w;
      EXPECT_EQ(r.var_names[v], with(k.flash, expected));
      EXPECT_EQ(r.types[v], 44);
      EXPECT_DOUBLE_EQ(r.init[v], w >= 9 ? 0.001 : preset) << "word " << w;
      EXPECT_EQ(r.ports[v], 0);
    }
    EXPECT_EQ(named, static_cast<int>(k.levels.size()));
    // The closing equations are the last ones, in this order.
    const int64_t first = r.neqn - static_cast<int64_t>(k.closing.size()) + 1;
    for (std::size_t i = 0; i < k.closing.size(); ++i)
      EXPECT_EQ(r.eqn_names[first + static_cast<int64_t>(i)], with(k.flash, k.closing[i]));
    // The blank after an empty phase name stays: phase equations start with
    // the phase name and one blank.
    EXPECT_NE(r.eqn(" MOLE_RATE") + r.eqn("VAP MOLE_RATE") + r.eqn("LIQ MOLE_RATE"), 0);
    // Only the slacks got an initial value; the solve scales keep theirs.
    for (int64_t v = r.own_vars + 1; v <= r.nvar; ++v) {
      if (v != r.layout[9] && v != r.layout[10] && v != r.layout[11]) {
        EXPECT_DOUBLE_EQ(r.init[v], preset) << v;
      }
      EXPECT_DOUBLE_EQ(r.scales[v], r.scales[r.feed_moles]) << v;
    }
  }
}

// Phase buffers: a blank liquid phase name still gives the blank before the
// quantity; long abbreviations are cut to 12 in fugacity equation names.
TEST_F(ExtNames, PhaseBlockNamesAndFugacities) {
  ASSERT_TRUE(kesthost::components_use({"METHANE", "NACL", "HELIUM", "WATER", "PROPANE"}));
  FlashConfig c = ext(0);
  c.liq_name = c.liq_phase = "";
  const FlashResult r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  EXPECT_NE(r.eqn(" MOLE_RATE"), 0);
  EXPECT_NE(r.eqn(" sum mole fractions"), 0);
  EXPECT_EQ(r.var_names[r.layout[31]], " sum");
  EXPECT_EQ(r.var_names[r.layout[20]], "VAP sum");
  EXPECT_EQ(r.types[r.layout[21]], 44);
  // The first phase stream starts right after the last slack, the second
  // right after the last vapour fugacity.
  EXPECT_EQ(r.layout[12], r.layout[10] + 1);
  EXPECT_EQ(r.layout[23], r.layout[21] + kN);
}

// Submodel calls: phase arguments, positions, and word 14 of the
// thermodynamic record during and after the three-phase liquid calls.
TEST_F(ExtNames, SubmodelCallsCarryThePhaseArgumentsAndWord14) {
  struct Case {
    const char* what;
    int64_t phase, water;
    std::vector<int64_t> phases;
  };
  const Case cases[] = {{"vle_ext 0", 0, 0, {1, -1}},
                        {"vle_ext -2", -2, 0, {-2, -1}},
                        {"vwe_ext 0", 0, kWaterIndex, {1, -1}},
                        {"vwe_ext 1", 1, kWaterIndex, {1, -1}},
                        {"vwe_ext 2", 2, kWaterIndex, {1, -1}},
                        {"vlle_ext", 3, kWaterIndex, {1, -1, -1}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    FlashConfig c = ext(k.phase, k.water);
    range(c, 1, 3);
    kesthost::submodel_log_clear();
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    const auto log = kesthost::submodel_log();
    ASSERT_EQ(log.size(), k.phases.size());
    const int comp_words[] = {19, 30, 52}, fug_words[] = {21, 32, 54};
    for (std::size_t i = 0; i < log.size(); ++i) {
      EXPECT_EQ(log[i].routine, "SARQ_FUGAS");
      EXPECT_EQ(log[i].args[4], k.phases[i]);
      EXPECT_EQ(log[i].args[7], r.layout[comp_words[i]]);
      EXPECT_EQ(log[i].args[8], r.layout[fug_words[i]]);
      EXPECT_EQ(log[i].neqn_out - log[i].neqn_in, kN);
      const bool liquid_of_three = k.phase == 3 && i >= 1;
      EXPECT_EQ(log[i].thermo14, liquid_of_three ? kN : 3);
      // Its equations carry the names written before the call.
      for (int64_t e = log[i].neqn_in + 1; e <= log[i].neqn_out; ++e)
        EXPECT_NE(r.eqn_names[e].find(" fug"), std::string::npos) << e;
    }
    EXPECT_EQ(r.thermo_after[13], 3);
    if (k.phase == 3) {
      // Three-phase: no free water whatever water_comp says; the third slot
      // holds every component.
      EXPECT_EQ(r.layout[56], 0);
      EXPECT_EQ(r.layout[53], r.layout[52] + kN);
    }
  }
}

TEST_F(ExtNames, LiquidWithFreeWaterHasOneLiquidFugacityThroughFugas1) {
  for (int64_t n : {kN, int64_t{1}}) {  // the one-component table last
    SCOPED_TRACE(n);
    const int64_t w = n == 1 ? 1 : kWaterIndex;
    FlashConfig c = ext(-1, w);
    if (n == 1) {
      ASSERT_TRUE(kesthost::components_use({"WATER"}));
      c.ncomp = {1};
    }
    kesthost::submodel_log_clear();
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    const auto log = kesthost::submodel_log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].routine, "SARQ_FUGAS1");
    EXPECT_EQ(log[0].args[3], w);
    EXPECT_EQ(log[0].args[5], -1);
    EXPECT_EQ(log[0].args[8], r.layout[30]);
    EXPECT_EQ(log[0].args[9], r.layout[32] - w + 1);
    EXPECT_EQ(log[0].neqn_out, log[0].neqn_in + 1);
    EXPECT_EQ(r.var_names[r.layout[32]], "LIQ H2O fug");
    EXPECT_EQ(r.layout[53], r.layout[32] + 1 + 5 + 2 + 1) << "water slot of one component";
    // The liquid water equation holds the feed, its fraction, word 6, word 52.
    const int64_t e = r.eqn(std::string("LIQ H2O"));
    EXPECT_EQ(own_terms(r, e), (Terms{{r.feed_moles + 5 + w - 1, 'a'},
                                      {el(r, 30, w), 'b'},
                                      {r.layout[6], 'b'},
                                      {r.layout[52], 'b'}}));
    // The water block: MOLE_RATE holds the liquid's flow, its own and the
    // feed's; the component equation the liquid water fraction and fugacity
    // first.
    EXPECT_EQ(own_terms(r, r.eqn("WAT MOLE_RATE")),
              (Terms{{r.layout[25], 'c'}, {r.layout[47], 'c'}, {r.feed_moles, 'c'}}));
    EXPECT_EQ(own_terms(r, r.eqn(std::string("WAT H2O"))),
              (Terms{{el(r, 30, w), 'a'}, {r.layout[32], 'a'}, {r.layout[52], 'a'},
                     {r.layout[54], 'a'}}));
    EXPECT_EQ(own_terms(r, r.eqn("WAT H2O          fug")),
              (Terms{{r.layout[54], 'a'}, {r.feed_moles + 1, 'a'}, {r.feed_moles + 2, 'a'}}));
    EXPECT_EQ(r.layout[7], 0);
  }
}

// Option 32 with no formulation of its own: no equilibrium section, while the
// substream part and the outlets are still built.
TEST_F(ExtNames, CasesWithoutAFormulationBuildOnlyStreamsAndOutlets) {
  struct Case {
    int64_t phase, water;
  };
  for (const Case k : {Case{1, 0}, Case{-1, 0}, Case{2, 0}, Case{0, -1}}) {
    SCOPED_TRACE(::testing::Message() << "phase " << k.phase << " W " << k.water);
    FlashConfig c = ext(k.phase, k.water);
    c.ent_liq_vap = 1;
    kesthost::submodel_log_clear();
    const FlashResult r = run_flash(c);
    EXPECT_TRUE(r.check_ok) << r.messages;
    EXPECT_EQ(r.history, "");
    EXPECT_TRUE(kesthost::submodel_log().empty());
    for (int w = 4; w <= 11; ++w) EXPECT_EQ(r.layout[w], 0) << w;
    for (int64_t e = 1; e <= r.neqn; ++e) {
      EXPECT_EQ(r.eqn_names[e].find("Slack"), std::string::npos) << r.eqn_names[e];
      EXPECT_EQ(r.eqn_names[e].find("Equilibrium"), std::string::npos) << r.eqn_names[e];
    }
    if (k.phase != 2) {
      EXPECT_GT(r.neqn, 0) << "outlet equations";
    }
  }
}

}  // namespace
}  // namespace kest::test

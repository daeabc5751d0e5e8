/*
 * Checks which variables each outlet equation of the flash touches, with the outlets forced on for
 * every test. check finds each equation by name and compares its variable list, in order, with a
 * list built from the run's layout words. Layout words are known only after run_flash, so the
 * expected lists are stored as functions of the result. The cases cover plain outlets, entrainment
 * options over two substreams, phases the code lacks, water sent whole, inert solids, free water,
 * a negative equation counter and stale chemistry entries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "flash_fixture.h"
#include "host/wikest.h"

namespace kest::test {
namespace {

class FlashOutlets : public FlashTest {
 protected:
  // The base SetUp runs first; the outlet switch set here is undone by FlashTest::TearDown.
  void SetUp() override {
    FlashTest::SetUp();
    kesthost::flash_outlets(kesthost::FlashOutlets::On);
  }
};

using Expect = std::map<std::string, std::function<std::vector<int64_t>(const FlashResult&)>>;

// The assertions here return only from check, not from the calling test, so later checks in the
// test still run after a failure.
void check(const FlashResult& r, const Expect& expect) {
  ASSERT_TRUE(r.check_ok) << r.messages;
  for (const auto& [name, vars] : expect) {
    const int64_t e = r.eqn(name);
    ASSERT_NE(e, 0) << name;
    // The comparison is of whole vectors, so both the order and the count of the variables matter.
    EXPECT_EQ(r.vars_of(e), vars(r)) << name;
  }
}

// Both outlets, one substream, no flow bases, no entrainment: MOLE_RATE,
// TEMPERATURE and PRESSURE with 2 non-zeroes, ENTHALPY and MOLAR_VOLUME and
// each component with 4.
TEST_F(FlashOutlets, PlainVapourLiquidOutlets) {
  // Word 60 is the vapour outlet's moles and word 14 the vapour phase's, as the names below
  // confirm. C2H6 is the second component, so its composition entries sit 1 past the component
  // base words 65 and 19; C3H8 sits 2 past 73 and 30.
  const FlashResult r = run_flash(FlashConfig{});
  EXPECT_EQ(r.layout[2], 0);
  check(r, {
      {"VAPOUT MOLE_RATE", [](auto& r) { return std::vector<int64_t>{r.layout[60], r.layout[14]}; }},
      {"VAPOUT TEMPERATURE", [](auto& r) { return std::vector<int64_t>{r.layout[61], r.layout[15]}; }},
      {"VAPOUT PRESSURE", [](auto& r) { return std::vector<int64_t>{r.layout[62], r.layout[16]}; }},
      {"VAPOUT ENTHALPY", [](auto& r) { return std::vector<int64_t>{r.layout[60], r.layout[63], r.layout[14], r.layout[17]}; }},
      {"VAPOUT MOLAR_VOLUME", [](auto& r) { return std::vector<int64_t>{r.layout[60], r.layout[64], r.layout[14], r.layout[18]}; }},
      {"VAPOUT C2H6", [](auto& r) { return std::vector<int64_t>{r.layout[60], r.layout[65] + 1, r.layout[14], r.layout[19] + 1}; }},
      {"LIQOUT MOLE_RATE", [](auto& r) { return std::vector<int64_t>{r.layout[68], r.layout[25]}; }},
      {"LIQOUT ENTHALPY", [](auto& r) { return std::vector<int64_t>{r.layout[68], r.layout[71], r.layout[25], r.layout[28]}; }},
      {"LIQOUT C3H8", [](auto& r) { return std::vector<int64_t>{r.layout[68], r.layout[73] + 2, r.layout[25], r.layout[30] + 2}; }},
  });
  EXPECT_EQ(r.var_names[r.layout[60]], "VAPOUT_MOLES");
  EXPECT_EQ(r.var_names[r.layout[14]], "VAP_MOLES");
}

// Entrainment with two substreams (offset 8 to the second): option 1 acts in
// the first substream only, 2 in each with its own fraction, and a negative
// option sends the whole phase to the other outlet.
TEST_F(FlashOutlets, EntrainmentOptionsWithTwoSubstreams) {
  struct Case {
    int64_t ent_vap_liq, ent_liq_vap;
    Expect expect;
  };
  // L defers layout[w] + off until a result exists; list turns several such lookups into one
  // function of the kind Expect holds.
  auto L = [](int w, int64_t off = 0) { return [=](const FlashResult& r) { return r.layout[w] + off; }; };
  auto list = [](std::vector<std::function<int64_t(const FlashResult&)>> f) {
    return [f](const FlashResult& r) {
      std::vector<int64_t> v;
      for (auto& g : f) v.push_back(g(r));
      return v;
    };
  };
  // Option 1 adds the single fraction (word 82) to the first substream's equations only; option 2
  // adds a second fraction, 82 + 1, to the CISOLID substream; -1 adds the vapour's own variables
  // (14, 17) to the liquid outlet with no fraction.
  const Case cases[] = {
      {1, 0,
       {{"VAPOUT MOLE_RATE", list({L(60), L(14), L(82)})},
        {"VAPOUT CISOLID_MOLE_RATE", list({L(60, 8), L(14, 8)})},
        {"LIQOUT MOLE_RATE", list({L(68), L(25), L(14), L(82)})},
        {"LIQOUT CISOLID_MOLE_RATE", list({L(68, 8), L(25, 8)})},
        {"LIQOUT ENTHALPY", list({L(68), L(71), L(25), L(28), L(14), L(17), L(82)})}}},
      {2, 0,
       {{"VAPOUT MOLE_RATE", list({L(60), L(14), L(82)})},
        {"VAPOUT CISOLID_MOLE_RATE", list({L(60, 8), L(14, 8), L(82, 1)})},
        {"LIQOUT CISOLID_MOLE_RATE", list({L(68, 8), L(25, 8), L(14, 8), L(82, 1)})},
        {"LIQOUT CISOLID_C2H6", list({L(68, 8), L(73, 9), L(25, 8), L(30, 9), L(14, 8), L(19, 9), L(82, 1)})}}},
      {-1, 0,
       {{"LIQOUT MOLE_RATE", list({L(68), L(25), L(14)})},
        {"LIQOUT ENTHALPY", list({L(68), L(71), L(25), L(28), L(14), L(17)})},
        {"LIQOUT CISOLID_MOLE_RATE", list({L(68, 8), L(25, 8), L(14, 8)})}}},
      {0, 1,
       {{"VAPOUT ENTHALPY", list({L(60), L(63), L(14), L(17), L(25), L(28), L(83)})},
        {"VAPOUT CISOLID_ENTHALPY", list({L(60, 8), L(63, 8), L(14, 8), L(17, 8)})},
        {"LIQOUT ENTHALPY", list({L(68), L(71), L(25), L(28), L(83)})}}},
      {0, 2,
       {{"VAPOUT CISOLID_CH4", list({L(60, 8), L(65, 8), L(14, 8), L(19, 8), L(25, 8), L(30, 8), L(83, 1)})},
        {"LIQOUT CISOLID_MOLE_RATE", list({L(68, 8), L(25, 8), L(83, 1)})}}},
  };
  for (const Case& k : cases) {
    FlashConfig c;
    c.ncomp = {3, 2};
    c.strm_class = 2;
    c.ent_vap_liq = k.ent_vap_liq;
    c.ent_liq_vap = k.ent_liq_vap;
    const FlashResult r = run_flash(c);
    SCOPED_TRACE(::testing::Message() << k.ent_vap_liq << "/" << k.ent_liq_vap);
    check(r, k.expect);
    // Word 1 is expected to be set exactly when the vapour-in-liquid option is non-negative, so
    // under -1 there is no vapour outlet.
    EXPECT_EQ(r.layout[1] != 0, k.ent_vap_liq >= 0);
  }
  // The whole vapour phase sent on: named by its phase name, no own outlet.
  FlashConfig c;
  // Default single-substream set-up: the vapour keeps its phase variable VAP_MOLES, while var
  // returns 0 because no VAPOUT_MOLES exists.
  c.ent_vap_liq = -1;
  const FlashResult r = run_flash(c);
  EXPECT_EQ(r.var_names[r.layout[14]], "VAP_MOLES");
  EXPECT_EQ(r.var("VAPOUT_MOLES"), 0);
}

// A phase the code lacks keeps only its first substream's block, so from the
// second substream on an outlet takes nothing of it: only the outlet's own
// phase and the substream's fraction, named here by variable. The first
// substream still takes the laid-out first block.
TEST_F(FlashOutlets, NoEntrainmentFromAnAbsentPhaseInFurtherSubstreams) {
  struct Case {
    const char* what;
    int64_t phase, open_eq;
    bool vapour_outlet;  // else the liquid outlet, fed from the absent vapour
    int64_t option;      // of liquid in vapour, or vapour in liquid
  };
  const Case cases[] = {
      {"closed vapour only, fractions per substream", 1, 0, true, 2},
      {"closed vapour only, whole liquid sent on", 1, 0, true, -1},
      {"closed liquid only, fractions per substream", -1, 0, false, 2},
      {"closed liquid only, whole vapour sent on", -1, 0, false, -1},
      {"open-equation vapour only", 1, 1, true, 2},
  };
  auto names = [](const FlashResult& r, int64_t e) {
    std::vector<std::string> v;
    for (int64_t x : r.vars_of(e)) v.push_back(r.var_names[x]);
    return v;
  };
  // Phase 1 leaves only the vapour and phase -1 only the liquid, so each case looks at the outlet
  // fed from the phase that is missing.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    FlashConfig c;
    c.ncomp = {3, 2};
    c.strm_class = 2;
    c.phase = k.phase;
    // Option word 29 selects the open-equation formulation for the last case.
    c.options[29] = k.open_eq;
    (k.vapour_outlet ? c.ent_liq_vap : c.ent_vap_liq) = k.option;
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    const std::string x = k.vapour_outlet ? "VAPOUT" : "LIQOUT";
    const std::string p = k.vapour_outlet ? "VAP" : "LIQ";
    // absent_moles is the missing phase's moles word: 25 (liquid) when looking at the vapour
    // outlet, 14 (vapour) when looking at the liquid one.
    const int absent_moles = k.vapour_outlet ? 25 : 14;
    const int fraction = k.vapour_outlet ? 83 : 82;
    // Only a positive option has a fraction to append; it is the second substream's, at offset 1
    // from the kind's base word. A negative option appends nothing.
    auto with_fraction = [&](std::vector<std::string> v) {
      if (k.option > 0) v.push_back(r.var_names[r.layout[fraction] + 1]);
      return v;
    };
    // Names are compared instead of indices, so only the outlet's own CISOLID block and its
    // phase's CISOLID block may appear, never the absent phase's.
    const std::string xs = x + "_CISOLID_", ps = p + "_CISOLID_";
    EXPECT_EQ(names(r, r.eqn(x + " CISOLID_MOLE_RATE")),
              with_fraction({xs + "MOLES", ps + "MOLES"}));
    EXPECT_EQ(names(r, r.eqn(x + " CISOLID_ENTHALPY")),
              with_fraction({xs + "MOLES", xs + "ENTH", ps + "MOLES", ps + "ENTH"}));
    EXPECT_EQ(names(r, r.eqn(x + " CISOLID_MOLAR_VOLUME")),
              with_fraction({xs + "MOLES", xs + "MVOL", ps + "MOLES", ps + "MVOL"}));
    for (const char* comp : {"CH4", "C2H6"})
      EXPECT_EQ(names(r, r.eqn(x + " CISOLID_" + comp)),
                with_fraction({xs + "MOLES", xs + comp, ps + "MOLES", ps + comp}));
    if (k.option > 0) {
      // The fraction must come last in the equation's variable list, not merely be present.
      EXPECT_EQ(r.vars_of(r.eqn(x + " CISOLID_MOLE_RATE")).back(), r.layout[fraction] + 1);
    }
    // The first substream still draws on the absent phase's laid-out moles.
    EXPECT_TRUE(contains(r.vars_of(r.eqn(x + " MOLE_RATE")), r.layout[absent_moles]));
  }
}

// The water phase sent whole into the liquid outlet, less what the vapour
// entrains of it.
TEST_F(FlashOutlets, WaterSentWholeToTheLiquid) {
  // Phase 3 with option -1 sends the whole water phase into the liquid outlet. Option 1 on water
  // in vapour gives the vapour a water fraction at word 84.
  FlashConfig c;
  c.phase = 3;
  c.ent_wat_liq = -1;
  c.ent_wat_vap = 1;
  const FlashResult r = run_flash(c);
  EXPECT_EQ(r.layout[2], 0);
  auto& l = r.layout;
  // Both outlets take the water moles (47) and fraction (84): the liquid gets the rest of the
  // water and the vapour the entrained part. LIQOUT CH4 also pulls in the water's CH4 entry (52).
  check(r, {{"LIQOUT MOLE_RATE", [](auto& r) { return std::vector<int64_t>{r.layout[68], r.layout[25], r.layout[47], r.layout[84]}; }},
            {"LIQOUT CH4", [](auto& r) {
               return std::vector<int64_t>{r.layout[68], r.layout[73], r.layout[25], r.layout[30],
                                           r.layout[47], r.layout[52], r.layout[84]};
             }},
            {"VAPOUT MOLE_RATE", [](auto& r) { return std::vector<int64_t>{r.layout[60], r.layout[14], r.layout[47], r.layout[84]}; }}});
  EXPECT_NE(l[84], 0);
}

// Inert solids on the liquid outlet (and F_sv with ent_sol_vap 1): flows,
// enthalpy, volume and the type-5 component; on the water outlet with -2.
TEST_F(FlashOutlets, InertSolidsFollowTheSolidsOutlet) {
  // SAND is the third id and is marked solid. sol_outlet -1 puts solids on the liquid outlet, and
  // ent_sol_vap 1 adds the solids-in-vapour fraction, word 87.
  use_components();
  FlashConfig c;
  c.comp_ids = {1, 2, kSand};
  c.solid_ids = {kSand};
  c.sol_outlet = -1;
  c.ent_sol_vap = 1;
  FlashResult r = run_flash(c);
  // sol_moles is copied into each lambda, because the lambdas read only the result passed to them.
  const int64_t sm = r.sol_moles;
  // Solid terms follow the liquid outlet's: the moles at sm for the flow, sm + 3 for enthalpy, sm
  // + 4 for volume and sm + 5 for the solid component's own composition equation. LIQOUT CH4 has
  // no solid terms.
  check(r, {{"LIQOUT MOLE_RATE", [sm](auto& r) { return std::vector<int64_t>{r.layout[68], r.layout[25], r.layout[87], sm}; }},
            {"LIQOUT ENTHALPY", [sm](auto& r) {
               return std::vector<int64_t>{r.layout[68], r.layout[71], r.layout[25], r.layout[28], r.layout[87], sm, sm + 3};
             }},
            {"LIQOUT MOLAR_VOLUME", [sm](auto& r) {
               return std::vector<int64_t>{r.layout[68], r.layout[72], r.layout[25], r.layout[29], r.layout[87], sm, sm + 4};
             }},
            {"LIQOUT SIO2", [sm](auto& r) {
               return std::vector<int64_t>{r.layout[68], r.layout[73] + 2, r.layout[25], r.layout[30] + 2, sm, sm + 5};
             }},
            {"LIQOUT CH4", [](auto& r) { return std::vector<int64_t>{r.layout[68], r.layout[73], r.layout[25], r.layout[30]}; }},
            {"VAPOUT MOLE_RATE", [](auto& r) { return std::vector<int64_t>{r.layout[60], r.layout[14], r.layout[87]}; }}});

  // Solids on the free-water outlet.
  c.comp_ids = {1, kSand, kWater};
  c.water_comp = 3;
  c.sol_outlet = -2;
  c.ent_sol_vap = 0;
  r = run_flash(c);
  const int64_t sm2 = r.sol_moles;
  // Solids now appear on WATOUT only. SIO2 is now the second component (offset 1) and its liquid
  // equation has no solid terms. The double space in "WATOUT  MF" is part of the equation name the
  // lookup expects.
  check(r, {{"WATOUT MOLE_RATE", [sm2](auto& r) { return std::vector<int64_t>{r.layout[76], r.layout[47], sm2}; }},
            {"WATOUT ENTHALPY", [sm2](auto& r) {
               return std::vector<int64_t>{r.layout[76], r.layout[79], r.layout[47], r.layout[50], sm2, sm2 + 3};
             }},
            {"WATOUT  MF", [](auto& r) { return std::vector<int64_t>{r.layout[81], r.layout[52]}; }},
            {"LIQOUT MOLE_RATE", [](auto& r) { return std::vector<int64_t>{r.layout[68], r.layout[25]}; }},
            {"LIQOUT SIO2", [](auto& r) { return std::vector<int64_t>{r.layout[68], r.layout[73] + 1, r.layout[25], r.layout[30] + 1}; }}});
}

// Free water: a one-component MASS_RATE, a single " MF" component equation,
// two-term ENTHALPY, and further substreams shifted by 1 - N.
TEST_F(FlashOutlets, FreeWaterOutlet) {
  // water_comp 3 points at kWater in the id list, and mass_flag 1 turns on the MASS_RATE equations
  // checked below.
  use_components();
  FlashConfig c;
  c.ncomp = {3, 2};
  c.strm_class = 2;
  c.comp_ids = {1, 2, kWater, 1, 2, 0};
  c.water_comp = 3;
  c.mass_flag = 1;
  const FlashResult r = run_flash(c);
  check(r, {{"WATOUT MASS_RATE", [](auto& r) { return std::vector<int64_t>{r.layout[74], r.layout[76], r.layout[81]}; }},
            {"WATOUT ENTHALPY", [](auto& r) { return std::vector<int64_t>{r.layout[79], r.layout[50]}; }},
            {"WATOUT  MF", [](auto& r) { return std::vector<int64_t>{r.layout[81], r.layout[52]}; }},
            {"WATOUT CISOLID_MOLE_RATE", [](auto& r) { return std::vector<int64_t>{r.layout[76] + 7, r.layout[47] + 7}; }}});
  // The second non-zero of the water outlet's MASS_RATE carries a2 of -1, while the vapour
  // outlet's carries 0.
  EXPECT_EQ(r.nz_of(r.eqn("WATOUT MASS_RATE"))[1].a2, -1);
  EXPECT_EQ(r.nz_of(r.eqn("VAPOUT MASS_RATE"))[1].a2, 0);
  EXPECT_EQ(r.var_names[r.layout[76] + 7], "WATOUT_CISOLID_MOLES");
  EXPECT_EQ(r.var_names[r.layout[47] + 7], "WAT_CISOLID_MOLES");
  EXPECT_EQ(r.var_names[r.layout[81]], "WATOUT_H2O");
}

// A negative equation counter: the outlets are named, nothing else is.
TEST_F(FlashOutlets, NegativeEquationCounterNamesOnly) {
  FlashConfig c;
  c.ncomp = {3, 2};
  c.strm_class = 2;
  c.mass_flag = 1;
  // Starting the equation counter at -1 is expected to leave it at -1 with no non-zeroes, while
  // variable names are still written for the outlets and the phase substreams.
  c.neqn_start = -1;
  const FlashResult r = run_flash(c);
  EXPECT_TRUE(r.check_ok) << r.messages;
  EXPECT_EQ(r.neqn, -1);
  EXPECT_EQ(r.nnz, 0);
  EXPECT_TRUE(r.nz.empty());
  EXPECT_NE(r.var("VAPOUT_CISOLID_MASS"), 0);
  EXPECT_NE(r.var("LIQOUT_MOLES"), 0);
  EXPECT_NE(r.var("VAP_CISOLID_MOLES"), 0);
}

// Salts left in the chemistry table by an earlier flash do not reach a flash
// without chemistry.
TEST_F(FlashOutlets, StaleSaltsAreNotWritten) {
  use_components();
  // Plants a leftover entry in the global chemistry table. The run must leave it at 0, and the
  // equations must show only the solid terms, with no salt variables.
  CHEMISTRY_IDX[5] = 2;
  FlashConfig c;
  c.comp_ids = {1, 2, kSand};
  c.solid_ids = {kSand};
  c.sol_outlet = 1;
  c.ent_sol_vap = 1;
  const FlashResult r = run_flash(c);
  const int64_t sm = r.sol_moles;
  check(r, {{"LIQOUT MOLE_RATE", [sm](auto& r) { return std::vector<int64_t>{r.layout[68], r.layout[25], r.layout[87], sm}; }},
            {"VAPOUT MOLE_RATE", [](auto& r) { return std::vector<int64_t>{r.layout[60], r.layout[14], r.layout[87]}; }}});
  EXPECT_EQ(CHEMISTRY_IDX[5], 0);
}

}  // namespace
}  // namespace kest::test

#include <gtest/gtest.h>

#include "flash_fixture.h"

namespace kest::test {
namespace {

class ClosedFlash : public FlashTest {};

// A vapour-liquid flash with MASS and VOLUME: after the flash's 4N + 13 named
// equations come VAP MASS, VAP VOLUME, LIQ MASS and LIQ VOLUME, each with its
// variable at the layout's flow-basis word.
TEST_F(ClosedFlash, FlowBasesFollowTheNamedFlashEquations) {
  FlashConfig c;
  c.vap_name = "VAP";
  c.liq_name = "LIQ";
  c.mass_flag = c.vol_flag = 1;
  c.thermo.assign(100, 0);
  c.thermo[12] = 1;
  c.thermo[13] = 3;
  c.h_eqn = true;
  const FlashResult r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  const int64_t first = r.own_eqns + 4 * 3 + 13 + 1;
  EXPECT_EQ(r.eqn_names[first - 1], "FL Vapor Liquid equilibrium");
  EXPECT_EQ(r.eqn_names[first], "VAP MASS");
  EXPECT_EQ(r.eqn_names[first + 1], "VAP VOLUME");
  EXPECT_EQ(r.eqn_names[first + 2], "LIQ MASS");
  EXPECT_EQ(r.eqn_names[first + 3], "LIQ VOLUME");
  EXPECT_EQ(r.neqn, first + 3);
  EXPECT_EQ(r.var_names[r.layout[12]], "VAP MASS");
  EXPECT_EQ(r.var_names[r.layout[13]], "VAP VOLUME");
  EXPECT_EQ(r.var_names[r.layout[23]], "LIQ MASS");
  EXPECT_EQ(r.var_names[r.layout[24]], "LIQ VOLUME");
  EXPECT_EQ(r.types[r.layout[12]], 10);
  EXPECT_EQ(r.types[r.layout[24]], 12);
  EXPECT_EQ(r.spec[r.layout[13]], 'B');
  // MASS (0,-1,1,0), then mole flow and components (0,0,1,0).
  const std::vector<NonZero> mass = r.nz_of(first);
  ASSERT_EQ(mass.size(), 5u);
  EXPECT_EQ(mass[0].var, r.layout[12]);
  EXPECT_EQ(mass[0].a2, -1);
  EXPECT_EQ(mass[1].var, r.layout[14]);
  EXPECT_EQ(mass[1].a2, 0);
  EXPECT_EQ(r.vars_of(first + 1), (std::vector<int64_t>{r.layout[13], r.layout[14], r.layout[18]}));
  // The host's flash submodel was handed the caller's counter at its entry
  // value and the thermodynamic range as set.
  const auto calls = kesthost::submodel_log();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().routine, "SARQ_FLASHAS");
  EXPECT_EQ(calls.back().neqn_in, r.own_eqns);
  EXPECT_EQ(calls.back().thermo13, 1);
  EXPECT_EQ(calls.back().thermo14, 3);
}

// The components of the MASS balances: vapour 1..min(N, word 14), liquid
// max(1, word 13)..N, each empty when its bounds cross.
TEST_F(ClosedFlash, MassBalancesTakeTheThermodynamicRange) {
  struct Case {
    int64_t w13, w14;
    std::vector<int64_t> vapour, liquid;  // component numbers
  };
  const Case cases[] = {{-1, -1, {}, {1, 2, 3}},     {1, 3, {1, 2, 3}, {1, 2, 3}},
                        {2, 2, {1, 2}, {2, 3}},      {4, 0, {}, {}},
                        {0, 5, {1, 2, 3}, {1, 2, 3}}};
  for (const Case& k : cases) {
    FlashConfig c;
    c.mass_flag = 1;
    c.thermo.assign(100, 0);
    c.thermo[12] = k.w13;
    c.thermo[13] = k.w14;
    const FlashResult r = run_flash(c);
    SCOPED_TRACE(::testing::Message() << k.w13 << "/" << k.w14);
    ASSERT_TRUE(r.check_ok) << r.messages;
    std::vector<int64_t> vap = {r.layout[12], r.layout[14]}, liq = {r.layout[23], r.layout[25]};
    for (int64_t m : k.vapour) vap.push_back(r.layout[19] + m - 1);
    for (int64_t m : k.liquid) liq.push_back(r.layout[30] + m - 1);
    EXPECT_EQ(r.vars_of(r.eqn("VAPOUT MASS")), vap);
    EXPECT_EQ(r.vars_of(r.eqn("LIQOUT MASS")), liq);
  }
}

// Option word 7 = 1 makes the Murphree efficiency a parameter; 2 lays none
// out. Without MASS the volume switch adds nothing.
TEST_F(ClosedFlash, MurphreeAndFlowBasisSwitches) {
  FlashConfig c;
  c.options[6] = 1;
  FlashResult r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  ASSERT_NE(r.layout[8], 0);
  EXPECT_EQ(r.spec[r.layout[8]], 'N');
  EXPECT_EQ(r.spec[r.layout[5]], 'B');
  const int64_t with_murphree = r.nvar;

  c.options[6] = 2;
  r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  EXPECT_EQ(r.layout[8], 0);
  EXPECT_EQ(r.nvar, with_murphree - 1);

  c.options[6] = 0;
  c.vol_flag = 1;
  r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  EXPECT_EQ(r.neqn, 4 * 3 + 13);
  for (const std::string& n : r.var_names) EXPECT_EQ(n.find("MASS"), std::string::npos) << n;
  for (const std::string& n : r.var_names) EXPECT_EQ(n.find("VOLUME"), std::string::npos) << n;
}

// Free water: its MASS balance takes the water variable alone; a second
// liquid without free water gets no MASS of its own.
TEST_F(ClosedFlash, WaterMassBalanceAndSecondLiquid) {
  FlashConfig c;
  use_components();
  c.comp_ids = {1, 2, kWater};
  c.water_comp = 3;
  c.mass_flag = 1;
  c.wat_name = "WAT";
  FlashResult r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  EXPECT_EQ(r.var_names[r.layout[45]], "WAT MASS");
  EXPECT_EQ(r.vars_of(r.eqn("WAT MASS")),
            (std::vector<int64_t>{r.layout[45], r.layout[47], r.layout[52]}));

  c.water_comp = 0;
  c.phase = -2;
  r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  EXPECT_EQ(r.neqn, 4 * 3 + 13 + 2);
  EXPECT_EQ(r.eqn_names[r.neqn], "LIQOUT MASS");
}

// Three phases without free water: the host gives the second liquid a block
// of every component in the third slot. The closed formulation has no
// equations for it, but its variables carry names, types, letters and the
// phase's port like the other phases' (the third port), so that the port's
// component list can be made; the counts stay those the host sized.
TEST_F(ClosedFlash, SecondLiquidBlockOfAThreePhaseFlashIsNamed) {
  for (int64_t mass : {0, 1}) {
    SCOPED_TRACE(mass);
    FlashConfig c;
    c.phase = 3;
    c.mass_flag = mass;
    c.wat_name = "LIQ2";
    c.port_count = 0;
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    EXPECT_EQ(r.nvar, r.sized_vars);
    EXPECT_EQ(r.neqn, r.sized_eqns);
    EXPECT_EQ(r.neqn, 4 * 3 + 13 + 2 * mass);
    const int64_t first = r.layout[45];
    ASSERT_GT(first, 0);
    if (mass == 1) {
      EXPECT_EQ(r.var_names[first], "LIQ2_MASS");
      EXPECT_EQ(r.types[first], 10);
      EXPECT_EQ(r.ports[first], 0);
    }
    const char* quantities[] = {"LIQ2_MOLES", "LIQ2_TEMP", "LIQ2_PRES", "LIQ2_ENTH", "LIQ2_MVOL"};
    const int64_t types[] = {11, 22, 20, 39, 43};
    for (int k = 0; k < 5; ++k) {
      const int64_t v = r.layout[47 + k];
      EXPECT_EQ(r.var_names[v], quantities[k]);
      EXPECT_EQ(r.types[v], types[k]);
      EXPECT_EQ(r.spec[v], 'B');
      EXPECT_EQ(r.ports[v], 3);
    }
    // The components as the first liquid's, under the second liquid's name.
    for (int64_t k = 0; k < 3; ++k) {
      const int64_t v = r.layout[52] + k;
      const std::string liquid = r.var_names[r.layout[30] + k];
      ASSERT_EQ(liquid.rfind("LIQOUT_", 0), 0u) << liquid;
      EXPECT_EQ(r.var_names[v], "LIQ2_" + liquid.substr(7));
      EXPECT_EQ(r.types[v], 85);
      EXPECT_EQ(r.ports[v], 3);
    }
    EXPECT_EQ(r.nvar, r.layout[52] + 2);
    for (const std::string& e : r.eqn_names) EXPECT_EQ(e.find("LIQ2"), std::string::npos) << e;
  }
}

}  // namespace
}  // namespace kest::test

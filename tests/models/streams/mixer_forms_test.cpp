// Every form of the host-code creation: the reference host's sizing and the
// builder agree (a block is made, no sparsity box), and the names, letters
// and port codes are those of the form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "support/mixer_block.h"

namespace {

namespace rec = kest::rec;
using kesttest::BlockView;
using kesttest::comp_id;
using kesttest::MixerArgs;

int64_t err_unit() { return SARQ_INT("err", 3); }

class MixerForms : public kesttest::MixerHostTest {
 protected:
  // The block of the form; fails the test with the host's output when the
  // sizing and the builder disagree.
  static int64_t make(MixerArgs& a) {
    kesthost::units_clear();
    const int64_t b = a.create();
    const std::string err = kesthost::unit_text(err_unit());
    EXPECT_EQ(err.find("Sparsity generated does not match"), std::string::npos) << err;
    EXPECT_NE(b, 0) << kesthost::history_text() << err;
    return b;
  }
};

std::string names_of(const BlockView& v) {
  std::string s;
  for (int64_t j = 1; j <= rec::word(v.block, rec::kNumVars); ++j) s += v.var_name(j) + "|";
  return s;
}

struct VarCheck {
  std::string name;
  int64_t port;
  char spec = 0;      // 0: not checked
  int64_t type = -1;  // -1: not checked
};

struct Form {
  const char* what;
  std::function<void(MixerArgs&)> set;
  std::vector<VarCheck> vars;
  std::vector<std::string> eqns;
  std::vector<std::string> absent;  // neither a variable nor an equation
};

void given(MixerArgs& a, int64_t word31) {
  a.option(31) = word31;
  a.inlet_names = {"FEEDA", "FEEDB"};
  a.outlet_name = "OUT";
  a.phase_names = {"GAS", "", ""};
  a.heat_names = {"STEAM", "FUEL"};
  a.outlet_heat_name = "COND";
}

TEST_F(MixerForms, EveryBaseCreateFormIsSizedAsBuiltAndNamed) {
  const Form forms[] = {
      {"plain", [](MixerArgs&) {},
       {{"Heat loss", -211, 'N', 13}, {"Strm_1_DP", 0, 'N', 75}, {"Strm_2_DP", 0, 'B', 75},
        {"Strm_2_MOLES", 102, 'N'}, {"Prod_MASS", 0, 'B'}, {"Prod_MOLES", -103, 'B'},
        {"Prod_C3H8", -103, 'B'}},
       {"Prod_MASS_RATE", "Prod_MOLE_RATE", "Strm 1 PRESSURE", "Strm 2 PRESSURE"},
       {"Min Inlet Pres", "PDrop", "Heat Duty", "Pressure balance"}},
      {"gain", [](MixerArgs& a) { a.sign = 1; }, {{"Heat gain", 211, 'N', 13}}, {}, {"Heat loss"}},
      {"sign 0", [](MixerArgs& a) { a.sign = 0; }, {{"Heat gain", 211}}, {}, {"Heat loss"}},
      {"option 30 alone", [](MixerArgs& a) { a.option(30) = 1; },
       {{"Min Inlet Pres", 0, 'N', 20}, {"PDrop", 0, 'N', 75}, {"Heat Duty", -211, 'N', 13}},
       {"Minimum Inlet Pressure", "Pressure balance", "Strm 1 PRESSURE", "Strm 2 PRESSURE"},
       {"Heat stream balance", "Net Duty", "OUTLET HEAT", "Heat loss"}},
      {"option 30, two heat streams",
       [](MixerArgs& a) {
         a.option(30) = 1;
         a.option(11) = 2;
       },
       {{"Heat_1", 212, 'N', 13}, {"Heat_2", 213, 'N', 13}, {"Heat Duty", -11, 'N', 13}},
       {"Heat stream balance"},
       {"Net Duty", "OUTLET HEAT"}},
      {"option 30, outlet heat",
       [](MixerArgs& a) {
         a.option(30) = 1;
         a.option(12) = 1;
       },
       {{"OUTLET HEAT", -212, 'N', 13}, {"Heat Duty", -11, 'N', 13}},
       {"Heat stream balance"},
       {"Net Duty", "Heat_1"}},
      {"option 30, both, gain",
       [](MixerArgs& a) {
         a.option(30) = 1;
         a.option(11) = 2;
         a.option(12) = 1;
         a.sign = 1;
       },
       {{"Heat_1", 212}, {"Heat_2", 213}, {"OUTLET HEAT", -214}, {"Heat Duty", 11},
        {"Net Duty", 0, 'N', 13}},
       {"Heat stream balance", "Net Duty"},
       {}},
      // Heat streams and an outlet heat without option word 30: their
      // positions and the net duty exist, unnamed and in no equation but
      // the net duty's name.
      {"options 11 and 12 without 30",
       [](MixerArgs& a) {
         a.option(11) = 2;
         a.option(12) = 1;
       },
       {{"Heat loss", -211, 'N', 13}, {"Net Duty", 0, 'N', 13}},
       {"Enthalpy balance"},
       {"Heat stream balance", "Heat_1", "OUTLET HEAT", "Heat Duty"}},
      {"option 52", [](MixerArgs& a) { a.option(52) = 1; },
       {{"Strm_1_DP", 0, 'N'}, {"Strm_2_DP", 0, 'N'}, {"Heat loss", -211}},
       {"Strm 2 PRESSURE"},
       {"Strm 1 PRESSURE", "PDrop", "Min Inlet Pres", "Pressure balance",
        "Minimum Inlet Pressure"}},
      {"options 52 and 30",
       [](MixerArgs& a) {
         a.option(52) = 1;
         a.option(30) = 1;
       },
       {{"PDrop", 0, 'N', 75}, {"Strm_2_DP", 0, 'N'}},
       {"Pressure balance", "Strm 2 PRESSURE"},
       {"Min Inlet Pres", "Minimum Inlet Pressure", "Strm 1 PRESSURE"}},
      {"options 52 and 30, one inlet",
       [](MixerArgs& a) {
         a.option(52) = 1;
         a.option(30) = 1;
         a.inlets = 1;
         a.lists({{comp_id("METHANE")}}, {comp_id("METHANE")});
       },
       {{"PDrop", 0, 'N', 75}},
       {"Pressure balance"},
       {"Min Inlet Pres", "Strm 1 PRESSURE"}},
      {"option 30 alone, one inlet",
       [](MixerArgs& a) {
         a.option(30) = 1;
         a.inlets = 1;
         a.lists({{comp_id("METHANE")}}, {comp_id("METHANE")});
       },
       {{"Heat Duty", -211}},
       {"Strm 1 PRESSURE"},
       {"Min Inlet Pres", "PDrop", "Minimum Inlet Pressure", "Pressure balance"}},
      {"given names (31 = 1)",
       [](MixerArgs& a) {
         given(a, 1);
         a.option(30) = 1;
         a.option(11) = 1;
         a.option(12) = 1;
       },
       {{"FEEDA_PDROP", 0, 'N', 75}, {"FEEDB_PDROP", 0, 'B', 75}, {"FEEDB_MOLES", 102},
        {"OUT_MOLES", -103, 'B'}, {"STEAM_Heat", 212, 'N', 13}, {"COND Heat", -213, 'N', 13}},
       {"OUT_MASS_RATE", "FEEDA PRESSURE", "FEEDB PRESSURE"},
       {"Prod_MOLES", "Strm 1 PRESSURE", "Strm_1_DP", "OUTLET HEAT"}},
      // Flash variables are named in upper case with bars; their equations
      // keep the phase-stream names as given or formed.
      {"given names (31 = 1), flash",
       [](MixerArgs& a) {
         given(a, 1);
         a.phase = 0;
       },
       {{"OUT_MOLES", -103}, {"GAS_MOLES", -104}, {"OUT_LIQ_MOLES", -105}},
       {"GAS MOLE_RATE", "GAS MASS", "OUT Liq MOLE_RATE"},
       {"VAP_MOLES", "LIQ_MOLES"}},
      {"given names (31 = 2), flash",
       [](MixerArgs& a) {
         given(a, 2);
         a.phase = 0;
       },
       {{"FEEDA_PDROP", 0, 'N'}, {"Prod_MOLES", -103}, {"VAP_MOLES", -104},
        {"LIQ_MOLES", -105}},
       {"Prod_MASS_RATE", "FEEDA PRESSURE", "Vap MOLE_RATE"},
       {"OUT_MOLES", "GAS_MOLES", "Strm_1_DP"}},
      {"given names (31 = 2), heat streams",
       [](MixerArgs& a) {
         given(a, 2);
         a.option(30) = 1;
         a.option(11) = 2;
         a.option(12) = 1;
       },
       {{"STEAM_Heat", 212}, {"FUEL_Heat", 213}, {"COND Heat", -214}, {"Prod_MOLES", -103}},
       {"FEEDB PRESSURE"},
       {"Heat_1", "OUTLET HEAT"}},
      {"heat mixer, given names",
       [](MixerArgs& a) {
         a.strm_class = 1;
         a.option(31) = 1;
         a.heat_names = {"H1", "H2"};
         a.outlet_heat_name = "HOUT";
       },
       {{"H1 Heat", 201, 'N', 13}, {"H2 Heat", 202, 'N', 13}, {"HOUT Heat", -203, 'B', 13}},
       {"Heat Summation"},
       {"Heat 1"}},
      {"work mixer", [](MixerArgs& a) { a.strm_class = 2; },
       {{"Work 1", 201, 'N', 19}, {"Work 2", 202, 'N', 19}, {"Outlet Work", -203, 'B', 19}},
       {"Work Summation"},
       {"Heat Summation"}},
      {"one inlet, flash",
       [](MixerArgs& a) {
         a.inlets = 1;
         a.phase = 0;
         a.lists({{comp_id("METHANE"), comp_id("PROPANE")}},
                 {comp_id("METHANE"), comp_id("PROPANE")});
       },
       {{"Strm_1_DP", 0, 'N'}, {"Heat loss", -211}, {"Prod_MOLES", -102}},
       {"Strm 1 PRESSURE", "Prod_ENTHALPY"},
       {"Strm 2 PRESSURE"}},
      {"option 10", [](MixerArgs& a) { a.option(10) = 1; }, {}, {"Prod_STDVOL"},
       {"Prod_VOLUME_RATE"}},
      {"volume units", [](MixerArgs& a) { a.volume_unit = kesthost::unit_code("CFM"); }, {},
       {"Prod_VOLUME_RATE"}, {"Prod_STDVOL"}},
      {"volume units, option 10, flash",
       [](MixerArgs& a) {
         a.volume_unit = kesthost::unit_code("CFM");
         a.option(10) = 1;
         a.phase = 0;
       },
       {{"Prod_MOLES", -103}},
       {"Prod_VOLUME_RATE", "Prod_STDVOL"},
       {}},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.what);
    MixerArgs a = two_inlets();
    f.set(a);
    const int64_t b = make(a);
    if (b == 0) continue;
    const BlockView v{b};
    for (const VarCheck& c : f.vars) {
      const int64_t j = v.var(c.name);
      EXPECT_NE(j, 0) << c.name << "\n" << names_of(v);
      if (j == 0) continue;
      EXPECT_EQ(v.port(j), c.port) << c.name;
      if (c.spec) {
        EXPECT_EQ(v.spec(j), c.spec) << c.name;
      }
      if (c.type >= 0) {
        EXPECT_EQ(v.type(j), c.type) << c.name;
      }
    }
    for (const std::string& e : f.eqns) EXPECT_NE(v.eqn(e), 0) << e;
    for (const std::string& n : f.absent) {
      EXPECT_EQ(v.var(n), 0) << n;
      EXPECT_EQ(v.eqn(n), 0) << n;
    }
    kesttest::destroy_block(b);
    EXPECT_EQ(kesthost::store_live_total(), live_);
  }
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

// Ten inlets and every outlet phase code, with and without free water: the
// heat port follows the outlet's phase count, and the phase streams their
// code.
TEST_F(MixerForms, PhaseCodesWithAndWithoutFreeWater) {
  const int64_t c1 = comp_id("METHANE"), w = comp_id("WATER"), c3 = comp_id("PROPANE");
  for (int64_t word31 : {0, 1})
    for (int64_t phase : {1, -1, 0, -2, 3})
      for (int64_t water : {0, 2}) {
        SCOPED_TRACE("phase " + std::to_string(phase) + " water " + std::to_string(water) +
                     " names " + std::to_string(word31));
        MixerArgs a;
        a.inlets = 10;
        a.phase = phase;
        a.free_water = water;  // water's position in the outlet list
        a.lists(std::vector<std::vector<int64_t>>(10, {c1, w}), {c1, w, c3});
        if (word31 == 1) {
          a.option(31) = 1;
          for (int k = 1; k <= 10; ++k) a.inlet_names.push_back("F" + std::to_string(k));
        }
        const int64_t b = make(a);
        if (b == 0) continue;
        const BlockView v{b};
        const int64_t h = std::max<int64_t>(11, 10 + 2 + SARQ_NPHASE(phase, water));
        EXPECT_EQ(v.port(v.var("Heat loss")), -(200 + h));
        EXPECT_NE(v.eqn(word31 ? "F10 PRESSURE" : "Strm10 PRESSURE"), 0);
        EXPECT_NE(v.var(word31 ? "F10_PDROP" : "Strm_10_DP"), 0);
        bool liq1 = false;
        for (int64_t j = 1; j <= rec::word(b, rec::kNumVars); ++j)
          liq1 = liq1 || upper(v.var_name(j)).find("LIQ1") != std::string::npos;
        // Generated names take Liq1/Liq2 only for two liquids; formed ones
        // also for three phases.
        EXPECT_EQ(liq1, phase == -2 || (phase == 3 && word31 == 1));
        kesttest::destroy_block(b);
      }
}

// Pressure equations carry the inlet number in two columns, and the whole
// number from 100 on.
TEST_F(MixerForms, PressureEquationNamesUpToOneHundredInlets) {
  MixerArgs a;
  a.inlets = 100;
  a.lists(std::vector<std::vector<int64_t>>(100, {comp_id("METHANE")}), {comp_id("METHANE")});
  const int64_t b = make(a);
  ASSERT_NE(b, 0);
  const BlockView v{b};
  for (const char* e : {"Strm 1 PRESSURE", "Strm 9 PRESSURE", "Strm10 PRESSURE",
                        "Strm99 PRESSURE", "Strm100 PRESSURE"})
    EXPECT_NE(v.eqn(e), 0) << e;
  EXPECT_NE(v.var("Strm_100_DP"), 0);
  EXPECT_EQ(v.spec(v.var("Strm_100_DP")), 'B');
  EXPECT_EQ(v.port(v.var("Strm_100_MOLES")), 100 + 100);
  EXPECT_EQ(v.port(v.var("Prod_MOLES")), -(100 + 101));
  // H = max(11, N + 2 + one phase).
  EXPECT_EQ(v.port(v.var("Heat loss")), -(200 + 103));
  kesttest::destroy_block(b);
}

// A sizing that is one off, on the host-code route: the box, the listing,
// no block and nothing left in the store.
TEST_F(MixerForms, SizingOneOffLeavesNoBlock) {
  const std::function<void(MixerArgs&)> forms[] = {
      [](MixerArgs&) {},
      [](MixerArgs& a) { a.phase = 0; },
      [](MixerArgs& a) {
        a.option(30) = 1;
        a.option(11) = 2;
        a.option(12) = 1;
      },
      [](MixerArgs& a) { a.strm_class = 1; },
  };
  int i = 0;
  for (const auto& set : forms) {
    for (int64_t delta : {-1, 1}) {
      SCOPED_TRACE(std::to_string(i) + " " + std::to_string(delta));
      MixerArgs a = two_inlets();
      set(a);
      kesthost::units_clear();
      kesthost::mixer_nmz_offset(delta);
      EXPECT_EQ(a.create(), 0);
      kesthost::mixer_nmz_offset(0);
      const std::string err = kesthost::unit_text(err_unit());
      EXPECT_EQ(err.rfind("+---------------------- ERROR ---------------------+"),
                err.find("+---------------------- ERROR ---------------------+"));
      EXPECT_NE(err.find("  Sparsity generated does not match the calculated  "),
                std::string::npos);
      EXPECT_NE(err.find("NON-ZEROES"), std::string::npos);
      EXPECT_EQ(kesthost::store_live_total(), live_);
      EXPECT_EQ(kesthost::blocks_live(), blocks_);
    }
    ++i;
  }
}

}  // namespace

namespace {

// Host code may hand over an inlet without components: its block keeps the
// size the layout gives it (so later inlets and its own pressure equation
// sit where they are sized), but it has no port and no flow terms.
TEST_F(MixerForms, InletWithoutComponents) {
  MixerArgs a;
  a.inlets = 3;
  a.lists({{comp_id("METHANE")}, {}, {comp_id("ETHANE")}}, {comp_id("METHANE"), comp_id("ETHANE")});
  const int64_t b = make(a);
  ASSERT_NE(b, 0);
  const BlockView v{b};
  // Inlet 1: 1 + 6 variables; inlet 2: 0 + 6; inlet 3 from variable 14.
  EXPECT_EQ(v.var("Strm_1_DP"), 7);
  EXPECT_EQ(v.var("Strm_2_DP"), 13);
  EXPECT_EQ(v.var("Strm_3_MOLES"), 14) << names_of(v);
  EXPECT_EQ(v.port(14), 103);
  EXPECT_EQ(v.port(1), 101);
  for (int64_t j = 8; j <= 13; ++j) EXPECT_EQ(v.port(j), 0) << j;
  EXPECT_EQ(v.port(v.var("Prod_MOLES")), -104);
  EXPECT_EQ(v.spec(13), 'B');
  // Inlet k's pressure equation: its pressure (third of its block), its
  // pressure drop and the mixed pressure.
  const std::vector<int64_t> p3 = v.nz_of(v.eqn("Strm 3 PRESSURE"));
  EXPECT_NE(std::find(p3.begin(), p3.end(), v.var("Strm_3_PRES")), p3.end());
  EXPECT_NE(std::find(p3.begin(), p3.end(), v.var("Strm_3_DP")), p3.end());
  const std::vector<int64_t> p2 = v.nz_of(v.eqn("Strm 2 PRESSURE"));
  EXPECT_NE(std::find(p2.begin(), p2.end(), 10), p2.end());
  EXPECT_NE(std::find(p2.begin(), p2.end(), 13), p2.end());
  const std::vector<int64_t> moles = v.nz_of(v.eqn("Prod_MOLE_RATE"));
  EXPECT_EQ(std::count(moles.begin(), moles.end(), 8), 0);
  kesthost::Flowsheet fs;
  fs.add(b);
  fs.set_id(b, "M1");
  EXPECT_EQ(fs.place(), 0) << kesthost::history_text();
  // The vapour outlet's properties need a positive temperature and pressure.
  fs.preset_values(1.0);
  EXPECT_EQ(fs.request(kesthost::Step::Initialize, b), 0);
  EXPECT_EQ(fs.request(kesthost::Step::Res, b), 0);
  fs.destroy_blocks();
}

}  // namespace

namespace {

// Debug word 55 asks for the full pattern on every variant; one entry short
// of it, nothing is written and the block is refused. Debug word 62 lists a
// good structure and still makes the block.
TEST_F(MixerForms, DebugWordsOnTheHostCodeRoute) {
  const std::function<void(MixerArgs&)> forms[] = {
      [](MixerArgs&) {},
      [](MixerArgs& a) { a.phase = 0; },
      [](MixerArgs& a) { a.strm_class = 1; },
  };
  struct Restore {
    ~Restore() {
      DMS_DBGOUT[55] = 0;
      DMS_DBGOUT[62] = 0;
    }
  } restore;
  for (const auto& set : forms) {
    for (int64_t delta : {0, -1}) {
      MixerArgs a = two_inlets();
      set(a);
      kesthost::units_clear();
      DMS_DBGOUT[55] = 1;
      kesthost::mixer_nmz_offset(delta);
      const int64_t b = a.create();
      DMS_DBGOUT[55] = 0;
      kesthost::mixer_nmz_offset(0);
      const std::string err = kesthost::unit_text(err_unit());
      if (delta == 0) {
        ASSERT_NE(b, 0) << err;
        const int64_t nv = rec::word(b, rec::kNumVars), ne = rec::word(b, rec::kNumEqns);
        EXPECT_EQ(rec::word(b, rec::kNumNz), nv * ne);
        EXPECT_EQ(BlockView{b}.nz_of(ne).size(), static_cast<std::size_t>(nv));
        kesttest::destroy_block(b);
      } else {
        EXPECT_EQ(b, 0);
        EXPECT_NE(err.find("  Sparsity generated does not match the calculated  "),
                  std::string::npos);
      }
      EXPECT_EQ(kesthost::store_live_total(), live_);
    }
    MixerArgs a = two_inlets();
    set(a);
    kesthost::units_clear();
    DMS_DBGOUT[62] = 1;
    const int64_t b = a.create();
    DMS_DBGOUT[62] = 0;
    ASSERT_NE(b, 0);
    const std::string err = kesthost::unit_text(err_unit());
    EXPECT_NE(err.find("NON-ZEROES"), std::string::npos);
    EXPECT_EQ(err.find("ERROR"), std::string::npos);
    kesttest::destroy_block(b);
  }
}

}  // namespace

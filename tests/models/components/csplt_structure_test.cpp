// The component splitter's structure against the host's sizing: a table of
// configurations that must build without a sparsity box, the example counts
// of the simplest case, letters, names, port codes and the layout the initial
// values are written for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "csplt_fixture.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "support/destroy_block.h"

namespace {

namespace rec = kest::rec;
using cspltest::Config;

class CspltStructure : public cspltest::CspltTest {};

std::string var_name(int64_t b, int64_t k) {
  return kest::text::str(rec::carray(b, rec::kVarNames) + 65 * (k - 1), 65);
}
std::string eqn_name(int64_t b, int64_t k) {
  return kest::text::str(rec::carray(b, rec::kEqnNames) + 65 * (k - 1), 65);
}
char letter(int64_t b, int64_t k) { return rec::carray(b, rec::kSpec)[k - 1]; }
int64_t port(int64_t b, int64_t k) { return rec::iarray(b, rec::kPort)[k - 1]; }
int64_t nvar(int64_t b) { return rec::word(b, rec::kNumVars); }

const std::vector<std::string> kThree = {"PROPANE", "NBUTANE", "NPENTANE"};

Config two_outlets(std::vector<int64_t> phase = {1, 1}) {
  Config c;
  c.feed = kThree;
  c.outlets = {kThree, kThree};
  c.phase = std::move(phase);
  return c;
}

struct Case {
  const char* what;
  Config config;
};

std::vector<Case> cases() {
  std::vector<Case> t;
  {
    Config c;
    c.feed = kThree;
    c.outlets = {kThree};
    t.push_back({"one outlet", c});
  }
  t.push_back({"two outlets", two_outlets()});
  {
    Config c;
    c.feed = {"METHANE", "ETHANE", "PROPANE", "NBUTANE"};
    c.outlets = {{"METHANE", "ETHANE"}, {"ETHANE", "PROPANE"}, {"PROPANE", "NBUTANE", "ETHANE"}};
    c.phase = {1, -1, 1};
    t.push_back({"three outlets, own lists out of feed order", c});
  }
  {
    Config c = two_outlets();
    c.volume_unit = 1;
    t.push_back({"volume unit", c});
  }
  for (int64_t ph : {-1, 0, -2, 3, -3}) {
    Config c = two_outlets({ph, 1});
    c.volume_unit = ph == 0 ? 1 : 0;
    t.push_back({"phase", c});
  }
  {
    Config c = two_outlets({0, 0});
    c.options[6] = 1;
    t.push_back({"option word 7", c});
  }
  {
    Config c;
    c.feed = {"METHANE", "WATER", "PROPANE"};
    c.outlets = {{"METHANE", "WATER", "PROPANE"}, {"METHANE", "PROPANE"}};
    c.phase = {0, 1};
    c.free_water = {2, 0};
    t.push_back({"free water", c});
  }
  {
    Config c = two_outlets();
    c.options[29] = 1;
    c.options[10] = 2;
    c.options[11] = 1;
    t.push_back({"heat streams", c});
    c.options[29] = 0;
    t.push_back({"net duty without option word 30", c});
  }
  {
    Config c = two_outlets({1, 1});
    c.outlets.push_back(kThree);
    c.phase.push_back(-1);
    c.options[52] = 1;
    t.push_back({"one outlet temperature", c});
  }
  {
    Config c = two_outlets();
    c.has_flow = {1, 0};
    c.flow_basis = {{0, 1, 2}};
    c.has_mass = {0, 1};
    c.mass_frac = {{}, {1, 0, 1}};
    t.push_back({"fixed flows and mass fractions", c});
  }
  for (int64_t code : {2, 3}) {
    Config c = two_outlets();
    c.has_ss = {1, 0};
    c.ss_spec = {{code}};
    t.push_back({"fixed substream flows", c});
  }
  {
    Config c = two_outlets();
    c.inlets = {kThree};
    t.push_back({"mixer of one feed", c});
    c.inlets = {{"PROPANE"}, {"NBUTANE", "NPENTANE"}, kThree};
    t.push_back({"mixer of three feeds", c});
  }
  {
    Config c = two_outlets();
    c.feed2 = {"ETHANE", "METHANE"};
    c.outlets2 = {{"ETHANE", "METHANE"}, {"METHANE"}};
    t.push_back({"two substreams", c});
  }
  return t;
}

// Every configuration builds as sized: a block, no box, every variable named.
TEST_F(CspltStructure, BuilderAgreesWithSizing) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    kesthost::config_err_clear();
    const int64_t b = create_export(c.config);
    ASSERT_NE(b, 0) << err();
    EXPECT_EQ(err().find("Sparsity"), std::string::npos);
    for (int64_t k = 1; k <= nvar(b); ++k) EXPECT_NE(var_name(b, k), "") << "variable " << k;
    for (int64_t e = 1; e <= rec::word(b, rec::kNumEqns); ++e)
      EXPECT_NE(eqn_name(b, e), "") << "equation " << e;
    kesttest::destroy_block(b);
  }
}

// Three components to two outlets listing all: 37 variables, 22 equations,
// 105 non-zeroes; the 15 fixed variables are the feed's 8, the four changes
// and outlet 1's three splits; three summations of both outlets' splits.
TEST_F(CspltStructure, SimplestCaseCounts) {
  const int64_t b = create_export(two_outlets());
  ASSERT_NE(b, 0) << err();
  EXPECT_EQ(nvar(b), 37);
  EXPECT_EQ(rec::word(b, rec::kNumEqns), 22);
  EXPECT_EQ(rec::word(b, rec::kNumNz), 105);
  std::vector<std::string> fixed;
  for (int64_t k = 1; k <= 37; ++k)
    if (letter(b, k) == 'N') fixed.push_back(var_name(b, k));
  ASSERT_EQ(fixed.size(), 15u);
  EXPECT_EQ(fixed[0], "Inlet_MOLES");
  EXPECT_EQ(std::count_if(fixed.begin(), fixed.end(),
                          [](const std::string& n) { return n.rfind("Strm 2 SPLIT_", 0) == 0; }),
            3);
  EXPECT_EQ(std::count_if(fixed.begin(), fixed.end(),
                          [](const std::string& n) { return n.rfind("Strm 3 SPLIT_", 0) == 0; }),
            0);
  int summations = 0;
  const int64_t* eq = rec::iarray(b, rec::kNzEqn);
  for (int64_t e = 1; e <= 22; ++e) {
    if (eqn_name(b, e).rfind("SPLIT_SUMMATION_", 0) != 0) continue;
    ++summations;
    EXPECT_EQ(std::count(eq, eq + 105, e), 2) << eqn_name(b, e);
  }
  EXPECT_EQ(summations, 3);
  EXPECT_EQ(var_name(b, 37), "Heat Duty");
  EXPECT_EQ(port(b, 37), 0);
  kesttest::destroy_block(b);
}

// The layout the starting values assume (a volume unit, one flashed outlet
// with option word 7): feed 1..n+5, outlet 1 from n + 6 with MASS, VOLUME,
// the state, fractions, changes, splits, then the flash's two variables.
TEST_F(CspltStructure, SimpleLayoutIsTheInitialValuesLayout) {
  Config c = two_outlets({0, 1});
  c.volume_unit = 1;
  c.options[6] = 1;
  const int64_t b = create_export(c);
  ASSERT_NE(b, 0) << err();
  const int64_t n = 3, B = n + 6, q = B + 2;
  EXPECT_EQ(var_name(b, 1), "Inlet_MOLES");
  EXPECT_EQ(var_name(b, 5 + 1), "Inlet_C3H8");
  EXPECT_EQ(var_name(b, B), "Strm 2_MASS");
  EXPECT_EQ(var_name(b, B + 1), "Strm 2_VOLUME");
  EXPECT_EQ(var_name(b, q), "Strm 2_MOLES");
  EXPECT_EQ(var_name(b, q + 4), "Strm 2_MVOL");
  EXPECT_EQ(var_name(b, q + 5), "Strm 2_C3H8");
  EXPECT_EQ(var_name(b, q + 5 + n), "Strm 2 Delta temp");
  EXPECT_EQ(var_name(b, q + 6 + n), "Strm 2 Delta pres");
  EXPECT_EQ(var_name(b, q + 7 + n), "Strm 2 SPLIT_C3H8");
  const int64_t f = q + 7 + n + 3;  // the flash: two variables, then the vapour
  EXPECT_EQ(var_name(b, f), "STRM_2_VAPOR_FRACTION");
  EXPECT_EQ(var_name(b, f + 2), "Vap 2 MASS");
  EXPECT_EQ(var_name(b, f + 3), "Vap 2 VOLUME");
  EXPECT_EQ(var_name(b, f + 4), "VAP_2_MOLES");
  kesttest::destroy_block(b);
}

// Port codes: the feed 101 and the outlets -102, -103 without heat streams;
// with two heat inlets and an outlet heat 213, 214, Heat Duty 12, -215, and
// the outlets -116, -117.
TEST_F(CspltStructure, PortCodes) {
  {
    const int64_t b = create_export(two_outlets());
    ASSERT_NE(b, 0) << err();
    EXPECT_EQ(port(b, 1), 101);
    EXPECT_EQ(port(b, 8), 101);
    EXPECT_EQ(port(b, 9), 0);  // MASS carries no port
    EXPECT_EQ(port(b, 10), -102);
    EXPECT_EQ(port(b, 24), -103);
    kesttest::destroy_block(b);
  }
  Config c = two_outlets();
  c.options[29] = 1;
  c.options[10] = 2;
  c.options[11] = 1;
  const int64_t b = create_export(c);
  ASSERT_NE(b, 0) << err();
  const auto at = [&](const std::string& name) {
    for (int64_t k = 1; k <= nvar(b); ++k)
      if (var_name(b, k) == name) return port(b, k);
    ADD_FAILURE() << name;
    return int64_t{-1};
  };
  EXPECT_EQ(at("Heat 1"), 213);
  EXPECT_EQ(at("Heat 2"), 214);
  EXPECT_EQ(at("Heat Duty"), 12);
  EXPECT_EQ(at("Net Duty"), 0);
  EXPECT_EQ(at("Outlet Heat"), -215);
  EXPECT_EQ(at("Strm 2_MOLES"), -116);
  EXPECT_EQ(at("Strm 3_MOLES"), -117);
  kesttest::destroy_block(b);
}

// The whole port-code and physical-type lists of three components to two
// outlets, without and with a volume unit: the feed's run at 101, each
// outlet's from MOLES on at -102 and -103 (MASS and VOLUME carry none), the
// changes and splits without a port, Heat Duty last.
TEST_F(CspltStructure, WholePortAndTypeLists) {
  for (int64_t volume_unit : {0, 1}) {
    SCOPED_TRACE(volume_unit);
    Config c = two_outlets();
    c.volume_unit = volume_unit;
    const int64_t b = create_export(c);
    ASSERT_NE(b, 0) << err();
    std::vector<int64_t> ports = {101, 101, 101, 101, 101, 101, 101, 101};
    std::vector<int64_t> types = {11, 22, 20, 39, 43, 85, 85, 85};
    for (int64_t code : {-102, -103}) {
      ports.push_back(0), types.push_back(10);
      if (volume_unit > 0) ports.push_back(0), types.push_back(12);
      for (int64_t t : {11, 22, 20, 39, 43, 85, 85, 85}) ports.push_back(code), types.push_back(t);
      for (int64_t t : {31, 75, 44, 44, 44}) ports.push_back(0), types.push_back(t);
    }
    ports.push_back(0), types.push_back(13);
    ASSERT_EQ(nvar(b), static_cast<int64_t>(ports.size()));
    const int64_t* port_list = rec::iarray(b, rec::kPort);
    const int64_t* type_list = rec::iarray(b, rec::kPhysType);
    EXPECT_EQ(std::vector<int64_t>(port_list, port_list + nvar(b)), ports);
    EXPECT_EQ(std::vector<int64_t>(type_list, type_list + nvar(b)), types);
    kesttest::destroy_block(b);
  }
}

// Every flow basis of a fixed outlet flow: 0 mole (type 11), 1 mass (10),
// 2 standard volume (12), any other none; the whole list of those variables
// in order.
TEST_F(CspltStructure, FixedFlowBases) {
  Config c = two_outlets();
  c.has_flow = {1, 1};
  c.flow_basis = {{0, 1, 2}, {2, 3, 0}};
  const int64_t b = create_export(c);
  ASSERT_NE(b, 0) << err();
  std::vector<std::pair<std::string, int64_t>> fixed;
  for (int64_t k = 1; k <= nvar(b); ++k) {
    const std::string n = var_name(b, k);
    for (const char* basis : {" MOLE_", " MASS_", " STDVOL_"})
      if (n.find(basis) != std::string::npos)
        fixed.emplace_back(n, rec::iarray(b, rec::kPhysType)[k - 1]);
  }
  const std::vector<std::pair<std::string, int64_t>> want = {
      {"Strm 2 MOLE_C3H8", 11}, {"Strm 2 MASS_NC4", 10}, {"Strm 2 STDVOL_NC5", 12},
      {"Strm 3 STDVOL_C3H8", 12}, {"Strm 3 MOLE_NC5", 11}};
  EXPECT_EQ(fixed, want);
  kesttest::destroy_block(b);
}

// Outlet 1 listing its components against the feed's order: its summation
// terms are its own splits of those components.
TEST_F(CspltStructure, SummationsFollowEachOutletsOrder) {
  Config c;
  c.feed = {"METHANE", "ETHANE", "PROPANE"};
  c.outlets = {{"PROPANE", "METHANE"}, {"METHANE", "PROPANE"}};
  const int64_t b = create_export(c);
  ASSERT_NE(b, 0) << err();
  const int64_t* eq = rec::iarray(b, rec::kNzEqn);
  const int64_t* var = rec::iarray(b, rec::kNzVar);
  for (int64_t e = 1; e <= rec::word(b, rec::kNumEqns); ++e) {
    const std::string name = eqn_name(b, e);
    if (name.rfind("SPLIT_SUMMATION_", 0) != 0) continue;
    const std::string comp = name.substr(16);
    for (int64_t z = 0; z < rec::word(b, rec::kNumNz); ++z) {
      if (eq[z] != e) continue;
      EXPECT_NE(var_name(b, var[z]).find("SPLIT_" + comp), std::string::npos)
          << name << " on " << var_name(b, var[z]);
    }
  }
  kesttest::destroy_block(b);
}

// A sizing one non-zero short: the box, no block, nothing left behind; from
// a file the units are restored (create checks) and no block is left.
TEST_F(CspltStructure, SizingMismatchGivesNoBlock) {
  kesthost::csplt_nmz_offset(-1);
  EXPECT_EQ(create_export(two_outlets()), 0);
  EXPECT_NE(err().find("Sparsity generated does not match"), std::string::npos) << err();
  EXPECT_NE(err().find("Nonzeros  =     105 should be     104"), std::string::npos) << err();
  kesthost::config_err_clear();
  EXPECT_EQ(create("MIS", "MODEL TYPE = CSPLIT\nOUTLET STREAMS = 2\n"
                          "STREAM COMPONENTS = PROPANE NBUTANE NPENTANE\n"),
            0);
  EXPECT_NE(err().find("Sparsity generated does not match"), std::string::npos) << err();
}

// Names given by the caller (option word 31): the feed's, the outlets' and
// PDrop; a one-letter heat name still gives "Outlet Heat".
TEST_F(CspltStructure, GivenNames) {
  Config c = two_outlets();
  c.options[30] = 1;
  c.options[29] = 1;
  c.options[11] = 1;
  c.feed_name = "FEED";
  c.outlet_names = {"TOP", "BOT"};
  c.heat_name = "H";
  const int64_t b = create_export(c);
  ASSERT_NE(b, 0) << err();
  std::vector<std::string> names;
  for (int64_t k = 1; k <= nvar(b); ++k) names.push_back(var_name(b, k));
  for (const char* name : {"FEED_MOLES", "TOP_MASS", "BOT_MOLES", "TOP PDrop", "Outlet Heat"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  kesttest::destroy_block(b);
}

}  // namespace

// Tray pressure-drop initial values, checked by variable name.
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kestlink/record.h"
#include "models/column/tradp_fixture.h"
#include "support/block_vars.h"

namespace kesttest {
namespace {

namespace rec = kest::rec;
constexpr double kPi = 3.14159265358979;

// A host keeping the tray geometry in SI units: lengths in M, areas in M2,
// the valve mass in KG.
const std::vector<HostUnit> kSiTray = {
    {75, 105, "FT", "M"},   {76, 106, "FT", "M"},   {77, 107, "FT", "M"},
    {78, 108, "FT", "M"},   {79, 109, "FT", "M"},   {80, 110, "FT2", "M2"},
    {81, 111, "FT", "M"},   {82, 112, "FT", "M"},   {83, 113, "FT2", "M2"},
    {84, 114, "LB", "KG"},  {85, 115, "FT2", "M2"}, {86, 116, "FT", "M"},
    {87, 117, "FT", "M"},   {88, 118, "FT2", "M2"}, {89, 119, "FT2", "M2"},
    {93, 123, "FT", "M"},   {94, 124, "FT", "M"},   {95, 125, "FT2", "M2"}};

class TradpInit : public DpInitTest<TradpTest, nuv_tradp_init, nuv_tradp_destroy> {
 protected:
  // A block from `text` whose inlets hold plain values: vapour 10 lbmol/h at
  // 100 F, liquid 20 lbmol/h at 150 F, both at 50 psia, equal fractions.
  int64_t make(const std::string& text) {
    block_ = create("T", "MODEL TYPE = TRAY DP\nSTREAM COMPONENTS = METHANE ETHANE\n" + text);
    if (block_ == 0) return 0;
    plain_values();
    return block_;
  }
};

TEST_F(TradpInit, NoValueArrayWritesNothing) {
  ASSERT_NE(make("TRAY TYPE = VALVE\n"), 0);
  expect_no_value_array_writes_nothing();
}

TEST_F(TradpInit, CompositionsAndScalars) {
  ASSERT_NE(make("TRAY TYPE = VALVE\nNUMBER OF TRAYS = 0.05\nNUMBER OF PASSES = 0\n"), 0);
  x()["VAP_CH4"] = 0.3;
  x()["VAP_C2H6"] = 0.9;
  x()["LIQ_CH4"] = 0.0;
  x()["LIQ_C2H6"] = 0.0;
  EXPECT_EQ(init(), 0);
  EXPECT_DOUBLE_EQ(x()["VAP_CH4"], 0.25);
  EXPECT_DOUBLE_EQ(x()["VAP_C2H6"], 0.75);
  EXPECT_EQ(x()["LIQ_CH4"], 0.0);  // a zero sum stays
  EXPECT_EQ(x()["DP_LIQ_MOLE_WT"], 1.0);  // and its mole weight of 0 is taken as 1
  EXPECT_EQ(x()["NUMBER_OF_TRAYS"], 1.0);
  EXPECT_EQ(x()["NUMBER_OF_PASSES"], 1.0);
  EXPECT_EQ(x()["HOLE_PATTERN"], 1.0);
  EXPECT_EQ(zone(74), 1.0);
  EXPECT_EQ(rec::word(block_, 71), 1);
  EXPECT_EQ(rec::word(block_, 70), 1);
  // The inlet totals are read, never written.
  EXPECT_EQ(x()["VAP_MOLES"], 10.0);
  EXPECT_EQ(x()["LIQ_MVOL"], 1.0);
  // Densities from weight and volume; the liquid transport properties.
  EXPECT_DOUBLE_EQ(x()["DP_VAP_DENSITY"],
                   x()["DP_VAP_MOLE_WT"] / (x()["DP_VAP_MVOL"] * zone(97) * zone(98)));
  EXPECT_GT(x()["DP_LIQ_VISCOSITY"], 0.0);
}

// Without any tray geometry every default applies, in the block's internal
// units and in a host's SI units alike: each default, times its factor, is
// the stated number.
TEST_F(TradpInit, NoGeometryTakesEveryDefault) {
  for (const bool si : {false, true}) {
    SCOPED_TRACE(si ? "SI host" : "internal units");
    ASSERT_NE(make("TRAY TYPE = VALVE\n"), 0);
    if (si) to_host_units(kSiTray);
    EXPECT_EQ(init(), 0);
    BlockVars& v = x();
    EXPECT_DOUBLE_EQ(v["WEIR_HEIGHT"] * zone(107), 2.0);
    EXPECT_DOUBLE_EQ(v["TRAY_THICKNESS"] * zone(109), 0.125);
    EXPECT_DOUBLE_EQ(v["HOLE_DIAMETER"] * zone(111), 0.125);
    EXPECT_DOUBLE_EQ(v["VALVE_AREA"] * zone(115), 3.14159265);
    EXPECT_DOUBLE_EQ(v["VALVE_MASS"] * zone(114), 0.6499999761581421);
    EXPECT_DOUBLE_EQ(v["PITCH"] * zone(112), 3.0);
    const double G = v["GPM"], Aa = v["ACTIVE_AREA"] * zone(113), D = v["TRAY_DIAMETER"] * zone(105);
    const double rv = v["DP_VAP_DENSITY"], rl = v["DP_LIQ_DENSITY"];
    const double q = 10 * v["DP_VAP_MVOL"];
    EXPECT_NEAR(Aa, q / 3600 / (std::sqrt(rv / (rl - rv)) * 0.23746875818073754), 1e-12 * Aa);
    // The tray area: the active area and twice the downcomer area G / 140.625.
    EXPECT_NEAR(kPi * D * D / 4, Aa + 2 * G / 140.625, 1e-9 * Aa);
    EXPECT_NEAR(v["HOLE_AREA"] * zone(110), Aa * 0.09000000357627869, 1e-12 * Aa);
    EXPECT_GT(v["WEIR_LENGTH"], 0.0);
    EXPECT_LE(v["WEIR_LENGTH"] * zone(108), D);
    EXPECT_LE(v["MEAN_FLOW_PATH"] * zone(106), D);
    // Stored back: a second initialisation finds them given.
    EXPECT_EQ(zone(77), v["WEIR_HEIGHT"]);
    EXPECT_EQ(zone(83), v["ACTIVE_AREA"]);
    EXPECT_EQ(zone(75), v["TRAY_DIAMETER"]);
    const std::vector<double> first = v.snapshot();
    EXPECT_EQ(init(), 0);
    EXPECT_TRUE(v.changed(first).empty());
    drop();
  }
}

// Every geometric item given (and the scalars): each comes back unchanged,
// in its variable and in the zone, and what is computed from it follows.
TEST_F(TradpInit, GivenGeometryIsKept) {
  using Given = GivenItem;
  const std::vector<Given> common = {
      {"TRAY DIAMETER", "TRAY_DIAMETER", 75, 4},   {"MEAN FLOW PATH", "MEAN_FLOW_PATH", 76, 3},
      {"WEIR HEIGHT", "WEIR_HEIGHT", 77, 0.15},    {"WEIR LENGTH", "WEIR_LENGTH", 78, 3},
      {"TRAY THICKNESS", "TRAY_THICKNESS", 79, 0.01}, {"PITCH", "PITCH", 82, 0.3},
      {"ACTIVE AREA", "ACTIVE_AREA", 83, 10},      {"NUMBER OF TRAYS", "NUMBER_OF_TRAYS", 74, 12}};
  struct Case {
    const char* type;
    const char* hole;  // HOLE or RISER
    std::vector<Given> own;
  };
  const Case cases[] = {
      {"VALVE", "HOLE", {{"VALVE MASS", "VALVE_MASS", 84, 0.1}, {"VALVE AREA", "VALVE_AREA", 85, 0.02}}},
      {"SIEVE", "HOLE", {}},
      {"BUBBLE CAP",
       "RISER",
       {{"SKIRT CLEARANCE", "SKIRT_CLEARANCE", 86, 0.1},
        {"SLOT HEIGHT", "SLOT_HEIGHT", 87, 0.15},
        {"ANNULAR AREA", "ANNULAR_AREA", 88, 1.5},
        {"SLOT AREA", "SLOT_AREA", 89, 0.8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::vector<Given> all = common;
    all.insert(all.end(), c.own.begin(), c.own.end());
    const std::string hole = c.hole;
    all.push_back({"HOLE AREA", hole == "HOLE" ? "HOLE_AREA" : "RISER_AREA", 80, 1.2});
    all.push_back({"HOLE DIAMETER", hole == "HOLE" ? "HOLE_DIAMETER" : "RISER_DIAMETER", 81, 0.05});
    std::string text = std::string("TRAY TYPE = ") + c.type +
                       "\nNUMBER OF PASSES = 2\nHOLE PATTERN = RECTANGULAR\n";
    for (const Given& g : all) text += std::string(g.statement) + " = " + std::to_string(g.value) + "\n";
    ASSERT_NE(make(text), 0);
    EXPECT_EQ(init(), 0);
    BlockVars& v = x();
    for (const Given& g : all) {
      EXPECT_EQ(v[g.var], g.value) << g.var;
      EXPECT_EQ(zone(g.word), g.value) << g.var;
    }
    EXPECT_EQ(v["NUMBER_OF_PASSES"], 2.0);
    EXPECT_EQ(rec::word(block_, 71), 2);
    EXPECT_EQ(v["HOLE_PATTERN"], 2.0);
    const double q = 10 * v["DP_VAP_MVOL"];
    EXPECT_DOUBLE_EQ(v["SUPERFICIAL_VELOCITY"], q / 10 / 3600);
    EXPECT_DOUBLE_EQ(v["HOLE_SUPERFICIAL_VELOCITY"], q / 1.2 / 3600);
    EXPECT_DOUBLE_EQ(v["GPM_PER_UNIT_WEIR"], v["GPM"] / 3);
    EXPECT_DOUBLE_EQ(v["TOTAL_PRESSURE_DROP"], v["DP_PER_TRAY"] * 12);
    if (std::string(c.type) == "SIEVE") {
      EXPECT_DOUBLE_EQ(v["HOLE_AREA_OVER_ACTIVE_AREA"], 1.2 / 10);
      EXPECT_DOUBLE_EQ(v["SIEVE_HOLE_ASPECT_RATIO"], 0.01 / 0.05);
    }
    drop();
  }
}

// The same trays with their geometry kept by a host in SI units (record
// words as such a host sets them): every physical value is the one of the
// internal units, the geometry once multiplied by its factor (the liquid
// load per weir length once divided by the weir length's).
TEST_F(TradpInit, HostUnitsGiveTheSamePhysicalValues) {
  const std::map<std::string, int> factor_of = {
      {"TRAY_DIAMETER", 105},  {"MEAN_FLOW_PATH", 106},  {"WEIR_HEIGHT", 107},
      {"WEIR_LENGTH", 108},    {"TRAY_THICKNESS", 109},  {"HOLE_AREA", 110},
      {"RISER_AREA", 110},     {"HOLE_DIAMETER", 111},   {"RISER_DIAMETER", 111},
      {"PITCH", 112},          {"ACTIVE_AREA", 113},     {"VALVE_MASS", 114},
      {"VALVE_AREA", 115},     {"SKIRT_CLEARANCE", 116}, {"SLOT_HEIGHT", 117},
      {"ANNULAR_AREA", 118},   {"SLOT_AREA", 119},       {"DOWNCOMER_DEPTH", 123},
      {"DOWNCOMER_ELEVATION", 124}, {"DOWNCOMER_AREA", 125}};
  const char* cases[] = {
      "TRAY TYPE = VALVE\n",
      "TRAY TYPE = VALVE\nTRAY DIAMETER = 4\nMEAN FLOW PATH = 3\nWEIR HEIGHT = 0.15\n"
      "WEIR LENGTH = 3\nTRAY THICKNESS = 0.01\nHOLE AREA = 1.2\nHOLE DIAMETER = 0.05\n"
      "PITCH = 0.3\nACTIVE AREA = 10\nVALVE MASS = 0.1\nVALVE AREA = 0.02\n"
      "DOWNCOMER CALC = YES\nDOWNCOMER DEPTH = 0.5\nDOWNCOMER ELEVATION = 0.2\n"
      "DOWNCOMER AREA = 1.5\nHYDRAULIC GRADIENT CALC = YES\n",
      "TRAY TYPE = SIEVE\n",
      "TRAY TYPE = SIEVE\nHOLE PATTERN = RECTANGULAR\nDOWNCOMER CALC = YES\nDOWNCOMER DEPTH = 0.5\n",
      "TRAY TYPE = BUBBLE CAP\nSKIRT CLEARANCE = 0.1\nSLOT HEIGHT = 0.15\n",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // The internal units first.
    ASSERT_NE(make(text), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(init(), 0);
    const std::map<std::string, double> internal = values_by_name();
    std::map<int, double> zone_internal;
    for (const HostUnit& u : kSiTray) zone_internal[u.item] = zone(u.item);
    drop();

    ASSERT_NE(make(text), 0);
    to_host_units(kSiTray);
    EXPECT_EQ(init(), 0);
    testing::internal::GetCapturedStdout();
    // The liquid load is per unit of the block's own weir length.
    expect_same_physical(internal, factor_of, {{"GPM_PER_UNIT_WEIR", 108}});
    for (const HostUnit& u : kSiTray)
      EXPECT_NEAR(zone(u.item) * zone(u.factor), zone_internal[u.item],
                  1e-9 * std::fabs(zone_internal[u.item]))
          << u.item;
    drop();
  }
}

// Without flows the values are written as the formulas give them: no
// velocities, no liquid over the weir, no aeration, and a friction factor
// over a Reynolds number of 0.
TEST_F(TradpInit, ZeroFlowsAreWrittenAsTheyCome) {
  ASSERT_NE(make("TRAY TYPE = VALVE\nTRAY DIAMETER = 4\nACTIVE AREA = 10\n"
                 "HYDRAULIC GRADIENT CALC = YES\n"),
            0);
  x()["VAP_MOLES"] = 0.0;
  x()["LIQ_MOLES"] = 0.0;
  EXPECT_EQ(init(), 0);
  BlockVars& v = x();
  EXPECT_EQ(v["GPM"], 0.0);
  EXPECT_EQ(v["SUPERFICIAL_VELOCITY"], 0.0);
  EXPECT_EQ(v["F_FACTOR"], 0.0);
  EXPECT_EQ(v["GPM_PER_UNIT_WEIR"], 0.0);
  EXPECT_EQ(v["LIQUID_HEIGHT_OVER_WEIR"], 0.0);
  EXPECT_EQ(v["AERATION_FACTOR"], 1.0);
  EXPECT_EQ(v["FROTH_DENSITY"], 1.0);
  EXPECT_EQ(v["DYNAMIC_SEAL"], 2.0 / zone(99));  // the default weir height alone, as a head
  EXPECT_EQ(v["LIQUID_REYNOLDS_NUMBER"], 0.0);
  EXPECT_EQ(v["TRAY_FRICTION_FACTOR"], std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isfinite(v["TOTAL_PRESSURE_DROP"]));
}

TEST_F(TradpInit, DiameterOrActiveAreaGivesTheOther) {
  ASSERT_NE(make("TRAY TYPE = VALVE\nTRAY DIAMETER = 5\n"), 0);
  EXPECT_EQ(init(), 0);
  EXPECT_DOUBLE_EQ(x()["ACTIVE_AREA"], 5 * 0.7853981633974475 * 5 - 2 * x()["GPM"] / 140.625);
  EXPECT_EQ(x()["TRAY_DIAMETER"], 5.0);
  drop();

  ASSERT_NE(make("TRAY TYPE = VALVE\nACTIVE AREA = 12\n"), 0);
  EXPECT_EQ(init(), 0);
  const double G = x()["GPM"];
  EXPECT_DOUBLE_EQ(x()["TRAY_DIAMETER"], 2 * std::sqrt((12 + 2 * G / 140.625) / kPi));
  EXPECT_EQ(x()["ACTIVE_AREA"], 12.0);
}

TEST_F(TradpInit, WeirAndFlowPathChecks) {
  const struct {
    const char* text;
    int64_t status;
    bool weir_box, path_box;
  } cases[] = {
      {"TRAY DIAMETER = 4\nWEIR LENGTH = 4\n", 0, false, false},
      {"TRAY DIAMETER = 4\nNUMBER OF PASSES = 2\nWEIR LENGTH = 8\n", 0, false, false},
      {"TRAY DIAMETER = 4\nWEIR LENGTH = 4.5\n", 1, true, false},
      {"TRAY DIAMETER = 4\nMEAN FLOW PATH = 5\n", 1, false, true},
      {"TRAY DIAMETER = 4\nWEIR LENGTH = 4.5\nMEAN FLOW PATH = 5\n", 2, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    kesthost::units_clear();
    ASSERT_NE(make(std::string("TRAY TYPE = SIEVE\n") + c.text), 0);
    EXPECT_EQ(init(), c.status);
    const std::string e = err();
    const std::string weir =
        "\n     +---------------------- ERROR ---------------------+\n\n"
        "       Error in model data.  Check the WEIR LENGTH\n"
        "       and TRAY DIAMETER.\n\n"
        "     +--------------------------------------------------+\n";
    const std::string path =
        "\n     +---------------------- ERROR ---------------------+\n\n"
        "      Error in model data.  Check the MEAN FLOW PATH\n"
        "      and TRAY DIAMETER.\n\n"
        "     +--------------------------------------------------+\n";
    EXPECT_EQ(e, (c.weir_box ? weir : "") + (c.path_box ? path : ""));
    // The values are complete all the same.
    EXPECT_NE(x()["TOTAL_PRESSURE_DROP"], 0.0);
    drop();
  }
}

TEST_F(TradpInit, SieveRectangularHoles) {
  ASSERT_NE(make("TRAY TYPE = SIEVE\nHOLE PATTERN = RECTANGULAR\nHOLE DIAMETER = 0.05\n"), 0);
  EXPECT_EQ(init(), 0);
  EXPECT_DOUBLE_EQ(x()["PITCH"], std::sqrt(0.785 * 0.05 * 0.05 / 0.09));
  const double r = x()["HOLE_AREA_OVER_ACTIVE_AREA"], a = x()["SIEVE_HOLE_ASPECT_RATIO"];
  EXPECT_DOUBLE_EQ(a, 0.125 / 0.05);
  EXPECT_DOUBLE_EQ(x()["DISCHARGE_COEFFICIENT"],
                   std::sqrt(std::pow(a * r, 0.20000000298023224) / (1 - r * r)));
}

TEST_F(TradpInit, BubbleCapRatioOneTakesTheLinearBranch) {
  ASSERT_NE(make("TRAY TYPE = BUBBLE CAP\nRISER AREA = 2\nANNULAR AREA = 2\n"), 0);
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(x()["K2"], 0.6599220037460327);
  EXPECT_TRUE(x().has("HYDRAULIC_GRADIENT"));
  drop();

  // The skirt clearance and slot height defaults multiply by their factor
  // where every other default divides by it: with a host's factors other
  // than 1 they are not the stated numbers once converted.
  ASSERT_NE(make("TRAY TYPE = BUBBLE CAP\n"), 0);
  to_host_units(kSiTray);
  EXPECT_EQ(init(), 0);
  ASSERT_NE(zone(116), 1.0);
  EXPECT_DOUBLE_EQ(x()["SKIRT_CLEARANCE"], zone(116) * 0.5 / 12);
  EXPECT_DOUBLE_EQ(x()["SLOT_HEIGHT"], 2 * zone(117) / 12);
  EXPECT_DOUBLE_EQ(x()["ANNULAR_AREA"] * zone(118), x()["RISER_AREA"] * zone(110));
  EXPECT_DOUBLE_EQ(x()["SLOT_AREA"] * zone(119), 2 * x()["RISER_AREA"] * zone(110));
}

TEST_F(TradpInit, DowncomerMessages) {
  ASSERT_NE(make("TRAY TYPE = VALVE\nDOWNCOMER CALC = YES\nDOWNCOMER DEPTH = 0\n"), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(init(), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "\n Downcomer Depth is less than or equal to zero.\n Please check value.\n\n"
            "\n Downcomer Area is less than or equal to zero.\n Please check value.\n\n");
  EXPECT_EQ(x()["DOWNCOMER_HEAD_LOSS"], 0.0);
  drop();

  ASSERT_NE(make("TRAY TYPE = VALVE\nDOWNCOMER CALC = YES\nDOWNCOMER DEPTH = 0.4\n"), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n Downcomer Area is less than or equal to zero.\n Please check value.\n\n");
  EXPECT_DOUBLE_EQ(x()["DOWNCOMER_HEAD_LOSS"], 0.25 * 0.4 * zone(123) / zone(99));
}

TEST_F(TradpInit, PropertyFailureStopsTheValues) {
  ASSERT_NE(make("TRAY TYPE = VALVE\n"), 0);
  const std::vector<double> before = x().snapshot();
  kesthost::thermo_fail_next();
  EXPECT_EQ(init(), 1);
  // Scalars, compositions and weights only.
  for (const std::string& name : x().changed(before))
    EXPECT_TRUE(name == "TRAY_TYPE" || name == "NUMBER_OF_TRAYS" || name == "NUMBER_OF_PASSES" ||
                name == "HOLE_PATTERN" || name == "DP_VAP_MOLE_WT" || name == "DP_LIQ_MOLE_WT")
        << name;
}

}  // namespace
}  // namespace kesttest

// Tray pressure-drop initial values, checked by variable name.
#include <cmath>
#include <memory>
#include <string>

#include "kestlink/record.h"
#include "models/column/tradp_fixture.h"
#include "support/block_vars.h"

namespace kesttest {
namespace {

namespace rec = kest::rec;
constexpr double kPi = 3.14159265358979;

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

TEST_F(TradpInit, NoGeometryTakesEveryDefault) {
  ASSERT_NE(make("TRAY TYPE = VALVE\n"), 0);
  EXPECT_EQ(init(), 0);
  BlockVars& v = x();
  // Each default, times its factor, is the stated number.
  EXPECT_DOUBLE_EQ(v["WEIR_HEIGHT"] * zone(107), 2.0);
  EXPECT_DOUBLE_EQ(v["TRAY_THICKNESS"] * zone(109), 0.125);
  EXPECT_DOUBLE_EQ(v["HOLE_DIAMETER"] * zone(111), 0.125);
  EXPECT_DOUBLE_EQ(v["VALVE_AREA"] * zone(115), 3.14159265);
  EXPECT_DOUBLE_EQ(v["VALVE_MASS"] * zone(114), 0.6499999761581421);
  EXPECT_DOUBLE_EQ(v["PITCH"] * zone(112), 3.0);
  const double G = v["GPM"], Aa = v["ACTIVE_AREA"], D = v["TRAY_DIAMETER"];
  const double rv = v["DP_VAP_DENSITY"], rl = v["DP_LIQ_DENSITY"];
  const double q = 10 * v["DP_VAP_MVOL"];
  EXPECT_NEAR(Aa, q / 3600 / (std::sqrt(rv / (rl - rv)) * 0.23746875818073754), 1e-12 * Aa);
  // The tray area: the active area and twice the downcomer area G / 140.625.
  EXPECT_NEAR(kPi * D * D / 4, Aa + 2 * G / 140.625, 1e-9 * Aa);
  EXPECT_EQ(v["HOLE_AREA"], Aa * 0.09000000357627869);
  EXPECT_GT(v["WEIR_LENGTH"], 0.0);
  EXPECT_LE(v["WEIR_LENGTH"], D);
  EXPECT_LE(v["MEAN_FLOW_PATH"], D);
  // Stored back: a second initialisation finds them given.
  EXPECT_EQ(zone(77), v["WEIR_HEIGHT"]);
  EXPECT_EQ(zone(83), Aa);
  EXPECT_EQ(zone(75), D);
  const std::vector<double> first = v.snapshot();
  EXPECT_EQ(init(), 0);
  EXPECT_TRUE(v.changed(first).empty());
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
  // Defaults that multiply by their factor.
  EXPECT_DOUBLE_EQ(x()["SKIRT_CLEARANCE"], zone(116) * 0.5 / 12);
  EXPECT_DOUBLE_EQ(x()["SLOT_HEIGHT"], 2 * zone(117) / 12);
  EXPECT_TRUE(x().has("HYDRAULIC_GRADIENT"));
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

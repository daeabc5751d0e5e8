// Packed-column pressure-drop starting values, checked by variable name.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "kestlink/record.h"
#include "models/column/pacdp_fixture.h"
#include "support/block_vars.h"

namespace kesttest {
namespace {

namespace rec = kest::rec;

class PacdpInit : public DpInitTest<PacdpTest, nuv_pacdp_init, nuv_pacdp_destroy> {
 protected:
  // A block from `text` whose inlets hold plain values: vapour 10 lbmol/h at
  // 100 F, liquid 20 lbmol/h at 150 F, both at 50 psia, equal fractions; every
  // conversion factor of the zone 1, so that the defaults show as the plain
  // numbers.
  int64_t make(const std::string& text) {
    block_ = create("P", "MODEL TYPE = PACKED DP\nSTREAM COMPONENTS = METHANE ETHANE\n" + text);
    if (block_ == 0) return 0;
    for (int k = 81; k <= 98; ++k) zone(k) = 1.0;
    plain_values();
    return block_;
  }
};

TEST_F(PacdpInit, NoValueArrayWritesNothing) {
  ASSERT_NE(make("PACKING TYPE = DUMPED\n"), 0);
  expect_no_value_array_writes_nothing();
  EXPECT_TRUE(kesthost::dp_gradient_calls().empty());
}

TEST_F(PacdpInit, DumpedDefaultsAndTheirWriteBack) {
  ASSERT_NE(make("PACKING TYPE = DUMPED\n"), 0);
  EXPECT_EQ(init(), 0);
  BlockVars& v = x();
  EXPECT_EQ(v["PACKING_TYPE"], 1.0);
  EXPECT_EQ(v["PACKED_HEIGHT"], 1.0);
  EXPECT_EQ(v["PACKING_MATERIAL"], 1.0);
  EXPECT_EQ(v["PACKING_DIAMETER"], 0.125);
  EXPECT_EQ(v["COLUMN_DIAMETER"], 3.125);
  EXPECT_EQ(v["VOID_FRACTION"], 0.800000011920929);
  EXPECT_EQ(v["SPECIFIC_SURFACE_AREA"], 37.0);
  EXPECT_DOUBLE_EQ(v["PACKING_FACTOR"], 72.26562176947492);
  // Stored back into the zone.
  EXPECT_EQ(zone(70), 1.0);
  EXPECT_EQ(zone(71), 3.125);
  EXPECT_EQ(zone(72), v["PACKING_FACTOR"]);
  EXPECT_EQ(zone(73), 0.800000011920929);
  EXPECT_EQ(zone(74), 37.0);
  EXPECT_EQ(zone(75), 0.125);
  EXPECT_EQ(zone(76), 1.0);
  // Compositions, properties, loads.
  EXPECT_DOUBLE_EQ(v["VAP_CH4"], 0.5);
  EXPECT_DOUBLE_EQ(v["DP_VAP_DENSITY"], v["DP_VAP_MOLE_WT"] / v["DP_VAP_MVOL"]);
  EXPECT_DOUBLE_EQ(v["DELTA_VAP_MVOL"], 1.0 - v["DP_VAP_MVOL"]);
  EXPECT_GT(v["DP_LIQ_VISCOSITY"], 0.0);
  const double rv = v["DP_VAP_DENSITY"], rl = v["DP_LIQ_DENSITY"];
  EXPECT_DOUBLE_EQ(v["FLOW_PARAMETER"],
                   (20.0 / 10.0) * (v["DP_LIQ_MOLE_WT"] / v["DP_VAP_MOLE_WT"]) *
                       std::sqrt(rv / rl));
  const double A = 0.7853981633974475 * 3.125 * 3.125;
  const double uV = 10 * v["DP_VAP_MVOL"] / (A * 3600);
  EXPECT_DOUBLE_EQ(v["C-FACTOR"], uV * std::sqrt(rv / (rl - rv)));
  EXPECT_DOUBLE_EQ(v["GPM_PER_UNIT_AREA"], 20 * v["DP_LIQ_MVOL"] / A);
  // The dumped correlation, with the parameters just written.
  ASSERT_EQ(kesthost::dp_gradient_calls().size(), 1u);
  EXPECT_EQ(kesthost::dp_gradient_calls()[0].routine, "SARQ_DPDUMP");
  EXPECT_EQ(kesthost::dp_gradient_calls()[0].flow, v["FLOW_PARAMETER"]);
  EXPECT_EQ(kesthost::dp_gradient_calls()[0].capacity, v["CAPACITY_PARAMETER"]);
  // A second initialisation finds the defaults configured.
  const std::vector<double> first = v.snapshot();
  EXPECT_EQ(init(), 0);
  EXPECT_TRUE(v.changed(first).empty());
}

TEST_F(PacdpInit, StructuredDefaultsLeaveVoidAndAreaAlone) {
  ASSERT_NE(make("PACKING TYPE = STRUCTURED\n"), 0);
  x()["VOID_FRACTION"] = -4.0;
  x()["SPECIFIC_SURFACE_AREA"] = -5.0;
  EXPECT_EQ(init(), 0);
  BlockVars& v = x();
  EXPECT_EQ(v["PACKING_TYPE"], 2.0);
  EXPECT_EQ(v["COLUMN_DIAMETER"], 10.0);
  EXPECT_EQ(v["PACKING_FACTOR"], 15.0);
  EXPECT_EQ(v["CRIMP_HEIGHT"], 0.03999999910593033);
  EXPECT_EQ(v["CRIMP_BASE"], 0.07999999821186066);
  EXPECT_DOUBLE_EQ(v["CRIMP_SIDE"], 0.05656854123051835);
  EXPECT_EQ(v["CRIMP_ANGLE"], 0.7853981633974475);
  EXPECT_EQ(v["VOID_FRACTION"], -4.0);
  EXPECT_EQ(v["SPECIFIC_SURFACE_AREA"], -5.0);
  EXPECT_EQ(zone(71), 10.0);
  EXPECT_EQ(zone(72), 15.0);
  EXPECT_EQ(zone(77), 0.03999999910593033);
  EXPECT_EQ(zone(79), v["CRIMP_SIDE"]);
  EXPECT_EQ(zone(80), 0.7853981633974475);
  EXPECT_EQ(zone(73), 0.0);  // not the structured branch's
  ASSERT_EQ(kesthost::dp_gradient_calls().size(), 1u);
  EXPECT_EQ(kesthost::dp_gradient_calls()[0].routine, "SARQ_DPSTRUC");
}

TEST_F(PacdpInit, ThresholdsAreStrict) {
  const struct {
    int word;
    double given, after;
  } cases[] = {
      {70, 0.05, 1.0},  // packed depth: threshold 0.1
      {70, 0.1, 0.1},
      {76, 0.09, 1.0},  // material: 0.1
      {76, 0.1, 0.1},
      {75, 0.005, 0.125},  // packing diameter: 0.01
      {75, 0.01, 0.01},
      {73, 0.01, 0.01},    // void fraction
      {70, std::nan(""), std::nan("")},  // not a number: no default
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.word << " " << c.given);
    ASSERT_NE(make("PACKING TYPE = DUMPED\n"), 0);
    zone(c.word) = c.given;
    EXPECT_EQ(init(), 0);
    if (std::isnan(c.after)) {
      EXPECT_TRUE(std::isnan(zone(c.word)));
    } else {
      EXPECT_EQ(zone(c.word), c.after);
    }
    nuv_pacdp_destroy(block_);
    block_ = 0;
  }
}

TEST_F(PacdpInit, GradientToDropPerHeightAndTotal) {
  ASSERT_NE(make("PACKING TYPE = DUMPED\n"), 0);
  kesthost::dp_gradient_force(true, 5.0);
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(x()["DP_PER_UNIT_HEIGHT"], 0.18045656394788273);
  EXPECT_EQ(x()["TOTAL_PRESSURE_DROP"], 0.18045656394788273);
  // A packed height of 4 scales the total.
  zone(70) = 4.0;
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(x()["TOTAL_PRESSURE_DROP"], 4 * 0.18045656394788273);
}

TEST_F(PacdpInit, UnknownPackingTypeStartsAsDumpedInsideTheBlock) {
  ASSERT_NE(make("PACKING TYPE = STRUCTURED\n"), 0);  // structured layout, 41 + 4
  zone(69) = 3.0;
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(zone(69), 1.0);
  EXPECT_EQ(x()["PACKING_TYPE"], 1.0);
  EXPECT_EQ(kesthost::dp_gradient_calls().back().routine, "SARQ_DPDUMP");
  // The packing diameter goes to the group's first position, inside the block.
  EXPECT_EQ(x()["CRIMP_HEIGHT"], 0.125);
  EXPECT_EQ(zone(75), 0.125);
}

TEST_F(PacdpInit, CompositionsNormalised) {
  ASSERT_NE(make("PACKING TYPE = DUMPED\n"), 0);
  x()["VAP_CH4"] = 1.0;
  x()["VAP_C2H6"] = 2.0;
  x()["LIQ_CH4"] = 0.0;
  x()["LIQ_C2H6"] = 0.0;
  EXPECT_EQ(init(), 0);
  EXPECT_DOUBLE_EQ(x()["VAP_CH4"], 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(x()["VAP_C2H6"], 2.0 / 3.0);
  EXPECT_EQ(x()["LIQ_CH4"], 0.0);
  EXPECT_EQ(x()["LIQ_C2H6"], 0.0);
}

TEST_F(PacdpInit, ThermoFailureAtEachCall) {
  // The host's switch fails the vapour call; a liquid temperature below
  // absolute zero fails the liquid call alone. A vapour failure writes nothing
  // from the vapour results on; a liquid failure keeps the vapour results and
  // writes nothing from the liquid ones on. The work array goes back either
  // way.
  for (const bool vapour : {true, false}) {
    SCOPED_TRACE(vapour ? "vapour" : "liquid");
    ASSERT_NE(make("PACKING TYPE = DUMPED\n"), 0);
    if (vapour)
      kesthost::thermo_fail_next();
    else
      x()["LIQ_TEMP"] = -1000;
    const std::vector<double> before = x().snapshot();
    const int64_t live = kesthost::store_live_total();
    EXPECT_NE(init(), 0);
    EXPECT_EQ(kesthost::store_live_total(), live);
    const std::vector<std::string> changed = x().changed(before);
    const auto written = [&](const char* name) {
      return std::find(changed.begin(), changed.end(), name) != changed.end();
    };
    EXPECT_TRUE(written("DP_VAP_MOLE_WT"));
    EXPECT_EQ(written("DP_VAP_ENTH"), !vapour);
    EXPECT_EQ(written("DELTA_VAP_MVOL"), !vapour);
    for (const char* name : {"DP_LIQ_ENTH", "DP_LIQ_MVOL", "DP_VAP_DENSITY", "COLUMN_DIAMETER",
                             "FLOW_PARAMETER", "TOTAL_PRESSURE_DROP"})
      EXPECT_FALSE(written(name)) << name;
    EXPECT_TRUE(kesthost::dp_gradient_calls().empty());
    nuv_pacdp_destroy(block_);
    block_ = 0;
  }
}

TEST_F(PacdpInit, NoWorkArrayRaisesTheStatus) {
  ASSERT_NE(make("PACKING TYPE = DUMPED\n"), 0);
  const std::vector<double> before = x().snapshot();
  kesthost::store_fail_nth(1);
  EXPECT_EQ(init(), 1);
  kesthost::store_fail_nth(0);
  // Steps 1 to 4 only.
  std::vector<std::string> changed = x().changed(before);
  std::sort(changed.begin(), changed.end());
  EXPECT_EQ(changed, (std::vector<std::string>{"PACKED_HEIGHT", "PACKING_MATERIAL",
                                               "PACKING_TYPE"}));
}

}  // namespace
}  // namespace kesttest

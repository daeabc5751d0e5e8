// Packed-column pressure-drop starting values, checked by variable name.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kestlink/record.h"
#include "models/column/pacdp_fixture.h"
#include "support/block_vars.h"

namespace kesttest {
namespace {

namespace rec = kest::rec;

// A host keeping the packing geometry in SI units: lengths in M, the packing
// factor and the specific surface area per M.
const std::vector<HostUnit> kSiPacked = {
    {70, 90, "FT", "M"},       {71, 91, "FT", "M"}, {74, 92, "FT", "M", true},
    {72, 93, "FT", "M", true}, {75, 94, "FT", "M"}, {77, 95, "FT", "M"},
    {78, 96, "FT", "M"},       {79, 97, "FT", "M"}};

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

// Dumped packing without geometry, in the internal units and with a host's
// SI factors: the packing and column diameters are the stated numbers once
// multiplied by their factors, the surface area and packing factor once
// divided by theirs (this branch divides where the capacity multiplies), the
// depth 1 whatever its unit.
TEST_F(PacdpInit, DumpedDefaultsAndTheirWriteBack) {
  for (const bool si : {false, true}) {
    SCOPED_TRACE(si ? "SI host" : "internal units");
    ASSERT_NE(make("PACKING TYPE = DUMPED\n"), 0);
    if (si) to_host_units(kSiPacked);
    kesthost::dp_gradient_calls_clear();
    EXPECT_EQ(init(), 0);
    BlockVars& v = x();
    const double k91 = zone(91), k92 = zone(92), k93 = zone(93), k94 = zone(94);
    EXPECT_EQ(v["PACKING_TYPE"], 1.0);
    EXPECT_EQ(v["PACKED_HEIGHT"], 1.0);
    EXPECT_EQ(v["PACKING_MATERIAL"], 1.0);
    EXPECT_DOUBLE_EQ(v["PACKING_DIAMETER"] * k94, 0.125);
    EXPECT_DOUBLE_EQ(v["COLUMN_DIAMETER"] * k91, 3.125);
    EXPECT_EQ(v["VOID_FRACTION"], 0.800000011920929);
    EXPECT_DOUBLE_EQ(v["SPECIFIC_SURFACE_AREA"] / k92, 37.0);
    EXPECT_DOUBLE_EQ(v["PACKING_FACTOR"] / k93, 72.26562176947492);
    // Stored back into the zone.
    EXPECT_EQ(zone(70), 1.0);
    EXPECT_EQ(zone(71), v["COLUMN_DIAMETER"]);
    EXPECT_EQ(zone(72), v["PACKING_FACTOR"]);
    EXPECT_EQ(zone(73), 0.800000011920929);
    EXPECT_EQ(zone(74), v["SPECIFIC_SURFACE_AREA"]);
    EXPECT_EQ(zone(75), v["PACKING_DIAMETER"]);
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
    drop();
  }
}

// Structured packing without geometry, in both unit sets: each default
// times its factor is the stated number, but for the crimp side, which is
// taken from the height and base in FT and not divided by its factor.
TEST_F(PacdpInit, StructuredDefaultsLeaveVoidAndAreaAlone) {
  for (const bool si : {false, true}) {
    SCOPED_TRACE(si ? "SI host" : "internal units");
    ASSERT_NE(make("PACKING TYPE = STRUCTURED\n"), 0);
    if (si) to_host_units(kSiPacked);
    kesthost::dp_gradient_calls_clear();
    x()["VOID_FRACTION"] = -4.0;
    x()["SPECIFIC_SURFACE_AREA"] = -5.0;
    EXPECT_EQ(init(), 0);
    BlockVars& v = x();
    EXPECT_EQ(v["PACKING_TYPE"], 2.0);
    EXPECT_DOUBLE_EQ(v["COLUMN_DIAMETER"] * zone(91), 10.0);
    EXPECT_DOUBLE_EQ(v["PACKING_FACTOR"] * zone(93), 15.0);
    EXPECT_DOUBLE_EQ(v["CRIMP_HEIGHT"] * zone(95), 0.03999999910593033);
    EXPECT_DOUBLE_EQ(v["CRIMP_BASE"] * zone(96), 0.07999999821186066);
    EXPECT_DOUBLE_EQ(v["CRIMP_SIDE"], 0.05656854123051835);
    EXPECT_EQ(v["CRIMP_ANGLE"], 0.7853981633974475);
    EXPECT_EQ(v["VOID_FRACTION"], -4.0);
    EXPECT_EQ(v["SPECIFIC_SURFACE_AREA"], -5.0);
    EXPECT_EQ(zone(71), v["COLUMN_DIAMETER"]);
    EXPECT_EQ(zone(72), v["PACKING_FACTOR"]);
    EXPECT_EQ(zone(77), v["CRIMP_HEIGHT"]);
    EXPECT_EQ(zone(79), v["CRIMP_SIDE"]);
    EXPECT_EQ(zone(80), 0.7853981633974475);
    EXPECT_EQ(zone(73), 0.0);  // not the structured branch's
    ASSERT_EQ(kesthost::dp_gradient_calls().size(), 1u);
    EXPECT_EQ(kesthost::dp_gradient_calls()[0].routine, "SARQ_DPSTRUC");
    drop();
  }
}

// Every packing item given: each comes back unchanged; and the same bed
// with its geometry kept by a host in SI units (record words as such a host
// sets them) has the same physical values, the geometry once converted by
// its factor and the drop per unit height per M.
TEST_F(PacdpInit, GivenGeometryInEitherUnitSet) {
  using Item = GivenItem;
  const std::vector<Item> common = {{"PACKED DEPTH", "PACKED_HEIGHT", 70, 6},
                                    {"COLUMN DIAMETER", "COLUMN_DIAMETER", 71, 2},
                                    {"PACKING FACTOR", "PACKING_FACTOR", 72, 50}};
  struct Case {
    const char* type;
    std::vector<Item> own;
  };
  const Case cases[] = {{"DUMPED",
                         {{"VOID FRACTION", "VOID_FRACTION", 73, 0.7},
                          {"SPECIFIC SURFACE AREA", "SPECIFIC_SURFACE_AREA", 74, 60},
                          {"PACKING DIAMETER", "PACKING_DIAMETER", 75, 0.08}}},
                        {"STRUCTURED",
                         {{"CRIMP HEIGHT", "CRIMP_HEIGHT", 77, 0.03},
                          {"CRIMP BASE", "CRIMP_BASE", 78, 0.06},
                          {"CRIMP SIDE", "CRIMP_SIDE", 79, 0.05},
                          {"CRIMP ANGLE", "CRIMP_ANGLE", 80, 0.7}}}};
  const std::map<std::string, int> factor_of = {
      {"PACKED_HEIGHT", 90},  {"COLUMN_DIAMETER", 91}, {"SPECIFIC_SURFACE_AREA", 92},
      {"PACKING_FACTOR", 93}, {"PACKING_DIAMETER", 94}, {"CRIMP_HEIGHT", 95},
      {"CRIMP_BASE", 96},     {"CRIMP_SIDE", 97}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::vector<Item> all = common;
    all.insert(all.end(), c.own.begin(), c.own.end());
    std::string text = std::string("PACKING TYPE = ") + c.type + "\nPACKING MATERIAL = METAL\n";
    for (const Item& g : all) text += std::string(g.statement) + " = " + std::to_string(g.value) + "\n";
    ASSERT_NE(make(text), 0);
    EXPECT_EQ(init(), 0);
    for (const Item& g : all) {
      EXPECT_EQ(x()[g.var], g.value) << g.var;
      EXPECT_EQ(zone(g.word), g.value) << g.var;
    }
    EXPECT_EQ(x()["PACKING_MATERIAL"], 2.0);
    EXPECT_DOUBLE_EQ(x()["TOTAL_PRESSURE_DROP"], x()["DP_PER_UNIT_HEIGHT"] * 6);
    const double A = 0.7853981633974475 * 2 * 2;
    EXPECT_DOUBLE_EQ(x()["GPM_PER_UNIT_AREA"], 20 * x()["DP_LIQ_MVOL"] / A);
    const std::map<std::string, double> internal = values_by_name();
    drop();

    ASSERT_NE(make(text), 0);
    to_host_units(kSiPacked);
    EXPECT_EQ(init(), 0);
    expect_same_physical(internal, factor_of, {{"DP_PER_UNIT_HEIGHT", 90}});
    drop();
  }
}

// Without vapour the flow parameter divides by zero and is written as it
// comes; the vapour loads are 0.
TEST_F(PacdpInit, ZeroVapourFlowAsItComes) {
  ASSERT_NE(make("PACKING TYPE = DUMPED\n"), 0);
  x()["VAP_MOLES"] = 0.0;
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(x()["FLOW_PARAMETER"], std::numeric_limits<double>::infinity());
  EXPECT_EQ(x()["C-FACTOR"], 0.0);
  EXPECT_EQ(x()["CAPACITY_PARAMETER"], 0.0);
  EXPECT_GT(x()["GPM_PER_UNIT_AREA"], 0.0);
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
  // A mole weight of 0 from the empty composition is taken as 1.
  EXPECT_EQ(x()["DP_LIQ_MOLE_WT"], 1.0);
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

// The stream block's starting values, checked by variable name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "support/block_vars.h"
#include "support/english_units.h"
#include "support/stream_block.h"

namespace {

namespace rec = kest::rec;
using kesttest::BlockVars;
using kesttest::comp_id;

class StreamInit : public kesttest::StreamHostTest {
 protected:
  // The init in the library's units, as the host calls it.
  static int64_t init(int64_t b) {
    int64_t mode = 0, error = -5;
    const kesttest::EnglishUnits english;
    nuv_stream_init(b, mode, error);
    return error;
  }
  static double mw(const std::vector<const char*>& names, const std::vector<double>& x) {
    std::vector<int64_t> ids;
    for (const char* n : names) ids.push_back(comp_id(n));
    double m = 0.0;
    const int64_t n = static_cast<int64_t>(ids.size());
    SARQ_STREAMMW(n, ids.data(), x.data(), m);
    return m;
  }
};

TEST_F(StreamInit, MassFlowStreamFirstAndSecondInitialisation) {
  const int64_t b = from_file(
      "MASSIN", "MODEL TYPE = STREAM\nSTREAM COMPONENTS = METHANE ETHANE\nPHASE = VAPOR\n"
                "FLOW RATE (LB/H) = 100\nTEMPERATURE = 80\nPRESSURE = 300\n"
                "COMPOSITION (MFRAC) = 1 3\n");
  ASSERT_NE(b, 0) << history();
  ASSERT_EQ(rec::word(b, 91), 0);
  BlockVars v(b, rec::darray(b, rec::kInit));
  ASSERT_EQ(init(b), 0);
  EXPECT_EQ(rec::word(b, 91), 1);
  const double m = mw({"METHANE", "ETHANE"}, {0.25, 0.75});
  const double mf = rec::delem(rec::word(b, 80), 1);
  EXPECT_NEAR(v["MOLE_WT"], m, 1e-12);
  EXPECT_NEAR(v["MOLES"], 100.0 / (m * mf), 1e-9);
  EXPECT_NEAR(v["MASS"], 100.0, 1e-9);
  EXPECT_DOUBLE_EQ(v["TEMP"], 80.0);
  EXPECT_DOUBLE_EQ(v["PRES"], 300.0);
  EXPECT_DOUBLE_EQ(v["Sum"], 1.0);
  // The block's composition unit is mass percent: the component variables
  // hold mass percentages summing to 100.
  const int64_t first = v.pos("Sum Wtpct") - 2;
  const double w1 = v.data()[first - 1], w2 = v.data()[first];
  EXPECT_NEAR(w1 + w2, 100.0, 1e-9);
  EXPECT_DOUBLE_EQ(v["Sum Wtpct"], 100.0);
  EXPECT_NEAR(w1, 100.0 * 0.25 * 16.043 / m, 0.05);
  // Vapour: Z and MVOL from the host's vapour properties.
  EXPECT_GT(v["Z"], 0.0);
  EXPECT_GT(v["MVOL"], 0.0);
  EXPECT_NEAR(v["VOLUME"], v["MOLES"] * v["MVOL"] * rec::delem(rec::word(b, 81), 1), 1e-9);

  // A second initialisation starts from the values the solver left: the
  // temperature, pressure and fractions given there are kept, and what
  // follows from them follows (the mass flow basis gives the moles).
  v["TEMP"] = 150.0;
  v["PRES"] = 250.0;
  v["CH4"] = 0.5;
  v["C2H6"] = 0.5;
  ASSERT_EQ(init(b), 0);
  EXPECT_DOUBLE_EQ(v["TEMP"], 150.0);
  EXPECT_DOUBLE_EQ(v["PRES"], 250.0);
  EXPECT_DOUBLE_EQ(v["CH4"], 0.5);
  EXPECT_DOUBLE_EQ(v["C2H6"], 0.5);
  const double m2 = mw({"METHANE", "ETHANE"}, {0.5, 0.5});
  EXPECT_NEAR(v["MOLE_WT"], m2, 1e-12);
  EXPECT_NEAR(v["MOLES"], 100.0 / (m2 * mf), 1e-9);
  EXPECT_NEAR(v["MASS"], 100.0, 1e-9);
  EXPECT_NEAR(v.data()[first - 1], 100.0 * 0.5 * 16.043 / m2, 0.05);
  kesttest::destroy_block(b);
}

// One stream given in every flow basis and in two unit sets: the flow in the
// basis' own unit, temperature and pressure in C and KPA, the block's mass
// and volume flows in the library's units (LB/H, CFM) or metric ones (KG/H,
// M3/H), component flows in a unit other than the block's. The factors come
// from the file's statements as the reader derives them. Every row starts at
// the first row's moles, temperature, pressure and properties, and its flows
// are the first row's in the row's units.
TEST_F(StreamInit, OneStreamInEveryBasisAndTwoUnitSets) {
  constexpr double kLb = 0.45359237, kFt3 = 0.3048 * 0.3048 * 0.3048;
  const auto num = [](double x) {
    std::ostringstream o;
    o << std::setprecision(17) << x;
    return o.str();
  };
  const std::string stream =
      "MODEL TYPE = STREAM\nSTREAM COMPONENTS = METHANE ETHANE\nPHASE = VAPOR\n"
      "COMPOSITION (MFRAC) = 1 3\nOPTION 10 = 1\n";
  const double z[2] = {0.25, 0.75};
  const double m = mw({"METHANE", "ETHANE"}, {0.25, 0.75});
  double sv = 0.0;  // FT3/LBMOL
  {
    const int64_t ids[2] = {comp_id("METHANE"), comp_id("ETHANE")};
    const kesttest::EnglishUnits english;
    SARQ_STDMVOL(2, ids, z, sv);
  }
  ASSERT_GT(sv, 0.0);
  // The first row: 10 LBMOL/H at 80 F and 300 PSIA in the library's units.
  const int64_t r = from_file("REF", stream + "FLOW RATE = 10\nTEMPERATURE = 80\nPRESSURE = 300\n");
  ASSERT_NE(r, 0) << history();
  ASSERT_EQ(init(r), 0);
  BlockVars ref(r, rec::darray(r, rec::kInit));
  const double mvol = ref["MVOL"];
  ASSERT_GT(mvol, 0.0);
  EXPECT_NEAR(ref["MOLES"], 10.0, 1e-12);
  EXPECT_NEAR(ref["MASS"], 10.0 * m, 1e-9);
  EXPECT_NEAR(ref["VOLUME"], 10.0 * mvol / 60.0, 1e-9);
  EXPECT_NEAR(ref["STDVOL"], 10.0 * sv / 60.0, 1e-9);
  const std::vector<double> first = ref.snapshot();

  const std::string metric = "MASS FLOW UNITS = KG/H\nVOLUME FLOW UNITS = M3/H\n";
  const std::string state = "TEMPERATURE (C) = " + num((80.0 - 32.0) / 1.8) +
                            "\nPRESSURE (KPA) = " + num(300.0 * 6.894757293168361) + "\n";
  struct Case {
    std::string what, statements;
    double lb, ft3;  // one lb/h and one ft3/h in the block's mass and volume units
    double sum;      // the component variables' sum: 0 for the composition unit's own
  };
  const Case cases[] = {
      {"mole flow, metric block", "FLOW RATE (KMOL/H) = " + num(10.0 * kLb) + "\n" + metric, kLb,
       kFt3, 0},
      {"mass flow", "FLOW RATE (KG/H) = " + num(10.0 * m * kLb) + "\n" + metric, kLb, kFt3, 0},
      {"volume flow", "FLOW RATE (M3/H) = " + num(10.0 * mvol * kFt3) + "\n" + metric, kLb,
       kFt3, 0},
      {"standard volume flow", "FLOW RATE (STD M3/H) = " + num(10.0 * sv * kFt3) + "\n" + metric,
       kLb, kFt3, 0},
      {"component mass flows in KG/H, library block",
       "FLOW RATE = 10\nCOMPOSITION UNITS = KG/H\n", 1.0, 1.0 / 60.0, 10.0 * m * kLb},
      {"component standard volume flows in STD M3/H, library block",
       "FLOW RATE = 10\nCOMPOSITION UNITS = STD M3/H\n", 1.0, 1.0 / 60.0, 10.0 * sv * kFt3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t b = from_file("ROW", stream + c.statements + state);
    ASSERT_NE(b, 0) << history();
    ASSERT_EQ(init(b), 0);
    BlockVars v(b, rec::darray(b, rec::kInit));
    ASSERT_EQ(v.count(), ref.count());
    for (const char* q : {"MOLES", "TEMP", "PRES", "ENTH", "MVOL", "CH4", "C2H6", "MOLE_WT", "Z"})
      EXPECT_NEAR(v[q], ref[q], 1e-9 * std::max(1.0, std::abs(ref[q]))) << q;
    EXPECT_NEAR(v["MASS"], ref["MASS"] * c.lb, 1e-9 * ref["MASS"]);
    EXPECT_NEAR(v["VOLUME"], ref["VOLUME"] * 60.0 * c.ft3, 1e-9 * ref["VOLUME"]);
    EXPECT_NEAR(v["STDVOL"], ref["STDVOL"] * 60.0 * c.ft3, 1e-9 * ref["STDVOL"]);
    // The component variables and their sum, just ahead of MOLES.
    const int64_t sum = v.pos("MOLES") - 1;
    if (c.sum == 0) {
      for (int64_t k = sum - 2; k <= sum; ++k)
        EXPECT_NEAR(v.data()[k - 1], first[static_cast<std::size_t>(k - 1)], 1e-9) << v.name(k);
    } else {
      EXPECT_NEAR(v.data()[sum - 1], c.sum, 1e-9 * c.sum) << v.name(sum);
      EXPECT_NEAR(v.data()[sum - 3] + v.data()[sum - 2], c.sum, 1e-9 * c.sum);
    }
    kesttest::destroy_block(b);
  }
  kesttest::destroy_block(r);
}

// All fractions 0 on a later initialisation: nothing to divide them by, no
// molecular weight, no volume weighting and no standard volume. The start
// stays finite, with a molecular weight of 1 and component variables of 0 in
// every composition unit that weighs by one of those.
TEST_F(StreamInit, ZeroFractionsGiveAFiniteStart) {
  for (const char* unit : {"WTPCT", "VOLPCT", "STDVPCT"}) {
    SCOPED_TRACE(unit);
    const int64_t b = from_file(
        "ZERO", std::string("MODEL TYPE = STREAM\nSTREAM COMPONENTS = METHANE ETHANE\n"
                            "PHASE = VAPOR\nFLOW RATE = 10\nTEMPERATURE = 80\nPRESSURE = 300\n"
                            "COMPOSITION (MFRAC) = 1 3\nOPTION 10 = 1\nCOMPOSITION UNITS = ") +
                    unit + "\n");
    ASSERT_NE(b, 0) << history();
    ASSERT_EQ(init(b), 0);
    BlockVars v(b, rec::darray(b, rec::kInit));
    v["CH4"] = 0.0;
    v["C2H6"] = 0.0;
    init(b);
    EXPECT_EQ(v["CH4"], 0.0);
    EXPECT_EQ(v["C2H6"], 0.0);
    EXPECT_EQ(v["MOLE_WT"], 1.0);
    EXPECT_NEAR(v["MOLES"], 10.0, 1e-12);
    EXPECT_NEAR(v["MASS"], 10.0, 1e-12);
    EXPECT_EQ(v["STDVOL"], 0.0);
    // The component variables in the composition unit, and their sum.
    const int64_t sum = v.pos("MOLES") - 1;
    EXPECT_EQ(v.data()[sum - 3], 0.0);
    EXPECT_EQ(v.data()[sum - 2], 0.0);
    EXPECT_EQ(v.data()[sum - 1], 100.0);
    for (int64_t k = 1; k <= v.count(); ++k)
      EXPECT_TRUE(std::isfinite(v.data()[k - 1])) << v.name(k);
    kesttest::destroy_block(b);
  }
}

}  // namespace

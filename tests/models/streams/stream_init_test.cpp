// The stream block's starting values, checked by variable name.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "support/block_vars.h"
#include "support/stream_block.h"

namespace {

namespace rec = kest::rec;
using kesttest::BlockVars;
using kesttest::comp_id;

class StreamInit : public kesttest::StreamHostTest {
 protected:
  static int64_t init(int64_t b) {
    int64_t mode = 0, error = -5;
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

  // A second initialisation starts from the values the solver left.
  v["TEMP"] = 150.0;
  ASSERT_EQ(init(b), 0);
  EXPECT_DOUBLE_EQ(v["TEMP"], 150.0);
  kesttest::destroy_block(b);
}

TEST_F(StreamInit, WithoutValueArrayOrForHeatStreams) {
  const int64_t b = three().create();
  ASSERT_NE(b, 0) << history();
  const int64_t saved = rec::word(b, rec::kInit);
  rec::word(b, rec::kInit) = 0;
  EXPECT_EQ(init(b), 1);
  rec::word(b, rec::kInit) = saved;
  kesttest::destroy_block(b);

  kesttest::StreamArgs a = three();
  a.subset = kesthost::substream_set_create(0, 1);
  const int64_t h = a.create();
  ASSERT_NE(h, 0) << history();
  const double before = rec::darray(h, rec::kInit)[0];
  EXPECT_EQ(init(h), 0);
  EXPECT_EQ(rec::darray(h, rec::kInit)[0], before);
  EXPECT_EQ(rec::word(h, 91), 0);
  kesttest::destroy_block(h);
}

// A vapour-liquid stream with free water listed second: the flash section's
// phase flows add up to the stream, each phase's MOLE_WT and Z are its own.
TEST_F(StreamInit, FlashWithWaterListedSecond) {
  kesttest::StreamArgs a;
  a.substreams = {{comp_id("PROPANE"), comp_id("WATER"), comp_id("NBUTANE")}};
  a.composition = {0.4, 0.3, 0.3};
  a.phase = 0;
  a.free_water = 2;
  a.flow = 50.0;
  a.temp = 100.0;
  a.pres = 100.0;
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history();
  BlockVars v(b, rec::darray(b, rec::kInit));
  ASSERT_EQ(init(b), 0) << kesthost::unit_text(SARQ_INT("err", 3));
  EXPECT_DOUBLE_EQ(v["MOLES"], 50.0);
  const int64_t zpos = v.pos("Z");
  // The flash starts right after Z with the vapour fraction.
  const double beta = v.data()[zpos];
  EXPECT_GE(beta, 0.0);
  EXPECT_LE(beta, 1.0);
  const double vap = v.data()[zpos + 1];  // the vapour's MOLES
  ASSERT_TRUE(v.has("Wat MOLE_WT"));
  EXPECT_NEAR(v["Wat MOLE_WT"], mw({"WATER"}, {1.0}), 1e-9);
  EXPECT_GT(v["Wat Z"], 0.0);
  EXPECT_GT(v["Vap Z"], v["Liq Z"]);
  EXPECT_NEAR(vap, beta * 50.0, 1e-9);
  EXPECT_EQ(rec::word(b, 91), 1);
  kesttest::destroy_block(b);
}

TEST_F(StreamInit, ThermodynamicFailureIsReported) {
  const int64_t b = three().create();
  ASSERT_NE(b, 0) << history();
  kesthost::thermo_fail_next();
  EXPECT_EQ(init(b), 1);
  EXPECT_EQ(rec::word(b, 91), 0);
  EXPECT_NE(kesthost::unit_text(SARQ_INT("err", 3)).find(" Calculating thermodynamic properties."),
            std::string::npos);
  kesttest::destroy_block(b);
}

}  // namespace

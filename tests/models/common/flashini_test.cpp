#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "components.h"
#include "support/english_units.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "models/common/common.h"

namespace {

constexpr double kUnset = -777.0;
constexpr int64_t kMessageUnit = 6;

// Every argument of one NUV_FLASHINI call, outputs preset to kUnset.
struct FlashIni {
  int64_t thermo[100] = {};
  int64_t phase = 0, water = 0, murphree_flag = 0, ratio_flag = 0;
  std::vector<int64_t> ids;
  std::vector<double> z;
  double f = 100.0, t = 100.0, p = 100.0;
  double mvol = kUnset, enth = kUnset, vf = kUnset, murphree = kUnset;
  double vflow = kUnset, vt = kUnset, vp = kUnset, vv = kUnset, vh = kUnset, ysum = kUnset;
  double lflow = kUnset, lt = kUnset, lp = kUnset, lv = kUnset, lh = kUnset, xsum = kUnset;
  double wflow = kUnset, wt = kUnset, wp = kUnset, wv = kUnset, wh = kUnset, wcomp = kUnset;
  double wfrac = kUnset, wvp = kUnset, hcvf = kUnset, ratio = kUnset;
  std::vector<double> y, a, x, b, w1, w2, w3;
  double liq[20] = {}, vap[20] = {};
  int64_t errors = 0;

  FlashIni(std::vector<std::string> names, std::vector<double> feed) : z(std::move(feed)) {
    EXPECT_TRUE(kesthost::components_use(names));
    ids.resize(names.size());
    std::iota(ids.begin(), ids.end(), 1);
    for (auto* v : {&y, &a, &x, &b, &w1, &w2, &w3}) v->assign(ids.size() + 1, kUnset);
    thermo[12] = thermo[13] = -1;
    for (int w : {31, 56, 57, 58}) thermo[w - 1] = 1000 + w;
  }
  // The flash spec handed through to the host's flash.
  int64_t spec_code = 1, spec_mode = 0;
  double spec_value = 0.0;
  void run() {
    const int64_t nc = static_cast<int64_t>(ids.size()), zero = 0;
    NUV_FLASHINI(thermo, phase, nc, ids.data(), water, murphree_flag, ratio_flag, spec_code,
                 spec_mode, spec_value, f, t, p, mvol, enth, z.data(), vf, murphree, vflow, vt, vp, vv, vh, y.data(),
                 ysum, a.data(), lflow, lt, lp, lv, lh, x.data(), xsum, b.data(), wflow, wt, wp,
                 wv, wh, &wcomp, wfrac, wvp, hcvf, liq, vap, w1.data(), w2.data(), ratio,
                 w3.data(), zero, zero, kMessageUnit, errors);
  }
  // Pure water's liquid molar volume and enthalpy at t, p from the host.
  std::pair<double, double> pure_water() const {
    double l[20] = {}, v[20] = {}, k[2] = {}, one_x = 1.0, w5[2] = {}, w6[2] = {};
    int64_t st = 0;
    const int64_t one = 1, ph = 0;
    SARQ_THERMO(thermo, ph, one, &ids[water - 1], &one_x, &one_x, t, p, l, v, k, k, w5, w6, st);
    return {l[1], l[2]};
  }
};

class FlashIniTest : public ::testing::Test {
 protected:
  void SetUp() override { kesthost::units_clear(); }
  void TearDown() override { kesthost::components_use_all(); }
  kesttest::EnglishUnits english;
};

void expect_thermo_words_restored(const FlashIni& c) {
  for (int w : {31, 56, 57, 58}) EXPECT_EQ(c.thermo[w - 1], 1000 + w) << "word " << w;
}

// Mixture volume and enthalpy weighted by vapour fv, water w and the rest.
void expect_mixture(const FlashIni& c, double fv, double w, double wv = 0.0, double wh = 0.0) {
  const double l = 1 - fv - w;
  EXPECT_NEAR(c.mvol, fv * c.vv + l * c.lv + w * wv, 1e-9);
  EXPECT_NEAR(c.enth, fv * c.vh + l * c.lh + w * wh, 1e-9);
}

void expect_water_untouched(const FlashIni& c) {
  for (double v : {c.wflow, c.wt, c.wp, c.wv, c.wh, c.wcomp, c.wfrac, c.wvp, c.hcvf})
    EXPECT_EQ(v, kUnset);
}

TEST_F(FlashIniTest, TwoPhaseFeedGivesPhaseFlowsAndWeightedMixture) {
  FlashIni c({"PROPANE", "NBUTANE"}, {0.4, 0.6});
  c.murphree_flag = 1;
  c.t = 100.0;
  c.p = 80.0;
  c.run();
  EXPECT_EQ(c.errors, 0);
  ASSERT_GT(c.vf, 0.0);
  ASSERT_LT(c.vf, 1.0);
  EXPECT_DOUBLE_EQ(c.murphree, 1.0);
  EXPECT_DOUBLE_EQ(c.vflow, c.vf * c.f);
  EXPECT_DOUBLE_EQ(c.lflow, c.f - c.vf * c.f);
  EXPECT_EQ(c.vt, c.t);
  EXPECT_EQ(c.lp, c.p);
  EXPECT_EQ(c.ysum, 1.0);
  EXPECT_EQ(c.xsum, 1.0);
  // Host order of the property blocks: 2 molar volume, 3 enthalpy. The gas
  // volume is about RT/P (~70 ft3/lbmol here), the liquid's about 1.5.
  EXPECT_EQ(c.vv, c.vap[1]);
  EXPECT_EQ(c.vh, c.vap[2]);
  EXPECT_EQ(c.lv, c.liq[1]);
  EXPECT_GT(c.vv, 50.0);
  EXPECT_LT(c.lv, 3.0);
  EXPECT_LT(c.lh, c.vh);
  expect_mixture(c, c.vf, 0.0);
  // Both components in both phases (words 13 and 14 unfilled): the host's
  // fugacity coefficients stay.
  EXPECT_EQ(c.a[0], 1.0);
  EXPECT_GT(c.b[0], 1.0);
  EXPECT_LT(c.b[1], 1.0);
  expect_water_untouched(c);
  expect_thermo_words_restored(c);
}

TEST_F(FlashIniTest, VapourFractionIsClampedForFlowsAndMixture) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<double> z;
    double t, p;
    int64_t water;
  } cases[] = {
      // Below the bubble point (a light trace keeps K across 1) the flash
      // gives a negative fraction.
      {"negative", {"METHANE", "PROPANE", "NBUTANE"}, {0.02, 0.4, 0.58}, 20.0, 100.0, 0},
      // A gas above its hydrocarbon dew point dropping free water: the
      // fraction comes back above the vapour limit 1 - w.
      {"above limit", {"METHANE", "WATER", "NHEXANE"}, {0.68, 0.3, 0.02}, 100.0, 100.0, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    FlashIni c(k.names, k.z);
    c.t = k.t;
    c.p = k.p;
    c.water = k.water;
    c.run();
    EXPECT_EQ(c.errors, 0);
    EXPECT_EQ(c.murphree, kUnset);  // Murphree flag 0
    const double w = k.water ? c.wfrac : 0.0;
    if (k.water == 0) {
      ASSERT_LT(c.vf, 0.0);
      EXPECT_EQ(c.vflow, 0.0);
      EXPECT_EQ(c.lflow, c.f);
      expect_mixture(c, 0.0, 0.0);
      expect_water_untouched(c);
    } else {
      ASSERT_GT(w, 0.0);
      const double limit = 1.0 - w;
      ASSERT_GT(c.vf, limit);
      EXPECT_NEAR(c.vflow, limit * c.f, 1e-9);
      EXPECT_NEAR(c.lflow, 0.0, 1e-9);
      EXPECT_NEAR(c.wflow, w * c.f, 1e-12);
      expect_mixture(c, limit, w, c.wv, c.wh);
    }
    expect_thermo_words_restored(c);
  }
}

TEST_F(FlashIniTest, FreeWaterListedSecondFillsTheWaterPhase) {
  FlashIni c({"METHANE", "WATER", "NHEXANE"}, {0.5, 0.3, 0.2});
  c.water = 2;
  c.ratio_flag = 1;
  c.run();
  EXPECT_EQ(c.errors, 0);
  ASSERT_GT(c.wfrac, 0.0);
  ASSERT_GT(c.vf, 0.0);
  EXPECT_EQ(c.wt, c.t);
  EXPECT_EQ(c.wp, c.p);
  EXPECT_EQ(c.wcomp, 1.0);
  EXPECT_DOUBLE_EQ(c.wflow, c.f * c.wfrac);
  EXPECT_NEAR(c.lflow, c.f * (1 - c.vf - c.wfrac), 1e-9);
  // The water's vapour pressure in pressure units: about 0.95 psia at 100 F.
  EXPECT_NEAR(c.wvp, c.p * c.ratio, 1e-12);
  EXPECT_NEAR(c.wvp, 0.95, 0.1);
  EXPECT_NEAR(c.hcvf, (1 - c.z[1]) / (1 - c.ratio), 1e-12);
  const auto [wv, wh] = c.pure_water();
  EXPECT_EQ(c.wv, wv);
  EXPECT_EQ(c.wh, wh);
  expect_mixture(c, c.vf, c.wfrac, wv, wh);
  expect_thermo_words_restored(c);
}

// The flash spec (code, mode and a real value) reaches the host's
// flash as given, and a temperature and pressure the flash writes back (a
// flash at a given vapour fraction finds its bubble or dew point) reach the
// caller and are the point every phase is evaluated at.
TEST_F(FlashIniTest, FlashSpecGoesThroughAndTheFlashPointComesBack) {
  FlashIni c({"METHANE", "WATER", "NHEXANE"}, {0.5, 0.3, 0.2});
  c.water = 2;
  c.t = 100.0;
  c.p = 80.0;
  c.spec_code = 3;
  c.spec_mode = 2;
  c.spec_value = 0.37;
  kesthost::xflash_calls_clear();
  kesthost::xflash_write_back(true, 140.0, 55.0);
  c.run();
  kesthost::xflash_write_back(false);
  const std::vector<kesthost::XflashCall> calls = kesthost::xflash_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].spec_code, 3);
  EXPECT_EQ(calls[0].spec_mode, 2);
  EXPECT_EQ(calls[0].spec_value, 0.37);
  EXPECT_EQ(calls[0].temp, 100.0);
  EXPECT_EQ(calls[0].pres, 80.0);
  EXPECT_EQ(c.errors, 0);
  EXPECT_EQ(c.t, 140.0);
  EXPECT_EQ(c.p, 55.0);
  for (double temp : {c.vt, c.lt, c.wt}) EXPECT_EQ(temp, 140.0);
  for (double pres : {c.vp, c.lp, c.wp}) EXPECT_EQ(pres, 55.0);
  // The water phase is evaluated at the point the flash wrote back.
  const auto [wv, wh] = c.pure_water();
  EXPECT_EQ(c.wv, wv);
  EXPECT_EQ(c.wh, wh);
  expect_thermo_words_restored(c);
}

TEST_F(FlashIniTest, WaterRatioOfOneTakesTheClampedVapourFraction) {
  // At exactly water's vapour pressure (SI set in force: K and Pa pass
  // unconverted) the water ratio is 1: 1 - y' = 0.
  kesthost::units_reset();
  FlashIni c({"WATER", "METHANE"}, {0.5, 0.5});
  c.water = 1;
  c.t = 350.0;
  c.p = kesthost::comp::find("WATER")->vapour_pressure(c.t) * 1e3;
  c.run();
  ASSERT_EQ(c.ratio, 1.0);
  EXPECT_TRUE(std::isfinite(c.hcvf));
  EXPECT_EQ(c.hcvf, std::clamp(c.vf, 0.0, 1.0 - std::max(c.wfrac, 0.0)));
  expect_thermo_words_restored(c);
}

TEST_F(FlashIniTest, FailingHostCallsAreBoxedCountedAndWordsRestored) {
  FlashIni c({"METHANE", "WATER"}, {0.5, 0.5});
  c.water = 2;
  c.t = -500.0;  // below absolute zero: every host call refuses
  c.errors = 2;
  c.run();
  EXPECT_EQ(c.errors, 5);
  expect_thermo_words_restored(c);
  const std::string box = kesthost::unit_text(kMessageUnit);
  const std::string expected =
      "\n"
      "     +------------------- WARNING ----------------------+\n"
      "\n"
      "       The initialization of the vapor and liquid phases\n"
      "       failed to converge. \n"
      "\n"
      "       Check that the initial values are reasonable.\n"
      "\n"
      "     +--------------------------------------------------+\n";
  EXPECT_EQ(box.substr(0, expected.size()), expected);
  EXPECT_NE(box.find("       vapor and liquid phase calculations.\n"), std::string::npos);
  EXPECT_NE(box.find("       water phase calculations.\n"), std::string::npos);
}

TEST_F(FlashIniTest, ComponentRangeWordsAdjustOnlyOutsideTheRange) {
  struct Case {
    int64_t first, last;
    std::vector<double> a, b;  // expected; kUnset = the host's value stays
  } cases[] = {
      {2, 2, {1.0, kUnset, 1.0}, {10.0, kUnset, 0.0}},
      {-1, -1, {kUnset, kUnset, kUnset}, {kUnset, kUnset, kUnset}},
      {0, 9, {kUnset, kUnset, kUnset}, {kUnset, kUnset, kUnset}},
      {1, 1, {kUnset, 1.0, 1.0}, {kUnset, 0.0, 0.0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.first) + ".." + std::to_string(k.last));
    FlashIni c({"METHANE", "PROPANE", "NHEXANE"}, {0.3, 0.4, 0.3});
    c.thermo[12] = k.first;
    c.thermo[13] = k.last;
    c.run();
    EXPECT_EQ(c.thermo[12], k.first);
    EXPECT_EQ(c.thermo[13], k.last);
    for (std::size_t i = 0; i < 3; ++i) {
      // The host writes 1 and the Wilson K-value where the range keeps them.
      EXPECT_EQ(c.a[i], k.a[i] == kUnset ? 1.0 : k.a[i]) << i;
      if (k.b[i] == kUnset)
        EXPECT_TRUE(c.b[i] != 10.0 && c.b[i] > 0.0) << i;
      else
        EXPECT_EQ(c.b[i], k.b[i]) << i;
    }
    EXPECT_EQ(c.a[3], kUnset);  // nothing past the list
    EXPECT_EQ(c.b[3], kUnset);
  }
}

}  // namespace

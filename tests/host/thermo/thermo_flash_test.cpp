#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "support/english_units.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"

namespace {

constexpr double kFt3LbmolPerM3Kmol = 16.018463;  // (ft3/lbmol) per (m3/kmol)
constexpr double kKjPerBtuLbmol = 2.326;

// Properties of a set of components in English units.
class IdealThermo : public ::testing::Test {
 protected:
  void use(const std::vector<std::string>& names) {
    ASSERT_TRUE(kesthost::components_use(names));
    ids.resize(names.size());
    std::iota(ids.begin(), ids.end(), 1);
  }
  void TearDown() override { kesthost::components_use_all(); }

  struct Props {
    double liq[20] = {}, vap[20] = {};
    std::vector<double> phil, phiv;
    int64_t status = 0;
  };
  Props thermo(const std::vector<double>& x, const std::vector<double>& y, double t, double p) {
    Props r;
    r.phil.assign(ids.size(), -7.0);
    r.phiv.assign(ids.size(), -7.0);
    double w5[4] = {}, w6[4] = {};
    const int64_t n = static_cast<int64_t>(ids.size()), phase = 0;
    SARQ_THERMO(thermo_rec, phase, n, ids.data(), x.data(), y.data(), t, p, r.liq, r.vap,
                r.phil.data(), r.phiv.data(), w5, w6, r.status);
    return r;
  }
  struct Flash {
    std::vector<double> x, y;
    double beta = -9, w = -9, limit = -9, ratio = -9;
    int64_t status = -9;
  };
  Flash flash(const std::vector<double>& z, double t, double p, int64_t water = 0) {
    Flash f;
    f.x.assign(z.size(), -1.0);
    f.y.assign(z.size(), -1.0);
    std::vector<double> work(z.size() + 1);
    const int64_t n = static_cast<int64_t>(ids.size()), zero = 0, phase = 0;
    SARQ_XFLASH(thermo_rec, phase, water, zero, n, ids.data(), z.data(), f.x.data(), f.y.data(),
                t, p, 1.0, f.beta, f.w, f.limit, f.ratio, work.data(), work.data(), zero, zero,
                zero, zero, zero, zero, f.status);
    return f;
  }
  // A flash by code, mode and value from t and p; the state it
  // writes back replaces them.
  Flash spec_flash(const std::vector<double>& z, double& t, double& p, int64_t code, int64_t mode,
                   double value) {
    Flash f;
    f.x.assign(z.size(), -1.0);
    f.y.assign(z.size(), -1.0);
    std::vector<double> work(z.size() + 1);
    const int64_t n = static_cast<int64_t>(ids.size()), zero = 0, phase = 0;
    SARQ_XFLASH(thermo_rec, phase, zero, zero, n, ids.data(), z.data(), f.x.data(), f.y.data(), t,
                p, 1.0, f.beta, f.w, f.limit, f.ratio, work.data(), work.data(), value, code, mode,
                zero, zero, zero, f.status);
    return f;
  }
  // z = beta y + (1 - beta - w) x + w (water), and both phases sum to 1.
  static void expect_balance(const std::vector<double>& z, const Flash& f, int64_t water = 0) {
    double sx = 0, sy = 0;
    for (std::size_t i = 0; i < z.size(); ++i) {
      const double free = (static_cast<int64_t>(i) + 1 == water) ? f.w : 0.0;
      EXPECT_NEAR(f.beta * f.y[i] + (1 - f.beta - f.w) * f.x[i] + free, z[i], 1e-9) << i;
      sx += f.x[i];
      sy += f.y[i];
    }
    EXPECT_NEAR(sx, 1.0, 1e-9);
    EXPECT_NEAR(sy, 1.0, 1e-9);
  }

  kesttest::EnglishUnits english;
  int64_t thermo_rec[100] = {};
  std::vector<int64_t> ids;
};

TEST_F(IdealThermo, PhasePropertiesInEnglishUnits) {
  use({"WATER", "METHANE"});
  // 77 F is the enthalpy reference: the ideal gas has 0 there, the liquid
  // minus its heat of vaporisation (water about 44 MJ/kmol).
  const Props r = thermo({1.0, 0.0}, {0.0, 1.0}, 77.0, 14.696);
  ASSERT_EQ(r.status, 0);
  EXPECT_DOUBLE_EQ(r.vap[0], 1.0);
  EXPECT_NEAR(r.vap[1], 391.9, 0.5);  // RT/P at 77 F, 1 atm
  EXPECT_NEAR(r.vap[2], 0.0, 1e-6);
  EXPECT_NEAR(r.liq[1], 0.01807 * kFt3LbmolPerM3Kmol, 1e-6);
  EXPECT_NEAR(r.liq[2], -44000.0 / kKjPerBtuLbmol, 0.1 * 44000.0 / kKjPerBtuLbmol);
  EXPECT_GT(r.liq[0], 0.0);
  EXPECT_LT(r.liq[0], 0.01);
  // Wilson K: methane far above 1, water below; the vapour ones 1.
  EXPECT_GT(r.phil[1], 100.0);
  EXPECT_LT(r.phil[0], 0.1);
  EXPECT_DOUBLE_EQ(r.phiv[0], 1.0);
  EXPECT_DOUBLE_EQ(r.phiv[1], 1.0);
  // Heating the gas raises its enthalpy by about cp dT (methane ~ 8.5 BTU/lbmol F).
  const Props hot = thermo({1.0, 0.0}, {0.0, 1.0}, 177.0, 14.696);
  EXPECT_NEAR(hot.vap[2] / 100.0, 8.9, 0.8);
}

// The fifth value of each area, the molar entropy in BTU/(lbmol R): 0 for a
// pure ideal gas at 77 F and one atmosphere, less R ln 2 at twice the
// pressure, more R ln 2 for an even binary mixture; a liquid lies below its
// vapour by the heat of vaporisation over T (water about 44 MJ/kmol).
TEST_F(IdealThermo, MolarEntropyOfBothAreas) {
  constexpr double kR = 1.98588;  // BTU/(lbmol R)
  use({"METHANE", "ETHANE"});
  const Props pure = thermo({1.0, 0.0}, {1.0, 0.0}, 77.0, 14.696);
  ASSERT_EQ(pure.status, 0);
  EXPECT_NEAR(pure.vap[4], 0.0, 1e-4);  // 14.696 psia is one atmosphere to 4e-6
  EXPECT_NEAR(thermo({1.0, 0.0}, {1.0, 0.0}, 77.0, 2 * 14.696).vap[4], -kR * std::log(2.0), 1e-4);
  EXPECT_NEAR(thermo({0.5, 0.5}, {0.5, 0.5}, 77.0, 14.696).vap[4], kR * std::log(2.0), 1e-4);
  // Heating the gas adds about cp ln(T2/T1) (methane ~ 8.9 BTU/lbmol R).
  const double hot = thermo({1.0, 0.0}, {1.0, 0.0}, 177.0, 14.696).vap[4];
  EXPECT_NEAR(hot / std::log(636.67 / 536.67), 8.9, 0.8);
  use({"WATER"});
  const Props water = thermo({1.0}, {1.0}, 77.0, 14.696);
  const double drop = 44000.0 / 298.15 / 4.1868;  // kJ/(kmol K) into BTU/(lbmol R)
  EXPECT_NEAR(water.liq[4] - water.vap[4], -drop, 0.1 * drop);
}

// Element 1 of the fifth array: the first component's vapour pressure over
// the pressure asked at. Water against steam-table values from 32 to 212 F;
// 0 for a component without a vapour pressure; a fixed ratio when set.
TEST_F(IdealThermo, VapourPressureRatioOfTheFirstComponent) {
  struct Case {
    const char* comp;
    double t, p, ratio, tolerance;
  };
  const Case cases[] = {
      {"WATER", 32.0, 14.696, 0.08865 / 14.696, 0.05}, {"WATER", 80.0, 14.7, 0.5073 / 14.7, 0.05},
      {"WATER", 150.0, 50.0, 3.72 / 50.0, 0.05},       {"WATER", 212.0, 14.696, 1.0, 0.05},
      {"SAND", 80.0, 14.7, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.comp << " " << c.t);
    use({c.comp, "METHANE"});
    double w5[2] = {-1.0, -1.0}, w6[2] = {};
    double liq[20] = {}, vap[20] = {}, phil[2] = {}, phiv[2] = {};
    const double x[2] = {0.5, 0.5};
    const int64_t n = 2, phase = 0;
    int64_t status = 0;
    SARQ_THERMO(thermo_rec, phase, n, ids.data(), x, x, c.t, c.p, liq, vap, phil, phiv, w5, w6,
                status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(w5[0], c.ratio, c.ratio * c.tolerance);
    EXPECT_EQ(w5[1], -1.0);  // element 1 only
    kesthost::thermo_fix_ratio(0.25);
    SARQ_THERMO(thermo_rec, phase, n, ids.data(), x, x, c.t, c.p, liq, vap, phil, phiv, w5, w6,
                status);
    kesthost::thermo_ratio_free();
    EXPECT_EQ(w5[0], 0.25);
  }
}

TEST_F(IdealThermo, RefusedInputsGiveStatusAndLeaveOutputs) {
  use({"PROPANE"});
  struct Case {
    double t, p;
    int64_t id;
  } cases[] = {{-460.0, 14.7, 1}, {60.0, 0.0, 1}, {60.0, -1.0, 1}, {60.0, 14.7, 99}};
  for (const Case& c : cases) {
    ids = {c.id};
    const Props r = thermo({1.0}, {1.0}, c.t, c.p);
    EXPECT_EQ(r.status, 1) << c.t << " " << c.p << " " << c.id;
    EXPECT_EQ(r.liq[1], 0.0);
    EXPECT_EQ(r.phil[0], -7.0);
    const Flash f = flash({1.0}, c.t, c.p);
    EXPECT_EQ(f.status, 1);
    EXPECT_EQ(f.beta, -9.0);
  }
}

TEST_F(IdealThermo, FlashBracketsBubbleAndDewPoints) {
  use({"PROPANE", "NBUTANE"});
  const std::vector<double> z = {0.4, 0.6};
  const double p = 100.0;
  // Bubble: sum z K = 1; dew: sum z / K = 1, with the host's own K-values.
  const auto solve = [&](bool bubble) {
    double lo = -100, hi = 400;
    for (int i = 0; i < 200; ++i) {
      const double t = 0.5 * (lo + hi);
      const Props r = thermo(z, z, t, p);
      const double s = bubble ? z[0] * r.phil[0] + z[1] * r.phil[1]
                              : z[0] / r.phil[0] + z[1] / r.phil[1];
      ((bubble ? s < 1.0 : s > 1.0) ? lo : hi) = t;
    }
    return 0.5 * (lo + hi);
  };
  const double tb = solve(true), td = solve(false);
  ASSERT_LT(tb, td);
  EXPECT_NEAR(flash(z, tb, p).beta, 0.0, 1e-6);
  EXPECT_NEAR(flash(z, td, p).beta, 1.0, 1e-6);
  // Below the bubble point the fraction comes back negative, as it is.
  const Flash cold = flash(z, tb - 5.0, p);
  EXPECT_EQ(cold.status, 0);
  EXPECT_LT(cold.beta, 0.0);
  expect_balance(z, cold);
  const Flash mid = flash(z, 0.5 * (tb + td), p);
  EXPECT_GT(mid.beta, 0.0);
  EXPECT_LT(mid.beta, 1.0);
  expect_balance(z, mid);
  EXPECT_DOUBLE_EQ(mid.limit, 1.0);
  EXPECT_EQ(mid.w, 0.0);
}

// A vapour fraction given: at a pressure the temperature comes back (1 the
// dew point, 0 the bubble point, a half in between), at a temperature the
// pressure (0 the bubble point); the flash then splits the feed so.
TEST_F(IdealThermo, VapourFractionFlashesWriteTheStateBack) {
  use({"PROPANE", "NBUTANE"});
  const std::vector<double> z = {0.4, 0.6};
  struct Case {
    int64_t code, mode;
    double v;
  } cases[] = {{-3, 1, 1.0}, {-3, 1, 0.0}, {-3, 1, 0.5}, {0, 2, 0.0}, {-3, 2, 0.7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.mode << " " << c.v);
    double t = 50.0, p = 100.0;
    const Flash f = spec_flash(z, t, p, c.code, c.mode, c.v);
    ASSERT_EQ(f.status, 0);
    EXPECT_EQ(c.mode == 1 ? p : t, c.mode == 1 ? 100.0 : 50.0);  // the given one stays
    EXPECT_NE(c.mode == 1 ? t : p, c.mode == 1 ? 50.0 : 100.0);  // the other is found
    EXPECT_NEAR(f.beta, c.v, 1e-6);
    expect_balance(z, f);
  }
  // The dew point lies above the bubble point at one pressure.
  double td = 50.0, tb = 50.0, p1 = 100.0, p2 = 100.0;
  spec_flash(z, td, p1, -3, 1, 1.0);
  spec_flash(z, tb, p2, -3, 1, 0.0);
  EXPECT_GT(td, tb);
  // No such state (a fraction outside 0..1): status 1, t and p untouched.
  double t = 50.0, p = 100.0;
  EXPECT_EQ(spec_flash(z, t, p, -3, 1, 1.5).status, 1);
  EXPECT_EQ(t, 50.0);
  EXPECT_EQ(p, 100.0);
}

TEST_F(IdealThermo, RachfordRiceBalanceWithWideKValues) {
  use({"HYDROGEN", "METHANE", "PROPANE", "NHEXANE", "OXYLENE", "NACL"});
  const std::vector<double> z = {0.2, 0.3, 0.2, 0.15, 0.1, 0.05};
  const Flash f = flash(z, 100.0, 300.0);
  ASSERT_EQ(f.status, 0);
  EXPECT_GT(f.beta, 0.0);
  EXPECT_LT(f.beta, 1.0);
  expect_balance(z, f);
  const Props r = thermo(f.x, f.y, 100.0, 300.0);
  for (std::size_t i = 0; i < z.size(); ++i) EXPECT_NEAR(f.y[i], r.phil[i] * f.x[i], 1e-12);
  EXPECT_EQ(f.y[5], 0.0);  // the salt stays in the liquid
}

TEST_F(IdealThermo, FreeWaterFormsOnlyWhenTheVapourCannotCarryIt) {
  use({"METHANE", "WATER", "NHEXANE"});  // water listed second
  const std::vector<double> z = {0.5, 0.3, 0.2};
  const Flash f = flash(z, 100.0, 100.0, 2);
  ASSERT_EQ(f.status, 0);
  // Water's vapour pressure at 100 F is about 0.95 psia.
  EXPECT_NEAR(f.ratio * 100.0, 0.95, 0.1);
  EXPECT_GT(f.w, 0.0);
  EXPECT_DOUBLE_EQ(f.limit, 1.0 - f.w);
  EXPECT_DOUBLE_EQ(f.y[1], f.ratio);
  EXPECT_EQ(f.x[1], 0.0);
  expect_balance(z, f, 2);

  // Hot and with little water the vapour holds it all: no free water.
  const std::vector<double> dry = {0.9, 0.02, 0.08};
  const Flash h = flash(dry, 300.0, 100.0, 2);
  ASSERT_EQ(h.status, 0);
  EXPECT_GT(h.ratio, 0.02);
  EXPECT_EQ(h.w, 0.0);
  EXPECT_DOUBLE_EQ(h.limit, 1.0);
  expect_balance(dry, h);
}

}  // namespace

// Host services the flange added: the enthalpy form of SARQ_XFLASH, the
// count checks and the per-identifier table of SARQ_CRITPROP.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"

namespace {

class FlangeHost : public ::testing::Test {
 protected:
  void TearDown() override { kesthost::components_use_all(); }
};

// A vapour-liquid feed flashed at a temperature has an enthalpy; flashed to
// that enthalpy at the same pressure it comes back at that temperature, and
// the isothermal form is left as it was.
TEST_F(FlangeHost, EnthalpyFlashFindsTheTemperatureOfAnIsothermalOne) {
  ASSERT_TRUE(kesthost::components_use({"PROPANE", "NBUTANE", "NPENTANE"}));
  const int64_t ids[3] = {1, 2, 3}, n = 3, none = 0, iso = 1;
  int64_t thermo[75] = {};
  const double z[3] = {0.3, 0.4, 0.3};
  double x[3] = {}, y[3] = {}, w1[650] = {}, w2[650] = {};
  double beta = 0, wf = 0, limit = 0, ratio = 0;
  // Temperatures and pressures in the units in force: read one back first.
  double t = 0.0, p = 0.0;
  int64_t st = 0;
  SARQ_EUCX(kesthost::unit_code("K"), SARQ_UNITSDEF[2], 325.0, t, st);
  SARQ_EUCX(kesthost::unit_code("PA"), SARQ_UNITSDEF[3], 5e5, p, st);
  const double t0 = t;
  SARQ_XFLASH(thermo, 0, none, none, n, ids, z, x, y, t, p, 1.0, beta, wf, limit, ratio, w1, w2,
              0.0, iso, none, none, none, none, st);
  ASSERT_EQ(st, 0);
  ASSERT_GT(beta, 0.0);
  ASSERT_LT(beta, 1.0);
  EXPECT_EQ(t, t0);
  double liq[20] = {}, vap[20] = {}, a[3], b[3], c[3], d[3];
  SARQ_THERMO(thermo, 0, n, ids, x, y, t, p, liq, vap, a, b, c, d, st);
  ASSERT_EQ(st, 0);
  const double h = beta * vap[2] + (1.0 - beta) * liq[2];
  double t2 = 0.5 * t0;
  SARQ_XFLASH(thermo, 0, none, none, n, ids, z, x, y, t2, p, 1.0, beta, wf, limit, ratio, w1, w2,
              h, 3, 1, none, none, none, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(t2, t0, 1e-6 * std::fabs(t0));
  // An enthalpy no temperature reaches fails and leaves the temperature.
  double t3 = t0;
  SARQ_XFLASH(thermo, 0, none, none, n, ids, z, x, y, t3, p, 1.0, beta, wf, limit, ratio, w1, w2,
              1e30, 3, 1, none, none, none, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(t3, t0);
}

TEST_F(FlangeHost, CountChecksAreSilentOnEqualCountsAndBoxOtherwise) {
  kesthost::config_err_clear();
  int64_t errors = 0;
  const int64_t err = SARQ_INT("err", 3);
  SARQ_MEQNCHK("B1", 2, 7, 7, 0, err, errors, 2);
  SARQ_NZCHK("B1", 2, 19, 19, 0, err, errors, 2);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(kesthost::config_err_text(), "");
  SARQ_MEQNCHK("B1", 2, 8, 7, 0, err, errors, 2);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(kesthost::config_err_text(),
            "\n     +---------------------- ERROR ---------------------+\n\n"
            "       Model \"B1\": the structure generated has 8 equations,\n"
            "       the sizing gave 7.\n\n"
            "     +--------------------------------------------------+\n");
}

// The second table follows the list in force: element id holds that
// component's normal boiling point in degrees Rankine.
TEST_F(FlangeHost, CritpropFollowsTheComponentList) {
  ASSERT_TRUE(kesthost::components_use({"NPENTANE", "METHANE"}));
  const double pentane = SARQ_CRITPROP[650], methane = SARQ_CRITPROP[651];
  EXPECT_NEAR(methane, 111.66 * 1.8, 1.0);
  EXPECT_GT(pentane, methane);
  ASSERT_TRUE(kesthost::components_use({"METHANE", "NPENTANE"}));
  EXPECT_EQ(SARQ_CRITPROP[650], methane);
  EXPECT_EQ(SARQ_CRITPROP[651], pentane);
  EXPECT_EQ(SARQ_CRITPROP[652], 0.0);
}

}  // namespace

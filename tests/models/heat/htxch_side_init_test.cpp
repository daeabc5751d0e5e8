// A side's starting values: the outlet from the inlet on either side, the
// single-phase properties, the embedded flash and its phase flows, duty,
// pressure-drop coefficient and volume flow, and the two failure paths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "models/heat/htxch.h"
#include "support/host_fixture.h"
#include "support/mixer_block.h"

namespace {

using kesttest::comp_id;

// Every item of one call; results start from a value no rule gives.
struct Init {
  // The sign of `side` sets the direction of the starting temperature step. Side 1 gives -10; side
  // -1 and side 0 give +10.
  int64_t extra = 4, phase = 1, free_water = 0, vol_flag = 0, side = 1, errors = 0;
  std::vector<int64_t> ids;
  std::vector<int64_t> thermo = std::vector<int64_t>(75, 0);
  std::vector<int64_t> options = std::vector<int64_t>(100, 0);
  // Inlet heat content is 10 moles times 5, or 50, the first term of every expected duty.
  double in_moles = 10.0, in_temp = 300.0, in_pres = 100.0, in_enth = 5.0, in_mvol = 2.0;
  std::vector<double> in_comp;
  // -7 marks an output the call left alone.
  double out_mass = -7, out_volume = -7, out_moles = -7, out_temp = -7, out_pres = -7,
         out_enth = -7, out_mvol = -7, mw = -7, dt = -7, dp = -7, dp_coeff = -7;
  std::vector<double> out_comp;
  double f1 = -7, f2 = -7;
  struct Stream {
    double mass = -7, volume = -7, moles = -7, temp = -7, pres = -7, enth = -7, mvol = -7,
           sum = -7;
    std::vector<double> comp, fug;
  } v, l;
  double w_moles = -7, w_temp = -7, w_pres = -7, w_enth = -7, w_mvol = -7;
  std::vector<double> w_comp;
  double water_fraction = -7, water_vp = -7, hc_fraction = -7, duty = -7;
  // Unit factors of 1 keep expected values unscaled unless a test sets them.
  double dp_factor = 1.0, mass_factor = 1.0, volume_factor = 1.0, duty_factor = 1.0;

  Init(std::vector<int64_t> components, std::vector<double> z)
      : ids(std::move(components)), in_comp(std::move(z)) {
    // Every per-component output is sized to the component count and filled with -7.
    const std::size_t n = ids.size();
    out_comp.assign(n, -7.0);
    for (Stream* s : {&v, &l}) {
      s->comp.assign(n, -7.0);
      s->fug.assign(n, -7.0);
    }
    w_comp.assign(n, -7.0);
    thermo[0] = 2;  // ideal
    thermo[12] = 1;
    // Word 13 of the thermo settings carries the component count.
    thermo[13] = static_cast<int64_t>(n);
    thermo[60] = 1;
  }

  void run() {
    const int64_t n = static_cast<int64_t>(ids.size()), handed = 0;
    nuv_htxch_init_side(extra, n, ids.data(), thermo.data(), phase, free_water, vol_flag,
                        in_moles, in_temp, in_pres, in_enth, in_mvol, in_comp.data(), out_mass,
                        out_volume, out_moles, out_temp, out_pres, out_enth, out_mvol,
                        out_comp.data(), mw, dt, dp, dp_coeff, f1, f2, v.mass, v.volume,
                        v.moles, v.temp, v.pres, v.enth, v.mvol, v.comp.data(), v.sum,
                        v.fug.data(), l.mass, l.volume, l.moles, l.temp, l.pres, l.enth, l.mvol,
                        l.comp.data(), l.sum, l.fug.data(), w_moles, w_temp, w_pres, w_enth,
                        w_mvol, w_comp.data(), water_fraction, water_vp, hc_fraction, duty,
                        dp_factor, mass_factor, volume_factor, duty_factor, options.data(), side,
                        handed, SARQ_INT("err", 3), errors);
  }
};

double mixture_weight(const std::vector<int64_t>& ids, const std::vector<double>& x) {
  double mw = 0.0;
  SARQ_STREAMMW(static_cast<int64_t>(ids.size()), ids.data(), x.data(), mw);
  return mw;
}

// The host's properties of one phase at (t, p): molar volume, enthalpy.
std::pair<double, double> phase_props(Init& c, int64_t phase, double t, double p) {
  const int64_t n = static_cast<int64_t>(c.ids.size());
  std::vector<double> w1(20), w2(20), w3(n + 1), w4(n + 1), w5(n + 1), w6(8);
  int64_t status = 0;
  SARQ_THERMO(c.thermo.data(), phase, n, c.ids.data(), c.in_comp.data(), c.in_comp.data(), t, p,
              w1.data(), w2.data(), w3.data(), w4.data(), w5.data(), w6.data(), status);
  EXPECT_EQ(status, 0);
  const std::vector<double>& w = phase == 1 ? w2 : w1;
  return {w[1], w[2]};
}

class HtxchSideInit : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    kesthost::units_clear();
  }
  void TearDown() override {
    kesthost::thermo_fail_next(false);
    // Failure injection is reset so a failed step cannot leak into the next test.
    kesthost::store_fail_nth(0);
    HostTest::TearDown();
  }
  static std::string err() { return kesthost::unit_text(SARQ_INT("err", 3)); }
  const int64_t c1_ = comp_id("METHANE"), c2_ = comp_id("ETHANE"), c3_ = comp_id("PROPANE");
};

TEST_F(HtxchSideInit, SinglePhaseOutletOnEitherSide) {
  struct Case {
    int64_t side, phase;
    double in_temp, out_temp, dt;
  };
  const std::vector<Case> cases = {
      {1, 1, 300.0, 290.0, -10.0}, {-1, 1, 300.0, 310.0, 10.0}, {1, -1, 250.0, 240.0, -10.0},
      {-1, -1, 250.0, 260.0, 10.0}, {0, 1, 300.0, 310.0, 10.0},
  };
  for (const Case& k : cases) {
    Init c({c1_, c2_}, {0.25, 0.75});
    c.side = k.side;
    c.phase = k.phase;
    c.in_temp = k.in_temp;
    // A nonzero drop given on input is overwritten with 0.
    c.dp = 3.0;
    c.mass_factor = 2.0;
    c.duty_factor = 0.5;
    c.run();
    SCOPED_TRACE("side " + std::to_string(k.side) + " phase " + std::to_string(k.phase));
    EXPECT_EQ(c.errors, 0) << err();
    EXPECT_DOUBLE_EQ(c.out_moles, 10.0);
    EXPECT_EQ(c.out_comp, c.in_comp);
    EXPECT_DOUBLE_EQ(c.dt, k.dt);
    EXPECT_DOUBLE_EQ(c.out_temp, k.out_temp);
    EXPECT_DOUBLE_EQ(c.out_pres, 100.0);
    EXPECT_DOUBLE_EQ(c.dp, 0.0);
    const double mw = mixture_weight(c.ids, c.in_comp);
    EXPECT_DOUBLE_EQ(c.mw, mw);
    // Mass is mw times mass factor times moles: mw × 2 × 10.
    EXPECT_DOUBLE_EQ(c.out_mass, mw * 2.0 * 10.0);
    const auto [mvol, enth] = phase_props(c, k.phase, k.out_temp, 100.0);
    EXPECT_DOUBLE_EQ(c.out_mvol, mvol);
    EXPECT_DOUBLE_EQ(c.out_enth, enth);
    // Duty is |(10 × 5 − 10 × enth) × 0.5|, using the duty factor of 0.5.
    EXPECT_DOUBLE_EQ(c.duty, std::fabs((10.0 * 5.0 - 10.0 * enth) * 0.5));
    EXPECT_DOUBLE_EQ(c.dp_coeff, 0.0);
    // No flash: its items stay, the volume flow too without the flag.
    EXPECT_DOUBLE_EQ(c.f1, -7.0);
    EXPECT_DOUBLE_EQ(c.v.moles, -7.0);
    // With vol_flag 0 the volume flow is not written.
    EXPECT_DOUBLE_EQ(c.out_volume, -7.0);
  }
}

TEST_F(HtxchSideInit, PhaseCodeWithoutPropertiesKeepsTheGivenOnes) {
  Init c({c1_}, {1.0});
  // Phase code 2 makes no property call. The given molar volume 4 and enthalpy 6 feed the duty |50
  // − 60| = 10 and the volume 3 × 10 × 4 = 120.
  c.phase = 2;
  c.out_mvol = 4.0;
  c.out_enth = 6.0;
  c.vol_flag = 1;
  c.volume_factor = 3.0;
  c.run();
  EXPECT_EQ(c.errors, 0);
  EXPECT_DOUBLE_EQ(c.out_mvol, 4.0);
  EXPECT_DOUBLE_EQ(c.out_enth, 6.0);
  EXPECT_DOUBLE_EQ(c.duty, std::fabs(10.0 * 5.0 - 10.0 * 6.0));
  EXPECT_DOUBLE_EQ(c.out_volume, 3.0 * 10.0 * 4.0);
}

TEST_F(HtxchSideInit, TwoPhaseFlashAndPhaseFlows) {
  Init c({c1_, c2_, c3_}, {0.3, 0.3, 0.4});
  c.phase = 0;
  c.in_temp = 250.0;
  c.in_pres = 300.0;
  // options[29] is option word 30, which asks for the phase streams' mass and volume.
  c.options[29] = 1;
  c.vol_flag = 1;
  c.mass_factor = 2.0;
  c.volume_factor = 3.0;
  c.run();
  ASSERT_EQ(c.errors, 0) << err();
  EXPECT_NEAR(c.v.moles + c.l.moles, 10.0, 1e-9);
  // Side 1 starts the flash 10 below the 250 inlet, at 240, and at the inlet pressure.
  EXPECT_DOUBLE_EQ(c.v.temp, 240.0);
  EXPECT_DOUBLE_EQ(c.l.pres, 300.0);
  EXPECT_DOUBLE_EQ(c.v.mass, mixture_weight(c.ids, c.v.comp) * c.v.moles * 2.0);
  EXPECT_DOUBLE_EQ(c.l.mass, mixture_weight(c.ids, c.l.comp) * c.l.moles * 2.0);
  EXPECT_DOUBLE_EQ(c.v.volume, c.v.moles * c.v.mvol * 3.0);
  EXPECT_DOUBLE_EQ(c.l.volume, c.l.moles * c.l.mvol * 3.0);
  // The outlet's molar volume and enthalpy are the phases' mixture, not
  // swapped.
  const double fv = c.f1;
  // The tolerance is relative to the outlet value.
  EXPECT_NEAR(c.out_mvol, fv * c.v.mvol + (1 - fv) * c.l.mvol, 1e-9 * std::fabs(c.out_mvol));
  EXPECT_NEAR(c.out_enth, fv * c.v.enth + (1 - fv) * c.l.enth, 1e-9 * std::fabs(c.out_enth));
  EXPECT_DOUBLE_EQ(c.out_volume, 3.0 * 10.0 * c.out_mvol);

  // Without option word 30 the phase streams' mass and volume stay.
  Init d({c1_, c2_, c3_}, {0.3, 0.3, 0.4});
  d.phase = 0;
  d.run();
  EXPECT_DOUBLE_EQ(d.v.mass, -7.0);
  EXPECT_DOUBLE_EQ(d.l.volume, -7.0);
}

TEST_F(HtxchSideInit, OneComponentFlashStartsOnItsSide) {
  for (int64_t side : {1, -1}) {
    for (int64_t phase : {0, -2}) {
      Init c({c2_}, {1.0});
      c.phase = phase;
      c.side = side;
      c.run();
      // With one component the flash fraction f1 starts at 0 on side 1 and at 1 on side -1, for
      // phase 0 and -2 alike.
      EXPECT_DOUBLE_EQ(c.f1, side > 0 ? 0.0 : 1.0) << side << " " << phase;
    }
  }
}

TEST_F(HtxchSideInit, PressureDropCoefficient) {
  // The drop is 0 on every start, so the coefficient is 0 where it can be
  // formed and kept where the divisor vanishes.
  Init c({c1_}, {1.0});
  c.dp_coeff = 9.0;
  c.run();
  EXPECT_DOUBLE_EQ(c.dp_coeff, 0.0);
  Init d({c1_}, {1.0});
  d.dp_coeff = 9.0;
  // Zero inlet moles makes the divisor vanish, so the given 9 stays and no NaN appears.
  d.in_moles = 0.0;
  d.run();
  EXPECT_EQ(d.errors, 0);
  EXPECT_DOUBLE_EQ(d.dp_coeff, 9.0);
  EXPECT_FALSE(std::isnan(d.dp_coeff));
}

TEST_F(HtxchSideInit, FailuresLeaveTheLaterValues) {
  // The work array cannot be had: one error, silently, nothing set.
  Init a({c1_}, {1.0});
  // Failing the first store request gives one error and no box, and leaves every output at -7.
  kesthost::store_fail_nth(1);
  a.run();
  kesthost::store_fail_nth(0);
  EXPECT_EQ(a.errors, 1);
  EXPECT_DOUBLE_EQ(a.out_moles, -7.0);
  EXPECT_EQ(err(), "");

  const std::string box =
      "\n     +---------------------- ERROR ---------------------+\n\n"
      "      Calculating thermodynamic properties.\n\n"
      "      Model calculations cannot continue.\n\n"
      "     +--------------------------------------------------+\n";
  // The host cannot give the properties: one error and the box.
  Init b({c1_, c2_}, {0.5, 0.5});
  kesthost::thermo_fail_next();
  b.run();
  EXPECT_EQ(b.errors, 1);
  EXPECT_EQ(err(), box);
  // The outlet temperature is set before the property call fails, but the duty is not.
  EXPECT_DOUBLE_EQ(b.out_temp, 290.0);
  EXPECT_DOUBLE_EQ(b.duty, -7.0);

  // A flash that fails counts its own error; the box follows, no second
  // count. An error count from before does not make a good flash fail.
  kesthost::units_clear();
  Init c({c1_, c2_}, {0.5, 0.5});
  c.phase = 0;
  // An inlet of -400 makes the flash fail. The flash counts its own error, and the box follows
  // with no second count.
  c.in_temp = -400.0;
  c.run();
  EXPECT_GE(c.errors, 1);
  EXPECT_NE(err().find(box), std::string::npos) << err();
  EXPECT_DOUBLE_EQ(c.duty, -7.0);

  Init d({c1_, c2_}, {0.5, 0.5});
  d.phase = 0;
  // An earlier count of 3 is left as is, and the duty is still written, so a good flash is judged
  // by its own result.
  d.errors = 3;
  d.run();
  EXPECT_EQ(d.errors, 3);
  EXPECT_NE(d.duty, -7.0);
}

}  // namespace

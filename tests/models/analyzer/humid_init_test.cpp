// Starting values of the relative-humidity block: through the bridge's
// initialisation request on a placed block, and the work routine directly
// for what the bridge cannot provoke.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/zelkutils.h"
#include "humid_fixture.h"
#include "kestlink/record.h"
#include "models/analyzer/humid.h"
#include "support/english_units.h"

namespace {

namespace rec = kest::rec;
namespace humid = kest::humid;
using humidtest::comp_id;

constexpr double kUnset = -3.0;

// N2, H2O, O2: n = 3, w = 2. Variables: 1 mass, 2 moles, 3 temp, 4 pres,
// 5 enth, 6 mvol, 7-9 fractions, 10 humidity, 11 vapour pressure, 12 mole wt.
const char* kAir =
    "MODEL TYPE = RELATIVE HUMIDITY\nSTREAM COMPONENTS = NITROGEN WATER OXYGEN\n";
const std::vector<double> kStream = {100.0, 80.0, 14.7, -5.0, 2.0, 0.79, 0.01, 0.20};

class HumidInit : public humidtest::HumidTest {
 protected:
  void SetUp() override {
    HumidTest::SetUp();
    b_ = create("AIR", kAir);
    ASSERT_NE(b_, 0) << history() << err();
    fs_->add(b_);
    fs_->set_id(b_, "H1");
    ASSERT_EQ(fs_->place(), 0);
    fs_->preset_values(kUnset);
    for (std::size_t k = 0; k < kStream.size(); ++k) x(static_cast<int64_t>(k) + 2) = kStream[k];
    kesthost::units_clear();
  }
  void TearDown() override {
    fs_->destroy_blocks();
    fs_.reset();  // its lists go with it
    HumidTest::TearDown();
  }
  double& x(int64_t k) { return nuvvarlst_vec_value(fs_->variables())[rec::word(b_, 0) + k - 2]; }
  int64_t initialize() { return fs_->request(kesthost::Step::Initialize, b_); }
  void expect_stream_unchanged() {
    for (std::size_t k = 0; k < kStream.size(); ++k)
      EXPECT_EQ(x(static_cast<int64_t>(k) + 2), kStream[k]) << k + 2;
  }
  double mole_weight() {
    const int64_t ids[3] = {comp_id("NITROGEN"), comp_id("WATER"), comp_id("OXYGEN")};
    double mw = 0.0;
    SARQ_STREAMMW(3, ids, &kStream[5], mw);
    return mw;
  }

  int64_t b_ = 0;
  std::unique_ptr<kesthost::Flowsheet> fs_ = std::make_unique<kesthost::Flowsheet>();
};

// 14.7 PSIA, a water fraction of 0.01 and a ratio of 0.05: 0.735 PSIA and
// 20 percent; the mass flow from moles, mole weight and the factor, in the
// unit of the factor the record holds (the reader's LB/H, or KG/H as a host
// in other units would set it): converted back, moles times mole weight.
TEST_F(HumidInit, FixedRatioGivesVapourPressureAndHumidity) {
  const auto code = kesthost::unit_code;
  for (const char* unit : {"LB/H", "KG/H"}) {
    SCOPED_TRACE(unit);
    const int64_t codes[2] = {code(unit), code("LBMOL/H")}, powers[2] = {0, 1};
    int64_t work = 0, errors = 0;
    double& factor = rec::delem(rec::word(b_, humid::kMassFactor), 1);
    SARQ_EUCCONV(codes, powers, 2, factor, work, 0, 0, errors);
    ASSERT_EQ(errors, 0);
    for (std::size_t k = 0; k < kStream.size(); ++k) x(static_cast<int64_t>(k) + 2) = kStream[k];
    kesthost::thermo_fix_ratio(0.05);
    EXPECT_EQ(initialize(), 0);
    EXPECT_NEAR(x(11), 0.735, 1e-12);
    EXPECT_NEAR(x(10), 20.0, 1e-9);
    EXPECT_NEAR(x(12), mole_weight(), 1e-12);
    EXPECT_GT(x(12), 28.0);
    EXPECT_NEAR(x(1), 100.0 * mole_weight() * factor, 1e-9);
    double mass = 0.0;
    int64_t status = 0;
    SARQ_EUCX(code(unit), code("LB/H"), x(1), mass, status);
    EXPECT_NEAR(mass, 100.0 * mole_weight(), 1e-9);
    expect_stream_unchanged();
    EXPECT_EQ(err(), "");
  }
}

// A ratio of 0 gives no humidity (it would divide by 0): the humidity keeps
// its value, the rest is written and the status stays 0.
TEST_F(HumidInit, ZeroRatioKeepsTheHumidity) {
  kesthost::thermo_fix_ratio(0.0);
  EXPECT_EQ(initialize(), 0);
  EXPECT_EQ(x(10), kUnset);
  EXPECT_EQ(x(11), 0.0);
  EXPECT_NEAR(x(12), mole_weight(), 1e-12);
  EXPECT_NE(x(1), kUnset);
  expect_stream_unchanged();
}

// The host's own ratio: air at 80 F is far from saturation with 1 percent
// water at 14.7 PSIA (water's vapour pressure there is about 0.507 PSIA).
TEST_F(HumidInit, HostRatioAtEightyFahrenheit) {
  EXPECT_EQ(initialize(), 0);
  EXPECT_NEAR(x(11), 0.507, 0.507 * 0.05);
  EXPECT_NEAR(x(10), 100.0 * 0.01 * 14.7 / x(11), 1e-9);
}

// A failing property call: status 1, the box, and of the results only the
// mole weight.
TEST_F(HumidInit, FailingThermoWritesOnlyTheMoleWeight) {
  kesthost::thermo_fail_next();
  EXPECT_EQ(initialize(), 1);
  EXPECT_EQ(kesthost::unit_text(SARQ_INT("err", 3)),
            "\n     +---------------------- ERROR ---------------------+\n\n"
            "      Calculating thermodynamic properties.\n\n"
            "      Model calculations cannot continue.\n"
            "\n     +--------------------------------------------------+\n");
  EXPECT_NEAR(x(12), mole_weight(), 1e-12);
  for (int64_t k : {1, 10, 11}) EXPECT_EQ(x(k), kUnset) << k;
  expect_stream_unchanged();
}

// Without a value base, or without a block, the status is 1.
TEST_F(HumidInit, NoValueBaseOrNoBlock) {
  int64_t mode = 1, status = 0;
  const int64_t keep = rec::word(b_, rec::kInit);
  rec::word(b_, rec::kInit) = 0;
  status = 0;
  nuv_humid_init(b_, mode, status);
  EXPECT_EQ(status, 1);
  rec::word(b_, rec::kInit) = keep;
  int64_t none = 0;
  status = 0;
  nuv_humid_init(none, mode, status);
  EXPECT_EQ(status, 1);
}

// The work routine directly: a refused work area or values too short for the
// layout write nothing and count one failure; nothing past n + 9 is written.
TEST_F(HumidInit, WorkRoutineRefusalsAndBounds) {
  const kesttest::EnglishUnits english;
  const int64_t ids[3] = {comp_id("NITROGEN"), comp_id("WATER"), comp_id("OXYGEN")};
  int64_t thermo[75];
  std::fill(std::begin(thermo), std::end(thermo), -1);
  const double factor = 1.0;
  const int64_t options[100] = {}, n = 3, water = 2, su = SARQ_INT("std", 3),
                eu = SARQ_INT("err", 3);
  std::vector<double> v(14, kUnset);
  for (std::size_t k = 0; k < kStream.size(); ++k) v[k + 1] = kStream[k];
  const std::vector<double> before = v;

  int64_t status = 0;
  kesthost::store_fail_nth(1);
  nuv_humid_init_work(12, v.data(), n, thermo, water, ids, factor, options, su, eu, status);
  kesthost::store_fail_nth(0);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(v, before);

  status = 0;
  nuv_humid_init_work(11, v.data(), n, thermo, water, ids, factor, options, su, eu, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(v, before);

  // With room for more values than the block has, only its own are written.
  kesthost::thermo_fix_ratio(0.05);
  status = 0;
  nuv_humid_init_work(14, v.data(), n, thermo, water, ids, factor, options, su, eu, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(v[10], 0.735, 1e-12);
  EXPECT_EQ(v[12], kUnset);
  EXPECT_EQ(v[13], kUnset);
}

}  // namespace

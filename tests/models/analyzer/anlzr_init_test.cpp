// The analyzer's starting values, checked by variable name against the
// host's own property routines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/anlzr_block.h"
#include "anlzr_fixture.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/analyzer/anlzr.h"
#include "models/common/units.h"
#include "support/destroy_block.h"
#include "support/file_block.h"

namespace {

namespace rec = kest::rec;
namespace an = kest::anlzr;

constexpr double kUnset = -777.0;

class AnalyzerInit : public anlzrtest::AnalyzerTest {
 protected:
  // Every component of the host's table (hexane and pentane among them).
  void SetUp() override {
    AnalyzerTest::SetUp();
    kesthost::components_use_all();
  }
  void TearDown() override {
    if (block_ != 0) kesttest::destroy_block(block_);
    kesthost::thermo_fail_next(false);
    AnalyzerTest::TearDown();
  }
  // A block from `text`; every value kUnset, then the stream's moles,
  // temperature, pressure and fractions.
  int64_t make(const std::string& text, std::vector<double> z, double moles = 10.0,
               double temp = 100.0, double pres = 50.0) {
    if (block_ != 0) kesttest::destroy_block(block_);
    block_ = kesttest::create_from_file(tree_, "eoanlzr", "AN", text);
    if (block_ == 0) return 0;
    const int64_t nvar = rec::word(block_, rec::kNumVars);
    for (int64_t k = 1; k <= nvar; ++k) at(k) = kUnset;
    at(1) = moles, at(2) = temp, at(3) = pres;
    for (std::size_t j = 0; j < z.size(); ++j) at(6 + static_cast<int64_t>(j)) = z[j];
    z_ = z;
    return block_;
  }
  double& at(int64_t k) { return rec::delem(rec::word(block_, rec::kInit), k); }
  bool has(const std::string& name) const { return anlzrtest::var(block_, name) != 0; }
  double x(const std::string& name) {
    const int64_t k = anlzrtest::var(block_, name);
    EXPECT_NE(k, 0) << "no variable " << name;
    return k != 0 ? at(k) : kUnset;
  }
  // The bridge initialises under the library's default units.
  int64_t init() {
    int64_t b = block_, mode = 2, status = -5, e = 0;
    KESTBLK_SETDEFAULTUNITS_F(1, e);
    nuv_anlzr_init(b, mode, status);
    KESTBLK_SETDEFAULTUNITS_F(2, e);
    return status;
  }
  const int64_t* ids() const { return rec::iarray(block_, an::kCompIdx); }
  int64_t n() const { return static_cast<int64_t>(z_.size()); }
  double factor(int k) const { return rec::delem(rec::word(block_, k), 1); }
  // The host's phase blocks of the stream's composition at its conditions.
  void thermo(std::vector<double>& liquid, std::vector<double>& vapour) {
    liquid.assign(20, 0.0), vapour.assign(20, 0.0);
    std::vector<double> w(4 * static_cast<std::size_t>(n()) + 4, 0.0);
    int64_t status = 0, e = 0;
    KESTBLK_SETDEFAULTUNITS_F(1, e);
    SARQ_THERMO(rec::iarray(block_, an::kThermo), rec::word(block_, an::kPhase), n(), ids(),
                z_.data(), z_.data(), at(2), at(3), liquid.data(), vapour.data(), &w[0],
                &w[static_cast<std::size_t>(n())], &w[2 * static_cast<std::size_t>(n())],
                &w[3 * static_cast<std::size_t>(n())], status);
    KESTBLK_SETDEFAULTUNITS_F(2, e);
    ASSERT_EQ(status, 0);
  }

  int64_t block_ = 0;
  std::vector<double> z_;
};

const std::string kHead = "MODEL TYPE = ANALYZER\nSTREAM COMPONENTS = METHANE ETHANE PROPANE\n";

TEST_F(AnalyzerInit, NotPlacedGetsStatusOneAndNothing) {
  ASSERT_NE(make(kHead + "PHASE = VAPOR\n", {0.5, 0.3, 0.2}), 0) << err();
  const int64_t values = rec::word(block_, rec::kInit);
  rec::word(block_, rec::kInit) = 0;
  int64_t b = block_, mode = 2, status = 0;
  nuv_anlzr_init(b, mode, status);
  rec::word(block_, rec::kInit) = values;
  EXPECT_EQ(status, 1);
  EXPECT_EQ(x("MOLE_WT"), kUnset);
  EXPECT_EQ(x("ANLZR_TEMP"), kUnset);
}

// The entry's work areas (the cut points', four of nmax, the model's two
// and the last one: eight) and the work routine's property work area, each
// refused in turn by the store: one error, no value written, nothing left
// allocated; with all nine made the values are written.
TEST_F(AnalyzerInit, EachRefusedWorkAreaCountsOneErrorAndWritesNothing) {
  ASSERT_NE(make(kHead + "PHASE = VAPOR\n", {0.5, 0.3, 0.2}), 0) << err();
  const int64_t live = kesthost::store_live_total();
  for (int64_t k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    kesthost::store_fail_nth(k);
    const int64_t status = init();
    kesthost::store_fail_nth(0);
    EXPECT_EQ(kesthost::store_live_total(), live);
    if (k == 10) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(x("ANLZR_TEMP"), 100.0);
      break;
    }
    EXPECT_EQ(status, 1);
    for (const char* name : {"MOLE_WT", "ANLZR_TEMP", "DELTA_PRES", "Z", "MASS"})
      EXPECT_EQ(x(name), kUnset) << name;
  }
}

// A single-phase stream takes its properties from the liquid block below
// phase code 1, from the vapour block otherwise. Flows, density and heating
// values come in the units the file names (the library's defaults when it
// names none): converted back they are the moles times the molecular weight
// and times the molar volume, the weight over the molar volume and the
// host's heating value.
TEST_F(AnalyzerInit, SinglePhaseStreams) {
  const struct {
    const char *statements, *mass, *volume, *density, *heating;
  } bases[] = {
      {"DENSITY = YES\nHEATING VALUE = YES\n", "LB/H", "CFM", "LB/FT3", "BTU/LB"},
      {"MASS FLOW UNITS = KG/H\nVOLUME FLOW UNITS = M3/H\nDENSITY (KG/M3) = YES\n"
       "HEATING VALUE (J/KG) = YES\n",
       "KG/H", "M3/H", "KG/M3", "J/KG"},
  };
  const auto to = [](const char* from, const char* unit, double value) {
    double r = value;
    int64_t status = 0;
    SARQ_EUCX(anlzrtest::unit_code(from), anlzrtest::unit_code(unit), value, r, status);
    EXPECT_EQ(status, 0) << from << " to " << unit;
    return r;
  };
  for (const auto& u : bases)
    for (const auto& [phase, code] :
         {std::pair<const char*, int64_t>{"VAPOR", 1}, {"LIQUID", -1}}) {
      SCOPED_TRACE(std::string(phase) + " in " + u.mass);
      const std::vector<double> z = {0.5, 0.3, 0.2};
      ASSERT_NE(make(kHead + "PHASE = " + phase + "\n" + u.statements, z, 10.0, 60.0, 300.0), 0)
          << err();
      ASSERT_EQ(rec::word(block_, an::kPhase), code);
      EXPECT_EQ(init(), 0);
      std::vector<double> liquid, vapour;
      thermo(liquid, vapour);
      const std::vector<double>& props = code < 1 ? liquid : vapour;
      double mw = 0.0;
      SARQ_STREAMMW(3, ids(), z.data(), mw);
      EXPECT_DOUBLE_EQ(x("MOLE_WT"), mw);
      EXPECT_DOUBLE_EQ(x("Z"), props[0]);
      EXPECT_DOUBLE_EQ(x("ANLZR_MVOL"), props[1]);
      EXPECT_DOUBLE_EQ(x("ANLZR_ENTH"), props[2]);
      EXPECT_EQ(x("ANLZR_TEMP"), 60.0);
      EXPECT_EQ(x("ANLZR_PRES"), 300.0);
      for (const char* zero : {"DELTA_TEMP", "DELTA_PRES", "DUTY"}) EXPECT_EQ(x(zero), 0.0);
      EXPECT_DOUBLE_EQ(x("MASS"), 10.0 * factor(an::kMassFlowFactor) * mw);
      EXPECT_DOUBLE_EQ(x("VOLUME"), 10.0 * factor(an::kVolFlowFactor) * props[1]);
      // The same in the library's default units, whatever the file named.
      EXPECT_NEAR(to(u.mass, "LB/H", x("MASS")), 10.0 * mw, 1e-9 * 10.0 * mw);
      EXPECT_NEAR(to(u.volume, "FT3/H", x("VOLUME")), 10.0 * props[1], 1e-9 * 10.0 * props[1]);
      EXPECT_NEAR(to(u.density, "LB/FT3", x("ANLZR_DENSITY")), mw / props[1],
                  1e-9 * mw / props[1]);
      double lhv = 0.0, hhv = 0.0;
      SARQ_STRMHV(3, ids(), z.data(), lhv, hhv);
      ASSERT_GT(lhv, 0.0);
      EXPECT_NEAR(to(u.heating, "BTU/LB", x("ANLZR_HHV")), hhv, 1e-9 * hhv);
      EXPECT_NEAR(to(u.heating, "BTU/LB", x("ANLZR_LHV")), lhv, 1e-9 * lhv);
      // The stream's own values are inputs only.
      EXPECT_EQ(at(1), 10.0);
      EXPECT_EQ(at(4), kUnset);
      EXPECT_EQ(at(5), kUnset);
    }
}

// A stream without composition: its molecular weight counts 1.0, and the
// guarded divisions by the volume sum give a gravity of 0 and volume
// fractions of 0 (their sum keeps the code's total).
TEST_F(AnalyzerInit, MolecularWeightZeroCountsOne) {
  ASSERT_NE(make(kHead + "PHASE = VAPOR\nSPECIFIC GRAVITY = YES\nCOMPOSITION UNITS = VFRAC\n",
                 {0.0, 0.0, 0.0}, 4.0),
            0)
      << err();
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(x("MOLE_WT"), 1.0);
  EXPECT_DOUBLE_EQ(x("MASS"), 4.0 * factor(an::kMassFlowFactor));
  EXPECT_EQ(x("SPECIFIC_GRAVITY"), 0.0);
  for (const char* name : {"CH4_VFRAC", "C2H6_VFRAC", "C3H8_VFRAC"}) EXPECT_EQ(x(name), 0.0);
  EXPECT_EQ(x("SUM_VFRAC"), 1.0);
}

// Component flows in the flow unit the file names (mole, mass or volume):
// converted to the library's default unit of the class, the mole flow times
// the fraction, the mass flow times the weight fraction, the volume flow
// times the volume fraction; the sum is the whole flow.
TEST_F(AnalyzerInit, ComponentFlowsInTheirUnits) {
  const std::vector<double> z = {0.5, 0.3, 0.2};
  const struct {
    const char *unit, *reference;
  } cases[] = {{"LBMOL/H", "LBMOL/H"}, {"KMOL/H", "LBMOL/H"}, {"LB/H", "LB/H"},
               {"KG/H", "LB/H"},       {"CFM", "CFM"},         {"M3/H", "CFM"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    ASSERT_NE(make(kHead + "PHASE = VAPOR\nCOMPOSITION UNITS = " + c.unit + "\n", z), 0)
        << err();
    EXPECT_EQ(init(), 0);
    const double* mw = rec::darray(block_, an::kCompMw);
    const double* sg = rec::darray(block_, an::kCompSg);
    double volume = 0.0;
    for (int j = 0; j < 3; ++j) volume += z[static_cast<std::size_t>(j)] * mw[j] / sg[j];
    std::vector<double> want(3);
    for (int j = 0; j < 3; ++j) {
      const double zj = z[static_cast<std::size_t>(j)];
      const std::string ref = c.reference;
      const double volume_share = zj * mw[j] / sg[j] / volume;
      want[static_cast<std::size_t>(j)] = ref == "LBMOL/H" ? 10.0 * zj
                                          : ref == "LB/H"  ? 10.0 * zj * mw[j]
                                                           : x("VOLUME") * volume_share;
    }
    const auto to_reference = [&](double value) {
      double r = value;
      int64_t status = 0;
      SARQ_EUCX(anlzrtest::unit_code(c.unit), anlzrtest::unit_code(c.reference), value, r, status);
      EXPECT_EQ(status, 0);
      return r;
    };
    const std::string units = c.unit;
    const char* abbr[3] = {"CH4_", "C2H6_", "C3H8_"};
    double total = 0.0;
    for (int j = 0; j < 3; ++j) {
      const double got = to_reference(x(abbr[j] + units));
      EXPECT_NEAR(got, want[static_cast<std::size_t>(j)], 1e-9 * want[static_cast<std::size_t>(j)])
          << abbr[j];
      total += want[static_cast<std::size_t>(j)];
    }
    EXPECT_NEAR(to_reference(x("SUM_" + units)), total, 1e-9 * total);
  }
}

// Transport properties from the host's phase blocks, in the unit each
// statement names (or the library's default unit).
TEST_F(AnalyzerInit, TransportPropertiesInTheirUnits) {
  const std::vector<double> z = {0.2, 0.3, 0.5};
  ASSERT_NE(make(kHead + "PHASE = VAPOR\nVAPOR VISCOSITY (PA-S) = YES\n"
                         "VAPOR THERMAL CONDUCTIVITY (W/M-K) = YES\n",
                 z, 10.0, 200.0, 50.0),
            0)
      << err();
  EXPECT_EQ(init(), 0);
  std::vector<double> liquid, vapour;
  thermo(liquid, vapour);
  ASSERT_GT(vapour[9], 0.0);
  ASSERT_GT(vapour[10], 0.0);
  EXPECT_NEAR(x("ANLZR_VAP_VISC"), vapour[9] * 1e-3, 1e-12);
  EXPECT_NEAR(x("ANLZR_VAP_TH_COND"), vapour[10] / 0.5778, 1e-3 * vapour[10]);

  ASSERT_NE(make(kHead + "PHASE = LIQUID\nLIQUID VISCOSITY = YES\n"
                         "LIQUID SURFACE TENSION (N/M) = YES\n"
                         "LIQUID THERMAL CONDUCTIVITY = YES\n",
                 z, 10.0, 0.0, 300.0),
            0)
      << err();
  EXPECT_EQ(init(), 0);
  thermo(liquid, vapour);
  ASSERT_GT(liquid[10], 0.0);
  EXPECT_DOUBLE_EQ(x("ANLZR_LIQ_VISC"), liquid[9]);
  EXPECT_NEAR(x("ANLZR_LIQ_SUR_TENS"), liquid[11] * 1e-3, 1e-12);
  EXPECT_DOUBLE_EQ(x("ANLZR_LIQ_TH_COND"), liquid[10]);
}

// The assay section starts from the stream's distillation curve: on the
// mole basis the TBP point of each percent is the boiling point of the
// component where it is reached, in the curve's unit (n-hexane boils at
// 155.7 F, toluene at 231.1 F). The same after a refresh of the component
// data under either unit set in force, and in C.
TEST_F(AnalyzerInit, AssayStartsFromTheBoilingPoints) {
  const struct {
    const char* unit;
    double tbp50, tbp90;
  } units[] = {{"F", 155.7, 231.1}, {"C", (155.7 - 32) / 1.8, (231.1 - 32) / 1.8}};
  enum class Refresh { None, UnderSi, UnderEnglish };
  for (const auto& u : units)
    for (Refresh refresh : {Refresh::None, Refresh::UnderSi, Refresh::UnderEnglish}) {
      SCOPED_TRACE(std::string(u.unit) + " refresh " + std::to_string(static_cast<int>(refresh)));
      ASSERT_NE(make("MODEL TYPE = ANALYZER\nSTREAM COMPONENTS = NPENTANE NHEXANE TOLUENE\n"
                     "PHASE = LIQUID\nTBP ASSAY (" + std::string(u.unit) +
                         ") = YES\nTBP CUTPOINTS = 50 90\n",
                     {0.3, 0.4, 0.3}),
                0)
          << err();
      if (refresh != Refresh::None) {
        int64_t e = 0;
        if (refresh == Refresh::UnderEnglish) KESTBLK_SETDEFAULTUNITS_F(1, e);
        int64_t b = block_, zero = 0, ws = 0, flag = 0, error = 0, mode = 10;
        nuv_anlzr_mdl(b, zero, zero, zero, nullptr, nullptr, nullptr, nullptr, nullptr, zero,
                      nullptr, nullptr, ws, &flag, mode, &error);
        if (refresh == Refresh::UnderEnglish) KESTBLK_SETDEFAULTUNITS_F(2, e);
        ASSERT_EQ(mode, 10);
      }
      EXPECT_EQ(init(), 0);
      EXPECT_NEAR(x("TBP_50"), u.tbp50, 0.1);
      EXPECT_NEAR(x("TBP_90"), u.tbp90, 0.1);
    }
}

// Option word 10: only at 1 a STDVOL variable exists (and gets the standard
// volume flow); at 0 and 2 the analyzer's variables follow VOLUME directly.
TEST_F(AnalyzerInit, StandardVolumeOption) {
  for (int option : {0, 1, 2}) {
    SCOPED_TRACE(option);
    const std::vector<double> z = {0.6, 0.3, 0.1};
    ASSERT_NE(make(kHead + "PHASE = VAPOR\nCOMPOSITION UNITS = SVFRAC\nOPTION 10 = " +
                       std::to_string(option) + "\n",
                   z, 2.0, 80.0, 40.0),
              0)
        << err();
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(has("STDVOL"), option == 1);
    EXPECT_EQ(x("ANLZR_TEMP"), 80.0);
    EXPECT_EQ(x("ANLZR_PRES"), 40.0);
    double vs = 0.0;
    int64_t e = 0;
    KESTBLK_SETDEFAULTUNITS_F(1, e);
    SARQ_STDMVOL(3, ids(), z.data(), vs);
    KESTBLK_SETDEFAULTUNITS_F(2, e);
    ASSERT_GT(vs, 0.0);
    if (option == 1) {
      EXPECT_DOUBLE_EQ(x("STDVOL"), vs * 2.0 * factor(an::kVolFlowFactor));
    }
    // Standard-volume fractions need vs whatever the option says.
    const double* lmv = rec::darray(block_, an::kCompLmv);
    EXPECT_DOUBLE_EQ(x("CH4_SVFRAC"), 0.6 * lmv[0] / vs);
    EXPECT_DOUBLE_EQ(x("C3H8_SVFRAC"), 0.1 * lmv[2] / vs);
    EXPECT_EQ(x("SUM_SVFRAC"), 1.0);
    EXPECT_EQ(x("SUM"), 1.0);
  }
}

// Compositions, SUM and RATIO groups: a percent code on a single component,
// weight percents, a RATIO whose denominator is all 0 and one whose
// numerator is empty.
TEST_F(AnalyzerInit, CompositionsAndGroups) {
  ASSERT_NE(make("MODEL TYPE = ANALYZER\nSTREAM COMPONENTS = PROPANE\nPHASE = VAPOR\n"
                 "COMPOSITION UNITS = MOLPCT\n",
                 {1.0}),
            0)
      << err();
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(x("C3H8_MOLPCT"), 100.0);
  EXPECT_EQ(x("SUM_MOLPCT"), 100.0);

  const std::vector<double> z = {0.5, 0.5, 0.0};
  ASSERT_NE(make(kHead + "PHASE = VAPOR\nCOMPOSITION UNITS = WTPCT\n"
                         "SUM LIGHT = METHANE ETHANE\nRATIO NOPROP (1) = METHANE PROPANE\n"
                         "RATIO ALL (1) = ETHANE METHANE\n",
                 z),
            0)
      << err();
  // No file gives a RATIO without numerator; host code may.
  rec::ielem(rec::word(block_, an::kRatioSplit), 2) = 0;
  EXPECT_EQ(init(), 0);
  const double* mw = rec::darray(block_, an::kCompMw);
  const double mix = 0.5 * mw[0] + 0.5 * mw[1];
  EXPECT_DOUBLE_EQ(x("CH4_WTPCT"), 100.0 * 0.5 * mw[0] / mix);
  EXPECT_DOUBLE_EQ(x("SUM_WTPCT"), 100.0);
  EXPECT_DOUBLE_EQ(x("SUM_LIGHT"), x("CH4_WTPCT") + x("C2H6_WTPCT"));
  EXPECT_EQ(x("RATIO_NOPROP"), 0.0);
  EXPECT_DOUBLE_EQ(x("RATIO_ALL"), 1.0 / (x("C2H6_WTPCT") + x("CH4_WTPCT")));
}

// A VL flash with free water (water second): the flash section's phases,
// their molecular weights and compressibilities, and the stream's averages
// over the phase fractions.
TEST_F(AnalyzerInit, FlashWithFreeWater) {
  const std::vector<double> z = {0.4, 0.3, 0.3};
  ASSERT_NE(make("MODEL TYPE = ANALYZER\nSTREAM COMPONENTS = METHANE WATER NHEXANE\n"
                 "PHASE = VL\nFREE WATER PHASE = YES\nDENSITY (KG/M3) = YES\n",
                 z),
            0)
      << err();
  EXPECT_EQ(init(), 0);
  const double v = x("VAPOR_FRACTION"), w = x("WATER_FRACTION");
  EXPECT_GT(v, 0.0);
  EXPECT_GT(w, 0.0);
  EXPECT_LT(v + w, 1.0);
  EXPECT_EQ(x("WATER_H2O"), 1.0);
  EXPECT_NEAR(x("WATER_MOLE_WT"), 18.015, 1e-3);
  double vmw = 0.0;
  const double y[3] = {x("VAP_CH4"), x("VAP_H2O"), x("VAP_NC6")};
  SARQ_STREAMMW(3, ids(), y, vmw);
  EXPECT_DOUBLE_EQ(x("VAP_MOLE_WT"), vmw);
  const double l = 1.0 - v - w;
  EXPECT_NEAR(x("ANLZR_MVOL"),
              l * x("LIQ_MVOL") + v * x("VAP_MVOL") + w * x("WATER_MVOL"), 1e-9);
  EXPECT_NEAR(x("Z"), l * x("LIQ_Z") + v * x("VAP_Z") + w * x("WATER_Z"), 1e-12);
  EXPECT_DOUBLE_EQ(x("ANLZR_DENSITY"),
                   x("MOLE_WT") / x("ANLZR_MVOL") * factor(an::kDensityFactor));
  EXPECT_EQ(x("ANLZR_TEMP"), 100.0);
}

// With a Murphree variable the phase fraction and the efficiency are two
// variables; the flash starts from both.
TEST_F(AnalyzerInit, MurphreeFlash) {
  ASSERT_NE(make("MODEL TYPE = ANALYZER\nSTREAM COMPONENTS = PROPANE NBUTANE NPENTANE\n"
                 "PHASE = VL\nOPTION 7 = 1\n",
                 {1.0 / 3, 1.0 / 3, 1.0 / 3}),
            0)
      << err();
  ASSERT_TRUE(has("MURPHREE_EFF"));
  at(anlzrtest::var(block_, "MURPHREE_EFF")) = 1.0;
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(x("MURPHREE_EFF"), 1.0);
  const double v = x("VAPOR_FRACTION");
  EXPECT_GT(v, 0.0);
  EXPECT_LT(v, 1.0);
  EXPECT_NEAR(x("VAP_MOLES"), 10.0 * v, 1e-9);
  EXPECT_NEAR(x("ANLZR_MVOL"), (1.0 - v) * x("LIQ_MVOL") + v * x("VAP_MVOL"), 1e-9);
  EXPECT_NE(x("LIQ_MOLE_WT"), kUnset);
}

// Flashes whose layout the positions do not describe (three phases; free
// water on a vapour stream) get nothing, and no failure.
TEST_F(AnalyzerInit, OtherFlashesGetNothing) {
  for (const char* extra : {"PHASE = VLL\n", "PHASE = VAPOR\nFREE WATER PHASE = YES\n"}) {
    SCOPED_TRACE(extra);
    ASSERT_NE(make("MODEL TYPE = ANALYZER\nSTREAM COMPONENTS = METHANE WATER NHEXANE\n" +
                       std::string(extra),
                   {0.4, 0.3, 0.3}),
              0)
        << err() << history();
    EXPECT_EQ(init(), 0);
    const int64_t nvar = rec::word(block_, rec::kNumVars);
    for (int64_t k = 6 + 3; k <= nvar; ++k) EXPECT_EQ(at(k), kUnset) << k;
  }
}

// Failing property calls: the single-phase THERMO and the flash's own end
// the routine with the status set; values written before stay.
TEST_F(AnalyzerInit, PropertyFailuresStopTheRoutine) {
  for (const char* phase : {"VAPOR", "VL"}) {
    SCOPED_TRACE(phase);
    ASSERT_NE(make(kHead + "PHASE = " + phase + "\n", {0.5, 0.3, 0.2}), 0) << err();
    kesthost::thermo_fail_next(true);
    EXPECT_NE(init(), 0);
    kesthost::thermo_fail_next(false);
    EXPECT_NE(x("MOLE_WT"), kUnset);
    EXPECT_EQ(x("ANLZR_TEMP"), 100.0);
    EXPECT_EQ(x("MASS"), kUnset);
  }
}

}  // namespace

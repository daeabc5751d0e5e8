// The mixer's starting values, checked variable by variable through the
// block's own names: the mixed stream from the inlets, the outlet flash's
// phase streams, single-phase properties and the failure paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/zelkutils.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/units.h"
#include "models/streams/mixer.h"
#include "support/block_vars.h"
#include "support/host_fixture.h"
#include "support/temp_tree.h"

namespace {

namespace rec = kest::rec;
using kesttest::BlockVars;

constexpr double kUnset = -777.0;
// One lb/h in KG/H and one ft3/h in M3/H: the mixer's mass and volume flows
// in a block whose units are not the library's.
constexpr double kLb = 0.45359237, kFt3 = 0.3048 * 0.3048 * 0.3048;

void expect_near(double actual, double expected, const std::string& what) {
  EXPECT_NEAR(actual, expected, 1e-10 * std::max(1.0, std::abs(expected))) << what;
}

// Values of one inlet: mole flow, temperature, pressure and its components by
// abbreviation.
struct Inlet {
  double moles, temp, pres;
  std::vector<std::pair<std::string, double>> comps;
};

// A mixer created by the factory path (KESTBLK_Create, type "eomixer") from a
// configuration file and placed in a flowsheet; the init runs through the
// block's method table, as the host runs it.
class MixerInit : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "NBUTANE", "WATER"}));
    kesthost::units_clear();
  }
  void TearDown() override {
    kesthost::thermo_fail_next(false);
    kesthost::store_fail_nth(0);
    drop();
    kesthost::components_use_all();
    HostTest::TearDown();
  }

  // Every value of the flowsheet starts at kUnset.
  int64_t place(const std::string& model, const std::string& cfg) {
    tree_.write(model + ".CFG", cfg);
    char keyword[] = "eomixer";
    block_ = KESTBLK_Create(keyword, model.c_str(), tree_.dir().c_str());
    if (block_ == 0) return 0;
    names_ = std::make_unique<BlockVars>(block_, rec::darray(block_, rec::kInit));
    fs_ = std::make_unique<kesthost::Flowsheet>();
    fs_->add(block_);
    fs_->set_id(block_, "M1");
    EXPECT_EQ(fs_->place(), 0);
    fs_->preset_values(kUnset);
    return block_;
  }
  // The block's values in the flowsheet's list, by the names the block was
  // built with.
  BlockVars vars() const {
    return names_->over(nuvvarlst_vec_value(fs_->variables()) + rec::word(block_, 0) - 1);
  }
  int64_t initialize() { return fs_->request(kesthost::Step::Initialize, block_); }
  // Destroys the placed block and its flowsheet.
  void drop() {
    if (fs_) fs_->destroy_blocks();
    fs_.reset();
    block_ = 0;
  }

  static void set_inlets(BlockVars& x, const std::vector<Inlet>& inlets) {
    for (std::size_t k = 0; k < inlets.size(); ++k) {
      const std::string s = "Strm_" + std::to_string(k + 1) + "_";
      x[s + "MOLES"] = inlets[k].moles;
      x[s + "TEMP"] = inlets[k].temp;
      x[s + "PRES"] = inlets[k].pres;
      for (const auto& [abbr, value] : inlets[k].comps) x[s + abbr] = value;
    }
  }

  // Record items of the block.
  int64_t outlet_count() const {
    return rec::ielem(rec::word(block_, 66), 2 * rec::word(block_, 84) + 1);
  }
  const int64_t* outlet_ids() const {
    return rec::iarray(block_, 67) + 2 * rec::word(block_, 85) * rec::word(block_, 84);
  }
  int64_t* thermo() const { return rec::iarray(block_, 68); }
  int64_t option(int k) const { return rec::ielem(rec::word(block_, rec::kOptions), k); }
  double mass_factor() const { return rec::delem(rec::word(block_, 81), 1); }
  double volume_factor() const { return rec::delem(rec::word(block_, 82), 1); }
  double mw(int64_t first, int64_t count, const double* x) const {
    double m = 0.0;
    SARQ_STREAMMW(count, outlet_ids() + first - 1, x, m);
    return m;
  }

  kesttest::TempTree tree_;
  std::unique_ptr<kesthost::Flowsheet> fs_;
  std::unique_ptr<BlockVars> names_;
  int64_t block_ = 0;
};

// Runs f between the library's default units and the host's own, as the
// bridge runs the init.
template <class F>
void in_default_units(F f) {
  int64_t error = 0;
  KESTBLK_SETDEFAULTUNITS_F(1, error);
  f();
  KESTBLK_SETDEFAULTUNITS_F(2, error);
}

// What NUV_FLASHINI gives for a feed, called directly.
struct FlashRef {
  double mvol = 0, enth = 0, fraction = 0, murphree = 0;
  struct Phase {
    double moles = 0, temp = 0, pres = 0, mvol = 0, enth = 0, sum = 0;
    std::vector<double> comp, fug;
  } a, b;
  double wmoles = 0, wtemp = 0, wpres = 0, wmvol = 0, wenth = 0, wcomp = 0;
  double water_fraction = 0, water_vp = 0, hc_fraction = 0;
  int64_t errors = 0;
};

FlashRef reference_flash(int64_t* thermo, int64_t phase, int64_t d, const int64_t* ids,
                         int64_t water, int64_t opt7, int64_t opt29, double f, double t, double p,
                         const std::vector<double>& z) {
  FlashRef r;
  for (FlashRef::Phase* s : {&r.a, &r.b}) {
    s->comp.assign(static_cast<std::size_t>(d), 0.0);
    s->fug.assign(static_cast<std::size_t>(d), 0.0);
  }
  std::vector<double> liq(20), vap(20), w1(static_cast<std::size_t>(d) + 1),
      w2(static_cast<std::size_t>(d) + 1), w3(64);
  double ratio = 0.0;
  const int64_t yes = 1, no = 0, unit = SARQ_INT("err", 3);
  const double none = 0.0;
  in_default_units([&] {
    NUV_FLASHINI(thermo, phase, d, ids, water, opt7, opt29, yes, no, none, f, t, p, r.mvol, r.enth,
                 z.data(), r.fraction, r.murphree, r.a.moles, r.a.temp, r.a.pres, r.a.mvol,
                 r.a.enth, r.a.comp.data(), r.a.sum, r.a.fug.data(), r.b.moles, r.b.temp,
                 r.b.pres, r.b.mvol, r.b.enth, r.b.comp.data(), r.b.sum, r.b.fug.data(), r.wmoles,
                 r.wtemp, r.wpres, r.wmvol, r.wenth, &r.wcomp, r.water_fraction, r.water_vp,
                 r.hc_fraction, liq.data(), vap.data(), w1.data(), w2.data(), ratio, w3.data(),
                 no, no, unit, r.errors);
  });
  return r;
}

// Two inlets around a middle component X: inlet 1 holds METHANE, X and
// PROPANE, inlet 2 X alone; the outlet lists the three in that order.
std::string two_inlets(const std::string& x_name, const std::string& extra) {
  return "MODEL TYPE = MIXER\nINLET STREAMS = 2\n" + extra +
         "STREAM 1 COMPONENTS = METHANE " + x_name + " PROPANE\n"
         "STREAM 2 COMPONENTS = " + x_name + "\n"
         "OUTLET STREAM COMPONENTS = METHANE " + x_name + " PROPANE\n";
}

std::vector<Inlet> two_inlet_values(const std::string& x_abbr) {
  return {{60, 100, 200, {{"CH4", 0.6}, {x_abbr, 0.1}, {"C3H8", 0.3}}},
          {40, 150, 250, {{x_abbr, 1.0}}}};
}

// The mixed feed of two_inlet_values: F 100, T (60 x 100 + 40 x 150) / 100,
// P of inlet 1, z by id.
constexpr double kF = 100, kT = 120, kP = 200;
const std::vector<double> kZ = {0.36, 0.46, 0.18};

// Every variable from the mixed stream's MASS on gets a value, except the
// mixed STDVOL, which the init leaves alone; everything before is untouched.
std::vector<std::string> mixed_and_after(const BlockVars& x) {
  std::vector<std::string> names;
  for (int64_t k = x.pos("Prod_MASS"); k >= 1 && k <= x.count(); ++k)
    if (x.name(k) != "Prod_STDVOL") names.push_back(x.name(k));
  return names;
}

TEST_F(MixerInit, OutletFlashLayoutsByName) {
  struct Case {
    const char* what;
    const char* x_name;  // the middle component
    const char* x_abbr;
    const char* extra;   // further statements
    const char* fraction;
    const char* a;       // phase stream labels: names "<A>_MOLES", mass "<Am> MASS"
    const char* am;
    const char* b;
    const char* bm;
    bool water;
    int64_t b_first;     // first component of stream B's molecular weight
    double lb = 1.0;         // one lb/h in the block's mass flow unit
    double ft3 = 1.0 / 60;   // one ft3/h in its volume flow unit
  };
  const Case cases[] = {
      {"vapour-liquid", "NBUTANE", "NC4", "OUTLET PHASE = VL\n", "PROD_VAPOR_FRACTION", "VAP",
       "Vap", "LIQ", "Liq", false, 1},
      {"liquid-liquid", "NBUTANE", "NC4", "OUTLET PHASE = LL\n", "PROD_LIQUID1_FRACTION",
       "LIQ1", "Liq1", "LIQ2", "Liq2", false, 1},
      {"vapour-liquid, free water listed second", "WATER", "H2O",
       "OUTLET PHASE = VL\nFREE WATER PHASE = YES\n", "PROD_VAPOR_FRACTION", "VAP", "Vap", "LIQ",
       "Liq", true, 1},
      {"liquid-liquid, free water", "WATER", "H2O", "OUTLET PHASE = LL\nFREE WATER PHASE = YES\n",
       "PROD_LIQUID1_FRACTION", "LIQ1", "Liq1", "LIQ2", "Liq2", true, 1},
      {"Murphree variable", "NBUTANE", "NC4", "OUTLET PHASE = VL\nOPTION 7 = 1\n",
       "PROD_VAPOR_FRACTION", "VAP", "Vap", "LIQ", "Liq", false, 1},
      {"option word 7 = 2: no Murphree variable", "NBUTANE", "NC4",
       "OUTLET PHASE = VL\nOPTION 7 = 2\n", "PROD_VAPOR_FRACTION", "VAP", "Vap", "LIQ", "Liq",
       false, 1},
      {"volume flows", "NBUTANE", "NC4", "OUTLET PHASE = VL\nVOLUME FLOW UNITS = CFM\n",
       "PROD_VAPOR_FRACTION", "VAP", "Vap", "LIQ", "Liq", false, 1},
      {"mass and volume flows in KG/H and M3/H, free water", "WATER", "H2O",
       "OUTLET PHASE = VL\nFREE WATER PHASE = YES\nMASS FLOW UNITS = KG/H\n"
       "VOLUME FLOW UNITS = M3/H\n",
       "PROD_VAPOR_FRACTION", "VAP", "Vap", "LIQ", "Liq", true, 1, kLb, kFt3},
      {"standard volume (option 10)", "NBUTANE", "NC4", "OUTLET PHASE = VL\nOPTION 10 = 1\n",
       "PROD_VAPOR_FRACTION", "VAP", "Vap", "LIQ", "Liq", false, 1},
      {"volume flows, option 10, Murphree and free water", "WATER", "H2O",
       "OUTLET PHASE = VL\nFREE WATER PHASE = YES\nVOLUME FLOW UNITS = CFM\nOPTION 10 = 1\n"
       "OPTION 7 = 1\n",
       "PROD_VAPOR_FRACTION", "VAP", "Vap", "LIQ", "Liq", true, 1},
      {"heat-stream places before the heat variable", "NBUTANE", "NC4",
       "OUTLET PHASE = VL\nOPTION 11 = 2\n", "PROD_VAPOR_FRACTION", "VAP", "Vap", "LIQ", "Liq",
       false, 1},
      {"an outlet-heat place after the heat variable", "NBUTANE", "NC4",
       "OUTLET PHASE = VL\nOPTION 12 = 1\n", "PROD_VAPOR_FRACTION", "VAP", "Vap", "LIQ", "Liq",
       false, 1},
      {"a non-condensable first component", "NBUTANE", "NC4",
       "OUTLET PHASE = VL\nNONCONDENSABLE COMPONENTS = 1\n", "PROD_VAPOR_FRACTION", "VAP", "Vap",
       "LIQ", "Liq", false, 2},
  };
  int model = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "FL" + std::to_string(++model);
    ASSERT_NE(place(name, two_inlets(c.x_name, c.extra)), 0)
        << history() << kesthost::config_err_text() << kesthost::unit_text(SARQ_INT("err", 3));
    BlockVars x = vars();
    set_inlets(x, two_inlet_values(c.x_abbr));
    const std::vector<double> before = x.snapshot();
    EXPECT_EQ(initialize(), 0) << kesthost::unit_text(SARQ_INT("err", 3));

    const bool volume = rec::word(block_, 80) > 0;
    const bool stdvol = option(10) == 1;
    const bool murphree = option(7) == 1;
    EXPECT_EQ(x.has("Prod_VOLUME"), volume);
    EXPECT_EQ(x.has("Prod_STDVOL"), stdvol);
    EXPECT_EQ(x.has("PROD_MURPHREE_EFF"), murphree);
    // The phase streams carry no STDVOL of their own.
    EXPECT_FALSE(x.has(std::string(c.am) + " STDVOL"));
    EXPECT_EQ(x.changed(before), mixed_and_after(x));

    const std::vector<std::string> abbr = {"CH4", c.x_abbr, "C3H8"};
    expect_near(x["Prod_MOLES"], kF, "Prod_MOLES");
    expect_near(x["Prod_TEMP"], kT, "Prod_TEMP");
    expect_near(x["Prod_PRES"], kP, "Prod_PRES");
    for (std::size_t i = 0; i < abbr.size(); ++i) expect_near(x["Prod_" + abbr[i]], kZ[i], abbr[i]);
    expect_near(x["Prod_MASS"], mw(1, 3, kZ.data()) * kF * c.lb, "Prod_MASS");

    const int64_t d = outlet_count();
    ASSERT_EQ(d, 3);
    const int64_t water = rec::word(block_, 70);
    EXPECT_EQ(water, c.water ? 2 : 0);
    const FlashRef r = reference_flash(thermo(), rec::word(block_, 69), d, outlet_ids(), water,
                                       option(7), option(29), kF, kT, kP, kZ);
    EXPECT_EQ(r.errors, 0);
    expect_near(x["Prod_ENTH"], r.enth, "Prod_ENTH");
    expect_near(x["Prod_MVOL"], r.mvol, "Prod_MVOL");
    expect_near(x[c.fraction], r.fraction, c.fraction);
    if (murphree) {
      EXPECT_EQ(x["PROD_MURPHREE_EFF"], 1.0);
    }
    struct Side {
      std::string label, mass_label;
      const FlashRef::Phase& ref;
    };
    for (const Side& s : {Side{c.a, c.am, r.a}, Side{c.b, c.bm, r.b}}) {
      const std::string& l = s.label;
      expect_near(x[l + "_MOLES"], s.ref.moles, l + "_MOLES");
      expect_near(x[l + "_TEMP"], kT, l + "_TEMP");
      expect_near(x[l + "_PRES"], kP, l + "_PRES");
      expect_near(x[l + "_ENTH"], s.ref.enth, l + "_ENTH");
      expect_near(x[l + "_MVOL"], s.ref.mvol, l + "_MVOL");
      expect_near(x[l + "_SUM"], 1.0, l + "_SUM");
      for (std::size_t i = 0; i < abbr.size(); ++i) {
        expect_near(x[l + "_" + abbr[i]], s.ref.comp[i], l + "_" + abbr[i]);
        expect_near(x[l + "_" + abbr[i] + "_FUG"], s.ref.fug[i], l + "_" + abbr[i] + "_FUG");
      }
      if (volume)
        expect_near(x[s.mass_label + " VOLUME"], s.ref.moles * s.ref.mvol * c.ft3,
                    s.mass_label + " VOLUME");
    }
    // Stream A weighs every component present in the vapour, stream B those
    // from the first one present in the liquid on.
    expect_near(x[std::string(c.am) + " MASS"],
                mw(1, 3, &x[std::string(c.a) + "_CH4"]) * r.a.moles * c.lb, "A MASS");
    expect_near(x[std::string(c.bm) + " MASS"],
                mw(c.b_first, 3 - c.b_first + 1, &x[std::string(c.b) + "_" + abbr[c.b_first - 1]]) *
                    r.b.moles * c.lb,
                "B MASS");
    EXPECT_EQ(x.has("WAT_MOLES"), c.water);
    if (c.water) {
      expect_near(x["WAT_MOLES"], r.wmoles, "WAT_MOLES");
      expect_near(x["WAT_TEMP"], kT, "WAT_TEMP");
      expect_near(x["WAT_PRES"], kP, "WAT_PRES");
      expect_near(x["WAT_ENTH"], r.wenth, "WAT_ENTH");
      expect_near(x["WAT_MVOL"], r.wmvol, "WAT_MVOL");
      EXPECT_EQ(x["WAT_H2O"], 1.0);
      expect_near(x["PROD_WATER_FRACTION"], r.water_fraction, "water fraction");
      expect_near(x["PROD_WATER_VAPOR_PRES"], r.water_vp, "water vapour pressure");
      expect_near(x["PROD_HC_VAPOR_FRACTION"], r.hc_fraction, "HC vapour fraction");
      expect_near(x["Wat MASS"], mw(2, 1, &x["WAT_H2O"]) * r.wmoles * c.lb, "Wat MASS");
      EXPECT_GT(r.wmoles, 0.0);
      if (volume)
        expect_near(x["Wat VOLUME"], r.wmoles * r.wmvol * c.ft3, "Wat VOLUME");
    }
    if (volume)
      expect_near(x["Prod_VOLUME"], kF * r.mvol * c.ft3, "Prod_VOLUME");
    drop();
  }
}

// Option word 30 names the outlet flash in its open-equation forms and puts
// the pressure and duty variables after it; the flash itself keeps the same
// places, so it starts from the same values as without the option and the
// variables after it are left alone.
TEST_F(MixerInit, OptionThirtyFlashStartsAtTheSamePlaces) {
  struct Case {
    const char* what;
    const char* x_name;
    const char* x_abbr;
    const char* extra;
  };
  const Case cases[] = {
      {"vapour-liquid", "NBUTANE", "NC4", "OUTLET PHASE = VL\nOPTION 11 = 2\nOPTION 12 = 1\n"},
      {"liquid-liquid with volume flows", "NBUTANE", "NC4",
       "OUTLET PHASE = LL\nVOLUME FLOW UNITS = CFM\n"},
      {"free water, Murphree variable", "WATER", "H2O",
       "OUTLET PHASE = VL\nFREE WATER PHASE = YES\nOPTION 7 = 1\n"},
  };
  int model = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> closed;
    for (const char* open : {"", "OPTION 30 = 1\n"}) {
      const std::string cfg = two_inlets(c.x_name, c.extra + std::string(open));
      ASSERT_NE(place("OT" + std::to_string(++model), cfg), 0)
          << history() << kesthost::config_err_text();
      BlockVars x = vars();
      set_inlets(x, two_inlet_values(c.x_abbr));
      const std::vector<double> before = x.snapshot();
      EXPECT_EQ(initialize(), 0) << kesthost::unit_text(SARQ_INT("err", 3));
      const std::vector<double> after = x.snapshot();
      if (*open == '\0') {
        closed = after;
      } else {
        ASSERT_TRUE(x.has("Min Inlet Pres"));
        ASSERT_GT(after.size(), closed.size());
        for (std::size_t k = 0; k < closed.size(); ++k)
          EXPECT_DOUBLE_EQ(after[k], closed[k]) << x.name(static_cast<int64_t>(k) + 1);
        for (std::size_t k = closed.size(); k < after.size(); ++k)
          EXPECT_EQ(after[k], before[k]) << x.name(static_cast<int64_t>(k) + 1);
      }
      drop();
    }
  }
}

TEST_F(MixerInit, SinglePhaseOutletTakesTheHostsPhaseProperties) {
  struct Case {
    const char* what;
    const char* extra;
    int64_t phase;
    double lb = 1.0;        // one lb/h in the block's mass flow unit
    double ft3 = 1.0 / 60;  // one ft3/h in its volume flow unit
  };
  const Case cases[] = {
      {"vapour", "OUTLET PHASE = VAPOR\n", 1},
      {"liquid", "OUTLET PHASE = LIQUID\n", -1},
      {"vapour with volume flows and option 10",
       "OUTLET PHASE = VAPOR\nVOLUME FLOW UNITS = CFM\nOPTION 10 = 1\n", 1},
      {"liquid in KG/H and M3/H",
       "OUTLET PHASE = LIQUID\nMASS FLOW UNITS = KG/H\nVOLUME FLOW UNITS = M3/H\n", -1, kLb,
       kFt3},
  };
  int model = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(place("SP" + std::to_string(++model), two_inlets("NBUTANE", c.extra)), 0)
        << history();
    ASSERT_EQ(rec::word(block_, 69), c.phase);
    BlockVars x = vars();
    set_inlets(x, two_inlet_values("NC4"));
    const std::vector<double> before = x.snapshot();
    EXPECT_EQ(initialize(), 0);
    EXPECT_EQ(x.changed(before), mixed_and_after(x));
    EXPECT_FALSE(x.has("VAP_MOLES"));

    // The host's properties of the mixed stream: first block liquid, second
    // vapour, elements 2 and 3 molar volume and enthalpy.
    std::vector<double> liq(20), vap(20), w(16);
    int64_t status = 0;
    in_default_units([&] {
      SARQ_THERMO(thermo(), c.phase, 3, outlet_ids(), kZ.data(), kZ.data(), kT, kP, liq.data(),
                  vap.data(), w.data(), w.data() + 4, w.data() + 8, w.data() + 12, status);
    });
    ASSERT_EQ(status, 0);
    const std::vector<double>& props = c.phase == 1 ? vap : liq;
    expect_near(x["Prod_MVOL"], props[1], "Prod_MVOL");
    expect_near(x["Prod_ENTH"], props[2], "Prod_ENTH");
    EXPECT_NE(props[1], props[2]);
    expect_near(x["Prod_MOLES"], kF, "Prod_MOLES");
    expect_near(x["Prod_MASS"], mw(1, 3, kZ.data()) * kF * c.lb, "Prod_MASS");
    if (x.has("Prod_VOLUME"))
      expect_near(x["Prod_VOLUME"], kF * props[1] * c.ft3, "Prod_VOLUME");
    drop();
  }
}

TEST_F(MixerInit, FailedPhasePropertiesReachTheStatus) {
  ASSERT_NE(place("BAD", two_inlets("NBUTANE", "OUTLET PHASE = VAPOR\nVOLUME FLOW UNITS = CFM\n")),
            0);
  BlockVars x = vars();
  set_inlets(x, two_inlet_values("NC4"));
  kesthost::units_clear();
  kesthost::thermo_fail_next();
  EXPECT_EQ(initialize(), 1);
  EXPECT_EQ(kesthost::unit_text(SARQ_INT("err", 3)),
            "\n"
            "     +---------------------- ERROR ---------------------+\n"
            "\n"
            "      Calculating thermodynamic properties.\n"
            "\n"
            "      Model calculations cannot continue.\n"
            "\n"
            "     +--------------------------------------------------+\n");
  // The mixed flows are in place; the properties and the volume flow after
  // them are not.
  expect_near(x["Prod_MOLES"], kF, "Prod_MOLES");
  for (const char* n : {"Prod_ENTH", "Prod_MVOL", "Prod_VOLUME"}) EXPECT_EQ(x[n], kUnset) << n;
  drop();

  // Inside the outlet flash a failure is a warning: it counts in the status,
  // and the flash's values are written all the same.
  ASSERT_NE(place("WARN", two_inlets("NBUTANE", "OUTLET PHASE = VL\n")), 0);
  x = vars();
  set_inlets(x, two_inlet_values("NC4"));
  kesthost::units_clear();
  kesthost::thermo_fail_next();
  EXPECT_EQ(initialize(), 1);
  const std::string err = kesthost::unit_text(SARQ_INT("err", 3));
  EXPECT_NE(err.find("     +------------------- WARNING ----------------------+\n"),
            std::string::npos);
  EXPECT_NE(err.find("       vapor and liquid phase calculations.\n"), std::string::npos);
  expect_near(x["VAP_MOLES"] + x["LIQ_MOLES"], kF, "phase flows");
  EXPECT_NE(x["Vap MASS"], kUnset);
}

TEST_F(MixerInit, MixedStreamEdgeCases) {
  const std::string cfg =
      "MODEL TYPE = MIXER\nINLET STREAMS = 2\nOUTLET PHASE = VAPOR\n"
      "STREAM 1 COMPONENTS = METHANE ETHANE\nSTREAM 2 COMPONENTS = ETHANE\n"
      "OUTLET STREAM COMPONENTS = METHANE ETHANE PROPANE\n";
  struct Case {
    const char* what;
    double moles1, moles2;
    double moles, temp, ch4, c2h6, c3h8;
  };
  const Case cases[] = {
      // 10 at 300 and 30 at 400; PROPANE is in no inlet.
      {"two inlets", 10, 30, 40, 375, 5.0 / 40, 35.0 / 40, 0.0},
      // Inlet 1's temperature and its components by position; the outlet's
      // third component is past inlet 1's two.
      {"zero total flow", 0, 0, 0, 300, 0.5, 0.5, 0.0},
  };
  int model = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(place("MX" + std::to_string(++model), cfg), 0) << history();
    BlockVars x = vars();
    set_inlets(x, {{c.moles1, 300, 70, {{"CH4", 0.5}, {"C2H6", 0.5}}},
                   {c.moles2, 400, 90, {{"C2H6", 1.0}}}});
    EXPECT_EQ(initialize(), 0);
    expect_near(x["Prod_MOLES"], c.moles, "moles");
    expect_near(x["Prod_TEMP"], c.temp, "temperature");
    EXPECT_EQ(x["Prod_PRES"], 70);  // inlet 1's
    expect_near(x["Prod_CH4"], c.ch4, "CH4");
    expect_near(x["Prod_C2H6"], c.c2h6, "C2H6");
    EXPECT_EQ(x["Prod_C3H8"], c.c3h8);
    drop();
  }
}

// Entry calls on the block's own initial-value array (word 43 as creation
// left it), which is where the record keeps values outside a flowsheet.
TEST_F(MixerInit, WritesNothingWhereItCannot) {
  ASSERT_NE(place("NOW", two_inlets("WATER", "OUTLET PHASE = VL\nFREE WATER PHASE = YES\n")), 0);
  int64_t block = block_, mode = 2, status = 7;
  BlockVars x = names_->over(rec::darray(block, rec::kInit));
  const int64_t nvar = x.count();
  std::fill(x.data(), x.data() + nvar, kUnset);
  set_inlets(x, two_inlet_values("H2O"));
  const std::vector<double> before = x.snapshot();

  // No value array; no block.
  const int64_t values = rec::word(block, rec::kInit);
  rec::word(block, rec::kInit) = 0;
  nuv_mixer_init(block, mode, status);
  EXPECT_EQ(status, 1);
  rec::word(block, rec::kInit) = values;
  int64_t none = 0;
  status = 7;
  nuv_mixer_init(none, mode, status);
  EXPECT_EQ(status, 1);

  // More than one substream: nothing of this layout applies.
  rec::word(block, 63) = 2;
  status = 7;
  nuv_mixer_init(block, mode, status);
  rec::word(block, 63) = 1;
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(x.changed(before).empty());

  // The work array cannot be had.
  kesthost::store_fail_nth(1);
  status = 7;
  nuv_mixer_init(block, mode, status);
  kesthost::store_fail_nth(0);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(x.changed(before).empty());

  // A variable count short of the layout: nothing past it is written, and a
  // flash that does not fit is left out as a whole.
  for (const char* last : {"Prod_PRES", "PROD_WATER_VAPOR_PRES"}) {
    SCOPED_TRACE(last);
    std::vector<double> v(before);
    const int64_t n = x.pos(last);
    status = 0;
    const int64_t* options = rec::iarray(block, rec::kOptions);
    const int64_t std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
    in_default_units([&] {
      nuv_mixer_init_work(n, v.data(), rec::word(block, 65), thermo(), rec::word(block, 69),
                          rec::word(block, 70), rec::iarray(block, 67), rec::iarray(block, 66),
                          rec::word(block, 84), rec::word(block, 85), rec::word(block, 80),
                          mass_factor(), volume_factor(), options, std_unit, err_unit, status);
    });
    EXPECT_EQ(status, 0);
    BlockVars cut = names_->over(v.data());
    std::vector<std::string> expected;
    for (const char* name : {"Prod_MASS", "Prod_MOLES", "Prod_TEMP", "Prod_PRES", "Prod_CH4",
                             "Prod_H2O", "Prod_C3H8"})
      if (x.pos(name) <= n) expected.push_back(name);
    EXPECT_EQ(cut.changed(before), expected);
  }
}

}  // namespace

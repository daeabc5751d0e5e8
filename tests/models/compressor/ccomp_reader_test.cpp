// The centrifugal compressor's configuration through its loader: the sizing
// readings, the statements of both passes, the boxes, the closing
// conversions and the refused allocations.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "models/compressor/ccomp.h"
#include "support/host_fixture.h"
#include "support/scratch_block.h"
#include "support/temp_tree.h"
#include "models/common/builder.h"

namespace {

using kest::ccomp::Loader;

// Most cases start from these two lines: a model type the loader accepts and default stream
// components, which stages without a list of their own fall back on. Statement line numbers in the
// expected boxes therefore start at 3.
constexpr const char* kHead =
    "MODEL TYPE = CENTRIFUGAL COMPRESSOR\n"
    "STREAM COMPONENTS = METHANE ETHANE\n";

// Tests for the loader. Each test writes a configuration file into a fresh temporary tree, loads
// it, and checks the tables it filled and the text in the error unit.
class CcompReader : public kest::test::HostTest {
 protected:
  // The built-in chemistry is installed before the base set-up runs. Three component names are
  // then made usable, so PROPANE is a valid name and XX and YY are not.
  void SetUp() override {
    kesthost::chemistry_builtin();
    HostTest::SetUp();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE"}));
    // Clearing the error unit makes err() show only this test's text. StageZeroEndsTheReading
    // depends on this, because it compares the whole text exactly.
    kesthost::unit_clear(err_unit());
  }
  // Failure injection is switched off first, so a test that stops early cannot make later tests'
  // allocations fail. Then the chemistry and the full component list are restored before the base
  // tear-down.
  void TearDown() override {
    kesthost::store_fail_nth(0);
    kesthost::chemistry_clear();
    kesthost::components_use_all();
    HostTest::TearDown();
  }
  // Loader errors and warnings are written to this host unit, and err() reads them back.
  static int64_t err_unit() { return SARQ_INT("err", 3); }
  std::string err() const { return kesthost::unit_text(err_unit()); }
  // Tests compare the loader's unit fields against these host codes, not against names.
  static int64_t code(const char* unit) { return kesthost::unit_code(unit); }
  // SARQ_EUCX converts 1.0 from `from` to `to`, so f is the multiplier itself. For example,
  // factor("KW", "HP") is the number of HP in one KW. The status is not checked.
  static double factor(const char* from, const char* to) {
    double f = 0.0;
    int64_t status = 0;
    SARQ_EUCX(code(from), code(to), 1.0, f, status);
    return f;
  }
  // The search advances one character past each match, so overlapping matches count too. For
  // example, count("aaa", "aa") is 2, and an empty text gives 0.
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }

  // Loads <model>.CFG written with the given text.
  bool load(Loader& l, const std::string& text, const char* model = "CC1") {
    // load() gets the directory and the bare model name and appends .CFG itself, as the
    // "NOFILE".CFG box shows.
    tree_.write(std::string(model) + ".CFG", text);
    return l.load(tree_.dir().c_str(), model, SARQ_INT("std", 3), err_unit());
  }

  // Each test gets its own directory, so a file written by one test is never read by another.
  kesttest::TempTree tree_;
};

// Each sizing pair records the table sizes one reading ran with. Readings repeat, with larger
// tables, until a run leaves a row unused. For example, with three stages the run with 2 rows
// meets stage 3, so a run with 4 rows follows and nst settles at 3. Naming stage 7 leads to 8
// rows.
TEST_F(CcompReader, SizingReadingsGrowTheTablesUntilASpareRowIsLeft) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::pair<int64_t, int64_t>> sizing;
    int64_t nst, ncs, nstage;
  };
  const std::vector<Case> cases = {
      {"model type only", "MODEL TYPE = CCOMP\n", {{2, 2}}, 1, 1, 0},
      {"three stages", std::string(kHead) + "NUMBER OF STAGES = 3\n", {{2, 2}, {4, 2}}, 3, 1, 3},
      {"stage 7 named", std::string(kHead) + "NUMBER OF STAGES = 3\nSTAGE 7 HEAD COEFFICIENTS = 1\n",
       {{2, 2}, {8, 2}}, 7, 1, 3},
      {"two cases", std::string(kHead) + "NUMBER OF STAGES = 2\nNUMBER OF CASES = 2\n"
                    "STAGES IN CASE 1 = 1\nSTAGES IN CASE 2 = 2\n",
       {{2, 2}, {3, 3}}, 2, 2, 2},
      // More cases than stages: the per-case tables take as many rows as
      // there are cases, whatever the stages.
      {"three cases of one stage", std::string(kHead) + "NUMBER OF STAGES = 1\nNUMBER OF CASES = 3\n",
       {{2, 2}, {2, 4}}, 3, 3, 1},
  };
  // A fresh Loader per case keeps sizes and counters from carrying over between cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loader l;
    load(l, c.text);
    EXPECT_EQ(l.sizing, c.sizing);
    EXPECT_EQ(l.nst, c.nst);
    EXPECT_EQ(l.ncs, c.ncs);
    EXPECT_EQ(l.nstage, c.nstage);
  }
}

// Only the model type is given, so every field checked here holds the value the loader starts
// with.
TEST_F(CcompReader, ModelTypeOnlyLeavesThePresets) {
  Loader l;
  EXPECT_TRUE(load(l, "MODEL TYPE = CCOMP\n")) << err();
  EXPECT_EQ(l.ncase, 1);
  // The first case's stage list keeps its preset -999 when no STAGES IN CASE statement is read.
  EXPECT_EQ(l.t.case_stages[0], -999);
  EXPECT_DOUBLE_EQ(l.cp_cv_ratio, 1.3);
  for (int k = 0; k < 7; ++k) {
    // All seven correlation ranges start open, from -1e20 to 1e20.
    EXPECT_EQ(l.t.ranges[k][0], -1e20) << k;
    EXPECT_EQ(l.t.ranges[k][1], 1e20) << k;
  }
  EXPECT_EQ(l.volflow_unit, code("CFM"));
  EXPECT_EQ(l.head_unit, code("FT LBF/LBM"));
  // What no statement and no closing step writes starts empty: it reaches
  // the record and the loop bounds all the same.
  EXPECT_EQ(l.t.unit_factors[12], 0.0);
  EXPECT_EQ(l.t.unit_factors[13], 0.0);
  EXPECT_EQ(l.t.case_ploss_coef[0], 0.0);
  // The first 32 characters of the stage component names start as blanks.
  EXPECT_EQ(std::string(l.t.stage_comp_names, 32), std::string(32, ' '));
}

// The file is missing, so the sizing list holds only its first pair. The opening error is boxed
// twice: once by pass 1 and once by the value reading. Hence errors is 2.
TEST_F(CcompReader, MissingFileIsOneErrorAndTheOpeningBox) {
  Loader l;
  EXPECT_FALSE(l.load(tree_.dir().c_str(), "NOFILE", SARQ_INT("std", 3), err_unit()));
  EXPECT_EQ(l.sizing, (std::vector<std::pair<int64_t, int64_t>>{{2, 2}}));
  // Pass 1 failed to open; the value reading fails the same way.
  EXPECT_EQ(l.errors, 2);
  const std::string e = err();
  // The match stops at "Logical Unit = ", so the unit number the host picks does not matter.
  EXPECT_EQ(count(e, "     +---------------------- ERROR ---------------------+\n\n"
                     "       Opening \"NOFILE\".CFG file.                         \n\n"
                     "       Logical Unit = "),
            2)
      << e;
}

// Both spellings of the model type load cleanly. Any other type is refused in each of the two
// readings.
TEST_F(CcompReader, ModelTypeBoxInEveryPass) {
  for (const char* type : {"centrifugal compressor", "CCOMP"}) {
    Loader l;
    EXPECT_TRUE(load(l, std::string("MODEL TYPE = ") + type + "\n")) << type << err();
  }
  Loader l;
  EXPECT_FALSE(load(l, "MODEL TYPE = AXIAL\n"));
  EXPECT_EQ(l.errors, 2);
  EXPECT_EQ(count(err(), "       The model type is specified as \"AXIAL\" \n"
                         "       but a CENTRIFUGAL COMPRESSOR model was called.\n"),
            2)
      << err();
}

// WHEEL 3 fills stage 3 just as STAGE 3 would. Stage 2 still counts its three names even though
// two of them are unknown.
TEST_F(CcompReader, ComponentLists) {
  Loader l;
  load(l, std::string("MODEL TYPE = CCOMP\nNUMBER OF STAGES = 3\n") +
              "WHEEL 3 STREAM COMPONENTS = METHANE ETHANE\n"
              "STAGE 2 STREAM COMPONENTS = METHANE XX YY\n");
  EXPECT_EQ(l.t.stage_ncomp[2], 2);
  // Component indices are laid out ncomp per stage. Entry 2*ncomp+1 is stage 3's second name,
  // ETHANE, which is index 2 in the host's list.
  EXPECT_EQ(l.t.stage_comp_index[2 * l.ncomp + 1], 2);
  EXPECT_EQ(l.t.stage_ncomp[1], 3);
  const std::string e = err();
  // XX and YY are each reported as invalid. The two unknown names also collide as components 2 and
  // 3, which gives the duplicate message naming XX.
  EXPECT_EQ(count(e, "Invalid component name"), 2) << e;
  EXPECT_NE(e.find("       Invalid component name \"XX\" specified.\n"
                   "       on stage   2.\n"
                   "       Check the SARQ manual for valid components \n"
                   "       and correct spellings.\n"),
            std::string::npos)
      << e;
  EXPECT_NE(e.find("       Component \"XX\" specified more than once \n"
                   "       as components   2 and   3 on stage   2.\n"),
            std::string::npos)
      << e;
  // Stage 1 has none and no default exists: the host's check refuses it,
  // and the three list errors stand.
  EXPECT_GE(l.errors, 3);
}

// The second default-component statement is boxed once per reading. Its list still replaces the
// first: index 2 (ETHANE) ends up in slot 0.
TEST_F(CcompReader, DefaultComponentsTwiceBoxedPerPass) {
  Loader l;
  load(l, "MODEL TYPE = CCOMP\nSTREAM COMPONENTS = METHANE\nCOMPONENTS = ETHANE PROPANE\n");
  const std::string twice =
      "     +---------------------- ERROR ---------------------+\n\n"
      "      Reading \"CC1\" configuration file.\n"
      "      on line      3\n"
      "      in field \"COMPONENTS = ETHANE PROPANE\".\n"
      "      Default components input more than once.         \n\n"
      "     +--------------------------------------------------+\n";
  EXPECT_EQ(count(err(), twice), 2) << err();
  EXPECT_EQ(l.errors, 2);
  EXPECT_EQ(l.t.default_comp_index[0], 2);
}

TEST_F(CcompReader, StageZeroEndsTheReading) {
  Loader l;
  load(l, std::string(kHead) + "NUMBER OF STAGES = 1\nSTAGE 0 HEAD COEFFICIENTS = 1\n"
                               "BOGUS STATEMENT = 1\n");
  EXPECT_EQ(l.errors, 1);
  const std::string e = err();
  EXPECT_EQ(e,
            "\n     +---------------------- ERROR ---------------------+\n\n"
            "      Reading \"CC1\" configuration file.\n"
            "      on line      4\n"
            "      in field \"STAGE 0 HEAD COEFFICIENTS = 1\".\n"
            "      Specified stage must be greater than zero.         \n\n"
            "     +--------------------------------------------------+\n");
  // Factor 0 shows that the closing conversions were skipped. The open-unit count shows the file
  // was closed on this early exit.
  EXPECT_EQ(l.t.unit_factors[0], 0.0);  // no closing
  EXPECT_EQ(kesthost::config_open_units(), 0);
}

TEST_F(CcompReader, UnitStatementsKeepTheCodeAfterAnError) {
  Loader l;
  load(l, std::string(kHead) + "NUMBER OF STAGES = 1\nPOWER UNITS = KW\nMASS FLOW UNITS = CFM\n"
                               "POWER UNITS X = KW\n");
  EXPECT_EQ(l.power_unit, code("KW"));
  EXPECT_EQ(l.massflow_unit, code("CFM"));
  const std::string e = err();
  EXPECT_NE(e.find("       Invalid MASS FLOW UNITS specified on line      5\n"), std::string::npos)
      << e;
  EXPECT_NE(e.find("       Invalid keywords identified on line      6\n"), std::string::npos) << e;
  EXPECT_EQ(l.errors, 2);
}

// The coefficients of a stage end in the block's units, and the factor used
// stands beside each.
TEST_F(CcompReader, HeadFactorsForMetricUnits) {
  // Stage 2's eight head coefficients sit at slots 10 to 17, ten slots per stage. With every
  // coefficient 1, each converted coefficient should equal its factor.
  struct Case {
    const char* units;
    double fQ;
  };
  const double fH = factor("M", "FT LBF/LBM"), fN = factor("RPS", "RPM");
  // The second case leaves the flow unit blank. The flow factor is then 1 and the recorded flow
  // unit code is 0.
  for (const Case& c : {Case{"(M, M3/H, RPS)", factor("M3/H", "CFM")}, Case{"(M, , RPS)", 1.0}}) {
    SCOPED_TRACE(c.units);
    Loader l;
    ASSERT_TRUE(load(l, std::string(kHead) + "NUMBER OF STAGES = 2\n"
                                             "STAGE 2 HEAD CORRELATION " +
                            c.units + " = POLY\nSTAGE 2 HEAD COEFFICIENTS = 1 1 1 1 1 1 1 1\n"))
        << err();
    const double fQ = c.fQ;
    // The expected factor for each of the eight coefficients, built from fH, fN and fQ. Each is
    // checked to a relative tolerance of 1e-12.
    const double want[8] = {fH,      fH / fN,      fH / (fN * fN),          fH / fQ,
                            fH / (fQ * fQ), fN * fH / fQ, fN * fN * fH / (fQ * fQ), fH / std::pow(fQ, 4)};
    for (int j = 0; j < 8; ++j) {
      EXPECT_NEAR(l.t.stage_head_factor[10 + j], want[j], 1e-12 * std::abs(want[j])) << j;
      EXPECT_NEAR(l.t.stage_head_coef[10 + j], want[j], 1e-12 * std::abs(want[j])) << j;
    }
    // Unit codes are kept in slices of nst, so entry nst+1 is stage 2's flow unit.
    EXPECT_EQ(l.t.stage_head_units[l.nst + 1], c.fQ == 1.0 ? 0 : code("M3/H"));
  }
}

// With no BASE SPEED statement, a PCT speed unit converts as 0.01. One M CFM per percent therefore
// becomes factor("M CFM", "CFM") times 100.
TEST_F(CcompReader, PercentSpeedWithoutBaseSpeedTakesOneHundredth) {
  Loader l;
  ASSERT_TRUE(load(l, std::string(kHead) + "NUMBER OF STAGES = 1\n"
                                           "STAGE 1 SURGE VOLUME CORRELATION (M CFM, PCT) = FAN\n"))
      << err();
  EXPECT_NEAR(l.t.stage_surge_factor[0], factor("M CFM", "CFM") / 0.01, 1e-9);
}

// Stage 1's own coefficients give it source 1. Stages 2 and 3 take the default statement's
// coefficients and get source 2.
TEST_F(CcompReader, SourcesAndUnitOrders) {
  Loader l;
  load(l, std::string(kHead) + "NUMBER OF STAGES = 3\n"
                               "HEAD COEFFICIENTS = 9 8\n"
                               "STAGE 1 HEAD COEFFICIENTS = 1 2 3\n"
                               "STAGE 2 POLYTROPIC EFFICIENCY CORRELATION (PCT) = FAN\n"
                               "POLYTROPIC EFFICIENCY CORRELATION FORM (FRAC) = POLY\n"
                               "HEAD CORRELATION FORM = CONSTANT\n"
                               "SURGE VOLUME CORRELATION FORM = CONSTANT\n");
  EXPECT_EQ(l.t.head_source[0], 1);
  EXPECT_EQ(l.t.head_source[1], 2);
  EXPECT_EQ(l.t.head_source[2], 2);
  // The default form statement's FRAC comes after stage 2's PCT, and all three stages end with
  // unit code 1.
  for (int s = 0; s < 3; ++s) EXPECT_EQ(l.t.stage_poly_units[s], 1) << s;
  // The default's coefficients reached the stages without their own.
  EXPECT_EQ(l.t.stage_head_coef[10], 9.0 * l.t.stage_head_factor[10]);
}

// The range 20 to 10 is out of order. It is boxed once in every sizing reading and once in the
// value reading.
TEST_F(CcompReader, RangeOrderBoxedInEveryPass) {
  Loader l;
  load(l, std::string(kHead) + "NUMBER OF STAGES = 2\n"
                               "HEAD SPEED CORRELATION RANGE (RPS) = 20 10\n");
  const std::string e = err();
  EXPECT_EQ(count(e, "       The lower range value is larger than the high range\n\n"
                     "       value for the head speed correlation range \n"),
            static_cast<int>(l.sizing.size()) + 1)
      << e;
  EXPECT_EQ(count(e, "\n\n     +---------------------- ERROR ---------------------+\n\n"
                     "      In \"CC1\".CFG file.                               \n\n"
                     "      Line number =  4\n\n"
                     "      In field    = \"HEAD SPEED CORRELATION RANGE (RPS) = 20 10\""),
            static_cast<int>(l.sizing.size()) + 1)
      << e;
  // Both ends of the first range still record the RPS code despite the error.
  EXPECT_EQ(l.t.range_units[0][0], code("RPS"));
  EXPECT_EQ(l.t.range_units[0][1], code("RPS"));
}

// A case without a stage list has no first stage to take its speed from:
// its power-loss factors convert with a speed factor of 1, never reading a
// stage outside the table.
TEST_F(CcompReader, PowerLossOfACaseWithoutStagesConvertsWithSpeedFactorOne) {
  // Case 2 has no stage list, so its first stage entry, at nst in the per-case table, is not above
  // zero.
  Loader l;
  ASSERT_TRUE(load(l, std::string(kHead) + "NUMBER OF STAGES = 1\nNUMBER OF CASES = 2\n"
                                           "STAGES IN CASE 1 = 1\n"
                                           "CASE 2 POWER LOSS CORRELATION (KW, M3/H, PCT) = MODEL\n"))
      << err();
  EXPECT_LE(l.t.case_stages[l.nst], 0);
  // Five power-loss factors per case, so case 2's factors start at slot 5. They stay finite, and
  // the first is positive.
  for (int j = 0; j < 5; ++j) EXPECT_TRUE(std::isfinite(l.t.case_ploss_factor[5 + j])) << j;
  EXPECT_GT(l.t.case_ploss_factor[5], 0.0);
}

// CONSTANT is stored as form 2. Case 2's units sit at offsets 1, nst+1 and 2*nst+1, one slice per
// quantity.
TEST_F(CcompReader, PowerLossOfTheSecondCase) {
  Loader l;
  ASSERT_TRUE(load(l, std::string(kHead) + "NUMBER OF STAGES = 2\nNUMBER OF CASES = 2\n"
                                           "STAGES IN CASE 1 = 1\nSTAGES IN CASE 2 = 2\n"
                                           "CASE 2 POWER LOSS CORRELATION (KW, M3/H, PCT) = CONSTANT\n"
                                           "CASE 2 POWER LOSS COEFFICIENTS = 2\n"))
      << err();
  EXPECT_EQ(l.t.case_ploss_form[1], 2);
  EXPECT_EQ(l.t.case_ploss_units[1], code("KW"));
  EXPECT_EQ(l.t.case_ploss_units[l.nst + 1], code("M3/H"));
  // The PCT speed unit is recorded as -100 rather than as a host unit code.
  EXPECT_EQ(l.t.case_ploss_units[2 * l.nst + 1], -100);
  EXPECT_NEAR(l.t.case_ploss_factor[5], factor("KW", "HP"), 1e-12);
  // The coefficient 2 is scaled by the same KW-to-HP factor.
  EXPECT_NEAR(l.t.case_ploss_coef[5], 2.0 * factor("KW", "HP"), 1e-12);
}

// Each bad form or option adds exactly one error, so the two statements give errors 2.
TEST_F(CcompReader, FormAndOptionBoxes) {
  Loader l;
  load(l, std::string(kHead) + "NUMBER OF STAGES = 1\n"
                               "CASE 1 POWER LOSS CORRELATION = BOGUS\n"
                               "STAGE 1 SPEED CORRELATION = BOGUS\n");
  const std::string e = err();
  EXPECT_NE(e.find("      Invalid power loss correlation form entered        \n\n"
                   "      Case specified                         =      1\n\n"
                   "      Power loss correlation form             = \"BOGUS"),
            std::string::npos)
      << e;
  EXPECT_NE(e.find("      Invalid \"Speed Correlation\" option entered.\n"), std::string::npos)
      << e;
  EXPECT_EQ(l.errors, 2);
}

// STAGE POWER LOSS only warns, and the load still succeeds. The warning repeats in each reading.
TEST_F(CcompReader, StagePowerIsOnlyAWarning) {
  Loader l;
  EXPECT_TRUE(load(l, std::string(kHead) + "NUMBER OF STAGES = 2\n"
                                           "STAGE 2 POWER LOSS CORRELATION = MODEL\n"))
      << err();
  // Every sizing reading and the value reading warn.
  const int readings = static_cast<int>(l.sizing.size()) + 1;
  EXPECT_EQ(count(err(), "     +-------------------- WARNING ---------------------+\n"), readings)
      << err();
  EXPECT_EQ(count(err(), "       Correct keyword is CASE POWER.\n"), readings);
}

// Numbers past three digits are refused in the sizing reading and raise
// nothing, so no table grows to them.
TEST_F(CcompReader, NumbersPastThreeDigitsAreRefused) {
  // Stage 5000 and 4000 intervals are both refused while sizing. nst stays 1 and max_nint stays at
  // most 5. The stage prints as ** because it does not fit the message field.
  Loader l;
  load(l, std::string(kHead) + "NUMBER OF STAGES = 1\nSTAGE 5000 HEAD COEFFICIENTS = 1\n"
                               "INTERVALS = 4000\n");
  EXPECT_EQ(l.nst, 1);
  EXPECT_LE(l.max_nint, 5);
  const std::string e = err();
  EXPECT_NE(e.find("       Specified stage (**) is greater than the\n"
                   "       maximum ( 999).\n"),
            std::string::npos)
      << e;
  EXPECT_GE(l.errors, 2);
}

// The n-th store request is refused, for n = 1, 2, … until a load succeeds. Every refused load
// must report exactly one error and release everything it took. A success only past n = 100 shows
// the loader makes more than 100 store requests. The limit of 1000 bounds the loop.
TEST_F(CcompReader, EachRefusedAllocationEndsTheLoading) {
  const std::string text = std::string(kHead) + "NUMBER OF STAGES = 2\n";
  tree_.write("CC1.CFG", text);
  const int64_t live = kesthost::store_live_total();
  for (int64_t n = 1;; ++n) {
    kesthost::store_fail_nth(n);
    Loader l;
    const bool ok = l.load(tree_.dir().c_str(), "CC1", SARQ_INT("std", 3), err_unit());
    kesthost::store_fail_nth(0);
    if (ok) {
      EXPECT_GT(n, 100);
      break;
    }
    EXPECT_EQ(l.errors, 1) << n;
    EXPECT_EQ(kesthost::store_live_total(), live) << n;
    ASSERT_LT(n, 1000);
  }
  // The configuration file is also closed once the last, successful load returns.
  EXPECT_EQ(kesthost::config_open_units(), 0);
}

}  // namespace

namespace {

std::string fixture_text(const std::string& name) {
  // The path is built from KEST_SOURCE_DIR. A file that cannot be opened reads as an empty string.
  std::ifstream in(std::string(KEST_SOURCE_DIR) + "/tests/models/compressor/fixtures/" + name);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each fixture reads without an error, and the host's sizing of what it
// read is what the builder lays out.
TEST_F(CcompReader, FixturesReadAndBuild) {
  // Each fixture must load without error. The host's counts for what it read must then build
  // without error either.
  for (const char* name : {"ONESTAGE", "TWOCASES", "METRIC"}) {
    SCOPED_TRACE(name);
    Loader l;
    ASSERT_TRUE(load(l, fixture_text(std::string(name) + ".CFG"), name)) << err();
    const auto& t = l.t;
    int64_t nv = 0, ne = 0, nz = 0;
    // Slot counts per stage for head, efficiency and surge coefficients, and per case for power
    // loss. They match the 10 and 5 slots the tests above index by.
    const int64_t mh = 10, me = 10, ms = 5, mp = 5;
    // The host derives the variable, equation and non-zero counts from the loaded tables, and the
    // scratch block is sized by them.
    SARQ_CCOMPNMZ(t.stage_ncomp, l.nstage, l.ncase, t.stage_nint, t.stage_outlet_dest, l.result2,
                  l.result3, t.case_nstage, mh, t.stage_head_form, me, t.stage_poly_form, ms,
                  t.stage_surge_form, mp, t.case_ploss_form, l.options, nv, ne, nz);
    kesttest::ScratchBlock block(nv, ne, nz, 119);
    const auto a = kest::build::arrays_of(block.index());
    // Nine work arrays of nst entries each, side by side; work(k) points at the k-th.
    std::vector<int64_t> w(static_cast<std::size_t>(9 * l.nst), 0);
    const auto work = [&](int k) { return w.data() + k * l.nst; };
    int64_t errors = 0;
    const int64_t zero = 0;
    nuv_ccomp_build("d", name, "t", l.nstage, t.stage_nint, work(0), work(1), t.stage_outlet_dest,
                    t.stage_equal_head_next, t.stage_equal_eff_next, t.stage_comp_names,
                    t.stage_ncomp, t.stage_comp_index, l.ncomp, work(2), work(3), l.ncase,
                    t.case_stages, t.case_nstage, zero, zero, zero, zero, zero, l.nst, l.ncs,
                    t.stage_head_form, mh, t.stage_poly_form, me, t.stage_surge_form, ms,
                    t.case_ploss_form, mp, work(4), work(5), work(6), work(7), work(8),
                    t.stage_thermo, l.options, nv, ne, nz, a.init, a.lower, a.upper, a.aux,
                    a.nz_vars, a.nz_eqns, a.var_names, a.eqn_names, a.class_letters,
                    a.spec_letters, a.port_codes, a.spec_quals, a.var_types, zero, err_unit(),
                    errors, 48, 32, 80, 32, 1, 1, 1, 1, 1);
    // The build must report no errors and write nothing to the error unit.
    EXPECT_EQ(errors, 0) << err();
    EXPECT_EQ(err(), "");
  }
}

}  // namespace

namespace {

// What the host's check refuses after a clean reading: one boxed error each.
TEST_F(CcompReader, HostCheckRefusals) {
  // Each text reads cleanly, but the host's check after the reading refuses it with exactly one
  // boxed error.
  struct Case {
    const char* what;
    std::string text;
    const char* line;
  };
  const std::string two = std::string(kHead) + "NUMBER OF STAGES = 2\n";
  const std::vector<Case> cases = {
      {"two cases, no list", two + "NUMBER OF CASES = 2\n", "No stages are listed for case"},
      {"case lists stage 4", two + "STAGES IN CASE 1 = 1 4\n", "lists stage 4, which does not exist"},
      {"destination 5", two + "STAGE 1 OUTLET DESTINATION STAGE = 5\n", "goes to stage 5,"},
      {"destination of other components",
       two + "STAGE 2 STREAM COMPONENTS = METHANE\nSTAGE 1 OUTLET DESTINATION STAGE = 2\n",
       "which has a different number of components"},
      {"percent without base speed", two + "STAGE 1 BASE SPEED = 0\n",
       "but its base speed is not above zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared per case, so the find and the error count see only this case's output.
    kesthost::unit_clear(err_unit());
    Loader l;
    EXPECT_FALSE(load(l, c.text));
    EXPECT_EQ(l.errors, 1);
    EXPECT_NE(err().find(c.line), std::string::npos) << err();
  }
}

// A percent correlation without a base speed converts with a speed factor
// of 1 and counts one more error, never dividing by zero.
TEST_F(CcompReader, PercentOptionWithoutBaseSpeedConvertsWithOne) {
  // With base speed 0, the first four head factors equal the plain FT conversion, so the speed
  // factor used is 1. The errors are 2, against the single host-check error that base speed 0
  // alone gives in HostCheckRefusals.
  Loader l;
  EXPECT_FALSE(load(l, std::string(kHead) + "NUMBER OF STAGES = 1\nSTAGE 1 BASE SPEED = 0\n"
                                            "STAGE 1 HEAD CORRELATION (FT, CFM, RPM) = FAN\n"));
  EXPECT_EQ(l.errors, 2);
  for (int j = 0; j < 4; ++j) {
    EXPECT_TRUE(std::isfinite(l.t.stage_head_factor[j])) << j;
    EXPECT_NEAR(l.t.stage_head_factor[j], factor("FT", "FT LBF/LBM"), 1e-12) << j;
  }
}

}  // namespace

// Turbine blocks: the host's sizing against its check values, the builder's
// count check over the layouts, positions by name, and the model routine.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/machines/turbine.h"
#include "support/allocation_sweep.h"
#include "support/destroy_block.h"
#include "support/host_fixture.h"
#include "support/mixer_block.h"
#include "support/model_modes.h"
#include "support/temp_tree.h"

namespace {

using kest::rec::word;

struct SizeCase {
  int64_t flags[5];
  int64_t phase, option7, n;
  int64_t vars, eqns, nz;
};

TEST(TurbineSizing, CheckValues) {
  const SizeCase cases[] = {
      {{1, 1, 1, 1, 1}, 1, 0, 1, 56, 37, 119},
      {{1, 1, 0, 0, 0}, 1, 0, 1, 53, 35, 112},
      {{1, 1, 0, 0, 0}, 0, 0, 1, 105, 87, 0},
  };
  for (const SizeCase& c : cases) {
    int64_t options[100] = {};
    options[6] = c.option7;
    int64_t thermo[75] = {}, ids[1] = {1};
    int64_t nvar = 0, neqn = 0, nnz = 0;
    SARQ_TURBNMZ(options, thermo, c.phase, 0, c.flags, c.n, ids, nvar, neqn, nnz);
    EXPECT_EQ(nvar, c.vars);
    EXPECT_EQ(neqn, c.eqns);
    if (c.nz != 0) {
      EXPECT_EQ(nnz, c.nz);
    }
  }
}

class TurbineBlock : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    kesthost::config_err_clear();
    kesthost::eval_calls_clear();
  }
  void TearDown() override {
    kesthost::eval_fail_next(false);
    HostTest::TearDown();
  }
  int64_t create(const std::string& model, const std::string& text) {
    tree_.write(model + ".CFG", text);
    char keyword[] = "eoturbin";
    return KESTBLK_Create(keyword, model.c_str(), tree_.dir().c_str());
  }
  kesttest::TempTree tree_;
};

std::string file(const char* phase, bool f3, bool f4, bool f5, bool murphree, int n) {
  std::string s = "MODEL TYPE = TURBINE\nSTREAM COMPONENTS = WATER";
  const char* more[] = {"METHANE", "ETHANE"};
  for (int k = 1; k < n; ++k) s += std::string(", ") + more[k - 1];
  s += std::string("\nOUTLET PHASE = ") + phase + "\n";
  s += std::string("POWER MULTIPLIER = ") + (f3 ? "YES" : "NO") + "\n";
  s += std::string("DELTA PRESSURE = ") + (f4 ? "YES" : "NO") + "\n";
  s += std::string("PRESSURE RATIO = ") + (f5 ? "YES" : "NO") + "\n";
  if (murphree) s += "OPTION 7 = 1\n";
  return s + "POWER COEFFICIENTS = 100.0, 2.0, 0.0, 0.0\n";
}

// The builder's own count check stays silent over the layouts, and the
// record holds the host's sizing.
TEST_F(TurbineBlock, EveryLayoutMatchesTheSizing) {
  const char* phases[] = {"VAPOR", "LIQUID", "VL", "LL"};
  int made = 0;
  for (int bits = 0; bits < 8; ++bits)
    for (const char* phase : phases)
      for (bool m : {false, true})
        for (int n : {1, 3}) {
          const bool f3 = bits & 1, f4 = bits & 2, f5 = bits & 4;
          const std::string model = "T" + std::to_string(made++);
          const int64_t b = create(model, file(phase, f3, f4, f5, m, n));
          ASSERT_NE(b, 0) << model << " " << phase << " bits " << bits << " m " << m << " n "
                          << n << "\n"
                          << kesthost::config_err_text();
          const int64_t flags[5] = {1, 1, f3, f4, f5};
          int64_t options[100] = {};
          options[6] = m ? 1 : 0;
          int64_t nvar = 0, neqn = 0, nnz = 0;
          SARQ_TURBNMZ(options, nullptr, word(b, kest::turbine::kPhase), 0, flags, n, nullptr,
                       nvar, neqn, nnz);
          EXPECT_EQ(word(b, 23), nvar);
          EXPECT_EQ(word(b, 24), neqn);
          EXPECT_EQ(word(b, 25), nnz);
          kesttest::destroy_block(b);
        }
}

std::string var_name(int64_t b, int64_t v) {
  return std::string(kest::text::trim(
      kest::text::view(kest::rec::carray(b, 45) + (v - 1) * 65, 65)));
}

TEST_F(TurbineBlock, PositionsByName) {
  struct Place {
    int64_t at;
    const char* name;
  };
  const int64_t b = create("POS", file("VAPOR", true, true, true, false, 1));
  ASSERT_NE(b, 0);
  for (const Place& p : {Place{9, "POWER_EFFICIENCY"}, Place{10, "DELTAP"}, Place{11, "PRATIO"},
                         Place{12, "DESIGN_TEMP"}, Place{16, "DESIGN_ENTR"},
                         Place{23, "THROTTLE_MASS"}, Place{30, "THROTTLE_ENTR"},
                         Place{31, "GLAND_MASS"}, Place{38, "EXHAUST_MASS"},
                         Place{45, "EXH_IDM_MOLES"}, Place{51, "EXH_IAM_MOLES"}})
    EXPECT_EQ(var_name(b, p.at), p.name) << p.at;
  EXPECT_EQ(word(b, 90), 5);
  for (int k = 92; k <= 94; ++k) EXPECT_EQ(word(b, k), 0);
  kesttest::destroy_block(b);
}

// The whole layout of a one-phase turbine of water without the three
// optional variables: every name, letter, physical type and port code.
TEST_F(TurbineBlock, WholeListsOfTheSmallestLayout) {
  const int64_t b = create("LISTS", file("VAPOR", false, false, false, false, 1));
  ASSERT_NE(b, 0) << kesthost::config_err_text();
  kesttest::Layout l;
  const auto add = [&](const std::string& name, char spec, int64_t type, int64_t port) {
    l.add(name, spec, type, port);
  };
  // A stream group: moles to mvol, then the component.
  const auto stream = [&](const std::string& prefix, char spec, int64_t port) {
    const char* words[] = {"MOLES", "TEMP", "PRES", "ENTH", "MVOL", "H2O"};
    const int64_t kinds[] = {11, 22, 20, 39, 43, 85};
    for (int k = 0; k < 6; ++k) add(prefix + "_" + words[k], spec, kinds[k], port);
  };
  add("SPEED", 'N', 28, 1);
  add("TOTAL_BRAKE_POWER", 'B', 19, 202);
  add("POWER_AT_DESIGN", 'B', 19, 0);
  add("POWER_FACTOR", 'B', 0, 0);
  add("POWER_EXPECTED", 'B', 19, 0);
  add("POWER_LOSS", 'N', 19, 0);
  add("POWER_PARAM", 'N', 19, 0);
  add("EFFICIENCY", 'B', 0, 0);
  add("DESIGN_TEMP", 'N', 22, 0);
  add("DESIGN_PRES", 'N', 20, 0);
  add("DESIGN_ENTH", 'B', 39, 0);
  add("DESIGN_H2O", 'N', 85, 0);
  add("DESIGN_ENTR", 'B', 41, 0);
  add("DESIGN_EXHAUST_PRES", 'N', 20, 0);
  add("MAX_MASS_REF_TEMP", 'N', 22, 0);
  add("MAX_MASS_REF_PRES", 'N', 20, 0);
  add("MAX_MASS_AT_REF_TP", 'N', 10, 0);
  add("MAX_MASS_AT_ACT_TP", 'B', 10, 0);
  add("MAX_MASS_DELTA", 'B', 10, 0);
  add("THROTTLE_MASS", 'B', 10, 3);
  stream("THROTTLE", 'N', 111);
  add("THROTTLE_ENTR", 'B', 41, 0);
  add("GLAND_MASS", 'N', 10, 4);
  stream("GLAND", 'B', 0);
  add("EXHAUST_MASS", 'B', 10, 5);
  stream("EXHAUST", 'B', -112);
  l.specs[l.names.size() - 4] = 'N';  // Exhaust pres
  stream("EXH_IDM", 'B', 0);
  stream("EXH_IAM", 'B', 0);
  ASSERT_EQ(l.size(), 53);
  kesttest::expect_layout(kesttest::BlockView{b}.layout(), l);
  kesttest::destroy_block(b);
}

TEST_F(TurbineBlock, SevenCoefficientsGrowTheArray) {
  std::string text = file("VAPOR", true, true, true, false, 1);
  text += "POWER COEFFICIENTS = 1, 2, 3, 4, 5, 6, 7\n";
  const int64_t b = create("SEVEN", text);
  ASSERT_NE(b, 0);
  EXPECT_EQ(word(b, 90), 8);
  const double* c = kest::rec::darray(b, 68);
  EXPECT_EQ(c[6], 7.0);
  EXPECT_EQ(c[7], 0.0);
  kesttest::destroy_block(b);
}

TEST_F(TurbineBlock, FreeWaterWithTwoPhaseIsRefused) {
  std::string text = file("VL", true, true, true, false, 1);
  text += "FREE WATER PHASE = YES\n";
  EXPECT_EQ(create("FW", text), 0);
  EXPECT_NE(kesthost::config_err_text().find("FREE WATER PHASE cannot be used with a two-phase"),
            std::string::npos);
}

TEST_F(TurbineBlock, FailingResidualTurnsModeAndFlag) {
  const int64_t b = create("RES", file("VAPOR", true, true, true, false, 1));
  ASSERT_NE(b, 0);
  std::vector<double> x(static_cast<std::size_t>(word(b, 23)), 1.0);
  std::vector<double> r(static_cast<std::size_t>(word(b, 24)), 0.0);
  int64_t nv = word(b, 23), ne = word(b, 24), nz = word(b, 25), ng = 0, ws = 0, flag = 0;
  int64_t error = 0, mode = 2;
  kesthost::eval_fail_next(true);
  nuv_turbine_mdl(const_cast<int64_t&>(b), nv, ne, nz, x.data(), r.data(), nullptr, nullptr,
                  nullptr, ng, nullptr, nullptr, ws, &flag, mode, &error);
  EXPECT_EQ(mode, -1);
  EXPECT_EQ(error, 1);
  mode = 10;
  error = 0;
  nuv_turbine_mdl(const_cast<int64_t&>(b), nv, ne, nz, x.data(), r.data(), nullptr, nullptr,
                  nullptr, ng, nullptr, nullptr, ws, &flag, mode, &error);
  EXPECT_EQ(mode, 10);
  EXPECT_EQ(error, 0);
  kesttest::destroy_block(b);
}

// The builder handed arrays for fewer variables than its layout has (the
// one-phase, all-flag turbine of 56 variables, 37 equations, 119 non-zeroes):
// nothing is written past them and the skipped writes are counted as errors,
// although the host's count checks look at equations and non-zeroes only.
TEST_F(TurbineBlock, BuilderSkipsAndCountsWritesPastItsArrays) {
  int64_t id = 0, st = 0;
  SARQ_COMPLOAD("WATER", id, st, 5);
  char names[32];
  kest::text::put(names, 32, "WATER");
  const int64_t flags[5] = {1, 1, 1, 1, 1}, zero = 0, one = 1, neqn = 37, nnz = 119;
  int64_t thermo[75] = {}, options[100] = {};
  const int64_t std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
  for (const int64_t nvar : {int64_t{56}, int64_t{55}}) {
    const std::size_t v = static_cast<std::size_t>(nvar);
    std::vector<double> init(v), lower(v), upper(v), aux(v);
    std::vector<int64_t> nz_vars(nnz + 1), nz_eqns(nnz + 1), ports(v), types(v);
    std::vector<char> var_names(65 * v), eqn_names(65 * v), classes(v), specs(v), quals(v);
    int64_t errors = 0;
    nuv_turbine_build(" ", "T", " ", names, flags, zero, zero, zero, one, &id, thermo, one, zero,
                      options, nvar, neqn, nnz, init.data(), lower.data(), upper.data(),
                      aux.data(), nz_vars.data(), nz_eqns.data(), var_names.data(),
                      eqn_names.data(), classes.data(), specs.data(), ports.data(), quals.data(),
                      types.data(), std_unit, err_unit, errors, 1, 1, 1, 32, 65, 65, 1, 1, 1);
    EXPECT_EQ(errors > 0, nvar < 56) << nvar << " " << kesthost::config_err_text();
  }
}

// A grouping failure after the record exists: no block, nothing left, the
// units as they were (a block that cannot be evaluated is not handed out).
TEST_F(TurbineBlock, GroupingFailureGivesNoBlock) {
  const std::vector<int64_t> units(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF));
  const int64_t live = kesthost::store_live_total(), blocks = kesthost::blocks_live();
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(create("GROUP", file("VL", true, true, true, true, 2)), 0);
  kesthost::group_fail_after_reorder(false);
  EXPECT_EQ(kesthost::store_live_total(), live);
  EXPECT_EQ(kesthost::blocks_live(), blocks);
  EXPECT_EQ(std::vector<int64_t>(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF)), units);
}

// The model routine by mode, with the host's evaluation failing or not: a
// failed residual or Jacobian gives mode -1 and error flag 1, a failed report
// leaves both as they were (its status is not read). A record without a
// directory evaluates with a blank one and no error.
TEST_F(TurbineBlock, ModelRoutineFailuresByMode) {
  const int64_t b = create("MODES", file("VAPOR", true, true, true, false, 1));
  ASSERT_NE(b, 0) << kesthost::config_err_text();
  kesttest::expect_modes(nuv_turbine_mdl, b,
                         {{2, false, 2, -1, 1}, {7, false, 7, -1, 1}, {2, true, -1, 1, 1},
                          {7, true, -1, 1, 1}, {5, true, 5, 7, 1}, {10, true, 10, 7, 0}});
  const int64_t dir = word(b, kest::rec::kDir);
  kest::rec::word(b, kest::rec::kDir) = 0;
  kesttest::expect_modes(nuv_turbine_mdl, b, {{2, false, 2, 7, 1}});
  kest::rec::word(b, kest::rec::kDir) = dir;
  kesttest::destroy_block(b);
}

}  // namespace

namespace {

// The starting values of a one-phase turbine with one component (water) and
// all five flags; 56 variables.
struct InitCase {
  double throttle_moles, molar_factor, power_param, design_pres, ref_pres;
};

// `fill` stands in every value the init is not given, so that a value the
// init leaves alone shows as `fill`.
std::vector<double> start(const InitCase& c, int64_t& status, double fill = 0.0) {
  std::vector<double> x(56, fill);
  const int64_t flags[5] = {1, 1, 1, 1, 1};
  int64_t thermo[75] = {}, options[100] = {}, ids[1] = {0}, st = 0;
  SARQ_COMPLOAD("WATER", ids[0], st, 5);
  const kest::turbine::Layout l = kest::turbine::layout(1, flags, 1, 0);
  x[l.throttle(1) - 1] = c.throttle_moles;
  x[l.throttle(2) - 1] = 700.0;
  x[l.throttle(3) - 1] = 600.0;
  x[l.throttle_comp(1) - 1] = 1.0;
  const double coefficients[5] = {100.0, 2.0, 0.0, 0.0, 0.0};
  const double zero = 0.0, one = 1.0;
  const double design_temp = 700.0, exhaust = 65.0, ref_temp = 700.0, max_mass = 1000.0;
  const int64_t n = 1, nvar = 56, phase = 1, free_water = 0, unit = 0;
  nuv_turbine_init_work(nvar, x.data(), n, flags, one, c.molar_factor, zero, c.power_param,
                        zero, exhaust, exhaust, zero, max_mass, ref_temp, c.ref_pres,
                        design_temp, c.design_pres, coefficients, thermo, phase, free_water,
                        ids, options, unit, unit, status);
  return x;
}

TEST_F(TurbineBlock, InitialValuesFollowThePowerCurve) {
  double mw = 0.0;
  int64_t id = 0, st = 0;
  SARQ_COMPLOAD("WATER", id, st, 5);
  const double one = 1.0;
  SARQ_STREAMMW(1, &id, &one, mw);
  int64_t status = 0;
  // 50 mass units of throttle flow: power 100 + 2 * 50.
  const std::vector<double> x = start({50.0 / mw, 1.0, 5.0, 600.0, 600.0}, status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(x[22], 50.0, 1e-9);  // Throttle mass
  EXPECT_NEAR(x[2], 200.0, 1e-9);  // Power at Design
  EXPECT_NEAR(x[4], 200.0, 1e-9);  // Power Expected
  EXPECT_NEAR(x[1], 205.0, 1e-9);  // Total Brake Power
  EXPECT_NEAR(x[10], 65.0 / 600.0, 1e-12);  // PRATIO
}

TEST_F(TurbineBlock, ZeroDefaultsWriteNothingNonFinite) {
  int64_t status = 0;
  const std::vector<double> x = start({0.0, 0.0, 0.0, 0.0, 0.0}, status);
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_TRUE(std::isfinite(x[i])) << i + 1;
}

// Each quotient the init cannot take leaves its variable as it was. Without
// a design pressure PRATIO and without a molar-flow factor the gland moles
// keep their values (the design properties then fail and end the init);
// without a throttle flow the exhaust has no flow to share the power over
// and keeps its enthalpy; without a reference pressure the corrected
// maximum mass and its margin keep theirs. What does not divide by them is
// still written.
TEST_F(TurbineBlock, ZeroDivisorsLeaveTheirTargets) {
  namespace t = kest::turbine;
  const int64_t flags[5] = {1, 1, 1, 1, 1};
  const t::Layout l = t::layout(1, flags, 1, 0);
  constexpr double kWas = 777.0;
  int64_t status = 0;
  std::vector<double> x = start({10.0, 0.0, 0.0, 0.0, 600.0}, status, kWas);
  const auto at = [&](int64_t k) { return x[static_cast<std::size_t>(k - 1)]; };
  EXPECT_NE(status, 0);
  EXPECT_EQ(at(l.pratio), kWas);
  EXPECT_EQ(at(l.gland(1)), kWas);
  EXPECT_EQ(at(l.throttle_mass()), 0.0);
  EXPECT_EQ(at(l.deltap), 65.0);

  status = 0;
  x = start({0.0, 1.0, 0.0, 600.0, 0.0}, status, kWas);
  EXPECT_EQ(at(l.pratio), 65.0 / 600.0);
  EXPECT_EQ(at(l.gland(1)), 0.0);
  EXPECT_EQ(at(l.exhaust(1)), 0.0);
  EXPECT_EQ(at(l.exhaust(4)), kWas);
  EXPECT_EQ(at(l.exhaust(2)), 600.0);
  EXPECT_EQ(at(l.max_act()), kWas);
  EXPECT_EQ(at(l.max_delta()), kWas);
  EXPECT_EQ(at(3), 100.0);  // the power curve at no flow
}

// One turbine read in the library's units and again in kilowatts, kg/h and
// revolutions per second, with the same physical configuration (some values
// written in the block's units, some with their own unit in parentheses):
// started from the same throttle stream, every starting value is the same
// quantity; powers, mass flows and the speed differ only by their unit.
TEST_F(TurbineBlock, SecondUnitBasisStartsAtTheSameState) {
  constexpr double kHp = 0.7456998715822702, kLb = 0.45359237;  // KW per HP, KG per LB
  const std::string common =
      "MODEL TYPE = TURBINE\nSTREAM COMPONENTS = WATER\nOUTLET PHASE = VAPOR\n"
      "ACTUAL EXHAUST PRESSURE = 65\nDESIGN EXHAUST PRESSURE = 60\n"
      "REFERENCE TEMPERATURE = 650\nREFERENCE PRESSURE = 550\n"
      "DESIGN INLET TEMPERATURE = 720\nDESIGN INLET PRESSURE = 610\n";
  const std::string library =
      common + "TURBINE SPEED = 3600\nTURBINE LOSS = 10\nPOWER PARAMETER = 5\n"
               "GLAND STEAM = 20\nMAXIMUM INLET MASS = 1000\n"
               "POWER COEFFICIENTS = 100, 2.0, 0.001, 0\n";
  const std::string metric =
      common + "POWER UNITS = KW\nMASS FLOW UNITS = KG/H\nSPEED UNITS = RPS\n"
               "TURBINE SPEED = 60\nTURBINE LOSS (HP) = 10\n"
               "POWER PARAMETER = 3.728499357911351\n"  // 5 HP
               "GLAND STEAM (LB/H) = 20\nMAXIMUM INLET MASS = 453.59237\n"  // 1000 LB/H
               "POWER COEFFICIENTS (HP, LB/H) = 100, 2.0, 0.001, 0\n";
  std::vector<double> values[2];
  std::vector<int64_t> types;
  const std::string* texts[2] = {&library, &metric};
  for (int k = 0; k < 2; ++k) {
    const int64_t b = create(k == 0 ? "LIB" : "METRIC", *texts[k]);
    ASSERT_NE(b, 0) << kesthost::config_err_text();
    const int64_t nv = word(b, kest::rec::kNumVars);
    double* x = kest::rec::darray(b, kest::rec::kInit);
    std::fill(x, x + nv, 0.0);
    const kesttest::BlockView v{b};
    for (const auto& [name, value] : {std::pair{"THROTTLE_MOLES", 10.0}, {"THROTTLE_TEMP", 700.0},
                                      {"THROTTLE_PRES", 600.0}, {"THROTTLE_ENTH", 1000.0},
                                      {"THROTTLE_MVOL", 10.0}, {"THROTTLE_H2O", 1.0}}) {
      ASSERT_NE(v.var(name), 0) << name;
      x[v.var(name) - 1] = value;
    }
    int64_t block = b, mode = 0, status = -1;
    nuv_turbine_init(block, mode, status);
    EXPECT_EQ(status, 0);
    values[k].assign(x, x + nv);
    if (k == 0) types = v.layout().types;
    kesttest::destroy_block(b);
  }
  ASSERT_EQ(values[0].size(), values[1].size());
  // The library's basis against hand values: 100 + 2 w + 0.001 w^2 at the
  // throttle's 10 lbmol/h of water, and the exhaust enthalpy less the brake
  // power and loss at 2544.43 Btu/h per horsepower.
  const auto& a = values[0];
  double mw = 0.0;
  int64_t id = 0, st = 0;
  SARQ_COMPLOAD("WATER", id, st, 5);
  const double one = 1.0;
  SARQ_STREAMMW(1, &id, &one, mw);
  const double w = 10.0 * mw, brake = 100.0 + 2.0 * w + 0.001 * w * w + 5.0;
  EXPECT_NEAR(a[22], w, 1e-9);        // Throttle mass
  EXPECT_NEAR(a[1], brake, 1e-9);     // Total Brake Power
  EXPECT_EQ(a[0], 3600.0);            // Speed
  const double exhaust_moles = 10.0 - 20.0 / mw;
  EXPECT_NEAR(a[38], exhaust_moles, 1e-9);
  EXPECT_NEAR(a[41], 1000.0 - (brake + 10.0) * 2544.4336 / exhaust_moles, 0.1);
  for (std::size_t k = 0; k < a.size(); ++k) {
    SCOPED_TRACE(k + 1);
    const double factor = types[k] == 19 ? kHp : types[k] == 10 ? kLb : types[k] == 28 ? 1.0 / 60.0
                                                                                     : 1.0;
    EXPECT_NEAR(values[1][k], a[k] * factor, 1e-9 * (1.0 + std::abs(a[k])));
  }
}

// Every allocation of the file route failed in turn on a two-phase turbine:
// no block and nothing left behind; the port failure is reported under the
// base create's name.
TEST_F(TurbineBlock, EveryAllocationFailureLeavesNothing) {
  const std::vector<int64_t> units(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF));
  bool ports_seen = false;
  const int64_t k = kesttest::sweep_allocation_failures(
      [&] { return create("FAILS", file("VL", true, true, true, true, 2)); }, 199,
      [&](int64_t at) {
        EXPECT_EQ(std::vector<int64_t>(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF)), units)
            << "allocation " << at;
        if (history().find("!! nuv_turbine_base_create:\n   Error while creating ports.\n") !=
            std::string::npos)
          ports_seen = true;
      });
  EXPECT_LT(k, 200);
  EXPECT_GT(k, 7);
  EXPECT_TRUE(ports_seen);
}

// A turbine loss given as a heat duty in a block that keeps horsepower, and
// a power parameter in kilowatts: both stored in horsepower.
TEST_F(TurbineBlock, PowerValuesOfTheDutyClassAreConverted) {
  namespace t = kest::turbine;
  const int64_t b = create("LOSS", file("VAPOR", true, true, true, false, 1) +
                                       "TURBINE LOSS (MM BTU/H) = 1.0\n"
                                       "POWER PARAMETER (KW) = 7.456998715822702\n");
  ASSERT_NE(b, 0) << kesthost::config_err_text();
  const auto value = [&](t::Value v) {
    return *kest::rec::darray(b, static_cast<int>(t::kFirstValue) + static_cast<int>(v));
  };
  EXPECT_NEAR(value(t::kLoss), 393.0148, 1e-3);
  EXPECT_NEAR(value(t::kPowerParam), 10.0, 1e-9);
  kesttest::destroy_block(b);
}

// A two-phase steam turbine's starting values (one component, all flags, no
// Murphree word, coefficients 0 so that the power is the power parameter):
// the exhaust enthalpy h = Hin - Power Param / moles is placed against the
// first flash's vapour and liquid enthalpies.
class TurbineTwoPhaseInit : public TurbineBlock {
 protected:
  static constexpr double kMoles = 10.0, kTin = 700.0, kHin = 1000.0;
  void SetUp() override {
    TurbineBlock::SetUp();
    int64_t st = 0;
    SARQ_COMPLOAD("WATER", ids[0], st, 5);
    l = kest::turbine::layout(1, flags, 0, 0);
  }
  void TearDown() override {
    kesthost::xflash_write_back(false);
    TurbineBlock::TearDown();
  }
  // The values after an init with this power parameter.
  std::vector<double> run(double power_param, int64_t& status) {
    std::vector<double> x(static_cast<std::size_t>(l.nvar), 0.0);
    x[l.throttle(1) - 1] = kMoles;
    x[l.throttle(2) - 1] = kTin;
    x[l.throttle(3) - 1] = 600.0;
    x[l.throttle(4) - 1] = kHin;
    x[l.throttle(5) - 1] = 1.0;
    x[l.throttle_comp(1) - 1] = 1.0;
    const double coefficients[5] = {}, zero = 0.0, one = 1.0, exhaust = 2.0;
    const int64_t n = 1, nvar = l.nvar, phase = 0, free_water = 0;
    const int64_t std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
    status = 0;
    nuv_turbine_init_work(nvar, x.data(), n, flags, one, one, zero, power_param, zero, exhaust,
                          exhaust, zero, 1000.0, kTin, 600.0, kTin, 600.0, coefficients, thermo,
                          phase, free_water, ids, options, std_unit, err_unit, status);
    return x;
  }
  double at(const std::vector<double>& x, int64_t k) const { return x[static_cast<std::size_t>(k - 1)]; }
  // The power parameter that puts h a share q of the way from Hv to Hl
  // (q < 0: beyond the vapour), from a first run's flash. That run takes so
  // much power that the exhaust would be mostly liquid: refused, so no
  // second flash moves the two enthalpies of the first.
  double power_for(double q) {
    int64_t status = 0;
    const std::vector<double> x = run(1e12, status);
    kesthost::config_err_clear();
    const double hv = at(x, l.M + 4), hl = at(x, l.M2 + 3);
    return (kHin - (hv - q * (hv - hl))) * kMoles;
  }

  const int64_t flags[5] = {1, 1, 1, 1, 1};
  int64_t thermo[75] = {}, options[100] = {}, ids[1] = {0};
  kest::turbine::Layout l;
};

TEST_F(TurbineTwoPhaseInit, LiquidShareWithinAQuarterSplitsTheExhaust) {
  int64_t status = -1;
  const std::vector<double> x = run(power_for(0.2), status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(at(x, l.F0), 0.8, 1e-9);
  EXPECT_NEAR(at(x, l.F0 + 1), 0.2, 1e-9);  // Exhaust Liquid fraction
  EXPECT_NEAR(at(x, l.M2), 0.2 * kMoles, 1e-9);
  EXPECT_NEAR(at(x, l.M + 1), 0.8 * kMoles, 1e-9);
  EXPECT_NEAR(at(x, l.exhaust(5)), 0.2 * at(x, l.M2 + 4) + 0.8 * at(x, l.M + 5), 1e-9);
  // Both isentropic flashes start as the exhaust's.
  for (const auto& [fraction, vap, liq] : {std::tuple{l.G0, l.N + 1, l.N2}, {l.B0, l.Bv + 1, l.B2}}) {
    EXPECT_EQ(at(x, fraction), at(x, l.F0));
    for (int64_t k = 0; k <= 7; ++k) {
      EXPECT_EQ(at(x, vap + k), at(x, l.M + 1 + k)) << k;
      EXPECT_EQ(at(x, liq + k), at(x, l.M2 + k)) << k;
    }
  }
  EXPECT_EQ(kesthost::config_err_text(), "");
}

// The exhaust flash's phases: enthalpy and molar volume are the host's
// values at the phase's temperature and pressure, each in its own place
// (the flash initialisation takes the volume before the enthalpy).
TEST_F(TurbineTwoPhaseInit, ExhaustPhasesHoldEnthalpyAndMolarVolumeInTheirPlaces) {
  int64_t status = -1;
  const std::vector<double> x = run(power_for(0.2), status);
  ASSERT_EQ(status, 0);
  // Areas 1 and 2 of the host's properties at (t, p): liquid and vapour.
  const auto props = [&](double t, double p) {
    std::vector<double> a(40, 0.0);
    double w3[2] = {}, w4[2] = {}, w5[2] = {}, w6[8] = {};
    const double one = 1.0;
    int64_t st = 0;
    const int64_t n = 1, phase = 0;
    SARQ_THERMO(thermo, phase, n, ids, &one, &one, t, p, a.data(), a.data() + 20, w3, w4, w5, w6,
                st);
    EXPECT_EQ(st, 0);
    return a;
  };
  const std::vector<double> v = props(at(x, l.M + 2), at(x, l.M + 3));
  const std::vector<double> q = props(at(x, l.M2 + 1), at(x, l.M2 + 2));
  ASSERT_NE(v[21], v[22]);
  EXPECT_DOUBLE_EQ(at(x, l.M + 4), v[22]);   // Exh Vap enthalpy
  EXPECT_DOUBLE_EQ(at(x, l.M + 5), v[21]);   // Exh Vap molar volume
  // The liquid's composition comes out of the flash a rounding away from 1.
  EXPECT_NEAR(at(x, l.M2 + 3), q[2], 1e-9 * std::abs(q[2]));  // Exh Liq enthalpy
  EXPECT_NEAR(at(x, l.M2 + 4), q[1], 1e-9 * std::abs(q[1]));  // Exh Liq molar volume
}

TEST_F(TurbineTwoPhaseInit, ExcessiveLiquidIsRefusedButTheRestRuns) {
  int64_t status = 0;
  const std::vector<double> x = run(power_for(0.3), status);
  EXPECT_EQ(status, 100);
  EXPECT_EQ(kesthost::config_err_text(),
            "\n     +---------------------- ERROR ---------------------+\n\n"
            "       Fraction of liquid in exhaust is excessive\n\n"
            "       Please check the inlet conditions, the exhaust mass flow,\n\n"
            "       the expected power coefficients and outlet pressure\n\n"
            "       Model calculations cannot continue.\n\n"
            "     +--------------------------------------------------+\n");
  EXPECT_EQ(at(x, l.idm(1)), kMoles);  // the isentropic states are still written
  EXPECT_GT(at(x, l.max_act()), 0.0);
}

// Beyond the vapour: the exhaust starts between the dew point and the inlet
// temperature, at the mean when they lie 10 degrees apart, and a second
// flash takes the balance enthalpy.
TEST_F(TurbineTwoPhaseInit, SuperheatedExhaustFlashesAgainAtTheBalanceEnthalpy) {
  kesthost::xflash_write_back(true, kTin - 10.0, 2.0);
  const double power = power_for(-0.1);
  kesthost::xflash_calls_clear();
  int64_t status = 0;
  run(power, status);
  const auto calls = kesthost::xflash_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].spec_code, -3);
  EXPECT_EQ(calls[0].spec_value, 1.0);
  EXPECT_EQ(calls[1].spec_code, 3);
  EXPECT_DOUBLE_EQ(calls[1].spec_value, kHin - power / kMoles);
  EXPECT_DOUBLE_EQ(calls[1].temp, kTin - 5.0);  // the mean of Tin and the dew point
}

// The inlet's properties cannot be had: the three lines, the host's status,
// the configured values kept and nothing computed after them.
TEST_F(TurbineTwoPhaseInit, FailedPropertiesStopWithTheirThreeLines) {
  kesthost::thermo_fail_next(true);
  int64_t status = 0;
  const std::vector<double> x = run(50.0, status);
  kesthost::thermo_fail_next(false);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(kesthost::config_err_text(),
            " ===== Error in TURBRES Routine =====\n"
            "    Error Returned from SARQ_THERMO Routine\n"
            "    From Call for Inlet Steam Entropy\n");
  EXPECT_EQ(at(x, 7), 50.0);                 // Power Param
  EXPECT_EQ(at(x, l.design_temp()), kTin);   // configured before the call
  EXPECT_EQ(at(x, l.exhaust(1)), 0.0);       // the exhaust is not reached
}

// A Reading box as the error channel receives it, under the given top border.
std::string turbine_box(const std::vector<std::string>& reasons,
                        const char* top = "+---------------------- ERROR ---------------------+") {
  std::string s = std::string("\n     ") + top + "\n\n       Reading \"T\" configuration file.\n\n";
  for (const std::string& r : reasons) s += "     " + r + "\n";
  return s + "\n     +--------------------------------------------------+\n";
}

// Files with a fault: exactly these boxes. The model type and the power
// coefficients' units are checked by the sizing pass and the value pass
// alike, so their boxes come twice.
TEST_F(TurbineBlock, ReaderBoxesByteForByte) {
  const std::string head = "MODEL TYPE = TURBINE\nSTREAM COMPONENTS = WATER\n";
  const std::string coef = "POWER COEFFICIENTS = 100.0, 2.0, 0.0, 0.0\n";
  const std::string type = turbine_box({"  The model type is specified as \"MODEL TYPE = EXPANDER\"",
                                        "  but a turbine or expander model was called."});
  const std::string units = turbine_box({"  Invalid POWER COEF power units on line      3",
                                         "  in field \"POWER COEFFICIENTS (XYZ) = 1, 2, 3, 4\".",
                                         "  Check the SARQ manual for valid units."});
  struct Case {
    std::string text, boxes;
    bool made;
  } cases[] = {
      {"MODEL TYPE = EXPANDER\nSTREAM COMPONENTS = WATER\n" + coef, type + type, false},
      {head + coef + "SPEED UNITS = XYZ\n",
       turbine_box({"  Invalid SPEED UNITS specified on line      4",
                    "  in field \"SPEED UNITS = XYZ\".", "  Check the SARQ manual for valid units,"}),
       false},
      {head + "POWER COEFFICIENTS (XYZ) = 1, 2, 3, 4\n", units + units, false},
      {head, turbine_box({"  POWER COEFFIENTS must be input in the", "  configuration file"}), false},
      {"MODEL TYPE = TURBINE\n" + coef, turbine_box({"  No STREAM COMPONENTS specified."}), false},
      // Free water has no place in a two-phase exhaust: one box.
      {head + coef + "OUTLET PHASE = VL\nFREE WATER PHASE = YES\n",
       turbine_box({"  FREE WATER PHASE cannot be used with a two-phase",
                    "  OUTLET PHASE in a turbine model."}),
       false},
      {head + coef + "DESIGN EQUATION COMPOSITION = EXHAUST\n",
       turbine_box({"  DESIGN EQUATION COMPOSITION keyword set or defaulted", "  to equal EXHAUST.",
                    "  This option is backward compatible but may produce",
                    "  unexpected results. Set this keyword equal to DESIGN",
                    "  for consistent results."},
                   "+--------------------- WARNING --------------------+"),
       true},
  };
  for (const Case& c : cases) {
    kesthost::config_err_clear();
    const int64_t b = create("T", c.text);
    EXPECT_EQ(b != 0, c.made) << c.text;
    EXPECT_EQ(kesthost::config_err_text(), c.boxes) << c.text;
    if (b != 0) kesttest::destroy_block(b);
  }
}

// A two-phase turbine with the Murphree word: the flash sections' places by
// name, and the marks of the rows the host treats as neither linear nor
// constant.
TEST_F(TurbineBlock, TwoPhasePositionsAndRowMarks) {
  kesthost::nz_log_clear();
  const int64_t b = create("POS2", file("VL", true, true, true, true, 1));
  ASSERT_NE(b, 0) << kesthost::config_err_text();
  const int64_t flags[5] = {1, 1, 1, 1, 1};
  const kest::turbine::Layout l = kest::turbine::layout(1, flags, 0, 1);
  struct Place {
    int64_t at;
    const char* name;
  };
  for (const Place& p : {Place{l.F0, "EXHAUST_VAPOR_FRACTION"},
                         Place{l.F0 + 1, "EXHAUST_LIQUID_FRACTION"},
                         Place{l.M, "EXHAUST_MURPHREE_EFF"}, Place{l.M + 1, "EXH_VAP_MOLES"},
                         Place{l.M + 4, "EXH_VAP_ENTH"}, Place{l.M2, "EXH_LIQ_MOLES"},
                         Place{l.M2 + 4, "EXH_LIQ_MVOL"}, Place{l.L0, "EXH_IDM_MOLES"},
                         Place{l.G0, "EXH_IDM_VAPOR_FRACTION"}, Place{l.N + 1, "EXH_IDV_MOLES"},
                         Place{l.N2, "EXH_IDL_MOLES"}, Place{l.A0, "EXH_IAM_MOLES"}})
    EXPECT_EQ(var_name(b, p.at), p.name) << p.at;
  EXPECT_EQ(word(b, 23), l.nvar);
  const auto eqn_name = [&](int64_t e) {
    return std::string(kest::text::trim(
        kest::text::view(kest::rec::carray(b, 46) + (e - 1) * 65, 65)));
  };
  int64_t checked = 0;
  for (const auto& z : kesthost::nz_log()) {
    if (z.origin != "SARQ_NEXT_NZ") continue;
    const std::string e = eqn_name(z.eqn);
    if (e == "Max inlet mass" || e == "PRATIO" || e == "Exh IDM Temperature" ||
        e.rfind("Exh IAM H2O", 0) == 0) {
      EXPECT_EQ(z.a1, 0) << e;
      EXPECT_EQ(z.a2, 0) << e;
      ++checked;
    }
  }
  EXPECT_GT(checked, 4);
  kesttest::destroy_block(b);
}

}  // namespace

// The control valve: host sizing against the builder over the layout
// switches, the reader's table cases and the model routine's failure path.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <utility>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/machines/valve.h"
#include "motor_fixture.h"
#include "support/allocation_sweep.h"
#include "support/mixer_block.h"
#include "support/model_modes.h"

namespace {

namespace rec = kest::rec;

class Valve : public kesttest::MotorTest {
 protected:
  int64_t valve(const std::string& model, const std::string& text) {
    tree_.write(model + ".CFG", text);
    const std::vector<int64_t> before = kesttest::unit_words();
    char keyword[] = "eovalve";
    const int64_t b = KESTBLK_Create(keyword, model.c_str(), tree_.dir().c_str());
    EXPECT_EQ(kesttest::unit_words(), before) << "units not restored";
    return b;
  }
  // The block's initial values: all 0 but the inlet's (moles, temperature,
  // pressure, enthalpy, molar volume, then the fractions).
  static double* values_from(int64_t b, std::initializer_list<double> inlet) {
    double* x = rec::darray(b, rec::kInit);
    std::fill(x, x + rec::word(b, rec::kNumVars), 0.0);
    std::copy(inlet.begin(), inlet.end(), x);
    return x;
  }
  // The init entry on the block; its error flag.
  static int64_t init(int64_t b) {
    int64_t block = b, mode = 1, error = 0;
    nuv_valve_init(block, mode, error);
    return error;
  }
};

// The host's closed sizing from the equation list: the hand-counted liquid
// data valve of one component without a recovery table.
TEST_F(Valve, HostSizingOfTheSmallestLiquidValve) {
  int64_t options[100] = {}, thermo[75] = {}, ids[1] = {1}, desc[3] = {1, 1, 0};
  int64_t nvar = 0, neqn = 0, nnz = 0;
  SARQ_VALVENMZ(options, thermo, -1, 0, 1, ids, -4, desc, 0, nvar, neqn, nnz);
  EXPECT_EQ(nvar, 24);
  EXPECT_EQ(neqn, 12);
  EXPECT_EQ(nnz, 42);
}

// Every combination of outlet phase, free water, Murphree option, curve or
// data valve and recovery table: the builder makes exactly what the host
// sized (no sparsity box), and the valve is released without leftovers.
TEST_F(Valve, SizingAndBuilderAgreeOverTheLayoutSwitches) {
  int made = 0;
  for (const char* phase : {"VAPOR", "LIQUID", "VL", "LL"})
    for (bool water : {false, true})
      for (bool murphree : {false, true})
        for (bool data : {false, true})
          for (bool recovery : {false, true}) {
            if (std::string(phase) == "VL" && !recovery) continue;  // the reader refuses it
            std::string cfg = "MODEL TYPE = VALVE\nOUTLET PHASE = " + std::string(phase) +
                              "\nSTREAM COMPONENTS = METHANE WATER PROPANE\n";
            if (water) cfg += "FREE WATER PHASE = YES\n";
            if (murphree) cfg += "OPTION 7 = 1\n";
            if (data) cfg += "VALVE TYPE = DATA\nCV COEFFICIENTS = 1 0 20 40 60 70 90 100\n";
            if (recovery)
              cfg += "LIQUID PRESSURE RECOVERY FACTOR (FL) = 0.9 0 0.88 30 0.85 60 0.8 100\n";
            cfg += "VAPOR CHOKED FLOW FACTOR = 0.7 0 0.7 30 0.72 60 0.75 100\n";
            const std::string what = cfg;
            kesthost::config_err_clear();
            const int64_t b = valve("CASE", cfg);
            ASSERT_NE(b, 0) << what << err() << history();
            EXPECT_EQ(err().find("Sparsity"), std::string::npos) << what;
            ++made;
            kesttest::destroy_block(b);
          }
  EXPECT_EQ(made, 56);
}

// A table given twice whose first statement has an odd count c with c / 2
// equal to the capacity from the last: the points (c + 1) / 2 do not fit,
// so "too many" is reported and nothing is written past the table.
TEST_F(Valve, OddCountTableTwiceIsTooMany) {
  const int64_t b = valve("TWICE",
                          "MODEL TYPE = VALVE\nOUTLET PHASE = LIQUID\n"
                          "STREAM COMPONENTS = PROPANE\nVALVE TYPE = DATA\n"
                          "CV COEFFICIENTS = 1 0 2 10 3 20 4 30 5 40 6 50 7\n"
                          "CV COEFFICIENTS = 1 0 2 10 3 20 4 30 5 40\n");
  EXPECT_EQ(b, 0);
  EXPECT_NE(err().find("  Too many CV COEFFICIENT points on line      5"), std::string::npos)
      << err();
  EXPECT_NE(err().find("  Maximum number of points =   6."), std::string::npos) << err();
}

// Outlet phase codes without valve equations are refused by the reader.
TEST_F(Valve, OutletPhaseNoneIsRefused) {
  const int64_t b = valve("NONE", "MODEL TYPE = VALVE\nOUTLET PHASE = NONE\n"
                                  "STREAM COMPONENTS = PROPANE\n");
  EXPECT_EQ(b, 0);
  EXPECT_NE(err().find("  Invalid OUTLET PHASE specification on line      2"), std::string::npos)
      << err();
  EXPECT_NE(err().find("  Check SARQ manual for valid options."), std::string::npos);
}

// A data valve of six pairs in degrees: type -6, capacity 7, values in
// position order followed by the positions as fractions of travel.
TEST_F(Valve, DataTableStoredSortedAndConverted) {
  const int64_t b = valve("DATA", "MODEL TYPE = VALVE\nOUTLET PHASE = LIQUID\n"
                                  "STREAM COMPONENTS = PROPANE\nVALVE TYPE = DATA\n"
                                  "CV COEFFICIENTS (DEGREES) = 30 36 0.5 0 10 18 55 54 80 72 "
                                  "100 90\n");
  ASSERT_NE(b, 0) << err();
  EXPECT_EQ(rec::word(b, kest::valve::kValveType), -6);
  EXPECT_EQ(rec::word(b, kest::valve::kCvCapacity), 7);
  const double* t = rec::darray(b, kest::valve::kCvTable);
  const double values[] = {0.5, 10, 30, 55, 80, 100};
  for (int k = 0; k < 6; ++k) {
    EXPECT_DOUBLE_EQ(t[k], values[k]) << k;
    EXPECT_NEAR(t[7 + k], 0.2 * k, 1e-12) << k;
  }
  kesttest::destroy_block(b);
}

// Reader cases that end in a block: what the record holds afterwards.
TEST_F(Valve, ReaderStoresWhatTheStatementsSay) {
  namespace v = kest::valve;
  const std::string head = "MODEL TYPE = VALVE\nSTREAM COMPONENTS = PROPANE\n";
  // First value and first position of a fitted table (values, then positions).
  auto first = [](int64_t b, int64_t word, int64_t capacity_word) {
    const double* t = rec::darray(b, word);
    return std::pair<double, double>{t[0], t[rec::word(b, capacity_word)]};
  };
  struct Case {
    const char* name;
    std::string text;
    std::function<void(int64_t)> check;
  } cases[] = {
      {"LIQ", head + "OUTLET PHASE = LIQUID\n",
       [&](int64_t b) {
         EXPECT_EQ(rec::word(b, v::kValveType), 1);  // equal percentage
         EXPECT_EQ(rec::iarray(b, v::kKmDesc)[2], 0);  // no recovery points fitted
       }},
      {"C1PCT", head + "OUTLET PHASE = VAPOR\n"
                       "VAPOR CHOKED FLOW FACTOR (C1, PERCENT) = 20 0 20 30 20 60 20 100\n",
       [&](int64_t b) {
         const auto [value, position] = first(b, v::kXtTable, v::kXtCapacity);
         EXPECT_NEAR(value, 0.25, 1e-12);
         EXPECT_DOUBLE_EQ(position, 0.0);
       }},
      {"CF", head + "OUTLET PHASE = VAPOR\n"
                    "VAPOR CHOKED FLOW FACTOR (CF) = 0.9 0 0.9 30 0.9 60 0.9 100\n",
       [&](int64_t b) { EXPECT_NEAR(first(b, v::kXtTable, v::kXtCapacity).first, 0.6804, 1e-12); }},
      {"FLDEG", head + "OUTLET PHASE = LIQUID\n"
                       "LIQUID PRESSURE RECOVERY FACTOR (FL, DEGREES) = 0.9 45 0.9 0 0.9 60 "
                       "0.9 90\n",
       [&](int64_t b) {
         const double* t = rec::darray(b, v::kKmTable);
         const int64_t cap = rec::word(b, v::kKmCapacity);
         EXPECT_NEAR(t[1], 0.81, 1e-12);  // sorted: 45 degrees second
         EXPECT_NEAR(t[cap + 1], 0.5, 1e-12);
       }},
      {"PCTCF", head + "OUTLET PHASE = LIQUID\n"
                       "LIQUID PRESSURE RECOVERY FACTOR (PERCENT, CF) = 0.9 0 0.9 30 0.9 60 "
                       "0.9 100\n",
       [&](int64_t b) { EXPECT_GT(rec::iarray(b, v::kKmDesc)[2], 0); }},
      {"SIZE", head + "OUTLET PHASE = LIQUID\nVALVE SIZE = 0.5\n",
       [&](int64_t b) { EXPECT_DOUBLE_EQ(*rec::darray(b, v::kSize), 6.0); }},
      {"MAYBE", head + "OUTLET PHASE = LIQUID\nENFORCE MONOTONIC CV FUNCTION = MAYBE\n",
       [&](int64_t b) { EXPECT_EQ(rec::word(b, v::kEnforce), 0); }},
  };
  for (const Case& c : cases) {
    kesthost::config_err_clear();
    const int64_t b = valve(c.name, c.text);
    ASSERT_NE(b, 0) << c.name << "\n" << err();
    EXPECT_EQ(err(), "") << c.name;
    c.check(b);
    kesttest::destroy_block(b);
  }
}

// Files the reader refuses: exactly these boxes on the error channel, and no
// block.
TEST_F(Valve, ReaderRefusalsWriteTheirBoxes) {
  const std::string model = "MODEL TYPE = VALVE\n";
  const std::string type_box =
      kesttest::motor_box("Reading", "REFUSE",
                          {"  The model type is specified as \"MODEL TYPE = PUMP\" ",
                           "  but a VALVE model was called."});
  struct Case {
    std::string text;
    std::string boxes;
  } cases[] = {
      // The outlet phase defaults to vapour-liquid, which needs a recovery table.
      {model + "STREAM COMPONENTS = PROPANE\n",
       kesttest::motor_box("Reading", "REFUSE",
                           {"  MIXED phase specified but no ",
                            "  LIQUID PRESSURE RECOVERY FACTOR has been input."})},
      {model + "OUTLET PHASE = VAPOR\nSTREAM COMPONENTS = PROPANE\n",
       kesttest::motor_box("Reading", "REFUSE",
                           {"  VAPOR or MIXED phase specified but no ",
                            "  CHOKED FLOW FACTOR has been input."})},
      {model + "OUTLET PHASE = LIQUID\nSTREAM COMPONENTS = PROPANE ETHANE C3\n",
       kesttest::motor_box("Reading", "REFUSE",
                           {"  Component \"PROPANE\" specified more than once ",
                            "  as components  1 and  3."})},
      // An unknown name first: no duplicate check at all.
      {model + "OUTLET PHASE = LIQUID\nSTREAM COMPONENTS = XYZ PROPANE C3\n",
       kesttest::motor_box("Reading", "REFUSE",
                           {"  Invalid component name \"XYZ\" specified.",
                            "  Check the SARQ property file for valid components ",
                            "  and correct spellings."})},
      {model + "OUTLET PHASE = LIQUID\nSTREAM COMPONENTS = PROPANE\n"
               "CV COEFFICIENTS = 1 0 2 50 3 100\nVALVE TYPE = DATA\n",
       kesttest::motor_box("Reading", "REFUSE",
                           {"  Too few CV COEFFICIENT points on line      4",
                            "  in field \"CV COEFFICIENTS = 1 0 2 50 3 100\".",
                            "  Minimum number of points = 4"})},
      // Vapour-liquid-liquid and no phase have no valve equations.
      {model + "OUTLET PHASE = VLL\nSTREAM COMPONENTS = PROPANE\n",
       kesttest::motor_box("Reading", "REFUSE",
                           {"  Invalid OUTLET PHASE specification on line      2",
                            "  in field \"OUTLET PHASE = VLL\".",
                            "  Check SARQ manual for valid options."})},
      {model + "OUTLET PHASE = NONE\nSTREAM COMPONENTS = PROPANE\n",
       kesttest::motor_box("Reading", "REFUSE",
                           {"  Invalid OUTLET PHASE specification on line      2",
                            "  in field \"OUTLET PHASE = NONE\".",
                            "  Check SARQ manual for valid options."})},
      // The wrong model type is reported by both passes.
      {"MODEL TYPE = PUMP\nOUTLET PHASE = LIQUID\nSTREAM COMPONENTS = PROPANE\n",
       type_box + type_box},
  };
  for (const Case& c : cases) {
    kesthost::config_err_clear();
    EXPECT_EQ(valve("REFUSE", c.text), 0) << c.text;
    EXPECT_EQ(err(), c.boxes) << c.text;
  }
}

// A residual request the host fails: mode -1 and the error flag 1.
TEST_F(Valve, FailedResidualSetsModeAndFlag) {
  const int64_t b = valve("RES", "MODEL TYPE = VALVE\nOUTLET PHASE = LIQUID\n"
                                 "STREAM COMPONENTS = PROPANE NBUTANE\n");
  ASSERT_NE(b, 0) << err();
  int64_t nv = rec::word(b, rec::kNumVars), ne = rec::word(b, rec::kNumEqns),
          nz = rec::word(b, rec::kNumNz), ng = 0, ws = 0, flag = 0, error = 0, block = b;
  std::vector<double> x(static_cast<std::size_t>(nv), 1.0), r(static_cast<std::size_t>(ne), 0.0);
  kesthost::eval_fail_next(true);
  int64_t mode = 2;
  nuv_valve_mdl(block, nv, ne, nz, x.data(), r.data(), nullptr, nullptr, nullptr, ng, nullptr,
                nullptr, ws, &flag, mode, &error);
  EXPECT_EQ(mode, -1);
  EXPECT_EQ(error, 1);
  mode = 2;
  error = 0;
  nuv_valve_mdl(block, nv, ne, nz, x.data(), r.data(), nullptr, nullptr, nullptr, ng, nullptr,
                nullptr, ws, &flag, mode, &error);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(r[static_cast<std::size_t>(ne - 1)], 0.5 * static_cast<double>(ne));
  kesttest::destroy_block(b);
}

// The model routine by mode, with the host's evaluation failing or not: a
// failed residual or Jacobian gives mode -1 and error flag 1, a failed report
// leaves both as they were (its status is not read). A record without a
// directory evaluates with a blank one and no error; without the names' work
// area the routine calls nothing and fails.
TEST_F(Valve, ModelRoutineFailuresByMode) {
  const int64_t b = valve("MODES", "MODEL TYPE = VALVE\nOUTLET PHASE = LIQUID\n"
                                   "STREAM COMPONENTS = PROPANE NBUTANE\n");
  ASSERT_NE(b, 0) << err();
  kesttest::expect_modes(nuv_valve_mdl, b,
                         {{2, false, 2, -1, 1}, {7, false, 7, -1, 1}, {2, true, -1, 1, 1},
                          {7, true, -1, 1, 1}, {5, true, 5, 7, 1}, {10, true, 10, 7, 0}});
  const int64_t dir = rec::word(b, rec::kDir);
  rec::word(b, rec::kDir) = 0;
  kesttest::expect_modes(nuv_valve_mdl, b, {{2, false, 2, 7, 1}});
  rec::word(b, rec::kDir) = dir;

  int64_t block = b, nv = rec::word(b, rec::kNumVars), ne = rec::word(b, rec::kNumEqns),
          nz = rec::word(b, rec::kNumNz), ng = 0, ws = 0, flag = 0, error = 0, mode = 2;
  std::vector<double> x(static_cast<std::size_t>(nv), 1.0), r(static_cast<std::size_t>(ne), 0.0);
  const int64_t live = kesthost::store_live_total();
  kesthost::eval_calls_clear();
  kesthost::store_fail_nth(1);
  nuv_valve_mdl(block, nv, ne, nz, x.data(), r.data(), nullptr, nullptr, nullptr, ng, nullptr,
                nullptr, ws, &flag, mode, &error);
  kesthost::store_fail_nth(0);
  EXPECT_EQ(mode, -1);
  EXPECT_EQ(error, 1);
  EXPECT_TRUE(kesthost::eval_calls().empty());
  EXPECT_EQ(kesthost::store_live_total(), live);
  kesttest::destroy_block(b);
}

// Starting values of a vapour equal-percentage valve with Cv max left 0 and
// no size: Cv 100 x 100^(0.5 - 1) = 10, geometry factor 1, the DP ratio
// factor the choked-flow table's value at half travel.
TEST_F(Valve, InitialValuesOfAVapourEqualPercentageValve) {
  const int64_t b = valve("VINIT", "MODEL TYPE = VALVE\nOUTLET PHASE = VAPOR\n"
                                   "STREAM COMPONENTS = METHANE ETHANE\n"
                                   "VAPOR CHOKED FLOW FACTOR = 0.7 0 0.7 30 0.7 60 0.7 100\n");
  ASSERT_NE(b, 0) << err();
  const int64_t nv = rec::word(b, rec::kNumVars);
  double* x = rec::darray(b, rec::kInit);
  std::fill(x, x + nv, 0.0);
  const double inlet[] = {100.0, 300.0, 500.0, 0.0, 0.0, 0.6, 0.4};
  std::copy(std::begin(inlet), std::end(inlet), x);
  int64_t block = b, mode = 1, error = 0;
  nuv_valve_init(block, mode, error);
  ASSERT_EQ(error, 0);
  const int64_t V = 18, W = 24;  // n = 2, curve valve
  const auto at = [&](int64_t k) { return x[k - 1]; };
  EXPECT_DOUBLE_EQ(at(V + 3), 50.0);
  EXPECT_DOUBLE_EQ(at(W), 100.0);
  EXPECT_NEAR(at(V + 5), 10.0, 1e-12);
  EXPECT_DOUBLE_EQ(at(W + 2), 1.0);
  EXPECT_DOUBLE_EQ(at(V + 1), 125.0);
  EXPECT_DOUBLE_EQ(at(V + 2), 0.0);
  EXPECT_GT(at(W + 4), 1.0);
  EXPECT_DOUBLE_EQ(at(W + 5), at(W + 4) / 1.4);
  EXPECT_NEAR(at(W + 8), 0.7, 1e-12);
  for (int64_t k = 1; k <= nv; ++k) EXPECT_TRUE(std::isfinite(at(k))) << k;
  kesttest::destroy_block(b);
}

// Starting values of a vapour equal-percentage valve of 4 inches behind a
// 6-inch reducer, read in the library's units, in kg/h, m3/h and metric
// sizes, and with a Cv max given: in the second basis every value is the
// same quantity (mass and volume flows differ by their unit alone); a given
// Cv max stays and the Cv, the piping geometry factor and the DP ratio
// factor follow from it.
TEST_F(Valve, StartingValuesInASecondBasisAndFromAGivenCvMax) {
  constexpr double kLb = 0.45359237, kCfmInM3h = 0.3048 * 0.3048 * 0.3048 * 60.0;
  const std::string head = "MODEL TYPE = VALVE\nOUTLET PHASE = VAPOR\n"
                           "STREAM COMPONENTS = METHANE ETHANE\n"
                           "VAPOR CHOKED FLOW FACTOR = 0.7 0 0.7 30 0.7 60 0.7 100\n";
  struct Case {
    const char* what;
    std::string text;
    double cv_max;  // given before the init; 0: the default
  };
  const Case cases[] = {
      {"library", head + "VALVE SIZE (IN) = 4\nREDUCER DIAMETER = 0.5\n", 0.0},
      {"metric", head + "MASS FLOW UNITS = KG/H\nVOLUME FLOW UNITS = M3/H\n"
                        "VALVE SIZE (MM) = 101.6\nREDUCER DIAMETER (M) = 0.1524\n", 0.0},
      {"given Cv max", head + "VALVE SIZE (IN) = 4\nREDUCER DIAMETER = 0.5\n", 250.0},
  };
  const int64_t V = 18, W = 24;  // n = 2, curve valve
  std::vector<double> first;
  std::vector<int64_t> types;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int64_t b = valve("BASIS", c.text);
    ASSERT_NE(b, 0) << err();
    const int64_t nv = rec::word(b, rec::kNumVars);
    double* x = values_from(b, {100.0, 300.0, 500.0, 0.0, 5.0, 0.6, 0.4});
    x[W - 1] = c.cv_max;
    ASSERT_EQ(init(b), 0);
    const auto at = [&](int64_t k) { return x[k - 1]; };
    // By hand: d = 4 in, D1 = 6 in, no expander; f = 0.5, the table's Xt 0.7.
    const double cv_max = c.cv_max == 0.0 ? 100.0 : c.cv_max, cv = cv_max / 10.0;
    const double k1 = 0.5 * std::pow(1.0 - 16.0 / 36.0, 2), kb1 = 1.0 - 16.0 / 36.0;
    const double fp = 1.0 / std::sqrt((k1 + kb1) / 890.0 * std::pow(cv / 16.0, 2) + 1.0);
    EXPECT_EQ(at(W), cv_max);
    EXPECT_NEAR(at(V + 5), cv, 1e-12);
    EXPECT_NEAR(at(W + 2), fp, 1e-12);
    EXPECT_NEAR(at(W + 8),
                (0.7 / (fp * fp)) / ((k1 + kb1) * 0.001 * std::pow(cv / 16.0, 2) * 0.7 + 1.0),
                1e-12);
    // The mass flow from the molecular weight and the volume flow from the
    // molar volume, in the block's own units.
    const bool metric = std::string(c.what) == "metric";
    EXPECT_NEAR(at(9), at(V) * 100.0 * (metric ? kLb : 1.0), 1e-9 * at(9));
    EXPECT_EQ(at(15), 5.0);  // the outlet's molar volume, from the inlet's
    EXPECT_NEAR(at(10), 100.0 * 5.0 * (metric ? 0.3048 * 0.3048 * 0.3048 : 1.0 / 60.0),
                1e-9 * at(10));
    if (first.empty()) {
      first.assign(x, x + nv);
      types = kesttest::BlockView{b}.layout().types;
    } else if (metric) {
      for (int64_t k = 1; k <= nv; ++k) {
        const int64_t t = types[static_cast<std::size_t>(k - 1)];
        const double factor = t == 10 ? kLb : t == 12 ? kCfmInM3h : 1.0;
        const double a = first[static_cast<std::size_t>(k - 1)];
        EXPECT_NEAR(at(k), a * factor, 1e-9 * (1.0 + std::abs(a))) << k;
      }
    }
    kesttest::destroy_block(b);
  }
}

// A valve whose inlet has no composition: the outlet molecular weight is
// taken as 1 rather than 0, so the mass flow is the molar flow times the
// unit factor (and the volume flow stays the molar flow times the molar
// volume).
TEST_F(Valve, EmptyCompositionTakesAMolecularWeightOfOne) {
  const int64_t b = valve("NOCOMP", "MODEL TYPE = VALVE\nOUTLET PHASE = VAPOR\n"
                                    "STREAM COMPONENTS = METHANE ETHANE\n"
                                    "MASS FLOW UNITS = KG/H\n"
                                    "VAPOR CHOKED FLOW FACTOR = 0.7 0 0.7 30 0.7 60 0.7 100\n");
  ASSERT_NE(b, 0) << err();
  const int64_t nv = rec::word(b, rec::kNumVars);
  double* x = values_from(b, {100.0, 300.0, 500.0, 0.0, 0.0, 0.0, 0.0});
  EXPECT_EQ(init(b), 0);
  const int64_t V = 18, n = 2;
  EXPECT_EQ(x[V - 1], 1.0);
  EXPECT_NEAR(x[n + 7 - 1], 100.0 * 0.45359237, 1e-9);
  for (int64_t k = 1; k <= nv; ++k) EXPECT_TRUE(std::isfinite(x[k - 1])) << k;
  kesttest::destroy_block(b);
}

// Degenerate input: no starting value becomes non-finite. A liquid valve
// with a recovery table, an inlet pressure of 0 and an expander smaller than
// the valve; a vapour valve at inlet pressure 0; a reducer just below a tiny
// valve (the geometry roots' arguments fall below 0); a recovery table of
// zeros (a quotient by 0).
TEST_F(Valve, InitialValuesStayFiniteOnDegenerateInput) {
  const std::string liquid = "MODEL TYPE = VALVE\nOUTLET PHASE = LIQUID\n"
                             "STREAM COMPONENTS = PROPANE NBUTANE\n";
  const std::string vapour = "MODEL TYPE = VALVE\nOUTLET PHASE = VAPOR\n"
                             "STREAM COMPONENTS = PROPANE NBUTANE\n"
                             "VAPOR CHOKED FLOW FACTOR = 0.7 0 0.7 30 0.7 60 0.7 100\n";
  const std::string recovery = "LIQUID PRESSURE RECOVERY FACTOR = 0.9 0 0.9 30 0.9 60 0.9 100\n";
  const std::string tiny = "VALVE SIZE (IN) = 0.1\nREDUCER DIAMETER (IN) = 0.09\n";
  struct Case {
    std::string text;
    double inlet_pressure;
  } cases[] = {
      {liquid + "VALVE SIZE (IN) = 6\nEXPANDER DIAMETER (IN) = 2\n" + recovery, 0.0},
      {vapour, 0.0},
      {vapour + tiny, 500.0},
      {liquid + tiny + recovery, 500.0},
      {liquid + "LIQUID PRESSURE RECOVERY FACTOR = 0 0 0 30 0 60 0 100\n", 500.0},
  };
  for (const Case& c : cases) {
    const int64_t b = valve("LINIT", c.text);
    ASSERT_NE(b, 0) << c.text << err();
    const int64_t nv = rec::word(b, rec::kNumVars);
    const double* x = values_from(b, {100.0, 300.0, c.inlet_pressure, 0.0, 0.0, 0.5, 0.5});
    init(b);
    for (int64_t k = 1; k <= nv; ++k) EXPECT_TRUE(std::isfinite(x[k - 1])) << c.text << k;
    kesttest::destroy_block(b);
  }
}

// A liquid valve with a recovery table: the vapour-pressure flash finds the
// inlet's bubble pressure at the inlet temperature and leaves it in "Liquid
// vapor pres", the pressure at which the host's flash of the inlet just
// begins to boil.
TEST_F(Valve, VapourPressureFlashLeavesTheBubblePressure) {
  const int64_t b = valve("BUBBLE", "MODEL TYPE = VALVE\nOUTLET PHASE = LIQUID\n"
                                    "STREAM COMPONENTS = PROPANE NBUTANE\n"
                                    "LIQUID PRESSURE RECOVERY FACTOR = 0.9 0 0.9 30 0.9 60 0.9 100\n");
  ASSERT_NE(b, 0) << err();
  const int64_t nv = rec::word(b, rec::kNumVars);
  double* x = rec::darray(b, rec::kInit);
  std::fill(x, x + nv, 0.0);
  const double inlet[] = {100.0, 300.0, 5000.0, 0.0, 0.0, 0.4, 0.6};
  std::copy(std::begin(inlet), std::end(inlet), x);
  int64_t block = b, mode = 1, error = 0;
  nuv_valve_init(block, mode, error);
  EXPECT_EQ(error, 0) << err();
  const int64_t W = 24;  // n = 2, curve valve: "Valve Cv max"
  const double pv = x[W + 9 - 1];
  EXPECT_NE(pv, 5000.0);
  // The host's flash of the inlet at that pressure has no vapour yet.
  const int64_t ids[2] = {rec::iarray(b, kest::valve::kComponentIds)[0],
                          rec::iarray(b, kest::valve::kComponentIds)[1]};
  double t = 300.0, p = pv, beta = -1, w = 0, limit = 0, ratio = 0, xs[2], ys[2], work[4];
  int64_t status = -1;
  const int64_t zero = 0, phase = 0, n = 2;
  SARQ_XFLASH(rec::iarray(b, kest::valve::kThermo), phase, zero, zero, n, ids, inlet + 5, xs, ys,
              t, p, 1.0, beta, w, limit, ratio, work, work, 0.0, zero, zero, zero, zero, zero,
              status);
  EXPECT_EQ(status, 0);
  EXPECT_NEAR(beta, 0.0, 1e-6);
  kesttest::destroy_block(b);
}

// A vapour-liquid valve with a recovery table after its init: in both flash
// sections each phase's enthalpy and molar volume are the host's values of
// that phase at its temperature, pressure and composition, each in the place
// its name gives (the flash initialisation takes the volume before the
// enthalpy).
TEST_F(Valve, FlashPhasesHoldEnthalpyAndMolarVolumeInTheirPlaces) {
  const int64_t b = valve("PLACES", "MODEL TYPE = VALVE\nOUTLET PHASE = VL\n"
                                    "STREAM COMPONENTS = PROPANE NBUTANE\n"
                                    "LIQUID PRESSURE RECOVERY FACTOR = 0.9 0 0.9 30 0.9 60 0.9 100\n");
  ASSERT_NE(b, 0) << err();
  const double* x = values_from(b, {100.0, 300.0, 600.0, 0.0, 0.0, 0.4, 0.6});
  ASSERT_EQ(init(b), 0) << err();
  // No free water: the flash's water places, handed over as position 1, are
  // never written.
  EXPECT_EQ(x[0], 100.0);
  const kesttest::BlockView v{b};
  const int64_t* ids = rec::iarray(b, kest::valve::kComponentIds);
  const int64_t* thermo = rec::iarray(b, kest::valve::kThermo);
  for (const std::string section : {"OUT_", "VP_"}) {
    const auto value = [&](const std::string& name) {
      const int64_t k = v.var(section + name);
      EXPECT_NE(k, 0) << section << name;
      return k == 0 ? 0.0 : x[k - 1];
    };
    const double y[2] = {value("VAP_C3H8"), value("VAP_NC4")};
    const double z[2] = {value("LIQ_C3H8"), value("LIQ_NC4")};
    double liq[20] = {}, vap[20] = {}, w3[3] = {}, w4[3] = {}, w5[3] = {}, w6[8] = {};
    int64_t status = 0;
    const int64_t two = 2, phase = 0;
    SARQ_THERMO(thermo, phase, two, ids, z, y, value("VAP_TEMP"), value("VAP_PRES"), liq, vap, w3,
                w4, w5, w6, status);
    ASSERT_EQ(status, 0);
    ASSERT_NE(vap[1], vap[2]);
    EXPECT_DOUBLE_EQ(value("VAP_MVOL"), vap[1]) << section;
    EXPECT_DOUBLE_EQ(value("VAP_ENTH"), vap[2]) << section;
    EXPECT_DOUBLE_EQ(value("LIQ_MVOL"), liq[1]) << section;
    EXPECT_DOUBLE_EQ(value("LIQ_ENTH"), liq[2]) << section;
  }
  kesttest::destroy_block(b);
}

// Port codes of the flash sections: the outlet flash takes -103, -104 (and
// -105 with free water), the vapour-pressure flash the codes after it, or
// -103 on when there is no outlet flash.
TEST_F(Valve, FlashSectionsTakeTheNextPortCodes) {
  const std::string rec_table =
      "LIQUID PRESSURE RECOVERY FACTOR (KM, PERCENT) = 0.8 0 0.75 40 0.7 70 0.65 100\n";
  struct Case {
    std::string text;
    std::set<int64_t> codes;
  } cases[] = {
      {"OUTLET PHASE = LIQUID\nSTREAM COMPONENTS = PROPANE ETHANE\n" + rec_table,
       {101, -102, -103, -104}},
      {"OUTLET PHASE = VL\nSTREAM COMPONENTS = PROPANE ETHANE\n" + rec_table,
       {101, -102, -103, -104, -105, -106}},
      {"OUTLET PHASE = VL\nFREE WATER PHASE = YES\nSTREAM COMPONENTS = PROPANE WATER\n" + rec_table,
       {101, -102, -103, -104, -105, -106, -107, -108}},
  };
  for (const Case& c : cases) {
    const int64_t b = valve("PORTS", "MODEL TYPE = VALVE\n" + c.text);
    ASSERT_NE(b, 0) << c.text << err();
    std::set<int64_t> codes;
    const int64_t nv = rec::word(b, rec::kNumVars);
    for (int64_t v = 0; v < nv; ++v)
      if (const int64_t code = rec::iarray(b, rec::kPort)[v]; code != 0) codes.insert(code);
    EXPECT_EQ(codes, c.codes) << c.text;
    kesttest::destroy_block(b);
  }
}

// The whole layout of a vapour equal-percentage valve of one component:
// every name, letter, physical type and port code.
TEST_F(Valve, WholeListsOfAVapourCurveValve) {
  const int64_t b = valve("VLIST", "MODEL TYPE = VALVE\nOUTLET PHASE = VAPOR\n"
                                   "STREAM COMPONENTS = METHANE\n"
                                   "VAPOR CHOKED FLOW FACTOR = 0.7 0 0.7 30 0.7 60 0.7 100\n");
  ASSERT_NE(b, 0) << err();
  kesttest::Layout l;
  const auto add = [&](const std::string& name, char spec, int64_t type, int64_t port) {
    l.add(name, spec, type, port);
  };
  const char* words[] = {"MOLES", "TEMP", "PRES", "ENTH", "MVOL", "CH4"};
  const int64_t kinds[] = {11, 22, 20, 39, 43, 85};
  for (int k = 0; k < 6; ++k) add(std::string("INLET_") + words[k], 'N', kinds[k], 101);
  add("HEAT_LOSS", 'N', 13, 0);
  add("OUTLET_MASS", 'B', 10, 0);
  add("OUTLET_VOLUME", 'B', 12, 0);
  for (int k = 0; k < 6; ++k) add(std::string("OUTLET_") + words[k], 'B', kinds[k], -102);
  add("OUTLET_MOLE_WT", 'B', 44, 0);
  add("VALVE_DP", 'N', 75, 0);
  add("VALVE_DP_BIAS", 'N', 75, 0);
  add("VALVE_POSITION", 'B', 0, 0);
  add("VALVE_POSITION_BIAS", 'N', 0, 0);
  add("VALVE_CV", 'B', 0, 0);
  add("VALVE_CV_MAX", 'N', 0, 0);
  add("VALVE_CV_PARAM", 'N', 0, 0);
  add("VALVE_GEOMETRY_FACTOR", 'B', 0, 0);
  add("VALVE_GEOMETRY_PARAM", 'N', 0, 0);
  for (const char* name : {"VAPOR_CP_CV_RATIO", "VAPOR_CP_CV_RATIO_FACTOR", "VAPOR_DP_RATIO",
                           "VAPOR_RATED_DP_RATIO_FACTOR", "VAPOR_DP_RATIO_FACTOR",
                           "VAPOR_EXPANSION_FACTOR"})
    add(name, 'B', 0, 0);
  kesttest::expect_layout(kesttest::BlockView{b}.layout(), l);
  kesttest::destroy_block(b);
}

// A pre-solve request (mode 10) calls no host routine and changes nothing
// but the integer flag out, which takes word 5 of the option record.
TEST_F(Valve, PreSolveRequestOnlySetsTheFlagOut) {
  const int64_t b = valve("PRE", "MODEL TYPE = VALVE\nOUTLET PHASE = LIQUID\n"
                                 "STREAM COMPONENTS = PROPANE NBUTANE\n");
  ASSERT_NE(b, 0) << err();
  int64_t nv = rec::word(b, rec::kNumVars), ne = rec::word(b, rec::kNumEqns),
          nz = rec::word(b, rec::kNumNz), ng = 0, ws = 0, flag = -7, error = 0, block = b;
  std::vector<double> x(static_cast<std::size_t>(nv), 1.0), r(static_cast<std::size_t>(ne), 3.0);
  const int64_t live = kesthost::store_live_total();
  kesthost::eval_calls_clear();
  int64_t mode = 10;
  nuv_valve_mdl(block, nv, ne, nz, x.data(), r.data(), nullptr, nullptr, nullptr, ng, nullptr,
                nullptr, ws, &flag, mode, &error);
  EXPECT_EQ(mode, 10);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(flag, rec::iarray(b, rec::kOptions)[4]);
  EXPECT_TRUE(kesthost::eval_calls().empty());
  EXPECT_EQ(kesthost::store_live_total(), live);
  EXPECT_TRUE(std::all_of(r.begin(), r.end(), [](double v) { return v == 3.0; }));
  kesttest::destroy_block(b);
}

// The outlet's properties cannot be had: one error, the box on the error
// channel, and the outlet copied from the inlet before it stays.
TEST_F(Valve, FailedThermodynamicsStopTheInitWithItsBox) {
  const int64_t b = valve("TFAIL", "MODEL TYPE = VALVE\nOUTLET PHASE = VAPOR\n"
                                   "STREAM COMPONENTS = METHANE ETHANE\n"
                                   "VAPOR CHOKED FLOW FACTOR = 0.7 0 0.7 30 0.7 60 0.7 100\n");
  ASSERT_NE(b, 0) << err();
  const int64_t nv = rec::word(b, rec::kNumVars);
  double* x = rec::darray(b, rec::kInit);
  std::fill(x, x + nv, 0.0);
  const double inlet[] = {100.0, 300.0, 500.0, 0.0, 0.0, 0.6, 0.4};
  std::copy(std::begin(inlet), std::end(inlet), x);
  kesthost::config_err_clear();
  kesthost::thermo_fail_next(true);
  int64_t block = b, mode = 1, error = 0;
  nuv_valve_init(block, mode, error);
  kesthost::thermo_fail_next(false);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(err(),
            "\n     +---------------------- ERROR ---------------------+\n\n"
            "       Calculating thermodynamic properties.\n\n"
            "       Model calculations cannot continue.\n\n"
            "     +--------------------------------------------------+\n\n");
  const int64_t n = 2;
  for (int64_t k = 1; k <= n + 5; ++k) {
    if (k == 3) continue;  // the outlet pressure has the drop taken off
    EXPECT_EQ(x[n + 8 + k - 1], inlet[k - 1]) << k;
  }
  EXPECT_DOUBLE_EQ(x[n + 10], 375.0);  // less the starting drop of a quarter
  EXPECT_EQ(x[n + 11], 0.0);           // no enthalpy written
  kesttest::destroy_block(b);
}

// Every allocation of the file route failed in turn, on the valve with the
// most arrays (two phases, free water, a recovery table): no block and
// nothing left, the units as they were; a refused copy of the record's arrays
// is reported under the create routine's name, the port failure under the
// base create's.
TEST_F(Valve, EveryAllocationFailureLeavesNothing) {
  bool ports_seen = false, copy_seen = false;
  const int64_t k = kesttest::sweep_allocation_failures(
      [&] {
        return valve("FAILS",
                     "MODEL TYPE = VALVE\nOUTLET PHASE = VL\nFREE WATER PHASE = YES\n"
                     "STREAM COMPONENTS = METHANE WATER PROPANE\nVALVE TYPE = PARABOLIC\n"
                     "LIQUID PRESSURE RECOVERY FACTOR (KM, PERCENT) = "
                     "0.8 0 0.75 40 0.7 70 0.65 100\n");
      },
      199, [&](int64_t) {
        if (history().find("!! nuv_valve_base_create:\n   Error while creating ports.\n") !=
            std::string::npos)
          ports_seen = true;
        if (history().find("!! nuv_valve_create_cfg:\n   Unable to allocate the data structure\n") !=
            std::string::npos)
          copy_seen = true;
      });
  EXPECT_LT(k, 200);
  EXPECT_GT(k, 7);
  EXPECT_TRUE(ports_seen);
  EXPECT_TRUE(copy_seen);
}

// A grouping failure after the record exists: no block, nothing left, the
// units as they were (a block that cannot be evaluated is not handed out).
TEST_F(Valve, GroupingFailureGivesNoBlock) {
  const int64_t live = kesthost::store_live_total(), blocks = kesthost::blocks_live();
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(valve("GROUP", "MODEL TYPE = VALVE\nOUTLET PHASE = LIQUID\n"
                           "STREAM COMPONENTS = PROPANE NBUTANE\n"),
            0);
  kesthost::group_fail_after_reorder(false);
  EXPECT_EQ(kesthost::store_live_total(), live);
  EXPECT_EQ(kesthost::blocks_live(), blocks);
}

}  // namespace

namespace {

// The spline services against hand values: sorting keeps equal positions in
// order; a straight line is reproduced exactly (derivatives = slope, Hermite
// value on the line, end values outside); a falling interval is reported
// and, with enforce, the Cv is kept between that interval's knot values.
TEST(ValveSplines, HandValues) {
  double x[] = {0.5, 0.0, 1.0, 0.5}, y[] = {3.0, 1.0, 5.0, 4.0};
  SARQ_SPLNSORT(x, y, 4);
  EXPECT_EQ(std::vector<double>(x, x + 4), (std::vector<double>{0.0, 0.5, 0.5, 1.0}));
  EXPECT_EQ(std::vector<double>(y, y + 4), (std::vector<double>{1.0, 3.0, 4.0, 5.0}));

  const double lx[] = {0.0, 0.25, 0.5, 1.0}, ly[] = {1.0, 2.0, 3.0, 5.0};
  double d[4] = {}, work[12] = {};
  SARQ_TB04AD(4, lx, ly, d, work);
  for (double v : d) EXPECT_NEAR(v, 4.0, 1e-12);
  EXPECT_NEAR(SARQ_TG01BD(-1, 4, lx, ly, d, 0.7), 3.8, 1e-12);
  EXPECT_DOUBLE_EQ(SARQ_TG01BD(-1, 4, lx, ly, d, -1.0), 1.0);
  EXPECT_DOUBLE_EQ(SARQ_TG01BD(-1, 4, lx, ly, d, 2.0), 5.0);

  const double cx[] = {0.0, 0.5, 1.0}, cy[] = {0.0, 10.0, 8.0};
  double cd[3] = {}, cw[9] = {};
  SARQ_TB04AD(3, cx, cy, cd, cw);
  int64_t mono = 5;
  SARQ_VALVECV(-1, 3, cx, cy, cd, 0.25, 0, mono);
  EXPECT_EQ(mono, -1);
  const double free_cv = SARQ_VALVECV(-1, 3, cx, cy, cd, 0.6, 0, mono);
  EXPECT_EQ(mono, 0);
  const double kept = SARQ_VALVECV(-1, 3, cx, cy, cd, 0.6, 1, mono);
  EXPECT_GT(free_cv, 10.0);  // the spline overshoots the knot
  EXPECT_DOUBLE_EQ(kept, 10.0);
  EXPECT_DOUBLE_EQ(SARQ_DSQRT(2.25), 1.5);
}

}  // namespace

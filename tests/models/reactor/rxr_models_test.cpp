// The four kinetic reactor models named through the reactor library: the
// examples, a table of option sets per model (the library's counts and the
// names agree), and each model's own layout.
#include <gtest/gtest.h>

#include "rxr_case.h"

namespace {

using kesttest::rxr::Case;
using kesttest::rxr::run_example;
using kesttest::rxr::run_text;
using kesttest::rxr::trimmed;

// Every variable and equation named, no count box, nothing left allocated.
void expect_complete(const Case& c, const std::string& what) {
  // ASSERT_TRUE inside a void helper returns from the helper only, so a loop over cases still
  // moves on to the next case after an unnamed one; the message carries both the harness problem
  // and the error unit's text.
  ASSERT_TRUE(c.r.named) << what << ": " << c.r.problem << c.err;
  EXPECT_EQ(c.pauses, 0) << what << c.err;
  // "Number of total" opens the count-mismatch box checked in full in rxr_names_test.cpp, so its
  // absence means the library's counts matched the names produced.
  EXPECT_EQ(c.err.find("Number of total"), std::string::npos) << what;
  // Names are fixed-width and padded, so a blank entry trims to ""; the message gives the 1-based
  // position of the unnamed variable or equation.
  for (size_t v = 0; v < c.r.var_names.size(); ++v)
    EXPECT_NE(trimmed(c.r.var_names[v]), "") << what << " variable " << v + 1;
  for (size_t e = 0; e < c.r.eqn_names.size(); ++e)
    EXPECT_NE(trimmed(c.r.eqn_names[e]), "") << what << " equation " << e + 1;
  // Equal live-store totals before and after the run mean every store taken during naming was
  // given back.
  EXPECT_EQ(c.live_after, c.live_before) << what;
  EXPECT_TRUE(c.r.guard_untouched) << what;
}

TEST(RxrModels, ExamplesAreNamedCompletely) {
  // The four examples under examples/rxr cover the stirred tank, plug flow, trickle bed and
  // fluidised bed models.
  for (const char* name : {"CSTRH2O", "PFR2", "TBR", "BFB1"})
    expect_complete(run_example(name), name);
}

// Option sets per model: components, reactions of every kind and a user
// model, so that every list of the layouts is exercised.
TEST(RxrModels, OptionSetsAgreeWithTheLibrary) {
  // Appended after each option set, so every model sees the same four components, three reactions
  // of kinds 411, 601 and 0, two groups, and a user model with variables, ports and equations.
  const std::string chem =
      "COMPONENTS METHANE O2 CO2 H2O\n"
      "REACTION R1 411 0 1 2 1 1 0 : METHANE O2 > CO2 H2O\n"
      "REACTION R2 601 1 0 0 1 0 242 : CO2 H2O > METHANE\n"
      "REACTION R3 0 0 1 0 0 1 0 : H2O > METHANE\n"
      "VARSTOICH R1 0\nVARSTOICH R2 2\nVARSTOICH R3 0\nGROUP A1\nGROUP A2\n"
      "USER 1 1\nUSER 2 2\nUSER 5 1\nUSER 8 1\nUSER 16 1\nUSER 17 1\nUSER 18 1\nUSER 13 1\nUSER 14 "
      "1\nUSER 15 1\n"
      "USERVAR UA UB UC UD\nUSERPORT PA PB PC\nUSEREQN EA EB EC\n";
  // The sets include a model word of 0 and basis words 999 and 0, which must still name completely
  // rather than fail.
  const std::string pfr[] = {
      "MODEL 51\nHEAT MODE 41\nBASIS 261\nKINETICS 1 1 0 132 0\nSEGMENTS 0\n",
      "MODEL 52\nHEAT MODE 42\nCATALYST 2\nBASIS 262\nKINETICS 1 0 0 0 265\nSEGMENTS 2 1\n",
      "MODEL 56\nHEAT MODE 43\nCATALYST 2\nBASIS 263\nKINETICS 0 1 71 0 0\nSEGMENTS 1 1 1 1 1 1 1 "
      "1 1 2\n",
      "MODEL 0\nBASIS 264\nKINETICS 1 1 0 0 0\nSEGMENTS 2\n",
      "MODEL 53\nHEAT MODE 43\nBASIS 999\nKINETICS 0 0 0 0 0\nSEGMENTS 1 0\n",
      "MODEL 51\nHEAT MODE 42\nBASIS 262\nKINETICS 1 1 0 0 0\nSEGMENTS 8 8 8\n",
  };
  // Each option set is labelled with its own text so a failure names the configuration that
  // produced it.
  for (const auto& opts : pfr) expect_complete(run_text(opts + chem), "plug flow: " + opts);
  const std::string tbr[] = {
      "MODEL 57\nHEAT MODE 41\nBASIS 261\nKINETICS 1 1 0 0 0\nSEGMENTS 2 2\n",
      "MODEL 57\nHEAT MODE 42\nBASIS 264\nKINETICS 0 0 71 132 0\nSEGMENTS 1\n",
      "MODEL 57\nHEAT MODE 43\nBASIS 0\nKINETICS 1 1 0 0 265\nSEGMENTS 3 0 1\n",
      "MODEL 57\nCATALYST 2\nKINETICS 1 1 0 0 0\nSEGMENTS 0\n",
  };
  for (const auto& opts : tbr) expect_complete(run_text(opts + chem), "trickle bed: " + opts);
  const std::string cstr[] = {
      "MODEL 54\nHEAT MODE 42\nPARTICLES 1\nBASIS 263\nKINETICS 1 1 0 132 0\n",
      "MODEL 54\nBASIS 7\nKINETICS 0 0 71 0 265\n",
  };
  for (const auto& opts : cstr) expect_complete(run_text(opts + chem), "stirred tank: " + opts);
  const std::string bfb[] = {
      "MODEL 58\nBASIS 262\nKINETICS 1 1 0 0 0\nSEGMENTS 2\n",
      "MODEL 58\nBASIS 0\nKINETICS 1 1 71 132 0\nSEGMENTS 1 3\n",
  };
  // The second set asks for two segments (1 and 3 intervals) together with both of the fourth and
  // third kinetics words.
  for (const auto& opts : bfb) expect_complete(run_text(opts + chem), "fluidised bed: " + opts);
}

TEST(RxrModels, TankWithoutReactionsNamesItsTwentyThreeVariables) {
  // CSTRH2O has the single component H2O and no reactions, giving 23 variables and 13 equations.
  const Case c = run_example("CSTRH2O");
  ASSERT_TRUE(c.r.named) << c.r.problem << c.err;
  std::vector<std::string> vars;
  // Trimming drops the fixed-width padding so the lists compare as plain words.
  for (const auto& v : c.r.var_names) vars.push_back(trimmed(v));
  const std::vector<std::string> expected_vars = {
      "INLET_MOLES",       "INLET_TEMP",       "INLET_PRES",     "INLET_ENTH",
      "INLET_MVOL",        "INLET_H2O",        "INLET_MW",       "INLET_MOLAR_CONC",
      "INLET_H2O_MOLES",   "OUTLET_MOLES",     "OUTLET_TEMP",    "OUTLET_PRES",
      "OUTLET_ENTH",       "OUTLET_MVOL",      "OUTLET_H2O",     "OUTLET_MW",
      "OUTLET_MOLAR_CONC", "OUTLET_H2O_MOLES", "REACTOR_VOLUME", "RESIDENCE_TIME",
      "GLOBAL_ACTIVITY",   "HEAT_LOAD",        "PRESSURE_DROP"};
  EXPECT_EQ(vars, expected_vars);
  std::vector<std::string> eqns;
  for (const auto& e : c.r.eqn_names) eqns.push_back(trimmed(e));
  const std::vector<std::string> expected_eqns = {"Inlet MW",
                                                  "Inlet volume",
                                                  "AMW",
                                                  "Molar Conc",
                                                  "Inlet moles H2O",
                                                  "Outlet moles H2O",
                                                  "Molar Enthalpy",
                                                  "Molar Volume",
                                                  "Total Mass Balance",
                                                  "Component Mass Balance H2O",
                                                  "Energy Balance",
                                                  "Momentum Balance",
                                                  "Residence Time"};
  EXPECT_EQ(eqns, expected_eqns);
  // Heat mode other than 42: HEAT LOAD is the parameter; OUTLET_TEMP is not.
  // The inlet port's six, then molecular weight, concentration and the
  // moles-basis item (type 11) outside it; the same for the outlet port;
  // volume, residence time, the activity (port 3), heat load and pressure
  // drop.
  EXPECT_EQ(c.r.spec, "NNNNNNBBB" "BBBBBBBBB" "NBNNN");
  // Port codes follow the same order: 101 for the inlet port's six items, -102 for the outlet's
  // six, 3 for the activity, -214 for the heat load and 0 for the items outside any port.
  const std::vector<int64_t> ports = {101,  101,  101,  101,  101,  101, 0, 0, 0,
                                      -102, -102, -102, -102, -102, -102, 0, 0, 0,
                                      0,    0,    3,    -214, 0};
  EXPECT_EQ(c.r.ports, ports);
  // Each port block repeats the same type sequence 11, 22, 20, 39, 43, 85, then 0, 37, 11 for
  // molecular weight, concentration and the moles-basis item.
  const std::vector<int64_t> types = {11, 22, 20, 39, 43, 85, 0, 37, 11,
                                      11, 22, 20, 39, 43, 85, 0, 37, 11,
                                      27, 24, 44, 13, 75};
  EXPECT_EQ(c.r.types, types);
  // Every one of the 23 variables has class 'S' and a blank qualifier.
  EXPECT_EQ(c.r.cls, std::string(23, 'S'));
  EXPECT_EQ(c.r.qual, std::string(23, ' '));
  // Only the first variable's auxiliary value and upper bound are checked: 2e20 and 1e20.
  EXPECT_EQ(c.r.aux[0], 2e20);
  EXPECT_EQ(c.r.upper[0], 1e20);
}

TEST(RxrModels, TankHeatModeAndParticleWord) {
  struct Row {
    const char* options;
    size_t nvar;
    char outlet_temp, heat_load;
  };
  // Heat mode 42 gives OUTLET_TEMP 'N' and HEAT_LOAD 'B'; heat mode 41 swaps them; the particle
  // word adds two variables without changing either letter.
  const Row rows[] = {{"HEAT MODE 42\n", 23, 'N', 'B'},
                      {"HEAT MODE 41\n", 23, 'B', 'N'},
                      {"HEAT MODE 42\nPARTICLES 1\n", 25, 'N', 'B'}};
  for (const auto& row : rows) {
    const Case c = run_text(
        std::string("MODEL 54\nBASIS 262\nKINETICS 0 0 71 0 0\nCOMPONENTS H2O\n") + row.options);
    ASSERT_TRUE(c.r.named) << c.err;
    ASSERT_EQ(c.r.var_names.size(), row.nvar) << row.options;
    // Index 10 is OUTLET_TEMP: nine inlet items, then OUTLET_MOLES at 9 and OUTLET_TEMP at 10.
    EXPECT_EQ(c.r.spec[10], row.outlet_temp) << row.options;
    // The heat load stays second from the end whatever the length: index 21 of 23, or 23 of 25
    // when the particle word adds PARTICLE_DENSITY and VOID_FRACTION at 20 and 21.
    EXPECT_EQ(c.r.spec[row.nvar - 2], row.heat_load) << row.options;
    EXPECT_EQ(c.r.ports[row.nvar - 2], -214) << row.options;
    if (row.nvar == 25) {
      EXPECT_EQ(trimmed(c.r.var_names[20]), "PARTICLE_DENSITY");
      EXPECT_EQ(trimmed(c.r.var_names[21]), "VOID_FRACTION");
    }
    // The particle word adds variables only; the equation count stays at 13.
    EXPECT_EQ(c.r.eqn_names.size(), 13u) << row.options;
  }
}

TEST(RxrAxial, PlugFlowPointsSuffixesAndConnections) {
  const Case c = run_example("PFR2");  // segments of 2 and 3 intervals, fired tube
  expect_complete(c, "PFR2");
  // P is the width of one point's block of variables and R the number of variables before the
  // first point, so point p (from 0) starts at R + p * P.
  const int64_t P = c.r.point_size, R = c.r.wide;
  ASSERT_EQ(c.r.nvar, R + 7 * P);  // 2 + 3 intervals and 2 segments: 7 points
  // Z is the first item of a point block and RES_TIME the second; the suffix gives segment and
  // point within that segment.
  EXPECT_EQ(trimmed(c.r.var_names[static_cast<size_t>(R)]), "Z_[1_1]");
  EXPECT_EQ(trimmed(c.r.var_names[static_cast<size_t>(R + 1)]), "RES_TIME_[1_1]");
  // R + 3 * P is the fourth point overall, which is the first point of segment 2, hence [2_1].
  EXPECT_EQ(trimmed(c.r.var_names[static_cast<size_t>(R + 3 * P + 1)]), "RES_TIME_[2_1]");
  // R + 6 * P is the seventh and last point, the fourth of segment 2.
  EXPECT_EQ(trimmed(c.r.var_names[static_cast<size_t>(R + 6 * P + 1)]), "RES_TIME_[2_4]");
  // COKE_THICKNESS keeps 'B' at the first point of segment 2 only.
  const int64_t coke = c.var("COKE_THICKNESS_[1_1]");
  ASSERT_GE(coke, 0);
  // Points 0 to 6 are visited one block apart; only p == 3, the start of segment 2, expects 'B'.
  for (int64_t p = 0; p < 7; ++p)
    EXPECT_EQ(c.r.spec[static_cast<size_t>(coke + p * P)], p == 3 ? 'B' : 'N') << "point " << p + 1;
  // Equations: the initial block at [  1,1], the general block from [  1,2].
  const int64_t me = c.eqn("Molar Enthalpy           [  1,1]");
  ASSERT_GE(me, 0);
  EXPECT_GE(c.eqn("Molar Enthalpy           [  1,2]"), 0);
  EXPECT_GE(c.eqn("Molar Enthalpy           [  2,4]"), 0);
  // Segment 2's first point has no Molar Enthalpy equation; segment 2 is found only at [2,2] and
  // beyond.
  EXPECT_EQ(c.eqn("Molar Enthalpy           [  2,1]"), -1);
  EXPECT_GE(c.eqn("Front Face Temperature 4t[  1,1]"), 0);
  // The last P equations are the connection equations, one per point variable, joining spline 1 to
  // spline 2.
  EXPECT_EQ(trimmed(c.r.eqn_names[static_cast<size_t>(c.r.neq - P)]),
            "Cxn Eq Var   1: Spline   1->   2");
  EXPECT_EQ(trimmed(c.r.eqn_names.back()),
            "Cxn Eq Var" + kest::text::int_field(P, 4) + ": Spline   1->   2");
  // The furnace equations appear once, without a point suffix.
  EXPECT_GE(c.eqn("Initial Gas Average Temperature"), 0);
  EXPECT_GE(c.eqn("Bridge Wall Temperature"), 0);
}

TEST(RxrAxial, SegmentStartThatIsTheLastPointKeepsN) {
  // SEGMENTS 1 0 gives 2 + 1 = 3 points, and segment 2's only point, its start, is also the last
  // point.
  const Case c = run_text("MODEL 51\nHEAT MODE 43\nCOMPONENTS H2O\nSEGMENTS 1 0\n");
  expect_complete(c, "1 0");
  const int64_t coke = c.var("COKE_THICKNESS_[1_1]");
  ASSERT_GE(coke, 0);
  for (int64_t p = 0; p < 3; ++p)
    EXPECT_EQ(c.r.spec[static_cast<size_t>(coke + p * c.r.point_size)], 'N');
}

TEST(RxrAxial, TenSegmentsMoveTheVariableSuffix) {
  // Nine segments of 0 intervals and one of 1 give 9 + 2 = 11 points; a two-digit segment number
  // widens the suffix.
  const Case c = run_text("MODEL 51\nHEAT MODE 43\nCOMPONENTS H2O\nSEGMENTS 0 0 0 0 0 0 0 0 0 1\n");
  expect_complete(c, "ten segments");
  // The wider suffix starts one column earlier, so it cuts the name to RADIANT_HEAT_FLU and fills
  // the freed column with an underscore.
  EXPECT_GE(c.var("RADIANT_HEAT_FLU[_1_1]"), 0);
  EXPECT_GE(c.var("RES_TIME_[10_2]"), 0);
  EXPECT_GE(c.eqn("Molar Enthalpy           [ 10,2]"), 0);
  // The last connection joins spline 9 to spline 10, and its variable number is again the point
  // width P.
  EXPECT_EQ(trimmed(c.r.eqn_names.back()),
            "Cxn Eq Var" + kest::text::int_field(c.r.point_size, 4) + ": Spline   9->  10");
}

TEST(RxrAxial, FluidisedBedOfOneSegmentAndTwoIntervals) {
  const Case c = run_example("BFB1");
  expect_complete(c, "BFB1");
  const int64_t P = c.r.point_size, R = c.r.wide;
  // One segment of two intervals gives 3 points.
  ASSERT_EQ(c.r.nvar, R + 3 * P);
  // Only the first 22 columns are compared, checking that the padding after the suffix is blank.
  EXPECT_EQ(c.r.var_names[static_cast<size_t>(R + P + 1)].substr(0, 22), "RES_TIME_[1_2]        ");
  // The initial block spells "Rate_Conc" with an underscore where the general block has "Rate
  // Conc".
  EXPECT_GE(c.eqn("Bubl Rate_Conc CH4       [  1,1]"), 0);
  EXPECT_GE(c.eqn("Bubl Rate Conc CH4       [  1,2]"), 0);
  EXPECT_GE(c.eqn("Emul KFWD_BURN           [  1,3]"), 0);
  // With a single segment there are no connection equations.
  EXPECT_EQ(c.eqn("Cxn Eq Var   1: Spline   1->   2"), -1);
  EXPECT_GE(c.var("BUBL_KFWD_BURN_[1_1]"), 0);
  // KFWD_BURN exists only with the BUBL_ prefix and a point suffix, never as a bare name.
  EXPECT_EQ(c.var("KFWD_BURN"), -1);
  EXPECT_GE(c.var("CATA_ACT"), 0);
  EXPECT_EQ(c.r.types[static_cast<size_t>(c.var("HEAT_TRANSFER_AREA"))], 17);
}

TEST(RxrAxial, TrickleBedWithoutComponentsAndWithProfiles) {
  // There is no COMPONENTS line, so the component lists are empty, yet the sum and profile items
  // are still named.
  const Case c = run_text("MODEL 57\nHEAT MODE 41\nBASIS 261\nSEGMENTS 1\n");
  expect_complete(c, "no components");
  EXPECT_GE(c.var("VAP_SUM_MF_[1_1]"), 0);
  EXPECT_GE(c.var("LIQ_SUM_MF_[1_2]"), 0);
  EXPECT_GE(c.var("HEAT_FLUX_PROF_MULTIPLIER"), 0);
  EXPECT_GE(c.eqn("VAP Sum Mole Fractions   [  1,1]"), 0);
  int64_t vle = 0;
  // rfind with position 0 is a prefix test, counting each equation whose trimmed name begins with
  // "VL Equilibrium".
  for (const auto& e : c.r.eqn_names) vle += trimmed(e).rfind("VL Equilibrium", 0) == 0;
  EXPECT_EQ(vle, 2);  // once in the initial block, once in the one general copy
  const int64_t drop = c.var("TOTAL_PRESSURE_DROP");
  // The total pressure drop expects 'N' while its factor DP_FACTOR expects 'B'.
  EXPECT_EQ(c.r.spec[static_cast<size_t>(drop)], 'N');
  EXPECT_EQ(c.r.spec[static_cast<size_t>(c.var("DP_FACTOR"))], 'B');
}

TEST(RxrAxial, LongTemplateNamesLoseTheSuffixColumnsOnly) {
  // Names carry the host's identifiers: two copies whose identifiers are long.
  ASSERT_TRUE(kesthost::components_add_copy("METHANE", "LONG-METHANE", "LONG-NAMED-METHANE-COPY"));
  ASSERT_TRUE(kesthost::components_add_copy("H2S", "LONG-SULFIDE", "HYDROGEN-SULFIDE"));
  const Case c = run_text(
      "MODEL 51\nKINETICS 0 1 0 0 0\nCOMPONENTS LONG-METHANE LONG-SULFIDE\nSEGMENTS 1\n");
  // The host's component list is restored before any assertion, so a failing check cannot leave
  // the long copies in place for later tests.
  kesthost::components_remove_pseudo();
  kesthost::components_use_all();
  expect_complete(c, "long names");
  // The suffix overwrites the middle columns of a long name, leaving the name's tail after it:
  // here "E-COPY".
  EXPECT_GE(c.var("NGEN_LONG-NAMED-M[1_2]E-COPY"), 0);
  EXPECT_GE(c.var("CONC_HYDROGEN-SUL[1_1]"), 0);
  // Equation names lose the same suffix columns only, so the trailing "Y" of the identifier
  // survives after "[  1,2]".
  EXPECT_GE(c.eqn("Rate Conc LONG-NAMED-METH[  1,2]Y"), 0);
}

TEST(RxrAxial, FluidisedBedUserVariablesAtSegmentStarts) {
  // SEGMENTS 1 1 gives 2 + 2 = 4 points; UA, UB and EA come from the user variable and equation
  // lists.
  const Case c = run_text(
      "MODEL 58\nBASIS 261\nKINETICS 0 0 71 0 0\nCOMPONENTS H2O\nUSER 1 1\nUSER 2 2\nUSER 8 1\n"
      "USERVAR UA UB\nUSEREQN EA\nSEGMENTS 1 1\n");
  expect_complete(c, "user variables");
  const int64_t P = c.r.point_size;
  const int64_t ub = c.var("BUBL_UB_[1_1]"), eub = c.var("EMUL_UB_[1_1]"),
                ua = c.var("BUBL_UA_[1_1]");
  ASSERT_GE(ub, 0);
  ASSERT_GE(eub, 0);
  for (int64_t p = 0; p < 4; ++p) {
    const char expected = p == 2 ? 'B' : 'N';  // point [2,1] is a segment start, not the last point
    EXPECT_EQ(c.r.spec[static_cast<size_t>(ub + p * P)], expected) << p;
    EXPECT_EQ(c.r.spec[static_cast<size_t>(eub + p * P)], expected) << p;
    // UA expects 'B' at every point, while UB expects 'B' only at the segment start.
    EXPECT_EQ(c.r.spec[static_cast<size_t>(ua + p * P)], 'B') << p;
  }
  // Two point blocks past [1_1] is the first point of segment 2.
  EXPECT_EQ(trimmed(c.r.var_names[static_cast<size_t>(ub + 2 * P)]), "BUBL_UB_[2_1]");
  EXPECT_EQ(trimmed(c.r.eqn_names[static_cast<size_t>(c.r.neq - P)]),
            "Cxn Eq Var   1: Spline   1->   2");
  EXPECT_GE(c.eqn("Bubl EA                  [  1,1]"), 0);
  // User equations carry both the Bubl and Emul prefixes, and the general copy reaches point 2 of
  // segment 2.
  EXPECT_GE(c.eqn("Emul EA                  [  2,2]"), 0);
}

TEST(RxrAxial, PlugFlowBasisOutsideTheTableDropsCompositionItems) {
  // Basis 0 is outside the basis table, so the mole-fraction variables and the inlet mole-fraction
  // equations are absent.
  const Case c = run_text("MODEL 51\nBASIS 0\nCOMPONENTS H2O METHANE\nSEGMENTS 1\n");
  expect_complete(c, "basis 0");
  EXPECT_EQ(c.var("H2O_MF_[1_1]"), -1);
  EXPECT_EQ(c.eqn("Inlet mf H2O"), -1);
  // The outlet mole-fraction equations and the inlet temperature equation are still named under
  // basis 0.
  EXPECT_GE(c.eqn("Outlet mf H2O"), 0);
  EXPECT_GE(c.eqn("Inlet temp"), 0);
}

}  // namespace

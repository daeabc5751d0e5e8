// Naming of kinetic reactor blocks: the shared conventions.
#include "models/reactor/rxr_names.h"

#include <gtest/gtest.h>

#include "rxr_case.h"

namespace {

using kesttest::rxr::Case;
using kesttest::rxr::run_text;
using kesttest::rxr::trimmed;

TEST(RxrNormalise, Table) {
  struct Row {
    std::string in, out;
  };
  // Each row must give the same result for both flag values: blank runs and punctuation become one
  // underscore, letters are raised to capitals, a trailing underscore is dropped, a leading one is
  // kept, and a NUL ends the name.
  const Row rows[] = {
      {"MOLES            [1,2]", "MOLES_[1_2]"},
      {"A_", "A"},
      {"a  b", "A_B"},
      {"X(Y)", "X_Y"},
      {"A, (B", "A_B"},
      {"HEAT LOAD", "HEAT_LOAD"},
      {"_", ""},
      {"A", "A"},
      {"", ""},
      {"_A", "_A"},
      {std::string("AB\0CD", 5), "AB"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(trimmed(kest::rxr::normalised(row.in, false)), row.out) << "\"" << row.in << "\"";
    EXPECT_EQ(trimmed(kest::rxr::normalised(row.in, true)), row.out) << "\"" << row.in << "\"";
  }
}

TEST(RxrJoinedNames, ComponentLengthsReactionAndGroupTrims) {
  // The names are fixed-width and blank-padded, with no terminator: 32 columns per component, 12
  // for the reaction and 20 for the group.
  char comps[2 * 32], rxns[12], groups[20];
  kest::text::put(comps, 32, "H2O");
  kest::text::put(comps + 32, 32, "METHANE");
  kest::text::put(rxns, 12, "R1  ");
  kest::text::put(groups, 20, "G ONE");
  // Component 1 has length 0 and component 2 length 3, so the given length, not the padded width,
  // decides how much is returned.
  int64_t lengths[2] = {0, 3};
  kest::rxr::Inputs in;
  in.nc = 2;
  in.nr = 1;
  in.na = 1;
  in.comp_names = comps;
  in.comp_len = lengths;
  in.rxn_names = rxns;
  in.group_names = groups;
  EXPECT_EQ(kest::rxr::comp(in, 1), "");     // below 1: nothing
  EXPECT_EQ(kest::rxr::comp(in, 2), "MET");  // exactly its given length
  // A negative length also yields "", just as 0 does.
  lengths[0] = -4;
  EXPECT_EQ(kest::rxr::comp(in, 1), "");
  // Trailing blanks are dropped from the reaction name, while the group name keeps its inner
  // blank.
  EXPECT_EQ(kest::rxr::rxn(in, 1), "R1");
  EXPECT_EQ(kest::rxr::group(in, 1), "G ONE");
  // Index 3 is past nc = 2, so comp returns "" rather than reading beyond the buffer.
  EXPECT_EQ(kest::rxr::comp(in, 3), "");  // outside the list
  // A null user list yields a name of 18 blanks.
  EXPECT_EQ(kest::rxr::user_name(nullptr, 1), std::string(18, ' '));
}

// A stirred tank with the named options and lists; equations and variables
// come back normalised (variables) and as named (equations).
Case tank(const std::string& extra) {
  // Every tank has model 54, basis 261, the third kinetics word 71 and four components, so each
  // test adds only the lines it examines.
  return run_text("MODEL 54\nBASIS 261\nKINETICS 0 0 71 0 0\nCOMPONENTS METHANE O2 CO2 H2O\n" +
                  extra);
}

std::vector<std::string> names_from(const Case& c, int64_t first, int64_t n) {
  std::vector<std::string> out;
  // Stopping at the list's end makes a short list produce a shorter vector and a plain mismatch
  // instead of an out-of-range read.
  for (int64_t i = first; i < first + n && i < static_cast<int64_t>(c.r.var_names.size()); ++i)
    out.push_back(trimmed(c.r.var_names[static_cast<size_t>(i)]));
  return out;
}

TEST(RxrKineticParameters, ReferenceTemperatureAndArrheniusOrders) {
  const std::string reactions =
      "GROUP CAT1\n"
      "REACTION R1 0 0 1 0 0 0 0 : METHANE > CO2\n"
      "REACTION R2 0 0 0 2 0 0 0 : O2 > H2O\n";
  struct Row {
    const char* kinetics;
    std::vector<std::string> names;
    std::vector<int64_t> ports;
  };
  // With 132 as the fourth kinetics word, REFERENCE_TEMP and the KREF and EA_OVER_RT names appear;
  // without it, LN_A and EA_OVER_R appear. In both cases only R2 gets an N_ order and only R1 gets
  // the reverse-rate items.
  const Row rows[] = {
      {"KINETICS 0 0 71 132 0\n",
       {"GLOBAL_ACTIVITY", "CAT1_ACT", "REFERENCE_TEMP", "KREF_R1", "KREF_R2", "EA_OVER_RT_R1",
        "EA_OVER_RT_R2", "N_R2", "KREV_FACT_R1", "KREV_COEF_1_R1", "KREV_COEF_2_R1",
        "KREV_COEF_3_R1", "KREV_COEF_4_R1"},
       {3, 3, 4, 4, 4, 5, 5, 6, 7, 11, 11, 11, 11}},
      {"KINETICS 0 0 71 0 0\n",
       {"GLOBAL_ACTIVITY", "CAT1_ACT", "LN_A_R1", "LN_A_R2", "EA_OVER_R_R1", "EA_OVER_R_R2", "N_R2",
        "KREV_FACT_R1", "KREV_COEF_1_R1", "KREV_COEF_2_R1", "KREV_COEF_3_R1", "KREV_COEF_4_R1"},
       {3, 3, 4, 4, 5, 5, 6, 7, 11, 11, 11, 11}},
  };
  for (const auto& row : rows) {
    const Case c = tank(reactions + row.kinetics);
    ASSERT_TRUE(c.r.named) << c.err;
    const int64_t first = c.var("GLOBAL_ACTIVITY");
    ASSERT_GE(first, 0);
    EXPECT_EQ(names_from(c, first, static_cast<int64_t>(row.names.size())), row.names)
        << row.kinetics;
    for (size_t k = 0; k < row.names.size(); ++k) {
      const auto v = static_cast<size_t>(first) + k;
      // Every kinetic parameter expects 'N', and the port codes group the parameters by kind.
      EXPECT_EQ(c.r.spec[v], 'N') << row.names[k];
      EXPECT_EQ(c.r.ports[v], row.ports[k]) << row.names[k];
    }
    // GLOBAL_ACTIVITY has type 44 in both rows, as in the CSTRH2O example.
    EXPECT_EQ(c.r.types[static_cast<size_t>(first)], 44);
    EXPECT_EQ(c.pauses, 0) << c.err;
  }
}

TEST(RxrKineticParameters, ReferenceTemperatureWithoutReactions) {
  const Case c = tank("KINETICS 0 0 71 132 0\nGROUP G\n");
  ASSERT_TRUE(c.r.named) << c.err;
  const int64_t first = c.var("GLOBAL_ACTIVITY");
  EXPECT_EQ(names_from(c, first, 3),
            (std::vector<std::string>{"GLOBAL_ACTIVITY", "G_ACT", "REFERENCE_TEMP"}));
  // With no reactions, REFERENCE_TEMP directly follows the activities and takes type 22, the same
  // type as INLET_TEMP.
  EXPECT_EQ(c.r.types[static_cast<size_t>(first + 2)], 22);
  EXPECT_EQ(c.pauses, 0) << c.err;
}

TEST(RxrStoichiometry, AtomBalanceProductGroupAndPlainKinds) {
  const Case c = tank(
      "REACTION R1 411 0 0 0 0 0 0 : METHANE O2 > CO2 H2O\n"
      "REACTION R2 601 0 0 0 0 0 0 : CO2 H2O > METHANE\n"
      "REACTION R3 0 0 0 0 0 0 0 : H2O > METHANE\n"
      "REACTION R4 411 0 0 0 0 0 0 : METHANE > CO2 H2O O2\n"
      "VARSTOICH R1 0\nVARSTOICH R2 3\nVARSTOICH R3 0\nVARSTOICH R4 0\n");
  ASSERT_TRUE(c.r.named) << c.err;
  struct Row {
    const char* name;
    char spec;
    int64_t port;
    bool lower0;
  };
  // Reactant coefficients (not of kind 601), product coefficients, groups.
  const Row rows[] = {
      {"R1_CH4_RC", 'N', 12, false},                                    // 1 <= 4 - 2 (C, H)
      {"R1_O2_RC", 'B', 12, false},                                         // 2 > 4 - 3
      {"R3_H2O_RC", 'B', 12, false},                                        // 1 > 2 - 2
      {"R4_CH4_RC", 'N', 12, false},                                    // 1 <= 4 - 2
      {"R1_CO2_PC", 'B', 12, true},                                         // f = 2 - 3 < 0
      {"R1_H2O_PC", 'B', 12, true},      {"R2_CH4_CPC", 'B', 0, true},  // kind 601: presets
      {"R3_CH4_PC", 'B', 12, true},                                     // plain
      {"R4_CO2_PC", 'N', 12, true},                                         // f = 3 - 2 = 1
      {"R4_H2O_PC", 'B', 0, true},       {"R4_O2_PC", 'B', 0, true},
      {"R2_PGRP_1", 'N', 12, true},      {"R2_PGRP_2", 'N', 12, true},
      {"R2_PGRP_3", 'B', 0, true},
  };
  // The rows are contiguous from R1_CH4_RC, so each later row is found by its offset from it.
  const int64_t first = c.var("R1_CH4_RC");
  ASSERT_GE(first, 0);
  for (size_t k = 0; k < std::size(rows); ++k) {
    const auto v = static_cast<size_t>(first) + k;
    EXPECT_EQ(trimmed(c.r.var_names[v]), rows[k].name);
    EXPECT_EQ(c.r.spec[v], rows[k].spec) << rows[k].name;
    EXPECT_EQ(c.r.ports[v], rows[k].port) << rows[k].name;
    // Product coefficients expect a lower bound of 0, and reactant coefficients expect -1e20.
    EXPECT_EQ(c.r.lower[v], rows[k].lower0 ? 0.0 : -1e20) << rows[k].name;
  }
  // The atom balance, product group and kind 601 equations are contiguous and are followed
  // directly by Molar Enthalpy.
  const std::vector<std::string> eqns = {"ExtRxn R1_ C Atom Bal", "ExtRxn R1_ H Atom Bal",
                                         "ExtRxn R1_ O Atom Bal", "ExtRxn R2_ Pgrp Coeff Sum",
                                         "R2_ CH4 prod coef", "ExtRxn R4_ C Atom Bal",
                                         "ExtRxn R4_ H Atom Bal"};
  const int64_t e0 = c.eqn(eqns[0]);
  ASSERT_GE(e0, 0);
  for (size_t k = 0; k < eqns.size(); ++k)
    EXPECT_EQ(trimmed(c.r.eqn_names[static_cast<size_t>(e0) + k]), eqns[k]);
  EXPECT_EQ(trimmed(c.r.eqn_names[static_cast<size_t>(e0) + eqns.size()]), "Molar Enthalpy");
  EXPECT_EQ(c.pauses, 0) << c.err;
}

TEST(RxrUserModel, SetsLettersPortsAndEquationOffsets) {
  // The USER lines set the words that decide which of the listed variables, ports and equations
  // are used.
  const Case c = tank(
      "REACTION R1 0 1 0 0 0 0 242 : METHANE > CO2\n"
      "USER 1 1\nUSER 2 2\nUSER 5 1\nUSER 8 1\nUSER 10 1\n"
      "USER 16 1\nUSER 17 1\nUSER 18 0\nUSER 13 1\nUSER 14 1\nUSER 15 1\n"
      "USERVAR U1 U2 G1V RB1\nUSERPORT P1 GP1 RP1\nUSEREQN E1 SKIPPED RBE1\n");
  ASSERT_TRUE(c.r.named) << c.err;
  struct Row {
    const char* name;
    char spec;
    int64_t port;
  };
  // User variables come first, then the ports named by USERPORT with port codes 8, 9 and 10, in
  // the order the words select.
  const Row rows[] = {{"U1", 'B', 0},  {"U2", 'N', 0},  {"P1", 'N', 8},  {"G1V", 'N', 0},
                      {"GP1", 'N', 9}, {"RB1", 'B', 0}, {"RP1", 'N', 10}};
  const int64_t first = c.var("U1");
  ASSERT_GE(first, 0);
  for (size_t k = 0; k < std::size(rows); ++k) {
    const auto v = static_cast<size_t>(first) + k;
    EXPECT_EQ(trimmed(c.r.var_names[v]), rows[k].name);
    EXPECT_EQ(c.r.spec[v], rows[k].spec) << rows[k].name;
    EXPECT_EQ(c.r.ports[v], rows[k].port) << rows[k].name;
  }
  // Reaction-bound equations start after the first (word 8 + word 10) names.
  const int64_t e = c.eqn("E1");
  ASSERT_GE(e, 0);
  EXPECT_EQ(trimmed(c.r.eqn_names[static_cast<size_t>(e) + 1]), "RBE1");
  // The skipped equation name is not emitted anywhere.
  EXPECT_EQ(c.eqn("SKIPPED"), -1);
  EXPECT_EQ(c.pauses, 0) << c.err;
}

TEST(RxrCountCheck, LibraryCountOneOffGivesTheBoxAndOnePause) {
  struct Row {
    kesttest::rxr::Options options;
    const char* what;
    int64_t should_delta, is_delta;
  };
  // Each option pair shifts the library's variable or equation count by one, so the box's "Should
  // be" is n + delta while "is" is the count actually named.
  const Row rows[] = {{{1, 0}, "variables", 1, 0},
                      {{-1, 0}, "variables", -1, 0},
                      {{0, 1}, "equations", 1, 0},
                      {{0, -1}, "equations", -1, 0}};
  for (const auto& row : rows) {
    const Case c = kesttest::rxr::run_example("PFR2", row.options);
    ASSERT_TRUE(c.r.named) << c.err;
    const bool vars = std::string(row.what) == "variables";
    // Compute n from the count actually named, so the expected box text can be built from it.
    const int64_t n = vars ? c.r.nvar : c.r.neq;
    const std::string box =
        "\n      +---------------------- ERROR ---------------------+\n\n"
        "        Number of total " +
        std::string(row.what) +
        " during descriptor\n"
        "        generation does not equal calculated.\n"
        "        Should be = " +
        kest::text::int_field(n + row.should_delta, 7) + " is = " + kest::text::int_field(n, 7) +
        "\n\n"
        "      +--------------------------------------------------+\n";
    EXPECT_EQ(c.err, box) << row.what;
    // The mismatch still leaves the names produced, costs exactly one pause, and leaves the guard
    // and the store totals unchanged.
    EXPECT_EQ(c.pauses, 1);
    EXPECT_TRUE(c.r.guard_untouched);
    EXPECT_EQ(c.live_after, c.live_before);
  }
}

TEST(RxrSparsity, DebugLevelsAndOptionWordOne) {
  struct Row {
    int level;
    int option1;
    bool announce;
    std::vector<std::string> calls;  // SARQ_SPRPROF / SARQ_SPRRPT with full flag
  };
  // Level 20 asks for the profile, 25 and 30 for the report with full 0 and 1, and 75 and 100 for
  // both; option word 1 set to 2 suppresses the announcement and both calls even at 100.
  const Row rows[] = {
      {19, 0, false, {}},
      {20, 0, true, {"SARQ_SPRPROF"}},
      {21, 0, true, {}},
      {25, 0, true, {"SARQ_SPRRPT full 0"}},
      {30, 0, true, {"SARQ_SPRRPT full 1"}},
      {75, 0, true, {"SARQ_SPRPROF", "SARQ_SPRRPT full 0"}},
      {100, 0, true, {"SARQ_SPRPROF", "SARQ_SPRRPT full 1"}},
      {100, 2, false, {}},
  };
  for (const auto& row : rows) {
    // The call log is cleared per row so each row sees only its own calls.
    kesthost::call_log_clear();
    const Case c = tank("DEBUG " + std::to_string(row.level) + "\nOPTION 1 " +
                        std::to_string(row.option1) + "\n");
    ASSERT_TRUE(c.r.named) << c.err;
    std::vector<std::string> calls;
    for (const auto& call : kesthost::call_log()) {
      if (call.name == "SARQ_SPRPROF") calls.push_back(call.name);
      if (call.name == "SARQ_SPRRPT") {
        const auto at = call.args.find("full ");
        // Six characters keep "full " plus the single flag digit.
        calls.push_back(call.name + " " + call.args.substr(at, 6));
      }
    }
    EXPECT_EQ(calls, row.calls) << "level " << row.level;
    // The announcement line is expected exactly when row.announce is set, even at level 21, which
    // makes no call.
    EXPECT_EQ(c.err.find(" Preparing the sparsity profile report ...\n") != std::string::npos,
              row.announce)
        << "level " << row.level;
  }
  // Later reads keep the debug level and option record they do not set.
  EXPECT_TRUE(tank("DEBUG 0\nOPTION 1 0\n").r.named);
}

}  // namespace

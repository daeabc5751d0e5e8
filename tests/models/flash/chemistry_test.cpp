#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "flash_fixture.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/wikest.h"

namespace kest::test {
namespace {

using kesthost::Chemistry;

// Components 1..4 of the default table: CH4, C2H6, C3H8, NC4.
class ChemFlash : public FlashTest {
 protected:
  // The built-in chemistry's arrays live for the whole run.
  void SetUp() override {
    kesthost::chemistry_builtin();
    FlashTest::SetUp();
  }
  void TearDown() override {
    kesthost::chemistry_clear();
    kesthost::submodel_log_clear();
    FlashTest::TearDown();
  }

  // Equilibrium reactions, dissociations and salts on n components with the
  // given class codes; reaction rows mix zero and non-zero coefficients.
  static Chemistry make(std::vector<int64_t> classes, int na, int nb, int nc) {
    Chemistry c;
    const int64_t n = static_cast<int64_t>(classes.size());
    c.classes = std::move(classes);
    auto row = [&](int k, int64_t skip) {
      std::vector<double> r(static_cast<std::size_t>(n), 0.0);
      for (int64_t j = 0; j < n; ++j)
        if ((j + k) % 2 == 0 && j != skip) r[static_cast<std::size_t>(j)] = (j % 3) - 1.5;
      return r;
    };
    for (int k = 0; k < na; ++k) c.equilibrium.push_back({1 + k % n, row(k, -1)});
    for (int k = 0; k < nb; ++k) c.dissociation.push_back({1 + (k + 1) % n, row(k + 1, -1)});
    for (int k = 0; k < nc; ++k) c.salt.push_back({n - k % n, row(k, -1)});
    return c;
  }

  static FlashConfig config(int64_t chem_id, int64_t phase, int64_t n) {
    FlashConfig c;
    c.chem_flag = 1;
    c.chem_id = chem_id;
    c.phase = phase;
    c.ncomp = {n};
    c.true_inlet = true;
    return c;
  }
};

std::vector<std::string> eqn_names_from(const FlashResult& r, int64_t first) {
  return std::vector<std::string>(r.eqn_names.begin() + first, r.eqn_names.end());
}

// ---- the cross-check: library build against the host's own counts ----------------

TEST_F(ChemFlash, EveryConfigurationBuildsWhatTheHostSized) {
  // (nA, nB, nC) with mixed class codes on 4 components.
  ASSERT_TRUE(kesthost::chemistry_add(10, make({1, 3, 4, 5}, 0, 0, 0)));
  ASSERT_TRUE(kesthost::chemistry_add(11, make({-1, 4, 3, 1}, 1, 1, 1)));
  ASSERT_TRUE(kesthost::chemistry_add(12, make({5, 1, 2, 4}, 2, 0, 2)));
  const int64_t cls3 = three_substreams();
  struct Flows {
    int64_t mass, vol;
  };
  const Flows flows[] = {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {1, -1}};
  int runs = 0;
  for (int64_t phase : {-1, 1, 0, -2, 3})
    for (int64_t water : {0, 2})
      for (const Flows& fl : flows)
        for (int64_t chem_id : {10, 11, 12})
          for (int variety = 0; variety < 4; ++variety) {
            const int i = runs++;
            FlashConfig c;
            c.chem_flag = 1;
            c.chem_id = chem_id;
            c.phase = phase;
            c.water_comp = water;
            c.true_inlet = true;
            c.mass_flag = fl.mass;
            c.vol_flag = fl.vol;
            c.options[3] = (i % 3 == 0) ? 3 : 0;     // option 4
            c.options[31] = variety % 2;             // option 32: the extended form
            c.options[32] = (i % 5) - 2;             // option 33: the key component
            c.options[34] = (i + variety) % 3;       // option 35
            c.thermo.assign(100, 0);
            c.thermo[12] = variety == 3 ? 3 : (variety == 2 ? 2 : -1);  // crossed when 3 > 2
            c.thermo[13] = variety == 2 ? 3 : (variety == 3 ? 2 : -1);
            if (variety >= 2) {  // three substreams, the second absent: true-species blocks
              c.ncomp = {4, 0, 3};
              c.strm_class = cls3;
            } else {
              c.ncomp = {4};
            }
            c.ent_liq_vap = c.ent_vap_liq = (variety == 1) ? 1 : 0;
            c.ent_wat_liq = (variety == 2) ? 2 : 0;
            c.ent_sol_vap = variety == 1 ? 1 : 0;
            c.sol_outlet = (i % 4 == 1) ? -1 : ((i % 4 == 3) ? -2 : 0);
            if (i % 7 == 0) c.solid_ids = {3};
            c.h_eqn = i % 2 == 0;
            c.v_eqn = i % 3 != 0;
            c.port_count = (i % 2) - 1;
            kesthost::nz_overflow_reset();
            const FlashResult r = run_flash(c);
            std::ostringstream where;
            where << "row " << i << " phase " << phase << " water " << water << " mass "
                  << fl.mass << " vol " << fl.vol << " chem " << chem_id << " variety "
                  << variety;
            SCOPED_TRACE(where.str());
            ASSERT_TRUE(r.check_ok) << r.messages << r.history << history() << " vars " << r.nvar << "/"
                                    << r.sized_vars << " eqns " << r.neqn << "/" << r.sized_eqns
                                    << " nz " << r.nnz << "/" << r.sized_nz;
            EXPECT_EQ(r.nvar, r.sized_vars);
            EXPECT_EQ(r.neqn, r.sized_eqns);
            EXPECT_EQ(r.nnz, r.sized_nz);
            EXPECT_EQ(kesthost::nz_overflow_count(), 0);
            EXPECT_EQ(r.history.find("Assertion"), std::string::npos) << r.history;
            for (const NonZero& z : r.nz) {
              ASSERT_GE(z.var, 1);
              ASSERT_LE(z.var, r.nvar);
              ASSERT_GE(z.eqn, 1);
              ASSERT_LE(z.eqn, r.neqn);
            }
          }
  EXPECT_EQ(runs, 5 * 2 * 5 * 3 * 4);
}

TEST_F(ChemFlash, OneNonZeroShortIsReportedAndNothingIsWrittenPastTheLists) {
  ASSERT_TRUE(kesthost::chemistry_add(11, make({-1, 4, 3, 1}, 1, 1, 1)));
  FlashConfig c = config(11, 3, 4);
  c.extra_nz = -1;
  kesthost::nz_overflow_reset();
  const FlashResult r = run_flash(c);
  EXPECT_FALSE(r.check_ok);
  EXPECT_EQ(r.errors, 1);
  EXPECT_NE(r.messages.find("Sparsity generated does not match the calculated"), std::string::npos);
  std::ostringstream nz;
  nz << "Nonzeros  = " << std::setw(7) << r.nnz << " should be " << std::setw(7) << r.sized_nz;
  EXPECT_NE(r.messages.find(nz.str()), std::string::npos) << r.messages;
  EXPECT_EQ(r.nnz, r.sized_nz + 1);
  // The last pair was not stored: the builder or the host refused it.
  int64_t stored = 0;
  for (const kesthost::NzLogEntry& z : kesthost::nz_log()) stored += z.written ? 1 : 0;
  EXPECT_EQ(stored, r.sized_nz);
}

// ---- names, types, order and letters -------------------------------------------------

TEST_F(ChemFlash, VapourLiquidNamesTypesOrderAndSlackValues) {
  // One equilibrium reaction, one dissociation, one salt of component 3.
  Chemistry chem;
  chem.classes = {1, 3, 4};
  chem.equilibrium = {{1, {1.0, 0.0, -1.0}}};
  chem.dissociation = {{3, {0.0, 0.0, 1.0}}};
  chem.salt = {{3, {2.0, 0.0, 1.0}}};
  ASSERT_TRUE(kesthost::chemistry_add(20, chem));
  FlashConfig c = config(20, 0, 3);
  c.options[31] = 1;  // extended
  c.options[34] = 2;  // log compositions
  c.mass_flag = 1;
  const FlashResult r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  const auto& L = r.layout;
  struct Var {
    int word;
    const char* name;
    int64_t type;
  };
  const Var vars[] = {{4, "FL Extended Vapor Fraction", 44}, {5, "FL Vapor Fraction", 44},
                      {9, "FL Vap Slack", 44},            {10, "FL Liq Slack", 44},
                      {12, "VAPOUT_MASS", 10},               {14, "VAPOUT_MOLES", 11},
                      {20, "VAPOUT sum", 44},                {21, "VAPOUT CH4 fug", 44},
                      {31, "LIQOUT sum", 44},                {33, "LIQOUT raw CH4", 85},
                      {34, "LIQOUT log CH4", 44},            {35, "LIQOUT CH4 log act", 44},
                      {36, "FL Extended C3H8 Fraction", 44}, {37, "FL C3H8 Fraction", 44},
                      {38, "FL C3H8 Slack", 44},          {39, "FL C3H8 Moles", 11},
                      {40, "FL C3H8 Enth", 39},           {41, "FL C3H8 Mvol", 43},
                      {42, "FL LOG_KEQ_1", 44},           {43, "FL EXT_1", 11},
                      {44, "FL GEN_CH4", 11}};
  for (const Var& v : vars) {
    EXPECT_EQ(r.var_names[L[v.word]], v.name) << "word " << v.word;
    EXPECT_EQ(r.types[L[v.word]], v.type) << "word " << v.word;
  }
  EXPECT_EQ(r.var_names[L[42] + 1], "FL LOG_KEQ_3");  // the salt is reaction nA + nB + 1
  EXPECT_EQ(r.var_names[L[43] + 2], "FL EXT_3");
  // The slacks start at 0.001, nothing else gets a value.
  for (int64_t v = r.own_vars + 1; v <= r.nvar; ++v) {
    const bool slack = v == L[9] || v == L[10] || v == L[38];
    EXPECT_EQ(r.init[v], slack ? 0.001 : 0.0) << r.var_names[v];
    EXPECT_EQ(r.spec[v], 'B') << r.var_names[v];
  }
  // The chemistry section after the phase split, per salt in its order, then
  // the true species.
  const int64_t from = r.eqn("FL VLE Equilibrium");
  ASSERT_NE(from, 0);
  const std::vector<std::string> expected = {
      "FL VLE Equilibrium", "FL Extended Vapor Fraction", "FL Vap Slack", "FL Liq Slack",
      "FL LOG_KEQ_1", "FL Chem Equilibrium 1", "FL Dissociation 2", "FL LOG_KEQ_3",
      "FL Salt Equilibrium 3", "FL C3H8 Dissociation", "FL Extended C3H8 Fraction",
      "FL C3H8 Fraction", "FL C3H8 Slack", "FL C3H8 Enthalpy", "FL C3H8 Molar Volume",
      "FL GEN_CH4", "FL GEN_C2H6", "FL GEN_C3H8", "FL True MASS_RATE", "FL True MOLE_RATE",
      "FL True TEMPERATURE", "FL True PRESSURE", "FL True ENTHALPY", "FL True MOLAR_VOLUME",
      "FL True CH4", "FL True C2H6", "FL True C3H8"};
  const auto names = eqn_names_from(r, from);
  ASSERT_GE(names.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + expected.size()), expected);
  // Fugacity equations carry the abbreviation at 12 characters.
  EXPECT_NE(r.eqn("VAPOUT CH4          fug"), 0);
  EXPECT_NE(r.eqn("LIQOUT smoothed CH4"), 0);
  EXPECT_NE(r.eqn("LIQOUT log C2H6"), 0);
  // Salt Equilibrium: log K, the slack, then C(j) and A(j) of component 1
  // only (component 3 is the salt's own, component 2 has coefficient 0);
  // with option 35 = 2 C(j) is the log composition.
  EXPECT_EQ(r.vars_of(r.eqn("FL Salt Equilibrium 3")),
            (std::vector<int64_t>{L[42] + 1, L[38], L[34], L[35]}));
  EXPECT_EQ(r.vars_of(r.eqn("FL C3H8 Fraction")),
            (std::vector<int64_t>{L[37], L[39], L[25], L[14]}));
  for (const NonZero& z : r.nz_of(r.eqn("FL GEN_C3H8"))) EXPECT_EQ(z.a3, 3);
  EXPECT_EQ(r.vars_of(r.eqn("FL GEN_C3H8")), (std::vector<int64_t>{L[44] + 2, L[43], L[43] + 1, L[43] + 2}));
  // The vapour MOLE_RATE: fraction b, vapour moles a, liquid moles b.
  const auto mole = r.nz_of(r.eqn("VAPOUT MOLE_RATE"));
  ASSERT_EQ(mole.size(), 3u);
  EXPECT_EQ(mole[0].var, L[5]);
  EXPECT_EQ(mole[1].var, L[14]);
  EXPECT_EQ(mole[1].a2, -1);
  EXPECT_EQ(mole[2].var, L[25]);
}

// Section cases: the composition of the equilibrium terms by option 35, the
// salt fraction's phase flows by phase code, no salts with nC = 0.
TEST_F(ChemFlash, SectionCompositionWordPhaseFlowsAndEmptyGroups) {
  Chemistry chem;
  chem.classes = {1, 3, 4};
  chem.equilibrium = {{1, {0.0, 0.0, 0.0}}};  // no non-zero coefficient
  chem.salt = {{3, {1.0, 0.0, 1.0}}};
  ASSERT_TRUE(kesthost::chemistry_add(21, chem));
  Chemistry dissociation_only;
  dissociation_only.classes = {1, 3, 4};
  dissociation_only.dissociation = {{2, {0.0, 1.0, 0.0}}};
  dissociation_only.salt = {{3, {1.0, 1.0, 0.0}}};
  ASSERT_TRUE(kesthost::chemistry_add(22, dissociation_only));
  Chemistry no_salts = chem;
  no_salts.salt.clear();
  ASSERT_TRUE(kesthost::chemistry_add(23, no_salts));

  struct Row {
    int64_t phase, opt35;
    int comp_word;             // C(j) of component 1 in Salt Equilibrium
    bool vapour, second_liquid;  // word 14, word 47 in the salt Fraction
  };
  const Row rows[] = {{-1, 0, 33, false, false}, {0, 1, 33, true, false},
                      {0, 2, 34, true, false},   {3, 0, 33, true, true},
                      {-2, 1, 33, true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "phase " << row.phase << " opt35 " << row.opt35);
    FlashConfig c = config(21, row.phase, 3);
    c.options[34] = row.opt35;
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    const auto& L = r.layout;
    EXPECT_EQ(r.vars_of(r.eqn("FL Chem Equilibrium 1")), std::vector<int64_t>{L[42]});
    EXPECT_EQ(r.vars_of(r.eqn("FL Salt Equilibrium 2")),
              (std::vector<int64_t>{L[42] + 1, L[37], L[row.comp_word], L[35]}));
    const auto frac = r.vars_of(r.eqn("FL C3H8 Fraction"));
    EXPECT_EQ(contains(frac, L[14]) && L[14] != 0, row.vapour);
    EXPECT_EQ(contains(frac, L[47]) && L[47] != 0, row.second_liquid);
    EXPECT_EQ(frac.size(), 3u + row.vapour + row.second_liquid);
  }
  // nA = 0: the salt's constant is numbered from nB + 1.
  FlashResult r = run_flash(config(22, 0, 3));
  ASSERT_TRUE(r.check_ok) << r.messages;
  EXPECT_EQ(r.var_names[r.layout[42]], "FL LOG_KEQ_2");
  EXPECT_EQ(r.vars_of(r.eqn("FL Dissociation 1")), std::vector<int64_t>{r.layout[33] + 1});
  // nC = 0 with the extended form: no salt variable or equation at all.
  FlashConfig c = config(23, 0, 3);
  c.options[31] = 1;
  r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  for (const std::string& n : r.eqn_names) {
    EXPECT_EQ(n.find("Salt"), std::string::npos);
    EXPECT_EQ(n.find("Slack") != std::string::npos, n == "FL Vap Slack" || n == "FL Liq Slack");
  }
}

// A blank flash name: bare section and split names, "True " alone.
TEST_F(ChemFlash, BlankFlashNameGivesBareNames) {
  ASSERT_TRUE(kesthost::chemistry_add(24, make({1, 3, 4}, 1, 0, 1)));
  FlashConfig c = config(24, -2, 3);
  c.flash_name = "";
  const FlashResult r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  for (const char* name : {"LLE Equilibrium", "Liq2 Slack", "GEN_CH4", "LOG_KEQ_1",
                           "True MOLE_RATE", "True CH4", "C3H8 Fraction"})
    EXPECT_NE(r.eqn(name), 0) << name;
  EXPECT_NE(r.var("Liquid1 Fraction"), 0);
  EXPECT_NE(r.var("C3H8 Moles"), 0);
}

// ---- the submodels ---------------------------------------------------------------------

TEST_F(ChemFlash, SubmodelOrderAndTheLastComponentWord) {
  ASSERT_TRUE(kesthost::chemistry_add(25, make({1, 3, 1, 4}, 1, 0, 1)));
  struct Row {
    int64_t phase;
    std::vector<std::string> calls;
  };
  const Row rows[] = {
      {0, {"SARQ_FUGAS_E", "SARQ_FUGAS_E", "SARQ_ACTAS_E"}},
      {-2, {"SARQ_FUGAS_E", "SARQ_ACTAS_E", "SARQ_FUGAS_E", "SARQ_ACTAS_E"}},
      {-1, {"SARQ_ACTAS_E"}},
      {1, {}},
      {3, {"SARQ_FUGAS", "SARQ_FUGAS_E", "SARQ_ACTAS_E", "SARQ_FUGAS_E", "SARQ_ACTAS_E"}}};
  for (int64_t opt4 : {0, 3})
    for (const Row& row : rows) {
      SCOPED_TRACE(::testing::Message() << "phase " << row.phase << " opt4 " << opt4);
      kesthost::submodel_log_clear();
      FlashConfig c = config(25, row.phase, 4);
      c.options[3] = opt4;
      c.thermo.assign(100, 0);
      c.thermo[12] = 2;
      c.thermo[13] = 3;  // last = 3, not N
      std::vector<int64_t> after;
      c.thermo_after = &after;
      const FlashResult r = run_flash(c);
      ASSERT_TRUE(r.check_ok) << r.messages;
      const auto log = kesthost::submodel_log();
      std::vector<std::string> names;
      for (const auto& call : log) names.push_back(call.routine);
      EXPECT_EQ(names, row.calls);
      for (const auto& call : log) {
        // Word 14 reads N only inside the three-phase flash's liquid fugacities.
        const bool widened = row.phase == 3 && call.routine == "SARQ_FUGAS_E";
        EXPECT_EQ(call.thermo14, widened ? 4 : 3) << call.routine;
        EXPECT_EQ(call.neqn_out - call.neqn_in, 4) << call.routine;
        EXPECT_EQ(call.args[0], opt4) << call.routine;
      }
      EXPECT_EQ(after[13], 3);  // the entry value again
      // The names written ahead are the submodel's equations.
      if (row.phase == 0) {
        EXPECT_EQ(r.eqn_names[log[0].neqn_in + 1], "VAPOUT CH4          fug");
        EXPECT_EQ(r.eqn_names[log[2].neqn_in + 4], "LIQOUT NC4 log act");
        EXPECT_EQ(log[0].args[4], 1);
        EXPECT_EQ(log[1].args[4], -1);
      }
    }
}

// ---- class codes, keys and ranges (liquid-liquid and three-phase) ---------------------

TEST_F(ChemFlash, ClassCodesKeysAndRangeShapeTheDistributionEquations) {
  // Components: 1 class 1, 2 class -1, 3 class 2 (no terms), 4 class 3.
  ASSERT_TRUE(kesthost::chemistry_add(26, make({1, -1, 2, 3}, 0, 0, 0)));
  struct Row {
    int64_t phase, key, opt4, first, last;
    int64_t comp;        // the component looked at
    size_t first_liquid;  // non-zeroes of its equation in the first phase
  };
  const Row rows[] = {
      {-2, 2, 0, -1, -1, 2, 1},   // empty range: above last, d term only
      {-2, 2, 3, -1, -1, 2, 6},   // option 4 = 3: inside; class -1 and the key
      {-2, -2, 3, -1, -1, 2, 6},  // a key of -2 is component 2
      {-2, 0, 3, -1, -1, 2, 4},   // key 0 matches nothing
      {-2, 0, 3, -1, -1, 3, 1},   // class 2: the composition only
      {-2, 0, 3, -1, -1, 4, 4},   // class 3: log activities in the first liquid
      {-2, 0, 0, 3, 2, 3, 1},     // crossed bounds: below f, d term
      {3, 1, 3, -1, -1, 1, 5},    // vapour: class 1 and the key's liquid-1 fraction
      {3, 0, 3, -1, -1, 4, 1},    // class 3 gets no vapour terms
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "phase " << row.phase << " key " << row.key << " opt4 "
                                      << row.opt4 << " comp " << row.comp);
    FlashConfig c = config(26, row.phase, 4);
    c.options[32] = row.key;
    c.options[3] = row.opt4;
    c.thermo.assign(100, 0);
    c.thermo[12] = row.first;
    c.thermo[13] = row.last;
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    const std::string abbr[] = {"", "CH4", "C2H6", "C3H8", "NC4"};
    // The first phase is named from the vapour buffer (the outlet name here).
    EXPECT_EQ(r.nz_of(r.eqn("VAPOUT " + abbr[row.comp])).size(), row.first_liquid);
  }
}

// ---- the liquid-only and three-phase formulations' own cases ------------------------------

TEST_F(ChemFlash, LiquidOnlyFlowBasesLogGroupsAndLoneClassFour) {
  // Component 2 is of class 4 but no salt's: feed and generation only.
  Chemistry chem;
  chem.classes = {1, 4, 4};
  chem.salt = {{3, {0.0, 0.0, 1.0}}};
  ASSERT_TRUE(kesthost::chemistry_add(40, chem));
  struct Row {
    int64_t mass, opt35;
    bool mass_rate, logs;
  };
  for (const Row& row : {Row{2, 0, false, false}, Row{1, 2, true, true}, Row{1, 1, true, false}}) {
    SCOPED_TRACE(::testing::Message() << "mass " << row.mass << " opt35 " << row.opt35);
    FlashConfig c = config(40, -1, 3);
    c.mass_flag = row.mass;
    c.options[34] = row.opt35;
    const FlashResult r = run_flash(c);
    ASSERT_TRUE(r.check_ok) << r.messages;
    EXPECT_EQ(r.eqn("LIQOUT MASS_RATE") != 0, row.mass_rate);
    EXPECT_EQ(r.eqn("FL True MASS_RATE") != 0, row.mass_rate);
    EXPECT_EQ(r.eqn("LIQOUT log CH4") != 0, row.logs);
    EXPECT_EQ(r.var("LIQOUT log CH4") != 0, row.logs);
    EXPECT_EQ(r.vars_of(r.eqn("LIQOUT C2H6")),
              (std::vector<int64_t>{r.feed_moles, r.feed_moles + 6, r.layout[44] + 1}));
    EXPECT_TRUE(contains(r.vars_of(r.eqn("LIQOUT C3H8")), r.layout[39]));
  }
}

TEST_F(ChemFlash, ThreePhaseWithoutTheExtendedForm) {
  ASSERT_TRUE(kesthost::chemistry_add(41, make({1, 3, 5, 4}, 0, 0, 1)));
  FlashConfig c = config(41, 3, 4);
  c.options[3] = 3;
  const FlashResult r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  const auto& L = r.layout;
  EXPECT_EQ(L[9], 0);
  EXPECT_EQ(L[10], 0);
  EXPECT_EQ(r.var("FL Vap Slack"), 0);
  EXPECT_EQ(r.eqn("FL Liq1 Slack"), 0);
  EXPECT_EQ(r.vars_of(r.eqn("FL VL1 Equilibrium")),
            (std::vector<int64_t>{L[31], L[20], L[5], L[6]}));
  EXPECT_EQ(r.vars_of(r.eqn("FL VL2 Equilibrium")),
            (std::vector<int64_t>{L[53], L[20], L[11], L[5]}));
  EXPECT_EQ(r.vars_of(r.eqn("FL Extended vapor fraction")),
            (std::vector<int64_t>{L[4], L[5], L[11], L[6]}));
  EXPECT_EQ(r.vars_of(r.eqn("FL Sum of fractions")), (std::vector<int64_t>{L[5], L[6], L[7]}));
  EXPECT_EQ(r.init[L[11]], 0.001);
  // Class 3: no vapour terms; class 5: the raw composition in the first
  // liquid, its own composition in the second.
  EXPECT_EQ(r.vars_of(r.eqn("VAPOUT C2H6")), std::vector<int64_t>{L[19] + 1});
  EXPECT_EQ(r.vars_of(r.eqn("LIQOUT C3H8")), std::vector<int64_t>{L[33] + 2});
  EXPECT_EQ(r.vars_of(r.eqn("WATOUT C3H8")), std::vector<int64_t>{L[52] + 2});
}

// ---- the vapour-only formulation ------------------------------------------------------

TEST_F(ChemFlash, VapourOnlyMatchesSaltsToClassFourByOrder) {
  // Two class-4 components but one salt (of component 4): the first class-4
  // component takes the salt; the second gets nothing (not a position past
  // the salts).
  Chemistry chem;
  chem.classes = {1, 4, 1, 4};
  chem.salt = {{4, {0.0, 0.0, 0.0, 1.0}}};
  ASSERT_TRUE(kesthost::chemistry_add(27, chem));
  FlashConfig c = config(27, 1, 4);
  c.mass_flag = 2;  // no MASS_RATE for the vapour-only form
  const FlashResult r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  const auto& L = r.layout;
  EXPECT_EQ(r.vars_of(r.eqn("VAPOUT C2H6")).back(), L[39]);
  EXPECT_EQ(r.vars_of(r.eqn("VAPOUT NC4")).size(), 2u);
  EXPECT_EQ(r.eqn("VAPOUT MASS_RATE"), 0);
  EXPECT_EQ(r.var_names[L[37]], "FL NC4 Fraction");
  for (const char* name : {"FL NC4 Vapor Composition", "FL NC4 Fraction", "FL NC4 Enthalpy",
                           "FL NC4 Molar Volume"})
    EXPECT_NE(r.eqn(name), 0) << name;
  EXPECT_EQ(r.vars_of(r.eqn("FL NC4 Vapor Composition")), std::vector<int64_t>{L[19] + 3});
  // nS = 0: no salt item anywhere.
  Chemistry none;
  none.classes = {1, 4, 1, 4};
  ASSERT_TRUE(kesthost::chemistry_add(28, none));
  const FlashResult r0 = run_flash(config(28, 1, 4));
  ASSERT_TRUE(r0.check_ok) << r0.messages;
  EXPECT_EQ(r0.vars_of(r0.eqn("VAPOUT MOLE_RATE")).size(), 2u);
  EXPECT_EQ(r0.eqn("FL NC4 Fraction"), 0);
}

// ---- what later flashes see ------------------------------------------------------------

TEST_F(ChemFlash, PlainFlashAfterAChemistryFlashHasNoSaltTerms) {
  ASSERT_TRUE(kesthost::chemistry_add(29, make({1, 3, 4}, 0, 0, 2)));
  FlashConfig c = config(29, 0, 3);
  c.sol_outlet = -1;
  const FlashResult chem = run_flash(c);
  ASSERT_TRUE(chem.check_ok) << chem.messages;
  const auto salts = chem.vars_of(chem.eqn("LIQOUT MOLE_RATE"));
  EXPECT_TRUE(contains(salts, chem.layout[39]));
  c.chem_flag = 0;
  const FlashResult plain = run_flash(c);
  ASSERT_TRUE(plain.check_ok) << plain.messages;
  EXPECT_EQ(plain.vars_of(plain.eqn("LIQOUT MOLE_RATE")).size(), 2u);
  EXPECT_EQ(CHEMISTRY_IDX[5], 0);
}

// ---- the host's chemistries ---------------------------------------------------------------

TEST_F(ChemFlash, InquiryFillsTheTableFromTheRegisteredChemistry) {
  Chemistry chem = make({1, 3, 4}, 1, 2, 1);
  chem.salt[0].key = 2;
  ASSERT_TRUE(kesthost::chemistry_add(30, chem));
  const int64_t n = 3, id = 30;
  SARQ_INQ_CHEMISTRY(id, &n);
  EXPECT_EQ(CHEMISTRY_IDX[1], 4);
  EXPECT_EQ(CHEMISTRY_IDX[2], 1);
  EXPECT_EQ(CHEMISTRY_IDX[3], 2);
  EXPECT_EQ(CHEMISTRY_IDX[4], 1);
  EXPECT_EQ(CHEMISTRY_IDX[5], 1);
  EXPECT_EQ(ib0[CHEMISTRY_IDX[6] + 2], 4);        // class of component 3
  EXPECT_EQ(ib0[CHEMISTRY_IDX[7]], 2);            // the salt's component
  EXPECT_EQ(ib0[CHEMISTRY_IDX[11] + 3], 2);       // key of reaction 4
  EXPECT_EQ(b0[CHEMISTRY_IDX[15] + 3 * 3 + 0], chem.salt[0].coef[0]);
  const int64_t offsets[] = {CHEMISTRY_IDX[6], CHEMISTRY_IDX[7], CHEMISTRY_IDX[11],
                             CHEMISTRY_IDX[15]};
  SARQ_INQ_CHEMISTRY(id, &n);  // kept, not allocated again
  EXPECT_EQ(CHEMISTRY_IDX[6], offsets[0]);
  EXPECT_EQ(CHEMISTRY_IDX[15], offsets[3]);
  // An empty chemistry still hands out offsets.
  ASSERT_TRUE(kesthost::chemistry_add(31, Chemistry{{1, 1, 1}, {}, {}, {}}));
  const int64_t empty = 31;
  SARQ_INQ_CHEMISTRY(empty, &n);
  EXPECT_EQ(CHEMISTRY_IDX[1], 0);
  for (int k : {6, 7, 11, 15}) EXPECT_NE(CHEMISTRY_IDX[k], 0) << k;
  // Unknown id, or another component count: 0 and an assertion line.
  for (int64_t bad_id : {int64_t{99}, id}) {
    const int64_t other_n = bad_id == id ? 4 : 3;
    kesthost::history_clear();
    SARQ_INQ_CHEMISTRY(bad_id, &other_n);
    EXPECT_TRUE(std::all_of(std::begin(CHEMISTRY_IDX), std::end(CHEMISTRY_IDX),
                            [](int64_t w) { return w == 0; }));
    EXPECT_NE(history().find("Assertion '"), std::string::npos);
  }
  // Registration refuses keys outside 1..N, rows of another length, the
  // built-in's id and over 999 reactions.
  Chemistry bad = chem;
  bad.salt[0].key = 4;
  EXPECT_FALSE(kesthost::chemistry_add(32, bad));
  bad = chem;
  bad.dissociation[0].key = 0;
  EXPECT_FALSE(kesthost::chemistry_add(32, bad));
  bad = chem;
  bad.equilibrium[0].coef.pop_back();
  EXPECT_FALSE(kesthost::chemistry_add(32, bad));
  EXPECT_FALSE(kesthost::chemistry_add(kesthost::chemistry_builtin(), chem));
  bad = chem;
  bad.equilibrium.assign(997, chem.equilibrium[0]);
  EXPECT_FALSE(kesthost::chemistry_add(32, bad));  // 997 + 2 + 1 = 1000
  bad.equilibrium.pop_back();
  EXPECT_TRUE(kesthost::chemistry_add(32, bad));   // 999
  // A failed allocation keeps nothing.
  kesthost::store_fail_nth(2);
  EXPECT_FALSE(kesthost::chemistry_add(33, chem));
  EXPECT_EQ(kesthost::chemistry_find(33, 3), nullptr);
}

}  // namespace
}  // namespace kest::test

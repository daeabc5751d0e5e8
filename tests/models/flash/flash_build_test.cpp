#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "flash_fixture.h"
#include "host/wikest.h"
#include "models/flash/flash.h"

namespace kest::test {
namespace {

using kest::flash::Variant;

// Every flash of the matrix builds exactly what the host sized, leaves nvar
// where the layout ended, names every laid-out variable, keeps its non-zeroes
// inside the block and hands out one port per phase stream.
class FlashMatrix : public FlashTest {};

TEST_F(FlashMatrix, CountsLayoutNamesAndPortsAgreeWithTheHost) {
  const int64_t cls3 = three_substreams();
  int runs = 0;
  for (int64_t phase : {1, -1, 0, -2, 3, 2})
    for (int64_t water : {0, 1})
      for (int bases : {0, 1, 2})
        for (bool three : {false, true})
          for (int64_t ent : {-1, 0, 1, 2})
            for (auto outlets : {kesthost::FlashOutlets::On, kesthost::FlashOutlets::Off})
              for (int64_t port_count : {-1, 0})
                for (int64_t outlet_ports : {0, 1}) {
                  FlashConfig c;
                  c.phase = phase;
                  c.ncomp = three ? std::vector<int64_t>{3, 0, 2} : std::vector<int64_t>{3};
                  c.strm_class = three ? cls3 : 0;
                  c.water_comp = water;
                  c.mass_flag = bases >= 1;
                  c.vol_flag = bases == 2;
                  c.ent_liq_vap = c.ent_wat_vap = c.ent_vap_liq = c.ent_wat_liq = ent;
                  c.ent_sol_vap = ent > 0 ? 1 : 0;
                  c.port_count = port_count;
                  c.outlet_ports = outlet_ports;
                  kesthost::flash_outlets(outlets);
                  kesthost::nz_overflow_reset();
                  const FlashResult r = run_flash(c);
                  std::ostringstream where;
                  where << "phase " << phase << " W " << water << " B " << bases << " nsub "
                        << c.ncomp.size() << " ent " << ent << " outlets "
                        << (outlets == kesthost::FlashOutlets::On) << " ports " << port_count
                        << "/" << outlet_ports;
                  SCOPED_TRACE(where.str());
                  ++runs;
                  ASSERT_TRUE(r.check_ok) << r.messages;
                  EXPECT_EQ(r.nvar, r.sized_vars);
                  EXPECT_EQ(r.neqn, r.sized_eqns);
                  EXPECT_EQ(r.nnz, r.sized_nz);
                  EXPECT_EQ(r.messages.find("ERROR"), std::string::npos);
                  EXPECT_EQ(kesthost::nz_overflow_count(), 0);
                  // Every laid-out variable is named. Parameters: the entrainment
                  // fractions; all else calculated.
                  std::set<int64_t> parameters;
                  if (ent > 0) {
                    const int64_t per_kind = ent == 1 ? 1 : static_cast<int64_t>(c.ncomp.size());
                    for (int word : {82, 83, 84, 85})
                      for (int64_t i = 0; i < per_kind; ++i) parameters.insert(r.layout[word] + i);
                    parameters.insert(r.layout[87]);
                  }
                  for (int64_t v = r.own_vars + 1; v <= r.nvar; ++v) {
                    EXPECT_EQ(r.spec[v], parameters.count(v) ? 'N' : 'B') << "variable " << v;
                    EXPECT_FALSE(r.var_names[v].empty()) << "variable " << v;
                  }
                  for (const NonZero& z : r.nz) {
                    EXPECT_GE(z.var, 1);
                    EXPECT_LE(z.var, r.nvar);
                    EXPECT_GE(z.eqn, 1);
                    EXPECT_LE(z.eqn, r.neqn);
                  }
                  // Ports: one code per phase stream that keeps its own phase,
                  // never on MASS or VOLUME.
                  const bool w = water > 0;
                  const int64_t expected_ports =
                      port_count < 0 ? 0
                                     : (SARQ_ISVAPOR(phase) && ent >= 0) +
                                           (SARQ_ISLIQUID(phase) && ent >= 0) +
                                           ((w || phase == 3) && ent >= 0);
                  EXPECT_EQ(r.port_count, port_count + expected_ports);
                  std::set<int64_t> codes;
                  for (int64_t v = 1; v <= r.nvar; ++v) {
                    if (r.ports[v] == 0) continue;
                    codes.insert(r.ports[v]);
                    EXPECT_NE(r.types[v], 10) << "variable " << v;
                    EXPECT_NE(r.types[v], 12) << "variable " << v;
                  }
                  EXPECT_EQ(static_cast<int64_t>(codes.size()), expected_ports);
                  for (int64_t k : codes)
                    EXPECT_TRUE(outlet_ports ? (k <= -101 && k >= -103) : (k >= 1 && k <= 3)) << k;
                }
  EXPECT_EQ(runs, 6 * 2 * 3 * 2 * 4 * 2 * 2 * 2);
}

// The formulation each option set selects; the layout has a first-phase
// fraction exactly for the closed selection and the chemistry ones with a
// phase split, a selection without a formulation
// builds quietly, and one not built yet says so and fails the create.
TEST_F(FlashMatrix, SelectionAgreesWithTheLayoutAndReportsMissingFormulations) {
  for (int64_t chem : {0, 1})
    for (int64_t opt32 : {0, 1})
      for (int64_t opt30 : {0, 1})
        for (int64_t phase : {1, -1, 0, -2, 3, 2})
          for (int64_t water : {-1, 0, 1}) {
            const Variant v = kest::flash::select_variant(chem, opt32, opt30, phase, water);
            FlashConfig c;
            c.chem_flag = chem;
            c.options[31] = opt32;
            c.options[29] = opt30;
            c.phase = phase;
            c.water_comp = water;
            kesthost::history_clear();
            const FlashResult r = run_flash(c);
            SCOPED_TRACE(::testing::Message() << "chem " << chem << " opt32 " << opt32 << " opt30 "
                                              << opt30 << " phase " << phase << " W " << water);
            const bool chemistry = v == Variant::ChemLiquid || v == Variant::ChemVapour ||
                                   v == Variant::ChemVapLiq || v == Variant::ChemLiqLiq ||
                                   v == Variant::ChemThreePhase;
            // The closed, vapour-liquid and three-phase formulations, the
            // chemistry ones with a phase split and the extended ones but the
            // liquid have a word-5 fraction.
            EXPECT_EQ(r.layout[5] != 0, v == Variant::Closed || v == Variant::StdVapLiq ||
                                            v == Variant::StdThreePhase ||
                                            v == Variant::ChemVapLiq || v == Variant::ChemLiqLiq ||
                                            v == Variant::ChemThreePhase ||
                                            v == Variant::ExtVapLiq ||
                                            v == Variant::ExtVapLiqWater ||
                                            v == Variant::ExtThreePhase);
            const bool built = v == Variant::Closed || v == Variant::StdVapLiq ||
                               v == Variant::StdLiquidWater || v == Variant::StdThreePhase ||
                               v == Variant::ExtVapLiq || v == Variant::ExtLiquidWater ||
                               v == Variant::ExtVapLiqWater || v == Variant::ExtThreePhase ||
                               chemistry;
            const bool missing = !built && v != Variant::None;
            EXPECT_EQ(r.history.find("!! nuv_flash_build:\n   flash variant not available for "
                                     "these options\n") != std::string::npos,
                      missing)
                << r.history;
            EXPECT_EQ(r.check_ok, !missing);
            EXPECT_EQ(r.errors, missing ? 1 : 0);
            if (!missing) {
              EXPECT_EQ(r.nnz, r.sized_nz);
            }
          }
  using kest::flash::select_variant;
  EXPECT_EQ(select_variant(1, 0, 0, 3, 0), Variant::ChemThreePhase);
  EXPECT_EQ(select_variant(1, 1, 1, 1, 0), Variant::ChemVapour);
  EXPECT_EQ(select_variant(1, 0, 0, 0, 0), Variant::ChemVapLiq);
  EXPECT_EQ(select_variant(1, 0, 0, -1, 1), Variant::ChemLiquid);
  EXPECT_EQ(select_variant(1, 0, 0, -2, 0), Variant::ChemLiqLiq);
  EXPECT_EQ(select_variant(1, 0, 0, 2, 0), Variant::None);
  EXPECT_EQ(select_variant(0, 1, 1, -1, 1), Variant::ExtLiquidWater);
  EXPECT_EQ(select_variant(0, 1, 0, -2, 1), Variant::ExtVapLiq);
  EXPECT_EQ(select_variant(0, 1, 0, 0, 0), Variant::ExtVapLiq);
  EXPECT_EQ(select_variant(0, 1, 0, 3, 0), Variant::ExtThreePhase);
  EXPECT_EQ(select_variant(0, 1, 0, 0, 1), Variant::ExtVapLiqWater);
  EXPECT_EQ(select_variant(0, 1, 0, 1, 1), Variant::ExtVapLiqWater);
  EXPECT_EQ(select_variant(0, 1, 0, 1, 0), Variant::None);
  EXPECT_EQ(select_variant(0, 1, 0, -1, 0), Variant::None);
  EXPECT_EQ(select_variant(0, 1, 0, 0, -1), Variant::None);
  EXPECT_EQ(select_variant(0, 0, 1, -1, 1), Variant::StdLiquidWater);
  EXPECT_EQ(select_variant(0, 0, 1, 3, 1), Variant::StdThreePhase);
  EXPECT_EQ(select_variant(0, 0, 1, -1, 0), Variant::StdVapLiq);
  EXPECT_EQ(select_variant(0, 0, 0, 2, 0), Variant::Closed);
}

// Every variable the host lays out gets a name, whichever formulation runs:
// also the phase slots a formulation has no part for (the second liquid of a
// closed three-phase flash, the free water of a liquid-liquid or chemistry
// flash, the phase of an extended flash without a formulation), whose first
// block is named like their further substreams; the counts stay the host's.
class FlashSlotNames : public FlashTest {
 protected:
  void SetUp() override {
    kesthost::chemistry_builtin();
    FlashTest::SetUp();
  }
};

TEST_F(FlashSlotNames, EveryFormulationLeavesNoVariableUnnamed) {
  const int64_t cls3 = three_substreams();
  int runs = 0;
  for (int64_t chem : {0, 1})
    for (int64_t opt32 : {0, 1})
      for (int64_t opt30 : {0, 1})
        for (int64_t phase : {1, -1, 0, -2, 3, 2})
          for (int64_t water : {0, 2})
            for (int bases : {0, 1, 2})
              for (bool three : {false, true}) {
                if (chem == 1 && opt30 == 1) continue;  // chemistry ignores option 30
                FlashConfig c;
                c.chem_flag = chem;
                c.chem_id = chem == 1 ? kesthost::chemistry_builtin() : 0;
                c.true_inlet = chem == 1;
                c.options[31] = opt32;
                c.options[29] = opt30;
                c.phase = phase;
                c.water_comp = water;
                c.mass_flag = bases >= 1;
                c.vol_flag = bases == 2;
                c.ncomp = three ? std::vector<int64_t>{3, 0, 2} : std::vector<int64_t>{3};
                c.strm_class = three ? cls3 : 0;
                c.port_count = 0;
                const FlashResult r = run_flash(c);
                SCOPED_TRACE(::testing::Message()
                             << "chem " << chem << " opt32 " << opt32 << " opt30 " << opt30
                             << " phase " << phase << " W " << water << " B " << bases
                             << " nsub " << c.ncomp.size());
                ++runs;
                ASSERT_TRUE(r.check_ok) << r.messages << r.history;
                EXPECT_EQ(r.nvar, r.sized_vars);
                EXPECT_EQ(r.neqn, r.sized_eqns);
                EXPECT_EQ(r.nnz, r.sized_nz);
                std::ostringstream unnamed;
                for (int64_t v = r.own_vars + 1; v <= r.nvar; ++v)
                  if (r.var_names[v].empty()) unnamed << v << " ";
                EXPECT_EQ(unnamed.str(), "");
              }
  EXPECT_EQ(runs, 3 * 2 * 6 * 2 * 3 * 2);
}

// After a formulation the frame still names the further substreams, the
// fractions and the outlets, for the extended and the closed form alike.
TEST_F(FlashMatrix, LaterStepsFollowEveryFormulation) {
  FlashConfig c;
  c.ncomp = {3, 2};
  c.strm_class = 2;
  c.ent_liq_vap = 1;
  for (int64_t extended : {1, 0}) {
    SCOPED_TRACE(extended);
    c.options[31] = extended;
    const FlashResult r = run_flash(c);
    EXPECT_TRUE(r.check_ok) << r.messages;
    EXPECT_EQ(r.errors, 0);
    EXPECT_NE(r.var("VAP_CISOLID_MOLES"), 0);
    EXPECT_NE(r.var("FL Liq Entrain in Vap"), 0);
    EXPECT_NE(r.var("VAPOUT_MOLES"), 0);
    EXPECT_NE(r.eqn("VAPOUT MOLE_RATE"), 0);
    EXPECT_EQ(r.var("FL Vap Slack") != 0, extended == 1);
  }
}

// Ports: none for a negative counter; codes k or -(100 + k) from the
// counter; a phase sent whole to the other outlet gets none and its phase
// name.
TEST_F(FlashMatrix, PortCodesFollowTheCounterAndTheOutletSwitch) {
  struct Case {
    int64_t port_count, outlet_ports, ent_vap_liq;
    int64_t vap_code, liq_code, end;
  };
  const Case cases[] = {{-1, 0, 0, 0, 0, -1}, {-1, 1, 0, 0, 0, -1}, {0, 0, 0, 1, 2, 2},
                        {0, 1, 0, -101, -102, 2}, {4, 0, 0, 5, 6, 6}, {0, 0, -1, 0, 1, 1}};
  for (const Case& k : cases) {
    FlashConfig c;
    c.port_count = k.port_count;
    c.outlet_ports = k.outlet_ports;
    c.ent_vap_liq = k.ent_vap_liq;
    kesthost::flash_outlets(kesthost::FlashOutlets::Off);
    const FlashResult r = run_flash(c);
    SCOPED_TRACE(::testing::Message() << k.port_count << "/" << k.outlet_ports << "/" << k.ent_vap_liq);
    ASSERT_TRUE(r.check_ok) << r.messages;
    EXPECT_EQ(r.port_count, k.end);
    const std::string vap = k.ent_vap_liq < 0 ? "VAP" : "VAPOUT";
    for (const char* q : {"_MOLES", "_TEMP", "_PRES", "_ENTH", "_MVOL", "_CH4", "_C3H8"}) {
      EXPECT_EQ(r.ports[r.var(vap + q)], k.vap_code) << q;
      EXPECT_EQ(r.ports[r.var(std::string("LIQOUT") + q)], k.liq_code) << q;
    }
    EXPECT_EQ(r.ports[r.var(vap + "_SUM")], 0);
    EXPECT_EQ(r.ports[r.var(vap + "_CH4_FUG")], 0);
  }
}

// Three substreams, the middle one absent, MASS and VOLUME: the outlet's port
// runs over MOLES..components of substreams 1 and 3 and skips the flow bases.
TEST_F(FlashMatrix, PortsSkipAbsentSubstreamsAndFlowBases) {
  FlashConfig c;
  c.strm_class = three_substreams();
  c.ncomp = {3, 0, 2};
  c.mass_flag = c.vol_flag = 1;
  c.port_count = 0;
  c.outlet_ports = 1;
  kesthost::flash_outlets(kesthost::FlashOutlets::On);
  const FlashResult r = run_flash(c);
  ASSERT_TRUE(r.check_ok) << r.messages;
  const int64_t first = r.layout[60];
  // Substream 1: MOLES..3 components (8), then MASS and VOLUME of substream 3.
  for (int64_t v = first; v < first + 8; ++v) EXPECT_EQ(r.ports[v], -101) << v;
  EXPECT_EQ(r.var_names[first + 8], "VAPOUT_CISOLID_MASS");
  EXPECT_EQ(r.ports[first + 8], 0);
  EXPECT_EQ(r.ports[first + 9], 0);
  for (int64_t v = first + 10; v < first + 17; ++v) EXPECT_EQ(r.ports[v], -101) << v;
  EXPECT_EQ(r.var_names[first + 16], "VAPOUT_CISOLID_C2H6");
  EXPECT_EQ(r.ports[r.layout[58]], 0);
  EXPECT_EQ(r.ports[r.layout[59]], 0);
  // The phase slot keeps no code when the outlet carries it.
  EXPECT_EQ(r.ports[r.layout[14]], 0);
}

// The layout is a function of its arguments: the same call gives the same
// 100 words and the same advance.
TEST_F(FlashMatrix, LayoutIsPure) {
  const int64_t ncomp[] = {3, 0, 2};
  int64_t options[100] = {};
  options[6] = 1;
  const int64_t cls = three_substreams();
  int64_t first[101], nvar1 = 7, nvar2 = 7;
  SARQ_FLASHENT_IDX(nvar1, 3, cls, ncomp, 0, 1, 0, 0, options, 1, 1, 2, 1, 1, 2, -1, 1);
  std::copy(std::begin(FLASHENT_IDX), std::end(FLASHENT_IDX), first);
  SARQ_FLASHENT_IDX(nvar2, 3, cls, ncomp, 0, 1, 0, 0, options, 1, 1, 2, 1, 1, 2, -1, 1);
  EXPECT_EQ(nvar1, nvar2);
  EXPECT_GT(nvar1, 7);
  EXPECT_TRUE(std::equal(std::begin(FLASHENT_IDX), std::end(FLASHENT_IDX), first));
}

// A sizing that is off gives the listing and the mismatch box and fails the
// create; with the block sized too small nothing is written past its arrays
// (the store's guard zone is checked at the end of every test).
TEST_F(FlashMatrix, WrongCountsGiveTheListingAndTheBoxWithoutWritingPastTheArrays) {
  struct Case {
    int64_t vars, eqns, nz;
  };
  for (const Case& k : {Case{0, 0, 1}, Case{0, 0, -5}, Case{-6, -4, -9}}) {
    FlashConfig c;
    c.ncomp = {3, 2};
    c.strm_class = 2;
    c.mass_flag = 1;
    c.ent_liq_vap = 2;
    c.extra_vars = k.vars;
    c.extra_eqns = k.eqns;
    c.extra_nz = k.nz;
    const FlashResult r = run_flash(c);
    SCOPED_TRACE(::testing::Message() << k.vars << "/" << k.eqns << "/" << k.nz);
    EXPECT_FALSE(r.check_ok);
    EXPECT_EQ(r.errors, 1);
    EXPECT_NE(r.messages.find("Sparsity generated does not match the calculated"), std::string::npos)
        << r.messages;
    EXPECT_NE(r.messages.find("Nonzeros  ="), std::string::npos);
    EXPECT_NE(r.messages.find("VAPOUT MOLE_RATE"), std::string::npos) << "the listing";
  }
}

}  // namespace
}  // namespace kest::test

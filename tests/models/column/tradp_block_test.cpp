// Tray pressure-drop structure, creation, evaluation entry and destroy.
#include <algorithm>
#include <string>
#include <vector>

#include "host/nuvmalloc.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/column/tradp_fixture.h"
#include "models/common/common.h"
#include "support/allocation_sweep.h"
#include "support/mixer_block.h"

namespace kesttest {
namespace {

namespace rec = kest::rec;
using kest::tradp::Layout;

// The builder over arrays of its own, sized by the host's sizing.
struct Built : BuiltArrays {
  Built(int64_t n, int64_t type, int64_t dcalc, int64_t gcalc, const int64_t* ids) {
    SARQ_TRADPNMZ(n, type, dcalc, gcalc, nvar, neqn, nnz);
    size(n);
    const int64_t u = 0, std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
    int64_t options[100] = {};
    nuv_tradp_build("", "", "", names.data(), n, ids, dcalc, gcalc, type, u, u, u, u, u, u, u, u,
                    u, u, u, u, u, u, u, u, u, u, options, nvar, neqn, nnz, init.data(),
                    lower.data(), upper.data(), aux.data(), nz_vars.data(), nz_eqns.data(),
                    var_names.data(), eqn_names.data(), cls.data(), spec.data(), ports.data(),
                    quals.data(), types.data(), std_unit, err_unit, errors, 48, 32, 80, 32, 1, 1,
                    1, 1, 1);
  }
  // Searches the equation names from 1 up to neqn and returns the 1-based number of the first
  // match, or 0 when no equation has that name. Callers that need the equation check against 0
  // first.
  int64_t eqn_no(const std::string& name) const {
    for (int64_t e = 1; e <= neqn; ++e)
      if (eqn(e) == name) return e;
    return 0;
  }
};

// Runs 3 component counts × 4 tray types × 2 gradient flags × 2 downcomer flags, 48 builds in all.
// Each build must match the host's sizing without errors, messages or non-zero overflow.
TEST_F(TradpTest, SizingAndBuilderAgree) {
  const int64_t ids[3] = {1, 2, 3};
  for (int64_t n : {0, 1, 3})
    for (int64_t type = 0; type <= 3; ++type)
      for (int64_t g : {0, 1})
        for (int64_t d : {0, 1}) {
          SCOPED_TRACE(testing::Message() << "n " << n << " type " << type << " g " << g
                                          << " d " << d);
          // The overflow counter is reset for each combination, so a count belongs only to this
          // build.
          kesthost::nz_overflow_reset();
          const Built b(n, type, d, g, ids);
          EXPECT_EQ(b.errors, 0);
          EXPECT_EQ(err(), "");
          EXPECT_EQ(kesthost::nz_overflow_count(), 0);
          // The builder's variable count must equal the one from the layout tables, not just the
          // host's sizing.
          const Layout l = kest::tradp::layout(n, type, d, g);
          EXPECT_EQ(l.nvar, b.nvar);
          // Every variable named, every non-zero inside the block.
          for (int64_t k = 1; k <= b.nvar; ++k) EXPECT_NE(b.var(k), "") << k;
          for (int64_t k = 1; k <= b.nnz; ++k) {
            EXPECT_GE(b.nz_vars[k - 1], 1);
            EXPECT_LE(b.nz_vars[k - 1], b.nvar);
            EXPECT_GE(b.nz_eqns[k - 1], 1);
            EXPECT_LE(b.nz_eqns[k - 1], b.neqn);
          }
          // The final non-zero belongs to the last equation, so the builder writes its entries all
          // the way to the final equation.
          EXPECT_EQ(b.nz_eqns[b.nnz - 1], b.neqn);
        }
}

// With two components, valve trays and both calculations on, there are 81 variables. That is a
// 28-variable head, the 36-variable tail, 5 gradient, 5 valve and 7 downcomer variables. Hence
// TOTAL_PRESSURE_DROP is variable 28 + 21 = 49.
TEST_F(TradpTest, LayoutNamesLettersAndPorts) {
  const int64_t ids[2] = {1, 2};
  const Built b(2, 1, 1, 1, ids);
  ASSERT_EQ(b.nvar, 81);
  ASSERT_EQ(b.neqn, 45);
  ASSERT_EQ(b.nnz, 170);
  EXPECT_EQ(b.var(1), "VAP_MOLES");
  EXPECT_EQ(b.var(6), "VAP_CH4");
  EXPECT_EQ(b.var(9), "LIQ_TEMP");
  EXPECT_EQ(b.var(24), "DP_LIQ_SURFACE_TENSION");
  EXPECT_EQ(b.var(49), "TOTAL_PRESSURE_DROP");
  // Index 48 is variable 49, TOTAL_PRESSURE_DROP, which carries port code 3. The first and last
  // stream variables carry 101 and 102, and the variable after them has no port.
  EXPECT_EQ(b.ports[48], 3);
  EXPECT_EQ(b.ports[0], 101);
  EXPECT_EQ(b.ports[13], 102);
  EXPECT_EQ(b.ports[14], 0);
  EXPECT_EQ(b.types[48], 75);
  EXPECT_EQ(b.var(35), "HOLE_AREA");
  // Parameters: both streams, the geometry, trays, aeration parameter, the
  // valve group and the first three downcomer variables.
  std::string letters(b.spec.begin(), b.spec.end());
  // Letters 28-39 are the tail's first twelve variables. Letter 47 is NUMBER_OF_TRAYS (28 + 20 -
  // 1) and letter 59 is AERATION_PARAMETER (28 + 32 - 1).
  EXPECT_EQ(letters.substr(0, 14), std::string(14, 'N'));
  EXPECT_EQ(letters.substr(28, 12), std::string(12, 'N'));
  EXPECT_EQ(letters[47], 'N');
  EXPECT_EQ(letters[59], 'N');
  EXPECT_EQ(letters.substr(64, 5), "BBBBB");  // the gradient group
  EXPECT_EQ(letters.substr(69, 5), std::string(5, 'N'));
  EXPECT_EQ(letters.substr(74, 7), "NNNBBBB");
  // There are 36 'N' letters: two streams of 7, twelve geometry items, the trays, the aeration
  // parameter, five valve variables and three downcomer variables.
  EXPECT_EQ(std::count(letters.begin(), letters.end(), 'N'), 14 + 12 + 1 + 1 + 5 + 3);
  // Equation names keep case and blanks.
  EXPECT_EQ(b.eqn(22), "GPM per Unit Weir Length");
  EXPECT_EQ(b.eqn(24), "Head Loss Per Tray");

  // Type 3 renames the two hole variables at the same positions, 35 and 36.
  const Built cap(2, 3, 0, 1, ids);
  EXPECT_EQ(cap.var(35), "RISER_AREA");
  EXPECT_EQ(cap.var(36), "RISER_DIAMETER");
  // With no components the head shrinks, so K3 ends the common equations at 28. The sieve
  // equations follow it. Variable 61 is the first sieve variable, after the 60 of head and tail,
  // because the gradient group is off.
  const Built sieve(0, 2, 0, 0, ids);
  EXPECT_EQ(sieve.eqn(28), "K3");
  EXPECT_EQ(sieve.eqn(29), "Discharge Coefficient");
  EXPECT_EQ(sieve.var(61), "DISCHARGE_COEFFICIENT");
}

// Whole lists for each tray type with and without the optional groups: the
// names, physical types, spec letters and port codes of every variable, and
// every equation name, against the layout tables.
TEST_F(TradpTest, WholeLayoutsOfEachTrayType) {
  // Builds the 36 variables that follow the head for a tray type. Each entry holds name, physical
  // type, spec letter and port code. Only type 3 swaps the hole area and diameter for riser ones.
  const auto tail = [](int64_t type) {
    const bool cap = type == 3;
    return std::vector<DpVar>{{"TRAY_TYPE", 44, 'N', 0},
                              {"TRAY_DIAMETER", 17, 'N', 0},
                              {"MEAN_FLOW_PATH", 17, 'N', 0},
                              {"WEIR_HEIGHT", 17, 'N', 0},
                              {"WEIR_LENGTH", 17, 'N', 0},
                              {"TRAY_THICKNESS", 17, 'N', 0},
                              {cap ? "RISER_AREA" : "HOLE_AREA", 1, 'N', 0},
                              {cap ? "RISER_DIAMETER" : "HOLE_DIAMETER", 17, 'N', 0},
                              {"HOLE_PATTERN", 44, 'N', 0},
                              {"PITCH", 17, 'N', 0},
                              {"ACTIVE_AREA", 1, 'N', 0},
                              {"NUMBER_OF_PASSES", 44, 'N', 0},
                              {"SUPERFICIAL_VELOCITY", 25, 'B', 0},
                              {"HOLE_SUPERFICIAL_VELOCITY", 25, 'B', 0},
                              {"F_FACTOR", 0, 'B', 0},
                              {"HOLE_F_FACTOR", 0, 'B', 0},
                              {"C_FACTOR", 25, 'B', 0},
                              {"GPM", 0, 'B', 0},
                              {"GPM_PER_UNIT_WEIR", 0, 'B', 0},
                              {"NUMBER_OF_TRAYS", 44, 'N', 0},
                              {"TOTAL_PRESSURE_DROP", 75, 'B', 3},
                              {"DP_PER_TRAY", 75, 'B', 0},
                              {"TRAY_HEAD", 33, 'B', 0},
                              {"DRY_TRAY_HEAD", 33, 'B', 0},
                              {"K1", 0, 'B', 0},
                              {"K2", 0, 'B', 0},
                              {"K3", 0, 'B', 0},
                              {"CLEAR_LIQUID_HEAD", 33, 'B', 0},
                              {"DYNAMIC_SEAL", 33, 'B', 0},
                              {"AERATION_FACTOR", 44, 'B', 0},
                              {"ADJ_AERATION_FACTOR", 44, 'B', 0},
                              {"AERATION_PARAMETER", 44, 'N', 0},
                              {"FROTH_HEIGHT", 17, 'B', 0},
                              {"FROTH_DENSITY", 44, 'B', 0},
                              {"LIQUID_HEIGHT_OVER_WEIR", 17, 'B', 0},
                              {"WEIR_CONSTRICTION_FACTOR", 44, 'B', 0}};
  };
  // The five gradient variables go in only when gcalc is 1. They come before the tray type's own
  // group.
  const std::vector<DpVar> gradient = {{"HYDRAULIC_GRADIENT", 0, 'B', 0},
                                       {"CORRECTED_HYDRAULIC_GRADIENT", 0, 'B', 0},
                                       {"HYDRAULIC_RADIUS", 0, 'B', 0},
                                       {"LIQUID_REYNOLDS_NUMBER", 44, 'B', 0},
                                       {"TRAY_FRICTION_FACTOR", 0, 'B', 0}};
  // The groups are indexed by tray type. Type 0 adds nothing, type 1 adds the valve group, type 2
  // the sieve group and type 3 the riser group.
  const std::vector<DpVar> groups[] = {
      {},
      {{"VALVE_MASS", 18, 'N', 0},
       {"VALVE_AREA", 1, 'N', 0},
       {"OPEN_VALVE_K2", 0, 'N', 0},
       {"PARTIALLY_OPEN_VALVE_K2", 0, 'N', 0},
       {"VALVE_K3", 0, 'N', 0}},
      {{"DISCHARGE_COEFFICIENT", 0, 'B', 0},
       {"HOLE_AREA_OVER_ACTIVE_AREA", 44, 'B', 0},
       {"SIEVE_HOLE_ASPECT_RATIO", 44, 'B', 0}},
      {{"SKIRT_CLEARANCE", 17, 'N', 0},
       {"SLOT_HEIGHT", 17, 'N', 0},
       {"ANNULAR_AREA", 1, 'N', 0},
       {"SLOT_AREA", 1, 'N', 0}}};
  // The downcomer variables come last and only when dcalc is 1. Their three 'N' variables have no
  // equation of their own, which is why there are seven variables but four downcomer equations.
  const std::vector<DpVar> downcomer = {{"DOWNCOMER_DEPTH", 17, 'N', 0},
                                        {"DOWNCOMER_ELEVATION", 17, 'N', 0},
                                        {"DOWNCOMER_AREA", 1, 'N', 0},
                                        {"DOWNCOMER_AERATION_FACTOR", 44, 'B', 0},
                                        {"DOWNCOMER_SEAL", 17, 'B', 0},
                                        {"DOWNCOMER_BACKUP", 17, 'B', 0},
                                        {"DOWNCOMER_HEAD_LOSS", 33, 'B', 0}};
  using V = std::vector<std::string>;
  // These 28 equations start every layout, for any tray type.
  const V eqn_head = {"DP Vapor Enthalpy", "DP Vapor Molar Volume", "DP Vapor Molecular Weight",
                      "DP Vapor Density", "DP Liquid Enthalpy", "DP Liquid Molar Volume",
                      "DP Liquid Molecular Weight", "DP Liquid Density", "DP Liquid Viscosity",
                      "DP Liquid Surface Tension", "Delta Vapor Enthalpy",
                      "Delta Vapor Molar Volume", "Delta Liquid Enthalpy",
                      "Delta Liquid Molar Volume", "Total Pressure Drop",
                      "Superficial Vapor Velocity", "Hole Superficial Vapor Velocity", "F Factor",
                      "Hole F Factor", "C Factor", "Liquid GPM", "GPM per Unit Weir Length",
                      "DP Per Tray", "Head Loss Per Tray", "Dry Tray Head Loss", "K1", "K2", "K3"};
  // These equations are present only for type 2. They sit between the common head and the eight
  // equations every layout has.
  const V eqn_sieve = {"Discharge Coefficient", "Hole to Active Area Ratio",
                       "Hole Aspect Ratio Calculation"};
  const V eqn_always = {"Clear Liquid Head Loss", "Dynamic Seal", "Aeration Factor",
                        "Adjusted Aeration Factor", "Froth Height", "Froth Density",
                        "Height of Liquid Over Weir", "Weir Constriction Factor"};
  const V eqn_gradient = {"Hydraulic Gradient", "Corrected Hydraulic Gradient",
                          "Hydraulic Radius", "Liquid Reynolds Number", "Friction Factor"};
  const V eqn_downcomer = {"Downcomer Aeration Factor", "Downcomer Seal", "Downcomer Backup",
                           "Downcomer Head Loss"};
  // The cases cover tray types 1 to 3, zero to three components and every combination of the two
  // flags.
  struct Case {
    std::vector<int64_t> ids;
    int64_t type, dcalc, gcalc;
  };
  const Case cases[] = {{{1, 2}, 1, 1, 1}, {{}, 2, 0, 0}, {{1, 2, 3}, 2, 1, 1},
                        {{1}, 3, 0, 1},   {{1, 2}, 3, 1, 0}, {{3}, 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ids.size() << " components, type " << c.type << " d "
                                    << c.dcalc << " g " << c.gcalc);
    // Assembles the expected order. Variables go head, tail, gradient, type group, downcomer.
    // Equations go head, sieve, always, gradient, downcomer.
    std::vector<DpVar> want = dp_head(c.ids);
    const std::vector<DpVar> t = tail(c.type);
    want.insert(want.end(), t.begin(), t.end());
    if (c.gcalc == 1) want.insert(want.end(), gradient.begin(), gradient.end());
    const std::vector<DpVar>& g = groups[c.type];
    want.insert(want.end(), g.begin(), g.end());
    if (c.dcalc == 1) want.insert(want.end(), downcomer.begin(), downcomer.end());
    V eqns = eqn_head;
    if (c.type == 2) eqns.insert(eqns.end(), eqn_sieve.begin(), eqn_sieve.end());
    eqns.insert(eqns.end(), eqn_always.begin(), eqn_always.end());
    if (c.gcalc == 1) eqns.insert(eqns.end(), eqn_gradient.begin(), eqn_gradient.end());
    if (c.dcalc == 1) eqns.insert(eqns.end(), eqn_downcomer.begin(), eqn_downcomer.end());

    const Built b(static_cast<int64_t>(c.ids.size()), c.type, c.dcalc, c.gcalc, c.ids.data());
    EXPECT_EQ(b.errors, 0);
    // This is an ASSERT, so a wrong count stops the case before expect_layout walks the lists side
    // by side.
    ASSERT_EQ(b.nvar, static_cast<int64_t>(want.size()));
    expect_layout(b, want);
    EXPECT_EQ(b.eqns(), eqns);
  }
}

TEST_F(TradpTest, DowncomerAndGradientJoinTheirEquations) {
  const int64_t ids[1] = {1};
  const Built plain(1, 3, 0, 0, ids), full(1, 3, 1, 1, ids);
  // Collects the variable names of one equation's non-zeros in the builder's order. An unknown
  // equation gives 0, which matches no entry and yields an empty list.
  const auto nz_of = [](const Built& b, const std::string& eq) {
    std::vector<std::string> out;
    const int64_t e = b.eqn_no(eq);
    for (int64_t k = 1; k <= b.nnz; ++k)
      if (b.nz_eqns[k - 1] == e) out.push_back(b.var(b.nz_vars[k - 1]));
    return out;
  };
  using V = std::vector<std::string>;
  // With gradients on, Dynamic Seal also depends on the gradient and the mean flow path. With
  // downcomers on, tray head loss and froth height also depend on the downcomer backup.
  EXPECT_EQ(nz_of(plain, "Dynamic Seal"),
            (V{"DYNAMIC_SEAL", "WEIR_HEIGHT", "LIQUID_HEIGHT_OVER_WEIR", "SLOT_HEIGHT"}));
  EXPECT_EQ(nz_of(full, "Dynamic Seal"),
            (V{"DYNAMIC_SEAL", "WEIR_HEIGHT", "LIQUID_HEIGHT_OVER_WEIR", "SLOT_HEIGHT",
               "HYDRAULIC_GRADIENT", "MEAN_FLOW_PATH"}));
  EXPECT_EQ(nz_of(full, "Head Loss Per Tray"),
            (V{"TRAY_HEAD", "DRY_TRAY_HEAD", "CLEAR_LIQUID_HEAD", "DOWNCOMER_BACKUP"}));
  EXPECT_EQ(nz_of(full, "Froth Height"),
            (V{"FROTH_HEIGHT", "FROTH_DENSITY", "CLEAR_LIQUID_HEAD", "DOWNCOMER_BACKUP"}));
  // For type 3, K2 depends on the annular and riser areas. The single component with id 1 appears
  // in the vapour enthalpy equation as VAP_CH4.
  EXPECT_EQ(nz_of(full, "K2"), (V{"K2", "ANNULAR_AREA", "RISER_AREA"}));
  EXPECT_EQ(nz_of(full, "DP Vapor Enthalpy"), (V{"DP_VAP_ENTH", "VAP_TEMP", "VAP_PRES", "VAP_CH4"}));
}

// Compares the four pattern codes the host logged for each non-zero of one equation per group. The
// log is cleared before each build, so it holds only that build's entries.
TEST_F(TradpTest, PatternCodesOfOneEquationPerGroup) {
  const int64_t ids[1] = {1};
  struct Case {
    int64_t type;
    const char* eqn;
    std::vector<std::array<int64_t, 4>> codes;
  };
  const Case cases[] = {
      {1, "DP Vapor Enthalpy", {{0, -1, 1, 0}, {0, 0, 1, -1}, {0, 0, 1, -1}, {0, 0, 1, -1}}},
      {1, "DP Liquid Viscosity", {{0, -1, 1, -1}, {0, 0, 1, -1}, {0, 0, 1, -1}, {0, 0, 1, -1}}},
      {1, "Delta Vapor Enthalpy", {{-1, -1, 1, 0}, {-1, -1, 1, 0}, {-1, -1, 1, 0}}},
      {1, "K3", {{-1, -1, 3, 0}, {-1, -1, 3, 0}}},
      {2, "K1", {{-1, -1, 2, 0}}},
      {2, "Hole to Active Area Ratio", {{0, 0, 1, 0}, {0, 0, 1, 0}, {0, -1, 1, 0}}},
      {3, "Friction Factor", {{0, -1, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}}},
      {3, "Downcomer Head Loss", {{0, -1, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eqn);
    kesthost::nz_log_clear();
    const Built b(1, c.type, 1, 1, ids);
    const int64_t e = b.eqn_no(c.eqn);
    // An ASSERT, because equation 0 would match no log entry and hide a misnamed case.
    ASSERT_NE(e, 0);
    std::vector<std::array<int64_t, 4>> got;
    for (const auto& z : kesthost::nz_log())
      if (z.eqn == e) got.push_back({z.a1, z.a2, z.a3, z.a4});
    EXPECT_EQ(got, c.codes);
  }
}

// The two added components have names that agree in their first twelve characters. After cutting,
// both variables get the same name, and the builder reports no error for the duplicate.
TEST_F(TradpTest, AbbreviationsAreCutToTwelve) {
  const std::vector<int64_t> twins = kesthost::components_add_twins();
  const Built b(2, 1, 0, 0, twins.data());
  EXPECT_EQ(b.var(6), "VAP_TWINCOMPONEN");
  EXPECT_EQ(b.var(7), "VAP_TWINCOMPONEN");
  EXPECT_EQ(b.errors, 0);
}

// Valve trays, two components and both calculations on give the 81 variables, 45 equations and 170
// non-zeros expected below.
constexpr const char* kValveFile =
    "MODEL TYPE = TRAY DP\n"
    "TRAY TYPE = VALVE\n"
    "STREAM COMPONENTS = METHANE ETHANE\n"
    "DOWNCOMER CALC = YES\n"
    "HYDRAULIC GRADIENT CALC = YES\n";

// The created record keeps the component count (2) at word 65, the component ids at word 66, the
// variable count (81) at word 23 and three ports. It also keeps the upper-cased directory.
TEST_F(TradpTest, CreatedBlockKeepsItsConfiguration) {
  const int64_t b = create("VAL", kValveFile);
  ASSERT_NE(b, 0);
  EXPECT_EQ(rec::word(b, 22), 23);
  EXPECT_EQ(rec::word(b, 63), 0);
  EXPECT_EQ(rec::word(b, 64), NUV_MAXCOMP());
  EXPECT_EQ(rec::word(b, 65), 2);
  EXPECT_EQ(rec::ielem(rec::word(b, 66), 2), 2);
  EXPECT_EQ(rec::word(b, 69), 1);
  EXPECT_EQ(rec::word(b, 72), 1);
  EXPECT_EQ(rec::word(b, 73), 1);
  EXPECT_EQ(rec::word(b, 23), 81);
  EXPECT_NE(rec::word(b, rec::kDir), 0);
  EXPECT_EQ(kest::text::str(rec::carray(b, rec::kDir), 48), kest::text::upper(tree_.dir()));
  // Words 74-125 each point to a real store of one element. Words 96-125 are the 30 values the
  // residual call receives.
  for (int k = 74; k <= 125; ++k)
    EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Real, rec::word(b, k)), 1) << k;
  EXPECT_EQ(rec::word(b, rec::kPortCount), 3);
  int64_t block = b;
  nuv_tradp_destroy(block);

  // Without components the count is 0, yet word 66 still points to an integer store of one
  // element, holding 0.
  const int64_t none = create("NONE", "MODEL TYPE = TRAY\nTRAY TYPE = SIEVE\n");
  ASSERT_NE(none, 0);
  EXPECT_EQ(rec::word(none, 65), 0);
  EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Int, rec::word(none, 66)), 1);
  EXPECT_EQ(rec::ielem(rec::word(none, 66), 1), 0);
  block = none;
  nuv_tradp_destroy(block);
  // Destroying block 0 must return without error.
  int64_t zero = 0;
  nuv_tradp_destroy(zero);
}

// A non-numeric value makes the read fail. Creation then returns 0 and writes the reader's failure
// to the history.
TEST_F(TradpTest, FaultyFileMakesNoBlock) {
  EXPECT_EQ(create("BAD", "MODEL TYPE = TRAY\nWEIR HEIGHT = x\n"), 0);
  EXPECT_NE(kesthost::history_text().find("!! nuv_tradp_create_cfg:\n"
                                          "   Error while reading the CFG file.\n"),
            std::string::npos);
}

// Each skew shifts the host's sizing away from what the builder produces. Creation must then fail
// with a box showing both sets of counts and leave the live store total unchanged, so everything
// allocated before the check is freed.
TEST_F(TradpTest, SkewedSizingGivesTheBoxAndNoBlock) {
  for (const SizingSkew& c : kSizingSkews) {
    SCOPED_TRACE(testing::Message() << c.v << " " << c.e << " " << c.z);
    kesthost::units_clear();
    kesthost::tradp_nmz_offset(c.v, c.e, c.z);
    const int64_t live = kesthost::store_live_total();
    EXPECT_EQ(create("VAL", kValveFile), 0);
    EXPECT_EQ(kesthost::store_live_total(), live);
    EXPECT_EQ(err(), count_box(81 + c.v, 45, 45 + c.e, 170, 170 + c.z));
  }
}

// Fails each allocation in turn, up to 499, and returns how many allocations creation makes. The
// bounds keep that number between 61 and 499.
TEST_F(TradpTest, EveryFailedAllocationLeavesNothing) {
  const int64_t k =
      kesttest::sweep_allocation_failures([&] { return create("VAL", kValveFile); }, 499);
  EXPECT_GT(k, 60);  // record, its arrays, the zone's copies, grouping, ports
  EXPECT_LT(k, 500);
}

// The entry is called with the block's 81 variables, 45 equations and 170 non-zeros. Modes other
// than those tested must reach no evaluator.
TEST_F(TradpTest, EntryModes) {
  const int64_t b = create("VAL", kValveFile);
  ASSERT_NE(b, 0);
  EntryCall call(nuv_tradp_mdl, b, 81, 45, 170);
  int64_t& block = call.block;
  expect_other_mode_calls_nothing(call);

  // Mode 2 calls the residual routine once. It passes the mode, two flags of 1 and the first
  // element of each of words 96-125, and gets 45 values back, one per equation.
  EXPECT_EQ(call(2), 2);
  EXPECT_EQ(call.error, 0);
  ASSERT_EQ(kesthost::eval_calls().size(), 1u);
  const kesthost::EvalCall res_call = kesthost::eval_calls()[0];
  EXPECT_EQ(res_call.name, "SARQ_TRADPRES");
  EXPECT_EQ(res_call.scalars[0], 2);
  EXPECT_EQ(res_call.scalars[1], 1);
  EXPECT_EQ(res_call.scalars[2], 1);
  ASSERT_EQ(res_call.reals.size(), 30u);
  for (int k = 0; k < 30; ++k)
    EXPECT_EQ(res_call.reals[static_cast<std::size_t>(k)], rec::delem(rec::word(b, 96 + k), 1));
  EXPECT_EQ(res_call.written, 45);

  // Mode 7 goes to the Jacobian routine and mode 5 to the report routine. Each returns its mode.
  EXPECT_EQ(call(7), 7);
  EXPECT_EQ(kesthost::eval_calls().back().name, "SARQ_TRADPJAC");
  EXPECT_EQ(kesthost::eval_calls().back().scalars[3], 0);   // the zero integer
  EXPECT_EQ(kesthost::eval_calls().back().scalars[5], 20);  // the constant 20
  EXPECT_EQ(call(5), 5);
  EXPECT_EQ(kesthost::eval_calls().back().name, "SARQ_TRADPRPT");

  // The failure checks run before the block is destroyed, since they need the live block.
  expect_failures_reach_host(call);
  nuv_tradp_destroy(block);
}

}  // namespace
}  // namespace kesttest

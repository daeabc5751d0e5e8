// Packed-column pressure-drop structure, creation, evaluation entry and
// destroy.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "host/nuvmalloc.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/column/pacdp_fixture.h"
#include "models/common/common.h"
#include "support/allocation_sweep.h"
#include "support/registration_check.h"

// Two forms of the registration entry, one taking the block handle by reference and one by value;
// ThroughItsGroup passes both to expect_registration.
extern "C" void NUV_PACDP_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_pacdp_reg_mthds(int64_t block);

namespace kesttest {
namespace {

namespace rec = kest::rec;

// The builder over arrays of its own, sized by the host's sizing for the
// configured packing type; the builder gets it rounded as the creation does.
struct Built : BuiltArrays {
  // The sizing call gets the raw packing_type, while the builder gets it through rounded_type.
  // Types such as 0.5 or -2.5 therefore show whether both sides agree after rounding. nvar, neqn
  // and nnz are filled by the sizing call before size(n) runs.
  Built(int64_t n, double packing_type, const int64_t* ids) {
    SARQ_PACDPNMZ(n, packing_type, nvar, neqn, nnz);
    size(n);
    const int64_t u = 0, std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
    const int64_t type = kest::pacdp::rounded_type(packing_type);
    int64_t options[100] = {};
    nuv_pacdp_build("", "", "", names.data(), n, ids, type, u, u, u, u, u, u, u, u, options,
                    nvar, neqn, nnz, init.data(), lower.data(), upper.data(), aux.data(),
                    nz_vars.data(), nz_eqns.data(), var_names.data(), eqn_names.data(),
                    cls.data(), spec.data(), ports.data(), quals.data(), types.data(), std_unit,
                    err_unit, errors, 48, 32, 80, 32, 1, 1, 1, 1, 1);
  }
  // Names the variables that have a non-zero in equation e, in non-zero order. Equation and
  // variable numbers are 1-based, hence the k - 1 indexing. An equation without non-zeros gives an
  // empty list.
  std::vector<std::string> nz_of(int64_t e) const {
    std::vector<std::string> out;
    for (int64_t k = 1; k <= nnz; ++k)
      if (nz_eqns[k - 1] == e) out.push_back(var(nz_vars[k - 1]));
    return out;
  }
};

TEST_F(PacdpTest, SizingAndBuilderAgree) {
  const int64_t ids[3] = {1, 2, 3};
  for (int64_t n : {0, 1, 3})
    for (double type : {0.0, 1.0, 1.5, 2.0, 2.5, 0.5, -2.5}) {
      SCOPED_TRACE(testing::Message() << "n " << n << " type " << type);
      // Cleared on each pass, so the zero check below counts only this build's overflows.
      kesthost::nz_overflow_reset();
      const Built b(n, type, ids);
      EXPECT_EQ(b.errors, 0);
      EXPECT_EQ(err(), "");
      EXPECT_EQ(kesthost::nz_overflow_count(), 0);
      // Only types that round to 1 are dumped: 1.0 and 0.5, since halves go away from zero. 1.5
      // gives 2, 2.5 gives 3, -2.5 gives -3 and 0.0 gives 0, and all of these take the larger
      // layout. With n = 3 that is 44 variables against 47.
      const bool dumped = kest::pacdp::rounded_type(type) == 1;
      EXPECT_EQ(b.nvar, 2 * n + (dumped ? 38 : 41));
      // The layout table and the builder must count the same variables for the rounded type.
      EXPECT_EQ(kest::pacdp::layout(n, kest::pacdp::rounded_type(type)).nvar, b.nvar);
      for (int64_t k = 1; k <= b.nvar; ++k) EXPECT_NE(b.var(k), "") << k;
      for (int64_t k = 1; k <= b.nnz; ++k) {
        // Each non-zero must name a variable in 1..nvar.
        EXPECT_GE(b.nz_vars[k - 1], 1);
        EXPECT_LE(b.nz_vars[k - 1], b.nvar);
      }
      // The last non-zero belongs to equation 20, the last equation, for every n, zero components
      // included.
      EXPECT_EQ(b.nz_eqns[b.nnz - 1], 20);
    }
}

TEST_F(PacdpTest, RoundingHalvesAwayFromZero) {
  const struct {
    double real;
    int64_t whole;
  } cases[] = {{1.0, 1}, {2.0, 2}, {1.5, 2}, {2.5, 3}, {-2.5, -3}, {0.49, 0}, {0.5, 1}};
  for (const auto& c : cases) EXPECT_EQ(kest::pacdp::rounded_type(c.real), c.whole) << c.real;
  // A value with no integer result, whether not a number or 1e300, rounds to 0 rather than
  // failing.
  EXPECT_EQ(kest::pacdp::rounded_type(std::nan("")), 0);
  EXPECT_EQ(kest::pacdp::rounded_type(1e300), 0);
}

TEST_F(PacdpTest, LayoutNamesLettersAndPorts) {
  const int64_t ids[3] = {1, 2, 3};
  const Built d(3, 1.0, ids);
  // Three components in the dumped layout give 2 * 3 + 38 = 44 variables.
  ASSERT_EQ(d.nvar, 44);
  ASSERT_EQ(d.neqn, 20);
  ASSERT_EQ(d.nnz, 93);
  EXPECT_EQ(d.var(1), "VAP_MOLES");
  EXPECT_EQ(d.var(6), "VAP_CH4");
  EXPECT_EQ(d.var(30), "DELTA_LIQ_MVOL");
  EXPECT_EQ(d.var(31), "TOTAL_PRESSURE_DROP");
  // ports and types are 0-based, so index 30 is variable 31, TOTAL_PRESSURE_DROP. It carries the
  // port code 3 and physical type 75 of the tail table in the next test.
  EXPECT_EQ(d.ports[30], 3);
  EXPECT_EQ(d.types[30], 75);
  EXPECT_EQ(d.var(32), "DP_PER_UNIT_HEIGHT");
  EXPECT_EQ(d.types[31], 74);
  EXPECT_EQ(d.var(26), "DP_LIQ_SURFACE_TENSION");
  EXPECT_EQ(d.var(34), "PACKED_HEIGHT");
  EXPECT_EQ(d.var(36), "PACKING_FACTOR");
  EXPECT_EQ(d.types[35], 67);
  EXPECT_EQ(d.var(42), "C-FACTOR");
  EXPECT_EQ(d.var(43), "GPM_PER_UNIT_AREA");
  EXPECT_EQ(d.var(44), "PACKING_DIAMETER");
  // With three components, the first eight variables carry port 101, the next eight carry 102, and
  // the rest carry 0.
  EXPECT_EQ(d.ports[0], 101);
  EXPECT_EQ(d.ports[7], 101);
  EXPECT_EQ(d.ports[8], 102);
  EXPECT_EQ(d.ports[15], 102);
  EXPECT_EQ(d.ports[16], 0);
  const std::string letters(d.spec.begin(), d.spec.end());
  // 16 + 16 + 7 + 4 + 1 = 44 letters, one per variable. The first B run covers variables 17 to 32
  // and the second covers 40 to 43.
  EXPECT_EQ(letters, std::string(16, 'N') + std::string(16, 'B') + std::string(7, 'N') +
                         "BBBB" + "N");
  EXPECT_EQ(d.eqn(19), "GPM per Unit Area");
  EXPECT_EQ(d.eqn(20), "Pressure Drop Gradient");
  EXPECT_EQ(d.eqn(18), "C-Factor");

  // Structured with three components gives 2 * 3 + 41 = 47 variables; its four crimp variables
  // take the place of the single packing diameter.
  const Built s(3, 2.0, ids);
  ASSERT_EQ(s.nvar, 47);
  EXPECT_EQ(s.nnz, 93);
  EXPECT_EQ(s.var(44), "CRIMP_HEIGHT");
  EXPECT_EQ(s.var(47), "CRIMP_ANGLE");
  EXPECT_EQ(s.types[46], 0);
  // spec from index 43 covers variables 44 to 47, the crimp group, all N.
  EXPECT_EQ(std::string(s.spec.begin() + 43, s.spec.end()), "NNNN");
  // The pattern is the same for both packing types.
  EXPECT_EQ(s.nz_vars, d.nz_vars);
  EXPECT_EQ(s.nz_eqns, d.nz_eqns);
}

// Whole lists for both packing layouts: the names, physical types, spec
// letters and port codes of every variable, and every equation name, against
// the layout tables.
TEST_F(PacdpTest, WholeLayoutsOfBothPackings) {
  // The thirteen variables after the per-component head, shared by both packings; each entry gives
  // the name, physical type, spec letter and port code.
  const std::vector<DpVar> tail = {{"TOTAL_PRESSURE_DROP", 75, 'B', 3},
                                   {"DP_PER_UNIT_HEIGHT", 74, 'B', 0},
                                   {"COLUMN_DIAMETER", 17, 'N', 0},
                                   {"PACKED_HEIGHT", 17, 'N', 0},
                                   {"PACKING_TYPE", 44, 'N', 0},
                                   {"PACKING_FACTOR", 67, 'N', 0},
                                   {"SPECIFIC_SURFACE_AREA", 67, 'N', 0},
                                   {"VOID_FRACTION", 44, 'N', 0},
                                   {"PACKING_MATERIAL", 44, 'N', 0},
                                   {"FLOW_PARAMETER", 44, 'B', 0},
                                   {"CAPACITY_PARAMETER", 0, 'B', 0},
                                   {"C-FACTOR", 25, 'B', 0},
                                   {"GPM_PER_UNIT_AREA", 0, 'B', 0}};
  const std::vector<DpVar> dumped = {{"PACKING_DIAMETER", 17, 'N', 0}};
  const std::vector<DpVar> structured = {{"CRIMP_HEIGHT", 17, 'N', 0},
                                         {"CRIMP_BASE", 17, 'N', 0},
                                         {"CRIMP_SIDE", 17, 'N', 0},
                                         {"CRIMP_ANGLE", 0, 'N', 0}};
  // The twenty equation names, one list whatever the packing or component count.
  const std::vector<std::string> eqns = {
      "DP Vapor Enthalpy",          "DP Vapor Molar Volume",    "DP Vapor Molecular Weight",
      "DP Vapor Density",           "DP Liquid Enthalpy",       "DP Liquid Molar Volume",
      "DP Liquid Molecular Weight", "DP Liquid Density",        "DP Liquid Viscosity",
      "DP Liquid Surface Tension",  "Delta Vapor Enthalpy",     "Delta Vapor Molar Volume",
      "Delta Liquid Enthalpy",      "Delta Liquid Molar Volume", "Total Pressure Drop",
      "Flow Parameter",             "Capacity Parameter",       "C-Factor",
      "GPM per Unit Area",          "Pressure Drop Gradient"};
  struct Case {
    std::vector<int64_t> ids;
    double type;
  };
  // Type 0.0 is not 1.0, so the last case expects the structured group, matching its rounding to
  // 0. The empty ids case builds a block with no components.
  const Case cases[] = {{{1, 2, 3}, 1.0}, {{1, 2, 3}, 2.0}, {{}, 1.0}, {{2}, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ids.size() << " components, type " << c.type);
    std::vector<DpVar> want = dp_head(c.ids);
    want.insert(want.end(), tail.begin(), tail.end());
    const std::vector<DpVar>& group = c.type == 1.0 ? dumped : structured;
    want.insert(want.end(), group.begin(), group.end());
    const Built b(static_cast<int64_t>(c.ids.size()), c.type, c.ids.data());
    EXPECT_EQ(b.errors, 0);
    ASSERT_EQ(b.nvar, static_cast<int64_t>(want.size()));
    expect_layout(b, want);
    EXPECT_EQ(b.eqns(), eqns);
  }
}

TEST_F(PacdpTest, PackedEquationsAndTheirCodes) {
  const int64_t ids[1] = {1};
  // Cleared before the build, so the log holds only this block's non-zero codes.
  kesthost::nz_log_clear();
  const Built b(1, 1.0, ids);
  using V = std::vector<std::string>;
  // Equation 15 ties the total drop to the drop per unit height and the packed height.
  EXPECT_EQ(b.nz_of(15), (V{"TOTAL_PRESSURE_DROP", "DP_PER_UNIT_HEIGHT", "PACKED_HEIGHT"}));
  EXPECT_EQ(b.nz_of(16), (V{"FLOW_PARAMETER", "LIQ_MOLES", "VAP_MOLES", "DP_LIQ_DENSITY",
                            "DP_VAP_DENSITY", "DP_LIQ_MOLE_WT", "DP_VAP_MOLE_WT"}));
  EXPECT_EQ(b.nz_of(17), (V{"CAPACITY_PARAMETER", "VAP_MOLES", "DP_VAP_MVOL", "COLUMN_DIAMETER",
                            "DP_LIQ_DENSITY", "DP_VAP_DENSITY", "DP_LIQ_VISCOSITY",
                            "PACKING_FACTOR"}));
  EXPECT_EQ(b.nz_of(18), (V{"C-FACTOR", "VAP_MOLES", "DP_VAP_MVOL", "COLUMN_DIAMETER",
                            "DP_VAP_DENSITY", "DP_LIQ_DENSITY"}));
  EXPECT_EQ(b.nz_of(19), (V{"GPM_PER_UNIT_AREA", "LIQ_MOLES", "DP_LIQ_MVOL", "COLUMN_DIAMETER"}));
  EXPECT_EQ(b.nz_of(20), (V{"DP_PER_UNIT_HEIGHT", "FLOW_PARAMETER", "CAPACITY_PARAMETER"}));
  // With one component, LIQ_CH4 is the only composition in the viscosity equation.
  EXPECT_EQ(b.nz_of(9), (V{"DP_LIQ_VISCOSITY", "LIQ_TEMP", "LIQ_PRES", "LIQ_CH4"}));
  // The packing data, the packing type and material are in no non-zero.
  for (const char* name : {"PACKING_TYPE", "SPECIFIC_SURFACE_AREA", "VOID_FRACTION",
                           "PACKING_MATERIAL", "PACKING_DIAMETER"})
    for (int64_t k = 1; k <= b.nnz; ++k) EXPECT_NE(b.var(b.nz_vars[k - 1]), name);
  // Each non-zero logs four codes, listed here in log order. In equations 15 and 20 the first
  // entry differs from the rest in its second code; both entries of equation 3 are alike.
  const struct {
    int64_t eqn;
    std::vector<std::array<int64_t, 4>> codes;
  } cases[] = {
      {15, {{0, -1, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}}},
      {20, {{0, -1, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}}},
      {19, {{0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}}},
      {3, {{-1, -1, 1, 0}, {-1, -1, 1, 0}}},
  };
  for (const auto& c : cases) {
    std::vector<std::array<int64_t, 4>> got;
    for (const auto& z : kesthost::nz_log())
      if (z.eqn == c.eqn) got.push_back({z.a1, z.a2, z.a3, z.a4});
    EXPECT_EQ(got, c.codes) << c.eqn;
  }
}

// Two components, with a depth and packing factor given in metres. Creation stores them per foot:
// 3 / 0.3048 and 100 * 0.3048 = 30.48.
constexpr const char* kDumpedFile =
    "MODEL TYPE = PACKED DP\n"
    "TITLE = Test bed\n"
    "PACKING TYPE = DUMPED\n"
    "STREAM COMPONENTS = METHANE ETHANE\n"
    "PACKED DEPTH (M) = 3\n"
    "PACKING FACTOR (M) = 100\n";

TEST_F(PacdpTest, CreatedBlockKeepsItsConfiguration) {
  const int64_t b = create("PK", kDumpedFile);
  ASSERT_NE(b, 0);
  EXPECT_EQ(rec::word(b, 22), 24);
  // Word 23 is the variable count: two components, dumped, gives 2 * 2 + 38 = 42.
  EXPECT_EQ(rec::word(b, 23), 2 * 2 + 38);
  // Word 63 is a character store of 80 that holds the title.
  EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Char, rec::word(b, 63)), 80);
  EXPECT_EQ(kest::text::str(rec::carray(b, 63), 80), "Test bed");
  EXPECT_EQ(rec::word(b, 64), NUV_MAXCOMP());
  EXPECT_EQ(rec::word(b, 65), 2);
  // Word 65 holds the component count and word 66 the handle of the id array, whose second id is
  // 2.
  EXPECT_EQ(rec::ielem(rec::word(b, 66), 2), 2);
  EXPECT_EQ(kest::text::str(rec::carray(b, 68), 8), "");  // the generic reader's preset
  // Each of words 69 to 98 holds the handle of a one-element real array; real(k) reads that
  // element.
  const auto real = [&](int k) { return rec::delem(rec::word(b, k), 1); };
  // Word 69 is the packing type, 1 for dumped.
  EXPECT_EQ(real(69), 1.0);
  EXPECT_NEAR(real(70), 3 / 0.3048, 1e-12);
  EXPECT_NEAR(real(72), 30.48, 1e-12);
  for (int k = 69; k <= 98; ++k)
    EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Real, rec::word(b, k)), 1) << k;
  // The liquid volume-flow factor in word 98, the crimp factors before it.
  EXPECT_NEAR(real(98), 7.480519480519481 / 60.0, 1e-12);
  EXPECT_DOUBLE_EQ(real(95), 1.0);
  // Each of words 99 to 106 holds the FT unit code.
  for (int k = 99; k <= 106; ++k) EXPECT_EQ(rec::word(b, k), unit_code("FT")) << k;
  EXPECT_EQ(rec::word(b, rec::kPortCount), 3);
  // The directory is stored upper-cased in 48 characters.
  EXPECT_EQ(kest::text::str(rec::carray(b, rec::kDir), 48), kest::text::upper(tree_.dir()));
  int64_t block = b;
  // destroy takes the handle by reference, so the handle is copied into a local first.
  nuv_pacdp_destroy(block);

  const int64_t none = create("NONE", "MODEL TYPE = PACKED\nPACKING TYPE = STRUCTURED\n");
  ASSERT_NE(none, 0);
  // Structured with no components gives 2 * 0 + 41 = 41 variables.
  EXPECT_EQ(rec::word(none, 23), 41);
  EXPECT_EQ(rec::word(none, 65), 0);
  // Even without components, the id array has one element, holding 0.
  EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Int, rec::word(none, 66)), 1);
  EXPECT_EQ(rec::ielem(rec::word(none, 66), 1), 0);
  block = none;
  nuv_pacdp_destroy(block);
  int64_t zero = 0;
  // A zero handle is passed to destroy as well.
  nuv_pacdp_destroy(zero);
}

TEST_F(PacdpTest, FileWithoutPackingTypeIsDumpedEverywhere) {
  // A file without PACKING TYPE gets 1 in word 69 and the dumped layout: 2 * 1 + 38 = 40
  // variables.
  const int64_t b = create("NT", "MODEL TYPE = PACKED DP\nSTREAM COMPONENTS = METHANE\n");
  ASSERT_NE(b, 0);
  EXPECT_EQ(rec::delem(rec::word(b, 69), 1), 1.0);
  EXPECT_EQ(rec::word(b, 23), 2 + 38);
  // Word 45 holds the variable names, 65 characters each. Offset 65 * 39 is variable 40, the last
  // one.
  EXPECT_EQ(kest::text::str(rec::carray(b, 45) + 65 * 39, 65), "PACKING_DIAMETER");
  int64_t block = b;
  nuv_pacdp_destroy(block);
}

TEST_F(PacdpTest, FaultyFileMakesNoBlock) {
  const int64_t live = kesthost::store_live_total();
  // An unknown packing type fails the read, so no block is made and the reader's message goes to
  // the history.
  EXPECT_EQ(create("BAD", "MODEL TYPE = PACKED\nPACKING TYPE = random\n"), 0);
  EXPECT_NE(kesthost::history_text().find("!! nuv_pacdp_create_cfg:\n"
                                          "   Error while reading the CFG file.\n"),
            std::string::npos);
  // Nothing allocated along the way stays live.
  EXPECT_EQ(kesthost::store_live_total(), live);
}

TEST_F(PacdpTest, SkewedSizingGivesTheBoxAndNoBlock) {
  // Each skew shifts the host's sizing counts so that they no longer match the builder's.
  for (const SizingSkew& c : kSizingSkews) {
    SCOPED_TRACE(testing::Message() << c.v << " " << c.e << " " << c.z);
    kesthost::units_clear();
    kesthost::history_clear();
    kesthost::pacdp_nmz_offset(c.v, c.e, c.z);
    const int64_t live = kesthost::store_live_total();
    EXPECT_EQ(create("PK", kDumpedFile), 0);
    EXPECT_EQ(kesthost::store_live_total(), live);
    // 42 is this file's variable count and 20 its equation count; each skew is added to one of the
    // box's numbers.
    EXPECT_EQ(err(), count_box(42 + c.v, 20, 20 + c.e, 85, 85 + c.z));
  }
}

TEST_F(PacdpTest, EveryFailedAllocationLeavesNothing) {
  // The sweep fails creation's allocations in turn, up to 499, and returns a count that must lie
  // between 40 and 500.
  const int64_t k =
      kesttest::sweep_allocation_failures([&] { return create("PK", kDumpedFile); }, 499);
  EXPECT_GT(k, 40);  // record, its arrays, the zone's copies, grouping, ports
  EXPECT_LT(k, 500);
}

TEST_F(PacdpTest, EntryModes) {
  const int64_t b = create("PK", kDumpedFile);
  ASSERT_NE(b, 0);
  // Word 23 gives the variable count and word 25 the non-zero count; 20 is the equation count.
  EntryCall call(nuv_pacdp_mdl, b, static_cast<std::size_t>(rec::word(b, 23)), 20,
                 static_cast<std::size_t>(rec::word(b, 25)));
  int64_t& block = call.block;
  const int64_t nnz = call.nnz;
  expect_other_mode_calls_nothing(call);

  // Distinct factor values show the order they arrive in.
  for (int k = 81; k <= 98; ++k) rec::delem(rec::word(b, k), 1) = static_cast<double>(k);
  const std::vector<double> order{81, 82, 83, 84, 85, 86, 87, 88, 89,
                                  90, 91, 92, 93, 94, 98, 95, 96, 97};
  // Mode 2 makes one residual call that writes all 20 equations.
  EXPECT_EQ(call(2), 2);
  EXPECT_EQ(call.error, 0);
  ASSERT_EQ(kesthost::eval_calls().size(), 1u);
  const kesthost::EvalCall r = kesthost::eval_calls()[0];
  EXPECT_EQ(r.name, "SARQ_PACDPRES");
  EXPECT_EQ(r.scalars[0], 2);
  EXPECT_EQ(r.reals, order);
  EXPECT_EQ(r.written, 20);

  // Mode 7 makes the Jacobian call, writing one entry per non-zero.
  EXPECT_EQ(call(7), 7);
  const kesthost::EvalCall j = kesthost::eval_calls().back();
  EXPECT_EQ(j.name, "SARQ_PACDPJAC");
  EXPECT_EQ(j.scalars[3], 0);   // the zero integer
  EXPECT_EQ(j.scalars[5], 20);  // the constant 20
  EXPECT_EQ(j.reals, order);
  EXPECT_EQ(j.written, nnz);

  // Mode 5 is the report call. Its scalars carry the FT code from word 99, and the unit text
  // carries the title.
  EXPECT_EQ(call(5), 5);
  const kesthost::EvalCall p = kesthost::eval_calls().back();
  EXPECT_EQ(p.name, "SARQ_PACDPRPT");
  EXPECT_EQ(p.scalars[1], unit_code("FT"));  // word 99: the unit code, not the depth
  EXPECT_EQ(p.scalars[3], 32);
  EXPECT_EQ(p.scalars[4], 1);
  EXPECT_EQ(p.scalars[5], 1);
  EXPECT_NE(kesthost::unit_text(p.scalars[2]).find("() Test bed"), std::string::npos);

  expect_failures_reach_host(call);
  nuv_pacdp_destroy(block);
}

TEST_F(PacdpTest, ThroughItsGroup) {
  kesttest::expect_registration(NUV_PACDP_REG_MTHDS_F, nuv_pacdp_reg_mthds, "nuv_pacdp_reg_mthds",
                                107);
  tree_.write("GRP.CFG", kDumpedFile);
  // KESTBLK_Create takes a mutable char pointer, so the type is held in a string.
  std::string type = "eopackdp";
  // Creation through the group reads GRP.CFG from the directory, which is passed with a trailing
  // slash.
  const int64_t b = KESTBLK_Create(type.data(), "GRP", (tree_.dir() + "/").c_str());
  ASSERT_NE(b, 0);
  EXPECT_EQ(rec::word(b, 22), 24);
  EXPECT_NE(rec::word(b, 60), 0);
  EXPECT_NE(rec::word(b, 61), 0);
  int64_t block = b;
  nuv_pacdp_destroy(block);
}

}  // namespace
}  // namespace kesttest

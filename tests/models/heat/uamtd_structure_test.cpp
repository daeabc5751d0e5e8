// The UA-times-MTD structure: the four layouts (names, types, letters, ports,
// equations, non-zeroes and their flags), the duty's heat-stream name, the
// kettle-bundle section against the host's sizing, the level limit and the
// mismatch box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "support/destroy_block.h"
#include "support/listing_text.h"
#include "support/mixer_block.h"
#include "uamtd_fixture.h"

namespace {

namespace rec = kest::rec;
using kesttest::BlockView;
using uamtdtest::ExportArgs;

// UamtdStructure adds nothing to uamtdtest::UamtdTest; it only groups these tests under one suite
// name.
class UamtdStructure : public uamtdtest::UamtdTest {};

// One expected variable row: its name, type code, spec letter and port number, with port 0 on
// variables that have no port.
struct Var {
  const char* name;
  int64_t type;
  char spec;
  int64_t port;
};

// The non-zeroes recorded through SARQ_NEXT_NZ, per equation, as "<var><first
// flag><second flag>" (T for true).
std::vector<std::vector<std::string>> flagged_nonzeros(int64_t neqn) {
  // The result has one list per equation, so equation e lands at index e - 1 and an equation with
  // no recorded non-zero still shows as an empty list.
  std::vector<std::vector<std::string>> out(static_cast<std::size_t>(neqn));
  for (const kesthost::NzLogEntry& e : kesthost::nz_log()) {
    // Entries from other origins, or for equations outside 1..neqn, are skipped, so only the
    // entries this layout could own are compared.
    if (e.origin != "SARQ_NEXT_NZ" || e.eqn < 1 || e.eqn > neqn) continue;
    // Every kept entry must carry 1 and 0 as its third and fourth arguments; only the first two
    // vary between non-zeroes.
    EXPECT_EQ(e.a3, 1);
    EXPECT_EQ(e.a4, 0);
    // Flag -1 becomes T, 0 becomes F and any other value becomes ?, so an unexpected flag shows up
    // in the comparison. For example, variable 7 with flags 0 and -1 gives "7FT".
    out[static_cast<std::size_t>(e.eqn - 1)].push_back(
        std::to_string(e.var) + (e.a1 == -1 ? "T" : e.a1 == 0 ? "F" : "?") +
        (e.a2 == -1 ? "T" : e.a2 == 0 ? "F" : "?"));
  }
  return out;
}

// Each layout as the host's evaluation relies on it.
TEST_F(UamtdStructure, TheFourLayouts) {
  struct Case {
    const char* label;
    int64_t method, option30;
    std::vector<Var> vars;
    std::vector<std::string> eqns;
    std::vector<std::vector<std::string>> nz;
  };
  // These are the eight variables both LMTD layouts share; the lmtd lambda appends each layout's
  // own tail after them.
  const std::vector<Var> lmtd_head = {
      {"H_IN_TEMP", 22, 'N', 1},         {"H_OUT_TEMP", 22, 'N', 2},
      {"C_IN_TEMP", 22, 'N', 6},         {"C_OUT_TEMP", 22, 'N', 7},
      {"HOT_IN_APPR_TEMP", 31, 'B', 0},  {"HOT_OUT_APPR_TEMP", 31, 'B', 0},
      {"LMTD", 31, 'B', 0},              {"U", 16, 'N', 0}};
  auto lmtd = [&](std::vector<Var> tail) {
    std::vector<Var> v = lmtd_head;
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
  };
  // Builds 25 variables, or 26 with option 30, where TUBE_WALL_DT_OFFSET takes position 17 and
  // shifts MALDISTRIBUTION_FACTOR through DUTY up by one.
  auto radiant = [](bool extra) {
    std::vector<Var> v = {{"BW_TEMP", 22, 'N', 2},
                          {"BW_TEMP_OFFSET", 31, 'N', 0},
                          {"EFF_FLUE_GAS_TEMP", 22, 'B', 0},
                          {"EFF_FLUE_GAS_TEMP_2", 0, 'B', 0},
                          {"EFF_FLUE_GAS_TEMP_4", 0, 'B', 0},
                          {"PROC_IN_TEMP", 22, 'N', 6},
                          {"PROC_OUT_TEMP", 22, 'N', 7},
                          {"PROC_IN_TEMP_WEIGHT", 44, 'N', 0},
                          {"PROC_OUT_TEMP_WEIGHT", 44, 'N', 0},
                          {"AVG_PROC_TEMP", 22, 'B', 0},
                          {"WT_AVG_PROC_TEMP", 22, 'B', 0},
                          {"TUBE_SURFACE_TEMP", 22, 'B', 0},
                          {"TUBE_FRONT_FACE_TEMP", 22, 'B', 12},
                          {"TUBE_FRONT_FACE_TEMP_2", 0, 'B', 0},
                          {"TUBE_FRONT_FACE_TEMP_4", 0, 'B', 0},
                          {"TUBE_WALL_DT_FACTOR", 44, 'N', 0}};
    if (extra) v.push_back({"TUBE_WALL_DT_OFFSET", 31, 'N', 0});
    const std::vector<Var> tail = {{"MALDISTRIBUTION_FACTOR", 44, 'N', 0},
                                   {"RADIANT_EXCHANGE_FACTOR", 44, 'N', 0},
                                   {"COLD_PLANE_EFFECTIVENESS", 44, 'N', 0},
                                   {"COLD_PLANE_AREA", 1, 'N', 0},
                                   {"CONVECTIVE_U", 16, 'N', 0},
                                   {"TUBE_SURFACE_AREA", 1, 'N', 0},
                                   {"RADIANT_DUTY", 13, 'B', 0},
                                   {"CONVECTIVE_DUTY", 13, 'B', 0},
                                   {"DUTY", 13, 'B', 411}};
    v.insert(v.end(), tail.begin(), tail.end());
    return v;
  };
  const std::vector<std::string> radiant_eqns = {"Effective flue gas temp",
                                                 "Effective flue gas temp**2 deg K",
                                                 "Effective flue gas temp**4 deg K",
                                                 "Average process temp",
                                                 "Weighted Average process temp",
                                                 "Tube surface temp",
                                                 "Tube front face temp",
                                                 "Tube front face temp**2 deg K",
                                                 "Tube front face temp**4 deg K",
                                                 "Radiant duty",
                                                 "Convective duty",
                                                 "Duty"};
  // The radiant non-zero lists are written for the 25-variable layout and renumbered for option
  // 30.
  auto radiant_nz = [](bool extra) {
    const int s = extra ? 1 : 0;
    // Indices above 16 move up one when the offset variable sits at 17. For example, p(23) is "23"
    // (RADIANT_DUTY) normally and "24" with option 30.
    const auto p = [&](int k) { return std::to_string(k > 16 ? k + s : k); };
    std::vector<std::vector<std::string>> nz = {
        {"1TT", "2TT", "3TT"},
        {"4FT", "3FF"},
        {"5FT", "4FF"},
        {"6TT", "7TT", "10TT"},
        {"11FT", "6FF", "8FF", "7FF", "9FF"},
        {"12FT", "16FF", "11FF"},
        {"13FT", p(17) + "FF", "12FF"},
        {"14FT", "13FF"},
        {"15FT", "14FF"},
        {p(23) + "FT", p(18) + "FF", p(19) + "FF", p(20) + "FF", "5FF", "15FF"},
        {p(24) + "FT", p(21) + "FF", p(22) + "FF", "3FF", "12FF"},
        {p(25) + "TT", p(23) + "TT", p(24) + "TT"}};
    // With option 30 the sixth equation, the tube surface temperature, also uses the offset
    // variable 17.
    if (extra) nz[5].push_back("17FF");
    return nz;
  };
  // Methods 1, -1 and 2 select the layouts. The two LMTD layouts have 10 and 12 variables, and the
  // radiant layouts have 25 and 26.
  const Case cases[] = {
      {"lmtd",
       1,
       0,
       lmtd({{"AREA", 1, 'N', 0}, {"DUTY", 13, 'B', 411}}),
       {"Left appr temp", "Right appr temp", "LMTD", "Duty"},
       {{"5TT", "1TT", "3TT", "4TT"},
        {"6TT", "2TT", "3TT", "4TT"},
        {"5FF", "6FF", "7FT"},
        {"10FT", "7FF", "8FF", "9FF"}}},
      {"approximate lmtd, option 30",
       -1,
       1,
       lmtd({{"FT", 44, 'N', 0}, {"FTU", 16, 'B', 0}, {"AREA", 1, 'N', 0},
             {"DUTY", 13, 'B', 411}}),
       {"Left appr temp", "Right appr temp", "LMTD", "Effectiveness", "Duty"},
       {{"5TT", "1TT", "3TT", "4TT"},
        {"6TT", "2TT", "3TT", "4TT"},
        {"5FF", "6FF", "7FT"},
        {"8FT", "9FF", "10FF"},
        {"12FT", "7FF", "10FF", "11FF"}}},
      {"radiant", 2, 0, radiant(false), radiant_eqns, radiant_nz(false)},
      {"radiant, option 30", 2, 1, radiant(true), radiant_eqns, radiant_nz(true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The log is cleared so that each case sees only the non-zeroes its own create recorded.
    kesthost::nz_log_clear();
    ExportArgs a;
    a.ht_method = c.method;
    a.options[29] = c.option30;
    a.bundle_flag = 1;  // the radiant layout never has the bundle
    // The LMTD layouts would grow by the bundle section, so they run with the flag off.
    if (c.method != 2) a.bundle_flag = 0;
    const int64_t b = create_export(a);
    ASSERT_NE(b, 0) << history() << err();
    const BlockView v{b};
    const auto nvar = static_cast<int64_t>(c.vars.size());
    // These are assertions because the loop below indexes c.vars up to the block's variable count.
    ASSERT_EQ(rec::word(b, rec::kNumVars), nvar);
    ASSERT_EQ(rec::word(b, rec::kNumEqns), static_cast<int64_t>(c.eqns.size()));
    int64_t nnz = 0;
    // The expected count is the sum of the per-equation lists. For example, the plain lmtd case
    // gives 4 + 4 + 3 + 4 = 15.
    for (const auto& e : c.nz) nnz += static_cast<int64_t>(e.size());
    EXPECT_EQ(rec::word(b, rec::kNumNz), nnz);
    for (int64_t k = 1; k <= nvar; ++k) {
      const Var& x = c.vars[static_cast<std::size_t>(k - 1)];
      SCOPED_TRACE(x.name);
      EXPECT_EQ(v.var_name(k), x.name);
      EXPECT_EQ(v.type(k), x.type);
      EXPECT_EQ(v.spec(k), x.spec);
      EXPECT_EQ(v.port(k), x.port);
    }
    EXPECT_EQ(v.eqn_names(), c.eqns);
    // The order inside each equation is compared too, not only the set of variables.
    EXPECT_EQ(flagged_nonzeros(static_cast<int64_t>(c.eqns.size())), c.nz);
    EXPECT_EQ(err(), "");
    // The block is released so that the next case starts with none live.
    kesttest::destroy_block(b);
  }
}

// The duty takes the heat stream's name only with option word 31 and a
// first stream name.
TEST_F(UamtdStructure, DutyNamedAfterTheHeatStream) {
  // at is the 1-based position of the duty variable: 10 in the lmtd layout and 25 in the radiant
  // one.
  struct Case {
    int64_t method, option31;
    const char* first;
    const char* duty;
    int64_t at;
  };
  // The second case shows the stream name uppercased with its space turned into an underscore. An
  // empty name, or option word 31 at 0, leaves the name DUTY.
  const Case cases[] = {{1, 1, "FURNACE1", "FURNACE1_HEAT", 10},
                        {2, 1, "Furnace 1", "FURNACE_1_HEAT", 25},
                        {1, 1, "", "DUTY", 10},
                        {1, 0, "FURNACE1", "DUTY", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duty);
    ExportArgs a;
    a.ht_method = c.method;
    // The options array is 0-based, so index 30 holds option word 31.
    a.options[30] = c.option31;
    a.stream_names[0] = c.first;
    const int64_t b = create_export(a);
    ASSERT_NE(b, 0);
    EXPECT_EQ(BlockView{b}.var_name(c.at), c.duty);
    kesttest::destroy_block(b);
  }
}

// The decimal index is appended as is. For example, ("MEAS_LEVEL_", 3) gives "MEAS_LEVEL_3", a
// single digit for any count up to nine.
std::string digit_name(const std::string& text, int64_t i) { return text + std::to_string(i); }

// The bundle for N = 0, 1, 3, 9 in area modes 0, 1, 2: the builder and the
// host's sizing agree (no box); names, letters and types at the host's
// positions; one B letter per equation.
TEST_F(UamtdStructure, BundleAgreesWithTheHostSizing) {
  // Four level counts, three area modes and two option values make 24 blocks, each created and
  // destroyed.
  for (int64_t n : {0, 1, 3, 9}) {
    for (int64_t mode : {0, 1, 2}) {
      for (int64_t option30 : {0, 1}) {
        SCOPED_TRACE("N " + std::to_string(n) + ", mode " + std::to_string(mode) +
                     ", option 30 " + std::to_string(option30));
        kesthost::config_err_clear();
        ExportArgs a;
        a.bundle_flag = 1;
        a.nlevels = n;
        a.area_mode = mode;
        // Dimension kind 2 goes with area mode 2, which names the bundle's fifth variable
        // LENGTH_OF_BUNDLE instead of DIAMETER_OF_BUNDLE.
        a.dim_kind = mode == 2 ? 2 : 1;
        a.options[29] = option30;
        const int64_t b = create_export(a);
        ASSERT_NE(b, 0) << err() << history();
        EXPECT_EQ(err(), "");
        // There is one bias variable per level pair i < j, so n = 3 gives 3 pairs, n = 9 gives 36,
        // and n = 0 or 1 gives none. own is the LMTD layout's 10 or 12 variables.
        const int64_t pairs = n * (n - 1) / 2, own = option30 ? 12 : 10;
        const int64_t own_eqns = option30 ? 5 : 4;
        // For example, n = 3 without option 30 gives 10 + 8 + 6 + 3 = 27 variables.
        EXPECT_EQ(rec::word(b, rec::kNumVars), own + 8 + 2 * n + pairs);
        // For example, n = 3, mode 1, without option 30 gives 4 + 3 + 3 + 3 + 1 = 14 equations.
        EXPECT_EQ(rec::word(b, rec::kNumEqns), own_eqns + 3 + n + pairs + (mode != 0 ? 1 : 0));
        const BlockView v{b};
        const int64_t first = own + 1;
        std::vector<std::string> names = {"TOTAL_AREA",
                                          "COVERED_AREA",
                                          "UNCOVERED_AREA",
                                          "AERATION_PARAMETER",
                                          mode == 2 ? "LENGTH_OF_BUNDLE" : "DIAMETER_OF_BUNDLE",
                                          "LEVEL_TOP_OF_BUNDLE",
                                          "LEVEL_BOTTOM_OF_BUNDLE",
                                          "LEVEL_SPAN"};
        // Types, letters and ports of the bundle, in the same order.
        std::vector<int64_t> types = {1, 1, 1, 44, 17, 0, 0, 17};
        std::string letters = "NBBNNNBN";
        // The measured levels take type 0, the height ratios type 44 and the level biases type 0,
        // in that order.
        types.insert(types.end(), static_cast<std::size_t>(n), 0);
        types.insert(types.end(), static_cast<std::size_t>(n), 44);
        types.insert(types.end(), static_cast<std::size_t>(pairs), 0);
        // Measured levels are given (N), while each height ratio and bias is computed (B) by its
        // own equation.
        letters += std::string(static_cast<std::size_t>(n), 'N') +
                   std::string(static_cast<std::size_t>(n + pairs), 'B');
        std::vector<std::string> eqns;
        // Only the nonzero area modes add the Heat Transfer Area equation, and it comes before the
        // bundle's other equations.
        if (mode != 0) eqns.push_back("Heat Transfer Area");
        for (const char* e : {"Covered Area", "Uncovered Area", "Level Span"}) eqns.push_back(e);
        for (int64_t i = 1; i <= n; ++i) names.push_back(digit_name("MEAS_LEVEL_", i));
        for (int64_t i = 1; i <= n; ++i) {
          names.push_back(digit_name("HEIGHT_RATIO_", i));
          eqns.push_back(digit_name("Height Ratio ", i));
        }
        for (int64_t i = 1; i <= n; ++i)
          for (int64_t j = i + 1; j <= n; ++j) {
            names.push_back(digit_name("LEVEL_BIAS_", i) + "_" + std::to_string(j));
            eqns.push_back(digit_name("LEVEL BIAS ", i) + "_" + std::to_string(j));
          }
        std::vector<std::string> got;
        std::vector<int64_t> got_types, got_ports;
        std::string got_letters;
        for (int64_t k = first; k <= rec::word(b, rec::kNumVars); ++k) {
          got.push_back(v.var_name(k));
          got_types.push_back(v.type(k));
          got_ports.push_back(v.port(k));
          got_letters += v.spec(k);
        }
        EXPECT_EQ(got, names);
        EXPECT_EQ(got_types, types);
        EXPECT_EQ(got_letters, letters);
        EXPECT_EQ(got_ports, std::vector<int64_t>(names.size(), 0));
        std::vector<std::string> all = v.eqn_names();
        // The layout's own equations are skipped; the bundle's follow them directly.
        EXPECT_EQ(std::vector<std::string>(all.begin() + own_eqns, all.end()), eqns);
        // AREA is variable 9, or 11 with option 30. Area modes 1 and 2 make it computed, matching
        // the extra Heat Transfer Area equation.
        const int64_t area = option30 ? 11 : 9;
        EXPECT_EQ(v.spec(area), mode != 0 ? 'B' : 'N');
        int64_t b_letters = 0;
        // Counting B letters over all variables checks that each equation determines exactly one
        // variable. For example, n = 0 in mode 0 has 4 + 3 B letters against 4 + 3 equations.
        for (int64_t k = 1; k <= rec::word(b, rec::kNumVars); ++k) b_letters += v.spec(k) == 'B';
        EXPECT_EQ(b_letters, rec::word(b, rec::kNumEqns));
        kesttest::destroy_block(b);
      }
    }
  }
}

// More than nine levels (or fewer than none) with the bundle on in the LMTD
// layout: refused before any record exists, on both routes; the radiant
// layout and a block without the bundle do not look at the count.
TEST_F(UamtdStructure, LevelCountOutsideZeroToNineIsRefused) {
  const std::string refusal =
      "!! nuv_uamtd_base_create:\n   Number of measured levels must be 0 to 9.\n";
  // Ten and -1 lie just outside the accepted range of 0 to 9.
  for (int64_t n : {10, -1}) {
    SCOPED_TRACE(n);
    kesthost::history_clear();
    ExportArgs a;
    a.bundle_flag = 1;
    a.nlevels = n;
    // A 0 return means refused, and an unchanged blocks_live count shows that nothing was left
    // from a partial create.
    EXPECT_EQ(create_export(a), 0);
    EXPECT_EQ(history(), refusal);
    EXPECT_EQ(kesthost::blocks_live(), blocks_);
  }
  kesthost::history_clear();
  // On the file route the refusal can sit among other history lines, so it is searched for rather
  // than compared whole.
  EXPECT_EQ(create("TEN", "KETTLE BUNDLE = YES\nMEASURED LEVELS = 10\n"), 0);
  EXPECT_NE(history().find(refusal), std::string::npos) << history();

  // Method 1 runs without the bundle and method 2 with it; in neither case is a count of 10
  // refused.
  for (int64_t method : {1, 2}) {
    ExportArgs a;
    a.ht_method = method;
    a.bundle_flag = method == 1 ? 0 : 1;
    a.nlevels = 10;
    const int64_t b = create_export(a);
    EXPECT_NE(b, 0) << method;
    kesttest::destroy_block(b);
  }
}

// A host sizing one non-zero off: the box (the variable count shown twice)
// with two empty lines after it, one error, and no block left.
TEST_F(UamtdStructure, SizingOffByOneGivesTheBoxAndNoBlock) {
  struct Case {
    int64_t offset;
    const char* made;
    const char* expected;
  };
  // The builder makes 31 non-zeroes. An offset of +1 makes the host expect 32, and -1 makes it
  // expect 30.
  const Case cases[] = {{1, "     31", "     32"}, {-1, "     31", "     30"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    kesthost::config_err_clear();
    // The offset shifts only the host's non-zero sizing and is reset right after the create, so
    // later creates see the true sizing.
    kesthost::amax_nmz_offset(c.offset);
    ExportArgs a;
    a.bundle_flag = 1;
    a.nlevels = 1;
    EXPECT_EQ(create_export(a), 0);
    kesthost::amax_nmz_offset(0);
    // One level in mode 0 with default options gives 10 + 8 + 2 = 20 variables and 4 + 3 + 1 = 8
    // equations, so only the non-zero line differs.
    EXPECT_EQ(err(), kesttest::box_text("     20 should be      20", "      8 should be       8",
                                        std::string(c.made) + " should be " + c.expected) +
                         "\n");
    // The live store total and block count match the values held in live_ and blocks_, so the
    // refused create released everything it had allocated.
    EXPECT_EQ(kesthost::store_live_total(), live_);
    EXPECT_EQ(kesthost::blocks_live(), blocks_);
  }
}

}  // namespace

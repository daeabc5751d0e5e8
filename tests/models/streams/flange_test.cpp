// The flange: the reader's defaults and statements, the host sizing against
// the builder over the layout switches, names, letters and ports, creation
// failures, the model routine and the initial values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "models/common/common.h"
#include "models/streams/flange.h"
#include "support/allocation_sweep.h"
#include "support/block_vars.h"
#include "support/destroy_block.h"
#include "support/family_block.h"
#include "support/file_block.h"
#include "support/host_fixture.h"
#include "support/temp_tree.h"

// The flange's method registration entry point, called directly below with block 0.
KEST_EXPORT void NUV_FLANGE_REG_MTHDS_F(const int64_t& block);

namespace {

namespace rec = kest::rec;
using kesthost::Store;

// Copies SARQ_UNITSDEF so create() can tell whether a creation left the unit settings changed.
std::vector<int64_t> unit_words() { return {std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF)}; }

// Fixture for flange blocks made from a .CFG file in a temporary tree. SetUp clears the error text
// and evaluation log and takes baseline store and block counts. TearDown switches off every
// injected failure and checks that no config file unit was left open.
class Flange : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    kesthost::config_err_clear();
    kesthost::eval_calls_clear();
    live_ = kesthost::store_live_total();
    blocks_ = kesthost::blocks_live();
  }
  void TearDown() override {
    kesthost::flange_nmz_offset(0);
    kesthost::group_fail_after_reorder(false);
    kesthost::eval_fail_next(false);
    kesthost::store_fail_nth(0);
    EXPECT_EQ(kesthost::config_open_units(), 0);
    HostTest::TearDown();
  }
  // Writes <model>.CFG and creates the block through KESTBLK_Create with the "eoflange" keyword.
  // It then requires the unit settings to match what they were before the call.
  int64_t create(const std::string& model, const std::string& text) {
    tree_.write(model + ".CFG", text);
    const std::vector<int64_t> before = unit_words();
    // Held in a writable array because KESTBLK_Create takes a non-const char pointer.
    char keyword[] = "eoflange";
    const int64_t b = KESTBLK_Create(keyword, model.c_str(), tree_.dir().c_str());
    EXPECT_EQ(unit_words(), before) << "units not restored";
    return b;
  }
  static std::string err() { return kesthost::config_err_text(); }

  // One reader call on <model>.CFG holding `text`.
  struct Read {
    // Outputs start at values the reader would not set (-1 and -9). The overload that takes a Read
    // lets a test pass in an earlier read's values, to show that each one is overwritten.
    int64_t count = -1, phase = -9, water = -9, check = -9, extended = -9, mass_unit = -9;
    int64_t volume_unit = -9, mode = -9, errors = -9;
    int64_t ids[8] = {};
    int64_t thermo[75] = {};
  };
  Read read(const std::string& model, const std::string& text) { return read(model, text, Read()); }
  // Calls the reader with fixed-width text. dir and name are blank-padded to 48 and 32 characters,
  // and the dir is cut at 48. The trailing lengths 48, 32, 80, 1 and 8 give the hidden string
  // sizes.
  Read read(const std::string& model, const std::string& text, Read r) {
    tree_.write(model + ".CFG", text);
    char dir[48], name[32], title[80], general[8];
    std::memset(dir, ' ', 48);
    std::memset(name, ' ', 32);
    std::memcpy(dir, tree_.dir().data(), std::min<std::size_t>(48, tree_.dir().size()));
    std::memcpy(name, model.data(), model.size());
    std::vector<char> names(8 * 32, ' ');
    int64_t options[100] = {};
    double mf = 0, vf = 0;
    // limit 8 matches the eight ids and the 8 x 32 name buffer, init 75 matches thermo[75], and
    // olen 100 matches options[100].
    const int64_t pass = 2, limit = 8, init = 75, olen = 100;
    const int64_t su = SARQ_INT("std", 3), eu = SARQ_INT("err", 3);
    nuv_flange_read_cfg(dir, name, title, pass, names.data(), r.count, r.ids, limit, init,
                        r.thermo, r.phase, r.water, r.check, r.extended, r.mass_unit,
                        r.volume_unit, mf, vf, r.mode, general, options, olen, su, eu, r.errors, 48,
                        32, 80, 1, 8);
    return r;
  }

  kesttest::TempTree tree_;
  int64_t live_ = 0, blocks_ = 0;
};

// Turns a unit name into the code SARQ_EUCDEF assigns it. The status is not looked at.
int64_t code_of(const char* unit) {
  char work[16];
  int64_t code = 0, status = 0;
  SARQ_EUCDEF(unit, work, code, status, static_cast<int64_t>(std::strlen(unit)), 16);
  return code;
}

// ---- reader ---------------------------------------------------------------

TEST_F(Flange, EmptyFileGivesTheDefaultsWhateverAnEarlierFileHeld) {
  // This first read sets nearly every field away from its default, so the empty file's read,
  // started from these values, has to reset each one.
  Read earlier = read("FULL",
                      "MODEL TYPE = NUVAREL\nNUVAREL STREAM TYPE = FRACTION\nOUTLET PHASE = VL\n"
                      "FREE WATER PHASE = YES\nEXTENDED FLASH ALGORITHM = NO\n"
                      "VOLUME FLOW UNITS = CFM\nSTREAM COMPONENTS = METHANE WATER\n");
  ASSERT_EQ(earlier.errors, 0) << err();
  ASSERT_EQ(earlier.mode, -2);
  const Read r = read("EMPTY", "", earlier);
  EXPECT_EQ(r.errors, 0) << err();
  // The empty file's defaults: mode 1 (KEST flow), LB/H mass, no volume unit, phase 0, no free
  // water, extended flash on, and no components.
  EXPECT_EQ(r.mode, 1);
  EXPECT_EQ(r.mass_unit, code_of("LB/H"));
  EXPECT_EQ(r.volume_unit, 0);
  EXPECT_EQ(r.phase, 0);
  EXPECT_EQ(r.water, 0);
  EXPECT_EQ(r.extended, 1);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.ids[0], 0);
  // The two thermodynamic options the flange always asks for.
  const std::string log = [] {
    std::string s;
    for (const auto& c : kesthost::call_log())
      if (c.name == "SARQ_THERMOP") s += c.args + "\n";
    return s;
  }();
  EXPECT_NE(log.find("|Initialize|75\n"), std::string::npos) << log;
  EXPECT_NE(log.find("|Thermo Properties|Z, V, H, FUG\n"), std::string::npos) << log;
}

TEST_F(Flange, ModeFollowsTheLastTypeStatementsInEitherOrder) {
  struct Case {
    const char* text;
    int64_t mode, errors;
  };
  // Modes seen here: KEST with FLOW is 1, KEST with FRACTION is -1, NUVAREL with FLOW is 2, and
  // NUVAREL with FRACTION is -2. Only the last statement of each kind counts, and with no MODEL
  // TYPE the type is KEST.
  const Case cases[] = {
      {"MODEL TYPE = NUVAREL\nNUVAREL STREAM TYPE = FRACTION\n", -2, 0},
      {"NUVAREL STREAM TYPE = FRACTIONS\nMODEL TYPE = NUVAREL\n", -2, 0},
      {"MODEL TYPE = KEST\nNUVAREL STREAM TYPE = FRAC\n", -1, 0},
      {"MODEL TYPE = NUVAREL\nMODEL TYPE = KEST\n", 1, 0},
      {"MODEL TYPE = NUVAREL\n", 2, 0},
      // A wrong type leaves the type as it was; the mode still follows.
      {"MODEL TYPE = NUVAREL\nMODEL TYPE = FLANGE\n", 2, 1},
      {"NUVAREL STREAM TYPE = MASS\nNUVAREL STREAM TYPE = FRACTION\n", -1, 1},
  };
  // Each case is read from a fresh file. The errors count is the reader's own, so every case is
  // checked on its own count.
  for (const Case& c : cases) {
    const Read r = read("MODE", c.text);
    EXPECT_EQ(r.mode, c.mode) << c.text;
    EXPECT_EQ(r.errors, c.errors) << c.text << err();
  }
}

TEST_F(Flange, StatementErrorsAndTheirBoxes) {
  struct Case {
    const char* text;
    std::vector<const char*> lines;
  };
  // The stream type is echoed in upper case ("mass" comes back as "MASS"). Line-numbered messages
  // pad the number to six places.
  const Case cases[] = {
      {"MODEL TYPE = FLANGE\n",
       {"  The model type is specified as \"FLANGE", "  but a FLANGE model was called.",
        "  Valid flange type are KEST or NUVAREL\n"}},
      {"NUVAREL STREAM TYPE = mass\n",
       {"  The Nuvarel stream type is specified as \"MASS\".",
        "  Valid Nuvarel stream types are FLOW or FRACTION\n"}},
      {"VOLUME FLOW UNITS = LB/H\n",
       {"  Invalid VOLUME FLOW UNITS specified on line      1",
        "  Check the SARQ manual for valid units."}},
      {"MASS FLOW UNITS = CFM\n", {"  Invalid MASS FLOW UNITS specified on line      1"}},
      {"OUTLET PHASE = PLASMA\n", {"  Invalid PHASE specification on line      1"}},
      {"FREE WATER PHASE = MAYBE\n",
       {"  Invalid FREE WATER PHASE option on line      1", "  Valid options are YES or NO."}},
      {"EXTENDED FLASH ALGORITHM = 2\n",
       {"  Invalid EXTENDED FLASH ALGORITHM option on line      1"}},
  };
  for (const Case& c : cases) {
    // Cleared per case, so the box lines found come from this file alone.
    kesthost::config_err_clear();
    const Read r = read("BAD", c.text);
    EXPECT_EQ(r.errors, 1) << c.text << err();
    for (const char* l : c.lines) EXPECT_NE(err().find(l), std::string::npos) << l << "\n" << err();
  }
}

TEST_F(Flange, YesNoByFirstLetterAndComponentFaults) {
  // Only the first letter decides yes or no, so YELLOW reads as yes and NAY as no.
  Read r = read("YES", "FREE WATER PHASE = YELLOW\nEXTENDED FLASH ALGORITHM = NAY\n"
                        "STREAM COMPONENTS = METHANE WATER\n");
  EXPECT_EQ(r.errors, 0) << err();
  // The host's check turns the flag into the water's position in the list.
  EXPECT_EQ(r.water, 2);
  EXPECT_EQ(r.extended, 0);
  kesthost::config_err_clear();
  // Each adjacent pair of repeats is reported, so three METHANE give two errors: components 1 and
  // 2, then 2 and 3.
  r = read("DUP", "STREAM COMPONENTS = METHANE METHANE METHANE\n");
  EXPECT_EQ(r.errors, 2) << err();
  EXPECT_NE(err().find("as components  1 and  2."), std::string::npos) << err();
  EXPECT_NE(err().find("as components  2 and  3."), std::string::npos) << err();
  r = read("UNKNOWN", "STREAM COMPONENTS = METHANE UNOBTAINIUM\n");
  // An unknown component gives at least one error, and its exact count is not pinned down.
  EXPECT_GE(r.errors, 1);
}

// ---- sizing against the builder --------------------------------------------

// Each mode with and without a volume unit, 0, 1 and 3 components, mode 2
// with every phase, free water and the Murphree option: the builder makes
// what the host sized (the checks stay silent) and the counts are the
// equation list's.
TEST_F(Flange, SizingAndBuilderAgreeOverTheLayoutSwitches) {
  const char* lists[] = {"", "METHANE", "METHANE WATER PROPANE"};
  struct Mode {
    const char* type;
    const char* form;
    int64_t mode;
  };
  const Mode modes[] = {{"KEST", "FLOW", 1}, {"KEST", "FRACTION", -1}, {"NUVAREL", "FLOW", 2},
                        {"NUVAREL", "FRACTION", -2}};
  int made = 0;
  for (const Mode& m : modes)
    for (int li = 0; li < 3; ++li)
      for (bool volume : {false, true})
        for (const char* phase : {"VAPOR", "VL", "LL", "VLL"})
          for (bool water : {false, true})
            for (bool murphree : {false, true}) {
              // Only mode 2 varies phase, free water and Murphree. The other modes run once per
              // list and volume setting, with VAPOR and both off.
              if (m.mode != 2 && (std::string(phase) != "VAPOR" || water || murphree)) continue;
              // Free water is tried only with the three-component list, the one that holds WATER.
              if (water && li != 2) continue;
              std::string cfg = std::string("MODEL TYPE = ") + m.type +
                                "\nNUVAREL STREAM TYPE = " + m.form + "\nOUTLET PHASE = " + phase +
                                "\n";
              if (lists[li][0] != '\0') cfg += std::string("STREAM COMPONENTS = ") + lists[li] + "\n";
              if (volume) cfg += "VOLUME FLOW UNITS = CFM\n";
              if (water) cfg += "FREE WATER PHASE = YES\n";
              if (murphree) cfg += "OPTION 7 = 1\n";
              kesthost::config_err_clear();
              kesthost::history_clear();
              const int64_t b = create("CASE", cfg);
              ASSERT_NE(b, 0) << cfg << err() << history();
              EXPECT_EQ(err().find("the sizing gave"), std::string::npos) << cfg << err();
              // n is the component count and v is 1 when a volume unit is given.
              const int64_t n = li == 0 ? 0 : li == 1 ? 1 : 3, v = volume ? 1 : 0;
              const int64_t vars = rec::word(b, rec::kNumVars);
              const int64_t eqns = rec::word(b, rec::kNumEqns);
              // Only VL and LL add the flash section. VAPOR and VLL do not.
              const bool flash = m.mode == 2 && (std::string(phase) == "VL" ||
                                                 std::string(phase) == "LL");
              // Worked example for mode 2, VL, three components, with volume, free water and
              // Murphree: 2*3+11+1+(4*3+13+1+9) = 53 variables. Murphree adds a variable but no
              // equation.
              const int64_t expect_vars =
                  m.mode == 1 ? 2 * n + 11
                  : m.mode == -1 ? 2 * n + 12
                  : m.mode == -2 ? 2 * n + 13 + v
                                 : 2 * n + 11 + v + (flash ? 4 * n + 13 + murphree + 9 * water : 0);
              // Same case as above: 3+6+1+(4*3+13+9) = 44 equations.
              const int64_t expect_eqns = m.mode == 1    ? n + 4
                                          : m.mode == -1 ? n + 5
                                                         : n + 6 + v + (flash ? 4 * n + 13 + 9 * water : 0);
              EXPECT_EQ(vars, expect_vars) << cfg;
              EXPECT_EQ(eqns, expect_eqns) << cfg;
              ++made;
              kesttest::destroy_block(b);
            }
  // 82 cases in all. Modes 1, -1 and -2 give 3 lists x 2 volume settings each, so 18. Mode 2 gives
  // 3 x 2 x 4 phases x 2 Murphree = 48, plus 16 with free water on the third list.
  EXPECT_EQ(made, 82);
  EXPECT_EQ(kesthost::store_live_total(), live_);
}

// A sizing one non-zero short: the host's box, one error, no block, nothing
// left.
TEST_F(Flange, SizingOneNonZeroShortGivesTheHostBoxAndNoBlock) {
  kesthost::flange_nmz_offset(-1);
  // The two-component KEST form generates 16 non-zeros, so an offset of -1 makes the sizing give
  // 15, as the box says.
  const int64_t b = create("SHORT", "MODEL TYPE = KEST\nSTREAM COMPONENTS = METHANE ETHANE\n");
  EXPECT_EQ(b, 0);
  const std::string box =
      "     +---------------------- ERROR ---------------------+\n\n"
      "       Model \"SHORT\": the structure generated has 16 non-zeroes,\n"
      "       the sizing gave 15.\n\n"
      "     +--------------------------------------------------+\n";
  EXPECT_NE(err().find(box), std::string::npos) << err();
  // The box speaks only of non-zeroes; no equation-count wording appears.
  EXPECT_EQ(err().find("equations,"), std::string::npos) << err();
  EXPECT_EQ(kesthost::store_live_total(), live_);
  EXPECT_EQ(kesthost::blocks_live(), blocks_);
}

// ---- names, letters, ports ------------------------------------------------

std::string var_name(int64_t b, int64_t k) {
  return std::string(kest::text::trim(std::string_view(rec::carray(b, 45) + (k - 1) * 65, 65)));
}
std::string eqn_name(int64_t b, int64_t k) {
  return std::string(kest::text::trim(std::string_view(rec::carray(b, 46) + (k - 1) * 65, 65)));
}

TEST_F(Flange, ThreeComponentKestInletNamesLettersAndPorts) {
  const int64_t b = create("K3", "MODEL TYPE = KEST\nSTREAM COMPONENTS = METHANE ETHANE PROPANE\n");
  ASSERT_NE(b, 0) << err() << history();
  // Three-component KEST flow: 2*3+11 = 17 variables and 3+4 = 7 equations. Word 25 holds 19, the
  // same word the flash test reads as the non-zero count.
  EXPECT_EQ(rec::word(b, rec::kNumVars), 17);
  EXPECT_EQ(rec::word(b, rec::kNumEqns), 7);
  EXPECT_EQ(rec::word(b, 25), 19);
  struct Var {
    int64_t k;
    const char* name;
    char letter;
    int64_t port, type;
  };
  const Var vars[] = {{1, "KEST_MOLES", 'N', 101, 11},      {2, "KEST_TEMP", 'N', 101, 22},
                      {3, "KEST_PRES", 'N', 101, 20},       {6, "KEST_CH4", 'N', 101, 85},
                      {9, "DELTA_PRES", 'N', 0, 75},        {10, "DELTA_ENTH", 'N', 0, 39},
                      {11, "NUVAREL_CH4_FLOW", 'B', -302, 11}, {14, "NUVAREL_FLOW", 'B', -302, 11},
                      {17, "NUVAREL_TEMP", 'B', -302, 22}};
  for (const Var& v : vars) {
    EXPECT_EQ(var_name(b, v.k), v.name) << v.k;
    // Character array 48 holds one spec letter per variable. Words 50 and 56 point to per-variable
    // port and type arrays, read here 1-based.
    EXPECT_EQ(rec::carray(b, 48)[v.k - 1], v.letter) << v.k;
    EXPECT_EQ(rec::ielem(rec::word(b, 50), v.k), v.port) << v.k;
    EXPECT_EQ(rec::ielem(rec::word(b, 56), v.k), v.type) << v.k;
  }
  EXPECT_EQ(eqn_name(b, 1), "NUVAREL CH4          kmol/s");
  EXPECT_EQ(eqn_name(b, 4), "NUVAREL moles kmol/s");
  EXPECT_EQ(eqn_name(b, 7), "NUVAREL temperature deg K");
  // The record: model number, counts and copies.
  EXPECT_EQ(rec::word(b, 22), 22);
  // The block's integer record is 78 words long. Word 64 points to a separate integer allocation
  // sized by word 63, three entries for the three components.
  EXPECT_EQ(kesthost::store_allocation_size(Store::Int, b), 78);
  EXPECT_EQ(rec::word(b, 63), 3);
  EXPECT_EQ(kesthost::store_allocation_size(Store::Int, rec::word(b, 64)), 3);
  EXPECT_EQ(rec::word(b, 77), NUV_MAXCOMP());
  EXPECT_EQ(rec::word(b, 76), 1);
  kesttest::destroy_block(b);
}

TEST_F(Flange, TwoComponentFractionInletAndTheFractionOutletsLastVolumeEquation) {
  // NUVAREL fraction with two components and no volume unit: 2*2+13 = 17 variables. The KEST
  // outlet starts with KEST_MASS at variable 10 on port 0, and its stream variables follow on port
  // -102.
  int64_t b = create("N2", "MODEL TYPE = NUVAREL\nNUVAREL STREAM TYPE = FRACTION\n"
                           "STREAM COMPONENTS = METHANE ETHANE\n");
  ASSERT_NE(b, 0) << err() << history();
  EXPECT_EQ(rec::word(b, rec::kNumVars), 17);
  EXPECT_EQ(var_name(b, 1), "NUVAREL_FLOW");
  EXPECT_EQ(var_name(b, 6), "NUVAREL_CH4");
  EXPECT_EQ(var_name(b, 10), "KEST_MASS");
  EXPECT_EQ(var_name(b, 11), "KEST_MOLES");
  EXPECT_EQ(var_name(b, 17), "KEST_C2H6");
  EXPECT_EQ(rec::ielem(rec::word(b, 50), 1), 101);
  EXPECT_EQ(rec::ielem(rec::word(b, 50), 10), 0);
  EXPECT_EQ(rec::ielem(rec::word(b, 50), 11), -102);
  EXPECT_EQ(rec::carray(b, 48)[10], 'B');
  EXPECT_EQ(eqn_name(b, 1), "KEST mass");
  EXPECT_EQ(eqn_name(b, 7), "KEST CH4");
  kesttest::destroy_block(b);
  // The one-component KEST fraction form; its fifth equation is checked by name.
  b = create("K1", "MODEL TYPE = KEST\nNUVAREL STREAM TYPE = FRACTION\nSTREAM COMPONENTS = METHANE\n");
  ASSERT_NE(b, 0) << err() << history();
  EXPECT_EQ(eqn_name(b, 5), "NUVAREL molar volume KEST");
  kesttest::destroy_block(b);
}

// The whole lists of every mode for two components, with a volume flow unit
// (only the KEST outlets of modes 2 and -2 have a volume variable).
TEST_F(Flange, WholeListsOfEveryMode) {
  struct Case {
    const char* type;
    std::vector<std::string> names;
    std::vector<int64_t> types, ports;
    std::string letters;
  };
  const std::vector<std::string> kest = {"KEST_MOLES", "KEST_TEMP", "KEST_PRES", "KEST_ENTH",
                                         "KEST_MVOL",  "KEST_CH4",  "KEST_C2H6"};
  // Takes its first list by value and returns it with the second appended.
  const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Counts follow the sizing rule with v = 1: mode 1 gives 15 and mode -1 gives 16, where the
  // volume unit changes nothing. Mode 2 VAPOR gives 16 and mode -2 gives 18, each including
  // KEST_VOLUME.
  const Case cases[] = {
      {"MODEL TYPE = KEST\n",
       join(kest, {"DELTA_PRES", "DELTA_ENTH", "NUVAREL_CH4_FLOW", "NUVAREL_C2H6_FLOW",
                   "NUVAREL_FLOW", "NUVAREL_ENTH", "NUVAREL_PRES", "NUVAREL_TEMP"}),
       {11, 22, 20, 39, 43, 85, 85, 75, 39, 11, 11, 11, 39, 20, 22},
       {101, 101, 101, 101, 101, 101, 101, 0, 0, -302, -302, -302, -302, -302, -302},
       "NNNNNNNNNBBBBBB"},
      {"MODEL TYPE = KEST\nNUVAREL STREAM TYPE = FRACTION\n",
       join(kest, {"DELTA_PRES", "DELTA_ENTH", "NUVAREL_FLOW", "NUVAREL_TEMP", "NUVAREL_PRES",
                   "NUVAREL_ENTH", "NUVAREL_MVOL", "NUVAREL_CH4", "NUVAREL_C2H6"}),
       {11, 22, 20, 39, 43, 85, 85, 75, 39, 11, 22, 20, 39, 43, 85, 85},
       {101, 101, 101, 101, 101, 101, 101, 0, 0, -102, -102, -102, -102, -102, -102, -102},
       "NNNNNNNNNBBBBBBB"},
      {"MODEL TYPE = NUVAREL\nOUTLET PHASE = VAPOR\n",
       join({"NUVAREL_CH4_FLOW", "NUVAREL_C2H6_FLOW", "NUVAREL_FLOW", "NUVAREL_ENTH",
             "NUVAREL_PRES", "DELTA_PRES", "DELTA_ENTH", "KEST_MASS", "KEST_VOLUME"},
            kest),
       {11, 11, 11, 39, 20, 75, 39, 10, 12, 11, 22, 20, 39, 43, 85, 85},
       {301, 301, 301, 301, 301, 0, 0, 0, 0, -102, -102, -102, -102, -102, -102, -102},
       "NNNNNNNBBBBBBBBB"},
      {"MODEL TYPE = NUVAREL\nNUVAREL STREAM TYPE = FRACTION\n",
       join({"NUVAREL_FLOW", "NUVAREL_TEMP", "NUVAREL_PRES", "NUVAREL_ENTH", "NUVAREL_MVOL",
             "NUVAREL_CH4", "NUVAREL_C2H6", "DELTA_PRES", "DELTA_ENTH", "KEST_MASS",
             "KEST_VOLUME"},
            kest),
       {11, 22, 20, 39, 43, 85, 85, 75, 39, 10, 12, 11, 22, 20, 39, 43, 85, 85},
       {101, 101, 101, 101, 101, 101, 101, 0, 0, 0, 0, -102, -102, -102, -102, -102, -102, -102},
       "NNNNNNNNNBBBBBBBBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const int64_t b = create("LISTS", std::string(c.type) + "VOLUME FLOW UNITS = CFM\n"
                                                         "STREAM COMPONENTS = METHANE ETHANE\n");
    ASSERT_NE(b, 0) << err() << history();
    const kesttest::FamilyView view{b};
    EXPECT_EQ(view.var_names(), c.names);
    EXPECT_EQ(view.phys_types(), c.types);
    EXPECT_EQ(view.port_codes(), c.ports);
    EXPECT_EQ(view.spec_letters(), c.letters);
    kesttest::destroy_block(b);
  }
}

// Without option word 7 the section has no Murphree variable, and no
// equation holds a variable twice.
TEST_F(Flange, FlashSectionWithoutMurphreeHasNoRepeatedNonZero) {
  // Runs once without and once with option word 7. Words 37 and 36 point to the equation and
  // variable index of each non-zero, and every (equation, variable) pair must be new to the set.
  for (const char* extra : {"", "OPTION 7 = 1\n"}) {
    const int64_t b = create("VL", std::string("MODEL TYPE = NUVAREL\nOUTLET PHASE = LL\n"
                                               "STREAM COMPONENTS = PROPANE NBUTANE\n") + extra);
    ASSERT_NE(b, 0) << err() << history();
    const int64_t nnz = rec::word(b, 25);
    std::set<std::pair<int64_t, int64_t>> seen;
    for (int64_t k = 1; k <= nnz; ++k) {
      const std::pair<int64_t, int64_t> p{rec::ielem(rec::word(b, 37), k),
                                          rec::ielem(rec::word(b, 36), k)};
      EXPECT_TRUE(seen.insert(p).second) << extra << " eq " << p.first << " var " << p.second;
    }
    // The phase streams carry ports 3 and 4, after the labels of phase -2.
    const int64_t first = 2 * 2 + 12 + (extra[0] ? 1 : 0) + 1;
    EXPECT_EQ(var_name(b, first), "LIQ1_MOLES");
    EXPECT_EQ(rec::ielem(rec::word(b, 50), first), 3);
    EXPECT_EQ(var_name(b, first + 2 * 2 + 6), "LIQ2_MOLES");
    EXPECT_EQ(rec::ielem(rec::word(b, 50), first + 2 * 2 + 6), 4);
    kesttest::destroy_block(b);
  }
}

// ---- creation failures ------------------------------------------------------

TEST_F(Flange, WrongModelTypeFailsTheCreation) {
  // A refused model type fails the whole creation, with the reader's history line, and leaves no
  // store allocation behind.
  const int64_t b = create("WRONG", "MODEL TYPE = FLANGE\n");
  EXPECT_EQ(b, 0);
  EXPECT_NE(history().find("!! nuv_flange_create_cfg:\n   Error while reading the CFG file.\n"),
            std::string::npos)
      << history();
  EXPECT_EQ(kesthost::store_live_total(), live_);
}

// Every allocation made to fail in turn (the shared sweep) over the flange
// modes: the flashed flow form with free water, a fraction form with a
// volume unit, and the KEST flow form.
TEST_F(Flange, EveryAllocationFailureLeavesNothing) {
  // Each route needs no setup, since the file text fully decides the block, and creates under the
  // model name ALLOC.
  const auto route = [&](const char* what, const std::string& cfg) {
    return kesttest::CreationRoute{what, {}, [this, cfg] { return create("ALLOC", cfg); }};
  };
  kesttest::sweep_routes(
      {route("NUVAREL flow, VL with free water",
             "MODEL TYPE = NUVAREL\nOUTLET PHASE = VL\nFREE WATER PHASE = YES\n"
             "STREAM COMPONENTS = PROPANE WATER NBUTANE\n"),
       route("NUVAREL fraction, volume unit",
             "MODEL TYPE = NUVAREL\nNUVAREL STREAM TYPE = FRACTION\nVOLUME FLOW UNITS = CFM\n"
             "STREAM COMPONENTS = PROPANE NBUTANE\n"),
       route("KEST flow", "MODEL TYPE = KEST\nSTREAM COMPONENTS = PROPANE NBUTANE\n")},
      299, "!! nuv_flng_base_create:\n   Error while creating ports.\n");
}

TEST_F(Flange, GroupingFailureLeavesNothing) {
  // The grouping step fails after its reorder. Creation returns 0 and both live counts are back at
  // the baseline.
  kesthost::group_fail_after_reorder(true);
  const int64_t b = create("GROUP", "MODEL TYPE = KEST\nSTREAM COMPONENTS = METHANE\n");
  EXPECT_EQ(b, 0);
  EXPECT_EQ(kesthost::store_live_total(), live_);
  EXPECT_EQ(kesthost::blocks_live(), blocks_);
}

TEST_F(Flange, DestroyOfBlockZeroAndRegistrationOfBlockZero) {
  int64_t zero = 0;
  // Destroying block 0 comes first, and the history is cleared afterwards, so only the
  // registration routine's message is compared.
  nuv_flange_destroy(zero);
  kesthost::history_clear();
  NUV_FLANGE_REG_MTHDS_F(zero);
  EXPECT_EQ(history(), "!! nuv_flange_reg_mthds: Invalid block pointer\n");
}

// ---- model routine ----------------------------------------------------------

TEST_F(Flange, ResidualRequestCallsTheHostOnceAndAFailureReachesTheFlag) {
  const int64_t b = create("RES", "MODEL TYPE = KEST\nNUVAREL STREAM TYPE = FRACTION\n"
                                  "STREAM COMPONENTS = METHANE ETHANE\n");
  ASSERT_NE(b, 0) << err() << history();
  // nnz is passed as 0. error starts at 5 and mode at 2, so the checks show what the routine
  // writes back.
  int64_t nvar = rec::word(b, rec::kNumVars), neqn = rec::word(b, rec::kNumEqns), nnz = 0;
  std::vector<double> x(static_cast<std::size_t>(nvar), 1.0), r(static_cast<std::size_t>(neqn), 0.0);
  int64_t flag = 0, ng = 0, ws = 0, error = 5, mode = 2, blk = b;
  nuv_flange_mdl(blk, nvar, neqn, nnz, x.data(), r.data(), nullptr, nullptr, nullptr, ng, nullptr,
                 nullptr, ws, &flag, mode, &error);
  // A mode-2 request calls SARQ_FLNGRES once, writes one value per equation, clears the error and
  // keeps mode 2.
  ASSERT_EQ(kesthost::eval_calls().size(), 1u);
  EXPECT_EQ(kesthost::eval_calls()[0].name, "SARQ_FLNGRES");
  EXPECT_EQ(kesthost::eval_calls()[0].written, neqn);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(mode, 2);
  // Mode 10 makes no further host call and leaves the mode as given.
  mode = 10;
  nuv_flange_mdl(blk, nvar, neqn, nnz, x.data(), r.data(), nullptr, nullptr, nullptr, ng, nullptr,
                 nullptr, ws, &flag, mode, &error);
  EXPECT_EQ(kesthost::eval_calls().size(), 1u);
  EXPECT_EQ(mode, 10);
  // A failing host call turns the mode to -1 and sets the error flag to 1.
  kesthost::eval_fail_next(true);
  mode = 2;
  nuv_flange_mdl(blk, nvar, neqn, nnz, x.data(), r.data(), nullptr, nullptr, nullptr, ng, nullptr,
                 nullptr, ws, &flag, mode, &error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(mode, -1);
  kesttest::destroy_block(b);
}

// The Jacobian and report requests: each calls its own host routine once;
// a failing host routine turns the mode to -1 with the error flag 1, the
// report's too (its flag goes back to the host as the others').
TEST_F(Flange, JacobianAndReportRequestsCallTheirRoutine) {
  const int64_t b = create("JACRPT", "MODEL TYPE = KEST\nNUVAREL STREAM TYPE = FRACTION\n"
                                     "STREAM COMPONENTS = METHANE ETHANE\n");
  ASSERT_NE(b, 0) << err() << history();
  int64_t nvar = rec::word(b, rec::kNumVars), neqn = rec::word(b, rec::kNumEqns), nnz = 0;
  std::vector<double> x(static_cast<std::size_t>(nvar), 1.0), r(static_cast<std::size_t>(neqn), 0.0);
  // Request 7 maps to SARQ_FLNGJAC and 5 to SARQ_FLNGRPT. Unlike the duplicator, the flange's mode
  // 5 does call a host routine.
  for (const auto& [request, routine] :
       {std::pair<int64_t, std::string>{7, "SARQ_FLNGJAC"}, {5, "SARQ_FLNGRPT"}}) {
    SCOPED_TRACE(routine);
    int64_t flag = 0, ng = 0, ws = 0, error = 5, mode = request, blk = b;
    kesthost::eval_calls_clear();
    nuv_flange_mdl(blk, nvar, neqn, nnz, x.data(), r.data(), nullptr, nullptr, nullptr, ng,
                   nullptr, nullptr, ws, &flag, mode, &error);
    ASSERT_EQ(kesthost::eval_calls().size(), 1u);
    EXPECT_EQ(kesthost::eval_calls()[0].name, routine);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(mode, request);
    // The failing call reuses the mode the first call handed back, which was checked above to be
    // unchanged.
    kesthost::eval_fail_next(true);
    nuv_flange_mdl(blk, nvar, neqn, nnz, x.data(), r.data(), nullptr, nullptr, nullptr, ng,
                   nullptr, nullptr, ws, &flag, mode, &error);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(mode, -1);
  }
  kesttest::destroy_block(b);
}

// ---- initial values ---------------------------------------------------------

class FlangeInit : public Flange {
 protected:
  int64_t block_ = 0;
  std::vector<double> values_;
  void make(const std::string& text) {
    block_ = create("INIT", text);
    ASSERT_NE(block_, 0) << err() << history();
  }
  // Views the block's initial-value array, the real array at kInit, by variable name.
  kesttest::BlockVars vars() { return kesttest::BlockVars(block_, rec::darray(block_, rec::kInit)); }
  // status starts at -1 so the result shows what nuv_flange_init wrote.
  int64_t init() {
    int64_t mode = 0, status = -1;
    nuv_flange_init(block_, mode, status);
    return status;
  }
  void TearDown() override {
    if (block_ != 0) kesttest::destroy_block(block_);
    Flange::TearDown();
  }
};

TEST_F(FlangeInit, WithoutValuesTheStatusIsOne) {
  make("MODEL TYPE = KEST\nSTREAM COMPONENTS = METHANE\n");
  // The initial-value word is cleared to force status 1, then restored so TearDown's destroy sees
  // the original record.
  const int64_t saved = rec::word(block_, rec::kInit);
  rec::word(block_, rec::kInit) = 0;
  EXPECT_EQ(init(), 1);
  rec::word(block_, rec::kInit) = saved;
}

// Every mode's starting values in two unit bases: the library's own (LB/H,
// CFM) and a metric one (KG/H, M3/H), whose factors the reader derives from
// the file's statements as for any block. The KEST inlet of mode 1 is
// converted into the NUVAREL outlet's units (F into K, PSIA into PA); mode -1
// copies it. What no factor touches comes out the same in both bases; the
// KEST mass and volume of modes 2 and -2 carry the basis' unit.
TEST_F(FlangeInit, EveryModeInTwoUnitBases) {
  // Pounds in kilograms and cubic feet in cubic metres. They give the second basis' mass and
  // volume factors.
  constexpr double kLb = 0.45359237, kFt3 = 0.3048 * 0.3048 * 0.3048;
  struct Basis {
    const char* statements;
    double lb, ft3;  // one lb/h and one ft3/h in the block's mass and volume units
  };
  // In the CFM basis one ft3/h is 1/60 ft3 per minute.
  const Basis bases[] = {{"VOLUME FLOW UNITS = CFM\n", 1.0, 1.0 / 60.0},
                         {"MASS FLOW UNITS = KG/H\nVOLUME FLOW UNITS = M3/H\n", kLb, kFt3}};
  using Values = std::vector<std::pair<std::string, double>>;
  struct Mode {
    const char* statements;
    Values given, expected;
  };
  const Values kest_inlet = {{"KEST_MOLES", 2.0},        {"KEST_TEMP", 80.33},
                             {"KEST_PRES", 14.6959487755}, {"KEST_ENTH", -1000.0},
                             {"KEST_MVOL", 300.0},       {"KEST_CH4", 0.25},
                             {"KEST_C2H6", 0.75}};
  const Values fraction_inlet = {{"NUVAREL_FLOW", 2.0},   {"NUVAREL_TEMP", 300.0},
                                 {"NUVAREL_PRES", 101325.0}, {"NUVAREL_ENTH", -1000.0},
                                 {"NUVAREL_MVOL", 24.0},  {"NUVAREL_CH4", 0.25},
                                 {"NUVAREL_C2H6", 0.75}};
  // Mode 1 converts 80.33 F to (80.33+459.67)/1.8 = 300 K and 14.6959487755 psia to 101325 Pa. Its
  // component flows are 2 x 0.25 = 0.5 and 2 x 0.75 = 1.5.
  const Mode modes[] = {
      {"MODEL TYPE = KEST\n", kest_inlet,
       {{"NUVAREL_TEMP", 300.0}, {"NUVAREL_PRES", 101325.0}, {"NUVAREL_FLOW", 2.0},
        {"NUVAREL_CH4_FLOW", 0.5}, {"NUVAREL_C2H6_FLOW", 1.5}, {"NUVAREL_ENTH", -1000.0}}},
      {"MODEL TYPE = KEST\nNUVAREL STREAM TYPE = FRACTION\n", kest_inlet,
       {{"NUVAREL_TEMP", 80.33}, {"NUVAREL_PRES", 14.6959487755}, {"NUVAREL_FLOW", 2.0},
        {"NUVAREL_ENTH", -1000.0}, {"NUVAREL_MVOL", 300.0}, {"NUVAREL_CH4", 0.25},
        {"NUVAREL_C2H6", 0.75}}},
      {"MODEL TYPE = NUVAREL\nOUTLET PHASE = VAPOR\n",
       {{"NUVAREL_CH4_FLOW", 0.5}, {"NUVAREL_C2H6_FLOW", 1.5}, {"NUVAREL_FLOW", 2.0},
        {"NUVAREL_PRES", 101325.0}, {"NUVAREL_ENTH", -1000.0}},
       {{"KEST_MOLES", 2.0}, {"KEST_PRES", 101325.0}, {"KEST_ENTH", -1000.0}, {"KEST_CH4", 0.25},
        {"KEST_C2H6", 0.75}}},
      {"MODEL TYPE = NUVAREL\nNUVAREL STREAM TYPE = FRACTION\n", fraction_inlet,
       {{"KEST_MOLES", 2.0}, {"KEST_TEMP", 300.0}, {"KEST_PRES", 101325.0},
        {"KEST_ENTH", -1000.0}, {"KEST_MVOL", 24.0}, {"KEST_CH4", 0.25}, {"KEST_C2H6", 0.75}}},
  };
  for (const Mode& m : modes) {
    std::vector<double> first;
    for (const Basis& basis : bases) {
      SCOPED_TRACE(std::string(m.statements) + basis.statements);
      make(std::string(m.statements) + basis.statements + "STREAM COMPONENTS = METHANE ETHANE\n");
      double mw = 0.0;
      const double z[2] = {0.25, 0.75};
      SARQ_STREAMMW(2, rec::iarray(block_, kest::flange::kIds), z, mw);
      // A molecular weight above 16 for the mixture shows SARQ_STREAMMW gave a real value.
      ASSERT_GT(mw, 16.0);
      kesttest::BlockVars v = vars();
      // Every value is zeroed first, so only the given ones differ between modes.
      std::fill(v.data(), v.data() + v.count(), 0.0);
      for (const auto& [name, value] : m.given) v[name] = value;
      EXPECT_EQ(init(), 0) << err();
      for (const auto& [name, value] : m.expected) EXPECT_NEAR(v[name], value, 1e-3) << name;
      const bool kest_outlet = v.has("KEST_MASS");
      if (kest_outlet) {
        // For example, the metric basis gives mw x 2 x 0.45359237 kg/h. The tolerance scales with
        // mw.
        EXPECT_NEAR(v["KEST_MASS"], mw * 2.0 * basis.lb, 1e-9 * mw) << "KEST_MASS";
        EXPECT_GT(v["KEST_MVOL"], 0.0);
        EXPECT_NEAR(v["KEST_VOLUME"], 2.0 * v["KEST_MVOL"] * basis.ft3, 1e-9 * v["KEST_MVOL"]);
      }
      // Everything else is the first basis' value.
      if (first.empty()) {
        first = v.snapshot();
      } else {
        for (int64_t k = 1; k <= v.count(); ++k) {
          if (v.name(k) != "KEST_MASS" && v.name(k) != "KEST_VOLUME") {
            EXPECT_DOUBLE_EQ(v.data()[k - 1], first[static_cast<std::size_t>(k - 1)]) << v.name(k);
          }
        }
      }
      kesttest::destroy_block(block_);
      block_ = 0;
    }
  }
}

// Without a NUVAREL total the fractions come from the component flows over
// the sum of their sizes, and with no flow at all they are equal.
TEST_F(FlangeInit, ZeroTotalFlowGivesFiniteFractionsAndDeltasBecomeZero) {
  struct Case {
    const char* what;
    double flows[4], fractions[4];
  };
  // Fractions are each flow over the sum of the flows' sizes. For -1, 0, 3, 0 that sum is 4,
  // giving -0.25, 0, 0.75, 0. With no flow at all each fraction is 1/4.
  const Case cases[] = {
      {"no flow at all", {0, 0, 0, 0}, {0.25, 0.25, 0.25, 0.25}},
      {"component flows, one negative", {-1, 0, 3, 0}, {-0.25, 0, 0.75, 0}},
  };
  const char* comps[4] = {"CH4", "C2H6", "C3H8", "NC4"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make("MODEL TYPE = NUVAREL\nOUTLET PHASE = VAPOR\n"
         "STREAM COMPONENTS = METHANE ETHANE PROPANE NBUTANE\n");
    kesttest::BlockVars v = vars();
    for (int i = 0; i < 4; ++i) v[std::string("NUVAREL_") + comps[i] + "_FLOW"] = c.flows[i];
    // A zero total takes the path without a total. The deltas start non-zero so their zeroing
    // shows.
    v["NUVAREL_FLOW"] = 0.0;
    v["NUVAREL_PRES"] = 101325.0;
    v["DELTA_PRES"] = 7.0;
    v["DELTA_ENTH"] = -3.0;
    EXPECT_EQ(init(), 0) << err();
    for (int i = 0; i < 4; ++i)
      EXPECT_DOUBLE_EQ(v[std::string("KEST_") + comps[i]], c.fractions[i]) << comps[i];
    EXPECT_EQ(v["KEST_MOLES"], 0.0);
    EXPECT_EQ(v["KEST_MASS"], 0.0);
    EXPECT_TRUE(std::isfinite(v["KEST_TEMP"]));
    EXPECT_EQ(v["DELTA_PRES"], 0.0);
    EXPECT_EQ(v["DELTA_ENTH"], 0.0);
    kesttest::destroy_block(block_);
    block_ = 0;
  }
}

// The store refusing the work area: the workspace box on the message unit,
// one error, no value written.
TEST_F(FlangeInit, RefusedWorkAreaIsBoxedAndWritesNothing) {
  make("MODEL TYPE = NUVAREL\nOUTLET PHASE = VAPOR\nSTREAM COMPONENTS = METHANE ETHANE\n");
  kesttest::BlockVars v = vars();
  v["NUVAREL_PRES"] = 101325.0;
  v["DELTA_PRES"] = 7.0;
  v["KEST_TEMP"] = 123.0;
  const int64_t err_unit = SARQ_INT("ERR", 3);
  kesthost::unit_clear(err_unit);
  // Only the first store request fails. It is switched off before the checks, so the next init
  // gets its work area and writes the values.
  kesthost::store_fail_nth(1);
  EXPECT_EQ(init(), 1);
  kesthost::store_fail_nth(0);
  EXPECT_EQ(kesthost::unit_text(err_unit),
            "\n"
            "     +---------------------- ERROR ---------------------+\n"
            "\n"
            "       Error due to insufficient workspace for the model.\n"
            "\n"
            "       Use REDIZIVI to increase the maximum number of \n"
            "       nonzeros.\n"
            "\n"
            "     +--------------------------------------------------+\n");
  EXPECT_EQ(v["DELTA_PRES"], 7.0);
  EXPECT_EQ(v["KEST_TEMP"], 123.0);
  EXPECT_EQ(init(), 0) << kesthost::unit_text(err_unit);  // the next one has its work area
  EXPECT_EQ(v["DELTA_PRES"], 0.0);
  EXPECT_NE(v["KEST_TEMP"], 123.0);
}

// The temperature estimate reads the boiling-point table by the component's
// position in the stream, whatever its identifier: with the target enthalpy
// the one at that estimate, the secant lands on the estimate itself.
TEST_F(FlangeInit, EstimateReadsTheTableByStreamPosition) {
  make("MODEL TYPE = NUVAREL\nOUTLET PHASE = VAPOR\nSTREAM COMPONENTS = PROPANE METHANE\n");
  const int64_t* ids = rec::iarray(block_, kest::flange::kIds);
  // PROPANE is first in the stream but its identifier is not 1. The table entry for stream
  // position 1 therefore differs from the entry for its identifier, which the next assertion
  // confirms.
  ASSERT_NE(ids[0], 1);
  const double by_position = (SARQ_CRITPROP[650] + 20.0) / 1.8;
  ASSERT_NE(by_position, (SARQ_CRITPROP[650 + ids[0] - 1] + 20.0) / 1.8);
  // SARQ_THERMO is run for pure propane at the position-based estimate. The enthalpy it gives,
  // read from w[1][2], becomes the inlet target below.
  double w[6][650] = {};
  const double z[2] = {1.0, 0.0};
  int64_t status = 0;
  SARQ_THERMO(rec::iarray(block_, kest::flange::kThermo), 1, 2, ids, z, z, by_position, 101325.0,
              w[0], w[1], w[2], w[3], w[4], w[5], status);
  ASSERT_EQ(status, 0);
  kesttest::BlockVars v = vars();
  v["NUVAREL_C3H8_FLOW"] = 1.0;
  v["NUVAREL_CH4_FLOW"] = 0.0;
  v["NUVAREL_FLOW"] = 1.0;
  v["NUVAREL_PRES"] = 101325.0;
  v["NUVAREL_ENTH"] = w[1][2];
  EXPECT_EQ(init(), 0) << err();
  EXPECT_DOUBLE_EQ(v["KEST_C3H8"], 1.0);
  EXPECT_DOUBLE_EQ(v["KEST_CH4"], 0.0);
  EXPECT_NEAR(v["KEST_TEMP"], by_position, 1e-9 * by_position);
  EXPECT_GT(v["KEST_MVOL"], 0.0);
}

// An enthalpy that does not move with the temperature: the secant step has
// nothing to go by, and K temp keeps the estimate.
TEST_F(FlangeInit, FlatEnthalpyKeepsTheEstimate) {
  make("MODEL TYPE = NUVAREL\nOUTLET PHASE = VAPOR\nSTREAM COMPONENTS = PROPANE METHANE\n");
  const double estimate = (SARQ_CRITPROP[650] + 20.0) / 1.8;
  kesttest::BlockVars v = vars();
  v["NUVAREL_C3H8_FLOW"] = 1.0;
  v["NUVAREL_CH4_FLOW"] = 0.0;
  v["NUVAREL_FLOW"] = 1.0;
  v["NUVAREL_PRES"] = 101325.0;
  v["NUVAREL_ENTH"] = 5000.0;
  // The enthalpy is held at -2000 whatever the temperature, so the secant has no slope. The fix is
  // lifted right after init, before any check can stop the test.
  kesthost::thermo_fix_enthalpy(-2000.0);
  const int64_t status = init();
  kesthost::thermo_enthalpy_free();
  EXPECT_EQ(status, 0) << err();
  EXPECT_DOUBLE_EQ(v["KEST_TEMP"], estimate);
  EXPECT_GT(v["KEST_MVOL"], 0.0);
}

TEST_F(FlangeInit, FractionInletWithoutVolumeUnitWritesMassOnly) {
  make("MODEL TYPE = NUVAREL\nNUVAREL STREAM TYPE = FRACTION\nSTREAM COMPONENTS = METHANE ETHANE\n");
  kesttest::BlockVars v = vars();
  // Without a volume unit the fraction form has no KEST_VOLUME variable.
  EXPECT_FALSE(v.has("KEST_VOLUME"));
  v["NUVAREL_FLOW"] = 2.0;
  v["NUVAREL_TEMP"] = 300.0;
  v["NUVAREL_CH4"] = 0.5;
  v["NUVAREL_C2H6"] = 0.5;
  const std::vector<double> before = v.snapshot();
  EXPECT_EQ(init(), 0) << err();
  EXPECT_DOUBLE_EQ(v["KEST_MOLES"], 2.0);
  EXPECT_DOUBLE_EQ(v["KEST_TEMP"], 300.0);
  EXPECT_DOUBLE_EQ(v["KEST_CH4"], 0.5);
  double mw = 0.0;
  const double z[2] = {0.5, 0.5};
  SARQ_STREAMMW(2, rec::iarray(block_, kest::flange::kIds), z, mw);
  // The mass is mw times the first real of the array that word 70 points to, times the 2.0 flow.
  EXPECT_DOUBLE_EQ(v["KEST_MASS"], mw * rec::delem(rec::word(block_, 70), 1) * 2.0);
  // Only KEST_ and DELTA_ variables may change, so the NUVAREL inlet is left as given.
  for (const std::string& name : v.changed(before))
    EXPECT_TRUE(name.rfind("KEST_", 0) == 0 || name.rfind("DELTA_", 0) == 0) << name;
}

TEST_F(FlangeInit, FlashSectionValuesByName) {
  // VL with free water on three components brings in the flash section's vapour, liquid and water
  // variables. Their molar volumes must come out positive.
  make("MODEL TYPE = NUVAREL\nOUTLET PHASE = VL\nFREE WATER PHASE = YES\n"
       "STREAM COMPONENTS = METHANE WATER PROPANE\n");
  kesttest::BlockVars v = vars();
  v["NUVAREL_CH4_FLOW"] = 1.0;
  v["NUVAREL_H2O_FLOW"] = 1.0;
  v["NUVAREL_C3H8_FLOW"] = 2.0;
  v["NUVAREL_FLOW"] = 4.0;
  v["NUVAREL_PRES"] = 300.0;
  EXPECT_EQ(init(), 0) << err() << history();
  EXPECT_DOUBLE_EQ(v["KEST_MOLES"], 4.0);
  EXPECT_DOUBLE_EQ(v["KEST_C3H8"], 0.5);
  EXPECT_GE(v["KEST_VAPOR_FRACTION"], 0.0);
  EXPECT_GT(v["VAP_MVOL"], 0.0);
  EXPECT_GT(v["LIQ_MVOL"], 0.0);
  EXPECT_GT(v["WAT_MVOL"], 0.0);
  EXPECT_GT(v["KEST_MVOL"], 0.0);
}

}  // namespace

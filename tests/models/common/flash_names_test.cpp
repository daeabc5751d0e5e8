/*
 * Tests two routines. nuv_flash_names writes an embedded flash's variable names, types, port codes
 * and spec letters into section arrays at positions the caller passes, names its equations and
 * advances the equation and port counters. nuv_flashvar turns a list of integer codes into a byte
 * array held in the host store and hands it, with its other arguments, to the host. FlashFixture
 * holds one set of arguments in a fixed layout and passes them all in run(); each test changes
 * some fields, runs it on fresh SectionArrays and reads the arrays back. The FlashVar fixture
 * checks the host's recorded calls and the store's live total against their values before each
 * test.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/flash_names.h"
#include "support/section_arrays.h"
#include "support/stream_sizing.h"

namespace {

using kesttest::SectionArrays;

// Builds a fixed-width table: each word is fitted to width characters and the pieces are joined,
// so entry k starts at k * width; with width 32, "H2O" starts at character 64.
std::string table(const std::vector<std::string>& words, int64_t width) {
  std::string t;
  for (const std::string& w : words) t += kest::text::fit(w, width);
  return t;
}

// An embedded flash laid out in one run: vapour fraction 1, Murphree 2, the
// vapour slot from 3, the liquid slot after it, then the free-water slot and
// the three flash-level water variables.
struct FlashFixture {
  // The long second name shows the cuts: 12 characters in a composition name ("VAP_ORTHO-DIMETH"),
  // 16 in a fugacity name ("VAP_ORTHO-DIMETHYLBE_FUG").
  std::vector<std::string> abbr{"CH4", "ORTHO-DIMETHYLBENZENE", "H2O"};
  // water_comp 3 points at "H2O" (1-based), so free water is on by default; a port_counter of 0
  // means ports are numbered and outlet 0 makes them inlets.
  int64_t phase = 0, water_comp = 3, murphree = 1, port_counter = 0, outlet = 0;
  // Starts at 2 because the caller has already counted two equations of its own; names go from
  // position 3.
  int64_t neqn = 2;
  int64_t word_width = 16;
  std::string flash = "FL", liquid = "LIQ", vapour = "VAP", water = "WAT";
  int64_t vap_frac = 1, mur = 2;

  int64_t nc() const { return static_cast<int64_t>(abbr.size()); }
  // Positions 1 and 2 hold the vapour fraction and the Murphree efficiency.
  int64_t vap() const { return 3; }                     // vapour slot: MOLES
  // A phase slot has 6 + 2 * nc places: five properties, nc compositions, the sum and nc
  // fugacities; with nc = 3 the vapour slot is 3..14 and the liquid starts at 15.
  int64_t liq() const { return vap() + 6 + 2 * nc(); }  // liquid slot: MOLES
  int64_t wat() const { return liq() + 6 + 2 * nc(); }  // water slot: MOLES
  // The water slot has five properties, one water composition and three flash-level variables
  // (wat() to wat() + 8), so nc = 3 gives 27 + 8 = 35 variables.
  int64_t nvar() const { return wat() + 8; }

  // Passes each slot's positions one by one: v + 5 is the first composition, v + 5 + n the sum and
  // v + 6 + n the first fugacity.
  void run(SectionArrays& a) {
    const std::string abbrs = table(abbr, 32);
    const std::string words = table({"MOLES", "TEMP", "PRES", "ENTH", "MVOL", ""}, word_width);
    const std::string eqwords =
        table({"MOLE_RATE", "TEMPERATURE", "PRESSURE", "ENTHALPY", "MOLAR_VOLUME", ""}, word_width);
    const int64_t n = nc(), x = 0;
    const int64_t v = vap(), l = liq(), w = wat();
    nuv_flash_names(x, n, phase, water_comp, murphree, port_counter, neqn, abbrs.data(),
                    words.data(), eqwords.data(), flash.data(), liquid.data(), vapour.data(),
                    water.data(), a.ports.data(), outlet, a.spec.data(), a.var_names.data(),
                    a.eqn_names.data(), vap_frac, mur, a.types.data(), v, v + 1, v + 2, v + 3,
                    v + 4, v + 5, v + 5 + n, v + 6 + n, l, l + 1, l + 2, l + 3, l + 4, l + 5,
                    l + 5 + n, l + 6 + n, w, w + 1, w + 2, w + 3, w + 4, w + 5, w + 6, w + 7,
                    w + 8, 32, word_width, word_width, static_cast<int64_t>(flash.size()),
                    static_cast<int64_t>(liquid.size()), static_cast<int64_t>(vapour.size()),
                    static_cast<int64_t>(water.size()), 1, 65, 65);
  }
};

class FlashNames : public ::testing::Test {
 protected:
  void SetUp() override { kest::build::set_current_block(0); }
};

TEST_F(FlashNames, VariableNamesAndTypesAtTheLayoutPositions) {
  FlashFixture f;
  // One row more than the layout, so the check after the loop can show that nothing past the last
  // variable is written.
  SectionArrays a(f.nvar() + 1, 40, 0);
  f.run(a);
  const std::vector<std::pair<std::string, int64_t>> expected{
      {"FL_VAPOR_FRACTION", 44}, {"FL_MURPHREE_EFF", 44},
      // vapour slot
      {"VAP_MOLES", 11}, {"VAP_TEMP", 22}, {"VAP_PRES", 20}, {"VAP_ENTH", 39}, {"VAP_MVOL", 43},
      {"VAP_CH4", 85}, {"VAP_ORTHO-DIMETH", 85}, {"VAP_H2O", 85}, {"VAP_SUM", 44},
      {"VAP_CH4_FUG", 44}, {"VAP_ORTHO-DIMETHYLBE_FUG", 44}, {"VAP_H2O_FUG", 44},
      // liquid slot
      {"LIQ_MOLES", 11}, {"LIQ_TEMP", 22}, {"LIQ_PRES", 20}, {"LIQ_ENTH", 39}, {"LIQ_MVOL", 43},
      {"LIQ_CH4", 85}, {"LIQ_ORTHO-DIMETH", 85}, {"LIQ_H2O", 85}, {"LIQ_SUM", 44},
      {"LIQ_CH4_FUG", 44}, {"LIQ_ORTHO-DIMETHYLBE_FUG", 44}, {"LIQ_H2O_FUG", 44},
      // free water: its fraction is dimensionless
      {"WAT_MOLES", 11}, {"WAT_TEMP", 22}, {"WAT_PRES", 20}, {"WAT_ENTH", 39}, {"WAT_MVOL", 43},
      {"WAT_H2O", 44}, {"FL_WATER_FRACTION", 44}, {"FL_WATER_VAPOR_PRES", 20},
      {"FL_HC_VAPOR_FRACTION", 44}};
  // Guards the loop below: the expected list must cover exactly the 35 layout positions.
  ASSERT_EQ(static_cast<int64_t>(expected.size()), f.nvar());
  for (int64_t v = 1; v <= f.nvar(); ++v) {
    EXPECT_EQ(a.var(v), expected[static_cast<size_t>(v - 1)].first) << v;
    EXPECT_EQ(a.type(v), expected[static_cast<size_t>(v - 1)].second) << v;
  }
  EXPECT_EQ(a.var(f.nvar() + 1), std::string(65, '#'));
  // The layout size must also match the stream sizing helper for three components with both
  // options on.
  EXPECT_EQ(f.nvar(), kesttest::sizing::flash_layout_vars(3, true, true));
}

TEST_F(FlashNames, EquationNamesInOrderWithoutCaseOrUnderscores) {
  FlashFixture f;
  // Equation count: 2 + 2 * (5 + 3 + 1 + 3) = 26, plus one equilibrium, six water and three
  // flash-level equations, gives 36.
  SectionArrays a(f.nvar(), 40, 0);
  f.run(a);
  std::vector<std::string> expected{"", ""};  // the caller's own two
  for (const char* slot : {"VAP ", "LIQ "}) {
    const std::string p = slot;
    for (const char* w : {"MOLE_RATE", "TEMPERATURE", "PRESSURE", "ENTHALPY", "MOLAR_VOLUME"})
      expected.push_back(p + w);
    for (const char* c : {"CH4", "ORTHO-DIMETH", "H2O"}) expected.push_back(p + c);
    expected.push_back(p + "sum mole fractions");
    // An abbreviation is padded or cut to 12 characters before " fug"; "ORTHO-DIMETH" already
    // fills the 12.
    for (const char* c : {"CH4          fug", "ORTHO-DIMETH fug", "H2O          fug"})
      expected.push_back(p + c);
  }
  expected.push_back("FL Vapor Liquid equilibrium");
  for (const char* w : {"MOLE_RATE", "TEMPERATURE", "PRESSURE", "ENTHALPY", "MOLAR_VOLUME", "H2O"})
    expected.push_back(std::string("WAT ") + w);
  for (const char* w : {"Water Vapor equilibrium", "water vapor pressure", "HC vapor fraction"})
    expected.push_back(std::string("FL ") + w);
  ASSERT_EQ(f.neqn, static_cast<int64_t>(expected.size()));
  // Starts at 3 because the first two are the caller's and stay unwritten, as the check on eqn(1)
  // shows.
  for (int64_t e = 3; e <= f.neqn; ++e)
    EXPECT_EQ(a.eqn(e), expected[static_cast<size_t>(e - 1)]) << e;
  EXPECT_EQ(a.eqn(1), std::string(65, '#'));
  // The whole word-46 element of a fugacity equation: the abbreviation
  // padded to 12, then " fug", then blanks.
  EXPECT_EQ(a.raw_eqn(12), kest::text::fit("VAP CH4          fug", 65));
}

// With nc = 2 a phase slot gives 5 + 2 + 1 + 2 = 10 equations; two slots and the equilibrium make
// 21, and free water adds 6 + 3 for 30.
TEST_F(FlashNames, EquationCountsWithAndWithoutFreeWater) {
  for (const bool free_water : {false, true}) {
    SCOPED_TRACE(free_water ? "free water" : "no free water");
    FlashFixture f;
    f.abbr = {"CH4", "H2O"};
    f.water_comp = free_water ? 2 : 0;
    f.neqn = 0;
    SectionArrays a(f.nvar(), 40, 0);
    f.run(a);
    EXPECT_EQ(f.neqn, free_water ? 30 : 21);
    EXPECT_EQ(f.neqn, kesttest::sizing::flash_equations(2, free_water));
    EXPECT_NE(a.eqn(f.neqn), std::string(65, '#'));
    EXPECT_EQ(a.eqn(f.neqn + 1), std::string(65, '#'));
  }
}

// Each port takes the next counter value and the counter moves on by the number of ports: from 3
// with free water, -104, -105, -106 and then 6. Outlet codes are negated and offset by 100, and a
// counter of -1 assigns no ports and stays as it was.
TEST_F(FlashNames, PortCodesAndCounter) {
  const struct {
    const char* what;
    int64_t counter, outlet, water_comp;
    int64_t vap_code, liq_code, wat_code;
    int64_t counter_after;
  } cases[] = {
      {"no ports", -1, 0, 3, SectionArrays::kSentinel, SectionArrays::kSentinel,
       SectionArrays::kSentinel, -1},
      {"inlets", 0, 0, 0, 1, 2, SectionArrays::kSentinel, 2},
      {"outlets", 0, 1, 0, -101, -102, SectionArrays::kSentinel, 2},
      {"outlets with free water", 3, 1, 3, -104, -105, -106, 6},
      {"free water, no outlet", 1, 0, 3, 2, 3, 4, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FlashFixture f;
    f.port_counter = c.counter;
    f.outlet = c.outlet;
    f.water_comp = c.water_comp;
    SectionArrays a(f.nvar(), 40, 0);
    f.run(a);
    EXPECT_EQ(f.port_counter, c.counter_after);
    const int64_t n = f.nc(), none = SectionArrays::kSentinel;
    // Only the properties and compositions carry the port code; with n = 3 and the vapour slot at
    // 3, that is 3..10, while 11..14 (the sum and the fugacities) keep the sentinel.
    auto check_slot = [&](int64_t first, int64_t code) {
      for (int64_t v = first; v < first + 5 + n; ++v) EXPECT_EQ(a.port(v), code) << v;
      for (int64_t v = first + 5 + n; v <= first + 5 + 2 * n; ++v)  // sum and fugacities
        EXPECT_EQ(a.port(v), none) << v;
    };
    check_slot(f.vap(), c.vap_code);
    check_slot(f.liq(), c.liq_code);
    // All six water-slot entries share the water port; the three flash-level variables after them,
    // like positions 1 and 2, get none.
    for (int64_t v = f.wat(); v <= f.wat() + 5; ++v) EXPECT_EQ(a.port(v), c.wat_code) << v;
    for (int64_t v : {int64_t{1}, int64_t{2}, f.wat() + 6, f.wat() + 7, f.wat() + 8})
      EXPECT_EQ(a.port(v), none) << v;
  }
}

TEST_F(FlashNames, SpecLetters) {
  for (const int64_t murphree : {0, 1}) {
    SCOPED_TRACE("Murphree flag " + std::to_string(murphree));
    FlashFixture f;
    f.murphree = murphree;
    SectionArrays a(f.nvar(), 40, 0);
    f.run(a);
    EXPECT_EQ(a.letter(1), 'B');
    // With the Murphree flag off, position 2 is left as it was, letter and name alike.
    EXPECT_EQ(a.letter(2), murphree == 1 ? 'N' : '#');
    EXPECT_EQ(a.var(2), murphree == 1 ? "FL_MURPHREE_EFF" : std::string(65, '#'));
    for (int64_t v = 3; v <= f.nvar(); ++v) EXPECT_EQ(a.letter(v), 'B') << v;
  }
}

// Both the vapour fraction position 0 and an equation counter of -1 are set, and the arrays and
// both counters come back unchanged.
TEST_F(FlashNames, NothingWithoutVapourFractionOrEquationCounter) {
  FlashFixture f;
  f.vap_frac = 0;
  f.neqn = -1;
  SectionArrays a(f.nvar(), 40, 0);
  const SectionArrays before = a;
  f.run(a);
  EXPECT_TRUE(a == before);
  EXPECT_EQ(f.neqn, -1);
  EXPECT_EQ(f.port_counter, 0);
}

// A blank or empty flash name drops the prefix and its joining underscore. Phase -2 switches to
// the liquid-liquid names, and in variable names leading blanks are dropped, letters upper-cased
// and inner blanks made underscores, while equation names keep the case.
TEST_F(FlashNames, LiquidLiquidAndBlankFlashName) {
  const struct {
    const char* what;
    int64_t phase;
    std::string flash;
    const char* fraction;
    const char* murphree;
    const char* equilibrium;
    const char* water_fraction;
    const char* water_equilibrium;
  } cases[] = {
      {"liquid-liquid", -2, "FL", "FL_LIQUID1_FRACTION", "FL_MURPHREE_EFF",
       "FL Liquid Liquid equilibrium", "FL_WATER_FRACTION", "FL Water Vapor equilibrium"},
      {"blank flash name", 0, "    ", "VAPOR_FRACTION", "MURPHREE_EFF",
       "Vapor Liquid equilibrium", "WATER_FRACTION", "Water Vapor equilibrium"},
      {"blank name, liquid-liquid", -2, "", "LIQUID1_FRACTION", "MURPHREE_EFF",
       "Liquid Liquid equilibrium", "WATER_FRACTION", "Water Vapor equilibrium"},
      {"mixed case, leading blanks", 0, "  Flash 2", "FLASH_2_VAPOR_FRACTION",
       "FLASH_2_MURPHREE_EFF", "Flash 2 Vapor Liquid equilibrium", "FLASH_2_WATER_FRACTION",
       "Flash 2 Water Vapor equilibrium"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FlashFixture f;
    f.phase = c.phase;
    f.flash = c.flash;
    f.neqn = 0;
    SectionArrays a(f.nvar(), 40, 0);
    f.run(a);
    EXPECT_EQ(a.var(1), c.fraction);
    EXPECT_EQ(a.var(2), c.murphree);
    EXPECT_EQ(a.var(f.wat() + 6), c.water_fraction);
    // With neqn 0 the equilibrium follows the two phase slots: 2 * (6 + 6) + 1 = 25; the water
    // equilibrium comes seven later, after the six water-slot equations.
    const int64_t eq = 2 * (6 + 2 * f.nc()) + 1;
    EXPECT_EQ(a.eqn(eq), c.equilibrium);
    EXPECT_EQ(a.eqn(eq + 7), c.water_equilibrium);
  }
}

TEST_F(FlashNames, LongNamesAndWideWordTables) {
  // A flash name of 60 characters keeps 48; a variable name keeps 48 in all.
  FlashFixture f;
  // Three leading blanks and 60 letters; the trimmed name's first 48 characters are all 'A'.
  f.flash = "   " + std::string(50, 'A') + "BCDEFGHIJK";
  f.vapour = std::string(46, 'v');
  f.word_width = 40;  // tables of 40-character entries are stepped through as such
  f.neqn = 0;
  SectionArrays a(f.nvar(), 40, 0);
  f.run(a);
  EXPECT_EQ(a.var(1), std::string(48, 'A'));
  // 46 upper-cased letters, the underscore and one letter of the word reach the 48-character
  // limit, so MOLES and MVOL both become "_M".
  EXPECT_EQ(a.var(f.vap()), std::string(46, 'V') + "_M");
  EXPECT_EQ(a.var(f.vap() + 4), std::string(46, 'V') + "_M");  // MVOL cut as well
  // Equation names keep the slot name's case and the whole 40-wide word.
  EXPECT_EQ(a.eqn(1), std::string(46, 'v') + " MOLE_RATE");
  EXPECT_EQ(a.eqn(5), std::string(46, 'v') + " MOLAR_VOLUME");
  // Equation names are cut only by their 65-character field.
  EXPECT_EQ(a.eqn(2 * (6 + 2 * f.nc()) + 1),
            (std::string(48, 'A') + " Vapor Liquid equilibrium").substr(0, 65));
  // The liquid slot, with its short name, is unaffected by the long vapour name.
  EXPECT_EQ(a.var(f.liq() + 1), "LIQ_TEMP");
  EXPECT_EQ(a.eqn(6 + 2 * f.nc() + 2), "LIQ TEMPERATURE");
}

// With water_comp 7 and only two components, the water composition is named "WAT" alone, and free
// water still adds its nine equations.
TEST_F(FlashNames, WaterIndexBeyondTheComponentsReadsNoAbbreviation) {
  FlashFixture f;
  f.abbr = {"CH4", "C2H6"};
  f.water_comp = 7;
  f.neqn = 0;
  SectionArrays a(f.nvar(), 40, 0);
  f.run(a);
  EXPECT_EQ(a.var(f.wat() + 5), "WAT");
  EXPECT_EQ(a.type(f.wat() + 5), 44);
  EXPECT_EQ(a.eqn(2 * (6 + 2 * f.nc()) + 1 + 6), "WAT");
  EXPECT_EQ(f.neqn, kesttest::sizing::flash_equations(2, true));
}

// ---------------------------------------------------------------------------

class FlashVar : public ::testing::Test {
 protected:
  // Clears the host's call and history records and notes the store's live total so each test can
  // show it returns to it.
  void SetUp() override {
    kesthost::flashvar_clear();
    kesthost::history_clear();
    live_ = kesthost::store_live_total();
  }
  void TearDown() override { kesthost::store_fail_nth(0); }

  // Calls nuv_flashvar with distinct argument addresses.
  void call(const std::vector<int64_t>& codes) {
    const int64_t n = static_cast<int64_t>(codes.size());
    nuv_flashvar(n, &slots_[2], &slots_[3], &slots_[4], &slots_[5], &slots_[6], &slots_[7],
                 &slots_[8], &slots_[9], &slots_[10], &slots_[11], &slots_[12], &slots_[13],
                 &slots_[14], codes.data(), &slots_[16], &slots_[17], &slots_[18], &slots_[19], 71,
                 72, 73, 74, 75, 76, 77, 78, 79);
  }

  std::array<int64_t, 20> slots_{};
  int64_t live_ = 0;
};

TEST_F(FlashVar, CodesBecomeBytesAndArgumentsPassThrough) {
  // Each code becomes one byte in the copied array, as the expected string below shows.
  call({5, -105, 205, -250, 100, 101, 200, 201, -456});
  const auto calls = kesthost::flashvar_calls();
  ASSERT_EQ(calls.size(), 1u);
  const kesthost::FlashvarCall& c = calls[0];
  ASSERT_TRUE(c.in_store);
  EXPECT_EQ(c.codes, std::string({5, 5, 5, 50, 100, 1, 100, static_cast<char>(257 % 256),
                                  static_cast<char>((456 + 56) % 256)}));
  // args[13] is skipped because the codes are replaced by the store copy.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(c.args[i], &slots_[i + 2]) << i;
  for (int i = 14; i < 18; ++i) EXPECT_EQ(c.args[i], &slots_[i + 2]) << i;
  const int64_t lengths[10] = {16, 16, 8, 8, 8, 8, 1, 1, 78, 79};
  // The last two lengths are the 78 and 79 passed by call.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(c.lengths[i], lengths[i]) << i;
  EXPECT_EQ(kesthost::store_live_total(), live_);
}

TEST_F(FlashVar, NoCodesAllocatesNothing) {
  call({});
  const auto calls = kesthost::flashvar_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].in_store);
  EXPECT_NE(calls[0].args[13], nullptr);
  EXPECT_NE(calls[0].args[13], static_cast<void*>(cb0));  // not the store's position 0
  EXPECT_EQ(kesthost::store_live_total(), live_);
  EXPECT_TRUE(kesthost::store_guard_untouched());
}

TEST_F(FlashVar, FailedAllocationIsReportedAndSkipsTheHost) {
  // The first store allocation fails: the host is not called and one history line names the
  // failure.
  kesthost::store_fail_nth(1);
  call({5, 6});
  EXPECT_TRUE(kesthost::flashvar_calls().empty());
  EXPECT_EQ(kesthost::history_text(),
            "!! nuv_flashvar:\n   Unable to allocate the code array\n");
  EXPECT_EQ(kesthost::store_live_total(), live_);
  EXPECT_TRUE(kesthost::store_guard_untouched());
}

}  // namespace

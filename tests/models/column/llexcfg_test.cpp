// The liquid-liquid extractor's configuration check: what it writes on
// entry, the tray lists and tables it builds, the temperature profile and
// product targets, every box it writes, the lists it keeps inside
// their capacities, and the extractor taken through the column's creation
// into a flowsheet.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "col_fixture.h"
#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "models/column/col.h"
#include "support/llex_args.h"

namespace {

using kesttest::ColumnTest;
using kesttest::ExtractorDesc;
using kesttest::LlexArgs;

// Tests for the liquid-liquid extractor's configuration check. The fixture builds an argument set
// from an ExtractorDesc with llex_make, runs the check with llex_run, and then reads the tables,
// lists, counts, error text and the host's call log it leaves. Most tests start from
// extractor_example and change one thing, such as trays, products, heaters, pressures or a
// capacity. They then compare the result word by word, including the rows of seven integers and
// seven reals that hold the targets, and confirm with intact() that no guard word past an array
// was touched. Host state that a test may change is put back in TearDown, so no test inherits
// another's settings: the volume-flow unit left by completion, the integer and real missing
// markers, and allocation-failure injection. The final tests take a clean result through column
// creation and a flowsheet's steps, and check that the store's live total returns to where it
// started.
constexpr int64_t kJunk = 55;  // what llex_make fills the caller's arrays with

class Llexcfg : public ColumnTest {
 protected:
  // Puts back every host setting a test here may change: the volume-flow code the completion
  // leaves, the integer missing marker (DMS_IGLOB[8]), the real missing marker (DMS_RGLOB[1]) and
  // the allocation-failure counter. It does this before the base fixture's own teardown.
  void TearDown() override {
    kesthost::colsetup_volume_flow(0);
    DMS_IGLOB[8] = -999999;
    DMS_RGLOB[1] = 1.0e35;
    kesthost::store_fail_nth(0);
    ColumnTest::TearDown();
  }
  // Builds and runs the check in one step, for tests that need not touch the arguments between
  // llex_make and llex_run.
  static LlexArgs run(const ExtractorDesc& d) {
    LlexArgs a = kesttest::llex_make(d);
    kesttest::llex_run(a);
    return a;
  }
  // Reads word w of entry k from a table stored entry after entry, width words each, with both
  // indices counted from 1. For example, width 15, entry 3, word 1 gives element 30.
  static int64_t word(const kesttest::Guarded<int64_t>& t, int64_t width, int64_t k, int64_t w) {
    return t[static_cast<std::size_t>((k - 1) * width + (w - 1))];
  }
  // Keeps only the first count values so that a list can be compared with the filled part alone.
  // If count exceeds the list, resize pads with zeros.
  static std::vector<int64_t> head(const kesttest::Guarded<int64_t>& list, int64_t count) {
    std::vector<int64_t> v = list.values();
    v.resize(static_cast<std::size_t>(count));
    return v;
  }
  // True when any call in the host's log carries exactly this name. Tests clear the log first, so
  // the answer covers only their own run.
  static bool called(const char* name) {
    for (const auto& c : kesthost::call_log())
      if (c.name == name) return true;
    return false;
  }
};

// ---- entry and tables ---------------------------------------------------------------

TEST_F(Llexcfg, EntryWritesAndInitialTablesOfAFailedCheck) {
  // Removes the liquid1 draw so that the check fails with a box. This shows what the entry writes
  // and the initial tables, as the host leaves them when it does no completion.
  ExtractorDesc d = kesttest::extractor_example();
  d.products.pop_back();  // no liquid1 draw: boxes, so the host leaves the tables
  LlexArgs a = kesttest::llex_make(d);
  a.thermo[26] = 31;  // word 27
  kesttest::llex_run(a);
  // Everything below is what a failed check still leaves behind, so the error itself must come
  // first.
  ASSERT_GT(a.errors, 0);
  EXPECT_EQ(a.a5, 2);
  EXPECT_EQ(a.phase, -2);
  EXPECT_EQ(a.water, 0);
  EXPECT_EQ(a.reversal, 0);
  EXPECT_EQ(a.a17, 0);
  EXPECT_EQ(a.thermo[0], 2);
  EXPECT_EQ(a.thermo[1], 4);
  EXPECT_EQ(a.thermo[60], 1);
  // All three property words are expected to take the value planted in thermo word 27.
  EXPECT_EQ(a.prop_a, 31);
  EXPECT_EQ(a.prop_b, 31);
  EXPECT_EQ(a.prop_c, 31);
  for (int64_t v : {a.a61, a.a85, a.a91, a.vol_flag, a.second_unit, a.third_unit, a.water_count,
                    a.cooler_count, a.pa_count, a.ss_count, a.murphree_count,
                    a.vap_thermal_count, a.liq_thermal_count})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(a.a73, 1);
  EXPECT_EQ(a.a74, 1);
  EXPECT_EQ(a.a86, 2);
  EXPECT_EQ(a.a87, -1);
  EXPECT_EQ(a.a88, -1);

  // Feed entries beyond the feeds as initialised, word 15 untouched.
  const int64_t fc = a.feed_cap;
  // Entry 3 lies beyond the example's two feeds. Its words 6 and 7 point one past the feed
  // capacity, word 3 is -100, and word 15 still holds the fill.
  const std::vector<int64_t> feed_init = {0, 1, -100, 0, 0, fc + 1, fc + 1, 0, 0, 0, 0, 0, 0, 0, kJunk};
  for (int64_t w = 1; w <= 15; ++w) EXPECT_EQ(word(a.feeds, 15, 3, w), feed_init[w - 1]) << w;
  // Feed i: its tray, word 13 = i, word 12 and 14 zero; word 15 untouched.
  EXPECT_EQ(word(a.feeds, 15, 2, 1), 6);
  EXPECT_EQ(word(a.feeds, 15, 2, 13), 2);
  EXPECT_EQ(word(a.feeds, 15, 2, 15), kJunk);
  // The copy holds the two feed trays, 1 and 6, followed by zeros up to its ten entries.
  EXPECT_EQ(a.feed_copy.values(), (std::vector<int64_t>{1, 6, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(a.feed_copy_count, 2);

  const int64_t lc = a.liq_cap;
  // The first liquid-draw entry as initialised: words 4 and 5 hold one past the liquid capacity,
  // and word 10 keeps the fill.
  const std::vector<int64_t> draw_init = {0, 1, 0, lc + 1, lc + 1, 0, 0, 0, 0, kJunk};
  for (int64_t w = 1; w <= 10; ++w) EXPECT_EQ(word(a.liq_draws, 10, 1, w), draw_init[w - 1]) << w;
  EXPECT_EQ(word(a.vap_draws, 10, 1, 1), 1);
  EXPECT_EQ(word(a.vap_draws, 10, 1, 9), 1);
  // The liquid tray list has capacity + 1 entries, all zero, because no liquid draw was linked.
  EXPECT_EQ(a.liq_trays.values(), std::vector<int64_t>(static_cast<std::size_t>(lc + 1), 0));

  // Water entry 2 is expected to hold water_cap + 1 in word 4 and zeros elsewhere.
  const std::vector<int64_t> water_init = {0, 0, 0, a.water_cap + 1, 0, 0};
  for (int64_t w = 1; w <= 6; ++w) EXPECT_EQ(word(a.water_draws, 6, 2, w), water_init[w - 1]);
  const int64_t pc = a.pa_cap;
  // A pump-around entry mixes -1 and 1 defaults with two words of pa_cap + 1. Its word 15 keeps
  // the fill.
  const std::vector<int64_t> pa_init = {0, 0, -1, 0, 0, -1, 1, -1, pc + 1, pc + 1, 0, 0, 0, 0, kJunk};
  for (int64_t w = 1; w <= 15; ++w) EXPECT_EQ(word(a.pumparounds, 15, 1, w), pa_init[w - 1]) << w;
  const int64_t sc = a.ss_cap;
  for (int64_t w = 1; w <= 26; ++w) {
    // Words 8 and 9 hold ss_cap + 1 and the other words up to 15 are zero. Words 16 to 26 are
    // never written, so, for example, word 20 still reads 55.
    const int64_t want = w == 8 || w == 9 ? sc + 1 : w <= 15 ? 0 : kJunk;
    EXPECT_EQ(word(a.strippers, 26, 2, w), want) << w;
  }
  // Both name areas are expected to be blank-filled in their first eight characters.
  EXPECT_EQ(std::string(a.pa_names.data(), 8), std::string(8, ' '));
  EXPECT_EQ(std::string(a.ss_names.data(), 8), std::string(8, ' '));
  for (const auto* list : {&a.first_water, &a.coolers, &a.first_pa, &a.setting_b, &a.murphree,
                           &a.vap_thermal, &a.liq_thermal})
    for (int64_t v : list->values()) EXPECT_EQ(v, 0);
  // No guard word beyond any of the arrays above was written.
  EXPECT_TRUE(a.intact());
}

// The first `material` entries of the feed section are material feeds and the rest are heaters.
// For example, 2 over {1,3,4,6} gives feeds {1,3} and heaters {4,6}. A count of zero or below
// makes every entry a heater.
TEST_F(Llexcfg, MaterialFeedCountSplitsTheFeedSection) {
  struct Case {
    int64_t material;
    std::vector<int64_t> feeds, heaters;
  };
  for (const Case& c : {Case{2, {1, 3}, {4, 6}}, Case{0, {}, {1, 3, 4, 6}},
                        Case{-3, {}, {1, 3, 4, 6}}}) {
    ExtractorDesc d = kesttest::extractor_example();
    d.feed_section = {1, 3, 4, 6};
    d.material_feeds = c.material;
    d.temperatures.clear();  // keeps the heaters as given
    const LlexArgs a = run(d);
    EXPECT_EQ(head(a.feed_trays, a.feed_count), c.feeds) << c.material;
    EXPECT_EQ(head(a.heaters, a.heater_count), c.heaters) << c.material;
  }
}

// With the integer marker at -4242, marker entries are dropped from the feed copy, the heaters and
// the pressures. The duty stages keep the marker in its place, so the duties stay aligned with the
// heaters as given.
TEST_F(Llexcfg, IntegerMissingMarkersAreSkippedButNotInTheDuties) {
  DMS_IGLOB[8] = -4242;
  ExtractorDesc d = kesttest::extractor_example();
  d.feed_section = {1, -4242, 6, 3, -4242};
  d.material_feeds = 3;
  // A product whose phase is the marker becomes no draw, which leaves the example's two.
  d.products.push_back({4, -4242, 1.0e40});
  d.heaters = {{2, 5.0}, {-4242, 7.0}, {4, 9.0}};
  d.pressures = {-4242, 3};
  d.temperatures.clear();
  const LlexArgs a = run(d);
  EXPECT_EQ(head(a.feed_copy, a.feed_copy_count), (std::vector<int64_t>{1, 6}));
  EXPECT_EQ(head(a.heaters, a.heater_count), (std::vector<int64_t>{2, 3, 4}));  // heat feed 3
  EXPECT_EQ(a.vap_count + a.liq_count, 2);
  // The given pressure 3 joins both end trays, while the marker entry is dropped.
  EXPECT_EQ(head(a.pressures, a.pressure_count), (std::vector<int64_t>{1, 3, 6}));
  EXPECT_EQ(a.duty_count, 3);
  // Duty entry 2 keeps -4242, which is why its duty is still 7.0 at index 1.
  EXPECT_EQ(head(a.duty_stages, 3), (std::vector<int64_t>{2, -4242, 4}));
  EXPECT_EQ(a.duties[1], 7.0);
  EXPECT_EQ(a.errors, 0) << err();
}

// Phase 1 is neither of the draw phases. It prints a line with the phase but raises no error and
// adds no draw.
TEST_F(Llexcfg, ProductOfAnotherPhaseIsReportedNeitherDrawNorError) {
  ExtractorDesc d = kesttest::extractor_example();
  d.products.push_back({3, 1, 50.0});
  LlexArgs a = kesttest::llex_make(d);
  kesttest::llex_run(a);
  EXPECT_EQ(a.errors, 0);
  EXPECT_EQ(err(), " INVALID PRODUCT PHASE SPEC            1\n");
  EXPECT_EQ(a.vap_count, 1);
  EXPECT_EQ(a.liq_count, 1);
  // Its value is still a target; the type words keep what they held.
  ASSERT_EQ(a.spec_count, 6 + 3);
  const int64_t r = 9;
  // Row 9's integer and real type words still hold the fill values, while its tray word is 3 and
  // its value is 50.
  EXPECT_EQ(a.spec_ints[(r - 1) * 7], kJunk);
  EXPECT_EQ(a.spec_reals[(r - 1) * 7], -55.0);
  EXPECT_EQ(a.spec_ints[(r - 1) * 7 + 3], 3);
  EXPECT_EQ(a.spec_reals[(r - 1) * 7 + 1], 50.0);
}

// A tray equal to the limit is within range: the test is "above", not "at or above".
TEST_F(Llexcfg, TrayEqualToTheLimitPasses) {
  ExtractorDesc d = kesttest::extractor_example();
  d.tray_limit = 6;
  const LlexArgs a = run(d);
  EXPECT_EQ(a.errors, 0) << err();
}

// ---- targets -------------------------------------------------------------------------

TEST_F(Llexcfg, TemperatureProfileIsFilledLinearlyAndHeldAtTheEnds) {
  // Eight trays. Tray 6's first entry, 340, wins over the later 999.
  ExtractorDesc d = kesttest::extractor_example(8);
  d.temperatures = {{6, 340.0}, {2, 300.0}, {6, 999.0}};  // the first entry of a tray counts
  d.products.clear();
  d.products = {{1, 3, 1.0e40}, {8, 2, 1.0e40}};  // not specified
  LlexArgs a = kesttest::llex_make(d);
  int64_t kelvin = 0, status = 0;
  // Looks up the unit index of K. Every temperature row is expected to carry it in word 3.
  SARQ_EUCINDEX("K", kelvin, status, 1);
  kesttest::llex_run(a);
  ASSERT_EQ(a.errors, 0) << err();
  ASSERT_EQ(a.spec_count, 8);
  // Trays before the first given tray hold 300 and trays after the last hold 340. Between them the
  // step is (340 - 300) / (6 - 2) = 10, so tray 3 gets 310 and tray 5 gets 330.
  const double want[8] = {300, 300, 310, 320, 330, 340, 340, 340};
  for (int64_t t = 1; t <= 8; ++t) {
    const std::size_t r = static_cast<std::size_t>((t - 1) * 7);
    // Each temperature row gets integer type 6 and its own tray in word 4, both as an integer and
    // as a real.
    EXPECT_EQ(a.spec_ints[r], 6) << t;
    EXPECT_EQ(a.spec_ints[r + 1], kJunk) << t;  // not written for temperatures
    EXPECT_EQ(a.spec_ints[r + 2], kelvin) << t;
    EXPECT_EQ(a.spec_ints[r + 3], t) << t;
    EXPECT_DOUBLE_EQ(a.spec_reals[r + 1], want[t - 1]) << t;
    EXPECT_EQ(a.spec_reals[r + 3], static_cast<double>(t));
    for (std::size_t w = 4; w < 7; ++w) EXPECT_EQ(a.spec_ints[r + w], 0);
  }
  EXPECT_EQ(a.heater_count, 8);  // every tray heated
}

// The limit is raised to 9 so that tray 9 passes the range test. It still lies outside the six
// stages, so no tray gets a value and each row keeps the real missing marker.
TEST_F(Llexcfg, TemperaturesOutsideTheColumnLeaveTheMissingMarker) {
  ExtractorDesc d = kesttest::extractor_example();
  d.temperatures = {{9, 300.0}};
  d.tray_limit = 9;
  const LlexArgs a = run(d);
  ASSERT_GE(a.spec_count, 6);
  for (std::size_t t = 0; t < 6; ++t) EXPECT_EQ(a.spec_reals[t * 7 + 1], DMS_RGLOB[1]);
}

// With room for 3 specs, rows 4 to 8 each print a line: the row number in a 12-wide field, then
// the capacity. The count still reaches 8, and intact() shows that nothing was stored past the
// capacity.
TEST_F(Llexcfg, TooManySpecsAreReportedAndCountedButNotStored) {
  ExtractorDesc d = kesttest::extractor_example();
  d.spec_cap = 3;
  LlexArgs a = kesttest::llex_make(d);
  testing::internal::CaptureStdout();
  kesttest::llex_run(a);
  const std::string out = testing::internal::GetCapturedStdout();
  std::string want;
  for (int64_t k = 4; k <= 8; ++k)
    want += "TOO MANY SPECS" + kest::text::int_field(k, 12) + "           3\n";
  EXPECT_EQ(out, want);
  EXPECT_EQ(a.spec_count, 8);
  EXPECT_TRUE(a.intact());
  EXPECT_EQ(a.errors, 0) << err();
}

TEST_F(Llexcfg, ProductTargetsAndTheirEndTrayTypes) {
  ExtractorDesc d = kesttest::extractor_example();
  d.temperatures.clear();
  // The last value equals the real missing marker (1.0e35), so that product gives no target and
  // the count stays 3.
  d.products = {{1, 3, 120.0}, {3, 3, 40.0}, {6, 2, 80.0}, {4, 2, 1.0e35}};  // last: not given
  const LlexArgs a = run(d);
  ASSERT_EQ(a.errors, 0) << err();
  ASSERT_EQ(a.spec_count, 3);
  // (integer type, real type after the host's set-up, tray, value)
  const double want[3][4] = {{4, 1, 1, 120.0}, {4, 4, 3, 40.0}, {3, 2, 6, 80.0}};
  for (std::size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(a.spec_ints[r * 7], static_cast<int64_t>(want[r][0])) << r;
    EXPECT_EQ(a.spec_reals[r * 7], want[r][1]) << r;
    EXPECT_EQ(a.spec_ints[r * 7 + 1], 1);
    EXPECT_EQ(a.spec_ints[r * 7 + 2], 1);
    EXPECT_EQ(a.spec_ints[r * 7 + 3], static_cast<int64_t>(want[r][2]));
    EXPECT_EQ(a.spec_reals[r * 7 + 1], want[r][3]);
  }
}

// The capacity is set to just the number given, yet the list is expected to hold trays 1 and 6
// once each, in order, with the guards unchanged.
TEST_F(Llexcfg, PressureStagesAlwaysHoldBothEnds) {
  struct Case {
    std::vector<int64_t> given, want;
  };
  for (const Case& c : {Case{{}, {1, 6}}, Case{{3}, {1, 3, 6}}, Case{{6, 1}, {1, 6}},
                        Case{{1}, {1, 6}}}) {
    ExtractorDesc d = kesttest::extractor_example();
    d.pressures = c.given;
    d.pressure_cap = static_cast<int64_t>(c.given.size());
    const LlexArgs a = run(d);
    EXPECT_EQ(head(a.pressures, a.pressure_count), c.want);
    EXPECT_TRUE(a.intact());
  }
}

// ---- boxes ---------------------------------------------------------------------------

// The box as the check writes it, spelled out.
std::string boxed(const std::vector<std::string>& body, bool long_rule = false) {
  // The expected box: a blank line, a rule with ERROR, the model line, each body line indented
  // five spaces, then a closing rule. long_rule makes the top rule one dash longer, which only the
  // pressure-twice box uses.
  std::string s = "\n";
  s += long_rule ? "     +---------------------- ERROR ----------------------+\n"
                 : "     +---------------------- ERROR ---------------------+\n";
  s += "\n       Processing model \"EXTRACT1\" setup.\n\n";
  for (const std::string& l : body) s += "     " + l + "\n";
  s += "\n     +--------------------------------------------------+\n";
  return s;
}

// The end-tray boxes, which follow a first box when that box's fault also leaves an end tray
// without its feed or draw.
const std::vector<std::string> kTopTray = {"  The top tray, tray   1 must have a feed and ",
                                           "  a liquid2 draw specified. "};
const std::vector<std::string> kBottomTray = {"  The bottom tray, tray   6 must have a feed and ",
                                              "  a liquid1 draw specified. "};

TEST_F(Llexcfg, EveryBoxWithItsLinesAndCount) {
  struct Case {
    const char* what;
    std::function<void(ExtractorDesc&)> change;
    std::vector<std::string> boxes;  // the expected output of the second unit
  };
  using P = ExtractorDesc::Product;
  // Each case changes one thing in the example and lists its boxes in output order. Several faults
  // give two or three boxes, because a later end-tray test fails as well.
  const std::vector<Case> cases = {
      {"invalid tray number",
       [](ExtractorDesc& d) {
         d.tray_limit = 6;
         // Tray 7 is above the limit of 6.
         d.heaters = {{7, 1.0}};
       },
       {boxed({"  Invalid tray number -    7", "  The maximum number of trays is   6."})}},
      {"feed twice",
       [](ExtractorDesc& d) {
         // Tray 6 appears twice among the three material feeds.
         d.feed_section = {1, 6, 6};
         d.material_feeds = 3;
       },
       {boxed({"  Feed specified twice on the same tray ", "  -    6",
               "  Only one feed is allowed per tray."})}},
      {"vapour draw index",
       [](ExtractorDesc& d) {
         // Room for one vapour draw, so the added draw on tray 2 becomes index 2.
         d.vap_cap = 1;
         d.products.push_back(P{2, 3, 1.0e40});
       },
       {boxed({"  Invalid vapor draw index,  2.", "  The maximum number of vapor draws is   1."})}},
      {"vapour draw twice", [](ExtractorDesc& d) { d.products.push_back(P{1, 3, 1.0e40}); },
       {boxed({"  Vapor draw specified twice on the same tray ", "  -    1",
               "  Only one vapor draw is allowed per tray."})}},
      {"liquid draw index",
       [](ExtractorDesc& d) {
         // Room for one liquid draw, so the added draw on tray 5 becomes index 2.
         d.liq_cap = 1;
         d.products.push_back(P{5, 2, 1.0e40});
       },
       {boxed({"  Invalid liquid draw index,  2.",
               "  The maximum number of liquid draws is   1."})}},
      {"liquid draw twice", [](ExtractorDesc& d) { d.products.push_back(P{6, 2, 1.0e40}); },
       {boxed({"  Liquid draw specified twice on the same tray ", "     6",
               "  Only one liquid draw is allowed per tray."})}},
      {"heater twice", [](ExtractorDesc& d) { d.heaters = {{3, 1.0}, {3, 2.0}}; },
       {boxed({"  Heater specified twice on the same tray ", "  -    3",
               "  Only one heater is allowed per tray."})}},
      {"pressure twice", [](ExtractorDesc& d) { d.pressures = {3, 3}; },
       {boxed({"  Pressure specified twice on the same tray ", "  -    3",
               "  Only one pressure specificaton is allowed per tray."},
              true)}},
      {"no feed tray",
       [](ExtractorDesc& d) { d.material_feeds = 1; },
       {boxed({"  No feed tray specified.", "  Feed tray must be between  1 and   6."}),
        boxed(kBottomTray)}},
      {"two draw trays", [](ExtractorDesc& d) { d.products = {P{6, 2, 1.0e40}}; },
       {boxed({"  At least 2 draw trays must be specified.",
               "  Draw trays must be between  1 and   6."}),
        boxed(kTopTray)}},
      {"feed tray",
       [](ExtractorDesc& d) {
         // Tray 0 sits in the middle feed slot. The top-tray box follows it, even though tray 1 is
         // still a feed.
         d.feed_section = {1, 0, 6};
         d.material_feeds = 3;
       },
       {boxed({"  Specified FEED TRAY   0 is invalid.", "  Feed tray must be between  1 and   6."}),
        boxed(kTopTray)}},
      {"vapour draw tray", [](ExtractorDesc& d) { d.products.push_back(P{7, 3, 1.0e40}); },
       {boxed({"  Specified VAPOR DRAW TRAY   7 is invalid.",
               "  Vapor draw tray must be between  1 and   6."})}},
      {"liquid draw tray", [](ExtractorDesc& d) { d.products.push_back(P{0, 2, 1.0e40}); },
       {boxed({"  Specified LIQUID DRAW TRAY   0 is invalid.",
               "  Liquid draw tray must be between  1 and   6."})}},
      {"heater tray",
       [](ExtractorDesc& d) {
         d.temperatures.clear();
         d.heaters = {{7, 1.0}};
       },
       {boxed({"  Specified HEATER TRAY   7 is invalid.",
               "  Heater tray must be between  1 and   6."})}},
      {"pressure tray", [](ExtractorDesc& d) { d.pressures = {7}; },
       {boxed({"  PRESSURE SPECIFICATION TRAY   7 is invalid.",
               "  Pressure specification tray must be ", "  between  1 and   6."})}},
      {"components", [](ExtractorDesc& d) { d.comp_ids = {1}; },
       {boxed({"  Only   1 components was specified.  The",
               "  distillation model needs at least 2 components."})}},
      {"trays",
       [](ExtractorDesc& d) {
         // With a single stage the check reports both the feed range and the tray count.
         d.stages = 1;
         d.feed_section = {1};
         d.material_feeds = 1;
         d.products = {P{1, 3, 1.0e40}, P{1, 2, 1.0e40}};
         d.temperatures.clear();
       },
       {boxed({"  No feed tray specified.", "  Feed tray must be between  1 and   1."}),
        boxed({"  Only   1 trays was specified.  The",
               "  distillation model needs at least 2 trays."})}},
      {"bottom liquid1", [](ExtractorDesc& d) { d.products = {P{1, 3, 1.0e40}, P{3, 3, 1.0e40}}; },
       {boxed({"  The bottom tray must have a liquid1 draw specified"}), boxed(kBottomTray)}},
      {"top tray", [](ExtractorDesc& d) { d.products[0].tray = 2; }, {boxed(kTopTray)}},
      {"bottom tray (last feed)",
       [](ExtractorDesc& d) { d.feed_section = {1, 5}; }, {boxed(kBottomTray)}},
      {"feed index (capacity)",
       [](ExtractorDesc& d) { d.feed_cap = 1; },
       {boxed({"  Invalid feed index,  2.", "  The maximum number of feeds is   1."}),
        boxed({"  No feed tray specified.", "  Feed tray must be between  1 and   6."}),
        boxed(kBottomTray)}},
      {"heater index (capacity)", [](ExtractorDesc& d) { d.heater_cap = 3; },
       {boxed({"  Invalid heater index,  6.", "  The maximum number of heaters is   3."})}},
      {"pressure point index (capacity)",
       [](ExtractorDesc& d) {
         d.pressure_cap = 1;
         d.pressures = {1, 6};
       },
       {boxed({"  Invalid pressure point index,  2.",
               "  The maximum number of pressure points is   1."})}},
  };
  for (const Case& c : cases) {
    // Clears the units and the call log, so each case's text and calls are its own.
    kesthost::units_clear();
    kesthost::call_log_clear();
    ExtractorDesc d = kesttest::extractor_example();
    c.change(d);
    LlexArgs a = kesttest::llex_make(d);
    kesttest::llex_run(a);
    std::string want;
    for (const std::string& b : c.boxes) want += b;
    EXPECT_EQ(err(), want) << c.what;
    // One error counted per box printed.
    EXPECT_EQ(a.errors, static_cast<int64_t>(c.boxes.size())) << c.what;
    // No host completion, sizing or factor after a box.
    EXPECT_FALSE(called("SARQ_COLSETUP")) << c.what;
    EXPECT_FALSE(called("SARQ_COLNMZ")) << c.what;
    // The outputs written by sizing and factors stay at -1 after any box, so neither stage ran.
    EXPECT_EQ(a.nvar, -1) << c.what;
    EXPECT_EQ(a.mass_factor, -1.0) << c.what;
    EXPECT_EQ(a.duty_factor, -1.0) << c.what;
    EXPECT_EQ(a.mass_unit, -1) << c.what;
    EXPECT_TRUE(a.intact()) << c.what;
  }
}

TEST_F(Llexcfg, ModelNameEndsAtItsFirstNulAndAnIntegerTooWideIsStars) {
  ExtractorDesc d = kesttest::extractor_example();
  d.vap_cap = 4;
  // One hundred extra vapour draws with room for only four make the draw index grow past two
  // digits.
  for (int k = 0; k < 100; ++k) d.products.push_back({1 + k % 6, 3, 1.0e40});
  LlexArgs a = kesttest::llex_make(d);
  // The printed name is expected to be "EX": neither the trailing blanks nor the bytes after the
  // NUL appear.
  std::memcpy(a.model.data(), "EX  \0ZZZ", 8);
  kesttest::llex_run(a);
  const std::string text = err();
  EXPECT_NE(text.find("       Processing model \"EX\" setup.\n"), std::string::npos);
  // An index too wide for its two-digit field prints as stars.
  EXPECT_NE(text.find("  Invalid vapor draw index, **.\n"), std::string::npos);
  EXPECT_TRUE(a.intact());
}

// ---- capacities ----------------------------------------------------------------------

TEST_F(Llexcfg, ListsBeyondTheirCapacitiesLeaveTheSentinels) {
  // Every capacity is tiny, so each list stops at its capacity while the extra entries only raise
  // boxes. Stdout is captured and dropped because a spec capacity of 0 prints a line for every
  // target.
  ExtractorDesc d = kesttest::extractor_example();
  d.feed_cap = 1;
  d.feed_section = {1, 2, 3, 6, 4, 5};
  d.material_feeds = 4;
  d.vap_cap = 0;
  d.liq_cap = 0;
  d.products = {{1, 3, 1.0}, {1, 3, 2.0}, {2, 3, 3.0}, {6, 2, 4.0}, {5, 2, 5.0}};
  d.heater_cap = 1;
  d.heaters = {{1, 1.0}, {2, 2.0}, {3, 3.0}, {4, 4.0}};
  d.pressure_cap = 0;
  d.pressures = {1, 2, 3};
  d.spec_cap = 0;
  d.water_cap = d.cooler_cap = d.pa_cap = d.ss_cap = d.murphree_cap = d.thermal_cap = 0;
  testing::internal::CaptureStdout();
  const LlexArgs a = run(d);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(a.intact());
  EXPECT_EQ(a.feed_count, 1);
  EXPECT_EQ(a.heater_count, 1);
  EXPECT_EQ(a.duty_count, 2);  // heater capacity + 1 entries
  EXPECT_GT(a.errors, 0);
  EXPECT_NE(err().find("  The maximum number of feeds is   1."), std::string::npos);
  EXPECT_NE(err().find("  The maximum number of heaters is   1."), std::string::npos);
  EXPECT_NE(err().find("  The maximum number of pressure points is   0."), std::string::npos);
}

// 101 heaters on trays 201 to 301, all out of range, with capacity to spare. Once the errors pass
// 100 the check stops: no targets, no duties, and prop_a is left at -999.
TEST_F(Llexcfg, MoreThanAHundredErrorsEndTheCheckBeforeTheProfile) {
  ExtractorDesc d = kesttest::extractor_example();
  d.heater_cap = 120;
  for (int64_t t = 201; t <= 301; ++t) d.heaters.push_back({t, 1.0});
  const LlexArgs a = run(d);
  EXPECT_EQ(a.errors, 101);
  EXPECT_EQ(a.spec_count, 0);
  EXPECT_EQ(a.prop_a, -999);
  EXPECT_EQ(a.duty_count, 0);
}

// The host's completion counting an error ends the check there: no type
// fix, no sizing, no factors.
TEST_F(Llexcfg, HostCompletionFailingStopsBeforeSizingAndFactors) {
  ExtractorDesc d = kesttest::extractor_example();
  d.temperatures.clear();
  // The completion needs room for four draws. Capacity 3 makes it count an error, which the
  // message below names.
  d.vap_cap = 3;  // the column's draw headers need five words
  const LlexArgs a = run(d);
  EXPECT_EQ(a.errors, 1);
  EXPECT_TRUE(called("SARQ_COLSETUP"));
  EXPECT_FALSE(called("SARQ_COLNMZ"));
  EXPECT_NE(err().find("draw capacity below 4."), std::string::npos);
  ASSERT_EQ(a.spec_count, 2);
  // Real types stay 4.0 and 3.0 because the host's type fix never ran.
  EXPECT_EQ(a.spec_reals[0], 4.0);  // liquid2 on tray 1 keeps its type
  EXPECT_EQ(a.spec_reals[7], 3.0);  // liquid1 on the last tray too
  EXPECT_EQ(a.nvar, -1);
  EXPECT_EQ(a.mass_factor, -1.0);
  EXPECT_EQ(a.mass_unit, -1);
}

// A host set-up that flows by volume: the completion leaves a volume-flow
// unit in the flag, and both volume factors convert LBMOL/H x FT3/LBMOL (a
// flow of FT3/H) into that unit, each unit code taking the flag's unit.
// 1 FT3/H is 1/60 CFM, and 0.028316846592 M3/H (a foot is 0.3048 m).
TEST_F(Llexcfg, VolumeFlowLeftByTheHostGivesTheVolumeFactors) {
  struct Row {
    const char* unit;
    double factor;
  };
  for (const Row& r : {Row{"CFM", 1.0 / 60.0}, Row{"M3/H", 0.3048 * 0.3048 * 0.3048}}) {
    SCOPED_TRACE(r.unit);
    // A code of 0 means no volume flow, so a real unit must map to a nonzero code.
    const int64_t code = kesthost::unit_code(r.unit);
    ASSERT_NE(code, 0);
    kesthost::colsetup_volume_flow(code);
    const LlexArgs a = run(kesttest::extractor_example());
    ASSERT_EQ(a.errors, 0) << err();
    EXPECT_EQ(a.vol_flag, code);
    EXPECT_EQ(a.second_unit, code);
    EXPECT_EQ(a.third_unit, code);
    // Relative tolerance of 1e-12, which is as close as the factor's arithmetic allows.
    EXPECT_NEAR(a.vol_factor_a, r.factor, 1e-12 * r.factor);
    EXPECT_NEAR(a.vol_factor_b, r.factor, 1e-12 * r.factor);
    EXPECT_TRUE(called("SARQ_COLNMZ"));
  }
  // Left at 0 by the host: no volume factors.
  kesthost::colsetup_volume_flow(0);
  const LlexArgs a = run(kesttest::extractor_example());
  EXPECT_EQ(a.vol_flag, 0);
  EXPECT_EQ(a.second_unit, 0);
  // Without a volume unit the factors keep their initial -1.0.
  EXPECT_EQ(a.vol_factor_a, -1.0);
  EXPECT_EQ(a.vol_factor_b, -1.0);
}

// ---- allocation failures -------------------------------------------------------------

TEST_F(Llexcfg, EachScratchListFailingGivesOneErrorAndLeavesNothing) {
  // store_fail_nth(k) makes the k-th allocation fail. With k = 1 and k = 2 the check reports one
  // error in the history and builds only the product targets. The live total shows that whatever
  // was allocated before the failure was released.
  for (int64_t k : {1, 2}) {
    kesthost::history_clear();
    const int64_t live = kesthost::store_live_total();
    LlexArgs a = kesttest::llex_make(kesttest::extractor_example());
    kesthost::store_fail_nth(k);
    kesttest::llex_run(a);
    kesthost::store_fail_nth(0);
    EXPECT_EQ(a.errors, 1) << k;
    EXPECT_EQ(history(), "!! LLEXCFG:\n   Unable to allocate the data structure\n") << k;
    EXPECT_EQ(a.spec_count, 2) << k;  // the products only
    EXPECT_EQ(kesthost::store_live_total(), live) << k;
    EXPECT_TRUE(kesthost::store_guard_untouched()) << k;
    EXPECT_FALSE(called("SARQ_COLSETUP")) << k;
  }
  // The next check and creation are the column's as ever.
  LlexArgs a = kesttest::llex_make(kesttest::extractor_example());
  kesttest::llex_run(a);
  ASSERT_EQ(a.errors, 0) << err();
  kesthost::ColumnArgs c = kesttest::llex_column_args(a);
  const int64_t b = kesttest::create_column(c);
  ASSERT_NE(b, 0) << history();
  kesttest::destroy_block(b);
}

// ---- end to end ----------------------------------------------------------------------

TEST_F(Llexcfg, ExtractorRunsThroughTheColumnIntoAFlowsheet) {
  // Store total before the run, so the flowsheet's teardown can be checked for leaks at the end.
  const int64_t live = kesthost::store_live_total();
  LlexArgs a = kesttest::llex_make(kesttest::extractor_example());
  kesttest::llex_run(a);
  ASSERT_EQ(a.errors, 0) << err();
  EXPECT_EQ(err(), "");
  EXPECT_TRUE(a.intact());

  // The host's completion: feeds and draws linked in tray order.
  EXPECT_EQ(a.feed_trays[0], 1);
  EXPECT_EQ(a.feed_trays[1], 1);
  // Completion links the feeds: word 6 of feed 1 is 2 and word 7 of feed 2 is 3.
  EXPECT_EQ(word(a.feeds, 15, 1, 6), 2);
  EXPECT_EQ(word(a.feeds, 15, 2, 7), 3);
  EXPECT_EQ(word(a.feeds, 15, 1, 4), 1);
  EXPECT_EQ(word(a.feeds, 15, 1, 5), 8);  // stream of 3 components
  // Feed 1 takes variables 1 to 8 and feed 2 starts at 9, which gives the 16 feed sizes used
  // below.
  EXPECT_EQ(word(a.feeds, 15, 2, 4), 9);
  EXPECT_EQ(a.vap_trays[0], 1);
  EXPECT_EQ(a.vap_trays[4], 1);
  EXPECT_EQ(a.liq_trays[0], 1);
  EXPECT_EQ(head(a.heaters, a.heater_count), (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(head(a.pressures, a.pressure_count), (std::vector<int64_t>{1, 6}));
  // Sizes: feeds 16, draws 18, pressures and drop 3, heaters 6, trays 6 x 23;
  // equations: 8 per draw, the pressure drop, the trays.
  EXPECT_EQ(a.nvar, 16 + 18 + 3 + 6 + 138);
  EXPECT_EQ(a.neqn, 2 * 8 + 1 + 138);
  // The non-zero count is expected to equal the variable count.
  EXPECT_EQ(a.nnz, a.nvar);
  // Factors into SI: 1 LB/H against LBMOL/H, duty against LBMOL/H BTU/LBMOL.
  EXPECT_GT(a.mass_factor, 0.0);
  EXPECT_GT(a.duty_factor, 0.0);
  EXPECT_EQ(a.vol_factor_a, -1.0);  // no volume flow

  kesthost::ColumnArgs c = kesttest::llex_column_args(a);
  kesthost::call_log_clear();
  // Creation returns a nonzero block handle on success. The history and error text are shown if it
  // fails.
  const int64_t b = kesttest::create_column(c);
  ASSERT_NE(b, 0) << history() << err();
  EXPECT_EQ(err(), "");  // the count checks and the pattern stay silent
  EXPECT_TRUE(called("SARQ_NVARCHK"));
  EXPECT_TRUE(called("SARQ_COLSPR"));
  // The block keeps the phase word -2 that the check wrote.
  EXPECT_EQ(kest::rec::word(b, kest::col::kPhase), -2);
  EXPECT_EQ(var_name(b, 1), "FEED_1_MOLES");

  {
    // The flowsheet places the block, runs pre-solve, residual and Jacobian requests with no error
    // logged, then destroys its blocks. After that the store's live total must be back at its
    // starting value.
    kesthost::Flowsheet fs;
    fs.add(b);
    EXPECT_EQ(fs.place(), 0);
    for (auto step : {kesthost::Step::PreSolve, kesthost::Step::Res, kesthost::Step::Jac})
      EXPECT_EQ(fs.request_all(step), 0);
    for (const kesthost::StepRecord& r : fs.log()) EXPECT_EQ(r.error, 0);
    fs.destroy_blocks();
  }  // the flowsheet's own work goes with it
  EXPECT_EQ(kesthost::store_live_total(), live);
}

}  // namespace

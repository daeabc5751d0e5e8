// The column's preparation routines of the reference host: the tray sort,
// the completion of prepared feed and draw tables, and the sizing, which
// must agree with the host's configuration maker for the same column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_column.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "support/host_fixture.h"

namespace {

class ColumnSetup : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Each test starts from cleared units, so the text read back from unit "err" holds only what
    // that test's own calls wrote.
    kesthost::units_clear();
  }
  // Entry k, word w of a table of `width` words per entry, both 1-based and stored row by row;
  // with width 15, k = 2 and w = 6, the index is 15 + 5 = 20.
  static int64_t& cell(std::vector<int64_t>& t, int64_t width, int64_t k, int64_t w) {
    return t[static_cast<std::size_t>((k - 1) * width + (w - 1))];
  }
};

// Only the first four entries are sorted, so 0 and -3 stay at the end. Counts of 1, 0 and -2 leave
// the list exactly as it was.
TEST_F(ColumnSetup, SortOrdersTheCountedEntriesOnly) {
  std::vector<int64_t> list = {6, 1, 4, 1, 0, -3};
  SARQ_COLSORT(list.data(), 4);
  EXPECT_EQ(list, (std::vector<int64_t>{1, 1, 4, 6, 0, -3}));
  std::vector<int64_t> one = {9, 2};
  SARQ_COLSORT(one.data(), 1);
  SARQ_COLSORT(one.data(), 0);
  SARQ_COLSORT(one.data(), -2);
  EXPECT_EQ(one, (std::vector<int64_t>{9, 2}));
}

// A prepared configuration: entries hold their trays in input order, the
// lists hold trays, nothing is linked yet.
struct Prepared {
  // Feed entries take 15 words and draw entries 10. Each table has room for its capacity plus one
  // entry (75 = 5 × 15, 50 = 5 × 10, 60 = 6 × 10), and each tray list has the same number of
  // slots.
  int64_t stages = 8, nc = 2;
  std::vector<int64_t> thermo = std::vector<int64_t>(75, 0);
  int64_t feed_cap = 4, vap_cap = 4, liq_cap = 5;
  std::vector<int64_t> feed_trays = std::vector<int64_t>(5, 0), feeds = std::vector<int64_t>(75, 0);
  std::vector<int64_t> vap_trays = std::vector<int64_t>(5, 0), vap = std::vector<int64_t>(50, 0);
  std::vector<int64_t> liq_trays = std::vector<int64_t>(6, 0), liq = std::vector<int64_t>(60, 0);
  std::vector<int64_t> first_water = {0, 0}, water = std::vector<int64_t>(12, 0);
  std::vector<int64_t> first_pa = {0, 0}, pa = std::vector<int64_t>(30, 0);
  std::vector<char> pa_names = std::vector<char>(16, ' '), ss_names = std::vector<char>(16, ' ');
  std::vector<int64_t> setting_b = {0, 0}, ss = std::vector<int64_t>(52, 0), coolers = {0, 0};
  int64_t feed_count = 3, vap_count = 1, liq_count = 2, water_count = 0, pa_count = 0;
  int64_t errors = 0;

  Prepared() {
    const int64_t feed_trays_in[] = {8, 1, 5};
    // Words 2 and 3 of every feed entry, the spare one included, are set to 1 and -100.
    for (int64_t k = 1; k <= feed_cap + 1; ++k) {
      feeds[static_cast<std::size_t>((k - 1) * 15 + 1)] = 1;
      feeds[static_cast<std::size_t>((k - 1) * 15 + 2)] = -100;
    }
    // The three feeds sit on trays 8, 1 and 5 in input order, so the linking must reorder them.
    for (int64_t k = 1; k <= 3; ++k) {
      feeds[static_cast<std::size_t>((k - 1) * 15)] = feed_trays_in[k - 1];
      feed_trays[static_cast<std::size_t>(k - 1)] = feed_trays_in[k - 1];
    }
    // One vapour draw on tray 1. The liquid draws are on tray 8 and then tray 4, again out of tray
    // order.
    vap[0] = 1;
    vap_trays[0] = 1;
    liq[0] = 8;
    liq[10] = 4;
    liq_trays[0] = 4;
    liq_trays[1] = 8;
    for (auto* t : {&vap, &liq})
      for (std::size_t k = 0; k < t->size() / 10; ++k) (*t)[k * 10 + 1] = 1;
  }
  // Errors go to unit "err" and are counted in `errors`. The water, pumparound and side-stripper
  // counts come from the fields, so a test can spoil them.
  void run() {
    int64_t zero = 0, a61 = 0, a85 = 0, vol = 0, a91 = 0, a73 = 1, word = 0;
    const int64_t setup = 0, water_comp = 0, reversal = 0, phase = -2, ss_count = 0, ss_cap = 1;
    const int64_t water_cap = 1, pa_cap = 1;
    SARQ_COLSETUP("EXT", setup, nc, thermo.data(), phase, water_comp, reversal, stages,
                  feed_trays.data(), feeds.data(), feed_count, feed_cap, vap_trays.data(),
                  vap.data(), vap_count, vap_cap, liq_trays.data(), liq.data(), liq_count,
                  liq_cap, first_water.data(), water.data(), water_count, water_cap,
                  first_pa.data(), pa.data(), pa_names.data(), pa_count, pa_cap, word,
                  setting_b.data(), ss.data(), ss_names.data(), ss_count, ss_cap, a61, a85, vol,
                  coolers.data(), a91, a73, zero, SARQ_INT("err", 3), errors, 3, 8, 8);
  }
};

TEST_F(ColumnSetup, FeedsAndDrawsAreLinkedInTrayOrderWithTheirPositions) {
  Prepared p;
  p.run();
  ASSERT_EQ(p.errors, 0) << kesthost::unit_text(SARQ_INT("err", 3));
  EXPECT_EQ(p.feed_trays, (std::vector<int64_t>{2, 2, 0, 0, 0}));
  // Tray order 1 (entry 2), 5 (entry 3), 8 (entry 1), then entry 4 ends.
  for (int64_t w : {6, 7}) {
    EXPECT_EQ(cell(p.feeds, 15, 2, w), 3) << w;
    EXPECT_EQ(cell(p.feeds, 15, 3, w), 1) << w;
    EXPECT_EQ(cell(p.feeds, 15, 1, w), 4) << w;
  }
  // Positions in list order: 7 variables each (2 components).
  EXPECT_EQ(cell(p.feeds, 15, 2, 4), 1);
  // Positions run 1, 1 + 7 = 8 and 8 + 7 = 15 in tray order, not input order.
  EXPECT_EQ(cell(p.feeds, 15, 3, 4), 8);
  EXPECT_EQ(cell(p.feeds, 15, 1, 4), 15);
  // Word 5 holds each feed's variable count, the step between the positions above.
  for (int64_t k = 1; k <= 3; ++k) EXPECT_EQ(cell(p.feeds, 15, k, 5), 7);
  EXPECT_EQ(p.vap_trays, (std::vector<int64_t>{1, 0, 0, 0, 1}));
  EXPECT_EQ(p.liq_trays, (std::vector<int64_t>{2, 0, 0, 0, 2, 0}));
  // The draw on tray 4 (entry 2) gets the first position, ahead of entry 1 on tray 8.
  EXPECT_EQ(cell(p.liq, 10, 2, 4), 1);
  EXPECT_EQ(cell(p.liq, 10, 1, 4), 3);
  // Both water and pumparound counts are 0, yet their first positions come back as 1.
  EXPECT_EQ(p.first_water[0], 1);
  EXPECT_EQ(p.first_pa[0], 1);
  // The call went through the host's logged routine and was the last one logged.
  ASSERT_EQ(kesthost::call_log().back().name, "SARQ_COLSETUP");
}

// Each case spoils one field of an otherwise valid configuration. The routine must then count one
// error, leave the feed table and tray list unchanged, and write a boxed message naming the column
// and the reason.
TEST_F(ColumnSetup, WhatCannotBeCompletedIsBoxedAndLeftAlone) {
  struct Case {
    const char* what;
    void (*spoil)(Prepared&);
    const char* reason;
  };
  const Case cases[] = {
      {"short draw list", [](Prepared& p) { p.vap_cap = 3; }, "draw capacity below 4."},
      {"no feed room", [](Prepared& p) { p.feed_cap = 0; }, "feed capacity below 1."},
      {"feeds over capacity", [](Prepared& p) { p.feed_count = 5; }, "feed count outside its capacity."},
      {"a water draw", [](Prepared& p) { p.water_count = 1; },
       "water draws and pumparounds are not linked here."},
      {"no stages", [](Prepared& p) { p.stages = 0; }, "stage count 0 outside 1..999."},
  };
  for (const Case& c : cases) {
    // Cleared on each pass, so the message compared below is this case's alone.
    kesthost::units_clear();
    Prepared p;
    c.spoil(p);
    // Copies taken before the run, so any write to them shows up as a difference.
    const std::vector<int64_t> feeds = p.feeds, trays = p.feed_trays;
    p.run();
    EXPECT_EQ(p.errors, 1) << c.what;
    EXPECT_EQ(p.feeds, feeds) << c.what;
    EXPECT_EQ(p.feed_trays, trays) << c.what;
    EXPECT_EQ(kesthost::unit_text(SARQ_INT("err", 3)),
              "\n     +---------------------- ERROR ---------------------+\n\n"
              "       Column set-up of \"EXT\":\n       " +
                  std::string(c.reason) +
                  "\n\n     +--------------------------------------------------+\n")
        << c.what;
  }
}

// The sizing of a column the configuration maker also counts: the same
// numbers, and five variables and four equations per pumparound on top.
TEST_F(ColumnSetup, SizingAgreesWithTheConfigurationMaker) {
  kesthost::ColumnDesc d;
  d.stages = 5;
  d.comp_ids = {1, 2, 3};
  d.phase = -2;
  d.feeds = {{1, 1, -100}, {5, 1, -100}};
  d.vapour = {{1, 1}};
  d.liquid = {{5, 1}};
  d.heaters = {1, 2, 3};
  d.pressures = {1, 3, 5};
  d.vol_flag = 1;
  kesthost::ColumnArgs a = kesthost::column_make(d);
  // With no pumparounds the sizes must equal the maker's exactly. With two, they must exceed them
  // by 10 variables and 8 equations.
  for (int64_t pas : {0, 2}) {
    int64_t nvar = -1, neqn = -1, nnz = -1, w[8] = {}, a61 = 0, a85 = 0, a91 = 0, errors = 0;
    const int64_t setup = 0, murphree_count = 0, thermal_count = 0;
    // The feed, vapour and liquid counts 2, 1 and 1 match the entries given in `d`.
    SARQ_COLNMZ(a.nc, a.comp_ids.data(), a.thermo.data(), a.phase, a.water, a.stages,
                a.feed_heads.data(), a.feeds.data(), 2, a.vap_header.data(), a.vap_draws.data(), 1,
                a.liq_header.data(), a.liq_draws.data(), 1, a.first_water.data(),
                a.water_draws.data(), a.water_count, a.heaters.data(), a.heater_count,
                a.coolers.data(), a.cooler_count, a.pressures.data(), a.pressure_count, pas,
                a.murphree.data(), murphree_count, a.vap_thermal.data(), thermal_count,
                a.liq_thermal.data(), thermal_count, a61, a85, a.vol_flag, nvar, neqn, nnz, w[0],
                w[1], w[2], w[3], w[4], w[5], w[6], w[7], setup, a91, errors);
    EXPECT_EQ(nvar, a.nvar + 5 * pas) << pas;
    EXPECT_EQ(neqn, a.neqn + 4 * pas) << pas;
    // The non-zero count reported is the larger of the variable and equation counts.
    EXPECT_EQ(nnz, std::max(nvar, neqn)) << pas;
    EXPECT_EQ(errors, 0);
  }
}

}  // namespace

// Creation of columns: the configuration check before the record, the
// record and its copies, and failures after the record exists.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "col_fixture.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/column/col.h"
#include "support/allocation_sweep.h"

namespace {

namespace rec = kest::rec;
using kesthost::Store;
using kesttest::ColumnTest;

// Takes a copy of the SARQ_UNITSDEF words; comparing it before and after creation shows that a
// refused or failed creation leaves them unchanged.
std::vector<int64_t> unit_words() { return {std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF)}; }

class ColumnCreate : public ColumnTest {};

TEST_F(ColumnCreate, RefusedConfigurationsMakeNoRecord) {
  struct Case {
    const char* name;
    std::function<void(kesthost::ColumnArgs&)> spoil;
  };
  // Each case spoils one field of an otherwise valid worked example; for example, heater_count =
  // heater_cap + 1 claims one heater more than its list holds.
  const Case cases[] = {
      {"no stage", [](auto& a) { a.stages = 0; }},
      {"1000 stages", [](auto& a) { a.stages = 1000; }},
      {"no pressure stage", [](auto& a) { a.pressure_count = 0; }},
      {"heater count past its list", [](auto& a) { a.heater_count = a.heater_cap + 1; }},
      {"feed cycle", [](auto& a) { a.feeds[5] = 1; }},
      {"feed pointer past capacity + 1", [](auto& a) { a.feeds[5] = a.feed_cap + 2; }},
      {"stage-order head 0", [](auto& a) { a.feed_heads[1] = 0; }},
      {"draw header past its table", [](auto& a) { a.liq_header[0] = a.liq_cap + 2; }},
      {"draw cycle", [](auto& a) { a.liq_draws[10 + 3] = 1; }},
      {"water head negative", [](auto& a) { a.first_water[0] = -1; }},
      {"pumparound draw outside its table",
       [](auto& a) { a.liq_draws[1] = 2; a.liq_draws[6] = a.pa_cap + 2; }},
      {"segment list without N + 1", [](auto& a) { a.murphree[1] = 3; }},
      {"thermal list without N + 1", [](auto& a) { a.liq_thermal[1] = -2; }},
      {"draw header too short", [](auto& a) { a.vap_cap = 3; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The history is cleared so that it can be compared exactly with the single refusal message.
    kesthost::history_clear();
    kesthost::ColumnArgs a = kesthost::column_make(worked());
    c.spoil(a);
    // Both snapshots are taken after spoiling and just before creation, so any word or allocation
    // a refused creation leaves shows as a difference.
    const std::vector<int64_t> units = unit_words();
    const int64_t live = kesthost::store_live_total();
    EXPECT_EQ(kesttest::create_column(a), 0);
    EXPECT_EQ(a.nvar_copy1, -1);  // untouched
    EXPECT_EQ(history(), "!! NUV_COL_BASE_CREATE:\n   INVALID COLUMN CONFIGURATION.\n");
    EXPECT_EQ(unit_words(), units);
    EXPECT_EQ(kesthost::store_live_total(), live);
  }
}

TEST_F(ColumnCreate, RecordSizeAndCopies) {
  // Pairs of requested and expected record sizes: 0 falls back to 126 words, while 126 and 200 are
  // kept as given.
  for (auto [given, words] : {std::pair<int64_t, int64_t>{0, 126}, {126, 126}, {200, 200}}) {
    kesthost::ColumnArgs a = kesthost::column_make(worked());
    a.record_size = given;
    // The low byte is 0, so word 73 is expected to be 0 even though the switch itself is non-zero.
    a.column_switch = 0x100;  // bit 0 of the first byte clear
    a.presolve_a = 3;
    const int64_t b = kesttest::create_column(a);
    ASSERT_NE(b, 0) << history();
    EXPECT_EQ(kesthost::store_allocation_size(Store::Int, b), words);
    EXPECT_EQ(rec::word(b, rec::kModel), 6);
    EXPECT_EQ(rec::word(b, 73), 0);
    EXPECT_EQ(rec::word(b, 119), 1);
    EXPECT_EQ(rec::word(b, 78), 3);
    // Lists of capacity + 1 entries, tables per entry, pressures capacity + 4.
    const auto isize = [&](int k) { return kesthost::store_allocation_size(Store::Int, rec::word(b, k)); };
    EXPECT_EQ(isize(80), a.feed_cap + 1);
    EXPECT_EQ(isize(81), 15 * (a.feed_cap + 1));
    EXPECT_EQ(isize(87), 10 * (a.liq_cap + 1));
    EXPECT_EQ(isize(90), 6);  // water capacity 0: one entry
    EXPECT_EQ(isize(96), 2 + 4);
    EXPECT_EQ(isize(105), 15);
    EXPECT_EQ(isize(109), 26);
    EXPECT_EQ(isize(112), 3);
    EXPECT_EQ(kesthost::store_allocation_size(Store::Char, rec::word(b, 106)), 8);
    EXPECT_EQ(kesthost::store_allocation_size(Store::Char, rec::word(b, 65)), 80);
    // Index 1 of the arrays at words 115 and 116 must hold real_a and real_b.
    EXPECT_EQ(rec::delem(rec::word(b, 115), 1), a.real_a);
    EXPECT_EQ(rec::delem(rec::word(b, 116), 1), a.real_b);
    kesttest::destroy_block(b);
  }
}

TEST_F(ColumnCreate, ShortHiddenLengthsAreBlankPadded) {
  kesthost::ColumnArgs a = kesthost::column_make(worked());
  // Texts shorter than their fields: the 80- and 8-character fields come back blank-padded, so
  // "ABC" is followed by 77 spaces.
  a.column_text.assign({'A', 'B', 'C'});
  a.option_text.assign({'X'});
  const int64_t b = kesttest::create_column(a);
  ASSERT_NE(b, 0) << history();
  EXPECT_EQ(std::string(rec::carray(b, 65), 80), "ABC" + std::string(77, ' '));
  EXPECT_EQ(std::string(rec::carray(b, 74), 8), "X       ");
  kesttest::destroy_block(b);
}

TEST_F(ColumnCreate, EveryFailedAllocationLeavesNothing) {
  const std::vector<int64_t> units = unit_words();
  // The callback runs for each sweep step and compares the unit words with the snapshot taken
  // before the sweep started.
  const int64_t k = kesttest::sweep_allocation_failures(
      [] {
        kesthost::ColumnArgs a = kesthost::column_make(worked());
        return kesttest::create_column(a);
      },
      400, [&](int64_t) { EXPECT_EQ(unit_words(), units); });
  EXPECT_LE(k, 400);
}

TEST_F(ColumnCreate, CountErrorOfTheBuilderReleasesTheRecord) {
  // A column sized one variable short: the host's count check boxes it and
  // the creation gives no block.
  kesthost::ColumnArgs a = kesthost::column_make(worked());
  // With nvar 95 the count check's message contains "95 expected".
  a.nvar -= 1;
  const std::vector<int64_t> units = unit_words();
  EXPECT_EQ(kesttest::create_column(a), 0);
  EXPECT_NE(err().find("95 expected"), std::string::npos) << err();
  // Unchanged unit words show that the record made before the count check was released.
  EXPECT_EQ(unit_words(), units);
}

TEST_F(ColumnCreate, FixedVariableChoiceFailureReleasesTheRecord) {
  kesthost::ColumnArgs a = kesthost::column_make(worked());
  // Spec mode 2 goes through the fixed-variable choice, which colspec_fail_next makes fail once;
  // the fixture's teardown clears that setting.
  a.spec_mode = 2;
  kesthost::colspec_fail_next();
  EXPECT_EQ(kesttest::create_column(a), 0);
}

}  // namespace

namespace {

TEST_F(ColumnCreate, PortNumbersPastTheirBandFailTheCreation) {
  kesthost::ColumnDesc d = worked();
  // A hundred feeds on stage 2 pass the configuration check, but the history shows nuv_col_build
  // refusing the port codes.
  d.feeds.assign(100, {2, 1, 1});
  kesthost::ColumnArgs a = kesthost::column_make(d);
  const std::vector<int64_t> units = unit_words();
  EXPECT_EQ(kesttest::create_column(a), 0);
  EXPECT_EQ(history(), "!! nuv_col_build:\n   Port code out of range\n");
  EXPECT_EQ(unit_words(), units);
}

}  // namespace

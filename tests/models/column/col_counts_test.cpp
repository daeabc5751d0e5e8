// The host's counting and the builder agree over columns of every shape the
// configuration allows: each column is created with the host's counts, and
// the builder's own checks (variables, equations, writes past the arrays)
// stay silent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "col_fixture.h"

namespace {

using kesthost::ColumnDesc;
using kesttest::ColumnTest;

// The name is passed to SCOPED_TRACE, so a failure inside the single loop tells which
// configuration caused it.
struct Case {
  const char* name;
  ColumnDesc d;
};

// Baseline column: the feed goes to stage n/2 + 1 (stage 6 for n = 10, stage 2 for n = 2), the
// cooler to stage 1, the heater and liquid draw to the last stage, and pressures to the first and
// last stages.
ColumnDesc plain(int64_t n) {
  ColumnDesc d;
  d.stages = n;
  d.comp_ids = {1, 2, 3};
  d.feeds = {{n / 2 + 1, 1, 1}};
  d.coolers = {1};
  d.heaters = {n};
  d.vapour = {{1, 1}};
  d.liquid = {{n, 1}};
  d.vap_budget = 1;
  d.liq_budget = 1;
  d.pressures = {1, n};
  return d;
}

// Each variant starts from plain() and changes a few fields inside an immediately invoked lambda,
// so the changed description is passed by value.
std::vector<Case> cases() {
  std::vector<Case> out;
  const auto add = [&](const char* name, ColumnDesc d) { out.push_back({name, std::move(d)}); };
  add("reversal", [] { auto d = plain(10); d.reversal = 1; return d; }());
  // Stage counts 9, 10 and 100 change how many digits the stage numbers have, and 2 is the
  // smallest column.
  for (int64_t n : {2, 9, 10, 100}) add("stages", plain(n));
  add("water draw on stage 1", [] {
    auto d = plain(6); d.water = 5; d.comp_ids = {1, 2, 5}; d.water_stages = {1}; return d; }());
  add("water draws inside", [] {
    auto d = plain(6); d.water = 3; d.water_stages = {3, 5}; return d; }());
  add("thermal segments", [] {
    // Segment and thermal lists end with stages + 1 (9 for these 8-stage columns); the creation
    // tests refuse lists without that end entry.
    auto d = plain(8); d.vap_thermal = {-1, 3, -5, 9}; d.liq_thermal = {-1, 6, -7, 9}; return d; }());
  add("both thermal on one stage", [] {
    auto d = plain(8); d.vap_thermal = {-1, 4, -5, 9}; d.liq_thermal = {-1, 4, -5, 9}; return d; }());
  add("thermal from stage 1", [] {
    auto d = plain(5); d.vap_thermal = {1, 6}; d.liq_thermal = {1, -3, 6}; return d; }());
  add("murphree with feed distribution", [] {
    auto d = plain(10); d.murphree = {1, -4, 11}; d.feeds = {{2, 1, 1}, {7, 1, 0}};
    d.thermo_range = {2, 3}; return d; }());
  add("feed on the last stage", [] {
    auto d = plain(4); d.murphree = {1, 5}; d.feeds = {{4, 1, 1}}; return d; }());
  add("feed pressure drop", [] { auto d = plain(5); d.feed_dp = 1; return d; }());
  add("volume flow", [] { auto d = plain(5); d.vol_flag = 1; return d; }());
  add("normalised enthalpy", [] { auto d = plain(5); d.norm_h = true; return d; }());
  add("alternative", [] { auto d = plain(5); d.alternative = true; return d; }());
  add("all flags", [] {
    auto d = plain(5); d.feed_dp = 1; d.vol_flag = 1; d.norm_h = true; return d; }());
  add("own flash VL", [] { auto d = plain(6); d.feeds = {{3, 1, 0}}; return d; }());
  add("own flash LL", [] {
    auto d = plain(6); d.phase = -2; d.feeds = {{3, 1, -2}}; return d; }());
  add("own flash with all flags", [] {
    auto d = plain(6); d.feeds = {{3, 1, 0}, {4, 0, 0}}; d.feed_dp = 1; d.norm_h = true;
    d.option7 = 1; return d; }());
  add("pumparound flash on stage 7", [] {
    auto d = plain(9); d.pumparounds = {{3, 7}}; d.feeds = {{5, 1, 1}, {7, 2, 0, 3}};
    d.liquid = {{3, 2, 1}, {9, 1}}; return d; }());
  add("side stripper", [] {
    auto d = plain(8); d.strippers = {4}; d.feeds = {{3, 1, 1}, {4, 3, 1, 5, 1}};
    d.liquid = {{5, 3, 1}, {8, 1}}; return d; }());
  add("total feeds and draws", [] {
    auto d = plain(6); d.feeds = {{2, 0, 1}, {4, 1, 1}}; d.vapour = {{2, 0}, {1, 1}};
    d.liquid = {{3, 0}, {6, 1}}; return d; }());
  add("liquid-liquid", [] { auto d = plain(4); d.phase = -2; return d; }());
  add("spec mode 2", [] { auto d = plain(4); d.spec_mode = 2; return d; }());
  add("extra capacity", [] { auto d = plain(4); d.extra_capacity = 3; return d; }());
  return out;
}

class ColumnCounts : public ColumnTest {};

TEST_F(ColumnCounts, HostCountingAndBuilderAgree) {
  // Every case builds its arguments from scratch, so no case sees another's changes.
  for (Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // The error unit is emptied so that the searches below see only this case's messages.
    kesthost::units_clear();
    kesthost::ColumnArgs a = kesthost::column_make(c.d);
    const int64_t b = kesttest::create_column(a);
    EXPECT_NE(b, 0) << history() << err();
    // "COUNT CHECK" and "Sparsity" are the builder's count-mismatch messages; either one fails the
    // case even when a block was returned.
    EXPECT_EQ(err().find("COUNT CHECK"), std::string::npos) << err();
    EXPECT_EQ(err().find("Sparsity"), std::string::npos) << err();
    // Only a created block is destroyed, since a zero handle has nothing to release.
    if (b != 0) kesttest::destroy_block(b);
  }
}

}  // namespace

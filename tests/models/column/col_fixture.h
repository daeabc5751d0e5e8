// What the staged-column tests share: a host test with light components,
// the worked example's description, and readers of a block's arrays.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/kesthost_column.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "support/col_args.h"
#include "support/destroy_block.h"
#include "support/host_fixture.h"

namespace kesttest {

class ColumnTest : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(kesthost::components_use(
        {"METHANE", "ETHANE", "PROPANE", "NBUTANE", "WATER", "NPENTANE"}));
    kesthost::units_clear();
    kesthost::call_log_clear();
    kesthost::eval_calls_clear();
    kesthost::flashvar_clear();
  }
  void TearDown() override {
    kesthost::eval_fail_next(false);
    kesthost::colspec_fail_next(false);
    kesthost::components_use_all();
    HostTest::TearDown();
  }
  static std::string err() { return kesthost::unit_text(SARQ_INT("err", 3)); }

  // Three stages, two components (C1, C2): a feed on stage 2, a cooler on
  // stage 1 (so a reflux), a heater on stage 3, liquid product draws on
  // stages 1 and 3, pressures on stages 1 and 3.
  static kesthost::ColumnDesc worked() {
    kesthost::ColumnDesc d;
    d.stages = 3;
    d.comp_ids = {1, 2};
    d.feeds = {{2, 1, 1}};
    d.coolers = {1};
    d.heaters = {3};
    d.liquid = {{1, 1}, {3, 1}};
    d.liq_budget = 2;
    d.pressures = {1, 3};
    return d;
  }

  static std::string var_name(int64_t b, int64_t k) {
    return kest::text::str(kest::rec::carray(b, kest::rec::kVarNames) + 65 * (k - 1), 65);
  }
  static std::string eqn_name(int64_t b, int64_t k) {
    return kest::text::str(kest::rec::carray(b, kest::rec::kEqnNames) + 65 * (k - 1), 65);
  }
  static char letter(int64_t b, int64_t k) { return kest::rec::carray(b, kest::rec::kSpec)[k - 1]; }
  static int64_t port(int64_t b, int64_t k) { return kest::rec::iarray(b, kest::rec::kPort)[k - 1]; }
  static int64_t type(int64_t b, int64_t k) {
    return kest::rec::iarray(b, kest::rec::kPhysType)[k - 1];
  }
};

}  // namespace kesttest

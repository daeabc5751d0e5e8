// Centrifugal compressor blocks made from a configuration text through the
// bridge (type keyword "eocompr"), with three light components, and the
// record words and zone arrays the tests look at.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "kestlink/record.h"
#include "models/compressor/ccomp.h"
#include "support/destroy_block.h"
#include "support/file_block.h"
#include "support/host_fixture.h"
#include "support/temp_tree.h"

namespace kesttest {

class CcompTest : public kest::test::HostTest {
 protected:
  void SetUp() override {
    kesthost::chemistry_builtin();
    HostTest::SetUp();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE"}));
    kesthost::config_err_clear();
    kesthost::eval_calls_clear();
    kesthost::ccomp_init_calls_clear();
  }
  void TearDown() override {
    if (block_ != 0) drop();
    kesthost::ccomp_nmz_offset(0);
    kesthost::eval_fail_next(false);
    kesthost::ccomp_init_calls_clear();
    kesthost::store_fail_nth(0);
    kesthost::chemistry_clear();
    kesthost::components_use_all();
    HostTest::TearDown();
  }

  // A block from `text` (kept as block_ and destroyed at the end).
  int64_t make(const std::string& text, const std::string& model = "CC") {
    block_ = create_from_file(tree_, "eocompr", model, text);
    return block_;
  }
  void drop() {
    destroy_block(block_);
    block_ = 0;
  }

  int64_t& w(int k) const { return kest::rec::word(block_, k); }
  int64_t iz(int k, int64_t i) const { return kest::rec::ielem(w(k), i); }
  int64_t& izr(int k, int64_t i) const { return kest::rec::ielem(w(k), i); }
  double& dz(int k, int64_t i) const { return kest::rec::delem(w(k), i); }
  static std::string err() { return kesthost::unit_text(SARQ_INT("err", 3)); }

  TempTree tree_;
  int64_t block_ = 0;
};

// Three stages chained 1 -> 2 -> 3 in one case, two components.
inline const char* const kChain =
    "MODEL TYPE = CCOMP\n"
    "STREAM COMPONENTS = METHANE ETHANE\n"
    "NUMBER OF STAGES = 3\n"
    "STAGE 1 OUTLET DESTINATION STAGE = 2\n"
    "STAGE 2 OUTLET DESTINATION STAGE = 3\n"
    "INTERVALS = 2\n"
    "CORRELATION BASE SPEED = 9000\n"
    "HEAD CORRELATION FORM = CONSTANT\n"
    "HEAD COEFFICIENTS = 1\n"
    "POLYTROPIC EFFICIENCY CORRELATION FORM = CONSTANT\n"
    "POLYTROPIC EFFICIENCY COEFFICIENTS = 78\n"
    "SURGE VOLUME CORRELATION FORM = CONSTANT\n"
    "SURGE VOLUME COEFFICIENTS = 500\n"
    "POWER LOSS CORRELATION = CONSTANT\n"
    "POWER LOSS COEFFICIENTS = 10\n"
    "SPEED = 9000\n";

// Three stages in two cases, work streams and coefficient variables, stages
// of differing correlation forms (the example TWOCASES).
inline const char* const kTwoCases =
    "MODEL TYPE = CCOMP\n"
    "STREAM COMPONENTS = METHANE ETHANE PROPANE\n"
    "NUMBER OF STAGES = 3\n"
    "NUMBER OF CASES = 2\n"
    "STAGES IN CASE 1 = 1 2\n"
    "STAGES IN CASE 2 = 3\n"
    "STAGE 1 OUTLET DESTINATION STAGE = 2\n"
    "STAGE 2 OUTLET DESTINATION STAGE = 3\n"
    "STAGES WITH EQUAL HEAD = 1 2\n"
    "STAGES WITH EQUAL EFFICIENCY = 2 3\n"
    "OPTION 13 = 1\n"
    "OPTION 14 = 1\n"
    "OPTION 30 = 1\n"
    "INTERVALS = 4\n"
    "CORRELATION BASE SPEED = 9000\n"
    "HEAD CORRELATION FORM = POLY\n"
    "STAGE 2 HEAD CORRELATION = FAN\n"
    "STAGE 3 HEAD CORRELATION = USER\n"
    "HEAD COEFFICIENTS = 1 2 3 4 5 6 7 8\n"
    "POLYTROPIC EFFICIENCY CORRELATION FORM = CONSTANT\n"
    "POLYTROPIC EFFICIENCY COEFFICIENTS = 78\n"
    "SURGE VOLUME CORRELATION FORM = FAN\n"
    "SURGE VOLUME COEFFICIENTS = 500\n"
    "POWER LOSS CORRELATION = MODEL\n"
    "CASE 2 POWER LOSS CORRELATION = USER\n"
    "POWER LOSS COEFFICIENTS = 1 2\n";

}  // namespace kesttest

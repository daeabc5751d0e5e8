/*
 * Sets up and tears down stream-block host tests and builds stream blocks from configuration text.
 * SetUp limits the host to five components, clears error and unit state, and then records the live
 * store and block totals so tests can compare against them. TearDown returns every
 * failure-injection and table switch to normal before the base teardown. from_file writes
 * <model>.CFG and creates through KESTBLK_Create, checking that the unit words come back
 * unchanged.
 */
#include "support/stream_block.h"

#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"

namespace kesttest {

namespace {
// Copies the host's unit words so a create can be checked for leaving them as they were.
std::vector<int64_t> unit_words() { return {std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF)}; }
}  // namespace

void StreamHostTest::SetUp() {
  // The built-in chemistry's arrays are kept for the run: made before the
  // allocations are counted.
  kesthost::chemistry_builtin();
  HostTest::SetUp();
  ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "NBUTANE", "WATER"}));
  kesthost::config_err_clear();
  kesthost::units_clear();
  // These totals are taken after setup is complete, so any later difference comes from the test
  // itself.
  live_ = kesthost::store_live_total();
  blocks_ = kesthost::blocks_live();
}

void StreamHostTest::TearDown() {
  // Every switch is reset on each teardown, whether or not the test touched it.
  kesthost::stream_nmz_offset(0);
  kesthost::compdata_fail_next(false);
  kesthost::compload_unknown_status(1);
  kesthost::group_fail_after_reorder(false);
  kesthost::set_method_table_absent(false);
  kesthost::eval_fail_next(false);
  kesthost::thermo_fail_next(false);
  kesthost::store_fail_nth(0);
  kesthost::stream_classes_reset();
  kesthost::components_use_all();
  HostTest::TearDown();
}

StreamArgs StreamHostTest::three() {
  StreamArgs a;
  a.substreams = {{comp_id("METHANE"), comp_id("ETHANE"), comp_id("PROPANE")}};
  return a;
}

int64_t StreamHostTest::from_file(const std::string& model, const std::string& text) {
  tree_.write(model + ".CFG", text);
  const std::vector<int64_t> before = unit_words();
  char keyword[] = "eostrm";
  const int64_t b = KESTBLK_Create(keyword, model.c_str(), tree_.dir().c_str());
  // A unit mismatch is reported but does not stop the test, and the block index is still returned.
  EXPECT_EQ(unit_words(), before) << "units not restored";
  return b;
}

}  // namespace kesttest

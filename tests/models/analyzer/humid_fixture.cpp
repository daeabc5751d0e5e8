/*
 * Supports the relative-humidity tests. reading_box builds the exact error text a reader fault
 * sends, comp_id asks the host for a component id, and Structure reads a block's record arrays by
 * 1-based index. HumidTest loads the four components, clears the channels and records the live
 * allocation and block counts in SetUp, and puts every host switch back in TearDown before the
 * base teardown. create writes the configuration file, builds the block and checks that the units
 * table is unchanged.
 */
#include "humid_fixture.h"

#include <cstring>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"

namespace humidtest {

namespace rec = kest::rec;

std::string reading_box(const std::string& model, const std::vector<std::string>& reasons) {
  // The frame, blank lines and indentation must match the channel byte for byte, because tests
  // compare whole strings.
  std::string s = "\n     +---------------------- ERROR ---------------------+\n\n       Reading \"" +
                  model + "\" configuration file.\n\n";
  for (const std::string& r : reasons) s += "     " + r + "\n";
  return s + "\n     +--------------------------------------------------+\n";
}

int64_t comp_id(const char* name) {
  int64_t id = 0, status = 0;
  // The status is not checked; the id is returned as the host leaves it, starting from 0.
  SARQ_COMPLOAD(name, id, status, static_cast<int64_t>(std::strlen(name)));
  return id;
}

std::string Structure::var_name(int64_t v) const {
  // Names sit in fixed 65-character slots and v is 1-based, so variable 1 starts at offset 0 and
  // variable 3 at 130.
  return kest::text::str(rec::carray(block, rec::kVarNames) + 65 * (v - 1), 65);
}
std::string Structure::eqn_name(int64_t e) const {
  return kest::text::str(rec::carray(block, rec::kEqnNames) + 65 * (e - 1), 65);
}
int64_t Structure::port(int64_t v) const { return rec::ielem(rec::word(block, rec::kPort), v); }
char Structure::spec(int64_t v) const { return rec::celem(rec::word(block, rec::kSpec), v); }
int64_t Structure::type(int64_t v) const {
  return rec::ielem(rec::word(block, rec::kPhysType), v);
}
std::vector<std::pair<int64_t, int64_t>> Structure::nonzeros() const {
  std::vector<std::pair<int64_t, int64_t>> out;
  // The equation and variable lists are parallel, 1-based and kNumNz long.
  for (int64_t k = 1; k <= rec::word(block, rec::kNumNz); ++k)
    out.emplace_back(rec::ielem(rec::word(block, rec::kNzEqn), k),
                     rec::ielem(rec::word(block, rec::kNzVar), k));
  return out;
}

namespace {
// A copy of the whole units table, so that create can compare it before and after.
std::vector<int64_t> unit_words() { return {std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF)}; }
}  // namespace

void HumidTest::SetUp() {
  HostTest::SetUp();
  ASSERT_TRUE(kesthost::components_use({"NITROGEN", "WATER", "OXYGEN", "METHANE"}));
  kesthost::config_err_clear();
  kesthost::units_clear();
  kesthost::eval_calls_clear();
  // Taken after the clears, these are the baselines that "leaves nothing" tests compare against.
  live_ = kesthost::store_live_total();
  blocks_ = kesthost::blocks_live();
}

void HumidTest::TearDown() {
  kesthost::eval_fail_next(false);
  kesthost::thermo_fail_next(false);
  kesthost::thermo_ratio_free();
  kesthost::group_fail_after_reorder(false);
  kesthost::set_method_table_absent(false);
  kesthost::compload_unknown_status(1);
  kesthost::components_remove_pseudo();
  kesthost::components_use_all();
  HostTest::TearDown();
}

int64_t HumidTest::create(const std::string& model, const std::string& text) {
  tree_.write(model + ".CFG", text);
  const std::vector<int64_t> before = unit_words();
  // A writable array, because KESTBLK_Create takes a non-const char pointer.
  char keyword[] = "eohumid";
  const int64_t b = KESTBLK_Create(keyword, model.c_str(), tree_.dir().c_str());
  // EXPECT rather than ASSERT, so the block is still returned and the caller can destroy it.
  EXPECT_EQ(unit_words(), before) << "units not restored";
  return b;
}

std::string HumidTest::err() { return kesthost::config_err_text(); }

}  // namespace humidtest

// Motor blocks for tests: creation through the factory path from a file in a
// scratch tree, with the unit set checked to be the same afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "support/destroy_block.h"
#include "support/host_fixture.h"
#include "support/temp_tree.h"

namespace kesttest {

inline std::vector<int64_t> unit_words() {
  return {std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF)};
}

// The fixtures of the motor's tests (tests/models/machines/fixtures).
inline std::string motor_fixture_dir() {
  return std::string(KEST_SOURCE_DIR) + "/tests/models/machines/fixtures/";
}

class MotorTest : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    kesthost::config_err_clear();
    kesthost::units_clear();
    kesthost::eval_calls_clear();
  }
  void TearDown() override {
    kesthost::group_fail_after_reorder(false);
    kesthost::set_method_table_absent(false);
    kesthost::eval_fail_next(false);
    kesthost::set_kestinit_status(0);
    EXPECT_EQ(kesthost::config_open_units(), 0);
    HostTest::TearDown();
  }
  // Creates a motor from `dir` through KESTBLK_Create; the units in force
  // must be the same afterwards.
  static int64_t create_in(const std::string& model, const std::string& dir) {
    const std::vector<int64_t> before = unit_words();
    char keyword[] = "eomotor";
    const int64_t b = KESTBLK_Create(keyword, model.c_str(), dir.c_str());
    EXPECT_EQ(unit_words(), before) << "units not restored";
    return b;
  }
  // The same from <model>.CFG holding `text` in the scratch tree.
  int64_t from_file(const std::string& model, const std::string& text) {
    tree_.write(model + ".CFG", text);
    return create_in(model, tree_.dir());
  }
  // Boxes the reader wrote on the "err" channel.
  static std::string err() { return kesthost::config_err_text(); }

  TempTree tree_;
};

// One boxed error as a channel receives it: the action ("Reading", "Opening",
// "Closing") on the model's file and the reason lines.
inline std::string motor_box(const std::string& action, const std::string& model,
                             const std::vector<std::string>& reasons) {
  std::string s = "\n     +---------------------- ERROR ---------------------+\n\n       " +
                  action + " \"" + model + "\" configuration file.\n";
  // Without reasons the box has no reason block: one empty line only.
  if (!reasons.empty()) s += "\n";
  for (const std::string& r : reasons) s += "     " + r + "\n";
  return s + "\n     +--------------------------------------------------+\n";
}

}  // namespace kesttest

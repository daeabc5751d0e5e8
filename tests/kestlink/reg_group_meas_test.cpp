// The measurement block's registration group: installation, the create
// wrapper and the callbacks, and KESTBLK_Create of type 6.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "support/destroy_block.h"
#include "support/registration_check.h"
#include "support/meas_block.h"

// These are the measurement group's two registration entries and its create wrapper.
extern "C" void NUV_MEAS_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_meas_reg_mthds(int64_t block);
extern "C" int64_t nuv_meas_create_c(char* dir, char* model, int64_t value);

namespace {

namespace rec = kest::rec;

// The minimal measurement config needs only a type and a description, and it yields a block of
// four variables and one equation.
const char* kFlow = "MODEL TYPE = MEASUREMENT\nDESCRIPTION = Flow\n";

class MeasGroup : public kesttest::MeasHostTest {};

TEST_F(MeasGroup, RegistrationWithAndWithoutAMethodTableAndForBlockZero) {
  // Both entries are handed to the shared registration check with the routine name and the number
  // 80.
  kesttest::expect_registration(NUV_MEAS_REG_MTHDS_F, nuv_meas_reg_mthds, "nuv_meas_reg_mthds",
                                80);
}

// The wrapper's value is not used: the same block whatever it is; a missing
// file gives no block.
TEST_F(MeasGroup, CreateWrapperAndTheValueItIgnores) {
  // The directory is fitted to 47 characters by kest::text::fit and NUL-terminated, and the name
  // is NUL-terminated. Both are std::strings whose data() the wrapper may write.
  const auto buffers = [&](const std::string& model, std::string& dir, std::string& name) {
    dir = kest::text::fit(tree_.dir(), 47) + std::string(1, '\0');
    name = model + std::string(1, '\0');
  };
  std::string dir, name;
  buffers("NOSUCH", dir, name);
  // A model with no config file must give block 0.
  EXPECT_EQ(nuv_meas_create_c(dir.data(), name.data(), 4), 0);
  tree_.write("FLOW.CFG", kFlow);
  std::vector<std::vector<std::string>> seen;
  for (int64_t value : {4, 0, -3}) {
    buffers("FLOW", dir, name);
    const int64_t block = nuv_meas_create_c(dir.data(), name.data(), value);
    ASSERT_NE(block, 0) << history();
    // The variable names are read through LyxView, and the nonzero count is appended so that one
    // comparison covers both.
    std::vector<std::string> all = kesttest::LyxView{block}.var_names();
    all.push_back(std::to_string(rec::word(block, rec::kNumNz)));
    seen.push_back(all);
    kesttest::destroy_block(block);
  }
  // Values 4, 0 and -3 must give identical names and counts, because the wrapper's value does not
  // change the block.
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(seen[2], seen[0]);
}

// A block of type 6 made through KESTBLK_Create, its callbacks reached
// through words 60 and 61: the error flag carries a failure.
TEST_F(MeasGroup, TypeSixAndItsCallbacks) {
  const int64_t block = make("FLOW", kFlow);
  ASSERT_NE(block, 0) << history();
  // Creating type 6 through KESTBLK_Create must store 9 in the model word.
  EXPECT_EQ(rec::word(block, rec::kModel), 9);
  auto model = rec::code_word<kest_mdl_callback_t>(block, rec::kModelCb);
  // There are four variables at 1.0 and one residual, matching the sizes 4, 1 and 4 passed below.
  std::vector<double> x(4, 1.0), f(1, 0.0);
  int64_t flag = 0;
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    kesthost::eval_calls_clear();
    kesthost::eval_fail_next(fail);
    int64_t error = 0;
    model(block, 4, 1, 4, x.data(), f.data(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0,
          &flag, 2, &error);
    // Each call, failing or not, makes exactly one SARQ_MEASRES evaluation, and only the error
    // flag tells the two apart.
    ASSERT_EQ(kesthost::eval_calls().size(), 1u);
    EXPECT_EQ(kesthost::eval_calls()[0].name, "SARQ_MEASRES");
    EXPECT_EQ(error, fail ? 1 : 0);
  }
  auto init = rec::code_word<kest_init_callback_t>(block, rec::kInitCb);
  // error starts at 9 so that a 0 afterwards shows the init callback cleared it.
  int64_t error = 9;
  init(block, 0, &error);
  EXPECT_EQ(error, 0);
  kesttest::destroy_block(block);
}

}  // namespace

// The gain model's registration group: installation, the create wrapper and
// the callbacks, and KESTBLK_Create of type 23.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "support/destroy_block.h"
#include "support/registration_check.h"
#include "support/lyx_block.h"

extern "C" void NUV_LYX_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_lyx_reg_mthds(int64_t block);
extern "C" int64_t nuv_lyx_create_c(char* dir, char* model, int64_t value);

namespace {

namespace rec = kest::rec;

const char* kGains = "MODEL TYPE = LYX\nMV LABELS = A B\nCV LABELS = X\n";

class LyxGroup : public kesttest::LyxHostTest {};

TEST_F(LyxGroup, RegistrationWithAndWithoutAMethodTableAndForBlockZero) {
  kesttest::expect_registration(NUV_LYX_REG_MTHDS_F, nuv_lyx_reg_mthds, "nuv_lyx_reg_mthds",
                                69);
}

// The buffers KESTBLK_Create hands a wrapper: 47 blank-padded directory
// characters and a NUL, the model name and a NUL.
struct Buffers {
  char dir[48];
  char model[32];
};
Buffers buffers(const std::string& dir, const std::string& model) {
  Buffers b;
  std::memset(b.dir, ' ', 47);
  b.dir[47] = '\0';
  std::memcpy(b.dir, dir.data(), dir.size());
  std::memset(b.model, 'Z', sizeof b.model);
  std::memcpy(b.model, model.c_str(), model.size() + 1);
  return b;
}

TEST_F(LyxGroup, CreateWrapperAndTheValueItIgnores) {
  Buffers none = buffers(tree_.dir(), "NOSUCH");
  EXPECT_EQ(nuv_lyx_create_c(none.dir, none.model, 4), 0);
  EXPECT_EQ(none.dir[47], '\0');
  EXPECT_EQ(none.model[6], '\0');
  EXPECT_EQ(none.model[7], 'Z');
  tree_.write("GAINS.CFG", kGains);
  std::vector<std::vector<std::string>> seen;
  for (int64_t value : {4, 0, -3}) {
    Buffers b = buffers(tree_.dir(), "GAINS");
    const int64_t block = nuv_lyx_create_c(b.dir, b.model, value);
    ASSERT_NE(block, 0) << history();
    EXPECT_EQ(std::string(b.model), "GAINS");
    std::vector<std::string> all = kesttest::LyxView{block}.var_names();
    all.push_back(std::to_string(rec::word(block, rec::kNumNz)));
    seen.push_back(all);
    kesttest::destroy_block(block);
  }
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(seen[2], seen[0]);
}

// A block of type 23 made through KESTBLK_Create, its callbacks reached
// through words 60 and 61: the mode written by the model routine stays in the
// callback, the error flag carries the failure.
TEST_F(LyxGroup, TypeTwentyThreeAndItsCallbacks) {
  const int64_t block = from_file("GAINS", kGains);
  ASSERT_NE(block, 0) << history();
  EXPECT_EQ(rec::word(block, rec::kModel), 27);
  auto model = rec::code_word<kest_mdl_callback_t>(block, rec::kModelCb);
  std::vector<double> x(6, 1.0), f(1, 0.0);
  int64_t flag = 0;
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    kesthost::eval_calls_clear();
    kesthost::eval_fail_next(fail);
    int64_t error = 0;
    model(block, 6, 1, 6, x.data(), f.data(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0,
          &flag, 2, &error);
    ASSERT_EQ(kesthost::eval_calls().size(), 1u);
    EXPECT_EQ(kesthost::eval_calls()[0].name, "SARQ_LYXRES");
    EXPECT_EQ(error, fail ? 1 : 0);
  }
  auto init = rec::code_word<kest_init_callback_t>(block, rec::kInitCb);
  int64_t error = 9;
  init(block, 0, &error);
  EXPECT_EQ(error, 0);
  kesttest::destroy_block(block);
}

}  // namespace

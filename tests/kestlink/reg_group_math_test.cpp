// The calculator's registration group: installation, the create wrapper and
// the callbacks, and KESTBLK_Create of type 8.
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
#include "support/math_block.h"

// These are the calculator group's two registration entries and its create wrapper, which takes a
// directory buffer, a model name buffer and a value.
extern "C" void NUV_MATH_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_math_reg_mthds(int64_t block);
extern "C" int64_t nuv_math_create_c(char* dir, char* model, int64_t value);

namespace {

namespace rec = kest::rec;

// This config describes a two-variable sum, from which the block below gets three variables and
// one equation.
const char* kSum = "MODEL TYPE = MATH\nOPERATION = SUM\nNUMBER OF VARIABLES = 2\n";

class MathGroup : public kesttest::MathHostTest {};

TEST_F(MathGroup, RegistrationWithAndWithoutAMethodTableAndForBlockZero) {
  // Both registration entries are handed to the shared check with the group's routine name and the
  // number 79.
  kesttest::expect_registration(NUV_MATH_REG_MTHDS_F, nuv_math_reg_mthds, "nuv_math_reg_mthds",
                                79);
}

TEST_F(MathGroup, CreateWrapperIgnoresItsValue) {
  {
    // No file: no block, and both texts end where they ended before.
    char dir[48], model[32];
    // The directory buffer is 47 blanks then a NUL, with the path copied over its start, so it
    // works only for paths up to 47 characters.
    std::memset(dir, ' ', 47);
    dir[47] = '\0';
    std::memcpy(dir, tree_.dir().data(), tree_.dir().size());
    // The model buffer is filled with 'Z' before the name goes in, so any write past the name's
    // NUL shows as a changed 'Z'.
    std::memset(model, 'Z', sizeof model);
    std::memcpy(model, "NOSUCH", 7);
    EXPECT_EQ(nuv_math_create_c(dir, model, 4), 0);
    EXPECT_EQ(dir[47], '\0');
    // The wrapper must leave the NUL at index 6 and the 'Z' after it untouched, even when no file
    // is found.
    EXPECT_EQ(model[6], '\0');
    EXPECT_EQ(model[7], 'Z');
  }
  tree_.write("ADD.CFG", kSum);
  std::vector<int64_t> counts;
  for (int64_t value : {4, 0, -3}) {
    // This array initializer zero-fills the rest of the 32-byte model buffer after "ADD".
    char dir[48], model[32] = "ADD";
    std::memset(dir, ' ', 47);
    dir[47] = '\0';
    std::memcpy(dir, tree_.dir().data(), tree_.dir().size());
    const int64_t block = nuv_math_create_c(dir, model, value);
    ASSERT_NE(block, 0) << history();
    counts.push_back(rec::word(block, rec::kNumNz));
    kesttest::destroy_block(block);
  }
  // Values 4, 0 and -3 all give a nonzero count of 3, so the wrapper's value has no effect.
  EXPECT_EQ(counts, (std::vector<int64_t>{3, 3, 3}));
}

// Type 8 through KESTBLK_Create; the callbacks through words 60 and 61.
TEST_F(MathGroup, TypeEightAndItsCallbacks) {
  const int64_t block = from_file("ADD", kSum);
  ASSERT_NE(block, 0) << history();
  EXPECT_EQ(rec::word(block, rec::kModel), 11);
  auto model = rec::code_word<kest_mdl_callback_t>(block, rec::kModelCb);
  // x holds three variables and f starts at 9.0, matching the 3 variables, 1 equation and 3
  // nonzeros passed to the callback.
  std::vector<double> x{1, 2, 3}, f(1, 9.0);
  int64_t flag = 0;
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    kesthost::eval_calls_clear();
    kesthost::eval_fail_next(fail);
    int64_t error = 0;
    model(block, 3, 1, 3, x.data(), f.data(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0,
          &flag, 2, &error);
    // For this group a failed evaluation leaves two recorded evaluation calls rather than one, and
    // the first is always SARQ_MATHRES.
    ASSERT_EQ(kesthost::eval_calls().size(), fail ? 2u : 1u);
    EXPECT_EQ(kesthost::eval_calls()[0].name, "SARQ_MATHRES");
    EXPECT_EQ(error, fail ? 1 : 0);
  }
  auto init = rec::code_word<kest_init_callback_t>(block, rec::kInitCb);
  // error starts at 9 so that a 0 afterwards proves the init callback wrote it.
  int64_t error = 9;
  init(block, 0, &error);
  EXPECT_EQ(error, 0);
  kesttest::destroy_block(block);
}

}  // namespace

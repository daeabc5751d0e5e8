// The extent-of-reaction registration group: installation, the create
// wrapper with the buffers KESTBLK_Create hands it, and type 14 with its
// callbacks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "support/destroy_block.h"
#include "support/file_block.h"
#include "support/host_fixture.h"
#include "support/registration_check.h"
#include "support/temp_tree.h"

extern "C" void NUV_XNT_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_xnt_reg_mthds(int64_t block);
extern "C" int64_t nuv_xnt_create_c(char* dir, char* model, int64_t value);

namespace {

namespace rec = kest::rec;

// An XNT configuration with four components and one reaction between the two REACTION MECHANISM
// markers. It is written as RXN.CFG, or passed to create_from_file.
const char* kCombustion =
    "MODEL TYPE = XNT\nOUTLET PHASE = VAPOR\nSTREAM COMPONENTS = METHANE O2 CO2 WATER\n"
    "REACTION MECHANISM\nMETHANE : COMBUSTION\nREACTION MECHANISM\n";

class XntGroup : public kest::test::HostTest {
 protected:
  // Clears any pending evaluation failure, so a test that stops inside its failing pass does not
  // make the next test's first evaluation fail.
  void TearDown() override {
    kesthost::eval_fail_next(false);
    HostTest::TearDown();
  }
  kesttest::TempTree tree_;
};

TEST_F(XntGroup, RegistrationWithAndWithoutAMethodTableAndForBlockZero) {
  // The shared check drives both the Fortran-style and the C entry, and covers block zero and a
  // host without a method table.
  kesttest::expect_registration(NUV_XNT_REG_MTHDS_F, nuv_xnt_reg_mthds, "nuv_xnt_reg_mthds",
                                111);
}

// The buffers are laid out as KESTBLK_Create hands them: a blank-padded directory with a NUL at
// 47, and a model name followed by stale 'Z' bytes. After the failed create, model[6] must still
// be NUL and model[7] still 'Z', so the wrapper wrote nothing past the text it measured.
TEST_F(XntGroup, CreateWrapperReterminatesItsTexts) {
  char dir[48], model[32];
  std::memset(dir, ' ', 47);
  dir[47] = '\0';
  std::memcpy(dir, tree_.dir().data(), tree_.dir().size());
  std::memset(model, 'Z', sizeof model);
  std::memcpy(model, "NOSUCH", 7);
  EXPECT_EQ(nuv_xnt_create_c(dir, model, 4), 0);
  EXPECT_EQ(dir[47], '\0');
  EXPECT_EQ(model[6], '\0');
  EXPECT_EQ(model[7], 'Z');
  tree_.write("RXN.CFG", kCombustion);
  std::memcpy(model, "RXN", 4);
  // A negative value is accepted as readily as 4.
  const int64_t block = nuv_xnt_create_c(dir, model, -3);
  ASSERT_NE(block, 0) << history();
  EXPECT_EQ(std::string(model), "RXN");
  kesttest::destroy_block(block);
}

// The mode written by the model routine stays in the callback; the error
// flag carries the failure.
TEST_F(XntGroup, TypeFourteenAndItsCallbacks) {
  const int64_t block = kesttest::create_from_file(tree_, "eoxntrxn", "RXN", kCombustion);
  ASSERT_NE(block, 0) << history();
  EXPECT_EQ(rec::word(block, rec::kModel), 18);
  auto model = rec::code_word<kest_mdl_callback_t>(block, rec::kModelCb);
  // Words 23 and 24 are read directly as the sizes of the value and residual vectors.
  const int64_t nv = rec::word(block, 23), ne = rec::word(block, 24);
  std::vector<double> x(static_cast<std::size_t>(nv), 1.0), f(static_cast<std::size_t>(ne), 0.0);
  int64_t flag = 0;
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    kesthost::eval_calls_clear();
    // The first pass evaluates normally and the second makes the host's evaluation fail. Each pass
    // must make exactly one SARQ_XNTRES call, and error is 1 only on the failing pass.
    kesthost::eval_fail_next(fail);
    int64_t error = 0;
    model(block, nv, ne, 0, x.data(), f.data(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0,
          &flag, 2, &error);
    ASSERT_EQ(kesthost::eval_calls().size(), 1u);
    EXPECT_EQ(kesthost::eval_calls()[0].name, "SARQ_XNTRES");
    EXPECT_EQ(error, fail ? 1 : 0);
  }
  auto init = rec::code_word<kest_init_callback_t>(block, rec::kInitCb);
  // Preset to 9, so the 1 that comes back shows the init wrote the error rather than leaving it
  // alone.
  int64_t error = 9;
  init(block, 0, &error);  // outside an initialisation: no value base
  EXPECT_EQ(error, 1);
  kesttest::destroy_block(block);
}

}  // namespace

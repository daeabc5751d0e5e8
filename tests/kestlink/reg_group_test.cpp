/*
 * Exercises the registration-group pattern through a fake family whose create, destroy, init and
 * model routines record their arguments in the shared fake::seen record, then checks the real
 * mixer, splitter and stream create wrappers. The three fake Group constants differ only in their
 * InitWord policy, so Entries<...>::install can be compared case by case on what it does to the
 * init-callback word. SetUp resets seen, make_block and set_error before every test, and TearDown
 * switches the host's method-table-absent mode off again, so no test carries state into the next.
 * The fake create overwrites the terminators of the texts it is lent, which lets the tests see
 * that the wrapper restores them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "kestlink/reg_group.h"
#include "support/host_fixture.h"

// A fake family built from the same pattern as the real groups: its routines
// record what they were handed.
namespace fake {
// Everything the fake routines were handed. The defaults are restored by SetUp, so a length still
// at -1 shows that create was never reached.
struct Seen {
  int64_t* value_addr = nullptr;
  int64_t value = 0;
  int64_t dir_len = -1, model_len = -1;
  int64_t destroyed = 0;
  int64_t init_block = 0, init_mode = 0;
  int64_t mdl_nvars = 0, mdl_mode = 0, mdl_ngroups = 0, mdl_work_size = 0;
  double* mdl_values = nullptr;
};
Seen seen;
// The block the fake create reports. Left at 0 it stands for a failed creation, which create_c
// hands back as 0.
int64_t make_block = 0;
// When true, fake::mdl writes 1 through its error pointer, so a test can check that the flag
// reaches the caller.
bool set_error = false;

// Records the value's address and the lengths the wrapper measured, then writes 'X' and 'Y'
// exactly where the NULs were. The test can then check that the wrapper puts them back.
void create(char* dir, char* model, int64_t& value, int64_t& block, int64_t dir_len,
            int64_t model_len) {
  seen.value_addr = &value;
  seen.value = value;
  seen.dir_len = dir_len;
  seen.model_len = model_len;
  // A family that overwrites the terminators of the texts it was lent.
  dir[dir_len] = 'X';
  model[model_len] = 'Y';
  block = make_block;
}
// Records which block it was asked for, then really releases it, so the slot-8 test can both
// observe the call and leave nothing behind.
void destroy(int64_t& block) {
  seen.destroyed = block;
  kestblk_base_destroy(block);
}
void init(int64_t& block, int64_t& mode, int64_t& error) {
  seen.init_block = block;
  seen.init_mode = mode;
  // A value no real path produces, so the test can see that the callback passes the family's error
  // straight back.
  error = 7;
}
// The model routine takes mode by reference and writes -1 into it. The test at 401 relies on the
// caller's mode staying 2, which shows that the callback hands the family its own copy.
void mdl(int64_t& block, int64_t& nvars, int64_t&, int64_t&, double* values, double*, double*,
         int64_t*, int64_t*, int64_t& ngroups, int64_t*, double*, int64_t& work_size, int64_t*,
         int64_t& mode, int64_t* error) {
  (void)block;
  seen.mdl_nvars = nvars;
  seen.mdl_mode = mode;
  seen.mdl_ngroups = ngroups;
  seen.mdl_work_size = work_size;
  seen.mdl_values = values;
  mode = -1;  // a failed evaluation, as the families report it
  if (set_error) *error = 1;
}
}  // namespace fake

namespace kest::reg {
// The three groups are identical except for the init word. The test at 339 expects Install to
// write the callback, Zero to clear the word and Leave to keep whatever was there.
inline constexpr Group kFakeInstall{"fake", &fake::create, &fake::destroy, InitWord::Install,
                                    &fake::init, &fake::mdl};
inline constexpr Group kFakeZero{"fake", &fake::create, &fake::destroy, InitWord::Zero,
                                 &fake::init, &fake::mdl};
inline constexpr Group kFakeLeave{"fake", &fake::create, &fake::destroy, InitWord::Leave,
                                  &fake::init, &fake::mdl};
}  // namespace kest::reg

extern "C" void NUV_MIXER_REG_MTHDS_F(const int64_t& block);
extern "C" int64_t nuv_mixer_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_split_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_stream_create_c(char* dir, char* model, int64_t value);

namespace {

using kest::reg::Entries;
using Fake = Entries<kest::reg::kFakeInstall>;
namespace rec = kest::rec;

class RegGroup : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    fake::seen = {};
    fake::make_block = 0;
    fake::set_error = false;
  }
  void TearDown() override {
    kesthost::set_method_table_absent(false);
    HostTest::TearDown();
  }
};

// A blank directory of 47 characters plus a NUL gives dir_len 47, and "MIX" gives 3. After the
// fake has overwritten dir[47] and model[3], both must be NUL again on each pass. The loop over 4
// and 9 shows that the value arrives unchanged.
TEST_F(RegGroup, CreateWrapperForwardsCopiesAndReterminatesTexts) {
  char dir[48], model[32];
  std::memset(dir, ' ', sizeof dir);
  dir[47] = '\0';
  std::strcpy(model, "MIX");
  for (int64_t value : {4, 9}) {
    EXPECT_EQ(Fake::create_c(dir, model, value), 0);
    EXPECT_EQ(fake::seen.value, value);
    EXPECT_EQ(fake::seen.dir_len, 47);
    EXPECT_EQ(fake::seen.model_len, 3);
    EXPECT_EQ(dir[47], '\0');
    EXPECT_EQ(model[3], '\0');
  }
  // A real block, so the wrapper's return can be compared with a non-zero value. The test releases
  // it itself.
  const int64_t block = kestblk_base_create(70, "B", 1, 1, 1);
  fake::make_block = block;
  EXPECT_EQ(Fake::create_c(dir, model, 4), block);
  kestblk_base_destroy(block);
}

// The message names the routine after the group's name, nuv_<name>_reg_mthds, for the fake group
// and the real mixer alike.
TEST_F(RegGroup, BlockZeroPrintsTwoLinesAndInstallsNothing) {
  Fake::install(0);
  EXPECT_EQ(history(), "!! nuv_fake_reg_mthds: Invalid block pointer\n");
  kesthost::history_clear();
  NUV_MIXER_REG_MTHDS_F(0);
  EXPECT_EQ(history(), "!! nuv_mixer_reg_mthds: Invalid block pointer\n");
}

TEST_F(RegGroup, InitWordFollowsTheDescription) {
  struct Case {
    void (*install)(int64_t);
    bool expect_callback;
    bool expect_zero;
  };
  const Case cases[] = {
      {&Entries<kest::reg::kFakeInstall>::install, true, false},
      {&Entries<kest::reg::kFakeZero>::install, false, true},
      {&Entries<kest::reg::kFakeLeave>::install, false, false},
  };
  for (const Case& c : cases) {
    const int64_t block = kestblk_base_create(70, "B", 1, 1, 1);
    // A sentinel that tells the three outcomes apart: overwritten, zeroed or left as it was.
    rec::word(block, rec::kInitCb) = 12345;
    c.install(block);
    if (c.expect_callback)
      EXPECT_NE(rec::word(block, rec::kInitCb), 12345);
    else
      EXPECT_EQ(rec::word(block, rec::kInitCb), c.expect_zero ? 0 : 12345);
    // Whatever the InitWord policy, the model word and the destroy slot are always written, and
    // the slot holds a wrapper rather than the bare base destroy.
    EXPECT_NE(rec::word(block, rec::kModelCb), 0);
    auto* table = rec::pointer_word<nuv_method_t>(block, rec::kMethods);
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table[NUV_SLOT_DESTROY], reinterpret_cast<nuv_method_t>(&kestblk_base_destroy));
    // The sentinel is cleared before the block is released.
    rec::word(block, rec::kInitCb) = 0;
    kestblk_base_destroy(block);
  }
}

// The host reports no method table, so the methods word stays 0, yet install still writes the init
// and model words.
TEST_F(RegGroup, WithoutMethodTableWordsAreStillWritten) {
  kesthost::set_method_table_absent(true);
  const int64_t block = kestblk_base_create(70, "B", 1, 1, 1);
  ASSERT_NE(block, 0);
  EXPECT_EQ(rec::word(block, rec::kMethods), 0);
  Fake::install(block);
  EXPECT_NE(rec::word(block, rec::kInitCb), 0);
  EXPECT_NE(rec::word(block, rec::kModelCb), 0);
  kestblk_base_destroy(block);
}

TEST_F(RegGroup, CallbacksForwardAndModeStaysInTheCallback) {
  const int64_t block = kestblk_base_create(70, "B", 1, 1, 1);
  Fake::install(block);
  auto init = rec::code_word<kest_init_callback_t>(block, rec::kInitCb);
  int64_t error = 0;
  init(block, 3, &error);
  EXPECT_EQ(fake::seen.init_block, block);
  EXPECT_EQ(fake::seen.init_mode, 3);
  EXPECT_EQ(error, 7);

  auto model = rec::code_word<kest_mdl_callback_t>(block, rec::kModelCb);
  double values[2] = {1, 2};
  int64_t flag = 0;
  for (bool set : {false, true}) {
    fake::set_error = set;
    error = 0;
    int64_t mode = 2;
    // The values pointer, 5, 6 and 8 must arrive as given. Mode 2 is passed by value, and error
    // reflects set_error on each pass.
    model(block, 5, 1, 1, values, nullptr, nullptr, nullptr, nullptr, 6, nullptr, nullptr, 8,
          &flag, mode, &error);
    EXPECT_EQ(fake::seen.mdl_nvars, 5);
    EXPECT_EQ(fake::seen.mdl_ngroups, 6);
    EXPECT_EQ(fake::seen.mdl_work_size, 8);
    EXPECT_EQ(fake::seen.mdl_values, values);
    EXPECT_EQ(mode, 2);  // the -1 stayed in the callback's copy
    EXPECT_EQ(error, set ? 1 : 0);
  }
  // The destroy callback in slot 8 reaches the family's destroy.
  auto* table = rec::pointer_word<nuv_method_t>(block, rec::kMethods);
  // The destroy slot is stored as a generic method and is cast back to the destroy-callback type
  // before it is called.
  reinterpret_cast<kest_destroy_callback_t>(table[NUV_SLOT_DESTROY])(block);
  EXPECT_EQ(fake::seen.destroyed, block);
}

// create_wrappers is indexed by type minus one: index 0 is type 1 (stream), index 1 is type 2
// (splitter) and index 2 is type 3 (mixer).
TEST_F(RegGroup, StreamSplitterAndMixerAreWiredForTypesOneToThree) {
  EXPECT_EQ(kest::blk::create_wrappers()[0], &nuv_stream_create_c);
  EXPECT_EQ(kest::blk::create_wrappers()[2], &nuv_mixer_create_c);
  EXPECT_EQ(kest::blk::create_wrappers()[1], &nuv_split_create_c);
}

}  // namespace

// The registration group pattern on the mixer's own group and on a further
// fake group that also fills an extra method-table slot.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "kestlink/reg_group.h"
#include "support/mixer_block.h"

namespace extra_fake {
int64_t destroyed = 0;
void create(char*, char*, int64_t&, int64_t& block, int64_t, int64_t) { block = 0; }
void destroy(int64_t& block) {
  destroyed = block;
  kestblk_base_destroy(block);
}
void init(int64_t&, int64_t&, int64_t&) {}
void mdl(int64_t&, int64_t&, int64_t&, int64_t&, double*, double*, double*, int64_t*, int64_t*,
         int64_t&, int64_t*, double*, int64_t&, int64_t*, int64_t&, int64_t*) {}
void ini(void) {}
}  // namespace extra_fake

namespace kest::reg {
inline constexpr Group kExtraFake{"xfake",          &extra_fake::create, &extra_fake::destroy,
                                  InitWord::Leave,  &extra_fake::init,   &extra_fake::mdl,
                                  NUV_SLOT_INI,     &extra_fake::ini};
}  // namespace kest::reg

extern "C" void NUV_MIXER_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_mixer_reg_mthds(int64_t block);
extern "C" int64_t nuv_mixer_create_c(char* dir, char* model, int64_t value);

namespace {

namespace rec = kest::rec;
using XFake = kest::reg::Entries<kest::reg::kExtraFake>;

const char* kMixer =
    "MODEL TYPE = MIXER\nINLET STREAMS = 2\nOUTLET PHASE = VAPOR\n"
    "STREAM COMPONENTS = METHANE ETHANE\n";

class MixerGroup : public kesttest::MixerHostTest {
 protected:
  void SetUp() override {
    MixerHostTest::SetUp();
    extra_fake::destroyed = 0;
  }
  // The buffers KESTBLK_Create hands a wrapper: 47 blank-padded directory
  // characters and a NUL, the model name and a NUL.
  struct Buffers {
    char dir[48];
    char model[32];
  };
  Buffers buffers(const std::string& model) {
    Buffers b;
    std::memset(b.dir, ' ', 47);
    b.dir[47] = '\0';
    const std::string d = tree_.dir();
    std::memcpy(b.dir, d.data(), d.size());
    std::memset(b.model, 'Z', sizeof b.model);
    std::memcpy(b.model, model.c_str(), model.size() + 1);
    return b;
  }
};

// Words 60 and 61 and slot 8 as one registration left them.
struct Installed {
  int64_t init, mdl;
  nuv_method_t destroy;
  bool operator==(const Installed&) const = default;
};
Installed installed(int64_t block) {
  auto* table = rec::pointer_word<nuv_method_t>(block, rec::kMethods);
  return {rec::word(block, rec::kInitCb), rec::word(block, rec::kModelCb),
          table ? table[NUV_SLOT_DESTROY] : nullptr};
}

TEST_F(MixerGroup, BothRegistrationEntriesInstallTheSameAgainAndAgain) {
  for (bool absent : {false, true}) {
    SCOPED_TRACE(absent);
    kesthost::set_method_table_absent(absent);
    const int64_t block = kestblk_base_create(87, "M", 1, 1, 1);
    ASSERT_NE(block, 0);
    const Installed before = installed(block);
    NUV_MIXER_REG_MTHDS_F(block);
    const Installed first = installed(block);
    EXPECT_NE(first.init, 0);
    EXPECT_NE(first.mdl, 0);
    EXPECT_NE(first.init, first.mdl);
    if (absent) {
      EXPECT_EQ(rec::word(block, rec::kMethods), 0);
    } else {
      EXPECT_NE(first.destroy, before.destroy);
    }
    NUV_MIXER_REG_MTHDS_F(block);
    EXPECT_EQ(installed(block), first);
    rec::word(block, rec::kInitCb) = 0;
    rec::word(block, rec::kModelCb) = 0;
    nuv_mixer_reg_mthds(block);
    EXPECT_EQ(installed(block), first);
    EXPECT_EQ(history(), "");
    rec::word(block, rec::kInitCb) = 0;
    kestblk_base_destroy(block);
  }
  nuv_mixer_reg_mthds(0);
  EXPECT_EQ(history(), "!! nuv_mixer_reg_mthds: Invalid block pointer\n");
}

TEST_F(MixerGroup, ExtraSlotIsFilledOnlyWhenATableExists) {
  const int64_t block = kestblk_base_create(70, "B", 1, 1, 1);
  auto* table = rec::pointer_word<nuv_method_t>(block, rec::kMethods);
  ASSERT_NE(table, nullptr);
  const nuv_method_t others[] = {table[0], table[2], table[3]};
  XFake::install(block);
  EXPECT_EQ(table[NUV_SLOT_INI], &extra_fake::ini);
  EXPECT_EQ(table[0], others[0]);
  EXPECT_EQ(table[2], others[1]);
  EXPECT_EQ(table[3], others[2]);
  EXPECT_EQ(rec::word(block, rec::kInitCb), 0);  // left as the base create made it
  EXPECT_NE(rec::word(block, rec::kModelCb), 0);
  reinterpret_cast<kest_destroy_callback_t>(table[NUV_SLOT_DESTROY])(block);
  EXPECT_EQ(extra_fake::destroyed, block);

  kesthost::set_method_table_absent(true);
  const int64_t bare = kestblk_base_create(70, "B", 1, 1, 1);
  XFake::install(bare);
  EXPECT_NE(rec::word(bare, rec::kModelCb), 0);
  kestblk_base_destroy(bare);
  XFake::install(0);
  EXPECT_EQ(history(), "!! nuv_xfake_reg_mthds: Invalid block pointer\n");
}

// The mixer's create wrapper: no file gives no block, with both texts ending
// where they were measured; the value handed over changes nothing.
TEST_F(MixerGroup, CreateWrapperOfTheMixer) {
  Buffers none = buffers("NOSUCHMODEL");
  EXPECT_EQ(nuv_mixer_create_c(none.dir, none.model, 4), 0);
  EXPECT_EQ(none.dir[47], '\0');
  EXPECT_EQ(none.model[11], '\0');
  EXPECT_EQ(none.model[12], 'Z');

  tree_.write("MIXTWO.CFG", kMixer);
  std::vector<std::vector<std::string>> names;
  for (int64_t value : {4, 9, -1}) {
    Buffers b = buffers("MIXTWO");
    const int64_t block = nuv_mixer_create_c(b.dir, b.model, value);
    ASSERT_NE(block, 0) << history();
    EXPECT_EQ(std::string(b.model), "MIXTWO");
    EXPECT_EQ(b.dir[47], '\0');
    const kesttest::BlockView v{block};
    std::vector<std::string> all = v.eqn_names();
    for (int64_t i = 1; i <= rec::word(block, rec::kNumVars); ++i) all.push_back(v.var_name(i));
    all.push_back(std::to_string(rec::word(block, rec::kNumNz)));
    names.push_back(all);
    // The destroy callback the registration put in slot 8 releases it all.
    kesttest::destroy_block(block);
  }
  EXPECT_EQ(names[1], names[0]);
  EXPECT_EQ(names[2], names[0]);
}

// The mixer's callbacks, reached through words 60 and 61: a failed residual
// request shows only in the error flag, the mode stays the caller's.
TEST_F(MixerGroup, CallbacksOfAMixerBlock) {
  tree_.write("MIXTWO.CFG", kMixer);
  Buffers buf = buffers("MIXTWO");
  const int64_t block = nuv_mixer_create_c(buf.dir, buf.model, 4);
  ASSERT_NE(block, 0) << history();
  auto model = rec::code_word<kest_mdl_callback_t>(block, rec::kModelCb);
  const int64_t nv = rec::word(block, rec::kNumVars), ne = rec::word(block, rec::kNumEqns);
  std::vector<double> values(static_cast<std::size_t>(nv), 1.0),
      residuals(static_cast<std::size_t>(ne), 0.0);
  int64_t flag = 0;
  for (bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    kesthost::eval_calls_clear();
    kesthost::eval_fail_next(fail);
    int64_t error = 0;
    const int64_t mode = 2;
    model(block, nv, ne, rec::word(block, rec::kNumNz), values.data(), residuals.data(), nullptr,
          nullptr, nullptr, 0, nullptr, nullptr, 0, &flag, mode, &error);
    ASSERT_EQ(kesthost::eval_calls().size(), 1u);
    EXPECT_EQ(kesthost::eval_calls()[0].name, "SARQ_MIXERRES");
    EXPECT_EQ(error, fail ? 1 : 0);
  }
  // Without a value base the init reports its failure through the flag.
  auto init = rec::code_word<kest_init_callback_t>(block, rec::kInitCb);
  const int64_t kept = rec::word(block, rec::kInit);
  rec::word(block, rec::kInit) = 0;
  int64_t error = 0;
  init(block, 0, &error);
  EXPECT_EQ(error, 1);
  rec::word(block, rec::kInit) = kept;
  kesttest::destroy_block(block);

  // A heat mixer has nothing to initialise: the flag is cleared all the same.
  kesttest::MixerArgs heat = two_inlets();
  heat.strm_class = 1;
  const int64_t hb = heat.create();
  ASSERT_NE(hb, 0) << history();
  error = 5;
  rec::code_word<kest_init_callback_t>(hb, rec::kInitCb)(hb, 0, &error);
  EXPECT_EQ(error, 0);
  kesttest::destroy_block(hb);
}

}  // namespace

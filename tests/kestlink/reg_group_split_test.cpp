// The splitter's and the duplicator's registration groups: installation on
// both entries, the splitter's create wrapper (type 2) and the callbacks of
// both kinds of block reached through words 60 and 61.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "support/destroy_block.h"
#include "support/mixer_block.h"
#include "support/registration_check.h"
#include "support/split_args.h"

extern "C" void NUV_SPLIT_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_split_reg_mthds(int64_t block);
extern "C" int64_t nuv_split_create_c(char* dir, char* model, int64_t value);
extern "C" void NUV_DUPL_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_dupl_reg_mthds(int64_t block);

namespace {

namespace rec = kest::rec;

const char* kSplit =
    "MODEL TYPE = SPLITTER\nOUTLET STREAMS = 2\nSTREAM COMPONENTS = METHANE ETHANE\n";

class SplitGroup : public kesttest::MixerHostTest {
 protected:
  // The buffers KESTBLK_Create hands a wrapper: 47 blank-padded directory
  // characters and a NUL, the model name and a NUL, then stale bytes.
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
  // A residual request through word 61, failing or not: the error flag
  // carries the failure, the host routine named is the family's.
  static void expect_residual_callback(int64_t block, const char* routine) {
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
      model(block, nv, ne, rec::word(block, rec::kNumNz), values.data(), residuals.data(),
            nullptr, nullptr, nullptr, 0, nullptr, nullptr, 0, &flag, 2, &error);
      ASSERT_EQ(kesthost::eval_calls().size(), 1u);
      EXPECT_EQ(kesthost::eval_calls()[0].name, routine);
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
  }
};

TEST_F(SplitGroup, RegistrationOnBothEntriesAndForBlockZero) {
  {
    SCOPED_TRACE("split");
    kesttest::expect_registration(NUV_SPLIT_REG_MTHDS_F, nuv_split_reg_mthds,
                                  "nuv_split_reg_mthds", 91);
  }
  {
    SCOPED_TRACE("dupl");
    kesttest::expect_registration(NUV_DUPL_REG_MTHDS_F, nuv_dupl_reg_mthds, "nuv_dupl_reg_mthds",
                                  75);
  }
}

// No file gives no block, both texts ending where they were measured; the
// value handed over changes nothing in the block made.
TEST_F(SplitGroup, CreateWrapperOfTheSplitter) {
  Buffers none = buffers("NOSUCHMODEL");
  EXPECT_EQ(nuv_split_create_c(none.dir, none.model, 4), 0);
  EXPECT_EQ(none.dir[47], '\0');
  EXPECT_EQ(none.model[11], '\0');
  EXPECT_EQ(none.model[12], 'Z');

  tree_.write("SPLTWO.CFG", kSplit);
  std::vector<std::vector<std::string>> seen;
  for (int64_t value : {4, 9, -1}) {
    Buffers b = buffers("SPLTWO");
    const int64_t block = nuv_split_create_c(b.dir, b.model, value);
    ASSERT_NE(block, 0) << history();
    EXPECT_EQ(std::string(b.model), "SPLTWO");
    EXPECT_EQ(rec::word(block, 22), 2);
    const kesttest::BlockView v{block};
    std::vector<std::string> all = v.eqn_names();
    for (int64_t i = 1; i <= rec::word(block, rec::kNumVars); ++i) all.push_back(v.var_name(i));
    all.push_back(std::to_string(rec::word(block, rec::kNumNz)));
    seen.push_back(all);
    kesttest::destroy_block(block);
  }
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(seen[2], seen[0]);
  EXPECT_EQ(kesthost::store_live_total(), live_);
}

TEST_F(SplitGroup, CallbacksOfASplitterAndADuplicator) {
  tree_.write("SPLTWO.CFG", kSplit);
  Buffers buf = buffers("SPLTWO");
  const int64_t split = nuv_split_create_c(buf.dir, buf.model, 4);
  ASSERT_NE(split, 0) << history();
  {
    SCOPED_TRACE("split");
    expect_residual_callback(split, "SARQ_SPLITRES");
  }
  kesttest::destroy_block(split);

  kesttest::DuplArgs a;
  a.vector[1] = 1;
  const int64_t dupl = a.create();
  ASSERT_NE(dupl, 0) << history();
  {
    SCOPED_TRACE("dupl");
    expect_residual_callback(dupl, "SARQ_DUPLRES");
  }
  kesttest::destroy_block(dupl);
  EXPECT_EQ(kesthost::store_live_total(), live_);
  EXPECT_EQ(kesthost::blocks_live(), blocks_);
}

}  // namespace

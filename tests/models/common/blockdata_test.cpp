/*
 * Checks the shared block-setup routines. NUV_BLDCMN stores a block's title, left-trimmed, and its
 * 100 option words into host storage and records their offsets in block words 51 and 53. It then
 * makes the block current and sets a derivative type from option word 5. A second call, a refusal
 * or a failed copy only adds to the caller's error count. NUV_GENCFG fills default option words
 * and texts, and nuv_get_luns picks report and message channels depending on whether the code runs
 * inside the host executable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "support/scratch_block.h"

using kesttest::ScratchBlock;

namespace {

// Pads to the fixed 80-character title field. The text must not be longer than 80.
std::string title80(const std::string& t) { return t + std::string(80 - t.size(), ' '); }

TEST(BlockCommonData, TitleLeftTrimmedOptionsCopiedOnce) {
  const struct {
    std::string given, stored;
  } titles[] = {{"   Feed mixer", "Feed mixer"}, {"", ""}, {"Plain", "Plain"}};
  for (const auto& t : titles) {
    ScratchBlock b(2, 1, 1);
    std::vector<int64_t> options(100);
    for (int k = 0; k < 100; ++k) options[k] = 1000 + k;
    const std::string title = title80(t.given);
    int64_t errors = 0;
    // The trailing 80 and 3 are the lengths of the title and "dir" texts.
    NUV_BLDCMN(b.index(), title.data(), "dir", options.data(), errors, 80, 3);
    EXPECT_EQ(errors, 0);
    ASSERT_NE(b.word(51), 0);
    ASSERT_NE(b.word(53), 0);
    // cb0 and ib0 are addressed by the offsets held in words 51 and 53.
    EXPECT_EQ(std::string(&cb0[b.word(51)], 80), title80(t.stored));
    EXPECT_EQ(std::vector<int64_t>(&ib0[b.word(53)], &ib0[b.word(53)] + 100), options);
    EXPECT_EQ(kest::build::current_block(), b.index());

    // A second call changes nothing and counts one error.
    const int64_t title_off = b.word(51), options_off = b.word(53);
    const std::string other = title80("Other");
    // Changed so that a second copy of the options would show up.
    options[0] = -5;
    NUV_BLDCMN(b.index(), other.data(), "dir", options.data(), errors, 80, 3);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(b.word(51), title_off);
    EXPECT_EQ(b.word(53), options_off);
    EXPECT_EQ(std::string(&cb0[title_off], 80), title80(t.stored));
  }
  // Reset so later tests do not find this scratch block current.
  kest::build::set_current_block(0);
}

TEST(BlockCommonData, DerivativeTypeOneOnlyForOptionWordFiveOne) {
  for (auto [word5, type] : {std::pair<int64_t, int64_t>{1, 1}, {0, 2}, {2, 2}, {-1, 2}}) {
    ScratchBlock b(1, 1, 1);
    std::vector<int64_t> options(100, 0);
    // Option word 5 is index 4. Only the value 1 gives type 1, and 0, 2 and -1 all give 2.
    options[4] = word5;
    const std::string title = title80("T");
    int64_t errors = 0;
    NUV_BLDCMN(b.index(), title.data(), "", options.data(), errors, 80, 0);
    EXPECT_EQ(kesthost::deriv_type(b.index()), type) << word5;
  }
  kest::build::set_current_block(0);
}

TEST(BlockCommonData, RefusalSetsNoDerivativeTypeAndFailedCopiesCount) {
  ScratchBlock b(1, 1, 1);
  // A block that already has options refuses the call: one error, no title stored, and no
  // derivative type.
  b.give_options(1);
  std::vector<int64_t> options(100, 1);
  const std::string title = title80("T");
  int64_t errors = 0;
  NUV_BLDCMN(b.index(), title.data(), "", options.data(), errors, 80, 0);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(b.word(51), 0);
  EXPECT_EQ(kesthost::deriv_type(b.index()), 0);

  ScratchBlock c(1, 1, 1);
  const int64_t live = kesthost::store_live_total();
  // The first store request fails, so the title copy fails and prints its message, while the
  // options still get stored, raising live storage by one.
  kesthost::store_fail_nth(1);
  testing::internal::CaptureStdout();
  NUV_BLDCMN(c.index(), title.data(), "", options.data(), errors, 80, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "out of memory in kest_copy_cvector\n");
  EXPECT_EQ(errors, 2);
  EXPECT_EQ(c.word(51), 0);
  EXPECT_NE(c.word(53), 0);
  EXPECT_EQ(kesthost::store_live_total(), live + 1);
  kest::build::set_current_block(0);
}

TEST(GeneralOptions, DefaultsLeaveWordNineAndFromThirtyFourOn) {
  // The value -77 marks words the defaults must not touch.
  std::vector<int64_t> options(101, -77);  // element 101 guards the end
  char t1[4], t2[2], t3[6];
  int64_t status = 42;
  NUV_GENCFG(t1, t2, t3, options.data(), status, 4, 2, 6);
  // Word 9 keeps -77, and words 1 to 33 hold the defaults shown.
  const std::vector<int64_t> expected_1_33 = {1, 0, 0, 0, 1, 1, 0, 1, -77, 0, 0, 0, 0, 0, 0, 0, 0,
                                              0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<int64_t>(options.begin(), options.begin() + 33), expected_1_33);
  for (size_t k = 33; k < options.size(); ++k) EXPECT_EQ(options[k], -77) << k + 1;
  EXPECT_EQ(status, 42);
  EXPECT_EQ(std::string(t1, 4), "    ");
  EXPECT_EQ(std::string(t2, 2), "  ");
  EXPECT_EQ(std::string(t3, 6), "FULL  ");
}

TEST(OutputChannels, InsideAndOutsideTheHostExecutable) {
  int64_t u[4];
  SARQ_GETOPTUIO(u[0], u[1], u[2], u[3]);
  int64_t l[14];
  SARQ_GETOPTLUN(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8], l[9], l[10], l[11], l[12], l[13]);

  int64_t report = 0, msg1 = 0, msg2 = 0;
  nuv_get_luns(report, msg1, msg2);
  EXPECT_EQ(report, l[9]);
  EXPECT_EQ(msg1, u[1]);
  EXPECT_EQ(msg2, u[0]);

  // Asked again on every call: the switch takes effect at once.
  kesthost::set_inside_host_exe(true);
  nuv_get_luns(report, msg1, msg2);
  kesthost::set_inside_host_exe(false);
  EXPECT_EQ(report, DMS_FLES[14]);
  EXPECT_EQ(msg1, u[1]);
  EXPECT_EQ(msg2, DMS_FLES[13]);
}

}  // namespace

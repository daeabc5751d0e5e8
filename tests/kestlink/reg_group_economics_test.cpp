// The registration groups of the tier-rate, utility, stream-price and
// global-parameter blocks: installation and block 0 for each; type 12
// reaches the tier creation through KESTBLK_Create, while types 24 and 25
// (utility and stream price, made by host code only) still make no block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "support/destroy_block.h"
#include "support/family_block.h"

extern "C" void NUV_TIER_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_tier_reg_mthds(int64_t block);
extern "C" void NUV_STREAMPRICE_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_streamprice_reg_mthds(int64_t block);
extern "C" void NUV_GLOBALPARAM_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_globalparam_reg_mthds(int64_t block);
extern "C" void NUV_UTILITY_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_utility_reg_mthds(int64_t block);

namespace {

namespace rec = kest::rec;

class EconomicsGroups : public kesttest::FamilyHostTest {
 protected:
  EconomicsGroups() : FamilyHostTest("eotier") {}
};

TEST_F(EconomicsGroups, InstallationAndBlockZero) {
  struct Group {
    const char* word;
    void (*by_ref)(const int64_t&);
    void (*by_value)(int64_t);
  };
  const Group groups[] = {
      {"tier", NUV_TIER_REG_MTHDS_F, nuv_tier_reg_mthds},
      {"streamprice", NUV_STREAMPRICE_REG_MTHDS_F, nuv_streamprice_reg_mthds},
      {"globalparam", NUV_GLOBALPARAM_REG_MTHDS_F, nuv_globalparam_reg_mthds},
      {"utility", NUV_UTILITY_REG_MTHDS_F, nuv_utility_reg_mthds},
  };
  for (const Group& g : groups) {
    SCOPED_TRACE(g.word);
    const int64_t block = kestblk_base_create(69, "G", 1, 1, 1);
    ASSERT_NE(block, 0);
    g.by_ref(block);
    const int64_t init = rec::word(block, rec::kInitCb), mdl = rec::word(block, rec::kModelCb);
    EXPECT_NE(init, 0);
    EXPECT_NE(mdl, 0);
    rec::word(block, rec::kInitCb) = rec::word(block, rec::kModelCb) = 0;
    g.by_value(block);
    EXPECT_EQ(rec::word(block, rec::kInitCb), init);
    EXPECT_EQ(rec::word(block, rec::kModelCb), mdl);
    kestblk_base_destroy(block);
    kesthost::history_clear();
    const int64_t zero = 0;
    g.by_ref(zero);
    g.by_value(0);
    const std::string line = std::string("!! nuv_") + g.word + "_reg_mthds: Invalid block pointer\n";
    EXPECT_EQ(history(), line + line);
  }
}

TEST_F(EconomicsGroups, TypeTwelveIsBuiltAndTypesTwentyFourAndTwentyFiveAreNot) {
  const int64_t b = from_file("TIER", "MODEL TYPE = TIER\nTIER RATES = 2\n");
  ASSERT_NE(b, 0) << history() << err();
  EXPECT_EQ(rec::word(b, rec::kModel), 16);
  kesttest::destroy_block(b);
  tree_.write("PRICE.CFG", "MODEL TYPE = TIER\nTIER RATES = 2\n");
  for (const char* type : {"eoutility", "eostrpri"}) {
    SCOPED_TRACE(type);
    std::string keyword = type;
    EXPECT_EQ(KESTBLK_Create(keyword.data(), "PRICE", tree_.dir().c_str()), 0);
    EXPECT_EQ(kesthost::store_live_total(), live_);
    EXPECT_EQ(kesthost::blocks_live(), blocks_);
  }
}

}  // namespace

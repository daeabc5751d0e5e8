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
#include "support/registration_check.h"

// These are the by-reference and by-value registration entries of each of the four groups checked
// below.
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

// The fixture is set up for the "eotier" keyword, so from_file creates tier blocks.
class EconomicsGroups : public kesttest::FamilyHostTest {
 protected:
  EconomicsGroups() : FamilyHostTest("eotier") {}
};

TEST_F(EconomicsGroups, RegistrationWithAndWithoutAMethodTableAndForBlockZero) {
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
  // Each group's entry points and its expected routine name, for example "nuv_tier_reg_mthds", are
  // handed to the shared registration check with the number 75.
  for (const Group& g : groups) {
    SCOPED_TRACE(g.word);
    kesttest::expect_registration(g.by_ref, g.by_value, std::string("nuv_") + g.word + "_reg_mthds",
                                  75);
  }
}

TEST_F(EconomicsGroups, TypeTwelveIsBuiltAndTypesTwentyFourAndTwentyFiveAreNot) {
  // A tier file with two rates must go through KESTBLK_Create to a real block whose model word is
  // 16.
  const int64_t b = from_file("TIER", "MODEL TYPE = TIER\nTIER RATES = 2\n");
  ASSERT_NE(b, 0) << history() << err();
  EXPECT_EQ(rec::word(b, rec::kModel), 16);
  kesttest::destroy_block(b);
  // PRICE.CFG exists and is valid for a tier, so a refusal below comes from the keyword and not
  // from a missing file.
  tree_.write("PRICE.CFG", "MODEL TYPE = TIER\nTIER RATES = 2\n");
  for (const char* type : {"eoutility", "eostrpri"}) {
    SCOPED_TRACE(type);
    // The keyword is copied into a mutable buffer because KESTBLK_Create takes a writable char
    // pointer.
    std::string keyword = type;
    EXPECT_EQ(KESTBLK_Create(keyword.data(), "PRICE", tree_.dir().c_str()), 0);
    // A refused type must leave the store's live total and live block count at the fixture's
    // baseline, so nothing is left allocated.
    EXPECT_EQ(kesthost::store_live_total(), live_);
    EXPECT_EQ(kesthost::blocks_live(), blocks_);
  }
}

}  // namespace

// Creation and destruction of relative-humidity blocks, and the family's
// registration group: what the record keeps, and that every failure after
// the reader leaves nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "humid_fixture.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/analyzer/humid.h"
#include "models/common/common.h"
#include "support/allocation_sweep.h"
#include "support/destroy_block.h"

extern "C" void NUV_HUMID_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_humid_reg_mthds(int64_t block);
extern "C" int64_t nuv_humid_create_c(char* dir, char* model, int64_t value);

namespace {

namespace rec = kest::rec;
namespace humid = kest::humid;
using humidtest::comp_id;
using kesthost::Store;

class HumidCreate : public humidtest::HumidTest {};

const char* kAir =
    "MODEL TYPE = RELATIVE HUMIDITY\nPHASE = VAPOR\nSTREAM COMPONENTS = NITROGEN WATER OXYGEN\n";

int64_t size_of(Store s, int64_t offset) { return kesthost::store_allocation_size(s, offset); }

TEST_F(HumidCreate, ThreeComponentsWithWaterSecondFillTheRecord) {
  const int64_t b = create("AIR", kAir);
  ASSERT_NE(b, 0) << history();
  EXPECT_EQ(size_of(Store::Int, b), 72);
  EXPECT_EQ(rec::word(b, rec::kModel), 15);
  const kesthost::Counts sized = kesthost::humid_counts(3);
  EXPECT_EQ(rec::word(b, rec::kNumVars), sized.variables);
  EXPECT_EQ(rec::word(b, rec::kNumEqns), sized.equations);
  EXPECT_EQ(rec::word(b, rec::kNumNz), sized.nonzeros);
  EXPECT_EQ(rec::word(b, rec::kNumVars), 12);
  EXPECT_EQ(rec::word(b, rec::kNumNz), 14);

  const int64_t limit = NUV_MAXCOMP();
  EXPECT_EQ(rec::word(b, 63), 0);
  EXPECT_EQ(rec::word(b, humid::kLimit), limit);
  EXPECT_EQ(rec::word(b, humid::kCount), 3);
  EXPECT_EQ(rec::word(b, humid::kWater), 2);
  ASSERT_EQ(size_of(Store::Int, rec::word(b, humid::kIds)), 3);
  const char* names[] = {"NITROGEN", "WATER", "OXYGEN"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rec::ielem(rec::word(b, humid::kIds), i + 1), comp_id(names[i]));
    // The names as read, not the abbreviations the builder wrote over the
    // work list afterwards.
    EXPECT_EQ(std::string(&rec::celem(rec::word(b, humid::kNames), 32 * i + 1), 32),
              kest::text::fit(names[i], 32));
  }
  EXPECT_EQ(size_of(Store::Char, rec::word(b, humid::kNames)), 32 * limit);
  EXPECT_EQ(size_of(Store::Int, rec::word(b, humid::kThermo)), 75);
  ASSERT_EQ(size_of(Store::Real, rec::word(b, humid::kMassFactor)), 1);
  // Mole flow in LBMOL/H times mole weight gives LB/H: a factor of 1 under
  // the default set the creation reads in.
  EXPECT_DOUBLE_EQ(rec::delem(rec::word(b, humid::kMassFactor), 1), 1.0);
  EXPECT_EQ(size_of(Store::Char, rec::word(b, humid::kGeneralText)), 8);

  // Callbacks, grouping and ports are in place; the directory is stored.
  EXPECT_NE(rec::word(b, rec::kInitCb), 0);
  EXPECT_NE(rec::word(b, rec::kModelCb), 0);
  EXPECT_NE(rec::word(b, rec::kRowPtr), 0);
  EXPECT_EQ(rec::word(b, rec::kPortCount), 1);
  std::string dir = tree_.dir();
  for (char& ch : dir) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(std::string(rec::carray(b, rec::kDir), dir.size()), dir);
  EXPECT_EQ(err(), "");
  kesttest::destroy_block(b);
}

// Every allocation from the start of the creation is made to fail in turn:
// no failure leaves a block or a live allocation, the units are back each
// time (the fixture checks), and the work lists and the ports report their
// own lines.
TEST_F(HumidCreate, EveryAllocationFailureLeavesNothing) {
  bool lists_seen = false, ports_seen = false;
  const int64_t k = kesttest::sweep_allocation_failures(
      [&] { return create("AIR", kAir); }, 99, [&](int64_t) {
        const std::string h = history();
        if (h.find("!! nuv_humid_create_cfg:\n   Unable to allocate the data structure\n") !=
            std::string::npos)
          lists_seen = true;
        if (h.find("!! nuv_humid_base_create:\n   Error while creating ports.\n") !=
            std::string::npos)
          ports_seen = true;
      });
  EXPECT_LT(k, 100);
  EXPECT_TRUE(lists_seen);
  EXPECT_TRUE(ports_seen);
}

// A grouping failure: no block, nothing left, and no lines of the creation's
// own.
TEST_F(HumidCreate, GroupingFailureLeavesNothing) {
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(create("AIR", kAir), 0);
  EXPECT_EQ(kesthost::store_live_total(), live_);
  EXPECT_EQ(kesthost::blocks_live(), blocks_);
  EXPECT_EQ(history().find("nuv_humid"), std::string::npos) << history();
}

TEST_F(HumidCreate, DestroyOfBlockZeroDoesNothing) {
  const int64_t b = create("AIR", kAir);
  ASSERT_NE(b, 0);
  const int64_t live = kesthost::store_live_total();
  int64_t zero = 0;
  nuv_humid_destroy(zero);
  EXPECT_EQ(kesthost::store_live_total(), live);
  EXPECT_EQ(kesthost::blocks_live(), blocks_ + 1);
  kesttest::destroy_block(b);
}

// The registration group: block 0 is refused with two lines; without a
// method table words 60 and 61 are still written; a creation without block
// gives 0 and leaves both texts ending where they ended.
TEST_F(HumidCreate, RegistrationGroupEdges) {
  NUV_HUMID_REG_MTHDS_F(0);
  nuv_humid_reg_mthds(0);
  EXPECT_EQ(history(), "!! nuv_humid_reg_mthds: Invalid block pointer\n"
                       "!! nuv_humid_reg_mthds: Invalid block pointer\n");

  kesthost::set_method_table_absent(true);
  int64_t b = create("AIR", kAir);
  kesthost::set_method_table_absent(false);
  ASSERT_NE(b, 0);
  EXPECT_EQ(rec::word(b, rec::kMethods), 0);
  EXPECT_NE(rec::word(b, rec::kInitCb), 0);
  EXPECT_NE(rec::word(b, rec::kModelCb), 0);
  nuv_humid_destroy(b);

  char dir[48], model[32];
  std::memset(dir, 'D', sizeof dir);
  std::memset(model, 'M', sizeof model);
  const std::string d = tree_.dir();
  std::memcpy(dir, d.c_str(), d.size() + 1);
  std::memcpy(model, "MISSING", 8);
  EXPECT_EQ(nuv_humid_create_c(dir, model, 4), 0);
  EXPECT_EQ(dir[d.size()], '\0');
  EXPECT_EQ(model[7], '\0');
  EXPECT_EQ(std::string(dir), d);
  EXPECT_STREQ(model, "MISSING");
}

}  // namespace

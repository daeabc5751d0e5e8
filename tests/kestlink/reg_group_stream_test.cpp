// The stream block's registration group: what a registration installs, the
// block-0 message, the exported destroy callback and type 1's creation
// through the bridge.
#include <gtest/gtest.h>

#include <string>

#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "support/stream_block.h"

extern "C" void NUV_STREAM_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_stream_reg_mthds(int64_t block);
extern "C" void nuv_stream_destroy_c(int64_t block);

namespace {

namespace rec = kest::rec;

class StreamGroup : public kesttest::StreamHostTest {};

TEST_F(StreamGroup, RegistrationInstallsTheCallbacks) {
  const int64_t b = three().create();
  ASSERT_NE(b, 0) << history();
  auto* table = rec::pointer_word<nuv_method_t>(b, rec::kMethods);
  ASSERT_NE(table, nullptr);
  const nuv_method_t destroy = table[NUV_SLOT_DESTROY];
  const int64_t init = rec::word(b, rec::kInitCb), mdl = rec::word(b, rec::kModelCb);
  EXPECT_NE(destroy, nullptr);
  EXPECT_NE(init, 0);
  EXPECT_NE(mdl, 0);
  // Both entries install the same callbacks again.
  rec::word(b, rec::kInitCb) = 0;
  rec::word(b, rec::kModelCb) = 0;
  NUV_STREAM_REG_MTHDS_F(b);
  EXPECT_EQ(rec::word(b, rec::kInitCb), init);
  EXPECT_EQ(rec::word(b, rec::kModelCb), mdl);
  rec::word(b, rec::kInitCb) = 0;
  nuv_stream_reg_mthds(b);
  EXPECT_EQ(rec::word(b, rec::kInitCb), init);
  EXPECT_EQ(table[NUV_SLOT_DESTROY], destroy);
  // The exported destroy callback releases the block like the installed one.
  nuv_stream_destroy_c(b);
  EXPECT_EQ(kesthost::store_live_total(), live_);
  EXPECT_EQ(kesthost::blocks_live(), blocks_);
}

TEST_F(StreamGroup, BlockZeroIsRefusedWithAMessage) {
  const int64_t zero = 0;
  NUV_STREAM_REG_MTHDS_F(zero);
  EXPECT_EQ(history(), "!! nuv_stream_reg_mthds: Invalid block pointer\n");
  nuv_stream_destroy_c(0);
}

TEST_F(StreamGroup, TypeOneCreatesThroughTheGroup) {
  const int64_t b = from_file("GROUPED",
                              "MODEL TYPE = STREAM\nSTREAM COMPONENTS = METHANE ETHANE\n"
                              "PHASE = VAPOR\n");
  ASSERT_NE(b, 0) << history();
  EXPECT_EQ(rec::word(b, 22), 1);
  EXPECT_EQ(std::string(rec::pointer_word<char>(b, rec::kName)), "GROUPED");
  kesttest::destroy_block(b);
}

}  // namespace

// The host-code creations the creation fuzz target reaches through arguments
// decoded from bytes: for every family, each byte string gives a block or
// none, and with the block destroyed (and what the host handed it released)
// nothing of the creation is left; some byte string gives a block, so that
// a decoder does not refuse everything the fuzzer tries.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "../../fuzz/block_types.h"
#include "host/kesthost_test.h"
#include "support/host_code_blocks.h"
#include "support/host_fixture.h"

namespace {

class HostCodeDecoders : public kest::test::HostTest {};

// Empty, all zeroes (every choice at its first value), all 0xFF and
// pseudo-random strings from a fixed seed.
std::vector<std::vector<unsigned char>> byte_strings() {
  std::vector<std::vector<unsigned char>> out = {
      {}, std::vector<unsigned char>(64, 0), std::vector<unsigned char>(64, 0xFF)};
  std::mt19937 rng(20261215);
  for (int k = 0; k < 40; ++k) {
    std::vector<unsigned char> bytes(8 + rng() % 72);
    for (unsigned char& c : bytes) c = static_cast<unsigned char>(rng());
    out.push_back(bytes);
  }
  return out;
}

// The fuzz target's host-code types are the families made here, each once
// (a type without its maker would stop the fuzzer).
TEST(HostCodeFamilies, AreTheFuzzTargetsHostCodeTypes) {
  std::vector<std::string> types;
  for (const FuzzBlockType& t : kFuzzBlockTypes)
    if (t.made == FuzzMade::ByHostCode) types.push_back(std::string(t.name).substr(5));
  EXPECT_EQ(types, kesttest::host_code_families());
}

TEST_F(HostCodeDecoders, EveryFamilyMakesABlockOrNoneAndLeavesNothing) {
  const int64_t cls = kesthost::stream_class_add({"MIXED", "CISOLID", "OTHER"});
  const std::vector<std::vector<unsigned char>> strings = byte_strings();
  for (const std::string& family : kesttest::host_code_families()) {
    SCOPED_TRACE(family);
    int made = 0;
    for (std::size_t k = 0; k < strings.size(); ++k) {
      SCOPED_TRACE("byte string " + std::to_string(k));
      const int64_t live = kesthost::store_live_total(), blocks = kesthost::blocks_live(),
                    ports = kesthost::ports_live(), lists = kesthost::complists_live();
      {
        const kesttest::HostCodeBlock b(family, strings[k].data(), strings[k].size(), cls);
        // A block is live and the only one made; no block, none made.
        EXPECT_EQ(kesthost::blocks_live(), blocks + (b.block() != 0 ? 1 : 0));
        if (b.block() != 0) ++made;
      }
      EXPECT_EQ(kesthost::store_live_total(), live);
      EXPECT_EQ(kesthost::blocks_live(), blocks);
      EXPECT_EQ(kesthost::ports_live(), ports);
      EXPECT_EQ(kesthost::complists_live(), lists);
      EXPECT_EQ(kesthost::config_open_units(), 0);
      EXPECT_TRUE(kesthost::store_guard_untouched());
      kesthost::recorders_clear();
    }
    EXPECT_GT(made, 0) << "no byte string gives a block";
  }
  kesthost::stream_classes_reset();
}

}  // namespace

// A test on the reference host that starts from a clean history and the
// host's own unit set, and fails when it leaves store allocations, block
// records, ports or component lists behind or writes into the store's guard
// zone.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace kest::test {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The history written since SetUp (or the last clear).
  static std::string history();

 private:
  int64_t ints_ = 0, reals_ = 0, chars_ = 0, blocks_ = 0, ports_ = 0, lists_ = 0;
};

}  // namespace kest::test

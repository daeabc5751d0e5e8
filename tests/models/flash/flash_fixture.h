// Shared set-up of the flash tests: the host's outlet switch and stream
// classes go back to their defaults after every test.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "support/flash_probe.h"
#include "support/host_fixture.h"

namespace kest::test {

class FlashTest : public HostTest {
 protected:
  void TearDown() override {
    kesthost::flash_outlets(kesthost::FlashOutlets::Auto);
    kesthost::stream_classes_reset();
    kesthost::components_use_all();
    HostTest::TearDown();
  }
  // Components 1-5: CH4, C2H6, C3H8, H2O and SAND (an inert solid).
  static constexpr int64_t kWater = 4, kSand = 5;
  static void use_components() {
    ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "WATER", "SAND"}));
  }
  // A stream class of substreams MIXED, S2 and CISOLID.
  static int64_t three_substreams() { return kesthost::stream_class_add({"MIXED", "S2", "CISOLID"}); }
};

inline bool contains(const std::vector<int64_t>& v, int64_t x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace kest::test

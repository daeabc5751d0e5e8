// Shared set-up of the extended (slack) flash tests.
#pragma once
#include "std_support.h"

namespace kest::test {

class ExtFlashTest : public StdFlashTest {
 protected:
  // An extended flash over the five components, mass flag 1 and volume flag
  // 1 (MASS_RATE and VOLUME_RATE equations).
  static FlashConfig ext(int64_t phase, int64_t water = 0) {
    FlashConfig c = config(phase, water);
    c.options[29] = 0;
    c.options[31] = 1;
    c.mass_flag = 1;
    c.vol_flag = 1;
    return c;
  }
};

using Terms = std::vector<std::pair<int64_t, char>>;

}  // namespace kest::test

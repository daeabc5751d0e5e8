// Expected sizes of the embedded-flash name sections, written from what each
// section is meant to hold, independently of the builders, so that a probe
// block's self-check is a real cross-check. The stream and solid sections'
// sizes are the host's own (host/kesthost_sizing.h), shared with its sizing
// routines.
#pragma once
#include <cstdint>

namespace kesttest::sizing {

// Equations an embedded flash names: two phase slots of two equations per
// component plus six each, and the equilibrium; nine more with free water.
inline int64_t flash_equations(int64_t nc, bool free_water) {
  return 4 * nc + 13 + (free_water ? 9 : 0);
}

// Variables of an embedded flash layout the caller reserves: the vapour
// fraction, the optional Murphree variable, two slots of five state
// variables, nc fractions, a sum and nc fugacities, and with free water five
// state variables, the water fraction, the flash water fraction, the water
// vapour pressure and the hydrocarbon vapour fraction.
inline int64_t flash_layout_vars(int64_t nc, bool murphree, bool free_water) {
  return 1 + (murphree ? 1 : 0) + 2 * (6 + 2 * nc) + (free_water ? 9 : 0);
}

}  // namespace kesttest::sizing

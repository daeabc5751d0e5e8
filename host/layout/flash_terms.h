// Terms of the closed counts of the open-equation and extended flash
// formulations (see flash_sizing_std.cpp for the notation).
#pragma once
#include <cstdint>

#include "host/kesthost_sizing.h"

namespace kesthost::detail {

inline int64_t b2i(bool b) { return b ? 1 : 0; }

// Each fugacity submodel equation holds the fugacity, the composition, the
// temperature and the pressure.
constexpr int64_t kFugacityTerms = 4;

struct Terms {
  int64_t n, m, v, w, h, vq, ns, m7, o29;
  int64_t f, l, nl, ri, nh, l1, l2;
  int64_t c1 = 0, c13 = 0;
  // The key component inside f..l (with its type) or above l.
  int64_t key_in = 0, key_in_t1 = 0, key_in_t13 = 0, key_above = 0;

  explicit Terms(const FlashArgs& a);
};

}  // namespace kesthost::detail

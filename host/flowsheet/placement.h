// What the flowsheet keeps about the blocks it placed, as far as the block
// library must tell it. Internal to the host.
#pragma once
#include <cstdint>

namespace kesthost::placement {
// The block's record is going away: it leaves its flowsheet.
void forget(int64_t block);
}  // namespace kesthost::placement

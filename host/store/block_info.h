// Per-block facts kept beside the block record. Internal to the host.
#pragma once
#include <cstdint>

namespace kesthost::block_info {
// The block's record is going away: its facts go with it, so a record the
// store later makes on the same range starts without them.
void forget(int64_t block);
}  // namespace kesthost::block_info

// Between the host's port registry and its block library.
#pragma once
#include <cstdint>

namespace kesthost {

// Id of the block a port belongs to (the block its host word names), or null
// when it belongs to none.
const char* port_block_id(int64_t host_word);

}  // namespace kesthost

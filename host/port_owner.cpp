// The block a port's host word names.
#include "ports_internal.h"

namespace kesthost {

const char* port_block_id(int64_t) { return nullptr; }

}  // namespace kesthost

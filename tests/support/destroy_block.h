// Destruction of a block as the host does it, free of the test framework so
// that the benchmarks use it too.
#pragma once
#include <cstdint>

namespace kesttest {

// Destroys a block through the destroy callback its registration installed
// (method-table slot 8).
void destroy_block(int64_t block);

}  // namespace kesttest

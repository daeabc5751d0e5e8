// What the host's own services ask the typed store beyond the test
// inquiries. Internal to the host.
#pragma once
#include <cstdint>

#include "host/kesthost_test.h"

namespace kesthost::detail {
// A number that no other allocation ever had, for the live allocation
// starting at offset; 0 when no live allocation of that store starts there.
// The store hands released ranges out again, so an offset alone does not
// tell one allocation from a later one at the same place.
uint64_t store_allocation_serial(Store store, int64_t offset);
// Changes with every allocation and release: what was learnt about the
// store's allocations holds while it stays the same.
uint64_t store_generation();
}  // namespace kesthost::detail

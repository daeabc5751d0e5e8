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
// store's allocations holds while it stays the same. (Read on every
// non-zero a builder records, so it is a plain counter read in place.)
extern uint64_t store_generation_count;
inline uint64_t store_generation() { return store_generation_count; }
// Store space the host keeps for its own data (the component tables its
// offset tables point into): taken from the store like any allocation and
// zero-filled, but neither counted among the live allocations nor subject
// to failure injection, since no block owns it. 0 when the store is full.
int64_t store_host_take(Store store, int64_t count);
// Gives such space back; 0 is nothing to give back.
void store_host_give_back(Store store, int64_t offset);
}  // namespace kesthost::detail

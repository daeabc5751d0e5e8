// The staged column's creation by host code from the reference host's
// configuration maker (kesthost::column_make), free of the test framework so
// that the benchmark and the fuzz target create columns with it too.
#pragma once
#include <cstddef>
#include <cstdint>

#include "host/kesthost_column.h"

namespace kesttest {

// Calls NUV_COL_BASE_CREATE with every argument of `a` (texts with their
// vectors' sizes as hidden lengths) and returns the block index, which is
// also left in a.block; the two variable-count copies land in a.
int64_t create_column(kesthost::ColumnArgs& a);

// A column's arguments made by the configuration maker from a description
// decoded from arbitrary bytes (for fuzzing through the host-code route):
// stage count (0 included), components, phase, water component, reversal,
// feeds and product draws on the column's stages, draw budgets and skips,
// water draws, heaters, coolers, pressure stages (none included), a
// pumparound with its draw and return, the feed pressure drop, the
// alternative and normalised-enthalpy switches, the volume flag, the
// fixing mode and option word 7. Stages stay within the column, as a host's
// configuration gives them.
kesthost::ColumnArgs column_from_bytes(const unsigned char* data, std::size_t size);

}  // namespace kesttest

// The staged column's creation by host code from the reference host's
// configuration maker (kesthost::column_make), free of the test framework so
// that the benchmark and the fuzz target create columns with it too.
#pragma once
#include <cstdint>

#include "host/kesthost_column.h"

namespace kesttest {

// Calls NUV_COL_BASE_CREATE with every argument of `a` (texts with their
// vectors' sizes as hidden lengths) and returns the block index, which is
// also left in a.block; the two variable-count copies land in a.
int64_t create_column(kesthost::ColumnArgs& a);

}  // namespace kesttest

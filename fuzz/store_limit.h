// The reference host's store, for a fuzz target, refuses what would take
// its live allocations past a limit, as a host out of memory refuses a
// request. An input may ask for a block of any size (a count in a
// configuration file sizes its arrays); one too large for the limit is then
// a creation that fails and releases what it took, as the library must
// handle, rather than a process stopped by the fuzzer's memory limit (2 GB,
// up to half of which the instrumented process takes itself). The largest
// block the seeds make takes under 1 MB of the store; a block of 16 MB is
// far past any the readers' paths need, while one of a few hundred MB costs
// a second per input and would starve the rest of the run.
#pragma once
#include <cstdint>

#include "host/kesthost_test.h"

inline constexpr int64_t kFuzzStoreBytes = int64_t{16} << 20;

// Sets the limit on the first call; every input calls it.
inline void fuzz_store_limit() {
  static const bool set = (kesthost::store_limit_bytes(kFuzzStoreBytes), true);
  (void)set;
}

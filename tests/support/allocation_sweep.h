// Every store allocation of a creation failed in turn.
#pragma once
#include <cstdint>
#include <functional>

namespace kesttest {

// Runs `create` with its k-th store allocation failing, for k = 1, 2, ...,
// until a creation gets through all of them (that block is destroyed at
// once) or k passes `limit`. Each failed round must give no block and leave
// no store allocation, no block, no port and no configuration unit behind;
// `after_failure(k)` may look at the round's output. Returns the k at which
// the creation first succeeded, or limit + 1.
int64_t sweep_allocation_failures(const std::function<int64_t()>& create, int64_t limit,
                                  const std::function<void(int64_t)>& after_failure = {});

}  // namespace kesttest

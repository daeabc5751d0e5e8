// Every store allocation of a creation failed in turn.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kesttest {

// Runs `create` with its k-th store allocation failing, for k = 1, 2, ...,
// until a creation gets through all of them (that block is destroyed at
// once) or k passes `limit`. Each failed round must give no block and leave
// no store allocation, no block, no port and no configuration unit behind;
// `after_failure(k)` may look at the round's output. Returns the k at which
// the creation first succeeded, or limit + 1.
int64_t sweep_allocation_failures(const std::function<int64_t()>& create, int64_t limit,
                                  const std::function<void(int64_t)>& after_failure = {});

// The same for a creation that is handed objects to own (substream sets,
// chemistry records, curve data): `hand` makes them before each round's
// count starts, so a failed round must release them too.
int64_t sweep_allocation_failures(const std::function<void()>& hand,
                                  const std::function<int64_t()>& create, int64_t limit,
                                  const std::function<void(int64_t)>& after_failure = {});

// One way of making a family's block: by file or by host code, in one
// configuration; `hand` (may be empty) makes what the creation is handed.
struct CreationRoute {
  std::string what;
  std::function<void()> hand;
  std::function<int64_t()> create;
};

// Sweeps every route (traced by its name): each must get a block within
// `limit` rounds, and some failed round of each must have written
// `ports_failure` to the history (the port creation's failure reached and
// reported) unless it is empty. `after_failure(route, k)` may look further.
// Returns the round at which each route first succeeded.
std::vector<int64_t> sweep_routes(
    const std::vector<CreationRoute>& routes, int64_t limit, const std::string& ports_failure,
    const std::function<void(const CreationRoute&, int64_t)>& after_failure = {});

}  // namespace kesttest

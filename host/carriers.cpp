// Inlet carriers of each outlet component, for the mixers' sizings.
#include <algorithm>

#include "layout_internal.h"

namespace kesthost::detail {

// Returns, for each outlet entry in order, how many inlet entries carry that id. Duplicate outlet
// ids share one slot, while an id repeated within an inlet counts each time. For example, outlet
// {5, 2, 5} with inlets {2, 5} and {5} gives {2, 1, 2}.
std::vector<int64_t> carriers(IdList outlet, const std::vector<IdList>& inlets) {
  // An empty or null outlet gives an empty vector.
  if (outlet.count <= 0 || outlet.ids == nullptr) return {};
  std::vector<int64_t> sorted(outlet.ids, outlet.ids + outlet.count);
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // Binary search in the sorted distinct ids, giving -1 when the id is not an outlet id.
  const auto slot = [&](int64_t id) {
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), id);
    return it != sorted.end() && *it == id ? it - sorted.begin() : -1;
  };
  std::vector<int64_t> hits(sorted.size(), 0);
  for (const IdList& in : inlets) {
    // A null inlet list contributes nothing.
    if (in.ids == nullptr) continue;
    for (int64_t i = 0; i < in.count; ++i)
      if (const auto k = slot(in.ids[i]); k >= 0) ++hits[static_cast<size_t>(k)];
  }
  std::vector<int64_t> m(static_cast<size_t>(outlet.count));
  for (int64_t c = 0; c < outlet.count; ++c)
    m[static_cast<size_t>(c)] = hits[static_cast<size_t>(slot(outlet.ids[c]))];
  return m;
}

}  // namespace kesthost::detail

// Inlet carriers of each outlet component, for the mixers' sizings.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "layout_internal.h"

namespace kesthost::detail {

std::vector<int64_t> carriers(IdList outlet, const std::vector<IdList>& inlets) {
  if (outlet.count <= 0 || outlet.ids == nullptr) return {};
  std::vector<int64_t> sorted(outlet.ids, outlet.ids + outlet.count);
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // Ids are component numbers, mostly a dense range: then a table by id finds
  // an id's slot at once; a sparse list is searched.
  const int64_t low = sorted.front(), high = sorted.back();
  const auto span = static_cast<uint64_t>(high) - static_cast<uint64_t>(low);
  const bool by_table = span < 4 * sorted.size() + 64;  // table no larger than the lists
  std::vector<int64_t> table(by_table ? static_cast<size_t>(span) + 1 : 0, -1);
  for (size_t k = 0; by_table && k < sorted.size(); ++k)
    table[static_cast<size_t>(sorted[k] - low)] = static_cast<int64_t>(k);
  const auto slot = [&](int64_t id) -> int64_t {
    if (by_table) return id < low || id > high ? -1 : table[static_cast<size_t>(id - low)];
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), id);
    return it != sorted.end() && *it == id ? it - sorted.begin() : -1;
  };
  std::vector<int64_t> hits(sorted.size(), 0);
  for (const IdList& in : inlets) {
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

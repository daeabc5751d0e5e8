#include <gtest/gtest.h>

#include <vector>

#include "host/wikest.h"

namespace {

// Non-zeroes SARQ_MIXERNMZ gives a vapour mixer (no flash, one substream)
// whose inlets carry the given ids; the outlet lists `out`. Each slot holds
// up to 4 ids.
int64_t nonzeros(const std::vector<std::vector<int64_t>>& inlets, const std::vector<int64_t>& out) {
  constexpr int64_t kLimit = 4;
  const int64_t n = static_cast<int64_t>(inlets.size());
  std::vector<int64_t> counts(static_cast<size_t>(2 * (n + 1)), 0);
  std::vector<int64_t> ids(static_cast<size_t>(2 * kLimit * (n + 1)), 0);
  for (int64_t s = 0; s <= n; ++s) {
    const std::vector<int64_t>& list = s < n ? inlets[static_cast<size_t>(s)] : out;
    counts[static_cast<size_t>(2 * s)] = static_cast<int64_t>(list.size());
    for (size_t j = 0; j < list.size(); ++j) ids[static_cast<size_t>(2 * kLimit * s) + j] = list[j];
  }
  int64_t options[100] = {}, thermo[75] = {};
  const int64_t vapour = 1, zero = 0, one = 1, limit = kLimit;
  int64_t nvar = 0, neqn = 0, nnz = 0;
  SARQ_MIXERNMZ(options, thermo, vapour, zero, zero, zero, one, zero, n, n, counts.data(),
                ids.data(), limit, zero, zero, zero, nvar, neqn, nnz);
  return nnz;
}

// Each outlet component c has 2 + 2 m_c non-zeroes, m_c the inlet components
// (over all inlets) carrying its id. Against inlets of the same sizes whose
// ids the outlet does not hold, the difference is 2 x the sum of m_c.
TEST(MixerSizing, ComponentEquationsCountEveryInletComponentCarryingTheOutletId) {
  struct Case {
    const char* what;
    std::vector<std::vector<int64_t>> inlets;
    std::vector<int64_t> out;
    int64_t sum_m;
  } cases[] = {
      {"all, each inlet in its own order", {{1, 2, 3}, {3, 1, 2}}, {1, 2, 3}, 6},
      {"outlet order differs", {{1, 2, 3}, {2, 3}}, {3, 2, 1}, 5},
      {"an inlet id the outlet lacks", {{1, 4}, {4}}, {1, 2}, 1},
      {"an outlet id no inlet has", {{1}, {1}}, {1, 2, 3}, 2},
      {"an id listed twice by one inlet", {{2, 2}, {1}}, {1, 2}, 3},
      {"an id listed twice by the outlet", {{1, 2}, {2}}, {2, 1, 2}, 5},
      {"an inlet without components", {{}, {1, 2}}, {1, 2}, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::vector<int64_t>> foreign = k.inlets;
    for (auto& list : foreign)
      for (int64_t& id : list) id += 100;
    EXPECT_EQ(nonzeros(k.inlets, k.out) - nonzeros(foreign, k.out), 2 * k.sum_m);
  }
}

}  // namespace

// Cost of grouping a block's Jacobian pattern, the one step of block creation
// whose work grows with the square of the block's coupling: a banded pattern
// of n equations over n variables, each equation touching its neighbours.
#include <benchmark/benchmark.h>

#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/common.h"

namespace {

namespace rec = kest::rec;

constexpr int64_t kBand = 5;

int64_t banded_block(int64_t n) {
  const int64_t nz = n * kBand;
  const int64_t b = kestblk_base_create(rec::kMinWords, "BENCH", n, n, nz);
  const int64_t hundred = rec::kOptionWords;
  rec::word(b, rec::kOptions) = NUV_IMALLOC(hundred);
  rec::ielem(rec::word(b, rec::kOptions), 6) = 1;  // let the host reorder by equation
  int64_t count = 0;
  // Recorded column by column, so the host has real sorting to do.
  for (int64_t d = 0; d < kBand; ++d)
    for (int64_t e = 1; e <= n; ++e) {
      const int64_t v = (e + d - 1) % n + 1;
      SARQ_NEXT_NZ(0, 0, 1, 0, e, count, rec::iarray(b, rec::kNzEqn), rec::iarray(b, rec::kNzVar),
                   v);
    }
  return b;
}

void BM_GroupBandedPattern(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    const int64_t b = banded_block(n);
    state.ResumeTiming();
    int64_t errors = 0;
    NUV_SARQGROUP(b, errors);
    benchmark::DoNotOptimize(errors);
    state.PauseTiming();
    if (errors != 0) state.SkipWithError("grouping failed");
    kestblk_base_destroy(b);
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_GroupBandedPattern)->RangeMultiplier(4)->Range(64, 16384)->Complexity();

}  // namespace

BENCHMARK_MAIN();

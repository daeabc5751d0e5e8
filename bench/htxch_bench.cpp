// Cost of a two-stream heat exchanger made by host code (exported base
// create) as it grows from 5 components and 3 zone points per side to 100
// components and 20 points: creation and destruction together, and one
// residual request through the block's method table, also per Jacobian
// non-zero ("per_nz").
#include <benchmark/benchmark.h>

#include "bench_runs.h"
#include "htxch_case.h"

namespace {

constexpr int64_t kMaxComponents = 100;

void sizes(benchmark::internal::Benchmark* b) {
  for (auto [d, p] : {std::pair<int64_t, int64_t>{5, 3}, {20, 5}, {50, 10}, {100, 20}})
    b->Args({d, p});
  b->ArgNames({"comps", "points"});
}

struct Run {
  explicit Run(benchmark::State& state)
      : hx(state.range(0), state.range(1)), ok(pseudo.use(hx.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::HtxchCase hx;
  bool ok;
};

void BM_HtxchCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.hx.create(); });
}
BENCHMARK(BM_HtxchCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_HtxchResidual(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.hx.create(); });
}
BENCHMARK(BM_HtxchResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

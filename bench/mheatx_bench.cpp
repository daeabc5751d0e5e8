// Cost of a multi-stream heat exchanger made by host code (exported base
// create), from 3 streams, 1 heat stream and 10 intervals to 10 streams, 4
// heat streams and 50 intervals over 20 pseudo-components: creation and
// destruction together, and one residual request through the block's method
// table, also per Jacobian non-zero ("per_nz").
#include <benchmark/benchmark.h>

#include <tuple>

#include "bench_runs.h"
#include "mheatx_case.h"

namespace {

constexpr int64_t kComponents = 20;

void sizes(benchmark::internal::Benchmark* b) {
  for (auto [N, H, n] : {std::tuple<int64_t, int64_t, int64_t>{3, 1, 10}, {10, 4, 50}})
    b->Args({N, H, n});
  b->ArgNames({"streams", "heats", "intervals"});
}

struct Run {
  explicit Run(benchmark::State& state)
      : hx(state.range(0), state.range(1), state.range(2), kComponents),
        ok(pseudo.use(hx.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kComponents};
  kestbench::MheatxCase hx;
  bool ok;
};

void BM_MheatxCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.hx.create(); });
}
BENCHMARK(BM_MheatxCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_MheatxResidual(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.hx.create(); });
}
BENCHMARK(BM_MheatxResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

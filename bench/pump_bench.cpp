// Cost of an open pump made by host code (exported base create) as it grows
// from a mixer of 2 feeds x 5 components to 20 feeds x 100 components, with a
// vapour-liquid outlet flash: creation and destruction together, and one
// residual request through the block's method table. Both are reported per
// Jacobian non-zero as well ("per_nz"), the figure that should stay flat when
// nothing grows faster than the structure.
#include <benchmark/benchmark.h>

#include "bench_runs.h"
#include "pump_case.h"

namespace {

constexpr int64_t kMaxComponents = 100;

void sizes(benchmark::internal::Benchmark* b) {
  for (auto [f, d] : {std::pair<int64_t, int64_t>{2, 5}, {5, 20}, {10, 50}, {20, 100}})
    b->Args({f, d});
  b->ArgNames({"feeds", "comps"});
}

struct Run {
  explicit Run(benchmark::State& state)
      : pump(state.range(0), state.range(1)), ok(pseudo.use(pump.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::PumpCase pump;
  bool ok;
};

void BM_PumpCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.pump.create(); });
}
BENCHMARK(BM_PumpCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_PumpResidual(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.pump.create(); });
}
BENCHMARK(BM_PumpResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

// Cost of an open pump made by host code (exported base create) as it grows
// from a mixer of 2 feeds x 5 components to 20 feeds x 100 components, with a
// vapour-liquid outlet flash: creation and destruction together, and one
// residual request through the block's method table. Both are reported per
// Jacobian non-zero as well ("per_nz"), the figure that should stay flat when
// nothing grows faster than the structure.
#include <benchmark/benchmark.h>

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

void per_nonzero(benchmark::State& state, int64_t nnz) {
  state.counters["nonzeros"] = static_cast<double>(nnz);
  state.counters["per_nz"] = benchmark::Counter(
      static_cast<double>(nnz), benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
}

void BM_PumpCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (!run.ok) return;
  int64_t nnz = 0;
  for (auto _ : state) {
    const int64_t block = run.pump.create();
    if (block == 0) {
      state.SkipWithError("no block");
      break;
    }
    nnz = kestbench::nonzeros(block);
    kestbench::destroy(block);
    kestbench::forget_host_records();
  }
  per_nonzero(state, nnz);
}
BENCHMARK(BM_PumpCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_PumpResidual(benchmark::State& state) {
  Run run(state);
  if (!run.ok) return;
  const int64_t block = run.pump.create();
  if (block == 0) {
    state.SkipWithError("no block");
    return;
  }
  const int64_t nnz = kestbench::nonzeros(block);
  kestbench::PlacedBlock placed(block);
  if (!placed.ok()) {
    state.SkipWithError("placing the block failed");
    return;
  }
  for (auto _ : state) {
    const int64_t error = placed.residuals();
    benchmark::DoNotOptimize(error);
    kestbench::forget_host_records();
    if (error != 0) {
      state.SkipWithError("residual request failed");
      break;
    }
  }
  per_nonzero(state, nnz);
}
BENCHMARK(BM_PumpResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

// Cost of a mixer block made by host code (exported base create) as it grows
// from 2 inlets x 5 components to 50 inlets x 100 components: creation and
// destruction together, and one residual request through the block's method
// table. Both are reported per Jacobian non-zero as well ("per_nz"), the
// figure that should stay flat when nothing grows faster than the structure.
#include <benchmark/benchmark.h>

#include "mixer_case.h"

namespace {

constexpr int64_t kMaxComponents = 100;

// The sizes timed: inlets, components; a vapour outlet, then the same with a
// vapour-liquid flash on the outlet.
void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t flash : {0, 1})
    for (auto [n, d] : {std::pair<int64_t, int64_t>{2, 5}, {10, 20}, {25, 50}, {50, 100}})
      b->Args({n, d, flash});
  b->ArgNames({"inlets", "comps", "vlflash"});
}

// The mixer of the benchmark's arguments, its components in force (the run
// is skipped when they cannot be installed).
struct Run {
  explicit Run(benchmark::State& state)
      : mixer(state.range(0), state.range(1), state.range(2) != 0 ? 0 : 1),
        ok(pseudo.use(mixer.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::MixerCase mixer;
  bool ok;
};

void per_nonzero(benchmark::State& state, int64_t nnz) {
  state.counters["nonzeros"] = static_cast<double>(nnz);
  state.counters["per_nz"] = benchmark::Counter(
      static_cast<double>(nnz), benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
}

void BM_MixerCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (!run.ok) return;
  int64_t nnz = 0;
  for (auto _ : state) {
    const int64_t block = run.mixer.create();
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
BENCHMARK(BM_MixerCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_MixerResidual(benchmark::State& state) {
  Run run(state);
  if (!run.ok) return;
  const int64_t block = run.mixer.create();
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
BENCHMARK(BM_MixerResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

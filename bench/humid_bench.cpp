// Cost of a relative-humidity block made from a generated configuration file
// with 50 and 1,000 pseudo-components besides water: creation (the reader
// included) and destruction together, and one residual request through the
// block's method table, each also per Jacobian non-zero ("per_nz").
#include <benchmark/benchmark.h>

#include "humid_case.h"

namespace {

constexpr int64_t kMaxComponents = 1000;

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t d : {50, 1000}) b->Args({d});
  b->ArgNames({"comps"});
}

struct Run {
  explicit Run(benchmark::State& state)
      : humid(pseudo, state.range(0)), ok(pseudo.use(humid.components(), {"WATER"})) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::HumidCase humid;
  bool ok;
};

void per_nonzero(benchmark::State& state, int64_t nnz) {
  state.counters["nonzeros"] = static_cast<double>(nnz);
  state.counters["per_nz"] = benchmark::Counter(
      static_cast<double>(nnz), benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
}

void BM_HumidCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (!run.ok) return;
  int64_t nnz = 0;
  for (auto _ : state) {
    const int64_t block = run.humid.create();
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
BENCHMARK(BM_HumidCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_HumidResidual(benchmark::State& state) {
  Run run(state);
  if (!run.ok) return;
  const int64_t block = run.humid.create();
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
BENCHMARK(BM_HumidResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

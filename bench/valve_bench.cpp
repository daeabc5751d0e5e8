// Control valve: create + destroy and one residual request of a
// vapour-liquid valve with a recovery table, 5 to 200 pseudo-components.
#include <benchmark/benchmark.h>

#include "valve_case.h"

namespace {

constexpr int64_t kMaxComponents = 200;

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t d : {5, 20, 50, 100, 200}) b->Arg(d);
  b->ArgNames({"comps"});
}

struct Run {
  explicit Run(benchmark::State& state)
      : valve(state.range(0), pseudo.names()), ok(pseudo.use(valve.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::ValveCase valve;
  bool ok;
};

void per_nonzero(benchmark::State& state, int64_t nnz) {
  state.counters["nonzeros"] = static_cast<double>(nnz);
  state.counters["per_nz"] = benchmark::Counter(
      static_cast<double>(nnz), benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
}

void BM_ValveCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (!run.ok) return;
  int64_t nnz = 0;
  for (auto _ : state) {
    const int64_t block = run.valve.create();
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
BENCHMARK(BM_ValveCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_ValveResidual(benchmark::State& state) {
  Run run(state);
  if (!run.ok) return;
  const int64_t block = run.valve.create();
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
BENCHMARK(BM_ValveResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

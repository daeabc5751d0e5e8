// Cost of a tray pressure-drop block made from its configuration file as it
// grows from 5 to 200 components: creation and destruction together, and
// one residual request through the block's method table, each also per
// Jacobian non-zero ("per_nz").
#include <benchmark/benchmark.h>

#include "dp_case.h"

namespace {

constexpr int64_t kMaxComponents = 200;

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t d : {5, 20, 50, 100, 200}) b->Args({d});
  b->ArgNames({"comps"});
}

struct Run {
  explicit Run(benchmark::State& state) : tray(state.range(0)), ok(pseudo.use(tray.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::TrayCase tray;
  bool ok;
};

void per_nonzero(benchmark::State& state, int64_t nnz) {
  state.counters["nonzeros"] = static_cast<double>(nnz);
  state.counters["per_nz"] = benchmark::Counter(
      static_cast<double>(nnz), benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
}

void BM_TrayCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (!run.ok) return;
  int64_t nnz = 0;
  for (auto _ : state) {
    const int64_t block = run.tray.create();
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
BENCHMARK(BM_TrayCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_TrayResiduals(benchmark::State& state) {
  Run run(state);
  if (!run.ok) return;
  const int64_t block = run.tray.create();
  if (block == 0) {
    state.SkipWithError("no block");
    return;
  }
  kestbench::forget_host_records();
  kestbench::PlacedBlock placed(block);
  if (!placed.ok()) {
    state.SkipWithError("not placed");
    return;
  }
  for (auto _ : state) {
    if (placed.residuals() != 0) {
      state.SkipWithError("residual request failed");
      break;
    }
    kestbench::forget_host_records();
  }
  per_nonzero(state, kestbench::nonzeros(block));
}
BENCHMARK(BM_TrayResiduals)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

// Cost of a component splitter made by host code (exported base create) as
// it grows from 2 outlets x 5 components to 20 outlets x 100 components:
// creation and destruction together, and one residual request through the
// block's method table, both also per Jacobian non-zero ("per_nz").
#include <benchmark/benchmark.h>

#include <utility>

#include "bench_runs.h"
#include "csplt_case.h"

namespace {

constexpr int64_t kMaxComponents = 100;

void sizes(benchmark::internal::Benchmark* b) {
  for (auto [n, d] : {std::pair<int64_t, int64_t>{2, 5}, {4, 20}, {10, 50}, {20, 100}})
    b->Args({n, d});
  b->ArgNames({"outlets", "comps"});
}

struct Run {
  explicit Run(benchmark::State& state)
      : splitter(state.range(0), state.range(1)), ok(pseudo.use(splitter.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::CspltCase splitter;
  bool ok;
};

void BM_CspltCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.splitter.create(); });
}
BENCHMARK(BM_CspltCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_CspltResidual(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.splitter.create(); });
}
BENCHMARK(BM_CspltResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

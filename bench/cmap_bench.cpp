// Cost of a component mapper made by host code (exported base create): 40
// and 200 inlet pseudo-components lumped 4 to 1 with every CALC section on;
// creation and destruction together, and one residual request through the
// block's method table, both also per Jacobian non-zero ("per_nz").
#include <benchmark/benchmark.h>

#include "bench_runs.h"
#include "cmap_case.h"

namespace {

constexpr int64_t kMaxComponents = 200;

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {40, 200}) b->Args({n, 4});
  b->ArgNames({"comps", "per_lump"});
}

struct Run {
  explicit Run(benchmark::State& state)
      : mapper(state.range(0), state.range(1)), ok(pseudo.use(mapper.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::CmapCase mapper;
  bool ok;
};

void BM_CmapCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.mapper.create(); });
}
BENCHMARK(BM_CmapCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_CmapResidual(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.mapper.create(); });
}
BENCHMARK(BM_CmapResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

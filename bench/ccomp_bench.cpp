// Centrifugal compressor: create + destroy from a generated configuration
// file and one residual request, 1 to 9 chained stages, 5 to 50
// pseudo-components, 2 to 10 intervals per stage.
#include <benchmark/benchmark.h>

#include <tuple>

#include "bench_case.h"
#include "bench_runs.h"
#include "ccomp_case.h"

namespace {

constexpr int64_t kMaxComponents = 50;

void sizes(benchmark::internal::Benchmark* b) {
  for (const auto& [s, d, n] :
       {std::tuple{1, 5, 2}, std::tuple{3, 10, 3}, std::tuple{5, 20, 5}, std::tuple{9, 50, 10}})
    b->Args({s, d, n});
  b->ArgNames({"stages", "comps", "intervals"});
}

// The case of the benchmark's sizes, its components in force (the run is
// skipped when they cannot be installed).
struct Run {
  explicit Run(benchmark::State& state)
      : c(state.range(0), state.range(1), state.range(2), pseudo.names()),
        ok(pseudo.use(c.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::CcompCase c;
  bool ok;
};

void BM_CcompCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.c.create(); });
}
BENCHMARK(BM_CcompCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_CcompResidual(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.c.create(); });
}
BENCHMARK(BM_CcompResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

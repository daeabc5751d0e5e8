// Control valve: create + destroy and one residual request of a
// vapour-liquid valve with a recovery table, 5 to 200 pseudo-components.
#include <benchmark/benchmark.h>

#include "bench_runs.h"
#include "valve_case.h"

namespace {

// Matches the largest of the sizes, 200, so every run's components fit the pool.
constexpr int64_t kMaxComponents = 200;

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t d : {5, 20, 50, 100, 200}) b->Arg(d);
  b->ArgNames({"comps"});
}

// Declaration order matters: pseudo is built before valve takes its names, and ok calls use() only
// after valve knows its component count; on failure the run is skipped.
struct Run {
  explicit Run(benchmark::State& state)
      : valve(state.range(0), pseudo.names()), ok(pseudo.use(valve.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::ValveCase valve;
  bool ok;
};

void BM_ValveCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.valve.create(); });
}
BENCHMARK(BM_ValveCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// Shares the Run setup; a skipped run times nothing.
void BM_ValveResidual(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.valve.create(); });
}
BENCHMARK(BM_ValveResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

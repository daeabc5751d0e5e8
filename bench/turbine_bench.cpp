// Turbine: create + destroy and one residual request of a
// turbine with a vapour-liquid exhaust, 5 to 200 pseudo-components.
#include <benchmark/benchmark.h>

#include "bench_runs.h"
#include "turbine_case.h"

namespace {

// Equals the largest size below, so one pool of names covers every run.
constexpr int64_t kMaxComponents = 200;

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t d : {5, 20, 50, 100, 200}) b->Arg(d);
  b->ArgNames({"comps"});
}

// pseudo is declared first, so its names exist when turbine reads them, and use() then installs
// the first of them; a failed install marks the run skipped and the bodies below do nothing.
struct Run {
  explicit Run(benchmark::State& state)
      : turbine(state.range(0), pseudo.names()), ok(pseudo.use(turbine.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::TurbineCase turbine;
  bool ok;
};

void BM_TurbineCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.turbine.create(); });
}
BENCHMARK(BM_TurbineCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// Same setup as the create-destroy run; only the timed work differs.
void BM_TurbineResidual(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.turbine.create(); });
}
BENCHMARK(BM_TurbineResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

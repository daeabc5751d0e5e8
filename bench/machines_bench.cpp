// Control valve and turbine: create + destroy and one residual request of a
// vapour-liquid valve with a recovery table and of a turbine with a
// vapour-liquid exhaust, 5 to 200 pseudo-components each. Both are made from
// a configuration file naming the first d generated pseudo-components.
#include <benchmark/benchmark.h>

#include "bench_runs.h"
#include "turbine_case.h"
#include "valve_case.h"

namespace {

constexpr int64_t kMaxComponents = 200;

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t d : {5, 20, 50, 100, 200}) b->Arg(d);
  b->ArgNames({"comps"});
}

// A case of the benchmark's component count, its components in force (the
// run is skipped when they cannot be installed).
template <class Case>
struct Run {
  explicit Run(benchmark::State& state)
      : c(state.range(0), pseudo.names()), ok(pseudo.use(c.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  Case c;
  bool ok;
};

template <class Case>
void create_destroy(benchmark::State& state) {
  Run<Case> run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.c.create(); });
}

template <class Case>
void residuals(benchmark::State& state) {
  Run<Case> run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.c.create(); });
}

void BM_ValveCreateDestroy(benchmark::State& state) {
  create_destroy<kestbench::ValveCase>(state);
}
BENCHMARK(BM_ValveCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_ValveResidual(benchmark::State& state) { residuals<kestbench::ValveCase>(state); }
BENCHMARK(BM_ValveResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_TurbineCreateDestroy(benchmark::State& state) {
  create_destroy<kestbench::TurbineCase>(state);
}
BENCHMARK(BM_TurbineCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_TurbineResidual(benchmark::State& state) { residuals<kestbench::TurbineCase>(state); }
BENCHMARK(BM_TurbineResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

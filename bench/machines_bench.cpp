// Control valve and turbine: create + destroy and one residual request of a
// vapour-liquid valve with a recovery table and of a turbine with a
// vapour-liquid exhaust, 5 to 200 pseudo-components each. Both are made from
// a configuration file naming the first d generated pseudo-components.
#include <benchmark/benchmark.h>

#include "machines_runs.h"
#include "turbine_case.h"
#include "valve_case.h"

namespace {

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t d : {5, 20, 50, 100, 200}) b->Arg(d);
  b->ArgNames({"comps"});
}

using kestbench::machines::create_destroy;
using kestbench::machines::residuals;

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

// Cost of a relative-humidity block made from a generated configuration file
// with 50 and 1,000 pseudo-components besides water: creation (the reader
// included) and destruction together, and one residual request through the
// block's method table, each also per Jacobian non-zero ("per_nz").
#include <benchmark/benchmark.h>

#include "bench_runs.h"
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

void BM_HumidCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.humid.create(); });
}
BENCHMARK(BM_HumidCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_HumidResidual(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.humid.create(); });
}
BENCHMARK(BM_HumidResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

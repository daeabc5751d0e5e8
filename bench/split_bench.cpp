// Cost of splitters with ratios and of material duplicators made by host
// code, from 3 outlets x 20 components to 40 outlets x 100 components:
// creation and destruction together, and one residual request through the
// block's method table, each also per Jacobian non-zero ("per_nz").
#include <benchmark/benchmark.h>

#include "bench_runs.h"
#include "split_case.h"

namespace {

constexpr int64_t kMaxComponents = 100;

void sizes(benchmark::internal::Benchmark* b) {
  for (auto [k, d] : {std::pair<int64_t, int64_t>{3, 20}, {10, 50}, {40, 100}}) b->Args({k, d});
  b->ArgNames({"outlets", "comps"});
}

struct Run {
  Run(benchmark::State& state, bool duplicator)
      : c(state.range(0), state.range(1), duplicator), ok(pseudo.use(c.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::SplitCase c;
  bool ok;
};

void BM_SplitCreateDestroy(benchmark::State& state) {
  Run run(state, false);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.c.create(); });
}
BENCHMARK(BM_SplitCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_SplitResidual(benchmark::State& state) {
  Run run(state, false);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.c.create(); });
}
BENCHMARK(BM_SplitResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_DuplCreateDestroy(benchmark::State& state) {
  Run run(state, true);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.c.create(); });
}
BENCHMARK(BM_DuplCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_DuplResidual(benchmark::State& state) {
  Run run(state, true);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.c.create(); });
}
BENCHMARK(BM_DuplResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

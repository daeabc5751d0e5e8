// Cost of a gain block made from its configuration file as it grows from
// 2 x 2 to 100 x 100 labels: reading, creation and destruction together, and
// one residual request through the block's method table, each also per
// Jacobian non-zero ("per_nz").
#include <benchmark/benchmark.h>

#include "bench_runs.h"
#include "lyx_case.h"

namespace {

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {2, 10, 30, 100}) b->Args({n, n});
  b->ArgNames({"mvs", "cvs"});
}

void BM_LyxCreateDestroy(benchmark::State& state) {
  kestbench::LyxCase c(state.range(0), state.range(1));
  kestbench::time_create_destroy(state, [&] { return c.create(); });
}
BENCHMARK(BM_LyxCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_LyxResidual(benchmark::State& state) {
  kestbench::LyxCase c(state.range(0), state.range(1));
  kestbench::time_residuals(state, [&] { return c.create(); });
}
BENCHMARK(BM_LyxResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

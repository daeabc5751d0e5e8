// Cost of a measurement block made from its configuration file as it grows
// from 10 to 500 measurements of two sources with tagnames and weighted
// errors: reading (both readings), creation and destruction together, and one
// residual request through the block's method table, each also per Jacobian
// non-zero ("per_nz").
#include <benchmark/benchmark.h>

#include "bench_runs.h"
#include "meas_case.h"

namespace {

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {10, 50, 150, 500}) b->Args({n});
  b->ArgNames({"measurements"});
}

void BM_MeasCreateDestroy(benchmark::State& state) {
  kestbench::MeasCase c(state.range(0));
  kestbench::time_create_destroy(state, [&] { return c.create(); });
}
BENCHMARK(BM_MeasCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_MeasResidual(benchmark::State& state) {
  kestbench::MeasCase c(state.range(0));
  kestbench::time_residuals(state, [&] { return c.create(); });
}
BENCHMARK(BM_MeasResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

// Cost of a calculator made from its configuration file as it grows from 5
// to 500 operations of ten operands, each with a connection: reading,
// creation and destruction together, and one residual request through the
// block's method table, each also per Jacobian non-zero ("per_nz").
#include <benchmark/benchmark.h>

#include "bench_runs.h"
#include "math_case.h"

namespace {

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {5, 50, 500}) b->Arg(n);
  b->ArgName("operations");
}

void BM_MathCreateDestroy(benchmark::State& state) {
  kestbench::MathCase c(state.range(0));
  kestbench::time_create_destroy(state, [&] { return c.create(); });
}
BENCHMARK(BM_MathCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_MathResidual(benchmark::State& state) {
  kestbench::MathCase c(state.range(0));
  kestbench::time_residuals(state, [&] { return c.create(); });
}
BENCHMARK(BM_MathResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

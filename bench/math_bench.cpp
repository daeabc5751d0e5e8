// Cost of a calculator made from its configuration file as it grows from 5
// to 500 operations of ten operands, each with a connection: reading,
// creation and destruction together, and one residual request through the
// block's method table, each also per Jacobian non-zero ("per_nz").
#include <benchmark/benchmark.h>

#include "math_case.h"

namespace {

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {5, 50, 500}) b->Arg(n);
  b->ArgName("operations");
}

void per_nonzero(benchmark::State& state, int64_t nnz) {
  state.counters["nonzeros"] = static_cast<double>(nnz);
  state.counters["per_nz"] = benchmark::Counter(
      static_cast<double>(nnz), benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
}

void BM_MathCreateDestroy(benchmark::State& state) {
  kestbench::MathCase c(state.range(0));
  int64_t nnz = 0;
  for (auto _ : state) {
    const int64_t block = c.create();
    if (block == 0) {
      state.SkipWithError("no block");
      break;
    }
    nnz = kestbench::nonzeros(block);
    kestbench::destroy(block);
    kestbench::forget_host_records();
  }
  per_nonzero(state, nnz);
}
BENCHMARK(BM_MathCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_MathResidual(benchmark::State& state) {
  kestbench::MathCase c(state.range(0));
  const int64_t block = c.create();
  if (block == 0) {
    state.SkipWithError("no block");
    return;
  }
  const int64_t nnz = kestbench::nonzeros(block);
  kestbench::PlacedBlock placed(block);
  if (!placed.ok()) {
    state.SkipWithError("placing the block failed");
    return;
  }
  for (auto _ : state) {
    const int64_t error = placed.residuals();
    benchmark::DoNotOptimize(error);
    kestbench::forget_host_records();
    if (error != 0) {
      state.SkipWithError("residual request failed");
      break;
    }
  }
  per_nonzero(state, nnz);
}
BENCHMARK(BM_MathResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

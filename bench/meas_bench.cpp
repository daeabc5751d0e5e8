// Cost of a measurement block made from its configuration file as it grows
// from 10 to 500 measurements of two sources with tagnames and weighted
// errors: reading (both readings), creation and destruction together, and one
// residual request through the block's method table, each also per Jacobian
// non-zero ("per_nz").
#include <benchmark/benchmark.h>

#include "meas_case.h"

namespace {

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {10, 50, 150, 500}) b->Args({n});
  b->ArgNames({"measurements"});
}

void per_nonzero(benchmark::State& state, int64_t nnz) {
  state.counters["nonzeros"] = static_cast<double>(nnz);
  state.counters["per_nz"] = benchmark::Counter(
      static_cast<double>(nnz), benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
}

void BM_MeasCreateDestroy(benchmark::State& state) {
  kestbench::MeasCase c(state.range(0));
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
BENCHMARK(BM_MeasCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_MeasResidual(benchmark::State& state) {
  kestbench::MeasCase c(state.range(0));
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
BENCHMARK(BM_MeasResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

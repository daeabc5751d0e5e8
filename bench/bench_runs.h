// The two timings every family's benchmark makes of a block: creation with
// destruction, and one residual request through the block's method table,
// both also per Jacobian non-zero ("per_nz"), the figure that stays flat when
// nothing grows faster than the structure.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_case.h"

namespace kestbench {

inline void per_nonzero(benchmark::State& state, int64_t nnz) {
  state.counters["nonzeros"] = static_cast<double>(nnz);
  state.counters["per_nz"] = benchmark::Counter(
      static_cast<double>(nnz), benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
}

// make() gives a block, 0 when it cannot be made.
template <class Make>
void time_create_destroy(benchmark::State& state, Make make) {
  int64_t nnz = 0;
  for (auto _ : state) {
    const int64_t block = make();
    if (block == 0) {
      state.SkipWithError("no block");
      break;
    }
    nnz = nonzeros(block);
    destroy(block);
    forget_host_records();
  }
  per_nonzero(state, nnz);
}

template <class Make>
void time_residuals(benchmark::State& state, Make make) {
  const int64_t block = make();
  if (block == 0) {
    state.SkipWithError("no block");
    return;
  }
  const int64_t nnz = nonzeros(block);
  PlacedBlock placed(block);
  if (!placed.ok()) {
    state.SkipWithError("placing the block failed");
    return;
  }
  for (auto _ : state) {
    const int64_t error = placed.residuals();
    benchmark::DoNotOptimize(error);
    forget_host_records();
    if (error != 0) {
      state.SkipWithError("residual request failed");
      break;
    }
  }
  per_nonzero(state, nnz);
}

}  // namespace kestbench

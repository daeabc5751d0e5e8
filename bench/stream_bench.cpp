// Cost of a stream block made by host code (exported base create) as it grows
// from 10 to 400 pseudo-components in a volume-fraction composition, without
// and with a vapour-liquid flash: creation and destruction together, and one
// residual request through the block's method table, each also per Jacobian
// non-zero ("per_nz").
#include <benchmark/benchmark.h>

#include "bench_runs.h"
#include "stream_case.h"

namespace {

constexpr int64_t kMaxComponents = 400;

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t flash : {0, 1})
    for (int64_t d : {10, 50, 100, 200, 400}) b->Args({d, flash});
  b->ArgNames({"comps", "vlflash"});
}

struct Run {
  explicit Run(benchmark::State& state)
      : stream(state.range(0), state.range(1) != 0), ok(pseudo.use(stream.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::StreamCase stream;
  bool ok;
};

void BM_StreamCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.stream.create(); });
}
BENCHMARK(BM_StreamCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_StreamResidual(benchmark::State& state) {
  Run run(state);
  if (!run.ok) return;
  const int64_t block = run.stream.create();
  if (block == 0) {
    state.SkipWithError("no block");
    return;
  }
  const int64_t nnz = kestbench::nonzeros(block);
  kestbench::PlacedBlock placed(block);  // destroys the block when it goes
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
  kestbench::per_nonzero(state, nnz);
}
BENCHMARK(BM_StreamResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

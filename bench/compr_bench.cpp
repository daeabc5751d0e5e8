// Curve-based compressor: create + destroy and one residual request of the
// interval path with a mixer and flashed states, 5 to 100 pseudo-components
// (1 to 12 intervals), on the machines' shared runs.
#include <benchmark/benchmark.h>

#include "compr_case.h"
#include "machines_runs.h"

namespace {

void compr_sizes(benchmark::internal::Benchmark* b) {
  for (int64_t d : {5, 20, 50, 100}) b->Arg(d);
  b->ArgNames({"comps"});
}

void BM_ComprCreateDestroy(benchmark::State& state) {
  kestbench::machines::create_destroy<kestbench::ComprCase>(state);
}
BENCHMARK(BM_ComprCreateDestroy)->Apply(compr_sizes)->Unit(benchmark::kMicrosecond);

void BM_ComprResidual(benchmark::State& state) {
  kestbench::machines::residuals<kestbench::ComprCase>(state);
}
BENCHMARK(BM_ComprResidual)->Apply(compr_sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

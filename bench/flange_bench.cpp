// Cost of a flange made from a generated configuration file with 10 to 400
// pseudo-components, a NUVAREL inlet of form FLOW with a vapour-liquid flash
// and one of form FRACTION: creation (the reader included) and destruction
// together, and one residual request through the block's method table, each
// also per Jacobian non-zero ("per_nz").
#include <benchmark/benchmark.h>

#include "bench_runs.h"
#include "flange_case.h"

namespace {

constexpr int64_t kMaxComponents = 400;
using Kind = kestbench::FlangeCase::Kind;

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t kind : {0, 1})
    for (int64_t d : {10, 100, 400}) b->Args({kind, d});
  b->ArgNames({"fraction", "comps"});
}

struct Run {
  explicit Run(benchmark::State& state)
      : flange(pseudo, state.range(1), state.range(0) == 0 ? Kind::FlowFlash : Kind::Fraction),
        ok(pseudo.use(flange.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::FlangeCase flange;
  bool ok;
};

void BM_FlangeCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.flange.create(); });
}
BENCHMARK(BM_FlangeCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_FlangeResidual(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.flange.create(); });
}
BENCHMARK(BM_FlangeResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

// Cost of an analyzer made by host code with 20 and 400 pseudo-components
// (SUM and RATIO groups, every property entry, assays, Reid vapour pressure,
// flash point): creation and destruction together, and one residual request
// through the block's method table, each also per Jacobian non-zero.
#include <benchmark/benchmark.h>

#include "anlzr_case.h"
#include "bench_runs.h"

namespace {

constexpr int64_t kMaxComponents = 400;

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t d : {20, 400}) b->Args({d});
  b->ArgNames({"comps"});
}

struct Run {
  explicit Run(benchmark::State& state)
      : analyzer(pseudo, state.range(0)),
        ok(pseudo.use(analyzer.components(), {"NITROGEN", "OXYGEN", "ARGON"}) &&
           analyzer.load()) {
    if (!ok) state.SkipWithError("cannot read the analyzer's configuration");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::AnalyzerCase analyzer;
  bool ok;
};

void BM_AnalyzerCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.analyzer.create(); });
}
BENCHMARK(BM_AnalyzerCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_AnalyzerResidual(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.analyzer.create(); });
}
BENCHMARK(BM_AnalyzerResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

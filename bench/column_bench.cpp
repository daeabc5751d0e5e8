// Cost of a staged column made by host code with 10 to 200 stages and 5 to
// 20 pseudo-components: creation (the configuration maker included) and
// destruction together, and one residual request through the block's method
// table, each also per Jacobian non-zero ("per_nz"); and the liquid-liquid
// extractor's configuration check with the creation it prepares.
#include <benchmark/benchmark.h>

#include "bench_case.h"
#include "bench_runs.h"
#include "column_case.h"

namespace {

constexpr int64_t kMaxComponents = 20;

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : {10, 50, 200})
    for (int64_t d : {5, 20}) b->Args({n, d});
  b->ArgNames({"stages", "comps"});
}

struct Run {
  explicit Run(benchmark::State& state)
      : column(state.range(0), state.range(1)), ok(pseudo.use(state.range(1))) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::ColumnCase column;
  bool ok;
};

void BM_ColumnCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.column.create(); });
}
BENCHMARK(BM_ColumnCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_ColumnResidual(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.column.create(); });
}
BENCHMARK(BM_ColumnResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// The liquid-liquid extractor: its configuration check and the column's
// creation, 20 to 200 trays with a temperature on each.
void trays(benchmark::internal::Benchmark* b) {
  for (int64_t n : {20, 50, 200}) b->Args({n});
  b->ArgNames({"trays"});
}

void BM_ExtractorCheckCreateDestroy(benchmark::State& state) {
  kestbench::PseudoComponents pseudo{kMaxComponents};
  if (!pseudo.use(3)) {
    state.SkipWithError("cannot install the components");
    return;
  }
  const kestbench::ExtractorCase extractor(state.range(0));
  kestbench::time_create_destroy(state, [&] { return extractor.create(); });
}
BENCHMARK(BM_ExtractorCheckCreateDestroy)->Apply(trays)->Unit(benchmark::kMicrosecond);

}  // namespace

// Cost of multiple sources (kinds 1 and 3, from 9 sources x 40 inputs to 90
// x 400) and of material connectors (two substreams a side, 20 and 400
// components each): creation with destruction, and one residual request
// through the block's method table.
#include <benchmark/benchmark.h>

#include "bench_runs.h"
#include "msrc_case.h"

namespace {

// Four runs: kinds 1 and 3, each at 9 sources x 40 inputs and at 90 x 400; the ranges reach
// MsrcCase as kind, sources, inputs, in that order.
void msrc_sizes(benchmark::internal::Benchmark* b) {
  for (int64_t kind : {1, 3})
    for (auto [s, i] : {std::pair<int64_t, int64_t>{9, 40}, {90, 400}}) b->Args({kind, s, i});
  b->ArgNames({"kind", "sources", "inputs"});
}

// Members are built in declaration order, so pseudo's pool of 400 exists before ok calls use(400);
// 400 covers the ids 1..400 that a kind-3 run of 400 inputs lists.
struct MsrcRun {
  explicit MsrcRun(benchmark::State& state)
      : c(state.range(0), state.range(1), state.range(2)), ok(pseudo.use(400)) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{400};
  kestbench::MsrcCase c;
  bool ok;
};

void BM_MsrcCreateDestroy(benchmark::State& state) {
  MsrcRun run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.c.create(); });
}
BENCHMARK(BM_MsrcCreateDestroy)->Apply(msrc_sizes)->Unit(benchmark::kMicrosecond);

void BM_MsrcResidual(benchmark::State& state) {
  MsrcRun run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.c.create(); });
}
BENCHMARK(BM_MsrcResidual)->Apply(msrc_sizes)->Unit(benchmark::kMicrosecond);

// The pool of 1000 is exactly components_needed() for the largest run, 2 x 400 + 400 / 2; the
// 20-component run needs 50. prepare() adds the stream class even when the install fails.
struct ClchngRun {
  explicit ClchngRun(benchmark::State& state)
      : c(state.range(0)), ok(pseudo.use(c.components_needed())) {
    if (!ok) state.SkipWithError("cannot install the components");
    c.prepare();
  }
  // Drops the class that prepare() added, so successive runs do not pile up stream classes.
  ~ClchngRun() { kesthost::stream_classes_reset(); }
  kestbench::PseudoComponents pseudo{1000};
  kestbench::ClchngCase c;
  bool ok;
};

void BM_ClchngCreateDestroy(benchmark::State& state) {
  ClchngRun run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.c.create(); });
}
BENCHMARK(BM_ClchngCreateDestroy)->Arg(20)->Arg(400)->ArgName("comps")->Unit(benchmark::kMicrosecond);

void BM_ClchngResidual(benchmark::State& state) {
  ClchngRun run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.c.create(); });
}
BENCHMARK(BM_ClchngResidual)->Arg(20)->Arg(400)->ArgName("comps")->Unit(benchmark::kMicrosecond);

}  // namespace

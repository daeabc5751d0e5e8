// Cost of the pressure-drop blocks (trays; dumped and structured packing) made
// from their configuration files as they grow from 5 to 200 components:
// creation and destruction together, and one residual request through the
// block's method table, each also per Jacobian non-zero ("per_nz").
#include <benchmark/benchmark.h>

#include "bench_runs.h"
#include "dp_case.h"

namespace {

// Upper bound on the sizes below: use() fails for any size above it, and that run is then skipped.
constexpr int64_t kMaxComponents = 200;

void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t d : {5, 20, 50, 100, 200}) b->Args({d});
  b->ArgNames({"comps"});
}

struct Run {
  // The tray writes its file on its first create(), from the names of the components in force, so
  // use() must have succeeded by then.
  explicit Run(benchmark::State& state) : tray(state.range(0)), ok(pseudo.use(tray.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  // Declared first, so it is built before the case and before ok calls use().
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::TrayCase tray;
  bool ok;
};

void BM_TrayCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.tray.create(); });
}
BENCHMARK(BM_TrayCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// The block is made once, outside the timed loop; only the residual request is timed, and
// PlacedBlock destroys the block at the end.
void BM_TrayResiduals(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.tray.create(); });
}
BENCHMARK(BM_TrayResiduals)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void packed_sizes(benchmark::internal::Benchmark* b) {
  // Each size runs twice, dumped (0) then structured (1): ten runs, from {5, 0} to {200, 1}.
  for (int64_t structured : {0, 1})
    for (int64_t d : {5, 20, 50, 100, 200}) b->Args({d, structured});
  b->ArgNames({"comps", "structured"});
}

struct PackedRun {
  // The case's constructor reads pseudo.names(), which is valid only because pseudo is declared
  // above it.
  explicit PackedRun(benchmark::State& state)
      : packed(state.range(0), pseudo.names(), state.range(1) != 0),
        ok(pseudo.use(packed.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::PackedCase packed;
  bool ok;
};

void BM_PackedCreateDestroy(benchmark::State& state) {
  PackedRun run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.packed.create(); });
}
BENCHMARK(BM_PackedCreateDestroy)->Apply(packed_sizes)->Unit(benchmark::kMicrosecond);

void BM_PackedResiduals(benchmark::State& state) {
  PackedRun run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.packed.create(); });
}
BENCHMARK(BM_PackedResiduals)->Apply(packed_sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

// The machines' benchmark runs: a case of the benchmark's component count
// with its generated pseudo-components in force, timed for create + destroy
// and for one residual request. Case(components, names) and its
// components() and create() are all a case needs.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_case.h"
#include "bench_runs.h"

namespace kestbench::machines {

constexpr int64_t kMaxComponents = 200;

// A case of the benchmark's component count, its components in force (the
// run is skipped when they cannot be installed).
template <class Case>
struct Run {
  explicit Run(benchmark::State& state)
      : c(state.range(0), pseudo.names()), ok(pseudo.use(c.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  Case c;
  bool ok;
};

template <class Case>
void create_destroy(benchmark::State& state) {
  Run<Case> run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.c.create(); });
}

template <class Case>
void residuals(benchmark::State& state) {
  Run<Case> run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.c.create(); });
}

}  // namespace kestbench::machines

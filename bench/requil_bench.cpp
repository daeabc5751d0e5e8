// Cost of an equilibrium-reactor block made by host code (exported base
// create) as it grows from 2 inlets x 5 components x 2 reactions to
// 20 x 100 x 50, with a vapour outlet and its products, every reaction
// carrying a coefficient on every component: creation and destruction
// together, and one residual request through the block's method table, both
// also per Jacobian non-zero.
#include <benchmark/benchmark.h>

#include <tuple>

#include "bench_runs.h"
#include "support/requil_args.h"

namespace {

void sizes(benchmark::internal::Benchmark* b) {
  for (auto [i, n, r] : {std::tuple<int64_t, int64_t, int64_t>{2, 5, 2},
                         {5, 20, 10},
                         {10, 50, 25},
                         {20, 100, 50}})
    b->Args({i, n, r});
  b->ArgNames({"inlets", "comps", "rxns"});
}

struct Run {
  explicit Run(benchmark::State& state)
      : args(kesttest::requil_case(state.range(1), state.range(2), state.range(0))),
        ok(pseudo.use(state.range(1))) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{100};
  kesttest::RequilArgs args;
  bool ok;
};

void BM_RequilCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.args.create(); });
}
BENCHMARK(BM_RequilCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_RequilResidual(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.args.create(); });
}
BENCHMARK(BM_RequilResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

// Cost of an extent-of-reaction block made by host code (exported base
// create) as it grows from 10 components x 5 reactions to 100 x 50, with a
// vapour product: creation and destruction together, and one residual
// request through the block's method table, both also per Jacobian non-zero.
#include <benchmark/benchmark.h>

#include "bench_runs.h"
#include "support/xnt_args.h"

namespace {

void sizes(benchmark::internal::Benchmark* b) {
  for (auto [n, r] : {std::pair<int64_t, int64_t>{10, 5}, {20, 10}, {50, 25}, {100, 50}})
    b->Args({n, r});
  b->ArgNames({"comps", "rxns"});
}

struct Run {
  explicit Run(benchmark::State& state)
      : args(kesttest::xnt_chain(state.range(0), state.range(1))), ok(pseudo.use(state.range(0))) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{100};
  kesttest::XntArgs args;
  bool ok;
};

void BM_XntCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.args.create(); });
}
BENCHMARK(BM_XntCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_XntResidual(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.args.create(); });
}
BENCHMARK(BM_XntResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

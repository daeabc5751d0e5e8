// Cost of naming a plug-flow kinetic reactor block as it grows from 2
// segments x 2 intervals x 5 components to 24 x 8 x 50: the naming routine
// alone, into a scratch block of the sized counts, also per named variable
// and equation.
#include <benchmark/benchmark.h>

#include "bench_case.h"
#include "models/reactor/rxr_library.h"
#include "support/rxr_names_case.h"
#include "support/scratch_block.h"

namespace {

void sizes(benchmark::internal::Benchmark* b) {
  for (auto [s, n, c] :
       {std::tuple<int64_t, int64_t, int64_t>{2, 2, 5}, {6, 4, 10}, {12, 6, 25}, {24, 8, 50}})
    b->Args({s, n, c});
  b->ArgNames({"segs", "ints", "comps"});
}

void BM_RxrPlugFlowNaming(benchmark::State& state) {
  kest::rxr::lib::set_path(KEST_RXR_LIBRARY_PATH);
  kestbench::PseudoComponents pseudo(state.range(2));
  kesttest::rxr::PlugFlowCase c;
  std::string why;
  if (!c.prepare(state.range(0), state.range(1), pseudo.names(), &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  kesttest::ScratchBlock block(c.naming.nvar(), c.naming.neq(), c.naming.nnz());
  for (auto _ : state) c.naming.name(block.index());
  const double items = static_cast<double>(c.naming.nvar() + c.naming.neq());
  state.counters["per_item"] = benchmark::Counter(
      items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RxrPlugFlowNaming)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

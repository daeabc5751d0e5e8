// Cost of a kinetic reactor block from a plug-flow tube of 2 segments x 2
// intervals x 5 components to 24 x 8 x 50 (one reaction per component pair):
// creation with destruction (the library's sizing, the record, the pack, the
// non-zero listing, grouping, naming and ports) and one residual request,
// both also per Jacobian non-zero.
#include <benchmark/benchmark.h>

#include <tuple>

#include "bench_case.h"
#include "bench_runs.h"
#include "models/reactor/rxr_library.h"
#include "support/rxr_block.h"
#include "support/rxr_names_case.h"
#include "support/temp_tree.h"

namespace {

void sizes(benchmark::internal::Benchmark* b) {
  for (auto [s, n, c] :
       {std::tuple<int64_t, int64_t, int64_t>{2, 2, 5}, {6, 4, 10}, {12, 6, 25}, {24, 8, 50}})
    b->Args({s, n, c});
  b->ArgNames({"segs", "ints", "comps"});
}

// The configuration in a scratch tree (short path) and the block maker.
struct TubeFile {
  kestbench::PseudoComponents pseudo;
  kesttest::TempTree tree;
  std::string path;
  TubeFile(int64_t segments, int64_t intervals, int64_t comps) : pseudo(comps) {
    kest::rxr::lib::set_path(KEST_RXR_LIBRARY_PATH);
    tree.write("PF.CFG", kesttest::rxr::plug_flow_config(segments, intervals, pseudo.names()));
    path = tree.dir() + "PF";
  }
  int64_t make() const { return kesttest::rxr::create_block(path); }
};

void BM_RxrCreateDestroy(benchmark::State& state) {
  const TubeFile f(state.range(0), state.range(1), state.range(2));
  kestbench::time_create_destroy(state, [&] { return f.make(); });
}
BENCHMARK(BM_RxrCreateDestroy)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_RxrResiduals(benchmark::State& state) {
  const TubeFile f(state.range(0), state.range(1), state.range(2));
  kestbench::time_residuals(state, [&] { return f.make(); });
}
BENCHMARK(BM_RxrResiduals)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

// Cost of the economics blocks made by host code as they grow: a stream-price
// block of 10 to 1,000 streams of mass and standard-volume bases with 5
// components each (creation and destruction together, and one residual
// request through the block's method table, both per Jacobian non-zero), and
// a global-parameter block of 10 to 1,000 parameters (creation per variable),
// and a utility of 10 to 999 consumers with emissions from a mass composition
// (one residual request per Jacobian non-zero, and creation with destruction,
// which grows faster: the host groups its three totals over every consumer).
#include <benchmark/benchmark.h>

#include "bench_case.h"
#include "bench_runs.h"
#include "host/kesthost_test.h"
#include "kestlink/record.h"
#include "support/economics_args.h"

namespace {

void streams(benchmark::internal::Benchmark* b) {
  for (int64_t n : {10, 100, 1000}) b->Arg(n);
  b->ArgNames({"streams"});
}

void BM_StreamPriceCreateDestroy(benchmark::State& state) {
  const kesttest::StreamPriceArgs a = kesttest::priced_streams(state.range(0), 5);
  kestbench::time_create_destroy(state, [&] { return a.create(); });
  kesthost::hier_names_clear();
}
BENCHMARK(BM_StreamPriceCreateDestroy)->Apply(streams)->Unit(benchmark::kMicrosecond);

void BM_StreamPriceResidual(benchmark::State& state) {
  const kesttest::StreamPriceArgs a = kesttest::priced_streams(state.range(0), 5);
  kestbench::time_residuals(state, [&] { return a.create(); });
  kesthost::hier_names_clear();
}
BENCHMARK(BM_StreamPriceResidual)->Apply(streams)->Unit(benchmark::kMicrosecond);

// The parameter table is the host's; the block is made and destroyed per
// iteration and reported per variable.
void BM_GlobalParamCreateDestroy(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::vector<kesthost::GlobalParameter> table;
  for (int64_t i = 1; i <= n; ++i) table.push_back({i, 20});
  if (!kesthost::globalparam_table_set(4, table)) {
    state.SkipWithError("no table");
    return;
  }
  kesttest::GlobalParamArgs a;
  a.count = n;
  for (auto _ : state) {
    const int64_t block = a.create();
    if (block == 0) {
      state.SkipWithError("no block");
      break;
    }
    kestbench::destroy(block);
    kestbench::forget_host_records();
  }
  state.counters["per_var"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                  benchmark::Counter::kInvert);
  kesthost::globalparam_table_clear();
}
BENCHMARK(BM_GlobalParamCreateDestroy)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void consumers(benchmark::internal::Benchmark* b) {
  for (int64_t n : {10, 100, 999}) b->Arg(n);
  b->ArgNames({"consumers"});
}

void BM_UtilityResidual(benchmark::State& state) {
  const kesttest::UtilityArgs a = kesttest::utility_consumers(state.range(0));
  kestbench::time_residuals(state, [&] { return a.create(); });
  kesthost::utility_clear();
}
BENCHMARK(BM_UtilityResidual)->Apply(consumers)->Unit(benchmark::kMicrosecond);

void BM_UtilityCreateDestroy(benchmark::State& state) {
  const kesttest::UtilityArgs a = kesttest::utility_consumers(state.range(0));
  kestbench::time_create_destroy(state, [&] { return a.create(); });
  kesthost::utility_clear();
}
BENCHMARK(BM_UtilityCreateDestroy)->Apply(consumers)->Unit(benchmark::kMicrosecond);

}  // namespace

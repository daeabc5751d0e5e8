// Cost of a mixer block made by host code (exported base create) as it grows
// from 2 inlets x 5 components to 50 inlets x 100 components: creation and
// destruction together, and one residual request through the block's method
// table. Both are reported per Jacobian non-zero as well ("per_nz"), the
// figure that should stay flat when nothing grows faster than the structure.
//
// Two ratios put the absolute times in proportion, each from two operations
// timed side by side in the same run: creation plus destruction against a
// memset of as many bytes as the block holds in the store ("memset_ratio"),
// and a residual request through the bridge against a direct call of the
// host's residual routine with the same arrays ("bridge_ratio").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/scaling_timing.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "bench_runs.h"
#include "mixer_case.h"
#include "models/common/common.h"

namespace {

constexpr int64_t kMaxComponents = 100;

// The sizes timed: inlets, components; a vapour outlet, then the same with a
// vapour-liquid flash on the outlet.
void sizes(benchmark::internal::Benchmark* b) {
  for (int64_t flash : {0, 1})
    for (auto [n, d] : {std::pair<int64_t, int64_t>{2, 5}, {10, 20}, {25, 50}, {50, 100}})
      b->Args({n, d, flash});
  b->ArgNames({"inlets", "comps", "vlflash"});
}

// The mixer of the benchmark's arguments, its components in force (the run
// is skipped when they cannot be installed).
struct Run {
  explicit Run(benchmark::State& state)
      : mixer(state.range(0), state.range(1), state.range(2) != 0 ? 0 : 1),
        ok(pseudo.use(mixer.components())) {
    if (!ok) state.SkipWithError("cannot install the components");
  }
  kestbench::PseudoComponents pseudo{kMaxComponents};
  kestbench::MixerCase mixer;
  bool ok;
};

void BM_MixerCreateDestroy(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_create_destroy(state, [&] { return run.mixer.create(); });
}
BENCHMARK(BM_MixerCreateDestroy)->Apply(sizes)->Unit(benchmark::kMicrosecond);

void BM_MixerResidual(benchmark::State& state) {
  Run run(state);
  if (run.ok) kestbench::time_residuals(state, [&] { return run.mixer.create(); });
}
BENCHMARK(BM_MixerResidual)->Apply(sizes)->Unit(benchmark::kMicrosecond);

// The same sizes with the store reusing released ranges (its normal way) and
// with reuse switched off, every creation taking fresh memory.
void sizes_and_reuse(benchmark::internal::Benchmark* b) {
  for (int64_t reuse : {1, 0})
    for (int64_t flash : {0, 1})
      for (auto [n, d] : {std::pair<int64_t, int64_t>{2, 5}, {10, 20}, {25, 50}, {50, 100}})
        b->Args({n, d, flash, reuse});
  b->ArgNames({"inlets", "comps", "vlflash", "reuse"});
}

void BM_MixerCreateAgainstMemset(benchmark::State& state) {
  Run run(state);
  if (!run.ok) return;
  kesthost::store_never_reuse(state.range(3) == 0);
  const int64_t before = kesthost::store_live_bytes();
  const int64_t block = run.mixer.create();
  if (block == 0) {
    state.SkipWithError("no block");
    return;
  }
  const int64_t bytes = kesthost::store_live_bytes() - before;
  kestbench::destroy(block);
  kestbench::forget_host_records();
  std::vector<unsigned char> buffer(static_cast<size_t>(bytes), 1);
  bool made = true;
  auto cycle = [&] {
    const int64_t b = run.mixer.create();
    made = made && b != 0;
    if (b != 0) kestbench::destroy(b);
    kestbench::forget_host_records();
  };
  auto fill = [&] {
    std::memset(buffer.data(), 0, buffer.size());
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  };
  double ratio = 0;
  for (auto _ : state) {
    const auto [tc, tm] = kestscale::interleaved_medians(cycle, fill);
    ratio = tc / tm;
  }
  kesthost::store_never_reuse(false);
  if (!made) state.SkipWithError("no block");
  state.counters["store_bytes"] = static_cast<double>(bytes);
  state.counters["memset_ratio"] = ratio;
}
BENCHMARK(BM_MixerCreateAgainstMemset)->Apply(sizes_and_reuse)->Iterations(1)->Unit(benchmark::kMillisecond);

// The host's residual routine called directly with the arguments the
// mixer's model routine gives it, over the arrays of the flowsheet's last
// request; work arrays made once.
class DirectResidual {
 public:
  DirectResidual(int64_t block, const double* values, double* residuals)
      : block_(block), values_(values), residuals_(residuals) {
    char dir[48];
    int64_t error = 0;
    NUV_EXTRACT_NAMES(block, id_, dir, error, 32, 48);
    int64_t chem_len = 0;
    nuv_chem_work_size(word(71), word(72), word(85), chem_len);
    chem_.assign(static_cast<size_t>(std::max<int64_t>(chem_len, 1)), 0.0);
    int64_t report = 0;
    nuv_get_luns(report, mu1_, mu2_);
  }

  // The routine's status.
  int64_t operator()() {
    namespace rec = kest::rec;
    int64_t status = 0;
    double* w = work_.data();
    const int64_t b = block_;
    const int64_t l73 = word(73) != 0 ? 1 : 0, l74 = word(74) != 0 ? 1 : 0;
    const int64_t* ids = word(67) != 0 ? rec::iarray(b, 67) : nullptr;
    SARQ_MIXERRES(id_, values_, residuals_, word(63), word(64), word(65), word(84),
                  rec::iarray(b, 66), ids, word(85), rec::iarray(b, 68), word(69), word(70),
                  word(71), word(72), word(86), l73, l74, word(75), word(80), real(81), real(82),
                  real(83), rec::iarray(b, rec::kOptions), *rec::iarray(b, 76), w, w + 20, w + 40,
                  w + 60, w + 710, w + 1360, w + 2010, w + 2660, chem_.data(), mu1_, mu2_, status,
                  32);
    return status;
  }

 private:
  int64_t word(int k) const { return kest::rec::word(block_, k); }
  double real(int k) const { return kest::rec::delem(word(k), 1); }

  int64_t block_;
  const double* values_;
  double* residuals_;
  char id_[32];
  std::vector<double> work_ = std::vector<double>(3 * 20 + 5 * 650, 0.0);
  std::vector<double> chem_;
  int64_t mu1_ = 0, mu2_ = 0;
};

void BM_MixerBridgeOverhead(benchmark::State& state) {
  Run run(state);
  if (!run.ok) return;
  const int64_t block = run.mixer.create();
  if (block == 0) {
    state.SkipWithError("no block");
    return;
  }
  kestbench::PlacedBlock placed(block);
  kesthost::eval_calls_clear();
  if (!placed.ok() || placed.residuals() != 0 || kesthost::eval_calls().size() != 1) {
    state.SkipWithError("residual request failed");
    return;
  }
  // The arrays the bridge handed the host routine: the flowsheet's own.
  const kesthost::EvalCall seen = kesthost::eval_calls()[0];
  DirectResidual direct(block, static_cast<const double*>(seen.arrays[1]),
                        const_cast<double*>(static_cast<const double*>(seen.arrays[2])));
  kestbench::forget_host_records();
  int64_t errors = 0;
  auto bridge = [&] {
    errors += placed.residuals();
    kestbench::forget_host_records();
  };
  auto host = [&] {
    errors += direct();
    kestbench::forget_host_records();
  };
  double ratio = 0;
  for (auto _ : state) {
    const auto [tb, th] = kestscale::interleaved_medians(bridge, host);
    ratio = tb / th;
  }
  if (errors != 0) state.SkipWithError("residual request failed");
  state.counters["bridge_ratio"] = ratio;
}
BENCHMARK(BM_MixerBridgeOverhead)->Apply(sizes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The two checks every family's scaling test makes: the time per Jacobian
// non-zero of a large block against that of a small one, for creation with
// destruction and for one residual request through the block's method table.
// Ratios of two timings taken side by side, never absolute times. A ratio
// over the factor is measured again in a fresh series before it counts: a
// burst of load on a shared machine can land on one series, while a real
// growth of the cost shows in every one.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "../../bench/bench_case.h"
#include "host/kesthost_test.h"
#include "scaling_timing.h"

namespace kestscale {

// The two sizes as the report line names them, and the largest per-non-zero
// ratio allowed.
struct Sizes {
  const char* small;
  const char* large;
  double factor;
};

inline double per_nonzero_ratio(double small, int64_t small_nz, double large, int64_t large_nz) {
  return (large / static_cast<double>(large_nz)) / (small / static_cast<double>(small_nz));
}

inline void report(const char* what, const Sizes& s, double small, int64_t small_nz,
                   double large, int64_t large_nz) {
  std::printf("%s: %s %.3g s (%lld non-zeroes), %s %.3g s (%lld), per non-zero ratio %.3f "
              "(limit %.1f)\n",
              what, s.small, small, static_cast<long long>(small_nz), s.large, large,
              static_cast<long long>(large_nz),
              per_nonzero_ratio(small, small_nz, large, large_nz), s.factor);
}

// Series of interleaved timings at most, the first one included.
constexpr int kSeries = 3;

// Measures series() (which times the two sizes side by side, prints what it
// found and gives the per-non-zero ratio) until a ratio is within the
// factor, at most kSeries times, and checks the last ratio against it.
template <class Series>
void expect_ratio_within(Series series, double factor) {
  double ratio = series();
  for (int again = 1; again < kSeries && ratio > factor; ++again) {
    std::printf("over the limit; measuring again (series %d of at most %d)\n", again + 1,
                kSeries);
    ratio = series();
  }
  EXPECT_LE(ratio, factor) << "in each of " << kSeries << " series";
}

// make_small() and make_large() give a block of each size (0 on failure, the
// host's history kept). The large block must hold more than min_growth times
// the small one's non-zeroes, so that the sizes really differ as planned.
template <class Small, class Large>
void expect_create_destroy_scales(Small make_small, Large make_large, int64_t min_growth,
                                  const Sizes& s) {
  int64_t nz[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    const int64_t block = i == 0 ? make_small() : make_large();
    ASSERT_NE(block, 0) << kesthost::history_text();
    nz[i] = kestbench::nonzeros(block);
    kestbench::destroy(block);
  }
  ASSERT_GT(nz[1], min_growth * nz[0]);
  bool made = true;
  const auto cycle = [&](int64_t block) {
    made = made && block != 0;
    if (block != 0) kestbench::destroy(block);
    kestbench::forget_host_records();
  };
  auto small = [&] { cycle(make_small()); };
  auto large = [&] { cycle(make_large()); };
  expect_ratio_within(
      [&] {
        const auto [ts, tl] = interleaved_medians(small, large);
        report("create+destroy", s, ts, nz[0], tl, nz[1]);
        return per_nonzero_ratio(ts, nz[0], tl, nz[1]);
      },
      s.factor);
  EXPECT_TRUE(made);
}

template <class Small, class Large>
void expect_residuals_scale(Small make_small, Large make_large, const Sizes& s) {
  const int64_t bs = make_small();
  ASSERT_NE(bs, 0) << kesthost::history_text();
  kestbench::PlacedBlock small_block(bs);
  const int64_t bl = make_large();
  ASSERT_NE(bl, 0) << kesthost::history_text();
  kestbench::PlacedBlock large_block(bl);
  ASSERT_TRUE(small_block.ok() && large_block.ok());
  int64_t errors = 0;
  auto small = [&] {
    errors += small_block.residuals();
    kestbench::forget_host_records();
  };
  auto large = [&] {
    errors += large_block.residuals();
    kestbench::forget_host_records();
  };
  const int64_t ns = kestbench::nonzeros(bs), nl = kestbench::nonzeros(bl);
  expect_ratio_within(
      [&] {
        const auto [ts, tl] = interleaved_medians(small, large);
        report("residuals", s, ts, ns, tl, nl);
        return per_nonzero_ratio(ts, ns, tl, nl);
      },
      s.factor);
  EXPECT_EQ(errors, 0);
}

}  // namespace kestscale

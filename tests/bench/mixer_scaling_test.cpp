// How the cost of a mixer grows with its size: the time per Jacobian non-zero
// of the largest benchmark size (50 inlets x 100 components) against that of
// 10 inlets x 20 components. A ratio of two timings taken side by side, never
// an absolute time, so that it holds on a slow, loaded or instrumented build.
#include <gtest/gtest.h>

#include <cstdio>

#include "../../bench/mixer_case.h"
#include "scaling_timing.h"
#include "support/host_fixture.h"

namespace {

// The largest per-non-zero time may be this many times the reference size's.
// The non-zeroes grow 19-fold from 10 x 20 to 50 x 100, and a few steps of
// creation may grow faster than that: grouping colours the columns, each
// variable looking at the groups already given in its equations (up to the
// sum of squared row lengths, and a component balance row holds two entries
// per inlet; bit sets keep it well below that now), so the per-non-zero cost
// of creation rose 1.1- to 1.6-fold here with a walk of every row (normal
// and sanitizer builds, idle and loaded machine), about 0.9 with the bit sets
// (normal build, loaded machine); residuals stay below 1 (a fixed cost per request weighs on the
// small block). Anything that costs inlets x components squared grows
// 125-fold, 6.6 times the non-zeroes: the host's residual sizing matching
// ids that way gave 3.4 to 4.5. 2.5 keeps clear of both.
constexpr double kFactor = 2.5;
using kestscale::interleaved_medians;

class MixerScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{100};
  kestbench::MixerCase small_{10, 20}, large_{50, 100};

  // A block of the case, with its components in force; 0 on failure.
  int64_t make(kestbench::MixerCase& c) {
    if (!pseudo_.use(c.components())) return 0;
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();  // keeps the history of a failure
    return block;
  }

  static void report(const char* what, double small, int64_t small_nz, double large,
                     int64_t large_nz) {
    std::printf("%s: 10x20 %.3g s (%lld non-zeroes), 50x100 %.3g s (%lld), per non-zero "
                "ratio %.3f (limit %.1f)\n",
                what, small, static_cast<long long>(small_nz), large,
                static_cast<long long>(large_nz),
                (large / static_cast<double>(large_nz)) / (small / static_cast<double>(small_nz)),
                kFactor);
  }
};

TEST_F(MixerScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  int64_t nz[2] = {0, 0};
  kestbench::MixerCase* cases[2] = {&small_, &large_};
  for (int i = 0; i < 2; ++i) {
    const int64_t block = make(*cases[i]);
    ASSERT_NE(block, 0) << history();
    nz[i] = kestbench::nonzeros(block);
    kestbench::destroy(block);
  }
  ASSERT_GT(nz[1], 15 * nz[0]);  // the sizes really differ as much as planned
  bool made = true;
  const auto cycle = [&](kestbench::MixerCase& c) {
    const int64_t block = make(c);
    made = made && block != 0;
    kestbench::destroy(block);
    kestbench::forget_host_records();
  };
  auto small = [&] { cycle(small_); };
  auto large = [&] { cycle(large_); };
  const auto [ts, tl] = interleaved_medians(small, large);
  ASSERT_TRUE(made);
  report("create+destroy", ts, nz[0], tl, nz[1]);
  EXPECT_LE((tl / static_cast<double>(nz[1])) / (ts / static_cast<double>(nz[0])), kFactor);
}

TEST_F(MixerScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  const int64_t bs = make(small_);
  ASSERT_NE(bs, 0) << history();
  kestbench::PlacedBlock small_block(bs);
  const int64_t bl = make(large_);
  ASSERT_NE(bl, 0) << history();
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
  const auto [ts, tl] = interleaved_medians(small, large);
  ASSERT_EQ(errors, 0);
  const int64_t ns = kestbench::nonzeros(bs), nl = kestbench::nonzeros(bl);
  report("residuals", ts, ns, tl, nl);
  EXPECT_LE((tl / static_cast<double>(nl)) / (ts / static_cast<double>(ns)), kFactor);
}

}  // namespace

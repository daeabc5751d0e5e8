// How the cost of a gain block grows with its size: the time per Jacobian
// non-zero of 100 x 100 labels against that of 10 x 10, for creation from the
// file with destruction, and for a residual request. Ratios of two timings
// taken side by side, never an absolute time.
#include <gtest/gtest.h>

#include <cstdio>

#include "../../bench/lyx_case.h"
#include "scaling_timing.h"
#include "support/host_fixture.h"

namespace {

// The mixer's factor: anything quadratic in the labels (an all-pairs name
// check, a search over the labels per variable) grows some 90-fold per
// non-zero from 10 x 10 to 100 x 100 and is far beyond it.
constexpr double kFactor = 2.5;
using kestscale::interleaved_medians;

class LyxScaling : public kest::test::HostTest {
 protected:
  kestbench::LyxCase small_{10, 10}, large_{100, 100};

  int64_t make(kestbench::LyxCase& c) {
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }

  static void report(const char* what, double small, int64_t small_nz, double large,
                     int64_t large_nz) {
    std::printf("%s: 10x10 %.3g s (%lld non-zeroes), 100x100 %.3g s (%lld), per non-zero "
                "ratio %.3f (limit %.1f)\n",
                what, small, static_cast<long long>(small_nz), large,
                static_cast<long long>(large_nz),
                (large / static_cast<double>(large_nz)) / (small / static_cast<double>(small_nz)),
                kFactor);
  }
};

TEST_F(LyxScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  int64_t nz[2] = {0, 0};
  kestbench::LyxCase* cases[2] = {&small_, &large_};
  for (int i = 0; i < 2; ++i) {
    const int64_t block = make(*cases[i]);
    ASSERT_NE(block, 0) << history();
    nz[i] = kestbench::nonzeros(block);
    kestbench::destroy(block);
  }
  ASSERT_EQ(nz[0], 220);
  ASSERT_EQ(nz[1], 20200);
  bool made = true;
  const auto cycle = [&](kestbench::LyxCase& c) {
    const int64_t block = make(c);
    made = made && block != 0;
    if (block != 0) kestbench::destroy(block);
    kestbench::forget_host_records();
  };
  auto small = [&] { cycle(small_); };
  auto large = [&] { cycle(large_); };
  const auto [ts, tl] = interleaved_medians(small, large);
  ASSERT_TRUE(made);
  report("create+destroy", ts, nz[0], tl, nz[1]);
  EXPECT_LE((tl / static_cast<double>(nz[1])) / (ts / static_cast<double>(nz[0])), kFactor);
}

TEST_F(LyxScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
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

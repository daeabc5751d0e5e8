// How the cost of a relative-humidity block grows with its size: the time
// per Jacobian non-zero with 1,000 pseudo-components against that with 50
// (water besides), for a creation from the file (reader, structure, grouping,
// ports) with destruction, and for a residual request. A ratio of two timings
// taken side by side, never an absolute time.
#include <gtest/gtest.h>

#include <cstdio>

#include "../../bench/humid_case.h"
#include "scaling_timing.h"
#include "support/host_fixture.h"

namespace {

// The factor the mixer's scaling test holds its largest size to. The
// non-zeroes grow 16-fold here; a step that costs the square of the
// component count (a reader comparing every name with every other, a lookup
// by name scanning the whole table) would grow 20 times more than that.
constexpr double kFactor = 2.5;
using kestscale::interleaved_medians;

class HumidScaling : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Both sizes run under one list: the components in force stay the same.
    ASSERT_TRUE(pseudo_.use(1000, {"WATER"}));
  }
  kestbench::PseudoComponents pseudo_{1000};
  kestbench::HumidCase small_{pseudo_, 50}, large_{pseudo_, 1000};

  int64_t make(const kestbench::HumidCase& c) {
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();  // keeps the history of a failure
    return block;
  }

  static double report(const char* what, double small, int64_t small_nz, double large,
                       int64_t large_nz) {
    const double ratio =
        (large / static_cast<double>(large_nz)) / (small / static_cast<double>(small_nz));
    std::printf("%s: 50 %.3g s (%lld non-zeroes), 1000 %.3g s (%lld), per non-zero ratio %.3f "
                "(limit %.1f)\n",
                what, small, static_cast<long long>(small_nz), large,
                static_cast<long long>(large_nz), ratio, kFactor);
    return ratio;
  }
};

TEST_F(HumidScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  int64_t nz[2] = {0, 0};
  const kestbench::HumidCase* cases[2] = {&small_, &large_};
  for (int i = 0; i < 2; ++i) {
    const int64_t block = make(*cases[i]);
    ASSERT_NE(block, 0) << history();
    nz[i] = kestbench::nonzeros(block);
    kestbench::destroy(block);
  }
  ASSERT_GT(nz[1], 15 * nz[0]);  // the sizes really differ as much as planned
  bool made = true;
  const auto cycle = [&](const kestbench::HumidCase& c) {
    const int64_t block = make(c);
    made = made && block != 0;
    kestbench::destroy(block);
    kestbench::forget_host_records();
  };
  auto small = [&] { cycle(small_); };
  auto large = [&] { cycle(large_); };
  const auto [ts, tl] = interleaved_medians(small, large);
  ASSERT_TRUE(made);
  EXPECT_LE(report("create+destroy", ts, nz[0], tl, nz[1]), kFactor);
}

TEST_F(HumidScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  const int64_t bs = make(small_);
  ASSERT_NE(bs, 0) << history();
  kestbench::PlacedBlock small_block(bs);
  const int64_t bl = make(large_);
  ASSERT_NE(bl, 0) << history();
  kestbench::PlacedBlock large_block(bl);
  ASSERT_TRUE(small_block.ok() && large_block.ok());
  kesthost::eval_calls_clear();
  ASSERT_EQ(small_block.residuals(), 0) << history();
  ASSERT_EQ(large_block.residuals(), 0) << history();
  ASSERT_EQ(kesthost::eval_calls().size(), 2u);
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
  EXPECT_LE(report("residuals", ts, kestbench::nonzeros(bs), tl, kestbench::nonzeros(bl)),
            kFactor);
}

}  // namespace

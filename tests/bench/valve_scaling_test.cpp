// How the cost of a control valve grows with its size: the time per Jacobian
// non-zero of a vapour-liquid valve with a recovery table (two flash
// sections) of 200 pseudo-components against one of 20. A ratio of two
// timings taken side by side, never an absolute time, so that it holds on a
// slow, loaded or instrumented build.
#include <gtest/gtest.h>

#include <cstdio>

#include "../../bench/valve_case.h"
#include "scaling_timing.h"
#include "support/host_fixture.h"

namespace {

// The non-zeroes grow about tenfold from 20 to 200 components (every part of
// the valve is linear in them); anything that costs components squared grows
// a hundredfold. 2.5 keeps clear of both, as for the mixer.
constexpr double kFactor = 2.5;
using kestscale::interleaved_medians;

class ValveScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{200};
  kestbench::ValveCase small_{20, pseudo_.names()}, large_{200, pseudo_.names()};

  int64_t make(kestbench::ValveCase& c) {
    if (!pseudo_.use(c.components())) return 0;
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }

  static void report(const char* what, double small, int64_t small_nz, double large,
                     int64_t large_nz) {
    std::printf("%s: 20 %.3g s (%lld non-zeroes), 200 %.3g s (%lld), per non-zero "
                "ratio %.3f (limit %.1f)\n",
                what, small, static_cast<long long>(small_nz), large,
                static_cast<long long>(large_nz),
                (large / static_cast<double>(large_nz)) / (small / static_cast<double>(small_nz)),
                kFactor);
  }
};

TEST_F(ValveScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  int64_t nz[2] = {0, 0};
  kestbench::ValveCase* cases[2] = {&small_, &large_};
  for (int i = 0; i < 2; ++i) {
    const int64_t block = make(*cases[i]);
    ASSERT_NE(block, 0) << history();
    nz[i] = kestbench::nonzeros(block);
    kestbench::destroy(block);
  }
  ASSERT_GT(nz[1], 8 * nz[0]);  // the sizes really differ as much as planned
  bool made = true;
  const auto cycle = [&](kestbench::ValveCase& c) {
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

TEST_F(ValveScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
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

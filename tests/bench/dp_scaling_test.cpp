// How the cost of a tray pressure-drop block grows with its components: the
// time per Jacobian non-zero at 200 components against that at 20. A ratio
// of two timings taken side by side, never an absolute time, so that it holds
// on a slow, loaded or instrumented build.
#include <gtest/gtest.h>

#include <cstdio>

#include "../../bench/dp_case.h"
#include "host/tavsolv.h"
#include "scaling_timing.h"
#include "support/host_fixture.h"

namespace {

// The non-zeroes grow about 4.9-fold from 20 to 200 components (8 per
// component over a fixed 154). Reading the file, looking up and naming the
// components and grouping grow with them; a fixed cost per creation and per
// request (the file opened, the record made, the request's set-up) weighs on
// the small block, so the per-non-zero ratio stays below 1 when nothing grows
// faster than the structure. Anything that compares every component with
// every other (a repeat check done pairwise over a long list, a name lookup
// by scanning) grows 100-fold, 20 times the non-zeroes. 2.5 keeps clear of
// both.
constexpr double kFactor = 2.5;
using kestscale::interleaved_medians;

class TrayScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{200};
  kestbench::TrayCase small_{20}, large_{200};

  int64_t make(kestbench::TrayCase& c) {
    if (!pseudo_.use(c.components())) return 0;
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }

  static void report(const char* what, double small, int64_t small_nz, double large,
                     int64_t large_nz) {
    std::printf("%s: 20 %.3g s (%lld non-zeroes), 200 %.3g s (%lld), per non-zero ratio %.3f "
                "(limit %.1f)\n",
                what, small, static_cast<long long>(small_nz), large,
                static_cast<long long>(large_nz),
                (large / static_cast<double>(large_nz)) / (small / static_cast<double>(small_nz)),
                kFactor);
  }
};

TEST_F(TrayScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  int64_t nz[2] = {0, 0};
  kestbench::TrayCase* cases[2] = {&small_, &large_};
  for (int i = 0; i < 2; ++i) {
    const int64_t block = make(*cases[i]);
    ASSERT_NE(block, 0) << history();
    nz[i] = kestbench::nonzeros(block);
    kestbench::destroy(block);
  }
  ASSERT_GT(nz[1], 4 * nz[0]);
  bool made = true;
  const auto cycle = [&](kestbench::TrayCase& c) {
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

TEST_F(TrayScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  const int64_t bs = make(small_);
  ASSERT_NE(bs, 0) << history() << kesthost::unit_text(SARQ_INT("err", 3));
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

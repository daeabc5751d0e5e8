// How the cost of naming a plug-flow kinetic reactor block grows with its
// size: the time per named variable and equation at 24 segments x 8
// intervals x 50 components against that at 6 x 4 x 10. A ratio of two
// timings taken side by side, never an absolute time.
#include <gtest/gtest.h>

#include <cstdio>

#include "../../bench/bench_case.h"
#include "models/reactor/rxr_library.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"
#include "support/rxr_names_case.h"
#include "support/scratch_block.h"

namespace {

// The mixer's factor: a name search per point or a copy of the whole name
// array per point would grow far beyond it.
constexpr double kFactor = 2.5;

class RxrNamesScaling : public kest::test::HostTest {};

TEST_F(RxrNamesScaling, TimePerNamedItemStaysWithinTheFactor) {
  kest::rxr::lib::set_path(KEST_RXR_LIBRARY_PATH);
  kestbench::PseudoComponents pseudo(50);
  std::vector<std::string> ten(pseudo.names().begin(), pseudo.names().begin() + 10);
  kesttest::rxr::PlugFlowCase small, large;
  std::string why;
  ASSERT_TRUE(small.prepare(6, 4, ten, &why)) << why;
  ASSERT_TRUE(large.prepare(24, 8, pseudo.names(), &why)) << why;
  kesttest::ScratchBlock bs(small.naming.nvar(), small.naming.neq(), small.naming.nnz());
  kesttest::ScratchBlock bl(large.naming.nvar(), large.naming.neq(), large.naming.nnz());
  auto a = [&] { small.naming.name(bs.index()); };
  auto b = [&] { large.naming.name(bl.index()); };
  const double ns = static_cast<double>(small.naming.nvar() + small.naming.neq());
  const double nl = static_cast<double>(large.naming.nvar() + large.naming.neq());
  kestscale::expect_ratio_within(
      [&] {
        const auto [ts, tl] = kestscale::interleaved_medians(a, b);
        const double ratio = (tl / nl) / (ts / ns);
        std::printf("naming: small %.3g s for %.0f items, large %.3g s for %.0f, per item ratio "
                    "%.3f (limit %.1f)\n",
                    ts, ns, tl, nl, ratio, kFactor);
        return ratio;
      },
      kFactor);
  EXPECT_EQ(kesthost::pause_calls(), 0);
}

}  // namespace

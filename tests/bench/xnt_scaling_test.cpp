// How the cost of an extent-of-reaction block grows with its size: the time
// per Jacobian non-zero of 100 components x 50 reactions against that of
// 20 x 10. A ratio of two timings taken side by side, never an absolute time.
#include <gtest/gtest.h>

#include "../../bench/bench_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"
#include "support/xnt_args.h"

namespace {

// The non-zeroes grow about 5-fold from 20 x 10 to 100 x 50 (component
// balances with the components, reactions and usage lists with the
// reactions); anything costing components x reactions grows 25-fold, five
// times the non-zeroes. 2.5 keeps clear of both, as for the mixer.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"20x10", "100x50", kFactor};

class XntScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{100};
  kesttest::XntArgs small_ = kesttest::xnt_chain(20, 10), large_ = kesttest::xnt_chain(100, 50);

  int64_t make(kesttest::XntArgs& a, int64_t n) {
    if (!pseudo_.use(n)) return 0;
    const int64_t block = a.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(XntScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_, 20); },
                                          [&] { return make(large_, 100); }, 4, kSizes);
}

TEST_F(XntScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_, 20); },
                                    [&] { return make(large_, 100); }, kSizes);
}

}  // namespace

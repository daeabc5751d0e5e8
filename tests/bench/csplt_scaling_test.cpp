// How the cost of a component splitter grows with its size: the time per
// Jacobian non-zero of 20 outlets x 100 components against that of 4 outlets
// x 20 components, for creation with destruction and for one residual
// request. A ratio of two timings taken side by side, never an absolute time.
#include <gtest/gtest.h>

#include "../../bench/csplt_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The non-zeroes grow about 25-fold from 4 x 20 to 20 x 100. Matching each
// outlet's components to the feed's by a scan of the feed list, or a split
// summation looking through every outlet's list, would cost outlets x
// components squared, 125-fold, five times the non-zeroes; grouping and the
// ports grow a little faster than the structure. 2.5 keeps clear of both.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"4x20", "20x100", kFactor};

class CspltScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{100};
  kestbench::CspltCase small_{4, 20}, large_{20, 100};

  int64_t make(const kestbench::CspltCase& c) {
    if (!pseudo_.use(c.components())) return 0;
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(CspltScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 15, kSizes);
}

TEST_F(CspltScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

}  // namespace

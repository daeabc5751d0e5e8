// How the cost of a centrifugal compressor grows with its size: the time per
// Jacobian non-zero of 9 chained stages of 50 pseudo-components and 10
// intervals against 3 stages of 10 and 3. A ratio of two timings taken side
// by side, never an absolute time, so that it holds on a slow, loaded or
// instrumented build.
#include <gtest/gtest.h>

#include "../../bench/ccomp_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// Every part of a stage grows with its components times its intervals at
// most, and the stages add up; anything quadratic in the block's size would
// grow its cost per non-zero about as much as the non-zeroes themselves
// (some twentyfold). 2.5 keeps clear of both, as for the mixer.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"3 x 10 x 3", "9 x 50 x 10", kFactor};

class CcompScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{50};
  kestbench::CcompCase small_{3, 10, 3, pseudo_.names()}, large_{9, 50, 10, pseudo_.names()};

  int64_t make(kestbench::CcompCase& c) {
    if (!pseudo_.use(c.components())) return 0;
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(CcompScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 8, kSizes);
}

TEST_F(CcompScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

}  // namespace

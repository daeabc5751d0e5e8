// How the cost of a mixer grows with its size: the time per Jacobian non-zero
// of the largest benchmark size (50 inlets x 100 components) against that of
// 10 inlets x 20 components. A ratio of two timings taken side by side, never
// an absolute time, so that it holds on a slow, loaded or instrumented build.
#include <gtest/gtest.h>

#include "../../bench/mixer_case.h"
#include "scaling_checks.h"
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
constexpr kestscale::Sizes kSizes{"10x20", "50x100", kFactor};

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
};

TEST_F(MixerScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 15, kSizes);
}

TEST_F(MixerScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

}  // namespace

// How the cost of an open pump grows with its size: the time per Jacobian
// non-zero of the largest benchmark size (a mixer of 20 feeds x 100
// components, vapour-liquid outlet flash) against that of 5 feeds x 20
// components. A ratio of two timings taken side by side, never an absolute
// time, so that it holds on a slow, loaded or instrumented build.
#include <gtest/gtest.h>

#include "../../bench/pump_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The non-zeroes grow about 8-fold from 5 x 20 to 20 x 100 (the mixer's
// balances 17-fold, the outlet flash 5-fold); grouping's colouring cost (the
// sum of squared row lengths, a component balance of the inlet mixer holding
// two entries per feed) legitimately grows a little faster. Anything that
// costs feeds x components squared grows 100-fold, twelve times the
// non-zeroes. 2.5 keeps clear of both, as for the mixer.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"5x20", "20x100", kFactor};

class PumpScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{100};
  kestbench::PumpCase small_{5, 20}, large_{20, 100};

  int64_t make(kestbench::PumpCase& c) {
    if (!pseudo_.use(c.components())) return 0;
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(PumpScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 6, kSizes);
}

TEST_F(PumpScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

}  // namespace

// How the cost of a turbine grows with its size: the time per Jacobian
// non-zero of a turbine with a vapour-liquid exhaust (two flash
// sections) of 200 pseudo-components against one of 20. A ratio of two
// timings taken side by side, never an absolute time, so that it holds on a
// slow, loaded or instrumented build.
#include <gtest/gtest.h>

#include "../../bench/turbine_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The non-zeroes grow about tenfold from 20 to 200 components (every part of
// the turbine is linear in them); anything that costs components squared grows
// a hundredfold. 2.5 keeps clear of both, as for the mixer.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"20", "200", kFactor};

class TurbineScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{200};
  kestbench::TurbineCase small_{20, pseudo_.names()}, large_{200, pseudo_.names()};

  int64_t make(kestbench::TurbineCase& c) {
    if (!pseudo_.use(c.components())) return 0;
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(TurbineScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 8, kSizes);
}

TEST_F(TurbineScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

}  // namespace

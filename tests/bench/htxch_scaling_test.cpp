// How the cost of a two-stream heat exchanger grows with its size: the time
// per Jacobian non-zero of the largest benchmark size (100 components, 20
// zone points per side, a flash at each interior point) against that of 20
// components and 5 points. A ratio of two timings taken side by side, never
// an absolute time, so that it holds on a slow, loaded or instrumented build.
#include <gtest/gtest.h>

#include "../../bench/htxch_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The non-zeroes grow about 20-fold (components 5-fold, interior flashes
// 6-fold); anything that costs components squared or points squared per
// point grows well beyond. 2.5 keeps clear of both, as for the mixer.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"20x5", "100x20", kFactor};

class HtxchScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{100};
  kestbench::HtxchCase small_{20, 5}, large_{100, 20};

  int64_t make(kestbench::HtxchCase& c) {
    if (!pseudo_.use(c.components())) return 0;
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(HtxchScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 6, kSizes);
}

TEST_F(HtxchScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

}  // namespace

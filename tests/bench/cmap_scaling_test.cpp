// How the cost of a component mapper grows with its size: the time per
// Jacobian non-zero of 200 inlet components lumped 4 to 1 against that of 40,
// every CALC section on, for creation with destruction and for one residual
// request. A ratio of two timings taken side by side, never an absolute time.
#include <gtest/gtest.h>

#include "../../bench/cmap_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The non-zeroes grow about 5-fold. Finding each pair's outlet among an
// inlet's slots, or the stated pairs, by a scan of the pair list would cost
// pairs squared, 25-fold, five times the non-zeroes. 2.5 keeps clear of it.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"40", "200", kFactor};

class CmapScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{200};
  kestbench::CmapCase small_{40, 4}, large_{200, 4};

  int64_t make(const kestbench::CmapCase& c) {
    if (!pseudo_.use(c.components())) return 0;
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(CmapScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 4, kSizes);
}

TEST_F(CmapScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

}  // namespace

// How the cost of an equilibrium-reactor block grows with its size: the time
// per Jacobian non-zero of 10 inlets x 60 components x 30 reactions against
// that of 2 x 12 x 6 (the benchmark goes on to 20 x 100 x 50). A ratio of two timings taken side by side, never an
// absolute time.
#include <gtest/gtest.h>

#include "../../bench/bench_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"
#include "support/requil_args.h"

namespace {

// Every reaction has a coefficient on every component, so the equilibrium
// and net-generation rows hold components x reactions non-zeroes: the
// structure itself grows about 20-fold, and only something costing more than
// the structure (a scan per non-zero, a quadratic layout) would show. 2.5 as
// for the mixer.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"2x12x6", "10x60x30", kFactor};

class RequilScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{100};
  kesttest::RequilArgs small_ = kesttest::requil_case(12, 6, 2),
                       large_ = kesttest::requil_case(60, 30, 10);

  int64_t make(kesttest::RequilArgs& a, int64_t n) {
    if (!pseudo_.use(n)) return 0;
    const int64_t block = a.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(RequilScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_, 12); },
                                          [&] { return make(large_, 60); }, 10, kSizes);
}

TEST_F(RequilScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_, 12); },
                                    [&] { return make(large_, 60); }, kSizes);
}

}  // namespace

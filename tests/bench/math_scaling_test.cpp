// How the cost of a calculator grows with its size: the time per Jacobian
// non-zero of 500 operations against that of 50, for creation from the file
// with destruction, and for a residual request. Ratios of two timings taken
// side by side, never an absolute time.
#include <gtest/gtest.h>

#include "../../bench/math_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The mixer's factor: anything quadratic in the operations (a search over the
// operations per operand, a position found by summing the counts before it)
// grows some tenfold per non-zero from 50 to 500 operations.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"50 operations", "500 operations", kFactor};

class MathScaling : public kest::test::HostTest {
 protected:
  kestbench::MathCase small_{50}, large_{500};

  int64_t make(kestbench::MathCase& c) {
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(MathScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  for (auto [c, n] : {std::pair{&small_, 50}, std::pair{&large_, 500}}) {
    const int64_t block = make(*c);
    ASSERT_NE(block, 0) << history();
    ASSERT_EQ(kestbench::nonzeros(block), kestbench::MathCase::nonzeros_of(n));
    kestbench::destroy(block);
  }
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 5, kSizes);
}

TEST_F(MathScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

}  // namespace

// How the cost of a measurement block grows with its size: the time per
// Jacobian non-zero of 500 measurements (two sources, tagnames, weighted
// errors) against that of 50, for creation from the file with destruction,
// and for a residual request. Ratios of two timings taken side by side, never
// an absolute time.
#include <gtest/gtest.h>

#include "../../bench/meas_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The mixer's factor: anything quadratic in the measurements (a search over
// the statements or the names per measurement) grows some tenfold per
// non-zero from 50 to 500 and is far beyond it.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"50", "500", kFactor};

class MeasScaling : public kest::test::HostTest {
 protected:
  kestbench::MeasCase small_{50}, large_{500};

  int64_t make(kestbench::MeasCase& c) {
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(MeasScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  // Ten non-zeroes a measurement: two plant values, the calculated value,
  // the bias and the multiplier; two plant values, the calculated value, the
  // weight and the error.
  for (auto [c, expected] : {std::pair{&small_, 500}, std::pair{&large_, 5000}}) {
    const int64_t block = make(*c);
    ASSERT_NE(block, 0) << history();
    ASSERT_EQ(kestbench::nonzeros(block), expected);
    kestbench::destroy(block);
  }
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 1, kSizes);
}

TEST_F(MeasScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

}  // namespace

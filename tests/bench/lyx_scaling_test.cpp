// How the cost of a gain block grows with its size: the time per Jacobian
// non-zero of 100 x 100 labels against that of 10 x 10, for creation from the
// file with destruction, and for a residual request. Ratios of two timings
// taken side by side, never an absolute time.
#include <gtest/gtest.h>

#include "../../bench/lyx_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The mixer's factor: anything quadratic in the labels (an all-pairs name
// check, a search over the labels per variable) grows some 90-fold per
// non-zero from 10 x 10 to 100 x 100 and is far beyond it.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"10x10", "100x100", kFactor};

class LyxScaling : public kest::test::HostTest {
 protected:
  kestbench::LyxCase small_{10, 10}, large_{100, 100};

  int64_t make(kestbench::LyxCase& c) {
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(LyxScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  // The sizes are exactly as planned.
  for (auto [c, expected] : {std::pair{&small_, 220}, std::pair{&large_, 20200}}) {
    const int64_t block = make(*c);
    ASSERT_NE(block, 0) << history();
    ASSERT_EQ(kestbench::nonzeros(block), expected);
    kestbench::destroy(block);
  }
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 1, kSizes);
}

TEST_F(LyxScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

}  // namespace

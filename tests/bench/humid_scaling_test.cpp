// How the cost of a relative-humidity block grows with its size: the time
// per Jacobian non-zero with 1,000 pseudo-components against that with 50
// (water besides), for a creation from the file (reader, structure, grouping,
// ports) with destruction, and for a residual request. A ratio of two timings
// taken side by side, never an absolute time.
#include <gtest/gtest.h>

#include "../../bench/humid_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The factor the mixer's scaling test holds its largest size to. The
// non-zeroes grow 16-fold here; a step that costs the square of the
// component count (a reader comparing every name with every other, a lookup
// by name scanning the whole table) would grow 20 times more than that.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"50", "1000", kFactor};

class HumidScaling : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Both sizes run under one list: the components in force stay the same.
    ASSERT_TRUE(pseudo_.use(1000, {"WATER"}));
  }
  kestbench::PseudoComponents pseudo_{1000};
  kestbench::HumidCase small_{pseudo_, 50}, large_{pseudo_, 1000};

  int64_t make(const kestbench::HumidCase& c) {
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();  // keeps the history of a failure
    return block;
  }
};

TEST_F(HumidScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 15, kSizes);
}

TEST_F(HumidScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  {
    const int64_t bs = make(small_);
    ASSERT_NE(bs, 0) << history();
    kestbench::PlacedBlock small_block(bs);
    const int64_t bl = make(large_);
    ASSERT_NE(bl, 0) << history();
    kestbench::PlacedBlock large_block(bl);
    ASSERT_TRUE(small_block.ok() && large_block.ok());
    kesthost::eval_calls_clear();
    ASSERT_EQ(small_block.residuals(), 0) << history();
    ASSERT_EQ(large_block.residuals(), 0) << history();
    ASSERT_EQ(kesthost::eval_calls().size(), 2u);
  }
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

}  // namespace

// How the cost of a staged column grows with its size: the time per Jacobian
// non-zero of a 200-stage column with 20 components against that of a
// 20-stage one with 5, for a creation by host code with destruction and for a
// residual request. A ratio of two timings taken side by side, never an
// absolute time.
#include <gtest/gtest.h>

#include "../../bench/bench_case.h"
#include "../../bench/column_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The factor the mixer's scaling test holds its largest size to. The
// non-zeroes grow about 30-fold here; a step costing the square of the
// stage count (a list walked once per stage) would grow 10 times more.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"20 x 5", "200 x 20", kFactor};

class ColumnScaling : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(pseudo_.use(20));
  }
  kestbench::PseudoComponents pseudo_{20};
  kestbench::ColumnCase small_{20, 5}, large_{200, 20};

  static int64_t make_extractor(const kestbench::ExtractorCase& c) {
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
  static int64_t make(const kestbench::ColumnCase& c) {
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(ColumnScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 15, kSizes);
}

TEST_F(ColumnScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

// The extractor's check, the host's completion and sizing, and the creation
// they prepare: 200 trays against 20, a temperature on every tray (the
// profile walks its given temperatures once per tray, a cost that grows with
// the square of the trays, small beside the creation at these sizes).
TEST_F(ColumnScaling, ExtractorCheckAndCreatePerNonzeroStaysWithinTheFactor) {
  const kestbench::ExtractorCase small(20), large(200);
  kestscale::expect_create_destroy_scales([&] { return make_extractor(small); },
                                          [&] { return make_extractor(large); }, 8,
                                          kestscale::Sizes{"20 trays", "200 trays", kFactor});
}

}  // namespace

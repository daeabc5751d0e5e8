// How the cost of a flange grows with its size: the time per Jacobian
// non-zero with 200 pseudo-components against that with 20, for a NUVAREL
// inlet of form FLOW with a vapour-liquid flash and one of form FRACTION,
// for a creation from the file (reader, structure, grouping, ports) with
// destruction, and for a residual request. A ratio of two timings taken side
// by side, never an absolute time.
#include <gtest/gtest.h>

#include "../../bench/flange_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The factor the mixer's scaling test holds its largest size to: a step
// costing the square of the component count would grow ten times more.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"20", "200", kFactor};
using Kind = kestbench::FlangeCase::Kind;

class FlangeScaling : public kest::test::HostTest, public ::testing::WithParamInterface<Kind> {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(pseudo_.use(200));
  }
  kestbench::PseudoComponents pseudo_{200};
  kestbench::FlangeCase small_{pseudo_, 20, GetParam()}, large_{pseudo_, 200, GetParam()};

  int64_t make(const kestbench::FlangeCase& c) {
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_P(FlangeScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 8, kSizes);
}

TEST_P(FlangeScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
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

INSTANTIATE_TEST_SUITE_P(Forms, FlangeScaling, ::testing::Values(Kind::FlowFlash, Kind::Fraction),
                         [](const auto& info) {
                           return info.param == Kind::FlowFlash ? "FlowFlash" : "Fraction";
                         });

}  // namespace

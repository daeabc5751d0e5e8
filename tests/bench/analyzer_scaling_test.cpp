// How the cost of an analyzer made by host code grows with its size: the time
// per Jacobian non-zero with 400 pseudo-components against that with 20, for
// a creation (sizing, record, structure, grouping, ports) with destruction,
// and for a residual request. A ratio of two timings taken side by side,
// never an absolute time.
#include <gtest/gtest.h>

#include "../../bench/anlzr_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The factor the mixer's scaling test holds its largest size to. The
// non-zeroes grow about twenty-fold here; a step that costs the square of the
// component count would grow twenty times more than that.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"20", "400", kFactor};
const std::vector<std::string> kAir = {"NITROGEN", "OXYGEN", "ARGON"};

class AnalyzerScaling : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The small block's file names the first 20 of the same list; the Reid
    // vapour pressure needs the air components in the simulation.
    ASSERT_TRUE(pseudo_.use(400, kAir));
    ASSERT_TRUE(small_.load()) << kesthost::history_text() << kesthost::config_err_text();
    ASSERT_TRUE(large_.load()) << kesthost::history_text() << kesthost::config_err_text();
  }
  void TearDown() override {
    small_.unload();
    large_.unload();
    HostTest::TearDown();
  }
  kestbench::PseudoComponents pseudo_{400};
  kestbench::AnalyzerCase small_{pseudo_, 20}, large_{pseudo_, 400};

  int64_t make(const kestbench::AnalyzerCase& c) {
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();  // keeps the history of a failure
    return block;
  }
};

TEST_F(AnalyzerScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 10, kSizes);
}

TEST_F(AnalyzerScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

}  // namespace

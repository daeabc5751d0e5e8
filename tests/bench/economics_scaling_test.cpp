// How the cost of a stream-price block grows with its size: the time per
// Jacobian non-zero of 1,000 streams (mass and standard-volume bases, 5
// components each) against that of 100; and of a utility's residual request,
// 999 consumers against 99. Ratios of two timings taken side by side, never
// absolute times.
#include <gtest/gtest.h>

#include "host/kesthost_test.h"
#include "scaling_checks.h"
#include "support/economics_args.h"
#include "support/host_fixture.h"

namespace {

// Everything of a stream price grows with the streams: structure, names and
// the host's evaluation. Anything quadratic in the streams grows ten times
// faster than the non-zeroes; 2.5 keeps clear of that, as for the mixer.
constexpr kestscale::Sizes kSizes{"100 streams", "1000 streams", 2.5};

class StreamPriceScaling : public kest::test::HostTest {
 protected:
  void TearDown() override {
    kesthost::hier_names_clear();
    HostTest::TearDown();
  }
  kesttest::StreamPriceArgs small_ = kesttest::priced_streams(100, 5);
  kesttest::StreamPriceArgs large_ = kesttest::priced_streams(1000, 5);
  static int64_t make(const kesttest::StreamPriceArgs& a) {
    const int64_t block = a.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(StreamPriceScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 6, kSizes);
}

TEST_F(StreamPriceScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

// A utility's residual request grows with its consumers (structure, the
// host's evaluation, the emission factors per component). Its creation is
// not checked: the host's grouping of its three totals, each over every
// consumer, grows with the square of the consumers, as for the mixer.
constexpr kestscale::Sizes kUtilitySizes{"99 consumers", "999 consumers", 2.5};

class UtilityScaling : public kest::test::HostTest {
 protected:
  void TearDown() override {
    kesthost::utility_clear();
    HostTest::TearDown();
  }
  static int64_t make(const kesttest::UtilityArgs& a) {
    a.publish();
    const int64_t block = a.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(UtilityScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kesttest::UtilityArgs small = kesttest::utility_consumers(99);
  kesttest::UtilityArgs large = kesttest::utility_consumers(999);
  large.id1 = small.id1 + 1;
  kestscale::expect_residuals_scale([&] { return make(small); }, [&] { return make(large); },
                                    kUtilitySizes);
}

}  // namespace

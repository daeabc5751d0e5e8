// How the cost of a stream block grows with its size: the time per Jacobian
// non-zero of 200 components against that of 20, in a volume-fraction
// composition (each component equation holds every component, so the
// non-zeroes grow with the square of the components). A ratio of two timings
// taken side by side, never an absolute time.
#include <gtest/gtest.h>

#include "../../bench/stream_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The largest per-non-zero time may be this many times the reference
// size's: a step that costs components cubed (a sizing matching every
// component against every list) grows tenfold per non-zero here.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"20", "200", kFactor};

class StreamScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{200};
  kestbench::StreamCase small_{20, true}, large_{200, true};

  int64_t make(kestbench::StreamCase& c) {
    if (!pseudo_.use(c.components())) return 0;
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(StreamScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 30, kSizes);
}

TEST_F(StreamScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

}  // namespace

// How the cost of a multi-stream heat exchanger grows with its size: the
// time per Jacobian non-zero of the benchmark's large block (10 streams, 4
// heat streams, 50 intervals over 20 components) against that of 3
// streams, 1 heat stream and 10 intervals. A ratio of two timings taken side
// by side, never an absolute time.
#include <gtest/gtest.h>

#include "../../bench/mheatx_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The non-zeroes grow more than 15-fold (streams, heat streams and the
// interpolation over every point); a cost that grows with the square of the
// points or the streams per non-zero grows well beyond 2.5.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"3x1x10", "10x4x50", kFactor};

class MheatxScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{20};
  kestbench::MheatxCase small_{3, 1, 10, 20}, large_{10, 4, 50, 20};

  int64_t make(kestbench::MheatxCase& c) {
    if (!pseudo_.use(c.components())) return 0;
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(MheatxScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 6, kSizes);
}

TEST_F(MheatxScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

}  // namespace

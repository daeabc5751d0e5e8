// How the cost of splitters and duplicators grows with their size: the time
// per Jacobian non-zero of 40 outlets x 100 components against that of 10
// outlets x 50 components, taken side by side.
#include <gtest/gtest.h>

#include "../../bench/split_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The non-zeroes grow 8-fold; the structure is linear in outlets x
// components, apart from the mole balance (one entry per outlet). A cost of
// outlets squared or components squared grows four or two times faster than
// the non-zeroes; 2.5 keeps clear of the first and of timing noise.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"10x50", "40x100", kFactor};

class SplitScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{100};

  int64_t make(kestbench::SplitCase& c) {
    if (!pseudo_.use(c.components())) return 0;
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(SplitScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  for (bool duplicator : {false, true}) {
    SCOPED_TRACE(duplicator ? "duplicator" : "splitter");
    kestbench::SplitCase small(10, 50, duplicator), large(40, 100, duplicator);
    kestscale::expect_create_destroy_scales([&] { return make(small); },
                                            [&] { return make(large); }, 6, kSizes);
  }
}

TEST_F(SplitScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  for (bool duplicator : {false, true}) {
    SCOPED_TRACE(duplicator ? "duplicator" : "splitter");
    kestbench::SplitCase small(10, 50, duplicator), large(40, 100, duplicator);
    kestscale::expect_residuals_scale([&] { return make(small); }, [&] { return make(large); },
                                      kSizes);
  }
}

}  // namespace

// How the cost of the pressure-drop blocks (trays; dumped and structured
// packing) grows with their components: the time per Jacobian non-zero at 200
// components against that at 20. A ratio
// of two timings taken side by side, never an absolute time, so that it holds
// on a slow, loaded or instrumented build.
#include <gtest/gtest.h>

#include "../../bench/dp_case.h"
#include "host/tavsolv.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The non-zeroes grow about 4.9-fold from 20 to 200 components (8 per
// component over a fixed 154). Reading the file, looking up and naming the
// components and grouping grow with them; a fixed cost per creation and per
// request (the file opened, the record made, the request's set-up) weighs on
// the small block, so the per-non-zero ratio stays below 1 when nothing grows
// faster than the structure. Anything that compares every component with
// every other (a repeat check done pairwise over a long list, a name lookup
// by scanning) grows 100-fold, 20 times the non-zeroes. 2.5 keeps clear of
// both.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"20", "200", kFactor};

class TrayScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{200};
  kestbench::TrayCase small_{20}, large_{200};

  int64_t make(kestbench::TrayCase& c) {
    if (!pseudo_.use(c.components())) return 0;
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(TrayScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make(small_); },
                                          [&] { return make(large_); }, 4, kSizes);
}

TEST_F(TrayScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make(small_); }, [&] { return make(large_); },
                                    kSizes);
}

// The packed block's non-zeroes grow about 7.3-fold from 20 to 200
// components (8 per component over a fixed 69): the same reasoning, the same
// factor.
class PackedScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{200};

  int64_t make(kestbench::PackedCase& c) {
    if (!pseudo_.use(c.components())) return 0;
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

TEST_F(PackedScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  for (const bool structured : {false, true}) {
    SCOPED_TRACE(structured ? "structured" : "dumped");
    kestbench::PackedCase small(20, pseudo_.names(), structured),
        large(200, pseudo_.names(), structured);
    kestscale::expect_create_destroy_scales([&] { return make(small); },
                                            [&] { return make(large); }, 4, kSizes);
  }
}

TEST_F(PackedScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  for (const bool structured : {false, true}) {
    SCOPED_TRACE(structured ? "structured" : "dumped");
    kestbench::PackedCase small(20, pseudo_.names(), structured),
        large(200, pseudo_.names(), structured);
    kestscale::expect_residuals_scale([&] { return make(small); }, [&] { return make(large); },
                                      kSizes);
  }
}

}  // namespace

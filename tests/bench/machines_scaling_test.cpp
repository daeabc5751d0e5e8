// How the cost of a control valve and of a turbine grows with their size:
// the time per Jacobian non-zero of a vapour-liquid valve with a recovery
// table and of a turbine with a vapour-liquid exhaust (two flash sections
// each), and of a curve-based compressor on its interval path (a flash per
// interval), of 200 pseudo-components against one of 20. A ratio of two timings
// taken side by side, never an absolute time, so that it holds on a slow,
// loaded or instrumented build.
#include <gtest/gtest.h>

#include "../../bench/compr_case.h"
#include "../../bench/turbine_case.h"
#include "../../bench/valve_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// The non-zeroes grow about tenfold from 20 to 200 components (every part of
// either block is linear in them); anything that costs components squared
// grows a hundredfold. 2.5 keeps clear of both, as for the mixer.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"20", "200", kFactor};

template <class Case>
class MachineScaling : public kest::test::HostTest {
 protected:
  kestbench::PseudoComponents pseudo_{200};
  Case small_{20, pseudo_.names()}, large_{200, pseudo_.names()};

  int64_t make(Case& c) {
    if (!pseudo_.use(c.components())) return 0;
    const int64_t block = c.create();
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
};

using Machines =
    ::testing::Types<kestbench::ValveCase, kestbench::TurbineCase, kestbench::ComprCase>;
TYPED_TEST_SUITE(MachineScaling, Machines);

TYPED_TEST(MachineScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return this->make(this->small_); },
                                          [&] { return this->make(this->large_); }, 8, kSizes);
}

TYPED_TEST(MachineScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return this->make(this->small_); },
                                    [&] { return this->make(this->large_); }, kSizes);
}

}  // namespace

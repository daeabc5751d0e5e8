// How the cost of a kinetic reactor block grows with its size: the time per
// Jacobian non-zero of a plug-flow tube of 24 segments x 8 intervals x 50
// components against that of 16 x 4 x 10, for creation with destruction and
// for one residual request. Ratios of two timings taken side by side, never
// absolute times.
#include <gtest/gtest.h>

#include "../../bench/bench_case.h"
#include "models/reactor/rxr_library.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"
#include "support/rxr_block.h"
#include "support/rxr_names_case.h"
#include "support/temp_tree.h"

namespace {

// The mixer's factor: a copy of the configuration per non-zero, a sizing
// loop that grows by single steps or a search per listed non-zero would go
// far beyond it.
constexpr double kFactor = 2.5;
constexpr kestscale::Sizes kSizes{"16x4x10", "24x8x50", kFactor};

class RxrScaling : public kest::test::HostTest {
 protected:
  void SetUp() override {
    kest::test::HostTest::SetUp();
    kest::rxr::lib::set_path(KEST_RXR_LIBRARY_PATH);
    std::vector<std::string> ten(pseudo_.names().begin(), pseudo_.names().begin() + 10);
    tree_.write("S.CFG", kesttest::rxr::plug_flow_config(16, 4, ten));
    tree_.write("L.CFG", kesttest::rxr::plug_flow_config(24, 8, pseudo_.names()));
  }
  int64_t make(const char* name) {
    const int64_t block = kesttest::rxr::create_block(tree_.dir() + name);
    if (block != 0) kestbench::forget_host_records();
    return block;
  }

  kestbench::PseudoComponents pseudo_{50};
  kesttest::TempTree tree_;
};

TEST_F(RxrScaling, CreateAndDestroyPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_create_destroy_scales([&] { return make("S"); }, [&] { return make("L"); },
                                          8, kSizes);
}

TEST_F(RxrScaling, ResidualRequestPerNonzeroStaysWithinTheFactor) {
  kestscale::expect_residuals_scale([&] { return make("S"); }, [&] { return make("L"); }, kSizes);
}

}  // namespace

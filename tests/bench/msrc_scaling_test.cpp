// How the cost of multiple sources and connectors grows with their size: the
// time per Jacobian non-zero of a large block against a small one, for
// creation with destruction and for a residual request. Ratios of timings
// taken side by side, never absolute times.
#include <gtest/gtest.h>

#include "../../bench/msrc_case.h"
#include "scaling_checks.h"
#include "support/host_fixture.h"

namespace {

// A step costing the square of the sources, inputs or components (a pairwise
// scan of the matched ids) would grow far beyond this.
constexpr double kFactor = 2.5;

class MsrcScaling : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(pseudo_.use(1000));
    clchng_small_.prepare();
    clchng_large_.prepare();
  }
  void TearDown() override {
    kesthost::stream_classes_reset();
    HostTest::TearDown();
  }
  static int64_t keep(int64_t block) {
    if (block != 0) kestbench::forget_host_records();
    return block;
  }
  kestbench::PseudoComponents pseudo_{1000};
  kestbench::MsrcCase small_{1, 9, 40}, large_{1, 90, 400};
  kestbench::ClchngCase clchng_small_{20}, clchng_large_{400};
};

TEST_F(MsrcScaling, MultipleSourceCreateAndDestroy) {
  kestscale::expect_create_destroy_scales([&] { return keep(small_.create()); },
                                          [&] { return keep(large_.create()); }, 50,
                                          {"9 x 40", "90 x 400", kFactor});
}

TEST_F(MsrcScaling, MultipleSourceResidualRequest) {
  kestscale::expect_residuals_scale([&] { return keep(small_.create()); },
                                    [&] { return keep(large_.create()); },
                                    {"9 x 40", "90 x 400", kFactor});
}

TEST_F(MsrcScaling, ConnectorCreateAndDestroy) {
  kestscale::expect_create_destroy_scales([&] { return keep(clchng_small_.create()); },
                                          [&] { return keep(clchng_large_.create()); }, 15,
                                          {"2 x 20", "2 x 400", kFactor});
}

TEST_F(MsrcScaling, ConnectorResidualRequest) {
  kestscale::expect_residuals_scale([&] { return keep(clchng_small_.create()); },
                                    [&] { return keep(clchng_large_.create()); },
                                    {"2 x 20", "2 x 400", kFactor});
}

}  // namespace

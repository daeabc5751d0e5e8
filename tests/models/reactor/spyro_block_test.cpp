// The furnace type through the bridge: the spyro registration group, type 21
// of KESTBLK_Create reaching the create proxy, and a furnace block of the
// stand-in model created, placed, initialised, evaluated, reported and
// destroyed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/zelkutils.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/reactor/spyro_support.h"
#include "support/allocation_sweep.h"
#include "support/host_fixture.h"

extern "C" int64_t nuv_spyro_create_c(char* dir, char* model, int64_t value);

namespace {

namespace rec = kest::rec;
using namespace spyrotest;
using kesthost::Step;

class SpyroBlock : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    for (const Routine& r : kRoutines) {
      kesthost::routine_register(r.name, r.routine);
      reinit_word(r.word) = 0;
    }
    kesthost::units_clear();
    kesthost::set_method_table_absent(false);
  }
  void TearDown() override {
    for (const Routine& r : kRoutines) kesthost::routine_register(r.name, r.routine);
    kesthost::set_method_table_absent(false);
    HostTest::TearDown();
  }

  static int64_t create_through_bridge() {
    char keyword[] = "eospyro";
    return KESTBLK_Create(keyword, "furnace1", nullptr);
  }
};

TEST_F(SpyroBlock, TypeTwentyOneReachesTheCreateProxy) {
  EXPECT_EQ(kest::blk::create_wrappers()[20], &nuv_spyro_create_c);
  const int64_t block = create_through_bridge();
  ASSERT_NE(block, 0) << history();
  // What the external creation received: the bridge's two buffers and the
  // value 4 by its address.
  EXPECT_STREQ(rec::pointer_word<char>(block, rec::kName), "FURNACE1");
  EXPECT_EQ(furnace_model_create_value(), 4);
  EXPECT_NE(rec::word(block, rec::kInitCb), 0);
  EXPECT_NE(rec::word(block, rec::kModelCb), 0);
  EXPECT_EQ(rec::word(block, rec::kNumVars), 3);
  KESTBLK_BASE_DESTROY_F(block);
}

// The stand-in model's whole life through the bridge and the host's lists.
TEST_F(SpyroBlock, CreatedPlacedEvaluatedReportedAndDestroyed) {
  const int64_t live_before = kesthost::store_live_total();
  const int64_t block = create_through_bridge();
  ASSERT_NE(block, 0) << history();
  {  // the flowsheet's lists go with it
    kesthost::Flowsheet fs;
    fs.add(block);
    fs.set_id(block, "F1");
    ASSERT_EQ(fs.place(), 0) << history();
    EXPECT_EQ(fs.var_name(rec::word(block, rec::kVarFirst)), "F1.BLK.FIRED_DUTY");
    EXPECT_EQ(fs.eqn_name(rec::word(block, rec::kEqnFirst)), "F1.BLK.DUTY_BALANCE");
    EXPECT_EQ(kesthost::block_ports(kesthost::block_host_token(block)).size(), 1u);

    double* x = nuvvarlst_vec_value(fs.variables()) + rec::word(block, rec::kVarFirst) - 1;
    const int64_t kept43 = rec::word(block, rec::kInit);
    EXPECT_EQ(fs.request(Step::Initialize, block), 0);
    EXPECT_EQ(std::vector<double>(x, x + 3), (std::vector<double>{70.0, 20.0, 10.0}));
    EXPECT_EQ(rec::word(block, rec::kInit), kept43);

    x[0] = 100.0;
    EXPECT_EQ(fs.request(Step::PreSolve, block), 0);
    EXPECT_EQ(fs.request(Step::Res, block), 0);
    const double* f = nuveqnlst_vec_residual(fs.equations()) + rec::word(block, rec::kEqnFirst) - 1;
    EXPECT_DOUBLE_EQ(f[0], 100.0 - 2 * 20.0 - 3 * 10.0);

    EXPECT_EQ(fs.request(Step::Jac, block), 0);
    const double* bj = nuvjac_vec_bj(fs.jacobian()) + rec::word(block, rec::kNzFirst) - 1;
    const double coef[] = {1.0, -2.0, -3.0};
    for (int64_t k = 0; k < 3; ++k) {
      const int64_t v = rec::ielem(rec::word(block, rec::kNzVar), k + 1);
      EXPECT_EQ(bj[k], coef[v - 1]) << "non-zero " << k + 1;
    }

    EXPECT_EQ(fs.request(Step::Report, block), 0);
    EXPECT_EQ(kesthost::unit_text(std_unit()), " SPYRO TEST FURNACE  DUTY BALANCE 30\n");
    EXPECT_EQ(kesthost::unit_text(err_unit()), "");

    fs.destroy_blocks();
    EXPECT_FALSE(kesthost::block_is_live(block));
  }
  EXPECT_EQ(kesthost::store_live_total(), live_before);
}

// Every allocation of the external creation through the bridge failed in
// turn (the shared sweep): no block, no allocation, port or open unit left,
// until the creation succeeds; that block goes by its destroy callback.
TEST_F(SpyroBlock, EveryFailedAllocationLeavesNoBlock) {
  const std::vector<int64_t> rounds =
      kesttest::sweep_routes({{"file", {}, [] { return create_through_bridge(); }}}, 199, "");
  EXPECT_GT(rounds[0], 5) << "the creation allocates more than this";
}

// Without the external model: the bridge makes no block, the initialisation
// and the evaluations report failure, and a destroy that finds nothing frees
// nothing.
TEST_F(SpyroBlock, MissingModelThroughTheBridge) {
  kesthost::routine_unregister("NUV_SPYRO_CREATE_CFG");
  DMS_EOSPYRO = 0;
  EXPECT_EQ(create_through_bridge(), 0);
  EXPECT_EQ(DMS_EOSPYRO, 1);
  EXPECT_EQ(kesthost::unit_text(err_unit()), " SPYRO CREATE_CFG NOT FOUND \n");
  kesthost::routine_register("NUV_SPYRO_CREATE_CFG", &NUV_SPYRO_CREATE_CFG);
  reinit_word(11) = 0;
  const int64_t block = create_through_bridge();
  ASSERT_NE(block, 0);
  kesthost::Flowsheet fs;
  fs.add(block);
  ASSERT_EQ(fs.place(), 0);
  for (const char* name : {"NUV_SPYROMAK", "NUV_SPYRO", "NUV_SPYRO_DESTROY"})
    kesthost::routine_unregister(name);
  struct Case {
    Step step;
    int64_t error;
  };
  for (const Case& c : {Case{Step::Initialize, 1}, Case{Step::PreSolve, 0}, Case{Step::Res, 1},
                        Case{Step::Jac, 1}, Case{Step::Report, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.step));
    EXPECT_EQ(fs.request(c.step, block), c.error);
  }
  kesthost::units_clear();
  fs.destroy_blocks();
  EXPECT_EQ(kesthost::unit_text(err_unit()), " SPYRO DESTROY NOT FOUND \n");
  ASSERT_TRUE(kesthost::block_is_live(block));
  KESTBLK_BASE_DESTROY_F(block);
}

// The registration group: block 0, a block without a method table, and the
// create wrapper's texts.
TEST_F(SpyroBlock, RegistrationGroup) {
  const int64_t block = kestblk_base_create(63, "F", 1, 1, 1);
  ASSERT_NE(block, 0);
  const std::vector<int64_t> before(&rec::word(block, 0), &rec::word(block, 0) + 63);
  kesthost::history_clear();
  const int64_t zero = 0;
  NUV_SPYRO_REG_MTHDS_F(zero);
  nuv_spyro_reg_mthds(0);
  EXPECT_EQ(history(),
            "!! nuv_spyro_reg_mthds: Invalid block pointer\n"
            "!! nuv_spyro_reg_mthds: Invalid block pointer\n");
  EXPECT_EQ(std::vector<int64_t>(&rec::word(block, 0), &rec::word(block, 0) + 63), before);
  auto* table = rec::pointer_word<nuv_method_t>(block, rec::kMethods);
  ASSERT_NE(table, nullptr);
  const nuv_method_t slot8 = table[NUV_SLOT_DESTROY];
  NUV_SPYRO_REG_MTHDS_F(block);
  EXPECT_NE(table[NUV_SLOT_DESTROY], slot8);
  kestblk_base_destroy(block);

  kesthost::set_method_table_absent(true);
  const int64_t bare = kestblk_base_create(63, "F", 1, 1, 1);
  ASSERT_NE(bare, 0);
  ASSERT_EQ(rec::word(bare, rec::kMethods), 0);
  nuv_spyro_reg_mthds(bare);
  EXPECT_NE(rec::word(bare, rec::kInitCb), 0);
  EXPECT_NE(rec::word(bare, rec::kModelCb), 0);
  kestblk_base_destroy(bare);
  kesthost::set_method_table_absent(false);

  // The wrapper hands the value on only by address and re-terminates the
  // texts at their measured lengths, with and without a block.
  for (bool found : {true, false}) {
    SCOPED_TRACE(found);
    if (!found) kesthost::routine_unregister("NUV_SPYRO_CREATE_CFG");
    reinit_word(11) = 0;
    char dir[48], model[32];
    std::memset(dir, 'D', sizeof dir);
    dir[10] = '\0';
    std::memset(model, 'Z', sizeof model);
    std::memcpy(model, "FURN", 5);
    const int64_t b = nuv_spyro_create_c(dir, model, 17);
    EXPECT_EQ(b != 0, found);
    EXPECT_EQ(dir[10], '\0');
    EXPECT_EQ(model[4], '\0');
    EXPECT_EQ(model[5], 'Z');
    if (found) {
      EXPECT_EQ(furnace_model_create_value(), 17);
      KESTBLK_BASE_DESTROY_F(b);
    }
  }
}

}  // namespace

// The stream-class change connector: the host's sizing against the builder
// over a table of structures, the two forms' structures, the failures of its
// creation, its destroy, its model routine and a flowsheet run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/streams/clchng.h"
#include "models/streams/msrc.h"
#include "support/allocation_sweep.h"
#include "support/destroy_block.h"
#include "support/family_block.h"
#include "support/mixer_block.h"
#include "support/msrc_args.h"

// Each registration group has two entry points: one takes the block by reference, the other by
// value. RegistrationGroups calls both forms.
extern "C" void NUV_MSRC_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_msrc_reg_mthds(int64_t block);
extern "C" void NUV_CLCHNG_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_clchng_reg_mthds(int64_t block);

namespace {

namespace rec = kest::rec;
using kesttest::BlockView;
using kesttest::ClchngArgs;
using kesttest::comp_id;

// Adds two stream classes on top of the mixer host: two_ has a MIXED and a CISOLID substream, and
// solid_ has CISOLID alone. TearDown resets the nonzero offset that SizingOneNonZeroShort changes,
// then the classes, and only then runs the base TearDown.
class Clchng : public kesttest::MixerHostTest {
 protected:
  void SetUp() override {
    MixerHostTest::SetUp();
    kesthost::eval_calls_clear();
    two_ = kesthost::stream_class_add({"MIXED", "CISOLID"});
    solid_ = kesthost::stream_class_add({"CISOLID"});
    c1_ = comp_id("METHANE");
    c2_ = comp_id("ETHANE");
    c3_ = comp_id("PROPANE");
  }
  void TearDown() override {
    kesthost::clchng_nmz_offset(0);
    kesthost::stream_classes_reset();
    MixerHostTest::TearDown();
  }
  static std::string err() { return kesthost::unit_text(SARQ_INT("err", 3)); }

 public:
  // Public so the case lambdas, which receive a const Clchng&, can read the class ids.
  int64_t two_ = 0, solid_ = 0, c1_ = 0, c2_ = 0, c3_ = 0;

 protected:
  // After a destroy or a failed create, the store's live total and the live block count must match
  // the base fixture's recorded counts, and no component lists may remain.
  void expect_clean(const std::string& where) const {
    EXPECT_EQ(kesthost::store_live_total(), live_) << where;
    EXPECT_EQ(kesthost::blocks_live(), blocks_) << where;
    EXPECT_EQ(kesthost::complists_live(), 0) << where;
  }
};

// The sizing and the builder agree (a block, no box) over the forms.
TEST_F(Clchng, SizingAndBuilderAgree) {
  // Each case only adjusts the default ClchngArgs through set. Every create must succeed with no
  // Sparsity box, model word 32 and an init callback of 0, and must leave nothing behind after its
  // destroy.
  struct Case {
    const char* what;
    void (*set)(ClchngArgs&, const Clchng&);
  };
  // Ids 1-3 are METHANE, ETHANE and PROPANE.
  const Case cases[] = {
      {"heat to work", [](ClchngArgs& a, const Clchng&) { a.classes[0] = 1, a.classes[1] = 2; }},
      {"work to heat", [](ClchngArgs& a, const Clchng&) { a.classes[0] = 2, a.classes[1] = 1; }},
      {"heat to heat", [](ClchngArgs& a, const Clchng&) { a.classes[0] = 1, a.classes[1] = 1; }},
      {"one substream, same components",
       [](ClchngArgs& a, const Clchng&) {
         a.inlet({{1, 2, 3}}, 0);
         a.outlet({{1, 2, 3}}, 0);
       }},
      {"a component missing on the outlet side",
       [](ClchngArgs& a, const Clchng&) {
         a.inlet({{1, 2, 3}}, 0);
         a.outlet({{1, 3}}, 0);
       }},
      {"a component missing on the inlet side",
       [](ClchngArgs& a, const Clchng&) {
         a.inlet({{2}}, 0);
         a.outlet({{1, 2}}, 0);
       }},
      {"two substreams a side, matched",
       [](ClchngArgs& a, const Clchng& t) {
         a.inlet({{1, 2}, {3}}, t.two_);
         a.outlet({{1, 2, 3}, {3}}, t.two_);
       }},
      {"an outlet substream the inlet lacks",
       [](ClchngArgs& a, const Clchng& t) {
         a.inlet({{1, 2}}, 0);
         a.outlet({{1, 2}, {3}}, t.two_);
       }},
      {"no match at all",
       [](ClchngArgs& a, const Clchng& t) {
         a.inlet({{1, 2}}, 0);
         a.outlet({{3}}, t.solid_);
       }},
      {"an empty substream each side",
       [](ClchngArgs& a, const Clchng& t) {
         a.inlet({{1}, {}}, t.two_);
         a.outlet({{}, {2, 3}}, t.two_);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kesthost::unit_clear(SARQ_INT("err", 3));
    ClchngArgs a;
    c.set(a, *this);
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    EXPECT_EQ(err().find("Sparsity"), std::string::npos);
    EXPECT_EQ(rec::word(b, rec::kModel), 32);
    EXPECT_EQ(rec::word(b, rec::kInitCb), 0);
    kesttest::destroy_block(b);
    expect_clean(c.what);
  }
}

// The default arguments form heat to work: two variables and one Connection equation with nonzeros
// 1 and 2. The inlet heat is on port 201 with spec N, and the outlet work is on port -202 with
// spec B.
TEST_F(Clchng, HeatToWorkConnection) {
  ClchngArgs a;
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  const BlockView v{b};
  EXPECT_EQ(rec::word(b, rec::kNumVars), 2);
  EXPECT_EQ(v.var_name(1), "Inlet Heat");
  EXPECT_EQ(v.type(1), 13);
  EXPECT_EQ(v.port(1), 201);
  EXPECT_EQ(v.spec(1), 'N');
  EXPECT_EQ(v.var_name(2), "Outlet Work");
  EXPECT_EQ(v.type(2), 19);
  EXPECT_EQ(v.port(2), -202);
  EXPECT_EQ(v.spec(2), 'B');
  EXPECT_EQ(v.eqn_name(1), "Connection");
  EXPECT_EQ(v.nz_of(1), (std::vector<int64_t>{1, 2}));
  // The title word holds blanks, not NUL codes.
  EXPECT_EQ(std::string(rec::carray(b, rec::kTitle), 80), std::string(80, ' '));
  kesttest::destroy_block(b);
  // With option 30 set to 1, the variable names take the FEED and PROD prefixes instead of Inlet
  // and Outlet.
  a.options[30] = 1;
  const int64_t g = a.create();
  ASSERT_NE(g, 0);
  EXPECT_EQ(BlockView{g}.var_name(1), "FEED Heat");
  EXPECT_EQ(BlockView{g}.var_name(2), "PROD Work");
  kesttest::destroy_block(g);
}

// The outlet's CISOLID substream has no inlet counterpart: its MOLE_RATE
// has one non-zero, its ENTHALPY and MOLAR_VOLUME tie to its own state, its
// component equations have one non-zero each. A matched component missing
// on the inlet side has only its own non-zero too.
TEST_F(Clchng, UnmatchedSubstreamAndMissingComponent) {
  ClchngArgs a;
  a.inlet({{c2_, c3_}}, 0);
  a.outlet({{c1_, c2_}, {c3_}}, two_);
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  const BlockView v{b};
  // Inlet block 1-7, outlet MIXED 8-14, CISOLID 15-20.
  EXPECT_EQ(rec::word(b, rec::kNumVars), 20);
  EXPECT_EQ(v.port(1), 101);
  EXPECT_EQ(v.port(8), -102);
  EXPECT_EQ(v.port(20), -102);
  const kesttest::FamilyView f{b};
  const std::vector<std::string> names = {
      "INLET_MOLES",          "INLET_TEMP",          "INLET_PRES",          "INLET_ENTH",
      "INLET_MVOL",           "INLET_C2H6",          "INLET_C3H8",          "OUTLET_MOLES",
      "OUTLET_TEMP",          "OUTLET_PRES",         "OUTLET_ENTH",         "OUTLET_MVOL",
      "OUTLET_CH4",           "OUTLET_C2H6",         "OUTLET_CISOLID_MOLES", "OUTLET_CISOLID_TEMP",
      "OUTLET_CISOLID_PRES",  "OUTLET_CISOLID_ENTH", "OUTLET_CISOLID_MVOL", "OUTLET_CISOLID_C3H8"};
  EXPECT_EQ(f.var_names(), names);
  const std::vector<int64_t> types = {11, 22, 20, 39, 43, 85, 85, 11, 22, 20,
                                      39, 43, 85, 85, 11, 22, 20, 39, 43, 85};
  EXPECT_EQ(f.phys_types(), types);
  // The first seven variables sit on inlet port 101 and all the others on outlet port -102.
  std::vector<int64_t> ports(20, -102);
  std::fill(ports.begin(), ports.begin() + 7, 101);
  EXPECT_EQ(f.port_codes(), ports);
  // Lookup by equation name. The ASSERT keeps a missing name from being passed on as equation 0.
  const int64_t mixed_ch4 = v.eqn("OUTLET CH4");
  ASSERT_NE(mixed_ch4, 0);
  EXPECT_EQ(v.nz_of(mixed_ch4), (std::vector<int64_t>{13}));
  // C2H6 is on both sides, so its equation ties outlet variable 14 to inlet variable 6. CH4 has no
  // inlet counterpart, so its equation has only variable 13.
  EXPECT_EQ(v.nz_of(v.eqn("OUTLET C2H6")), (std::vector<int64_t>{14, 6}));
  EXPECT_EQ(v.nz_of(v.eqn("OUTLET MOLE_RATE")), (std::vector<int64_t>{8, 1}));
  EXPECT_EQ(v.nz_of(v.eqn("OUTLET CISOLID_MOLE_RATE")), (std::vector<int64_t>{15}));
  EXPECT_EQ(v.nz_of(v.eqn("OUTLET CISOLID_TEMPERATURE")), (std::vector<int64_t>{16, 2}));
  // The unmatched CISOLID enthalpy and molar volume depend on that substream's own temperature 16,
  // pressure 17 and its one component 20.
  EXPECT_EQ(v.nz_of(v.eqn("OUTLET CISOLID_ENTHALPY")), (std::vector<int64_t>{18, 16, 17, 20}));
  EXPECT_EQ(v.nz_of(v.eqn("OUTLET CISOLID_MOLAR_VOLUME")),
            (std::vector<int64_t>{19, 16, 17, 20}));
  EXPECT_EQ(v.nz_of(v.eqn("OUTLET CISOLID_C3H8")), (std::vector<int64_t>{20}));
  kesttest::destroy_block(b);
  expect_clean("unmatched");
}

TEST_F(Clchng, SizingOneNonZeroShortGivesListingBoxAndNoBlock) {
  // An offset of -1 makes the host's sizing one nonzero short. The create must then fail, and its
  // error text must give the NUMBER OF NONZEROES listing before the Sparsity mismatch message.
  kesthost::clchng_nmz_offset(-1);
  ClchngArgs a;
  a.inlet({{c1_, c2_}}, 0);
  a.outlet({{c1_, c2_}}, two_);
  EXPECT_EQ(a.create(), 0);
  EXPECT_NE(err().find("NUMBER OF NONZEROES"), std::string::npos) << err();
  EXPECT_NE(err().find("Sparsity generated does not match"), std::string::npos);
  EXPECT_LT(err().find("NUMBER OF NONZEROES"), err().find("Sparsity generated"));
  expect_clean("short sizing");
}

// Every allocation from the sizing on failed in turn (the shared sweep),
// material to material with handed sets and heat to work, and the grouping
// failed: no block, nothing left, the handed sets released.
TEST_F(Clchng, FailuresLeaveNothing) {
  ClchngArgs handed;
  // Two creation routes are swept, the second being the default heat-to-work form. Each failing
  // allocation must log the ports error and must leave no component list live at step k.
  kesttest::sweep_routes(
      {{"material, handed sets",
        [&] {
          handed = ClchngArgs{};
          handed.inlet({{c1_}}, two_);
          handed.outlet({{c1_}, {c2_}}, two_);
        },
        [&] { return handed.create(); }},
       {"heat to work", [&] { handed = ClchngArgs{}; }, [&] { return handed.create(); }}},
      99, "!! nuv_clchng_base_create:\n   Error while creating ports.\n",
      [&](const kesttest::CreationRoute& r, int64_t k) {
        EXPECT_EQ(kesthost::complists_live(), 0) << r.what << " " << k;
      });

  // Reordering succeeds but grouping fails. The create must return 0, log the grouping error and
  // leave nothing allocated.
  kesthost::group_fail_after_reorder(true);
  ClchngArgs a;
  a.inlet({{c1_}}, two_);
  a.outlet({{c1_}}, two_);
  EXPECT_EQ(a.create(), 0);
  kesthost::group_fail_after_reorder(false);
  EXPECT_NE(history().find("!! nuv_clchng_base_create:\n   Error while grouping non-zeroes.\n"),
            std::string::npos);
  expect_clean("grouping");
}

// Destroy releases the six copies and the sets that are not 0, and leaves
// the counts, limits and the host list alone.
TEST_F(Clchng, DestroyReleasesCopiesAndSetsNotTheHostList) {
  // The host list is allocated outside the block. The block stores it in word 75 and must not free
  // it.
  const int64_t host_list = NUV_IMALLOC(4);
  for (const bool sets : {false, true}) {
    SCOPED_TRACE(sets);
    ClchngArgs a;
    a.inlet({{c1_}}, sets ? two_ : 0);
    a.outlet({{c1_}}, sets ? two_ : 0);
    a.host_list = host_list;
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    std::vector<int64_t> owned;
    // These eight words hold the block's own arrays: six are always set, and the two set words are
    // non-zero only when handed sets are given.
    for (int w : {63, 65, 66, 67, 70, 71, 72, 74})
      if (rec::word(b, w) != 0) owned.push_back(rec::word(b, w));
    EXPECT_EQ(owned.size(), sets ? 8u : 6u);
    EXPECT_EQ(rec::word(b, 75), host_list);
    kesttest::destroy_block(b);
    // After the destroy each owned offset reports size -1. The host list keeps its 4 ints, which
    // is the single allocation over the baseline.
    for (int64_t off : owned)
      EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Int, off), -1) << off;
    EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Int, host_list), 4);
    EXPECT_EQ(kesthost::store_live_total(), live_ + 1);
  }
  NUV_IFREE(host_list);
}

TEST_F(Clchng, ModelRoutineModes) {
  ClchngArgs a;
  // Option 4 is set to 1 before create so the block is built with it.
  a.options[4] = 1;
  const int64_t b = a.create();
  ASSERT_NE(b, 0);
  std::vector<double> x = {3, 5}, r(1, 9.0), jac(2, 0.0), work(20, 0.0);
  // The sizes match the default connector: 2 variables, 1 equation, 2 nonzeros.
  int64_t nv = 2, ne = 1, nz = 2, groups = 1, wsize = 20, flag = 0, error = 0, blk = b;
  int64_t* rows = rec::iarray(b, rec::kRowPtr);
  int64_t* cols = rec::iarray(b, rec::kNzVar);
  int64_t* grp = rec::iarray(b, rec::kGroup);
  // Mode 2 with x = {3, 5} replaces the 9 in r with 2, raises flag and sets element 9 of the
  // options array to 2.
  int64_t mode = 2;
  nuv_clchng_mdl(blk, nv, ne, nz, x.data(), r.data(), jac.data(), rows, cols, groups, grp,
                 work.data(), wsize, &flag, mode, &error);
  EXPECT_EQ(r[0], 2.0);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(rec::ielem(rec::word(b, rec::kOptions), 9), 2);
  // The next evaluation is forced to fail in mode 7. The routine then writes -1 into mode and 1
  // into error, after evaluation calls to SARQ_CLCHNGRES and SARQ_CLCHNGJAC in that order.
  kesthost::eval_fail_next(true);
  mode = 7;
  nuv_clchng_mdl(blk, nv, ne, nz, x.data(), r.data(), jac.data(), rows, cols, groups, grp,
                 work.data(), wsize, &flag, mode, &error);
  kesthost::eval_fail_next(false);
  EXPECT_EQ(mode, -1);
  EXPECT_EQ(error, 1);
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "SARQ_CLCHNGRES");
  EXPECT_EQ(calls[1].name, "SARQ_CLCHNGJAC");
  // The block was created with host list 0, so the Jacobian call's array slot 14 is null.
  EXPECT_EQ(calls[1].arrays[14], nullptr);  // host list 0: no array
  kesttest::destroy_block(b);
}

// Heat, work and material connectors made by host code, placed, evaluated
// and destroyed in a flowsheet.
TEST_F(Clchng, FlowsheetOfConnectors) {
  std::vector<int64_t> blocks;
  // Three connectors are built: heat to work, work to heat, and a material connector from a
  // two-substream inlet to a single outlet.
  for (int i = 0; i < 3; ++i) {
    ClchngArgs a;
    if (i == 1) a.classes[0] = 2, a.classes[1] = 1;
    if (i == 2) {
      a.inlet({{c1_, c2_}, {c3_}}, two_);
      a.outlet({{c1_, c2_, c3_}}, 0);
    }
    blocks.push_back(a.create());
    ASSERT_NE(blocks.back(), 0) << history() << err();
  }
  {
    kesthost::Flowsheet fs;
    for (int64_t b : blocks) fs.add(b);
    ASSERT_EQ(fs.place(), 0);
    // Placement's calls are cleared so that only the three residual calls and the three Jacobian
    // calls remain. Each residual call writes its block's equation count, and each Jacobian call
    // writes its nonzero count.
    kesthost::eval_calls_clear();
    EXPECT_EQ(fs.request_all(kesthost::Step::Res), 0);
    EXPECT_EQ(fs.request_all(kesthost::Step::Jac), 0);
    const auto calls = kesthost::eval_calls();
    ASSERT_EQ(calls.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(calls[i].written, rec::word(blocks[i], rec::kNumEqns));
      EXPECT_EQ(calls[3 + i].written, rec::word(blocks[i], rec::kNumNz));
    }
    fs.destroy_blocks();
  }
  // Checked after the inner scope closes the flowsheet, so the flowsheet's own storage is gone
  // too.
  expect_clean("flowsheet");
}

// Both registration groups: block 0 refused with the group's word; on a
// block the multiple source installs its init, the connector leaves the
// init word as it is; the destroys do nothing for block 0.
TEST_F(Clchng, RegistrationGroups) {
  // Block 0 is refused by both groups, one history line each, and the two destroys must do nothing
  // for block 0.
  const int64_t zero = 0;
  NUV_MSRC_REG_MTHDS_F(zero);
  nuv_clchng_reg_mthds(0);
  EXPECT_EQ(history(),
            "!! nuv_msrc_reg_mthds: Invalid block pointer\n"
            "!! nuv_clchng_reg_mthds: Invalid block pointer\n");
  int64_t none = 0;
  nuv_clchng_destroy(none);
  nuv_msrc_destroy(none);
  const int64_t b = ClchngArgs{}.create();
  ASSERT_NE(b, 0);
  // The connector's registration must keep this 77 while setting a model callback. The multiple
  // source's registration must replace it.
  rec::word(b, rec::kInitCb) = 77;
  NUV_CLCHNG_REG_MTHDS_F(b);
  EXPECT_EQ(rec::word(b, rec::kInitCb), 77);
  EXPECT_NE(rec::word(b, rec::kModelCb), 0);
  nuv_msrc_reg_mthds(b);
  EXPECT_NE(rec::word(b, rec::kInitCb), 77);
  // Back to the connector's callbacks before its own destroy runs.
  rec::word(b, rec::kInitCb) = 0;
  NUV_CLCHNG_REG_MTHDS_F(b);
  EXPECT_EQ(rec::word(b, rec::kInitCb), 0);
  kesttest::destroy_block(b);
  expect_clean("registration");
}

}  // namespace

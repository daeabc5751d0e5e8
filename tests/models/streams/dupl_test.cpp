// The stream duplicator: its structure in the heat, work and material forms,
// creation and what a failure leaves, and the model routine; then whole
// duplicators placed in a flowsheet, initialised, evaluated and destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/streams/dupl.h"
#include "support/family_block.h"
#include "support/allocation_sweep.h"
#include "support/mixer_block.h"
#include "support/split_args.h"

namespace {

namespace rec = kest::rec;
using kesttest::BlockView;
using kesttest::comp_id;
using kesttest::DuplArgs;

// Fixture for duplicator blocks. live_ and blocks_ are not declared here, so they come from
// MixerHostTest; expect_nothing_left compares against them.
class Dupl : public kesttest::MixerHostTest {
 protected:
  // Puts the sizing offset back to 0 before the base teardown. A test that stops between setting
  // -1 and resetting it would otherwise leave every later creation one non-zero short.
  void TearDown() override {
    kesthost::dupl_nmz_offset(0);
    MixerHostTest::TearDown();
  }
  // Call this only after every block the test made has been destroyed. It checks that both the
  // store's live allocations and the live block count are back at the baseline.
  void expect_nothing_left() {
    EXPECT_EQ(kesthost::store_live_total(), live_);
    EXPECT_EQ(kesthost::blocks_live(), blocks_);
  }
  // Builds arguments for the energy forms. In these tests class 1 gives "Heat" names and class 2
  // gives "Work" names, and class 3 is refused. vector[2] is 2 when factors are wanted and 0
  // otherwise.
  static DuplArgs energy(int64_t cls, int64_t outlets, bool factors) {
    DuplArgs a;
    a.vector[1] = cls;
    a.vector[2] = factors ? 2 : 0;
    a.outlets = outlets;
    return a;
  }
};

TEST_F(Dupl, HeatAndWorkForms) {
  {
    // Two heat outlets give three variables: the inlet first, then one per outlet, with outlet k
    // numbered k+1. Each equation is named after its outlet. Its non-zero list puts the outlet
    // variable before the inlet, so equation 1 is {2, 1} and equation 2 is {3, 1}.
    const int64_t b = energy(1, 2, false).create();
    ASSERT_NE(b, 0) << history();
    const BlockView v{b};
    EXPECT_EQ(v.var_name(1), "Inlet Heat");
    EXPECT_EQ(v.port(1), 201);
    EXPECT_EQ(v.spec(1), 'N');
    EXPECT_EQ(v.var_name(2), "Heat 2");
    EXPECT_EQ(v.port(2), -202);
    EXPECT_EQ(v.var_name(3), "Heat 3");
    EXPECT_EQ(v.port(3), -203);
    EXPECT_EQ(v.eqn_names(), (std::vector<std::string>{"Heat 2", "Heat 3"}));
    EXPECT_EQ(v.nz_of(1), (std::vector<int64_t>{2, 1}));
    EXPECT_EQ(v.nz_of(2), (std::vector<int64_t>{3, 1}));
    // Record word 22 holds 2 for the duplicator. The flange test below reads the same word as its
    // model number.
    EXPECT_EQ(rec::word(b, 22), 2);
    kesttest::destroy_block(b);
  }
  {
    // With a single outlet the variable is renamed "Outlet_Heat", but its equation keeps the
    // numbered name "Heat 2".
    const int64_t b = energy(1, 1, false).create();
    ASSERT_NE(b, 0);
    const BlockView v{b};
    EXPECT_EQ(v.var_name(2), "Outlet_Heat");
    EXPECT_EQ(v.eqn_name(1), "Heat 2");
    kesttest::destroy_block(b);
  }
  {
    // With factors, each outlet variable is followed by its own Factor variable, so three outlets
    // put factors at variables 3, 5 and 7. Their ports run 5, 6, 7, and only the last factor
    // carries spec letter 'B'. Equation 2 belongs to outlet variable 4, so its non-zeros are that
    // outlet, the inlet and the factor right after it: {4, 1, 5}.
    const int64_t b = energy(2, 3, true).create();
    ASSERT_NE(b, 0) << history();
    const BlockView v{b};
    const int64_t factors[] = {3, 5, 7};
    const char letters[] = {'N', 'N', 'B'};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(v.var_name(factors[k]), "Factor");
      EXPECT_EQ(v.port(factors[k]), 5 + k);
      EXPECT_EQ(v.spec(factors[k]), letters[k]);
    }
    EXPECT_EQ(v.nz_of(2), (std::vector<int64_t>{4, 1, 5}));
    const kesttest::FamilyView f{b};
    EXPECT_EQ(f.var_names(), (std::vector<std::string>{"Inlet Work", "Work 2", "Factor", "Work 3",
                                                       "Factor", "Work 4", "Factor"}));
    // Every energy variable shares one physical type, and the Factor variables carry type 0.
    EXPECT_EQ(f.phys_types(), (std::vector<int64_t>{19, 19, 0, 19, 0, 19, 0}));
    EXPECT_EQ(f.port_codes(), (std::vector<int64_t>{201, -202, 5, -203, 6, -204, 7}));
    kesttest::destroy_block(b);
  }
  expect_nothing_left();
}

// Covers all four combinations of volume unit (0/1) and factors (off/on) for a two-component
// single-substream material duplicator.
TEST_F(Dupl, MaterialForms) {
  const int64_t c1 = comp_id("METHANE"), c2 = comp_id("ETHANE");
  for (int64_t volume : {0, 1}) {
    for (bool factors : {false, true}) {
      // Packs both switches into one trace number, for example volume 1 with factors gives 11 and
      // volume 0 without factors gives 0.
      SCOPED_TRACE(volume * 10 + factors);
      DuplArgs a;
      a.volume_unit = volume;
      a.vector[2] = factors ? 2 : 0;
      a.lists({{c1, c2}});
      const int64_t b = a.create();
      ASSERT_NE(b, 0) << history() << kesthost::config_err_text();
      const BlockView v{b};
      // The outlet volume variable and its volume-rate equation exist only when volume_unit is 1,
      // and are absent for 0.
      EXPECT_EQ(v.var("Strm 2_VOLUME") != 0, volume == 1);
      EXPECT_EQ(v.eqn("Strm 2 VOLUME_RATE") != 0, volume == 1);
      const int64_t mass = v.eqn("Strm 3 MASS_RATE");
      ASSERT_NE(mass, 0);
      // The mass-rate equation has four non-zeros whether or not volume or factors are on.
      EXPECT_EQ(v.nz_of(mass).size(), 4u);
      const int64_t moles = v.eqn("Strm 3 MOLE_RATE");
      // Factors add exactly one non-zero to the mole-rate equation, giving 3 instead of 2.
      EXPECT_EQ(v.nz_of(moles).size(), factors ? 3u : 2u);
      EXPECT_EQ(v.port(1), 101);
      if (volume == 1 && factors) {
        // The whole lists: the inlet, then per outlet its mass and volume,
        // its stream and its factor.
        const kesttest::FamilyView f{b};
        const std::vector<std::string> names = {
            "Inlet_MOLES",  "Inlet_TEMP",    "Inlet_PRES",   "Inlet_ENTH",   "Inlet_MVOL",
            "Inlet_CH4",    "Inlet_C2H6",    "Strm 2_MASS",  "Strm 2_VOLUME", "Strm 2_MOLES",
            "Strm 2_TEMP",  "Strm 2_PRES",   "Strm 2_ENTH",  "Strm 2_MVOL",  "Strm 2_CH4",
            "Strm 2_C2H6",  "Factor",        "Strm 3_MASS",  "Strm 3_VOLUME", "Strm 3_MOLES",
            "Strm 3_TEMP",  "Strm 3_PRES",   "Strm 3_ENTH",  "Strm 3_MVOL",  "Strm 3_CH4",
            "Strm 3_C2H6",  "Factor"};
        EXPECT_EQ(f.var_names(), names);
        // Each outlet repeats the inlet's seven types after its own mass and volume entries, and
        // each Factor has type 0.
        const std::vector<int64_t> types = {11, 22, 20, 39, 43, 85, 85, 10, 12, 11, 22, 20, 39, 43,
                                            85, 85, 0,  10, 12, 11, 22, 20, 39, 43, 85, 85, 0};
        EXPECT_EQ(f.phys_types(), types);
        // Outlet mass and volume variables carry port 0, while each outlet's stream variables
        // share its negative port. The factors of outlets 2 and 3 carry ports 4 and 5.
        const std::vector<int64_t> ports = {101,  101,  101,  101,  101,  101,  101,
                                            0,    0,    -102, -102, -102, -102, -102,
                                            -102, -102, 4,    0,    0,    -103, -103,
                                            -103, -103, -103, -103, -103, 5};
        EXPECT_EQ(f.port_codes(), ports);
      }
      kesttest::destroy_block(b);
    }
  }
  // Two substreams from a made set.
  const int64_t cls = kesthost::stream_class_add({"MIXED", "CISOLID"});
  DuplArgs a;
  a.nsub = 2;
  a.subset = kesthost::substream_set_create(cls);
  // One component list per substream, in the class's order: MIXED gets two components and CISOLID
  // gets one.
  a.lists({{c1, c2}, {c1}});
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history();
  const BlockView v{b};
  // The second substream gets its own equations, named with the substream.
  EXPECT_NE(v.eqn("Strm 2 CISOLID_MASS_RATE"), 0);
  kesttest::destroy_block(b);
  kesthost::stream_classes_reset();
  expect_nothing_left();
}

TEST_F(Dupl, FailuresLeaveNothing) {
  // Sizing one non-zero short: the box, no block.
  kesthost::dupl_nmz_offset(-1);
  EXPECT_EQ(energy(1, 2, false).create(), 0);
  EXPECT_NE(kesthost::config_err_text().find("Sparsity generated does not match"),
            std::string::npos);
  // Reset at once so the range checks below are sized normally.
  kesthost::dupl_nmz_offset(0);
  // Refusals before the record: a class outside 0-2, factors past 99.
  DuplArgs bad = energy(3, 2, false);
  bad.subset = kesthost::substream_set_create(0);
  EXPECT_EQ(bad.create(), 0);
  // This is the boundary case: 49 outlets with factors is accepted and 50 is refused, with the
  // range message in the history.
  const int64_t fits = energy(1, 49, true).create();
  EXPECT_NE(fits, 0);
  // Destroys only when creation succeeded, so a failed expectation never passes block 0 to
  // destroy_block.
  if (fits != 0) kesttest::destroy_block(fits);
  EXPECT_EQ(energy(1, 50, true).create(), 0);
  EXPECT_NE(history().find("!! nuv_dupl_base_create:\n   outlet count or class out of range."),
            std::string::npos);
  // Every allocation failed in turn (the shared sweep), for a heat stream
  // with factors and for a material stream of two substreams, each handed
  // its substream set.
  const int64_t cls = kesthost::stream_class_add({"MIXED", "CISOLID"});
  DuplArgs handed;
  const int64_t c1 = comp_id("METHANE"), c2 = comp_id("ETHANE");
  // Each route pairs a setup lambda with a create lambda. The setup rebuilds `handed`, including a
  // fresh substream set, before every attempt, so no attempt reuses a set that an earlier failed
  // attempt was given.
  kesttest::sweep_routes(
      {{"heat with factors",
        [&] {
          handed = energy(2, 2, true);
          handed.subset = kesthost::substream_set_create(0);
        },
        [&] { return handed.create(); }},
       {"material, two substreams",
        [&] {
          // Starts again from default arguments so nothing from the heat route's energy() values
          // carries into the material route.
          handed = DuplArgs{};
          handed.volume_unit = 1;
          handed.vector[2] = 2;
          handed.nsub = 2;
          handed.subset = kesthost::substream_set_create(cls);
          handed.lists({{c1, c2}, {c1}});
        },
        [&] { return handed.create(); }}},
      99, "!! nuv_dupl_base_create:\n   Error while creating ports.");
  kesthost::stream_classes_reset();
  // The grouping step is made to fail after its reorder. Creation must then return 0, and the
  // switch is cleared before the leak check.
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(energy(1, 2, false).create(), 0);
  kesthost::group_fail_after_reorder(false);
  expect_nothing_left();
}

// Heat, work (with factors) and material duplicators in a flowsheet:
// placed, initialised, evaluated, a report request calling nothing, a failing
// residual, destroyed.
TEST_F(Dupl, Flowsheet) {
  // Five blocks are made, each kind once: heat, work with factors, material without and with
  // volume, and two-substream material.
  const int64_t c1 = comp_id("METHANE"), c2 = comp_id("ETHANE");
  std::vector<int64_t> blocks;
  blocks.push_back(energy(1, 2, false).create());
  blocks.push_back(energy(2, 3, true).create());
  for (int64_t volume : {0, 1}) {
    DuplArgs a;
    a.volume_unit = volume;
    a.lists({{c1, c2}});
    blocks.push_back(a.create());
  }
  {
    const int64_t cls = kesthost::stream_class_add({"MIXED", "CISOLID"});
    DuplArgs a;
    a.nsub = 2;
    a.subset = kesthost::substream_set_create(cls);
    a.lists({{c1, c2}, {c1}});
    blocks.push_back(a.create());
  }
  {
  // The flowsheet lives in its own scope, so it is gone before the class reset and the leak check
  // that follow.
  kesthost::Flowsheet fs;
  for (int64_t b : blocks) {
    // Every creation is checked before it is added, so a block 0 never reaches the flowsheet.
    ASSERT_NE(b, 0) << history();
    fs.add(b);
  }
  // Placement must succeed before any request is sent.
  ASSERT_EQ(fs.place(), 0);
  EXPECT_EQ(fs.request_all(kesthost::Step::Initialize), 0);
  // The log is cleared after initialisation, so only the residual and Jacobian requests are
  // counted.
  kesthost::eval_calls_clear();
  EXPECT_EQ(fs.request_all(kesthost::Step::Res), 0);
  EXPECT_EQ(fs.request_all(kesthost::Step::Jac), 0);
  // Residual and Jacobian each make one evaluation per block. The first blocks.size() entries are
  // the residual calls in block order, and each writes as many values as its block has equations.
  ASSERT_EQ(kesthost::eval_calls().size(), 2 * blocks.size());
  for (std::size_t i = 0; i < blocks.size(); ++i)
    EXPECT_EQ(kesthost::eval_calls()[i].written, rec::word(blocks[i], rec::kNumEqns));
  kesthost::eval_calls_clear();
  // A report request reaches every block but makes no evaluation call.
  EXPECT_EQ(fs.request_all(kesthost::Step::Report), 0);
  EXPECT_TRUE(kesthost::eval_calls().empty());
  // Only the next evaluation fails, so a single residual request on the first block returns 1.
  kesthost::eval_fail_next();
  EXPECT_EQ(fs.request(kesthost::Step::Res, blocks[0]), 1);
  // Blocks added to the flowsheet are destroyed through it, not one by one.
  fs.destroy_blocks();
  }
  kesthost::stream_classes_reset();
  expect_nothing_left();
}

TEST_F(Dupl, ModelRoutineKeepsTheModeOfOtherRequests) {
  const int64_t b = energy(1, 2, false).create();
  ASSERT_NE(b, 0);
  // These counts match the two-outlet heat block: 3 variables, 2 equations, and 4 non-zeros from
  // the lists {2, 1} and {3, 1}.
  int64_t block = b, nv = 3, ne = 2, nz = 4, ng = 0, ws = 0, flag = 0, error = 0;
  std::vector<double> values(3, 1.0), res(2);
  // Modes 5 and 10 make no evaluation call, and the routine hands the mode back unchanged.
  for (int64_t mode : {5, 10}) {
    kesthost::eval_calls_clear();
    int64_t m = mode;
    nuv_dupl_mdl(block, nv, ne, nz, values.data(), res.data(), nullptr, nullptr, nullptr, ng,
                 nullptr, nullptr, ws, &flag, m, &error);
    EXPECT_EQ(m, mode);
    EXPECT_TRUE(kesthost::eval_calls().empty());
  }
  // A failing evaluation under mode 2 turns the mode to -1 and sets the error flag to 1.
  kesthost::eval_fail_next();
  int64_t m = 2;
  nuv_dupl_mdl(block, nv, ne, nz, values.data(), res.data(), nullptr, nullptr, nullptr, ng,
               nullptr, nullptr, ws, &flag, m, &error);
  EXPECT_EQ(m, -1);
  EXPECT_EQ(error, 1);
  // status starts at 9 so that the 0 below shows init actually wrote it.
  int64_t status = 9, mode = 0;
  nuv_dupl_init(block, mode, status);
  EXPECT_EQ(status, 0);
  const int64_t held = rec::word(b, rec::kInit);
  // With the initial-value word cleared, init reports status 1. The word is restored before
  // destroy_block sees the record.
  rec::word(b, rec::kInit) = 0;
  nuv_dupl_init(block, mode, status);
  EXPECT_EQ(status, 1);  // no value array
  rec::word(b, rec::kInit) = held;
  kesttest::destroy_block(b);
}

}  // namespace

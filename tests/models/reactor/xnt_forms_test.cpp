// Extent-of-reaction blocks made by host code: the forms only the exported
// creation can give (substream sets, series stages, heats of reaction, heat
// streams and their names, combustion order entries, handed chemistry), each
// made, evaluated and destroyed; record sizes; every allocation failed in
// turn on both routes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/reactor/xnt.h"
#include "support/allocation_sweep.h"
#include "support/block_vars.h"
#include "support/destroy_block.h"
#include "support/file_block.h"
#include "support/host_fixture.h"
#include "support/temp_tree.h"
#include "support/xnt_args.h"

namespace {

namespace rec = kest::rec;
using kesttest::XntArgs;
using kesttest::XntReaction;
using namespace kest::xnt;

class XntForms : public kest::test::HostTest {
 protected:
  void SetUp() override {
    // The built-in chemistry's arrays live for the whole run.
    kesthost::chemistry_builtin();
    HostTest::SetUp();
    kesthost::units_clear();
  }
  void TearDown() override {
    kesthost::eval_fail_next(false);
    kesthost::stream_classes_reset();
    HostTest::TearDown();
  }
  static std::string err() { return kesthost::unit_text(SARQ_INT("err", 3)); }
  // Methane, ethane, propane; 1 => 2 with key 1, 2 => 3 with key 2.
  static XntArgs base() {
    XntArgs a = kesttest::xnt_chain(3, 2);
    return a;
  }
  // One residual request; the number of residuals the host wrote.
  static int64_t residuals(int64_t b) {
    const int64_t nv = rec::word(b, 23), ne = rec::word(b, 24);
    std::vector<double> x(static_cast<std::size_t>(nv), 1.0), f(static_cast<std::size_t>(ne), 0.0);
    double jac = 0, work = 0;
    int64_t row = 1, col = 1, grp = 1, blk = b, nnz = 0, ng = 0, ws = 0, flag = 0, m = 2, error = 0;
    int64_t nvv = nv, nee = ne;
    kesthost::eval_calls_clear();
    nuv_xnt_mdl(blk, nvv, nee, nnz, x.data(), f.data(), &jac, &row, &col, ng, &grp, &work, ws,
                &flag, m, &error);
    EXPECT_EQ(error, 0);
    const auto calls = kesthost::eval_calls();
    return calls.empty() ? -1 : calls.back().written;
  }
  static std::string var_name(int64_t b, int64_t v) {
    std::string s(rec::carray(b, 45) + (v - 1) * 65, 65);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  static bool has_var(int64_t b, const std::string& name) {
    for (int64_t v = 1; v <= rec::word(b, 23); ++v)
      if (var_name(b, v) == name) return true;
    return false;
  }
  kesttest::TempTree tree_;
};

TEST_F(XntForms, EachFormIsMadeEvaluatedAndDestroyed) {
  struct Form {
    const char* what;
    std::function<void(XntArgs&)> set;
    std::vector<std::string> names;  // variables the block must hold
  };
  const Form forms[] = {
      {"plain", [](XntArgs&) {}, {"Rxn Rate 1", "Net Gen C2H6", "Ext of Rxn 2 C2H6"}},
      {"two substreams",
       [](XntArgs& a) {
         a.subset = kesthost::substream_set_create(2);
         a.substreams.push_back({4});
       },
       {"Net Gen CISOLID_NC4"}},
      {"series", [](XntArgs& a) { a.series = 1; },
       {"SERIES_RXN_1_MOLES", "SERIES_RXN_1_C3H8", "SERIES_RXN_2_NET_GEN_CH4"}},
      {"heats of reaction", [](XntArgs& a) { a.heat_option = 0; }, {"HEAT RXN 2"}},
      {"specific heats", [](XntArgs& a) { a.heat_option = 1; }, {"SPC HEAT RXN 1"}},
      {"heat streams",
       [](XntArgs& a) {
         a.option(30) = 1;
         a.option(11) = 2;
         a.option(12) = 1;
       },
       {"Heat Duty", "Heat 2", "NET DUTY", "Outlet Heat", "EXT RXN 1", "CONV RXN 2 C2H6"}},
      {"stream names",
       [](XntArgs& a) {
         a.option(30) = 1;
         a.option(31) = 1;
         a.option(11) = 1;
         a.option(12) = 1;
         a.heat_in_names = {"STEAM"};
         a.heat_out_names = {"COOL"};
         a.outlet_names = {"OUT1"};
       },
       {"STEAM Heat", "COOL Heat", "PDrop"}},
      {"combustion order entries",
       [](XntArgs& a) {
         a.option(30) = 1;
         a.reactions[1].order = -2;
       },
       {"EXT COMBUST RXN 2", "CONV COMBUST RXN 2 C2H6"}},
      {"handed chemistry",
       [](XntArgs& a) { a.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin()); },
       {"Rxn Rate 2"}},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.what);
    XntArgs a = base();
    f.set(a);
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << err() << history();
    for (const std::string& n : f.names) EXPECT_TRUE(has_var(b, n)) << n;
    EXPECT_EQ(residuals(b), rec::word(b, 24));
    kesttest::destroy_block(b);
    // The substream set is a value to the block: its maker frees it.
    if (a.subset != 0) NUV_IFREE(a.subset);
  }
}

// Starting values are written for the layout of a file-made block only: a
// block of two substreams keeps its initial values as they are.
TEST_F(XntForms, InitOfALayoutItDoesNotHandleWritesNothing) {
  XntArgs a = base();
  a.subset = kesthost::substream_set_create(2);
  a.substreams.push_back({4});
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << err();
  const int64_t nv = rec::word(b, 23);
  double* init = rec::darray(b, rec::kInit);
  for (int64_t k = 0; k < nv; ++k) init[k] = 3.5;
  int64_t blk = b, mode = 0, status = 9;
  nuv_xnt_init(blk, mode, status);
  EXPECT_EQ(status, 0);
  for (int64_t k = 0; k < nv; ++k) EXPECT_EQ(init[k], 3.5) << k;
  kesttest::destroy_block(b);
  NUV_IFREE(a.subset);
}

// The inlet-mixer section, with and without the flash of the mixed feed, in
// front of the reactor's own layout (with and without its outlet flash): the
// host's layout places every section apart, so each position is named once;
// the self-check passes, evaluation reaches every residual, and the init,
// which writes starting values for a file-made layout only, passes and
// writes nothing.
TEST_F(XntForms, InletMixerSectionsStayApart) {
  struct Row {
    const char* what;
    int64_t feeds, mixer_phase, outlet_phase;
    std::vector<std::string> names;  // variables of the mixer's section
  };
  const Row rows[] = {
      {"two inlets, no mixer flash", 2, 2, 1, {"Min Inlet Pres"}},
      {"two inlets and the mixer's flash", 2, 0, 1, {"Min Inlet Pres"}},
      {"one inlet, both flashes", 1, 0, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    XntArgs a = base();
    a.mixer(row.feeds);
    a.option(22) = row.mixer_phase;
    a.phase = row.outlet_phase;
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << err() << history();
    const int64_t nv = rec::word(b, 23);
    double* init = rec::darray(b, rec::kInit);
    const kesttest::BlockVars vars(b, init);
    EXPECT_EQ(kesttest::naming_faults(vars), std::vector<std::string>{});
    for (const std::string& n : row.names) EXPECT_TRUE(vars.has(n)) << n;
    EXPECT_TRUE(vars.has("Inlet_MOLES"));
    EXPECT_TRUE(vars.has("Prod_MOLES"));
    EXPECT_EQ(residuals(b), rec::word(b, 24));
    for (int64_t k = 0; k < nv; ++k) init[k] = 3.5;
    int64_t blk = b, mode = 0, status = 9;
    nuv_xnt_init(blk, mode, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(vars.changed(std::vector<double>(static_cast<std::size_t>(nv), 3.5)),
              std::vector<std::string>{});
    kesttest::destroy_block(b);
  }
}

TEST_F(XntForms, RecordSizeAndHeatWords) {
  struct Case {
    int64_t words, heat_option, expect_words;
    bool heat_words;
  };
  const Case cases[] = {{200, -1, 200, false}, {50, -1, 111, false}, {111, 0, 111, true}};
  for (const Case& c : cases) {
    XntArgs a = base();
    a.words = c.words;
    a.heat_option = c.heat_option;
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << err();
    EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Int, b), c.expect_words);
    EXPECT_EQ(rec::word(b, kHeatData) != 0, c.heat_words) << c.words;
    EXPECT_EQ(rec::word(b, kExclusions) != 0, c.heat_words) << c.words;
    EXPECT_EQ(rec::word(b, 22), 18);
    kesttest::destroy_block(b);
  }
}

// Every allocation from the record on fails in turn on both routes: no block,
// nothing live (the handed chemistry record included), the units restored.
TEST_F(XntForms, EveryAllocationFailureLeavesNothing) {
  const std::string text =
      "MODEL TYPE = XNT\nOUTLET PHASE = VL\nSTREAM COMPONENTS = METHANE O2 CO2 WATER\n"
      "REACTION MECHANISM\nMETHANE : COMBUSTION\nREACTION MECHANISM\n";
  const auto by_file = [&] { return kesttest::create_from_file(tree_, "eoxntrxn", "RXN", text); };
  const auto by_host = [&] {
    XntArgs a = base();
    a.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
    return a.create();
  };
  for (int route = 0; route < 2; ++route) {
    SCOPED_TRACE(route == 0 ? "file" : "host code");
    bool ports_seen = false;
    const int64_t k = kesttest::sweep_allocation_failures(
        [&] { return route == 0 ? by_file() : by_host(); }, 299, [&](int64_t) {
          if (history().find("!! nuv_xnt_base_create:\n   Error while creating ports.\n") !=
              std::string::npos)
            ports_seen = true;
        });
    EXPECT_LT(k, 300);
    if (route == 0) {
      EXPECT_TRUE(ports_seen);
    }
  }
}

}  // namespace

// The pump block made by host code: its record, both formulations, the
// agreement of the host's sizing with the builder over many configurations,
// the failure paths and the model routine.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/tavsolv.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/machines/pump.h"

extern "C" void NUV_PUMP_REG_MTHDS_F(const int64_t& block);
#include "support/allocation_sweep.h"
#include "support/destroy_block.h"
#include "support/model_modes.h"
#include "support/host_fixture.h"
#include "support/mixer_block.h"
#include "support/pump_args.h"

namespace {

namespace rec = kest::rec;
using kesthost::Store;
using kesttest::BlockView;
using kesttest::PumpArgs;

// Components METHANE, ETHANE, PROPANE, NBUTANE, WATER as ids 1-5.
class Pump : public kest::test::HostTest {
 protected:
  void SetUp() override {
    // The built-in chemistry's arrays live for the whole run.
    kesthost::chemistry_builtin();
    HostTest::SetUp();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "NBUTANE", "WATER"}));
    kesthost::units_clear();
    live_ = kesthost::store_live_total();
    blocks_ = kesthost::blocks_live();
  }
  void TearDown() override {
    kesthost::pump_nmz_offset(0);
    kesthost::group_fail_after_reorder(false);
    kesthost::eval_fail_next(false);
    kesthost::store_fail_nth(0);
    kesthost::stream_classes_reset();
    kesthost::chemistry_clear();
    kesthost::components_use_all();
    HostTest::TearDown();
  }
  std::string err() const { return kesthost::unit_text(SARQ_INT("err", 3)); }
  // Nothing left: no block, no allocation.
  void expect_clean(const std::string& where) const {
    EXPECT_EQ(kesthost::store_live_total(), live_) << where;
    EXPECT_EQ(kesthost::blocks_live(), blocks_) << where;
  }
  int64_t live_ = 0, blocks_ = 0;
};

int64_t nvar_of(int64_t b) { return rec::word(b, rec::kNumVars); }

// Every variable of the block has a name.
void expect_all_named(int64_t b) {
  const BlockView v{b};
  for (int64_t k = 1; k <= nvar_of(b); ++k) EXPECT_FALSE(v.var_name(k).empty()) << "variable " << k;
}

// ---- the closed formulation ---------------------------------------------------------

TEST_F(Pump, ClosedFormulationWhateverTheSwitches) {
  struct Case {
    int64_t speed, eff_form, head_form, npsh, work;
  };
  for (const Case& c : {Case{0, 0, 0, 0, 0}, Case{1, 1, 2, 1, 3}}) {
    PumpArgs a;
    a.streams({{1}});
    a.speed_switch = c.speed;
    a.eff.form = c.eff_form;
    a.head.form = c.head_form;
    a.npsh_switch = c.npsh;
    a.option(13) = c.work;
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    const BlockView v{b};
    const std::vector<std::string> names = {
        "Outlet MASS_RATE",  "Outlet VOLUME_RATE", "Outlet MOLE_RATE",   "Outlet TEMPERATURE",
        "Outlet PRESSURE",   "Outlet ENTHALPY",    "Outlet MOLAR_VOLUME", "Outlet CH4",
        "Outlet MOLE_WEIGHT", "Delta TEMPERATURE", "Delta PRESSURE",     "Efficiency pct",
        "HEAD",              "POWER"};
    EXPECT_EQ(v.eqn_names(), names);
    EXPECT_EQ(nvar_of(b), 24);
    std::vector<int64_t> codes;
    for (int64_t k = 1; k <= nvar_of(b); ++k)
      if (v.port(k) != 0 && std::find(codes.begin(), codes.end(), v.port(k)) == codes.end())
        codes.push_back(v.port(k));
    EXPECT_EQ(codes, (std::vector<int64_t>{101, -102, 3, 4}));
    EXPECT_EQ(v.port(v.var("Speed")), 3);
    EXPECT_EQ(v.port(v.var("POWER")), 4);
    EXPECT_EQ(v.type(v.var("Efficiency")), 0);
    EXPECT_EQ(v.type(v.var("Efficiency param")), 0);
    EXPECT_EQ(v.spec(v.var("Efficiency param")), 'N');
    // The temperature row ends on the power with its own code.
    EXPECT_EQ(v.nz_of(4).back(), v.var("POWER"));
    expect_all_named(b);
    EXPECT_EQ(rec::word(b, 60), 0);
    kesttest::destroy_block(b);
  }
  expect_clean("closed");
}

// The whole closed layout of a one-component pump, every variable at the
// place the host's position table gives its group: names, letters,
// physical types and port codes.
TEST_F(Pump, WholeListsOfTheClosedFormulation) {
  PumpArgs a;
  a.streams({{1}});
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  const auto n = static_cast<std::size_t>(nvar_of(b));
  ASSERT_EQ(n, 24u);
  kesttest::Layout l = kesttest::Layout::presets(static_cast<int64_t>(n));
  const auto put = [&](int64_t at, const std::string& name, int64_t type, char spec,
                       int64_t port) { l.set(at, name, spec, type, port); };
  const char* words[] = {"MOLES", "TEMP", "PRES", "ENTH", "MVOL", "CH4"};
  const int64_t kinds[] = {11, 22, 20, 39, 43, 85};
  for (int k = 0; k < 6; ++k) put(PUMP_IDX[1] + k, std::string("Inlet_") + words[k], kinds[k], 'N', 101);
  put(PUMP_IDX[31], "Outlet_MASS", 10, 'B', 0);
  put(PUMP_IDX[31] + 1, "Outlet_VOLUME", 12, 'B', 0);
  for (int k = 0; k < 6; ++k)
    put(PUMP_IDX[33] + k, std::string("Outlet_") + words[k], kinds[k], 'B', -102);
  put(PUMP_IDX[47], "Outlet MOLE_WT", 44, 'B', 0);
  put(PUMP_IDX[56], "Delta TEMP", 31, 'B', 0);
  put(PUMP_IDX[57], "Delta PRES", 75, 'B', 0);
  put(PUMP_IDX[59], "Speed", 28, 'N', 3);
  put(PUMP_IDX[61], "Impeller Diameter", 17, 'N', 0);
  put(PUMP_IDX[67], "Efficiency", 0, 'B', 0);
  put(PUMP_IDX[68], "Efficiency param", 0, 'N', 0);
  put(PUMP_IDX[75], "HEAD", 33, 'B', 0);
  put(PUMP_IDX[76], "HEAD_PARAM", 33, 'N', 0);
  put(PUMP_IDX[97], "POWER", 19, 'B', 4);
  kesttest::expect_layout(BlockView{b}.layout(), l);
  kesttest::destroy_block(b);
  expect_clean("closed lists");
}

// The mixer is counted but the closed formulation builds none: the counts
// cannot agree and no block is made.
TEST_F(Pump, ClosedWithMixerOptionFailsTheCheck) {
  PumpArgs a;
  a.streams({{1, 2}}, {}, 2);
  const int64_t b = a.create();
  EXPECT_EQ(b, 0);
  EXPECT_NE(err().find("Sparsity generated does not match the calculated"), std::string::npos);
  expect_clean("closed with mixer");
}

// ---- the record ------------------------------------------------------------------------

TEST_F(Pump, RecordKeepsTheConfiguration) {
  for (int64_t words : {10, 125, 140}) {
    PumpArgs a;
    a.open();
    a.words = words;
    a.logical1 = 6;  // low bit clear
    a.logical2 = 3;
    a.eff.form = 2;
    a.eff.table1 = {1, 2, 3, 4, 5, 6};
    a.eff.table2 = {7, 8, 9};
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    EXPECT_EQ(kesthost::store_allocation_size(Store::Int, b), std::max<int64_t>(words, 125));
    EXPECT_EQ(rec::word(b, 22), 13);
    EXPECT_EQ(rec::word(b, 74), 0);
    EXPECT_EQ(rec::word(b, 75), 1);
    EXPECT_EQ(rec::word(b, 123), 0);
    EXPECT_EQ(rec::word(b, 60), 0);
    for (int k = 125; k < words; ++k) EXPECT_EQ(rec::word(b, k), 0) << k;
    const int64_t expect[][2] = {{65, 1}, {70, -1}, {113, 43}, {116, 45}, {119, 0},
                                 {120, 3}, {121, 0}, {122, 0}, {124, 5}, {95, 2}};
    for (const auto& w : expect) EXPECT_EQ(rec::word(b, static_cast<int>(w[0])), w[1]) << w[0];
    // Curves without points still have one-element tables.
    EXPECT_EQ(kesthost::store_allocation_size(Store::Real, rec::word(b, 97)), 6);
    EXPECT_EQ(kesthost::store_allocation_size(Store::Real, rec::word(b, 102)), 1);
    EXPECT_EQ(kesthost::store_allocation_size(Store::Real, rec::word(b, 111)), 1);
    EXPECT_EQ(rec::delem(rec::word(b, 80), 1), 1.0);
    EXPECT_EQ(rec::delem(rec::word(b, 90), 1), DMS_RGLOB[1]);
    EXPECT_EQ(rec::delem(rec::word(b, 112), 1), 42.0);
    EXPECT_EQ(std::string(rec::carray(b, 114), 8), "GENTEXT ");
    kesttest::destroy_block(b);
  }
  expect_clean("record");
}

// ---- the open formulation: sizing and builder agree ------------------------------------

struct OpenCase {
  const char* what;
  void (*set)(PumpArgs&);
};

const OpenCase kOpenCases[] = {
    {"plain", [](PumpArgs&) {}},
    {"mixer of two", [](PumpArgs& a) { a.streams({{1, 2, 3}}, {}, 2); }},
    {"mixer with a flashed feed", [](PumpArgs& a) {
       a.streams({{1, 2}}, {}, 3);
       a.option(22) = 0;
     }},
    {"speed switch 1, table curves", [](PumpArgs& a) {
       a.speed_switch = 1;
       a.eff.form = 2;
       a.head.form = 2;
       a.npshr.form = 2;
       a.npsh_switch = 1;
     }},
    {"coefficient curves, reference speed", [](PumpArgs& a) {
       a.ref_switch = 1;
       a.eff.form = 1;
       a.head.form = 1;
       a.npshr.form = 1;
       a.npsh_switch = 1;
       a.eff.basis = 1;
     }},
    {"NPSH, area and head given", [](PumpArgs& a) {
       a.npsh_switch = 1;
       a.suction_area = 0.1;
       a.static_head = 2.0;
     }},
    {"NPSH, bubble point vapour-liquid", [](PumpArgs& a) {
       a.npsh_switch = 1;
       a.bp_phase = 0;
       a.npshr.form = 1;
     }},
    {"work inlets 10, outlet work", [](PumpArgs& a) {
       a.option(13) = 10;
       a.option(14) = 1;
     }},
    {"phase 1", [](PumpArgs& a) { a.phase = 1; }},
    {"phase 0 with two outlet streams", [](PumpArgs& a) {
       a.phase = 0;
       a.outlet_count = 2;
       a.option(31) = 1;
       a.outlet_names = {"VAPOUT", "LIQOUT"};
       a.inlet_names = {"FEED"};
     }},
    {"phase -2", [](PumpArgs& a) { a.phase = -2; }},
    {"phase 3 with free water", [](PumpArgs& a) {
       a.phase = 3;
       a.free_water = 1;
     }},
    {"inert solids without mixer", [](PumpArgs& a) { a.streams({{1, 2, 5}}, {5}); }},
    {"inert solids with mixer", [](PumpArgs& a) { a.streams({{1, 2, 5}}, {5}, 2); }},
};

TEST_F(Pump, OpenTableBuildsWithoutBox) {
  for (const OpenCase& c : kOpenCases) {
    SCOPED_TRACE(c.what);
    kesthost::units_clear();
    kesthost::history_clear();
    PumpArgs a;
    a.open();
    c.set(a);
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    EXPECT_EQ(err().find("Sparsity"), std::string::npos);
    expect_all_named(b);
    kesttest::destroy_block(b);
  }
  expect_clean("open table");
}

// Every case of the table in one flowsheet: placed, evaluated and destroyed
// with no box and nothing left.
TEST_F(Pump, OpenTableInAFlowsheet) {
  std::vector<int64_t> blocks;
  for (const OpenCase& c : kOpenCases) {
    PumpArgs a;
    a.open();
    c.set(a);
    blocks.push_back(a.create());
    ASSERT_NE(blocks.back(), 0) << c.what << history() << err();
  }
  {
    kesthost::Flowsheet fs;
    for (int64_t b : blocks) fs.add(b);
    ASSERT_EQ(fs.place(), 0);
    kesthost::eval_calls_clear();
    EXPECT_EQ(fs.request_all(kesthost::Step::Res), 0);
    EXPECT_EQ(fs.request_all(kesthost::Step::Jac), 0);
    const auto calls = kesthost::eval_calls();
    ASSERT_EQ(calls.size(), 2 * blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(calls[i].written, rec::word(blocks[i], 24)) << kOpenCases[i].what;
      EXPECT_EQ(calls[blocks.size() + i].written, rec::word(blocks[i], 25)) << kOpenCases[i].what;
    }
    fs.destroy_blocks();
  }
  EXPECT_EQ(err().find("Sparsity"), std::string::npos);
  expect_clean("flowsheet table");
}

TEST_F(Pump, SubstreamsSolidsAndAnEmptySubstream) {
  const int64_t cls = kesthost::stream_class_add({"MIXED", "CISOLID", "EMPTY"});
  PumpArgs a;
  a.open();
  a.streams({{1, 2, 5}, {3}, {}}, {5});
  a.strm_class = kesthost::substream_set_create(cls);
  a.phase = 0;
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  const BlockView v{b};
  EXPECT_NE(v.eqn("Outlet_CISOLID_MASS_RATE"), 0);
  // A substream other than "MIXED" has its own temperature and pressure rows
  // and always its enthalpy terms.
  const int64_t t = v.eqn("Outlet_CISOLID_TEMPERATURE");
  ASSERT_NE(t, 0);
  EXPECT_EQ(v.nz_of(t).size(), 2u);
  EXPECT_EQ(v.nz_of(v.eqn("Outlet_CISOLID_ENTHALPY")).size(), 4u);
  EXPECT_EQ(v.eqn("Outlet_EMPTY_MASS_RATE"), 0);
  expect_all_named(b);
  kesttest::destroy_block(b);
  expect_clean("substreams");
}

// The seeded draw over the switches: every configuration is built without a
// box, with a name at every position.
TEST_F(Pump, SeededDrawAgrees) {
  const int64_t cls = kesthost::stream_class_add({"MIXED", "CISOLID"});
  std::mt19937 rng(20261214);
  const auto pick = [&](std::initializer_list<int64_t> v) {
    return *(v.begin() + std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng));
  };
  for (int draw = 0; draw < 150; ++draw) {
    SCOPED_TRACE("draw " + std::to_string(draw));
    kesthost::units_clear();
    PumpArgs a;
    a.open();
    const int64_t nss = pick({1, 2});
    const bool solids = pick({0, 1}) == 1;
    const int64_t feeds = pick({0, 0, 2, 3});
    if (nss == 1)
      a.streams({{1, 2, 3, 5}}, solids ? std::vector<int64_t>{5} : std::vector<int64_t>{}, feeds);
    else
      a.streams({{1, 2, 5}, {pick({3, 4})}}, solids ? std::vector<int64_t>{5} : std::vector<int64_t>{},
                feeds);
    if (nss == 2) a.strm_class = kesthost::substream_set_create(cls);
    a.phase = pick({1, -1, 0, -2, 3});
    a.free_water = a.phase == 3 ? 0 : pick({0, 0, 1});
    a.speed_switch = pick({0, 1});
    a.ref_switch = pick({0, 1});
    a.eff.form = pick({0, 1, 2});
    a.head.form = pick({0, 1, 2});
    a.npshr.form = pick({0, 1, 2});
    a.eff.basis = pick({0, 1});
    a.npsh_switch = pick({0, 1});
    a.bp_phase = pick({-1, 0, 1});
    if (pick({0, 1})) a.suction_area = 0.2;
    if (pick({0, 1})) a.static_head = 3.0;
    a.option(13) = pick({0, 1, 2, 11});
    a.option(14) = pick({0, 1});
    a.option(22) = pick({-1, 0, 1});
    a.outlet_count = pick({1, 2});
    a.option(31) = pick({0, 1, 2});
    a.inlet_names = {"F1", "F2", "F3"};
    a.outlet_names = {"O1", "O2"};
    // Chemistry on the outlet side, the inlet side or both: true-species
    // streams and the chemistry flashes.
    if (pick({0, 0, 1})) {
      a.chem_flag = 1;
      a.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
    }
    if (pick({0, 0, 1})) {
      a.option(24) = 1;
      a.option(25) = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
    }
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    expect_all_named(b);
    kesttest::destroy_block(b);
  }
  expect_clean("draw");
}

// Configurations decoded from random bytes (the fuzzing route): with a
// substream set for more than one substream, every one is either made and
// destroyed or refused, with nothing left and no box.
TEST_F(Pump, DecodedConfigurations) {
  const int64_t cls = kesthost::stream_class_add({"MIXED", "CISOLID", "OTHER"});
  std::mt19937 rng(7);
  int64_t made = 0;
  for (int draw = 0; draw < 300; ++draw) {
    std::vector<unsigned char> bytes(40);
    for (unsigned char& c : bytes) c = static_cast<unsigned char>(rng());
    PumpArgs a = PumpArgs::from_bytes(bytes.data(), bytes.size());
    if (a.nss > 1) a.strm_class = kesthost::substream_set_create(cls);
    kesthost::units_clear();
    const int64_t b = a.create();
    const bool closed_mixer = a.option(30) == 0 && a.option(21) != 0;
    EXPECT_EQ(b != 0, !closed_mixer) << "draw " << draw << history() << err();
    if (b != 0) {
      ++made;
      kesttest::destroy_block(b);
    }
    expect_clean("draw " + std::to_string(draw));
  }
  EXPECT_GT(made, 150);
}

// ---- names and ports ----------------------------------------------------------------

TEST_F(Pump, NamesAndPortsOfTheOpenFormulation) {
  PumpArgs a;
  a.open();
  a.option(13) = 10;
  a.option(14) = 1;
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  const BlockView v{b};
  EXPECT_NE(v.var("WORK 1"), 0);
  EXPECT_NE(v.var("WORK 9"), 0);
  EXPECT_NE(v.var("WORK *"), 0);
  // No mixer: inlet 101, outlet -102 (one outlet stream), liquid (one
  // phase): speed 3, brake 4, work inlets 205.., outlet work.
  EXPECT_EQ(v.port(v.var("Inlet_MOLES")), 101);
  EXPECT_EQ(v.port(v.var("Outlet_MOLES")), -102);
  EXPECT_EQ(v.port(v.var("Operating Speed")), 4);
  EXPECT_EQ(v.port(v.var("POWER_BRAKE")), 5);
  EXPECT_EQ(v.port(v.var("WORK 1")), 206);
  EXPECT_EQ(v.port(v.var("OUTLET WORK")), -(200 + 16));
  EXPECT_EQ(v.type(v.var("Efficiency")), 44);
  EXPECT_EQ(v.spec(v.var("Inlet_MOLES")), 'N');
  kesttest::destroy_block(b);

  PumpArgs n;
  n.open();
  n.option(31) = 1;
  n.option(13) = 1;
  n.inlet_names = {"FEED"};
  n.work_names = {"MOTOR"};
  n.outlet_names = {"PRODUCT"};
  const int64_t c = n.create();
  ASSERT_NE(c, 0) << history() << err();
  const BlockView w{c};
  EXPECT_NE(w.var("FEED VOLUME"), 0);
  EXPECT_NE(w.var("MOTOR Work"), 0);
  EXPECT_NE(w.eqn("PRODUCT MOLE_WEIGHT"), 0);
  kesttest::destroy_block(c);
  expect_clean("names");
}

// Phase names of the outlet and bubble-point flashes, by phase code, by the
// caller's names and by the outlet stream count; the outlet port follows the
// stream count.
TEST_F(Pump, PhaseNamesAndOutletPorts) {
  struct Case {
    int64_t phase, water, bp_phase, named, outlet_count;
    std::vector<std::string> names;  // variables that must exist
    int64_t outlet_code;             // port of Outlet_MOLES (or the named one)
  };
  const Case cases[] = {
      {0, 0, 0, 0, 1, {"Vap_MOLES", "Liq_MOLES", "BP Vap_MOLES", "BP Liq_MOLES"}, -102},
      {-2, 0, -2, 0, 1, {"Liq1_MOLES", "Liq2_MOLES", "BP Liq1_MOLES", "BP Liq2_MOLES"}, -102},
      {0, 0, -1, 1, 2, {"VAPOUT_MOLES", "LIQOUT_MOLES", "FEED_MOLES"}, 2},
      {0, 1, -1, 1, 2, {"Outlet Vap_MOLES", "VAPOUT_MOLES", "LIQOUT_MOLES"}, 2},
      {0, 0, -1, 1, 1, {"VAPOUT Vap_MOLES", "VAPOUT Liq_MOLES", "VAPOUT_MOLES"}, -102},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase * 100 + c.named * 10 + c.outlet_count);
    PumpArgs a;
    a.open();
    a.phase = c.phase;
    a.free_water = c.water;
    a.npsh_switch = c.bp_phase != -1 ? 1 : 0;
    a.bp_phase = c.bp_phase;
    a.option(31) = c.named;
    a.outlet_count = c.outlet_count;
    a.inlet_names = {"FEED"};
    a.outlet_names = {"VAPOUT", "LIQOUT"};
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    const BlockView v{b};
    for (const std::string& n : c.names) EXPECT_NE(v.var(n), 0) << n;
    const int64_t moles =
        v.var(c.named && c.outlet_count == 1 ? "VAPOUT_MOLES" : "Outlet_MOLES");
    ASSERT_NE(moles, 0);
    EXPECT_EQ(v.port(moles), c.outlet_code);
    kesttest::destroy_block(b);
  }
  expect_clean("phase names");
}

// Suction area and static head are left out when they hold the host's
// not-given value, whatever that value is.
TEST_F(Pump, NotGivenSuctionAreaAndStaticHead) {
  const double saved = DMS_RGLOB[1];
  for (double marker : {saved, -1.0}) {
    DMS_RGLOB[1] = marker;
    struct Case {
      double area, head;
      std::size_t row;
    };
    for (const Case& c : {Case{marker, marker, 5}, Case{0.5, marker, 7}, Case{0.5, 2.0, 8},
                          Case{marker, 2.0, 6}}) {
      PumpArgs a;
      a.open();
      a.npsh_switch = 1;
      a.suction_area = c.area;
      a.static_head = c.head;
      const int64_t b = a.create();
      ASSERT_NE(b, 0) << history() << err();
      const BlockView v{b};
      EXPECT_EQ(v.nz_of(v.eqn("NPSH_AVAILABLE")).size(), c.row);
      EXPECT_EQ(v.var("SUCTION_AREA") != 0, c.area != marker);
      EXPECT_EQ(v.var("STATIC_HEAD") != 0, c.head != marker);
      kesttest::destroy_block(b);
    }
  }
  DMS_RGLOB[1] = saved;
  expect_clean("not given");
}

// With a mixer the inlet keeps the name "Inlet" even with caller's names.
TEST_F(Pump, MixerInletKeepsItsName) {
  PumpArgs a;
  a.open();
  a.streams({{1, 2}}, {}, 2);
  a.option(31) = 2;
  a.inlet_names = {"F1", "F2"};
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  const BlockView v{b};
  EXPECT_NE(v.var("Inlet_MOLES"), 0);
  EXPECT_NE(v.var("F1_MOLES"), 0);  // the feeds carry the caller's names
  // The pump's inlet takes the port after the feeds' (M0 + 1).
  EXPECT_EQ(v.port(v.var("Inlet_MOLES")), 3);
  kesttest::destroy_block(b);
  expect_clean("mixer names");
}

TEST_F(Pump, ChemistryOutletHasTrueSpeciesStreams) {
  PumpArgs a;
  a.open();
  a.phase = -1;
  a.chem_flag = 1;
  a.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  const BlockView v{b};
  EXPECT_NE(v.var("Outlet TRUE_MOLES"), 0);
  expect_all_named(b);
  kesttest::destroy_block(b);
  expect_clean("chemistry");
}

// Two builds in a row give the same structure (nothing of the first build
// reaches the second's solid section).
TEST_F(Pump, TwoBuildsInARowGiveTheSameStructure) {
  const auto make = [&](int64_t npsh) {
    PumpArgs a;
    a.open();
    a.streams({{1, 2, 5}}, {5});
    a.npsh_switch = npsh;
    return a.create();
  };
  const int64_t first = make(1);
  ASSERT_NE(first, 0);
  const int64_t b1 = make(0), b2 = make(0);
  ASSERT_NE(b1, 0);
  ASSERT_NE(b2, 0);
  const BlockView v1{b1}, v2{b2};
  EXPECT_EQ(v1.eqn_names(), v2.eqn_names());
  for (int64_t e = 1; e <= rec::word(b1, rec::kNumEqns); ++e) EXPECT_EQ(v1.nz_of(e), v2.nz_of(e));
  for (int64_t b : {first, b1, b2}) kesttest::destroy_block(b);
  expect_clean("two builds");
}

// ---- failure paths -----------------------------------------------------------------------

// The handles the block takes over: a substream set and two chemistry records
// (the same record on both sides when `same`).
struct Handles {
  int64_t set, outlet_chem, inlet_chem;
};
Handles hand_over(PumpArgs& a, int64_t cls, bool same) {
  a.strm_class = kesthost::substream_set_create(cls);
  a.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
  a.option(25) = same ? a.chem_rec : kesthost::chemistry_record_create(kesthost::chemistry_builtin());
  return {a.strm_class, a.chem_rec, a.option(25)};
}

TEST_F(Pump, SizingOneNonZeroShortReleasesEverything) {
  const int64_t base = kesthost::store_live_total();
  PumpArgs a;
  a.open();
  hand_over(a, 0, false);
  kesthost::pump_nmz_offset(-1);
  const int64_t b = a.create();
  EXPECT_EQ(b, 0);
  EXPECT_NE(err().find("Sparsity generated does not match the calculated"), std::string::npos);
  EXPECT_NE(err().find("Nonzeros  = "), std::string::npos);
  EXPECT_EQ(kesthost::store_live_total(), base) << "the three handles go with the block";
  expect_clean("short sizing");
}

// A record the bridge refuses (a negative non-zero count): no record ever
// exists, and the block still releases what it was handed, equal chemistry
// handles once.
TEST_F(Pump, RefusedRecordReleasesTheHandles) {
  for (bool same : {false, true}) {
    SCOPED_TRACE(same ? "equal chemistry handles" : "distinct handles");
    const int64_t base = kesthost::store_live_total();
    PumpArgs a;
    a.open();
    hand_over(a, 0, same);
    kesthost::history_clear();
    kesthost::pump_nmz_offset(-1000000);
    EXPECT_EQ(a.create(), 0);
    kesthost::pump_nmz_offset(0);
    EXPECT_NE(history().find("!! kestblk_base_create: Invalid input data"), std::string::npos)
        << history();
    EXPECT_EQ(kesthost::store_live_total(), base);
  }
  expect_clean("record refused");
}

// Every allocation failed in turn (the shared sweep), the pump handed its
// substream set and chemistry records, distinct or equal: no block, nothing
// live, and the port failure reported.
TEST_F(Pump, EveryAllocationFailureLeavesNothing) {
  PumpArgs handed;
  const auto hand = [&](bool same) {
    return [&, same] {
      handed = PumpArgs{};
      handed.open();
      handed.streams({{1, 2}}, {}, 2);
      hand_over(handed, 0, same);
    };
  };
  kesttest::sweep_routes(
      {{"distinct handles", hand(false), [&] { return handed.create(); }},
       {"equal chemistry handles", hand(true), [&] { return handed.create(); }}},
      299, "!! nuv_pump_base_create:\n   Error while creating ports.\n");
  expect_clean("allocations");
}

TEST_F(Pump, GroupingFailureReleasesTheHandles) {
  PumpArgs a;
  a.open();
  hand_over(a, 0, true);
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(a.create(), 0);
  EXPECT_NE(history().find("!! nuv_pump_base_create:\n   Error while grouping non-zeroes.\n"),
            std::string::npos)
      << history();
  expect_clean("grouping");
}

TEST_F(Pump, BlockZeroIsRefused) {
  int64_t zero = 0;
  nuv_pump_destroy(zero);
  NUV_PUMP_REG_MTHDS_F(zero);
  EXPECT_NE(history().find("!! nuv_pump_reg_mthds: Invalid block pointer"), std::string::npos)
      << history();
  expect_clean("destroy 0");
}

// ---- the model routine ---------------------------------------------------------------------

TEST_F(Pump, FlowsheetEvaluatesAndModesBehave) {
  PumpArgs a;
  a.open();
  a.head.form = 2;
  a.head.table1 = {1, 2, 3, 4};
  a.head.table2 = {5, 6};
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  {
    kesthost::Flowsheet fs;
    fs.add(b);
    fs.set_id(b, "PUMP1");
    ASSERT_EQ(fs.place(), 0);
    kesthost::eval_calls_clear();
    EXPECT_EQ(fs.request(kesthost::Step::Res, b), 0);
    EXPECT_EQ(fs.request(kesthost::Step::Jac, b), 0);
    ASSERT_EQ(kesthost::eval_calls().size(), 2u);
    EXPECT_EQ(kesthost::eval_calls()[0].name, "SARQ_PUMPRES");
    EXPECT_EQ(kesthost::eval_calls()[0].written, rec::word(b, 24));
    EXPECT_EQ(kesthost::eval_calls()[1].name, "SARQ_PUMPJAC");
    EXPECT_EQ(kesthost::eval_calls()[1].written, rec::word(b, 25));
    // The head table's second half starts N2 values on; the efficiency
    // table without points hands element 1 twice.
    // Arrays as recorded: id, values, residuals, then the record's arrays
    // from the component counts on (the efficiency table's halves at 23 and
    // 24, the head table's at 27 and 28).
    const std::vector<kesthost::EvalCall> calls = kesthost::eval_calls();
    const kesthost::EvalCall& res = calls[0];
    EXPECT_EQ(static_cast<const double*>(res.arrays[27]), rec::darray(b, 102));
    EXPECT_EQ(static_cast<const double*>(res.arrays[28]), rec::darray(b, 102) + 2);
    EXPECT_EQ(static_cast<const double*>(res.arrays[23]), rec::darray(b, 97));
    EXPECT_EQ(res.arrays[23], res.arrays[24]);
    // A failing evaluation reaches the host as error flag 1.
    kesthost::eval_fail_next();
    EXPECT_EQ(fs.request(kesthost::Step::Res, b), 1);
    kesthost::eval_fail_next();
    EXPECT_EQ(fs.request(kesthost::Step::Jac, b), 1);
    // Report and pre-solve make no host call; there is no initialisation.
    kesthost::eval_calls_clear();
    EXPECT_EQ(fs.request(kesthost::Step::Report, b), 0);
    EXPECT_EQ(fs.request(kesthost::Step::PreSolve, b), 0);
    EXPECT_TRUE(kesthost::eval_calls().empty());
    // No init callback: an initialise request finds nothing to call.
    EXPECT_EQ(rec::word(b, 60), 0);
    EXPECT_EQ(fs.request(kesthost::Step::Initialize, b), 0);
    EXPECT_TRUE(kesthost::eval_calls().empty());
    fs.destroy_blocks();
  }
  expect_clean("flowsheet");
}

TEST_F(Pump, ModelRoutineModes) {
  PumpArgs a;
  a.open();
  const int64_t b = a.create();
  ASSERT_NE(b, 0);
  int64_t block = b, nv = rec::word(b, 23), ne = rec::word(b, 24), nz = rec::word(b, 25);
  std::vector<double> values(static_cast<std::size_t>(nv), 1.0), res(static_cast<std::size_t>(ne));
  int64_t ng = 0, ws = 0, flag = 0;
  kesttest::expect_modes(nuv_pump_mdl, b,
                         {{2, true, -1, 1, 1}, {2, false, 2, 0, 1}, {5, true, 5, -1, 0},
                          {10, false, 10, -1, 0}});
  // No chemistry work space: no host call, a failure for the host.
  kesthost::eval_calls_clear();
  int64_t m = 2, error = 0;
  kesthost::store_fail_nth(1);
  nuv_pump_mdl(block, nv, ne, nz, values.data(), res.data(), nullptr, nullptr, nullptr, ng,
               nullptr, nullptr, ws, &flag, m, &error);
  kesthost::store_fail_nth(0);
  EXPECT_TRUE(kesthost::eval_calls().empty());
  EXPECT_EQ(m, -1);
  EXPECT_EQ(error, 1);
  kesttest::destroy_block(b);
  expect_clean("modes");
}

}  // namespace

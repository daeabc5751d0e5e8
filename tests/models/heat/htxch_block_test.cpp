// The two-stream heat exchanger created by host code: the host's sizing and
// the builders agree over a table of configurations, each block placed in a
// flowsheet, evaluated and destroyed; the side's ports and names, the
// exchanger's own structure, zones and regions, a sizing one non-zero short,
// failing evaluations and failing allocations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/htxch_sides.h"
#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/heat/htxch.h"
#include "support/allocation_sweep.h"
#include "support/host_fixture.h"
#include "support/htxch_args.h"
#include "support/mixer_block.h"

namespace {

namespace rec = kest::rec;
using kesttest::BlockView;
using kesttest::HtxchArgs;

// A zone record of two regions over three zones, four points per side,
// a hot dew point at 2 and a cold bubble point at 3.
int64_t zones(int64_t mode, int64_t first_pair = 0, int64_t second_pair = -1,
              int64_t first_type = 1) {
  kesthost::HtxchZones z;
  z.mode = mode;
  z.nz = 3;
  z.npts = 4;
  z.hot_end1 = 2;
  z.cold_end1 = 3;
  z.hot_dew = 2;
  z.cold_bub = 3;
  if (second_pair < 0) second_pair = first_pair ? 5 : 0;
  z.regions = {{first_pair, 1, 2, first_type}, {second_pair, 3, 3, -1}};
  return kesthost::htxch_zone_record_create(z);
}

class Htxch : public kest::test::HostTest {
 protected:
  void SetUp() override {
    kesthost::chemistry_builtin();
    HostTest::SetUp();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "NBUTANE", "WATER"}));
    kesthost::units_clear();
    live_ = kesthost::store_live_total();
    blocks_ = kesthost::blocks_live();
  }
  void TearDown() override {
    kesthost::htxch_nmz_offset(0);
    kesthost::eval_fail_next(false);
    kesthost::store_fail_nth(0);
    kesthost::stream_classes_reset();
    kesthost::chemistry_clear();
    kesthost::components_use_all();
    DMS_DBGOUT[62] = 0;
    HostTest::TearDown();
  }
  std::string err() const { return kesthost::unit_text(SARQ_INT("err", 3)); }
  void expect_clean(const std::string& where) const {
    EXPECT_EQ(kesthost::store_live_total(), live_) << where;
    EXPECT_EQ(kesthost::blocks_live(), blocks_) << where;
  }
  int64_t live_ = 0, blocks_ = 0;
};

struct Case {
  const char* what;
  std::function<void(HtxchArgs&)> set;
};

// Configurations over which the host's sizing and the builders must agree.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"default", [](HtxchArgs&) {}},
      {"hot side only", [](HtxchArgs& a) { a.cold.absent(); }},
      {"cold side only", [](HtxchArgs& a) { a.hot.absent(); }},
      {"negative hot count", [](HtxchArgs& a) { a.hot.absent(-1); }},
      {"single mode", [](HtxchArgs& a) {
         a.cold.absent();
         a.hot.option(30) = 1;
       }},
      {"named mode", [](HtxchArgs& a) {
         for (auto* s : {&a.hot, &a.cold}) {
           s->option(31) = 1;
           s->option(28) = 1;
           s->inlet_names = {"FEED"};
           s->out_names = {"PROD", "PROD2"};
         }
       }},
      {"named mode, internal outlets, vapour-liquid", [](HtxchArgs& a) {
         a.hot.option(31) = 1;
         a.hot.out_is_port = 0;
         a.hot.phase = 0;
         a.hot.out_names = {"HV", "HL"};
       }},
      {"phase 1 and 0", [](HtxchArgs& a) {
         a.hot.phase = 1;
         a.cold.phase = 0;
       }},
      {"phase -2", [](HtxchArgs& a) { a.hot.phase = -2; }},
      {"phase 3", [](HtxchArgs& a) { a.cold.phase = 3; }},
      {"free water", [](HtxchArgs& a) {
         a.hot.phase = 0;
         a.hot.free_water = 1;
       }},
      {"subcooling", [](HtxchArgs& a) { a.hot.sh_sc = 1; }},
      {"superheat 2 and 3", [](HtxchArgs& a) {
         a.hot.sh_sc = 2;
         a.cold.sh_sc = 3;
         a.cold.phase = 0;
       }},
      {"pressure-drop parameter, volumes", [](HtxchArgs& a) {
         a.hot.dp_param = 1;
         a.cold.dp_param = 1;
         a.hot.vol_flag = 1;
       }},
      {"duty basis", [](HtxchArgs& a) { a.duty_basis = 1; }},
      {"option words 10, 11, 12, 30, 31", [](HtxchArgs& a) {
         a.hot.option(10) = 1;
         a.hot.option(30) = 1;
         a.hot.option(11) = 2;
         a.hot.option(12) = 1;
         a.cold.option(30) = 1;
         a.cold.option(11) = 1;
         a.cold.option(31) = 1;
         a.cold.heat_names = {"Q1"};
         a.cold.net_heat_name = "QNET";
       }},
      {"two substreams", [](HtxchArgs& a) {
         const int64_t cls = kesthost::stream_class_add({"MIXED", "SECOND"});
         a.hot.streams({{1, 2}, {3, 4}});
         a.hot.ss_ids = kesthost::substream_set_create(cls);
         a.cold.streams({{1, 2}, {4}});
         a.duty_basis = 1;
         a.hot_flow_basis = 2;
         a.cold_flow_basis = 3;
         a.u_method = 3;
         a.hot.option(10) = 1;
         a.cold.option(10) = 1;  // standard volumes for the flow basis 3
         a.hot_mixer(0);
       }},
      {"hot mixer of 3 feeds", [](HtxchArgs& a) { a.hot_mixer(3); }},
      {"u_method 1, hot option 30", [](HtxchArgs& a) {
         a.u_method = 1;
         a.hot.option(30) = 1;
         a.hot_flow_basis = 2;
       }},
      {"u_method 1 without", [](HtxchArgs& a) { a.u_method = 1; }},
      {"u_method 2 cold option 30", [](HtxchArgs& a) {
         a.u_method = 2;
         a.cold.option(30) = 1;
       }},
      {"u_method 4", [](HtxchArgs& a) { a.u_method = 4; }},
      {"ft_method 1", [](HtxchArgs& a) { a.ft_method = 1; }},
      {"ft_method 1, option 30", [](HtxchArgs& a) {
         a.ft_method = 1;
         a.hot.option(30) = 1;
       }},
      {"co-current", [](HtxchArgs& a) { a.flow_dir = 2; }},
      {"zones, mode 0", [](HtxchArgs& a) { a.zone_rec = zones(0); }},
      {"zones, mode 1, pairs, co-current", [](HtxchArgs& a) {
         a.zone_rec = zones(1, 2);
         a.u_method = 4;
         a.flow_dir = 2;
       }},
      {"zones, vapour-liquid sides, mixer", [](HtxchArgs& a) {
         a.zone_rec = zones(1);
         a.hot.phase = 0;
         a.cold.phase = 0;
         a.hot_mixer(3);
       }},
  };
  return all;
}

TEST_F(Htxch, SizingAndBuildersAgreeOverTheTable) {
  std::vector<int64_t> blocks;
  for (const Case& c : cases()) {
    HtxchArgs a;
    c.set(a);
    blocks.push_back(a.create());
    ASSERT_NE(blocks.back(), 0) << c.what << "\n" << history() << err();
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
      EXPECT_EQ(calls[i].name, "SARQ_HTXCHRES");
      EXPECT_EQ(calls[i].written, rec::word(blocks[i], 24)) << cases()[i].what;
      EXPECT_EQ(calls[blocks.size() + i].written, rec::word(blocks[i], 25)) << cases()[i].what;
    }
    fs.destroy_blocks();
  }
  EXPECT_EQ(err().find("Sparsity"), std::string::npos);
  expect_clean("table");
}

// The record: max(124, nslots) words, model 4, word 60 left 0 (no
// initialisation callback), evaluation flags by their lowest bit, the
// configuration's scalars and copies in the model zone.
TEST_F(Htxch, RecordOfTheCreation) {
  using namespace kest::htxch;
  for (auto [slots, words] : {std::pair<int64_t, int64_t>{100, 124}, {150, 150}}) {
    HtxchArgs a;
    a.words = slots;
    a.hot.flag1 = 3;
    a.hot.flag2 = 2;
    a.cold.flag1 = -1;
    a.cold.vol_flag = 1;
    a.hot.real3 = 7.5;
    a.u_method = 2;
    a.ft_method = 1;
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Int, b), words);
    EXPECT_EQ(rec::word(b, rec::kModel), 4);
    EXPECT_EQ(rec::word(b, rec::kInitCb), 0);
    EXPECT_EQ(rec::word(b, kHotEvalFlag1), 1);
    EXPECT_EQ(rec::word(b, kHotEvalFlag2), 0);
    EXPECT_EQ(rec::word(b, kColdEvalFlag1), 1);
    EXPECT_EQ(rec::word(b, kColdVolFlag), 1);
    EXPECT_EQ(rec::word(b, kUMethod), 2);
    EXPECT_EQ(rec::word(b, kFtMethod), 1);
    EXPECT_EQ(rec::delem(rec::word(b, kHotEvalReal3), 1), 7.5);
    EXPECT_EQ(std::string(&kest::rec::celem(rec::word(b, kXchText), 1), 8), "XCHTEXT8");
    EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Int, rec::word(b, kHotOptions)),
              100);
    int64_t blk = b;
    nuv_htxch_destroy(blk);
  }
  expect_clean("record");
}

// Both sides, default mode: the sides' ports and names, the exchanger's own
// equations after the sides' and its letters.
TEST_F(Htxch, DefaultBlockPortsNamesAndLetters) {
  HtxchArgs a;
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  const BlockView v{b};
  // Hot inlet 101 with letter N, outlet -102; the cold side from code 7.
  for (const auto& [name, code] : std::vector<std::pair<std::string, int64_t>>{
           {"H_in_MOLES", 101}, {"H_out_MOLES", -102}, {"C_in_MOLES", 107},
           {"C_out_MOLES", -108}, {"Duty", 11}}) {
    const int64_t at = v.var(name);
    ASSERT_NE(at, 0) << name;
    EXPECT_EQ(v.port(at), code) << name;
  }
  EXPECT_EQ(v.spec(v.var("H_in_MOLES")), 'N');
  EXPECT_EQ(v.spec(v.var("U")), 'N');
  EXPECT_EQ(v.spec(v.var("Area")), 'N');
  EXPECT_EQ(v.spec(v.var("Left appr temp")), 'B');
  // The temperature changes the side marks N go back to B.
  EXPECT_EQ(v.spec(v.var("H_out Delta T")), 'B');
  EXPECT_EQ(v.spec(v.var("C_out Delta T")), 'B');
  const std::vector<std::string> names = v.eqn_names();
  ASSERT_GE(names.size(), 4u);
  const std::vector<std::string> tail(names.end() - 4, names.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Left appr temp", "Right appr temp", "LMTD", "Duty"}));
  // Counter-current: the left approach pairs the hot inlet with the cold
  // outlet.
  const std::vector<int64_t> left = v.nz_of(v.eqn("Left appr temp"));
  ASSERT_EQ(left.size(), 3u);
  EXPECT_EQ(left[1], v.var("H_in_TEMP"));
  EXPECT_EQ(left[2], v.var("C_out_TEMP"));
  // The side's equations: the enthalpy balance links the duty.
  const std::vector<int64_t> balance = v.nz_of(v.eqn("H_out TEMPERATURE"));
  ASSERT_FALSE(balance.empty());
  EXPECT_EQ(balance[0], v.var("Duty"));
  int64_t blk = b;
  nuv_htxch_destroy(blk);
  expect_clean("default");
}

// The texts of a side by mode: default, single and named, and the phase
// names of the codes -2 and 3.
TEST_F(Htxch, SideTextsByMode) {
  struct TCase {
    const char* what;
    std::function<void(HtxchArgs&)> set;
    std::vector<std::string> present, absent;
  };
  const std::vector<TCase> tcases = {
      {"default, phase -2",
       [](HtxchArgs& a) { a.hot.phase = -2; },
       {"H_in_MOLES", "H_out Delta T", "H_out Delta P", "C_out Delta T"},
       {"H_Vap"}},
      {"single mode with superheat",
       [](HtxchArgs& a) {
         a.cold.absent();
         a.hot.option(30) = 1;
         a.hot.sh_sc = 2;
       },
       {"Inlet_MOLES", "Out Delta T", "Out Deg superheat", "Dew TEMP"},
       {"H_in_MOLES"}},
      {"named mode, both sides",
       [](HtxchArgs& a) {
         for (auto* s : {&a.hot, &a.cold}) {
           s->option(31) = 1;
           s->option(28) = 1;
         }
         a.hot.inlet_names = {"FEED"};
         a.hot.out_names = {"PROD", "PROD2"};
         a.cold.inlet_names = {"WATER"};
         a.cold.out_names = {"STEAM", "X"};
         a.cold.sh_sc = 1;
       },
       {"FEED_MOLES", "PROD Delta Temp", "PROD PDrop", "STEAM Deg subcool", "C_Bub TEMP"},
       {"H_in_MOLES"}},
      {"named mode, one side: no prefix",
       [](HtxchArgs& a) {
         a.cold.absent();
         a.hot.option(31) = 1;
         a.hot.dp_param = 1;
         a.duty_basis = 1;
       },
       {"Inlet_MOLES", "Delta Temp", "PDrop", "PDrop param", "MASS DUTY", "MOLE DUTY"},
       {}},
  };
  for (const TCase& c : tcases) {
    HtxchArgs a;
    c.set(a);
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << c.what << history() << err();
    const BlockView v{b};
    for (const std::string& n : c.present) EXPECT_NE(v.var(n), 0) << c.what << ": " << n;
    for (const std::string& n : c.absent) {
      bool found = false;
      for (int64_t x = 1; x <= rec::word(b, 23); ++x)
        found = found || v.var_name(x).rfind(n, 0) == 0;
      EXPECT_FALSE(found) << c.what << ": " << n;
    }
    int64_t blk = b;
    nuv_htxch_destroy(blk);
  }
  expect_clean("texts");
}

// One side alone: the duty's heat-port code by the side and its option
// word 30; no exchanger equations.
TEST_F(Htxch, OneSideDutyPorts) {
  struct One {
    const char* what;
    bool hot;
    int64_t opt30;
    int64_t code;
  };
  for (const One& c : {One{"hot", true, 0, -211}, One{"hot, option 30", true, 1, 11},
                       One{"cold", false, 0, 211}, One{"cold, option 30", false, 1, 11}}) {
    HtxchArgs a;
    (c.hot ? a.cold : a.hot).absent();
    (c.hot ? a.hot : a.cold).option(30) = c.opt30;
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << c.what << history() << err();
    const BlockView v{b};
    EXPECT_EQ(v.port(v.var("Duty")), c.code) << c.what;
    EXPECT_EQ(v.eqn("LMTD"), 0) << c.what;
    int64_t blk = b;
    nuv_htxch_destroy(blk);
  }
  expect_clean("one side");
}

// A hot mixer of three feeds with zones: the cold side's codes start after
// the hot side's, so no code is used by both.
TEST_F(Htxch, HotMixerWithZonesKeepsCodesApart) {
  HtxchArgs a;
  a.hot_mixer(3);
  a.zone_rec = zones(0);
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  const BlockView v{b};
  const int64_t hot_in = v.port(v.var("H_in_MOLES"));
  const int64_t cold_in = v.port(v.var("C_in_MOLES"));
  EXPECT_EQ(hot_in, 4);     // mixed: a plain code after the three feeds
  EXPECT_EQ(cold_in, 108);  // after the hot side's zone port 6 and its outlet phase
  EXPECT_EQ(v.port(v.var("H_in PT_1_DUTY")), 6);
  EXPECT_EQ(v.port(v.var("C_in PT_1_DUTY")), 10);
  int64_t blk = b;
  nuv_htxch_destroy(blk);
  expect_clean("mixer with zones");
}

// Zone links: the other side's point in zone mode 0, the dew point's links,
// the K-Q rule of the other modes, the point duties and the prefix.
TEST_F(Htxch, ZonePointLinks) {
  struct Expect {
    const char* eqn;
    std::vector<std::string> vars;
  };
  struct ZCase {
    const char* what;
    int64_t mode, flow_dir;
    std::vector<Expect> expect;
  };
  const std::vector<ZCase> zcases = {
      {"mode 0, co-current: hot point 3 meets cold point 3",
       0,
       2,
       {{"H_in PT_3_Duty", {"H_in PT_3_DUTY", "C_in PT_3_DUTY"}},
        {"H_in PT_2_Duty",
         {"H_in PT_2_DUTY", "Duty", "H_in_ENTH", "H_in_MOLES", "H_in DEW_ENTH"}},
        {"C_in PT_2_Duty", {"C_in PT_2_DUTY", "H_in PT_2_DUTY"}}}},
      {"mode 0, counter-current: reversed numbers, and the duty",
       0,
       1,
       {{"H_in PT_3_Duty", {"H_in PT_3_DUTY", "Duty"}},
        {"C_in PT_2_Duty", {"C_in PT_2_DUTY", "Duty"}}}},
      {"mode 1: before the bubble point, and at it",
       1,
       1,
       {{"C_in PT_2_Duty", {"C_in PT_2_DUTY", "C_in PT_3_DUTY"}},
        {"C_in PT_3_Duty",
         {"C_in PT_3_DUTY", "Duty", "C_in_ENTH", "C_in_MOLES", "C_in BUB_ENTH"}},
        {"H_in PT_1_Duty", {"H_in PT_1_DUTY"}},
        {"H_in PT_4_Duty", {"H_in PT_4_DUTY", "Duty"}}}},
  };
  for (const ZCase& c : zcases) {
    HtxchArgs a;
    a.zone_rec = zones(c.mode);
    a.flow_dir = c.flow_dir;
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << c.what << history() << err();
    const BlockView v{b};
    for (const Expect& e : c.expect) {
      const int64_t eq = v.eqn(e.eqn);
      ASSERT_NE(eq, 0) << c.what << ": " << e.eqn;
      std::vector<std::string> got;
      for (int64_t x : v.nz_of(eq)) got.push_back(v.var_name(x));
      EXPECT_EQ(got, e.vars) << c.what << ": " << e.eqn;
    }
    int64_t blk = b;
    nuv_htxch_destroy(blk);
  }
  expect_clean("zone links");
}

// Regions: the average U links the single U for a region without a pair;
// a region's end point is its own, so a region that ends early at a point
// of no known type fails the creation even right after a sound one.
TEST_F(Htxch, RegionsAverageUAndEndPoints) {
  {
    HtxchArgs a;
    a.u_method = 4;
    a.zone_rec = zones(1, 2, 0);
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    const BlockView v{b};
    std::vector<std::string> got;
    for (int64_t x : v.nz_of(v.eqn("Average_U"))) got.push_back(v.var_name(x));
    EXPECT_EQ(got, (std::vector<std::string>{"U", "Area", "U_VL_L", "ZONE_1_Area", "ZONE_2_Area",
                                             "U", "ZONE_3_Area"}));
    // Region 2 ends at the last zone: its duty links the exchanger duty,
    // and with counter-current flow (a cold end) once more.
    got.clear();
    for (int64_t x : v.nz_of(v.eqn("REGION_2_Duty"))) got.push_back(v.var_name(x));
    EXPECT_EQ(got, (std::vector<std::string>{"REGION_1_Duty", "REGION_2_Duty", "Duty", "Duty"}));
    int64_t blk = b;
    nuv_htxch_destroy(blk);
  }
  HtxchArgs bad;
  bad.zone_rec = zones(1, 0, 0, 0);
  EXPECT_EQ(bad.create(), 0);
  EXPECT_NE(history().find("region end point undefined"), std::string::npos) << history();
  expect_clean("regions");
}

// The side builder alone on arrays of its own, laid out by the host: its
// counters reach the host's sizing of the side, the port counter ends at
// 2 plus the outlet phases (3 more with zones), the inlet and outlet codes
// are 101 and -102.
TEST_F(Htxch, SideAloneOnTheHostLayout) {
  for (const bool zoned : {false, true}) {
    HtxchArgs a;
    a.cold.absent();
    a.hot.phase = 0;
    a.duty_basis = 1;
    const int64_t zone = zoned ? zones(1) : 0;
    kesttest::HtxchSide& h = a.hot;
    const kesttest::HtxchSide& c = a.cold;
    int64_t nvar = 0, neq = 0, nnz = 0;
    SARQ_HTXCHNMZ(h.nss, h.ss_ids, h.ncomp.data(), h.ids.data(), h.nc, h.options, h.thermo,
                  h.phase, h.free_water, h.chem_flag, h.chem_rec, h.vol_flag, h.sh_sc,
                  h.dp_param, c.nss, c.ss_ids, c.ncomp.data(), c.ids.data(), c.nc, c.options,
                  c.thermo, c.phase, c.free_water, c.chem_flag, c.chem_rec, c.vol_flag, c.sh_sc,
                  c.dp_param, a.duty_basis, a.flow_dir, zone, a.ft_method, a.u_method,
                  a.hot_flow_basis, a.cold_flow_basis, a.in_ncomp.data(), h.nc,
                  a.in_complist.data(), nvar, neq, nnz);
    const int64_t zero = 0;
    SARQ_HTXCHIDX(zero, h.nss, h.ss_ids, h.ncomp.data(), h.ids.data(), h.nc, h.options,
                  h.thermo, h.phase, h.free_water, h.chem_flag, h.chem_rec, h.vol_flag, h.sh_sc,
                  h.dp_param, c.nss, c.ss_ids, c.ncomp.data(), c.ids.data(), c.nc, c.options,
                  c.thermo, c.phase, c.free_water, c.chem_flag, c.chem_rec, c.vol_flag, c.sh_sc,
                  c.dp_param, a.in_ncomp.data(), h.nc, a.in_complist.data(), a.duty_basis, zone,
                  a.ft_method, a.u_method, a.hot_flow_basis, a.cold_flow_basis);
    const int64_t side = 1;
    SARQ_HTXCH_COPY_COMMON(side);
    const auto n = static_cast<std::size_t>(nvar);
    std::vector<double> lower(n), upper(n), aux(n), scale(n);
    std::vector<int64_t> nz_var(static_cast<std::size_t>(nnz) + 1),
        nz_eq(static_cast<std::size_t>(nnz) + 1), ports(n), types(n);
    std::vector<char> vnames(n * 65, ' '), enames(static_cast<std::size_t>(neq) * 65, ' '),
        cls(n, 'S'), spec(n, 'B'), qual(n, ' '), abbrev(5 * 32, ' ');
    const auto text = [](const char* t, std::size_t w) {
      std::string s(t);
      s.resize(w, ' ');
      return s;
    };
    const std::string side_name = text("H_in", 40), out = text("H_out", 32),
                      ph = text("H_Vap", 40), sat = text("H_Bub", 8), blank = text("", 32);
    int64_t ivar = 0, iport = 0, ieq = 0, innz = 0, ierr = 0, short_names = 1, side_no = 1;
    nuv_htxch_build_side(
        nvar, ivar, iport, ieq, innz, abbrev.data(), side_name.data(), out.data(), ph.data(),
        ph.data(), ph.data(), ph.data(), ph.data(), ph.data(), blank.data(), blank.data(),
        blank.data(), h.out_is_port, sat.data(), ph.data(), ph.data(), ph.data(), h.nss,
        h.ss_ids, h.ncomp.data(), h.ids.data(), a.in_ncomp.data(), a.in_complist.data(), h.nc,
        h.thermo, h.phase, h.free_water, h.chem_flag, h.chem_rec, h.vol_flag, h.options,
        short_names, h.sh_sc, h.dp_param, side_no, a.duty_basis, a.flow_dir, zone,
        a.hot_flow_basis, lower.data(), upper.data(), aux.data(), scale.data(), nz_var.data(),
        nz_eq.data(), vnames.data(), enames.data(), cls.data(), spec.data(), ports.data(),
        qual.data(), types.data(), ierr, 32, 40, 32, 40, 40, 40, 40, 40, 40, 32, 32, 32, 8, 40,
        40, 40, 65, 65, 1, 1, 1);
    EXPECT_EQ(ierr, 0) << zoned;
    EXPECT_EQ(ieq, neq) << zoned;
    EXPECT_EQ(innz, nnz) << zoned;
    // Phase 0: two outlet phases; with zones the zone port comes first.
    EXPECT_EQ(iport, zoned ? 5 : 4) << zoned;
    EXPECT_EQ(ports[static_cast<std::size_t>(HTXCH_BOTH_IDX[50] - 1)], 101);
    EXPECT_EQ(ports[static_cast<std::size_t>(HTXCH_BOTH_IDX[82] - 1)], -102);
    EXPECT_EQ(spec[static_cast<std::size_t>(HTXCH_BOTH_IDX[96] - 1)], 'N');
    // Mass and mole duty of one substream link the outlet's own flows.
    EXPECT_EQ(std::string(&vnames[static_cast<std::size_t>(HTXCH_BOTH_IDX[120] - 1) * 65], 9),
              "MASS DUTY");
    if (zone != 0) {
      // Nobody took the zone record over.
      int64_t reals = rec::ielem(zone, kest::htxch::kZoneReals), record = zone;
      NUV_DFREE(reals);
      NUV_IFREE(record);
    }
  }
  expect_clean("side alone");
}

// Refusals: a port code that would leave its class (a hot mixer of 99
// feeds makes the side's plain inlet code 100) and zone numbers past 999,
// refused before a record exists. No block, the handed records released.
TEST_F(Htxch, RefusedConfigurations) {
  {
    HtxchArgs a;
    a.hot_mixer(99);
    EXPECT_EQ(a.create(), 0);
    EXPECT_NE(history().find("!! nuv_htxch_build_side:\n   port code out of its class"),
              std::string::npos)
        << history();
  }
  {
    kesthost::HtxchZones z;
    z.nz = 1;
    z.npts = 1000;
    z.regions = {{0, 1, 1, 1}};
    HtxchArgs a;
    a.zone_rec = kesthost::htxch_zone_record_create(z);
    a.hot.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
    const int64_t blocks = kesthost::blocks_live();
    EXPECT_EQ(a.create(), 0);
    EXPECT_EQ(kesthost::blocks_live(), blocks);
    EXPECT_NE(history().find("more than 999 zones or points"), std::string::npos) << history();
  }
  expect_clean("refused");
}

// A sizing one non-zero short: the listing, the box, no block, nothing left.
TEST_F(Htxch, SizingOneShortFailsTheCreation) {
  kesthost::htxch_nmz_offset(-1);
  HtxchArgs a;
  a.zone_rec = zones(1);
  EXPECT_EQ(a.create(), 0);
  const std::string e = err();
  EXPECT_NE(e.find("Sparsity generated does not match"), std::string::npos) << e;
  EXPECT_EQ(history().find("grouping"), std::string::npos);
  expect_clean("one short");
}

// The model routine: residuals and Jacobian written for every equation and
// non-zero, a failing evaluation reported as error 1, mode -1; a report
// calls nothing but still sets the option records' word 9.
TEST_F(Htxch, ModelRoutineThroughAFlowsheet) {
  HtxchArgs a;
  a.hot.option(5) = 3;
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  {
    kesthost::Flowsheet fs;
    fs.add(b);
    ASSERT_EQ(fs.place(), 0);
    kesthost::eval_calls_clear();
    EXPECT_EQ(fs.request(kesthost::Step::Res, b), 0);
    kesthost::eval_fail_next();
    EXPECT_EQ(fs.request(kesthost::Step::Jac, b), 1);
    const auto calls = kesthost::eval_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].name, "SARQ_HTXCHJAC");
    EXPECT_EQ(rec::ielem(rec::word(b, kest::htxch::kColdOptions), 9), 7);
    // A report and a pre-solve request evaluate nothing, yet the option
    // records learn the mode.
    EXPECT_EQ(fs.request(kesthost::Step::Report, b), 0);
    EXPECT_EQ(fs.request(kesthost::Step::PreSolve, b), 0);
    EXPECT_EQ(kesthost::eval_calls().size(), 2u);
    EXPECT_EQ(rec::ielem(rec::word(b, kest::htxch::kHotOptions), 9), 10);
    fs.destroy_blocks();
  }
  expect_clean("model");
}

// Each store allocation of a creation failing in turn: no block, nothing
// left, the handed-over records (substream sets, chemistry records, the
// zone record) released once.
TEST_F(Htxch, EveryAllocationFailingInTurn) {
  const int64_t cls = kesthost::stream_class_add({"MIXED", "SECOND"});
  int64_t round = 0;
  const int64_t k = kesttest::sweep_allocation_failures(
      [&] {
        // The handed records are made before the round's failure counts.
        kesthost::store_fail_nth(0);
        HtxchArgs a;
        a.hot.ss_ids = kesthost::substream_set_create(cls);
        a.cold.ss_ids = a.hot.ss_ids;
        a.hot.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
        a.cold.option(25) = a.hot.chem_rec;
        a.cold.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
        a.zone_rec = zones(1);
        kesthost::store_fail_nth(++round);
        return a.create();
      },
      400);
  EXPECT_GT(k, 20);  // the record, its copies and the structure's arrays
  EXPECT_LE(k, 400);
  expect_clean("sweep");
}

}  // namespace

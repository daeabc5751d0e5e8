// The curve-based compressor made by host code: its record, the agreement of
// the host's sizing with the builder over a table and a seeded draw of
// configurations, the names the sections write, the failure paths and the
// model routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "models/compressor/compr.h"
#include "support/allocation_sweep.h"
#include "support/compr_args.h"
#include "support/destroy_block.h"
#include "support/host_fixture.h"
#include "support/mixer_block.h"
#include "support/model_modes.h"

extern "C" void NUV_COMPR_REG_MTHDS_F(const int64_t& block);

namespace {

namespace rec = kest::rec;
using kesttest::BlockView;
using kesttest::ComprArgs;

// Components METHANE, ETHANE, PROPANE, NBUTANE, WATER as ids 1-5.
class Compr : public kest::test::HostTest {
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
    kesthost::compr_nmz_offset(0);
    kesthost::group_fail_after_reorder(false);
    kesthost::eval_fail_next(false);
    kesthost::store_fail_nth(0);
    kesthost::chemistry_clear();
    kesthost::components_use_all();
    HostTest::TearDown();
  }
  std::string err() const { return kesthost::unit_text(SARQ_INT("err", 3)); }
  void expect_clean(const std::string& where) const {
    EXPECT_EQ(kesthost::store_live_total(), live_) << where;
    EXPECT_EQ(kesthost::blocks_live(), blocks_) << where;
  }
  // Creates, checks that no box was written and that every variable is
  // named, and hands the block back.
  int64_t made(ComprArgs& a, const std::string& what) {
    kesthost::unit_clear(SARQ_INT("err", 3));
    const int64_t b = a.create();
    EXPECT_NE(b, 0) << what << history() << err();
    if (b == 0) return 0;
    EXPECT_EQ(err().find("Sparsity"), std::string::npos) << what;
    const BlockView v{b};
    for (int64_t k = 1; k <= rec::word(b, rec::kNumVars); ++k)
      EXPECT_FALSE(v.var_name(k).empty()) << what << ": variable " << k;
    return b;
  }
  int64_t live_ = 0, blocks_ = 0;
};

void curve(int64_t* r, int64_t form, int64_t flow, int64_t quantity, int64_t count,
           int64_t base, int64_t speeds) {
  r[0] = form;
  r[1] = flow;
  r[2] = quantity;
  r[4] = count;
  r[5] = base;
  r[6] = speeds;
}

// Names of the equations that follow equation `from`, up to `count` of them.
std::vector<std::string> names_from(const BlockView& v, int64_t from, int64_t count) {
  std::vector<std::string> out;
  for (int64_t e = from; e < from + count; ++e) out.push_back(v.eqn_name(e));
  return out;
}

// ---- the record and the main structure -------------------------------------------------

TEST_F(Compr, RecordAndIsentropicStructure) {
  ComprArgs a;
  a.a = 3;
  const int64_t b = made(a, "isentropic");
  ASSERT_NE(b, 0);
  EXPECT_EQ(rec::word(b, 22), 7);
  EXPECT_EQ(rec::word(b, 60), 0);
  EXPECT_EQ(rec::word(b, 63), 3);
  EXPECT_EQ(rec::word(b, 66), 3);
  EXPECT_EQ(rec::word(b, 96), 3);
  EXPECT_EQ(kesthost::store_allocation_size(kesthost::Store::Int, b), 101);
  const BlockView v{b};
  // The block prefix is gone from every name.
  EXPECT_NE(v.var("In moles"), 0);
  EXPECT_NE(v.var("Out mass"), 0);
  EXPECT_NE(v.var("Brake Power"), 0);
  EXPECT_NE(v.var("DELTA_P"), 0);
  EXPECT_EQ(v.spec(v.var("In moles")), 'N');
  // Isentropic path, inlet with its own entropy, outlet not flashed: nine
  // equations from "In Entr" on; three of them carry nc + 3 non-zeroes.
  const int64_t first = v.eqn("In Entr");
  ASSERT_NE(first, 0);
  EXPECT_EQ(names_from(v, first, 9),
            (std::vector<std::string>{"In Entr", "Isen Temp", "Isen Entr", "Isen Enth",
                                      "Isen Delta Enth", "Delta Enth Act", "Out Enth",
                                      "Gas Power", "Head Act"}));
  for (int64_t e : {first, first + 2, first + 3}) EXPECT_EQ(v.nz_of(e).size(), 6u);
  EXPECT_EQ(rec::word(b, 24), first + 8);
  // The inlet port on the stream, the outlet port on the single outlet.
  EXPECT_EQ(v.port(v.var("In moles")), 101);
  EXPECT_EQ(v.port(v.var("Out moles")), -102);
  kesttest::destroy_block(b);
  expect_clean("isentropic");
}

// The whole layout of a compressor without curves, path section, mixer or
// work streams: every variable at the place the host's index table gives
// it, with its name, letter, physical type and port code.
TEST_F(Compr, WholeListsWithoutCurves) {
  ComprArgs a;
  a.a = 1;
  const int64_t b = made(a, "plain");
  ASSERT_NE(b, 0);
  kesttest::Layout l = kesttest::Layout::presets(rec::word(b, rec::kNumVars));
  // Names after the ports: a name leaves the port its position has.
  const auto put = [&](int64_t entry, int64_t offset, const std::string& name, int64_t type,
                       char spec = 'B') {
    const int64_t k = COMPR_IDX[entry] + offset;
    const int64_t port = k >= 1 && k <= l.size() ? l.ports[static_cast<std::size_t>(k - 1)] : 0;
    l.set(k, name, spec, type, port);
  };
  const int64_t nc = a.nc();
  // The inlet port over the inlet true-species stream, the outlet port over
  // the outlet one (first port numbers, no mixer).
  for (int64_t k = COMPR_IDX[7]; k <= COMPR_IDX[12] + nc - 1; ++k) l.set_port(k, 101);
  for (int64_t k = COMPR_IDX[24]; k <= COMPR_IDX[29] + nc - 1; ++k) l.set_port(k, -102);
  const char* words[] = {"moles", "temp", "pres", "enth", "mvol"};
  const int64_t kinds[] = {11, 22, 20, 39, 43};
  const auto abbr = [&](int64_t j) {
    return std::string(kest::text::trim(
        kest::text::view(a.abbr.data() + 32 * j, 12)));
  };
  for (int k = 0; k < 5; ++k) put(1, k, std::string("In ") + words[k], kinds[k], 'N');
  for (int64_t j = 0; j < nc; ++j) put(6, j, "In " + abbr(j), 85, 'N');
  put(13, 0, "In Mole Wt", 44);
  put(17, 0, "Out mass", 10);
  for (int k = 0; k < 5; ++k) put(18, k, std::string("Out ") + words[k], kinds[k]);
  for (int64_t j = 0; j < nc; ++j) put(23, j, "Out " + abbr(j), 85);
  put(35, 0, "NET_WORK", 19);
  if (COMPR_IDX[36] > 0) put(39, 0, "Speed", 28, 'N');
  if (COMPR_IDX[37] == 1) put(40, 0, "BASE SPEED", 28, 'N');
  if (COMPR_IDX[38] > 0) put(41, 0, "EFFECTIVE WHEEL DIAM", 17, 'N');
  const char* machine[] = {"Brake Power", "Gas Power", "Mech Efficiency", "Temp Ratio",
                           "Pres Ratio"};
  const int64_t machine_types[] = {19, 19, 44, 44, 44};
  for (int k = 0; k < 5; ++k) put(42 + k, 0, machine[k], machine_types[k]);
  put(47, 0, "DELTA_P", 75);
  put(48, 0, "In Vol", 12);
  put(55, 0, "Head act", 33);
  put(61, 0, "Efficiency act", 44, 'N');
  put(66, 0, "Power Loss act", 19);
  kesttest::expect_layout(BlockView{b}.layout(), l);
  kesttest::destroy_block(b);
  expect_clean("plain");
}

// Every quantity the head-type curve can carry: its word in the variable
// and equation names and the physical type of its expected and offset
// variables (the multiplier is dimensionless); only the head coefficient
// has an actual variable of its own besides the head.
TEST_F(Compr, QuantityWordsOfTheHeadTypeCurve) {
  const struct {
    int64_t quantity;
    const char* word;  // in variable names
    const char* full;  // in equation names
    int64_t type;
  } rows[] = {{1, "HEAD", "HEAD", 33},          {2, "HEADC", "HEADC", 44},
              {3, "POWER", "POWER", 19},        {4, "PRES", "PRES", 20},
              {5, "PRES_RATIO", "PRES_RATIO", 44}, {6, "DELTA_P", "DELTA_PRES", 75}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.word);
    ComprArgs a;
    a.a = 1;
    curve(a.head, 1, 1, r.quantity, 2, 0, 1);
    const int64_t b = made(a, r.word);
    ASSERT_NE(b, 0);
    const BlockView v{b};
    const std::string w = r.word;
    EXPECT_EQ(v.type(v.var(w + " exp")), r.type);
    EXPECT_EQ(v.type(v.var(w + " Offset")), r.type);
    EXPECT_EQ(v.type(v.var(w + " Mult")), 44);
    EXPECT_EQ(v.spec(v.var(w + " Offset")), 'N');
    EXPECT_EQ(v.spec(v.var(w + " exp")), 'B');
    EXPECT_NE(v.var(w + " C1"), 0);
    EXPECT_NE(v.var(w + " C2"), 0);
    EXPECT_NE(v.eqn(std::string("Expected ") + r.full), 0);
    EXPECT_NE(v.eqn(std::string("Actual ") + r.full), 0);
    EXPECT_EQ(v.var("HeadC act") != 0, r.quantity == 2);
    EXPECT_EQ(v.eqn("Actual Head Coeff") != 0, r.quantity == 2);
    kesttest::destroy_block(b);
  }
  expect_clean("quantities");
}

TEST_F(Compr, NamesOfCurvesQuantitiesAndWorkStreams) {
  ComprArgs a;
  a.a = 1;
  curve(a.head, 2, 1, 6, 5, 0, 3);
  a.curve_numbers = {7, 12, 30};
  curve(a.eff, 1, 1, 0, 10, 0, 1);
  a.option(13) = 2;
  a.option(14) = 1;
  a.option(31) = 2;
  a.work_names = {"W1", "W2"};
  a.work_outlet_name = "NET";
  const int64_t b = made(a, "curves");
  ASSERT_NE(b, 0);
  const BlockView v{b};
  for (const char* n : {"DELTA_P exp", "DELTA_P Offset", "DELTA_P Mult", "CURVE 7 DELTA_P C1",
                        "CURVE 30 DELTA_P C4", "DELTA_P FANEXP", "CURVE 12 SPEED",
                        "Efficiency C9", "Efficiency C*", "W1 Work", "W2 Work", "NET1 Work",
                        "NET_WORK", "In moles"})
    EXPECT_NE(v.var(n), 0) << n;
  EXPECT_EQ(v.var("NET Work"), 0);
  for (const char* n : {"Expected DELTA_PRES", "Actual DELTA_PRES", "Work Stream Balance"})
    EXPECT_NE(v.eqn(n), 0) << n;
  // Thirteen coefficient positions: four per speed curve and the exponent.
  const int64_t expected = v.eqn("Expected DELTA_PRES");
  const auto nz = v.nz_of(expected);
  const int64_t c1 = v.var("CURVE 7 DELTA_P C1"), fan = v.var("DELTA_P FANEXP");
  EXPECT_EQ(fan - c1 + 1, 13);
  EXPECT_EQ(std::count_if(nz.begin(), nz.end(), [&](int64_t x) { return x >= c1 && x <= fan; }),
            13);
  EXPECT_EQ(v.type(v.var("DELTA_P exp")), 75);
  EXPECT_EQ(v.spec(v.var("DELTA_P Offset")), 'N');
  kesttest::destroy_block(b);
  expect_clean("curves");
}

// With option word 31 = 1 a work outlet named NET is renamed NET1 in the
// caller's text; inlet and outlet take the stream names.
TEST_F(Compr, StreamNamesAndNet) {
  for (int64_t feeds : {0, 2}) {
    ComprArgs a;
    a.option(31) = 1;
    a.option(14) = 1;
    a.work_outlet_name = "NET";
    a.mixer(feeds);
    const int64_t b = made(a, "stream names");
    ASSERT_NE(b, 0);
    const BlockView v{b};
    EXPECT_NE(v.var(feeds ? "Inlet moles" : "FEED1 moles"), 0);
    EXPECT_NE(v.var("PROD1 mass"), 0);
    EXPECT_NE(v.var("NET1 Work"), 0);
    EXPECT_NE(v.var("DELTA_PRES"), 0);
    EXPECT_EQ(std::string(a.work_outlet.data(), 4), "NET1");
    kesttest::destroy_block(b);
  }
  expect_clean("stream names");
}

// ---- agreement of the host's sizing with the builder --------------------------------------

struct Case {
  const char* what;
  void (*set)(ComprArgs&);
};
const Case kCases[] = {
    {"isentropic", [](ComprArgs& a) { a.a = 3; }},
    {"isentropic flashed outlet", [](ComprArgs& a) { a.a = 4; a.phase = 0; }},
    {"poly 8 c 1", [](ComprArgs& a) { a.a = 8; a.c = 1; }},
    {"poly 2 c -2 flashed", [](ComprArgs& a) { a.a = 2; a.c = -2; a.phase = 0; }},
    {"poly 6 c 2 mixer flash",
     [](ComprArgs& a) { a.a = 6; a.c = 2; a.option(22) = 0; a.mixer(2); a.phase = 0; }},
    {"pseudo 7", [](ComprArgs& a) { a.a = 7; }},
    {"pseudo 5 flashed three phases", [](ComprArgs& a) { a.a = 5; a.phase = 3; }},
    {"design isentropic", [](ComprArgs& a) { a.a = 3; a.b = 2; curve(a.head, 1, 1, 1, 3, 0, 1); }},
    {"design pseudo flashed",
     [](ComprArgs& a) { a.a = 5; a.b = 2; a.phase = 0; a.option(22) = 0; a.mixer(1); }},
    {"zavg 1", [](ComprArgs& a) { a.a = 9; a.d = 1; }},
    {"zavg 3", [](ComprArgs& a) { a.a = 10; a.d = 3; }},
    {"zavg 12 flashed", [](ComprArgs& a) { a.a = 9; a.d = 12; a.phase = -2; }},
    {"surge forms",
     [](ComprArgs& a) {
       curve(a.surge, 3, 4, 0, 2, 0, 2);
       curve(a.head, 2, 2, 2, 4, 1, 2);
       a.curve_numbers = {3, 4};
       a.b = 3;
     }},
    {"surge form 2, power loss",
     [](ComprArgs& a) {
       curve(a.surge, 2, 3, 0, 1, 1, 0);
       curve(a.ploss, 1, 0, 0, 3, 0, 0);
       curve(a.eff, 2, 5, 0, 4, 0, 1);
     }},
    {"quantity outside 1-6", [](ComprArgs& a) { curve(a.head, 1, 1, 9, 2, 0, 0); }},
    {"outlet count 2 with flash, words 31 = 1",
     [](ComprArgs& a) { a.phase = 0; a.outlet_count = 2; a.option(31) = 1; a.free_water = 1; }},
    {"no path", [](ComprArgs& a) { a.a = 11; }},
};

TEST_F(Compr, TableAgreesInAFlowsheet) {
  std::vector<int64_t> blocks;
  for (const Case& c : kCases) {
    for (int64_t formulation : {0, 1}) {
      ComprArgs a;
      a.option(30) = formulation;
      c.set(a);
      const int64_t b = made(a, c.what);
      ASSERT_NE(b, 0) << c.what;
      blocks.push_back(b);
    }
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
      EXPECT_EQ(calls[i].written, rec::word(blocks[i], 24));
      EXPECT_EQ(calls[blocks.size() + i].written, rec::word(blocks[i], 25));
    }
    fs.destroy_blocks();
  }
  expect_clean("table");
}

TEST_F(Compr, SeededDrawAgrees) {
  std::mt19937 rng(20261214);
  std::vector<unsigned char> bytes(64);
  for (int draw = 0; draw < 200; ++draw) {
    for (auto& x : bytes) x = static_cast<unsigned char>(rng());
    ComprArgs a = ComprArgs::from_bytes(bytes.data(), bytes.size());
    if ((a.a == 9 || a.a == 10) && a.d < 1) a.d = 1;
    if (rng() % 4 == 0) {
      // Chemistry on both sides (the built-in chemistry has four components).
      a.ids = {1, 2, 3, 4};
      a.NC = 4;
      a.mixer(a.m);
      a.chem_flag = 1;
      a.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
      a.option(24) = 1;
      a.option(25) = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
    }
    // Head and efficiency curves of form 3 are left unnamed by design.
    const int64_t b = made(a, "draw " + std::to_string(draw));
    if (b == 0) break;
    kesttest::destroy_block(b);
  }
  expect_clean("draw");
}


// ---- the outlet flash's phase outlets -------------------------------------------------------

// Port codes of a block and how many variables carry each.
std::map<int64_t, int64_t> port_counts(int64_t b) {
  const BlockView v{b};
  std::map<int64_t, int64_t> n;
  for (int64_t k = 1; k <= rec::word(b, rec::kNumVars); ++k)
    if (v.port(k) != 0) ++n[v.port(k)];
  return n;
}

// With two outlet streams the outlet flash makes each phase stream a
// material outlet, numbered after the mixer's inlets, the compressor's
// inlet and its work streams, in the order vapour (or first liquid),
// liquid, water. A phase stream carries its state and composition (5 + nc
// variables), the free-water phase its state and the water fraction (6).
// With one outlet stream the outlet itself is the only material outlet.
TEST_F(Compr, PhaseOutletsAreMaterialOutletsAfterTheWorkStreams) {
  struct Row {
    const char* what;
    int64_t phase, water, outlets, feeds, work_in, work_out;
    std::map<int64_t, int64_t> material_outlets;  // code: variables
    std::vector<int64_t> others;                  // every other code
  };
  const int64_t s = 5 + 3;  // a stream of the three components
  const Row rows[] = {
      {"vapour-liquid", 0, 0, 2, 0, 0, 0, {{-102, s}, {-103, s}}, {101}},
      {"vapour-liquid, free water", 0, 1, 2, 0, 0, 0, {{-102, s}, {-103, s}, {-104, 6}}, {101}},
      {"three phases", 3, 0, 2, 0, 0, 0, {{-102, s}, {-103, s}, {-104, s}}, {101}},
      {"two liquids", -2, 0, 2, 0, 0, 0, {{-102, s}, {-103, s}}, {101}},
      {"liquid, free water", -1, 1, 2, 0, 0, 0, {{-102, s}, {-103, 6}}, {101}},
      {"after a mixer and work streams", 0, 0, 2, 2, 1, 1, {{-106, s}, {-107, s}},
       {101, 102, 103, 204, -205}},
      {"one outlet stream", 0, 0, 1, 0, 0, 0, {{-102, s}}, {101}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ComprArgs a;
    a.phase = r.phase;
    a.free_water = r.water;
    a.outlet_count = r.outlets;
    a.mixer(r.feeds);
    a.option(13) = r.work_in;
    a.option(14) = r.work_out;
    if (r.work_in > 0) a.work_names = {"W1"};
    a.work_outlet_name = "SHAFT";
    const int64_t ports = kesthost::ports_live();
    const int64_t b = made(a, r.what);
    ASSERT_NE(b, 0);
    std::map<int64_t, int64_t> outlets;
    std::vector<int64_t> others;
    for (const auto& [code, n] : port_counts(b)) {
      if (code <= -100 && code > -200) outlets[code] = n;
      else others.push_back(code);
    }
    EXPECT_EQ(outlets, r.material_outlets);
    std::vector<int64_t> want = r.others;
    std::sort(want.begin(), want.end());
    if (r.outlets == 2) {
      EXPECT_EQ(others, want);
    }
    // One host port per code.
    EXPECT_EQ(kesthost::ports_live() - ports,
              static_cast<int64_t>(port_counts(b).size()));
    kesttest::destroy_block(b);
  }
  expect_clean("phase outlets");
}

// ---- the sections' names and non-zeroes ----------------------------------------------------

TEST_F(Compr, PolytropicExponentAndOutletRatio) {
  struct PolyCase {
    int64_t a, c, phase;
    const char* exponent;
    std::size_t exponent_nz;
    bool outlet_groups;
  };
  const PolyCase cases[] = {{8, 1, 1, "Isen Exponent", 2, false},
                            {2, 1, 1, "Poly Exponent", 3, false},
                            {6, -2, 0, "Poly Exponent", 3, true}};
  for (const PolyCase& c : cases) {
    SCOPED_TRACE(c.exponent);
    ComprArgs a;
    a.a = c.a;
    a.c = c.c;
    a.phase = c.phase;
    const int64_t b = made(a, c.exponent);
    ASSERT_NE(b, 0);
    const BlockView v{b};
    ASSERT_NE(v.eqn(c.exponent), 0);
    EXPECT_EQ(v.nz_of(v.eqn(c.exponent)).size(), c.exponent_nz);
    if (c.outlet_groups) {
      // The outlet's heat capacities come from "CPRA" groups on its flash.
      EXPECT_NE(v.var("Out Vap CP"), 0);
      EXPECT_EQ(v.var("Out Vap CV"), 0);
      EXPECT_NE(v.eqn("Out CP_RATIO"), 0);
      EXPECT_EQ(v.nz_of(v.eqn("Avg Cp Ratio")).size(), 3u);
    }
    kesttest::destroy_block(b);
  }
  expect_clean("poly");
}

TEST_F(Compr, IntervalPathOrderAndCounts) {
  ComprArgs a;
  a.a = 9;
  a.d = 1;
  int64_t b = made(a, "n 1");
  ASSERT_NE(b, 0);
  {
    const BlockView v{b};
    const int64_t first = v.eqn("In Z");
    ASSERT_NE(first, 0);
    EXPECT_EQ(names_from(v, first, 11),
              (std::vector<std::string>{"In Z", "In Z_Temp", "Out Z", "Out Z_Temp",
                                        "Int 1 Delta Enth", "Int 1 Z_Temp_Avg", "Int 1 Head",
                                        "Int 1 Efficiency", "Head Act", "Delta Enth",
                                        "Gas Power"}));
    EXPECT_EQ(v.nz_of(v.eqn("Head Act")).size(), 2u);
    kesttest::destroy_block(b);
  }
  a.d = 3;
  b = made(a, "n 3");
  ASSERT_NE(b, 0);
  {
    const BlockView v{b};
    EXPECT_EQ(v.nz_of(v.eqn("Int 1 Out Enth")).size(), 6u);
    EXPECT_EQ(v.nz_of(v.eqn("Int 2 Z")).size(), 6u);
    EXPECT_EQ(v.nz_of(v.eqn("Int 1 Delta Pres")).size(), 3u);
    EXPECT_EQ(v.nz_of(v.eqn("Int 2 Delta Pres")).size(), 4u);
    EXPECT_EQ(v.nz_of(v.eqn("Delta Enth")).size(), 4u);
    EXPECT_NE(v.var("Int 2 Out Z_Temp"), 0);
    EXPECT_NE(v.eqn("Int 2 Out_Z_Temp"), 0);
    kesttest::destroy_block(b);
  }
  a.d = 12;
  a.phase = -2;
  b = made(a, "n 12 flashed");
  ASSERT_NE(b, 0);
  {
    const BlockView v{b};
    EXPECT_NE(v.var("Int 12 Out Z"), 0);
    EXPECT_NE(v.var("Int 11 Out Mvol"), 0);
    kesttest::destroy_block(b);
  }
  expect_clean("intervals");
}

TEST_F(Compr, DesignPointOrder) {
  ComprArgs a;
  a.a = 3;
  a.b = 2;
  curve(a.head, 1, 1, 1, 2, 0, 0);
  const int64_t b = made(a, "design");
  ASSERT_NE(b, 0);
  const BlockView v{b};
  const int64_t first = v.eqn("In Design Enth");
  ASSERT_NE(first, 0);
  EXPECT_EQ(names_from(v, first, 9),
            (std::vector<std::string>{"In Design Enth", "In Design Mvol", "In Design Entr",
                                      "Design Temp", "Design Enth", "Design Mvol", "Design Entr",
                                      "Design Delta Enth", "Head Curve Multiplier"}));
  EXPECT_EQ(v.nz_of(first + 3),
            (std::vector<int64_t>{v.var("Design Entr"), v.var("In Design Entr")}));
  EXPECT_EQ(v.nz_of(first + 8).size(), 3u);
  kesttest::destroy_block(b);
  expect_clean("design");
}

// Chemistry on both sides: true-species sets, species groups on the flash
// entries, in both flash formulations.
TEST_F(Compr, ChemistryStatesAgree) {
  for (int64_t method : {3, 5, 2, 9})
    for (int64_t formulation : {0, 1}) {
      SCOPED_TRACE(std::to_string(method) + "/" + std::to_string(formulation));
      ComprArgs a;
      a.ids = {1, 2, 3, 4};
      a.NC = 4;
      a.mixer(2);
      a.a = method;
      a.b = method == 3 ? 2 : 1;
      a.c = -2;
      a.d = 2;
      a.phase = 0;
      a.chem_flag = 1;
      a.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
      a.option(22) = 0;
      a.option(24) = 1;
      a.option(25) = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
      a.option(30) = formulation;
      curve(a.head, 1, 1, 1, 2, 0, 0);
      const int64_t b = made(a, "chemistry");
      ASSERT_NE(b, 0);
      const BlockView v{b};
      EXPECT_NE(v.var("In True moles"), 0);
      EXPECT_NE(v.var("Out True moles"), 0);
      kesttest::destroy_block(b);
    }
  expect_clean("chemistry");
}

// ---- failures ----------------------------------------------------------------------------

TEST_F(Compr, OptionDBelowOneIsRefusedAndHandlesReleased) {
  ComprArgs a;
  a.a = 9;
  a.d = 0;
  a.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
  a.option(25) = a.chem_rec;  // the same record on both sides: released once
  a.head[7] = kesthost::curve_data_create(4);
  ASSERT_NE(a.chem_rec, 0);
  ASSERT_NE(a.head[7], 0);
  EXPECT_EQ(a.create(), 0);
  EXPECT_NE(history().find("!! nuv_compr_create:\n   Option d must be at least 1 for method "
                           "codes 9 and 10.\n"),
            std::string::npos)
      << history();
  expect_clean("option d");
}

TEST_F(Compr, SizingOffReleasesEverything) {
  ComprArgs a;
  a.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
  a.option(25) = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
  curve(a.head, 1, 1, 1, 2, 0, 0);
  curve(a.eff, 1, 1, 0, 2, 0, 0);
  curve(a.surge, 1, 1, 0, 2, 0, 0);
  a.head[7] = kesthost::curve_data_create(2);
  a.eff[7] = kesthost::curve_data_create(2);
  a.surge[7] = a.eff[7];  // equal handles are released once
  kesthost::compr_nmz_offset(-1);
  EXPECT_EQ(a.create(), 0);
  EXPECT_NE(err().find("Sparsity generated does not match the calculated"), std::string::npos);
  EXPECT_NE(err().find("Nonzeros"), std::string::npos);
  expect_clean("sizing off");
}

// Every allocation failed in turn (the shared sweep), the compressor handed
// its chemistry records and a curve's data: no block, nothing live, no port
// left, and the port failure reported. A design point with a mixer and a
// flashed outlet, and phase outlets of their own.
TEST_F(Compr, EveryAllocationFailureLeavesNothing) {
  ComprArgs handed;
  const std::vector<int64_t> rounds = kesttest::sweep_routes(
      {{"design point, mixer, flashed outlet",
        [&] {
          handed = ComprArgs{};
          handed.a = 4;
          handed.phase = 0;
          handed.b = 2;
          handed.mixer(2);
          curve(handed.head, 1, 1, 1, 2, 0, 0);
          handed.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
          handed.head[7] = kesthost::curve_data_create(2);
        },
        [&] { return handed.create(); }},
       {"phase outlets, interval path",
        [&] {
          handed = ComprArgs{};
          handed.a = 9;
          handed.d = 2;
          handed.phase = 0;
          handed.free_water = 1;
          handed.outlet_count = 2;
          handed.option(25) = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
          curve(handed.surge, 1, 1, 0, 2, 0, 0);
          handed.surge[7] = kesthost::curve_data_create(2);
        },
        [&] { return handed.create(); }}},
      499, "!! nuv_compr_create:\n   Error while creating ports.\n");
  for (int64_t k : rounds) EXPECT_GT(k, 20);
  expect_clean("allocations");
}

TEST_F(Compr, GroupingFailureAndBlockZero) {
  ComprArgs a;
  a.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
  kesthost::group_fail_after_reorder(true);
  EXPECT_EQ(a.create(), 0);
  EXPECT_NE(history().find("!! nuv_compr_create:\n   Error while grouping nonzeroes.\n"),
            std::string::npos)
      << history();
  int64_t zero = 0;
  nuv_compr_destroy(zero);
  NUV_COMPR_REG_MTHDS_F(zero);
  EXPECT_NE(history().find("!! nuv_compr_reg_mthds: Invalid block pointer"), std::string::npos);
  expect_clean("grouping");
}

// ---- the model routine ------------------------------------------------------------------

TEST_F(Compr, ModelRoutineModes) {
  ComprArgs a;
  const int64_t b = a.create();
  ASSERT_NE(b, 0);
  int64_t block = b, nv = rec::word(b, 23), ne = rec::word(b, 24), nz = rec::word(b, 25);
  std::vector<double> values(static_cast<std::size_t>(nv), 1.0), res(static_cast<std::size_t>(ne));
  int64_t ng = 0, ws = 0, flag = 0;
  kesttest::expect_modes(nuv_compr_mdl, b,
                         {{2, true, -1, 1, 1}, {2, false, 2, 0, 1}, {5, true, 5, 0, 0},
                          {10, false, 10, 0, 0}});
  // The residuals are those of the block's equations, in the record's order.
  kesthost::eval_calls_clear();
  int64_t m = 2, error = 0;
  nuv_compr_mdl(block, nv, ne, nz, values.data(), res.data(), nullptr, nullptr, nullptr, ng,
                nullptr, nullptr, ws, &flag, m, &error);
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].name, "SARQ_COMPRRES");
  EXPECT_EQ(calls[0].written, ne);
  EXPECT_EQ(calls[0].arrays[3], rec::darray(b, 74));
  // No chemistry work space: no host call, a failure for the host.
  kesthost::eval_calls_clear();
  m = 2;
  kesthost::store_fail_nth(1);
  nuv_compr_mdl(block, nv, ne, nz, values.data(), res.data(), nullptr, nullptr, nullptr, ng,
                nullptr, nullptr, ws, &flag, m, &error);
  kesthost::store_fail_nth(0);
  EXPECT_TRUE(kesthost::eval_calls().empty());
  EXPECT_EQ(m, -1);
  EXPECT_EQ(error, 1);
  kesttest::destroy_block(b);
  expect_clean("modes");
}

// The Jacobian request hands the host a chemistry work space sized from the
// block's chemistry record and the host's component count (word 96): three
// words per reaction and two per salt and per component. The built-in
// chemistry has three reactions (one equilibrium, one dissociation, one
// salt) and one salt; without chemistry the space is one word.
TEST_F(Compr, ChemistryWorkLengthReachesTheJacobian) {
  struct Row {
    const char* what;
    bool chemistry;
    int64_t NC, length;
  };
  const Row rows[] = {{"no chemistry", false, 4, 1},
                      {"built-in chemistry", true, 4, 3 * 3 + 2 * (1 + 4)},
                      {"host list longer than the block's", true, 5, 3 * 3 + 2 * (1 + 5)}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ComprArgs a;
    a.ids = {1, 2, 3, 4};
    a.NC = r.NC;
    a.mixer(0);
    a.phase = 0;
    if (r.chemistry) {
      a.chem_flag = 1;
      a.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
    }
    const int64_t b = made(a, r.what);
    ASSERT_NE(b, 0);
    int64_t block = b, nv = rec::word(b, 23), ne = rec::word(b, 24), nz = rec::word(b, 25);
    std::vector<double> values(static_cast<std::size_t>(nv), 1.0),
        res(static_cast<std::size_t>(ne)), jac(static_cast<std::size_t>(nz));
    int64_t ng = rec::word(b, rec::kGroupCount), ws = 0, flag = 0, m = 7, error = 0;
    kesthost::eval_calls_clear();
    nuv_compr_mdl(block, nv, ne, nz, values.data(), res.data(), jac.data(),
                  rec::iarray(b, rec::kRowPtr), rec::iarray(b, rec::kNzVar), ng,
                  rec::iarray(b, rec::kGroup), nullptr, ws, &flag, m, &error);
    const auto calls = kesthost::eval_calls();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].name, "SARQ_COMPRJAC");
    EXPECT_EQ(calls[0].scalars[18], r.length);  // after nc and NC
    EXPECT_EQ(calls[0].scalars[17], r.NC);
    EXPECT_EQ(error, 0);
    kesttest::destroy_block(b);
  }
  expect_clean("chemistry work");
}

}  // namespace

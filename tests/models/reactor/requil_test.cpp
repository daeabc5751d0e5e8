// The equilibrium reactor made by host code: its forms in a flowsheet, the
// agreement of the host's sizing with the builder over many configurations,
// the record and structure edge cases, the failure paths and the model
// routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/nuvblk.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/reactor/requil.h"
#include "support/allocation_sweep.h"
#include "support/destroy_block.h"
#include "support/host_fixture.h"
#include "support/block_vars.h"
#include "support/mixer_block.h"
#include "support/model_modes.h"
#include "support/requil_args.h"

extern "C" void NUV_REQUIL_REG_MTHDS_F(const int64_t& block);
extern "C" void nuv_requil_reg_mthds(int64_t block);

namespace {

namespace rec = kest::rec;
using kesthost::Store;
using kesttest::BlockView;
using kesttest::RequilArgs;
using namespace kest::requil;

// Components METHANE, ETHANE, PROPANE, NBUTANE, WATER as ids 1-5.
class Requil : public kest::test::HostTest {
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
    kesthost::requil_nmz_offset(0);
    kesthost::eval_fail_next(false);
    kesthost::store_fail_nth(0);
    kesthost::stream_classes_reset();
    kesthost::components_use_all();
    HostTest::TearDown();
  }
  static std::string err() { return kesthost::unit_text(SARQ_INT("err", 3)); }
  // Nothing left: no block, no allocation.
  void expect_clean(const std::string& where) const {
    EXPECT_EQ(kesthost::store_live_total(), live_) << where;
    EXPECT_EQ(kesthost::blocks_live(), blocks_) << where;
  }
  // Two chemistry records handed over: argument 15's and option word 25's.
  static void hand_chemistry(RequilArgs& a) {
    a.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
    a.option(25) = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
  }
  int64_t live_ = 0, blocks_ = 0;
};

int64_t words_of(int64_t b, int k) { return rec::word(b, k); }

// ---- the forms of the block, placed and evaluated in one flowsheet ------------------------

struct Form {
  const char* what;
  std::function<void(RequilArgs&)> set;
  std::vector<std::string> vars, eqns;  // names the block must hold
  std::vector<std::string> absent_vars, absent_eqns;  // names it must not hold
};

const Form kForms[] = {
    {"vapour outlet with products",
     [](RequilArgs&) {},
     {"Vap_MOLES", "Liq_CH4", "Outlet CH4 fug", "RXN_EXT_1", "RXN_APPR_TEMP_2", "RXN_LOG_KEQ_1",
      "NET_GEN_C3H8", "Reactor DP", "Heat Duty"},
     {"Vap_MASS_RATE", "Liq_C3H8", "RXN EQUIL 2", "Net Gen C2H6", "Outlet ENTHALPY"},
     {"Outlet_LIQ_ENTRAIN_IN_VAP"},
     {"Outlet TEMPERATURE"}},
    {"liquid outlet", [](RequilArgs& a) { a.phase = -1; }, {"Liq_MOLES"}, {"Liq_MOLE_RATE"}, {},
     {}},
    {"vapour-liquid outlet with a flash",
     [](RequilArgs& a) { a.phase = 0; },
     {"RXN_EXT_2"},
     {"RXN EQUIL 1"},
     {"Vap_MOLES", "Outlet CH4 fug", "Outlet_LIQ_ENTRAIN_IN_VAP"},
     {"Vap_MASS_RATE", "Outlet CH4" + std::string(10, ' ') + "fug"}},
    {"entrainment over two substreams",
     [](RequilArgs& a) {
       a.streams({{1, 2, 3}, {5}});
       a.strm_class = kesthost::substream_set_create(2);
       a.phase = -1;
       a.option(15) = 2;
     },
     {"Outlet_LIQ_ENTRAIN_IN_VAP", "Outlet_LIQ_CISOLID_ENTRAIN_IN_VAP", "NET_GEN_CISOLID_H2O"},
     {"Outlet_CISOLID_TEMPERATURE", "Vap_CISOLID_MASS_RATE", "Net Gen CISOLID_H2O"},
     {},
     {}},
    {"inlet mixer",
     [](RequilArgs& a) { a.streams({{1, 2, 3}}, 2); },
     {"Inlet_MOLES"},
     {},
     {},
     {}},
    {"inlet mixer and its flash, before the outlet's",
     [](RequilArgs& a) {
       a.streams({{1, 2, 3}}, 2);
       a.option(22) = 0;
       a.phase = 0;
     },
     {"Inlet_MOLES", "Min Inlet Pres"},
     {},
     {},
     {}},
    {"heat streams with names",
     [](RequilArgs& a) {
       a.option(30) = 1;
       a.option(31) = 1;
       a.option(11) = 2;
       a.option(12) = 1;
       a.heat_in_names = {"STEAM", "OIL"};
       a.heat_out_name = "COOL";
       a.outlet_names = {"GAS", "LIQUOR"};
       a.inlet_names = {"FEED"};
     },
     {"STEAM Heat", "OIL Heat", "COOL Heat", "NET DUTY", "PDrop", "GAS_MOLES", "FEED_MOLES"},
     {"Heat stream balance", "Net Duty", "GAS_MASS_RATE", "LIQUOR_CH4", "Reactor DP"},
     {"Reactor DP", "Inlet_MOLES"},
     {}},
    {"a reaction without equilibrium",
     [](RequilArgs& a) {
       a.reactions(3);
       a.flags = {0, -1, 1};
       a.numbers = {5, 6, 7};
     },
     {"RXN_EXT_6", "RXN_APPR_TEMP_7"},
     {"RXN LOG KEQ 7"},
     {"RXN_APPR_TEMP_6", "RXN_LOG_KEQ_6"},
     {"RXN LOG KEQ 6", "RXN EQUIL 6"}},
    {"no reactions", [](RequilArgs& a) { a.reactions(0); }, {"NET_GEN_CH4"}, {"Net Gen CH4"},
     {"RXN_EXT_1"}, {"RXN EQUIL 1"}},
    {"chemistry records handed over",
     [](RequilArgs& a) {
       a.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
       a.option(25) = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
     },
     {"RXN_EXT_1"},
     {},
     {},
     {}},
};

TEST_F(Requil, EveryFormInAFlowsheet) {
  std::vector<int64_t> blocks, sets;
  for (const Form& f : kForms) {
    SCOPED_TRACE(f.what);
    RequilArgs a;
    f.set(a);
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    blocks.push_back(b);
    if (a.strm_class != 0) sets.push_back(a.strm_class);
    const BlockView v{b};
    for (const std::string& n : f.vars) EXPECT_NE(v.var(n), 0) << n;
    for (const std::string& n : f.eqns) EXPECT_NE(v.eqn(n), 0) << n;
    for (const std::string& n : f.absent_vars) EXPECT_EQ(v.var(n), 0) << n;
    for (const std::string& n : f.absent_eqns) EXPECT_EQ(v.eqn(n), 0) << n;
    // Each position named once: no two sections of the layout overlap.
    EXPECT_EQ(kesttest::naming_faults(kesttest::BlockVars(b, rec::darray(b, rec::kInit))),
              std::vector<std::string>{});
  }
  {
    kesthost::Flowsheet fs;
    for (int64_t b : blocks) fs.add(b);
    ASSERT_EQ(fs.place(), 0) << history();
    kesthost::eval_calls_clear();
    EXPECT_EQ(fs.request_all(kesthost::Step::Res), 0);
    EXPECT_EQ(fs.request_all(kesthost::Step::Jac), 0);
    const auto calls = kesthost::eval_calls();
    ASSERT_EQ(calls.size(), 2 * blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(calls[i].name, "SARQ_REQUILRES");
      EXPECT_EQ(calls[i].written, words_of(blocks[i], 24)) << kForms[i].what;
      EXPECT_EQ(calls[blocks.size() + i].name, "SARQ_REQUILJAC");
      EXPECT_EQ(calls[blocks.size() + i].written, words_of(blocks[i], 25)) << kForms[i].what;
    }
    // No init callback: an initialise request reaches the bridge's message
    // and leaves the flag alone; report and pre-solve call nothing.
    kesthost::eval_calls_clear();
    kesthost::history_clear();
    std::string lines;
    for (int64_t b : blocks) {
      EXPECT_EQ(words_of(b, 60), 0);
      lines += "!! kestmdl_mdlmak: Attempt to call an undefined function\n";
    }
    EXPECT_EQ(fs.request_all(kesthost::Step::Initialize), 0);
    EXPECT_EQ(kesthost::history_text(), lines);
    EXPECT_EQ(fs.request_all(kesthost::Step::Report), 0);
    EXPECT_EQ(fs.request_all(kesthost::Step::PreSolve), 0);
    EXPECT_TRUE(kesthost::eval_calls().empty());
    // A failing evaluation reaches the host as error flag 1.
    kesthost::eval_fail_next();
    EXPECT_EQ(fs.request(kesthost::Step::Res, blocks[0]), 1);
    kesthost::eval_fail_next();
    EXPECT_EQ(fs.request(kesthost::Step::Jac, blocks[0]), 1);
    fs.destroy_blocks();
  }
  // The substream sets are values to the blocks: their maker frees them.
  for (int64_t s : sets) NUV_IFREE(s);
  EXPECT_EQ(err().find("Sparsity"), std::string::npos) << err();
  expect_clean("flowsheet");
}

// ---- sizing against the builder ------------------------------------------------------------

// Small configurations from a seeded generator: phase codes, free water,
// substreams (some empty), inlets, volume option, entrainment, heat streams
// and names, flags, reactions and coefficients with zeros and NaNs. The
// host's sizing and the builder must agree on every one.
TEST_F(Requil, SizingAgreesWithTheBuilderOverASweep) {
  const int64_t cls = kesthost::stream_class_add({"MIXED", "CISOLID", "NCPSD"});
  std::mt19937 gen(4817);
  const auto pick = [&](int64_t n) { return static_cast<int64_t>(gen() % static_cast<uint32_t>(n)); };
  static constexpr int64_t kPhases[] = {1, -1, 0, -2, 3};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  int made = 0;
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    RequilArgs a;
    const int64_t nss = 1 + pick(3);
    std::vector<std::vector<int64_t>> subs;
    for (int64_t s = 0; s < nss; ++s) {
      std::vector<int64_t> list;
      const int64_t n = s == 0 ? 1 + pick(4) : pick(3);
      for (int64_t k = 0; k < n; ++k) list.push_back(1 + (k + s) % 5);
      subs.push_back(list);
    }
    a.nrc = pick(4);
    a.streams(subs, pick(3));
    int64_t set = 0;
    if (nss > 1) {
      set = kesthost::substream_set_create(cls);
      a.strm_class = set;
    }
    a.phase = kPhases[pick(5)];
    a.phase_option = pick(4) == 0 ? 1 : 0;
    a.volume_option = pick(2);
    a.option(15) = pick(2) * 2;
    a.option(30) = pick(2);
    a.option(31) = pick(2);
    a.option(11) = pick(3);
    a.option(12) = pick(2);
    a.inlet_names = {"FA", "FB"};
    a.heat_in_names = {"H1", "H2"};
    a.heat_out_name = "HO";
    a.outlet_names = {"GAS", "LIQ"};
    for (int64_t r = 0; r < a.nrc; ++r) a.flags[static_cast<std::size_t>(r)] = pick(3) - 1;
    for (double& c : a.coefs) {
      const int64_t k = pick(5);
      c = k == 0 ? 0.0 : (k == 1 ? nan : static_cast<double>(k) - 2.5);
    }
    const int64_t b = a.create();
    EXPECT_NE(b, 0) << "phase " << a.phase << " nss " << nss << " nrc " << a.nrc << "\n"
                    << err();
    if (b != 0) {
      ++made;
      kesttest::destroy_block(b);
    }
    if (set != 0) NUV_IFREE(set);
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(made, 120);
  EXPECT_EQ(err().find("Sparsity"), std::string::npos);
  expect_clean("sweep");
}

// ---- record and structure edge cases ---------------------------------------------------------

TEST_F(Requil, RecordFields) {
  struct Case {
    const char* what;
    std::function<void(RequilArgs&)> set;
    std::function<void(int64_t)> check;
  };
  const Case cases[] = {
      {"a record of 50 words asked for has 90",
       [](RequilArgs& a) { a.words = 50; },
       [](int64_t b) {
         EXPECT_EQ(kesthost::store_allocation_size(Store::Int, b), 90);
         EXPECT_EQ(words_of(b, 22), 29);
         EXPECT_EQ(words_of(b, 74), 0);
       }},
      {"no reactions keep one-element copies",
       [](RequilArgs& a) { a.reactions(0); },
       [](int64_t b) {
         for (int k : {kNumbers, kFlags, kCoefs}) {
           ASSERT_NE(words_of(b, k), 0) << k;
           EXPECT_EQ(kesthost::store_allocation_size(k == kCoefs ? Store::Real : Store::Int,
                                                     words_of(b, k)),
                     1)
               << k;
         }
       }},
      {"logicals by their lowest bit",
       [](RequilArgs& a) {
         a.switch1 = 3;
         a.switch2 = 2;
       },
       [](int64_t b) {
         EXPECT_EQ(words_of(b, kSwitch1), 1);
         EXPECT_EQ(words_of(b, kSwitch2), 0);
       }},
      {"fields and copies",
       [](RequilArgs& a) {
         a.streams({{1, 2}, {3}}, 1);
         a.strm_class = 2;  // built-in class: a value the block does not free
         a.coef(2, 2, 1) = 0.0;
         a.short_text = std::string("AB\0CD", 5);
       },
       [](int64_t b) {
         EXPECT_EQ(words_of(b, kNss), 2);
         EXPECT_EQ(words_of(b, kClass), 2);
         EXPECT_EQ(words_of(b, kCapacity), 2);
         EXPECT_EQ(words_of(b, kInlets), 1);
         EXPECT_EQ(words_of(b, kIntOption), 7);
         EXPECT_EQ(kesthost::store_allocation_size(Store::Int, words_of(b, kInletLists)),
                   3 * 2 * 2);
         EXPECT_EQ(kesthost::store_allocation_size(Store::Real, words_of(b, kCoefs)), 2 * 2 * 2);
         EXPECT_EQ(rec::darray(b, kCoefs)[1 + 2 * 1], 0.0);
         EXPECT_EQ(rec::darray(b, kCoefs)[2 * 2 + 1], 1.0);
         EXPECT_EQ(rec::darray(b, kReal2)[0], 2.5);
         EXPECT_EQ(std::string(rec::carray(b, kShortText), 8), "AB      ");
         EXPECT_EQ(std::string(rec::carray(b, kLongText), 9), "LONG TEXT");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RequilArgs a;
    c.set(a);
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    c.check(b);
    kesttest::destroy_block(b);
  }
  expect_clean("records");
}

TEST_F(Requil, PortsOfFeedOutletProductsAndHeat) {
  struct Case {
    const char* what;
    std::function<void(RequilArgs&)> set;
    int64_t feed, outlet, vap, liq;  // codes at "Inlet_MOLES", "Outlet_MOLES", products
    int64_t duty, heat2, heat_out;   // 0: not looked at
  };
  const Case cases[] = {
      {"mixer off", [](RequilArgs&) {}, 101, 2, -103, -104, 0, 0, 0},
      // Two inlets and the two phases of the mixed feed's flash: p = 4.
      {"mixer of two inlets", [](RequilArgs& a) { a.streams({{1, 2, 3}}, 2); }, 5, 6, -107, -108,
       0, 0, 0},
      {"vapour-liquid: no products", [](RequilArgs& a) { a.phase = 0; }, 101, 2, 0, 0, 0, 0, 0},
      {"heat streams",
       [](RequilArgs& a) {
         a.option(30) = 1;
         a.option(11) = 2;
         a.option(12) = 1;
       },
       101, 2, -103, -104, 12, 214, -215},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RequilArgs a;
    c.set(a);
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    const BlockView v{b};
    EXPECT_EQ(v.port(v.var("Inlet_MOLES")), c.feed);
    EXPECT_EQ(v.port(v.var("Inlet_C3H8")), c.feed);
    EXPECT_EQ(v.port(v.var("Outlet_MOLES")), c.outlet);
    EXPECT_EQ(v.port(v.var("Outlet_MASS")), 0);
    if (c.vap != 0) {
      EXPECT_EQ(v.port(v.var("Vap_MOLES")), c.vap);
      EXPECT_EQ(v.port(v.var("Liq_C3H8")), c.liq);
      EXPECT_EQ(v.port(v.var("Liq_MASS")), 0);
    }
    if (c.duty != 0) {
      EXPECT_EQ(v.port(v.var("Heat Duty")), c.duty);
      EXPECT_EQ(v.port(v.var("Heat 2")), c.heat2);
      EXPECT_EQ(v.port(v.var("Outlet Heat")), c.heat_out);
      EXPECT_NE(v.var("Heat 1"), 0);
    }
    kesttest::destroy_block(b);
  }
  // The flash of a vapour-liquid outlet numbers its phase streams on from
  // p + 2: with the mixer off, -103 and -104.
  {
    RequilArgs a;
    a.phase = 0;
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << err();
    const BlockView v{b};
    std::vector<int64_t> codes;
    for (int64_t k = 1; k <= words_of(b, rec::kNumVars); ++k)
      if (v.port(k) < 0 && std::find(codes.begin(), codes.end(), v.port(k)) == codes.end())
        codes.push_back(v.port(k));
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<int64_t>{-104, -103}));
    kesttest::destroy_block(b);
  }
  expect_clean("ports");
}

// The whole lists of the plain form (one substream of methane, ethane and
// propane, a vapour outlet, two equilibria, no mixer, no heat streams): every
// variable's port code, physical type and spec letter, by name, as the
// builder's steps give them wherever the host's layout puts the variable.
TEST_F(Requil, WholeListsOfThePlainForm) {
  RequilArgs a;
  const int64_t b = a.create();
  ASSERT_NE(b, 0) << history() << err();
  struct Item {
    int64_t port, type;
    char spec;
    bool operator==(const Item& o) const {
      return port == o.port && type == o.type && spec == o.spec;
    }
  };
  std::map<std::string, Item> want;
  const std::vector<std::string> comps = {"CH4", "C2H6", "C3H8"};
  // A stream as its builder names it, on a port from its moles on.
  const auto stream = [&](const std::string& prefix, int64_t port, bool mass) {
    if (mass) want[prefix + "_MASS"] = {0, 10, 'B'};
    const std::pair<const char*, int64_t> quantities[] = {
        {"MOLES", 11}, {"TEMP", 22}, {"PRES", 20}, {"ENTH", 39}, {"MVOL", 43}};
    for (const auto& [q, type] : quantities) want[prefix + "_" + q] = {port, type, 'B'};
    for (const auto& c : comps) want[prefix + "_" + c] = {port, 85, 'B'};
  };
  stream("Inlet", 101, false);  // no mixer: 100 + p + 1
  stream("Outlet", 2, true);    // p + 2
  stream("Vap", -103, true);
  stream("Liq", -104, true);
  want["Reactor DP"] = {0, 75, 'N'};
  want["Heat Duty"] = {0, 13, 'N'};
  for (const auto& c : comps) {
    want["Outlet " + c + " fug"] = {0, 44, 'B'};
    want["NET_GEN_" + c] = {0, 11, 'B'};
  }
  for (const char* r : {"1", "2"}) {
    want[std::string("RXN_EXT_") + r] = {0, 11, 'B'};
    want[std::string("RXN_APPR_TEMP_") + r] = {0, 31, 'B'};
    want[std::string("RXN_LOG_KEQ_") + r] = {0, 44, 'B'};
  }
  const BlockView v{b};
  std::map<std::string, Item> got;
  for (int64_t k = 1; k <= words_of(b, rec::kNumVars); ++k)
    got[v.var_name(k)] = {v.port(k), v.type(k), v.spec(k)};
  EXPECT_EQ(got.size(), static_cast<std::size_t>(words_of(b, rec::kNumVars)));
  for (const auto& [name, item] : want) {
    const auto it = got.find(name);
    if (it == got.end()) {
      ADD_FAILURE() << "no variable " << name;
      continue;
    }
    EXPECT_EQ(it->second.port, item.port) << name;
    EXPECT_EQ(it->second.type, item.type) << name;
    EXPECT_EQ(it->second.spec, item.spec) << name;
  }
  for (const auto& [name, item] : got)
    EXPECT_TRUE(want.count(name) != 0) << "unexpected variable " << name;
  kesttest::destroy_block(b);
  expect_clean("whole lists");
}

TEST_F(Requil, StructureEdgeCases) {
  // Substream 2 has a temperature and pressure row, substream 1 none; an
  // empty substream between them is skipped everywhere.
  {
    const int64_t cls = kesthost::stream_class_add({"MIXED", "EMPTY", "CISOLID"});
    RequilArgs a;
    a.streams({{1, 2, 3}, {}, {5}});
    a.strm_class = kesthost::substream_set_create(cls);
    a.option(15) = 2;
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << history() << err();
    const BlockView v{b};
    EXPECT_EQ(v.eqn("Outlet TEMPERATURE"), 0);
    const int64_t t = v.eqn("Outlet_CISOLID_TEMPERATURE");
    ASSERT_NE(t, 0);
    EXPECT_EQ(v.nz_of(t), (std::vector<int64_t>{v.var("Outlet_CISOLID_TEMP"), v.var("Outlet_TEMP")}));
    EXPECT_NE(v.eqn("Outlet_CISOLID_PRESSURE"), 0);
    // Entrainment: one per substream with components, side by side.
    const int64_t e1 = v.var("Outlet_LIQ_ENTRAIN_IN_VAP"), e3 = v.var("Outlet_LIQ_CISOLID_ENTRAIN_IN_VAP");
    ASSERT_NE(e1, 0);
    EXPECT_EQ(e3, e1 + 1);
    EXPECT_EQ(v.var("Outlet_LIQ_EMPTY_ENTRAIN_IN_VAP"), 0);
    // The vapour outlet's MIXED vapour takes the outlet's rate alone; the
    // other substream adds its entrainment.
    EXPECT_EQ(v.nz_of(v.eqn("Vap_MASS_RATE")).size(), 2u);
    EXPECT_EQ(v.nz_of(v.eqn("Vap_CISOLID_MASS_RATE")),
              (std::vector<int64_t>{v.var("Vap_CISOLID_MASS"), v.var("Outlet_CISOLID_MASS"), e3}));
    for (const std::string& n : v.eqn_names()) EXPECT_EQ(n.find("EMPTY"), std::string::npos) << n;
    kesttest::destroy_block(b);
    NUV_IFREE(a.strm_class);
  }
  // The fugacity equations keep the abbreviation in 12 characters; their
  // non-zeroes follow the host's pattern.
  {
    RequilArgs a;
    const int64_t b = a.create();
    ASSERT_NE(b, 0);
    const BlockView v{b};
    const int64_t e = v.eqn("Outlet CH4" + std::string(10, ' ') + "fug");
    ASSERT_NE(e, 0);
    EXPECT_EQ(v.nz_of(e), (std::vector<int64_t>{v.var("Outlet CH4 fug"), v.var("Outlet_CH4"),
                                                 v.var("Outlet_TEMP"), v.var("Outlet_PRES")}));
    // Equilibrium: log K, pressure, then component and fugacity per term.
    EXPECT_EQ(v.nz_of(v.eqn("RXN EQUIL 1")),
              (std::vector<int64_t>{v.var("RXN_LOG_KEQ_1"), v.var("Outlet_PRES"),
                                    v.var("Outlet_CH4"), v.var("Outlet CH4 fug"),
                                    v.var("Outlet_C2H6"), v.var("Outlet C2H6 fug"),
                                    v.var("Outlet_C3H8"), v.var("Outlet C3H8 fug")}));
    EXPECT_EQ(v.nz_of(v.eqn("RXN LOG KEQ 2")),
              (std::vector<int64_t>{v.var("RXN_LOG_KEQ_2"), v.var("RXN_APPR_TEMP_2"),
                                    v.var("Outlet_TEMP")}));
    EXPECT_EQ(v.type(v.var("RXN_APPR_TEMP_2")), 31);
    EXPECT_EQ(v.type(v.var("Reactor DP")), 75);
    EXPECT_EQ(v.spec(v.var("Reactor DP")), 'N');
    EXPECT_EQ(v.spec(v.var("Outlet_MOLES")), 'B');
    kesttest::destroy_block(b);
  }
  // A zero coefficient drops the term, a NaN keeps it.
  {
    RequilArgs a;
    a.coef(1, 1, 1) = 0.0;
    a.coef(2, 1, 1) = std::numeric_limits<double>::quiet_NaN();
    a.coef(3, 1, 2) = 0.0;
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << err();
    const BlockView v{b};
    EXPECT_EQ(v.nz_of(v.eqn("RXN EQUIL 1")).size(), 2u + 4u);
    EXPECT_EQ(v.nz_of(v.eqn("Net Gen CH4")),
              (std::vector<int64_t>{v.var("NET_GEN_CH4"), v.var("RXN_EXT_2")}));
    EXPECT_EQ(v.nz_of(v.eqn("Net Gen C3H8")),
              (std::vector<int64_t>{v.var("NET_GEN_C3H8"), v.var("RXN_EXT_1")}));
    kesttest::destroy_block(b);
  }
  // A reaction without equilibrium keeps its extent; the approach
  // temperatures and log K of the others stand side by side.
  {
    RequilArgs a;
    a.reactions(3);
    a.flags = {0, -1, 1};
    a.numbers = {5, 6, 7};
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << err();
    const BlockView v{b};
    EXPECT_EQ(v.var("RXN_EXT_7"), v.var("RXN_EXT_5") + 2);
    EXPECT_EQ(v.var("RXN_APPR_TEMP_7"), v.var("RXN_APPR_TEMP_5") + 1);
    EXPECT_EQ(v.var("RXN_LOG_KEQ_5"), v.var("RXN_APPR_TEMP_7") + 1);
    EXPECT_EQ(v.nz_of(v.eqn("Net Gen C2H6")),
              (std::vector<int64_t>{v.var("NET_GEN_C2H6"), v.var("RXN_EXT_5"),
                                    v.var("RXN_EXT_6"), v.var("RXN_EXT_7")}));
    kesttest::destroy_block(b);
  }
  // Net duty is named with heat inlets and an outlet, with or without option
  // word 30; only option word 30 gives its equation and the heat streams.
  {
    RequilArgs a;
    a.option(11) = 1;
    a.option(12) = 1;
    const int64_t b = a.create();
    ASSERT_NE(b, 0) << err();
    const BlockView v{b};
    EXPECT_NE(v.var("NET DUTY"), 0);
    EXPECT_EQ(v.var("Heat 1"), 0);
    EXPECT_EQ(v.var("Outlet Heat"), 0);
    EXPECT_EQ(v.eqn("Net Duty"), 0);
    EXPECT_EQ(v.eqn("Heat stream balance"), 0);
    kesttest::destroy_block(b);
  }
  expect_clean("structure");
}

// ---- failures --------------------------------------------------------------------------------

// A sizing one non-zero short: the listing and the box, no block, every copy
// and both handed chemistry records released.
TEST_F(Requil, SizingOneShortGivesTheBoxAndNoBlock) {
  RequilArgs a;
  hand_chemistry(a);
  kesthost::requil_nmz_offset(-1);
  EXPECT_EQ(a.create(), 0);
  const std::string e = err();
  EXPECT_NE(e.find("Sparsity generated does not match the calculated"), std::string::npos) << e;
  EXPECT_NE(e.find("Nonzeros  ="), std::string::npos);
  // The listing comes first, with the structure as built.
  EXPECT_LT(e.find("NON-ZEROES"), e.find("Sparsity generated"));
  EXPECT_NE(e.find("RXN_LOG_KEQ_2"), std::string::npos);
  expect_clean("one short");
}

// Every allocation of the creation failed in turn (the shared sweep), the
// chemistry records made beforehand: no block and nothing of the creation
// left, the handed records included (the first failure refuses the record
// itself); the substream set stays the caller's. A plain reactor too.
TEST_F(Requil, EveryAllocationFailureLeavesNothing) {
  const int64_t set = kesthost::substream_set_create(2);
  RequilArgs handed;
  const std::vector<int64_t> rounds = kesttest::sweep_routes(
      {{"two substreams, open formulation, chemistry handed",
        [&] {
          handed = RequilArgs{};
          handed.streams({{1, 2, 3}, {5}}, 2);
          handed.strm_class = set;
          handed.option(30) = 1;
          handed.option(11) = 1;
          handed.option(12) = 1;
          hand_chemistry(handed);
        },
        [&] { return handed.create(); }},
       {"plain", [&] { handed = RequilArgs{}; }, [&] { return handed.create(); }}},
      400, "!! nuv_requil_base_create:\n   Error while creating ports.\n");
  for (int64_t k : rounds) EXPECT_GT(k, 1);  // the record itself can be refused
  NUV_IFREE(set);
  expect_clean("sweep");
}

// ---- the model routine -------------------------------------------------------------------------

TEST_F(Requil, ModelRoutineModesAndArguments) {
  RequilArgs a;
  a.switch1 = 1;
  const int64_t b = a.create();
  ASSERT_NE(b, 0);
  kesttest::expect_modes(nuv_requil_mdl, b,
                         {{2, true, -1, 1, 1},
                          {2, false, 2, 7, 1},
                          {7, true, -1, 1, 1},
                          {7, false, 7, 7, 1},
                          {5, false, 5, -1, 0},
                          {10, false, 10, -1, 0}});
  // The calls' data: the switches as -1 and 0, the record's copies, a work
  // area of one real without chemistry, the constant 20.
  kesthost::eval_calls_clear();
  int64_t block = b, nv = words_of(b, 23), ne = words_of(b, 24), nz = words_of(b, 25);
  std::vector<double> x(static_cast<std::size_t>(nv), 1.0), f(static_cast<std::size_t>(ne));
  int64_t ng = 0, ws = 0, flag = 0, error = 0;
  for (int64_t mode : {2, 7}) {
    int64_t m = mode;
    nuv_requil_mdl(block, nv, ne, nz, x.data(), f.data(), nullptr, nullptr, nullptr, ng, nullptr,
                   nullptr, ws, &flag, m, &error);
  }
  const auto calls = kesthost::eval_calls();
  ASSERT_EQ(calls.size(), 2u);
  const kesthost::EvalCall& res = calls[0];
  const kesthost::EvalCall& jac = calls[1];
  EXPECT_EQ(res.scalars[7], -1);
  EXPECT_EQ(res.scalars[8], 0);
  EXPECT_EQ(res.arrays[3], rec::iarray(b, kCounts));
  EXPECT_EQ(res.arrays[13], rec::darray(b, kCoefs));
  EXPECT_EQ(res.arrays[9], rec::darray(b, kReal1));
  EXPECT_EQ(jac.scalars[5], 20);
  EXPECT_EQ(jac.scalars[18], 1);
  EXPECT_EQ(jac.scalars[13], -1);
  kesttest::destroy_block(b);
  // Release of block 0 does nothing.
  int64_t none = 0;
  nuv_requil_destroy(none);
  expect_clean("modes");
}

// ---- the registration group ----------------------------------------------------------------

// A group without init callback: word 60 keeps the base create's 0, the
// model callback and (with a method table) the destroy slot are installed;
// block 0 writes the routine's line once per entry and touches nothing.
TEST_F(Requil, RegistrationLeavesTheInitWord) {
  for (bool absent : {false, true}) {
    SCOPED_TRACE(absent);
    kesthost::set_method_table_absent(absent);
    const int64_t block = kestblk_base_create(90, "G", 1, 1, 1);
    ASSERT_NE(block, 0);
    auto* table = rec::pointer_word<nuv_method_t>(block, rec::kMethods);
    EXPECT_EQ(table == nullptr, absent);
    NUV_REQUIL_REG_MTHDS_F(block);
    EXPECT_EQ(rec::word(block, rec::kInitCb), 0);
    const int64_t mdl = rec::word(block, rec::kModelCb);
    EXPECT_NE(mdl, 0);
    if (table != nullptr) {
      EXPECT_NE(table[NUV_SLOT_DESTROY], nullptr);
    }
    rec::word(block, rec::kModelCb) = 0;
    nuv_requil_reg_mthds(block);
    EXPECT_EQ(rec::word(block, rec::kModelCb), mdl);
    EXPECT_EQ(rec::word(block, rec::kInitCb), 0);
    kestblk_base_destroy(block);
  }
  kesthost::set_method_table_absent(false);
  kesthost::history_clear();
  const int64_t zero = 0;
  NUV_REQUIL_REG_MTHDS_F(zero);
  nuv_requil_reg_mthds(0);
  const std::string line = "!! nuv_requil_reg_mthds: Invalid block pointer\n";
  EXPECT_EQ(kesthost::history_text(), line + line);
  expect_clean("registration");
}

}  // namespace

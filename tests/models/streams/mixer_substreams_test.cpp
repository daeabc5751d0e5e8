// Mixers made by host code with more than one substream, a solid part in the
// outlet slot and electrolyte chemistry: the host's sizing and index table
// are written apart from the builder, so a creation without a sparsity box,
// with every variable named where the table puts it, is a real cross-check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/streams/mixer.h"
#include "support/allocation_sweep.h"
#include "support/host_fixture.h"
#include "support/mixer_args.h"

namespace {

namespace rec = kest::rec;

// The components of every case, numbered from 1 in this order. NACL is the
// host's salt (type 3), SAND its inert solid (type 5).
const std::vector<std::string> kComponents = {"METHANE", "ETHANE", "PROPANE", "WATER",
                                              "CO2",     "NACL",   "SAND"};

int64_t id_of(const std::string& name) {
  const auto it = std::find(kComponents.begin(), kComponents.end(), name);
  return it == kComponents.end() ? 0 : static_cast<int64_t>(it - kComponents.begin()) + 1;
}

using Position = std::vector<std::string>;  // the components of one position
using Slot = std::vector<Position>;         // nsub substreams, then the solid part

struct Case {
  const char* what;
  std::vector<std::string> substreams;  // the class's names; empty: no substream set
  std::vector<Slot> slots;              // inlets 1..N, then the outlet
  int64_t phase = 1;
  int64_t chem = 0;  // 1: the host's built-in chemistry, handed over as a record
  int64_t volume_unit = 0;
  int64_t option10 = 0;
  // Variable names expected at table entries.
  std::vector<std::pair<int, std::string>> named;
};

class MixerSubstreams : public kest::test::HostTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    // Allocated once and kept for the run, so not counted as the block's.
    kesthost::chemistry_builtin();
    HostTest::SetUp();
    ASSERT_TRUE(kesthost::components_use(kComponents));
    kesthost::units_clear();
  }
  void TearDown() override {
    DMS_DBGOUT[62] = 0;
    kesthost::components_use_all();
    kesthost::stream_classes_reset();
    HostTest::TearDown();
  }
};

std::string var_name(int64_t block, int64_t v) {
  return kest::text::str(rec::carray(block, rec::kVarNames) + 65 * (v - 1), 65);
}
std::string eqn_name(int64_t block, int64_t e) {
  return kest::text::str(rec::carray(block, rec::kEqnNames) + 65 * (e - 1), 65);
}
bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool starts_with(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

// Creates the case's mixer through the exported base create, with the
// structure listing on (debug word 62); the block index, 0 on failure.
// `before` runs once the handed-over objects exist, right before the create.
int64_t create(const Case& c, const std::function<void()>& before = {}) {
  kesttest::MixerArgs a;
  a.nsub = c.substreams.empty() ? 1 : static_cast<int64_t>(c.substreams.size());
  a.inlets = static_cast<int64_t>(c.slots.size()) - 1;
  a.limit = static_cast<int64_t>(kComponents.size());
  a.model = "SUBMIX";
  a.extended = 0;
  a.mass_unit = 1;
  a.volume_unit = c.volume_unit;
  a.volume_factor = 1.0;
  a.phase = c.phase;
  a.chem_flag = c.chem;
  a.option(10) = c.option10;
  for (const Slot& slot : c.slots) {
    EXPECT_EQ(static_cast<int64_t>(slot.size()), a.nsub + 1) << "positions per slot";
    for (const Position& p : slot) {
      a.counts.push_back(static_cast<int64_t>(p.size()));
      for (int64_t q = 0; q < a.limit; ++q)
        a.ids.push_back(q < static_cast<int64_t>(p.size()) ? id_of(p[static_cast<size_t>(q)]) : 0);
    }
  }
  // The block takes over the substream set and the chemistry record.
  if (!c.substreams.empty())
    a.subset = kesthost::substream_set_create(kesthost::stream_class_add(c.substreams));
  if (c.chem) a.chem_rec = kesthost::chemistry_record_create(kesthost::chemistry_builtin());
  EXPECT_EQ(a.subset != 0, !c.substreams.empty());
  EXPECT_EQ(a.chem_rec != 0, c.chem != 0);
  if (before) before();
  DMS_DBGOUT[62] = 1;
  const int64_t block = a.create();
  DMS_DBGOUT[62] = 0;
  return block;
}

TEST_P(MixerSubstreams, BuilderAndHostSizingAgree) {
  const Case& c = GetParam();
  int64_t b = create(c);
  const std::string err = kesthost::unit_text(SARQ_INT("err", 3));
  ASSERT_NE(b, 0) << history() << err;
  // The listing was written (word 62) and shows a sound structure.
  EXPECT_NE(err.find("NON-ZEROES"), std::string::npos);
  EXPECT_EQ(err.find("Sparsity generated"), std::string::npos) << err;
  EXPECT_EQ(err.find("Duplicate entry found"), std::string::npos) << err;
  EXPECT_EQ(err.find("Bad row!!"), std::string::npos);
  EXPECT_EQ(err.find("Bad column!!"), std::string::npos);
  // Every position the host laid out was named by a builder.
  const int64_t nvar = rec::word(b, rec::kNumVars);
  for (int64_t v = 1; v <= nvar; ++v) EXPECT_NE(var_name(b, v), "") << "variable " << v;
  for (const auto& [entry, name] : c.named)
    EXPECT_EQ(var_name(b, MIXER_IDX[entry]), name) << "entry " << entry;
  nuv_mixer_destroy(b);
}

// The inlets' terms fall on the inlets' own variables: every variable of a
// mixed-stream MOLE_RATE is a mole flow, of the enthalpy balance a mole flow,
// an enthalpy or the heat variable, of "Strm<k> PRESSURE" inlet k's pressure
// and pressure drop or the mixed pressure. Inlet k's variables carry port
// 100 + k but for the pressure drop, which is the last of its block and, from
// inlet 2 on, specified "B".
TEST_P(MixerSubstreams, InletTermsAndPortsFallOnTheInletsVariables) {
  const Case& c = GetParam();
  int64_t b = create(c);
  ASSERT_NE(b, 0) << history();
  const int64_t nnz = rec::word(b, rec::kNumNz);
  for (int64_t k = 1; k <= nnz; ++k) {
    const std::string e = eqn_name(b, rec::ielem(rec::word(b, rec::kNzEqn), k));
    const std::string v = var_name(b, rec::ielem(rec::word(b, rec::kNzVar), k));
    SCOPED_TRACE(e + " on " + v);
    if (starts_with(e, "Prod_") && ends_with(e, "_MOLE_RATE") && !starts_with(e, "Prod_TRUE")) {
      EXPECT_TRUE(ends_with(v, "_MOLES"));
    }
    if (e == "Enthalpy balance") {
      EXPECT_TRUE(ends_with(v, "_MOLES") || ends_with(v, "_ENTH") || starts_with(v, "Heat"));
    }
    if (starts_with(e, "Strm") && ends_with(e, " PRESSURE")) {
      const std::string inlet = "Strm_" + std::to_string(std::stoi(e.substr(4, 2))) + "_";
      EXPECT_TRUE(v == inlet + "PRES" || v == inlet + "DP" || v == "Prod_PRES");
    }
  }
  const int64_t inlets = static_cast<int64_t>(c.slots.size()) - 1;
  for (int64_t v = 1; v <= rec::word(b, rec::kNumVars); ++v) {
    const std::string name = var_name(b, v);
    for (int64_t k = 1; k <= inlets; ++k) {
      if (!starts_with(name, "Strm_" + std::to_string(k) + "_")) continue;
      const bool dp = ends_with(name, "_DP");
      EXPECT_EQ(rec::ielem(rec::word(b, rec::kPort), v), dp ? 0 : 100 + k) << name;
      EXPECT_EQ(rec::celem(rec::word(b, rec::kSpec), v), dp && k >= 2 ? 'B' : 'N') << name;
    }
  }
  nuv_mixer_destroy(b);
}

// The product stream (the true-species stream when there is one, else the
// mixed one) carries the outlet port on every variable of every substream
// but its flow bases.
TEST_P(MixerSubstreams, ProductPortCoversEverySubstream) {
  const Case& c = GetParam();
  int64_t b = create(c);
  ASSERT_NE(b, 0) << history();
  const int64_t outlet_port = -(100 + static_cast<int64_t>(c.slots.size()));
  const bool truespecies = SARQ_ISTRUE(c.phase, c.chem) != 0;
  int64_t seen = 0;
  for (int64_t v = 1; v <= rec::word(b, rec::kNumVars); ++v) {
    const std::string name = var_name(b, v);
    const bool product = truespecies ? starts_with(name, "Prod_TRUE_")
                                     : starts_with(name, "Prod_") &&
                                           !starts_with(name, "Prod_TRUE_") &&
                                           !starts_with(name, "Prod_SOL") &&
                                           !starts_with(name, "Prod_Inert");
    if (!product) continue;
    const bool basis =
        ends_with(name, "_MASS") || ends_with(name, "_VOLUME") || ends_with(name, "_STDVOL");
    EXPECT_EQ(rec::ielem(rec::word(b, rec::kPort), v), basis ? 0 : outlet_port) << name;
    ++seen;
  }
  EXPECT_GT(seen, 0);
  nuv_mixer_destroy(b);
}

const Slot kC1C2{{"METHANE", "ETHANE"}, {}, {}};
const Slot kCo2Water{{"CO2", "WATER"}, {}, {}};
const Slot kWaterSalt{{"WATER", "NACL", "METHANE"}, {}, {}};
const std::vector<std::string> kTwoClasses{"MIXED", "CISOLID"};

// A creation handed a substream set and a chemistry record that fails at any
// step after the sizing (the record refused, the structure's self-check,
// grouping, ports, or any single allocation) gives no block and leaves no
// allocation, block, port or list live: what it was handed is released on
// every failing path.
using MixerHandedOver = MixerSubstreams;

TEST_F(MixerHandedOver, EveryFailingStepReleasesWhatTheCreationWasHanded) {
  const Case c{"chemistry, liquid, second substream in the outlet only",
               kTwoClasses,
               {kCo2Water, kWaterSalt, {{"CO2", "WATER", "NACL", "METHANE"}, {"SAND"}, {}}},
               -1, 1, 0, 0, {}};
  const int64_t live = kesthost::store_live_total(), blocks = kesthost::blocks_live();
  const int64_t ports = kesthost::ports_live(), lists = kesthost::complists_live();
  const auto expect_nothing_left = [&](const std::string& what) {
    EXPECT_EQ(kesthost::store_live_total(), live) << what;
    EXPECT_EQ(kesthost::blocks_live(), blocks) << what;
    EXPECT_EQ(kesthost::ports_live(), ports) << what;
    EXPECT_EQ(kesthost::complists_live(), lists) << what;
    EXPECT_TRUE(kesthost::store_guard_untouched()) << what;
  };
  struct Failure {
    const char* what;
    void (*set)(bool on);
    bool boxed;        // reported in a box on the message unit, else in the history
    const char* line;  // a line of the report
  };
  const Failure failures[] = {
      // Counts the record cannot take: refused before the host is asked.
      {"record refused", [](bool on) { kesthost::mixer_nmz_offset(on ? -1000000 : 0); }, false,
       "!! kestblk_base_create: Invalid input data"},
      {"structure self-check", [](bool on) { kesthost::mixer_nmz_offset(on ? 1 : 0); }, true,
       "Sparsity generated does not match the calculated"},
      {"grouping", [](bool on) { kesthost::group_fail_after_reorder(on); }, false,
       "Error while grouping non-zeroes."},
  };
  for (const Failure& f : failures) {
    kesthost::history_clear();
    kesthost::units_clear();
    int64_t b = create(c, [&] { f.set(true); });
    f.set(false);
    EXPECT_EQ(b, 0) << f.what;
    if (b != 0) nuv_mixer_destroy(b);
    const std::string report = f.boxed ? kesthost::unit_text(SARQ_INT("err", 3)) : history();
    EXPECT_NE(report.find(f.line), std::string::npos) << f.what << "\n" << report;
    expect_nothing_left(f.what);
  }
  // Every allocation of the creation in turn, until one creation succeeds
  // (the shared sweep; what the creation is handed is made outside the
  // round's count).
  bool ports_seen = false;
  int64_t round = 0;
  const int64_t k = kesttest::sweep_allocation_failures(
      [&] {
        kesthost::store_fail_nth(0);
        const int64_t armed = ++round;
        return create(c, [armed] { kesthost::store_fail_nth(armed); });
      },
      399, [&](int64_t n) {
        expect_nothing_left("allocation " + std::to_string(n));
        if (history().find("   Error while creating ports.") != std::string::npos)
          ports_seen = true;
      });
  EXPECT_LT(k, 400);
  EXPECT_GT(k, 20) << "the creation makes more allocations than that";
  EXPECT_TRUE(ports_seen);
  expect_nothing_left("after the successful creation");
}
const Slot kC2C3{{"ETHANE", "PROPANE"}, {}, {}};
const Slot kOutletWithSand{{"METHANE", "ETHANE", "PROPANE"}, {"SAND"}, {}};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

INSTANTIATE_TEST_SUITE_P(
    Cases, MixerSubstreams,
    ::testing::Values(
        Case{"second substream in the outlet only, vapour",
             kTwoClasses,
             {kC1C2, kC2C3, kOutletWithSand},
             1, 0, 0, 0,
             {{7, "Prod_MASS"}, {9, "Prod_MOLES"}, {14, "Prod_CH4"}, {25, "Prod_MOLES"},
              {28, "Prod_ENTH"}}},
        Case{"second substream in the outlet only, volume and standard volume",
             kTwoClasses,
             {kC1C2, kC2C3, kOutletWithSand},
             1, 0, 2, 1,
             {{7, "Prod_MASS"}, {8, "Prod_VOLUME"}, {38, "Prod_STDVOL"}, {9, "Prod_MOLES"},
              {13, "Prod_MVOL"}}},
        Case{"second substream in the outlet only, vapour-liquid flash with volume",
             kTwoClasses,
             {kC1C2, kC2C3, kOutletWithSand},
             0, 0, 2, 0,
             {{8, "Prod_VOLUME"}, {9, "Prod_MOLES"}, {25, "Prod_MOLES"}}},
        Case{"chemistry, liquid",
             {},
             {{{"CO2", "WATER"}, {}}, {{"WATER", "NACL", "METHANE"}, {}},
              {{"CO2", "WATER", "NACL", "METHANE"}, {}}},
             -1, 1, 0, 0,
             {{14, "Prod_CO2"}, {15, "Prod_TRUE_MASS"}, {25, "Prod_TRUE_MOLES"},
              {28, "Prod_TRUE_ENTH"}, {29, "Prod_TRUE_MVOL"}, {30, "Prod_TRUE_CO2"}}},
        Case{"chemistry, vapour-liquid with volume",
             {},
             {{{"CO2", "WATER"}, {}}, {{"WATER", "NACL", "METHANE"}, {}},
              {{"CO2", "WATER", "NACL", "METHANE"}, {}}},
             0, 1, 2, 0,
             {{15, "Prod_TRUE_MASS"}, {16, "Prod_TRUE_VOLUME"}, {25, "Prod_TRUE_MOLES"}}},
        Case{"chemistry, liquid, second substream in the outlet only",
             kTwoClasses,
             {kCo2Water, kWaterSalt, {{"CO2", "WATER", "NACL", "METHANE"}, {"SAND"}, {}}},
             -1, 1, 0, 0,
             {{15, "Prod_TRUE_MASS"}, {25, "Prod_TRUE_MOLES"}}},
        Case{"chemistry, liquid, second substream in the outlet only, standard volume",
             kTwoClasses,
             {kCo2Water, kWaterSalt, {{"CO2", "WATER", "NACL", "METHANE"}, {"SAND"}, {}}},
             -1, 1, 2, 1,
             {{38, "Prod_STDVOL"}, {15, "Prod_TRUE_MASS"}, {16, "Prod_TRUE_VOLUME"},
              {25, "Prod_TRUE_MOLES"}}},
        Case{"two substreams in the inlets, vapour",
             kTwoClasses,
             {{{"METHANE", "ETHANE"}, {"SAND"}, {}},
              {{"ETHANE", "PROPANE"}, {"SAND"}, {}},
              kOutletWithSand},
             1, 0, 0, 0,
             {{9, "Prod_MOLES"}}},
        Case{"two substreams in the inlets, vapour-liquid flash",
             kTwoClasses,
             {{{"METHANE"}, {}, {}}, {{"ETHANE"}, {"SAND"}, {}}, kOutletWithSand},
             0, 0, 0, 0,
             {{9, "Prod_MOLES"}}},
        Case{"solid part, vapour",
             {},
             {{{"METHANE", "ETHANE"}, {}}, {{"ETHANE", "PROPANE"}, {}},
              {{"METHANE", "ETHANE", "PROPANE", "SAND"}, {"SAND"}}},
             1, 0, 0, 0,
             {{17, "Prod_Inert Solids Fraction"}, {18, "Prod_SOL_MOLES"},
              {22, "Prod_SOL_MVOL"}, {23, "Prod_SOL_SIO2"}, {24, "Prod_SOL_SUM"}}},
        Case{"solid part of a salt and an inert solid, vapour-liquid flash with volume",
             {},
             {{{"METHANE", "ETHANE"}, {}}, {{"ETHANE", "SAND", "NACL"}, {}},
              {{"METHANE", "ETHANE", "SAND", "NACL"}, {"SAND", "NACL"}}},
             0, 0, 2, 0,
             {{17, "Prod_Inert Solids Fraction"}, {23, "Prod_SOL_SIO2"}, {24, "Prod_SOL_SUM"}}},
        Case{"chemistry with a solid part outside the mixed substream",
             kTwoClasses,
             {kCo2Water, kWaterSalt, {{"CO2", "WATER", "NACL", "METHANE"}, {"SAND"}, {"SAND"}}},
             -1, 1, 0, 0,
             {{15, "Prod_TRUE_MASS"}, {17, "Prod_Inert Solids Fraction"}}}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace

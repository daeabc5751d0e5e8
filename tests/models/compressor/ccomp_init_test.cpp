// The centrifugal compressor's starting values, checked by variable name:
// the stage walks and what they carry, the cases' power losses and their
// shares, coefficient and work-stream variables, and the failures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "kestlink/record.h"
#include "models/compressor/ccomp.h"
#include "models/compressor/ccomp_fixture.h"
#include "support/block_vars.h"

namespace kesttest {
namespace {

namespace rec = kest::rec;

class CcompInit : public CcompTest {
 protected:
  // A block whose stage-1 inlet holds plain values.
  int64_t start(const std::string& text) {
    if (make(text) == 0) return 0;
    x_ = std::make_unique<BlockVars>(block_, rec::darray(block_, rec::kInit));
    const double plain[5] = {10.0, 100.0, 50.0, -20.0, 1.5};
    const int64_t in = x().pos("STG_1_I_MOLES");
    for (int64_t j = 0; j < 5; ++j) x().data()[in - 1 + j] = plain[j];
    return block_;
  }
  int64_t init() {
    int64_t mode = 2, error = -5;
    nuv_ccomp_init(block_, mode, error);
    return error;
  }
  BlockVars& x() { return *x_; }
  std::string stg(int64_t k, const std::string& name) const {
    return "STG_" + std::to_string(k) + "_" + name;
  }
  // Stage k's inlet ('I') or outlet ('O') block: n + 5 values from its mole
  // flow on.
  std::vector<double> stream(int64_t k, char side) {
    const int64_t first = x().pos(stg(k, std::string(1, side) + "_MOLES"));
    EXPECT_NE(first, 0);
    const int64_t n = iz(63, k);
    return std::vector<double>(x().data() + first - 1, x().data() + first - 1 + n + 5);
  }
  std::vector<int64_t> stage_order() const {
    std::vector<int64_t> order;
    for (const auto& c : kesthost::stagini_calls()) order.push_back(c.stage);
    return order;
  }
  void check_coefficients_and_work_streams();
  std::unique_ptr<BlockVars> x_;
};

TEST_F(CcompInit, OutsideAnInitialiseRequestNothingHappens) {
  ASSERT_NE(start(kChain), 0) << history() << err();
  const std::vector<double> before = x().snapshot();
  const int64_t live = kesthost::store_live_total();
  const int64_t saved = w(rec::kInit);
  w(rec::kInit) = 0;
  EXPECT_EQ(init(), 1);
  w(rec::kInit) = saved;
  EXPECT_TRUE(x().changed(before).empty());
  EXPECT_TRUE(kesthost::stagini_calls().empty());
  EXPECT_EQ(kesthost::store_live_total(), live);
}

// Stages chained 1 -> 2 -> 3: each outlet reaches the next inlet before that
// stage is initialised; the one case's loss is shared over the three.
TEST_F(CcompInit, ChainCarriesEachOutletIntoTheNextInlet) {
  ASSERT_NE(start(kChain), 0) << history() << err();
  const std::vector<double> inlet1 = stream(1, 'I');
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(stage_order(), (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(stream(1, 'I'), inlet1);
  for (int64_t k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(stream(k + 1, 'I'), stream(k, 'O'));
    // The stage routine wrote the outlet from the inlet it found: the
    // inlet plus the stage number.
    std::vector<double> expect = stream(k + 1, 'I');
    for (double& v : expect) v += static_cast<double>(k + 1);
    EXPECT_EQ(stream(k + 1, 'O'), expect);
  }
  // Word 100: H(k) at each stage's first variable, H(4) past the last one;
  // word 101 the one start stage. The host's own stage length agrees.
  const auto calls = kesthost::stagini_calls();
  for (int64_t k = 1; k <= 3; ++k) {
    EXPECT_EQ(iz(100, k), x().pos(stg(k, "BRAKE_POWER"))) << k;
    EXPECT_EQ(calls[k - 1].values, x().data() + iz(100, k) - 1) << k;
    EXPECT_EQ(calls[k - 1].length, iz(100, k + 1) - iz(100, k)) << k;
    // Without coefficient variables the inlet starts 20 after the stage.
    EXPECT_EQ(x().pos(stg(k, "I_MOLES")), iz(100, k) + 20) << k;
  }
  EXPECT_EQ(iz(100, 4), w(rec::kNumVars) + 1);
  EXPECT_EQ(iz(101, 1), 1);
  EXPECT_FALSE(x().has("STG_1_BASE_SPEED"));

  // One case of three stages: suction volume of stage 1, a third each.
  const auto losses = kesthost::ploss_calls();
  ASSERT_EQ(losses.size(), 1u);
  EXPECT_EQ(losses[0].volume, x()[stg(1, "IN_VOL")]);
  const double share = losses[0].loss / 3.0;
  double total = 0.0;
  for (int64_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const double brake = 100.0 * static_cast<double>(k) + 10.0 + share;
    EXPECT_DOUBLE_EQ(x()[stg(k, "BRAKE_POWER")], brake);
    EXPECT_DOUBLE_EQ(x()[stg(k, "POWER_EFFICIENCY")],
                     (80.0 * static_cast<double>(k) + 8.0) / brake);
    EXPECT_EQ(x()[stg(k, "POWER_LOSS_ACT")], share);
    EXPECT_EQ(x()[stg(k, "POWER_LOSS_EXP")], share);
    total += x()[stg(k, "BRAKE_POWER")];
  }
  EXPECT_EQ(x()["SPEED"], dz(107, 1));
  EXPECT_DOUBLE_EQ(x()["TOTAL_BRAKE_POWER"], total);
}

// The speed a stage's correlations see, and the one its case's loss sees.
TEST_F(CcompInit, SpeedValueOfAStage) {
  const struct {
    int64_t option;
    double base, expect;
  } cases[] = {{0, 4500.0, 9000.0}, {1, 4500.0, 200.0}, {1, 0.0, 9000.0}, {1, -3.0, 9000.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option * 10000 + c.base);
    ASSERT_NE(start(kChain), 0) << history() << err();
    for (int64_t k = 1; k <= 3; ++k) {
      izr(83, k) = c.option;
      dz(84, k) = c.base;
    }
    dz(107, 1) = 9000.0;
    kesthost::ccomp_init_calls_clear();
    EXPECT_EQ(init(), 0);
    for (const auto& call : kesthost::stagini_calls()) EXPECT_EQ(call.speed, c.expect);
    ASSERT_EQ(kesthost::ploss_calls().size(), 1u);
    EXPECT_EQ(kesthost::ploss_calls()[0].speed, c.expect);
    drop();
  }
}

// Where the walks start and where they stop.
TEST_F(CcompInit, WalkOrders) {
  const struct {
    const char* what;
    std::string destinations;
    std::vector<int64_t> starts, order;
  } cases[] = {
      {"3 -> 1 and 2 -> 4",
       "STAGE 3 OUTLET DESTINATION STAGE = 1\nSTAGE 2 OUTLET DESTINATION STAGE = 4\n",
       {2, 3},
       {2, 4, 3, 1}},
      {"a loop 1 <-> 2 beside 3",
       "STAGE 1 OUTLET DESTINATION STAGE = 2\nSTAGE 2 OUTLET DESTINATION STAGE = 1\n",
       {3, 4},
       {3, 4}},
      {"a cycle 1 -> 2 -> 3 -> 2",
       "STAGE 1 OUTLET DESTINATION STAGE = 2\nSTAGE 2 OUTLET DESTINATION STAGE = 3\n"
       "STAGE 3 OUTLET DESTINATION STAGE = 2\n",
       {1, 4},
       {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(start("MODEL TYPE = CCOMP\nSTREAM COMPONENTS = METHANE ETHANE\n"
                    "NUMBER OF STAGES = 4\nINTERVALS = 2\n" +
                    c.destinations),
              0)
        << history() << err();
    kesthost::ccomp_init_calls_clear();
    EXPECT_EQ(init(), 0);
    EXPECT_EQ(stage_order(), c.order);
    for (std::size_t j = 0; j < c.starts.size(); ++j)
      EXPECT_EQ(iz(101, static_cast<int64_t>(j) + 1), c.starts[j]) << j;
    drop();
  }
  // In the cycle stage 2's inlet keeps stage 1's outlet: stage 3 finds 2
  // initialised and carries nothing back.
  ASSERT_NE(start("MODEL TYPE = CCOMP\nSTREAM COMPONENTS = METHANE ETHANE\n"
                  "NUMBER OF STAGES = 3\nINTERVALS = 2\n"
                  "STAGE 1 OUTLET DESTINATION STAGE = 2\nSTAGE 2 OUTLET DESTINATION STAGE = 3\n"
                  "STAGE 3 OUTLET DESTINATION STAGE = 2\n"),
            0);
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(stream(2, 'I'), stream(1, 'O'));
  EXPECT_NE(stream(2, 'I'), stream(3, 'O'));
}

// Work streams (one or two inlets and an outlet per stage) and coefficient
// variables, stages of differing forms: every position follows the
// builder's layout.
TEST_F(CcompInit, CoefficientAndWorkStreamVariables) {
  std::string two_inlets = kTwoCases;
  two_inlets.replace(two_inlets.find("OPTION 13 = 1"), 13, "OPTION 13 = 2");
  for (const std::string& text : {std::string(kTwoCases), two_inlets}) {
    SCOPED_TRACE(text.find("OPTION 13 = 2") == std::string::npos ? "one inlet" : "two inlets");
    ASSERT_NE(start(text), 0) << history() << err();
    kesthost::ccomp_init_calls_clear();
    check_coefficients_and_work_streams();
    drop();
  }
}

void CcompInit::check_coefficients_and_work_streams() {
  EXPECT_EQ(init(), 0);
  EXPECT_TRUE(x().has("STG_1_WORK_IN_1"));
  EXPECT_TRUE(x().has("STG_3_WORK_OUT"));
  EXPECT_EQ(stage_order(), (std::vector<int64_t>{1, 2, 3}));
  const auto calls = kesthost::stagini_calls();
  for (int64_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(iz(100, k), x().pos(stg(k, "BRAKE_POWER")));
    EXPECT_EQ(calls[k - 1].length, iz(100, k + 1) - iz(100, k));
    EXPECT_EQ(x()[stg(k, "BASE_SPEED")], dz(84, k));
    // The diameter is kept in inches already.
    EXPECT_EQ(x()[stg(k, "EFFECTIVE_WHEEL_DIAM")], dz(75, k));
    if (k > 1) {
      EXPECT_EQ(stream(k, 'I'), stream(k - 1, 'O'));
    }
  }
  // The cases' coefficient variables follow the last stage: case 1 (model
  // form) over its factors, case 2 (user form) as given.
  EXPECT_EQ(iz(100, 4), x().pos("CASE_1_POWERC_1"));
  for (int64_t j = 1; j <= 2; ++j)
    EXPECT_EQ(x()["CASE_1_POWERC_" + std::to_string(j)], dz(90, j) / dz(79, j)) << j;
  for (int64_t j = 1; j <= 5; ++j)
    EXPECT_EQ(x()["CASE_2_POWERC_" + std::to_string(j)], dz(90, 5 + j)) << j;
  // Each case's suction volume is its first stage's; its loss goes to its
  // own stages.
  const auto losses = kesthost::ploss_calls();
  ASSERT_EQ(losses.size(), 2u);
  EXPECT_EQ(losses[0].form, 1);
  EXPECT_EQ(losses[1].form, 3);
  EXPECT_EQ(losses[0].volume, x()[stg(1, "IN_VOL")]);
  EXPECT_EQ(losses[1].volume, x()[stg(3, "IN_VOL")]);
  EXPECT_EQ(x()[stg(1, "POWER_LOSS_ACT")], losses[0].loss / 2.0);
  EXPECT_EQ(x()[stg(2, "POWER_LOSS_EXP")], losses[0].loss / 2.0);
  EXPECT_EQ(x()[stg(3, "POWER_LOSS_ACT")], losses[1].loss);
  EXPECT_DOUBLE_EQ(x()[stg(3, "BRAKE_POWER")], 310.0 + losses[1].loss);
}

// The same machine in the library's units and in kilowatts, m3/h and
// revolutions per second, its wheel given in millimetres, its speed in RPM
// and its first case's power-loss correlation in horsepower, CFM and RPM:
// the block's speed is the same speed in the block's unit, the wheel is the
// same in inches, and the case's coefficient variables are the numbers as
// the file wrote them, whatever factor took them into the block's units.
TEST_F(CcompInit, SecondUnitBasis) {
  const auto with = [](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const auto wheels = [](const std::string& value) {
    std::string text;
    for (int k = 1; k <= 3; ++k)
      text += "STAGE " + std::to_string(k) + " EFFECTIVE WHEEL DIAMETER" + value + "\n";
    return text;
  };
  const std::string library = std::string(kTwoCases) + wheels(" = 10") + "SPEED = 9000\n";
  const std::string metric =
      with(with(std::string(kTwoCases), "CORRELATION BASE SPEED = 9000",
                "CORRELATION BASE SPEED = 150"),
           "POWER LOSS CORRELATION = MODEL", "POWER LOSS CORRELATION (HP, CFM, RPM) = MODEL") +
      "POWER UNITS = KW\nVOLUME FLOW UNITS = M3/H\nSPEED UNITS = RPS\n" +
      wheels(" (MM) = 254") + "SPEED (RPM) = 9000\n";
  const struct {
    const char* what;
    const std::string& text;
    double speed;
    bool factors;  // the first case's coefficients changed unit
  } cases[] = {{"library", library, 9000.0, false}, {"metric", metric, 150.0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(start(c.text), 0) << history() << err();
    kesthost::ccomp_init_calls_clear();
    EXPECT_EQ(init(), 0);
    EXPECT_NEAR(x()["SPEED"], c.speed, 1e-9);
    for (int64_t k = 1; k <= 3; ++k)
      EXPECT_NEAR(x()[stg(k, "EFFECTIVE_WHEEL_DIAM")], 10.0, 1e-12) << k;
    for (int64_t j = 1; j <= 2; ++j) {
      EXPECT_NEAR(x()["CASE_1_POWERC_" + std::to_string(j)], static_cast<double>(j), 1e-12) << j;
      EXPECT_EQ(dz(79, j) != 1.0, c.factors) << j;
    }
    ASSERT_EQ(kesthost::ploss_calls().size(), 2u);
    drop();
  }
}

// A case coefficient whose conversion factor is 0 cannot be taken back into
// the file's units: its variable keeps the value it had; the other one is
// still written.
TEST_F(CcompInit, ZeroFactorLeavesItsCoefficient) {
  ASSERT_NE(start(kTwoCases), 0) << history() << err();
  dz(79, 1) = 0.0;
  dz(90, 2) = 6.0;
  dz(79, 2) = 3.0;
  x()["CASE_1_POWERC_1"] = -4.0;
  EXPECT_EQ(init(), 0);
  EXPECT_EQ(x()["CASE_1_POWERC_1"], -4.0);
  EXPECT_EQ(x()["CASE_1_POWERC_2"], 2.0);
}

// A flag above 0 after the first power loss ends the init: no later case,
// no speed, no total. The stage routine's failure is found there too: the
// stages after it still run, the loss is not shared.
TEST_F(CcompInit, FlagAfterAPowerLossEndsTheInit) {
  for (const bool stage_fails : {false, true}) {
    SCOPED_TRACE(stage_fails ? "stage routine" : "power loss");
    ASSERT_NE(start(kTwoCases), 0) << history() << err();
    x()["SPEED"] = -5.0;
    x()["TOTAL_BRAKE_POWER"] = -6.0;
    const int64_t live = kesthost::store_live_total();
    kesthost::ccomp_init_calls_clear();
    if (stage_fails)
      kesthost::stagini_fail_next();
    else
      kesthost::ploss_fail_next();
    EXPECT_EQ(init(), 1);
    EXPECT_EQ(kesthost::ploss_calls().size(), 1u);
    EXPECT_EQ(kesthost::stagini_calls().size(), 3u);
    EXPECT_EQ(x()["SPEED"], -5.0);
    EXPECT_EQ(x()["TOTAL_BRAKE_POWER"], -6.0);
    EXPECT_EQ(x()[stg(2, "BRAKE_POWER")], 210.0);  // nothing shared
    EXPECT_EQ(kesthost::store_live_total(), live);
    drop();
  }
}

// Cases without stages, without a first stage, and no cases at all.
TEST_F(CcompInit, CasesThatShareNothing) {
  const struct {
    const char* what;
    int64_t ncase, listed, first;
    std::size_t losses;
  } cases[] = {
      {"a case of 0 stages", 1, 0, 1, 1},
      {"a case whose first stage is none", 1, 0, 0, 1},
      {"no cases", 0, 3, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(start(kChain), 0) << history() << err();
    w(87) = c.ncase;
    izr(88, 1) = c.listed;
    izr(91, 1) = c.first;
    kesthost::ccomp_init_calls_clear();
    EXPECT_EQ(init(), 0);
    const auto losses = kesthost::ploss_calls();
    ASSERT_EQ(losses.size(), c.losses);
    if (c.losses == 1 && c.first == 0) {
      EXPECT_EQ(losses[0].volume, 0.0);
      EXPECT_EQ(losses[0].speed, dz(107, 1));
    }
    double total = 0.0;
    for (int64_t k = 1; k <= 3; ++k) {
      EXPECT_EQ(x()[stg(k, "BRAKE_POWER")], 100.0 * static_cast<double>(k) + 10.0) << k;
      total += x()[stg(k, "BRAKE_POWER")];
    }
    EXPECT_EQ(x()["SPEED"], dz(107, 1));
    EXPECT_EQ(x()["TOTAL_BRAKE_POWER"], total);
    drop();
  }
}

// Each of the eight work areas refused in turn: flag 1, nothing written,
// nothing left live.
TEST_F(CcompInit, WorkAreaRefused) {
  ASSERT_NE(start(kTwoCases), 0) << history() << err();
  const std::vector<double> before = x().snapshot();
  const int64_t live = kesthost::store_live_total();
  for (int64_t k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    kesthost::store_fail_nth(k);
    EXPECT_EQ(init(), 1);
    kesthost::store_fail_nth(0);
    EXPECT_TRUE(x().changed(before).empty());
    EXPECT_TRUE(kesthost::stagini_calls().empty());
    EXPECT_EQ(kesthost::store_live_total(), live);
  }
}

}  // namespace
}  // namespace kesttest

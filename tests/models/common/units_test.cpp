/*
 * Checks the host library's default-units switch against snapshots of its two unit arrays. Mode 1
 * copies the set held in entries 33 to 63 of SARQ_UNITSDEF over entries 2 to 32 and fills
 * SARQ_PROPDEF. Mode 2 restores both arrays from one save area. Modes 0, 3 and -1 report a bad
 * argument and change nothing. The install and restore halves are also called directly with
 * caller-owned save areas, and these calls must leave the switch's own save area alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "models/common/units.h"
#include "support/host_fixture.h"

namespace {

struct Records {
  std::array<int64_t, 64> units;
  std::array<int64_t, 10> props;
  // Copies as many bytes as each host array holds, so the host arrays must be no larger than 64
  // and 10 words.
  static Records now() {
    Records r;
    std::memcpy(r.units.data(), SARQ_UNITSDEF, sizeof SARQ_UNITSDEF);
    std::memcpy(r.props.data(), SARQ_PROPDEF, sizeof SARQ_PROPDEF);
    return r;
  }
  bool operator==(const Records&) const = default;
};

int64_t switch_units(int64_t mode) {
  // Starts at -7 so that a call which never writes the status cannot pass for 0 or 1.
  int64_t error = -7;
  KESTBLK_SETDEFAULTUNITS_F(mode, error);
  return error;
}

class DefaultUnits : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    SARQ_UNITSDEF[1] = 4242;  // the host's word: the switch must not touch it
    before_ = Records::now();
  }
  Records before_;
};

TEST_F(DefaultUnits, HostStartsInADifferentSetThanTheDefault) {
  // Otherwise a missing switch would go unnoticed.
  EXPECT_NE(SARQ_UNITSDEF[2], SARQ_UNITSDEF[33]);
  EXPECT_EQ(SARQ_UNITSDEF[2], kesthost::unit_code("K"));
}

TEST_F(DefaultUnits, InstallPutsTheEnglishSetInPlaceAndRestoreUndoesIt) {
  ASSERT_EQ(switch_units(1), 0);
  for (int k = 2; k <= 32; ++k) EXPECT_EQ(SARQ_UNITSDEF[k], before_.units[k + 31]) << "word " << k;
  // The units the families' conversion factors presume.
  const std::pair<int, const char*> english[] = {
      {2, "F"},       {3, "PSIA"},        {6, "LBMOL/H"}, {7, "LB/H"},
      {8, "BTU/LBMOL"}, {10, "MM BTU/H"}, {11, "FT3/LBMOL"},
  };
  for (const auto& [word, unit] : english) EXPECT_EQ(SARQ_UNITSDEF[word], kesthost::unit_code(unit)) << unit;
  EXPECT_EQ(SARQ_PROPDEF[1], 2);
  // SARQ_PROPDEF entries 2 to 9 take the installed units of words 2, 3, 8, 12, 16, 29, 30 and 31:
  // entry 2 gets old entry 33, and entry 9 gets old entry 62.
  const int classes[8] = {2, 3, 8, 12, 16, 29, 30, 31};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(SARQ_PROPDEF[k + 2], before_.units[classes[k] + 31]);
  EXPECT_EQ(SARQ_UNITSDEF[1], 4242);

  ASSERT_EQ(switch_units(2), 0);
  EXPECT_EQ(Records::now(), before_);
  EXPECT_EQ(history(), "");
}

TEST_F(DefaultUnits, ASecondInstallLosesTheHostSet) {
  ASSERT_EQ(switch_units(1), 0);
  const Records installed = Records::now();
  ASSERT_EQ(switch_units(1), 0);
  ASSERT_EQ(switch_units(2), 0);
  // One save area: the restore brings back what the second install saved.
  EXPECT_EQ(Records::now(), installed);
  // The restore could only bring back the installed set, so the host's start-up units are put back
  // here.
  kesthost::units_reset();
}

TEST_F(DefaultUnits, OtherModesReportAndChangeNothing) {
  for (int64_t mode : {0, 3, -1}) {
    kesthost::history_clear();
    EXPECT_EQ(switch_units(mode), 1) << mode;
    EXPECT_EQ(history(), "!! KESTBLK_SetDefaultUnits:\n   Bad argument\n");
    EXPECT_EQ(Records::now(), before_);
  }
  // Nor is the save area touched: a later pair still round-trips.
  ASSERT_EQ(switch_units(1), 0);
  ASSERT_EQ(switch_units(3), 1);
  ASSERT_EQ(switch_units(2), 0);
  EXPECT_EQ(Records::now(), before_);
}

TEST_F(DefaultUnits, HalvesWorkOnTheCallersSaveAreas) {
  int64_t units[31], props[9], error = -1;
  kestblk_units_install(units, props, error);
  EXPECT_EQ(error, 0);
  for (int k = 0; k < 31; ++k) EXPECT_EQ(units[k], before_.units[k + 2]);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(props[k], before_.props[k + 1]);
  for (int k = 2; k <= 32; ++k) EXPECT_EQ(SARQ_UNITSDEF[k], before_.units[k + 31]);
  EXPECT_EQ(SARQ_PROPDEF[1], 2);
  // Reset to -1 so that the value checked next is the restore's own write of 0.
  error = -1;
  kestblk_units_restore(units, props, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Records::now(), before_);

  // They leave the mode switch's own save area alone.
  ASSERT_EQ(switch_units(1), 0);
  kestblk_units_install(units, props, error);
  kestblk_units_restore(units, props, error);
  ASSERT_EQ(switch_units(2), 0);
  EXPECT_EQ(Records::now(), before_);
}

}  // namespace

/*
 * Checks the startup routines: the thermo record defaults from NUV_THERMCFG, single unit settings
 * through SARQ_THERMOP and their status codes, and NUV_UPPINI in each mode. The host records every
 * call it receives, so the tests compare the call log's names and argument strings in order. SetUp
 * clears that log, and TearDown clears the forced kestinit status, the forced thermop failure and
 * the unit tables, so a failing case cannot reach the next test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "models/common/common.h"
#include "support/host_fixture.h"

namespace {

class Startup : public kest::test::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    kesthost::call_log_clear();
  }
  void TearDown() override {
    kesthost::set_kestinit_status(0);
    kesthost::thermop_force_failure(false);
    kesthost::units_reset();
    HostTest::TearDown();
  }
  // Call names in the order the host logged them.
  static std::vector<std::string> names() {
    std::vector<std::string> n;
    for (const auto& c : kesthost::call_log()) n.push_back(c.name);
    return n;
  }
};

// Record words where the host keeps the five unit settings.
constexpr int kTempWord = 66, kEntropyWord = 70;

// Run once with length 0 and once with 75 over a record of 7s. Words 1 and 61 are set either way.
// With length 75 the other words checked become -1, while length 0 leaves them at 7. The five unit
// codes land in words 66 to 70 in both runs.
TEST_F(Startup, ThermoDefaultsFillTheLengthThenSetWordsOneAndSixtyOneAndTheUnits) {
  for (int64_t length : {int64_t{0}, int64_t{75}}) {
    SCOPED_TRACE(length);
    std::vector<int64_t> record(75, 7);
    int64_t status = 0;
    NUV_THERMCFG(record.data(), length, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(record[0], 2);
    EXPECT_EQ(record[60], 1);
    EXPECT_EQ(record[1], length == 0 ? 7 : -1);
    EXPECT_EQ(record[64], length == 0 ? 7 : -1);
    EXPECT_EQ(record[74], length == 0 ? 7 : -1);
    EXPECT_EQ(record[kTempWord - 1], kesthost::unit_code("K"));
    EXPECT_EQ(record[kTempWord], kesthost::unit_code("PA"));
    EXPECT_EQ(record[kTempWord + 1], kesthost::unit_code("M3/KMOL"));
    EXPECT_EQ(record[kTempWord + 2], kesthost::unit_code("J/KMOL"));
    EXPECT_EQ(record[kEntropyWord - 1], kesthost::unit_code("J/KMOL-K"));
  }
  const auto log = kesthost::call_log();
  // Five unit settings per call, two calls.
  ASSERT_EQ(log.size(), 10u);
  EXPECT_EQ(log[0].args, "NUV_THERMCFG|TEMP UNIT|K");
  // The entropy unit is passed as "J/KMOL K", while its code in the record is looked up as
  // "J/KMOL-K".
  EXPECT_EQ(log[4].args, "NUV_THERMCFG|ENTR UNIT|J/KMOL K");
}

// The last three arguments are the lengths of the three strings. Status 1 means a unit of the
// wrong class (PA for temperature), 2 an unknown keyword and 3 an unknown unit. None of these
// touch the record.
TEST_F(Startup, UnknownKeywordUnitOrWrongClassFails) {
  std::vector<int64_t> record(75, 0);
  int64_t work = 0, status = 0;
  const int64_t zero = 0;
  SARQ_THERMOP("T", zero, "TEMP UNIT", work, "PA", record.data(), status, 1, 9, 2);
  EXPECT_EQ(status, 1);
  SARQ_THERMOP("T", zero, "COLOR UNIT", work, "K", record.data(), status, 1, 10, 1);
  EXPECT_EQ(status, 2);
  SARQ_THERMOP("T", zero, "TEMP UNIT", work, "FURLONG", record.data(), status, 1, 9, 7);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(record, std::vector<int64_t>(75, 0));
  // Lower-case keyword and unit are accepted, so word 66 takes the code of F, and status reads 3
  // afterwards.
  SARQ_THERMOP("T", zero, "temp unit", work, "f", record.data(), status, 1, 9, 1);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(record[kTempWord - 1], kesthost::unit_code("F"));
}

// The status preset to 5 is cleared before kestinit sees it, and the standard and error units come
// from SARQ_INT. After this the 31 unit entries starting at index 2 must equal the 31 starting at
// 33.
TEST_F(Startup, ModeOneCallsTheHostInOrderAndLeavesDefaultsInstalled) {
  std::vector<int64_t> thermo(75, 0), options(100, -9);
  int64_t handle = 31, std_unit = 0, err_unit = 0, status = 5;
  const int64_t mode = 1;
  NUV_UPPINI(handle, thermo.data(), options.data(), std_unit, err_unit, status, mode);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std_unit, SARQ_INT("STD", 3));
  EXPECT_EQ(err_unit, SARQ_INT("ERR", 3));
  const auto log = kesthost::call_log();
  ASSERT_GE(log.size(), 9u);
  const std::vector<std::string> expected = {"SARQ_INT", "SARQ_INT", "SARQ_KESTINIT", "KEST_SET_VELLUX",
                                             "SARQ_THERMOP", "SARQ_THERMOP", "SARQ_THERMOP",
                                             "SARQ_THERMOP", "SARQ_THERMOP"};
  const std::vector<std::string> called = names();
  EXPECT_EQ(std::vector<std::string>(called.begin(), called.begin() + 9), expected);
  EXPECT_EQ(log[0].args, "STD");
  EXPECT_EQ(log[1].args, "ERR");
  EXPECT_EQ(log[2].args, "0");  // status cleared before the call
  EXPECT_EQ(log[3].args, "1 31");
  // The default units stay installed.
  for (int k = 2; k <= 32; ++k) EXPECT_EQ(SARQ_UNITSDEF[k], SARQ_UNITSDEF[k + 31]) << k;
  EXPECT_EQ(SARQ_PROPDEF[1], 2);
  // The option record at the library defaults.
  std::vector<int64_t> defaults(100, -9);
  char t[12];
  int64_t s = 0;
  // Fills a second -9 record through NUV_GENCFG, three four-character strings in t, as the
  // reference the options record must match.
  NUV_GENCFG(t, t + 4, t + 8, defaults.data(), s, 4, 4, 4);
  EXPECT_EQ(options, defaults);
  EXPECT_EQ(thermo[0], 2);
}

// If kestinit fails, only the two SARQ_INT calls and kestinit are logged and the unit tables stay
// apart. A forced thermop failure still logs the nine calls of the full sequence. Either way
// status is nonzero and the options keep their -9s.
TEST_F(Startup, ModeOneStopsAtAFailure) {
  struct Case {
    bool kestinit_fails;
    size_t calls;  // host calls logged before the stop
  };
  for (Case c : {Case{true, 3}, Case{false, 9}}) {
    kesthost::call_log_clear();
    kesthost::units_reset();
    kesthost::set_kestinit_status(c.kestinit_fails ? 4 : 0);
    kesthost::thermop_force_failure(!c.kestinit_fails);
    std::vector<int64_t> thermo(75, 0), options(100, -9);
    int64_t handle = 1, std_unit = 0, err_unit = 0, status = 0;
    NUV_UPPINI(handle, thermo.data(), options.data(), std_unit, err_unit, status, int64_t{1});
    EXPECT_NE(status, 0);
    EXPECT_EQ(kesthost::call_log().size(), c.calls);
    EXPECT_EQ(options, std::vector<int64_t>(100, -9));  // the general defaults never came
    if (c.kestinit_fails) {
      EXPECT_NE(SARQ_UNITSDEF[2], SARQ_UNITSDEF[33]);  // no unit switch
    }
  }
}

// Mode 2 passes all seven arguments in one call, the two arrays by address. Modes 0, 3 and -1 make
// no host call and leave status at 3.
TEST_F(Startup, ModeTwoHandsAllSevenArgumentsOnAndOtherModesDoNothing) {
  std::vector<int64_t> thermo(75, 0), options(100, 0);
  int64_t handle = 8, std_unit = 6, err_unit = 7, status = 3;
  NUV_UPPINI(handle, thermo.data(), options.data(), std_unit, err_unit, status, int64_t{2});
  const auto log = kesthost::call_log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].name, "KEST_RESET_VELLUX");
  char expected[128];
  std::snprintf(expected, sizeof expected, "8 %p %p 6 7 3 2", static_cast<void*>(thermo.data()),
                static_cast<void*>(options.data()));
  EXPECT_EQ(log[0].args, expected);
  for (int64_t mode : {0, 3, -1}) {
    kesthost::call_log_clear();
    NUV_UPPINI(handle, thermo.data(), options.data(), std_unit, err_unit, status, mode);
    EXPECT_TRUE(kesthost::call_log().empty());
    EXPECT_EQ(status, 3);
  }
}

}  // namespace

/*
 * Tests of the host's output helpers. SARQ_INT looks up named units, and the option routines hand
 * out further units. SARQ_WRITELN appends lines to a unit's in-memory text, and SARQ_GETSARQEXE
 * reports a test-settable flag in bit 0. SARQ_LTRIM left-trims a field to a fixed width, and the
 * call log records host calls in order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"

namespace {

TEST(HostOutput, StandardAndErrorUnitsByCaseInsensitiveName) {
  const int64_t std_unit = SARQ_INT("STD", 3);
  EXPECT_NE(std_unit, 0);
  EXPECT_EQ(SARQ_INT("std", 3), std_unit);
  // Trailing blanks within the given length are ignored, so "Std   " of length 6 names the same
  // unit.
  EXPECT_EQ(SARQ_INT("Std   ", 6), std_unit);
  const int64_t err_unit = SARQ_INT("ERR", 3);
  EXPECT_NE(err_unit, 0);
  EXPECT_NE(err_unit, std_unit);
  EXPECT_EQ(SARQ_INT("err", 3), err_unit);
  // A name that is not known gives unit 0.
  EXPECT_EQ(SARQ_INT("OUT", 3), 0);
}

TEST(HostOutput, EveryUnitHandedOutIsDistinct) {
  std::set<int64_t> units{SARQ_INT("STD", 3), SARQ_INT("ERR", 3), DMS_FLES[13], DMS_FLES[14]};
  int64_t l[14], u[4];
  SARQ_GETOPTLUN(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], l[8], l[9], l[10], l[11], l[12], l[13]);
  SARQ_GETOPTUIO(u[0], u[1], u[2], u[3]);
  for (int64_t x : l) units.insert(x);
  for (int64_t x : u) units.insert(x);
  // The 22 units fill the set only if no two of them coincide.
  EXPECT_EQ(units.size(), 4u + 14u + 4u);
}

TEST(HostOutput, LinesAreKeptByteForByte) {
  const int64_t unit = 4242;
  kesthost::unit_clear(unit);
  SARQ_WRITELN(unit, "ab  ", 4);
  SARQ_WRITELN(unit, "", 0);
  SARQ_WRITELN(unit, "x\0y", 3);
  // Each line gains a newline and an embedded NUL is kept, so the total is 4+1, 0+1 and 3+1, or 10
  // bytes.
  EXPECT_EQ(kesthost::unit_text(unit), std::string("ab  \n\nx\0y\n", 10));
  EXPECT_EQ(kesthost::unit_text(4243), "");
}

TEST(HostOutput, InsideExecutableFlag) {
  int64_t flag = -1;
  SARQ_GETSARQEXE(flag);
  EXPECT_EQ(flag & 1, 0);
  kesthost::set_inside_host_exe(true);
  SARQ_GETSARQEXE(flag);
  // The flag is reset before the check so that it stays off for later tests even if the check
  // fails.
  kesthost::set_inside_host_exe(false);
  EXPECT_EQ(flag & 1, 1);
}

TEST(HostText, LeftTrimPadsOrCutsToWidth) {
  char out[8];
  const int64_t six = 6, three = 3;
  SARQ_LTRIM(out, six, "   AB C  ", 9);
  EXPECT_EQ(std::string(out, 6), "AB C  ");
  SARQ_LTRIM(out, three, "  ABCDE", 7);
  EXPECT_EQ(std::string(out, 3), "ABC");
  SARQ_LTRIM(out, six, "      ", 6);
  EXPECT_EQ(std::string(out, 6), "      ");
  // In place: result and source the same field.
  std::memcpy(out, "  XY  ", 6);
  // The source and the result overlap, and the trimmed text still comes out left-aligned and
  // blank-padded.
  SARQ_LTRIM(out, six, out, 6);
  EXPECT_EQ(std::string(out, 6), "XY    ");
}

TEST(HostCallLog, KeepsEntriesInOrderUntilCleared) {
  kesthost::call_log_clear();
  kesthost::call_log_add("A", "1");
  // SARQ_INT adds its own entry, with its name and the unit-name text as its arguments.
  SARQ_INT("ERR", 3);
  const auto log = kesthost::call_log();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].name, "A");
  EXPECT_EQ(log[1].name, "SARQ_INT");
  EXPECT_EQ(log[1].args, "ERR");
  kesthost::call_log_clear();
  EXPECT_TRUE(kesthost::call_log().empty());
}

}  // namespace

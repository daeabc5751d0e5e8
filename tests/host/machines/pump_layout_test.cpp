// The reference host's pump layout: what an absent group gets, the aliases of
// the true-species elements without chemistry, and the per-substream
// elements.
#include <gtest/gtest.h>

#include <vector>

#include "host/quodms.h"
#include "host/wikest.h"

namespace {

struct Config {
  std::vector<int64_t> ncomp{3, 0};  // one substream and its (empty) solid row
  std::vector<int64_t> ids = std::vector<int64_t>(10, 0);
  int64_t options[100] = {};
  int64_t thermo[75];
  int64_t phase = -1, speed = 0, ref = 0, eff = 0, head = 0, npshr = 0, npsh = 0;
  double area = DMS_RGLOB[1], static_head = DMS_RGLOB[1];
  Config() {
    for (int64_t& t : thermo) t = -1;
    options[29] = 1;   // open
    options[21] = -1;  // a liquid inlet side
    for (int k = 0; k < 3; ++k) ids[static_cast<std::size_t>(k)] = k + 1;
  }
  int64_t layout() {
    int64_t position = -1;
    const int64_t nss = static_cast<int64_t>(ncomp.size()) - 1, zero = 0, nc = 5, bp = -1;
    SARQ_PUMPIDX(position, nss, zero, ncomp.data(), ncomp.data(), ids.data(), nc, thermo, phase,
                 zero, zero, zero, options, zero, ref, speed, eff, head, npshr, npsh, bp, zero,
                 area, static_head);
    return position;
  }
};

TEST(PumpLayout, ClosedFormulation) {
  Config c;
  c.options[29] = 0;
  c.layout();
  // Inlet 1-6 from 1 (3 components: 8 variables), the outlet with its flow
  // bases after it, then the ten named variables.
  EXPECT_EQ(PUMP_IDX[1], 1);
  EXPECT_EQ(PUMP_IDX[6], 6);
  EXPECT_EQ(PUMP_IDX[31], 9);
  EXPECT_EQ(PUMP_IDX[33], 11);
  EXPECT_EQ(PUMP_IDX[38], 16);
  int64_t next = 19;
  for (int e : {47, 56, 57, 59, 61, 67, 68, 75, 76, 97}) EXPECT_EQ(PUMP_IDX[e], next++) << e;
  for (int e : {13, 21, 27, 58, 69, 96, 98, 99}) EXPECT_EQ(PUMP_IDX[e], 0) << e;
}

TEST(PumpLayout, AbsentGroupsAndAliases) {
  Config c;
  c.speed = 1;  // no speed, reference speed or impeller diameter
  c.npsh = 1;
  c.layout();
  for (int e : {59, 60, 61, 62, 66, 68, 74, 76, 81, 82, 83, 95, 99}) EXPECT_EQ(PUMP_IDX[e], 0) << e;
  for (int e = 21; e <= 26; ++e) EXPECT_EQ(PUMP_IDX[e], PUMP_IDX[e - 20]) << e;
  for (int e = 48; e <= 55; ++e) EXPECT_EQ(PUMP_IDX[e], PUMP_IDX[e - 17]) << e;
  const int bp[] = {21, 22, 84, 85, 86, 26};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(PUMP_IDX[88 + i], PUMP_IDX[bp[i]]) << 88 + i;
  // The bubble-point flash follows the pump's last variable.
  EXPECT_EQ(PUMP_IDX[87], PUMP_IDX[98] + 1);
}

TEST(PumpLayout, SubstreamsAndSolids) {
  Config c;
  c.ncomp = {2, 0, 1, 1};  // substream 2 has no components; one solid
  c.ids = {1, 2, 0, 0, 0, /*2*/ 0, 0, 0, 0, 0, /*3*/ 3, 0, 0, 0, 0, /*solid*/ 2, 0, 0, 0, 0};
  const int64_t position = c.layout();
  // Inlet: substream 1 (7), substream 3 (6); the solid part after them.
  EXPECT_EQ(position, 13);
  EXPECT_EQ(PUMP_IDX[13], 14);
  EXPECT_EQ(PUMP_IDX[19], 20);
  EXPECT_EQ(PUMP_IDX[20], 21);
  const int64_t nss = 3, zero = 0, nc = 5;
  SARQ_PUMPIDX1(3, nss, zero, c.ncomp.data(), c.ids.data(), nc);
  EXPECT_EQ(PUMP_IDX[7], 8);
  EXPECT_EQ(PUMP_IDX[12], 13);
  EXPECT_EQ(PUMP_IDX[39], PUMP_IDX[31] + 9);
  SARQ_PUMPIDX1(2, nss, zero, c.ncomp.data(), c.ids.data(), nc);
  for (int e : {7, 12, 39, 46}) EXPECT_EQ(PUMP_IDX[e], 0) << e;
}

}  // namespace

// Shared set-up of the open-equation flash tests: a five-component list with
// one component of each type the formulations tell apart, and readers of what
// a build wrote.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flash_fixture.h"
#include "models/common/builder.h"

namespace kest::test {

class StdFlashTest : public FlashTest {
 protected:
  // Components 1-5: CH4 (type 1), NACL (3), HE (2), H2O (1), C3H8 (1); 6 SAND
  // (an inert solid, for the solid section).
  static constexpr int64_t kSalt = 2, kHelium = 3, kWaterIndex = 4, kN = 5, kSandId = 6;
  void SetUp() override {
    FlashTest::SetUp();
    ASSERT_TRUE(kesthost::components_use({"METHANE", "NACL", "HELIUM", "WATER", "PROPANE", "SAND"}));
    kesthost::submodel_log_clear();
  }

  // An open-equation flash over the five components, the phase streams
  // named VAP, LIQ and WAT whether or not they have outlets.
  static FlashConfig config(int64_t phase, int64_t water = 0) {
    FlashConfig c;
    c.options[29] = 1;
    c.phase = phase;
    c.water_comp = water;
    c.ncomp = {kN};
    c.vap_name = c.vap_phase = "VAP";
    c.liq_name = c.liq_phase = "LIQ";
    c.wat_name = c.wat_phase = "WAT";
    return c;
  }
  static void range(FlashConfig& c, int64_t w13, int64_t w14) {
    c.thermo.assign(100, 0);
    c.thermo[12] = w13;
    c.thermo[13] = w14;
  }
};

// The attribute letter of a non-zero ('a' to 'e'; '?' for another set).
inline char letter(const NonZero& z) {
  const kest::build::NzAttr sets[] = {kest::build::kNzA, kest::build::kNzB, kest::build::kNzC,
                                      kest::build::kNzD, kest::build::kNzE};
  for (int i = 0; i < 5; ++i)
    if (z.a1 == sets[i].w1 && z.a2 == sets[i].w2 && z.a3 == sets[i].w3 && z.a4 == sets[i].w4)
      return static_cast<char>('a' + i);
  return '?';
}

// (variable, letter) pairs of equation e recorded by the builder itself.
inline std::vector<std::pair<int64_t, char>> own_terms(const FlashResult& r, int64_t e) {
  std::vector<std::pair<int64_t, char>> out;
  for (const NonZero& z : r.nz)
    if (z.eqn == e && z.origin == "SARQ_NEXT_NZ") out.emplace_back(z.var, letter(z));
  return out;
}

// Element i (from 1) of the group at layout word k.
inline int64_t el(const FlashResult& r, int k, int64_t i) { return r.layout[k] + i - 1; }

}  // namespace kest::test

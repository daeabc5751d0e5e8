// Checks shared by the flash cross-checks against the host's counts.
#pragma once
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "support/flash_probe.h"
#include "host/kesthost_test.h"

namespace kest::test {

// Equilibrium ranges every cross-check runs through: the thermodynamic
// defaults, an inner range, option word 4 = 3 over it, and crossed bounds.
struct RangeCase {
  const char* what;
  int64_t opt4, w13, w14;
};
inline std::vector<RangeCase> range_cases(int64_t n) {
  return {{"defaults", 0, -1, -1}, {"inner", 0, 3, n - 1}, {"option 4 = 3", 3, 3, n - 1},
          {"crossed", 0, 4, 1}};
}

// Options cycled from run to run, so that every value meets many others:
// entrainment (returned), the caller's equations, the port counter and the
// outlet switch; the overflow counter is cleared for the run.
inline int64_t cycle_options(FlashConfig& c, int runs) {
  const int64_t entrainments[] = {0, 1, 2, -1};
  const int64_t ent = entrainments[(runs / 3) % 4];
  c.ent_liq_vap = c.ent_vap_liq = c.ent_wat_liq = ent;
  c.ent_wat_vap = ent > 0 ? ent : 0;
  c.ent_sol_vap = ent == 1;
  c.h_eqn = runs % 4 != 1;
  c.v_eqn = runs % 4 >= 2;
  c.port_count = runs % 2 == 0 ? -1 : 0;
  kesthost::flash_outlets(runs % 5 == 0   ? kesthost::FlashOutlets::On
                          : runs % 5 == 1 ? kesthost::FlashOutlets::Off
                                          : kesthost::FlashOutlets::Auto);
  kesthost::nz_overflow_reset();
  return ent;
}

// The build reached exactly the counts the host sized, passed the self-check,
// and recorded every non-zero inside the equations and variables it has.
inline void expect_matches_host_counts(const FlashResult& r) {
  ASSERT_TRUE(r.check_ok) << r.messages;
  EXPECT_EQ(r.errors, 0);
  EXPECT_EQ(r.nvar, r.sized_vars);
  EXPECT_EQ(r.neqn, r.sized_eqns);
  EXPECT_EQ(r.nnz, r.sized_nz);
  EXPECT_EQ(r.layout_end, r.nvar);
  EXPECT_EQ(r.history, "");
  EXPECT_EQ(kesthost::nz_overflow_count(), 0);
  for (const NonZero& z : r.nz) {
    ASSERT_GE(z.var, 1);
    ASSERT_LE(z.var, r.nvar);
    ASSERT_GE(z.eqn, 1);
    ASSERT_LE(z.eqn, r.neqn);
  }
  for (int64_t e = 1; e <= r.neqn; ++e) EXPECT_FALSE(r.eqn_names[e].empty()) << "equation " << e;
}

// A build sized one non-zero short: the self-check writes the listing (which
// shows `listed`) and the box, counts one error, and the last non-zero never
// reaches the lists (the host fixture checks the store's guard zone as well).
inline void expect_one_short_report(const FlashResult& r, const std::string& listed) {
  EXPECT_FALSE(r.check_ok);
  EXPECT_EQ(r.errors, 1);
  EXPECT_NE(r.messages.find("Sparsity generated does not match the calculated"),
            std::string::npos)
      << r.messages;
  std::ostringstream nz_line;
  nz_line << "Nonzeros  =" << std::setw(8) << r.nnz << " should be" << std::setw(8)
          << r.sized_nz;
  EXPECT_NE(r.messages.find(nz_line.str()), std::string::npos) << nz_line.str();
  EXPECT_NE(r.messages.find(listed), std::string::npos) << "the listing";
  EXPECT_EQ(r.nnz, r.sized_nz + 1);
  const auto log = kesthost::nz_log();
  EXPECT_EQ(static_cast<int64_t>(log.size()), r.sized_nz);
  for (const auto& z : log) EXPECT_TRUE(z.written);
  EXPECT_EQ(kesthost::nz_overflow_count(), 0);
}

}  // namespace kest::test

// A block's model routine called directly, one mode after another, with the
// host's evaluation told to fail or not: the mode and error flag it leaves
// and the number of host evaluations it made.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "host/kesthost_test.h"
#include "kestlink/record.h"

namespace kesttest {

using ModelRoutine = void (*)(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error);

struct ModeCase {
  int64_t mode;
  bool fail;  // the host's evaluation fails
  int64_t mode_after;
  int64_t error_after;  // below 0: not looked at
  std::size_t calls;    // host evaluations made
};

// Each case on `block` with every value 1 and an error flag of 7 going in.
inline void expect_modes(ModelRoutine mdl, int64_t block, std::initializer_list<ModeCase> cases) {
  namespace rec = kest::rec;
  int64_t b = block, nv = rec::word(block, 23), ne = rec::word(block, 24),
          nz = rec::word(block, 25);
  std::vector<double> values(static_cast<std::size_t>(nv), 1.0),
      res(static_cast<std::size_t>(ne));
  int64_t ng = 0, ws = 0, flag = 0;
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.mode * 10 + (c.fail ? 1 : 0));
    kesthost::eval_calls_clear();
    kesthost::eval_fail_next(c.fail);
    int64_t m = c.mode, error = 7;
    mdl(b, nv, ne, nz, values.data(), res.data(), nullptr, nullptr, nullptr, ng, nullptr,
        nullptr, ws, &flag, m, &error);
    kesthost::eval_fail_next(false);
    EXPECT_EQ(kesthost::eval_calls().size(), c.calls);
    EXPECT_EQ(m, c.mode_after);
    if (c.error_after >= 0) {
      EXPECT_EQ(error, c.error_after);
    }
  }
}

}  // namespace kesttest

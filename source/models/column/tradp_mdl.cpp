// The tray pressure-drop evaluation entry.
#include <cstdint>

#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/column/dp_common.h"
#include "models/column/tradp.h"
#include "models/common/common.h"

namespace kest::tradp {
namespace {

using rec::word;

// The entry's own storage, kept from call to call for the type.
using EntryState = dp::EntryStore<650>;
// Built on the first call and then shared by every block that calls this entry.
EntryState& state() {
  static EntryState s;
  return s;
}

// The conversion factors arrive as the zone keeps them.
constexpr auto factor = &dp::zone_real;

}  // namespace
}  // namespace kest::tradp

using namespace kest;
using namespace kest::tradp;

// Picks the work from mode: 2 evaluates residuals, 7 builds the Jacobian, and any other mode
// writes the report.
extern "C" void nuv_tradp_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error) {
  EntryState& s = state();
  // When dp::entry_start answers false, the entry returns before status is cleared, so the error
  // word keeps what entry_start left in it.
  if (!dp::entry_start(s, block, flag, mode, error)) return;

  const int64_t b = block;
  const int64_t* options = rec::iarray(b, rec::kOptions);
  const int64_t* ids = rec::iarray(b, kIds);
  const int64_t* thermo = rec::iarray(b, kThermo);
// Expands to the thirty conversion factors in zone words 96 to 125, the same words nuv_tradp_init
// passes as fN through c_Ad.
#define KEST_TRADP_FACTORS                                                                     \
  factor(b, 96), factor(b, 97), factor(b, 98), factor(b, 99), factor(b, 100), factor(b, 101),  \
      factor(b, 102), factor(b, 103), factor(b, 104), factor(b, 105), factor(b, 106),          \
      factor(b, 107), factor(b, 108), factor(b, 109), factor(b, 110), factor(b, 111),          \
      factor(b, 112), factor(b, 113), factor(b, 114), factor(b, 115), factor(b, 116),          \
      factor(b, 117), factor(b, 118), factor(b, 119), factor(b, 120), factor(b, 121),          \
      factor(b, 122), factor(b, 123), factor(b, 124), factor(b, 125)
  // status refers to error[0], so every host routine writes its result straight into the caller's
  // error word.
  int64_t& status = *error;
  status = 0;
  if (mode == 2) {
    SARQ_TRADPRES(s.id, values, residuals, word(b, kCount), ids, thermo, word(b, kDcalc),
                  word(b, kGcalc), KEST_TRADP_FACTORS, s.w1, s.w2, s.w3, s.w4, s.w5, s.w6, s.mu1,
                  s.mu2, status, 32);
  } else if (mode == 7) {
    const int64_t twenty = 20;
    SARQ_TRADPJAC(s.id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups,
                  groups, s.zero, work, work_size, twenty, word(b, kCount), ids, thermo,
                  word(b, kDcalc), word(b, kGcalc), KEST_TRADP_FACTORS, options, s.w1, s.w2,
                  s.w3, s.w4, s.w5, s.w6, s.mu1, s.mu2, status, 32);
  } else {
    SARQ_TRADPRPT(s.id, rec::carray(b, rec::kTitle), values, word(b, kCount), word(b, kDcalc),
                  word(b, kGcalc), rec::carray(b, kOptionText), s.report, status, 32, 80, 8);
  }
#undef KEST_TRADP_FACTORS
  // Called after every branch with the mode and the status that branch left.
  dp::entry_finish(mode, status);
}

// The packed-column pressure-drop evaluation entry.
#include <cstdint>

#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/column/dp_common.h"
#include "models/column/pacdp.h"
#include "models/common/common.h"

namespace kest::pacdp {
namespace {

using rec::word;

// The entry's own storage, kept from call to call for the type.
using EntryState = dp::EntryStore<652>;
EntryState& state() {
  static EntryState s;
  return s;
}

// The conversion factors arrive as the zone keeps them.
constexpr auto factor = &dp::zone_real;

}  // namespace
}  // namespace kest::pacdp

using namespace kest;
using namespace kest::pacdp;

extern "C" void nuv_pacdp_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error) {
  EntryState& s = state();
  if (!dp::entry_start(s, block, flag, mode, error)) return;

  const int64_t b = block;
  const int64_t* options = rec::iarray(b, rec::kOptions);
  const int64_t* ids = rec::iarray(b, kIds);
  const int64_t* thermo = rec::iarray(b, kThermo);
  // The factors in the reader's order: the liquid volume-flow factor (word
  // 98) between the packing-diameter factor (94) and the crimp factors
  // (95-97).
#define KEST_PACDP_FACTORS                                                                    \
  factor(b, 81), factor(b, 82), factor(b, 83), factor(b, 84), factor(b, 85), factor(b, 86),   \
      factor(b, 87), factor(b, 88), factor(b, 89), factor(b, 90), factor(b, 91),              \
      factor(b, 92), factor(b, 93), factor(b, 94), factor(b, 98), factor(b, 95),              \
      factor(b, 96), factor(b, 97)
  int64_t& status = *error;
  status = 0;
  if (mode == 2) {
    SARQ_PACDPRES(s.id, values, residuals, word(b, kCount), ids, thermo, KEST_PACDP_FACTORS,
                  s.w1, s.w2, s.w3, s.w4, s.w5, s.w6, s.mu1, s.mu2, status, 32);
  } else if (mode == 7) {
    const int64_t twenty = 20;
    SARQ_PACDPJAC(s.id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups,
                  groups, s.zero, work, work_size, twenty, word(b, kCount), ids, thermo,
                  KEST_PACDP_FACTORS, options, s.w1, s.w2, s.w3, s.w4, s.w5, s.w6, s.mu1, s.mu2,
                  status, 32);
  } else {
    // The packed-depth unit code by address; the title and option text with
    // the lengths 1 and 1 (the host reads them at their record widths).
    SARQ_PACDPRPT(s.id, rec::carray(b, rec::kTitle), values, word(b, kCount),
                  word(b, kUnitCodeWords), rec::carray(b, kOptionText), s.report, status, 32, 1,
                  1);
  }
#undef KEST_PACDP_FACTORS
  dp::entry_finish(mode, status);
}

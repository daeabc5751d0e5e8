// The column evaluation entry: gathers the column data list from the model
// zone and dispatches pre-solve, residual and Jacobian requests to the
// host's column routines.
#include <cstdint>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/column/col.h"
#include "models/column/dp_common.h"
#include "models/common/common.h"
#include "models/common/output.h"

namespace kest::col {
namespace {

using rec::word;

// Storage kept from call to call, shared by every column block.
struct EntryState {
  // Kept as -1 or 0 and passed by address into the column data list, so they must live beyond this
  // call.
  int64_t column_switch = 0, presolve_a = 0, presolve_b = 0, norm_h = 0;  // logical words
  // Sized to the 32 and 48 character lengths passed to NUV_EXTRACT_NAMES.
  char id[32] = {};
  char dir[48] = {};
  int64_t std_unit = 0, err_unit = 0;
  int64_t flag_area[2] = {};
  // These work areas go into the data list by address and are shared by every block and call, so
  // their contents carry over from one call to the next, and from one block to another.
  double work_a[20] = {}, work_b[20] = {};
  double work_c[600] = {}, work_d[600] = {}, work_e[600] = {}, work_f[600] = {};
};
// A function-local static, built on first use and reused by every later call.
EntryState& state() {
  static EntryState s;
  return s;
}

// Maps a stored word to the host's logical form: 1 (or any nonzero value) gives -1, and 0 gives 0.
int64_t logical(int64_t w) { return w != 0 ? -1 : 0; }

}  // namespace
}  // namespace kest::col

using namespace kest;
using namespace kest::col;

// The dispatch by mode with every item given: the entry's own storage, the
// request and the 53-item column data list.
extern "C" void nuv_col_mdl_core(const char* id, const double* x, double* f, double* bj,
                                 const int64_t& nvar, const int64_t& neqn, const int64_t* row_ptr,
                                 const int64_t* nz_var, const int64_t& ngroups,
                                 const int64_t* groups, int64_t* flag_area, double* work,
                                 const int64_t& work_size, const int64_t& switch_a,
                                 const int64_t& switch_b, const int64_t& std_unit,
                                 const int64_t& err_unit, int64_t& mode, int64_t& error,
                                 SARQ_COL_DATA_PARAMS) {
// Expands to the 53 data items c1 to c53 in order; it is undefined again at the end of the
// function.
#define KEST_COL_DATA                                                                           \
  c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17, c18, c19, c20,    \
      c21, c22, c23, c24, c25, c26, c27, c28, c29, c30, c31, c32, c33, c34, c35, c36, c37, c38, \
      c39, c40, c41, c42, c43, c44, c45, c46, c47, c48, c49, c50, c51, c52, c53
  const int64_t twenty = 20;
  // Only modes 10, 2 and 7 do anything; any other mode leaves f, bj, error and mode untouched.
  if (mode == 10) {
    // A pre-solve failure reaches the host through the flag alone.
    SARQ_COLFUG(id, x, f, KEST_COL_DATA, switch_a, switch_b, std_unit, err_unit, error, 32);
  } else if (mode == 2) {
    // Cleared before the host call, so entry_finish sees only this call's failure; on failure it
    // sets error to 1 and mode to -1.
    error = 0;
    SARQ_COLRES(id, x, f, KEST_COL_DATA, std_unit, err_unit, error, 32);
    dp::entry_finish(mode, error);
  } else if (mode == 7) {
    error = 0;
    SARQ_COLJACA(id, nvar, neqn, x, f, bj, row_ptr, nz_var, ngroups, groups, flag_area, work,
                 work_size, twenty, KEST_COL_DATA, std_unit, err_unit, error, 32);
    dp::entry_finish(mode, error);
  }
#undef KEST_COL_DATA
}

// Every call refreshes the shared state from this block's zone before dispatching, because a
// previous call may have filled it from a different block.
extern "C" void nuv_col_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                            double* values, double* residuals, double* jacobian, int64_t* row_ptr,
                            int64_t* nz_var, int64_t& ngroups, int64_t* groups, double* work,
                            int64_t& work_size, int64_t* flag, int64_t& mode, int64_t* error) {
  EntryState& s = state();
  const int64_t b = word(block, kOwn);
  s.column_switch = logical(word(b, kSwitch));
  s.presolve_a = logical(word(b, kPresolveA));
  s.presolve_b = logical(word(b, kPresolveB));
  s.norm_h = logical(word(b, kNormH));
  NUV_EXTRACT_NAMES(block, s.id, s.dir, *error, 32, 48);
  s.std_unit = out::unit_of("STD");
  s.err_unit = out::unit_of("ERR");
  *flag = rec::iarray(b, rec::kOptions)[4];
  s.flag_area[0] = 0;

  // ip passes the address of a record word, arr the start of a zone array, and real the single
  // value of a one-element real array.
  const auto ip = [&](int k) { return static_cast<const void*>(&word(b, k)); };
  const auto arr = [&](int k) { return static_cast<const void*>(rec::iarray(b, k)); };
  const auto real = [&](int k) { return static_cast<const void*>(&dp::zone_real(b, k)); };
  // The argument order after error must match the 53 column data items exactly.
  nuv_col_mdl_core(
      s.id, values, residuals, jacobian, nvars, neqns, row_ptr, nz_var, ngroups, groups,
      s.flag_area, work, work_size, s.presolve_a, s.presolve_b, s.std_unit, s.err_unit, mode,
      *error, ip(kStages), ip(kNc), arr(kCompIds), arr(kThermo), ip(kPhase), ip(kWater),
      &s.column_switch, ip(kSettingD), ip(kSettingE), arr(kFeedHeads), arr(kFeeds),
      ip(kSettingA), arr(kVapHeader), arr(kVapDraws), ip(kVapTotal), arr(kLiqHeader),
      arr(kLiqDraws), ip(kLiqTotal), arr(kFirstWater), arr(kWaterDraws), ip(kWaterCount),
      arr(kPressures), ip(kPressureCount), arr(kHeaters), ip(kHeaterCount), arr(kCoolers),
      ip(kCoolerCount), arr(kFirstPa), arr(kPumparounds), ip(kPaCount), arr(kMurphree),
      ip(kMurphreeCount), arr(kVapThermal), ip(kVapThermalCount), arr(kLiqThermal),
      ip(kLiqThermalCount), ip(kSettingC), arr(kStageWork1), arr(kStageWork2), real(kRealA),
      real(kRealB), real(kRealC), real(kRealD), ip(kVolFlag), s.work_a, s.work_b, s.work_c,
      s.work_d, s.work_e, s.work_f, ip(kFeedDp), arr(rec::kOptions), &s.norm_h);
}

// The recorder behind the host's per-type evaluation routines, and the
// mixer's evaluation routines on it.
#include <cstdio>
#include <string>
#include <vector>

#include "eval_recorder.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"

namespace kesthost {
namespace {
// The shared log of recorded calls, kept in the order they were made. Every routine in this file
// appends to it, and eval_calls hands out a copy of it.
std::vector<EvalCall>& calls() {
  static std::vector<EvalCall> c;
  return c;
}
// A one-shot failure switch. eval_fail_next sets it, and the next record call that sees it clears
// it; note reads and changes nothing here.
bool g_fail = false;
}  // namespace

KESTHOST_API std::vector<EvalCall> eval_calls() { return calls(); }
KESTHOST_API void eval_calls_clear() { calls().clear(); }
KESTHOST_API void eval_fail_next(bool fail) { g_fail = fail; }

namespace eval {
// Records a call; false (status 1 given) when it was told to fail.
bool record(EvalCall call, int64_t& status) {
  // The call is logged before the failure check, so a failed call still shows in the log; no
  // written count follows it.
  calls().push_back(std::move(call));
  if (g_fail) {
    // The switch is cleared before returning, so one eval_fail_next(true) fails exactly one
    // recorded call.
    g_fail = false;
    status = 1;
    return false;
  }
  status = 0;
  return true;
}
void note(EvalCall call) { calls().push_back(std::move(call)); }
// Sets the count on the newest log entry, so it must follow the record or note of the call it
// describes, and the log must not be empty.
void written(int64_t n) { calls().back().written = n; }
}  // namespace eval

// Exported forms of the three recorder functions for callers outside this file; each forwards its
// arguments unchanged.
KESTHOST_API bool eval_record(EvalCall call, int64_t& status) {
  return eval::record(std::move(call), status);
}
KESTHOST_API void eval_note(EvalCall call) { eval::note(std::move(call)); }
KESTHOST_API void eval_written(int64_t n) { eval::written(n); }
}  // namespace kesthost

namespace {

using kesthost::EvalCall;

// The block's counts from the mixer sizing over the arguments received.
void sizes(const int64_t* options, const int64_t* thermo, int64_t phase, int64_t free_water,
           int64_t chem_flag, int64_t chem_rec, int64_t nsub, int64_t subset, int64_t inlets,
           int64_t max_stream, const int64_t* counts, const int64_t* ids, int64_t limit,
           int64_t volume_unit, int64_t strm_class, int64_t flash_option, int64_t& nvar,
           int64_t& neqn) {
  // SARQ_MIXERNMZ also reports the non-zero count, but it is dropped here; callers of sizes read
  // only the variable and equation counts.
  int64_t nnz = 0;
  SARQ_MIXERNMZ(options, thermo, phase, free_water, chem_flag, chem_rec, nsub, subset, inlets,
                max_stream, counts, ids, limit, volume_unit, strm_class, flash_option, nvar, neqn,
                nnz);
}

}  // namespace

// Records its arguments. Unless told to fail, it then sizes the block with the mixer sizing and
// fills the first neqn residuals. With status 1 the residual array is left untouched.
KESTHOST_C void SARQ_MIXERRES(
    const char* id, const double* values, double* residuals, const int64_t& nsub,
    const int64_t& subset, const int64_t& inlets, const int64_t& max_stream,
    const int64_t* counts, const int64_t* ids, const int64_t& limit, const int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& flash_option, const int64_t& l73,
    const int64_t& l74, const int64_t& sign, const int64_t& volume_unit, const double&,
    const double&, const double&, const int64_t* options, const int64_t& strm_class,
    double* w1, double*, double*, double*, double*, double*, double*, double* w8,
    double* chem_work, const int64_t& mu1, const int64_t& mu2, int64_t& status, int64_t) {
  // The integer scalars go into the record in argument order, then the buffer addresses; the
  // unnamed arguments are not recorded.
  EvalCall c{"SARQ_MIXERRES",
             {nsub, subset, inlets, max_stream, limit, phase, free_water, chem_flag, chem_rec,
              flash_option, l73, l74, sign, volume_unit, strm_class, mu1, mu2},
             {id, values, residuals, counts, ids, thermo, options, w1, w8, chem_work}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  int64_t nvar = 0, neqn = 0;
  sizes(options, thermo, phase, free_water, chem_flag, chem_rec, nsub, subset, inlets,
        max_stream, counts, ids, limit, volume_unit, strm_class, flash_option, nvar, neqn);
  // Residual i gets 0.5 * (i + 1): for neqn 3 the values are 0.5, 1.0 and 1.5. When neqn is 0,
  // nothing is written.
  for (int64_t i = 0; i < neqn; ++i) residuals[i] = 0.5 * static_cast<double>(i + 1);
  kesthost::eval::written(neqn);
}

// Records its arguments. Unless told to fail, it writes one Jacobian value per non-zero spanned by
// the first and last row pointers.
KESTHOST_C void SARQ_MIXERJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& zero_word, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t& nsub, const int64_t& subset,
    const int64_t& inlets, const int64_t& max_stream, const int64_t*, const int64_t*,
    const int64_t& limit, const int64_t*, const int64_t& phase, const int64_t& free_water,
    const int64_t& chem_flag, const int64_t& chem_rec, const int64_t& flash_option,
    const int64_t& l73, const int64_t& l74, const int64_t& sign, const int64_t& volume_unit,
    const double&, const double&, const double&, const int64_t*, const int64_t& strm_class,
    double*, double*, double*, double*, double*, double*, double*, double*, double*,
    const int64_t& chem_len, const int64_t& mu1, const int64_t& mu2, int64_t& status, int64_t) {
  EvalCall c{"SARQ_MIXERJAC",
             {nvar, neqn, ngroups, zero_word, work_size, twenty, nsub, subset, inlets,
              max_stream, limit, phase, free_water, chem_flag, chem_rec, flash_option, l73, l74,
              sign, volume_unit, strm_class, chem_len, mu1, mu2},
             {id, values, residuals, jacobian, row_ptr, columns, groups, work}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // One value per non-zero the row pointers span (pointers from 1).
  const int64_t n = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  // For row_ptr {1, 3, 6} and neqn 2, n is 5 and the values are 1.0, 1.25, 1.5, 1.75 and 2.0. A
  // null row_ptr or an neqn of 0 writes none.
  for (int64_t k = 0; k < n; ++k) jacobian[k] = 1.0 + 0.25 * static_cast<double>(k);
  kesthost::eval::written(n);
}

// Records its arguments. Unless told to fail, it writes one report line per block variable to
// report_unit, giving the block id, the 1-based variable number and that variable's value.
KESTHOST_C void SARQ_MIXERRPT(
    const char* id, const char* title, const int64_t* counts, const int64_t& inlets, char* names,
    const int64_t*, const int64_t* ids, const int64_t& max_stream, const int64_t& limit,
    int64_t* int_work, const int64_t& sign, const int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t& mass_unit, const int64_t& volume_unit,
    const int64_t* options, const double* values, const char*, const char*, double*,
    const int64_t& mu1, const int64_t& mu2, const int64_t& report_unit, int64_t& status,
    int64_t id_len, int64_t, int64_t, int64_t, int64_t) {
  EvalCall c{"SARQ_MIXERRPT",
             {inlets, max_stream, limit, sign, phase, free_water, mass_unit, volume_unit, mu1,
              mu2, report_unit},
             {id, title, counts, names, ids, int_work, thermo, options, values}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // The report sizes the block the way the residuals do: one substream, a
  // material mixer, no chemistry.
  int64_t nvar = 0, neqn = 0;
  const int64_t one = 1, zero = 0;
  // Here nsub is 1, and chem_flag, chem_rec, subset, strm_class and flash_option are 0. Only nvar
  // is used below; neqn is ignored.
  sizes(options, thermo, phase, free_water, zero, zero, one, zero, inlets, max_stream, counts,
        ids, limit, volume_unit, zero, zero, nvar, neqn);
  // The id comes with its length and need not end in a NUL. Trailing blanks are trimmed below: for
  // an all-blank id, find_last_not_of gives npos, npos + 1 is 0, and the name printed is empty.
  const std::string block(id, static_cast<std::size_t>(id_len));
  for (int64_t k = 1; k <= nvar; ++k) {
    char line[96];
    const int len = std::snprintf(line, sizeof line, " %s variable %4lld = %14.6g",
                                  block.substr(0, block.find_last_not_of(' ') + 1).c_str(),
                                  static_cast<long long>(k), values[k - 1]);
    // Each line goes to report_unit with the length snprintf returned.
    SARQ_WRITELN(report_unit, line, len);
  }
  // The count recorded is the number of report lines, one per variable.
  kesthost::eval::written(nvar);
}

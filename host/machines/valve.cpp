// The control valve's host routines: the sizing of its structure, written
// from the valve's equation list (independently of the library's builder, so
// that the builder's self-check is a real cross-check), the evaluation
// routines on the evaluation recorder and the critical-pressure property.
#include <cstdio>
#include <string>

#include "components.h"
#include "eval_recorder.h"
#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace {

// Turns a condition into a 0 or 1 factor, so each count below is a sum of fixed terms times which
// groups are present.
int64_t b2i(bool b) { return b ? 1 : 0; }

// Sizes the valve's structure from its equation list as three sums: a fixed base, a per-component
// term, and optional groups. The flash section is counted when ph is 0 or -2, the vapour group
// when ph >= 1, and the liquid group when ph < 1 and recovery_points > 0.
kesthost::Counts valve_counts(const int64_t* options, int64_t ph, int64_t free_water, int64_t n,
                              int64_t valve_type, int64_t recovery_points) {
  // A negative component count is clamped to 0, so no count drops below its fixed base.
  n = n > 0 ? n : 0;
  // Adds one flash position, with no matching equation, only when options is non-null and option
  // word 7 (index 6) equals 1.
  const int64_t m = b2i(options != nullptr && options[6] == 1);
  const int64_t w = b2i(free_water > 0);
  // Example: n = 3 with no free water and m = 0 gives f = e = 25; free water adds 9 to both,
  // giving 34.
  const int64_t f = 4 * n + 13 + m + 9 * w;  // a flash section's positions
  const int64_t e = 4 * n + 13 + 9 * w;      // and its equations
  const int64_t fl = b2i(ph == 0 || ph == -2);
  const int64_t vt = b2i(valve_type > 0);
  const int64_t lr = b2i(recovery_points > 0);
  const int64_t vap = b2i(ph >= 1);
  // With ph = 0 and a recovery table, fl and liq are both 1, so two flash sections are counted.
  const int64_t liq = b2i(ph < 1) * lr;
  // Both flashes have an enthalpy and a molar-volume row of the caller's.
  const int64_t zo = kesthost::flashas_counts(n, w != 0, m != 0, true, true).nonzeros;
  const int64_t zv = zo;  // the vapour-pressure flash: phase 0, same pattern
  // These non-zeros depend only on the phase branch: 6, plus 1 with a recovery table, below phase
  // 1, and 10 otherwise.
  const int64_t c = ph < 1 ? 6 + lr : 10;
  kesthost::Counts k;
  // Example: n = 3, ph = 1, no free water, vt = 0 gives fl = 0, vap = 1, liq = 0. That is 6+22+6 =
  // 34 variables, 11+3+6 = 20 equations and 25+9+12+10+23 = 79 non-zeros.
  k.variables = 2 * n + 22 + vt + fl * f + 6 * vap + liq * (8 + f);
  k.equations = 11 + n + fl * e + 6 * vap + liq * (7 + e);
  k.nonzeros = 25 + 3 * n + vt + (1 - fl) * 2 * (3 + n) + c + vap * (20 + n) + liq * (18 + n) +
               fl * zo + liq * zv;
  return k;
}

}  // namespace

using kesthost::EvalCall;

// Writes the counts through the three reference outputs; the unnamed parameters are not read.
KESTHOST_C void SARQ_VALVENMZ(const int64_t* options, const int64_t*, const int64_t& phase,
                              const int64_t& free_water, const int64_t& ncomp, const int64_t*,
                              const int64_t& valve_type, const int64_t* recovery_desc,
                              const int64_t& recovery_points, int64_t& nvar, int64_t& neqn,
                              int64_t& nnz) {
  // The liquid group needs a fitted recovery table: the descriptor's count.
  const int64_t fitted = recovery_desc != nullptr ? recovery_desc[2] : recovery_points;
  // Unlike the evaluation routines below, the recovery count comes from recovery_desc[2] whenever
  // a descriptor is given.
  const kesthost::Counts c = valve_counts(options, phase, free_water, ncomp, valve_type, fitted);
  nvar = c.variables;
  neqn = c.equations;
  nnz = c.nonzeros;
}

// The parameter tail shared by the residual and Jacobian routines; id_len, last, is the length of
// the id text.
#define KEST_VALVE_TAIL_PARAMS                                                                \
  const int64_t &ncomp, const int64_t *comp_ids, const int64_t *thermo, const int64_t &phase,   \
      const int64_t &free_water, const double &f1, const double &f2, const double &f3,         \
      const double &f4, const double &f5, const double &f6, const int64_t &balance,            \
      const double &size, const double &expander, const double &reducer,                       \
      const int64_t &thermo_check, const int64_t &extended_flash, const int64_t &valve_type,   \
      const int64_t &action, const double *cv_values, const double *cv_positions,              \
      const double *cv_fit, const double *xt_values, const double *xt_positions,               \
      const double *xt_fit, const int64_t &xt_points, const double *km_values,                 \
      const double *km_positions, const double *km_fit, const int64_t &km_points,              \
      int64_t &work1, int64_t &work2, const int64_t *options, double *a3, double *a5,          \
      double *a6, double *a2, double *a1, double *a4, const int64_t &mu1, const int64_t &mu2,  \
      int64_t &status, int64_t id_len

// Integer arguments recorded by value; the names must match the tail parameters above.
#define KEST_VALVE_TAIL_INTS                                                                  \
  ncomp, phase, free_water, balance, thermo_check, extended_flash, valve_type, action,         \
      xt_points, km_points, work1, work2, mu1, mu2, id_len

// Pointer arguments recorded; scalar doubles are passed by address so the recorder keeps one
// pointer list.
#define KEST_VALVE_TAIL_PTRS                                                                  \
  comp_ids, thermo, &f1, &f2, &f3, &f4, &f5, &f6, &size, &expander, &reducer, cv_values,       \
      cv_positions, cv_fit, xt_values, xt_positions, xt_fit, km_values, km_positions, km_fit,  \
      options, a3, a5, a6, a2, a1, a4

KESTHOST_C void SARQ_VALVERES(const char* id, const double* values, double* residuals,
                              KEST_VALVE_TAIL_PARAMS) {
  // Each routine first hands its arguments to the recorder; when record returns false, nothing is
  // written and status is left as record set it.
  EvalCall c{"SARQ_VALVERES", {KEST_VALVE_TAIL_INTS}, {id, values, residuals, KEST_VALVE_TAIL_PTRS}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // The row count is sized with km_points as the recovery count, not the descriptor SARQ_VALVENMZ
  // reads.
  const int64_t n =
      valve_counts(options, phase, free_water, ncomp, valve_type, km_points).equations;
  // Row i gets 0.5*(i+1), so the first rows read 0.5, 1.0, 1.5; written() then reports how many
  // were filled.
  for (int64_t i = 0; i < n; ++i) residuals[i] = 0.5 * static_cast<double>(i + 1);
  kesthost::eval::written(n);
}

KESTHOST_C void SARQ_VALVEJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                              const double* values, const double* residuals, double* jacobian,
                              const int64_t* row_ptr, const int64_t* columns,
                              const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag,
                              double* work, const int64_t& work_size, const int64_t& twenty,
                              KEST_VALVE_TAIL_PARAMS) {
  EvalCall c{"SARQ_VALVEJAC",
             {nvar, neqn, ngroups, jac_flag, work_size, twenty, KEST_VALVE_TAIL_INTS},
             {id, values, residuals, jacobian, row_ptr, columns, groups, work,
              KEST_VALVE_TAIL_PTRS}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // One value per non-zero the row pointers span (pointers from 1).
  const int64_t n = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  // Entries read 1.0, 1.25, 1.5 and so on, one per stored non-zero.
  for (int64_t k = 0; k < n; ++k) jacobian[k] = 1.0 + 0.25 * static_cast<double>(k);
  kesthost::eval::written(n);
}

KESTHOST_C void SARQ_VALVERPT(
    const char* id, const char* title, const double* values, const int64_t& ncomp,
    const int64_t* comp_ids, const int64_t* thermo, const char* general_text, char* names,
    const char* thermo_text, const int64_t& phase, const int64_t& free_water,
    const int64_t& balance, const int64_t& mass_unit, const int64_t& volume_unit,
    const int64_t& valve_type, const int64_t& action, const int64_t& km_points,
    const double& size, const double& expander, const double& reducer, const int64_t& size_unit,
    const int64_t& expander_unit, const int64_t& reducer_unit, const int64_t* options,
    double* a1, const int64_t& mu1, const int64_t& report_unit, const int64_t& mu2,
    int64_t& status, int64_t id_len, int64_t title_len, int64_t general_len, int64_t names_len,
    int64_t thermo_text_len) {
  EvalCall c{"SARQ_VALVERPT",
             {ncomp, phase, free_water, balance, mass_unit, volume_unit, valve_type, action,
              km_points, size_unit, expander_unit, reducer_unit, mu1, report_unit, mu2, id_len,
              title_len, general_len, names_len, thermo_text_len},
             {id, title, values, comp_ids, thermo, general_text, names, thermo_text, &size,
              &expander, &reducer, options, a1}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // One report line per variable; the count uses km_points as the recovery count, as the residuals
  // do.
  const int64_t nvar =
      valve_counts(options, phase, free_water, ncomp, valve_type, km_points).variables;
  // The block name is built from the id and its given length.
  const std::string block = kest::text::str(id, id_len);
  for (int64_t k = 1; k <= nvar; ++k) {
    char line[96];
    const int len = std::snprintf(line, sizeof line, " %s variable %4lld = %14.6g",
                                  block.c_str(), static_cast<long long>(k), values[k - 1]);
    SARQ_WRITELN(report_unit, line, len);
  }
  kesthost::eval::written(nvar);
}

// Handles only kind 2. It takes the mole-fraction-weighted sum of each component's pc in kPa and
// converts it to the requested unit. Any other kind, or a failed conversion, adds one to errors
// and returns 0.
KESTHOST_C double SARQ_STRMPROP(const int64_t& kind, const int64_t& unit, const int64_t& ncomp,
                                const int64_t* comp_ids, const double* x, int64_t& errors) {
  if (kind != 2) {
    ++errors;
    return 0.0;
  }
  double pc_kpa = 0.0;
  for (int64_t i = 0; i < ncomp; ++i)
    if (const auto* c = kesthost::comp::by_id(comp_ids[i])) pc_kpa += x[i] * c->pc;
  int64_t kpa = 0, status = 0;
  // Looks up the unit index of the three-character "KPA"; a nonzero status from this lookup or
  // from the conversion counts as one error.
  SARQ_EUCINDEX("KPA", kpa, status, 3);
  double result = 0.0;
  SARQ_EUCX(kpa, unit, pc_kpa, result, status);
  if (status != 0) {
    ++errors;
    return 0.0;
  }
  return result;
}

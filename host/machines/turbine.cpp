// The turbine's sizing routine and evaluation routines. The sizing is
// written from the turbine's equation list, apart from the family's builder,
// so that the builder's count check is a real cross-check. The equations are
// the platform's; the evaluation stand-ins record each call and write results
// of the right extent.
#include <cstdio>
#include <string>

#include "eval_recorder.h"
#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace {

// Variable, equation and non-zero totals that sizing, residuals and the report all derive from the
// same formula.
struct TurbineSize {
  int64_t vars = 0, eqns = 0, nz = 0;
};

// A flag counts only when it equals exactly 1. Flag words 1, 3, 4 and 5 are read at indices 0, 2,
// 3 and 4, and a null flags array turns all of them off.
TurbineSize turbine_size(const int64_t* options, int64_t phase, const int64_t* flags, int64_t n) {
  const auto on = [&](int k) -> int64_t { return flags != nullptr && flags[k] == 1 ? 1 : 0; };
  const int64_t f3 = on(2), f4 = on(3), f5 = on(4), g = on(0);
  const int64_t p = f3 + f4 + f5;
  // m is set when option word 7 equals 1. tp is set for phase 0 or -2 and brings in the extra
  // variables, equations and flash non-zeros.
  const int64_t m = options != nullptr && options[6] == 1 ? 1 : 0;
  const int64_t tp = (phase == 0 || phase == -2) ? 1 : 0;
  // z is the non-zero count of one flash over n components. The tp term adds it three times.
  const int64_t z = kesthost::flashas_counts(n, false, m == 1, true, true).nonzeros;
  TurbineSize s;
  // Example with n = 2, no flags, m = 0 and tp = 0: 51 variables, 32 equations and 118 non-zeros.
  // With tp = 1 instead, there are 115 variables, 96 equations and 96 + 3z non-zeros.
  s.vars = 41 + p + 5 * n + g * (6 + n) + tp * (12 * n + 40 + 3 * m);
  s.eqns = 26 + f4 + f5 + 3 * n + g * (5 + n) + tp * (12 * n + 40);
  s.nz = 78 + 20 * n + f3 + 3 * f4 + 3 * f5 + g * (11 + 3 * n) - tp * (14 + 4 * n) + 3 * tp * z;
  return s;
}

}  // namespace

using kesthost::EvalCall;

// Unlike the pump's sizing, this one assigns nvar, neqn and nnz instead of adding to them. A
// negative n is sized as 0.
KESTHOST_C void SARQ_TURBNMZ(const int64_t* options, const int64_t*, const int64_t& phase,
                             const int64_t&, const int64_t* flags, const int64_t& n,
                             const int64_t*, int64_t& nvar, int64_t& neqn, int64_t& nnz) {
  // The unnamed arguments play no part in the sizing, so only options, phase, flags and n change
  // the result.
  const TurbineSize s = turbine_size(options, phase, flags, n < 0 ? 0 : n);
  nvar = s.vars;
  neqn = s.eqns;
  nnz = s.nz;
}

KESTHOST_C void SARQ_TURBRES(const char* id, const double* values, double* residuals,
                             const int64_t& n, const int64_t* ids, const int64_t* flags,
                             const double* coefficients, const double* enthalpy_factor,
                             const double* molar_factor, const double* speed_factor,
                             const int64_t* thermo, const int64_t& phase,
                             const int64_t& free_water, const int64_t& thermo_check,
                             const int64_t& extended_flash, const int64_t* options, double* w1,
                             double* w2, double* w3, double* w4, double* w5, double* w6,
                             const int64_t& mu1, const int64_t& mu2, int64_t& status,
                             int64_t id_len) {
  // The recorded lists follow the parameter order: scalars first, then the addresses of the text,
  // arrays and work areas.
  EvalCall c{"SARQ_TURBRES",
             {n, phase, free_water, thermo_check, extended_flash, mu1, mu2, id_len},
             {id, values, residuals, ids, flags, coefficients, enthalpy_factor, molar_factor,
              speed_factor, thermo, options, w1, w2, w3, w4, w5, w6}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // The sizing is recomputed with the same clamping of n as SARQ_TURBNMZ, so the number of rows
  // written equals the neqn that SARQ_TURBNMZ reports for the same arguments.
  const int64_t rows = turbine_size(options, phase, flags, n < 0 ? 0 : n).eqns;
  // Row i gets 0.5*(i+1). With 32 equations the last row holds 16.0.
  for (int64_t i = 0; i < rows; ++i) residuals[i] = 0.5 * static_cast<double>(i + 1);
  kesthost::eval::written(rows);
}

KESTHOST_C void SARQ_TURBJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                             const double* values, const double* residuals, double* jacobian,
                             const int64_t* row_ptr, const int64_t* columns,
                             const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag,
                             double* work, const int64_t& work_size, const int64_t& model,
                             const int64_t& n, const int64_t* ids, const int64_t* flags,
                             const double* coefficients, const double* enthalpy_factor,
                             const double* molar_factor, const double* speed_factor,
                             const int64_t* thermo, const int64_t& phase,
                             const int64_t& free_water, const int64_t& thermo_check,
                             const int64_t& extended_flash, const int64_t* options, double* w1,
                             double* w2, double* w3, double* w4, double* w5, double* w6,
                             const int64_t& mu1, const int64_t& mu2, int64_t& status,
                             int64_t id_len) {
  EvalCall c{"SARQ_TURBJAC",
             {nvar, neqn, ngroups, jac_flag, work_size, model, n, phase, free_water,
              thermo_check, extended_flash, mu1, mu2, id_len},
             {id, values, residuals, jacobian, row_ptr, columns, groups, work, ids, flags,
              coefficients, enthalpy_factor, molar_factor, speed_factor, thermo, options, w1, w2,
              w3, w4, w5, w6}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // A null row_ptr or a neqn of 0 gives a count of 0 and writes nothing. Otherwise one value is
  // written per non-zero the row pointers span.
  const int64_t count = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  for (int64_t k = 0; k < count; ++k) jacobian[k] = 1.0 + 0.25 * static_cast<double>(k);
  kesthost::eval::written(count);
}

KESTHOST_C void SARQ_TURBRPT(const char* id, const char* title, const double* values,
                             const char* general_text, const int64_t* flags, const int64_t& n,
                             const int64_t* ids, const double* coefficients,
                             const int64_t& power_unit, const int64_t& mass_unit,
                             const int64_t& speed_unit, const int64_t& phase,
                             const int64_t& free_water, const int64_t* options,
                             const int64_t& report_unit, int64_t& status, int64_t id_len,
                             int64_t title_len, int64_t general_len) {
  EvalCall c{"SARQ_TURBRPT",
             {n, power_unit, mass_unit, speed_unit, phase, free_water, report_unit, id_len,
              title_len, general_len},
             {id, title, values, general_text, flags, ids, coefficients, options}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  const std::string block = kest::text::str(id, id_len);
  // One report line is printed per variable of the sizing, so values must hold that many entries.
  // For n = 2 with nothing else set, that is 51 lines.
  const int64_t vars = turbine_size(options, phase, flags, n < 0 ? 0 : n).vars;
  for (int64_t k = 1; k <= vars; ++k) {
    char line[96];
    const int len = std::snprintf(line, sizeof line, " %s variable %4lld = %14.6g",
                                  block.c_str(), static_cast<long long>(k), values[k - 1]);
    SARQ_WRITELN(report_unit, line, len);
  }
  // The count reported equals the number of lines printed.
  kesthost::eval::written(vars);
}

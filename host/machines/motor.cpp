// The motor's evaluation routines on the evaluation recorder. The equations
// are the platform's; these stand-ins record each call and write results of
// the right extent so callers can be checked.
#include <cstdio>
#include <string>

#include "eval_recorder.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace {
// Number of lines the report prints, one for each of values[0] through values[9], so any caller of
// SARQ_MOTORRPT must pass at least ten values.
constexpr int64_t kMotorVars = 10;
// Number of residual rows SARQ_MOTORRES writes, so the residuals array must hold at least four
// entries.
constexpr int64_t kMotorEqns = 4;
}  // namespace

using kesthost::EvalCall;

KESTHOST_C void SARQ_MOTORRES(const char* id, const double* values, double* residuals,
                              const double& speed_factor, const double& electrical_factor,
                              const double& power_factor, const double& torque_factor,
                              const int64_t* options, const int64_t& mu1, const int64_t& mu2,
                              int64_t& status, int64_t id_len) {
  // Scalar arguments go in the first list and the addresses of the text, arrays and reference
  // arguments in the second, each in parameter order, so a check can match every argument by its
  // position.
  EvalCall c{"SARQ_MOTORRES",
             {mu1, mu2, id_len},
             {id, values, residuals, &speed_factor, &electrical_factor, &power_factor,
              &torque_factor, options}};
  // When record returns false it has already set status, and the routine returns before anything
  // is written, which leaves residuals untouched.
  if (!kesthost::eval::record(std::move(c), status)) return;
  // Row i gets 0.5*(i+1), so the four rows hold 0.5, 1.0, 1.5 and 2.0; no two rows share a value,
  // which lets a check see which row landed where.
  for (int64_t i = 0; i < kMotorEqns; ++i) residuals[i] = 0.5 * static_cast<double>(i + 1);
  // The count handed to the recorder equals the number of rows just written.
  kesthost::eval::written(kMotorEqns);
}

KESTHOST_C void SARQ_MOTORJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                              const double* values, const double* residuals, double* jacobian,
                              const int64_t* row_ptr, const int64_t* columns,
                              const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag,
                              double* work, const int64_t& work_size, const double& speed_factor,
                              const double& electrical_factor, const double& power_factor,
                              const double& torque_factor, const int64_t* options,
                              const int64_t& mu1, const int64_t& mu2, int64_t& status,
                              int64_t id_len) {
  // Jacobian structure arrays (row_ptr, columns, groups) and the work area are recorded by address
  // along with the values, in parameter order.
  EvalCall c{"SARQ_MOTORJAC",
             {nvar, neqn, ngroups, jac_flag, work_size, mu1, mu2, id_len},
             {id, values, residuals, jacobian, row_ptr, columns, groups, work, &speed_factor,
              &electrical_factor, &power_factor, &torque_factor, options}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // One value per non-zero the row pointers span (pointers from 1).
  const int64_t n = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  // With row_ptr {1, 3, 6} and neqn 2, n is 6 - 1 = 5 and jacobian[0..4] become 1.0, 1.25, 1.5,
  // 1.75, 2.0; a null row_ptr or a neqn of 0 writes nothing.
  for (int64_t k = 0; k < n; ++k) jacobian[k] = 1.0 + 0.25 * static_cast<double>(k);
  kesthost::eval::written(n);
}

KESTHOST_C void SARQ_MOTORRPT(const char* id, const char* title, const double* values,
                              const char* general_text, const int64_t& motor_power_unit,
                              const int64_t& output_power_unit, const int64_t& motor_speed_unit,
                              const int64_t& output_speed_unit, int64_t& report_work,
                              const int64_t& mu1, const int64_t& report_unit, const int64_t& mu2,
                              int64_t& status, int64_t id_len, int64_t title_len,
                              int64_t general_len) {
  EvalCall c{"SARQ_MOTORRPT",
             {motor_power_unit, output_power_unit, motor_speed_unit, output_speed_unit,
              report_work, mu1, report_unit, mu2, id_len, title_len, general_len},
             {id, title, values, general_text}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // The block name is built from id together with its passed length, because id arrives as
  // fixed-length text whose length is a separate argument.
  const std::string block = kest::text::str(id, id_len);
  for (int64_t k = 1; k <= kMotorVars; ++k) {
    char line[96];
    // %14.6g right-aligns each value in 14 columns with six significant digits, and k is printed
    // 1-based in a four-wide field.
    const int len = std::snprintf(line, sizeof line, " %s variable %4lld = %14.6g",
                                  block.c_str(), static_cast<long long>(k), values[k - 1]);
    SARQ_WRITELN(report_unit, line, len);
  }
  // The count reported is the number of lines printed, one per variable.
  kesthost::eval::written(kMotorVars);
}

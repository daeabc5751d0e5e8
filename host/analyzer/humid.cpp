// Relative-humidity evaluation of the reference host, on the evaluation
// recorder. The block's sizes come from its equation list
// (kesthost::humid_counts), not from the library's builder.
#include <cstdio>
#include <string>

#include "eval_recorder.h"
#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"

using kesthost::EvalCall;

KESTHOST_C void SARQ_HUMIDRES(const char* id, const double* values, double* residuals,
                              const int64_t& n, const int64_t* ids, const int64_t* thermo,
                              const int64_t& water, const double&, const int64_t* options,
                              double* w1, double* w2, double* w3, double* w4, double* w5,
                              double* w6, const int64_t& mu1, const int64_t& mu2, int64_t& error,
                              int64_t) {
  EvalCall c{"SARQ_HUMIDRES",
             {n, water, mu1, mu2},
             {id, values, residuals, ids, thermo, options, w1, w2, w3, w4, w5, w6}};
  // The moved-from EvalCall is not used after this point.
  if (!kesthost::eval::record(std::move(c), error)) return;
  const int64_t neqn = kesthost::humid_counts(n).equations;
  for (int64_t i = 0; i < neqn; ++i) residuals[i] = 0.5 * static_cast<double>(i + 1);
  // Reports how many residuals were written.
  kesthost::eval::written(neqn);
}

KESTHOST_C void SARQ_HUMIDJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& jac_word, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t& n, const int64_t* ids,
    const int64_t* thermo, const int64_t& water, const double&, const int64_t* options,
    double* w1, double* w2, double* w3, double* w4, double* w5, double* w6, const int64_t& mu1,
    const int64_t& mu2, int64_t& error, int64_t) {
  EvalCall c{"SARQ_HUMIDJAC",
             {nvar, neqn, ngroups, jac_word, work_size, twenty, n, water, mu1, mu2},
             {id, values, residuals, jacobian, row_ptr, columns, groups, work, ids, thermo,
              options, w1, w2, w3, w4, w5, w6}};
  if (!kesthost::eval::record(std::move(c), error)) return;
  // One value per non-zero the row pointers span (pointers from 1).
  const int64_t count = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  for (int64_t k = 0; k < count; ++k) jacobian[k] = 1.0 + 0.25 * static_cast<double>(k);
  kesthost::eval::written(count);
}

// Writes one report line per variable, labelled with the blank-trimmed block id and numbered from
// 1.
KESTHOST_C void SARQ_HUMIDRPT(const char* id, const char* title, const double* values,
                              const int64_t& n, const int64_t* ids, const char* general_text,
                              char* names, const int64_t& mu1, const int64_t& report_unit,
                              int64_t& error, int64_t id_len, int64_t, int64_t, int64_t) {
  EvalCall c{"SARQ_HUMIDRPT",
             {n, mu1, report_unit},
             {id, title, values, ids, general_text, names}};
  if (!kesthost::eval::record(std::move(c), error)) return;
  const int64_t nvar = kesthost::humid_counts(n).variables;
  std::string block(id, static_cast<std::size_t>(id_len));
  // For an all-blank id, npos + 1 wraps to 0 and the whole string is erased.
  block.erase(block.find_last_not_of(' ') + 1);
  for (int64_t k = 1; k <= nvar; ++k) {
    char line[96];
    const int len = std::snprintf(line, sizeof line, " %s variable %4lld = %14.6g",
                                  block.c_str(), static_cast<long long>(k), values[k - 1]);
    SARQ_WRITELN(report_unit, line, len);
  }
  kesthost::eval::written(nvar);
}

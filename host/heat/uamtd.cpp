// UA-times-MTD evaluation of the reference host, on the evaluation recorder,
// and the mean temperature difference. The block's sizes come from its
// variable and equation lists:
//   LMTD layout: four stream temperatures, two approaches, LMTD, U, (FT, FTU
//     with option word 30), Area, Duty; equations left and right approach,
//     LMTD, (Effectiveness), Duty; with the bundle its counts on top
//     (SARQ_AMAXNMZ);
//   RADIANT layout: 25 variables (26 with option word 30's Tube wall DT
//     offset) and 12 equations.
#include <cmath>
#include <cstdio>
#include <string>

#include "eval_recorder.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"

using kesthost::EvalCall;

namespace {

struct Size {
  int64_t variables = 0, equations = 0;
};

Size block_size(int64_t ht_method, int64_t bundle_flag, int64_t area_mode, int64_t nlevels,
                const int64_t* options) {
  const bool extra = options != nullptr && options[30 - 1] == 1;
  if (ht_method == 2) return {extra ? 26 : 25, 12};
  Size s{extra ? 12 : 10, extra ? 5 : 4};
  if (bundle_flag == 1) {
    int64_t nz = 0;
    SARQ_AMAXNMZ(nlevels, s.variables, s.equations, nz, area_mode);
  }
  return s;
}

}  // namespace

KESTHOST_C void SARQ_LMTD(const int64_t& method, const double& dt1, const double& dt2,
                          double& lmtd) {
  // A crossed or touching approach has no mean difference: 0, which the
  // block's duty equation then shows as an infeasible exchanger.
  if (!(dt1 > 0.0) || !(dt2 > 0.0)) {
    lmtd = 0.0;
    return;
  }
  if (method == -1) {
    lmtd = 0.5 * (dt1 + dt2);
    return;
  }
  const double ratio = std::log(dt1 / dt2);
  lmtd = (dt1 == dt2 || ratio == 0.0) ? dt1 : (dt1 - dt2) / ratio;
}

KESTHOST_C void SARQ_UAMTDRES(const char* id, const double* values, double* residuals,
                              const int64_t& flow_dir, const int64_t& ht_method,
                              const int64_t& bundle_flag, const int64_t& bundle_opt,
                              const int64_t& area_mode, const int64_t& dim_kind,
                              const int64_t& nlevels, const double& ua_factor,
                              const double& rad_factor, const int64_t* options,
                              const int64_t& mu1, const int64_t& mu2, int64_t& error, int64_t) {
  EvalCall c{"SARQ_UAMTDRES",
             {flow_dir, ht_method, bundle_flag, bundle_opt, area_mode, dim_kind, nlevels, mu1,
              mu2},
             {id, values, residuals, &ua_factor, &rad_factor, options}};
  if (!kesthost::eval::record(std::move(c), error)) return;
  const int64_t neqn = block_size(ht_method, bundle_flag, area_mode, nlevels, options).equations;
  for (int64_t i = 0; i < neqn; ++i) residuals[i] = 0.5 * static_cast<double>(i + 1);
  kesthost::eval::written(neqn);
}

KESTHOST_C void SARQ_UAMTDJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& zero, double* work,
    const int64_t& work_size, const int64_t& flow_dir, const int64_t& ht_method,
    const int64_t& bundle_flag, const int64_t& bundle_opt, const int64_t& area_mode,
    const int64_t& dim_kind, const int64_t& nlevels, const double& ua_factor,
    const double& rad_factor, const int64_t* options, const int64_t& mu1, const int64_t& mu2,
    int64_t& error, int64_t) {
  EvalCall c{"SARQ_UAMTDJAC",
             {nvar, neqn, ngroups, zero, work_size, flow_dir, ht_method, bundle_flag, bundle_opt,
              area_mode, dim_kind, nlevels, mu1, mu2},
             {id, values, residuals, jacobian, row_ptr, columns, groups, work, &ua_factor,
              &rad_factor, options}};
  if (!kesthost::eval::record(std::move(c), error)) return;
  // One value per non-zero the row pointers span (pointers from 1).
  const int64_t count = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  for (int64_t k = 0; k < count; ++k) jacobian[k] = 1.0 + 0.25 * static_cast<double>(k);
  kesthost::eval::written(count);
}

KESTHOST_C void SARQ_UAMTDRPT(const char* id, const char* title, const double* values,
                              const int64_t& ht_method, const char* general_text,
                              const int64_t& bundle_flag, const int64_t& dim_kind,
                              const int64_t& nlevels, const int64_t* options, const int64_t& mu1,
                              const int64_t& report_unit, const int64_t& mu2, int64_t& error,
                              int64_t id_len, int64_t, int64_t) {
  EvalCall c{"SARQ_UAMTDRPT",
             {ht_method, bundle_flag, dim_kind, nlevels, mu1, report_unit, mu2},
             {id, title, values, general_text, options}};
  if (!kesthost::eval::record(std::move(c), error)) return;
  // The report is not told the area mode; the variables do not depend on it.
  const int64_t nvar = block_size(ht_method, bundle_flag, 0, nlevels, options).variables;
  std::string block(id, static_cast<std::size_t>(id_len));
  block.erase(block.find_last_not_of(' ') + 1);
  for (int64_t k = 1; k <= nvar; ++k) {
    char line[96];
    const int len = std::snprintf(line, sizeof line, " %s variable %4lld = %14.6g",
                                  block.c_str(), static_cast<long long>(k), values[k - 1]);
    SARQ_WRITELN(report_unit, line, len);
  }
  kesthost::eval::written(nvar);
}

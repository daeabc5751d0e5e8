// The gain model's evaluation routines of the reference host: each call is
// recorded; the residuals and Jacobian values follow the gain model's own
// equations, CV(j) - BIAS(j) - sum over i of GAIN(j, i) MV(i) = 0, over the
// variable order MVs, CVs, gains CV by CV, biases.
#include <algorithm>
#include <cstdio>
#include <string>

#include "eval_recorder.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace {

using kesthost::EvalCall;

// Positions (from 1) of a gain block's variables.
struct Layout {
  // MVs occupy 1..nmv and CVs follow. Then come the gains, one row of nmv per CV, and then one
  // bias per CV.
  int64_t nmv, ncv;
  int64_t mv(int64_t i) const { return i; }
  int64_t cv(int64_t j) const { return nmv + j; }
  // Example nmv 2, ncv 3: gain(2, 1) = 5 + 2 + 1 = 8, bias(1) = 12, and nvar = 14.
  int64_t gain(int64_t j, int64_t i) const { return nmv + ncv + (j - 1) * nmv + i; }
  int64_t bias(int64_t j) const { return nmv + ncv + ncv * nmv + j; }
  int64_t nvar() const { return nmv + ncv * (nmv + 2); }
};

// d residual(j) / d variable v.
double derivative(const Layout& l, const double* x, int64_t j, int64_t v) {
  // By CV the derivative is 1, by bias -1, by MV i -GAIN(j, i), and by one of row j's gains minus
  // its MV.
  if (v == l.cv(j)) return 1.0;
  if (v == l.bias(j)) return -1.0;
  if (v >= 1 && v <= l.nmv) return -x[l.gain(j, v) - 1];
  if (v > l.nmv + l.ncv && v <= l.nmv + l.ncv + l.ncv * l.nmv) {
    // k is the 0-based offset into the gain block. k / nmv + 1 is its CV, and k % nmv its 0-based
    // MV, which is that MV's position. With nmv 0 this range is empty, so the divisions are not
    // reached.
    const int64_t k = v - l.nmv - l.ncv - 1;
    if (k / l.nmv + 1 == j) return -x[k % l.nmv];
  }
  return 0.0;
}

}  // namespace

// Residual j is CV(j) - BIAS(j) - sum of GAIN(j, i) MV(i); f receives ncv values.
KESTHOST_C void SARQ_LYXRES(const double* x, double* f, const int64_t& nmv, const int64_t& ncv,
                            const int64_t* options, int64_t& status) {
  EvalCall c{"SARQ_LYXRES", {nmv, ncv}, {x, f, options}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  const Layout l{nmv, ncv};
  for (int64_t j = 1; j <= ncv; ++j) {
    double r = x[l.cv(j) - 1] - x[l.bias(j) - 1];
    for (int64_t i = 1; i <= nmv; ++i) r -= x[l.gain(j, i) - 1] * x[l.mv(i) - 1];
    f[j - 1] = r;
  }
  // A negative ncv is reported as 0 values written.
  kesthost::eval::written(ncv > 0 ? ncv : 0);
}

KESTHOST_C void SARQ_LYXJAC(const char* id, const int64_t& nvar, const int64_t& neq,
                            const double* x, const double* f, double* bj, const int64_t* row_ptr,
                            const int64_t* columns, const int64_t& ngroups, const int64_t* groups,
                            int64_t& zero_flag, double* work, const int64_t& work_size,
                            const int64_t& nmv, const int64_t& ncv, const int64_t* options,
                            const int64_t& mu1, const int64_t& mu2, int64_t& status, int64_t) {
  EvalCall c{"SARQ_LYXJAC",
             {nvar, neq, ngroups, zero_flag, work_size, nmv, ncv, mu1, mu2},
             {id, x, f, bj, row_ptr, columns, groups, work, options}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // Row j's non-zeroes are row_ptr[j - 1] .. row_ptr[j] - 1 (from 1).
  const Layout l{nmv, ncv};
  int64_t n = 0;
  // With no row_ptr or no equations, nothing is written and 0 is reported.
  if (row_ptr != nullptr && neq > 0) {
    for (int64_t j = 1; j <= neq; ++j)
      for (int64_t k = row_ptr[j - 1]; k < row_ptr[j]; ++k) {
        // A column outside row j's equation gets 0.
        bj[k - 1] = derivative(l, x, j, columns[k - 1]);
        ++n;
      }
  }
  kesthost::eval::written(n);
}

KESTHOST_C void SARQ_LYXRPT(const char* id, const char* title, const char* general_text,
                            const double* x, const int64_t& nmv, const int64_t& ncv,
                            const char* mv_labels, const char* cv_labels, const int64_t& mu1,
                            const int64_t& report_unit, int64_t& status, int64_t id_len,
                            int64_t, int64_t, int64_t mv_len, int64_t cv_len) {
  EvalCall c{"SARQ_LYXRPT",
             {nmv, ncv, mu1, report_unit, status},
             {id, title, general_text, x, mv_labels, cv_labels}};
  int64_t own = 0;
  if (!kesthost::eval::record(std::move(c), own)) {
    status = own;
    return;
  }
  namespace t = kest::text;
  const Layout l{nmv, ncv};
  const std::string block = t::str(id, id_len);
  // Lines are capped at 159 characters, since snprintf returns the untruncated length.
  const auto put = [&](const std::string& what, int64_t v) {
    char line[160];
    const int len = std::snprintf(line, sizeof line, " %s %-28s %4lld = %14.6g", block.c_str(),
                                  what.c_str(), static_cast<long long>(v), x[v - 1]);
    SARQ_WRITELN(report_unit, line, std::min<int64_t>(len, static_cast<int64_t>(sizeof line) - 1));
  };
  const auto mv = [&](int64_t i) { return t::str(mv_labels + (i - 1) * mv_len, mv_len); };
  const auto cv = [&](int64_t j) { return t::str(cv_labels + (j - 1) * cv_len, cv_len); };
  for (int64_t i = 1; i <= nmv; ++i) put(mv(i) + " MV", l.mv(i));
  for (int64_t j = 1; j <= ncv; ++j) put(cv(j) + " CV", l.cv(j));
  for (int64_t j = 1; j <= ncv; ++j)
    for (int64_t i = 1; i <= nmv; ++i) put(cv(j) + " " + mv(i) + " GAIN", l.gain(j, i));
  for (int64_t j = 1; j <= ncv; ++j) put(cv(j) + " BIAS", l.bias(j));
  // One line per variable, so the count equals nvar.
  kesthost::eval::written(l.nvar() > 0 ? l.nvar() : 0);
}

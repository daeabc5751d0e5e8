// The tier-rate evaluation routines of the reference host: each call is
// recorded; residuals and Jacobian values follow the tier equations over the
// variable order total rate, tier rates 1 .. N + 1, tier limits 1 .. N.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "eval_recorder.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace {

using kesthost::EvalCall;

// Positions (from 1) of a tier block's variables.
struct Layout {
  // Number of tier limits, clamped to 0 or more by the callers; there are n + 1 tier rates.
  int64_t n;
  // With n = 2: total 1, rates 2..4, limits 5 and 6, so nvar is 6.
  static int64_t total() { return 1; }
  static int64_t rate(int64_t k) { return 1 + k; }
  int64_t limit(int64_t k) const { return n + 2 + k; }
  int64_t nvar() const { return 2 * n + 2; }
};

// The part of the total above a limit: plain or smoothed, and its slope.
struct Above {
  // With smooth off, the kink of max(a, 0) is kept; with it on, s sets how wide the rounding is.
  bool smooth;
  double s;
  double value(double a) const {
    // Smoothed, a = 3 and s = 4 give 0.5 (3 + 5) = 4, and a = 0 with s = 2 gives 1 instead of 0.
    return smooth ? 0.5 * (a + std::sqrt(a * a + s * s)) : std::max(a, 0.0);
  }
  double slope(double a) const {
    // The plain slope at exactly a = 0 is taken as 0.
    if (!smooth) return a > 0.0 ? 1.0 : 0.0;
    const double r = std::sqrt(a * a + s * s);
    // r is 0 only when a and s are both 0; 0.5 is then used instead of dividing by zero. For a = 3
    // and s = 4, the slope is 0.5 (1 + 0.6) = 0.8.
    return r > 0.0 ? 0.5 * (1.0 + a / r) : 0.5;
  }
};

Above above_of(int64_t smoothed, const double* factor) {
  // Only smoothed == 1 turns smoothing on; a missing factor gives s = 0, where the smoothed form
  // equals max(a, 0).
  return {smoothed == 1, factor != nullptr ? factor[0] : 0.0};
}

double residual(const Layout& l, const Above& m, const double* x, int64_t j) {
  const auto v = [&](int64_t p) { return x[p - 1]; };
  // Equation 1: the total less the sum of all n + 1 tier rates.
  if (j == 1) {
    double r = v(l.total());
    for (int64_t k = 1; k <= l.n + 1; ++k) r -= v(l.rate(k));
    return r;
  }
  const int64_t k = j - 1;  // the limit below tier rate j
  // Rate j is the part of the total above limit j - 1 and below limit j. With limits 10 and 20 and
  // a total of 25, rate 2 is 15 - 5 = 10, rate 3 is 5, and equation 1 leaves rate 1 at 10.
  double r = v(l.rate(j)) - m.value(v(l.total()) - v(l.limit(k)));
  // The top tier, k = n, has no upper limit, so nothing is subtracted from it.
  if (k < l.n) r += m.value(v(l.total()) - v(l.limit(k + 1)));
  return r;
}

// d residual(j) / d variable p.
double derivative(const Layout& l, const Above& m, const double* x, int64_t j, int64_t p) {
  const auto v = [&](int64_t q) { return x[q - 1]; };
  if (j == 1) {
    if (p == l.total()) return 1.0;
    // Every tier rate, positions 2 .. n + 2, enters equation 1 with slope -1.
    return p >= l.rate(1) && p <= l.rate(l.n + 1) ? -1.0 : 0.0;
  }
  const int64_t k = j - 1;
  // Slopes of the two above-limit terms at the current point; the top tier has no upper term.
  const double lower = m.slope(v(l.total()) - v(l.limit(k)));
  const double upper = k < l.n ? m.slope(v(l.total()) - v(l.limit(k + 1))) : 0.0;
  if (p == l.rate(j)) return 1.0;
  // Checked before the limits; the positions cannot coincide, so the order of the tests does not
  // change the result.
  if (p == l.total()) return -lower + upper;
  // Raising limit k lowers the part of the total above it, and that part enters the residual
  // negated; hence the plus sign.
  if (p == l.limit(k)) return lower;
  if (k < l.n && p == l.limit(k + 1)) return -upper;
  return 0.0;
}

}  // namespace

KESTHOST_C void SARQ_TIERRES(const double* x, double* f, const int64_t& limits,
                             const int64_t& smoothed, const double* factor, int64_t& status) {
  EvalCall c{"SARQ_TIERRES", {limits, smoothed}, {x, f, factor}};
  // The factor is recorded as a real only when one was passed.
  if (factor != nullptr) c.reals = {factor[0]};
  // When the recorder declines the call, f is left as it was.
  if (!kesthost::eval::record(std::move(c), status)) return;
  // A negative limit count is treated as 0, leaving only equation 1.
  const Layout l{std::max<int64_t>(limits, 0)};
  const Above m = above_of(smoothed, factor);
  // Writes n + 1 residuals, so f must hold that many.
  for (int64_t j = 1; j <= l.n + 1; ++j) f[j - 1] = residual(l, m, x, j);
  kesthost::eval::written(l.n + 1);
}

KESTHOST_C void SARQ_TIERJAC(const char* id, const int64_t& nvar, const int64_t& neq,
                             const double* x, const double* f, double* bj, const int64_t* row_ptr,
                             const int64_t* columns, const int64_t& ngroups, const int64_t* groups,
                             int64_t& zero_flag, double* work, const int64_t& work_size,
                             const int64_t& limits, const int64_t& smoothed, const double* factor,
                             const int64_t* options, const int64_t& mu1, const int64_t& mu2,
                             int64_t& status, int64_t) {
  // id, options and the work arrays are only recorded; the values depend on x, limits, smoothed
  // and factor.
  EvalCall c{"SARQ_TIERJAC",
             {nvar, neq, ngroups, zero_flag, work_size, limits, smoothed, mu1, mu2},
             {id, x, f, bj, row_ptr, columns, groups, work, options, factor}};
  if (factor != nullptr) c.reals = {factor[0]};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // Row j's non-zeroes are row_ptr[j - 1] .. row_ptr[j] - 1 (from 1).
  const Layout l{std::max<int64_t>(limits, 0)};
  const Above m = above_of(smoothed, factor);
  int64_t n = 0;
  if (row_ptr != nullptr) {
    // Same compressed row pattern as the residual order: only the first min(neq, n + 1) rows are
    // filled, and each entry gets the derivative of its row with respect to its column.
    for (int64_t j = 1; j <= std::min(neq, l.n + 1); ++j)
      for (int64_t k = row_ptr[j - 1]; k < row_ptr[j]; ++k) {
        bj[k - 1] = derivative(l, m, x, j, columns[k - 1]);
        ++n;
      }
  }
  kesthost::eval::written(n);
}

KESTHOST_C void SARQ_TIERRPT(const char* id, const char* title, const double* x,
                             const int64_t& limits, const int64_t& smoothed, const double* factor,
                             const char* general_text, const int64_t& report_unit, int64_t id_len,
                             int64_t, int64_t) {
  EvalCall c{"SARQ_TIERRPT", {limits, smoothed, report_unit}, {id, title, x, factor, general_text}};
  if (factor != nullptr) c.reals = {factor[0]};
  // The recorder needs a status to write into; this routine has none to report, so the value is
  // dropped.
  int64_t own = 0;
  if (!kesthost::eval::record(std::move(c), own)) return;
  const Layout l{std::max<int64_t>(limits, 0)};
  const std::string block = kest::text::str(id, id_len);
  const auto put = [&](const std::string& what, int64_t v) {
    char line[160];
    // Each line reads " <block> <label padded to 16> = <value>", with the value printed in %14.6g.
    const int len = std::snprintf(line, sizeof line, " %s %-16s = %14.6g", block.c_str(),
                                  what.c_str(), x[v - 1]);
    // snprintf returns the untruncated length, so it is capped at the buffer's 159 usable
    // characters before being handed to SARQ_WRITELN.
    SARQ_WRITELN(report_unit, line, std::min<int64_t>(len, static_cast<int64_t>(sizeof line) - 1));
  };
  put("Total rate", l.total());
  for (int64_t k = 1; k <= l.n + 1; ++k) put("Tier rate " + std::to_string(k), l.rate(k));
  for (int64_t k = 1; k <= l.n; ++k) put("Tier limit " + std::to_string(k), l.limit(k));
  // Lines written: 1 + (n + 1) + n, which is nvar.
  kesthost::eval::written(l.nvar());
}

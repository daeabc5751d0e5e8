// Spline services of the equation library: ordering a table's pairs, the knot
// derivatives of its cubic interpolating spline and the spline's value.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "host/wikest.h"

namespace {

// Interval k (0-based, x[k] <= t <= x[k+1]) of t within the knots; n >= 2.
int64_t interval(int64_t n, const double* x, double t) {
  // upper_bound finds the first knot above t, so one less is the last knot at or below t; the
  // clamp keeps k within 0..n-2. With x = {0, 1, 2}, t = 1 gives k = 1, and t = 2 gives 2, clamped
  // to 1, the last interval.
  const double* hi = std::upper_bound(x, x + n, t);
  const int64_t k = static_cast<int64_t>(hi - x) - 1;
  return std::clamp<int64_t>(k, 0, n - 2);
}

// Cubic Hermite form on interval k from the end values and end derivatives. s runs from 0 at x[k]
// to 1 at x[k+1]; at s = 0.5 the four weights are 0.5, h/8, 0.5 and -h/8.
double hermite(const double* x, const double* y, const double* d, int64_t k, double t) {
  const double h = x[k + 1] - x[k];
  // A zero-width interval would divide by zero, so it yields its left value.
  if (h <= 0.0) return y[k];
  const double s = (t - x[k]) / h;
  const double s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * y[k] + (s3 - 2 * s2 + s) * h * d[k] +
         (-2 * s3 + 3 * s2) * y[k + 1] + (s3 - s2) * h * d[k + 1];
}

}  // namespace

// Sorts an index permutation rather than the pairs, then gathers both arrays through it, so each y
// stays with its x. The stable sort keeps equal x values in input order. Null arrays or fewer than
// two pairs leave both arrays as given.
KESTHOST_C void SARQ_SPLNSORT(double* x, double* y, const int64_t& n) {
  if (x == nullptr || y == nullptr || n < 2) return;
  std::vector<int64_t> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int64_t a, int64_t b) { return x[a] < x[b]; });
  std::vector<double> xs(order.size()), ys(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    xs[i] = x[order[i]];
    ys[i] = y[order[i]];
  }
  std::copy(xs.begin(), xs.end(), x);
  std::copy(ys.begin(), ys.end(), y);
}

// Fills d with the spline's derivative at each knot. One knot gets 0, and two knots both get the
// chord slope (0 if they coincide). Three or more knots need 3n reals in work.
KESTHOST_C void SARQ_TB04AD(const int64_t& n, const double* x, const double* y, double* d,
                            double* work) {
  if (n < 1 || d == nullptr) return;
  if (n == 1) {
    d[0] = 0.0;
    return;
  }
  if (n == 2) {
    const double h = x[1] - x[0];
    d[0] = d[1] = h != 0.0 ? (y[1] - y[0]) / h : 0.0;
    return;
  }
  // Natural end conditions: a tridiagonal system in the knot derivatives,
  // solved in the 3n work reals (sub, diagonal, super).
  double* a = work;
  double* b = work + n;
  double* c = work + 2 * n;
  // A zero-width interval counts as slope 0 and width 1, so no row divides by zero.
  const auto slope = [&](int64_t k) {
    const double h = x[k + 1] - x[k];
    return h != 0.0 ? (y[k + 1] - y[k]) / h : 0.0;
  };
  const auto width = [&](int64_t k) {
    const double h = x[k + 1] - x[k];
    return h != 0.0 ? h : 1.0;
  };
  // First row, 2 d0 + d1 = 3 slope0, holds the second derivative at x[0] at zero.
  a[0] = 0.0;
  b[0] = 2.0;
  c[0] = 1.0;
  d[0] = 3.0 * slope(0);
  // Interior rows match second derivatives across knot i. With unit widths a row reads d[i-1] + 4
  // d[i] + d[i+1] = 3 (slope(i-1) + slope(i)).
  for (int64_t i = 1; i < n - 1; ++i) {
    const double h0 = width(i - 1), h1 = width(i);
    a[i] = h1;
    b[i] = 2.0 * (h0 + h1);
    c[i] = h0;
    d[i] = 3.0 * (h1 * slope(i - 1) + h0 * slope(i));
  }
  a[n - 1] = 1.0;
  b[n - 1] = 2.0;
  c[n - 1] = 0.0;
  d[n - 1] = 3.0 * slope(n - 2);
  // Forward elimination without pivoting, overwriting b and the right-hand side in d. With
  // positive widths every row is diagonally dominant, so each b stays nonzero.
  for (int64_t i = 1; i < n; ++i) {
    const double m = a[i] / b[i - 1];
    b[i] -= m * c[i - 1];
    d[i] -= m * d[i - 1];
  }
  // Back substitution turns d from right-hand side into the knot derivatives.
  d[n - 1] /= b[n - 1];
  for (int64_t i = n - 2; i >= 0; --i) d[i] = (d[i] - c[i] * d[i + 1]) / b[i];
}

// The first argument is not read. t at or outside the end knots returns the end value, so there is
// no extrapolation. d must hold derivatives for the same x and y, as SARQ_TB04AD gives them.
KESTHOST_C double SARQ_TG01BD(const int64_t&, const int64_t& n, const double* x, const double* y,
                              const double* d, const double& t) {
  if (n < 1 || x == nullptr || y == nullptr) return 0.0;
  if (n == 1 || t <= x[0]) return y[0];
  if (t >= x[n - 1]) return y[n - 1];
  return hermite(x, y, d, interval(n, x, t), t);
}

// monotonic starts at -1 and becomes 0 only when the interval holding t falls. A nonzero enforce
// clips the cubic into the range of that interval's two end values, removing overshoot. With fewer
// than two knots the plain value is returned and monotonic stays -1.
KESTHOST_C double SARQ_VALVECV(const int64_t& start, const int64_t& n, const double* x,
                               const double* y, const double* d, const double& t,
                               const int64_t& enforce, int64_t& monotonic) {
  monotonic = -1;
  if (n < 2 || x == nullptr || y == nullptr) return SARQ_TG01BD(start, n, x, y, d, t);
  const int64_t k = interval(n, x, t);
  if (y[k + 1] < y[k]) monotonic = 0;
  double v = SARQ_TG01BD(start, n, x, y, d, t);
  if (enforce != 0) v = std::clamp(v, std::min(y[k], y[k + 1]), std::max(y[k], y[k + 1]));
  return v;
}

KESTHOST_C double SARQ_DSQRT(const double& value) { return std::sqrt(value); }

// The control valve's starting values.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/output.h"
#include "models/machines/valve.h"
#include "models/machines/valve_layout.h"

namespace kest::valve {
namespace {

// The first pressure drop is this share of x(3). An inlet of 100 gives a drop of 25 and an outlet
// of 75.
constexpr double kDropFraction = 0.25;  // of the inlet pressure
// With action 1 the open fraction is (100 - position) / 100, so 50 gives 0.5 either way.
constexpr double kStartPosition = 50.0;  // percent
// Used when x(W) is 0.
constexpr double kDefaultCvMax = 100.0;
// Multiplied by x(W + 1), which is set to 1, so r is 100.
constexpr double kRangeBase = 100.0;
// Divisor in the geometry factor and in the liquid factor.
constexpr double kN2 = 890.0;
// Multiplier in the vapour branch's denominator.
constexpr double kN5Inverse = 0.001;

// A box with the blank lines the valve writes after it.
void boxed(int64_t unit, text::BoxKind kind, const std::vector<std::string>& body, int after) {
  out::box(unit, kind, body);
  for (int k = 0; k < after; ++k) out::line(unit, "");
}

std::string fixed(double v, int width, int decimals) {
  // Right-aligned to width. snprintf truncates anything longer than the 64-byte buffer.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  return buf;
}

// x(k) of the block, 1-based; positions outside 1..nvar are never touched.
struct Values {
  double* x;
  int64_t nvar;
  // Out-of-range indices return a shared static that is zeroed on each such call, so a write
  // through it is lost.
  double& operator()(int64_t k) {
    static double dummy;
    if (k < 1 || k > nvar) {
      dummy = 0.0;
      return dummy;
    }
    return x[k - 1];
  }
};

// A quotient or root that would not be finite leaves its variable as it was.
void set_finite(Values& x, int64_t k, double v) {
  // The variable keeps its old value when v is infinite or NaN.
  if (std::isfinite(v)) x(k) = v;
}

}  // namespace
}  // namespace kest::valve

using namespace kest;
using namespace kest::valve;

extern "C" void nuv_valve_init(int64_t& block, int64_t&, int64_t& error) {
  const int64_t std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
  // The block must exist and have a start-value array. Each zone word is then checked before
  // anything is read.
  if (block == 0 || rec::word(block, rec::kInit) == 0) {
    error = 1;
    return;
  }
  const int zone[] = {kComponentIds, kThermo, 73, 74, 78, kSize, kExpander, kReducer, kCvTable,
                      kCvFit, kXtTable, kXtFit, kXtDesc, kKmTable, kKmFit, kKmDesc,
                      rec::kOptions};
  for (int k : zone)
    if (rec::word(block, k) == 0) {
      error = 1;
      return;
    }
  error = 0;
  const auto w = [&](int k) { return rec::word(block, k); };
  const auto real = [&](int k) -> const double& { return rec::darray(block, k)[0]; };
  // Each table holds its values first, so its positions begin capacity entries later, matching
  // Table in the creation code.
  const double* cv = rec::darray(block, kCvTable);
  const double* xt = rec::darray(block, kXtTable);
  const double* km = rec::darray(block, kKmTable);
  int64_t enforce = w(kEnforce);
  // monotonic is the block's own word, so the flag the CV check sets stays in the block.
  nuv_valve_init_work(w(rec::kNumVars), rec::darray(block, rec::kInit), w(kComponents),
                      rec::iarray(block, kThermo), w(kPhase), w(kFreeWater),
                      rec::iarray(block, kComponentIds), real(73), real(74), real(78),
                      w(kValveType), w(kAction), real(kSize), real(kExpander), real(kReducer), cv,
                      cv + w(kCvCapacity), rec::darray(block, kCvFit), xt, xt + w(kXtCapacity),
                      rec::darray(block, kXtFit), rec::iarray(block, kXtDesc)[2], km,
                      km + w(kKmCapacity), rec::darray(block, kKmFit),
                      rec::iarray(block, kKmDesc)[2], enforce, rec::word(block, kMonotonic),
                      rec::iarray(block, rec::kOptions), std_unit, err_unit, error);
}

extern "C" void nuv_valve_init_work(
    const int64_t& nvar, double* values, const int64_t& ncomp, int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t* ids, const double& factor1,
    const double& factor2, const double& factor6, const int64_t& valve_type,
    const int64_t& action, const double& size, const double& expander, const double& reducer,
    const double* cv_values, const double* cv_positions, const double* cv_fit,
    const double* xt_values, const double* xt_positions, const double* xt_fit,
    const int64_t& xt_points, const double* km_values, const double* km_positions,
    const double* km_fit, const int64_t& km_points, const int64_t& enforce, int64_t& monotonic,
    const int64_t* options, const int64_t& std_unit, const int64_t& err_unit, int64_t& error) {
  // A negative component count is treated as 0.
  const int64_t n = ncomp > 0 ? ncomp : 0;
  const Layout l(n, phase, free_water, options, valve_type, km_points, -1);
  // A layout that does not fit the block's variables is not written at all.
  if (values == nullptr || nvar < l.nvar) {
    ++error;
    return;
  }
  // The six slices start at 1, 21, 41, n + 41, 2n + 41 and 3n + 41, and the last one takes the
  // remaining nvar entries. For n = 3 they start at 1, 21, 41, 44, 47 and 50, in nvar + 50
  // entries.
  const int64_t wsize = nvar + 3 * n + 41;
  const int64_t woff = NUV_DMALLOC(wsize);
  if (woff == 0) {
    ++error;
    return;
  }
  double* wk = &rec::delem(woff, 1);  // wk[k - 1] is element k
  // Zeroed, so wk[3], wk[23], wk[29] and wk[40 + i] (slices[0][2], slices[1][2], slices[1][8] and
  // slices[2][i - 1]) read 0 when the property calls leave them unset.
  std::fill_n(wk, wsize, 0.0);
  double* slices[6] = {wk + 1, wk + 21, wk + 41, wk + n + 41, wk + 2 * n + 41, wk + 3 * n + 41};
  Values x{values, nvar};
  const int64_t V = l.V, W = l.W;

  char psia_text[16];
  int64_t def = 0, idx = 0, st = 0;
  SARQ_EUCDEF("PSIA", psia_text, def, st, 4, 16);
  SARQ_EUCINDEX("PSIA", idx, st, 4);
  // Converts a value using the "PSIA" unit definition and index looked up above. The status is
  // ignored.
  const auto psia = [&](double v) {
    double r = 0.0;
    int64_t s = 0;
    SARQ_EUCX(def, idx, v, r, s);
    return r;
  };

  // Flash initialisation over a section: feed state and composition, then
  // the section's positions (position 1 for absent free-water words).
  const auto flashini = [&](const Section& s, int64_t ph, int64_t c1, int64_t c2, double& f,
                            double& t, double& p, double& h, double& v, double* z) {
    // Section address 0 maps to variable 1. The calls pass a[6] before a[5], a[14] before a[13]
    // and a[22] before a[21], so keep that order when editing.
    const auto at = [&](int64_t k) -> double& { return x(k == 0 ? 1 : k); };
    const auto* a = s.a.data();
    const int64_t zero = 0;
    const double spec_value = 0.0;
    NUV_FLASHINI(thermo, ph, n, ids, free_water, options[6], options[28], c1, c2, spec_value, f, t,
                 p, v, h, z, at(a[0]), at(a[1]), at(a[2]), at(a[3]), at(a[4]), at(a[6]),
                 at(a[5]), &at(a[7]), at(a[8]), &at(a[9]), at(a[10]), at(a[11]), at(a[12]),
                 at(a[14]), at(a[13]), &at(a[15]), at(a[16]), &at(a[17]), at(a[18]), at(a[19]),
                 at(a[20]), at(a[22]), at(a[21]), &at(a[23]), at(a[24]), at(a[25]), at(a[26]),
                 slices[0], slices[1], slices[2], slices[3], *slices[4], slices[5], zero, std_unit,
                 err_unit, error);
  };

  // Outlet from inlet.
  for (int64_t k = 1; k <= n + 5; ++k) x(n + 8 + k) = x(k);
  double mw = 0.0;
  SARQ_STREAMMW(n, ids, &x(n + 14), mw);
  // A molecular weight of 0 is replaced by 1.
  x(V) = mw == 0.0 ? 1.0 : mw;
  x(n + 6) = 0.0;
  x(V + 1) = kDropFraction * x(3);
  // The outlet pressure is the inlet pressure less the drop, so 100 becomes 75.
  x(n + 11) = x(3) - x(V + 1);
  x(V + 2) = 0.0;

  bool stop = false;
  if (l.fl) {
    flashini(l.outlet_flash, phase, -1, 0, x(n + 9), x(n + 10), x(n + 11), x(n + 12), x(n + 13),
             &x(n + 14));
    // After a flash error the position, geometry and branch values are skipped, but the work area
    // is still freed.
    stop = error != 0;
  } else {
    int64_t status = 0;
    SARQ_THERMO(thermo, phase, n, ids, &x(n + 14), &x(n + 14), x(n + 10), x(n + 11), slices[0],
                slices[1], slices[2], slices[3], slices[4], slices[5], status);
    if (status != 0) {
      ++error;
      boxed(err_unit, text::BoxKind::Error,
            {"  Calculating thermodynamic properties.", "", "  Model calculations cannot continue."},
            1);
      stop = true;
    } else {
      // Takes slices[0][2] for phase below 1, otherwise slices[1][2].
      x(n + 12) = phase < 1 ? wk[3] : wk[23];
    }
  }
  if (!stop) {
    x(n + 7) = x(V) * x(n + 9) * factor1;
    x(n + 8) = x(n + 9) * x(n + 13) * factor2;
    x(V + 3) = kStartPosition;
    x(V + 4) = 0.0;
    const double f = action == 1 ? (100.0 - x(V + 3)) / 100.0 : x(V + 3) / 100.0;

    // Because x(W + 1) is 1, p is 1. At f = 0.5 with cvmax 100, type 1 gives 100 x 100^-0.5 = 10,
    // type 2 gives 25 and type 3 gives 50.
    x(W + 1) = 1.0;
    if (l.vt) {
      if (x(W) == 0.0) x(W) = kDefaultCvMax;
      const double r = kRangeBase * x(W + 1), cvmax = x(W), p = x(W + 1);
      if (valve_type == 1) set_finite(x, V + 5, cvmax * std::pow(r, f - 1.0));
      if (valve_type == 2)
        set_finite(x, V + 5,
                   std::sqrt(std::pow(cvmax * f * f, 2) / (p + (1.0 - p) * std::pow(f, 4))));
      if (valve_type == 3)
        set_finite(x, V + 5, std::sqrt(std::pow(cvmax * f, 2) / (p + (1.0 - p) * f * f)));
    } else if (valve_type < 0) {
      // -valve_type is the point count. Cv is taken at f, then the monotonic flag is checked at
      // each midpoint between neighbouring positions. Each failing interval gets a warning, with
      // its positions shown times 100.
      const int64_t m = -valve_type, start = -1;
      x(V + 5) = SARQ_VALVECV(start, m, cv_positions, cv_values, cv_fit, f, enforce, monotonic);
      for (int64_t k = 1; k < m; ++k) {
        const double mid = 0.5 * (cv_positions[k - 1] + cv_positions[k]);
        SARQ_VALVECV(start, m, cv_positions, cv_values, cv_fit, mid, enforce, monotonic);
        if (monotonic != 0) continue;
        boxed(err_unit, text::BoxKind::Warning,
              {" The CV function versus valve position is not monotonic",
               " between valve position " + fixed(100.0 * cv_positions[k - 1], 8, 4) + " and " +
                   fixed(100.0 * cv_positions[k], 8, 4) + ".",
               " We recommend that you either give more resolution to",
               " the CV versus valve position data, OR,              ",
               " use the keyword ENFORCE MONOTONIC CV FUNCTION =YES. "},
              2);
      }
    }

    // Geometry.
    x(W + 3) = 0.0;
    const double d = size, d1 = reducer, d2 = expander;
    double k1 = 0.0, kb1 = 0.0, k2 = 0.0, kb2 = 0.0;
    // A reducer or expander diameter, or a size, that isn't positive leaves its coefficients at 0.
    // For d = 2 and d1 = 4, k1 = 0.5 x 0.75^2 = 0.28125 and kb1 = 0.75.
    if (d > 0.0 && d1 > 0.0) {
      k1 = 0.5 * std::pow(1.0 - d * d / (d1 * d1), 2);
      kb1 = 1.0 - std::pow(d / d1, 2);
    }
    if (d > 0.0 && d2 > 0.0) {
      k2 = 0.5 * std::pow(1.0 - d * d / (d2 * d2), 2);
      kb2 = 1.0 - std::pow(d / d2, 2);
    }
    const double cvd = d > 0.0 ? x(V + 5) / (d * d) : 0.0;
    if (d > 0.0) {
      // An expander smaller than the valve can make the root's argument
      // negative: the factor then keeps its value.
      const double arg = (k1 + kb1 + k2 - kb2) / kN2 * cvd * cvd + 1.0;
      if (arg > 0.0) set_finite(x, W + 2, 1.0 / SARQ_DSQRT(arg));
    } else {
      // Without a size the factor is 1.
      x(W + 2) = 1.0;
    }

    if (l.vap) {
      // g is slices[1][8] from the property call, and x(W + 5) is g / 1.4.
      const double g = wk[29];
      x(W + 4) = g;
      x(W + 5) = g / 1.4;
      const double p1 = psia(x(3));
      if (p1 != 0.0) set_finite(x, W + 6, factor6 * x(V + 1) / p1);
      // The xt table is evaluated at the open fraction f.
      const double xtv = SARQ_TG01BD(-1, xt_points, xt_positions, xt_values, xt_fit, f);
      x(W + 7) = xtv;
      const double fp = x(W + 2), p = x(W + 3);
      const double den = d > 0.0 ? (0.5 * p + k1 + kb1) * kN5Inverse * cvd * cvd * xtv + 1.0
                                 : 0.0005 * x(V + 5) * x(V + 5) * p * xtv + 1.0;
      set_finite(x, W + 8, (xtv / (fp * fp)) / den);
      // Divides by 3 x x(W + 5) x x(W + 8). A non-finite result leaves x(W + 9) unchanged.
      set_finite(x, W + 9, 1.0 - x(W + 6) / (3.0 * x(W + 5) * x(W + 8)));
    } else if (l.liq) {
      // Starts at the inlet pressure and is scaled by the sum below.
      x(W + 9) = x(3);
      const Section& s = l.vp_flash;
      double sum = 0.0;
      for (int64_t i = 1; i <= n; ++i) {
        x(s.a[15] + i - 1) = x(5 + i);
        const double t = std::fabs(x(5 + i) * wk[40 + i]);
        x(s.a[7] + i - 1) = t;
        sum += t;
      }
      // A near-zero sum gives every component 1 / n.
      if (sum <= 1e-10) {
        for (int64_t i = 1; i <= n; ++i) x(s.a[7] + i - 1) = 1.0 / static_cast<double>(n);
      } else {
        x(W + 9) *= sum;
        for (int64_t i = 1; i <= n; ++i) x(s.a[7] + i - 1) /= sum;
      }
      // Flash at phase 0 on the vapour-pressure section. Its a[0] variable is then zeroed.
      flashini(s, 0, 0, 2, x(1), x(2), x(W + 9), x(W + 10), x(W + 11), &x(6));
      x(s.a[0]) = 0.0;
      if (error == 0) {
        // The km table is evaluated at f. x(W + 5) is set only when km is nonzero and the root's
        // argument is positive.
        const double kmv = SARQ_TG01BD(-1, km_points, km_positions, km_values, km_fit, f);
        x(W + 4) = kmv;
        const double inner = d > 0.0 ? 1.0 / kmv + (k1 + kb1) / kN2 * cvd * cvd
                                     : 1.0 / kmv + x(V + 5) * x(V + 5) * (k1 + kb1) / kN2;
        if (kmv != 0.0 && inner > 0.0) set_finite(x, W + 5, 1.0 / std::sqrt(inner));
        x(W + 6) = SARQ_STRMPROP(2, def, n, ids, &x(6), error);
        const double pv = psia(x(W + 9)), pc = psia(x(W + 6));
        // For pv / pc = 0.25 the value is 0.96 - 0.28 x 0.5 = 0.82. A non-positive pv gives 0.96,
        // while a non-positive pc with positive pv leaves the old value.
        if (pv > 0.0 && pc > 0.0)
          set_finite(x, W + 7, 0.96 - 0.28 * std::sqrt(pv / pc));
        else if (!(pv > 0.0))
          x(W + 7) = 0.96;
        const double p1 = psia(x(3));
        const double q = factor6 * x(V + 1);
        if (q != 0.0 && x(W + 2) != 0.0)
          set_finite(x, W + 8,
                     std::sqrt(std::fabs(p1 - pv * x(W + 7)) / q) * x(W + 5) / x(W + 2));
        // Warns when x(W + 9) exceeds the inlet pressure by more than 1%.
        if (x(W + 9) > 1.01 * x(3)) {
          const std::string unit(text::trim(text::view(psia_text, 16)));
          boxed(err_unit, text::BoxKind::Warning,
                {" The inlet pressure of " + fixed(x(3), 11, 3) + " " + unit + " is less than ",
                 " the vapor pressure of " + fixed(x(W + 9), 11, 3) + " " + unit + ".", "",
                 " This indicates that two-phase flow could be present.", "",
                 " Check that you are using the appropriate VLE methods",
                 " for this system and that you have initialized using ",
                 " the correct inlet stream conditions."},
                2);
        }
      }
    }
  }
  // Reached on every path after the allocation, including flash and property errors.
  NUV_DFREE(woff);
}

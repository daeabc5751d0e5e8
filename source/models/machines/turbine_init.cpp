// The turbine's starting values.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/output.h"
#include "models/machines/turbine.h"

namespace kest::turbine {
namespace {

// A zero in any of these words, or in any value word from kFirstValue to kLastValue, means the
// zone was never stored or an allocation failed.
bool zone_ready(int64_t block) {
  for (int k : {kFlagsWord, kThermo, kCoefficients, kMolarFactor, kEnthalpyFactor,
                kComponentIds})
    if (rec::word(block, k) == 0) return false;
  for (int k = kFirstValue; k <= kLastValue; ++k)
    if (rec::word(block, k) == 0) return false;
  return true;
}

// Quotients and roots that cannot be taken leave their target as it was.
bool quotient(double num, double den, double& out) {
  // Rejects a zero or non-finite denominator and a non-finite numerator. The result is also
  // checked, so for example 1e308 / 1e-10, which overflows to infinity, returns false and leaves
  // out unchanged.
  if (den == 0.0 || !std::isfinite(den) || !std::isfinite(num)) return false;
  const double q = num / den;
  if (!std::isfinite(q)) return false;
  out = q;
  return true;
}

void thermo_failure(int64_t err_unit) {
  for (const char* line : {" ===== Error in TURBRES Routine =====",
                           "    Error Returned from SARQ_THERMO Routine",
                           "    From Call for Inlet Steam Entropy"})
    SARQ_WRITELN(err_unit, line, static_cast<int64_t>(std::strlen(line)));
}

// One property call on the six result areas; the molar volume, enthalpy and
// entropy of the second area come back.
struct Props {
  // Filled only when the property call succeeds.
  double mvol = 0.0, enth = 0.0, entr = 0.0;
};

// The work layout leaves element 0 unused, then places a1 and a2 of 20 entries each, then a3, a4
// and a5 of n entries each, with a6 taking the rest. With the caller's size of nvar + 3n + 41, a6
// gets nvar entries. The buffer is zeroed each call so nothing carries over between calls. On
// failure, the status from SARQ_THERMO is copied out and out keeps its earlier values.
bool properties(int64_t* thermo, int64_t n, const int64_t* ids, const double* z, double temp,
                double pres, std::vector<double>& work, int64_t nvar, Props& out,
                int64_t& status) {
  std::fill(work.begin(), work.end(), 0.0);
  double* a1 = work.data() + 1;
  double* a2 = a1 + 20;
  double* a3 = a2 + 20;
  double* a4 = a3 + n;
  double* a5 = a4 + n;
  double* a6 = a5 + n;
  (void)nvar;
  const int64_t one = 1;
  int64_t st = 0;
  SARQ_THERMO(thermo, one, n, ids, z, z, temp, pres, a1, a2, a3, a4, a5, a6, st);
  if (st != 0) {
    status = st;
    return false;
  }
  // The results are read at offsets 1, 2 and 4 of a2, counted from zero.
  out.mvol = a2[1];
  out.enth = a2[2];
  out.entr = a2[4];
  return true;
}

// A flash initialisation of the exhaust flash at the exhaust stream's state,
// by flash code and value (the pressure given, the temperature
// found). No free water reaches a two-phase turbine: its nine places are
// scratch.
template <typename X>
void exhaust_flash(const Layout& l, X& x, int64_t* thermo, int64_t phase, const int64_t* ids,
                   const int64_t* options, int64_t code, double value, std::vector<double>& work,
                   int64_t std_unit, int64_t err_unit, int64_t& status) {
  const int64_t n = l.n, one = 1, zero = 0, no_water = 0;
  double* a1 = work.data() + 1;
  double* a2 = a1 + 20;
  double* a3 = a2 + 20;
  double* a4 = a3 + n;
  double* a5 = a4 + n;
  double* a6 = a5 + n;
  double murphree_scratch = 0.0, w[9] = {}, wcomp[1] = {};
  // When l.m is 1 the Murphree value lives in the variable vector at l.M; otherwise a local
  // scratch value takes the call's place.
  double& murphree = l.m == 1 ? x(l.M) : murphree_scratch;
  // v is where the vapour group starts and q where the liquid group starts. Each group passes
  // moles, temperature and pressure, then offset 4 before offset 3 (the same order as exhaust(5)
  // before exhaust(4)), then the components at +5, one word at n+5 and an array at n+6.
  const int64_t v = l.M + 1, q = l.M2;
  NUV_FLASHINI(thermo, phase, n, ids, no_water, options[6], options[28], code, one, value,
               x(l.exhaust(1)), x(l.exhaust(2)), x(l.exhaust(3)), x(l.exhaust(5)),
               x(l.exhaust(4)), &x(l.exhaust_comp(1)), x(l.F0), murphree, x(v), x(v + 1),
               x(v + 2), x(v + 4), x(v + 3), &x(v + 5), x(v + n + 5), &x(v + n + 6), x(q),
               x(q + 1), x(q + 2), x(q + 4), x(q + 3), &x(q + 5), x(q + n + 5), &x(q + n + 6),
               w[0], w[1], w[2], w[3], w[4], wcomp, w[5], w[6], w[7], a1, a2, a3, a4, *a5, a6,
               zero, std_unit, err_unit, status);
}

// The exhaust of a two-phase turbine: a flash at the dew point of the exhaust
// pressure, then the balance enthalpy h placed against the two phases' ones:
// beyond the vapour, a second flash at h from a temperature drawn between the
// dew point and the inlet; within the two phases, the liquid share from the
// lever rule (more than a quarter is refused, the rest still runs).
template <typename X>
void two_phase_exhaust(const Layout& l, X& x, int64_t* thermo, int64_t phase, const int64_t* ids,
                       const int64_t* options, bool have_h, double h, std::vector<double>& work,
                       int64_t& copy_phase, int64_t std_unit, int64_t err_unit, int64_t& status) {
  // The first flash always runs, with code -3 and value 1.0.
  exhaust_flash(l, x, thermo, phase, ids, options, -3, 1.0, work, std_unit, err_unit, status);
  // Without an enthalpy the routine stops here, so the liquid-share step and the F0 + 1 word are
  // also skipped.
  if (!have_h) return;
  // hv is the vapour group's enthalpy word and hl the liquid group's, in the positions the flash
  // filled for exhaust(4).
  const double hv = x(l.M + 4), hl = x(l.M2 + 3);
  const double ts = x(l.exhaust(2)), tin = x(l.throttle(2)), hin = x(l.throttle(4));
  // For tin 500, ts 300, hv 1000, hin 1400 and h 1100, share is 100 / 400 = 0.25, so t = 300 + 200
  // × 0.25 = 350. When the two temperatures are within 10 of each other, t is their midpoint. When
  // the quotient fails, t falls back to ts.
  if (h > hv) {
    double t = 0.5 * (tin + ts), share = 0.0;
    if (std::abs(tin - ts) > 10.0) {
      if (quotient(h - hv, hin - hv, share)) t = ts + (tin - ts) * share;
      else t = ts;
    }
    x(l.exhaust(2)) = t;
    exhaust_flash(l, x, thermo, phase, ids, options, 3, h, work, std_unit, err_unit, status);
  } else {
    double q = 0.0;
    // The lever rule: for hv 1000, hl 200 and h 900, q = 100 / 800 = 0.125. If hv equals hl the
    // quotient fails and the first flash's values stay.
    if (quotient(hv - h, hv - hl, q)) {
      if (q > 0.25) {
        out::box(err_unit, text::BoxKind::Error,
                 {"  Fraction of liquid in exhaust is excessive", "",
                  "  Please check the inlet conditions, the exhaust mass flow,", "",
                  "  the expected power coefficients and outlet pressure", "",
                  "  Model calculations cannot continue."});
        // Status 100 is set, but the exhaust keeps the first flash's values and the code below
        // still runs.
        status = 100;
      } else {
        const double moles = x(l.exhaust(1));
        x(l.exhaust(4)) = h;
        // The mixture's offset-5 value weights the liquid word at M2 + 4 and the vapour word at M
        // + 5 by q and 1 − q.
        x(l.exhaust(5)) = q * x(l.M2 + 4) + (1.0 - q) * x(l.M + 5);
        x(l.F0) = 1.0 - q;
        // The exhaust moles are split into a liquid part at M2 and a vapour part at M + 1.
        x(l.M2) = q * moles;
        x(l.M + 1) = moles - q * moles;
      }
    }
  }
  const double values[2] = {x(l.F0), 0.0};
  double vapour = 0.0, water = 0.0;
  const int64_t no_water = 0;
  // Takes the vapour fraction with no free water. F0 + 1 receives 1 minus the returned value, and
  // copy_phase may be changed by the call.
  SARQ_FLASHAB1(copy_phase, no_water, values, vapour, water);
  x(l.F0 + 1) = 1.0 - vapour;
}

}  // namespace
}  // namespace kest::turbine

using namespace kest;
using namespace kest::turbine;

extern "C" void nuv_turbine_init(int64_t& block, int64_t&, int64_t& status) {
  const int64_t std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
  // Status 1 means no block, no initial-value array, or an incomplete zone; nothing is written in
  // any of those cases.
  if (block == 0 || rec::word(block, rec::kInit) == 0 || !zone_ready(block)) {
    status = 1;
    return;
  }
  status = 0;
  // Every configured value is stored as a one-element array, so these helpers read element 0.
  const auto value = [&](int k) -> const double& { return rec::darray(block, k)[0]; };
  const auto op = [&](int v) -> const double& {
    return rec::darray(block, static_cast<int>(kFirstValue) + v)[0];
  };
  nuv_turbine_init_work(
      rec::word(block, rec::kNumVars), rec::darray(block, rec::kInit), rec::word(block, kComponents),
      rec::iarray(block, kFlagsWord), value(kEnthalpyFactor), value(kMolarFactor),
      op(kLoss), op(kPowerParam), op(kGland),
      op(kActualExhaust), op(kDesignExhaust),
      op(kSpeed), op(kMaxMass), op(kRefTemp),
      op(kRefPres), op(kDesignTemp),
      op(kDesignPres), rec::darray(block, kCoefficients),
      rec::iarray(block, kThermo), rec::word(block, kPhase), rec::word(block, kFreeWater),
      rec::iarray(block, kComponentIds), rec::iarray(block, rec::kOptions), std_unit, err_unit,
      status);
}

extern "C" void nuv_turbine_init_work(
    const int64_t& nvar, double* v, const int64_t& ncomp, const int64_t* flags,
    const double& enthalpy_factor, const double& molar_factor, const double& loss,
    const double& power_param, const double& gland, const double& actual_exhaust,
    const double& design_exhaust, const double& speed, const double& max_mass,
    const double& ref_temp, const double& ref_pres, const double& design_temp,
    const double& design_pres, const double* c, int64_t* thermo, const int64_t& phase,
    const int64_t&, const int64_t* ids, const int64_t* options, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& status) {
  // A negative component count is treated as 0.
  const int64_t n = ncomp < 0 ? 0 : ncomp;
  const Layout l = layout(n, flags, phase, options[6]);
  // Only the block's own variables are written.
  if (v == nullptr || nvar < l.nvar) return;
  // Positions are numbered from 1, as in the layout.
  const auto x = [&](int64_t i) -> double& { return v[i - 1]; };
  std::vector<double> work(static_cast<std::size_t>(nvar + 3 * n + 41), 0.0);

  // Configured values.
  x(1) = speed;
  x(6) = loss;
  x(7) = power_param;
  x(l.max_ref()) = max_mass;
  x(l.ref_temp()) = ref_temp;
  x(l.ref_pres()) = ref_pres;
  x(l.design_temp()) = design_temp;
  x(l.design_pres()) = design_pres;
  x(l.design_exhaust()) = design_exhaust;
  // The design composition starts as the throttle composition.
  for (int64_t k = 1; k <= n; ++k) x(l.design_comp(k)) = x(l.throttle_comp(k));

  std::vector<double> z(static_cast<std::size_t>(n));
  for (int64_t k = 1; k <= n; ++k) z[k - 1] = x(l.throttle_comp(k));
  double mw = 0.0;
  SARQ_STREAMMW(n, ids, z.data(), mw);
  // The factor that turns moles into mass: the throttle stream's molecular weight times the
  // configured molar factor.
  const double to_mass = mw * molar_factor;
  x(l.throttle_mass()) = to_mass * x(l.throttle(1));

  // The design power curve at the inlet mass flow.
  x(8) = 70.0;
  x(4) = 1.0;
  const double w = x(l.throttle_mass());
  // A cubic in the inlet mass flow. For example, coefficients 10, 2, 0, 0 at w = 5 give 10 + 2 × 5
  // = 20.
  const double pw = c[0] + c[1] * w + c[2] * w * w + c[3] * w * w * w;
  x(3) = pw;
  x(5) = pw;
  x(2) = pw + x(7);
  // Optional variables are written only when the layout gave them a nonzero position.
  if (l.power_eff) x(l.power_eff) = 1.0;
  if (l.deltap) x(l.deltap) = x(l.design_exhaust()) - x(l.design_pres());
  // Left unchanged when the design pressure is zero.
  if (l.pratio) quotient(x(l.design_exhaust()), x(l.design_pres()), x(l.pratio));

  Props p;
  // Throttle entropy at the throttle temperature and pressure. On failure, status keeps the
  // property routine's code and the rest is skipped.
  if (!properties(thermo, n, ids, z.data(), x(l.throttle(2)), x(l.throttle(3)), work, nvar, p,
                  status)) {
    thermo_failure(err_unit);
    return;
  }
  x(l.throttle_entr()) = p.entr;

  if (l.g) {
    x(l.gland_mass()) = gland;
    // Gland moles come from the gland mass divided by the mass factor, and are left as they were
    // when that factor is zero.
    quotient(gland, to_mass, x(l.gland(1)));
    for (int q = 2; q <= 5; ++q) x(l.gland(q)) = x(l.throttle(q));
    for (int64_t k = 1; k <= n; ++k) x(l.gland_comp(k)) = x(l.throttle_comp(k));
  }

  std::vector<double> zd(static_cast<std::size_t>(n));
  for (int64_t k = 1; k <= n; ++k) zd[k - 1] = x(l.design_comp(k));
  if (!properties(thermo, n, ids, zd.data(), x(l.design_temp()), x(l.design_pres()), work, nvar,
                  p, status)) {
    thermo_failure(err_unit);
    return;
  }
  x(l.design_enth()) = p.enth;
  x(l.design_entr()) = p.entr;

  // Exhaust.
  x(l.exhaust(1)) = x(l.throttle(1)) - (l.g ? x(l.gland(1)) : 0.0);
  x(l.exhaust_mass()) = to_mass * x(l.exhaust(1));
  for (int64_t k = 1; k <= n; ++k) x(l.exhaust_comp(k)) = x(l.throttle_comp(k));
  x(l.exhaust(3)) = actual_exhaust;
  // A starting temperature 100 below the throttle.
  x(l.exhaust(2)) = x(l.throttle(2)) - 100.0;
  double drop = 0.0;
  // drop is (x(2) + x(6)) divided by the enthalpy factor times the exhaust moles. For a numerator
  // of 500, a factor of 1 and 10 moles, drop is 50, so h is the throttle enthalpy less 50. When
  // the quotient fails, have_h is false.
  const bool have_h = quotient(x(2) + x(6), enthalpy_factor * x(l.exhaust(1)), drop);
  const double h = x(l.throttle(4)) - drop;
  if (!l.two_phase) {
    if (have_h) x(l.exhaust(4)) = h;
    // A single-phase exhaust takes its molar volume at the guessed temperature and the actual
    // exhaust pressure, using the throttle composition.
    if (!properties(thermo, n, ids, z.data(), x(l.exhaust(2)), x(l.exhaust(3)), work, nvar, p,
                    status)) {
      thermo_failure(err_unit);
      return;
    }
    x(l.exhaust(5)) = p.mvol;
  }
  int64_t copy_phase = phase;  // the structure's code stays; the flash may change its copy
  if (l.two_phase) two_phase_exhaust(l, x, thermo, phase, ids, options, have_h, h, work, copy_phase,
                                     std_unit, err_unit, status);

  // The isentropic states start at the exhaust's.
  for (int q = 1; q <= 5; ++q) {
    // Both isentropic states begin as the exhaust's state. After the loop, the design one takes
    // the design exhaust pressure instead.
    x(l.idm(q)) = x(l.exhaust(q));
    x(l.iam(q)) = x(l.exhaust(q));
  }
  x(l.idm(3)) = x(l.design_exhaust());
  x(l.iam(3)) = x(l.exhaust(3));
  for (int64_t k = 1; k <= n; ++k) {
    x(l.idm_comp(k)) = x(l.exhaust_comp(k));
    x(l.iam_comp(k)) = x(l.exhaust_comp(k));
  }
  if (l.two_phase && (copy_phase == 0 || copy_phase == -2)) {
    // Both isentropic flashes start as the exhaust's: fraction, then each
    // group's state, sum, components and fugacities (not the Murphree word).
    const auto copy_flash = [&](int64_t fraction, int64_t vap, int64_t liq) {
      x(fraction) = x(l.F0);
      // Copies 2n + 6 words per group; for n = 3 that is 12 vapour and 12 liquid words.
      for (int64_t k = 0; k <= 2 * n + 5; ++k) {
        x(vap + k) = x(l.M + 1 + k);
        x(liq + k) = x(l.M2 + k);
      }
    };
    copy_flash(l.G0, l.N + 1, l.N2);
    copy_flash(l.B0, l.Bv + 1, l.B2);
  }

  // Maximum mass at the inlet conditions, the pressures in PSIA.
  Props r;
  int64_t ignored = 0;
  // This call's status goes to a local, so it never reaches status.
  properties(thermo, n, ids, z.data(), x(l.ref_temp()), x(l.ref_pres()), work, nvar, r, ignored);
  char psia_text[16];
  int64_t def = 0, idx = 0, st = 0;
  // Both the throttle and reference pressures are converted to PSIA before the ratio is formed.
  SARQ_EUCDEF("PSIA", psia_text, def, st, 4, 16);
  SARQ_EUCINDEX("PSIA", idx, st, 4);
  double pt = x(l.throttle(3)), pr = x(l.ref_pres());
  SARQ_EUCX(def, idx, x(l.throttle(3)), pt, st);
  SARQ_EUCX(def, idx, x(l.ref_pres()), pr, st);
  double ratio = 0.0;
  // The maximum mass scales with the square root of the pressure-volume ratio. For a ratio of
  // 0.81, the actual maximum is 0.9 of the reference and the delta is 0.1 of it. When the quotient
  // fails or the ratio is negative, both words are left as they were.
  if (quotient(pt * r.mvol, pr * x(l.throttle(5)), ratio) && ratio >= 0.0) {
    x(l.max_act()) = x(l.max_ref()) * SARQ_DSQRT(ratio);
    x(l.max_delta()) = x(l.max_ref()) - x(l.max_act());
  }
}

// The turbine's starting values.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/machines/turbine.h"

namespace kest::turbine {
namespace {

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
  double mvol = 0.0, enth = 0.0, entr = 0.0;
};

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
  out.mvol = a2[1];
  out.enth = a2[2];
  out.entr = a2[4];
  return true;
}

}  // namespace
}  // namespace kest::turbine

using namespace kest;
using namespace kest::turbine;

extern "C" void nuv_turbine_init(int64_t& block, int64_t&, int64_t& status) {
  const int64_t std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
  if (block == 0 || rec::word(block, rec::kInit) == 0 || !zone_ready(block)) {
    status = 1;
    return;
  }
  status = 0;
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
    const int64_t&, const int64_t* ids, const int64_t* options, const int64_t&,
    const int64_t& err_unit, int64_t& status) {
  const int64_t n = ncomp < 0 ? 0 : ncomp;
  const Layout l = layout(n, flags, phase, options[6]);
  // Only the block's own variables are written.
  if (v == nullptr || nvar < l.nvar) return;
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
  for (int64_t k = 1; k <= n; ++k) x(l.design_comp(k)) = x(l.throttle_comp(k));

  std::vector<double> z(static_cast<std::size_t>(n));
  for (int64_t k = 1; k <= n; ++k) z[k - 1] = x(l.throttle_comp(k));
  double mw = 0.0;
  SARQ_STREAMMW(n, ids, z.data(), mw);
  const double to_mass = mw * molar_factor;
  x(l.throttle_mass()) = to_mass * x(l.throttle(1));

  // The design power curve at the inlet mass flow.
  x(8) = 70.0;
  x(4) = 1.0;
  const double w = x(l.throttle_mass());
  const double pw = c[0] + c[1] * w + c[2] * w * w + c[3] * w * w * w;
  x(3) = pw;
  x(5) = pw;
  x(2) = pw + x(7);
  if (l.power_eff) x(l.power_eff) = 1.0;
  if (l.deltap) x(l.deltap) = x(l.design_exhaust()) - x(l.design_pres());
  if (l.pratio) quotient(x(l.design_exhaust()), x(l.design_pres()), x(l.pratio));

  Props p;
  if (!properties(thermo, n, ids, z.data(), x(l.throttle(2)), x(l.throttle(3)), work, nvar, p,
                  status)) {
    thermo_failure(err_unit);
    return;
  }
  x(l.throttle_entr()) = p.entr;

  if (l.g) {
    x(l.gland_mass()) = gland;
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
  x(l.exhaust(2)) = x(l.throttle(2)) - 100.0;
  double drop = 0.0;
  const bool have_h = quotient(x(2) + x(6), enthalpy_factor * x(l.exhaust(1)), drop);
  const double h = x(l.throttle(4)) - drop;
  if (!l.two_phase) {
    if (have_h) x(l.exhaust(4)) = h;
    if (!properties(thermo, n, ids, z.data(), x(l.exhaust(2)), x(l.exhaust(3)), work, nvar, p,
                    status)) {
      thermo_failure(err_unit);
      return;
    }
    x(l.exhaust(5)) = p.mvol;
  } else if (have_h) {
    // The exhaust flash's starting state is left to the flash
    // initialisation; the mixture takes the balance enthalpy.
    x(l.exhaust(4)) = h;
  }

  // The isentropic states start at the exhaust's.
  for (int q = 1; q <= 5; ++q) {
    x(l.idm(q)) = x(l.exhaust(q));
    x(l.iam(q)) = x(l.exhaust(q));
  }
  x(l.idm(3)) = x(l.design_exhaust());
  x(l.iam(3)) = x(l.exhaust(3));
  for (int64_t k = 1; k <= n; ++k) {
    x(l.idm_comp(k)) = x(l.exhaust_comp(k));
    x(l.iam_comp(k)) = x(l.exhaust_comp(k));
  }

  // Maximum mass at the inlet conditions.
  Props r;
  int64_t ignored = 0;
  properties(thermo, n, ids, z.data(), x(l.ref_temp()), x(l.ref_pres()), work, nvar, r, ignored);
  double ratio = 0.0;
  if (quotient(x(l.throttle(3)) * r.mvol, x(l.ref_pres()) * x(l.throttle(5)), ratio) &&
      ratio >= 0.0) {
    x(l.max_act()) = x(l.max_ref()) * std::sqrt(ratio);
    x(l.max_delta()) = x(l.max_ref()) - x(l.max_act());
  }
}

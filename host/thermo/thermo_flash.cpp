// Ideal thermodynamics of the reference host: phase properties (SARQ_THERMO)
// and the isothermal flash (SARQ_XFLASH).
//
// Both work in the unit set in force (the current words of SARQ_UNITSDEF):
// values are taken to SI (K, Pa, J/kmol, m3/kmol) on entry and back on exit.
// K-values are Wilson's; liquid volumes add the components' standard volumes;
// enthalpies integrate the heat capacity from 298.15 K (ideal gas 0 there)
// and take the heat of vaporisation (Clausius-Clapeyron on the vapour
// pressure fit) off for the liquid.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "components.h"
#include "thermo_liquid.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"

namespace {

namespace comp = kesthost::comp;

bool g_thermo_fail_next = false;
std::vector<kesthost::XflashCall> g_xflash_calls;
bool g_xflash_write_back = false;
double g_xflash_temp = 0.0, g_xflash_pres = 0.0;

void isothermal_flash(const int64_t& water_comp, const int64_t& count, const int64_t* ids,
                      const double* z, double* x, double* y, double temp, double pres,
                      double& vapour_fraction, double& water_fraction, double& vapour_limit,
                      double& water_ratio, int64_t& status);
bool enthalpy_temperature(const int64_t& water_comp, const int64_t& count, const int64_t* ids,
                          const double* z, double pres, double target, double& t);
bool fraction_state(int64_t count, const int64_t* ids, const double* z, double v, bool find_t,
                    double& t, double& p);
bool g_ratio_fixed = false;
bool g_enthalpy_fixed = false;
double g_enthalpy = 0.0;
double g_ratio = 0.0;

constexpr double kGas = 8314.462618;  // J/(kmol K)
constexpr double kTref = 298.15;      // K

// Current-set code of a unit class, and its SI counterpart.
struct Conv {
  int cls;
  const char* si;
  double to_si(double v) const { return convert(SARQ_UNITSDEF[cls], kesthost::unit_code(si), v); }
  double from_si(double v) const {
    return convert(kesthost::unit_code(si), SARQ_UNITSDEF[cls], v);
  }
  static double convert(int64_t from, int64_t to, double v) {
    double r = v;
    int64_t st = 0;
    SARQ_EUCX(from, to, v, r, st);
    return r;
  }
};
constexpr Conv kTemp{2, "K"}, kPres{3, "PA"}, kEnth{8, "J/KMOL"}, kVol{11, "M3/KMOL"};

// Heat-capacity integral from kTref to t, J/kmol.
double sensible(const comp::Component& c, double t) {
  const auto f = [&](double x) {
    return x * (c.cp_a + x * (c.cp_b / 2 + x * (c.cp_c / 3 + x * c.cp_d / 4)));
  };
  return f(t) - f(kTref);
}

// Heat-capacity integral of cp / T from kTref to t, J/(kmol K).
double sensible_entropy(const comp::Component& c, double t) {
  const auto f = [&](double x) {
    return c.cp_a * std::log(x) + x * (c.cp_b + x * (c.cp_c / 2 + x * c.cp_d / 3));
  };
  return f(t) - f(kTref);
}

// Heat of vaporisation at t from the vapour-pressure fit (kPa, K), J/kmol.
double vaporisation(const comp::Component& c, double t) {
  if (!c.has_vapour_pressure() || t + c.vp_c <= 0.0) return 0.0;
  return kGas * c.vp_b * t * t / ((t + c.vp_c) * (t + c.vp_c));
}

double wilson(const comp::Component& c, double t, double p) {
  if (c.tc <= 0.0 || c.pc <= 0.0) return 0.0;  // no vapour pressure: stays liquid
  return c.pc * 1e3 / p * std::exp(5.373 * (1.0 + c.omega) * (1.0 - c.tc / t));
}

// The components of ids; false when one is unknown.
bool lookup(int64_t n, const int64_t* ids, std::vector<const comp::Component*>& out) {
  out.assign(static_cast<std::size_t>(std::max<int64_t>(n, 0)), nullptr);
  for (int64_t i = 0; i < n; ++i)
    if ((out[i] = comp::by_id(ids[i])) == nullptr) return false;
  return n >= 1;
}

// Rachford-Rice: sum z (K - 1) / (1 + b (K - 1)) = 0 by Newton, kept inside
// the bracket where every denominator stays positive (bisection when a step
// leaves it). All K above 1 gives 1, all below gives 0. False without
// convergence.
bool rachford_rice(const std::vector<double>& z, const std::vector<double>& k, double& beta) {
  double kmin = HUGE_VAL, kmax = 0.0;
  for (std::size_t i = 0; i < z.size(); ++i)
    if (z[i] > 0.0) {
      kmin = std::min(kmin, k[i]);
      kmax = std::max(kmax, k[i]);
    }
  if (kmin >= 1.0) {
    beta = 1.0;
    return true;
  }
  if (kmax <= 1.0) {
    beta = 0.0;
    return true;
  }
  double lo = 1.0 / (1.0 - kmax), hi = 1.0 / (1.0 - kmin);
  const double span = hi - lo;
  lo += 1e-12 * span;
  hi -= 1e-12 * span;
  double b = std::clamp(beta, lo, hi);
  for (int it = 0; it < 200; ++it) {
    double f = 0.0, df = 0.0;
    for (std::size_t i = 0; i < z.size(); ++i) {
      const double d = k[i] - 1.0, den = 1.0 + b * d;
      f += z[i] * d / den;
      df -= z[i] * d * d / (den * den);
    }
    if (std::fabs(f) < 1e-12) {
      beta = b;
      return true;
    }
    (f > 0.0 ? lo : hi) = b;  // f falls with b
    double next = b - f / df;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::fabs(next - b) < 1e-15 * std::max(1.0, std::fabs(b))) {
      beta = next;
      return true;
    }
    b = next;
  }
  beta = b;
  return false;
}

}  // namespace

KESTHOST_C void SARQ_THERMO(const int64_t* /*thermo*/, const int64_t& /*phase*/,
                            const int64_t& count, const int64_t* ids, const double* x,
                            const double* y, const double& temp, const double& pres, double* w1,
                            double* w2, double* w3, double* w4, double* w5, double* /*w6*/,
                            int64_t& status) {
  std::vector<const comp::Component*> cs;
  const double t = kTemp.to_si(temp), p = kPres.to_si(pres);
  if (std::exchange(g_thermo_fail_next, false) || !(t > 0.0) || !(p > 0.0) ||
      !lookup(count, ids, cs)) {
    status = 1;
    return;
  }
  double vl = 0.0, hl = 0.0, hv = 0.0;
  for (int64_t i = 0; i < count; ++i) {
    const auto& c = *cs[i];
    vl += x[i] * c.vliq;
    hl += x[i] * (sensible(c, t) - vaporisation(c, t));
    hv += y[i] * sensible(c, t);
    w3[i] = wilson(c, t, p);
    w4[i] = 1.0;
  }
  const double vv = kGas * t / p;
  w1[0] = p * vl / (kGas * t);
  w1[1] = kVol.from_si(vl);
  w1[2] = kEnth.from_si(hl);
  // Transport properties, in their own fixed units (CP, Btu/h ft R, DYN/CM)
  // whatever the unit set: elements 10, 11 and 12 of the 20-value arrays.
  w1[9] = kesthost::liquid::mixture_viscosity(cs.data(), x, count, t);
  w1[10] = kesthost::liquid::mixture_conductivity(cs.data(), x, count, t);
  w1[11] = kesthost::liquid::mixture_surface_tension(cs.data(), x, count, t);
  // The vapour's: viscosity (CP) and thermal conductivity (Btu/h ft R); a
  // gas has no surface tension.
  w2[9] = kesthost::liquid::mixture_gas_viscosity(cs.data(), y, count, t);
  w2[10] = kesthost::liquid::mixture_gas_conductivity(cs.data(), y, count, t);
  w2[11] = 0.0;
  w2[0] = 1.0;
  w2[1] = kVol.from_si(vv);
  w2[2] = kEnth.from_si(hv);
  // Only element 1: callers of several components hand a single real there.
  if (w5 != nullptr) {
    const auto& first = *cs[0];
    w5[0] = g_ratio_fixed ? g_ratio
                          : (first.has_vapour_pressure() ? first.vapour_pressure(t) * 1e3 / p : 0.0);
  }
  if (g_enthalpy_fixed) w1[2] = w2[2] = g_enthalpy;
  // Fifth value of each area: the molar entropy, 0 for each pure ideal gas
  // at kTref and one atmosphere; the vapour's falls with R ln P/P0, both
  // rise by the entropy of ideal mixing, and the liquid's lies below by the
  // heat of vaporisation over T. In the set's enthalpy unit per degree of
  // its temperature unit.
  {
    constexpr double kP0 = 101325.0;  // Pa
    const auto mixing = [&](const double* f) {
      double m = 0.0;
      for (int64_t i = 0; i < count; ++i)
        if (f[i] > 0.0) m -= kGas * f[i] * std::log(f[i]);
      return m;
    };
    double sl = mixing(x), sv = mixing(y) - kGas * std::log(p / kP0);
    for (int64_t i = 0; i < count; ++i) {
      const auto& c = *cs[i];
      sl += x[i] * (sensible_entropy(c, t) - vaporisation(c, t) / t);
      sv += y[i] * sensible_entropy(c, t);
    }
    const double kelvin_per_degree = kTemp.to_si(1.0) - kTemp.to_si(0.0);
    w1[4] = kEnth.from_si(sl * kelvin_per_degree);
    w2[4] = kEnth.from_si(sv * kelvin_per_degree);
  }
  // Ninth value of each area: the ideal-gas heat-capacity ratio Cp/(Cp - R)
  // of that area's composition.
  constexpr double kR = 8314.462618;  // J/(kmol K)
  double cpx = 0.0, cpy = 0.0;
  for (int64_t i = 0; i < count; ++i) {
    cpx += x[i] * cs[i]->heat_capacity(t);
    cpy += y[i] * cs[i]->heat_capacity(t);
  }
  w1[8] = cpx > kR ? cpx / (cpx - kR) : 1.0;
  w2[8] = cpy > kR ? cpy / (cpy - kR) : 1.0;
}

namespace {

// Mixture molar volume (set's unit) of z flashed at temp and pres: the phase
// volumes of SARQ_THERMO weighted by the phase fractions (free water with the
// liquid's). False when the flash or the properties fail.
bool flashed_volume(int64_t water_comp, int64_t count, const int64_t* ids, const double* z,
                    double temp, double pres, double& volume) {
  const auto n = static_cast<std::size_t>(count);
  std::vector<double> x(n), y(n), w1(20), w2(20), w3(n), w4(n), w5(n + 1), w6(n + 1);
  double beta = 0.0, water = 0.0, limit = 1.0, ratio = 0.0;
  int64_t status = 0;
  isothermal_flash(water_comp, count, ids, z, x.data(), y.data(), temp, pres, beta, water, limit,
                   ratio, status);
  if (status != 0) return false;
  SARQ_THERMO(nullptr, 0, count, ids, x.data(), y.data(), temp, pres, w1.data(), w2.data(),
              w3.data(), w4.data(), w5.data(), w6.data(), status);
  if (status != 0) return false;
  const double b = std::clamp(beta, 0.0, 1.0);
  volume = b * w2[1] + (1.0 - b) * w1[1];
  return std::isfinite(volume);
}

// The pressure (set's unit) at which the flashed feed has molar volume
// `target` at temp: bisection on the logarithm of the pressure between a
// millionth and a million times the pressure handed in (the volume falls as
// the pressure rises).
bool volume_pressure(int64_t water_comp, int64_t count, const int64_t* ids, const double* z,
                     double temp, double target, double& pres) {
  if (count < 1 || !(pres > 0.0) || !(target > 0.0) || !std::isfinite(target)) return false;
  double lo = std::log(pres) - std::log(1e6), hi = std::log(pres) + std::log(1e6);
  double v = 0.0;
  if (!flashed_volume(water_comp, count, ids, z, temp, std::exp(lo), v) || v < target) return false;
  if (!flashed_volume(water_comp, count, ids, z, temp, std::exp(hi), v) || v > target) return false;
  for (int k = 0; k < 200 && hi - lo > 1e-12; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (!flashed_volume(water_comp, count, ids, z, temp, std::exp(mid), v)) return false;
    (v > target ? lo : hi) = mid;
  }
  pres = std::exp(0.5 * (lo + hi));
  return true;
}

}  // namespace

KESTHOST_C void SARQ_XFLASH(const int64_t* /*thermo*/, const int64_t& /*phase*/,
                            const int64_t& water_comp, const int64_t& /*water_ratio*/,
                            const int64_t& count, const int64_t* ids, const double* z, double* x,
                            double* y, double& temp, double& pres, const double& /*feed*/,
                            double& vapour_fraction, double& water_fraction,
                            double& vapour_limit, double& water_ratio, double* /*work1*/,
                            double* /*work2*/, const double& spec_value,
                            const int64_t& spec_code, const int64_t& spec_mode,
                            const int64_t& /*a50*/, const int64_t& /*a51*/,
                            const int64_t& /*message_unit*/, int64_t& status) {
  // The record of calls is for tests; a long run keeps only the latest.
  if (g_xflash_calls.size() >= 256) g_xflash_calls.erase(g_xflash_calls.begin());
  g_xflash_calls.push_back({spec_code, spec_mode, spec_value, temp, pres});
  // Code 3 in mode 1: the temperature at which the feed, flashed at
  // the given pressure, has the enthalpy spec_value; written back.
  if (spec_code == 3 && spec_mode == 1) {
    double t = 0.0;
    if (!enthalpy_temperature(water_comp, count, ids, z, pres, kEnth.to_si(spec_value), t)) {
      status = 1;
      return;
    }
    temp = kTemp.from_si(t);
  } else if (spec_code == 2 && spec_mode == 2) {
    // A molar volume given (spec_value, in the set's unit): the pressure at
    // the given temperature at which the flashed feed takes it; written back.
    if (!volume_pressure(water_comp, count, ids, z, temp, spec_value, pres)) {
      status = 1;
      return;
    }
  } else if ((spec_code == -3 && spec_mode == 1) || spec_mode == 2) {
    // A vapour fraction given: in mode 1 the temperature at the given
    // pressure (1: the dew point), in mode 2 the pressure at the given
    // temperature (0: the bubble point); written back.
    double t = kTemp.to_si(temp), p = kPres.to_si(pres);
    if (!fraction_state(count, ids, z, spec_value, spec_mode == 1, t, p)) {
      status = 1;
      return;
    }
    if (spec_mode == 1) temp = kTemp.from_si(t);
    else pres = kPres.from_si(p);
  }
  isothermal_flash(water_comp, count, ids, z, x, y, temp, pres, vapour_fraction, water_fraction,
                   vapour_limit, water_ratio, status);
  if (g_xflash_write_back) {
    temp = g_xflash_temp;
    pres = g_xflash_pres;
  }
}

namespace {

void isothermal_flash(const int64_t& water_comp, const int64_t& count, const int64_t* ids,
                      const double* z, double* x, double* y, double temp, double pres,
                      double& vapour_fraction, double& water_fraction, double& vapour_limit,
                      double& water_ratio, int64_t& status) {
  std::vector<const comp::Component*> cs;
  const double t = kTemp.to_si(temp), p = kPres.to_si(pres);
  status = 0;
  if (!(t > 0.0) || !(p > 0.0) || !lookup(count, ids, cs)) {
    status = 1;
    return;
  }
  const auto n = static_cast<std::size_t>(count);
  std::vector<double> k(n), zz(z, z + n);
  for (std::size_t i = 0; i < n; ++i) k[i] = wilson(*cs[i], t, p);
  double beta = 0.5;
  bool ok = rachford_rice(zz, k, beta);
  water_fraction = 0.0;
  vapour_limit = 1.0;
  const std::size_t wi = static_cast<std::size_t>(water_comp - 1);
  bool free_water = false;
  if (water_comp >= 1 && water_comp <= count) {
    // Free water: pure water beside a water-free liquid, the vapour holding
    // water at its vapour pressure. Scaled, the hydrocarbons obey an ordinary
    // Rachford-Rice (z' = z / (1 - zw), K' = K / (1 - ys)); free water is
    // kept when it comes out positive.
    const double ys = cs[wi]->vapour_pressure(t) * 1e3 / p;
    water_ratio = ys;
    const double zw = z[wi];
    if (ys < 1.0 && zw > 0.0 && zw < 1.0) {
      std::vector<double> zh(n, 0.0), kh(n, 1.0);
      for (std::size_t i = 0; i < n; ++i)
        if (i != wi) {
          zh[i] = z[i] / (1.0 - zw);
          kh[i] = k[i] / (1.0 - ys);
        }
      double bh = 0.5;
      const bool okh = rachford_rice(zh, kh, bh);
      const double b3 = bh * (1.0 - zw) / (1.0 - ys), w = zw - b3 * ys;
      if (w > 0.0) {
        free_water = true;
        ok = okh;
        beta = b3;
        water_fraction = w;
        vapour_limit = 1.0 - w;
        for (std::size_t i = 0; i < n; ++i) {
          x[i] = i == wi ? 0.0 : zh[i] / (1.0 + bh * (kh[i] - 1.0));
          y[i] = i == wi ? ys : k[i] * x[i];
        }
      }
    }
  }
  if (!free_water)
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = z[i] / (1.0 + beta * (k[i] - 1.0));
      y[i] = k[i] * x[i];
    }
  vapour_fraction = beta;
  if (!ok) status = 1;
}

}  // namespace

namespace {

// The enthalpy (J/kmol) of the feed flashed at t kelvin: the phases as the
// isothermal flash splits them, a fraction outside 0..1 taken as one phase.
bool flash_enthalpy(const int64_t& water_comp, const int64_t& count, const int64_t* ids,
                    const double* z, double t, double pres, double& h) {
  std::vector<const comp::Component*> cs;
  if (!lookup(count, ids, cs)) return false;
  const auto n = static_cast<std::size_t>(count);
  std::vector<double> x(n), y(n);
  double beta = 0.0, w = 0.0, limit = 0.0, ratio = 0.0;
  int64_t st = 0;
  isothermal_flash(water_comp, count, ids, z, x.data(), y.data(), kTemp.from_si(t), pres, beta, w,
                   limit, ratio, st);
  const auto vapour = [&](const double* c) {
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) s += c[i] * sensible(*cs[i], t);
    return s;
  };
  const auto liquid = [&](const double* c) {
    double s = 0.0;
    for (std::size_t i = 0; i < n; ++i) s += c[i] * (sensible(*cs[i], t) - vaporisation(*cs[i], t));
    return s;
  };
  if (!(beta > 0.0) && w <= 0.0) {
    h = liquid(z);
  } else if (beta >= 1.0) {
    h = vapour(z);
  } else {
    h = beta * vapour(y.data()) + (1.0 - beta - w) * liquid(x.data());
    if (w > 0.0) {
      const auto& wc = *cs[static_cast<std::size_t>(water_comp - 1)];
      h += w * (sensible(wc, t) - vaporisation(wc, t));
    }
  }
  return std::isfinite(h);
}

// Bisection on the temperature between 20 K and 3000 K; false when the
// enthalpy lies outside what that range gives.
bool enthalpy_temperature(const int64_t& water_comp, const int64_t& count, const int64_t* ids,
                          const double* z, double pres, double target, double& t) {
  if (count < 1 || !(kPres.to_si(pres) > 0.0) || !std::isfinite(target)) return false;
  double lo = 20.0, hi = 3000.0, h_lo = 0.0, h_hi = 0.0;
  if (!flash_enthalpy(water_comp, count, ids, z, lo, pres, h_lo) ||
      !flash_enthalpy(water_comp, count, ids, z, hi, pres, h_hi) || target < h_lo ||
      target > h_hi)
    return false;
  for (int k = 0; k < 80 && hi - lo > 1e-9 * hi; ++k) {
    const double mid = 0.5 * (lo + hi);
    double h = 0.0;
    if (!flash_enthalpy(water_comp, count, ids, z, mid, pres, h)) return false;
    (h < target ? lo : hi) = mid;
  }
  t = 0.5 * (lo + hi);
  return true;
}

}  // namespace

namespace kesthost {
void thermo_fail_next(bool fail) { g_thermo_fail_next = fail; }
std::vector<XflashCall> xflash_calls() { return g_xflash_calls; }
void xflash_calls_clear() { g_xflash_calls.clear(); }
void xflash_write_back(bool on, double temp, double pres) {
  g_xflash_write_back = on;
  g_xflash_temp = temp;
  g_xflash_pres = pres;
}
void thermo_fix_ratio(double ratio) {
  g_ratio_fixed = true;
  g_ratio = ratio;
}
void thermo_ratio_free() { g_ratio_fixed = false; }
void thermo_fix_enthalpy(double enthalpy) {
  g_enthalpy_fixed = true;
  g_enthalpy = enthalpy;
}
void thermo_enthalpy_free() { g_enthalpy_fixed = false; }
}  // namespace kesthost

namespace {

// The temperature (find_t) or the pressure at which the feed splits into the
// vapour fraction v with the Wilson K-values: the root of
// sum z (K - 1) / (1 + v (K - 1)), which rises with the temperature and falls
// with the pressure, by bisection (the pressure on its logarithm).
bool fraction_state(int64_t count, const int64_t* ids, const double* z, double v, bool find_t,
                    double& t, double& p) {
  std::vector<const comp::Component*> cs;
  if (count < 1 || !lookup(count, ids, cs) || !(v >= 0.0 && v <= 1.0)) return false;
  if (find_t ? !(p > 0.0) : !(t > 0.0)) return false;
  const auto g = [&](double tt, double pp) {
    double sum = 0.0;
    for (int64_t i = 0; i < count; ++i) {
      const double k = wilson(*cs[static_cast<std::size_t>(i)], tt, pp);
      sum += z[i] * (k - 1.0) / (1.0 + v * (k - 1.0));
    }
    return sum;
  };
  double lo = find_t ? 20.0 : std::log(1.0), hi = find_t ? 3000.0 : std::log(1e9);
  const auto at = [&](double u) { return find_t ? g(u, p) : g(t, std::exp(u)); };
  const double g_lo = at(lo), g_hi = at(hi);
  // Only the signs count: far out the sum may be infinite.
  if (std::isnan(g_lo) || std::isnan(g_hi) || (g_lo > 0.0) == (g_hi > 0.0)) return false;
  const bool rising = g_hi > g_lo;
  for (int k = 0; k < 200 && hi - lo > 1e-12 * std::max(1.0, std::abs(hi)); ++k) {
    const double mid = 0.5 * (lo + hi);
    const double g_mid = at(mid);
    if (std::isnan(g_mid)) return false;
    ((g_mid < 0.0) == rising ? lo : hi) = mid;
  }
  const double u = 0.5 * (lo + hi);
  if (find_t)
    t = u;
  else
    p = std::exp(u);
  return true;
}

}  // namespace

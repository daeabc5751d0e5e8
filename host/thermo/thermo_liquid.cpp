// Liquid transport properties of the reference host's components.
//
// Per component (by table name):
//   visc_a, visc_b   Andrade's form, ln(mu / CP) = visc_a + visc_b / (T / K),
//                    fitted through two quoted liquid viscosities (at the
//                    normal boiling point or 298.15 K and one further point);
//   sigma_0          surface tension in DYN/CM of the form
//                    sigma = sigma_0 (1 - T / Tc)^1.22, fitted through one
//                    quoted value; components without a critical temperature
//                    (salts, solids) keep sigma_0 at every temperature.
// A component the table does not list (generated pseudo-components) is
// estimated from its boiling point: mu(tb) = 0.2 CP with visc_b = 2.7 tb
// (the light paraffins' ratio), and sigma_0 = 52 DYN/CM (paraffins).
//
// From the component's own constants (mw, tb, tc, pc and the ideal-gas heat
// capacity), for every component:
//   liquid thermal conductivity, Sato-Riedel:
//     k = 1.11 / sqrt(M) (3 + 20 (1 - Tr)^(2/3)) / (3 + 20 (1 - Tbr)^(2/3))
//     W/(m K), Tr = T/Tc (at most 1), Tbr = Tb/Tc; 0.1 W/(m K) without Tc
//     or Tb;
//   gas viscosity, Yoon-Thodos: mu xi = 4.61 Tr^0.618 - 2.04 exp(-0.449 Tr)
//     + 1.94 exp(-4.058 Tr) + 0.1 micropoise, xi = Tc^(1/6) M^(-1/2)
//     Pc^(-2/3) (Tc in K, Pc in atm); 0.01 CP without Tc or Pc;
//   gas thermal conductivity, Eucken: k = mu (Cp + 1.25 R) / M.
// Conductivities leave here in Btu/h ft R (1 W/(m K) = 0.5778 Btu/h ft R).
#include "thermo_liquid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "components.h"

namespace kesthost::liquid {
namespace {

struct Constants {
  const char* name;
  double visc_a, visc_b;
  double sigma_0;
};

// clang-format off
constexpr Constants kLiquid[] = {
  // name        visc_a   visc_b   sigma_0
  {"METHANE",   -5.441,   366.7,   40.0},
  {"ETHANE",    -4.625,   525.0,   51.0},
  {"PROPANE",   -4.692,   712.0,   51.0},
  {"NBUTANE",   -4.806,   886.0,   52.0},
  {"IBUTANE",   -4.598,   805.0,   50.0},
  {"NPENTANE",  -4.050,   761.0,   53.0},
  {"NHEXANE",   -4.419,   958.0,   53.0},
  {"BENZENE",   -4.548,  1203.0,   71.0},
  {"TOLUENE",   -4.211,  1082.0,   66.0},
  {"WATER",     -5.865,  1713.0,  153.0},
  {"N2",        -5.132,   254.0,   28.0},
  {"O2",        -4.650,   269.0,   38.0},
  {"CO2",       -6.532,  1123.0,   75.0},
  {"H2S",       -3.475,   570.0,   80.0},
  {"H2",        -5.868,    30.5,    6.4},
  {"OXYLENE",   -4.033,  1120.0,   65.0},
  {"NACL",      -5.865,  1713.0,   72.0},
  {"SAND",      -5.865,  1713.0,   72.0},
  {"HELIUM",    -5.630,     0.0,    0.8},
};
// clang-format on

Constants constants(const comp::Component& c) {
  for (const Constants& k : kLiquid)
    if (std::strcmp(k.name, c.name) == 0) return k;
  const double tb = c.tb > 0.0 ? c.tb : 300.0;
  const double b = 2.7 * tb;
  return Constants{c.name, std::log(0.2) - b / tb, b, 52.0};
}

}  // namespace

double viscosity(const comp::Component& c, double t) {
  const Constants k = constants(c);
  return std::exp(k.visc_a + (t > 0.0 ? k.visc_b / t : 0.0));
}

double surface_tension(const comp::Component& c, double t) {
  const Constants k = constants(c);
  if (c.tc <= 0.0) return k.sigma_0;
  const double reduced = std::max(0.0, 1.0 - t / c.tc);
  return k.sigma_0 * std::pow(reduced, 1.22);
}

double mixture_viscosity(const comp::Component* const* cs, const double* x, int64_t n,
                         double t) {
  double ln_mu = 0.0;
  for (int64_t i = 0; i < n; ++i) ln_mu += x[i] * std::log(viscosity(*cs[i], t));
  return std::exp(ln_mu);
}

double mixture_surface_tension(const comp::Component* const* cs, const double* x, int64_t n,
                               double t) {
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) s += x[i] * surface_tension(*cs[i], t);
  return s;
}

namespace {
constexpr double kBtuPerW = 0.5778;     // Btu/(h ft R) per W/(m K)
constexpr double kGasR = 8314.462618;   // J/(kmol K)
}  // namespace

double conductivity(const comp::Component& c, double t) {
  if (c.tc <= 0.0 || c.tb <= 0.0 || c.mw <= 0.0) return 0.1 * kBtuPerW;
  const auto term = [&](double tr) { return 3.0 + 20.0 * std::cbrt(std::pow(std::max(0.0, 1.0 - tr), 2.0)); };
  return 1.11 / std::sqrt(c.mw) * term(t / c.tc) / term(c.tb / c.tc) * kBtuPerW;
}

double gas_viscosity(const comp::Component& c, double t) {
  if (c.tc <= 0.0 || c.pc <= 0.0 || c.mw <= 0.0 || !(t > 0.0)) return 0.01;
  const double pc_atm = c.pc / 101.325;
  const double xi = std::pow(c.tc, 1.0 / 6.0) / std::sqrt(c.mw) / std::pow(pc_atm, 2.0 / 3.0);
  const double tr = t / c.tc;
  const double micropoise =
      (4.61 * std::pow(tr, 0.618) - 2.04 * std::exp(-0.449 * tr) + 1.94 * std::exp(-4.058 * tr) +
       0.1) / xi;
  return micropoise * 1e-4;  // 1 CP = 10^4 micropoise
}

double gas_conductivity(const comp::Component& c, double t) {
  if (c.mw <= 0.0) return 0.0;
  const double mu = gas_viscosity(c, t) * 1e-3;  // Pa s
  return mu * (c.heat_capacity(t) + 1.25 * kGasR) / c.mw * kBtuPerW;
}

double mixture_conductivity(const comp::Component* const* cs, const double* x, int64_t n,
                            double t) {
  double k = 0.0;
  for (int64_t i = 0; i < n; ++i) k += x[i] * conductivity(*cs[i], t);
  return k;
}

double mixture_gas_viscosity(const comp::Component* const* cs, const double* y, int64_t n,
                             double t) {
  double num = 0.0, den = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    const double w = y[i] * std::sqrt(std::max(cs[i]->mw, 0.0));
    num += w * gas_viscosity(*cs[i], t);
    den += w;
  }
  return den > 0.0 ? num / den : 0.0;
}

double mixture_gas_conductivity(const comp::Component* const* cs, const double* y, int64_t n,
                                double t) {
  double k = 0.0;
  for (int64_t i = 0; i < n; ++i) k += y[i] * gas_conductivity(*cs[i], t);
  return k;
}

}  // namespace kesthost::liquid

// Liquid transport properties of the reference host's components: viscosity
// and surface tension, the liquid elements 10 and 12 of SARQ_THERMO.
#pragma once
#include <cstdint>

namespace kesthost::comp {
struct Component;
}

namespace kesthost::liquid {

// Viscosity of the pure liquid in CP at t kelvin.
double viscosity(const comp::Component& c, double t);
// Surface tension of the pure liquid in DYN/CM at t kelvin (0 at and above
// the critical temperature).
double surface_tension(const comp::Component& c, double t);

// Mixture values over mole fractions x: ln(mu) = sum x ln(mu_i);
// sigma = sum x sigma_i.
double mixture_viscosity(const comp::Component* const* cs, const double* x, int64_t n, double t);
double mixture_surface_tension(const comp::Component* const* cs, const double* x, int64_t n,
                               double t);

}  // namespace kesthost::liquid

// Transport properties of the reference host's components: the elements 10
// (viscosity, CP), 11 (thermal conductivity, Btu/h ft R) and 12 (surface
// tension, DYN/CM) of SARQ_THERMO's liquid and vapour blocks.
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

// Thermal conductivity of the pure liquid in Btu/h ft R at t kelvin.
double conductivity(const comp::Component& c, double t);
// Low-pressure gas viscosity in CP and thermal conductivity in Btu/h ft R at
// t kelvin.
double gas_viscosity(const comp::Component& c, double t);
double gas_conductivity(const comp::Component& c, double t);

// Mixture values over mole fractions: the liquid's conductivity
// sum x k_i; the gas's viscosity sum y mu_i sqrt(M_i) / sum y sqrt(M_i) and
// conductivity sum y k_i.
double mixture_conductivity(const comp::Component* const* cs, const double* x, int64_t n,
                            double t);
double mixture_gas_viscosity(const comp::Component* const* cs, const double* y, int64_t n,
                             double t);
double mixture_gas_conductivity(const comp::Component* const* cs, const double* y, int64_t n,
                                double t);

}  // namespace kesthost::liquid

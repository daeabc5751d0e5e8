// Expected sizes of the shared stream, solid and embedded-flash sections,
// written from what each section is meant to hold, independently of the
// builders, so that a probe block's self-check is a real cross-check.
#pragma once
#include <cstdint>
#include <span>

namespace kesttest::sizing {

// Variables of a run of substreams: per substream with components, the flow
// bases it carries (MASS from mass flag 1, VOLUME with it when the volume flag
// is set too, STDVOL from mass flag 3), five state variables and one fraction
// per component. A substream without components takes nothing.
inline int64_t stream_vars(std::span<const int64_t> ncomp, int64_t mass_flag, int64_t vol_flag) {
  int64_t total = 0;
  for (int64_t n : ncomp) {
    if (n == 0) continue;
    const int64_t bases = (mass_flag >= 1 ? 1 : 0) + (mass_flag >= 1 && vol_flag >= 1 ? 1 : 0) +
                          (mass_flag >= 3 ? 1 : 0);
    total += bases + 5 + (n > 0 ? n : 0);
  }
  return total;
}

struct Section {
  int64_t vars, eqns, nz;
};

// A solid section of ns solid components: the inert fraction, the solid
// stream (five state variables and ns fractions) and its sum; an equation per
// state quantity, per component, the phase fraction and the sum; two more
// non-zeroes for each of the caller's enthalpy and molar-volume equations.
inline Section solid(int64_t ns, bool enthalpy_eqn, bool volume_eqn) {
  if (ns == 0) return {0, 0, 0};
  return {7 + ns, 7 + ns, 15 + 7 * ns + (enthalpy_eqn ? 2 : 0) + (volume_eqn ? 2 : 0)};
}

// Equations an embedded flash names: two phase slots of two equations per
// component plus six each, and the equilibrium; nine more with free water.
inline int64_t flash_equations(int64_t nc, bool free_water) {
  return 4 * nc + 13 + (free_water ? 9 : 0);
}

// Variables of an embedded flash layout the caller reserves: the vapour
// fraction, the optional Murphree variable, two slots of five state
// variables, nc fractions, a sum and nc fugacities, and with free water five
// state variables, the water fraction, the flash water fraction, the water
// vapour pressure and the hydrocarbon vapour fraction.
inline int64_t flash_layout_vars(int64_t nc, bool murphree, bool free_water) {
  return 1 + (murphree ? 1 : 0) + 2 * (6 + 2 * nc) + (free_water ? 9 : 0);
}

}  // namespace kesttest::sizing

// Closed counts of the open-equation flash formulations (vapour-liquid, liquid
// with free water, vapour-liquid-liquid), tallied from their documented
// equation lists: every term below is the number of non-zeroes one list item
// brings, summed over the components in closed form. Kept apart from the
// library's builders so that each checks the other.
//
// Notation: N components; m a MASS_RATE equation per stream, v also a
// VOLUME_RATE one; W free water; H, Vq the caller's enthalpy and molar-volume
// equations; ns inert solids. The equilibrium range f..l splits the
// components into nl below f, ri inside f..l and nh above l (a component takes
// the first of these that fits, so crossed bounds leave ri = 0); a phase's
// balances run over 1..l (first phase) or f..N (second phase), of lengths l1
// and l2. c1 and c13 count the components inside f..l of type 1 or less, and
// of type 1 or less or 3.
#include <algorithm>
#include <cstdlib>

#include "host/kesthost_sizing.h"
#include "host/wikest.h"
#include "flash_terms.h"
#include "layout_internal.h"

namespace kesthost::detail {

Terms::Terms(const FlashArgs& a) {
  n = a.nsub >= 1 && a.ncomp ? positive(a.ncomp[0]) : 0;
  m = b2i(a.mass_flag >= 1);
  v = m * b2i(a.vol_flag > 0);
  w = b2i(a.water_comp > 0);
  h = b2i(a.h_eqn > 0);
  vq = b2i(a.v_eqn > 0);
  ns = b2i(a.nsolid > 0);
  m7 = b2i(word(a.options, 7) == 1);
  o29 = b2i(word(a.options, 29) == 1);
  const Range r = equilibrium_range(a.thermo_rec, a.options, n);
  f = r.first;
  l = r.last;
  nl = std::min(n, f - 1);
  ri = positive(l - f + 1);
  nh = n - nl - ri;
  l1 = positive(l);
  l2 = positive(n - f + 1);

  auto type_of = [&](int64_t i) -> int64_t {
    const int64_t id = a.comp_ids ? a.comp_ids[i - 1] : 0;
    return a.comp_type ? a.comp_type(id) : SARQ_COMP_TYPE(id);
  };
  for (int64_t i = f; i <= l; ++i) {
    const int64_t t = type_of(i);
    c1 += b2i(t <= 1);
    c13 += b2i(t <= 1 || t == 3);
  }
  const int64_t key =
      (a.phase == -2 || a.phase == 3) ? std::llabs(word(a.options, 33)) : 0;
  if (key >= 1 && key <= n && key >= f) {
    if (key <= l) {
      const int64_t t = type_of(key);
      key_in = 1;
      key_in_t1 = b2i(t <= 1);
      key_in_t13 = b2i(t <= 1 || t == 3);
    } else {
      key_above = 1;
    }
  }
}

namespace {

// The vapour-liquid (or liquid-liquid) formulation.
Counts vapour_liquid(const Terms& t) {
  Counts c;
  c.equations = 2 * (t.m + t.v + 6 + 2 * t.n) + 1 + t.w * (t.m + t.v + 9);
  const int64_t caller = (t.h + t.vq) * (4 + 3 * t.w);
  // First phase: MASS_RATE 2 + l1, VOLUME_RATE 3, MOLE_RATE 3 (+W, +ns),
  // TEMPERATURE and PRESSURE 2 each, ENTHALPY and MOLAR_VOLUME 3 + l1 each;
  // components: one term below f and above l, inside 1 + 3 (type <= 1)
  // + Murphree + key; the sum 2 + l1; the fugacities.
  const int64_t first = t.m * (2 + t.l1) + 3 * t.v + (3 + t.w + t.ns) + 4 + 2 * (3 + t.l1) +
                        t.nl + t.nh + t.ri * (1 + t.m7) + 3 * t.c1 + t.key_in + (2 + t.l1) +
                        kFugacityTerms * t.n;
  // Second phase: as the first over f..N; components below f 3 (+W, +ns),
  // inside 1 + 2W, + 2 (+ns) for type <= 1 or 3, + 1 for type <= 1; above l
  // 3 + 2W (+ns); the sum 2 + W + l2.
  const int64_t second = t.m * (2 + t.l2) + 3 * t.v + (3 + t.w + t.ns) + 4 + 2 * (3 + t.l2) +
                         t.nl * (3 + t.w + t.ns) + t.ri * (1 + 2 * t.w) + t.c13 * (2 + t.ns) +
                         t.c1 + t.nh * (3 + 2 * t.w + t.ns) + (2 + t.w + t.l2) +
                         kFugacityTerms * t.n;
  const int64_t equilibrium = 2;
  // Water: MASS_RATE 2, VOLUME_RATE 3, MOLE_RATE 3 (+ns), TEMPERATURE and
  // PRESSURE 2 each, ENTHALPY and MOLAR_VOLUME 3 each, the water component 1,
  // water-vapour equilibrium 4 (+opt 29), vapour pressure 4, HC vapour
  // fraction 4 (+opt 29, +ns).
  const int64_t water =
      t.w * (2 * t.m + 3 * t.v + (3 + t.ns) + 4 + 6 + 1 + (4 + t.o29) + 4 + (4 + t.o29 + t.ns));
  c.nonzeros = caller + first + second + equilibrium + water;
  return c;
}

// The liquid formulation with free water: no range, every loop over 1..N.
Counts liquid_water(const Terms& t) {
  Counts c;
  c.equations = 2 * (t.m + t.v) + t.n + 16;
  const int64_t caller = 4 * (t.h + t.vq);
  // Liquid: MASS_RATE 2 + N, VOLUME_RATE 3, MOLE_RATE 3, TEMPERATURE and
  // PRESSURE 2 each, ENTHALPY and MOLAR_VOLUME 3 + N each, components 3 each
  // and one more for water, the sum 1 + N, the water fugacity submodel.
  const int64_t liquid = t.m * (2 + t.n) + 3 * t.v + 3 + 4 + 2 * (3 + t.n) + 3 * t.n + 1 +
                         (1 + t.n) + kFugacityTerms;
  // Water: MASS_RATE 2, VOLUME_RATE 3, MOLE_RATE 3, TEMPERATURE and PRESSURE
  // 2 each, ENTHALPY and MOLAR_VOLUME 3 each, the water component 4, the sum
  // 2, the water fugacity 3.
  const int64_t water = 2 * t.m + 3 * t.v + 3 + 4 + 6 + 4 + 2 + 3;
  const int64_t equilibrium = 3;
  c.nonzeros = caller + liquid + water + equilibrium;
  return c;
}

// The vapour-liquid-liquid formulation.
Counts three_phase(const Terms& t) {
  Counts c;
  c.equations = 3 * (t.m + t.v + 6 + 2 * t.n) + 4;
  const int64_t caller = 6 * (t.h + t.vq);
  // Shared by the three streams: TEMPERATURE and PRESSURE 2 each, the
  // fugacities.
  const int64_t fixed = 4 + kFugacityTerms * t.n;
  // Vapour over 1..l: MASS_RATE 2 + l1, VOLUME_RATE 3, MOLE_RATE 4 (+ns),
  // ENTHALPY and MOLAR_VOLUME 3 + l1 each; components one term each, inside
  // 3 more for type <= 1 and 2 more for the key of that type; sum 1 + l1.
  const int64_t vapour = t.m * (2 + t.l1) + 3 * t.v + (4 + t.ns) + 2 * (3 + t.l1) + t.n +
                         3 * t.c1 + 2 * t.key_in_t1 + (1 + t.l1) + fixed;
  // First liquid over f..N: MOLE_RATE 4 (+ns); components below f 3 (+ns),
  // inside 1, + 4 (+ns) for type <= 1 or 3, + 1 for type <= 1, above l
  // 5 (+ns); sum 1 + l2.
  const int64_t liquid1 = t.m * (2 + t.l2) + 3 * t.v + (4 + t.ns) + 2 * (3 + t.l2) +
                          t.nl * (3 + t.ns) + t.ri + t.c13 * (4 + t.ns) + t.c1 +
                          t.nh * (5 + t.ns) + (1 + t.l2) + fixed;
  // Second liquid over f..N: MOLE_RATE 3 (+ns); components below f 1, inside
  // 1, + 3 for type <= 1 or 3 and 2 more for the key of that type, above l 4
  // and 2 more for the key; sum 1 + l2.
  const int64_t liquid2 = t.m * (2 + t.l2) + 3 * t.v + (3 + t.ns) + 2 * (3 + t.l2) + t.nl +
                          t.ri + 3 * t.c13 + 2 * t.key_in_t13 + 4 * t.nh + 2 * t.key_above +
                          (1 + t.l2) + fixed;
  // VL1E and VL2E 4 each, extended vapour fraction and sum of fractions 3 each.
  const int64_t flash_level = 4 + 4 + 3 + 3;
  c.nonzeros = caller + vapour + liquid1 + liquid2 + flash_level;
  return c;
}

}  // namespace

Counts standard_variant_counts(const FlashArgs& a, FlashForm form) {
  const Terms t(a);
  switch (form) {
    case FlashForm::StdVapLiq: return vapour_liquid(t);
    case FlashForm::StdLiqWater: return liquid_water(t);
    case FlashForm::StdThreePhase: return three_phase(t);
    default: return Counts{};
  }
}

}  // namespace kesthost::detail

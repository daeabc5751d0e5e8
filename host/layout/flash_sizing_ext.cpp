// Closed counts of the extended (slack) flash formulations, tallied from their
// documented equation lists item by item, apart from the library's builders
// so that each checks the other.
//
// Notation as in flash_sizing_std.cpp, with these differences: a stream's
// MASS_RATE (and VOLUME_RATE) equations exist only for mass flag 1 (m), the
// MASS and VOLUME variables (B) as the flags ask for them. [k in] and [k above]
// place the key component inside f..l or above l, [w in] the water component
// inside f..l. Each block's balances run over 1..l (first phase) or f..N.
#include "flash_terms.h"
#include "layout_internal.h"

namespace kesthost::detail {
namespace {

struct Ext {
  Terms t;
  int64_t m, v, caller_eqns, w_in;
  Ext(const FlashArgs& a, bool key_used) : t(a) {
    m = b2i(a.mass_flag == 1);
    v = m * b2i(a.vol_flag > 0);
    caller_eqns = t.h + t.vq;
    const int64_t w = a.water_comp;
    w_in = b2i(w >= 1 && w <= t.n && w >= t.f && w <= t.l);
    if (!key_used) t.key_in = t.key_above = 0;
  }
  // A phase block's MASS_RATE (2 + len), VOLUME_RATE (3), TEMPERATURE and
  // PRESSURE (2 each), ENTHALPY and MOLAR_VOLUME (3 + len each), the sum
  // (1 + len) and its SARQ_FUGAS equations; MOLE_RATE and the component
  // equations are the caller's.
  int64_t block(int64_t len, int64_t mole_rate) const {
    return m * (2 + len) + 3 * v + mole_rate + 4 + 2 * (3 + len) + (1 + len) +
           kFugacityTerms * t.n;
  }
  // The one-component free-water block: MASS_RATE 2, VOLUME_RATE 3,
  // MOLE_RATE 3, TEMPERATURE and PRESSURE 2 each, ENTHALPY and MOLAR_VOLUME
  // 3 each, the water component 4, the sum 2, and its fugacity equation.
  int64_t water_block(int64_t fugacity) const { return 2 * m + 3 * v + 3 + 4 + 6 + 4 + 2 + fugacity; }
};

// Vapour-liquid (liquid-liquid): the first block's components 1 below f,
// 4 inside (+2 for the key), 1 above l; the second's 3, 4, 3; closing 4
// equations of 4, 4, 2, 2.
Counts vapour_liquid(const FlashArgs& a) {
  const Ext x(a, true);
  const Terms& t = x.t;
  Counts c;
  c.equations = 2 * (x.m + x.v) + 4 * t.n + 16;
  const int64_t first = x.block(t.l1, 3) + t.nl + 4 * t.ri + 2 * t.key_in + t.nh;
  const int64_t second = x.block(t.l2, 3) + 3 * t.nl + 4 * t.ri + 3 * t.nh;
  c.nonzeros = 4 * x.caller_eqns + first + second + 12;
  return c;
}

// Liquid with free water: no range; liquid components 3 each and 1 more for
// water, one liquid fugacity equation (SARQ_FUGAS1), the water block with its
// own fugacity equation of 3; closing 4 equations of 4, 4, 2, 2.
Counts liquid_water(const FlashArgs& a) {
  const Ext x(a, false);
  const Terms& t = x.t;
  Counts c;
  c.equations = 2 * (x.m + x.v) + t.n + 19;
  const int64_t liquid = x.block(t.n, 3) - kFugacityTerms * t.n + kFugacityTerms + 3 * t.n + 1;
  c.nonzeros = 4 * x.caller_eqns + liquid + x.water_block(3) + 12;
  return c;
}

// Vapour-liquid with free water: vapour components 1, 4, 1; liquid MOLE_RATE
// 4, components 3 below f, 5 inside (+1 for water inside), 4 above l; the
// water block with its fugacity equation of 4; closing 6 equations of 4, 4,
// 5, 2, 3, 2.
Counts vapour_liquid_water(const FlashArgs& a) {
  const Ext x(a, false);
  const Terms& t = x.t;
  Counts c;
  c.equations = 3 * (x.m + x.v) + 4 * t.n + 26;
  const int64_t vapour = x.block(t.l1, 3) + t.nl + 4 * t.ri + t.nh;
  const int64_t liquid = x.block(t.l2, 4) + 3 * t.nl + 5 * t.ri + x.w_in + 4 * t.nh;
  c.nonzeros = 6 * x.caller_eqns + vapour + liquid + x.water_block(4) + 20;
  return c;
}

// Three-phase: vapour components 1, 4 (+1 key), 1; first liquid MOLE_RATE 4,
// components 3, 7, 5; second liquid over f..N, components 1, 4 (+1 key), 4
// (+2 key); closing 7 equations of 4, 4, 5, 2, 2, 2, 3.
Counts three_phase(const FlashArgs& a) {
  const Ext x(a, true);
  const Terms& t = x.t;
  Counts c;
  c.equations = 3 * (x.m + x.v) + 6 * t.n + 25;
  const int64_t vapour = x.block(t.l1, 3) + t.nl + 4 * t.ri + t.key_in + t.nh;
  const int64_t liquid1 = x.block(t.l2, 4) + 3 * t.nl + 7 * t.ri + 5 * t.nh;
  const int64_t liquid2 =
      x.block(t.l2, 3) + t.nl + 4 * t.ri + t.key_in + 4 * t.nh + 2 * t.key_above;
  c.nonzeros = 7 * x.caller_eqns + vapour + liquid1 + liquid2 + 22;
  return c;
}

}  // namespace

Counts extended_variant_counts(const FlashArgs& a, FlashForm form) {
  switch (form) {
    case FlashForm::ExtVapLiq: return vapour_liquid(a);
    case FlashForm::ExtLiqWater: return liquid_water(a);
    case FlashForm::ExtVapLiqWater: return vapour_liquid_water(a);
    case FlashForm::ExtThreePhase: return three_phase(a);
    default: return Counts{};
  }
}

}  // namespace kesthost::detail

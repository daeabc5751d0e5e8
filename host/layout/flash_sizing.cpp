// Closed counts of one embedded flash, written from the flash's documented
// structure: the host layout, the closed formulation, the further substreams
// and the outlet-stream equations. They are kept apart from the routines that
// lay the flash out, so that each checks the other.
#include <algorithm>

#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "layout_internal.h"

namespace kesthost {
namespace {

using detail::positive;
using detail::word;

int64_t b2i(bool b) { return b ? 1 : 0; }

// An entrainment option o acts in substream s: option 1 in the first
// substream only, option 2 (or more) in every substream.
bool acts(int64_t o, int64_t s) { return (o == 1 && s == 1) || o >= 2; }

// Terms that one flash section brings: the flags and sizes every part needs.
struct Flash {
  const FlashArgs& a;
  detail::FlashForm form;
  int64_t nsub, n, b, m, v;
  bool w, vap, liq, third, closed;
  bool slot1, slot2;  // the first and liquid slots are laid out
  bool out_vap, out_liq, out_wat;

  // `args` carries the free water the selection leaves (see flash_counts).
  explicit Flash(const FlashArgs& args) : a(args) {
    form = detail::select_flash(a.chem_flag, a.options, a.phase, a.water_comp).form;
    nsub = positive(a.nsub);
    n = nsub >= 1 && a.ncomp ? positive(a.ncomp[0]) : 0;
    m = b2i(a.mass_flag > 0);
    v = m * b2i(a.vol_flag > 0);
    b = m + v;
    w = a.water_comp > 0;
    vap = SARQ_ISVAPOR(a.phase) != 0;
    liq = SARQ_ISLIQUID(a.phase) != 0;
    third = w || a.phase == 3;
    closed = form == detail::FlashForm::Closed;
    // The closed and (extended) vapour-liquid layouts have both phase slots
    // whatever the phase code; the others only those of the code.
    const bool both = closed || form == detail::FlashForm::StdVapLiq ||
                      form == detail::FlashForm::ExtVapLiq ||
                      form == detail::FlashForm::ExtVapLiqWater;
    slot1 = both || vap;
    slot2 = both || liq;
    const bool asked = a.ent_liq_vap != 0 || a.ent_wat_vap != 0 || a.ent_sol_vap != 0 ||
                       a.ent_vap_liq != 0 || a.ent_wat_liq != 0 || a.sol_outlet != 0;
    const FlashOutlets mode = flash_outlets();
    const bool outlets = mode == FlashOutlets::On || (mode == FlashOutlets::Auto && asked);
    out_vap = outlets && vap && a.ent_vap_liq >= 0;
    out_liq = outlets && liq && a.ent_liq_vap >= 0;
    out_wat = outlets && third && a.ent_wat_liq >= 0;
  }

  int64_t count(int64_t s) const { return a.ncomp ? a.ncomp[s - 1] : 0; }
  bool present(int64_t s) const { return count(s) != 0; }

  // Variables of the blocks of substreams 2..nsub with components.
  int64_t further_blocks() const {
    int64_t sum = 0;
    for (int64_t s = 2; s <= nsub; ++s)
      if (present(s)) sum += b + 5 + positive(count(s));
    return sum;
  }

  int64_t variables() const {
    const int64_t x = further_blocks();
    const int64_t first = b + 5 + n;                    // a slot's first block
    const int64_t third_first = w ? b + 6 : b + 5 + n;  // the water slot's
    int64_t total = 0;
    using detail::FlashForm;
    if (closed || form == FlashForm::StdVapLiq) {
      total = 4 * n + 13 + 2 * b + b2i(word(a.options, 7) == 1) + (w ? b + 9 : 0);
      total += (vap ? x : 0) + (liq ? x : 0);
      if (w) total += x;
      if (!w && a.phase == 3) total += third_first + x;
    } else if (form == FlashForm::StdLiqWater) {
      // Liquid fraction, the liquid slot with its sum and water fugacity, the
      // one-component water slot with its sum and water fugacity.
      total = 2 * b + n + 16 + (liq ? x : 0) + (third ? x : 0);
    } else if (form == FlashForm::StdThreePhase) {
      // Four fractions, three slots of all components, each with its sum and
      // fugacities.
      total = 3 * b + 6 * n + 22 + (vap ? x : 0) + (liq ? x : 0) + (third ? x : 0);
    } else if (form == FlashForm::ExtVapLiq) {
      // Extended fraction, fraction, two slacks, two slots of all components
      // with their sums and fugacities; free water (liquid-liquid only) adds a
      // one-component third slot.
      total = 2 * b + 4 * n + 16 + (vap ? x : 0) + (liq ? x : 0) + (w ? b + 6 + x : 0);
    } else if (form == FlashForm::ExtLiqWater) {
      // Extended fraction, liquid fraction, two slacks, the liquid slot with
      // its sum and water fugacity, the water slot with its sum and fugacity.
      total = 2 * b + n + 19 + (liq ? x : 0) + (third ? x : 0);
    } else if (form == FlashForm::ExtVapLiqWater) {
      // Extended fraction, two fractions, three slacks, vapour and liquid slots
      // of all components, the one-component water slot; each with its sum
      // and fugacities.
      total = 3 * b + 4 * n + 26 + (vap ? x : 0) + (liq ? x : 0) + (third ? x : 0);
    } else if (form == FlashForm::ExtThreePhase) {
      // Extended fraction, three fractions, three slacks, three slots of all
      // components with their sums and fugacities.
      total = 3 * b + 6 * n + 25 + (vap ? x : 0) + (liq ? x : 0) + (third ? x : 0);
    } else if (detail::is_chemistry(form)) {
      // The formulation's own part, the further substreams of its phases and
      // the free-water slot.
      total = detail::chemistry_variant_counts(a, form).variables + (vap ? x : 0) +
              (liq ? x : 0) + (third ? (w ? b + 6 : 0) + x : 0);
    } else {
      total = (vap ? first + x : 0) + (liq ? first + x : 0) + (third ? third_first + x : 0);
    }
    for (int64_t o : {a.ent_vap_liq, a.ent_liq_vap, a.ent_wat_vap, a.ent_wat_liq})
      total += o == 1 ? 1 : (o >= 2 ? nsub : 0);
    total += b2i(a.ent_sol_vap > 0);
    const int64_t outlet = (present(1) ? b + 5 + n : 0) + x;
    const int64_t water_outlet = w ? (present(1) ? b + 6 : 0) + x : outlet;
    total += (out_vap ? outlet : 0) + (out_liq ? outlet : 0) + (out_wat ? water_outlet : 0);
    return total;
  }

  // The closed formulation: the flash namer's equations, the MASS and VOLUME
  // equations of the variant, and the flash submodel's pattern.
  Counts closed_variant() const {
    Counts c;
    if (!closed) return c;
    c.equations = 4 * n + 13 + 9 * b2i(w) + (m + v) * (2 + b2i(w));
    const detail::Range r = detail::thermo_range(a.thermo_rec, n);
    const int64_t cv = positive(r.last);
    const int64_t cl = positive(n - r.first + 1);
    const int64_t own = m * ((2 + cv) + (2 + cl) + 3 * b2i(w)) + 3 * v * (2 + b2i(w));
    const int64_t submodel =
        flashas_counts(n, w, word(a.options, 7) == 1, a.h_eqn > 0, a.v_eqn > 0).nonzeros;
    c.nonzeros = own + submodel;
    return c;
  }

  // Substreams 2..nsub of each phase stream and of the true-species stream.
  Counts substreams() const {
    Counts c;
    if (nsub < 2) return c;
    enum Route { kVapour, kLiquid, kThird } route = kLiquid;
    if (a.phase == 0 && word(a.thermo_rec, 26) == 0 && count(1) == 1 &&
        word(a.thermo_rec, 62) == 1)
      route = kVapour;
    else if ((a.phase == 3 && word(a.thermo_rec, 63) == 1) ||
             (a.phase == -1 && ((a.water_comp > 0 && a.ss_route == 1) ||
                                (a.water_comp == 0 && a.ss_route == 0))))
      route = kThird;
    const bool truespecies = SARQ_ISTRUE(a.phase, a.chem_flag) != 0;
    for (int64_t s = 2; s <= nsub; ++s) {
      if (!present(s)) continue;
      const int64_t k = positive(count(s));
      const int64_t eqns = m + v + 5 + k;
      const int64_t bases = m * (2 + k) + 3 * v;
      auto phase_block = [&](bool exists, Route r) {
        if (!exists) return;
        const int64_t routed = b2i(route == r);
        c.equations += eqns;
        c.nonzeros += bases + (1 + routed) + 2 + 2 + 2 * (3 + k) + k * (1 + routed);
      };
      phase_block(vap, kVapour);
      phase_block(liq, kLiquid);
      phase_block(third, kThird);
      if (truespecies) {
        c.equations += eqns;
        c.nonzeros += bases + 2 + 2 + 2 + 2 * (3 + k) + 2 * k;
      }
    }
    return c;
  }

  int64_t component_type(int64_t id) const {
    if (a.comp_type) return a.comp_type(id);
    for (int64_t j = 0; j < positive(a.nsolid); ++j)
      if (a.solid_ids && a.solid_ids[j] == id) return 5;
    return 1;
  }

  // Inert-solid terms of component m of the first substream on the outlet
  // that carries the solids (no salt without chemistry).
  int64_t inert_solid_terms(int64_t comp) const {
    if (a.nsolid <= 0 || !a.comp_ids || !a.solid_ids) return 0;
    // A component with a salt carries the salt instead.
    if (a.chem_flag != 0)
      if (const Chemistry* chem = chemistry_find(a.chem_id, n))
        for (const ChemReaction& r : chem->salt)
          if (r.key == comp) return 0;
    const int64_t id = a.comp_ids[comp - 1];
    if (component_type(id) != 5) return 0;
    int64_t matches = 0;
    for (int64_t j = 0; j < a.nsolid; ++j) matches += b2i(a.solid_ids[j] == id);
    return 2 * matches;
  }

  // Feed from phase Y by option o: Y's MOLES (and quantity when q), then the
  // fraction; a negative option takes the whole phase without a fraction.
  static int64_t feed(int64_t o, int64_t s, int64_t q, bool y) {
    const int64_t phase_terms = y ? 1 + q : 0;
    if (o < 0) return phase_terms;
    if (acts(o, s)) return phase_terms + 1;
    return 0;
  }
  static int64_t drain(int64_t o, int64_t s) { return b2i(acts(o, s)); }

  Counts outlets() const {
    Counts c;
    const bool ywat = third;  // the water slot exists exactly with a third phase
    // A vapour or liquid slot of a phase the code lacks (closed and
    // vapour-liquid layouts) has its first substream's block only, so a
    // further substream takes nothing from that phase but the fraction.
    for (int64_t s = 1; s <= nsub; ++s) {
      if (!present(s)) continue;
      const int64_t k = positive(count(s));
      const int64_t qw = b2i(a.phase == 3 || s >= 2);  // water-phase component term
      const bool first = s == 1;
      if (out_vap) {
        const int64_t sol = b2i(a.ent_sol_vap == 1 && first);
        auto terms = [&](int64_t q, int64_t qwat) {
          return feed(a.ent_liq_vap, s, q, slot2 && (first || liq)) + drain(a.ent_vap_liq, s) +
                 feed(a.ent_wat_vap, s, qwat, ywat);
        };
        c.equations += m + v + 5 + k;
        c.nonzeros += m * (2 + k) + 3 * v;
        c.nonzeros += 2 + terms(0, 0) + sol;
        c.nonzeros += 2 + 2;
        c.nonzeros += 2 * (4 + terms(1, 1) + sol);
        c.nonzeros += k * (4 + terms(1, qw));
      }
      if (out_liq) {
        const bool solids = (a.sol_outlet == -1 || a.sol_outlet == 1) && first;
        auto water_term = [&](int64_t q) {
          if (a.ent_wat_liq < 0) return (ywat ? 1 + q : 0) + drain(a.ent_wat_vap, s);
          return feed(a.ent_wat_liq, s, q, ywat);
        };
        auto terms = [&](int64_t q, int64_t qwat) {
          return drain(a.ent_liq_vap, s) + feed(a.ent_vap_liq, s, q, slot1 && (first || vap)) +
                 water_term(qwat);
        };
        const int64_t fsv = b2i(a.ent_sol_vap == 1);
        const int64_t inert = b2i(a.nsolid > 0);
        c.equations += m + v + 5 + k;
        c.nonzeros += m * (2 + k) + 3 * v;
        c.nonzeros += 2 + terms(0, 0) + (solids ? fsv + inert : 0);
        c.nonzeros += 2 + 2;
        c.nonzeros += 2 * (4 + terms(1, 1) + (solids ? fsv + 2 * inert : 0));
        for (int64_t comp = 1; comp <= k; ++comp)
          c.nonzeros += 4 + terms(1, qw) + (solids ? inert_solid_terms(comp) : 0);
      }
      if (out_wat) {
        const bool narrowed = w && first;
        const bool solids = a.sol_outlet == -2 && first;
        const int64_t drains = drain(a.ent_wat_vap, s) + drain(a.ent_wat_liq, s);
        const int64_t inert = b2i(a.nsolid > 0);
        const int64_t kx = narrowed ? 1 : k;
        c.equations += m + v + 5 + kx;
        c.nonzeros += m * (2 + kx) + 3 * v;
        c.nonzeros += 2 + drains + (solids ? inert : 0);
        c.nonzeros += 2 + 2;
        c.nonzeros += 2 * (solids ? 4 + drains + 2 * inert : 2);
        if (narrowed) {
          c.nonzeros += 2;
        } else if (solids) {
          for (int64_t comp = 1; comp <= k; ++comp)
            c.nonzeros += 4 + drains + inert_solid_terms(comp);
        } else {
          c.nonzeros += 2 * k;
        }
      }
    }
    c.nonzeros += detail::chemistry_outlet_terms(a, out_vap, out_liq, out_wat);
    return c;
  }
};

}  // namespace

Counts flashas_counts(int64_t n, bool free_water, bool murphree, bool h_row, bool v_row) {
  const int64_t k = n > 0 ? n : 0;
  const int64_t w = free_water ? 1 : 0;
  // Per phase: moles 3, temperature 2, pressure 2, enthalpy and molar volume
  // 3 + n each, n balances of 3, the sum 1 + n, n fugacities of 4.
  const int64_t per_phase = 14 + 10 * k;
  Counts c;
  c.equations = 4 * k + 13 + 9 * w;
  c.nonzeros = 2 * per_phase + 3 + b2i(murphree) + 24 * w +
               (b2i(h_row) + b2i(v_row)) * (4 + 2 * w);
  return c;
}

Counts flash_counts(const FlashArgs& args) {
  // The flash builder treats a flow flag above 2 as 2 and below 0 as 0, and
  // gives a three-phase formulation no free water.
  FlashArgs adjusted = args;
  adjusted.mass_flag = std::min<int64_t>(args.mass_flag, 2);
  adjusted.vol_flag = std::max<int64_t>(args.vol_flag, 0);
  adjusted.water_comp =
      detail::select_flash(args.chem_flag, args.options, args.phase, args.water_comp).water_comp;
  const Flash f(adjusted);
  Counts total;
  total.variables = f.variables();
  const Counts chem = detail::chemistry_variant_counts(adjusted, f.form);
  for (const Counts& part : {f.closed_variant(), detail::standard_variant_counts(adjusted, f.form),
                             detail::extended_variant_counts(adjusted, f.form),
                             Counts{0, chem.equations, chem.nonzeros},
                             f.substreams(), f.outlets()}) {
    total.equations += part.equations;
    total.nonzeros += part.nonzeros;
  }
  return total;
}

}  // namespace kesthost

// Closed counts of the electrolyte-chemistry flash formulations, tallied from
// their documented equation lists and kept apart from the library's builders
// so that each checks the other. Every term is the number of non-zeroes one
// list item brings; the submodel appenders bring four per component.
//
// Notation: N components, t(i) the class code of component i, the
// equilibrium range f..l (a component equation takes the first of "below f",
// "inside f..l", "above l" that fits), l1 = |1..l|, l2 = |f..N|; m a
// MASS_RATE equation, v a VOLUME_RATE one; e the extended formulation (option
// word 32 = 1), G the log compositions (option word 35 = 2); S the salts
// (reactions nA+nB+1..nA+nB+nC), salts(i) those whose key is component i;
// ns inert solids present; h and vq the caller's enthalpy and molar-volume
// equations.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "layout_internal.h"

namespace kesthost::detail {
namespace {

int64_t b2i(bool b) { return b ? 1 : 0; }

constexpr int64_t kSubmodelTerms = 4;

bool distributed(int64_t t) { return t == 1 || t == -1; }
bool by_fugacity_or_activity(int64_t t) { return t == 1 || t == -1 || t == 3; }

struct Chem {
  int64_t n = 0, na = 0, nb = 0, nc = 0;
  std::vector<int64_t> t;               // class codes, t[i] for i = 1..n
  std::vector<int64_t> salts;           // salts(i), i = 1..n
  std::vector<int64_t> salt_component;  // s(i), i = 1..nC
  std::vector<std::vector<double>> coef;  // reaction k = 1..NR, then component

  Chem(int64_t chem_id, int64_t ncomp) : n(ncomp) {
    t.assign(static_cast<std::size_t>(n + 1), 0);
    salts.assign(static_cast<std::size_t>(n + 1), 0);
    salt_component.assign(1, 0);
    coef.assign(1, {});
    const Chemistry* c = chemistry_find(chem_id, ncomp);
    if (!c) return;
    na = static_cast<int64_t>(c->equilibrium.size());
    nb = static_cast<int64_t>(c->dissociation.size());
    nc = static_cast<int64_t>(c->salt.size());
    for (int64_t i = 1; i <= n; ++i) t[i] = c->classes[i - 1];
    for (const auto* group : {&c->equilibrium, &c->dissociation, &c->salt})
      for (const ChemReaction& r : *group) coef.push_back(r.coef);
    for (const ChemReaction& r : c->salt) {
      salt_component.push_back(r.key);
      if (r.key >= 1 && r.key <= n) ++salts[r.key];
    }
  }

  // Non-zero coefficients of reaction k, leaving out component `skip`.
  int64_t z(int64_t k, int64_t skip = 0) const {
    int64_t count = 0;
    for (int64_t j = 1; j <= n; ++j) count += b2i(j != skip && coef[k][j - 1] != 0.0);
    return count;
  }
  // Salts whose key is a component (all of them for a registered chemistry).
  int64_t keyed_salts() const {
    int64_t sum = 0;
    for (int64_t i = 1; i <= n; ++i) sum += salts[i];
    return sum;
  }
};

struct Terms {
  const FlashArgs& a;
  Chem c;
  int64_t n, m, v, e, g, h, vq, ns, S;
  int64_t f = 1, l = 0, l1 = 0, l2 = 0, key = 0;

  Terms(const FlashArgs& args, FlashForm form)
      : a(args), c(args.chem_id, args.nsub >= 1 && args.ncomp ? positive(args.ncomp[0]) : 0) {
    n = c.n;
    // The single-phase formulations ask for MASS_RATE on mass_flag 1 only.
    const bool single = form == FlashForm::ChemLiquid || form == FlashForm::ChemVapour;
    m = b2i(single ? a.mass_flag == 1 : a.mass_flag > 0);
    v = m * b2i(a.vol_flag > 0);
    e = b2i(word(a.options, 32) == 1);
    g = b2i(word(a.options, 35) == 2);
    h = b2i(a.h_eqn > 0);
    vq = b2i(a.v_eqn > 0);
    ns = b2i(a.nsolid > 0);
    S = c.nc;
    const Range r = equilibrium_range(a.thermo_rec, a.options, n);
    f = r.first;
    l = r.last;
    l1 = positive(l);
    l2 = positive(n - f + 1);
    if (a.phase == -2 || a.phase == 3) key = std::llabs(word(a.options, 33));
  }

  // Flow-basis variables of a stream block.
  int64_t bases() const { return b2i(a.mass_flag > 0) + b2i(a.mass_flag > 0 && a.vol_flag > 0); }

  bool below(int64_t i) const { return i < f; }
  bool inside(int64_t i) const { return i >= f && i <= l; }

  // The stream-equation frame of a phase: MASS_RATE over `mass_terms`
  // components, VOLUME_RATE, TEMPERATURE and PRESSURE, and ENTHALPY and
  // MOLAR_VOLUME over `prop_terms` components.
  int64_t stream_frame(int64_t mass_terms, int64_t prop_terms) const {
    return m * (2 + mass_terms) + 3 * v + 2 + 2 + 2 * (3 + prop_terms);
  }

  // The chemistry section.
  int64_t section() const {
    int64_t nz = 0;
    for (int64_t k = 1; k <= c.na; ++k) nz += 2 + 1 + 2 * c.z(k);
    nz += c.nb;  // registration keeps every key inside 1..N
    for (int64_t i = 1; i <= c.nc; ++i) {
      const int64_t k = c.na + c.nb + i;
      nz += 2;                                  // LOG_KEQ
      nz += 2 + 2 * c.z(k, c.salt_component[i]);  // Salt Equilibrium
      nz += 1;                                  // Dissociation
      nz += 3 * e;                              // Extended Fraction
      nz += 1 + c.nc + 1 + b2i(a.phase != -1) + b2i(a.phase == 3);  // Fraction
      nz += 2 * e;                              // Slack
      nz += 3 + 3;                              // Enthalpy, Molar Volume
    }
    const int64_t reactions = c.na + c.nb + c.nc;
    for (int64_t j = 1; j <= n; ++j) {
      nz += 1;
      for (int64_t k = 1; k <= reactions; ++k) nz += b2i(c.coef[k][j - 1] != 0.0);
    }
    return nz;
  }

  // Equations of the section: LOG_KEQ and Chem Equilibrium per equilibrium
  // reaction, Dissociation, six (eight extended) per salt, GEN per component.
  int64_t section_equations() const { return 2 * c.na + c.nb + c.nc * (6 + 2 * e) + n; }
  int64_t section_variables() const {
    return c.nc * (4 + 2 * e) + (c.na + c.nc) + (c.na + c.nb + c.nc) + n;
  }

  // The "True" equations; `phase_flows` the phase mole flows of MOLE_RATE,
  // `per_class` the terms of a component of class ±1 (`p1`) and 3 (`p3`).
  int64_t true_species(int64_t phase_flows, int64_t p1, int64_t p3) const {
    int64_t nz = m * (2 + n) + 3 * v;
    nz += 1 + phase_flows + 2 * ns + S;                // MOLE_RATE
    nz += 2 + 2;                                       // TEMPERATURE, PRESSURE
    nz += 2 * (2 + 2 * phase_flows + 2 * ns + 2 * S);  // ENTHALPY, MOLAR_VOLUME
    for (int64_t i = 1; i <= n; ++i) {
      nz += 2 + c.salts[i];
      if (distributed(c.t[i])) nz += p1;
      if (c.t[i] == 3) nz += p3;
      if (c.t[i] == 5) nz += 2;
    }
    return nz;
  }
  int64_t true_equations() const { return m + v + 5 + n; }

  // Smoothing equations of the liquid that carries the balances.
  int64_t smoothing() const {
    int64_t nz = 0;
    for (int64_t i = 1; i <= n; ++i)
      nz += below(i) ? 1 : 1 + b2i(by_fugacity_or_activity(c.t[i]));
    return nz;
  }

  // Caller's enthalpy and molar-volume equations: the feed pair, the phase
  // pairs, the salt pairs.
  int64_t caller(int64_t phases) const { return (h + vq) * (2 + 2 * phases + 2 * S); }

  // Balance terms of component i in the liquid that carries the balances, by
  // position against the range and by class; p1 and p3 the other phases'
  // flows and compositions that a component of class ±1 or 3 brings.
  int64_t balance(int64_t i, int64_t below_terms, int64_t above_terms, int64_t p1,
                  int64_t p3) const {
    if (below(i)) return below_terms;
    if (!inside(i)) return above_terms;
    const int64_t t = c.t[i];
    if (t == 5) return 1;
    int64_t nz = 3;
    if (distributed(t)) nz += p1;
    if (t == 3) nz += p3;
    if (t == 4) nz += c.salts[i];
    return nz;
  }

  Counts liquid() const {
    Counts k;
    k.variables = bases() + 5 + 3 * n + g * n + section_variables();
    k.equations = 2 * (m + v) + 10 + 4 * n + g * n + section_equations();
    int64_t nz = caller(1);
    nz += stream_frame(n, n);
    nz += 2 + ns + n + S;  // MOLE_RATE
    for (int64_t i = 1; i <= n; ++i) {
      const int64_t t = c.t[i];
      if (t == 5) {
        nz += 1;
        continue;
      }
      nz += 3 + 2 * b2i(by_fugacity_or_activity(t)) + (t == 4 ? c.salts[i] : 0);
    }
    for (int64_t i = 1; i <= n; ++i) nz += 1 + b2i(by_fugacity_or_activity(c.t[i]));
    nz += 2 * g * n + kSubmodelTerms * n;
    nz += section();
    nz += true_species(1, 2, 2);
    k.nonzeros = nz;
    return k;
  }

  Counts vapour() const {
    Counts k;
    const int64_t b = bases();
    const int64_t salts = c.nc;  // the salts the host lists (word 5)
    k.variables = b + 5 + n + 4 * salts;
    k.equations = 5 + m + v + n + 4 * salts;
    int64_t nz = (h + vq) * (4 + 2 * salts);
    nz += stream_frame(n, n);
    nz += 2 + salts;  // MOLE_RATE
    int64_t class4 = 0;
    for (int64_t i = 1; i <= n; ++i) {
      nz += 2;
      if (c.t[i] == 4)
        nz += b2i(++class4 <= salts);  // the m-th class-4 component takes salt m
      else
        nz += 2;
    }
    nz += salts * (1 + (2 + salts) + 3 + 3);
    k.nonzeros = nz;
    return k;
  }

  // The vapour-liquid and liquid-liquid formulations share their make-up.
  Counts two_phase(bool liqliq) const {
    Counts k;
    const int64_t b = bases();
    k.variables = 2 * b + 15 + 6 * n + g * n + e + b2i(liqliq) * n + section_variables();
    k.equations = 3 * (m + v) + 20 + 7 * n + g * n + e + b2i(liqliq) * n + section_equations();
    int64_t nz = caller(2);
    // The first phase (the vapour, or the first liquid).
    nz += stream_frame(l1, l1) + 3;
    for (int64_t i = 1; i <= n; ++i) {
      nz += 1;
      if (!inside(i)) continue;
      const int64_t t = c.t[i];
      if (distributed(t)) nz += 3 + (liqliq ? 2 * b2i(i == key) : 0);
      if (liqliq && t == 3) nz += 3;
    }
    nz += 1 + l1 + kSubmodelTerms * n * (liqliq ? 2 : 1);
    // The liquid that carries the balances.
    nz += stream_frame(n, l2) + 3 + ns + n + S;
    for (int64_t i = 1; i <= n; ++i) nz += balance(i, 4, 5, 4, liqliq ? 4 : 2);
    nz += 1 + l2 + kSubmodelTerms * n + smoothing() + 2 * g * n + kSubmodelTerms * n;
    // Equilibrium, extended fraction, slacks.
    nz += 4 + (3 + e) + 2 * e + 2;
    nz += section();
    nz += true_species(2, 4, liqliq ? 4 : 2);
    k.nonzeros = nz;
    return k;
  }

  Counts three_phase() const {
    Counts k;
    const int64_t b = bases();
    k.variables = 3 * b + 23 + 9 * n + g * n + 2 * e + section_variables();
    k.equations = 4 * (m + v) + 28 + 10 * n + g * n + 2 * e + section_equations();
    int64_t nz = caller(3);
    // Vapour.
    nz += stream_frame(l1, l1) + 4;
    for (int64_t i = 1; i <= n; ++i) {
      nz += 1;
      if (inside(i) && distributed(c.t[i])) nz += 3 + b2i(i == key);
    }
    nz += 1 + l1 + kSubmodelTerms * n;
    // First liquid: the balances.
    nz += stream_frame(l1, l2) + 4 + ns + n + S;
    for (int64_t i = 1; i <= n; ++i) nz += balance(i, 4, 7, 6, 4);
    nz += 1 + l2 + kSubmodelTerms * n + smoothing() + 2 * g * n + kSubmodelTerms * n;
    // Second liquid.
    nz += stream_frame(n, l2) + 4;
    for (int64_t i = 1; i <= n; ++i) {
      if (below(i)) {
        nz += 1;
        continue;
      }
      const int64_t t = c.t[i];
      if (distributed(t))
        nz += 4 + 2 * b2i(i == key);
      else if (t == 3)
        nz += 4;
      else
        nz += 1;
    }
    nz += 1 + l2 + 2 * kSubmodelTerms * n;
    // VL1, VL2, extended vapour fraction, slacks, sum of fractions.
    nz += 4 + 4 + (4 + e) + 2 * e + 2 * e + 2 + 3;
    nz += section();
    nz += true_species(3, 6, 6);
    k.nonzeros = nz;
    return k;
  }
};

}  // namespace

ChemSizes chemistry_sizes(int64_t chem_id, int64_t n) {
  ChemSizes s;
  if (const Chemistry* c = chemistry_find(chem_id, n)) {
    s.na = static_cast<int64_t>(c->equilibrium.size());
    s.nb = static_cast<int64_t>(c->dissociation.size());
    s.nc = static_cast<int64_t>(c->salt.size());
    s.ns = s.nc;
  }
  return s;
}

Counts chemistry_variant_counts(const FlashArgs& a, FlashForm form) {
  const Terms t(a, form);
  switch (form) {
    case FlashForm::ChemLiquid: return t.liquid();
    case FlashForm::ChemVapour: return t.vapour();
    case FlashForm::ChemVapLiq: return t.two_phase(false);
    case FlashForm::ChemLiqLiq: return t.two_phase(true);
    case FlashForm::ChemThreePhase: return t.three_phase();
    default: return Counts{};
  }
}

int64_t chemistry_outlet_terms(const FlashArgs& a, bool out_vap, bool out_liq, bool out_wat) {
  if (a.chem_flag == 0 || a.nsub < 1 || !a.ncomp || a.ncomp[0] == 0) return 0;
  const int64_t n = positive(a.ncomp[0]);
  const Chemistry* c = chemistry_find(a.chem_id, n);
  if (!c) return 0;
  const int64_t S = static_cast<int64_t>(c->salt.size());
  // Salts whose component is one of the first substream's.
  int64_t keyed = 0;
  for (const ChemReaction& r : c->salt) keyed += b2i(r.key >= 1 && r.key <= n);
  // MOLE_RATE one per salt; ENTHALPY and MOLAR_VOLUME two per salt; the
  // component equations one per salt of that component (two with F_sv).
  int64_t nz = 0;
  if (out_vap && a.ent_sol_vap == 1) nz += 5 * S + 2 * keyed;
  if (out_liq && (a.sol_outlet == -1 || a.sol_outlet == 1))
    nz += 5 * S + keyed * (a.ent_sol_vap > 0 ? 2 : 1);
  const bool narrowed = a.water_comp > 0;
  if (out_wat && a.sol_outlet == -2) nz += 5 * S + (narrowed ? 0 : keyed);
  return nz;
}

}  // namespace kesthost::detail

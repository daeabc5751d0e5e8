// Equilibrium-reactor sizing and layout of the reference host, written from
// the block's equation list, independently of the library's builder, so that
// the builder's self-check compares two separate derivations.
//
// Variables, in this order: the inlet-mixer inlets (option word 21), the feed
// (per substream with components: MOLES TEMP PRES ENTH MVOL and one per
// component) and its true-species stream (first substream), the pressure
// drop, the heat duty, the outlet (MASS, [VOLUME] and the feed's quantities
// per substream) and its true-species stream, the vapour and liquid products
// of a single-phase outlet, their entrainment fractions, the outlet
// fugacities, the outlet flash, the extents, approach temperatures and log K
// of the reactions, the net generation, the heat inlets, the net duty and the
// heat outlet.
//
// Substreams without components take no room anywhere; the j-th substream
// with components owns the j-th entrainment fraction.
#include <algorithm>
#include <string>
#include <vector>

#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

extern "C" {
KESTHOST_API int64_t REQUIL_IDX[99] = {};
}

namespace {

int64_t g_nz_offset = 0;

int64_t pos0(int64_t v) { return v > 0 ? v : 0; }
int64_t option(const int64_t* options, int k) { return options ? options[k - 1] : 0; }

struct Shape {
  int64_t nss, strm_class, max_comp, phase, popt, chem, chem_rec, volume_option, nrc;
  const int64_t* counts;
  const int64_t* lists;
  const int64_t* options;
  const int64_t* thermo;
  const int64_t* flags;
  const double* coefs;

  int64_t n(int64_t s) const { return pos0(counts[s - 1]); }
  int64_t v() const { return volume_option > 0 ? 1 : 0; }
  bool single() const { return phase == 1 || phase == -1; }
  bool flash() const { return SARQ_ISFLASH(phase, popt, chem) != 0; }
  int64_t first() const {
    for (int64_t s = 1; s <= nss; ++s)
      if (n(s) > 0) return s;
    return 0;
  }
  int64_t with_components() const {
    int64_t k = 0;
    for (int64_t s = 1; s <= nss; ++s) k += n(s) > 0 ? 1 : 0;
    return k;
  }
  int64_t equilibria() const {
    int64_t k = 0;
    for (int64_t r = 1; r <= nrc; ++r) k += flags[r - 1] != -1 ? 1 : 0;
    return k;
  }
  bool mixed(int64_t s) const {
    char name[16];
    SARQ_INQ_SSNAME(strm_class, s, name, 16);
    const std::string_view t = kest::text::trim(kest::text::view(name, 16));
    return t.empty() || t == "MIXED";
  }
  // Coefficient of component c of substream s in reaction r (a NaN counts as
  // a term).
  bool term(int64_t c, int64_t s, int64_t r) const {
    const double x = coefs[(c - 1) + (s - 1) * max_comp + (r - 1) * nss * max_comp];
    return !(x == 0.0);
  }
  bool entrainment() const { return single() && option(options, 15) == 2; }
  bool o30() const { return option(options, 30) == 1; }
  int64_t heat_in() const { return pos0(option(options, 11)); }
  int64_t heat_out() const { return pos0(option(options, 12)); }
};

Shape shape_of(const int64_t* options, const int64_t* thermo, int64_t phase, int64_t popt,
               int64_t chem, int64_t chem_rec, int64_t nss, int64_t strm_class,
               const int64_t* counts, const int64_t* lists, int64_t max_comp,
               int64_t volume_option, int64_t nrc, const int64_t* flags, const double* coefs) {
  return Shape{pos0(nss), strm_class, pos0(max_comp), phase, popt, chem, chem_rec,
               volume_option, pos0(nrc), counts, lists, options, thermo, flags, coefs};
}

kesthost::Counts flash_part(const Shape& m) {
  kesthost::FlashArgs a;
  a.nsub = m.nss;
  a.strm_class = m.strm_class;
  a.ncomp = m.counts;
  a.comp_ids = m.lists;
  a.max_comp = m.max_comp;
  a.nsolid = m.counts[m.nss];
  a.solid_ids = m.lists + m.nss * m.max_comp;
  a.thermo_rec = m.thermo;
  a.phase = m.phase;
  a.water_comp = m.popt;
  a.chem_flag = m.chem;
  a.chem_id = m.chem_rec;
  a.port_count = m.single() ? 4 : 2;
  a.mass_flag = 1;
  a.vol_flag = m.volume_option;
  a.options = m.options;
  a.ss_route = 0;
  a.ent_liq_vap = option(m.options, 15);
  a.ent_wat_vap = option(m.options, 16);
  a.ent_sol_vap = option(m.options, 19);
  a.ent_vap_liq = option(m.options, 17);
  a.ent_wat_liq = option(m.options, 18);
  a.sol_outlet = option(m.options, 20);
  // The MIXED substream's enthalpy and molar-volume rows take the flash's
  // terms.
  bool rows = false;
  for (int64_t s = 1; s <= m.nss; ++s)
    if (m.n(s) > 0 && m.mixed(s) && SARQ_ISFLASH(m.phase, m.popt, m.chem) != 0) rows = true;
  a.h_eqn = a.v_eqn = rows ? 1 : 0;
  return kesthost::flash_counts(a);
}

struct Layout {
  int64_t idx[99] = {};
  int64_t nvar = 0;
  int64_t before_flash = 0;
  std::vector<int64_t> feed, outlet, vap, liq, entrain, netgen;  // per substream, 0 = none
};

Layout layout(const Shape& m, int64_t inlets_end, int64_t flash_vars) {
  Layout l;
  const auto S = static_cast<std::size_t>(m.nss + 1);
  for (auto* v : {&l.feed, &l.outlet, &l.vap, &l.liq, &l.entrain, &l.netgen}) v->assign(S, 0);
  const int64_t s1 = m.first();
  const int64_t bases = 1 + m.v();
  int64_t next = inlets_end;
  const auto run = [&](std::vector<int64_t>& at, int64_t base) {
    const int64_t from = next + 1;
    for (int64_t s = 1; s <= m.nss; ++s) {
      if (m.n(s) == 0) continue;
      at[static_cast<std::size_t>(s)] = next + 1;
      next += base + 5 + m.n(s);
    }
    return from;
  };
  l.idx[1] = run(l.feed, 0);
  if (s1 > 0) l.idx[3] = l.feed[s1] + 2;
  l.idx[7] = l.idx[1];
  if (SARQ_ISTRUE(option(m.options, 22), option(m.options, 24)) != 0 && s1 > 0) {
    l.idx[7] = next + 1;
    next += 5 + m.n(s1);
  }
  l.idx[19] = ++next;
  l.idx[21] = ++next;
  l.idx[24] = run(l.outlet, bases);
  if (s1 > 0)
    for (int e = 26; e <= 31; ++e) l.idx[e] = l.outlet[s1] + bases + (e - 26);
  l.idx[32] = l.idx[24];
  if (SARQ_ISTRUE(m.phase, m.chem) != 0) {
    l.idx[32] = next + 1;
    for (int64_t s = 1; s <= m.nss; ++s)
      if (m.n(s) > 0) next += bases + 5 + m.n(s);
  }
  if (s1 > 0) {
    l.idx[33] = m.v() ? l.idx[32] + 1 : 0;
    for (int e = 34; e <= 39; ++e) l.idx[e] = l.idx[32] + bases + (e - 34);
    l.idx[57] = l.idx[58] = l.idx[31];
  }
  if (m.single()) {
    l.idx[62] = run(l.vap, bases);
    l.idx[78] = run(l.liq, bases);
  }
  if (m.entrainment() && m.with_components() > 0) {
    l.idx[61] = next + 1;
    for (int64_t s = 1; s <= m.nss; ++s)
      if (m.n(s) > 0) l.entrain[static_cast<std::size_t>(s)] = ++next;
  }
  if (m.single() && m.n(1) > 0) {
    l.idx[59] = l.idx[60] = next + 1;
    next += m.n(1);
  }
  l.before_flash = next;
  if (m.flash()) {
    l.idx[56] = next + 1;
    next += flash_vars;
  }
  const int64_t ne = m.equilibria();
  if (m.nrc > 0) l.idx[94] = next + 1;
  next += m.nrc;
  if (ne > 0) l.idx[95] = next + 1;
  next += ne;
  if (ne > 0) l.idx[96] = next + 1;
  next += ne;
  if (s1 > 0) l.idx[97] = next + 1;
  for (int64_t s = 1; s <= m.nss; ++s) {
    if (m.n(s) == 0) continue;
    l.netgen[static_cast<std::size_t>(s)] = next + 1;
    next += m.n(s);
  }
  if (m.o30() && m.heat_in() > 0) {
    l.idx[20] = next + 1;
    next += m.heat_in();
  }
  if (m.heat_in() > 0 && m.heat_out() > 0) l.idx[22] = ++next;
  if (m.o30() && m.heat_out() > 0) l.idx[23] = ++next;
  l.nvar = next;
  return l;
}

// Equations and non-zeroes of the reactor's own sections, from the equation
// tables.
kesthost::Counts equations(const Shape& m) {
  kesthost::Counts c;
  const auto eq = [&](int64_t nz) {
    c.equations += 1;
    c.nonzeros += nz;
  };
  const int64_t s1 = m.first();
  const int64_t v = m.v();
  const int64_t o15 = option(m.options, 15);
  // Outlet substreams.
  for (int64_t s = 1; s <= m.nss; ++s) {
    const int64_t n = m.n(s);
    if (n == 0) continue;
    eq(2 + n);           // MASS_RATE
    if (v) eq(3);        // VOLUME_RATE
    eq(2 + n);           // MOLE_RATE
    if (s != s1) {
      eq(2);             // TEMPERATURE
      eq(2);             // PRESSURE
    }
    const bool flashed = SARQ_ISFLASH(m.mixed(s) ? m.phase : -4, m.popt, m.chem) != 0;
    eq(flashed ? 0 : 3 + n);  // ENTHALPY
    eq(flashed ? 0 : 3 + n);  // MOLAR_VOLUME
    for (int64_t k = 0; k < n; ++k) eq(5);
  }
  eq(1 + 4 * m.with_components());  // Enthalpy balance
  eq(3);                            // Reactor DP
  if (m.o30() && (m.heat_in() > 0 || m.heat_out() > 0)) {
    eq(m.heat_in() + 1 + (m.heat_out() > 0 ? 1 : 0));
    if (m.heat_in() > 0 && m.heat_out() > 0) eq(2);
  }
  // Products of a single-phase outlet.
  if (m.single())
    for (int64_t s = 1; s <= m.nss; ++s) {
      const int64_t n = m.n(s);
      if (n == 0) continue;
      const bool mixed = m.mixed(s);
      const int64_t vx = (m.phase == 1 && mixed) ? 1 : (o15 == 2 ? 2 : 0);
      const int64_t lx = (m.phase == -1 || !mixed) ? 1 + (o15 == 2 ? 1 : 0) : 0;
      for (const int64_t x : {vx, lx}) {
        eq(1 + x);           // MASS_RATE
        if (v) eq(1 + x);    // VOLUME_RATE
        eq(1 + x);           // MOLE_RATE
        for (int k = 0; k < 4; ++k) eq(2);  // TEMPERATURE .. MOLAR_VOLUME
        for (int64_t k = 0; k < n; ++k) eq(2);
      }
    }
  // Outlet fugacities: fugacity, component, temperature, pressure.
  if (m.single())
    for (int64_t k = 0; k < m.n(1); ++k) eq(4);
  // Equilibria.
  for (int64_t r = 1; r <= m.nrc; ++r) {
    if (m.flags[r - 1] == -1) continue;
    eq(3);  // RXN LOG KEQ
    int64_t terms = 0;
    for (int64_t k = 1; k <= m.n(1); ++k) terms += m.term(k, 1, r) ? 1 : 0;
    eq(2 + 2 * terms);  // RXN EQUIL
  }
  // Net generation.
  for (int64_t s = 1; s <= m.nss; ++s)
    for (int64_t k = 1; k <= m.n(s); ++k) {
      int64_t terms = 1;
      for (int64_t r = 1; r <= m.nrc; ++r) terms += m.term(k, s, r) ? 1 : 0;
      eq(terms);
    }
  return c;
}

struct Last {
  Layout layout;
};
Last& last() {
  static auto* l = new Last;
  return *l;
}

}  // namespace

KESTHOST_C void SARQ_REQUILNMZ(const int64_t* options, const int64_t* thermo, const int64_t& phase,
                               const int64_t& phase_option, const int64_t& chem_flag,
                               const int64_t& chem_rec, const int64_t& nss,
                               const int64_t& strm_class, const int64_t* counts,
                               const int64_t* lists, const int64_t& max_comp,
                               const int64_t& volume_option, const int64_t& nrc,
                               const int64_t* flags, const double* coefs, int64_t& nvar,
                               int64_t& neqn, int64_t& nnz) {
  const Shape m = shape_of(options, thermo, phase, phase_option, chem_flag, chem_rec, nss,
                           strm_class, counts, lists, max_comp, volume_option, nrc, flags, coefs);
  const kesthost::Counts f = m.flash() ? flash_part(m) : kesthost::Counts{};
  const Layout l = layout(m, 0, f.variables);
  const kesthost::Counts c = equations(m);
  nvar = l.nvar;
  neqn = c.equations + f.equations;
  nnz = c.nonzeros + f.nonzeros + g_nz_offset;
}

namespace kesthost {
KESTHOST_API void requil_nmz_offset(int64_t delta) { g_nz_offset = delta; }
}  // namespace kesthost

KESTHOST_C void SARQ_REQUILIDX(int64_t& unused, const int64_t& nss, const int64_t& strm_class,
                               const int64_t* counts, const int64_t* inlet_counts,
                               const int64_t* inlet_lists, const int64_t& max_comp,
                               const int64_t* thermo, const int64_t& phase,
                               const int64_t& phase_option, const int64_t& chem_flag,
                               const int64_t& chem_rec, const int64_t* options,
                               const int64_t& volume_option, const int64_t& nrc,
                               const int64_t* flags) {
  unused = 0;
  const Shape m = shape_of(options, thermo, phase, phase_option, chem_flag, chem_rec, nss,
                           strm_class, counts, nullptr, max_comp, volume_option, nrc, flags,
                           nullptr);
  const int64_t one = 1;
  // The inlet-mixer section comes first (its inlets and, when it has one,
  // the flash of the mixed feed); its mixed stream is the feed.
  int64_t inlets_end = 0;
  {
    int64_t ne = 0, nz = 0;
    SARQ_IMIX1NMZ(m.nss, strm_class, one, inlet_counts, inlet_lists, max_comp, thermo, options,
                  inlets_end, ne, nz);
  }
  // The flash section's length as its own layout gives it; the flash stays
  // the last one laid out, so FLASHENT_IDX describes it.
  int64_t flash_vars = 0;
  if (m.flash()) {
    const int64_t start = layout(m, inlets_end, 0).before_flash;
    int64_t nv = start;
    SARQ_FLASHENT_IDX(nv, m.nss, strm_class, counts, phase, phase_option, chem_flag, chem_rec,
                      options, one, volume_option, option(options, 15), option(options, 16),
                      option(options, 19), option(options, 17), option(options, 18),
                      option(options, 20));
    flash_vars = nv - start;
  }
  Layout& l = last().layout;
  l = layout(m, inlets_end, flash_vars);
  // Without products the equilibrium terms reach the flash's vapour and
  // liquid fugacities (the outlet's components when the flash has none).
  if (!m.single()) {
    l.idx[59] = m.flash() && FLASHENT_IDX[21] != 0 ? FLASHENT_IDX[21] : l.idx[57];
    l.idx[60] = m.flash() && FLASHENT_IDX[32] != 0 ? FLASHENT_IDX[32] : l.idx[58];
  }
  std::copy(std::begin(l.idx), std::end(l.idx), REQUIL_IDX);
  if (option(options, 21) != 0) {
    // Now that the feed's place is known, the inlet mixer's table points at it.
    int64_t again = 0;
    SARQ_IMIX1IDX(again, &REQUIL_IDX[1], options, m.nss, strm_class, one, inlet_counts,
                  inlet_lists, max_comp);
  }
}

KESTHOST_C void SARQ_REQUILIDX1(const int64_t& s, const int64_t& nss, const int64_t&,
                                const int64_t& volume_option, const int64_t* counts,
                                const int64_t*, const int64_t&, const int64_t&) {
  const Layout& l = last().layout;
  const bool ok = s >= 1 && s <= nss && s < static_cast<int64_t>(l.feed.size()) &&
                  counts[s - 1] > 0 && l.feed[static_cast<std::size_t>(s)] != 0;
  const auto us = static_cast<std::size_t>(ok ? s : 0);
  const int64_t v = volume_option > 0 ? 1 : 0;
  const int64_t f = ok ? l.feed[us] : 0;
  REQUIL_IDX[13] = f;
  REQUIL_IDX[16] = ok ? f + 3 : 0;
  REQUIL_IDX[18] = ok ? f + 5 : 0;
  // A stream block: MASS, [VOLUME], MOLES, TEMP, PRES, ENTH, MVOL, first
  // component at entries first .. first + 7.
  const auto block = [&](int first, int64_t at) {
    const bool here = ok && at != 0;
    REQUIL_IDX[first] = here ? at : 0;
    REQUIL_IDX[first + 1] = here && v ? at + 1 : 0;
    for (int e = 2; e <= 7; ++e) REQUIL_IDX[first + e] = here ? at + v + (e - 1) : 0;
  };
  const auto at = [&](const std::vector<int64_t>& list) { return ok ? list[us] : 0; };
  block(40, at(l.outlet));
  block(48, at(l.outlet));
  block(70, at(l.vap));
  block(86, at(l.liq));
  REQUIL_IDX[98] = at(l.netgen);
}

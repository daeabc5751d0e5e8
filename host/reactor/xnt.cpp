// Extent-of-reaction sizing and layout of the reference host, written from
// the block's equation list, independently of the library's builder, so that
// the builder's self-check compares two separate derivations.
//
// Variables, in this order: the inlet-mixer inlets (option word 21), the feed
// (per substream with components: MOLES TEMP PRES ENTH MVOL and one per
// component) and its true-species stream, the reactor pressure drop, the
// heat variable, the product (MASS, [VOLUME] and the feed's quantities per
// substream) and its true-species stream, the outlet flash, the series
// stages (moles, then fractions), the reaction extents, the net generation,
// the conversions, the heats and specific heats of reaction, the heat
// inlets, the net duty and the heat outlet.
#include <algorithm>
#include <vector>

#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "host/wikest_xnt.h"

extern "C" {
// Entries 1 to 58 hold 1-based variable positions and 0 means absent; entry 0 is never set.
// SARQ_XNTIDX fills the block-wide entries, and SARQ_XNTIDX1 fills 13, 16, 18, 40 to 47 and 58 for
// one substream.
KESTHOST_API int64_t XNT_IDX[59] = {};
}

namespace {

// This offset is added only to the nnz that SARQ_XNTNMZ reports. It starts at 0 and keeps its
// value across calls until xnt_nmz_offset sets it again.
int64_t g_nz_offset = 0;

// Negative counts and sizes are treated as zero.
int64_t pos0(int64_t v) { return v > 0 ? v : 0; }
// k is 1-based, so option word 21 is options[20]; a null options array reads as 0 for every word.
int64_t option(const int64_t* options, int k) { return options ? options[k - 1] : 0; }

// What sizing and layout share: the substreams and the switches.
struct Shape {
  int64_t nss, max_comp, phase, water, chem, chem_rec, volume_unit, nrc, series, heat_option;
  const int64_t* counts;
  const int64_t* lists;
  const int64_t* options;
  const int64_t* thermo;
  const int64_t* flags;
  // This value is passed to SARQ_INQ_SSNAME as the stream class when a substream's name is looked
  // up.
  int64_t subset;

  // s is 1-based. A negative component count means the substream has no components and takes no
  // room.
  int64_t n(int64_t s) const { return pos0(counts[s - 1]); }
  int64_t v() const { return volume_unit > 0 ? 1 : 0; }
  int64_t total() const {
    int64_t t = 0;
    for (int64_t s = 1; s <= nss; ++s) t += n(s);
    return t;
  }
  int64_t with_components() const {
    int64_t k = 0;
    for (int64_t s = 1; s <= nss; ++s) k += n(s) > 0 ? 1 : 0;
    return k;
  }
  // Returns 0 when no substream has components; every position derived from it is then left at 0.
  int64_t first_with_components() const {
    for (int64_t s = 1; s <= nss; ++s)
      if (n(s) > 0) return s;
    return 0;
  }
  // Counts the reactions whose flag is nonzero; a null flags array gives 0.
  int64_t flagged() const {
    int64_t k = 0;
    for (int64_t r = 1; r <= nrc; ++r) k += flags && flags[r - 1] != 0 ? 1 : 0;
    return k;
  }
  bool series_on() const { return series == 1; }
  bool flash() const { return SARQ_ISFLASH(phase, water, chem) != 0; }
  // Only a name that is exactly MIXED followed by blanks gets the block's phase. Any other name,
  // including a blank one or one with leading blanks, gets -4, and SARQ_ISFLASH then decides from
  // that phase.
  int64_t sub_phase(int64_t s) const {
    char name[16];
    SARQ_INQ_SSNAME(subset, s, name, 16);
    const std::string_view ss(name, 16);
    return ss.substr(0, 5) == "MIXED" && ss.substr(5).find_first_not_of(' ') == std::string_view::npos
               ? phase
               : -4;
  }
  // Some substream hands its enthalpy and molar-volume rows to the flash.
  bool flash_rows() const {
    // A single substream with components that flashes is enough to give the flash its enthalpy and
    // molar-volume rows.
    for (int64_t s = 1; s <= nss; ++s)
      if (n(s) > 0 && SARQ_ISFLASH(sub_phase(s), water, chem) != 0) return true;
    return false;
  }
};

// counts must hold nss + 1 entries, the last one being the solids count, and the solid ids follow
// the nss * max_comp component ids in lists. The port count comes from the caller; SARQ_XNTNMZ
// passes 2.
kesthost::Counts flash_part(const Shape& m, int64_t port) {
  kesthost::FlashArgs a;
  a.nsub = m.nss;
  a.strm_class = m.subset;
  a.ncomp = m.counts;
  a.comp_ids = m.lists;
  a.max_comp = m.max_comp;
  a.nsolid = m.counts[m.nss];
  a.solid_ids = m.lists + m.nss * m.max_comp;
  a.thermo_rec = m.thermo;
  a.phase = m.phase;
  a.water_comp = m.water;
  a.chem_flag = m.chem;
  a.chem_id = m.chem_rec;
  a.port_count = port;
  a.mass_flag = 1;
  a.vol_flag = m.volume_unit;
  a.options = m.options;
  a.ss_route = 0;
  a.ent_liq_vap = option(m.options, 15);
  a.ent_wat_vap = option(m.options, 16);
  a.ent_sol_vap = option(m.options, 19);
  a.ent_vap_liq = option(m.options, 17);
  a.ent_wat_liq = option(m.options, 18);
  a.sol_outlet = option(m.options, 20);
  a.h_eqn = a.v_eqn = m.flash_rows() ? 1 : 0;
  return kesthost::flash_counts(a);
}

// Positions of one layout; the flash section's length is given.
struct Layout {
  int64_t idx[59] = {};
  int64_t nvar = 0;
  // This records whether the product carries a VOLUME. SARQ_XNT_SERIES_IDX uses it to step past
  // MASS and VOLUME to reach the product's MOLES.
  int64_t v = 0;  // the product carries a VOLUME
  std::vector<int64_t> feed, product, netgen;  // per substream, 0 = none
  // Stage k of substream s starts at stage_moles[s] + k - 1 for its moles and at stage_fracs[s] +
  // (k - 1) * n for its fractions.
  std::vector<int64_t> stage_moles, stage_fracs;  // per substream: first of its stages
};

// next holds the number of variables placed so far, and each section starts at next + 1. For
// example, take no inlets, one substream with 3 components and no VOLUME: the feed is at 1 and
// takes 8, idx[3] is 3, idx[7] is 1, idx[19] is 9, idx[21] is 10, the product is at 11 and takes
// 9, and idx[26] to idx[31] are 12 to 17.
Layout layout(const Shape& m, int64_t inlets_end, int64_t flash_vars) {
  Layout l;
  const auto S = static_cast<std::size_t>(m.nss + 1);
  l.feed.assign(S, 0);
  l.product.assign(S, 0);
  l.netgen.assign(S, 0);
  l.stage_moles.assign(S, 0);
  l.stage_fracs.assign(S, 0);
  l.v = m.v();
  int64_t next = inlets_end;
  const int64_t s1 = m.first_with_components();
  // idx[1] is set even when no substream has components; it then names the next free position.
  l.idx[1] = next + 1;
  for (int64_t s = 1; s <= m.nss; ++s) {
    if (m.n(s) == 0) continue;
    l.feed[s] = next + 1;
    next += 5 + m.n(s);
  }
  // Feed blocks run MOLES, TEMP, PRES, ENTH, MVOL, then the components, so feed + 2 is the first
  // substream's PRES.
  if (s1 > 0) l.idx[3] = l.feed[s1] + 2;
  l.idx[7] = l.idx[1];
  // The feed's true-species stream covers only the first substream with components. Without that
  // stream, idx[7] shares the feed's start.
  if (SARQ_ISTRUE(option(m.options, 22), option(m.options, 24)) != 0 && s1 > 0) {
    l.idx[7] = next + 1;
    next += 5 + m.n(s1);
  }
  l.idx[19] = ++next;
  l.idx[21] = ++next;
  l.idx[24] = next + 1;
  const int64_t bases = 1 + m.v();
  for (int64_t s = 1; s <= m.nss; ++s) {
    if (m.n(s) == 0) continue;
    l.product[s] = next + 1;
    next += bases + 5 + m.n(s);
  }
  // Adding bases skips the product's MASS and the optional VOLUME, so idx[26] is the first
  // substream's MOLES and idx[31] is its first component.
  if (s1 > 0)
    for (int e = 26; e <= 31; ++e) l.idx[e] = l.product[s1] + bases + (e - 26);
  int64_t port_first = l.idx[24];
  // The product's true-species stream repeats every product block. Without it, idx[32] to idx[39]
  // point into the product itself.
  if (SARQ_ISTRUE(m.phase, m.chem) != 0) {
    port_first = next + 1;
    for (int64_t s = 1; s <= m.nss; ++s)
      if (m.n(s) > 0) next += bases + 5 + m.n(s);
  }
  l.idx[32] = port_first;
  if (s1 > 0) {
    l.idx[33] = m.v() ? port_first + 1 : 0;
    for (int e = 34; e <= 39; ++e) l.idx[e] = port_first + bases + (e - 34);
  }
  // The flash section's length is given by the caller: SARQ_XNTNMZ passes the flash count, and
  // SARQ_XNTIDX passes a length found by laying out with zero first.
  if (m.flash()) {
    l.idx[48] = next + 1;
    next += flash_vars;
  }
  // Series stages exist only for two or more reactions. There are nrc - 1 stages, so each
  // substream gets nrc - 1 moles, then (nrc - 1) * n fractions. With nrc 3 and 4 components, that
  // is 2 moles and 8 fractions.
  if (m.series_on() && m.nrc > 1) {
    l.idx[51] = next + 1;
    for (int64_t s = 1; s <= m.nss; ++s) {
      if (m.n(s) == 0) continue;
      l.stage_moles[s] = next + 1;
      next += m.nrc - 1;
    }
    l.idx[52] = next + 1;
    for (int64_t s = 1; s <= m.nss; ++s) {
      if (m.n(s) == 0) continue;
      l.stage_fracs[s] = next + 1;
      next += (m.nrc - 1) * m.n(s);
    }
  }
  // Each reaction gets one extent. idx[53] is set even for zero reactions.
  l.idx[53] = next + 1;
  next += pos0(m.nrc);
  l.idx[58] = next + 1;
  // In series, every component gets one net-generation term per reaction; otherwise it gets one
  // term in all.
  const int64_t per = m.series_on() ? pos0(m.nrc) : 1;
  for (int64_t s = 1; s <= m.nss; ++s) {
    if (m.n(s) == 0) continue;
    l.netgen[s] = next + 1;
    next += per * m.n(s);
  }
  // Each reaction with a nonzero flag gets one conversion.
  l.idx[55] = next + 1;
  next += m.flagged();
  // A heat_option of 0 or more adds the heats of reaction; a positive one also adds their specific
  // heats.
  if (m.heat_option >= 0) {
    l.idx[56] = next + 1;
    next += pos0(m.nrc);
    if (m.heat_option > 0) {
      l.idx[57] = next + 1;
      next += pos0(m.nrc);
    }
  }
  const bool o30 = option(m.options, 30) == 1;
  const int64_t ow11 = pos0(option(m.options, 11)), ow12 = pos0(option(m.options, 12));
  if (o30 && ow11 > 0) {
    l.idx[20] = next + 1;
    next += ow11;
  }
  // The net duty exists only when there are both heat inlets and a heat outlet, whatever option
  // word 30 holds.
  if (ow11 > 0 && ow12 > 0) l.idx[22] = ++next;
  if (o30 && ow12 > 0) l.idx[23] = ++next;
  l.nvar = next;
  return l;
}

// Equations and non-zeroes, from the equation list.
kesthost::Counts equations(const Shape& m, const int64_t* cons_ptr, const int64_t* cons_rxn,
                           const int64_t* prod_ptr, const int64_t* prod_rxn) {
  // Every call to eq adds one equation, even eq(0), so rows taken by the flash still count as
  // equations with no nonzeros.
  kesthost::Counts c;
  const auto eq = [&](int64_t nz) {
    c.equations += 1;
    c.nonzeros += nz;
  };
  const int64_t s1 = m.first_with_components();
  const int64_t nrc = pos0(m.nrc);
  for (int64_t s = 1; s <= m.nss; ++s) {
    const int64_t n = m.n(s);
    if (n == 0) continue;
    eq(2 + n);              // MASS_RATE
    if (m.v()) eq(3);       // VOLUME_RATE
    // In series, the mole rate becomes one row per reaction, one for each stage's moles.
    if (!m.series_on()) {
      eq(2 + n);            // MOLE_RATE
    } else {
      for (int64_t r = 1; r <= nrc; ++r) eq(2 + n);  // stage moles
    }
    // Only the first substream with components is left without its own TEMPERATURE and PRESSURE
    // rows.
    if (s != s1) {
      eq(2);                // TEMPERATURE
      eq(2);                // PRESSURE
    }
    const bool flash = SARQ_ISFLASH(m.sub_phase(s), m.water, m.chem) != 0;
    eq(flash ? 0 : 3 + n);  // ENTHALPY
    eq(flash ? 0 : 3 + n);  // MOLAR_VOLUME
    const int64_t per = m.series_on() ? nrc : 1;
    // Each component row has five nonzeros. In series there are nrc such rows per component.
    for (int64_t k = 0; k < per * n; ++k) eq(5);
  }
  // Enthalpy balance.
  eq(1 + 4 * m.with_components() + (m.heat_option > 0 ? 3 * nrc : 0));
  // This row and the enthalpy balance above it are counted once for the block, not per substream.
  eq(3);  // Reactor DP
  const bool o30 = option(m.options, 30) == 1;
  const int64_t ow11 = pos0(option(m.options, 11)), ow12 = pos0(option(m.options, 12));
  // These rows are counted only when option word 30 is 1; the heat ports set their size.
  if (o30 && (ow11 > 0 || ow12 > 0)) {
    eq(ow11 + 1 + (ow12 > 0 ? 1 : 0));
    if (ow11 > 0 && ow12 > 0) eq(2);
  }
  // Each reaction with a nonzero flag gets one conversion row with four nonzeros.
  for (int64_t r = 1; r <= nrc; ++r)
    if (m.flags && m.flags[r - 1] != 0) eq(4);
  // Net generation.
  int64_t before = 0;
  // i runs over the components of all substreams, 1-based. The pointer arrays are read from index
  // 0, so they need at least total components + 1 entries. If cons_ptr[i-1] is 3, cons_ptr[i] is 5
  // and the production span is 1, the row has 1 + 2 + 1 = 4 nonzeros.
  for (int64_t s = 1; s <= m.nss; ++s) {
    const int64_t n = m.n(s);
    for (int64_t k = 1; k <= n; ++k) {
      const int64_t i = before + k;
      if (!m.series_on()) {
        eq(1 + (cons_ptr[i] - cons_ptr[i - 1]) + (prod_ptr[i] - prod_ptr[i - 1]));
      } else {
        for (int64_t r = 1; r <= nrc; ++r) {
          int64_t terms = 1;
          // The e values are 1-based positions into the reaction lists. In series, only entries
          // naming reaction r add a term to that stage's row.
          for (int64_t e = cons_ptr[i - 1]; e < cons_ptr[i]; ++e) terms += cons_rxn[e - 1] == r;
          for (int64_t e = prod_ptr[i - 1]; e < prod_ptr[i]; ++e) terms += prod_rxn[e - 1] == r;
          eq(terms);
        }
      }
    }
    // Substreams without components add 0 here, so i stays aligned with the pointer arrays.
    before += n;
  }
  // Each reaction gets one row with one nonzero for its heat of reaction.
  if (m.heat_option >= 0)
    for (int64_t r = 1; r <= nrc; ++r) eq(1);
  return c;
}

// The last layout, for the per-substream and series inquiries.
Layout& last() {
  // This holds the layout from the latest SARQ_XNTIDX, which both inquiries read. It is allocated
  // once and never freed.
  static auto* l = new Layout;
  return *l;
}
// This is the reaction count of the stored layout. The series inquiry answers only when it is
// given the same count.
int64_t g_last_nrc = 0;

// nss, max_comp and nrc are raised to 0 when negative. The other values are kept as given.
Shape shape_of(const int64_t* options, const int64_t* thermo, int64_t phase, int64_t water,
               int64_t chem, int64_t chem_rec, int64_t nss, int64_t subset, const int64_t* counts,
               const int64_t* lists, int64_t max_comp, int64_t volume_unit, int64_t nrc,
               int64_t series, int64_t heat_option, const int64_t* flags) {
  return Shape{pos0(nss), pos0(max_comp), phase, water, chem, chem_rec, volume_unit, pos0(nrc),
               series, heat_option, counts, lists, options, thermo, flags, subset};
}

}  // namespace

// The layout starts at 0, so nvar leaves out the inlet mixer. The unnamed argument is ignored.
KESTHOST_C void SARQ_XNTNMZ(const int64_t* options, const int64_t* thermo, const int64_t& phase,
                            const int64_t& free_water, const int64_t& chem_flag,
                            const int64_t& chem_rec, const int64_t& nss, const int64_t& subset,
                            const int64_t* counts, const int64_t* lists, const int64_t& max_comp,
                            const int64_t& volume_unit, const int64_t& nrc, const int64_t&,
                            const int64_t& series, const int64_t& heat_option,
                            const int64_t* flags, const int64_t* cons_ptr,
                            const int64_t* cons_rxn, const int64_t* prod_ptr,
                            const int64_t* prod_rxn, int64_t& nvar, int64_t& neqn,
                            int64_t& nnz) {
  const Shape m = shape_of(options, thermo, phase, free_water, chem_flag, chem_rec, nss, subset,
                           counts, lists, max_comp, volume_unit, nrc, series, heat_option, flags);
  const kesthost::Counts f = m.flash() ? flash_part(m, 2) : kesthost::Counts{};
  const Layout l = layout(m, 0, f.variables);
  const kesthost::Counts c = equations(m, cons_ptr, cons_rxn, prod_ptr, prod_rxn);
  nvar = l.nvar;
  neqn = c.equations + f.equations;
  nnz = c.nonzeros + f.nonzeros + g_nz_offset;
}

namespace kesthost {
KESTHOST_API void xnt_nmz_offset(int64_t delta) { g_nz_offset = delta; }
}  // namespace kesthost

// status is always set to 0.
KESTHOST_C void SARQ_XNTIDX(int64_t& status, const int64_t& nss, const int64_t& subset,
                            const int64_t* counts, const int64_t* imix_list,
                            const int64_t* imix_table, const int64_t& max_comp,
                            const int64_t* thermo, const int64_t& phase,
                            const int64_t& free_water, const int64_t& chem_flag,
                            const int64_t& chem_rec, const int64_t* options,
                            const int64_t& volume_unit, const int64_t& nrc, const int64_t&,
                            const int64_t& series, const int64_t& heat_option,
                            const int64_t* flags) {
  status = 0;
  // lists is passed as null because this routine never calls flash_part.
  const Shape m = shape_of(options, thermo, phase, free_water, chem_flag, chem_rec, nss, subset,
                           counts, nullptr, max_comp, volume_unit, nrc, series, heat_option, flags);
  // The inlet-mixer section comes first: its inlets and, when it has one,
  // the flash of the mixed feed, which its builder lays out right after the
  // inlets. Its mixed stream is the feed.
  int64_t inlets_end = 0;
  {
    const int64_t one = 1;
    int64_t ne = 0, nz = 0;
    // The mixer's variable count lands in inlets_end, so the feed begins right after the inlets.
    SARQ_IMIX1NMZ(m.nss, subset, one, imix_list, imix_table, max_comp, thermo, options, inlets_end,
                  ne, nz);
  }
  int64_t flash_vars = 0;
  if (m.flash()) {
    // The flash section's length as its own layout gives it.
    const Layout before = layout(m, inlets_end, 0);
    // With a zero-length flash, idx[53] - 1 is the count of variables placed before the extents.
    // SARQ_FLASHENT_IDX advances nv, and the difference gives the flash's length.
    int64_t nv = before.idx[53] - 1;
    const int64_t one = 1;
    SARQ_FLASHENT_IDX(nv, m.nss, subset, counts, phase, free_water, chem_flag, chem_rec, options,
                      one, volume_unit, option(options, 15), option(options, 16),
                      option(options, 19), option(options, 17), option(options, 18),
                      option(options, 20));
    flash_vars = nv - (before.idx[53] - 1);
  }
  Layout& l = last();
  l = layout(m, inlets_end, flash_vars);
  // Recording the reaction count lets SARQ_XNT_SERIES_IDX reject a count that does not match this
  // layout.
  g_last_nrc = m.nrc;
  // All 59 entries are copied. The per-substream entries that a previous SARQ_XNTIDX1 set are
  // reset to the layout's zeros.
  std::copy(std::begin(l.idx), std::end(l.idx), XNT_IDX);
  if (option(options, 21) != 0) {
    // Now that the feed's place is known, the inlet mixer's table points at it.
    int64_t again = 0;
    const int64_t one = 1;
    // The mixer gets the address of entry 1, the feed's first position.
    SARQ_IMIX1IDX(again, &XNT_IDX[1], options, m.nss, subset, one, imix_list, imix_table,
                  max_comp);
  }
}

KESTHOST_C void SARQ_XNTIDX1(const int64_t& s, const int64_t& nss, const int64_t&,
                             const int64_t& volume_unit, const int64_t* counts, const int64_t*,
                             const int64_t&, const int64_t&, const int64_t&) {
  const Layout& l = last();
  // Any failed condition gives zeros everywhere. The counts array is the caller's, so a count of
  // zero or less is refused even when the stored layout placed that substream.
  const bool ok = s >= 1 && s < static_cast<int64_t>(l.feed.size()) && s <= nss &&
                  counts[s - 1] > 0 && l.feed[static_cast<std::size_t>(s)] != 0;
  const auto us = static_cast<std::size_t>(ok ? s : 0);
  const int64_t f = ok ? l.feed[us] : 0, p = ok ? l.product[us] : 0;
  const int64_t v = volume_unit > 0 ? 1 : 0;
  XNT_IDX[13] = f;
  // Within the feed block, f + 3 is ENTH and f + 5 is the first component.
  XNT_IDX[16] = ok ? f + 3 : 0;
  XNT_IDX[18] = ok ? f + 5 : 0;
  XNT_IDX[40] = p;
  XNT_IDX[41] = ok && v ? p + 1 : 0;
  // With VOLUME on and p at 11, entry 40 is 11, entry 41 is 12, and entries 42 to 47 are 13 to 18,
  // that is MOLES to the first component. v follows the argument passed here, not the stored
  // layout.
  for (int e = 42; e <= 47; ++e) XNT_IDX[e] = ok ? p + 1 + v + (e - 42) : 0;
  XNT_IDX[58] = ok ? l.netgen[us] : 0;
}

// For stage r, a and b are its inlet moles and first fraction, and c and d are its outlet's. The
// first stage's inlet is the feed, and the last stage's outlet is the product's MOLES, with its
// first component at c + 5.
KESTHOST_C void SARQ_XNT_SERIES_IDX(const int64_t& s, const int64_t& r, const int64_t& nrc,
                                    const int64_t* counts, int64_t& a, int64_t& b, int64_t& c,
                                    int64_t& d) {
  a = b = c = d = 0;
  const Layout& l = last();
  // A substream outside the stored layout, or with a count of zero or less, leaves all four
  // outputs at zero.
  if (s < 1 || s >= static_cast<int64_t>(l.feed.size()) || counts[s - 1] <= 0) return;
  if (r < 1 || r > nrc || nrc != g_last_nrc) return;
  const auto us = static_cast<std::size_t>(s);
  const int64_t n = counts[s - 1];
  const int64_t bases = 1 + l.v;
  // With stage_moles at 40, stage_fracs at 42 and 4 components, stage 2 gives moles at 41 and
  // fractions starting at 46.
  const auto stage = [&](int64_t k, int64_t& moles, int64_t& frac) {
    moles = l.stage_moles[us] + k - 1;
    frac = l.stage_fracs[us] + (k - 1) * n;
  };
  if (r == 1) {
    a = l.feed[us];
    b = l.feed[us] + 5;
  } else {
    stage(r - 1, a, b);
  }
  if (r == nrc) {
    c = l.product[us] + bases;
    d = c + 5;
  } else {
    stage(r, c, d);
  }
}

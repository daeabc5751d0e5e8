// Mixer sizing and layout of the reference host. Written from the mixer's
// equation list, independently of the library's builder, so that the
// builder's self-check compares two separate derivations.
//
// Variables, in this order: the inlet blocks (without flow bases: the first
// substream, even without components, each further substream with
// components, then the inlet's pressure drop), the heat
// streams, the heat variable and the outlet heat; the mixed stream (MASS,
// VOLUME and STDVOL as asked, per substream); the true-species stream (MASS
// and VOLUME, per substream) when the outlet phase has one; the solid part
// (inert fraction, solid stream, sum) when the outlet slot's solid position
// holds components; the outlet flash; "Min Inlet Pres", "PDrop", "Net Duty".
#include <algorithm>
#include <span>

#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "layout_internal.h"
#include "mixing_internal.h"

extern "C" {
KESTHOST_API int64_t MIXER_IDX[39] = {};
}

namespace {

using kesthost::detail::positive;

int64_t g_nz_offset = 0;

int64_t option(const int64_t* options, int k) { return options ? options[k - 1] : 0; }

// What the sizing and the index table share: the component table (nsub + 1
// positions per slot, the solid part last; the outlet in slot M + 1) and the
// flags that shape the streams.
struct Mixer {
  kesthost::detail::StreamTable t;
  int64_t inlets, outlet, subset, phase, water, chem, volume_unit;
  const int64_t* options;
  int64_t v, s;     // VOLUME and STDVOL in the mixed stream
  bool truespecies;  // a true-species stream follows the mixed one

  Mixer(int64_t nsub, int64_t subset_, int64_t inlets_, int64_t max_stream, const int64_t* counts,
        const int64_t* ids, int64_t max_comp, int64_t phase_, int64_t water_, int64_t chem_,
        int64_t volume_unit_, const int64_t* options_)
      : t{positive(nsub), positive(nsub) + 1, positive(max_comp), counts, ids},
        inlets(inlets_),
        outlet(max_stream + 1),
        subset(subset_),
        phase(phase_),
        water(water_),
        chem(chem_),
        volume_unit(volume_unit_),
        options(options_),
        v(volume_unit_ > 0 ? 1 : 0),
        s(option(options_, 10) == 1 ? 1 : 0),
        truespecies(SARQ_ISTRUE(phase_, chem_) != 0) {}

  std::span<const int64_t> substreams(int64_t slot) const {
    const int64_t* c = t.counts_of(slot);
    return c ? std::span<const int64_t>(c, static_cast<size_t>(t.nsub)) : std::span<const int64_t>();
  }
  int64_t solids() const { return positive(t.c(t.nsub + 1, outlet)); }
  bool flash() const { return SARQ_ISFLASH(phase, water, chem) != 0; }

  // Length of slot k's stream with the given flow flags: the first
  // substream's block always (a slot without components keeps its sized
  // block; the table's entries point into the outlet's), the further ones as
  // the stream-variable builder lays them out.
  int64_t stream_length(int64_t k, int64_t mass_flag) const {
    const auto subs = substreams(k);
    if (subs.empty()) return 0;
    const int64_t bases = mass_flag >= 1 ? 1 + v + (mass_flag >= 3 ? 1 : 0) : 0;
    return bases + 5 + positive(subs[0]) +
           kesthost::stream_block_vars(subs.subspan(1), mass_flag, volume_unit);
  }
};

struct Layout {
  int64_t idx[39] = {};
  int64_t nvar = 0;
};

Layout layout(const Mixer& m) {
  Layout l;
  int64_t next = 0;
  for (int64_t k = 1; k <= m.inlets; ++k) next += m.stream_length(k, 0) + 1;  // pressure drop
  const int64_t ow11 = std::max<int64_t>(option(m.options, 11), 0);
  const int64_t ow12 = std::max<int64_t>(option(m.options, 12), 0);
  if (ow11 > 0) l.idx[3] = next + 1;
  next += ow11;
  l.idx[4] = ++next;
  if (ow12 > 0) l.idx[6] = next + 1;
  next += ow12;

  // The mixed stream: MASS, [VOLUME], [STDVOL], MOLES .. MVOL, components.
  const int64_t mixed = next + 1;
  l.idx[7] = ++next;
  if (m.v) l.idx[8] = ++next;
  if (m.s) l.idx[38] = ++next;
  for (int e = 9; e <= 13; ++e) l.idx[e] = ++next;
  l.idx[14] = next + 1;
  next = mixed - 1 + m.stream_length(m.outlet, m.s ? 3 : 1);

  // The product of the flash feed: the true-species stream when there is one,
  // else the mixed stream itself.
  if (m.truespecies) {
    const int64_t first = next + 1;
    l.idx[15] = ++next;
    if (m.v) l.idx[16] = ++next;
    for (int e = 25; e <= 29; ++e) l.idx[e] = ++next;
    l.idx[30] = next + 1;
    next = first - 1 + m.stream_length(m.outlet, 1);
  } else {
    for (int e = 25; e <= 30; ++e) l.idx[e] = l.idx[e - 16];
  }

  // The solid part: inert fraction, MOLES .. MVOL, the solid components, sum.
  if (const int64_t ns = m.solids(); ns > 0) {
    l.idx[17] = ++next;
    for (int e = 18; e <= 22; ++e) l.idx[e] = ++next;
    l.idx[23] = next + 1;
    next += ns;
    l.idx[24] = ++next;
  }
  l.idx[31] = next + 1;
  l.nvar = next;
  return l;
}

// The tail after the flash section: Min Inlet Pres, PDrop, Net Duty.
void tail(Layout& l, int64_t inlets, const int64_t* options) {
  const bool o30 = option(options, 30) == 1, o52 = option(options, 52) == 1;
  if (o30 && inlets > 1 && !o52) l.idx[1] = ++l.nvar;
  if (o30 && (inlets > 1 || o52)) l.idx[2] = ++l.nvar;
  // The net duty exists with heat streams and an outlet heat, with or
  // without option word 30 (only its equation needs 30).
  if (option(options, 11) >= 1 && option(options, 12) > 0) l.idx[5] = ++l.nvar;
}

kesthost::Counts flash_part(const Mixer& m, const int64_t* thermo, int64_t chem_rec,
                            int64_t flash_option, bool energy_eqns) {
  kesthost::FlashArgs a;
  a.nsub = m.t.nsub;
  a.strm_class = m.subset;
  a.ncomp = m.t.counts_of(m.outlet);
  a.comp_ids = m.t.ids_of(m.outlet);
  a.max_comp = m.t.max_comp;
  a.nsolid = m.solids();
  a.solid_ids = m.t.ids_of(m.outlet, m.t.nsub + 1);
  a.thermo_rec = thermo;
  a.phase = m.phase;
  a.water_comp = m.water;
  a.chem_flag = m.chem;
  a.chem_id = chem_rec;
  a.port_count = m.inlets + 1;
  a.mass_flag = 1;
  a.vol_flag = m.volume_unit;
  a.options = m.options;
  a.ss_route = flash_option;
  a.ent_liq_vap = option(m.options, 15);
  a.ent_wat_vap = option(m.options, 16);
  a.ent_sol_vap = option(m.options, 19);
  a.ent_vap_liq = option(m.options, 17);
  a.ent_wat_liq = option(m.options, 18);
  a.sol_outlet = option(m.options, 20);
  // The flash puts its own terms on the mixed substream's enthalpy and
  // molar-volume equations.
  a.h_eqn = a.v_eqn = energy_eqns ? 1 : 0;
  return kesthost::flash_counts(a);
}

// Equations and non-zeroes of the material mixer, the flash section's
// variables included in `variables` on top of the layout's.
kesthost::Counts material_counts(const Mixer& m, const int64_t* thermo, int64_t chem_rec,
                                 int64_t flash_option) {
  const int64_t n = m.inlets;
  const kesthost::detail::MixedCounts mixing =
      kesthost::detail::mixing_counts(m.t, n, m.outlet, m.subset, m.phase, m.water, m.chem);
  kesthost::Counts c = mixing.counts;
  // Per substream: MASS_RATE, VOLUME_RATE and STDVOL next to the mixing ones.
  for (int64_t sub = 1; sub <= m.t.nsub; ++sub) {
    const int64_t d = positive(m.t.c(sub, m.outlet));
    c.equations += 1 + m.v + m.s;
    c.nonzeros += (2 + d) + 3 * m.v + m.s * (2 + d);
  }
  c.equations += 1;  // the enthalpy balance, on the heat variable too
  c.nonzeros += 1;

  const bool o30 = option(m.options, 30) == 1, o52 = option(m.options, 52) == 1;
  const int64_t ow11 = std::max<int64_t>(option(m.options, 11), 0);
  const bool ow12 = option(m.options, 12) > 0;
  if (o52) {
    if (o30) {
      c.equations += 1;
      c.nonzeros += 4;
    }
    c.equations += n - 1;
    c.nonzeros += 4 * (n - 1);
  } else {
    c.equations += n;
    c.nonzeros += 3 * n;
    if (o30 && n > 1) {
      c.equations += 2;
      c.nonzeros += (1 + n) + 3;
    }
  }
  if (o30 && (ow11 > 0 || ow12)) {
    c.equations += 1;
    c.nonzeros += ow11 + 1 + (ow12 ? 1 : 0);
    if (ow11 > 0 && ow12) {
      c.equations += 1;
      c.nonzeros += 2;
    }
  }
  const kesthost::Counts solid =
      kesthost::solid_counts(m.solids(), mixing.has_mixed, mixing.has_mixed);
  c.equations += solid.equations;
  c.nonzeros += solid.nonzeros;
  // A solid component missing from the mixed stream's first substream has no
  // fraction there to tie to: its two terms on it are left out.
  for (int64_t q = 1; q <= m.solids(); ++q) {
    const int64_t id = m.t.id(q, m.t.nsub + 1, m.outlet);
    bool found = false;
    for (int64_t j = 1; j <= m.t.c(1, m.outlet) && !found; ++j) found = m.t.id(j, 1, m.outlet) == id;
    if (!found) c.nonzeros -= 2;
  }
  if (m.flash()) {
    const kesthost::Counts f = flash_part(m, thermo, chem_rec, flash_option, mixing.has_mixed);
    c.variables += f.variables;
    c.equations += f.equations;
    c.nonzeros += f.nonzeros;
  }
  return c;
}

}  // namespace

KESTHOST_C void SARQ_MIXERNMZ(const int64_t* options, const int64_t* thermo, const int64_t& phase,
                              const int64_t& free_water, const int64_t& chem_flag,
                              const int64_t& chem_rec, const int64_t& nsub, const int64_t& subset,
                              const int64_t& inlets, const int64_t& max_stream,
                              const int64_t* counts, const int64_t* ids, const int64_t& max_comp,
                              const int64_t& volume_unit, const int64_t& strm_class,
                              const int64_t& flash_option, int64_t& nvar, int64_t& neqn,
                              int64_t& nnz) {
  if (strm_class != 0) {
    nvar = inlets + 1;
    neqn = 1;
    nnz = inlets + 1;
  } else {
    const Mixer m(nsub, subset, inlets, max_stream, counts, ids, max_comp, phase, free_water,
                  chem_flag, volume_unit, options);
    Layout l = layout(m);
    const kesthost::Counts c = material_counts(m, thermo, chem_rec, flash_option);
    l.nvar += c.variables;
    tail(l, inlets, options);
    nvar = l.nvar;
    neqn = c.equations;
    nnz = c.nonzeros;
  }
  if (DMS_DBGOUT[55] == 1) nnz = neqn * nvar;
  nnz += g_nz_offset;
}

namespace kesthost {
KESTHOST_API void mixer_nmz_offset(int64_t delta) { g_nz_offset = delta; }
}  // namespace kesthost

KESTHOST_C void SARQ_MIXERIDX(int64_t& work, const int64_t& nsub, const int64_t& subset,
                              const int64_t& inlets, const int64_t& max_stream,
                              const int64_t* counts, const int64_t& phase,
                              const int64_t& free_water, const int64_t& chem_flag,
                              const int64_t& chem_rec, const int64_t& volume_unit,
                              const int64_t* options) {
  work = 0;
  const Mixer m(nsub, subset, inlets, max_stream, counts, nullptr, 0, phase, free_water,
                chem_flag, volume_unit, options);
  Layout l = layout(m);
  if (m.flash()) {
    // The tail follows the flash section, whose size only the flash layout
    // knows.
    int64_t nv = l.idx[31] - 1;
    const int64_t one = 1;
    SARQ_FLASHENT_IDX(nv, m.t.nsub, subset, m.t.counts_of(m.outlet), phase, free_water, chem_flag,
                      chem_rec, options, one, volume_unit, option(options, 15),
                      option(options, 16), option(options, 19), option(options, 17),
                      option(options, 18), option(options, 20));
    l.nvar = nv;
  }
  tail(l, inlets, options);
  std::copy(std::begin(l.idx), std::end(l.idx), MIXER_IDX);
}

// Mixer sizing and layout of the reference host. Written from the mixer's
// equation list, independently of the library's builder, so that the
// builder's self-check compares two separate derivations.
#include <algorithm>
#include <vector>

#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "layout_internal.h"

extern "C" {
// Exported 1-based variable positions of the mixer, copied from the layout by SARQ_MIXERIDX; 0
// marks an absent entry.
KESTHOST_API int64_t MIXER_IDX[39] = {};
}

namespace {

// Added to every non-zero count SARQ_MIXERNMZ returns; it holds until mixer_nmz_offset sets it
// again.
int64_t g_nz_offset = 0;

// idx holds 1-based positions, 0 when absent; nvar is the number of positions laid out so far.
struct Layout {
  int64_t idx[39] = {};
  int64_t nvar = 0;
};

// Option words are 1-based; a null options array reads every word as 0.
int64_t option(const int64_t* options, int k) { return options ? options[k - 1] : 0; }

// Counts of slot s (1-based), first substream, in the (nsub + 1)-per-slot layout.
int64_t count_of(const int64_t* counts, int64_t nsub, int64_t s) {
  // Example: nsub = 2 puts slot 1 at index 0 and slot 2 at index 3.
  return counts[(nsub + 1) * (s - 1)];
}

Layout layout(int64_t nsub, int64_t inlets, int64_t max_stream, const int64_t* counts,
              int64_t volume_unit, const int64_t* options) {
  Layout l;
  int64_t next = 0;
  // Each inlet takes its components plus 6 positions; inlets with 3 and 4 components give next = 9
  // + 10 = 19.
  for (int64_t k = 1; k <= inlets; ++k) next += count_of(counts, nsub, k) + 6;
  const int64_t ow11 = std::max<int64_t>(option(options, 11), 0);
  const int64_t ow12 = std::max<int64_t>(option(options, 12), 0);
  // idx[3] marks the first of option word 11's positions only when there are any, while idx[4]
  // always takes one position.
  if (ow11 > 0) l.idx[3] = next + 1;
  next += ow11;
  l.idx[4] = ++next;
  if (ow12 > 0) l.idx[6] = next + 1;
  next += ow12;
  // The outlet is the slot after max_stream; its component count sizes the block that idx[14]
  // starts.
  const int64_t d = count_of(counts, nsub, max_stream + 1);
  l.idx[7] = ++next;
  if (volume_unit > 0) l.idx[8] = ++next;
  if (option(options, 10) == 1) l.idx[38] = ++next;
  l.idx[9] = ++next;
  l.idx[10] = ++next;
  l.idx[11] = ++next;
  l.idx[12] = ++next;
  l.idx[13] = ++next;
  l.idx[14] = next + 1;
  next += d;
  // Entries 25 to 30 repeat the positions of entries 9 to 14.
  for (int e = 25; e <= 30; ++e) l.idx[e] = l.idx[e - 16];
  // One past the last laid-out position; SARQ_MIXERIDX starts the flash layout from this value
  // less one.
  l.idx[31] = next + 1;
  l.nvar = next;
  return l;
}

// The tail after the flash section: Min Inlet Pres, PDrop, Net Duty.
void tail(Layout& l, int64_t inlets, const int64_t* options) {
  const bool o30 = option(options, 30) == 1, o52 = option(options, 52) == 1;
  // Entry 1 needs option 30, more than one inlet, and option 52 off. Entry 2 needs option 30 with
  // either more than one inlet or option 52.
  if (o30 && inlets > 1 && !o52) l.idx[1] = ++l.nvar;
  if (o30 && (inlets > 1 || o52)) l.idx[2] = ++l.nvar;
  // The net duty exists with heat streams and an outlet heat, with or
  // without option word 30 (only its equation needs 30).
  if (option(options, 11) >= 1 && option(options, 12) > 0) l.idx[5] = ++l.nvar;
}

// Counts the flash on the outlet slot: component counts and ids are offset to that slot, with
// max_comp ids per substream. The layout argument is not read.
kesthost::Counts flash_part(const int64_t* thermo, int64_t phase, int64_t free_water,
                            int64_t chem_flag, int64_t chem_rec, int64_t nsub,
                            int64_t inlets, int64_t max_stream, const int64_t* counts,
                            const int64_t* ids, int64_t max_comp, int64_t volume_unit,
                            const int64_t* options, const Layout& l) {
  kesthost::FlashArgs a;
  const int64_t slot = (nsub + 1) * max_stream;
  a.nsub = nsub;
  a.ncomp = counts + slot;
  a.comp_ids = ids + max_comp * slot;
  a.max_comp = max_comp;
  // A slot's last count entry (index nsub) is its solid count.
  a.nsolid = counts[slot + nsub];
  a.solid_ids = ids + max_comp * (slot + nsub);
  a.thermo_rec = thermo;
  a.phase = phase;
  a.water_comp = free_water;
  a.chem_flag = chem_flag;
  a.chem_id = chem_rec;
  // The ports are the inlets plus the outlet.
  a.port_count = inlets + 1;
  a.mass_flag = 1;
  a.vol_flag = volume_unit;
  a.options = options;
  a.ent_liq_vap = option(options, 15);
  a.ent_wat_vap = option(options, 16);
  a.ent_sol_vap = option(options, 19);
  a.ent_vap_liq = option(options, 17);
  a.ent_wat_liq = option(options, 18);
  a.sol_outlet = option(options, 20);
  // The mixed stream's enthalpy and molar-volume equations exist: the flash
  // puts its own terms on them.
  a.h_eqn = 1;
  a.v_eqn = 1;
  (void)l;
  return kesthost::flash_counts(a);
}

}  // namespace

KESTHOST_C void SARQ_MIXERNMZ(const int64_t* options, const int64_t* thermo, const int64_t& phase,
                              const int64_t& free_water, const int64_t& chem_flag,
                              const int64_t& chem_rec, const int64_t& nsub, const int64_t&,
                              const int64_t& inlets, const int64_t& max_stream,
                              const int64_t* counts, const int64_t* ids, const int64_t& max_comp,
                              const int64_t& volume_unit, const int64_t& strm_class,
                              const int64_t&, int64_t& nvar, int64_t& neqn, int64_t& nnz) {
  const int64_t n = inlets;
  // A nonzero stream class reduces the block to one equation over the inlets and outlet, giving
  // n+1 variables and non-zeros.
  if (strm_class != 0) {
    nvar = n + 1;
    neqn = 1;
    nnz = n + 1;
  } else {
    Layout l = layout(nsub, n, max_stream, counts, volume_unit, options);
    const int64_t outlet = max_stream + 1;
    const int64_t d = count_of(counts, nsub, outlet);
    const int64_t* out_ids = ids + max_comp * (nsub + 1) * (outlet - 1);
    const int64_t v = volume_unit > 0 ? 1 : 0, s = option(options, 10) == 1 ? 1 : 0;
    int64_t with = 0;  // N': inlets with components
    for (int64_t k = 1; k <= n; ++k) with += count_of(counts, nsub, k) > 0 ? 1 : 0;
    const bool flash = SARQ_ISFLASH(phase, free_water, chem_flag) != 0;
    int64_t e = (d + 4 + v + s) + 1;
    int64_t z = (2 + d) + 3 * v + s * (2 + d) + (1 + with) + (3 + 2 * with);
    if (!flash) z += 2 * (3 + d);
    std::vector<kesthost::detail::IdList> inlet_ids;
    for (int64_t k = 1; k <= n; ++k)
      inlet_ids.push_back({ids + max_comp * (nsub + 1) * (k - 1), count_of(counts, nsub, k)});
    // Each outlet component adds 2 non-zeros plus 2 per count carriers returns for it.
    const std::vector<int64_t> m = kesthost::detail::carriers({out_ids, d}, inlet_ids);
    for (int64_t c = 0; c < d; ++c) z += 2 + 2 * m[static_cast<size_t>(c)];
    const bool o30 = option(options, 30) == 1, o52 = option(options, 52) == 1;
    const int64_t ow11 = std::max<int64_t>(option(options, 11), 0);
    const bool ow12 = option(options, 12) > 0;
    // With option 52 there are n-1 equations of 4 non-zeros each, so a single inlet adds none.
    // Otherwise there are n equations of 3 each.
    if (o52) {
      if (o30) { e += 1; z += 4; }
      e += n - 1;
      z += 4 * (n - 1);
    } else {
      e += n;
      z += 3 * n;
      if (o30 && n > 1) { e += 2; z += (1 + n) + 3; }
    }
    // Duty equations need option 30 and heat positions from word 11 or word 12; both together add
    // one more equation.
    if (o30 && (ow11 > 0 || ow12)) {
      e += 1;
      z += ow11 + 1 + (ow12 ? 1 : 0);
      if (ow11 > 0 && ow12) { e += 1; z += 2; }
    }
    if (flash) {
      const kesthost::Counts f = flash_part(thermo, phase, free_water, chem_flag, chem_rec,
                                            nsub, n, max_stream, counts, ids, max_comp,
                                            volume_unit, options, l);
      l.nvar += f.variables;
      e += f.equations;
      z += f.nonzeros;
    }
    tail(l, n, options);
    nvar = l.nvar;
    neqn = e;
    nnz = z;
  }
  // Debug word 56 set to 1 makes the pattern dense, neqn*nvar, before the offset is added.
  if (DMS_DBGOUT[55] == 1) nnz = neqn * nvar;
  nnz += g_nz_offset;
}

namespace kesthost {
KESTHOST_API void mixer_nmz_offset(int64_t delta) { g_nz_offset = delta; }
}  // namespace kesthost

// Fills MIXER_IDX and zeroes work. With a flash, the flash layout advances nv past the mixed
// stream before the tail is placed.
KESTHOST_C void SARQ_MIXERIDX(int64_t& work, const int64_t& nsub, const int64_t&,
                              const int64_t& inlets, const int64_t& max_stream,
                              const int64_t* counts, const int64_t& phase,
                              const int64_t& free_water, const int64_t& chem_flag,
                              const int64_t&, const int64_t& volume_unit,
                              const int64_t* options) {
  work = 0;
  Layout l = layout(nsub, inlets, max_stream, counts, volume_unit, options);
  if (SARQ_ISFLASH(phase, free_water, chem_flag) != 0) {
    // The tail follows the flash section, whose size only the flash layout
    // knows; lay it out after the mixed stream the way the builder will.
    int64_t nv = l.idx[31] - 1;
    const int64_t slot = (nsub + 1) * max_stream;
    int64_t zero = 0;
    const int64_t one = 1;
    // options[14] and the rest are option words 15, 16, 19, 17, 18 and 20, in the order flash_part
    // uses for its enthalpy and solid-outlet fields.
    SARQ_FLASHENT_IDX(nv, nsub, zero, counts + slot, phase, free_water, chem_flag, zero, options,
                      one, volume_unit, options ? options[14] : zero,
                      options ? options[15] : zero, options ? options[18] : zero,
                      options ? options[16] : zero, options ? options[17] : zero,
                      options ? options[19] : zero);
    l.nvar = nv;
  }
  tail(l, inlets, options);
  std::copy(std::begin(l.idx), std::end(l.idx), MIXER_IDX);
}

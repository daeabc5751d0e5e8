// Stream-block sizing and layout of the reference host. Written from the
// stream block's equation list, independently of the library's builder, so
// that the builder's self-check compares two separate derivations.
//
// Per substream with components (n of them; s = 1 with option word 10, P = 1
// in pass-through, m = 1 with normalisation, r = 1 for a specified stream
// whose composition unit code is above 8):
//   variables  2n + 11 + s + P(n + 8 + m)
//   equations  n + 7 + s + r + P(n + 5), and a PRESSURE link on substreams
//              from the second on without pass-through
// then the flash section (first substream), the phase MOLE_WT/Z pairs, the
// true-species stream and the solid part.
#include <algorithm>
#include <string>
#include <vector>

#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "layout_internal.h"

extern "C" {
KESTHOST_API int64_t STRM_IDX[73] = {};
}

namespace {

using kesthost::detail::positive;

int64_t g_nz_offset = 0;

int64_t option(const int64_t* options, int k) { return options ? options[k - 1] : 0; }

// The shape of one material stream block.
struct Stream {
  int64_t nsub, subset;
  const int64_t* counts;
  const int64_t* ids;
  int64_t limit;
  int64_t phase, water, chem, chem_rec;
  int64_t p, m, s;  // pass-through, normalisation, STDVOL
  const int64_t* options;

  int64_t n(int64_t k) const { return counts ? positive(counts[k - 1]) : 0; }
  int64_t solids() const { return counts ? positive(counts[nsub]) : 0; }
  // Variables of substream k's block.
  int64_t block_length(int64_t k) const {
    const int64_t c = n(k);
    if (c == 0) return 0;
    return 2 * c + 11 + s + p * (c + 8 + m);
  }
  bool mixed(int64_t k) const { return kesthost::detail::substream_name(subset, k) == "MIXED"; }
  // The substream the flash and the remembered equations belong to: the
  // first one named "MIXED" that has components; 0 when none.
  int64_t mixed_substream() const {
    for (int64_t k = 1; k <= nsub; ++k)
      if (n(k) > 0 && mixed(k)) return k;
    return 0;
  }
  bool flash() const { return SARQ_ISFLASH(phase, water, chem) != 0; }
  bool truespecies() const { return SARQ_ISTRUE(phase, chem) != 0; }
  int64_t nphase() const { return SARQ_NPHASE(phase, water); }
  // First position of substream k's block.
  int64_t start(int64_t k) const {
    int64_t first = 1;
    for (int64_t j = 1; j < k; ++j) first += block_length(j);
    return first;
  }
  int64_t substream_vars() const { return start(nsub + 1) - 1; }
};

// The components both phases carry: b = first, c = last (an empty range when
// they cross).
struct Both {
  int64_t b, c;
};
Both both(const int64_t* thermo, int64_t n) {
  const int64_t w13 = thermo ? thermo[12] : -1, w14 = thermo ? thermo[13] : -1;
  const int64_t b = std::clamp<int64_t>(w13, 1, n + 1);
  const int64_t c = w14 < 1 ? n : std::min(w14, n);
  return {b, std::max<int64_t>(c, 0)};
}

kesthost::FlashArgs flash_args(const Stream& st, const int64_t* thermo, bool energy_eqns) {
  kesthost::FlashArgs a;
  a.nsub = 1;
  a.strm_class = 0;
  a.ncomp = st.counts;
  a.comp_ids = st.ids;
  a.max_comp = st.limit;
  a.nsolid = st.solids();
  a.solid_ids = st.ids ? st.ids + st.limit * st.nsub : nullptr;
  a.thermo_rec = thermo;
  a.phase = st.phase;
  a.water_comp = st.water;
  a.chem_flag = st.chem;
  a.chem_id = st.chem_rec;
  a.port_count = 3;
  a.mass_flag = 0;
  a.vol_flag = 0;
  a.options = st.options;
  a.h_eqn = a.v_eqn = energy_eqns ? 1 : 0;
  return a;
}

// Variables of the phase pairs.
int64_t pair_vars(const Stream& st) {
  if (st.nphase() < 2) return 0;
  return 2 * ((SARQ_ISVAPOR(st.phase) ? 1 : 0) + (SARQ_ISLIQUID(st.phase) ? 1 : 0) +
              (st.phase == 3 || st.water >= 1 ? 1 : 0));
}

kesthost::Counts material(const Stream& st, const int64_t* thermo, const int64_t* units) {
  kesthost::Counts c;
  const int64_t mixed = st.mixed_substream();
  for (int64_t k = 1; k <= st.nsub; ++k) {
    const int64_t n = st.n(k);
    if (n == 0) continue;
    c.variables += st.block_length(k);
    const int64_t code = units ? units[k - 1] : 0;
    const bool flash = k == mixed && st.flash();
    // MASS_RATE, VOLUME_RATE, [STDVOL], Sum_WF, ENTHALPY, MOLAR_VOLUME, the
    // components, MOLE_WEIGHT, Z.
    c.equations += n + 7 + st.s;
    c.nonzeros += 3 + 3 + st.s * (2 + n) + (1 + n) + (flash ? 0 : 2 * (3 + n)) + (1 + n) + 4;
    if (st.p == 0) {
      if (code > 8) {  // Sum component rate
        c.equations += 1;
        c.nonzeros += 2;
      }
      if (k >= 2) {  // PRESSURE
        c.equations += 1;
        c.nonzeros += 2;
      }
      const int64_t per = code == 1 || code == 2 || code == 9    ? 1
                          : code == 3 || code == 4 || code == 10 ? 2
                          : code >= 5 && code <= 12              ? n
                                                                 : 0;
      c.nonzeros += n * (3 + per);
    } else {
      // Per component: its variable and INLET component, the code's terms
      // and, for volume bases, every other INLET component.
      int64_t per = 2;
      if (code == 9 || code == 3 || code == 4 || code == 11 || code == 12) per += 1;
      if (code == 10) per += 2;
      if ((code >= 5 && code <= 8) || code == 11 || code == 12) per += n - 1;
      c.nonzeros += n * per;
      // MOLE_RATE, TEMPERATURE, PRESSURE, ENTHALPY, the components (the
      // INLET component and the outlet's; with normalisation both sums too)
      // and the inlet sum or Sum_MF.
      c.equations += n + 5;
      c.nonzeros += 2 + 3 + 3 + 5 + n * (2 + 2 * st.m) + (1 + n);
    }
  }
  const int64_t n1 = st.n(1);
  if (st.nphase() >= 2) {
    const Both r = both(thermo, n1);
    const int64_t liquid = positive(n1 - r.b + 1);
    if (SARQ_ISVAPOR(st.phase)) {
      c.equations += 2;
      c.nonzeros += (1 + r.c) + (3 + r.c);
    }
    if (SARQ_ISLIQUID(st.phase)) {
      c.equations += 2;
      c.nonzeros += (1 + liquid) + (3 + liquid);
    }
    if (st.water >= 1) {
      c.equations += 2;
      c.nonzeros += 1 + 3;
    }
    if (st.phase == 3) {
      c.equations += 2;
      c.nonzeros += (1 + liquid) + (3 + liquid);
    }
  }
  c.variables += pair_vars(st);
  if (st.truespecies()) c.variables += 5 + n1;
  // The solid part, tied to the mixed substream's enthalpy and molar volume;
  // a solid component the first substream lacks has no fraction to tie to.
  const kesthost::Counts solid = kesthost::solid_counts(st.solids(), mixed != 0, mixed != 0);
  c.variables += solid.variables;
  c.equations += solid.equations;
  c.nonzeros += solid.nonzeros;
  for (int64_t q = 1; q <= st.solids(); ++q) {
    const int64_t id = st.ids[st.limit * st.nsub + q - 1];
    bool found = false;
    for (int64_t j = 1; j <= n1 && !found; ++j) found = st.ids[j - 1] == id;
    if (!found) c.nonzeros -= 2;
  }
  if (st.flash()) {
    const kesthost::Counts f = kesthost::flash_counts(flash_args(st, thermo, mixed != 0));
    c.variables += f.variables;
    c.equations += f.equations;
    c.nonzeros += f.nonzeros;
  }
  return c;
}

// Elements 11-20 and 35-48 of substream k (0 for all without components).
void select(const Stream& st, int64_t k, int64_t* idx) {
  for (int e = 11; e <= 20; ++e) idx[e] = 0;
  for (int e = 35; e <= 48; ++e) idx[e] = 0;
  if (k < 1 || k > st.nsub || st.n(k) == 0) return;
  const int64_t n = st.n(k), o = st.start(k) - 1;
  int64_t f = o + 1;
  if (st.p) {
    for (int e = 11; e <= 16; ++e) idx[e] = o + (e - 10);
    if (st.m) idx[17] = o + n + 6;
    idx[18] = o + n + 6 + st.m;
    idx[19] = idx[18] + 1;
    idx[20] = idx[18] + 2;
    f = idx[20] + 1;
  }
  idx[35] = f;
  idx[36] = f + 1;
  idx[37] = st.s ? f + 2 : f + 1;
  idx[38] = f + 2 + st.s;
  idx[39] = idx[38] + n;
  for (int e = 40; e <= 44; ++e) idx[e] = idx[39] + (e - 39);
  idx[45] = idx[44] + 1;
  idx[46] = idx[45] + n;
  idx[47] = idx[46] + 1;
  idx[48] = idx[46] + 2;
}

// The stride of the id lists is not an argument: it is the simulation's
// number of components, the maximum the library sizes its lists with.
int64_t id_stride() { return SARQ_CMPNAME[1] > 0 ? SARQ_CMPNAME[1] : 1; }

Stream stream_of(int64_t nsub, int64_t subset, const int64_t* counts, const int64_t* ids,
                 int64_t phase, int64_t water, int64_t chem, int64_t chem_rec,
                 int64_t pass_through, int64_t normalise, int64_t option10,
                 const int64_t* options) {
  const int64_t p = pass_through == 1 ? 1 : 0;
  return Stream{.nsub = positive(nsub),
                .subset = subset,
                .counts = counts,
                .ids = ids,
                .limit = id_stride(),
                .phase = phase,
                .water = water,
                .chem = chem,
                .chem_rec = chem_rec,
                .p = p,
                .m = p == 1 && normalise == 1 ? 1 : 0,
                .s = option10 == 1 ? 1 : 0,
                .options = options};
}

// The number of substreams of the last layout, for SARQ_STRMIDX1.
int64_t g_last_nsub = 0;

}  // namespace

KESTHOST_C void SARQ_STRMNMZ(const int64_t& nsub, const int64_t& subset, const int64_t* counts,
                             const int64_t* ids, const int64_t* thermo, const int64_t& phase,
                             const int64_t& free_water, const int64_t& chem_flag,
                             const int64_t& chem_rec, const int64_t* options,
                             const int64_t& pass_through, const int64_t& normalise,
                             int64_t& strm_class, const int64_t* comp_units, int64_t& nvar,
                             int64_t& neqn, int64_t& nnz) {
  strm_class = kesthost::detail::stream_kind(subset);
  if (strm_class != 0) {
    nvar = 1;
    neqn = 0;
    nnz = 0;
  } else {
    const kesthost::Counts c =
        material(stream_of(nsub, subset, counts, ids, phase, free_water, chem_flag, chem_rec,
                           pass_through, normalise, option(options, 10), options),
                 thermo, comp_units);
    nvar = c.variables;
    neqn = c.equations;
    nnz = c.nonzeros;
  }
  nnz += g_nz_offset;
}

namespace kesthost {
KESTHOST_API void stream_nmz_offset(int64_t delta) { g_nz_offset = delta; }
}  // namespace kesthost

KESTHOST_C void SARQ_STRMIDX(int64_t& work, const int64_t& nsub, const int64_t& subset,
                             const int64_t* counts, const int64_t& phase,
                             const int64_t& free_water, const int64_t& chem_flag,
                             const int64_t& chem_rec, const int64_t& pass_through,
                             const int64_t& normalise, const int64_t& option10,
                             const int64_t* options) {
  work = 0;
  int64_t* idx = STRM_IDX;
  std::fill(std::begin(STRM_IDX), std::end(STRM_IDX), 0);
  const Stream st = stream_of(nsub, subset, counts, nullptr, phase, free_water, chem_flag,
                              chem_rec, pass_through, normalise, option10, options);
  g_last_nsub = st.nsub;
  // The first substream's quantities (21-34), also where its block would
  // start when it has no components.
  {
    const int64_t n1 = st.n(1);
    int64_t f = 1 + (st.p ? n1 + 8 + st.m : 0);
    idx[21] = f;
    idx[22] = f + 1;
    idx[23] = st.s ? f + 2 : f + 1;
    idx[24] = f + 2 + st.s;
    idx[25] = idx[24] + n1;
    for (int e = 26; e <= 30; ++e) idx[e] = idx[25] + (e - 25);
    idx[31] = idx[30] + 1;
    idx[32] = idx[31] + n1;
    idx[33] = idx[32] + 1;
    idx[34] = idx[32] + 2;
  }
  select(st, 1, idx);
  int64_t next = st.substream_vars();
  idx[63] = next + 1;
  if (st.flash()) {
    const int64_t zero = 0;
    SARQ_FLASHENT_IDX(next, 1, zero, counts, phase, free_water, chem_flag, chem_rec, options,
                      zero, zero, zero, zero, zero, zero, zero, zero);
    idx[64] = FLASHENT_IDX[19];
    idx[65] = FLASHENT_IDX[30];
    idx[66] = FLASHENT_IDX[52];
  }
  if (st.nphase() >= 2) {
    if (SARQ_ISVAPOR(phase)) {
      idx[67] = ++next;
      idx[68] = ++next;
    }
    if (SARQ_ISLIQUID(phase)) {
      idx[69] = ++next;
      idx[70] = ++next;
    }
    if (phase == 3 || free_water >= 1) {
      idx[71] = ++next;
      idx[72] = ++next;
    }
  }
  if (st.truespecies()) {
    for (int e = 57; e <= 61; ++e) idx[e] = ++next;
    idx[62] = next + 1;
    next += st.n(1);
  } else {
    for (int e = 57; e <= 62; ++e) idx[e] = idx[e - 31];
  }
  if (const int64_t ns = st.solids(); ns > 0) {
    idx[49] = ++next;
    for (int e = 50; e <= 54; ++e) idx[e] = ++next;
    idx[55] = next + 1;
    next += ns;
    idx[56] = ++next;
  }
}

KESTHOST_C void SARQ_STRMIDX1(const int64_t& k, const int64_t* counts,
                              const int64_t& pass_through, const int64_t& normalise,
                              const int64_t& option10, const int64_t* options) {
  const Stream st = stream_of(g_last_nsub, 0, counts, nullptr, 0, 0, 0, 0, pass_through,
                              normalise, option10, options);
  select(st, k, STRM_IDX);
}

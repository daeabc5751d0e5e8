// Two-stream heat exchanger on the reference host: the layout of its sides
// and of its own variables, its sizing and its evaluation. The positions and
// counts are written from the exchanger's variable and equation lists, not
// from the library's builders, so the builder's self-check compares two
// separate derivations.
//
// A side, from its first position on: the inlet mixer's section, the inlet
// stream (its substream blocks), the inlet's true species, the inert-solid
// part, heat streams, totals over substreams, the outlet stream, standard
// volumes, the outlet's true species, mole weights, temperature change,
// pressure drop (and its parameter), net heat outlet, the outlet flash, the
// saturation point with its true species and flash, net, mass and mole duty.
// After both sides the exchanger's own variables in word order, the duty last.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "eval_recorder.h"
#include "host/htxch_sides.h"
#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "htxch_layout.h"
#include "layout_internal.h"

extern "C" {
// These index words are read by word number. The zone words use 1..20, the shared words 1..200 and
// each side's record 1..100; none of the writers here touch index 0.
KESTHOST_API int64_t HTXCH_ZONE_IDX[21] = {};
KESTHOST_API int64_t HTXCH_BOTH_IDX[201] = {};
KESTHOST_API int64_t HTXCH_HOT_IDX[101] = {};
KESTHOST_API int64_t HTXCH_COLD_IDX[101] = {};
}

namespace kesthost::htxch {

using detail::positive;
using detail::word;

namespace {

int64_t b2i(bool b) { return b ? 1 : 0; }


// The zone record: mode, regions, zones, points, the point numbers at which
// regions end on each side (words 6-9), a real array (word 10), each side's
// dew and bubble point (11-14), then per region its pair index R, first zone
// O, last zone P and type T, each a run of nreg integers.
struct ZoneRec {
  int64_t mode = 0, nreg = 0, nz = 0, npts = 0;
  // Indexed by word number, so only z[6] to z[9] are filled from the record, and z[0] to z[5] stay
  // zero.
  int64_t z[10] = {};
  int64_t hot_dew = 0, hot_bub = 0, cold_dew = 0, cold_bub = 0;
  // Each run holds nreg entries, and element N - 1 belongs to region N.
  std::vector<int64_t> R, O, P, T;
};
// The fixed head is 14 words, so the region runs start at word 15. With nreg = 3, R takes words
// 15-17, O 18-20, P 21-23 and T 24-26.
constexpr int64_t kZoneHead = 14;

// Word i of the record sits at ib0[off + i - 1]. An offset of 0 means no record and yields all
// zeros with empty region runs. Words 5 and 10 are not read.
ZoneRec zone_rec(int64_t off) {
  ZoneRec z;
  if (off == 0) return z;
  const auto e = [&](int64_t i) { return ib0[off + i - 1]; };
  z.mode = e(1);
  z.nreg = positive(e(2));
  z.nz = e(3);
  z.npts = positive(e(4));
  for (int k = 6; k <= 9; ++k) z.z[k] = e(k);
  z.hot_dew = e(11);
  z.hot_bub = e(12);
  z.cold_dew = e(13);
  z.cold_bub = e(14);
  for (int64_t N = 1; N <= z.nreg; ++N) {
    z.R.push_back(e(kZoneHead + N));
    z.O.push_back(e(kZoneHead + z.nreg + N));
    z.P.push_back(e(kZoneHead + 2 * z.nreg + N));
    z.T.push_back(e(kZoneHead + 3 * z.nreg + N));
  }
  return z;
}

// The mixer's whole section (its inlets and the inlet flash).
Counts mixer_counts(const Side& s) {
  Counts c;
  // The count starts at zero, so with option 21 off the side has no mixer section and everything
  // after it begins right at the side's start.
  if (s.opt(21) == 0) return c;
  const int64_t one = 1;
  SARQ_IMIX1NMZ(s.nss, s.ss_ids, one, s.in_ncomp, s.in_complist, s.maxcomp, s.thermo,
                s.options, c.variables, c.equations, c.nonzeros);
  return c;
}

// The outlet flash with the arguments the side hands over.
FlashArgs outlet_flash(const Side& s, bool h_eqn) {
  // The outlet flash uses the outlet's phase and chemistry flag. The saturation and zone flashes
  // use the side's configured phase instead.
  const auto [fph, fchem] = s.outlet_phase();
  FlashArgs f;
  f.nsub = s.nss;
  f.strm_class = s.ss_ids;
  f.ncomp = s.ncomp;
  f.comp_ids = s.complist;
  f.max_comp = s.maxcomp;
  f.nsolid = s.solids();
  f.solid_ids = s.solid_ids();
  f.thermo_rec = s.thermo;
  f.phase = fph;
  f.water_comp = s.free_water;
  f.chem_flag = fchem;
  f.chem_id = s.chem_rec;
  f.port_count = 0;
  f.mass_flag = 1;
  f.vol_flag = s.vol_flag;
  f.options = s.options;
  f.ent_liq_vap = s.opt(15);
  f.ent_wat_vap = s.opt(16);
  f.ent_sol_vap = s.opt(20);
  f.ent_vap_liq = s.opt(17);
  f.ent_wat_liq = s.opt(18);
  // The enthalpy and molar-volume equations are switched on or off together. They are on when the
  // mixed substream hands its equations to the flash (see mixed_equations).
  f.h_eqn = f.v_eqn = b2i(h_eqn);
  return f;
}

// The saturation point's flash: one substream at the configured phase.
FlashArgs saturation_flash(const Side& s) {
  // Unlike the outlet flash, this sets no substream class and uses a port count of -1. It always
  // carries its enthalpy and volume equations.
  FlashArgs f;
  f.nsub = 1;
  f.ncomp = s.ncomp;
  f.comp_ids = s.complist;
  f.max_comp = s.maxcomp;
  f.nsolid = s.solids();
  f.solid_ids = s.solid_ids();
  f.thermo_rec = s.thermo;
  f.phase = s.phase;
  f.water_comp = s.free_water;
  f.chem_flag = s.chem_flag;
  f.chem_id = s.chem_rec;
  f.port_count = -1;
  f.vol_flag = s.vol_flag;
  f.options = s.options;
  f.h_eqn = f.v_eqn = 1;
  return f;
}

// The flash of a zone point, a dew or a bubble point.
FlashArgs zone_flash(const Side& s, bool h_eqn) {
  // Same arguments as the saturation flash; only the enthalpy and volume switch differs.
  FlashArgs f = saturation_flash(s);
  f.h_eqn = f.v_eqn = b2i(h_eqn);
  return f;
}

bool outlet_flashed(const Side& s) {
  const auto [fph, fchem] = s.outlet_phase();
  return SARQ_ISFLASH(fph, s.free_water, fchem) != 0;
}

// The "MIXED" substream has components: its enthalpy and molar-volume
// equations are handed to the solids and the outlet flash.
bool mixed_equations(const Side& s) {
  // True as soon as one substream that has components is the mixed one. Substreams without
  // components never count.
  for (int64_t k = 1; k <= s.nss; ++k)
    if (s.n(k) > 0 && s.mixed(k)) return true;
  return false;
}


// Substreams with components, numbered among themselves from 0.
int64_t sub_index(const Side& s, std::vector<int64_t>& index) {
  // Slot 0 is unused and -1 marks a substream without components. With component counts {2, 0, 4},
  // index becomes {-1, 0, -1, 1} and the result is 2.
  const int64_t nss = positive(s.nss);
  index.assign(static_cast<size_t>(nss + 1), -1);
  int64_t ns = 0;
  for (int64_t k = 1; k <= nss; ++k)
    if (s.n(k) > 0) index[k] = ns++;
  return ns;
}

// The zone section after position next, contiguous: point duties,
// temperatures, pressures, enthalpies and molar volumes (point by point, each
// substream), the interior points' true species, the dew and the bubble
// point, then the interior flashes, the dew and the bubble flash.
int64_t zone_layout(int64_t next, const Side& s, SideLayout& l) {
  // Every position is one past the previous run, and next always holds the last position used.
  // sub_index is stored in the layout so that later per-substream queries can map a substream to
  // its compact slot.
  auto& w = l.w;
  const ZoneRec z = zone_rec(s.zones);
  const int64_t n = z.npts;
  const int64_t ns = sub_index(s, l.sub_index);
  l.ns = ns;
  const bool truesp = SARQ_ISTRUE(s.phase, s.chem_flag) != 0;
  l.true_len = 5 + s.n(1);
  // Words 122 and 123 both name the first position. Duties, temperatures and pressures are three
  // runs of n positions each. Example: next = 100, n = 4, ns = 2 gives w[123] = 101, w[124] = 105,
  // w[125] = 109, zone_enth = 113, zone_mvol = 121 and next = 128.
  w[122] = next + 1;
  w[123] = next + 1;
  w[124] = w[123] + n;
  w[125] = w[124] + n;
  l.zone_enth = w[125] + n;
  l.zone_mvol = l.zone_enth + n * ns;
  next = l.zone_mvol + n * ns - 1;
  // Only the n - 2 interior points get true species, each block true_len (5 + n(1)) long; the
  // first and last points have none.
  if (truesp && n > 2) {
    w[128] = next + 1;
    l.zone_true = w[128];
    next += (n - 2) * l.true_len;
  }
  // These are point numbers, not positions, and 0 means this side has no such point.
  const int64_t D = s.hot ? z.hot_dew : z.cold_dew;
  const int64_t B = s.hot ? z.hot_bub : z.cold_bub;
  // Word base - 1 keeps the point number. Words base and base + 1 get one position each, and base
  // + 2 and base + 3 each start a run of ns. For the dew point (base 154) that is w[153] = D, and
  // the enthalpy and volume runs start at w[156] and w[157], which HX1_ZONE_IDX1 reads.
  const auto point = [&](int base, int64_t at) {
    w[base - 1] = at;
    w[base] = ++next;
    w[base + 1] = ++next;
    w[base + 2] = next + 1;
    next += ns;
    w[base + 3] = next + 1;
    next += ns;
    if (truesp) {
      w[base + 6] = next + 1;
      for (int k = 1; k <= 5; ++k) w[base + 6 + k] = w[base + 6] + k;
      next += l.true_len;
    } else {
      // Without true species, the point's true-species words alias the inlet's true species
      // (w[50], w[55]) and the point's own words, so readers need no special case.
      w[base + 6] = w[50];
      w[base + 7] = w[base];
      w[base + 8] = w[base + 1];
      w[base + 9] = w[base + 2];
      w[base + 10] = w[base + 3];
      w[base + 11] = w[55];
    }
  };
  if (D > 0) point(154, D);
  if (B > 0) point(168, B);
  const bool mixed = mixed_equations(s);
  // One flash per interior point. w[151] holds the first position, while w[152] holds a width
  // rather than a position, so interior point k's flash starts at w[151] + (k - 2) * w[152].
  if (SARQ_ISFLASH(s.phase, s.free_water, s.chem_flag) != 0 && n > 2) {
    w[151] = next + 1;
    w[152] = flash_counts(zone_flash(s, mixed)).variables;
    next += (n - 2) * w[152];
  }
  // The dew and bubble flashes always carry both equations, whatever the mixed substream does.
  if (D > 0) {
    w[166] = next + 1;
    next += flash_counts(zone_flash(s, true)).variables;
  }
  if (B > 0) {
    w[180] = next + 1;
    next += flash_counts(zone_flash(s, true)).variables;
  }
  return next;
}

}  // namespace

// Positions run on from start, and each run's first position is kept in the word that names it.
// The order of the steps below is the order of the side's variables, so moving a step moves every
// later position.
SideLayout side_layout(int64_t start, const Side& s) {
  SideLayout l;
  auto& w = l.w;
  const int64_t nss = positive(s.nss);
  const int64_t v = s.vol();
  const auto [fph, fchem] = s.outlet_phase();
  const bool in_true = SARQ_ISTRUE(s.opt(22), s.opt(24)) != 0;
  const bool out_true = SARQ_ISTRUE(fph, fchem) != 0;
  const bool cfg_true = SARQ_ISTRUE(s.phase, s.chem_flag) != 0;
  // Slot k gets the first position of substream k's block, and stays 0 for substreams without
  // components. Slot 0 is unused.
  l.in_block.assign(static_cast<size_t>(nss + 1), 0);
  l.out_block.assign(static_cast<size_t>(nss + 1), 0);

  // The mixer's section takes the first positions, so l.first (start + 1) is the mixer's first
  // position when there is one.
  int64_t next = start + mixer_counts(s).variables;
  // Inlet.
  w[30] = next + 1;
  for (int64_t k = 1; k <= nss; ++k)
    if (s.n(k) > 0) {
      l.in_block[k] = next + 1;
      next += 5 + s.n(k);
    }
  l.first = start + 1;
  w[31] = w[30] + 1;
  w[32] = w[30] + 2;
  w[35] = w[30] + 5;
  // The inlet's true species take a block of 5 + n(1) positions of their own. Otherwise they alias
  // the first inlet block. Either way w[55] is five past w[50].
  if (in_true) {
    w[50] = next + 1;
    next += 5 + s.n(1);
  } else {
    w[50] = w[30];
  }
  w[55] = w[50] + 5;
  // Inert solids: the inert fraction, the solid stream, its sum.
  if (s.solids() > 0) {
    // Example: solids() = 3 and next = 200 give w[42] = 201, w[43..47] = 202..206 and w[48] = 207.
    // The solid run then ends at 209, and w[49] = 210.
    w[42] = ++next;
    for (int k = 43; k <= 47; ++k) w[k] = ++next;
    w[48] = next + 1;
    next += s.solids();
    w[49] = ++next;
  }
  // Heat streams and totals.
  if (s.opt(30) == 1 && s.opt(11) > 0) {
    w[56] = next + 1;
    next += s.opt(11);
  }
  // Totals exist only with more than one substream. With a single substream and duty basis 1, they
  // alias the outlet's own words further down.
  if (nss > 1) {
    if (s.flow_basis == 1 || s.duty_basis == 1) w[57] = ++next;
    if (s.flow_basis == 3) w[58] = ++next;
    if (s.flow_basis == 2 || s.duty_basis == 1) w[59] = ++next;
  }
  // Outlet.
  w[60] = next + 1;
  for (int64_t k = 1; k <= nss; ++k)
    if (s.n(k) > 0) {
      l.out_block[k] = next + 1;
      // Each outlet block is 6 + v + n(k) long. Its mole word is at w[60] + 1 + v, so with a
      // volume word (v = 1) w[63] = w[60] + 2.
      next += 6 + v + s.n(k);
    }
  w[63] = w[60] + 1 + v;
  for (int k = 64; k <= 68; ++k) w[k] = w[63] + k - 63;
  if (s.opt(10) == 1) {
    // One standard volume per substream, counted over all nss, including substreams without
    // components; HX1IDX1 picks the k-th one.
    w[62] = next + 1;
    next += nss;
  }
  if (out_true) {
    w[80] = next + 1;
    next += stream_block_vars(std::span<const int64_t>(s.ncomp, static_cast<size_t>(nss)), 1,
                              v);
  } else {
    // Without true species in the outlet, the outlet's true-species words alias the first outlet
    // block.
    w[80] = w[60];
  }
  // Word 81 is 0 when the side carries no volume words.
  w[81] = v ? w[80] + 1 : 0;
  w[82] = w[80] + 1 + v;
  for (int k = 83; k <= 87; ++k) w[k] = w[82] + k - 82;
  // One mole weight per substream (all nss), indexed by substream number in HX1IDX1 as w[69] + k -
  // 1.
  w[69] = next + 1;
  next += nss;
  if (nss == 1 && s.duty_basis == 1) {
    w[57] = w[60];
    w[59] = w[63];
  }
  // Temperature change, pressure drop, net heat outlet.
  w[96] = ++next;
  w[97] = ++next;
  if (s.dp_param == 1) w[98] = ++next;
  if (s.opt(30) == 1 && s.opt(12) > 0) w[99] = ++next;
  // The outlet flash.
  if (outlet_flashed(s)) {
    w[100] = next + 1;
    next += flash_counts(outlet_flash(s, mixed_equations(s))).variables;
  }
  // Saturation point.
  if (s.sh_sc > 0) {
    // Five positions for the saturation point itself. Its true species either get their own block
    // or alias the inlet's true species and words 102-105.
    for (int k = 101; k <= 105; ++k) w[k] = ++next;
    if (cfg_true) {
      w[106] = next + 1;
      for (int k = 107; k <= 111; ++k) w[k] = w[106] + k - 106;
      next += 5 + s.n(1);
    } else {
      w[106] = w[50];
      for (int k = 107; k <= 110; ++k) w[k] = w[k - 5];
      w[111] = w[55];
    }
    w[118] = next + 1;
    next += flash_counts(saturation_flash(s)).variables;
  }
  // Duties.
  if (s.opt(30) == 1 && s.opt(11) > 0 && s.opt(12) > 0) w[119] = ++next;
  if (s.duty_basis == 1) {
    w[120] = ++next;
    w[121] = ++next;
  }
  // The zone section comes last, so it never shifts the positions of the words above.
  if (s.zones != 0) next = zone_layout(next, s, l);
  l.last = next;
  return l;
}

namespace {

// Equations and non-zeroes of a side's zone section.
Counts zone_counts(const Side& s) {
  // End points (1 and n) have short fixed equations. An interior point's duty equation gains extra
  // terms (links) that depend on where it sits relative to the side's dew and bubble point and on
  // the zone mode.
  Counts c;
  const auto eq = [&](int64_t terms) {
    c.equations += 1;
    c.nonzeros += terms;
  };
  const ZoneRec z = zone_rec(s.zones);
  const int64_t n = z.npts, nss = positive(s.nss);
  std::vector<int64_t> index;
  const int64_t ns = sub_index(s, index);
  const int64_t D = s.hot ? z.hot_dew : z.cold_dew;
  const int64_t B = s.hot ? z.hot_bub : z.cold_bub;
  // K and Q: the side's dew and bubble points in the order it meets them.
  const int64_t first = s.hot ? z.hot_dew : z.cold_bub, second = s.hot ? z.hot_bub : z.cold_dew;
  const int64_t K = first > 0 ? first : second, Q = first > 0 ? second : 0;
  const bool flashed = SARQ_ISFLASH(s.phase, s.free_water, s.chem_flag) != 0;
  const bool mixed = mixed_equations(s);
  for (int64_t k = 1; k <= n; ++k) {
    if (k == 1 || k == n) {
      eq(k == 1 ? 1 : 2);  // Duty
      eq(2);
      eq(2);
      for (int64_t j = 0; j < 2 * ns; ++j) eq(2);
      continue;
    }
    // Duty and its links.
    const int64_t point_links = 1 + 3 * ns;
    int64_t links = 0;
    // In mode 0, a point that is neither dew nor bubble links only at the configured region ends.
    // With zone_opt 1 the point number is mirrored: n = 8, k = 3 gives kk = 6.
    if (z.mode == 0) {
      if (k == D || k == B) {
        links = point_links;
      } else {
        const int64_t kk = s.zone_opt == 1 ? n - k + 1 : k;
        const int64_t a = s.hot ? z.z[8] : z.z[6], b = s.hot ? z.z[9] : z.z[7];
        links = b2i(kk == a || kk == b) + b2i(s.zone_opt == 1);
      }
    } else if (D == 0 && B == 0) {
      links = 1;
    } else if (k == D || k == B) {
      links = point_links;
    } else if (k < K) {
      links = 1;
    } else if (k == K) {
      links = (Q > 0 && Q < k) ? 2 : 0;
    } else if (k < Q) {
      links = 2;
    } else if (Q > 0 && k > Q) {
      links = 2;
    } else if (Q == 0) {
      links = 2;
    }
    eq(1 + links);
    eq(1 + 3 * ns);  // TEMPERATURE
    eq(5);           // PRESSURE
    for (int64_t j = 1; j <= nss; ++j) {
      if (s.n(j) == 0) continue;
      // A substream that is flashed still counts its two equations, but with zero terms, because
      // the flash supplies those terms.
      const bool open = SARQ_ISFLASH(s.mixed(j) ? s.phase : -4, s.free_water, s.chem_flag) == 0;
      eq(open ? 3 + s.n(j) : 0);
      eq(open ? 3 + s.n(j) : 0);
    }
    if (flashed) {
      const Counts f = flash_counts(zone_flash(s, mixed));
      c.equations += f.equations;
      c.nonzeros += f.nonzeros;
    }
  }
  // The dew and bubble points each add a 2-term equation, two empty ones, two per substream from
  // the second on that has components, and a flash with both equations on.
  for (int64_t at : {D, B}) {
    if (at <= 0) continue;
    eq(2);
    eq(0);
    eq(0);
    for (int64_t j = 2; j <= nss; ++j)
      if (s.n(j) > 0) {
        eq(3 + s.n(j));
        eq(3 + s.n(j));
      }
    const Counts f = flash_counts(zone_flash(s, true));
    c.equations += f.equations;
    c.nonzeros += f.nonzeros;
  }
  return c;
}

}  // namespace

// Equations and non-zeroes of one side, from its equation lists.
Counts side_counts(const Side& s) {
  Counts c;
  const int64_t nss = positive(s.nss);
  const auto [fph, fchem] = s.outlet_phase();
  const bool o30 = s.opt(30) == 1;
  const int64_t o11 = s.opt(11), o12 = s.opt(12);
  const auto eq = [&](int64_t terms) {
    c.equations += 1;
    c.nonzeros += terms;
  };
  // built is used by the totals and balances below. With two substreams that have components, the
  // first balance has 1 + 4 * 2 = 9 terms.
  int64_t built = 0;  // substreams with components
  // Outlet stream, per substream.
  for (int64_t k = 1; k <= nss; ++k) {
    const int64_t nk = s.n(k);
    if (nk == 0) continue;
    ++built;
    eq(3);                       // MASS_RATE
    if (s.vol_flag > 0) eq(3);   // VOLUME_RATE
    eq(2);                       // MOLE_RATE
    if (k > 1) {
      eq(2);                     // TEMPERATURE
      eq(2);                     // PRESSURE
    }
    // As in the zones, a flashed substream keeps its enthalpy and volume equations, each counted
    // with zero terms.
    const bool flashed = SARQ_ISFLASH(s.mixed(k) ? fph : -4, s.free_water, fchem) != 0;
    eq(flashed ? 0 : 3 + nk);    // ENTHALPY
    eq(flashed ? 0 : 3 + nk);    // MOLAR_VOLUME
    for (int64_t i = 0; i < nk; ++i) eq(2);
  }
  // Mole weights.
  for (int64_t k = 1; k <= nss; ++k) {
    const int64_t nk = s.n(k);
    if (nk == 0) continue;
    if (s.opt(10) == 1) eq(2 + nk);
    eq(1 + nk);
  }
  // Totals.
  if (nss > 1) {
    if (s.flow_basis == 1 || s.duty_basis == 1) eq(1 + built);
    if (s.flow_basis == 2 || s.duty_basis == 1) eq(1 + built);
    if (s.flow_basis == 3) eq(1 + built);
  }
  // Balances.
  eq(1 + 4 * built);
  eq(3);
  eq(3);
  if (s.dp_param == 1) eq(2 + 4 * built);
  // Example: o11 = 3, o12 = 2 gives 3 + 1 + 1 = 5 terms; with o12 = 0 it gives 4.
  if (o30 && (o11 > 0 || o12 > 0)) eq(positive(o11) + 1 + b2i(o12 > 0));
  // The mixer, the inert solids, the outlet flash.
  const Counts m = mixer_counts(s);
  c.equations += m.equations;
  c.nonzeros += m.nonzeros;
  const bool remembered = mixed_equations(s);
  if (s.solids() > 0) {
    // When the mixer section has more than one variable, the solids add only 4 non-zeroes (when
    // the mixed substream hands over its equations) and no equations. Otherwise their own counts
    // are used.
    const bool mixed = m.variables > 1;
    if (mixed) {
      c.nonzeros += remembered ? 4 : 0;
    } else {
      const Counts sc = solid_counts(s.solids(), remembered, remembered);
      c.equations += sc.equations;
      c.nonzeros += sc.nonzeros;
    }
  }
  const auto add = [&](const Counts& f) {
    c.equations += f.equations;
    c.nonzeros += f.nonzeros;
  };
  if (outlet_flashed(s)) add(flash_counts(outlet_flash(s, remembered)));
  // Saturation point and its flash.
  if (s.sh_sc > 0) {
    // The saturation point adds four equations with 3, 2, 0 and 0 terms, followed by its flash.
    eq(3);
    eq(2);
    eq(0);
    eq(0);
    add(flash_counts(saturation_flash(s)));
  }
  if (o30 && o11 > 0 && o12 > 0) eq(2);  // Net Duty
  if (s.duty_basis == 1) {
    eq(3);
    eq(3);
  }
  if (s.zones != 0) {
    const Counts z = zone_counts(s);
    c.equations += z.equations;
    c.nonzeros += z.nonzeros;
  }
  return c;
}

namespace {

// The exchanger's configuration beyond its sides.
struct Exchanger {
  Side hot, cold;
  // zone_rec is the integer-store offset of the zone record, 0 when there are no zones.
  int64_t flow_dir = 0, zone_rec = 0, ft_method = 0, u_method = 0;
  bool both() const { return hot.present() && cold.present(); }
  bool opt30() const { return hot.opt(30) == 1; }
  bool cold30() const { return cold.opt(30) == 1; }
};

// Copies the side arguments only. zones, hot and zone_opt keep their defaults, and the callers set
// them afterwards.
Side side_of(int64_t nss, int64_t ss_ids, const int64_t* ncomp, const int64_t* complist,
             int64_t maxcomp, const int64_t* options, const int64_t* thermo, int64_t phase,
             int64_t free_water, int64_t chem_flag, int64_t chem_rec, int64_t vol_flag,
             int64_t sh_sc, int64_t dp_param, const int64_t* in_ncomp,
             const int64_t* in_complist, int64_t duty_basis, int64_t flow_basis) {
  Side s;
  s.nss = nss;
  s.ss_ids = ss_ids;
  s.ncomp = ncomp;
  s.complist = complist;
  s.maxcomp = maxcomp;
  s.options = options;
  s.thermo = thermo;
  s.phase = phase;
  s.free_water = free_water;
  s.chem_flag = chem_flag;
  s.chem_rec = chem_rec;
  s.vol_flag = vol_flag;
  s.sh_sc = sh_sc;
  s.dp_param = dp_param;
  s.in_ncomp = in_ncomp;
  s.in_complist = in_complist;
  s.duty_basis = duty_basis;
  s.flow_basis = flow_basis;
  return s;
}

// Expands to the 14 side arguments with the given prefix, in the order of side_of's first 14
// parameters.
#define KEST_HTXCH_SIDE_ARGS(p)                                                                \
  p##nss, p##ss_ids, p##ncomp, p##complist, p##maxcomp, p##options, p##thermo, p##phase,       \
      p##free_water, p##chem_flag, p##chem_rec, p##vol_flag, p##sh_sc, p##dp_param

// The exchanger's own words 1-29 after position `next`: items in word order,
// the duty last. Returns the last position.
int64_t exchanger_layout(const Exchanger& x, int64_t next, int64_t* w) {
  // Words 1-29 are cleared first, so a word whose item is absent reads 0. put gives word k the
  // next position and reserves n positions, but only when cond holds.
  std::fill(w + 1, w + 30, 0);
  // With either side missing, only the duty (word 29) gets a position.
  if (x.both()) {
    const bool o30 = x.opt30(), ft = x.ft_method == 1;
    const int64_t u = x.u_method;
    const auto put = [&](int k, bool cond, int64_t n = 1) {
      if (!cond) return;
      w[k] = next + 1;
      next += n;
    };
    put(1, o30);
    put(2, true);
    put(3, true);
    put(4, true);
    // The zones' areas take the correction factor too.
    put(5, o30 || ft || x.zone_rec != 0);
    for (int k = 6; k <= 13; ++k) put(k, ft);
    put(14, true);
    // With U method 4, word 15 starts a run of nine positions.
    put(15, u == 4, 9);
    put(16, u >= 1 && u <= 3);
    put(17, true);
    put(18, o30);
    put(19, u == 1 || u == 3);
    put(20, (u == 1 || u == 3) && o30);
    put(21, u == 2 || u == 3);
    put(22, (u == 2 || u == 3) && x.cold30());
    if (x.zone_rec != 0) {
      // In naming order: region duties, approach temperatures, LMTD, UA,
      // areas, zone duties.
      const ZoneRec z = zone_rec(x.zone_rec);
      // The zone items are placed in naming order, not word order, so w[27] precedes w[26].
      // Example: nz = 3 gives 4 positions for word 24 and 3 each for 25, 27, 26 and 28.
      put(23, true, z.nreg);
      if (z.nz >= 0) {
        put(24, true, z.nz + 1);
        put(25, true, z.nz);
        put(27, true, z.nz);
        put(26, true, z.nz);
        put(28, true, z.nz);
      }
    }
  }
  w[29] = ++next;
  return next;
}

Counts exchanger_counts(const Exchanger& x) {
  Counts c;
  // No equations at all unless both sides are present, even though the layout still places a duty.
  if (!x.both()) return c;
  const bool o30 = x.opt30(), ft = x.ft_method == 1;
  const int64_t u = x.u_method;
  const auto eq = [&](int64_t terms) {
    c.equations += 1;
    c.nonzeros += terms;
  };
  if (o30) eq(3);  // outlet approach
  eq(3);           // left
  eq(3);           // right
  if (ft)
    for (int64_t t : {3, 4, 4, 3, 2, 3, 4, 5}) eq(t);
  if (x.zone_rec == 0) eq(3 + b2i(o30));  // LMTD
  if (o30) eq(3);                          // UA
  eq(4);                                   // Duty
  if (u >= 1 && u <= 3)
    eq(2 + ((u == 1 || u == 3) ? 2 + b2i(o30) : 0) +
       ((u == 2 || u == 3) ? 2 + b2i(x.cold30()) : 0));
  if (x.zone_rec != 0) {
    const ZoneRec z = zone_rec(x.zone_rec);
    eq(3);  // zone 0 approach temperature
    for (int64_t N = 1; N <= z.nreg; ++N) {
      const int64_t t = z.T[N - 1];
      const bool end = z.P[N - 1] == z.nz || t == 1 || t == 2 || t == -1 || t == -2;
      // Region N has N terms, plus one when it ends at the last zone or its type is ±1 or ±2, plus
      // one more when flow_dir is 1 and its type is ±1 or ±2.
      eq(N + b2i(end) + b2i(x.flow_dir == 1 && (t == -1 || t == -2)));
      for (int64_t k = z.O[N - 1]; k <= z.P[N - 1]; ++k) {
        // The approach temperature's terms grow with the zone number k. With npts = 5 and k = 2,
        // that is 2 + 20 + 2 = 24.
        eq(2 + 4 * z.npts + k);  // approach temperature
        eq(3);                   // LMTD
        eq(3);                   // UA
        eq(2);                   // duty
        eq(5);                   // area
      }
    }
    eq(1 + positive(z.nz));  // total area
    if (z.nreg >= 1 && z.R[0] != 0) {
      // Example: two regions over zones 1-2 and 3-5 give 2 + (1 + 2) + (1 + 3) = 9 terms.
      int64_t terms = 2;
      for (int64_t N = 1; N <= z.nreg; ++N)
        terms += 1 + positive(z.P[N - 1] - z.O[N - 1] + 1);
      eq(terms);
    }
  }
  return c;
}

// The last layout, for the copies and the per-substream words.
struct Current {
  // SARQ_HTXCHIDX fills the two layouts and their sides. side and cfg then point into this same
  // object, set by SARQ_HTXCH_COPY_COMMON or select_side. The per-substream and zone-point calls
  // read through them and do nothing while side is null.
  SideLayout hot, cold;
  Side hot_side, cold_side;
  const SideLayout* side = nullptr;
  const Side* cfg = nullptr;
  int64_t point = 0;  // the zone point SARQ_HX1_ZONE_IDX selected
};
Current& current() {
  // The object is created once on first use and never destroyed, so it outlives every caller.
  static auto* c = new Current;
  return *c;
}

// The words of HTXCH_HOT_IDX / HTXCH_COLD_IDX the exchanger's equations read.
void side_record(const SideLayout& l, const Side& s, bool hot, int64_t* r) {
  // The hot record uses the even-offset slot of each pair and the cold record the slot after it,
  // each in its own array. The record is cleared first, so words not set below read 0.
  std::fill(r, r + 101, 0);
  const auto& w = l.w;
  const int off = hot ? 0 : 1;
  r[1] = l.first;
  r[2 + off] = w[31];
  r[29 + off] = w[64];
  r[43 + off] = w[96];
  const bool one = positive(s.nss) == 1;
  // With one substream, the totals are the outlet stream's own mass, standard volume and mole
  // words.
  r[22 + off] = one ? w[60] : w[57];      // mass
  r[23 + off] = one ? w[62] : w[58];      // standard volume
  r[24 + off] = one ? w[63] : w[59];      // moles
  // Zone points and the dew and bubble points.
  r[64 + off] = w[123];
  r[65 + off] = w[124];
  // These carry the dew and bubble point numbers kept at word base - 1, not positions.
  r[hot ? 77 : 78] = w[153];
  r[hot ? 89 : 90] = w[167];
}

// Added to the non-zero count of every SARQ_HTXCHNMZ call until it is set again.
int64_t g_nz_offset = 0;

}  // namespace

// The given layout replaces the stored hot layout and becomes the current side. The zone point is
// reset, so the next substream query reads point 1 until SARQ_HX1_ZONE_IDX runs.
void select_side(const SideLayout& l, const Side& s) {
  Current& cur = current();
  cur.hot = l;
  cur.hot_side = s;
  cur.side = &cur.hot;
  cur.cfg = &cur.hot_side;
  cur.point = 0;
}

}  // namespace kesthost::htxch

namespace kesthost {
// Added to every non-zero count SARQ_HTXCHNMZ returns (a sizing that is off).
KESTHOST_API void htxch_nmz_offset(int64_t delta) { htxch::g_nz_offset = delta; }
}  // namespace kesthost

using namespace kesthost::htxch;

KESTHOST_C void SARQ_HTXCHIDX(const int64_t& offset, KEST_HTXCH_SIDE_PARAMS(hot_),
                              KEST_HTXCH_SIDE_PARAMS(cold_), const int64_t* in_ncomp,
                              const int64_t&, const int64_t* in_complist,
                              const int64_t& duty_basis, const int64_t& zone_rec,
                              const int64_t& ft_method, const int64_t& u_method,
                              const int64_t& hot_flow_basis, const int64_t& cold_flow_basis) {
  Current& cur = current();
  Exchanger x;
  x.hot = side_of(KEST_HTXCH_SIDE_ARGS(hot_), in_ncomp, in_complist, duty_basis, hot_flow_basis);
  x.cold =
      side_of(KEST_HTXCH_SIDE_ARGS(cold_), in_ncomp, in_complist, duty_basis, cold_flow_basis);
  x.hot.zones = x.cold.zones = zone_rec;
  x.cold.hot = false;
  x.zone_rec = zone_rec;
  x.ft_method = ft_method;
  x.u_method = u_method;
  int64_t next = offset;
  // The cold side starts right after the hot side's last position. A missing side gets an empty
  // layout and does not advance next.
  cur.hot = x.hot.present() ? side_layout(next, x.hot) : SideLayout{};
  if (x.hot.present()) next = cur.hot.last;
  cur.cold = x.cold.present() ? side_layout(next, x.cold) : SideLayout{};
  if (x.cold.present()) next = cur.cold.last;
  cur.hot_side = x.hot;
  cur.cold_side = x.cold;
  std::fill(std::begin(HTXCH_BOTH_IDX), std::end(HTXCH_BOTH_IDX), 0);
  exchanger_layout(x, next, HTXCH_BOTH_IDX);
  side_record(cur.hot, x.hot, true, HTXCH_HOT_IDX);
  side_record(cur.cold, x.cold, false, HTXCH_COLD_IDX);
  if (!x.cold.present()) HTXCH_COLD_IDX[1] = 0;
  // Clearing the selection means the per-substream and zone-point calls clear their words and stop
  // until SARQ_HTXCH_COPY_COMMON picks a side.
  cur.side = nullptr;
  cur.cfg = nullptr;
}

KESTHOST_C void SARQ_HTXCH_COPY_COMMON(const int64_t& side) {
  Current& cur = current();
  // Side 1 selects hot, and any other value selects cold. Only words 30 onward are copied, so the
  // exchanger's words 1-29 survive.
  const bool hot = side == 1;
  cur.side = hot ? &cur.hot : &cur.cold;
  cur.cfg = hot ? &cur.hot_side : &cur.cold_side;
  std::copy(cur.side->w.begin() + 30, cur.side->w.end(), HTXCH_BOTH_IDX + 30);
}

KESTHOST_C void SARQ_HX1IDX1(const int64_t& k, const int64_t&, const int64_t&, const int64_t&,
                             const int64_t*, const int64_t*, const int64_t&) {
  // The substream words are cleared first, so an invalid or empty substream leaves them all 0.
  for (int w : {36, 37, 38, 39, 40, 41, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 112, 117})
    HTXCH_BOTH_IDX[w] = 0;
  const Current& cur = current();
  if (cur.side == nullptr || k < 1 || k >= static_cast<int64_t>(cur.side->in_block.size()))
    return;
  const SideLayout& l = *cur.side;
  const int64_t in = l.in_block[k], out = l.out_block[k];
  // A substream needs both an inlet and an outlet block. Example: in = 41 gives words 36-41 =
  // 41..46, and out = 80 with v = 1 gives word 70 = 80, 71 = 81 and 73-78 = 82..87.
  if (in == 0 || out == 0) return;
  for (int w = 36; w <= 41; ++w) HTXCH_BOTH_IDX[w] = in + w - 36;
  const int64_t v = cur.cfg->vol();
  HTXCH_BOTH_IDX[70] = out;
  HTXCH_BOTH_IDX[71] = v ? out + 1 : 0;
  HTXCH_BOTH_IDX[72] = l.w[62] ? l.w[62] + k - 1 : 0;
  for (int w = 73; w <= 78; ++w) HTXCH_BOTH_IDX[w] = out + 1 + v + w - 73;
  HTXCH_BOTH_IDX[79] = l.w[69] + k - 1;
  // The alternative inlet: the saturation point's true species for the
  // first substream.
  const bool sat_true = k == 1 && l.w[106] != 0 && l.w[106] != l.w[50];
  HTXCH_BOTH_IDX[112] = sat_true ? l.w[106] : in;
  HTXCH_BOTH_IDX[117] = sat_true ? l.w[111] : in + 5;
}

KESTHOST_C void SARQ_HTXCHNMZ(KEST_HTXCH_SIDE_PARAMS(hot_), KEST_HTXCH_SIDE_PARAMS(cold_),
                              const int64_t& duty_basis, const int64_t& flow_dir,
                              const int64_t& zone_rec, const int64_t& ft_method,
                              const int64_t& u_method, const int64_t& hot_flow_basis,
                              const int64_t& cold_flow_basis, const int64_t* in_ncomp,
                              const int64_t&, const int64_t* in_complist, int64_t& nvar,
                              int64_t& neqn, int64_t& nnz) {
  Exchanger x;
  x.hot = side_of(KEST_HTXCH_SIDE_ARGS(hot_), in_ncomp, in_complist, duty_basis, hot_flow_basis);
  x.cold =
      side_of(KEST_HTXCH_SIDE_ARGS(cold_), in_ncomp, in_complist, duty_basis, cold_flow_basis);
  x.hot.zones = x.cold.zones = zone_rec;
  x.cold.hot = false;
  x.hot.zone_opt = x.cold.zone_opt = flow_dir;
  x.flow_dir = flow_dir;
  x.zone_rec = zone_rec;
  x.ft_method = ft_method;
  x.u_method = u_method;
  // Laying the sides out from 0 makes the last position equal to the variable count.
  int64_t next = 0;
  kesthost::Counts c;
  for (const Side* s : {&x.hot, &x.cold}) {
    if (!s->present()) continue;
    next = side_layout(next, *s).last;
    const kesthost::Counts sc = side_counts(*s);
    c.equations += sc.equations;
    c.nonzeros += sc.nonzeros;
  }
  // Enough for exchanger_layout, which writes words 1 to 29 only.
  int64_t w[30];
  next = exchanger_layout(x, next, w);
  const kesthost::Counts xc = exchanger_counts(x);
  nvar = next;
  neqn = c.equations + xc.equations;
  nnz = c.nonzeros + xc.nonzeros + g_nz_offset;
}

namespace {

// Equations of the block over the record items received.
int64_t equations_of(const int64_t& h_nss, const int64_t& h_ss_ids, const int64_t* h_ncomp,
                     const int64_t* h_complist, const int64_t& h_maxcomp,
                     const int64_t* h_options, const int64_t* h_thermo, const int64_t& h_phase,
                     const int64_t& h_free_water, const int64_t& h_chem_flag,
                     const int64_t& h_chem_rec, const int64_t& h_vol_flag,
                     const int64_t& h_sh_sc, const int64_t& h_dp_param, const int64_t& c_nss,
                     const int64_t& c_ss_ids, const int64_t* c_ncomp, const int64_t* c_complist,
                     const int64_t& c_maxcomp, const int64_t* c_options,
                     const int64_t* c_thermo, const int64_t& c_phase,
                     const int64_t& c_free_water, const int64_t& c_chem_flag,
                     const int64_t& c_chem_rec, const int64_t& c_vol_flag,
                     const int64_t& c_sh_sc, const int64_t& c_dp_param,
                     const int64_t& duty_basis, const int64_t& flow_dir,
                     const int64_t& zone_rec, const int64_t& ft_method, const int64_t& u_method,
                     const int64_t& hot_flow_basis, const int64_t& cold_flow_basis,
                     const int64_t* in_ncomp, const int64_t& in_maxcomp,
                     const int64_t* in_complist) {
  // The full sizing is run only for its equation count; the variable and non-zero counts are
  // dropped.
  int64_t nv = 0, ne = 0, nz = 0;
  SARQ_HTXCHNMZ(h_nss, h_ss_ids, h_ncomp, h_complist, h_maxcomp, h_options, h_thermo, h_phase,
                h_free_water, h_chem_flag, h_chem_rec, h_vol_flag, h_sh_sc, h_dp_param, c_nss,
                c_ss_ids, c_ncomp, c_complist, c_maxcomp, c_options, c_thermo, c_phase,
                c_free_water, c_chem_flag, c_chem_rec, c_vol_flag, c_sh_sc, c_dp_param,
                duty_basis, flow_dir, zone_rec, ft_method, u_method, hot_flow_basis,
                cold_flow_basis, in_ncomp, in_maxcomp, in_complist, nv, ne, nz);
  return ne;
}

}  // namespace

#define HTXCH_RECORD_ARGS                                                                     \
  h_nss, h_ss_ids, h_ncomp, h_complist, h_maxcomp, h_options, h_thermo, h_phase, h_free_water, \
      h_chem_flag, h_chem_rec, h_vol_flag, h_sh_sc, h_dp_param, c_nss, c_ss_ids, c_ncomp,      \
      c_complist, c_maxcomp, c_options, c_thermo, c_phase, c_free_water, c_chem_flag,          \
      c_chem_rec, c_vol_flag, c_sh_sc, c_dp_param, duty_basis, flow_dir, zone_rec, ft_method,  \
      u_method, hot_flow_basis, cold_flow_basis, in_ncomp, in_maxcomp, in_complist

KESTHOST_C void SARQ_HTXCHRES(const char* id, const int64_t& nvar, const double* values,
                              double* residuals, KEST_HTXCH_RECORD_PARAMS, double* w20a,
                              double* w20b, double* w20c, double* w652a, double* w652b,
                              double* w652c, double* w652d, double* w652e, double* chem_work,
                              const int64_t& mu1, const int64_t& mu2, int64_t& status,
                              int64_t) {
  kesthost::EvalCall c{
      "SARQ_HTXCHRES",
      {nvar, h_nss, h_ss_ids, h_maxcomp, h_phase, h_free_water, h_chem_flag, h_chem_rec, h_flag1,
       h_flag2, h_vol_flag, h_sh_sc, h_dp_param, c_nss, c_ss_ids, c_maxcomp, c_phase,
       c_free_water, c_chem_flag, c_chem_rec, c_flag1, c_flag2, c_vol_flag, c_sh_sc, c_dp_param,
       duty_basis, flow_dir, zone_rec, eval_opt1, ft_method, eval_opt2, u_method, hot_flow_basis,
       cold_flow_basis, in_maxcomp, mu1, mu2},
      {id, values, residuals, h_ncomp, h_complist, h_options, h_thermo, h_real1, h_real2,
       h_real3, h_real4, c_ncomp, c_complist, c_options, c_thermo, c_real1, c_real2, c_real3,
       c_real4, x_real1, x_real2, x_real3, in_ncomp, in_complist, w20a, w20b, w20c, w652a,
       w652b, w652c, w652d, w652e, chem_work}};
  // When eval::record reports false, nothing is written.
  if (!kesthost::eval::record(std::move(c), status)) return;
  const int64_t ne = equations_of(HTXCH_RECORD_ARGS);
  // Each residual is 0.25 times its 1-based number: three equations give 0.25, 0.5 and 0.75.
  for (int64_t i = 0; i < ne; ++i) residuals[i] = 0.25 * static_cast<double>(i + 1);
  kesthost::eval::written(ne);
}

KESTHOST_C void SARQ_HTXCHJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                              const double* values, const double* residuals, double* jacobian,
                              const int64_t* row_ptr, const int64_t* columns,
                              const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag,
                              double* work, const int64_t& work_size, const int64_t& twenty,
                              KEST_HTXCH_RECORD_PARAMS, double* w20a, double* w20b,
                              double* w20c, double* w652a, double* w652b, double* w652c,
                              double* w652d, double* w652e, double* chem_work,
                              const int64_t& chem_size, const int64_t& mu1, const int64_t& mu2,
                              int64_t& status, int64_t) {
  kesthost::EvalCall c{
      "SARQ_HTXCHJAC",
      {nvar, neqn, ngroups, jac_flag, work_size, twenty, h_nss, h_ss_ids, h_maxcomp, h_phase,
       h_free_water, h_chem_flag, h_chem_rec, h_flag1, h_flag2, h_vol_flag, h_sh_sc, h_dp_param,
       c_nss, c_ss_ids, c_maxcomp, c_phase, c_free_water, c_chem_flag, c_chem_rec, c_flag1,
       c_flag2, c_vol_flag, c_sh_sc, c_dp_param, duty_basis, flow_dir, zone_rec, eval_opt1,
       ft_method, eval_opt2, u_method, hot_flow_basis, cold_flow_basis, in_maxcomp, chem_size,
       mu1, mu2},
      {id, values, residuals, jacobian, row_ptr, columns, groups, work, h_ncomp, h_complist,
       h_options, h_thermo, h_real1, h_real2, h_real3, h_real4, c_ncomp, c_complist, c_options,
       c_thermo, c_real1, c_real2, c_real3, c_real4, x_real1, x_real2, x_real3, in_ncomp,
       in_complist, w20a, w20b, w20c, w652a, w652b, w652c, w652d, w652e, chem_work}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // The non-zero count is the span of the row pointers. row_ptr[0] = 1 and row_ptr[neqn] = 11 give
  // 10 values, 2.0, 2.5, ..., 6.5. A null pointer or no equations writes nothing.
  const int64_t n = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  for (int64_t k = 0; k < n; ++k) jacobian[k] = 2.0 + 0.5 * static_cast<double>(k);
  kesthost::eval::written(n);
}

KESTHOST_C void SARQ_HTXCH_INQ_ZONE(const int64_t& zones) {
  std::fill(std::begin(HTXCH_ZONE_IDX), std::end(HTXCH_ZONE_IDX), 0);
  if (zones == 0) return;
  const ZoneRec z = zone_rec(zones);
  HTXCH_ZONE_IDX[1] = z.mode;
  HTXCH_ZONE_IDX[2] = z.nreg;
  HTXCH_ZONE_IDX[3] = z.nz;
  HTXCH_ZONE_IDX[4] = z.npts;
  for (int k = 6; k <= 9; ++k) HTXCH_ZONE_IDX[k] = z.z[k];
  // Words 10-13 hold the ib0 index of each region run's first entry. Region word 15 is ib0[zones +
  // 14], so with nreg = 3 they are zones + 14, + 17, + 20 and + 23.
  for (int k = 0; k < 4; ++k) HTXCH_ZONE_IDX[10 + k] = zones + kZoneHead + k * z.nreg;
}

KESTHOST_C void SARQ_HX1_ZONE_IDX(const int64_t& k, const int64_t&, const int64_t*,
                                  const int64_t*, const int64_t&, const int64_t&,
                                  const int64_t&) {
  Current& cur = current();
  // The point is stored even when it is out of range. SARQ_HX1_ZONE_IDX1 then reads whatever value
  // was stored here.
  cur.point = k;
  for (int w : {134, 135, 136, 137, 138, 139, 140, 145, 146, 147, 148, 149, 150})
    HTXCH_BOTH_IDX[w] = 0;
  if (cur.side == nullptr) return;
  const SideLayout& l = *cur.side;
  const auto& w = l.w;
  // The gap between the temperature and pressure runs equals the point count n.
  const int64_t npts = (w[124] - w[123]);
  if (k < 1 || k > npts) return;
  int64_t* b = HTXCH_BOTH_IDX;
  b[134] = w[123] + k - 1;
  b[136] = w[124] + k - 1;
  b[137] = w[125] + k - 1;
  b[135] = w[50];
  b[140] = w[55];
  b[138] = l.ns > 0 ? l.zone_enth + (k - 1) * l.ns : 0;
  b[139] = l.ns > 0 ? l.zone_mvol + (k - 1) * l.ns : 0;
  if (l.zone_true != 0 && k > 1 && k < npts) {
    // Point 1 has no true-species block, hence k - 2. Example: zone_true = 300, true_len = 7, k =
    // 3 gives 307.
    b[145] = l.zone_true + (k - 2) * l.true_len;
    for (int i = 1; i <= 5; ++i) b[145 + i] = b[145] + i;
  } else {
    // Without its own block, the point's true-species words alias the inlet's true species and the
    // point's own words.
    b[145] = b[135];
    b[146] = b[136];
    b[147] = b[137];
    b[148] = b[138];
    b[149] = b[139];
    b[150] = b[140];
  }
}

KESTHOST_C void SARQ_HX1_ZONE_IDX1(const int64_t& j, const int64_t&, const int64_t*,
                                   const int64_t*, const int64_t&) {
  for (int w : {142, 143, 144, 158, 159, 172, 173}) HTXCH_BOTH_IDX[w] = 0;
  const Current& cur = current();
  if (cur.side == nullptr || j < 1 || j >= static_cast<int64_t>(cur.side->sub_index.size()))
    return;
  const SideLayout& l = *cur.side;
  const int64_t jj = l.sub_index[j];
  if (jj < 0) return;
  // Point 0 (none chosen yet) is read as point 1. Example: zone_enth = 113, ns = 2, k = 2 and
  // compact slot 1 give 113 + 2 + 1 = 116.
  const int64_t k = std::max<int64_t>(cur.point, 1);
  int64_t* b = HTXCH_BOTH_IDX;
  b[142] = l.zone_enth + (k - 1) * l.ns + jj;
  b[143] = l.zone_mvol + (k - 1) * l.ns + jj;
  b[144] = l.in_block[j] + 5;
  // The dew and bubble words are set only when that point exists, because otherwise its run start
  // stays 0.
  if (l.w[156] != 0) {
    b[158] = l.w[156] + jj;
    b[159] = l.w[157] + jj;
  }
  if (l.w[170] != 0) {
    b[172] = l.w[170] + jj;
    b[173] = l.w[171] + jj;
  }
}

namespace kesthost {
// Writes the same layout that zone_rec reads: a 14-word head and four runs of nreg words, with
// word 5 left 0. Returns the record's offset, or 0 when either allocation fails.
KESTHOST_API int64_t htxch_zone_record_create(const HtxchZones& z) {
  const int64_t nreg = static_cast<int64_t>(z.regions.size());
  const int64_t off = NUV_IMALLOC(kZoneHead + 4 * nreg);
  if (off == 0) return 0;
  const auto e = [&](int64_t i) -> int64_t& { return ib0[off + i - 1]; };
  for (int64_t i = 1; i <= kZoneHead + 4 * nreg; ++i) e(i) = 0;
  e(1) = z.mode;
  e(2) = nreg;
  e(3) = z.nz;
  e(4) = z.npts;
  e(6) = z.hot_end1;
  e(7) = z.hot_end2;
  e(8) = z.cold_end1;
  e(9) = z.cold_end2;
  e(11) = z.hot_dew;
  e(12) = z.hot_bub;
  e(13) = z.cold_dew;
  e(14) = z.cold_bub;
  for (int64_t N = 1; N <= nreg; ++N) {
    const HtxchRegion& r = z.regions[static_cast<size_t>(N - 1)];
    e(kZoneHead + N) = r.pair;
    e(kZoneHead + nreg + N) = r.first;
    e(kZoneHead + 2 * nreg + N) = r.last;
    e(kZoneHead + 3 * nreg + N) = r.type;
  }
  if (z.reals > 0) {
    // The real array's offset goes into word 10. When that allocation fails, the integer record is
    // released as well, so a failure leaves nothing allocated.
    e(10) = NUV_DMALLOC(z.reals);
    if (e(10) == 0) {
      int64_t o = off;
      NUV_IFREE(o);
      return 0;
    }
  }
  return off;
}
}  // namespace kesthost

// Component-mapper sizing, layout and evaluation of the reference host.
// Written from the mapper's variable and equation lists, independently of the
// library's builder, so that the builder's self-check compares two
// derivations.
//
// Layout (CMAP_IDX, absolute positions, 0 = absent): the inlet mixer from 1;
// the inlet stream (1-5 MOLES .. MVOL, 6 first fraction, 7 the same stream or
// its true-species copy laid after it); 72 the heat inlets. Outside REORDER:
// 20 MASS, 24 Net Enth, 19 mole wt per substream, 21 component masses, 23
// split fractions, with yields 75, 76, the yield variables and 77, with knots
// 78 knots, 79 knot temperatures, 80 skew temperatures, 81 skew multipliers,
// 82 the normalisation, then 26 duty, 73 Net Duty, 27 Delta T, 28 Delta P,
// 74 outlet heat. The outlet: 30 MASS, 31-35, 36 fractions, 37-43 the same or
// its true-species copy; outside REORDER 25, 29 mole wt per substream, 51
// component masses, the lump sections 53-71 and 83 the outlet flash.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "eval_recorder.h"
#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

extern "C" {
// Layout table indexed by slot number w from 1; index 0 is never written. Each entry holds an
// absolute 1-based variable position, and 0 means the slot is absent. lay_out fills it from
// scratch, and SARQ_CMAPIDX1 then fills the per-substream slots 13-18, 22, 44-50 and 52.
KESTHOST_API int64_t CMAP_IDX[101] = {};
}

namespace {

// Added only to the non-zero count of SARQ_CMAPNMZ and set through cmap_nmz_offset; at 0 the
// sizing is left as derived.
int64_t g_nz_offset = 0;

// Clamps negative counts to zero, so a negative entry in a count array adds neither variables nor
// equations.
int64_t pos(int64_t v) { return v > 0 ? v : 0; }
// Reads option k counted from 1, so opt(o, 21) is o[20]; a null option array reads as 0 for every
// k.
int64_t opt(const int64_t* o, int k) { return o ? o[k - 1] : 0; }

// What the layout and the sizing read, whoever hands it.
struct Cfg {
  // Stays at least 1 once cfg_of has set it; loops over substreams run 1..nss.
  int64_t nss = 1, ss_ids = 0;
  const int64_t *ncin = nullptr, *ncout = nullptr;
  const int64_t *mix_ncomp = nullptr, *mix_comps = nullptr;
  // Leading dimension of yield_type and of the component-id columns, raised to at least 1 by
  // cfg_of.
  int64_t maxcomp = 1;
  const int64_t *options = nullptr, *thermo = nullptr;
  int64_t phase = 0, free_water = 0, chem_flag = 0, chem_rec = 0;
  const int64_t* map_opts = nullptr;
  const char* atom_summary = nullptr;
  int64_t nyield = 0, nknots = 0;
  const int64_t* yield_type = nullptr;
  const int64_t* out_map_ptr = nullptr;

  // Component counts by 1-based substream k, negatives clamped to zero and a null array read as
  // zero; flash_args also reads out(nss + 1), the entry after the substreams.
  int64_t in(int64_t k) const { return ncin ? pos(ncin[k - 1]) : 0; }
  int64_t out(int64_t k) const { return ncout ? pos(ncout[k - 1]) : 0; }
  // Map option w counted from 1; map(1) == 1 selects REORDER, which drops most of the layout and
  // uses the short equation set.
  int64_t map(int w) const { return map_opts ? map_opts[w - 1] : 0; }
  bool reorder() const { return map(1) == 1; }
  // Column-major with leading dimension maxcomp, component j down and substream k across; with
  // maxcomp 4, j = 2 and k = 3 read index 1 + 2*4 = 9.
  int64_t yield(int64_t j, int64_t k) const {
    return yield_type ? yield_type[(j - 1) + (k - 1) * pos(maxcomp)] : 0;
  }
  // Yield variables: outlet components of yield type 2 or 3.
  int64_t yields() const {
    // Counted over every substream's outlet components, not just substream 1's.
    int64_t n = 0;
    for (int64_t k = 1; k <= nss; ++k)
      for (int64_t j = 1; j <= out(k); ++j)
        if (yield(j, k) == 2 || yield(j, k) == 3) ++n;
    return n;
  }
  // Slots of substream 1's outlet-to-inlet rows.
  int64_t slots() const {
    // Pointers count from 1, so the pointer after the last lump minus 1 is the number of slots;
    // with out(1) = 3 and pointers {1, 3, 4, 7} this gives 6.
    const int64_t n = out(1);
    return out_map_ptr && n > 0 ? pos(out_map_ptr[n] - 1) : 0;
  }
  int64_t balanced_totals() const {
    // Only the first five characters are checked, one per atom; a null summary gives 0.
    int64_t u = 0;
    for (int m = 0; m < 5 && atom_summary; ++m)
      if (atom_summary[m] == '*') ++u;
    return u;
  }
  int64_t mixer_vars() const {
    // Option 21 off means no mixer block; otherwise only the variable count of a single-port
    // SARQ_IMIX1NMZ sizing is kept and its equations and non-zeroes are dropped.
    if (opt(options, 21) == 0) return 0;
    int64_t v = 0, e = 0, z = 0;
    const int64_t one = 1;
    SARQ_IMIX1NMZ(nss, ss_ids, one, mix_ncomp, mix_comps, maxcomp,
                  thermo ? thermo + 75 : nullptr, options, v, e, z);
    return v;
  }
  int64_t stream_vars(const int64_t* counts, int64_t mass_flag) const {
    // Inlets are sized with mass flag 0 and outlets with 1; a null count array gives an empty
    // block.
    if (!counts || nss < 1) return 0;
    return kesthost::stream_block_vars(
        std::span<const int64_t>(counts, static_cast<std::size_t>(nss)), mass_flag, 0);
  }
  int64_t in_total() const {
    int64_t n = 0;
    for (int64_t k = 1; k <= nss; ++k) n += in(k);
    return n;
  }
  int64_t out_total() const {
    int64_t n = 0;
    for (int64_t k = 1; k <= nss; ++k) n += out(k);
    return n;
  }
};

// Fills CMAP_IDX from the configuration; the end of the layout (the flash's
// variables not included) comes back.
int64_t lay_out(const Cfg& c) {
  // Clearing first makes every slot not taken below read as absent.
  std::fill(std::begin(CMAP_IDX), std::end(CMAP_IDX), 0);
  // The inlet stream is laid after the mixer's variables, so they occupy positions
  // 1..mixer_vars().
  int64_t next = c.mixer_vars();
  // Slot w gets the next free 1-based position, and next then advances by n. A zero n still
  // records a non-zero position, the same one the following slot gets.
  const auto take = [&](int w, int64_t n) {
    CMAP_IDX[w] = next + 1;
    next += n;
  };
  take(1, c.stream_vars(c.ncin, 0));
  // Slots 2-5 follow slot 1 one by one and slot 6 sits at +5; with slot 1 at 11 they are 12-15 and
  // 16.
  for (int w = 2; w <= 5; ++w) CMAP_IDX[w] = CMAP_IDX[1] + (w - 1);
  CMAP_IDX[6] = CMAP_IDX[1] + 5;
  // By default slot 7 points at the inlet itself; only when SARQ_ISTRUE on options 22 and 24 is
  // non-zero is a copy of 5 + in(1) variables laid after it.
  CMAP_IDX[7] = CMAP_IDX[1];
  if (SARQ_ISTRUE(opt(c.options, 22), opt(c.options, 24)) != 0) take(7, 5 + c.in(1));
  // Option 11 gives the number of heat inlets and option 12 switches on the heat outlet.
  const int64_t heat_in = pos(opt(c.options, 11));
  const bool heat_out = opt(c.options, 12) > 0;
  take(72, heat_in);
  // These blocks exist only outside REORDER. Their order fixes the positions, so a reordering here
  // moves every later slot.
  if (!c.reorder()) {
    take(20, 1);
    take(24, 1);
    take(19, c.nss);
    take(21, c.in_total());
    take(23, pos(c.map(11)));
    if (c.nyield > 0) {
      take(75, 1);
      take(76, 1 + c.yields());
      take(77, 1);
    }
    if (c.nknots > 0) {
      take(78, c.nknots);
      take(79, c.nknots);
      take(80, c.out(1));
      take(81, c.out(1));
      take(82, 1);
    }
    take(26, 1);
    // Net Duty is laid only when heat both comes in and goes out.
    if (heat_in > 0 && heat_out) take(73, 1);
    take(27, 1);
    take(28, 1);
    if (heat_out) take(74, 1);
  }
  // The outlet uses mass flag 1, so its block may be sized differently from an inlet with the same
  // counts.
  take(30, c.stream_vars(c.ncout, 1));
  // Slots 31-35 follow slot 30 one by one and slot 36 is at +6.
  for (int w = 31; w <= 35; ++w) CMAP_IDX[w] = CMAP_IDX[30] + (w - 30);
  CMAP_IDX[36] = CMAP_IDX[30] + 6;
  // By default slots 37-43 mirror 30-36.
  for (int w = 37; w <= 43; ++w) CMAP_IDX[w] = CMAP_IDX[w - 7];
  // When SARQ_ISTRUE on phase and chem_flag is non-zero, a second outlet block of the same size
  // follows. Slots 37-42 then take its first six positions and 43 takes +6, so 36 and 43 sit at
  // the same offset in their blocks.
  if (SARQ_ISTRUE(c.phase, c.chem_flag) != 0) {
    const int64_t at = next + 1;
    next += c.stream_vars(c.ncout, 1);
    for (int w = 37; w <= 42; ++w) CMAP_IDX[w] = at + (w - 37);
    CMAP_IDX[43] = at + 6;
  }
  if (!c.reorder()) {
    take(25, 1);
    take(29, c.nss);
    take(51, c.out_total());
    const int64_t nl = c.out(1);
    if (nl > 0) {
      // S is the number of slots of substream 1, T the clamped map option 7 and U the count of
      // balanced atoms.
      const int64_t S = c.slots(), T = pos(c.map(7)), U = c.balanced_totals();
      const bool w10 = c.map(10) > 0, mw = c.map(6) > 0, sg = c.map(5) > 0,
                 vabp = c.map(8) > 0, atom = c.map(7) > 0;
      // Each lump section is sized by its map option: S for per-slot sections, nl for per-lump
      // ones, T for atom ones. Sections 62-71 need map option 10 on as well.
      take(53, c.map(2) > 0 ? S : 0);
      take(54, c.map(3) > 0 ? nl : 0);
      take(55, c.map(3) > 0 ? S : 0);
      take(56, mw ? nl : 0);
      take(57, sg ? nl : 0);
      take(58, c.map(4) > 0 ? S : 0);
      take(59, c.map(9) > 0 ? nl : 0);
      take(60, vabp ? nl : 0);
      take(61, atom ? T : 0);
      take(62, w10 && mw ? nl : 0);
      take(63, w10 && sg ? nl : 0);
      take(64, w10 && vabp ? nl : 0);
      take(65, w10 && atom ? T : 0);
      take(66, w10 && mw ? nl : 0);
      take(67, w10 && sg ? nl : 0);
      take(68, w10 && vabp ? nl : 0);
      take(69, w10 && atom ? T : 0);
      take(70, w10 && atom ? T : 0);
      take(71, w10 && atom ? U : 0);
    }
    // The flash starts right after the layout; its variables are counted by flash_counts in
    // equations(), not here. Under REORDER slot 83 stays 0.
    CMAP_IDX[83] = next + 1;
  }
  // The count returned includes the mixer's variables whenever mixer_vars() counted any.
  return next;
}

// The outlet flash as the builder hands it to the flash builder.
kesthost::FlashArgs flash_args(const Cfg& c, const int64_t* out_comps) {
  kesthost::FlashArgs a;
  a.nsub = c.nss;
  a.strm_class = c.ss_ids;
  a.ncomp = c.ncout;
  a.comp_ids = out_comps;
  a.max_comp = c.maxcomp;
  // Solid components are the count after the nss substreams; their ids start after nss columns of
  // maxcomp ids.
  a.nsolid = c.out(c.nss + 1);
  a.solid_ids = out_comps ? out_comps + pos(c.maxcomp) * c.nss : nullptr;
  a.thermo_rec = c.thermo;
  a.phase = c.phase;
  a.water_comp = c.free_water;
  a.chem_flag = c.chem_flag;
  a.chem_id = c.chem_rec;
  a.port_count = 1;
  // Option 30 equal to 1 is the only case treated as mass basis; any other value gives 0.
  a.mass_flag = opt(c.options, 30) == 1 ? 1 : 0;
  a.vol_flag = 0;
  a.options = c.options;
  a.ss_route = 0;
  a.ent_liq_vap = opt(c.options, 15);
  a.ent_wat_vap = opt(c.options, 16);
  a.ent_sol_vap = opt(c.options, 19);
  a.ent_vap_liq = opt(c.options, 17);
  a.ent_wat_liq = opt(c.options, 18);
  a.sol_outlet = opt(c.options, 20);
  // The flash completes the outlet's enthalpy and molar-volume rows, which
  // exist when some substream has outlet components.
  bool rows = false;
  // rows becomes true as soon as any substream has at least one outlet component.
  for (int64_t k = 1; k <= c.nss; ++k) rows = rows || c.out(k) > 0;
  a.h_eqn = a.v_eqn = rows ? 1 : 0;
  return a;
}

bool mixed_substream(int64_t ss_ids, int64_t k) {
  char name[16];
  // The name comes back in a 16-character buffer that str converts before the prefix test.
  SARQ_INQ_SSNAME(ss_ids, k, name, 16);
  const std::string t = kest::text::str(name, 16);
  // rfind from position 0 tests only the prefix, so any name that begins with MIXED counts.
  return t.rfind("MIXED", 0) == 0 || t.empty();
}

// The network and atom arguments of the sizing.
struct Net {
  const int64_t *in_map_ptr, *in_map_out, *split_base, *out_map_ptr, *out_map_in,
      *out_map_split;
  // Leading dimension of out_map_split, one column per substream.
  int64_t max_mapslot;
  const char* atom_flags;
};

// Counts equations and non-zeroes of the mapper; variables change only through the flash's counts
// at the end.
kesthost::Counts equations(const Cfg& c, const Net& n, const int64_t* out_comps) {
  kesthost::Counts t;
  // nz is the total for the whole group of count equations, not the count per equation.
  const auto eq = [&](int64_t count, int64_t nz) {
    t.equations += count;
    t.nonzeros += nz;
  };
  const int64_t mc = pos(c.maxcomp), ms = pos(n.max_mapslot);
  // REORDER: one equation with 2 + in(1) non-zeroes, five with 10 in all, and one per map slot
  // with 2 each. With in(1) = 3 and pointers {1, 2, 4, 6} that is 5 slots and 10 non-zeroes.
  if (c.reorder()) {
    eq(1, 2 + c.in(1));
    eq(5, 10);
    int64_t slots = 0;
    if (n.in_map_ptr && c.in(1) > 0) slots = pos(n.in_map_ptr[c.in(1)] - n.in_map_ptr[0]);
    eq(slots, 2 * slots);
    return t;
  }
  // Pointer columns have leading dimension mc + 1, one more than the components, so entry i + 1
  // closes component i.
  const auto in_ptr = [&](int64_t i, int64_t k) { return n.in_map_ptr[(i - 1) + (k - 1) * (mc + 1)]; };
  const auto out_ptr = [&](int64_t j, int64_t k) {
    return n.out_map_ptr[(j - 1) + (k - 1) * (mc + 1)];
  };
  // Each substream with components adds two non-zeroes to the total rows below; two inlet
  // substreams give 1 + 4 = 5.
  int64_t in_subs = 0, out_subs = 0;
  for (int64_t k = 1; k <= c.nss; ++k) {
    if (c.in(k) > 0) ++in_subs;
    if (c.out(k) > 0) ++out_subs;
  }
  // Inlet side.
  eq(1, 1 + 2 * in_subs);  // MASS_RATE
  eq(1, 1 + 2 * in_subs);  // Net Enth
  for (int64_t k = 1; k <= c.nss; ++k) {
    if (c.in(k) == 0) continue;
    eq(1, 1 + c.in(k));       // mole wt
    eq(c.in(k), 3 * c.in(k));  // component masses
    // A component with a non-zero split base adds one distribution equation over its map slots;
    // with in_ptr 4 and 7 that is 3 non-zeroes.
    for (int64_t i = 1; i <= c.in(k); ++i)
      if (n.split_base && n.split_base[(i - 1) + (k - 1) * mc] != 0)
        eq(1, in_ptr(i + 1, k) - in_ptr(i, k));  // dist wf
  }
  if (c.nyield > 0) {
    int64_t inerts = 0;
    for (int64_t k = 1; k <= c.nss; ++k)
      for (int64_t j = 1; j <= c.out(k); ++j)
        if (c.yield(j, k) == 1) ++inerts;
    // Inert outlet components are those of yield type 1.
    eq(1, 1 + inerts);
    eq(1, 3);
    eq(1, 2 + c.yields());
  }
  if (c.nknots > 0) {
    // One equation per outlet component of substream 1; with out(1) = 3 and 4 knots that is 3
    // equations and 3*(2 + 8) = 30 non-zeroes.
    eq(c.out(1), c.out(1) * (2 + 2 * c.nknots));
    eq(1, 2 + 2 * c.out(1));
  }
  eq(1, 3);  // Mapping heat Loss
  const int64_t heat_in = pos(opt(c.options, 11));
  const bool heat_out = opt(c.options, 12) > 0;
  // The heat balance spans each heat inlet, one more term, and the heat outlet if present; 2
  // inlets and an outlet give 4.
  if (heat_in > 0 || heat_out) eq(1, heat_in + 1 + (heat_out ? 1 : 0));
  if (heat_in > 0 && heat_out) eq(1, 2);
  // Outlet streams.
  for (int64_t k = 1; k <= c.nss; ++k) {
    const int64_t m = c.out(k);
    if (m == 0) continue;
    // Non-mixed substreams are tested with code -4 in place of the outlet phase.
    const int64_t code = mixed_substream(c.ss_ids, k) ? c.phase : -4;
    const bool flashed = SARQ_ISFLASH(code, c.free_water, c.chem_flag) != 0;
    // With m = 5 the four equations carry 3 + 6 + 3 + 3 = 15 non-zeroes.
    eq(4, 3 + (1 + m) + 3 + 3);
    // The two enthalpy and volume rows carry no non-zeroes here when the substream is flashed; the
    // flash's own counts supply them.
    eq(2, flashed ? 0 : 2 * (3 + m));
    eq(m, 3 * m);
  }
  eq(1, 1 + 2 * out_subs);  // Enthalpy Total
  for (int64_t k = 1; k <= c.nss; ++k) {
    const int64_t m = c.out(k);
    if (m == 0) continue;
    eq(1, 1 + m);  // mole wt
    // One row per outlet component: its own term plus a share per map slot. A split slot adds 2.
    // Without yields a slot adds 1, or 3 with knots. With yields, type 1 adds 1, types 2 and 3 add
    // 3, and other types add nothing.
    for (int64_t j = 1; j <= m; ++j) {
      int64_t nz = 1;
      for (int64_t p = out_ptr(j, k); p < out_ptr(j + 1, k); ++p) {
        // Pointers count from 1, hence p - 1 within substream k's column of length ms.
        const int64_t s = n.out_map_split[(p - 1) + (k - 1) * ms];
        if (s != 0)
          nz += 2;
        else if (c.nyield < 1)
          nz += c.nknots < 1 ? 1 : 3;
        else if (c.yield(j, k) == 1)
          nz += 1;
        else if (c.yield(j, k) == 2 || c.yield(j, k) == 3)
          nz += 3;
      }
      eq(1, nz);
    }
  }
  // Lump sections, on substream 1.
  const int64_t nl = c.out(1);
  if (nl > 0) {
    // Entries are indexed by lump from 1; entry 0 stays zero.
    std::vector<int64_t> members(static_cast<std::size_t>(nl) + 1, 0);
    std::vector<int64_t> split_slots(static_cast<std::size_t>(nl) + 1, 0);
    std::vector<int64_t> marks(static_cast<std::size_t>(nl) + 1, 0);
    int64_t S = 0, T = 0;
    std::array<int64_t, 5> lumps_marking{};
    for (int64_t j = 1; j <= nl; ++j) {
      const auto jj = static_cast<std::size_t>(j);
      // S sums the slots over every lump, so it equals the member total the per-slot sections
      // count.
      members[jj] = out_ptr(j + 1, 1) - out_ptr(j, 1);
      for (int64_t p = out_ptr(j, 1); p < out_ptr(j + 1, 1); ++p)
        if (n.out_map_split[p - 1] != 0) ++split_slots[jj];
      S += members[jj];
      // Atom flags have a stride of 6 per lump, of which the first 5 are read. marks counts a
      // lump's marked atoms, lumps_marking counts the lumps that mark each atom, and T is the
      // total.
      for (int m = 0; m < 5 && n.atom_flags; ++m)
        if (n.atom_flags[(j - 1) * 6 + m] == '*') {
          ++marks[jj];
          ++lumps_marking[static_cast<std::size_t>(m)];
        }
      T += marks[jj];
    }
    const auto per_lump = [&](auto f) {
      int64_t nz = 0;
      for (int64_t j = 1; j <= nl; ++j) nz += f(members[static_cast<std::size_t>(j)], j);
      return nz;
    };
    // A per-lump sum over its members, closed by the lump's own variable.
    const auto summed = [&](int64_t m, int64_t) { return m == 1 ? 1 : m + 1; };
    const bool w10 = c.map(10) > 0, mw = c.map(6) > 0, sg = c.map(5) > 0, vabp = c.map(8) > 0,
               atom = c.map(7) > 0;
    if (c.map(2) > 0)
      eq(S, per_lump([&](int64_t m, int64_t j) {
           // A lump with m > 1 adds 3 per member and 1 per split slot; a one-member lump adds 1.
           return m == 1 ? 1 : 3 * m + split_slots[static_cast<std::size_t>(j)];
         }));
    if (c.map(3) > 0) {
      eq(nl, per_lump([](int64_t m, int64_t) { return m + 1; }));
      eq(S, per_lump([](int64_t m, int64_t) { return m == 1 ? 1 : 3 * m; }));
    }
    if (mw) eq(nl, per_lump(summed));
    if (sg) eq(nl, per_lump(summed));
    if (c.map(4) > 0) eq(S, per_lump([](int64_t m, int64_t) { return m == 1 ? 1 : 4 * m; }));
    if (c.map(9) > 0) eq(nl, per_lump(summed));
    if (vabp) eq(nl, per_lump(summed));
    if (atom)
      eq(T, per_lump([&](int64_t m, int64_t j) {
           // Each marked atom of a lump costs 1 non-zero, or 1 + m when the lump has more than one
           // member.
           return marks[static_cast<std::size_t>(j)] * (m == 1 ? 1 : 1 + m);
         }));
    // Map option 10 adds one- and three-term rows per property, plus four-term rows and per-atom
    // balances for atoms.
    if (w10) {
      if (mw) eq(nl, nl);
      if (sg) eq(nl, nl);
      if (vabp) eq(nl, nl);
      if (atom) eq(T, T);
      if (mw) eq(nl, 3 * nl);
      if (sg) eq(nl, 3 * nl);
      if (vabp) eq(nl, 3 * nl);
      if (atom) {
        eq(T, 3 * T);
        eq(T, 4 * T);
        for (int m = 0; m < 5 && c.atom_summary; ++m)
          if (c.atom_summary[m] == '*') eq(1, 1 + lumps_marking[static_cast<std::size_t>(m)]);
      }
    }
  }
  // This is the only point where variables are counted, so nvar in SARQ_CMAPNMZ gains the flash's
  // variables here.
  if (SARQ_ISFLASH(c.phase, c.free_water, c.chem_flag) != 0) {
    const kesthost::Counts f = kesthost::flash_counts(flash_args(c, out_comps));
    t.variables += f.variables;
    t.equations += f.equations;
    t.nonzeros += f.nonzeros;
  }
  return t;
}

Cfg cfg_of(const int64_t* thermo, int64_t phase, int64_t free_water, int64_t chem_flag,
           int64_t chem_rec, int64_t nss, int64_t ss_ids, const int64_t* ncin,
           const int64_t* ncout, int64_t maxcomp, const int64_t* map_opts,
           const int64_t* options, const int64_t* out_map_ptr, const char* atom_summary,
           int64_t nyield, const int64_t* yield_type, int64_t nknots) {
  Cfg c;
  // nss and maxcomp are raised to at least 1 and nknots clamped to zero or more; nyield is kept as
  // given and tested with > 0.
  c.nss = std::max<int64_t>(nss, 1);
  c.ss_ids = ss_ids;
  c.ncin = ncin;
  c.ncout = ncout;
  c.maxcomp = std::max<int64_t>(maxcomp, 1);
  c.options = options;
  c.thermo = thermo;
  c.phase = phase;
  c.free_water = free_water;
  c.chem_flag = chem_flag;
  c.chem_rec = chem_rec;
  c.map_opts = map_opts;
  c.atom_summary = atom_summary;
  c.nyield = nyield;
  c.yield_type = yield_type;
  c.nknots = pos(nknots);
  c.out_map_ptr = out_map_ptr;
  return c;
}

}  // namespace

namespace kesthost {
KESTHOST_API void cmap_nmz_offset(int64_t delta) { g_nz_offset = delta; }
}  // namespace kesthost

// Lays out the full table with the mixer included, then fills substream 1's per-substream slots.
// SARQ_CMAPIDX1 reads slots 1, 21, 30 and 51, so it has to run after lay_out.
KESTHOST_C void SARQ_CMAPIDX(const int64_t&, const int64_t& nss, const int64_t& ss_ids,
                             const int64_t* ncin, const int64_t* ncout, const int64_t* mix_ncomp,
                             const int64_t* mix_comps, const int64_t& maxcomp,
                             const int64_t* options, const int64_t* thermo,
                             const int64_t& outlet_phase, const int64_t& free_water,
                             const int64_t& chem_flag, const int64_t& chem_rec,
                             const int64_t* map_opts, const char* atom_summary,
                             const int64_t& nyield, const int64_t& nknots, int64_t,
                             const int64_t* yield_type, const int64_t* out_map_ptr) {
  Cfg c = cfg_of(thermo, outlet_phase, free_water, chem_flag, chem_rec, nss, ss_ids, ncin, ncout,
                 maxcomp, map_opts, options, out_map_ptr, atom_summary, nyield, yield_type,
                 nknots);
  // Only set here; cfg_of leaves them null, so the sizing path never hands mixer component lists
  // on.
  c.mix_ncomp = mix_ncomp;
  c.mix_comps = mix_comps;
  lay_out(c);
  const int64_t one = 1;
  SARQ_CMAPIDX1(one, nss, ss_ids, ncin, ncout);
}

KESTHOST_C void SARQ_CMAPIDX1(const int64_t& k, const int64_t& nss, const int64_t&,
                              const int64_t* ncin, const int64_t* ncout) {
  const int64_t n = std::max<int64_t>(nss, 1);
  int64_t in_at = CMAP_IDX[1], in_mass = CMAP_IDX[21];
  int64_t out_at = CMAP_IDX[30], out_mass = CMAP_IDX[51];
  // Moves past the substreams before k: a non-empty inlet adds 5 + a and a non-empty outlet 6 + b.
  // With k = 2 and ncin[0] = 3 the inlet start moves by 8.
  for (int64_t q = 1; q < k && q <= n; ++q) {
    const int64_t a = ncin ? pos(ncin[q - 1]) : 0, b = ncout ? pos(ncout[q - 1]) : 0;
    if (a > 0) in_at += 5 + a;
    if (b > 0) out_at += 6 + b;
    in_mass += a;
    out_mass += b;
  }
  for (int w = 13; w <= 18; ++w) CMAP_IDX[w] = in_at + (w - 13);
  // Slot 22 exists only with slot 21, which REORDER leaves at 0; without the test it would hold
  // the bare component sum.
  CMAP_IDX[22] = CMAP_IDX[21] != 0 ? in_mass : 0;
  for (int w = 44; w <= 50; ++w) CMAP_IDX[w] = out_at + (w - 44);
  CMAP_IDX[52] = CMAP_IDX[51] != 0 ? out_mass : 0;
}

KESTHOST_C void SARQ_CMAPNMZ(const int64_t* thermo, const int64_t& outlet_phase,
                             const int64_t& free_water, const int64_t& chem_flag,
                             const int64_t& chem_rec, const int64_t& nss, const int64_t& ss_ids,
                             const int64_t* ncin, const int64_t*, const int64_t* ncout,
                             const int64_t* out_comps, const int64_t& maxcomp,
                             const int64_t* map_opts, const int64_t* options,
                             const int64_t* in_map_ptr, const int64_t* in_map_out,
                             const int64_t* split_base, const int64_t* out_map_ptr,
                             const int64_t* out_map_in, const int64_t* out_map_split,
                             const int64_t& max_mapslot, const char* atom_flags,
                             const char* atom_summary, const int64_t& nyield,
                             const int64_t* yield_type, const int64_t& nknots, int64_t& nvar,
                             int64_t& neqn, int64_t& nnz, int64_t, int64_t) {
  // Sized without the mixer, whose share SARQ_IMIX1NMZ supplies to the caller.
  const Cfg c = cfg_of(thermo, outlet_phase, free_water, chem_flag, chem_rec, nss, ss_ids, ncin,
                       ncout, maxcomp, map_opts, options, out_map_ptr, atom_summary, nyield,
                       yield_type, nknots);
  // The mixer's share is SARQ_IMIX1NMZ's: the layout is taken without it.
  Cfg plain = c;
  int64_t o[100] = {};
  // Exactly 100 options are copied; null options leave them all zero.
  if (options) std::copy_n(options, 100, o);
  // Clearing option 21 makes mixer_vars return 0, so the layout length excludes the mixer.
  o[20] = 0;
  plain.options = o;
  // The layout used for sizing is undone afterwards, so a table filled by SARQ_CMAPIDX survives
  // this call.
  int64_t keep[101];
  std::copy(std::begin(CMAP_IDX), std::end(CMAP_IDX), keep);
  const int64_t length = lay_out(plain);
  std::copy(std::begin(keep), std::end(keep), CMAP_IDX);
  const Net n{in_map_ptr, in_map_out, split_base, out_map_ptr, out_map_in, out_map_split,
              max_mapslot, atom_flags};
  const kesthost::Counts e = equations(c, n, out_comps);
  // The layout length plus the flash's variables.
  nvar = length + e.variables;
  neqn = e.equations;
  // The offset changes only the non-zero count; variables and equations are left as derived.
  nnz = e.nonzeros + g_nz_offset;
}

KESTHOST_C void SARQ_FLASHIDX1(const int64_t& start, const int64_t& nss, const int64_t& ss_ids,
                               const int64_t* ncout, const int64_t& outlet_phase,
                               const int64_t& free_water, const int64_t& chem_flag,
                               const int64_t& chem_rec, const int64_t* options) {
  // Works on a copy, so the caller's start is never changed.
  int64_t at = start;
  const int64_t mass_flag = opt(options, 30) == 1 ? 1 : 0, zero = 0;
  // Options 15, 16, 19, 17, 18 and 20 go in the same order flash_args uses, with the volume flag
  // at zero.
  SARQ_FLASHENT_IDX(at, nss, ss_ids, ncout, outlet_phase, free_water, chem_flag, chem_rec,
                    options, mass_flag, zero, opt(options, 15), opt(options, 16),
                    opt(options, 19), opt(options, 17), opt(options, 18), opt(options, 20));
}

// ---- evaluation ------------------------------------------------------------------

namespace {

using kesthost::EvalCall;

int64_t equations_of(const int64_t* thermo, int64_t phase, int64_t free_water, int64_t chem_flag,
                     int64_t chem_rec, int64_t nss, int64_t ss_ids, const int64_t* ncin,
                     const int64_t* in_comps, const int64_t* ncout, const int64_t* out_comps,
                     const int64_t* mix_ncomp, const int64_t* mix_comps, int64_t maxcomp,
                     const int64_t* map_opts, const int64_t* options, const int64_t* in_map_ptr,
                     const int64_t* in_map_out, const int64_t* split_base,
                     const int64_t* out_map_ptr, const int64_t* out_map_in,
                     const int64_t* out_map_split, int64_t max_mapslot, const char* atom_flags,
                     const char* atom_summary, int64_t nyield, const int64_t* yield_type,
                     int64_t nknots) {
  int64_t nvar = 0, neqn = 0, nnz = 0;
  // Gives the mapper's totals without the mixer; SARQ_IMIX1NMZ is then handed them and the mixer's
  // sizing.
  SARQ_CMAPNMZ(thermo, phase, free_water, chem_flag, chem_rec, nss, ss_ids, ncin, in_comps, ncout,
               out_comps, maxcomp, map_opts, options, in_map_ptr, in_map_out, split_base,
               out_map_ptr, out_map_in, out_map_split, max_mapslot, atom_flags, atom_summary,
               nyield, yield_type, nknots, nvar, neqn, nnz, 6, 6);
  const int64_t one = 1;
  SARQ_IMIX1NMZ(nss, ss_ids, one, mix_ncomp, mix_comps, maxcomp, thermo ? thermo + 75 : nullptr,
                options, nvar, neqn, nnz);
  // Only the equation count is used, to size the residual vector.
  return neqn;
}

}  // namespace

KESTHOST_C void SARQ_CMAPRES(
    const char* id, const double* values, double* residuals, const int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& thermo_check, const int64_t& extended,
    const int64_t& nss, const int64_t& ss_ids, const int64_t* ncin, const int64_t* ncout,
    const int64_t* in_comps, const int64_t* out_comps, const int64_t* mix_ncomp,
    const int64_t* mix_comps, const int64_t& maxcomp, const double* in_mw, const double* out_mw,
    const double*, const double*, const double*, const double*, const double*, const double*,
    const double*, const int64_t* map_opts, const int64_t* options, const int64_t* in_map_ptr,
    const int64_t* in_map_out, const int64_t* split_base, const int64_t* out_map_ptr,
    const int64_t* out_map_in, const int64_t* out_map_split, const int64_t& max_mapslot,
    const int64_t* rel_factor, const char* atom_flags, const char* atom_summary,
    const double& flow_factor, const double& duty_factor, const int64_t& nyield,
    const int64_t* yield_type, const int64_t& nknots, double* w1, double*, double*, double*,
    double*, double*, double*, double* w8, double* chem_work, const int64_t& mu1,
    const int64_t& mu2, int64_t& status, int64_t, int64_t, int64_t) {
  EvalCall c{"SARQ_CMAPRES",
             {phase, free_water, chem_flag, chem_rec, thermo_check, extended, nss, ss_ids,
              maxcomp, max_mapslot, nyield, nknots, mu1, mu2},
             {id, values, residuals, thermo, ncin, ncout, in_comps, out_comps, in_mw, out_mw,
              map_opts, options, rel_factor, w1, w8, chem_work},
             0,
             {flow_factor, duty_factor}};
  // When record returns false nothing is written and the status it set stands.
  if (!kesthost::eval::record(std::move(c), status)) return;
  const int64_t neqn =
      equations_of(thermo, phase, free_water, chem_flag, chem_rec, nss, ss_ids, ncin, in_comps,
                   ncout, out_comps, mix_ncomp, mix_comps, maxcomp, map_opts, options,
                   in_map_ptr, in_map_out, split_base, out_map_ptr, out_map_in, out_map_split,
                   max_mapslot, atom_flags, atom_summary, nyield, yield_type, nknots);
  // Residual i gets 0.5*(i + 1), so three equations give 0.5, 1.0, 1.5.
  for (int64_t i = 0; i < neqn; ++i) residuals[i] = 0.5 * static_cast<double>(i + 1);
  kesthost::eval::written(neqn);
}

KESTHOST_C void SARQ_CMAPJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& zero_word, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t*, const int64_t& phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t&,
    const int64_t& thermo_check, const int64_t& extended, const int64_t& nss, const int64_t&,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t& maxcomp, const double*, const double*, const double*,
    const double*, const double*, const double*, const double*, const double*, const double*,
    const int64_t* map_opts, const int64_t* options, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t&,
    const int64_t*, const char*, const char*, const double&, const double&, const int64_t&,
    const int64_t*, const int64_t& nknots, double*, double*, double*, double*, double*,
    double*, double*, double*, double* chem_work, const int64_t& chem_len, const int64_t& mu1,
    const int64_t& mu2, int64_t& status, int64_t, int64_t, int64_t) {
  EvalCall c{"SARQ_CMAPJAC",
             {nvar, neqn, ngroups, zero_word, work_size, twenty, phase, free_water, chem_flag,
              thermo_check, extended, nss, maxcomp, nknots, chem_len, mu1, mu2},
             {id, values, residuals, jacobian, row_ptr, columns, groups, work, map_opts, options,
              chem_work}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // One value per non-zero the row pointers span; a null pointer array or neqn of zero or less
  // writes none. Value k is 1 + 0.25k.
  const int64_t n = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  for (int64_t i = 0; i < n; ++i) jacobian[i] = 1.0 + 0.25 * static_cast<double>(i);
  kesthost::eval::written(n);
}

KESTHOST_C void SARQ_CMAPRPT(
    const char* id, const char* title, const double* values, const int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t* ncin, const int64_t* ncout,
    const int64_t* in_comps, const int64_t* out_comps, const double* in_mw, const double* out_mw,
    const double*, const double*, char* text1, char* text2, const int64_t* map_opts,
    const int64_t* options, const int64_t*, const int64_t*, const int64_t* out_map_ptr,
    const int64_t*, const int64_t*, const char* atom_summary, const int64_t& nknots,
    const char* gen_text, const int64_t& report_unit, int64_t& status, int64_t id_len, int64_t,
    int64_t, int64_t, int64_t, int64_t) {
  EvalCall c{"SARQ_CMAPRPT",
             {phase, free_water, nknots, report_unit},
             {id, title, values, thermo, ncin, ncout, in_comps, out_comps, in_mw, out_mw, text1,
              text2, map_opts, options, out_map_ptr, atom_summary, gen_text}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // One line per outlet component: the number of inlet components it lumps.
  const std::string block = kest::text::str(id, id_len);
  // Only substream 1's outlet components are reported.
  const int64_t n = ncout ? pos(ncout[0]) : 0;
  for (int64_t j = 1; j <= n; ++j) {
    char line[120];
    // Consecutive pointers give each lump's member count; with {1, 3, 4}, lump 1 has 2 members and
    // lump 2 has 1.
    const long long members = out_map_ptr ? out_map_ptr[j] - out_map_ptr[j - 1] : 0;
    const int len = std::snprintf(line, sizeof line, " %s lump %4lld members %4lld",
                                  block.c_str(), static_cast<long long>(j), members);
    SARQ_WRITELN(report_unit, line, len);
  }
  // The count handed back is the number of report lines written.
  kesthost::eval::written(n);
}

// ---- component data of the mapper ------------------------------------------------

KESTHOST_C void SARQ_GETATOM(double* data, int64_t&) {
  // Atomic weights of C, H, O, N and S; nothing can fail, the error count
  // is left as it is.
  static constexpr double kWeights[5] = {12.011, 1.008, 15.999, 14.007, 32.06};
  // Writes five values, so data must hold at least five.
  std::copy(std::begin(kWeights), std::end(kWeights), data);
}

// Returns the 1-based position of the first entry equal to id, or 0 when none matches, the list is
// null or count is zero or less.
KESTHOST_C int64_t DMS_KIDVEC(const int64_t& id, const int64_t* list, const int64_t& count) {
  for (int64_t k = 0; k < count && list; ++k)
    if (list[k] == id) return k + 1;
  return 0;
}

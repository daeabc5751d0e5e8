// Sizing of an analyzer block, equation by equation from the analyzer's
// equation list (written apart from the library's builder). A term on a
// layout element that holds 0 (a variable the layout lacks) is not counted,
// nor is a run of terms starting at such an element.
#include <algorithm>
#include <set>

#include "analyzer_layout.h"
#include "host/wikest.h"
#include "layout_internal.h"

namespace kesthost::analyzer {

using detail::positive;

namespace {

// Reads the substream's name into a 16-character blank-padded field, strips trailing blanks and
// compares the result with MIXED. For an all-blank name find_last_not_of returns npos, npos + 1
// wraps to 0, and the view becomes empty.
bool mixed_name(int64_t stream_class, int64_t s) {
  char name[16];
  SARQ_INQ_SSNAME(stream_class, s, name, sizeof name);
  std::string_view v(name, sizeof name);
  v = v.substr(0, v.find_last_not_of(' ') + 1);
  return v == "MIXED";
}

// Non-zero tally over the layout: t(el) one term, run(el, k) k terms.
struct Tally {
  // The layout the tallies read positions from when no substream view overrides them.
  const Layout& l;
  // When set, a non-zero entry here takes precedence over the layout's own entry for the same
  // element, and a zero falls back to the layout.
  const std::array<int64_t, 131>* sub = nullptr;  // the current substream's elements
  // nz is the running non-zero count and eq the running equation count; callers also add to nz
  // directly for terms that need no position check.
  int64_t nz = 0, eq = 0;

  // For example, with sub set and (*sub)[12] == 0, the result is l.idx[12]. With (*sub)[12] == 57,
  // the result is 57 whatever the layout holds.
  int64_t at(int el) const {
    if (sub && (*sub)[static_cast<size_t>(el)] != 0) return (*sub)[static_cast<size_t>(el)];
    return l.idx[static_cast<size_t>(el)];
  }
  // Counts one term only when the element's position is positive. A zero or negative position adds
  // nothing.
  void t(int el) { nz += at(el) > 0 ? 1 : 0; }
  // A whole run of k terms is counted or dropped as one, decided by the position of its first
  // element alone.
  void run(int el, int64_t k) { nz += at(el) > 0 ? positive(k) : 0; }
  void equation() { ++eq; }
};

// Tests the 1-based entry k of a switch array. A null array reads as every entry off.
bool sw(const int64_t* s, int k) { return s && s[k - 1] > 0; }

}  // namespace

// Counts the block's equations and non-zeroes in a fixed order: offsets and enthalpy,
// per-substream rates and balances, property entries, compositions, assay passes, molecular weight
// and Z, the flash, phase pairs, Reid vapour pressure and flash point, then the upp section. The
// variable count is taken straight from the layout's last position.
Counts size(const Input& in, const int64_t* sum_ptr, const int64_t* ratio_ptr,
            const int64_t* ratio_comps) {
  // Laid from position 0, so the positions are relative to the block and l.last is the block's
  // variable count.
  const Layout l = lay(in, 0);
  Tally t{l};
  const int64_t nsubs = positive(in.nsubs);
  const int64_t n = in.n();
  // A substream counts as present only when it has at least one component.
  auto present = [&](int64_t s) { return in.count(s) > 0; };
  // Re-points the tally at substream s. The tally must be reset to nullptr before any tally meant
  // for the whole layout, or stale substream positions would shadow l.idx.
  auto use = [&](int64_t s) { t.sub = &l.sub[static_cast<size_t>(s)]; };

  // Offsets and the enthalpy balance.
  t.equation(), t.t(24), t.t(14), t.t(2);
  // Each equation() call comes before its terms only for readability. The tally keeps eq and nz
  // apart, so the order of the two does not change the result.
  t.equation(), t.t(25), t.t(15), t.t(3);
  // The third equation also gathers elements 7, 10 and 30 from each present substream's own view.
  t.equation(), t.t(16);
  for (int64_t s = 1; s <= nsubs; ++s)
    if (present(s)) use(s), t.t(7), t.t(10), t.t(30);
  // Leaves the substream view so that later whole-layout terms read l.idx.
  t.sub = nullptr;

  // Per substream.
  const bool stdvol = in.options && in.options[9] == 1;
  for (int64_t s = 1; s <= nsubs; ++s) {
    if (!present(s)) continue;
    use(s);
    const int64_t c = in.count(s);
    // Read from l.idx directly rather than through at(), so a substream override of element 84 has
    // no effect here.
    const int64_t mw = l.idx[84] > 0 ? 1 : 0;
    t.equation(), t.t(21), t.t(92), t.nz += mw;  // MASS_RATE
    t.equation(), t.t(22), t.t(92), t.t(93);      // VOLUME_RATE
    // Counted only when options[9] equals 1; the run covers one term per component of this
    // substream.
    if (stdvol) t.equation(), t.t(23), t.t(92), t.run(94, c);
    // Only substreams after the first carry these two offset equations.
    if (s > 1) {
      t.equation(), t.t(24), t.t(28);
      t.equation(), t.t(25), t.t(29);
    }
    // The block's phase is passed only for a substream named MIXED; every other substream is
    // tested with -4.
    const int64_t code = mixed_name(in.stream_class, s) ? in.phase : -4;
    const bool flashed = SARQ_ISFLASH(code, in.free_water, in.chem_flag) != 0;
    // Both balance equations are counted whether or not the substream is flashed; only their terms
    // depend on it. For example, with c = 3, not flashed and every position positive, each
    // equation gets 3 + 3 = 6 terms.
    t.equation();
    if (!flashed) t.t(28), t.t(29), t.t(30), t.run(12, c);
    t.equation();
    if (!flashed) t.t(28), t.t(29), t.t(31), t.run(12, c);
  }
  t.sub = nullptr;

  // Properties: (switch, entry) -> the terms of its equation.
  const bool fw = in.free_water > 0;
  // A phase of -2 or 0 selects the vapour and liquid compositions in the transport terms below.
  const bool phase_split = in.phase == -2 || in.phase == 0;
  // Entry k of the switch array owns element first + k - 1. For spgr (first 44), entry 2 gives one
  // term at 45 plus n terms starting at 101.
  auto heat = [&](const int64_t* s, int first) {
    // Entries 1-3 over the mixed, vapour or liquid fractions; entry 4 alone.
    const int comp_el[3] = {6, 101, 105};
    for (int k = 1; k <= 4; ++k)
      if (sw(s, k)) {
        t.equation(), t.t(first + k - 1);
        if (k < 4) t.run(comp_el[k - 1], n);
      }
  };
  // Density: own, molar volume, molecular weight.
  const int dens[4][3] = {{32, 27, 84}, {33, 100, 112}, {34, 104, 114}, {35, 107, 116}};
  // Row k of dens gives the entry's own element, its molar volume and its molecular weight.
  for (int k = 1; k <= 4; ++k)
    if (sw(in.density, k)) t.equation(), t.t(dens[k - 1][0]), t.t(dens[k - 1][1]), t.t(dens[k - 1][2]);
  // HHV and LHV interleave by entry: HHV k, LHV k.
  for (int k = 1; k <= 4; ++k) {
    const int comp_el[3] = {6, 101, 105};
    // Entry k of HHV is element 40 + k - 1 and of LHV 36 + k - 1. HHV is counted before LHV within
    // each entry, and entry 4 has no composition run.
    if (sw(in.hhv, k)) t.equation(), t.t(40 + k - 1), k < 4 ? t.run(comp_el[k - 1], n) : void();
    if (sw(in.lhv, k)) t.equation(), t.t(36 + k - 1), k < 4 ? t.run(comp_el[k - 1], n) : void();
  }
  heat(in.spgr, 44);
  heat(in.api, 48);
  // Entry 1 is the mixed property, entries 2 and 3 the vapour and liquid, and entry 4 the water.
  // When water_needs_split is set, entry 4 is counted only for a phase split.
  auto transport = [&](const int64_t* s, int first, bool water_needs_split) {
    if (sw(s, 1)) {
      t.equation(), t.t(first), t.t(first + 1), t.t(first + 2), t.t(96);
      // Free water adds the water entry and elements 98 and 110 to the mixed equation.
      if (fw) t.t(first + 3), t.t(98), t.t(110);
    }
    for (int k = 2; k <= 3; ++k)
      if (sw(s, k)) {
        t.equation(), t.t(first + k - 1), t.t(24), t.t(25);
        // With a phase split, entry 2 runs over element 101 and entry 3 over element 105.
        // Otherwise both run over element 6.
        t.run(phase_split ? (k == 2 ? 101 : 105) : 6, n);
      }
    if (sw(s, 4) && (!water_needs_split || phase_split))
      t.equation(), t.t(first + 3), t.t(24), t.t(25), t.t(108);
  };
  transport(in.visc, 52, true);
  transport(in.surf, 56, false);
  transport(in.tcond, 60, false);

  // Compositions.
  if (in.comp_units > 0) {
    const int64_t u = in.comp_units;
    int64_t last = 0;
    for (int64_t s = 1; s <= nsubs; ++s) {
      if (!present(s)) continue;
      use(s);
      last = s;
      const int64_t c = in.count(s);
      // Both flags come from the whole layout, not from the substream view.
      const int64_t sum_here = l.idx[13] > 0 ? 1 : 0;
      const int64_t mw_here = l.idx[84] > 0 ? 1 : 0;
      for (int64_t j = 1; j <= c; ++j) {
        t.equation(), t.t(70);
        // For units 3, 4, 8 or 13, each component equation holds 70, 12 and 71 plus the sum and
        // molecular-weight terms. For example, with every position positive, that is 5 terms.
        // Units outside all three groups leave only term 70.
        if (u == 3 || u == 4 || u == 8 || u == 13) t.t(12), t.nz += sum_here + mw_here, t.t(71);
        else if (u == 5 || u == 6 || u == 9 || u == 10) t.nz += sum_here, t.t(71), t.run(12, c);
        else if (u == 1 || u == 2 || u == 7 || u == 11 || u == 12 || u == 14)
          t.t(12), t.nz += sum_here, t.t(71);
      }
      // Each substream closes with one equation over 71 and all c fraction terms from element 70.
      t.equation(), t.t(71), t.run(70, c);
      if (u == 11 || u == 14)
        for (int64_t j = 1; j <= c; ++j)
          t.equation(), t.t(72), t.t(12), t.t(73), t.nz += mw_here + sum_here;
      if (u == 12 || u == 13)
        for (int64_t j = 1; j <= c; ++j) t.equation(), t.t(72), t.run(12, c), t.t(73), t.nz += sum_here;
      if (u == 14)
        for (int64_t j = 1; j <= c; ++j) t.equation(), t.t(74), t.run(12, c), t.t(75), t.nz += sum_here;
    }
    // Units 7 to 9 add one equation on the last present substream's view. If no substream is
    // present, the view is null and l.idx answers.
    if (u >= 7 && u <= 9) {
      if (last) use(last);
      t.equation(), t.t(71), t.t(7), t.t(21), t.t(22);
    }
    t.sub = nullptr;
    int64_t at = 0;
    for (int64_t k = 1; k <= positive(in.nsum); ++k) {
      const int64_t m = sum_ptr ? positive(sum_ptr[k - 1]) : 0;
      // Sum k contributes term 76 plus its m member terms, and the members count only when element
      // 64 is positive.
      t.equation(), t.t(76), t.nz += l.idx[64] > 0 ? m : 0;
      at += m;
    }
    // at now walks ratio_comps, with ratio k taking the next m entries after those of ratios 1 ..
    // k-1.
    at = 0;
    for (int64_t k = 1; k <= positive(in.nratio); ++k) {
      const int64_t m = ratio_ptr ? positive(ratio_ptr[k - 1]) : 0;
      std::set<int64_t> distinct;
      // A component listed twice in one ratio is counted once. For example, the list {4, 4, 7}
      // gives 2 terms.
      for (int64_t i = 0; i < m && ratio_comps; ++i) distinct.insert(ratio_comps[at + i]);
      at += m;
      t.equation(), t.t(77), t.nz += l.idx[64] > 0 ? static_cast<int64_t>(distinct.size()) : 0;
    }
  }

  // Assay passes.
  for (int p = 1; p <= 3; ++p) {
    // Picks pass p's switch, 0 when the array is null.
    auto e = [&](const int64_t* s) { return s ? s[p - 1] : 0; };
    const Counts a = assay_counts(n, e(in.tbp), in.tbp_ncut, e(in.d2887), in.d2887_ncut,
                                  e(in.d86), in.d86_ncut, e(in.d1160), in.d1160_ncut,
                                  e(in.volat));
    // Each of the three passes is sized separately and added whole.
    t.eq += a.equations;
    t.nz += a.nonzeros;
  }

  // MOLE_WEIGHT and Z per substream.
  for (int64_t s = 1; s <= nsubs; ++s)
    if (present(s)) use(s), t.equation(), t.nz += 1, t.run(94, in.count(s));
  for (int64_t s = 1; s <= nsubs; ++s)
    if (present(s)) use(s), t.equation(), t.nz += 1, t.t(28), t.t(29), t.t(93);
  t.sub = nullptr;

  // The flash.
  if (l.flash) {
    // Added whole, from the layout's own sizing of the flash.
    t.eq += l.flash_size.equations;
    t.nz += l.flash_size.nonzeros;
  }

  // Phase pairs over the components both phases hold.
  if (SARQ_NPHASE(in.phase, in.free_water) > 1) {
    // thermo[12] and thermo[13] bound the component range. A null thermo array reads as -1 for
    // both.
    const int64_t t13 = in.thermo ? in.thermo[12] : -1, t14 = in.thermo ? in.thermo[13] : -1;
    // For example, with n = 10, t13 = 3 and t14 = 0: first = 3, last = 10, vap = 10 and liq = 8. A
    // t13 below 1 clamps to 1 (liq = n), and one above n + 1 clamps to n + 1 (liq = 0).
    const int64_t first = std::clamp<int64_t>(t13, 1, n + 1);
    const int64_t last = t14 < 1 ? n : std::min(t14, n);
    const int64_t vap = positive(last), liq = positive(n - first + 1);
    if (SARQ_ISVAPOR(in.phase)) {
      t.equation(), t.t(112), t.run(101, vap);
      t.equation(), t.t(113), t.t(24), t.t(25), t.run(101, vap);
    }
    if (SARQ_ISLIQUID(in.phase)) {
      t.equation(), t.t(114), t.run(105, liq);
      t.equation(), t.t(115), t.t(24), t.t(25), t.run(105, liq);
    }
    // Phase 3 runs the water pair over element 108. Otherwise, free water gives the pair only its
    // fixed terms.
    if (in.phase == 3) {
      t.equation(), t.t(116), t.run(108, liq);
      t.equation(), t.t(117), t.t(24), t.t(25), t.run(108, liq);
    } else if (fw) {
      t.equation(), t.t(116);
      t.equation(), t.t(117), t.t(24), t.t(25);
    }
  }

  // Reid vapour pressure and flash point.
  for (int p = 1; p <= 3; ++p)
    if (sw(in.rvp, p)) {
      // Each switched pass adds the same counts, since the arguments do not depend on p.
      const Counts r = rvp_counts(n, in.rvp_ncomp, in.free_water);
      t.eq += r.equations, t.nz += r.nonzeros;
    }
  for (int p = 1; p <= 3; ++p)
    if (sw(in.flashpt, p)) {
      const Counts f = flashpt_counts(n);
      t.eq += f.equations, t.nz += f.nonzeros;
    }

  // The upp section is added last. The variable count stays l.last, with no part of it from the
  // tallies.
  const Counts u = upp_counts(in, l);
  return {l.last, t.eq + u.equations, t.nz + u.nonzeros};
}

}  // namespace kesthost::analyzer

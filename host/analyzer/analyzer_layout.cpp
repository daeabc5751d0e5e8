// Layout of an analyzer block (ANLZR_IDX) and the counts of its sub-model
// sections. Written from the analyzer's variable list, independently of the
// library's builder, so that the builder's self-check compares two separate
// derivations.
//
// Variables, in this order (positions after the one handed in; a substream
// without components takes nothing anywhere):
//  1. the analysed stream: per substream MOLES, TEMP, PRES, ENTH, MVOL and one
//     fraction per component (elements 1-6 substream 1's, 7-12 each one's);
//  2. with a composition unit, one SUM per substream (13 the first);
//  3. DELTA_TEMP, DELTA_PRES, DUTY (14-16; the ports' 18 and 19 are 14, 15);
//  4. per substream MASS, VOLUME, STDVOL (option word 10 = 1), ANLZR_TEMP ..
//     ANLZR_MVOL (21-23, 28-31; 93 = 31; 24-27 the first substream's 28-31);
//  5. the property variables, elements 32-63 in order, each when its switch
//     entry is on (32-35 densities, 36-39 LHV, 40-43 HHV, 44-47 specific
//     gravities, 48-51 API gravities, 52-55 viscosities, 56-59 surface
//     tensions, 60-63 thermal conductivities; mixed, vapour, liquid, water);
//  6. with a composition unit, per substream the compositions and their sum
//     (70, 71), for codes 11-14 a second set (72, 73), for 14 a third (74,
//     75); 64-69 the first substream's; then the SUM (76) and RATIO (77)
//     variables;
//  7. the three assay passes (80-82), MOLE_WT per substream (84), Z per
//     substream (85);
//  8. no true-species stream (86-91 stay 0);
//  9. the flash, when the stream is flashed: 95 its first position, 96 the
//     vapour fraction, 97 the Murphree position (the vapour fraction without
//     one), 98 the water fraction, 99/100/101 the vapour's MOLES, MVOL and
//     first fraction, 103/104/105 the liquid's, 106/107/108 the water's
//     MOLES, MVOL and component, 109 the water vapour pressure, 110 the
//     hydrocarbon vapour fraction. Unflashed, 101 and 105 are element 6;
//  10. the phase MOLE_WT/Z pairs (112-117), the Reid vapour pressure passes
//     (120-122), the flash-point passes (126-128) and the user properties
//     (130).
#include "analyzer_layout.h"

#include <algorithm>

#include "host/wikest.h"
#include "layout_internal.h"

namespace kesthost::analyzer {

using detail::positive;

namespace {

int64_t entry(const int64_t* sw, int k) { return sw ? sw[k - 1] : 0; }
bool on(const int64_t* sw, int k) { return entry(sw, k) > 0; }

// Switch set and entry of property elements 32-63.
const int64_t* property_switch(const Input& in, int element) {
  switch ((element - 32) / 4) {
    case 0: return in.density;
    case 1: return in.lhv;
    case 2: return in.hhv;
    case 3: return in.spgr;
    case 4: return in.api;
    case 5: return in.visc;
    case 6: return in.surf;
    default: return in.tcond;
  }
}

bool is_mixed(int64_t stream_class, int64_t s) {
  char name[16];
  SARQ_INQ_SSNAME(stream_class, s, name, sizeof name);
  return std::string_view(name, 5) == "MIXED" &&
         std::string_view(name + 5, sizeof name - 5).find_first_not_of(' ') ==
             std::string_view::npos;
}

}  // namespace

int64_t Input::count(int64_t s) const {
  if (!sub_ncomp || s < 1 || s > nsubs) return 0;
  return positive(sub_ncomp[s - 1]);
}

Layout lay(const Input& in, int64_t before) {
  Layout l;
  auto& x = l.idx;
  const int64_t nsubs = positive(in.nsubs);
  l.sub.assign(static_cast<size_t>(nsubs + 1), {});
  l.ordinal.assign(static_cast<size_t>(nsubs + 1), 0);
  int64_t next = before;
  int64_t present = 0, first_sub = 0;
  for (int64_t s = 1; s <= nsubs; ++s)
    if (in.count(s) > 0) {
      l.ordinal[s] = ++present;
      if (first_sub == 0) first_sub = s;
    }
  auto sub = [&](int64_t s) -> std::array<int64_t, 131>& { return l.sub[static_cast<size_t>(s)]; };

  // 1. The analysed stream.
  x[1] = before + 1;
  for (int k = 2; k <= 6; ++k) x[k] = before + k;
  for (int64_t s = 1; s <= nsubs; ++s) {
    if (in.count(s) == 0) continue;
    auto& e = sub(s);
    for (int k = 0; k < 6; ++k) e[7 + k] = next + 1 + k;
    e[92] = e[7];
    e[94] = e[12];
    next += in.count(s) + 5;
  }

  // 2. SUM per substream.
  const bool comps = in.comp_units > 0;
  if (comps) {
    x[13] = next + 1;
    next += present;
  }

  // 3. Offsets and duty.
  x[14] = ++next;
  x[15] = ++next;
  x[16] = ++next;
  x[18] = x[14];
  x[19] = x[15];

  // 4. Flows and the analyzer's state, per substream.
  const bool stdvol = in.options && in.options[9] == 1;
  for (int64_t s = 1; s <= nsubs; ++s) {
    if (in.count(s) == 0) continue;
    auto& e = sub(s);
    e[21] = ++next;
    e[22] = ++next;
    if (stdvol) e[23] = ++next;
    for (int k = 28; k <= 31; ++k) e[k] = ++next;
    e[93] = e[31];
  }
  if (first_sub)
    for (int k = 0; k < 4; ++k) x[24 + k] = sub(first_sub)[28 + k];

  // 5. Properties.
  for (int el = 32; el <= 63; ++el)
    if (on(property_switch(in, el), (el - 32) % 4 + 1)) x[el] = ++next;

  // 6. Compositions, SUM and RATIO.
  if (comps) {
    const int sets = in.comp_units == 14 ? 3 : (in.comp_units >= 11 && in.comp_units <= 13 ? 2 : 1);
    for (int64_t s = 1; s <= nsubs; ++s) {
      if (in.count(s) == 0) continue;
      auto& e = sub(s);
      for (int k = 0; k < sets; ++k) {
        e[70 + 2 * k] = next + 1;
        next += in.count(s);
        e[71 + 2 * k] = ++next;
      }
    }
    if (first_sub)
      for (int k = 0; k < 6; ++k) x[64 + k] = sub(first_sub)[70 + k];
    x[76] = next + 1;
    next += positive(in.nsum);
    x[77] = next + 1;
    next += positive(in.nratio);
  }

  // 7. Assay passes, MOLE_WT and Z.
  for (int p = 1; p <= 3; ++p) {
    x[79 + p] = next + 1;
    next += assay_counts(in.n(), entry(in.tbp, p), in.tbp_ncut, entry(in.d2887, p),
                         in.d2887_ncut, entry(in.d86, p), in.d86_ncut, entry(in.d1160, p),
                         in.d1160_ncut, entry(in.volat, p))
                .variables;
  }
  x[84] = next + 1;
  next += present;
  x[85] = next + 1;
  next += present;

  // 9. The flash.
  l.flash = SARQ_ISFLASH(in.phase, in.free_water, in.chem_flag) != 0;
  if (l.flash) {
    bool mixed = false;
    for (int64_t s = 1; s <= nsubs; ++s)
      if (in.count(s) > 0 && is_mixed(in.stream_class, s)) mixed = true;
    FlashArgs a;
    a.nsub = 1;
    a.ncomp = in.sub_ncomp;
    a.comp_ids = in.comp_idx;
    a.max_comp = in.nmax;
    a.nsolid = in.sub_ncomp ? positive(in.sub_ncomp[nsubs]) : 0;
    a.solid_ids = in.comp_idx ? in.comp_idx + in.nmax * nsubs : nullptr;
    a.thermo_rec = in.thermo;
    a.phase = in.phase;
    a.water_comp = in.free_water;
    a.chem_flag = in.chem_flag;
    a.chem_id = in.chem_rec;
    a.options = in.options;
    a.h_eqn = a.v_eqn = mixed ? 1 : 0;
    l.flash_size = flash_counts(a);

    x[95] = next + 1;
    int64_t nvar = next;
    const int64_t zero = 0, one = 1;
    SARQ_FLASHENT_IDX(nvar, one, zero, in.sub_ncomp, in.phase, in.free_water, in.chem_flag,
                      in.chem_rec, in.options, zero, zero, zero, zero, zero, zero, zero, zero);
    const int64_t* f = FLASHENT_IDX;
    x[96] = f[5];
    x[97] = f[8] > 0 ? f[8] : f[5];
    x[98] = f[7];
    x[99] = f[14];
    x[100] = f[18];
    x[101] = f[19];
    x[103] = f[25];
    x[104] = f[29];
    x[105] = f[30];
    x[106] = f[47];
    x[107] = f[51];
    x[108] = f[52];
    x[109] = f[56];
    x[110] = f[57];
    next += l.flash_size.variables;
  } else {
    x[101] = x[6];
    x[105] = x[6];
  }

  // 10. Phase pairs, RVP, flash point, user properties.
  if (SARQ_NPHASE(in.phase, in.free_water) > 1) {
    const bool pairs[3] = {SARQ_ISVAPOR(in.phase) != 0, SARQ_ISLIQUID(in.phase) != 0,
                           in.free_water > 0 || in.phase == 3};
    for (int k = 0; k < 3; ++k)
      if (pairs[k]) {
        x[112 + 2 * k] = ++next;
        x[113 + 2 * k] = ++next;
      }
  }
  for (int p = 1; p <= 3; ++p)
    if (on(in.rvp, p)) {
      x[119 + p] = next + 1;
      next += rvp_counts(in.n(), in.rvp_ncomp, in.free_water).variables;
    }
  for (int p = 1; p <= 3; ++p)
    if (on(in.flashpt, p)) {
      x[125 + p] = next + 1;
      next += flashpt_counts(in.n()).variables;
    }
  x[130] = next + 1;
  l.last = next;
  l.last += upp_counts(in, l).variables;
  return l;
}

Counts assay_counts(int64_t n, int64_t tbp, int64_t tbp_ncut, int64_t d2887, int64_t d2887_ncut,
                    int64_t d86, int64_t d86_ncut, int64_t d1160, int64_t d1160_ncut,
                    int64_t volat) {
  // One temperature and one equation per cut point of each curve switched on;
  // the volatility pair (percent and temperature) with one equation. Each
  // equation touches its own variables and the n fractions of the pass's
  // composition.
  const int64_t cuts = (tbp > 0 ? positive(tbp_ncut) : 0) + (d2887 > 0 ? positive(d2887_ncut) : 0) +
                       (d86 > 0 ? positive(d86_ncut) : 0) + (d1160 > 0 ? positive(d1160_ncut) : 0);
  const int64_t v = volat > 0 ? 1 : 0;
  const int64_t f = positive(n);
  return {cuts + 2 * v, cuts + v, cuts * (1 + f) + v * (2 + f)};
}

Counts rvp_counts(int64_t n, int64_t r, int64_t free_water) {
  // Ten own variables, the cell fractions and the cell's flash; one equation
  // per variable. Equation i touches section variable i; the first also the n
  // fractions of the pass's composition.
  const int64_t size = 23 + 5 * positive(r) + (free_water > 0 ? 9 : 0);
  return {size, size, size + positive(n)};
}

Counts flashpt_counts(int64_t n) {
  // The parameter, temperature, pressure and four per-component groups;
  // equation i touches variable i + 1, the first also the parameter and the
  // n fractions of the pass's composition.
  const int64_t f = positive(n);
  return {3 + 4 * f, 2 + 4 * f, (2 + 4 * f) + 1 + f};
}

}  // namespace kesthost::analyzer

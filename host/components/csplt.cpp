// Component-splitter sizing, layout and evaluation of the reference host.
// Written from the splitter's equation list, independently of the library's
// builder, so that the builder's self-check compares two derivations.
//
// Per outlet substream s with n components (V = 1 with a volume unit):
// MASS_RATE (MASS, MOLES, every fraction), VOLUME_RATE (VOLUME, MOLES, MVOL),
// MOLE_RATE (MOLES, feed MOLES, per matched component the feed fraction and,
// when it is distributed, its split), TEMPERATURE and PRESSURE (its own, and
// the feed's and the outlet's change in the first substream, else the first
// substream's), ENTHALPY and MOLAR_VOLUME (TEMP, PRES, the property, the
// fractions; the property alone for phase code -3; nothing of its own when
// the substream is flashed: the flash adds them), one equation per matched
// component (feed MOLES and fraction, outlet MOLES and fraction, the split of
// a distributed one), the equations fixing an outlet's flows and mass
// fractions, and the substream's MOLES
// and ENTH in the overall energy balance. Block equations: the overall energy
// balance (Heat Duty, MOLES and ENTH of every feed substream), the heat
// stream balance and Net Duty, the outlets' common temperature and one split
// summation per distributed feed component (the split of every outlet that
// lists it).
#include <algorithm>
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
KESTHOST_API int64_t CSPLT_IDX[101] = {};
}

namespace {

int64_t g_nz_offset = 0;

int64_t pos(int64_t v) { return v > 0 ? v : 0; }
int64_t opt(const int64_t* o, int k) { return o ? o[k - 1] : 0; }

// One stream's component table: nss + 1 counts, ncmax ids per position.
struct Stream {
  const int64_t* counts;
  const int64_t* lists;
  int64_t nss, ncmax;
  int64_t n(int64_t s) const { return counts ? pos(counts[s - 1]) : 0; }
  const int64_t* ids(int64_t s) const { return lists + (s - 1) * ncmax; }
  // Variables of the stream's substreams with the given flow bases.
  int64_t vars(int64_t mass_flag, int64_t vol_flag) const {
    if (!counts || nss < 1) return 0;
    return kesthost::stream_block_vars(
        std::span<const int64_t>(counts, static_cast<std::size_t>(nss)), mass_flag, vol_flag);
  }
};

bool mixed_substream(int64_t strm_class, int64_t s) {
  char name[16];
  SARQ_INQ_SSNAME(strm_class, s, name, 16);
  const std::string t = kest::text::str(name, 16);
  return t == "MIXED" || t.empty();
}

// The feed's positions of each substream's components, sorted by id, so an
// outlet component finds its feed position by a binary search.
struct FeedIndex {
  std::vector<std::vector<std::pair<int64_t, int64_t>>> by_sub;
  explicit FeedIndex(const Stream& feed) : by_sub(static_cast<std::size_t>(pos(feed.nss) + 1)) {
    for (int64_t s = 1; s <= feed.nss && feed.lists; ++s) {
      auto& v = by_sub[static_cast<std::size_t>(s)];
      for (int64_t j = 1; j <= feed.n(s); ++j) v.emplace_back(feed.ids(s)[j - 1], j);
      std::sort(v.begin(), v.end());
    }
  }
  // Feed position (from 1) of component id in substream s, 0 when absent.
  int64_t find(int64_t s, int64_t id) const {
    if (s < 1 || s >= static_cast<int64_t>(by_sub.size())) return 0;
    const auto& v = by_sub[static_cast<std::size_t>(s)];
    const auto it = std::lower_bound(v.begin(), v.end(), std::pair<int64_t, int64_t>{id, 0});
    return it != v.end() && it->first == id ? it->second : 0;
  }
};

// What outlet k fixes (flow basis, mass-fraction switch, substream switch),
// indexed by feed position j and substream s.
struct Specs {
  int64_t has_flow, has_mass, has_ss;
  const int64_t* flow_basis;  // ncmax x nss of the outlet
  const int64_t* mass_frac;
  const int64_t* ss_spec;  // nss of the outlet
  int64_t ncmax;
  int64_t flow(int64_t j, int64_t s) const {
    return flow_basis ? flow_basis[(j - 1) + (s - 1) * ncmax] : -1;
  }
  int64_t mass(int64_t j, int64_t s) const {
    return mass_frac ? mass_frac[(j - 1) + (s - 1) * ncmax] : 0;
  }
  int64_t ss(int64_t s) const { return ss_spec ? ss_spec[s - 1] : 0; }
};

// The variables an outlet fixes: flows, mass fractions and substream
// flows.
struct SpecVars {
  int64_t flow = 0, mass = 0, ss = 0;
};

SpecVars spec_vars(const Stream& out, const FeedIndex& feed, const Specs& sp) {
  SpecVars v;
  for (int64_t s = 1; s <= out.nss; ++s) {
    const int64_t n = out.n(s);
    if (n == 0) continue;
    for (int64_t l = 1; l <= n; ++l) {
      const int64_t j = feed.find(s, out.ids(s)[l - 1]);
      if (j == 0) continue;
      if (sp.has_flow > 0 && sp.flow(j, s) >= 0 && sp.flow(j, s) <= 2) ++v.flow;
      if (sp.has_mass > 0 && sp.mass(j, s) == 1) ++v.mass;
    }
    if (sp.has_ss > 0 && (sp.ss(s) == 3 || sp.ss(s) == 2)) ++v.ss;
  }
  return v;
}

// The flash of outlet k's substream s, as the flash builder is called for it.
kesthost::Counts flash_of(const Stream& out, const int64_t* thermo, int64_t phase,
                          int64_t free_water, int64_t chem_flag, int64_t chem_rec,
                          int64_t strm_class, const int64_t* options, int64_t volume_unit) {
  kesthost::FlashArgs a;
  a.nsub = out.nss;
  a.strm_class = strm_class;
  a.ncomp = out.counts;
  a.comp_ids = out.lists;
  a.max_comp = out.ncmax;
  a.nsolid = out.n(out.nss + 1);
  a.solid_ids = out.ids(out.nss + 1);
  a.thermo_rec = thermo;
  a.phase = phase;
  a.water_comp = free_water;
  a.chem_flag = chem_flag;
  a.chem_id = chem_rec;
  a.port_count = 1;
  a.mass_flag = 1;
  a.vol_flag = volume_unit;
  a.options = options;
  a.h_eqn = a.v_eqn = 1;
  return kesthost::flash_counts(a);
}

// The flashed substream of an outlet (0 when none): the "MIXED" one when its
// phase passes the flash test.
int64_t flashed_substream(const Stream& out, int64_t strm_class, int64_t phase,
                          int64_t free_water, int64_t chem_flag) {
  for (int64_t s = 1; s <= out.nss; ++s) {
    if (out.n(s) == 0) continue;
    const int64_t code = mixed_substream(strm_class, s) ? phase : -4;
    if (SARQ_ISFLASH(code, free_water, chem_flag) != 0) return s;
  }
  return 0;
}

}  // namespace

namespace kesthost {
KESTHOST_API void csplt_nmz_offset(int64_t delta) { g_nz_offset = delta; }
}  // namespace kesthost

KESTHOST_C void SARQ_CSPLTNMZ(const int64_t* options, const int64_t* thermo,
                              const int64_t* phase, const int64_t* free_water,
                              const int64_t* chem_flag, const int64_t* chem_rec,
                              const int64_t& nout, const int64_t& nss, const int64_t& strm_class,
                              const int64_t* counts, const int64_t* lists, const int64_t& ncmax,
                              const int64_t* dist_type, const int64_t* ndist,
                              const int64_t* has_flow_spec, const int64_t* has_mass_frac,
                              const int64_t* ss_spec, const int64_t& volume_unit, int64_t& nvar,
                              int64_t& neqn, int64_t& nnz, const int64_t* flow_basis,
                              const int64_t* mass_frac, const int64_t* has_ss_spec) {
  const int64_t per = pos(nss) + 1, cm = pos(ncmax);
  const int64_t V = volume_unit > 0 ? 1 : 0;
  const Stream feed{counts, lists, pos(nss), cm};
  const FeedIndex index(feed);
  const auto dt = [&](int64_t j, int64_t s) { return dist_type[(j - 1) + (s - 1) * cm]; };
  kesthost::Counts c;

  // Feed (and its true-species copy), heat variables, Heat Duty.
  c.variables += feed.vars(0, 0);
  if (SARQ_ISTRUE(opt(options, 22), opt(options, 24)) != 0) c.variables += 5 + feed.n(1);
  const bool o30 = opt(options, 30) == 1;
  const int64_t ow11 = pos(opt(options, 11));
  const bool ow12 = opt(options, 12) > 0;
  if (o30)
    c.variables += ow11 + 1 + (ow12 ? 1 : 0) + (ow11 > 0 && ow12 ? 1 : 0);
  else
    c.variables += 1 + (ow11 > 0 && ow12 ? 1 : 0);

  // Outlets listing each feed component, per substream, for the summations.
  std::vector<std::vector<int64_t>> listed(static_cast<std::size_t>(per));
  for (int64_t s = 1; s <= feed.nss; ++s)
    listed[static_cast<std::size_t>(s)].assign(static_cast<std::size_t>(feed.n(s) + 1), 0);

  for (int64_t k = 1; k <= nout; ++k) {
    const Stream out{counts + per * k, lists + cm * per * k, pos(nss), cm};
    const int64_t kk = k - 1;
    const Specs sp{has_flow_spec[kk], has_mass_frac[kk],
                   has_ss_spec ? has_ss_spec[kk] : 0,
                   flow_basis ? flow_basis + cm * pos(nss) * kk : nullptr,
                   mass_frac ? mass_frac + cm * pos(nss) * kk : nullptr,
                   ss_spec + pos(nss) * kk, cm};
    const SpecVars sv = spec_vars(out, index, sp);
    c.variables += out.vars(1, V) + 2 + pos(ndist[kk]) + sv.flow + sv.mass + sv.ss;
    if (SARQ_ISTRUE(phase[kk], chem_flag[kk]) != 0) c.variables += out.vars(1, V);
    const int64_t flashed =
        flashed_substream(out, strm_class, phase[kk], free_water[kk], chem_flag[kk]);
    bool first = true;
    for (int64_t s = 1; s <= out.nss; ++s) {
      const int64_t n = out.n(s);
      if (n == 0) continue;
      c.equations += 6 + V;  // MASS, [VOLUME], MOLE, TEMP, PRES, ENTH, MVOL
      c.nonzeros += (2 + n) + 3 * V + 2 + (first ? 6 : 4);
      const int64_t code = mixed_substream(strm_class, s) ? phase[kk] : -4;
      if (s != flashed) c.nonzeros += code == -3 ? 2 : 2 * (3 + n);
      for (int64_t l = 1; l <= n; ++l) {
        const int64_t j = index.find(s, out.ids(s)[l - 1]);
        if (j == 0) continue;
        const int64_t split = dt(j, s) > 1 ? 1 : 0;
        listed[static_cast<std::size_t>(s)][static_cast<std::size_t>(j)] += 1;
        c.nonzeros += 1 + split;  // MOLE_RATE
        c.equations += 1;         // the component's own
        c.nonzeros += 4 + split;
        if (sp.has_flow > 0 && sp.flow(j, s) >= 0 && sp.flow(j, s) <= 2) {
          c.equations += 1;
          c.nonzeros += 3;
        }
        if (sp.has_mass > 0 && sp.mass(j, s) == 1) {
          c.equations += 1;
          c.nonzeros += 4;
        }
      }
      if (sp.has_ss > 0 && sp.ss(s) == 3) {
        c.equations += 1;
        c.nonzeros += 3;
      } else if (sp.has_ss > 0 && sp.ss(s) == 2) {
        c.equations += 1;
        c.nonzeros += 2 + n;
      }
      c.nonzeros += 2;  // MOLES and ENTH in the overall energy balance
      first = false;
    }
    if (flashed != 0) {
      const kesthost::Counts f =
          flash_of(out, thermo + 75 * k, phase[kk], free_water[kk], chem_flag[kk], chem_rec[kk],
                   strm_class, options, volume_unit);
      c.variables += f.variables;
      c.equations += f.equations;
      c.nonzeros += f.nonzeros;
    }
  }

  // Overall energy balance.
  c.equations += 1;
  c.nonzeros += 1;
  for (int64_t s = 1; s <= feed.nss; ++s)
    if (feed.n(s) > 0) c.nonzeros += 2;
  // Heat stream balance and Net Duty.
  if (o30 && (ow11 > 0 || ow12)) {
    c.equations += 1;
    c.nonzeros += ow11 + 1 + (ow12 ? 1 : 0);
    if (ow11 > 0 && ow12) {
      c.equations += 1;
      c.nonzeros += 2;
    }
  }
  // One temperature for all outlets.
  if (opt(options, 53) == 1 && nout > 1) {
    c.equations += nout - 1;
    c.nonzeros += 2 * (nout - 1);
  }
  // Split summations.
  for (int64_t s = 1; s <= feed.nss; ++s)
    for (int64_t j = 1; j <= feed.n(s); ++j) {
      if (dt(j, s) <= 1) continue;
      c.equations += 1;
      c.nonzeros += listed[static_cast<std::size_t>(s)][static_cast<std::size_t>(j)];
    }
  nvar = c.variables;
  neqn = c.equations;
  nnz = c.nonzeros + g_nz_offset;
}

KESTHOST_C void SARQ_CSPLTIDX(int64_t& count, const int64_t& k, const int64_t& nss,
                              const int64_t& strm_class, const int64_t* counts,
                              const int64_t* lists, const int64_t* in_counts,
                              const int64_t* in_lists, const int64_t& ncmax,
                              const int64_t* thermo, const int64_t& phase,
                              const int64_t& free_water, const int64_t& chem_flag,
                              const int64_t& chem_rec, const int64_t* options,
                              const int64_t& volume_unit, const int64_t& ndist,
                              const int64_t& has_flow_spec, const int64_t& has_mass_frac,
                              const int64_t& has_ss_spec, const int64_t* flow_basis,
                              const int64_t* mass_frac, const int64_t* ss_spec,
                              const int64_t* feed_counts, const int64_t* feed_lists) {
  const int64_t cm = pos(ncmax), V = volume_unit > 0 ? 1 : 0;
  const Stream st{counts, lists, pos(nss), cm};
  int64_t next = count;
  if (k == 0) {
    std::fill(std::begin(CSPLT_IDX), std::end(CSPLT_IDX), 0);
    if (opt(options, 21) != 0) {
      int64_t mv = 0, me = 0, mn = 0;
      const int64_t one = 1;
      SARQ_IMIX1NMZ(nss, strm_class, one, in_counts, in_lists, ncmax, thermo, options, mv, me,
                    mn);
      next += mv;
    }
    CSPLT_IDX[1] = CSPLT_IDX[7] = next + 1;
    next += st.vars(0, 0);
    if (SARQ_ISTRUE(opt(options, 22), opt(options, 24)) != 0) {
      CSPLT_IDX[7] = next + 1;
      next += 5 + st.n(1);
    }
    const int64_t ow11 = pos(opt(options, 11));
    const bool ow12 = opt(options, 12) > 0;
    if (opt(options, 30) == 1) {
      CSPLT_IDX[19] = next + 1;
      next += ow11;
      CSPLT_IDX[20] = ++next;
      if (ow11 > 0 && ow12) CSPLT_IDX[21] = ++next;
      if (ow12) CSPLT_IDX[22] = ++next;
    } else if (ow11 > 0 && ow12) {
      CSPLT_IDX[21] = ++next;
    }
    const int64_t s1 = 1;
    SARQ_CSPLTIDX1(s1, nss, strm_class, counts, lists, ncmax);
    count = next;
    return;
  }
  for (int w = 23; w <= 53; ++w) CSPLT_IDX[w] = 0;
  const auto stream_words = [&](int64_t at) {
    CSPLT_IDX[31] = at;
    CSPLT_IDX[32] = at + V;
    for (int w = 33; w <= 38; ++w) CSPLT_IDX[w] = at + V + (w - 32);
  };
  CSPLT_IDX[23] = next + 1;
  stream_words(next + 1);
  for (int w = 25; w <= 30; ++w) CSPLT_IDX[w] = CSPLT_IDX[w + 8];
  next += st.vars(1, volume_unit);
  if (SARQ_ISTRUE(phase, chem_flag) != 0) {
    stream_words(next + 1);
    next += st.vars(1, volume_unit);
  }
  CSPLT_IDX[47] = ++next;
  CSPLT_IDX[48] = ++next;
  CSPLT_IDX[52] = next + 1;
  next += pos(ndist);
  CSPLT_IDX[53] = next + 1;
  if (flashed_substream(st, strm_class, phase, free_water, chem_flag) != 0)
    next += flash_of(st, thermo, phase, free_water, chem_flag, chem_rec, strm_class, options,
                     volume_unit)
                .variables;
  const Stream feed{feed_counts, feed_lists, pos(nss), cm};
  const FeedIndex index(feed);
  const Specs sp{has_flow_spec, has_mass_frac, has_ss_spec, flow_basis, mass_frac, ss_spec, cm};
  const SpecVars sv = feed_counts && feed_lists ? spec_vars(st, index, sp) : SpecVars{};
  CSPLT_IDX[51] = next + 1;
  next += sv.flow;
  CSPLT_IDX[50] = next + 1;
  next += sv.mass;
  CSPLT_IDX[49] = next + 1;
  next += sv.ss;
  const int64_t s1 = 1;
  SARQ_CSPLTIDX2(s1, nss, strm_class, counts, lists, ncmax, options, volume_unit);
  count = next;
}

KESTHOST_C void SARQ_CSPLTIDX1(const int64_t& s, const int64_t& nss, const int64_t&,
                               const int64_t* counts, const int64_t* lists,
                               const int64_t& ncmax) {
  const Stream feed{counts, lists, pos(nss), pos(ncmax)};
  int64_t at = CSPLT_IDX[1];
  for (int64_t q = 1; q < s && q <= feed.nss; ++q)
    if (feed.n(q) > 0) at += 5 + feed.n(q);
  for (int w = 13; w <= 18; ++w) CSPLT_IDX[w] = at + (w - 13);
}

KESTHOST_C void SARQ_CSPLTIDX2(const int64_t& s, const int64_t& nss, const int64_t&,
                               const int64_t* counts, const int64_t* lists,
                               const int64_t& ncmax, const int64_t*,
                               const int64_t& volume_unit) {
  const Stream out{counts, lists, pos(nss), pos(ncmax)};
  const int64_t V = volume_unit > 0 ? 1 : 0;
  int64_t at = CSPLT_IDX[23];
  for (int64_t q = 1; q < s && q <= out.nss; ++q)
    if (out.n(q) > 0) at += 6 + V + out.n(q);
  CSPLT_IDX[39] = at;
  CSPLT_IDX[40] = at + V;
  for (int w = 41; w <= 46; ++w) CSPLT_IDX[w] = at + V + (w - 40);
}

// ---- evaluation ------------------------------------------------------------------

namespace {

using kesthost::EvalCall;

int64_t equations_of(const int64_t* options, const int64_t* thermo, const int64_t* phase,
                     const int64_t* free_water, const int64_t* chem_flag,
                     const int64_t* chem_rec, int64_t nout, int64_t nss, int64_t strm_class,
                     const int64_t* counts, const int64_t* lists, int64_t ncmax,
                     const int64_t* dist_type, const int64_t* ndist, const int64_t* hfs,
                     const int64_t* fb, const int64_t* hmf, const int64_t* mf,
                     const int64_t* hss, const int64_t* ss, int64_t volume_unit) {
  int64_t nvar = 0, neqn = 0, nnz = 0;
  SARQ_CSPLTNMZ(options, thermo, phase, free_water, chem_flag, chem_rec, nout, nss, strm_class,
                counts, lists, ncmax, dist_type, ndist, hfs, hmf, ss, volume_unit, nvar, neqn,
                nnz, fb, mf, hss);
  return neqn;
}

}  // namespace

KESTHOST_C void SARQ_CSPLTRES(
    const char* id, const double* values, double* residuals, const int64_t& nout,
    const int64_t& nss, const int64_t& strm_class, const int64_t* counts, const int64_t* lists,
    const int64_t* in_counts, const int64_t* in_lists, const int64_t& ncmax,
    const int64_t* dist_type, const int64_t* ndist, const int64_t* has_flow_spec,
    const int64_t* flow_basis, const int64_t* has_mass_frac, const int64_t* mass_frac,
    const int64_t* has_ss_spec, const int64_t* ss_spec, const int64_t* thermo,
    const int64_t* phase, const int64_t* free_water, const int64_t* chem_flag,
    const int64_t* chem_rec, const int64_t& thermo_check, const int64_t& extended,
    const int64_t* options, const int64_t& volume_unit, const double& mass_factor,
    const double& volume_factor, const double& energy_factor, int64_t* int_scratch, double* w1,
    double*, double*, double*, double*, double*, double*, double* w8, double* real_scratch,
    const int64_t& mu1, const int64_t& mu2, int64_t& status, int64_t) {
  EvalCall c{"SARQ_CSPLTRES",
             {nout, nss, strm_class, ncmax, thermo_check, extended, volume_unit, mu1, mu2},
             {id, values, residuals, counts, lists, in_counts, in_lists, options, int_scratch,
              w1, w8, real_scratch},
             0,
             {mass_factor, volume_factor, energy_factor}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  const int64_t neqn = equations_of(options, thermo, phase, free_water, chem_flag, chem_rec,
                                    nout, nss, strm_class, counts, lists, ncmax, dist_type,
                                    ndist, has_flow_spec, flow_basis, has_mass_frac, mass_frac,
                                    has_ss_spec, ss_spec, volume_unit);
  for (int64_t i = 0; i < neqn; ++i) residuals[i] = 0.5 * static_cast<double>(i + 1);
  kesthost::eval::written(neqn);
}

KESTHOST_C void SARQ_CSPLTJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& zero_word, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t& nout, const int64_t& nss,
    const int64_t& strm_class, const int64_t* counts, const int64_t* lists, const int64_t*,
    const int64_t*, const int64_t& ncmax, const int64_t*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const int64_t& thermo_check, const int64_t& extended, const int64_t* options,
    const int64_t& volume_unit, const double&, const double&, const double&, int64_t*, double*,
    double*, double*, double*, double*, double*, double*, double*, double* real_scratch,
    const int64_t& chem_len, const int64_t& mu1, const int64_t& mu2, int64_t& status, int64_t) {
  EvalCall c{"SARQ_CSPLTJAC",
             {nvar, neqn, ngroups, zero_word, work_size, twenty, nout, nss, strm_class, ncmax,
              thermo_check, extended, volume_unit, chem_len, mu1, mu2},
             {id, values, residuals, jacobian, row_ptr, columns, groups, work, counts, lists,
              options, real_scratch}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // One value per non-zero the row pointers span (pointers from 1).
  const int64_t n = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  for (int64_t i = 0; i < n; ++i) jacobian[i] = 1.0 + 0.25 * static_cast<double>(i);
  kesthost::eval::written(n);
}

KESTHOST_C void SARQ_CSPLTRPT(
    const char* id, const char* title, const int64_t& nout, const int64_t* counts,
    const int64_t* lists, const int64_t* dist_type, const int64_t* ndist, const int64_t& ncmax,
    const int64_t& maxout, char* text_area, const int64_t* phase, const int64_t* free_water,
    const double* values, const char* general_text, const char* thermo_text,
    const int64_t* options, const int64_t& mass_unit, const int64_t& volume_unit,
    const double& mass_factor, double* report_area, const int64_t& mu1,
    const int64_t& report_unit, int64_t& status, int64_t id_len, int64_t, int64_t, int64_t,
    int64_t) {
  EvalCall c{"SARQ_CSPLTRPT",
             {nout, ncmax, maxout, mass_unit, volume_unit, mu1, report_unit},
             {id, title, counts, lists, dist_type, ndist, text_area, phase, free_water, values,
              general_text, thermo_text, options, report_area},
             0,
             {mass_factor}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // A line per outlet: its component count and its number of split fractions.
  const std::string block = kest::text::str(id, id_len);
  for (int64_t k = 1; k <= nout; ++k) {
    char line[120];
    const int len = std::snprintf(line, sizeof line, " %s outlet %3lld components %4lld splits %4lld",
                                  block.c_str(), static_cast<long long>(k),
                                  static_cast<long long>(counts ? counts[2 * k] : 0),
                                  static_cast<long long>(ndist ? ndist[k - 1] : 0));
    SARQ_WRITELN(report_unit, line, len);
  }
  kesthost::eval::written(nout);
}

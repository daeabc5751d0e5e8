// The analyzer's structure services: its layout table and the re-pointing at
// one substream, the property positions, the sizing of the block and of its
// sub-model sections, and the appenders of the sections' non-zeroes.
//
// Section patterns (equations numbered from the caller's counter + 1, the
// section's variables from the position handed in, f the first fraction of
// the pass's composition and n the analysed stream's component count):
// - assay: cut-point equation k touches cut-point variable k and f .. f+n-1;
//   the volatility equation the volatility, its temperature and f .. f+n-1;
// - Reid vapour pressure: equation i touches section variable i, the first
//   also f .. f+n-1;
// - flash point: equation i touches section variable i + 1, the first also
//   the parameter (the section's first variable) and f .. f+n-1.
#include <algorithm>

#include "analyzer_layout.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "layout_internal.h"

extern "C" {
// Exported element table, indexed 1 .. 130 by element. Entry 0 is cleared with the rest and never
// set.
KESTHOST_API int64_t ANLZR_IDX[131] = {};
}

namespace kesthost::analyzer {
// Declares the sizing that analyzer_sizing.cpp defines, so SARQ_ANLZRNMZ can call it.
Counts size(const Input& in, const int64_t* sum_ptr, const int64_t* ratio_ptr,
            const int64_t* ratio_comps);
}

namespace {

namespace an = kesthost::analyzer;
using kesthost::detail::positive;

// Added to the non-zero count of every sizing (tests of a sizing that is off).
int64_t g_nz_offset = 0;

// The per-substream elements of the last layout, for SARQ_ANLZRIDX1.
std::vector<std::array<int64_t, 131>>& saved_substreams() {
  // Created on first use and never deleted, so the vector stays reachable during program exit.
  static auto* s = new std::vector<std::array<int64_t, 131>>;
  return *s;
}

// Overwrites only the per-substream elements of ANLZR_IDX. Index 0 of the saved list is never
// read, and any s outside 1 .. size - 1 zeroes those elements.
void point_at(int64_t s) {
  const auto& subs = saved_substreams();
  const bool known = s >= 1 && s < static_cast<int64_t>(subs.size());
  for (int el : an::kPerSubstream)
    ANLZR_IDX[el] = known ? subs[static_cast<size_t>(s)][static_cast<size_t>(el)] : 0;
}

// Records the non-zeroes of one section equation.
struct Section {
  // The routine name handed to record_nonzero with each entry.
  const char* origin;
  // The caller's equation counter, bound by reference and advanced only when the Section is
  // destroyed.
  int64_t& neqn;
  // The caller's running non-zero count, passed through to record_nonzero.
  int64_t& nnz;
  int64_t* nz_eqns;
  int64_t* nz_vars;
  // Equations opened so far in this section. The current equation is neqn + e.
  int64_t e = 0;

  void equation() { ++e; }
  // A term is recorded against equation neqn + e, so equation() must come before the terms of that
  // equation; the first equation is neqn + 1. Variables at 0 or below are skipped.
  void term(int64_t var) {
    if (var > 0)
      kesthost::detail::record_nonzero(origin, -1, -1, 1, 0, neqn + e, nnz, nz_eqns, nz_vars, var);
  }
  // A run whose first variable is 0 or below is skipped as a whole.
  void run(int64_t first, int64_t n) {
    if (first > 0)
      for (int64_t i = 0; i < n; ++i) term(first + i);
  }
  // Advancing neqn here, and not per equation, keeps neqn at the caller's base while terms are
  // recorded.
  ~Section() { neqn += e; }
};

}  // namespace

// Lays the block from position before, publishes every element in ANLZR_IDX and keeps the
// per-substream tables for SARQ_ANLZRIDX1.
KESTHOST_C void SARQ_ANLZRIDX(
    const int64_t& before, const int64_t& nsubs, const int64_t& stream_class,
    const int64_t* sub_ncomp, const int64_t* comp_idx, const int64_t& nmax, const int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t* options, const int64_t& water_idx,
    const int64_t& comp_units, const int64_t* spgr_sw, const int64_t* api_sw,
    const int64_t* density_sw, const int64_t* hhv_sw, const int64_t* lhv_sw,
    const int64_t* volat_sw, const int64_t* rvp_sw, const int64_t& rvp_ncomp,
    const int64_t* rvp_list_b, const int64_t& nair, const int64_t* flashpt_sw,
    const int64_t* flashpt_class, const int64_t& nsum, const int64_t& nratio,
    const int64_t* tbp_sw, const int64_t* d2887_sw, const int64_t* d86_sw,
    const int64_t* d1160_sw, const int64_t& tbp_ncut, const int64_t& d2887_ncut,
    const int64_t& d86_ncut, const int64_t& d1160_ncut, const int64_t* visc_sw,
    const int64_t* surf_sw, const int64_t* tcond_sw, const int64_t& nupp,
    const int64_t* upp_ids) {
  an::Input in;
  in.nsubs = nsubs, in.stream_class = stream_class, in.sub_ncomp = sub_ncomp;
  in.comp_idx = comp_idx, in.nmax = nmax, in.thermo = thermo, in.phase = phase;
  in.free_water = free_water, in.chem_flag = chem_flag, in.chem_rec = chem_rec;
  in.options = options, in.water_idx = water_idx, in.comp_units = comp_units;
  in.spgr = spgr_sw, in.api = api_sw, in.density = density_sw, in.hhv = hhv_sw;
  in.lhv = lhv_sw, in.volat = volat_sw, in.rvp = rvp_sw, in.rvp_ncomp = rvp_ncomp;
  in.rvp_list_b = rvp_list_b, in.nair = nair, in.flashpt = flashpt_sw;
  in.flashpt_class = flashpt_class, in.nsum = nsum, in.nratio = nratio;
  in.tbp = tbp_sw, in.d2887 = d2887_sw, in.d86 = d86_sw, in.d1160 = d1160_sw;
  in.tbp_ncut = tbp_ncut, in.d2887_ncut = d2887_ncut, in.d86_ncut = d86_ncut;
  in.d1160_ncut = d1160_ncut, in.visc = visc_sw, in.surf = surf_sw, in.tcond = tcond_sw;
  in.nupp = nupp, in.upp_ids = upp_ids;
  // Laid from before, so these positions are absolute, unlike the relative layout used for sizing.
  const an::Layout l = an::lay(in, before);
  // Clears all 131 entries first, so no element keeps a value from an earlier layout.
  std::fill(std::begin(ANLZR_IDX), std::end(ANLZR_IDX), 0);
  for (int el = 1; el <= 130; ++el) ANLZR_IDX[el] = l.idx[static_cast<size_t>(el)];
  // Kept so that later calls to point_at can re-point without laying the block again.
  saved_substreams() = l.sub;
  // The first substream with components answers until the builder re-points.
  for (int64_t s = 1; s < static_cast<int64_t>(l.sub.size()); ++s)
    if (l.ordinal[static_cast<size_t>(s)] == 1) point_at(s);
}

// Only the substream number is used; every other argument is ignored.
KESTHOST_C void SARQ_ANLZRIDX1(const int64_t& substream, const int64_t*, const int64_t&,
                               const int64_t&, const int64_t&, const int64_t*, const int64_t*,
                               const int64_t&) {
  point_at(substream);
}

// Elements 32 .. 63 form eight groups of four, in the order density, LHV, HHV, spgr, API,
// viscosity, surface tension and thermal conductivity. Each switched-on entry takes the next
// position from next, and off entries stay 0.
KESTHOST_C void SARQ_PROPIDX(const int64_t* spgr_sw, const int64_t* api_sw,
                             const int64_t* density_sw, const int64_t* hhv_sw,
                             const int64_t* lhv_sw, const int64_t* visc_sw,
                             const int64_t* surf_sw, const int64_t* tcond_sw, int64_t& next,
                             int64_t* out) {
  // Laid in the layout's order, handed back in the order of the switches.
  const int64_t* by_element[8] = {density_sw, lhv_sw, hhv_sw, spgr_sw,
                                  api_sw,     visc_sw, surf_sw, tcond_sw};
  // Indexed by element, so only entries 32 .. 63 are ever set.
  int64_t at[64] = {};
  for (int el = 32; el <= 63; ++el) {
    const int64_t* sw = by_element[(el - 32) / 4];
    if (sw && sw[(el - 32) % 4] > 0) at[el] = next++;
  }
  // out holds 32 entries, grouped as spgr, API, density, HHV, LHV, viscosity, surface tension and
  // conductivity. For example, with only density entry 1 and spgr entry 2 on and next = 10, at[32]
  // = 10 and at[45] = 11, so out[1] = 11, out[8] = 10 and next ends at 12.
  const int order[8] = {44, 48, 32, 40, 36, 52, 56, 60};
  for (int g = 0; g < 8; ++g)
    for (int k = 0; k < 4; ++k) out[g * 4 + k] = at[order[g] + k];
}

// Returns the assay section's sizes for one pass, straight from assay_counts.
KESTHOST_C void SARQ_ASSAYNMZ(const int64_t& ncomp, const int64_t&, const int64_t& tbp_sw,
                              const int64_t& tbp_ncut, const int64_t& d2887_sw,
                              const int64_t& d2887_ncut, const int64_t& d86_sw,
                              const int64_t& d86_ncut, const int64_t& d1160_sw,
                              const int64_t& d1160_ncut, const int64_t& volat_sw, int64_t& nvar,
                              int64_t& neqn, int64_t& nnz) {
  const kesthost::Counts c = an::assay_counts(ncomp, tbp_sw, tbp_ncut, d2887_sw, d2887_ncut,
                                              d86_sw, d86_ncut, d1160_sw, d1160_ncut, volat_sw);
  nvar = c.variables, neqn = c.equations, nnz = c.nonzeros;
}

// Returns the Reid vapour pressure section's sizes. Only the free-water flag and the two component
// counts are used.
KESTHOST_C void SARQ_RVPNMZ(const int64_t*, const int64_t*, const int64_t& free_water,
                            const int64_t& ncomp, const int64_t*, const int64_t& rvp_ncomp,
                            const int64_t*, const int64_t&, int64_t& nvar, int64_t& neqn,
                            int64_t& nnz) {
  const kesthost::Counts c = an::rvp_counts(ncomp, rvp_ncomp, free_water);
  nvar = c.variables, neqn = c.equations, nnz = c.nonzeros;
}

// Returns the flash-point section's sizes, which depend only on the component count.
KESTHOST_C void SARQ_FLSHPTNMZ(const int64_t*, const int64_t*, const int64_t& ncomp,
                               const int64_t*, const int64_t&, const int64_t*, int64_t& nvar,
                               int64_t& neqn, int64_t& nnz) {
  const kesthost::Counts c = an::flashpt_counts(ncomp);
  nvar = c.variables, neqn = c.equations, nnz = c.nonzeros;
}

// Fills the upp work arrays before sizing, since the sizing reads from the Input they were stored
// in. errors is never changed.
KESTHOST_C void SARQ_ANLZRNMZ(
    const int64_t& nsubs, const int64_t& stream_class, const int64_t* sub_ncomp,
    const int64_t* comp_idx, const int64_t& nmax, const int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t& chem_rec,
    const int64_t* options, const int64_t& water_idx, const int64_t& comp_units,
    const int64_t* spgr_sw, const int64_t* api_sw, const int64_t* density_sw,
    const int64_t* hhv_sw, const int64_t* lhv_sw, const int64_t* volat_sw, const int64_t& nsum,
    const int64_t* sum_ptr, const int64_t& nratio, const int64_t* ratio_ptr,
    const int64_t* ratio_comps, const int64_t* rvp_sw, const int64_t& rvp_ncomp,
    const int64_t* rvp_list_b, const int64_t& nair, const int64_t* flashpt_sw,
    const int64_t* flashpt_class, const int64_t* tbp_sw, const int64_t* d86_sw,
    const int64_t* d1160_sw, const int64_t* d2887_sw, const int64_t& tbp_ncut,
    const int64_t& d86_ncut, const int64_t& d1160_ncut, const int64_t& d2887_ncut,
    const int64_t* visc_sw, const int64_t* surf_sw, const int64_t* tcond_sw,
    const int64_t& nupp, const int64_t* upp_ids, const int64_t* upp_pairs_a,
    const int64_t* upp_list_d, int64_t* upp_work_a, int64_t* upp_work_b, int64_t& nvar,
    int64_t& neqn, int64_t& nnz, int64_t& errors) {
  an::Input in;
  in.nsubs = nsubs, in.stream_class = stream_class, in.sub_ncomp = sub_ncomp;
  in.comp_idx = comp_idx, in.nmax = nmax, in.thermo = thermo, in.phase = phase;
  in.free_water = free_water, in.chem_flag = chem_flag, in.chem_rec = chem_rec;
  in.options = options, in.water_idx = water_idx, in.comp_units = comp_units;
  in.spgr = spgr_sw, in.api = api_sw, in.density = density_sw, in.hhv = hhv_sw;
  in.lhv = lhv_sw, in.volat = volat_sw, in.rvp = rvp_sw, in.rvp_ncomp = rvp_ncomp;
  in.rvp_list_b = rvp_list_b, in.nair = nair, in.flashpt = flashpt_sw;
  in.flashpt_class = flashpt_class, in.nsum = nsum, in.nratio = nratio;
  in.tbp = tbp_sw, in.d2887 = d2887_sw, in.d86 = d86_sw, in.d1160 = d1160_sw;
  in.tbp_ncut = tbp_ncut, in.d2887_ncut = d2887_ncut, in.d86_ncut = d86_ncut;
  in.d1160_ncut = d1160_ncut, in.visc = visc_sw, in.surf = surf_sw, in.tcond = tcond_sw;
  in.nupp = nupp, in.upp_ids = upp_ids, in.upp_pairs_a = upp_pairs_a;
  in.upp_list_d = upp_list_d;
  in.upp_work_a = upp_work_a;
  kesthost::analyzer::fill_upp_work(in, upp_work_a, upp_work_b);
  const kesthost::Counts c = an::size(in, sum_ptr, ratio_ptr, ratio_comps);
  // The non-zero count includes the offset set by anlzr_nmz_offset.
  nvar = c.variables, neqn = c.equations, nnz = c.nonzeros + g_nz_offset;
  (void)errors;
}

namespace kesthost {
// The offset persists across calls until it is set again.
KESTHOST_API void anlzr_nmz_offset(int64_t delta) { g_nz_offset = delta; }
}  // namespace kesthost

// Only the first substream's component count is read. For example, TBP with 5 cuts and D86 with 3
// cuts gives 8 cut equations on first .. first + 7, and the volatility equation then touches first
// + 8 and first + 9.
KESTHOST_C void SARQ_ASSAYAS(const char*, const int64_t* sub_ncomp, const int64_t&,
                             const int64_t& tbp_sw, const int64_t& tbp_ncut,
                             const int64_t& d2887_sw, const int64_t& d2887_ncut,
                             const int64_t& d86_sw, const int64_t& d86_ncut,
                             const int64_t& d1160_sw, const int64_t& d1160_ncut,
                             const int64_t& volat_sw, const int64_t& first, const int64_t& feed,
                             int64_t& neqn, int64_t& nnz, int64_t* nz_vars, int64_t* nz_eqns,
                             const int64_t&, const int64_t&, int64_t&, int64_t) {
  const int64_t n = sub_ncomp ? positive(sub_ncomp[0]) : 0;
  const int64_t cuts = (tbp_sw > 0 ? positive(tbp_ncut) : 0) +
                       (d2887_sw > 0 ? positive(d2887_ncut) : 0) +
                       (d86_sw > 0 ? positive(d86_ncut) : 0) +
                       (d1160_sw > 0 ? positive(d1160_ncut) : 0);
  // Destroyed on return, which is when neqn advances by the equations recorded.
  Section s{"SARQ_ASSAYAS", neqn, nnz, nz_eqns, nz_vars};
  for (int64_t k = 0; k < cuts; ++k) s.equation(), s.term(first + k), s.run(feed, n);
  if (volat_sw > 0) s.equation(), s.term(first + cuts), s.term(first + cuts + 1), s.run(feed, n);
}

// The equation count is taken from rvp_counts, so this pattern matches SARQ_RVPNMZ's sizing for
// the same arguments.
KESTHOST_C void SARQ_RVPAS(const char*, const int64_t* sub_ncomp, const int64_t*,
                           const int64_t*, const int64_t& free_water, const int64_t& feed,
                           const int64_t& rvp_ncomp, const int64_t*, const int64_t&,
                           const int64_t& first, const int64_t*, int64_t& neqn, int64_t& nnz,
                           int64_t* nz_vars, int64_t* nz_eqns, const int64_t&, const int64_t&,
                           int64_t&, int64_t) {
  const int64_t n = sub_ncomp ? positive(sub_ncomp[0]) : 0;
  const int64_t size = an::rvp_counts(n, rvp_ncomp, free_water).equations;
  Section s{"SARQ_RVPAS", neqn, nnz, nz_eqns, nz_vars};
  for (int64_t i = 0; i < size; ++i) {
    s.equation(), s.term(first + i);
    // Only the first equation touches the feed's fractions.
    if (i == 0) s.run(feed, n);
  }
}

// Equation i touches first + i, and the first equation also touches first itself and the feed
// fractions. For example, with first = 20 and 3 equations, the terms are 21, 20 and the feed; then
// 22; then 23.
KESTHOST_C void SARQ_FLSHPTAS(const char*, const int64_t* sub_ncomp, const int64_t*,
                              const int64_t*, const int64_t& feed, const int64_t*,
                              const int64_t& first, const int64_t*, int64_t& neqn, int64_t& nnz,
                              int64_t* nz_vars, int64_t* nz_eqns, const int64_t&, const int64_t&,
                              int64_t&, int64_t) {
  const int64_t n = sub_ncomp ? positive(sub_ncomp[0]) : 0;
  const int64_t size = an::flashpt_counts(n).equations;
  Section s{"SARQ_FLSHPTAS", neqn, nnz, nz_eqns, nz_vars};
  for (int64_t i = 1; i <= size; ++i) {
    s.equation(), s.term(first + i);
    if (i == 1) s.term(first), s.run(feed, n);
  }
}

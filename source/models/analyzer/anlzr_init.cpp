// The analyzer's starting values: the stream's molecular weight, the
// analyzer's temperature and pressure, heating values, gravities, a flash
// of the stream or its single-phase properties, flows, transport
// properties, densities, compositions, SUM and RATIO values, then the assay,
// Reid vapour pressure and flash-point sections through their own
// initialisers.
//
// Positions follow the builder's layout for one substream: the stream
// (moles, temperature, pressure, enthalpy, molar volume, the n fractions,
// [SUM]), DELTA_TEMP, DELTA_PRES, DUTY, MASS, VOLUME, [STDVOL], the
// analyzer's temperature, pressure, enthalpy and molar volume, the property
// variables, the compositions, SUM and RATIO variables, the assay sections,
// MOLE_WT and Z, [the flash section with the phases' MOLE_WT and Z], the Reid
// vapour pressure and flash-point sections. No position outside 1..nvar is
// read or written.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/analyzer/anlzr.h"
#include "models/analyzer/anlzr_build.h"
#include "models/common/common.h"
#include "models/common/flash_places.h"
#include "models/common/output.h"

namespace kest::anlzr {
namespace {

using init::Values;
using rec::word;

// Entries of the property blocks SARQ_THERMO fills.
constexpr int kZ = 0, kMvol = 1, kEnth = 2, kVisc = 9, kTcond = 10, kSurf = 11;
// The property kinds in SARQ_PROPIDX's order.
enum Prop : int { kSpgr, kApi, kDensity, kHhv, kLhv, kVisc_, kSurf_, kTcond_ };

// Entries are 1-based: 1 is the whole stream, 2 the vapour, 3 the liquid and 4 the free water, as
// the calls below use them. A null switch array counts as off, and so does any value below 1.
bool on(const int64_t* sw, int entry) { return sw != nullptr && sw[entry - 1] >= 1; }

// The host's status is dropped, so the code stays 0 unless SARQ_EUCDEF writes one. The name's own
// length is passed because the host takes explicit text lengths.
int64_t unit_code(const char* name) {
  char work[16];
  int64_t code = 0, status = 0;
  SARQ_EUCDEF(name, work, code, status, static_cast<int64_t>(std::strlen(name)), 16);
  return code;
}

// A value from the library's default unit into the statement's unit (0: the
// default itself).
double converted(int64_t from, int64_t to, double v) {
  // The value comes back unchanged in three cases: no target unit, a target equal to the source,
  // or a failed conversion (nonzero status). A bad unit therefore leaves the default-unit value
  // rather than garbage.
  if (to == 0 || from == to) return v;
  double r = v;
  int64_t status = 0;
  SARQ_EUCX(from, to, v, r, status);
  return status == 0 ? r : v;
}

// Gives 0 for an empty composition without calling the host. Callers that divide by the result
// must guard against that.
double mixture_mw(int64_t n, const int64_t* ids, const double* x) {
  double mw = 0.0;
  if (n > 0) SARQ_STREAMMW(n, ids, x, mw);
  return mw;
}

// Specific gravity of a composition of molecular weight mw: the components
// with a positive gravity only; 0 when none is left.
double gravity(int64_t n, const double* x, const double* comp_mw, const double* comp_sg,
               double mw) {
  // The gravity is mw divided by the sum of x_j·mw_j/sg_j. One component with x=1, mw 100 and sg
  // 0.8 gives v=125 and 100/125 = 0.8. Components with sg ≤ 0 are skipped entirely, which lowers v
  // and raises the result.
  double v = 0.0;
  for (int64_t j = 0; j < n; ++j)
    if (comp_sg[j] > 0.0) v += x[j] * comp_mw[j] / comp_sg[j];
  return v > 0.0 ? mw / v : 0.0;
}

// The volatility basis of the block being initialised: the work routine's
// argument list has no place for it, so the init entry sets it for the one
// call it makes (1, volume basis, for a direct caller of the work routine).
int64_t g_volat_type = 1;

// Sets the global for the guard's lifetime and puts back 1, not the earlier value, on every exit.
// Nested guards would therefore reset it too early.
struct VolatType {
  explicit VolatType(int64_t t) { g_volat_type = t; }
  ~VolatType() { g_volat_type = 1; }
  VolatType(const VolatType&) = delete;
  VolatType& operator=(const VolatType&) = delete;
};

// The trailing 4 and 3 are the lengths of "SPGR" and "API". The two unit codes the host returns
// are discarded. A failure shows only through the caller's status.
double api_of(double sg, int64_t& status) {
  int64_t a = 0, b = 0;
  double api = 0.0;
  SARQ_EUC("SPGR", "API", a, b, sg, api, status, 4, 3);
  return api;
}

}  // namespace
}  // namespace kest::anlzr

using namespace kest;
using namespace kest::anlzr;

// Works on one substream's value vector in place. It places every section's position first, then
// fills values in layout order. It stops early, leaving later sections untouched, when the stream
// does not fit, the work store fails, or a thermodynamic call reports a nonzero status. The
// unnamed int64_t and double arguments are never read.
extern "C" void nuv_anlzr_init_work(
    const int64_t& nvar, double* xv, const int64_t* sub_ncomp, int64_t* thermo_opts,
    const int64_t& phase, const int64_t& free_water, const int64_t* comp_idx,
    const int64_t* comp_order, const int64_t& comp_units, const double& mass_flow_factor,
    const double& vol_flow_factor, const double& density_factor, const double& hv_factor,
    const double& comp_units_factor, const int64_t&, const double* comp_mw,
    const double* comp_sg, const double* comp_lmv, const double* comp_nbp,
    const int64_t* spgr_sw, const int64_t* api_sw, const int64_t* density_sw,
    const int64_t* hhv_sw, const int64_t* lhv_sw, const int64_t* volat_sw,
    const int64_t* rvp_sw, const int64_t& rvp_ncomp, const int64_t* rvp_list_a,
    const int64_t* rvp_list_b, const int64_t& nair, const double* air_frac,
    const int64_t* flashpt_sw, const int64_t* flashpt_class, const int64_t& nsum,
    const int64_t* sum_ptr, const int64_t* sum_comps, const int64_t& nratio,
    const int64_t* ratio_ptr, const int64_t* ratio_split, const int64_t* ratio_comps,
    const int64_t* tbp_sw, const int64_t* d2887_sw, const int64_t* d86_sw,
    const int64_t* d1160_sw, const int64_t& d86_cracking, const int64_t& tbp_unit,
    const int64_t& d2887_unit, const int64_t& d86_unit, const int64_t& d1160_unit,
    const int64_t& rvp_unit, const int64_t& water_idx, double* cut_work, const double* tbp_cuts,
    const int64_t& tbp_ncut, const double* d2887_cuts, const int64_t& d2887_ncut,
    const double* d86_cuts, const int64_t& d86_ncut, const int64_t& d86_method,
    const double* d1160_cuts, const int64_t& d1160_ncut, const int64_t& assay_opt,
    const double* end_points, const double& bp_tol, const int64_t& assay_method,
    const double& interp_window, double* assay_scratch, const int64_t& interp_order,
    int64_t* work1, double* wa, double* wb, double* wc, double* wd, double* we, double* wf,
    double* wg, const int64_t& nmax, const int64_t& mdl_dim, const int64_t* visc_sw,
    const int64_t* visc_units, const int64_t* surf_sw, const int64_t* surf_units,
    const int64_t* tcond_sw, const int64_t* tcond_units, const double&,
    const int64_t* options, const int64_t& std_unit, const int64_t& err_unit, int64_t& status) {
  // A negative component count is treated as zero components.
  const int64_t n = std::max<int64_t>(sub_ncomp[0], 0);
  const bool flashed = phase == 0 || phase == -2;
  // The layout below holds for a stream flashed with phase code 0 or -2 or
  // not flashed at all; for any other flash (free water on a single phase,
  // phase code 3) it would place values on the wrong variables.
  const int64_t no_chemistry = 0;
  // Any flash other than phase code 0 or -2 leaves the block without writing anything.
  if (!flashed && SARQ_ISFLASH(phase, free_water, no_chemistry) != 0) return;
  // x(i) and x.set(i, …) use 1-based positions, so x(6 + j) with j = 0 is the first mole fraction.
  Values x(xv, nvar);
  // These are the source units for the library's viscosity, surface-tension and
  // thermal-conductivity values; converted() maps them to each statement's unit.
  const int64_t cp = unit_code("CP"), dyncm = unit_code("DYN/CM"),
                btu = unit_code("Btu/h ft R ");
  // The options words are read at 0-based indices 6 (Murphree), 28 (ratio) and 9 (standard
  // volume).
  const int64_t murphree_opt = options[6], ratio_opt = options[28], stdvol = options[9];
  const bool with_water = free_water >= 1;

  // Positions.
  const int64_t p0 = n + 5 + (comp_units >= 1 ? 1 : 0);
  const int64_t delta_t = p0 + 1, delta_p = p0 + 2, duty = p0 + 3, mass = p0 + 4,
                volume = p0 + 5, std_volume = stdvol == 1 ? p0 + 6 : 0;
  // q moves the analyzer's own variables one place on when STDVOL sits at p0+6. With n=3, temp is
  // 14 without STDVOL and 15 with it.
  const int64_t q = p0 + (stdvol == 1 ? 1 : 0);
  const int64_t temp = q + 6, pres = q + 7, enth = q + 8, mvol = q + 9;
  // next walks forward through the layout. Every section below must be placed in the builder's
  // order, or all later positions shift.
  int64_t next = q + 10;
  std::array<int64_t, 32> prop{};
  // prop receives four positions per property kind (whole, vapour, liquid, water), in the Prop
  // order.
  SARQ_PROPIDX(spgr_sw, api_sw, density_sw, hhv_sw, lhv_sw, visc_sw, surf_sw, tcond_sw, next,
               prop.data());
  // For example, kHhv=3 with entry 2 reads prop[13]. A stored 0 marks a property with no variable,
  // which the mixture check below relies on.
  const auto at = [&](Prop k, int entry) { return prop[static_cast<std::size_t>(4 * k + entry - 1)]; };
  int64_t comp_block[3] = {0, 0, 0};
  int64_t sum_first = 0, ratio_first = 0;
  if (comp_units >= 1) {
    // Unit code 14 has three composition blocks, codes 11–13 have two, and all others one. Each
    // block holds n values and its total (n+1).
    const int blocks = comp_units == 14 ? 3 : (comp_units >= 11 && comp_units <= 13 ? 2 : 1);
    for (int k = 0; k < blocks; ++k) {
      comp_block[k] = next;
      next += n + 1;
    }
    // SUM variables follow the composition blocks, and RATIO variables follow them. Neither exists
    // when compositions are off.
    sum_first = next;
    ratio_first = next + std::max<int64_t>(nsum, 0);
    next = ratio_first + std::max<int64_t>(nratio, 0);
  }
  // Three assay sections, for the whole stream, the vapour and the liquid. A zero length from
  // SARQ_ASSAYNMZ means the section is absent and is skipped later.
  int64_t assay_at[3] = {}, assay_len[3] = {};
  for (int i = 0; i < 3; ++i) {
    int64_t nv = 0, ne = 0, nz = 0;
    SARQ_ASSAYNMZ(n, water_idx, tbp_sw[i], tbp_ncut, d2887_sw[i], d2887_ncut, d86_sw[i], d86_ncut,
                  d1160_sw[i], d1160_ncut, volat_sw[i], nv, ne, nz);
    assay_at[i] = next;
    assay_len[i] = nv;
    next += nv;
  }
  // MOLE_WT and Z sit directly after the assay sections.
  const int64_t mole_wt = next, z_pos = next + 1;
  next += 2;
  init::FlashPlaces fp;
  int64_t phase_mw[3] = {}, phase_z[3] = {};  // vapour, liquid, water
  // Each section reads its composition from feed[i]. The stream fractions at 6 serve all three
  // unless the stream is flashed, when the vapour and liquid sections read the phase compositions
  // instead.
  int64_t feed[3] = {6, 6, 6};
  if (flashed) {
    fp = init::flash_places_at(next, n, 0, 0, murphree_opt == 1, with_water);
    const int64_t w1 = fp.b.base + 2 * n + 7;  // the first after both phases
    // With free water, the phases' MOLE_WT and Z come after the hydrocarbon fraction; without it,
    // they come after both phases.
    const int64_t after = with_water ? fp.hc_fraction + 1 : w1;
    phase_mw[0] = after, phase_z[0] = after + 1;
    phase_mw[1] = after + 2, phase_z[1] = after + 3;
    if (with_water) phase_mw[2] = after + 4, phase_z[2] = after + 5;
    next = after + (with_water ? 6 : 4);
    feed[1] = fp.a.comp();
    feed[2] = fp.b.comp();
  }
  int64_t rvp_at[3] = {}, rvp_len[3] = {}, flashpt_at[3] = {}, flashpt_len[3] = {};
  // Each enabled RVP section is sized by the same call with the same arguments, so all of them
  // have equal length.
  for (int i = 0; i < 3; ++i) {
    if (rvp_sw[i] < 1) continue;
    int64_t nv = 0, ne = 0, nz = 0;
    SARQ_RVPNMZ(options, thermo_opts, free_water, n, comp_idx, rvp_ncomp, rvp_list_b, nair, nv,
                ne, nz);
    rvp_at[i] = next, rvp_len[i] = nv;
    next += nv;
  }
  for (int i = 0; i < 3; ++i) {
    if (flashpt_sw[i] <= 0) continue;
    int64_t nv = 0, ne = 0, nz = 0;
    SARQ_FLSHPTNMZ(options, thermo_opts, n, comp_idx, flashpt_sw[i], flashpt_class, nv, ne, nz);
    flashpt_at[i] = next, flashpt_len[i] = nv;
    next += nv;
  }
  // A section is handed on only when it lies wholly within the block.
  const auto fits = [&](int64_t first, int64_t count) {
    // A count of zero or less is checked as one position. For example, first=6, count=3, nvar=20
    // checks 6..8.
    return first >= 1 && first + std::max<int64_t>(count, 1) - 1 <= nvar;
  };
  // Without room for the stream's fractions, nothing is written at all.
  if (!fits(6, n)) return;

  // A failed work allocation adds one to the status and writes nothing.
  init::Work work(nvar, n);
  if (!work.ok()) {
    status += 1;
    return;
  }
  // The vector always has at least one element, so z.data() is usable even when n is 0.
  std::vector<double> z(static_cast<std::size_t>(std::max<int64_t>(n, 1)), 0.0);
  for (int64_t j = 0; j < n; ++j) z[static_cast<std::size_t>(j)] = x(6 + j);

  double mw = mixture_mw(n, comp_idx, z.data());
  // An empty composition gets a molecular weight of 1 rather than 0, so MOLE_WT, MASS and
  // densities derived from it are never 0.
  if (mw == 0.0) mw = 1.0;
  x.set(mole_wt, mw);
  // The analyzer's temperature and pressure start from the stream's, at positions 2 and 3.
  x.set(temp, x(2));
  x.set(pres, x(3));
  x.set(delta_t, 0.0);
  x.set(delta_p, 0.0);
  x.set(duty, 0.0);
  // Heating values are computed only when one of them is wanted, then scaled by hv_factor into the
  // statement's unit.
  if (on(hhv_sw, 1) || on(lhv_sw, 1)) {
    double lhv = 0.0, hhv = 0.0;
    SARQ_STRMHV(n, comp_idx, z.data(), lhv, hhv);
    if (on(hhv_sw, 1)) x.set(at(kHhv, 1), hhv * hv_factor);
    if (on(lhv_sw, 1)) x.set(at(kLhv, 1), lhv * hv_factor);
  }
  if (on(spgr_sw, 1) || on(api_sw, 1)) {
    const double sg = gravity(n, z.data(), comp_mw, comp_sg, mw);
    if (on(spgr_sw, 1)) x.set(at(kSpgr, 1), sg);
    if (on(api_sw, 1)) x.set(at(kApi, 1), api_of(sg, status));
  }
  // The assay passes run before the flash: the vapour and liquid passes read
  // the phase compositions the values hold now. The record's boiling points
  // are in R, as the host gives them and as the distillation curves take them.
  for (int i = 0; i < 3; ++i) {
    // A section is skipped when it is absent, does not fit, or its composition does not fit.
    if (assay_len[i] < 1 || !fits(assay_at[i], assay_len[i]) || !fits(feed[i], n)) continue;
    NUV_ASSAYINI(nvar, xv, assay_at[i], feed[i], n, comp_idx, comp_order, comp_mw, comp_sg,
                 comp_nbp, water_idx, tbp_sw[i], tbp_unit, tbp_cuts, tbp_ncut, d2887_sw[i],
                 d2887_unit, d2887_cuts, d2887_ncut, d86_sw[i], d86_unit, d86_cuts, d86_ncut,
                 d86_method, d86_cracking, d1160_sw[i], d1160_unit, d1160_cuts, d1160_ncut,
                 assay_opt, volat_sw[i], g_volat_type, cut_work, end_points, &bp_tol, &assay_method,
                 &interp_window, assay_scratch, &interp_order, work1, wa, wb, wc, wd, we, wf, wg,
                 &nmax, &mdl_dim, std_unit, err_unit, status);
  }

  double* liquid = work.liquid();
  double* vapour = work.vapour();
  // Entries the host leaves alone read 0, not what the store held before.
  const auto clear_blocks = [&] {
    // Each block holds 20 entries; kZ, kMvol, kEnth, kVisc, kSurf and kTcond index into them.
    std::fill_n(liquid, 20, 0.0);
    std::fill_n(vapour, 20, 0.0);
  };
  std::array<double, 20> liq{}, vap{}, wat{};
  double v = 0.0, wfrac = 0.0;
  // An unflashed stream gets one property call with z as both phase compositions. Z, molar volume
  // and enthalpy are then taken from the liquid block for phase codes below 1 and from the vapour
  // block otherwise.
  if (!flashed) {
    clear_blocks();
    SARQ_THERMO(thermo_opts, phase, n, comp_idx, z.data(), z.data(), x(temp), x(pres), liquid,
                vapour, work.section(1), work.section(2), work.section(3), work.section(4),
                status);
    // Returning here leaves flows, transport properties, densities, compositions, RVP and
    // flash-point sections unset.
    if (status != 0) return;
    const double* props = phase < 1 ? liquid : vapour;
    x.set(z_pos, props[kZ]);
    x.set(mvol, props[kMvol]);
    x.set(enth, props[kEnth]);
    std::copy_n(liquid, 20, liq.begin());
    std::copy_n(vapour, 20, vap.begin());
  } else {
    if (!fits(fp.fraction, fp.last - fp.fraction + 1)) return;
    double scratch[10] = {};
    // Without free water, the water-phase outputs go to scratch slots, giving the flash routine
    // somewhere to write that is not a block variable.
    const auto W = [&](int64_t pos, int k) -> double& { return with_water ? x.at(pos) : scratch[k]; };
    // X is the phase fraction; without a Murphree variable it stands in for
    // that one too.
    double& murphree = fp.murphree != 0 ? x.at(fp.murphree) : x.at(fp.fraction);
    const int64_t yes = 1, no = 0, water_comp = with_water ? water_idx : 0;
    // t, p, m and h are passed by reference. They are copied back before the status test, so even
    // a failed flash leaves its temperature, pressure, molar volume and enthalpy.
    const double none = 0.0, flow = x(1);
    double t = x(temp), p = x(pres), m = x(mvol), h = x(enth);
    const init::PhaseStream &a = fp.a, &b = fp.b, &ws = fp.water;
    NUV_FLASHINI(thermo_opts, phase, n, comp_idx, water_comp, murphree_opt, ratio_opt, yes, no,
                 none, flow, t, p, m, h, z.data(), x.at(fp.fraction), murphree, x.at(a.moles()),
                 x.at(a.temp()), x.at(a.pres()), x.at(a.mvol()), x.at(a.enth()),
                 &x.at(a.comp()), x.at(fp.sum_a), &x.at(fp.fug_a), x.at(b.moles()),
                 x.at(b.temp()), x.at(b.pres()), x.at(b.mvol()), x.at(b.enth()),
                 &x.at(b.comp()), x.at(fp.sum_b), &x.at(fp.fug_b), W(ws.moles(), 0),
                 W(ws.temp(), 1), W(ws.pres(), 2), W(ws.mvol(), 3), W(ws.enth(), 4),
                 &W(ws.comp(), 5), W(fp.water_fraction, 6), W(fp.water_vp, 7),
                 W(fp.hc_fraction, 8), liquid, vapour, work.section(1), work.section(2),
                 *work.section(3), work.section(4), no, no, err_unit, status);
    x.set(temp, t);
    x.set(pres, p);
    x.set(mvol, m);
    x.set(enth, h);
    if (status != 0) return;
    const double pair[2] = {x(fp.fraction), with_water ? x(fp.water_fraction) : 0.0};
    // v is the vapour fraction and wfrac the water fraction, both derived from the flash section's
    // fraction variables.
    SARQ_FLASHAB1(phase, free_water, pair, v, wfrac);
    // Phase a holds the vapour composition (yv) and phase b the liquid (xl), matching the order
    // passed to SARQ_THERMO.
    const double* yv = &x.at(a.comp());
    const double* xl = &x.at(b.comp());
    // A second property call with the flashed compositions fills separate vapour and liquid
    // blocks. These supply the phases' Z, molar volumes and transport properties.
    clear_blocks();
    SARQ_THERMO(thermo_opts, phase, n, comp_idx, xl, yv, x(temp), x(pres), liquid, vapour,
                work.section(1), work.section(2), work.section(3), work.section(4), status);
    if (status != 0) return;
    std::copy_n(liquid, 20, liq.begin());
    std::copy_n(vapour, 20, vap.begin());
    x.set(phase_mw[0], mixture_mw(n, comp_idx, yv));
    x.set(phase_mw[1], mixture_mw(n, comp_idx, xl));
    x.set(phase_z[0], vap[kZ]);
    x.set(phase_z[1], liq[kZ]);
    x.set(a.mvol(), vap[kMvol]);
    x.set(b.mvol(), liq[kMvol]);
    const double* phase_x[2] = {yv, xl};
    // k=0 is the vapour (entry 2) and k=1 the liquid (entry 3), each with its own composition and
    // MOLE_WT.
    for (int k = 0; k < 2; ++k) {
      const int entry = k + 2;
      if (on(hhv_sw, entry) || on(lhv_sw, entry)) {
        double lhv = 0.0, hhv = 0.0;
        SARQ_STRMHV(n, comp_idx, phase_x[k], lhv, hhv);
        if (on(hhv_sw, entry)) x.set(at(kHhv, entry), hhv * hv_factor);
        if (on(lhv_sw, entry)) x.set(at(kLhv, entry), lhv * hv_factor);
      }
      if (on(spgr_sw, entry) || on(api_sw, entry)) {
        const double sg = gravity(n, phase_x[k], comp_mw, comp_sg, x(phase_mw[k]));
        if (on(spgr_sw, entry)) x.set(at(kSpgr, entry), sg);
        if (on(api_sw, entry)) x.set(at(kApi, entry), api_of(sg, status));
      }
    }
    double zw = 0.0, vw = 0.0;
    // Water properties are computed only when the water index names a component of this stream;
    // otherwise zw and vw stay 0.
    if (with_water && water_idx >= 1 && water_idx <= n) {
      const double one = 1.0;
      const int64_t single = 1;
      const int64_t* water_id = comp_idx + water_idx - 1;
      clear_blocks();
      SARQ_THERMO(thermo_opts, phase, single, water_id, &one, &one, x(temp), x(pres), liquid,
                  vapour, work.section(1), work.section(2), work.section(3), work.section(4),
                  status);
      if (status != 0) return;
      std::copy_n(liquid, 20, wat.begin());
      x.set(phase_mw[2], mixture_mw(1, water_id, &one));
      zw = wat[kZ], vw = wat[kMvol];
      x.set(phase_z[2], zw);
      x.set(ws.mvol(), vw);
      // Free water is given heating values of 0 and a gravity of 1 outright, without calculation.
      if (on(hhv_sw, 4)) x.set(at(kHhv, 4), 0.0);
      if (on(lhv_sw, 4)) x.set(at(kLhv, 4), 0.0);
      if (on(spgr_sw, 4)) x.set(at(kSpgr, 4), 1.0);
      if (on(api_sw, 4)) x.set(at(kApi, 4), api_of(1.0, status));
    }
    // l is the liquid fraction. With v=0.25 and wfrac=0.1, l=0.65, and Z = 0.65·Zl + 0.25·Zv +
    // 0.1·Zw.
    const double l = 1.0 - v - wfrac;
    x.set(z_pos, l * liq[kZ] + v * vap[kZ] + wfrac * zw);
    x.set(mvol, l * liq[kMvol] + v * vap[kMvol] + wfrac * vw);
  }
  // MASS is moles × mass_flow_factor × MOLE_WT, and VOLUME uses the analyzer's molar volume in the
  // same way.
  x.set(mass, x(1) * mass_flow_factor * x(mole_wt));
  x.set(volume, x(1) * vol_flow_factor * x(mvol));
  // The standard molar volume whenever a flow or a composition needs it.
  const bool needs_vs = stdvol == 1 || comp_units == 10 || (comp_units >= 12 && comp_units <= 14);
  double vs = 0.0;
  if (needs_vs && n > 0) SARQ_STDMVOL(n, comp_idx, z.data(), vs);
  if (std_volume != 0) x.set(std_volume, vs * x(1) * vol_flow_factor);

  // Transport properties.
  struct Transport {
    const int64_t* sw;
    const int64_t* units;
    Prop prop;
    int entry;   // of the property blocks
    int64_t from;
  };
  // Each row gives the block entry to read and the unit the library reports in.
  const Transport transport[] = {{visc_sw, visc_units, kVisc_, kVisc, cp},
                                 {surf_sw, surf_units, kSurf_, kSurf, dyncm},
                                 {tcond_sw, tcond_units, kTcond_, kTcond, btu}};
  for (const Transport& t : transport) {
    const auto put = [&](int e, double value) {
      if (on(t.sw, e)) x.set(at(t.prop, e), converted(t.from, t.units[e - 1], value));
    };
    // The vapour surface tension gets no value of its own.
    if (t.prop != kSurf_) put(2, vap[static_cast<std::size_t>(t.entry)]);
    put(3, liq[static_cast<std::size_t>(t.entry)]);
    if (flashed && with_water) put(4, wat[static_cast<std::size_t>(t.entry)]);
    // The whole-stream value is the fraction-weighted sum of the phase variables. It is written
    // only when every phase it needs has a variable.
    if (flashed && on(t.sw, 1)) {
      const int64_t pv = at(t.prop, 2), pl = at(t.prop, 3), pw = at(t.prop, 4);
      if (pv != 0 && pl != 0 && (!with_water || pw != 0))
        x.set(at(t.prop, 1), (1.0 - v - wfrac) * x(pl) + v * x(pv) + wfrac * x(pw));
    }
  }

  // Densities.
  const auto density = [&](int entry, int64_t mw_pos, int64_t mvol_pos) {
    if (!on(density_sw, entry)) return;
    const double vm = x(mvol_pos);
    x.set(at(kDensity, entry), vm > 0.0 ? x(mw_pos) / vm * density_factor : 0.0);
  };
  density(1, mole_wt, mvol);
  if (flashed) {
    density(2, phase_mw[0], fp.a.mvol());
    density(3, phase_mw[1], fp.b.mvol());
    if (with_water) density(4, phase_mw[2], fp.water.mvol());
  }

  // Compositions.
  if (comp_units >= 1) {
    // The stream's SUM variable, placed at p0 when compositions are on, starts at 1.
    x.set(p0, 1.0);
    const int64_t cu = comp_units;
    double total = 1.0;
    // Percent codes total 100. Codes 7, 8 and 9 total the molar, mass or volume flow times
    // comp_units_factor. All others total 1.
    if (cu == 2 || cu == 4 || cu == 6) total = 100.0;
    if (cu == 7) total = x(1) * comp_units_factor;
    if (cu == 8) total = x(mass) * comp_units_factor;
    if (cu == 9) total = x(volume) * comp_units_factor;
    const double mwt = x(mole_wt);
    double vol_sum = 0.0;
    for (int64_t j = 0; j < n; ++j)
      if (comp_sg[j] > 0.0) vol_sum += z[static_cast<std::size_t>(j)] * comp_mw[j] / comp_sg[j];
    // Weight fractions are z_j·mw_j/MOLE_WT. Volume fractions use mw_j/sg_j over its sum.
    // Standard-volume fractions use the component liquid molar volume over vs. Each gives 0 when
    // its denominator is not positive.
    const auto weight = [&](int64_t j) { return mwt != 0.0 ? z[j] * comp_mw[j] / mwt : 0.0; };
    const auto std_volume_frac = [&](int64_t j) { return vs > 0.0 ? z[j] * comp_lmv[j] / vs : 0.0; };
    const auto volume_frac = [&](int64_t j) {
      return vol_sum > 0.0 && comp_sg[j] > 0.0 ? z[j] * comp_mw[j] / comp_sg[j] / vol_sum : 0.0;
    };
    // Writes n scaled fractions, followed by their total at first+n.
    const auto fill = [&](int64_t first, double sum, auto fraction) {
      for (int64_t j = 0; j < n; ++j) x.set(first + j, sum * fraction(j));
      x.set(first + n, sum);
    };
    const auto mole = [&](int64_t j) { return z[static_cast<std::size_t>(j)]; };
    switch (cu) {
      // Codes outside 1–14 leave the first block unwritten.
      case 1: case 2: case 7: case 11: case 12: case 14: fill(comp_block[0], total, mole); break;
      case 3: case 4: case 8: case 13: fill(comp_block[0], total, weight); break;
      case 5: case 6: case 9: fill(comp_block[0], total, volume_frac); break;
      case 10: fill(comp_block[0], total, std_volume_frac); break;
      default: break;
    }
    // The second and third blocks always hold plain fractions summing to 1, whatever the first
    // block's total.
    if (cu == 11 || cu == 14) fill(comp_block[1], 1.0, weight);
    if (cu == 12 || cu == 13) fill(comp_block[1], 1.0, std_volume_frac);
    if (cu == 14) fill(comp_block[2], 1.0, std_volume_frac);

    // SUM and RATIO groups over the first composition block.
    const int64_t first = comp_block[0];
    // Adds the first block's values for the listed 1-based component indices starting at offset
    // from. Indices outside 1..n are ignored.
    const auto part = [&](const int64_t* comps, int64_t from, int64_t count) {
      double s = 0.0;
      for (int64_t m = 0; m < count; ++m) {
        const int64_t j = comps[from + m];
        if (j >= 1 && j <= n) s += x(first + j - 1);
      }
      return s;
    };
    int64_t run = 0;
    // sum_ptr gives each group's count. A negative count contributes nothing and does not advance
    // the running offset.
    for (int64_t k = 0; k < nsum; ++k) {
      x.set(sum_first + k, part(sum_comps, run, sum_ptr[k]));
      run += std::max<int64_t>(sum_ptr[k], 0);
    }
    run = 0;
    // The first split components form the numerator and the rest the denominator. With count 3 and
    // split 1, the ratio is comps[run] over comps[run+1]+comps[run+2]. A split of 0 makes the
    // numerator 1, and a zero denominator gives 0.
    for (int64_t k = 0; k < nratio; ++k) {
      const int64_t count = std::max<int64_t>(ratio_ptr[k], 0);
      const int64_t split = std::clamp<int64_t>(ratio_split[k], 0, count);
      const double num = split > 0 ? part(ratio_comps, run, split) : 1.0;
      const double den = part(ratio_comps, run + split, count - split);
      x.set(ratio_first + k, den == 0.0 ? 0.0 : num / den);
      run += count;
    }
  }

  // The Reid vapour pressure and flash-point sections report through the
  // status and go on.
  for (int i = 0; i < 3; ++i) {
    if (rvp_at[i] == 0 || !fits(rvp_at[i], rvp_len[i]) || !fits(feed[i], n)) continue;
    NUV_RVPINI(nvar, xv, rvp_at[i], feed[i], thermo_opts, phase, free_water, n, comp_idx,
               rvp_unit, rvp_ncomp, rvp_list_a, rvp_list_b, nair, air_frac, options, std_unit,
               err_unit, status);
  }
  for (int i = 0; i < 3; ++i) {
    if (flashpt_at[i] == 0 || !fits(flashpt_at[i], flashpt_len[i]) || !fits(feed[i], n))
      continue;
    // Position 2 is the stream temperature, which NUV_FLSHPTINI copies as its temperature guess.
    const int64_t temp_guess = 2;
    NUV_FLSHPTINI(nvar, xv, flashpt_at[i], temp_guess, feed[i], n, comp_idx, comp_mw,
                  thermo_opts, flashpt_sw[i], flashpt_class, std_unit, err_unit, status);
  }
}

// Status 1 means the block has no value area. Otherwise status starts at 0 and only grows through
// allocation or host failures.
extern "C" void nuv_anlzr_init(int64_t& block, int64_t&, int64_t& status) {
  // Host messages go to the standard and error channels looked up here.
  const int64_t std_unit = out::unit_of("STD"), err_unit = out::unit_of("ERR");
  const int64_t b = block;
  if (word(b, rec::kInit) == 0) {
    status = 1;
    return;
  }
  status = 0;
  // The positions follow one substream; several, or a flash the layout does
  // not describe (chemistry, free water on one phase, phase code 3), get
  // nothing.
  const int64_t phase = word(b, kPhase), chem = word(b, kChemFlag);
  const bool flash = SARQ_ISFLASH(phase, word(b, kFreeWater), chem) != 0;
  // An unsupported layout returns with status 0 and no values written.
  if (word(b, kNsubs) != 1 || (flash && (chem != 0 || (phase != 0 && phase != -2)))) return;
  const auto ia = [&](int k) { return rec::iarray(b, k); };
  const auto da = [&](int k) { return rec::darray(b, k); };
  const auto w = [&](int k) -> int64_t& { return word(b, k); };
  const int64_t nmax = w(kNmax), dim = w(kMdlDimWord);
  // The cut scratch is sized for the largest cut count, and is at least 1.
  const int64_t cuts = std::max({w(kCutCap), w(kTbpNcut), w(kD2887Ncut), w(kD86Ncut),
                                 w(kD1160Ncut), int64_t{1}});
  // Each area is freed by its destructor, so every return path below releases what was allocated.
  // data() is null when allocation failed.
  struct Area {
    int64_t offset;
    explicit Area(int64_t n) : offset(NUV_DMALLOC(std::max<int64_t>(n, 1))) {}
    ~Area() {
      if (offset != 0) NUV_DFREE(offset);
    }
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;
    double* data() const { return offset != 0 ? &rec::delem(offset, 1) : nullptr; }
  };
  // The areas are sized from nmax and dim: four of nmax, then dim·nmax, dim·dim and 3·dim + 2·nmax
  // + 1.
  const Area cut(cuts), a1(nmax), a2(nmax), a3(nmax), a4(nmax), a5(dim * nmax), a6(dim * dim),
      a7(3 * dim + 2 * nmax + 1);
  // Any failed allocation adds one to the status. The areas that did succeed are freed on return.
  if (cut.offset == 0 || a1.offset == 0 || a2.offset == 0 || a3.offset == 0 || a4.offset == 0 ||
      a5.offset == 0 || a6.offset == 0 || a7.offset == 0) {
    status += 1;
    return;
  }
  // The assay sub-model's real of word 148 is a scratch of this call.
  double assay_scratch = 0.0;
  // The word's bits are reinterpreted as a double, not converted numerically.
  const double real_opt = std::bit_cast<double>(w(kRealOpt));
  // The block's volatility basis holds only for the work call below, and returns to 1 afterwards.
  const VolatType volat(w(kVolatType));
  // This word is the offset of the value area, whose first double is position 1.
  const int64_t values = w(rec::kInit);
  nuv_anlzr_init_work(
      w(rec::kNumVars), &rec::delem(values, 1), ia(kSubNcomp), ia(kThermo), w(kPhase),
      w(kFreeWater), ia(kCompIdx), ia(kCompOrder), w(kCompUnits), *da(kMassFlowFactor),
      *da(kVolFlowFactor), *da(kDensityFactor), *da(kHvFactor), *da(kCompUnitsFactor),
      w(kVolFlowUnit), da(kCompMw), da(kCompSg), da(kCompLmv), da(kCompNbp), ia(kSpgrSw),
      ia(kApiSw), ia(kDensitySw), ia(kHhvSw), ia(kLhvSw), ia(kVolatSw), ia(kRvpSw),
      w(kRvpNcomp), ia(kRvpListA), ia(kRvpListB), w(kNair), da(kAirFrac), ia(kFlashptSw),
      ia(kFlashptClass), w(kNsum), ia(kSumPtr), ia(kSumComps), w(kNratio), ia(kRatioPtr),
      ia(kRatioSplit), ia(kRatioComps), ia(kTbpSw), ia(kD2887Sw), ia(kD86Sw), ia(kD1160Sw),
      w(kD86Cracking), w(kTbpUnit), w(kD2887Unit), w(kD86Unit), w(kD1160Unit), w(kRvpUnit),
      w(kWaterIdx), cut.data(), da(kTbpCuts), w(kTbpNcut), da(kD2887Cuts), w(kD2887Ncut),
      da(kD86Cuts), w(kD86Ncut), w(kD86Method), da(kD1160Cuts), w(kD1160Ncut), w(kAssayOpt),
      da(kEndPoints), *da(kBpTol), w(kAssayMethod), *da(kInterpWindow), &assay_scratch,
      w(kInterpOrder), ia(kWork1), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(),
      a6.data(), a7.data(), nmax, dim, ia(kViscSw), ia(kViscUnits), ia(kSurfSw),
      ia(kSurfUnits), ia(kTcondSw), ia(kTcondUnits), real_opt, ia(rec::kOptions), std_unit,
      err_unit, status);
}

// Starting values of the assay section: each curve switched on, from the
// host's distillation curves (in R), converted to the curve's unit; the
// volatility at 50 percent with the temperature of the curve's midpoint.
#include <algorithm>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/analyzer/anlzr_build.h"

using namespace kest;

namespace {

// Nine fixed percents; element 4, the 50 percent point, is the one the volatility pair reads.
constexpr int64_t kNine = 9;
constexpr double kNinePercents[kNine] = {0, 5, 10, 30, 50, 70, 90, 95, 100};

// Asks the host for the index of unit "R"; the host counts any failure in errors.
int64_t unit_r(int64_t& errors) {
  int64_t r = 0;
  SARQ_EUCINDEX("R", r, errors, 1);
  return r;
}

}  // namespace

KEST_EXPORT void NUV_ASSAYINI(
    const int64_t&, double* x, const int64_t& p, const int64_t& feed, const int64_t& n,
    const int64_t*, const int64_t* comp_order, const double* comp_mw, const double* comp_sg,
    const double* comp_nbp, const int64_t& water_idx, const int64_t& tbp_sw,
    const int64_t& tbp_unit, const double* tbp_cuts, const int64_t& tbp_ncut,
    const int64_t& d2887_sw, const int64_t& d2887_unit, const double* d2887_cuts,
    const int64_t& d2887_ncut, const int64_t& d86_sw, const int64_t& d86_unit,
    const double* d86_cuts, const int64_t& d86_ncut, const int64_t& d86_method,
    const int64_t& d86_cracking, const int64_t& d1160_sw, const int64_t& d1160_unit,
    const double* d1160_cuts, const int64_t& d1160_ncut, const int64_t& assay_opt,
    const int64_t& volat_sw, const int64_t& volat_type, double* temps, const void* a34,
    const void* a35, const void* a36, const void* a37, const void* a38, const void* a39,
    const void* a40, const void* a41, const void* a42, const void* a43, const void* a44,
    const void* a45, const void* a46, const void* a47, const void*, const void* a49,
    const int64_t&, const int64_t&, int64_t& errors) {
  // A curve has cuts only when its switch is on, and a negative cut count becomes 0.
  const auto size = [](int64_t sw, int64_t ncut) { return sw > 0 ? std::max<int64_t>(ncut, 0) : 0; };
  const int64_t tbp_n = size(tbp_sw, tbp_ncut), d86_n = size(d86_sw, d86_ncut),
                d1160_n = size(d1160_sw, d1160_ncut), d2887_n = size(d2887_sw, d2887_ncut);
  // Curves lie back to back from 1-based position p, in the order TBP, D86, D1160, D2887, and e is
  // just past them. Example: p 10 with TBP 3 cuts, D86 off and D1160 2 gives tbp_at 10, d86_at 13,
  // d1160_at 13, d2887_at 15 and e 15.
  const int64_t tbp_at = p, d86_at = tbp_at + tbp_n, d1160_at = d86_at + d86_n,
                d2887_at = d1160_at + d1160_n, e = d2887_at + d2887_n;
  int64_t r_code = unit_r(errors);

  // Scratch of n reals, at least one. If the allocation fails, one error is counted and x is left
  // untouched.
  const int64_t work = NUV_DMALLOC(std::max<int64_t>(n, 1));
  if (work == 0) {
    ++errors;
    return;
  }
  double* w = &rec::delem(work, 1);
  // feed is the 1-based position in x of the analysed stream's composition.
  const double* comp = &x[feed - 1];
  int64_t status = 0;
  // Every curve goes through this TBP call at the given percents; w is scratch, and status is
  // shared by all the calls.
  const auto tbp = [&](const double* percents, int64_t count, double* out, int64_t mode) {
    SARQ_TBP(n, comp, comp_mw, comp_nbp, comp_sg, w, comp_order, water_idx, percents, count, out,
             mode, a36, a34, a38, a39, a37, a40, a41, a47, a42, a43, a44, a35, a45, a46, a47, n,
             a49, status, errors);
  };
  // Each temperature of `out`, from R to the curve's unit, into its block.
  const auto place = [&](int64_t at, int64_t count, int64_t unit) {
    // temps holds the values in R; each one is converted from r_code to the curve's unit and
    // stored at 1-based position at+k.
    for (int64_t k = 0; k < count; ++k) {
      double t = temps[k];
      SARQ_EUCX(r_code, unit, temps[k], t, errors);
      x[at + k - 1] = t;
    }
  };
  double nine[kNine];
  if (tbp_n > 0) {
    tbp(tbp_cuts, tbp_n, temps, 1);
    place(tbp_at, tbp_n, tbp_unit);
  }
  // D86 and D1160 need the nine-point TBP first, then the TBP at their own cuts; the conversion
  // routine turns these into the curve's temperatures in temps, so reordering would leave nine
  // unset.
  if (d86_n > 0) {
    tbp(kNinePercents, kNine, nine, 1);
    tbp(d86_cuts, d86_n, temps, 1);
    SARQ_D86(nine, d86_cuts, d86_n, temps, d86_cracking, d86_method, errors);
    place(d86_at, d86_n, d86_unit);
  }
  if (d1160_n > 0) {
    tbp(kNinePercents, kNine, nine, 1);
    tbp(d1160_cuts, d1160_n, temps, 1);
    SARQ_D1160(nine, d1160_cuts, d1160_n, temps, assay_opt, errors);
    place(d1160_at, d1160_n, d1160_unit);
  }
  if (d2887_n > 0) {
    // D2887 uses mode 2 of the TBP routine, and the R index is read again before its values are
    // placed.
    tbp(d2887_cuts, d2887_n, temps, 2);
    r_code = unit_r(errors);
    place(d2887_at, d2887_n, d2887_unit);
  }
  // The volatility pair sits just past the curves: 1-based position e holds 50 and position e+1
  // the temperature. For example, e 15 gives x[14] 50 and x[15] the temperature.
  if (volat_sw > 0) {
    double mid = 0.0;
    // Type 2 takes the 50 percent point of the mode-2 nine-point curve; any other type converts
    // the nine-point TBP to D86 and takes its 50 percent point.
    if (volat_type == 2) {
      tbp(kNinePercents, kNine, nine, 2);
      mid = nine[4];
    } else {
      tbp(kNinePercents, kNine, nine, 1);
      double copy[kNine];
      std::copy(nine, nine + kNine, copy);
      SARQ_D86(nine, kNinePercents, kNine, copy, d86_cracking, d86_method, errors);
      mid = copy[4];
    }
    char name[16];
    int64_t current = 0;
    // The host is asked, with "R", for the code in current (and its name in name); the midpoint is
    // converted from the R index to that code.
    SARQ_EUCDEF("R", name, current, errors, 1, sizeof name);
    double t = mid;
    SARQ_EUCX(r_code, current, mid, t, errors);
    x[e] = t;
    x[e - 1] = 50.0;
  }
  // The early return happens only when the allocation fails, so every path that allocated reaches
  // this release.
  NUV_DFREE(work);
}

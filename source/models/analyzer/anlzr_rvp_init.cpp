// Starting values of the Reid vapour pressure section: the test cell (one
// mole of sample as a liquid at 32 F and 1 atm, four times its volume of air
// at 1 atm, brought to 100 F in five times the liquid volume), its
// composition and the cell's flash to its molar volume, whose pressure is
// the Reid vapour pressure.
#include <algorithm>

#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/analyzer/anlzr_build.h"
#include "models/common/common.h"
#include "models/common/output.h"

using namespace kest;

namespace {

// A constant given in a named unit, in the block's current unit of its
// class; `current` receives that unit's code.
double in_current(const char* name, int64_t len, double value, int64_t& current,
                  int64_t& errors) {
  char work[16];
  int64_t own = 0;
  SARQ_EUCDEF(name, work, current, errors, len, sizeof work);
  SARQ_EUCINDEX(name, own, errors, len);
  if (current == own) return value;
  double out = value;
  SARQ_EUCX(own, current, value, out, errors);
  return out;
}

void thermo_box(int64_t unit) {
  for (const char* l : {"", "     +---------------------- ERROR ---------------------+", "",
                          "       Error from SARQ_THERMO.",
                          "       The most likely cause is corrupted data caused",
                          "       by a custom model.",
                          "       Check that your models are configured properly.", "",
                          "     +--------------------------------------------------+", ""})
    out::line(unit, l);
}

}  // namespace

KEST_EXPORT void NUV_RVPINI(const int64_t& nvar, double* x, const int64_t& p,
                            const int64_t& feed, int64_t* thermo_opts, const int64_t&,
                            const int64_t& free_water, const int64_t& m, const int64_t* comp_idx,
                            const int64_t& rvp_unit, const int64_t& rvp_ncomp,
                            const int64_t* rvp_list_a, const int64_t* rvp_list_b,
                            const int64_t& nair, const double* air_frac, const int64_t* options,
                            const int64_t& std_unit, const int64_t& err_unit, int64_t& errors) {
  const int64_t r = std::max<int64_t>(rvp_ncomp, 0), mm = std::max<int64_t>(m, 0);
  const bool fw = free_water > 0;
  const int64_t t = p + r + 10, u = t + r + 6, v = u + r + 1, w = v + 2 * r + 6;
  const auto X = [&](int64_t k) -> double& { return x[k - 1]; };
  // Without free water the nine water positions stand at the first variable.
  const auto W = [&](int64_t k) -> double& { return fw ? X(w + k) : X(1); };

  // Per-component work arrays hold max(m, R) values.
  const int64_t wide = std::max(mm, r);
  const int64_t work = NUV_DMALLOC(nvar + 3 * wide + 41);
  if (work == 0) {
    ++errors;
    return;
  }
  double* props_l = &rec::delem(work, 2);
  double* props_v = &rec::delem(work, 22);
  double* w1 = &rec::delem(work, 42);
  double* w2 = w1 + wide;
  double* w3 = w2 + wide;
  double* w4 = w3 + wide;

  int64_t temp_unit = 0, pres_unit = 0, vol_unit = 0;
  const double t1 = in_current("F", 1, 32.0, temp_unit, errors);
  const double t2 = in_current("F", 1, 100.0, temp_unit, errors);
  const double p0 = in_current("ATM", 3, 1.0, pres_unit, errors);
  const double vm = in_current("FT3/LBMOL", 9, 408.64105013383, vol_unit, errors);

  const int64_t word2 = thermo_opts[1];
  thermo_opts[1] = 1;
  int64_t status = 0;
  const double* y = &X(feed);
  const int64_t liquid = -1;
  SARQ_THERMO(thermo_opts, liquid, mm, comp_idx, y, y, t1, p0, props_l, props_v, w1, w2, w3, w4,
              status);
  if (status != 0) {
    thermo_opts[1] = word2;
    ++errors;
    thermo_box(err_unit);
    NUV_DFREE(work);
    return;
  }
  const double vl = props_l[1];
  const double a = 4.0 * vl / vm;
  X(p) = vl;
  X(p + 1) = 4.0 * vl;
  X(p + 3) = 5.0 * vl;
  X(p + 2) = a;
  X(p + 5) = 1.0 + a;
  X(p + 6) = t2;
  X(p + 9) = 5.0 * vl / (1.0 + a);

  // The cell: the air components first, then the sample's.
  const int64_t na = std::max<int64_t>(nair, 0);
  if (r == mm + na) {
    for (int64_t i = 1; i <= na; ++i) X(p + 9 + i) = air_frac[i - 1] * a / (1.0 + a);
    for (int64_t k = 1; k <= r - na; ++k) X(p + 9 + na + k) = y[k - 1] / (1.0 + a);
  } else {
    const int64_t d = r - mm;
    for (int64_t i = 1; i <= d; ++i) {
      const int64_t air = rvp_list_b[i - 1];
      X(p + 9 + i) = air >= 1 && air <= na ? air_frac[air - 1] * a / (1.0 + a) : 0.0;
    }
    for (int64_t k = 1; k <= mm; ++k) {
      const int64_t air = rvp_list_b[d + k - 1];
      X(p + 9 + d + k) = air >= 1 && air <= na ? (y[k - 1] + a * air_frac[air - 1]) / (1.0 + a)
                                               : y[k - 1] / (1.0 + a);
    }
  }

  const int64_t word14 = thermo_opts[13], word29 = thermo_opts[28];
  thermo_opts[1] = 4;
  thermo_opts[28] = 1;
  thermo_opts[13] = r;
  const int64_t water = fw ? r - mm + free_water : free_water;
  X(p + 7) = p0;
  const double target = X(p + 9);
  const int64_t kind = 0, no_murphree = 0, spec = 2;
  int64_t flash_status = 0;
  NUV_FLASHINI(thermo_opts, kind, r, rvp_list_a, water, no_murphree, options[28], spec, spec,
               target, X(p + 5), X(p + 6), X(p + 7), X(p + 9), X(p + 8), &X(p + 10), X(t), X(t),
               X(t + 1), X(t + 2), X(t + 3), X(t + 5), X(t + 4), &X(t + 6), X(u), &X(u + 1),
               X(v), X(v + 1), X(v + 2), X(v + 4), X(v + 3), &X(v + 5), X(v + r + 5),
               &X(v + r + 6), W(0), W(1), W(2), W(4), W(3), &W(5), W(6), W(7), W(8), props_l,
               props_v, w1, w2, *w3, w4, flash_status, std_unit, err_unit, errors);
  thermo_opts[1] = word2;
  thermo_opts[13] = word14;
  thermo_opts[28] = word29;
  if (errors == 0) SARQ_EUCX(pres_unit, rvp_unit, X(p + 7), X(p + 4), errors);
  NUV_DFREE(work);
}

// Packed-column pressure-drop starting values: the inlet compositions
// normalised, the properties at the pressure-drop conditions, missing packing
// and column geometry completed, the flow and capacity parameters, and the
// pressure drop from the host's correlation for the packing type.
//
// Constants are the exact double values the correlations use; several are
// single-precision roundings of shorter decimals (0.8 appears as
// 0.800000011920929) and are kept as such so that the starting point is the
// one the evaluation routines expect.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/column/dp_common.h"
#include "models/column/pacdp.h"

namespace kest::pacdp {
namespace {

using rec::word;

using dp::Values;

// The units of "std" and "err", kept for the type.
int64_t g_std_unit = 0, g_err_unit = 0;

}  // namespace
}  // namespace kest::pacdp

using namespace kest;
using namespace kest::pacdp;

extern "C" void nuv_pacdp_init_work(
    const int64_t& nvar, double* values, const int64_t*, const int64_t& n_in, int64_t* thermo,
    const int64_t* ids, double& depth, double& D, double& ptype, double& F, double& voids,
    double& area, double& pd, double& material, double& h, double& B, double& side,
    double& angle, const double& k81, const double& k82, const double& k83, const double&,
    const double& k85, const double& k86, const double&, const double& k88, const double&,
    const double& k90, const double& k91, const double& k92, const double& k93,
    const double& k94, const double& k98, const double& k95, const double& k96,
    const double& k97, const int64_t&, const int64_t&, int64_t& status) {
  Values x(values, nvar);
  const int64_t n = n_in > 0 ? n_in : 0;
  const int64_t b = 2 * n + 10;
  // Positions of this call: the packing group starts at b+28 either way.
  const int64_t group = b + 28;

  // 1-2. Packing type: anything but dumped or structured counts as dumped.
  int64_t t = rounded_type(ptype);
  if (t != kDumped && t != kStructured) ptype = 1.0;
  x.set(b + 19, ptype);

  // 3-4. Packed depth and material (threshold 0.1).
  if (depth / k90 < 0.1) depth = 1.0;
  x.set(b + 18, depth);
  if (material < 0.1) material = 1.0;
  x.set(b + 23, material);

  // 5-9. Work array: element 1 unused, 2-21 liquid, 22-41 vapour properties,
  // then four arrays of n. Never shorter than those. The compositions
  // divided by their sums, the molecular weights and the properties at the
  // pressure-drop conditions, the differences from the values as stored.
  const int64_t work_size = std::max(nvar + 3 * n + 41, 4 * n + 41);
  double* liq = nullptr;
  const int64_t work =
      dp::inlet_part(x, work_size, 2, n, thermo, ids, b, false, true, status, liq);
  if (work == 0) return;

  // 10. Densities and liquid transport properties.
  const double VmV = x.get(b + 2), VmL = x.get(b + 6);
  x.set(b + 3, VmV != 0.0 ? x.get(b + 4) / (VmV * k82 * k83) : 1.0);
  x.set(b + 7, VmL != 0.0 ? x.get(b + 8) / (VmL * k82 * k83) : 1.0);
  x.set(b + 9, liq[9]);
  x.set(b + 10, liq[11]);

  // 11. Packing and column geometry. Tests are strict: a value equal to its
  // threshold is kept, and one that is not a number never takes a default.
  t = rounded_type(ptype);
  if (t == kDumped) {
    if (pd * k94 < 0.01) pd = 0.125 / k94;
    x.set(group, pd);
    if (D * k91 < 0.01) D = 25 * k94 * pd / k91;
    x.set(b + 17, D);
    if (voids < 0.01) voids = 0.800000011920929;
    x.set(b + 22, voids);
    if (area / k92 < 0.01) area = 37 * k92;
    x.set(b + 21, area);
    if (F / k93 < 0.01) F = k93 * (area / k92) / (voids * voids * voids);
    x.set(b + 20, F);
  } else {
    if (D * k91 < 0.01) D = 10 / k91;
    x.set(b + 17, D);
    if (h * k95 < 0.01) h = 0.03999999910593033 / k95;
    if (B * k96 < 0.01) B = 0.07999999821186066 / k96;
    if (side * k97 < 0.01) side = std::sqrt((h * k95) * (h * k95) + 0.25 * (B * k96) * (B * k96));
    if (angle < 0.01) angle = 0.7853981633974475;
    x.set(group, h);
    x.set(group + 1, B);
    x.set(group + 2, side);
    x.set(group + 3, angle);
    if (F * k93 < 0.01) F = 15 / k93;
    x.set(b + 20, F);
  }

  // 12. Cross-section and loads. The divisions by the vapour flow, by the
  // density difference and by the area are not guarded: a block without
  // vapour or with a liquid no denser than its vapour starts from what the
  // formulas give.
  const double G = x.get(1), L = x.get(n + 6);
  const double MWV = x.get(b + 4), MWL = x.get(b + 8);
  const double rV = x.get(b + 3), rL = x.get(b + 7), muL = x.get(b + 9);
  const double A = 0.7853981633974475 * (D * k91) * (D * k91);
  const double flow = (L / G) * (MWL / MWV) * std::sqrt(rV / rL);
  x.set(b + 24, flow);
  const double uV = k81 * k82 * G * VmV / (A * 3600);
  x.set(b + 26, uV * std::sqrt(rV / (rL - rV)) / k85);
  const double capacity = uV * std::sqrt(rV / (rL - rV)) * std::sqrt(k93 * F) *
                          std::pow(62.43000030517578 * k86 * muL / (k83 * rL),
                                   0.05000000074505806);
  x.set(b + 25, capacity);
  x.set(b + 27, k98 * L * VmL * k82 * k81 / A);

  // 13-15. Gradient from the correlation of the packing type.
  double g = 0.0, fp = flow, cp = capacity;
  if (t == kDumped)
    SARQ_DPDUMP(g, fp, cp);
  else
    SARQ_DPSTRUC(g, fp, cp);
  const double per_height = g / 407.1894 * 14.696 / k88 * k90;
  x.set(b + 16, per_height);
  x.set(b + 15, per_height * x.get(b + 18));

  // 16.
  NUV_DFREE(work);
}

extern "C" void nuv_pacdp_init(int64_t& block, int64_t&, int64_t& status) {
  g_std_unit = SARQ_INT("std", 3);
  g_err_unit = SARQ_INT("err", 3);
  if (!dp::init_ready(block, kIds, kThermo, kPackingType, kLastReal)) {
    status = 1;
    return;
  }
  status = 0;
  const int64_t b = block;
  const auto r = [&](int k) -> double& { return rec::delem(word(b, k), 1); };
  nuv_pacdp_init_work(word(b, rec::kNumVars), rec::darray(b, rec::kInit),
                      rec::iarray(b, rec::kOptions), word(b, kCount), rec::iarray(b, kThermo),
                      rec::iarray(b, kIds), r(70), r(71), r(69), r(72), r(73), r(74), r(75),
                      r(76), r(77), r(78), r(79), r(80), r(81), r(82), r(83), r(84), r(85),
                      r(86), r(87), r(88), r(89), r(90), r(91), r(92), r(93), r(94), r(98),
                      r(95), r(96), r(97), g_std_unit, g_err_unit, status);
}

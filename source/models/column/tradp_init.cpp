// Tray pressure-drop initial values: the inlet compositions normalised, the
// properties at the inlet conditions, missing geometry completed from the
// flows and every hydraulic quantity computed once.
//
// Constants are the exact double values the hydraulic correlations use;
// several are single-precision roundings of shorter decimals (0.8 appears as
// 0.800000011920929) and are kept as such so that the starting point is the
// one the evaluation routines expect. Formulas are evaluated left to right as
// written.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/error_box.h"
#include "kestlink/record.h"
#include "models/column/dp_common.h"
#include "models/column/tradp.h"

namespace kest::tradp {
namespace {

using rec::word;

using dp::Values;

void box(int64_t unit, const std::string& first, const std::string& second) {
  for (const std::string& l : text::message_box_lines(text::BoxKind::Error, {first, second}))
    SARQ_WRITELN(unit, l.data(), static_cast<int64_t>(l.size()));
}

// Four list-directed records on the standard output.
void downcomer_message(const char* what) {
  std::printf("\n %s is less than or equal to zero.\n Please check value.\n\n", what);
  std::fflush(stdout);
}

// The units of "std" and "err", kept for the type.
int64_t g_std_unit = 0, g_err_unit = 0;

}  // namespace
}  // namespace kest::tradp

using namespace kest;
using namespace kest::tradp;

extern "C" void nuv_tradp_init_work(
    const int64_t& nvar, double* values, const int64_t& n_in, const int64_t*, int64_t* thermo,
    const int64_t* ids, double& N, int64_t& np, int64_t& type, int64_t& pat, double& D,
    double& Lf, double& hw, double& lw, double& tt, double& Ah, double& dh, double& p,
    double& Aa, double& mv, double& Av, double& hsc, double& hs, double& Aan, double& As,
    double& K2o, double& K2p, double& K3v, const int64_t& dcalc, double& Hd, double& Ed,
    double& Ad, const int64_t& gcalc, const double& fN, const double& fV, const double& fD,
    const double& fH, const double& fS, const double& fC, const double&, const double& fP,
    const double& fL, const double& c_D, const double& c_Lf, const double& c_hw,
    const double& c_lw, const double& c_tt, const double& c_Ah, const double& c_dh,
    const double& c_p, const double& c_Aa, const double& c_mv, const double& c_Av,
    const double& c_hsc, const double& c_hs, const double& c_Aan, const double& c_As,
    const double&, const double&, const double& cG, const double& c_Hd, const double&,
    const double& c_Ad, const int64_t&, const int64_t& err_unit, int64_t& status) {
  Values x(values, nvar);
  const int64_t n = n_in > 0 ? n_in : 0;

  // 1. Positions, from the tray type as stored.
  const Layout L = layout(n, type, dcalc, gcalc);
  const int64_t b = L.b, T = L.tray_first, G0 = L.gradient_first, D0 = L.downcomer_first;

  // 2. Scalars, corrections stored back.
  if (type != kValve && type != kSieve && type != kBubbleCap) type = kSieve;
  x.set(b + 15, static_cast<double>(type));
  if (std::fabs(N) < 0.1) N = 1.0;
  x.set(b + 34, N);
  if (np < 1) np = 1;
  x.set(b + 26, static_cast<double>(np));
  if (pat != kTriangular && pat != kRectangular) pat = kTriangular;
  x.set(b + 23, static_cast<double>(pat));

  // 3-7. Work area: liquid and vapour property arrays, four arrays of n. The
  // compositions through their sums' reciprocals, the molecular weights and
  // the properties at the inlet conditions, the differences from the host's.
  const int64_t work_size = nvar + 3 * n + 41;
  double* liq = nullptr;
  const int64_t work =
      dp::inlet_part(x, work_size, 1, n, thermo, ids, b, true, false, status, liq);
  if (work == 0) return;

  // 8. Densities and liquid transport properties.
  const double vv = x.get(b + 2), vl = x.get(b + 6);
  x.set(b + 3, vv != 0.0 ? x.get(b + 4) / (vv * fV * fD) : 1.0);
  x.set(b + 7, vl != 0.0 ? x.get(b + 8) / (vl * fV * fD) : 1.0);
  x.set(b + 9, liq[9]);
  x.set(b + 10, liq[11]);
  const double rv = x.get(b + 3), rl = x.get(b + 7);
  const double Fv = x.get(1), Fl = x.get(n + 6);

  // 9. Liquid volume flow.
  const double G = cG * Fl * vl * fV * fN;
  x.set(b + 32, G);

  // 10-11. Small geometry.
  if (hw * c_hw < 1e-4) hw = 2 / c_hw;
  x.set(b + 18, hw);
  if (tt * c_tt < 1e-4) tt = 0.125 / c_tt;
  x.set(b + 20, tt);
  if (dh * c_dh < 1e-4) dh = 0.125 / c_dh;
  x.set(b + 22, dh);
  if (type == kValve) {
    if (Av * c_Av < 1e-4) Av = 3.14159265 / c_Av;
    x.set(T + 1, Av);
    if (mv * c_mv < 0.01) mv = 0.6499999761581421 / c_mv;
    x.set(T, mv);
  }

  // 12. Pitch.
  if (p * c_p < 1e-4) {
    double P0 = 3.0;
    if (type == kSieve) {
      const double d = dh * c_dh;
      P0 = pat == kTriangular ? std::sqrt(0.905 * d * d / 0.09) : std::sqrt(0.785 * d * d / 0.09);
    }
    p = P0 / c_p;
  }
  x.set(b + 24, p);

  // 13. Tray diameter and active area. The area from the vapour load is
  // stored, like every other default, as the value that times its factor
  // gives the area in FT2, and the diameter is taken from that area in FT2:
  // dividing by the factor here (where every later step multiplies) would
  // give a tray whose size depends on the unit the area is kept in.
  const double q = Fv * vv * fV * fN;
  {
    const double Dp = D * c_D, Ap = Aa * c_Aa;
    if (std::fabs(Dp) < 0.01) {
      if (std::fabs(Ap) < 0.01)
        Aa = (q / 3600) / (std::sqrt(rv / (rl - rv)) * 0.23746875818073754) / c_Aa;
      D = 2 * std::sqrt((Aa * c_Aa + G / (250 * 0.75 * 0.75) + G / (250 * 0.75 * 0.75)) /
                        3.14159265358979) /
          c_D;
    } else if (std::fabs(Ap) < 0.01) {
      Aa = (Dp * 0.7853981633974475 * Dp - G / 140.625 - G / 140.625) / c_Aa;
    }
  }
  x.set(b + 16, D);
  x.set(b + 25, Aa);

  // 14. Chord angle.
  const double Dp = D * c_D;
  const double cp = (0.7853981633974475 * Dp * Dp - Aa * c_Aa) * 8 / (Dp * Dp);
  double theta = 0.0;
  for (int i = 0; i < 10; ++i) theta = std::sin(theta) + cp;

  // 15. Hole (riser) area.
  if (Ah * c_Ah < 0.01) Ah = Aa * 0.09000000357627869 * c_Aa / c_Ah;
  x.set(b + 21, Ah);

  // 16-17. Weir length and mean flow path: checked, never corrected.
  bool weir_failed = false;
  if (lw * c_lw < 0.01) {
    lw = std::sin(theta) * Dp / c_lw;
  } else if (lw * c_lw > static_cast<double>(np) * Dp) {
    status = 1;
    weir_failed = true;
    box(err_unit, "  Error in model data.  Check the WEIR LENGTH", "  and TRAY DIAMETER.");
  }
  x.set(b + 19, lw);
  if (Lf * c_Lf < 0.01) {
    Lf = Dp * std::cos(theta) / c_Lf;
  } else if (Lf * c_Lf > Dp) {
    status = weir_failed ? 2 : 1;
    box(err_unit, " Error in model data.  Check the MEAN FLOW PATH", " and TRAY DIAMETER.");
  }
  x.set(b + 17, Lf);

  // 18. Bubble caps: the two heights multiply by their factor.
  if (type == kBubbleCap) {
    if (hsc * c_hsc < 1e-4) hsc = c_hsc * 0.5 / 12;
    x.set(T, hsc);
    if (hs * c_hs < 1e-4) hs = 2 * c_hs / 12;
    x.set(T + 1, hs);
    if (Aan * c_Aan < 1e-4) Aan = Ah * c_Ah / c_Aan;
    x.set(T + 2, Aan);
    if (As * c_As < 1e-4) As = 2 * c_Ah * Ah / c_As;
    x.set(T + 3, As);
  }

  // 19. Loading.
  const double u = q / (c_Aa * Aa) / (3600 * fS);
  const double uh = q / (c_Ah * Ah) / (3600 * fS);
  const double F = u * std::sqrt(rv);
  const double HF = std::sqrt(rv) * uh;
  x.set(b + 27, u);
  x.set(b + 30, HF);
  x.set(b + 29, F);
  x.set(b + 31, F / std::sqrt(rl - rv));
  x.set(b + 28, uh);
  x.set(b + 33, G / lw);

  // 20. K values.
  double K1 = 0.0, K2 = 0.0, K3 = 0.0;
  if (type == kValve) {
    K1 = 0.0;
    K2 = K2o;
    K3 = K3v;
    x.set(b + 39, K1);
    x.set(b + 40, K2);
    x.set(b + 41, K3);
    x.set(T + 2, K2o);
    x.set(T + 3, K2p);
    x.set(T + 4, K3v);
  } else if (type == kSieve) {
    x.set(b + 39, K1);
    x.set(b + 41, K3);
    const double r = Ah / Aa;
    x.set(T + 1, r);
    const double a = tt / dh;
    x.set(T + 2, a);
    const double Cd =
        pat == kTriangular
            ? std::sqrt(std::pow(a * r, 0.20000000298023224) /
                        (0.9399999976158142 * (1 - r * r)))
            : std::sqrt(std::pow(a * r, 0.20000000298023224) / (1 - r * r));
    x.set(T, Cd);
    K2 = 0.186 / (12 * Cd * Cd);
    x.set(b + 40, K2);
  } else {
    K1 = 0.09999999999999999 * std::pow(std::sqrt(rv / (rl - rv)), 0.20000000298023224) *
         std::pow(q / (As * c_As) / (3600 * fS), 0.4000000059604645) *
         std::pow(hs * c_hs - hsc * c_hsc, 0.800000011920929);
    const double r = Aan / Ah;
    K2 = r > 1 ? 0.692080020904541 - std::sqrt(0.1379310041666031 * r - 0.13690200448036194)
               : 0.6599220037460327 - (r - 1) * 2.1500000953674316;
    K3 = 0.0;
    x.set(b + 39, K1);
    x.set(b + 40, K2);
    x.set(b + 41, K3);
  }

  // 21. Dry tray head.
  double h = K1 + K2 * (uh * fS) * (uh * fS) * rv / rl;
  if (type == kValve) h = h + (mv * c_mv) / (Av * c_Av) / (fD * rl) * K3;
  x.set(b + 38, h / fH);

  // 22. Weir and dynamic seal.
  x.set(b + 50, 1.0);
  const double how =
      std::pow(G / (lw * 12 * c_lw), 0.6666666865348816) * 0.47999998927116394 / fL / 12;
  x.set(b + 49, how);
  double HG = 0.0;
  if (gcalc == 1) {
    HG = how * 0.5 / (Lf * c_Lf);
    x.set(G0, HG);
    x.set(G0 + 1, HG);
  }
  double seal = (hw * c_hw + how * fL) / fH;
  if (gcalc == 1) seal = seal + HG;
  if (type == kBubbleCap) seal = seal - hs * c_hs / fH;
  x.set(b + 43, seal);

  // 23. Aeration and froth.
  x.set(b + 46, 1.0);
  const double Fa = std::sqrt(fD) * F * fS;
  const double beta = (Fa * Fa + 0.25) * 1 / (1.7239999771118164 * Fa * Fa + 0.25);
  x.set(b + 44, beta);
  x.set(b + 45, beta);
  const double hcl = beta * seal;
  x.set(b + 42, hcl);
  const double phi = (1 + std::sqrt(Fa) * Fa) * 0.175 / (std::sqrt(Fa) * Fa + 0.175);
  x.set(b + 48, phi);
  const double hf = fH * hcl / phi / fL;
  x.set(b + 47, hf);

  // 24. Hydraulic gradient.
  if (gcalc == 1) {
    const double W = 0.5 * (D * c_D + c_lw * lw);
    const double Rh = fL * W * hf / (2 * fL * hf + W) / fL;
    x.set(G0 + 2, Rh);
    const double Re = fD * rl * fL * (G / (448.8299865722656 * hcl * fH * W)) * Rh /
                      (0.0006719999946653843 * fC * x.get(b + 9));
    x.set(G0 + 3, Re);
    x.set(G0 + 4, 21336 * hw * c_hw / std::pow(Re, 1.059999942779541));
  }

  // 25. Pressure drop.
  const double ht = hcl + h / fH;
  const double per_tray = rl * 32.174 * fD * fH * ht / 32.174 / 144 / fP;
  x.set(b + 36, per_tray);
  x.set(b + 37, ht);
  x.set(b + 35, per_tray * N);

  // 26. Downcomer.
  if (dcalc == 1) {
    if (Hd <= 0.0) downcomer_message("Downcomer Depth");
    if (Ad <= 0.0) downcomer_message("Downcomer Area");
    x.set(D0, Hd);
    x.set(D0 + 1, Ed);
    x.set(D0 + 2, Ad);
    x.set(D0 + 3, 0.4);
    const double s = hw * c_hw - Hd * c_Hd;
    x.set(D0 + 4, s);
    const double hl = Ad > 0.0
                          ? 0.04650000110268593 * G * G / (201448 * (c_Ad * Ad) * (c_Ad * Ad)) / fH
                          : 0.25 * Hd * c_Hd / fH;
    x.set(D0 + 6, hl);
    x.set(D0 + 5, ((-ht - hl) * fH + (Hd * 0.4 * c_Hd - s * fL)) / fL);
  }

  // 27.
  NUV_DFREE(work);
}

extern "C" void nuv_tradp_init(int64_t& block, int64_t&, int64_t& status) {
  g_std_unit = SARQ_INT("std", 3);
  g_err_unit = SARQ_INT("err", 3);
  if (!dp::init_ready(block, kIds, kThermo, kTrays, kLastWord)) {
    status = 1;
    return;
  }
  status = 0;
  const int64_t b = block;
  const auto r = [&](int k) -> double& { return rec::delem(word(b, k), 1); };
  nuv_tradp_init_work(word(b, rec::kNumVars), rec::darray(b, rec::kInit), word(b, kCount),
                      rec::iarray(b, rec::kOptions), rec::iarray(b, kThermo), rec::iarray(b, kIds),
                      r(74), word(b, kPasses), word(b, kTrayType), word(b, kPattern), r(75), r(76),
                      r(77), r(78), r(79), r(80), r(81), r(82), r(83), r(84), r(85), r(86), r(87),
                      r(88), r(89), r(90), r(91), r(92), word(b, kDcalc), r(93), r(94), r(95),
                      word(b, kGcalc), r(96), r(97), r(98), r(99), r(100), r(101), r(102), r(103),
                      r(104), r(105), r(106), r(107), r(108), r(109), r(110), r(111), r(112),
                      r(113), r(114), r(115), r(116), r(117), r(118), r(119), r(120), r(121),
                      r(122), r(123), r(124), r(125), g_std_unit, g_err_unit, status);
}

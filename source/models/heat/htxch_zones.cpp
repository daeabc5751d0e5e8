// The two-stream exchanger's zones and regions: one duty per region and, per
// zone, the approach temperature at its boundaries, LMTD, UA, area and duty,
// tied to the exchanger duty, the sides' zone points and the region's U.
#include <algorithm>
#include <string>

#include "host/htxch_sides.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/output.h"
#include "models/heat/htxch.h"
#include "models/heat/htxch_build.h"
#include "kestlink/record.h"

namespace kest::htxch {
namespace {

// Aliases for the three nonzero attributes; kC marks most entries here, while kA and kB appear
// only in the region, zone, area and average-U equations.
constexpr build::NzAttr kA = build::kNzA;
constexpr build::NzAttr kB = build::kNzB;
constexpr build::NzAttr kC = build::kNzC;

// Each accessor reads word k of a shared index table and is used as a block base, so element j of
// a block sits at base + j - 1; for example, zone k's approach temperature is W(24) + k.
int64_t W(int k) { return HTXCH_BOTH_IDX[k]; }
int64_t H(int k) { return HTXCH_HOT_IDX[k]; }
int64_t C(int k) { return HTXCH_COLD_IDX[k]; }
int64_t Z(int k) { return HTXCH_ZONE_IDX[k]; }

// The digit count nd is clamped to 0..3 before use, so the name never reads past the three-byte
// buffer and carries at most three digits.
std::string label(const char* word, int64_t k, const char* quantity) {
  char digits[3];
  int64_t nd = 0;
  NUV_INT2STR(k, digits, nd, 3);
  return std::string(word) + std::string(digits, static_cast<size_t>(std::clamp<int64_t>(nd, 0, 3))) +
         "_" + quantity;
}

}  // namespace

int64_t build_zones(int64_t& ivar, int64_t& ieq, int64_t& innz, int64_t flow_dir,
                    int64_t zone_rec, const build::Arrays& a, const build::Limits& lim) {
  build::Builder b(a, lim, ivar, ieq, innz);
  // 1. Zone record.
  SARQ_HTXCH_INQ_ZONE(zone_rec);
  // R(N) is region N's U number (0 for the single U), O(N) and P(N) are its first and last zone,
  // and T(N) is the code of its end point.
  const int64_t nreg = Z(2), nz = Z(3), npts = Z(4);
  const auto R = [&](int64_t N) { return rec::ielem(Z(10), N); };
  const auto O = [&](int64_t N) { return rec::ielem(Z(11), N); };
  const auto P = [&](int64_t N) { return rec::ielem(Z(12), N); };
  const auto T = [&](int64_t N) { return rec::ielem(Z(13), N); };

  // 2. Variables.
  for (int64_t N = 1; N <= nreg; ++N) b.variable(label("REGION_", N, "Duty"), 13);
  // There are nz + 1 approach temperatures, one at each zone boundary (0..nz), against nz of every
  // other zone quantity; with nz == 0 only ZONE_0's is declared.
  if (nz >= 0) {
    for (int64_t n = 0; n <= nz; ++n) b.variable(label("ZONE_", n, "Appr temp"), 31);
    for (int64_t k = 1; k <= nz; ++k) b.variable(label("ZONE_", k, "LMTD"), 31);
    for (int64_t k = 1; k <= nz; ++k) b.variable(label("ZONE_", k, "UA"), 50);
    for (int64_t k = 1; k <= nz; ++k) b.variable(label("ZONE_", k, "Area"), 1);
    for (int64_t k = 1; k <= nz; ++k) b.variable(label("ZONE_", k, "Duty"), 13);
  }

  // 3. The zone-0 approach temperature.
  {
    const int64_t e = b.equation("ZONE_0_Appr temp");
    b.nz(kC, e, W(24));
    b.nz(kC, e, H(65));
    // The cold end paired with the hot first point depends on flow_dir: 2 takes the cold first
    // point, and anything else takes the cold last point, e.g. npts 5 gives C(66) + 4.
    b.nz(kC, e, flow_dir == 2 ? C(66) : C(66) + npts - 1);
  }

  // 4. Regions. The end point is each region's own: one that ends before the
  // last zone at a point of no known type has none, and is an error.
  int64_t errors = 0;
  for (int64_t N = 1; N <= nreg; ++N) {
    const int64_t t = T(N);
    int64_t e_pt = 0;
    // A region reaching the last zone ends at W(29); otherwise codes 1 and 2 pick a hot point
    // offset by Z(6) or Z(7), and -1 and -2 pick a cold point offset by Z(8) or Z(9).
    if (P(N) == nz) e_pt = W(29);
    else if (t == 1) e_pt = H(64) + Z(6) - 1;
    else if (t == 2) e_pt = H(64) + Z(7) - 1;
    else if (t == -1) e_pt = C(65) + Z(8) - 1;
    else if (t == -2) e_pt = C(65) + Z(9) - 1;
    // The region's equation is still built without an end-point entry; the error is only reported
    // after the whole build.
    if (e_pt == 0) ++errors;
    // For example, R(N) = 2 selects W(15) + 1, and R(N) = 0 falls back to the single U at W(14).
    const int64_t u = R(N) != 0 ? W(15) + R(N) - 1 : W(14);
    int64_t e = b.equation(label("REGION_", N, "Duty"));
    // Region N's duty equation lists the duties of regions 1..N, so each region is tied to the
    // running sum up to itself.
    for (int64_t j = 1; j <= N; ++j) b.nz(kC, e, W(23) + j - 1);
    if (e_pt != 0) b.nz(kB, e, e_pt);
    if (flow_dir == 1 && (t == -1 || t == -2)) b.nz(kB, e, W(29));
    for (int64_t k = O(N); k <= P(N); ++k) {
      // Each approach temperature depends on every hot and cold point and on the duties of zones
      // 1..k, giving 2 + 4*npts + k entries.
      e = b.equation(label("ZONE_", k, "Appr temp"));
      b.nz(kC, e, W(24) + k);
      b.nz(kC, e, W(29));
      for (int64_t j = 1; j <= npts; ++j) {
        b.nz(kC, e, H(65) + j - 1);
        b.nz(kC, e, H(64) + j - 1);
        b.nz(kC, e, C(66) + j - 1);
        b.nz(kC, e, C(65) + j - 1);
      }
      for (int64_t j = 1; j <= k; ++j) b.nz(kC, e, W(28) + j - 1);
      // The zone LMTD uses the approach temperatures at its two boundaries, k-1 and k, together
      // with its own LMTD.
      b.equation(label("ZONE_", k, "LMTD"), kB, {W(24) + k - 1, W(24) + k, W(25) + k - 1});
      e = b.equation(label("ZONE_", k, "UA"));
      b.nz(kA, e, W(27) + k - 1);
      b.nz(kB, e, u);
      b.nz(kB, e, W(26) + k - 1);
      // Every zone's duty is linked to its region's duty, W(23) + N - 1.
      b.equation(label("ZONE_", k, "Duty"), kA, {W(28) + k - 1, W(23) + N - 1});
      e = b.equation(label("ZONE_", k, "Area"));
      for (int64_t v : {W(25) + k - 1, u, W(5), W(26) + k - 1}) b.nz(kB, e, v);
      b.nz(kA, e, W(28) + k - 1);
    }
  }

  // 5. Total area.
  {
    const int64_t e = b.equation("Total_Area");
    b.nz(kA, e, W(17));
    for (int64_t n = 1; n <= nz; ++n) b.nz(kA, e, W(26) + n - 1);
  }

  // 6. Average U, with one U per phase-state pair. A region without a pair
  // links the single U.
  if (nreg >= 1 && R(1) != 0) {
    const int64_t e = b.equation("Average_U");
    b.nz(kA, e, W(14));
    b.nz(kA, e, W(17));
    for (int64_t N = 1; N <= nreg; ++N) {
      b.nz(kA, e, R(N) != 0 ? W(15) + R(N) - 1 : W(14));
      for (int64_t k = O(N); k <= P(N); ++k) b.nz(kA, e, W(26) + k - 1);
    }
  }
  // One history line and one build-error note are written per region without an end point.
  for (int64_t i = 0; i < errors; ++i) {
    out::history("nuv_htxch_build_zones", "region end point undefined");
    build::note_build_error();
  }
  return b.skipped();
}

}  // namespace kest::htxch

extern "C" void nuv_htxch_build_zones(int64_t& ivar, int64_t& ieq, int64_t& innz,
                                      const int64_t& flow_dir, const int64_t& zone_rec,
                                      char* var_names, char* spec_letters, int64_t* phys_types,
                                      double* scales, char* eq_names, int64_t* nz_var,
                                      int64_t* nz_eq, int64_t, int64_t, int64_t) {
  // All five real-array slots receive the one scales pointer, and the unused slots get nullptr;
  // the three trailing length arguments are ignored.
  const kest::build::Arrays a{scales,  scales,  scales,    scales,   scales,
                              nz_var,  nz_eq,   var_names, eq_names, nullptr,
                              spec_letters, nullptr, nullptr, phys_types};
  kest::htxch::build_zones(ivar, ieq, innz, flow_dir, zone_rec, a, kest::build::current_limits());
}

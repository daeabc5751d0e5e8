// Multi-stream heat exchanger on the reference host: the layout of its
// streams and of its own variables, its sizing and its evaluation. Written
// from the exchanger's variable and equation lists, not from the library's
// builder, so the builder's self-check compares two separate derivations.
//
// Block layout: per material stream its side (the two-stream exchanger's
// side layout) followed by the side's own duty; then the heat streams, the
// four duty figures and, with intervals, the composite-curve section in the
// order of MHEATX_IDX's words.
#include <algorithm>
#include <iterator>

#include "eval_recorder.h"
#include "host/htxch_sides.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "htxch_layout.h"

extern "C" {
// Words 1 to 23 hold the 1-based first position of each section of the exchanger's own variables,
// as SARQ_MHEATXIDX1 fills them; word 0 is never set and a section with no variables keeps 0.
KESTHOST_API int64_t MHEATX_IDX[24] = {};
}

namespace kesthost::mheatx {
namespace {

using htxch::Side;
using detail::positive;

// Per-stream strides into the stacked option and thermo arrays that Config::side steps through.
constexpr int64_t kOptionWords = 100, kThermoWords = 75;

// Added only to the non-zero count that SARQ_MHEATXNMZ reports. It starts at zero and keeps the
// last value passed to mheatx_nmz_offset.
int64_t g_nz_offset = 0;

// What a side without an inlet mixer hands on for the mixer's lists.
const int64_t kNoMixer[1] = {0};

// Stream m's side: the fixed values every side of this exchanger takes.
Side side_of(int64_t nss, int64_t ss_ids, const int64_t* ncomp, const int64_t* complist,
             int64_t maxcomp, const int64_t* options, const int64_t* thermo, int64_t phase,
             int64_t free_water, int64_t chem_flag, int64_t chem_rec, int64_t zones,
             int64_t dp_param) {
  Side s;
  s.nss = nss;
  s.ss_ids = ss_ids;
  s.ncomp = ncomp;
  s.complist = complist;
  s.maxcomp = maxcomp;
  s.options = options;
  s.thermo = thermo;
  s.phase = phase;
  s.free_water = free_water;
  s.chem_flag = chem_flag;
  s.chem_rec = chem_rec;
  // With vol_flag 1 every side counts a volume, and with sh_sc 0 SARQ_HTXCHPHASE passes the
  // stream's own phase through unchanged. The one-zero mixer lists give a side without inlet mixer
  // components.
  s.vol_flag = 1;
  s.sh_sc = 0;
  s.dp_param = dp_param;
  s.in_ncomp = kNoMixer;
  s.in_complist = kNoMixer;
  s.duty_basis = 1;
  s.flow_basis = 0;
  s.zones = zones;
  s.hot = true;
  s.zone_opt = 1;
  return s;
}

// The whole configuration as sizing and evaluation receive it.
struct Config {
  // Field order must match both the brace initialiser in SARQ_MHEATXNMZ and the MHEATX_CONFIG
  // macro, which fill these positionally.
  int64_t N, side_sign, H;
  const int64_t* heat_sign;
  int64_t hot_own, cold_own;
  const int64_t* nss;
  const int64_t* ss_ids;
  int64_t ss_dim;
  const int64_t* ncomp;
  const int64_t* complist;
  int64_t maxcomp;
  const int64_t* options;
  const int64_t* thermo;
  const int64_t* phase;
  const int64_t* free_water;
  const int64_t* chem_flag;
  const int64_t* chem_rec;
  int64_t zones;
  const int64_t* dp_param;
  int64_t n;

  Side side(int64_t m) const {
    // Each stream owns ss_dim + 1 ncomp entries and rows * maxcomp complist entries. For example,
    // ss_dim 2, maxcomp 5 and m 2 give ncomp + 3, complist + 15, options + 100 and thermo + 75.
    const int64_t rows = ss_dim + 1, i = m - 1;
    return side_of(nss[i], ss_ids[i], ncomp + i * rows, complist + i * rows * maxcomp,
                   maxcomp, options + i * kOptionWords, thermo + i * kThermoWords, phase[i],
                   free_water[i], chem_flag[i], chem_rec[i], zones, dp_param[i]);
  }
  // Counts heat streams of one sign: heat_sign {1, -1, 1} gives 2 for sign 1 and 1 for sign -1.
  int64_t heat_of_sign(int64_t sign) const {
    int64_t c = 0;
    for (int64_t k = 0; k < H; ++k) c += heat_sign[k] == sign ? 1 : 0;
    return c;
  }
};

// Variables, equations and non-zeroes of the configuration.
Counts counts(const Config& c) {
  Counts t;
  // Adds times equations of terms non-zeroes each. Non-positive times adds nothing, so N - 1 with
  // one stream, or n - 1 with one interval, contributes no equations.
  const auto eq = [&](int64_t terms, int64_t times = 1) {
    if (times <= 0) return;
    t.equations += times;
    t.nonzeros += terms * times;
  };
  const int64_t N = positive(c.N), H = positive(c.H), n = positive(c.n), P = n + 1;
  int64_t next = 0;
  for (int64_t m = 1; m <= N; ++m) {
    const Side s = c.side(m);
    // Each side starts right after the previous side's duty. The side ends at last, its duty takes
    // last + 1, and the next side is laid out from there. This is the same chain SARQ_MHEATXIDX
    // follows through counter.
    next = htxch::side_layout(next, s).last + 1;  // the side, then its duty
    const Counts sc = htxch::side_counts(s);
    t.equations += sc.equations;
    t.nonzeros += sc.nonzeros;
  }
  eq(2, N - 1);  // outlet temperature connections
  const int64_t hot_heat = c.heat_of_sign(1), cold_heat = c.heat_of_sign(-1);
  // Material streams enter only the duty matching side_sign; any other side_sign leaves them out
  // of both.
  const int64_t hot_mat = c.side_sign == 1 ? N : 0, cold_mat = c.side_sign == -1 ? N : 0;
  eq(1 + hot_heat + hot_mat);    // Hot Duty
  eq(1 + cold_heat + cold_mat);  // Cold Duty
  eq(3);                         // Duty Leakage
  eq(3);                         // Overall Energy Balance
  // All sides with their duties, then H heat duties and the four duty figures. These match
  // MHEATX_IDX words 1 to 5.
  int64_t vars = next + H + 4;
  if (n >= 1) {
    const int64_t inner = P - 2;
    // Matches SARQ_MHEATXIDX1 words 6 to 23: 5 singles, 2PH, 2N(P-2), 2H(P-2), 3P and 5n. For N 2,
    // H 1 and n 3 this gives P 4, inner 2 and 5 + 8 + 12 + 12 + 15 = 52.
    vars += 5 + 2 * P * H + 2 * (N + H) * inner + 3 * P + 5 * n;
    eq(1 + P);  // MIN APPR TEMP
    eq(4);      // LMTD
    eq(2);      // UA
    eq(5, 2);   // Hot and Cold NTU
    // Interpolated duties: on the points of their own side, or interpolated
    // along their whole curve.
    const bool mat_own = (c.side_sign == 1 && c.hot_own == 1) ||
                         (c.side_sign == -1 && c.cold_own == 1);
    // One equation per material stream and interior point. It has 2 terms when that side uses its
    // own points, otherwise 2 + 2P to interpolate across the whole curve.
    eq(mat_own ? 2 : 2 + 2 * P, N * inner);
    for (int64_t k = 0; k < H; ++k) {
      const int64_t sign = c.heat_sign[k];
      const bool own = (sign == 1 && c.hot_own == 1) || (sign == -1 && c.cold_own == 1);
      eq(own ? 2 : 2 + 2 * P, inner);
    }
    eq(3, (N + H) * inner);  // bounded duties
    // Composite temperatures, hot then cold.
    const auto composite = [&](int64_t own, int64_t mat, int64_t heat, bool material_side) {
      // On its own points a composite temperature needs a second term only when a material stream
      // or a heat stream supplies that side. Otherwise each point sums one term per contributing
      // stream.
      if (own == 1) {
        const bool supplied = material_side || heat > 0;
        eq(supplied ? 2 : 1, P);
      } else {
        eq(1 + mat + heat, P);
      }
    };
    composite(c.hot_own, hot_mat, hot_heat, c.side_sign == 1);
    composite(c.cold_own, cold_mat, cold_heat, c.side_sign == -1);
    eq(3, P);  // approach temperatures
    eq(3, n);  // interval LMTD
    eq(3, n);  // UA increments
    // Running UA and running duty chains: the first link has 2 terms, and each of the n - 1 later
    // links has 3, adding its increment to the one before.
    eq(2);     // cumulative UA: the first, then with the one before
    eq(3, n - 1);
    eq(3, n);  // duty increments
    eq(2);     // cumulative duties
    eq(3, n - 1);
  }
  t.variables = vars;
  return t;
}

}  // namespace
}  // namespace kesthost::mheatx

namespace kesthost {
// Sets the value SARQ_MHEATXNMZ adds to every later non-zero count until it is set again.
KESTHOST_API void mheatx_nmz_offset(int64_t delta) { mheatx::g_nz_offset = delta; }
}  // namespace kesthost

using namespace kesthost::mheatx;

// Lays out one material stream's side from position counter + 1 and publishes it through
// HTXCH_BOTH_IDX. Called once per stream in order, it leaves counter on that side's duty position,
// from which the next side starts.
KESTHOST_C void SARQ_MHEATXIDX(int64_t& counter, const int64_t& nss, const int64_t& ss_ids,
                               const int64_t* ncomp, const int64_t* complist,
                               const int64_t& maxcomp, const int64_t* options,
                               const int64_t* thermo, const int64_t& phase,
                               const int64_t& free_water, const int64_t& chem_flag,
                               const int64_t& chem_rec, const int64_t& zones,
                               const int64_t& dp_param) {
  const Side s = side_of(nss, ss_ids, ncomp, complist, maxcomp, options, thermo, phase,
                         free_water, chem_flag, chem_rec, zones, dp_param);
  const kesthost::htxch::SideLayout l = kesthost::htxch::side_layout(counter, s);
  // Clears every word first, so words below 29 read as zero rather than values left by an earlier
  // side.
  std::fill(std::begin(HTXCH_BOTH_IDX), std::end(HTXCH_BOTH_IDX), 0);
  // Copies words 30 onward of the side layout into the same indices.
  std::copy(l.w.begin() + 30, l.w.end(), HTXCH_BOTH_IDX + 30);
  counter = l.last + 1;
  // Word 29 holds the side's duty position, one past its last position.
  HTXCH_BOTH_IDX[29] = counter;
  // Done after the copy so the zone index queries answer for this side until another side is
  // selected.
  kesthost::htxch::select_side(l, s);
}

// Lays out the exchanger's own sections after the last side's duty, in the order counts sizes
// them. On return, counter is the last position used.
KESTHOST_C void SARQ_MHEATXIDX1(int64_t& counter, const int64_t& nstream, const int64_t& nheat,
                                const int64_t& nint) {
  using kesthost::detail::positive;
  std::fill(std::begin(MHEATX_IDX), std::end(MHEATX_IDX), 0);
  const int64_t N = positive(nstream), H = positive(nheat), n = positive(nint), P = n + 1;
  // Each section records counter + 1 and then consumes count positions. Empty sections are skipped
  // and keep 0.
  const auto put = [&](int k, int64_t count) {
    if (count <= 0) return;
    MHEATX_IDX[k] = counter + 1;
    counter += count;
  };
  put(1, H);
  for (int k = 2; k <= 5; ++k) put(k, 1);
  // Without intervals, only the heat duties and the four duty figures exist.
  if (n >= 1) {
    for (int k = 6; k <= 10; ++k) put(k, 1);
    put(11, 2 * P * H);
    // N * (P - 2) covers the interior points only. With one interval P - 2 is 0, so these four
    // sections stay 0.
    put(12, N * (P - 2));
    put(13, N * (P - 2));
    put(14, H * (P - 2));
    put(15, H * (P - 2));
    put(16, P);
    put(17, P);
    put(18, P);
    for (int k = 19; k <= 23; ++k) put(k, n);
  }
}

KESTHOST_C void SARQ_MHEATXNMZ(const int64_t& nstream, const int64_t& side_sign,
                               const int64_t& nheat, const int64_t* heat_sign,
                               const int64_t& hot_own_points, const int64_t& cold_own_points,
                               const int64_t* nss, const int64_t* ss_ids, const int64_t& ss_dim,
                               const int64_t* ncomp, const int64_t* complist,
                               const int64_t& maxcomp, const int64_t* options,
                               const int64_t* thermo, const int64_t* phase,
                               const int64_t* free_water, const int64_t* chem_flag,
                               const int64_t* chem_rec, const int64_t& zones,
                               const int64_t* dp_param, const int64_t& nint, int64_t& nvar,
                               int64_t& neqn, int64_t& nnz) {
  const Config c{nstream,  side_sign, nheat,   heat_sign, hot_own_points, cold_own_points,
                 nss,      ss_ids,    ss_dim,  ncomp,     complist,       maxcomp,
                 options,  thermo,    phase,   free_water, chem_flag,     chem_rec,
                 zones,    dp_param,  nint};
  const kesthost::Counts t = counts(c);
  nvar = t.variables;
  neqn = t.equations;
  // The offset changes only the non-zero count; the variable and equation counts come straight
  // from counts.
  nnz = t.nonzeros + g_nz_offset;
}

// Rebuilds the configuration from the enclosing function's parameter names, so those names must
// exist there, as the record parameters provide.
#define MHEATX_CONFIG                                                                       \
  Config {                                                                                  \
    nstream, side_sign, nheat, heat_sign, hot_own_points, cold_own_points, nss, ss_ids,     \
        ss_dim, ncomp, complist, maxcomp, options, thermo, phase, free_water, chem_flag,    \
        chem_rec, zones, dp_param, nint                                                     \
  }

KESTHOST_C void SARQ_MHEATXRES(const char* id, const double* values, double* residuals,
                               KEST_MHEATX_RECORD_PARAMS, double* wn1, double* wn2,
                               double* wh1, double* wh2, double* wpts, double* w20a,
                               double* w20b, double* w20c, double* w652a, double* w652b,
                               double* w652c, double* w652d, double* w652e, double* chem_work,
                               const int64_t& mu1, const int64_t& mu2, int64_t& error,
                               int64_t) {
  kesthost::EvalCall call{
      "SARQ_MHEATXRES",
      {nstream, side_sign, nheat, hot_own_points, cold_own_points, ss_dim, maxcomp, eval_flag_1,
       eval_flag_2, zones, nint, reverse_heat, mu1, mu2},
      {id, values, residuals, heat_sign, nss, ss_ids, ncomp, complist, options, thermo, phase,
       free_water, chem_flag, chem_rec, dp_param, wn1, wn2, wh1, wh2, wpts, w20a, w20b, w20c,
       w652a, w652b, w652c, w652d, w652e, chem_work}};
  // When the call is not accepted, nothing is written and error stays as record left it.
  if (!kesthost::eval::record(std::move(call), error)) return;
  const int64_t ne = counts(MHEATX_CONFIG).equations;
  // Writes one residual per sized equation, with values 0.5, 1.0, 1.5 and so on, so each slot is
  // identifiable.
  for (int64_t i = 0; i < ne; ++i) residuals[i] = 0.5 * static_cast<double>(i + 1);
  kesthost::eval::written(ne);
}

KESTHOST_C void SARQ_MHEATXJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                               const double* values, const double* residuals, double* jacobian,
                               const int64_t* row_ptr, const int64_t* columns,
                               const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag,
                               double* work, const int64_t& work_size,
                               KEST_MHEATX_RECORD_PARAMS, double* wn1, double* wn2,
                               double* wh1, double* wh2, double* wpts, double* w20a,
                               double* w20b, double* w20c, double* w652a, double* w652b,
                               double* w652c, double* w652d, double* w652e, double* chem_work,
                               const int64_t& chem_size, const int64_t& mu1, const int64_t& mu2,
                               int64_t& error, int64_t) {
  kesthost::EvalCall call{
      "SARQ_MHEATXJAC",
      {nvar, neqn, ngroups, jac_flag, work_size, nstream, side_sign, nheat, hot_own_points,
       cold_own_points, ss_dim, maxcomp, eval_flag_1, eval_flag_2, zones, nint, reverse_heat,
       chem_size, mu1, mu2},
      {id, values, residuals, jacobian, row_ptr, columns, groups, work, heat_sign, nss, ss_ids,
       ncomp, complist, options, thermo, phase, free_water, chem_flag, chem_rec, dp_param, wn1,
       wn2, wh1, wh2, wpts, w20a, w20b, w20c, w652a, w652b, w652c, w652d, w652e, chem_work}};
  if (!kesthost::eval::record(std::move(call), error)) return;
  // The sparse row pointers bound the Jacobian entries. For example, row_ptr[0] 1 and
  // row_ptr[neqn] 11 give 10 entries. A null row_ptr or a neqn of 0 or below writes none.
  const int64_t n = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  // Entries run 1.0, 1.25, 1.5 and so on in storage order, independent of the row and column they
  // belong to.
  for (int64_t k = 0; k < n; ++k) jacobian[k] = 1.0 + 0.25 * static_cast<double>(k);
  kesthost::eval::written(n);
}

// Stream duplicator sizing and layout of the reference host, written from the
// duplicator's equation list.
//
// Material form, variables in order: the inlet (every substream with
// components: MOLES, TEMP, PRES, ENTH, MVOL, fractions) from position 1; per
// outlet, per substream with components MASS, [VOLUME], MOLES .. fractions;
// then the outlet's factor when every outlet has one.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "eval_recorder.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"

extern "C" {
// Result table of SARQ_DUPLIDX, cleared on every call. Entries 1–3 and 5–11 get 1-based variable
// positions. Entries 0 and 4 are never written and stay 0, and so does every entry when that
// routine returns early.
KESTHOST_API int64_t DUPL_IDX[12] = {};
}

namespace {

// Set by dupl_nmz_offset, which replaces it rather than adding to it. Only SARQ_DUPLNMZ adds it,
// and only to the non-zero count.
int64_t g_nz_offset = 0;
// The factor flag of the last sizing, for the index routine.
bool g_factors = false;

// The sizes counts_of derives: variables, equations and non-zeroes.
struct Counts {
  int64_t vars = 0, eqns = 0, nz = 0;
};

// In the non-material form (vector[1] set), there is one inlet variable plus one variable per
// outlet, or two with factors. Each outlet has one equation and 2 or 3 non-zeroes; for example, 3
// outlets with factors give 7, 3 and 9. Otherwise each substream with components is summed. For
// example, one substream of 2 components, a volume unit and 2 outlets without factors give inlet 7
// and per outlet 9, so the result is 25 variables, 18 equations and 42 non-zeroes.
Counts counts_of(int64_t nsub, int64_t outlets, const int64_t* counts, int64_t volume_unit,
                 const int64_t* vector) {
  Counts c;
  // Negative outlet counts act as zero outlets.
  const int64_t n = std::max<int64_t>(outlets, 0);
  const int64_t f = vector && vector[2] == 2 ? 1 : 0;
  if (vector && vector[1] != 0) {
    c.vars = 1 + n * (1 + f);
    c.eqns = n;
    c.nz = n * (2 + f);
    return c;
  }
  const int64_t v = volume_unit > 0 ? 1 : 0;
  int64_t inlet = 0, per_outlet_vars = 0, per_outlet_eqns = 0, per_outlet_nz = 0;
  for (int64_t s = 0; s < nsub; ++s) {
    // Null counts make every substream empty, which leaves only the n*f factor variables.
    const int64_t cs = counts ? counts[s] : 0;
    if (cs <= 0) continue;
    inlet += cs + 5;
    per_outlet_vars += cs + 6 + v;
    per_outlet_eqns += cs + 6 + v;
    per_outlet_nz += 3 * cs + 12 + 3 * v + f;
  }
  c.vars = inlet + n * (f + per_outlet_vars);
  c.eqns = n * per_outlet_eqns;
  c.nz = n * per_outlet_nz;
  return c;
}

}  // namespace

namespace kesthost {
// Replaces the offset that later SARQ_DUPLNMZ calls add to nnz.
KESTHOST_API void dupl_nmz_offset(int64_t delta) { g_nz_offset = delta; }
}  // namespace kesthost

KESTHOST_C void SARQ_DUPLNMZ(const int64_t& nsub, const int64_t&, const int64_t& outlets,
                             const int64_t* counts, const int64_t& volume_unit,
                             const int64_t*, const int64_t* vector, int64_t& nvar,
                             int64_t& neqn, int64_t& nnz) {
  const Counts c = counts_of(nsub, outlets, counts, volume_unit, vector);
  // SARQ_DUPLIDX reads this flag, so the sizing call must come before the index calls for the same
  // block.
  g_factors = vector && vector[2] == 2;
  nvar = c.vars;
  neqn = c.eqns;
  nnz = c.nz + g_nz_offset;
}

// Example: two substreams of 2 and 3 components, no volume, no factors, s=2 and outlet=2. The
// inlet part totals 15 with substream 2 starting at 8; per_outlet is 17; first = 15+17+8 = 40. The
// result is IDX[1]=8, IDX[2]=IDX[3]=41, IDX[5..9]=42..46 and IDX[10]=47.
KESTHOST_C void SARQ_DUPLIDX(const int64_t&, const int64_t& outlet, const int64_t& s,
                             const int64_t& nsub, const int64_t&, const int64_t&,
                             const int64_t* counts, const int64_t& volume_unit) {
  std::fill(std::begin(DUPL_IDX), std::end(DUPL_IDX), 0);
  // Reads counts from 1 and treats negative counts as 0.
  const auto c = [&](int64_t j) { return std::max<int64_t>(counts[j - 1], 0); };
  // Out-of-range or empty substreams and outlets below 1 leave the table all zero.
  if (s < 1 || s > nsub || c(s) == 0 || outlet < 1) return;
  const int64_t v = volume_unit > 0 ? 1 : 0;
  int64_t pos = 0, inlet = 0;
  for (int64_t j = 1; j <= nsub; ++j) {
    // The loop keeps going after s, so pos ends as the whole inlet length.
    if (j == s) inlet = pos + 1;
    if (c(j) > 0) pos += c(j) + 5;
  }
  int64_t per_outlet = g_factors ? 1 : 0;
  for (int64_t j = 1; j <= nsub; ++j)
    if (c(j) > 0) per_outlet += c(j) + 6 + v;
  int64_t first = pos + (outlet - 1) * per_outlet;
  for (int64_t j = 1; j < s; ++j)
    if (c(j) > 0) first += c(j) + 6 + v;
  DUPL_IDX[1] = inlet;
  DUPL_IDX[2] = first + 1;
  // Without a volume unit there is no VOLUME slot, and entry 3 repeats MASS's position.
  DUPL_IDX[3] = v ? first + 2 : first + 1;
  DUPL_IDX[5] = first + 2 + v;
  for (int e = 6; e <= 9; ++e) DUPL_IDX[e] = DUPL_IDX[5] + (e - 5);
  DUPL_IDX[10] = DUPL_IDX[5] + 5;
  // The factor is the last variable of the outlet's block. With factors in the example, per_outlet
  // is 18, so outlet 2's factor is at 15+36 = 51.
  DUPL_IDX[11] = g_factors ? pos + outlet * per_outlet : 0;
}

using kesthost::EvalCall;

// Records the call. When the recorder accepts it, fills as many residuals as the sizing has
// equations with 0.5, 1.0, 1.5 and so on.
KESTHOST_C void SARQ_DUPLRES(const double* values, double* residuals, const int64_t& nsub,
                             const int64_t& subset, const int64_t& outlets,
                             const int64_t* counts, const int64_t* ids, const int64_t& limit,
                             const int64_t& volume_unit, const double* mass_factor,
                             const double* volume_factor, const int64_t* options,
                             const int64_t* vector, int64_t& status) {
  EvalCall c{"SARQ_DUPLRES",
             {nsub, subset, outlets, limit, volume_unit},
             {values, residuals, counts, ids, mass_factor, volume_factor, options, vector}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // Uses the same arguments as SARQ_DUPLNMZ, so the count matches its neqn.
  const int64_t n = counts_of(nsub, outlets, counts, volume_unit, vector).eqns;
  for (int64_t i = 0; i < n; ++i) residuals[i] = 0.5 * static_cast<double>(i + 1);
  kesthost::eval::written(n);
}

KESTHOST_C void SARQ_DUPLJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                             const double* values, const double* residuals, double* jacobian,
                             const int64_t* row_ptr, const int64_t* columns,
                             const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag,
                             double* work, const int64_t& work_size, const int64_t& twenty,
                             const int64_t& nsub, const int64_t& subset, const int64_t& outlets,
                             const int64_t* counts, const int64_t* ids, const int64_t& limit,
                             const int64_t& volume_unit, const double* mass_factor,
                             const double* volume_factor, const int64_t* options,
                             const int64_t* vector, const int64_t& mu1, const int64_t& mu2,
                             int64_t& status, int64_t) {
  EvalCall c{"SARQ_DUPLJAC",
             {nvar, neqn, ngroups, jac_flag, work_size, twenty, nsub, subset, outlets, limit,
              volume_unit, mu1, mu2},
             {id, values, residuals, jacobian, row_ptr, columns, groups, work, counts, ids,
              mass_factor, volume_factor, options, vector}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // The non-zero count is the span of the row pointers; for example, {1,3,6} with neqn=2 gives 5
  // values, 1.0 through 2.0. A null row_ptr or no equations writes nothing.
  const int64_t n = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  for (int64_t k = 0; k < n; ++k) jacobian[k] = 1.0 + 0.25 * static_cast<double>(k);
  kesthost::eval::written(n);
}

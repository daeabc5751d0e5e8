// Splitter sizing and layout of the reference host. Written from the
// splitter's equation list, independently of the library's builder, so that
// the builder's self-check compares two separate derivations.
//
// Material form, variables in this order: the inlet-mixer section with its
// flash when option word 21 asks for one (as the inlet mixer sizes it; its
// mixed stream is the splitter's inlet); the inlet totals when the inlet has
// several substreams with components (MASS, [VOLUME], [STDVOL], MOLES, as an
// outlet's); the inlet stream (every substream with components: MOLES, TEMP,
// PRES, ENTH, MVOL, fractions); the TRUE inlet (first substream) when the
// options ask for one; then per outlet in file order: the outlet totals
// (several substreams: MASS, [VOLUME], [STDVOL], MOLES), per substream MASS,
// [VOLUME], [STDVOL] and its stream block, the split variables of its slots,
// the ratios of its slots. A slot is a substream with element 5 of the option
// vector set, else the outlet as a whole.
//
// Heat or work form: [NH inlets], the total inlet, per outlet its flow and
// [ratio].
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "eval_recorder.h"
#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

extern "C" {
KESTHOST_API int64_t SPLIT_IDX[51] = {};
}

namespace {

int64_t g_nz_offset = 0;

int64_t option(const int64_t* options, int k) { return options ? options[k - 1] : 0; }
int64_t b2i(bool b) { return b ? 1 : 0; }

// Whether a split code adds a variable (and an equation) of its own.
bool adds_variable(int64_t code) {
  switch (code) {
    case 2: case 4: case 5: case 6: case 8: case 9: case 10: case 12: case 13: case 14:
    case 16: case 17: case 18:
      return true;
    default:
      return false;
  }
}
bool limit_code(int64_t code) { return adds_variable(code) && code != 2 && code % 4 != 0; }

// The configuration as the sizing and the index routines see it.
struct Split {
  int64_t nsub = 0, outlets = 0, v = 0, t = 0, r = 0;
  bool per_sub = false;
  std::vector<int64_t> counts;      // nsub
  std::vector<int64_t> codes;       // outlets, or nsub x outlets
  std::vector<int64_t> groups;      // as codes
  std::vector<int64_t> ranks;       // outlets
  std::vector<int64_t> members;     // member counts, as the caller's list
  bool true_inlet = false;

  Split() = default;
  Split(int64_t nsub_, int64_t outlets_, const int64_t* counts_, int64_t volume_unit,
        const int64_t* options, const int64_t* vector, const int64_t* codes_,
        const int64_t* groups_, const int64_t* ranks_)
      : nsub(std::max<int64_t>(nsub_, 0)), outlets(std::max<int64_t>(outlets_, 0)) {
    v = b2i(volume_unit > 0);
    t = v * b2i(option(options, 10) == 1);
    r = b2i(vector && vector[3] == 1);
    per_sub = vector && vector[4] != 0;
    if (counts_) counts.assign(counts_, counts_ + nsub);
    const int64_t n = slots_per_outlet() * outlets;
    if (codes_) codes.assign(codes_, codes_ + n);
    if (groups_) groups.assign(groups_, groups_ + n);
    if (ranks_) ranks.assign(ranks_, ranks_ + outlets);
    true_inlet = SARQ_ISTRUE(option(options, 22), option(options, 24)) != 0;
  }

  int64_t slots_per_outlet() const { return per_sub ? nsub : 1; }
  int64_t c(int64_t s) const { return s >= 1 && s <= nsub ? std::max<int64_t>(counts[s - 1], 0) : 0; }
  bool active(int64_t s) const { return c(s) > 0; }
  int64_t active_count() const {
    int64_t n = 0;
    for (int64_t s = 1; s <= nsub; ++s) n += b2i(active(s));
    return n;
  }
  // Slot numbers of an outlet: the active substreams, or the single slot 1.
  std::vector<int64_t> slots() const {
    std::vector<int64_t> out;
    if (!per_sub) {
      out.push_back(1);
      return out;
    }
    for (int64_t s = 1; s <= nsub; ++s)
      if (active(s)) out.push_back(s);
    return out;
  }
  int64_t entry(int64_t k, int64_t slot) const { return (k - 1) * slots_per_outlet() + slot - 1; }
  int64_t code(int64_t k, int64_t slot) const {
    const int64_t e = entry(k, slot);
    return e >= 0 && e < static_cast<int64_t>(codes.size()) ? codes[e] : 0;
  }
  int64_t x(int64_t k, int64_t slot) const { return b2i(adds_variable(code(k, slot))); }
  // |rank| of outlet k, 0 when outside 1..outlets.
  int64_t rank(int64_t k) const {
    if (k < 1 || k > static_cast<int64_t>(ranks.size())) return 0;
    const int64_t a = std::llabs(ranks[k - 1]);
    return a >= 1 && a <= outlets ? a : 0;
  }
  bool lower(int64_t i, int64_t k) const {
    return i != k && rank(i) != 0 && rank(k) != 0 && rank(i) < rank(k);
  }
};

// Non-zeroes of outlet k's split equation of one slot.
int64_t spec_nonzeros(const Split& sp, int64_t k, int64_t slot, const int64_t* member_counts,
                      int64_t groups_known) {
  const int64_t code = sp.code(k, slot);
  if (!adds_variable(code)) return 0;
  int64_t n = 0;
  if (limit_code(code)) {
    n = 3;
    for (int64_t i = 1; i <= sp.outlets; ++i) n += b2i(sp.lower(i, k));
    return n;
  }
  if (code == 2) {
    n = 3;
    for (int64_t i = 1; i <= sp.outlets; ++i)
      if (sp.lower(i, k) && (sp.ranks[i - 1] > 0 || sp.code(i, slot) != 2)) ++n;
    return n;
  }
  // Key codes: the split variable, then per substream holding
  // members its total moles and the members.
  n = 1;
  const int64_t e = sp.entry(k, slot);
  const int64_t g = e < static_cast<int64_t>(sp.groups.size()) ? sp.groups[e] : 0;
  if (g < 1 || g > groups_known || !member_counts) return n;
  if (sp.per_sub) {
    const int64_t mc = member_counts[g - 1];
    if (mc != 0) n += 1 + mc;
  } else {
    for (int64_t s = 1; s <= sp.nsub; ++s) {
      const int64_t mc = member_counts[(g - 1) * sp.nsub + s - 1];
      if (mc != 0 && sp.active(s)) n += 1 + mc;
    }
  }
  return n;
}

kesthost::Counts heat_counts(const int64_t* options, int64_t outlets, int64_t r) {
  const int64_t nh = option(options, 28);
  const int64_t m = nh >= 2 ? nh : 0;
  const int64_t n = std::max<int64_t>(outlets, 0);
  kesthost::Counts c;
  c.variables = m + 1 + n * (1 + r);
  c.equations = b2i(m > 0) + (r == 1 ? n + 1 : 1);
  c.nonzeros = (m > 0 ? m + 1 : 0) + (r == 1 ? 4 * n : n + 1);
  return c;
}

kesthost::Counts material_counts(const Split& sp, const int64_t* member_counts,
                                 int64_t groups_known) {
  kesthost::Counts c;
  const int64_t S = sp.active_count();
  for (int64_t s = 1; s <= sp.nsub; ++s)
    if (sp.active(s)) c.variables += sp.c(s) + 5;
  if (sp.true_inlet && sp.active(1)) c.variables += sp.c(1) + 5;
  const auto slots = sp.slots();
  const int64_t bases = 1 + sp.v + sp.t;
  if (S > 1) {
    // Inlet totals: MASS and STDVOL on each substream's moles and
    // fractions, VOLUME on its moles and molar volume, MOLES on its moles.
    int64_t terms = 0;
    for (int64_t s = 1; s <= sp.nsub; ++s)
      if (sp.active(s)) terms += 1 + sp.c(s);
    c.variables += bases + 1;
    c.equations += bases + 1;
    c.nonzeros += (1 + terms) + sp.v * (1 + 2 * S) + sp.t * (1 + terms) + (1 + S);
  }
  for (int64_t k = 1; k <= sp.outlets; ++k) {
    if (S > 1) {
      c.variables += bases + 1;
      c.equations += bases + 1;
      c.nonzeros += (S + 1) * (bases + 1);
    }
    for (int64_t s = 1; s <= sp.nsub; ++s) {
      if (!sp.active(s)) continue;
      const int64_t n = sp.c(s);
      c.variables += bases + 5 + n;
      c.equations += bases + sp.r + 4 + n;
      c.nonzeros += (2 + n) + 3 * sp.v + sp.t * (2 + n) + 3 * sp.r + 8 + 2 * n;
    }
    for (int64_t slot : slots) {
      c.variables += sp.x(k, slot) + sp.r;
      c.equations += sp.x(k, slot);
      c.nonzeros += spec_nonzeros(sp, k, slot, member_counts, groups_known);
    }
  }
  if (sp.outlets > 1) {
    const int64_t balances = sp.per_sub ? static_cast<int64_t>(slots.size()) : 1;
    c.equations += balances;
    c.nonzeros += balances * (sp.r ? sp.outlets : sp.outlets + 1);
  }
  return c;
}

// What the last SARQ_SPLITIDX call laid out, for SARQ_SPLITIDX1.
struct Layout {
  Split sp;
  std::vector<int64_t> inlet_start;          // per substream (0: none)
  std::vector<int64_t> totals;               // per outlet: first total (0: none)
  std::vector<std::vector<int64_t>> sub;     // per outlet, per substream: MASS
  std::vector<std::vector<int64_t>> spec;    // per outlet, per slot: variable (0: none)
  std::vector<std::vector<int64_t>> ratio;   // per outlet, per slot: variable (0: none)
  int64_t nvar = 0;
};

Layout g_layout;

// Lays the block out after the `before` variables of the inlet-mixer
// section.
Layout lay_out(const Split& sp, int64_t before) {
  Layout l;
  l.sp = sp;
  int64_t pos = before;
  if (sp.active_count() > 1) {
    SPLIT_IDX[1] = 1;
    SPLIT_IDX[5] = ++pos;
    if (sp.v) {
      SPLIT_IDX[2] = 1;
      SPLIT_IDX[6] = ++pos;
    }
    if (sp.t) {
      SPLIT_IDX[3] = 1;
      SPLIT_IDX[7] = ++pos;
    }
    SPLIT_IDX[4] = 1;
    SPLIT_IDX[8] = ++pos;
    // An absent total points at the total moles, as an outlet's does.
    for (int e : {6, 7})
      if (SPLIT_IDX[e] == 0) SPLIT_IDX[e] = SPLIT_IDX[8];
  }
  SPLIT_IDX[9] = pos + 1;
  if (sp.active_count() <= 1)
    for (int e = 5; e <= 8; ++e) SPLIT_IDX[e] = SPLIT_IDX[9];
  l.inlet_start.assign(static_cast<size_t>(sp.nsub + 1), 0);
  for (int64_t s = 1; s <= sp.nsub; ++s) {
    if (!sp.active(s)) continue;
    l.inlet_start[s] = pos + 1;
    pos += sp.c(s) + 5;
  }
  SPLIT_IDX[23] = 0;
  if (sp.true_inlet && sp.active(1)) {
    SPLIT_IDX[23] = pos + 1;
    pos += sp.c(1) + 5;
  }
  const int64_t S = sp.active_count();
  const int64_t per = sp.slots_per_outlet();
  l.totals.assign(static_cast<size_t>(sp.outlets + 1), 0);
  l.sub.assign(static_cast<size_t>(sp.outlets + 1), std::vector<int64_t>(sp.nsub + 1, 0));
  l.spec.assign(static_cast<size_t>(sp.outlets + 1), std::vector<int64_t>(per + 1, 0));
  l.ratio.assign(static_cast<size_t>(sp.outlets + 1), std::vector<int64_t>(per + 1, 0));
  for (int64_t k = 1; k <= sp.outlets; ++k) {
    if (S > 1) {
      l.totals[k] = pos + 1;
      pos += 2 + sp.v + sp.t;
    }
    for (int64_t s = 1; s <= sp.nsub; ++s) {
      if (!sp.active(s)) continue;
      l.sub[k][s] = pos + 1;
      pos += 1 + sp.v + sp.t + 5 + sp.c(s);
    }
    for (int64_t slot : sp.slots())
      if (sp.x(k, slot)) l.spec[k][slot] = ++pos;
    if (sp.r)
      for (int64_t slot : sp.slots()) l.ratio[k][slot] = ++pos;
  }
  l.nvar = pos;
  return l;
}

// Points 29-34 at inlet substream s and, for outlet k >= 1, 36-50 at it.
void point(const Layout& l, int64_t k, int64_t s) {
  const Split& sp = l.sp;
  if (s >= 1 && s <= sp.nsub && l.inlet_start[s] > 0) {
    for (int e = 29; e <= 34; ++e) SPLIT_IDX[e] = l.inlet_start[s] + (e - 29);
  }
  if (k < 1 || k > sp.outlets || s < 1 || s > sp.nsub || l.sub[k][s] == 0) return;
  int64_t p = l.sub[k][s];
  SPLIT_IDX[40] = p;
  SPLIT_IDX[41] = sp.v ? ++p : 0;
  SPLIT_IDX[42] = sp.t ? ++p : 0;
  for (int e = 43; e <= 48; ++e) SPLIT_IDX[e] = ++p;
  const int64_t slot = sp.per_sub ? s : 1;
  SPLIT_IDX[49] = l.ratio[k][slot];
  SPLIT_IDX[50] = l.spec[k][slot];
  for (int e : {41, 42, 49, 50})
    if (SPLIT_IDX[e] == 0) SPLIT_IDX[e] = SPLIT_IDX[43];
  if (l.totals[k] > 0) {
    int64_t q = l.totals[k];
    SPLIT_IDX[36] = q;
    SPLIT_IDX[37] = sp.v ? ++q : 0;
    SPLIT_IDX[38] = sp.t ? ++q : 0;
    SPLIT_IDX[39] = ++q;
    for (int e : {37, 38})
      if (SPLIT_IDX[e] == 0) SPLIT_IDX[e] = SPLIT_IDX[39];
  } else {
    for (int e = 36; e <= 39; ++e) SPLIT_IDX[e] = SPLIT_IDX[e + 4];
  }
}

void sizes(const int64_t& nsub, const int64_t& outlets, const int64_t* counts,
           const int64_t& volume_unit, const int64_t* options, const int64_t* vector,
           const int64_t* codes, const int64_t* groups, const int64_t* member_counts,
           const int64_t* ranks, int64_t groups_known, int64_t& nvar, int64_t& neqn,
           int64_t& nnz) {
  const int64_t cls = vector ? vector[1] : 0;
  kesthost::Counts c;
  if (cls != 0) {
    c = heat_counts(options, outlets, b2i(vector && vector[3] == 1));
  } else {
    const Split sp(nsub, outlets, counts, volume_unit, options, vector, codes, groups, ranks);
    c = material_counts(sp, member_counts, groups_known);
  }
  nvar = c.variables;
  neqn = c.equations;
  nnz = c.nonzeros;
}

}  // namespace

namespace kesthost {
KESTHOST_API void split_nmz_offset(int64_t delta) { g_nz_offset = delta; }
}  // namespace kesthost

KESTHOST_C void SARQ_SPLITNMZ(const int64_t& nsub, const int64_t&, const int64_t& outlets,
                              const int64_t* counts, const int64_t& volume_unit,
                              const int64_t* options, const int64_t* vector,
                              const int64_t* codes, const int64_t* groups,
                              const int64_t* member_counts, const int64_t*, const int64_t*,
                              const int64_t* ranks, int64_t& nvar, int64_t& neqn, int64_t& nnz) {
  // The number of key groups is not among the arguments: every group number
  // from 1 is taken as known.
  sizes(nsub, outlets, counts, volume_unit, options, vector, codes, groups, member_counts, ranks,
        INT64_MAX, nvar, neqn, nnz);
  nnz += g_nz_offset;
}

KESTHOST_C void SARQ_SPLITIDX(int64_t& nvar, const int64_t& nsub, const int64_t& subset,
                              const int64_t& outlets, const int64_t* counts,
                              const int64_t* mix_counts, const int64_t* mix_ids,
                              const int64_t& limit, const int64_t* thermo,
                              const int64_t* options, const int64_t& volume_unit,
                              const int64_t* vector, const int64_t* codes) {
  std::fill(std::begin(SPLIT_IDX), std::end(SPLIT_IDX), 0);
  const Split sp(nsub, outlets, counts, volume_unit, options, vector, codes, nullptr, nullptr);
  // The inlet-mixer section (nothing without option word 21) comes first:
  // its inlets, their pressure drops, the minimum inlet pressure and the
  // mixer's pressure drop, and its flash, as the inlet mixer counts them.
  int64_t mixer_vars = 0, mixer_eqns = 0, mixer_nz = 0;
  SARQ_IMIX1NMZ(nsub, subset, int64_t{1}, mix_counts, mix_ids, limit, thermo, options, mixer_vars,
                mixer_eqns, mixer_nz);
  g_layout = lay_out(sp, mixer_vars);
  point(g_layout, 1, 1);
  nvar = g_layout.nvar;
}

KESTHOST_C void SARQ_SPLITIDX1(const int64_t& outlet, const int64_t& s, const int64_t&,
                               const int64_t&, const int64_t*, const int64_t&, const int64_t*,
                               const int64_t*, const int64_t*) {
  point(g_layout, outlet, s);
}

// ---- evaluation, on the shared recorder --------------------------------------

using kesthost::EvalCall;

namespace {
int64_t residual_count(int64_t nsub, int64_t outlets, const int64_t* counts,
                       int64_t volume_unit, const int64_t* options, const int64_t* vector,
                       const int64_t* codes, const int64_t* groups, const int64_t* member_counts,
                       const int64_t* ranks) {
  int64_t nvar = 0, neqn = 0, nnz = 0;
  sizes(nsub, outlets, counts, volume_unit, options, vector, codes, groups, member_counts, ranks,
        INT64_MAX, nvar, neqn, nnz);
  return neqn;
}
}  // namespace

KESTHOST_C void SARQ_SPLITRES(
    const char* id, const double* values, double* residuals, const int64_t& nsub,
    const int64_t& subset, const int64_t& outlets, const int64_t* counts, const int64_t* ids,
    const int64_t* mix_counts, const int64_t* mix_ids, const int64_t& limit,
    const int64_t* thermo, const int64_t& volume_unit, const double* mass_factor,
    const double* volume_factor, const int64_t* options, const int64_t* vector,
    const int64_t* codes, const int64_t* key_groups, const int64_t* member_counts,
    const int64_t* starts, const int64_t* member_data, const int64_t* members,
    const int64_t* ranks, const int64_t* order, double* w1, double*, double*, double*, double*,
    double*, double*, double* w8, double* chem_work, const int64_t& mu1, const int64_t& mu2,
    int64_t& status, int64_t) {
  EvalCall c{"SARQ_SPLITRES",
             {nsub, subset, outlets, limit, volume_unit, mu1, mu2},
             {id, values, residuals, counts, ids, mix_counts, mix_ids, thermo, mass_factor,
              volume_factor, options, vector, codes, key_groups, member_counts, starts,
              member_data, members, ranks, order, w1, w8, chem_work}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  int64_t n = residual_count(nsub, outlets, counts, volume_unit, options, vector, codes,
                             key_groups, member_counts, ranks);
  if (vector && vector[1] == 0) {
    int64_t mv = 0, me = 0, mz = 0;
    SARQ_IMIX1NMZ(nsub, subset, int64_t{1}, mix_counts, mix_ids, limit, thermo, options, mv, me,
                  mz);
    n += me;
  }
  for (int64_t i = 0; i < n; ++i) residuals[i] = 0.5 * static_cast<double>(i + 1);
  kesthost::eval::written(n);
}

KESTHOST_C void SARQ_SPLITJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t& nsub, const int64_t& subset,
    const int64_t& outlets, const int64_t* counts, const int64_t* ids, const int64_t*,
    const int64_t*, const int64_t& limit, const int64_t*, const int64_t& volume_unit,
    const double*, const double*, const int64_t* options, const int64_t* vector,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, double*, double*, double*, double*, double*,
    double*, double*, double*, double* chem_work, const int64_t& chem_len, const int64_t& mu1,
    const int64_t& mu2, int64_t& status, int64_t) {
  EvalCall c{"SARQ_SPLITJAC",
             {nvar, neqn, ngroups, jac_flag, work_size, twenty, nsub, subset, outlets, limit,
              volume_unit, chem_len, mu1, mu2},
             {id, values, residuals, jacobian, row_ptr, columns, groups, work, counts, ids,
              options, vector, chem_work}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  const int64_t n = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  for (int64_t k = 0; k < n; ++k) jacobian[k] = 1.0 + 0.25 * static_cast<double>(k);
  kesthost::eval::written(n);
}

KESTHOST_C void SARQ_SPLITRPT(const char* id, const char* title, const int64_t* counts,
                              const int64_t* ids, const int64_t& outlets, char* names,
                              const double* values, const char* general_text,
                              const int64_t& mass_unit, const int64_t& volume_unit,
                              const double* mass_factor, const double* volume_factor,
                              const int64_t* options, const int64_t* vector,
                              const int64_t& mu1, const int64_t& report_unit, int64_t& status,
                              int64_t id_len, int64_t, int64_t, int64_t) {
  EvalCall c{"SARQ_SPLITRPT",
             {outlets, mass_unit, volume_unit, mu1, report_unit},
             {id, title, counts, ids, names, values, general_text, mass_factor, volume_factor,
              options, vector}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  const std::string block = kest::text::str(id, id_len);
  char line[96];
  const int len = std::snprintf(line, sizeof line, " %s splitter report", block.c_str());
  SARQ_WRITELN(report_unit, line, len);
  kesthost::eval::written(1);
}

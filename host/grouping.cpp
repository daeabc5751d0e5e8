// Structure services of the host: the work layout (SARQ_MDLPTR), grouping of
// the non-zeroes into row pointers, column pointers and column groups
// (SARQ_GROUP) and the structure check (SARQ_SPSCHK).
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"

namespace {

struct GroupState {
  int64_t duplicates = 0;
  bool fail_after_reorder = false;
  bool spschk_fail = false;
};

GroupState& gs() {
  static auto* s = new GroupState;
  return *s;
}

// Integer work SARQ_GROUP asks for; the closed form SARQ_MDLPTR hands out.
int64_t work_needed(int64_t nvar, int64_t neq, int64_t nnz) { return 2 * nnz + 2 * nvar + neq + 16; }

std::string numbers(std::initializer_list<int64_t> values) {
  std::string s;
  for (int64_t v : values) {
    if (!s.empty()) s += ' ';
    s += std::to_string(v);
  }
  return s;
}

}  // namespace

KESTHOST_C void SARQ_MDLPTR(const int64_t& mode, const int64_t& nvar, const int64_t& neq,
                            const int64_t& nnz, const int64_t& std_unit, const int64_t& err_unit,
                            int64_t& work_len, int64_t& used_int, int64_t& used_real,
                            int64_t& used_char, int64_t& error) {
  kesthost::call_log_add("SARQ_MDLPTR", numbers({mode, nvar, neq, nnz, std_unit, err_unit}));
  if (mode != 1 || nvar < 0 || neq < 0 || nnz < 0) {
    error = 1;
    return;
  }
  work_len = work_needed(nvar, neq, nnz);
  used_int = work_len;
  used_real = nvar;
  used_char = 65 * (nvar + neq);
  error = 0;
}

KESTHOST_C void SARQ_GROUP(const int64_t& neq, const int64_t& nvar, const int64_t& nnz,
                           int64_t* eqns, int64_t* vars, int64_t* groups, int64_t& group_count,
                           const int64_t& /*lower_bound*/, int64_t& info, int64_t* row_ptr,
                           int64_t* col_ptr, int64_t* /*work*/, const int64_t& work_len) {
  kesthost::call_log_add("SARQ_GROUP", numbers({neq, nvar, nnz, work_len}));
  info = 0;
  GroupState& st = gs();
  st.duplicates = 0;
  if (neq < 0 || nvar < 0 || nnz < 0 || work_len < work_needed(nvar, neq, nnz)) return;
  for (int64_t k = 0; k < nnz; ++k)
    if (eqns[k] < 1 || eqns[k] > neq || vars[k] < 1 || vars[k] > nvar) return;

  // Stable sort by equation (counting positions per equation); both lists
  // move together.
  const auto n = static_cast<size_t>(nnz);
  // The work lists live from call to call: a large block's lists would
  // otherwise come fresh from the system (and be zeroed) at every grouping.
  static std::vector<int64_t> next, e, v, per_var, col_eqns, col_end;
  next.assign(static_cast<size_t>(neq) + 1, 0);  // next free position of equation i
  for (int64_t k = 0; k < nnz; ++k) ++next[static_cast<size_t>(eqns[k])];
  for (int64_t i = 1, run = 0; i <= neq; ++i) {
    const int64_t c = next[static_cast<size_t>(i)];
    next[static_cast<size_t>(i)] = run;
    run += c;
  }
  e.resize(n);
  v.resize(n);
  for (int64_t k = 0; k < nnz; ++k) {
    const auto p = static_cast<size_t>(next[static_cast<size_t>(eqns[k])]++);
    e[p] = eqns[k];
    v[p] = vars[k];
  }
  std::copy_n(e.begin(), n, eqns);
  std::copy_n(v.begin(), n, vars);
  if (st.fail_after_reorder) return;

  // Row pointers: equation i owns positions row_ptr(i) .. row_ptr(i+1) - 1.
  row_ptr[0] = 1;
  for (int64_t i = 1, k = 0; i <= neq; ++i) {
    while (k < nnz && eqns[k] == i) ++k;
    row_ptr[i] = k + 1;
  }
  // Column pointers: running counts per variable.
  per_var.assign(static_cast<size_t>(nvar) + 1, 0);
  for (int64_t k = 0; k < nnz; ++k) ++per_var[static_cast<size_t>(vars[k])];
  col_ptr[0] = 1;
  for (int64_t j = 1; j <= nvar; ++j) col_ptr[j] = col_ptr[j - 1] + per_var[static_cast<size_t>(j)];

  // Equations of each variable, each once, in ascending order (the lists are
  // sorted by equation now, so a repeated pair comes right after its first).
  col_eqns.resize(n);
  col_end.resize(static_cast<size_t>(nvar) + 1);
  for (int64_t j = 1; j <= nvar; ++j) col_end[static_cast<size_t>(j)] = col_ptr[j - 1] - 1;
  for (int64_t k = 0; k < nnz; ++k) {
    const auto j = static_cast<size_t>(vars[k]);
    int64_t& end = col_end[j];
    if (end > col_ptr[j - 1] - 1 && col_eqns[static_cast<size_t>(end - 1)] == eqns[k])
      ++st.duplicates;
    else
      col_eqns[static_cast<size_t>(end++)] = eqns[k];
  }
  // Greedy colouring in variable order: the smallest group not held by a
  // variable sharing an equation. Each equation keeps the groups given so far
  // to its variables as a bit set (bit g - 1 for group g), with the count of
  // its leading words already full. A word full in any one of the variable's
  // equations is full in their union, so the search starts past the longest
  // full run and goes word by word, joining the equations' words, up to the
  // first word with a free bit: a dense equation (an energy balance over
  // every flow) then costs a word or two per variable, not all its words.
  // The sets share one pool, each as wide as its own highest group needs, so
  // one equation with thousands of groups does not widen every other one.
  struct RowSet {
    size_t at = 0, words = 0, full = 0;
  };
  static std::vector<RowSet> rows;
  static std::vector<uint64_t> pool;
  rows.assign(static_cast<size_t>(neq) + 1, RowSet{});
  pool.clear();
  pool.reserve(static_cast<size_t>(neq) + 1);
  auto word_of = [&](const RowSet& r, size_t w) { return w < r.words ? pool[r.at + w] : 0; };
  int64_t highest = 0;
  for (int64_t j = 1; j <= nvar; ++j) {
    const int64_t* first = col_eqns.data() + (col_ptr[j - 1] - 1);
    const int64_t* last = col_eqns.data() + col_end[static_cast<size_t>(j)];
    size_t w = 0;
    for (const int64_t* i = first; i != last; ++i)
      w = std::max(w, rows[static_cast<size_t>(*i)].full);
    uint64_t joined = 0;
    for (;; ++w) {
      joined = 0;
      for (const int64_t* i = first; i != last; ++i)
        joined |= word_of(rows[static_cast<size_t>(*i)], w);
      if (joined != ~uint64_t{0}) break;
    }
    const int64_t g = static_cast<int64_t>(64 * w) + std::countr_one(joined) + 1;
    const size_t bit = static_cast<size_t>(g - 1);
    for (const int64_t* i = first; i != last; ++i) {
      RowSet& r = rows[static_cast<size_t>(*i)];
      if (bit / 64 >= r.words) {
        // The set moves to the end of the pool, twice as wide as it needs.
        const size_t words = std::max<size_t>(2 * (bit / 64 + 1), 1);
        const size_t at = pool.size();
        pool.resize(at + words, 0);
        std::copy_n(pool.begin() + static_cast<std::ptrdiff_t>(r.at), r.words,
                    pool.begin() + static_cast<std::ptrdiff_t>(at));
        r.at = at;
        r.words = words;
      }
      pool[r.at + bit / 64] |= uint64_t{1} << (bit % 64);
      while (r.full < r.words && pool[r.at + r.full] == ~uint64_t{0}) ++r.full;
    }
    groups[j - 1] = g;
    highest = std::max(highest, g);
  }
  group_count = highest;
  info = 1;
}

KESTHOST_C void SARQ_SPSCHK(const int64_t& nvar, const int64_t& neq, const int64_t* row_ptr,
                            const int64_t* col_ptr, const char* /*spec_letters*/,
                            const char* /*texts30*/, const char* /*eqn_names*/, int64_t& status,
                            int64_t, int64_t, int64_t) {
  kesthost::call_log_add("SARQ_SPSCHK", numbers({nvar, neq}));
  auto sound = [](const int64_t* p, int64_t n) {
    if (p[0] != 1) return false;
    for (int64_t i = 1; i <= n; ++i)
      if (p[i] < p[i - 1]) return false;
    return true;
  };
  const bool ok = nvar >= 0 && neq >= 0 && sound(row_ptr, neq) && sound(col_ptr, nvar) &&
                  row_ptr[neq] == col_ptr[nvar];
  status = (ok && !gs().spschk_fail) ? 0 : 1;
}

namespace kesthost {
int64_t group_duplicates() { return gs().duplicates; }
void group_fail_after_reorder(bool fail) { gs().fail_after_reorder = fail; }
void spschk_force_failure(bool fail) { gs().spschk_fail = fail; }
}  // namespace kesthost

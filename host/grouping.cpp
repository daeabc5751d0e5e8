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
  std::vector<int64_t> next(static_cast<size_t>(neq) + 1, 0);  // next free position of equation i
  for (int64_t k = 0; k < nnz; ++k) ++next[static_cast<size_t>(eqns[k])];
  for (int64_t i = 1, run = 0; i <= neq; ++i) {
    const int64_t c = next[static_cast<size_t>(i)];
    next[static_cast<size_t>(i)] = run;
    run += c;
  }
  std::vector<int64_t> e(n), v(n);
  for (int64_t k = 0; k < nnz; ++k) {
    const auto p = static_cast<size_t>(next[static_cast<size_t>(eqns[k])]++);
    e[p] = eqns[k];
    v[p] = vars[k];
  }
  std::copy(e.begin(), e.end(), eqns);
  std::copy(v.begin(), v.end(), vars);
  if (st.fail_after_reorder) return;

  // Row pointers: equation i owns positions row_ptr(i) .. row_ptr(i+1) - 1.
  row_ptr[0] = 1;
  for (int64_t i = 1, k = 0; i <= neq; ++i) {
    while (k < nnz && eqns[k] == i) ++k;
    row_ptr[i] = k + 1;
  }
  // Column pointers: running counts per variable.
  std::vector<int64_t> per_var(static_cast<size_t>(nvar) + 1, 0);
  for (int64_t k = 0; k < nnz; ++k) ++per_var[static_cast<size_t>(vars[k])];
  col_ptr[0] = 1;
  for (int64_t j = 1; j <= nvar; ++j) col_ptr[j] = col_ptr[j - 1] + per_var[static_cast<size_t>(j)];

  // Equations of each variable, each once, in ascending order (the lists are
  // sorted by equation now, so a repeated pair comes right after its first).
  std::vector<int64_t> col_eqns(n);
  std::vector<int64_t> col_end(static_cast<size_t>(nvar) + 1);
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
  // to its variables both as a list and as a bit set (bit g - 1 for group g,
  // with the highest word in use), and a variable takes from each equation
  // whichever is shorter to go through.
  std::vector<int64_t> row_groups(n);
  std::vector<int64_t> row_end(static_cast<size_t>(neq) + 1);
  for (int64_t i = 1; i <= neq; ++i) row_end[static_cast<size_t>(i)] = row_ptr[i - 1] - 1;
  size_t width = 1;  // words per equation's set
  std::vector<uint64_t> row_sets(static_cast<size_t>(neq) + 1, 0);
  std::vector<size_t> row_words(static_cast<size_t>(neq) + 1, 0);  // words in use per set
  std::vector<uint64_t> taken(width + 1, 0);
  int64_t highest = 0;
  for (int64_t j = 1; j <= nvar; ++j) {
    const int64_t* first = col_eqns.data() + (col_ptr[j - 1] - 1);
    const int64_t* last = col_eqns.data() + col_end[static_cast<size_t>(j)];
    size_t used = 0;  // words of `taken` written for this variable
    for (const int64_t* i = first; i != last; ++i) {
      const auto row = static_cast<size_t>(*i);
      const size_t words = row_words[row];
      for (size_t w = used; w < words; ++w) taken[w] = 0;
      used = std::max(used, words);
      const int64_t* g0 = row_groups.data() + (row_ptr[row - 1] - 1);
      const int64_t* g1 = row_groups.data() + row_end[row];
      if (static_cast<size_t>(g1 - g0) <= words) {
        for (const int64_t* g = g0; g != g1; ++g)
          taken[static_cast<size_t>(*g - 1) / 64] |= uint64_t{1} << ((*g - 1) % 64);
      } else {
        const uint64_t* set = row_sets.data() + row * width;
        for (size_t w = 0; w < words; ++w) taken[w] |= set[w];
      }
    }
    size_t w = 0;
    while (w < used && taken[w] == ~uint64_t{0}) ++w;
    const int64_t g = static_cast<int64_t>(64 * w) + (w < used ? std::countr_one(taken[w]) : 0) + 1;
    const size_t bit = static_cast<size_t>(g - 1);
    if (bit / 64 >= width) {
      // The sets grow by doubling.
      std::vector<uint64_t> wider((static_cast<size_t>(neq) + 1) * 2 * width, 0);
      for (size_t r = 0; r <= static_cast<size_t>(neq); ++r)
        std::copy_n(row_sets.data() + r * width, width, wider.data() + r * 2 * width);
      row_sets.swap(wider);
      width *= 2;
      taken.resize(width + 1);
    }
    for (const int64_t* i = first; i != last; ++i) {
      const auto row = static_cast<size_t>(*i);
      row_groups[static_cast<size_t>(row_end[row]++)] = g;
      row_sets[row * width + bit / 64] |= uint64_t{1} << (bit % 64);
      row_words[row] = std::max(row_words[row], bit / 64 + 1);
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

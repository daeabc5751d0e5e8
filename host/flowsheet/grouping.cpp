// Structure services of the host: the work layout (SARQ_MDLPTR), grouping of
// the non-zeroes into row pointers, column pointers and column groups
// (SARQ_GROUP) and the structure check (SARQ_SPSCHK).
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"

namespace {

struct GroupState {
  int64_t duplicates = 0;
  bool fail_after_reorder = false;
  bool wide_indexes = false;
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

namespace {

// Lists sorted by equation up to `sorted_to`, then a tail in any order: the
// tail is sorted stably into the scratch lists e and v, then merged in from
// the back, each tail entry going after the sorted entries of its equation.
// The sorted entries past it move up as one block per tail entry, so a
// short tail costs a few block moves, not a comparison per entry.
void merge_tail(int64_t* eqns, int64_t* vars, int64_t sorted_to, int64_t nnz, int64_t* e,
                int64_t* v) {
  const int64_t t = nnz - sorted_to;
  // Kept from call to call, and sorted without a buffer (equal equations by
  // position), so that grouping a large block takes no heap memory that the
  // C library would give back to the system after every creation.
  static std::vector<int64_t> order;
  order.resize(static_cast<size_t>(t));
  for (int64_t k = 0; k < t; ++k) order[static_cast<size_t>(k)] = sorted_to + k;
  std::sort(order.begin(), order.end(),
            [&](int64_t a, int64_t b) { return eqns[a] < eqns[b] || (eqns[a] == eqns[b] && a < b); });
  for (int64_t k = 0; k < t; ++k) {
    e[k] = eqns[order[static_cast<size_t>(k)]];
    v[k] = vars[order[static_cast<size_t>(k)]];
  }
  int64_t end = sorted_to;  // sorted entries not yet moved: [0, end)
  for (int64_t j = t - 1; j >= 0; --j) {
    const int64_t from = std::upper_bound(eqns, eqns + end, e[j]) - eqns;
    const auto moved = static_cast<size_t>(end - from) * sizeof(int64_t);
    if (moved > 0) {
      std::memmove(eqns + from + j + 1, eqns + from, moved);
      std::memmove(vars + from + j + 1, vars + from, moved);
    }
    eqns[from + j] = e[j];
    vars[from + j] = v[j];
    end = from;
  }
}

// The grouping proper, the counts checked and the work array long enough.
// Equation numbers and list positions are held as Index: 32 bits whenever
// they fit, so the per-variable scratch that every entry reaches at random
// takes half the cache.
template <class Index>
void group_lists(const int64_t neq, const int64_t nvar, const int64_t nnz, int64_t* eqns,
                 int64_t* vars, int64_t* groups, int64_t& group_count, int64_t& info,
                 int64_t* row_ptr, int64_t* col_ptr, int64_t* work, GroupState& st) {
  // The work array holds the scratch lists (nothing is assumed of its
  // contents): the sorted copies (nnz each), the next free position of each
  // equation (neq + 1) and a pair per variable (nvar + 1): first its count of
  // entries, then the end of its equation list and the last equation put
  // there. The entries are counted as they are checked; an entry out of
  // range leaves everything but the work array as it was.
  struct VarSlot {
    Index end, last;
  };
  const auto n = static_cast<size_t>(nnz);
  int64_t* e = work;
  int64_t* v = work + nnz;
  int64_t* next = work + 2 * nnz;
  auto* slots = reinterpret_cast<VarSlot*>(next + neq + 1);
  std::fill_n(next, neq + 1, 0);
  std::fill_n(slots, nvar + 1, VarSlot{0, 0});
  // An equation's entries mostly come one after another: they are counted
  // in a register and added when the run ends, rather than incrementing the
  // same word entry after entry.
  int64_t sorted_to = nnz;  // the lists are sorted by equation up to here
  int64_t run_eqn = 0, run_length = 0;
  for (int64_t k = 0; k < nnz; ++k) {
    const int64_t i = eqns[k], j = vars[k];
    // From 1 to the count, each in one unsigned comparison.
    if (static_cast<uint64_t>(i - 1) >= static_cast<uint64_t>(neq) ||
        static_cast<uint64_t>(j - 1) >= static_cast<uint64_t>(nvar))
      return;
    ++slots[j].end;
    if (i == run_eqn) {
      ++run_length;
      continue;
    }
    if (run_eqn > i && sorted_to == nnz) sorted_to = k;
    next[run_eqn] += run_length;
    run_eqn = i;
    run_length = 1;
  }
  next[run_eqn] += run_length;

  // Stable sort by equation (counting positions per equation); both lists
  // move together. Builders mostly record equation by equation, so the
  // lists often come sorted already and stay as they are, or sorted but for
  // a few entries added at the end, which are sorted apart and merged in.
  for (int64_t i = 1, run = 0; i <= neq; ++i) {
    const int64_t c = next[i];
    next[i] = run;
    run += c;
  }
  const int64_t tail = nnz - sorted_to;
  if (tail <= nnz / 16) {
    if (tail > 0) merge_tail(eqns, vars, sorted_to, nnz, e, v);
    for (int64_t i = 1; i < neq; ++i) next[i] = next[i + 1];
    if (neq >= 1) next[neq] = nnz;
  } else {
    for (int64_t k = 0; k < nnz;) {
      // A run of one equation's entries goes to consecutive positions.
      const int64_t i = eqns[k];
      int64_t p = next[i];
      for (; k < nnz && eqns[k] == i; ++k, ++p) {
        e[p] = i;
        v[p] = vars[k];
      }
      next[i] = p;
    }
    std::copy_n(e, n, eqns);
    std::copy_n(v, n, vars);
  }
  if (st.fail_after_reorder) return;

  // Row pointers: equation i owns positions row_ptr(i) .. row_ptr(i+1) - 1;
  // each equation's next free position is now the end of its run.
  row_ptr[0] = 1;
  for (int64_t i = 1; i <= neq; ++i) row_ptr[i] = next[i] + 1;

  // Column pointers (running counts per variable) and the equations of each
  // variable, each once, in ascending order: the lists are sorted by
  // equation now, so a repeated pair is one whose equation is the last one
  // put in its variable's list, kept beside the list's end. The lists take
  // the place of the sorted copies.
  Index* col_eqns = reinterpret_cast<Index*>(e);
  col_ptr[0] = 1;
  for (int64_t j = 1; j <= nvar; ++j) {
    col_ptr[j] = col_ptr[j - 1] + static_cast<int64_t>(slots[j].end);
    slots[j] = VarSlot{static_cast<Index>(col_ptr[j - 1] - 1), 0};
  }
  int64_t duplicates = 0;
  for (int64_t k = 0; k < nnz; ++k) {
    const auto i = static_cast<Index>(eqns[k]);
    VarSlot& slot = slots[vars[k]];
    if (slot.last == i) {
      ++duplicates;
    } else {
      col_eqns[slot.end++] = i;
      slot.last = i;
    }
  }
  st.duplicates = duplicates;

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
  static std::vector<RowSet> row_sets;
  static std::vector<uint64_t> pool;
  row_sets.assign(static_cast<size_t>(neq) + 1, RowSet{});
  pool.clear();
  pool.reserve(static_cast<size_t>(neq) + 1);
  RowSet* const rows = row_sets.data();
  uint64_t* words = pool.data();  // moves when the pool grows
  auto word_of = [&](const RowSet& r, size_t w) { return w < r.words ? words[r.at + w] : 0; };
  // The first word not full has just filled up: the full run reaches past
  // it and past any full words after it.
  auto lengthen_full_run = [&](RowSet& r) __attribute__((noinline)) {
    do ++r.full;
    while (r.full < r.words && words[r.at + r.full] == ~uint64_t{0});
  };
  // Group g - 1 taken in set r: a set too narrow for it moves to the end of
  // the pool, twice as wide as it needs.
  auto take = [&](RowSet& r, size_t bit) {
    const size_t w = bit / 64;
    if (w >= r.words) [[unlikely]] {
      const size_t wide = 2 * (w + 1);
      const size_t at = pool.size();
      pool.resize(at + wide, 0);
      words = pool.data();
      std::copy_n(words + r.at, r.words, words + at);
      r.at = at;
      r.words = wide;
    }
    // Only the first word not full can make the full run longer.
    uint64_t& word = words[r.at + w];
    word |= uint64_t{1} << (bit % 64);
    if (w == r.full && word == ~uint64_t{0}) [[unlikely]]
      lengthen_full_run(r);
  };
  int64_t highest = 0;
  for (int64_t j = 1; j <= nvar; ++j) {
    const Index* first = col_eqns + (col_ptr[j - 1] - 1);
    const Index* last = col_eqns + slots[j].end;
    size_t bit = 0;
    if (last - first == 1) {
      // Most variables are in one equation: its first free bit, in the
      // first word not full when the set reaches that far.
      RowSet& r = rows[slots[j].last];
      if (r.full < r.words) [[likely]] {
        uint64_t& word = words[r.at + r.full];
        const uint64_t held = word;
        bit = 64 * r.full + static_cast<size_t>(std::countr_one(held));
        word = held | (held + 1);  // the lowest clear bit set
        if (word == ~uint64_t{0}) [[unlikely]] lengthen_full_run(r);
      } else {
        bit = 64 * r.full;
        take(r, bit);
      }
    } else if (first != last) {  // (a variable in no equation takes group 1)
      // The first equation's first word not full is tried while the longest
      // full run is found: the equations of one variable mostly fill up
      // together, so one pass usually settles it.
      size_t w = rows[*first].full, longest = 0;
      uint64_t joined = 0;
      for (const Index* i = first; i != last; ++i) {
        const RowSet& r = rows[*i];
        longest = std::max(longest, r.full);
        joined |= word_of(r, w);
      }
      if (longest > w || joined == ~uint64_t{0})
        for (w = std::max(longest, w + (joined == ~uint64_t{0} ? 1 : 0));; ++w) {
          joined = 0;
          for (const Index* i = first; i != last; ++i) joined |= word_of(rows[*i], w);
          if (joined != ~uint64_t{0}) break;
        }
      bit = 64 * w + static_cast<size_t>(std::countr_one(joined));
      for (const Index* i = first; i != last; ++i) take(rows[*i], bit);
    }
    const auto g = static_cast<int64_t>(bit) + 1;
    groups[j - 1] = g;
    highest = std::max(highest, g);
  }
  group_count = highest;
  info = 1;
}

}  // namespace

KESTHOST_C void SARQ_GROUP(const int64_t& neq, const int64_t& nvar, const int64_t& nnz,
                           int64_t* eqns, int64_t* vars, int64_t* groups, int64_t& group_count,
                           const int64_t& /*lower_bound*/, int64_t& info, int64_t* row_ptr,
                           int64_t* col_ptr, int64_t* work, const int64_t& work_len) {
  kesthost::call_log_add("SARQ_GROUP", numbers({neq, nvar, nnz, work_len}));
  info = 0;
  GroupState& st = gs();
  st.duplicates = 0;
  if (neq < 0 || nvar < 0 || nnz < 0 || work_len < work_needed(nvar, neq, nnz)) return;

  if (static_cast<uint64_t>(nnz) < (uint64_t{1} << 32) &&
      static_cast<uint64_t>(neq) < (uint64_t{1} << 32) && !st.wide_indexes)
    group_lists<uint32_t>(neq, nvar, nnz, eqns, vars, groups, group_count, info, row_ptr,
                          col_ptr, work, st);
  else
    group_lists<uint64_t>(neq, nvar, nnz, eqns, vars, groups, group_count, info, row_ptr,
                          col_ptr, work, st);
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
void group_wide_indexes(bool wide) { gs().wide_indexes = wide; }
void spschk_force_failure(bool fail) { gs().spschk_fail = fail; }
}  // namespace kesthost

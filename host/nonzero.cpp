// The non-zero recorder of the model-equation library: every non-zero of a
// block's pattern passes through here, from the builders (SARQ_NEXT_NZ) and
// from the host's own submodels.
#include <algorithm>
#include <limits>
#include <vector>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "layout_internal.h"
#include "store_internal.h"

namespace {

// The log of calls, kept as what changes from call to call and what does
// not: each call's equation and variable, and runs of calls sharing their
// routine's name, four attribute words and written flag, whose indexes follow
// one another (a builder passes a handful of fixed attribute sets and counts
// up, and everything is written until a list is full). A non-zero then costs
// 16 bytes of log, not 72, most of what a large block's structure writes
// besides its own lists. The origin is always one of the recorder's literal
// names, so it is kept as such and made a text only when the log is asked for.
struct Logged {
  int64_t eqn, var;
};

struct Run {
  size_t first;        // the run's first call in the log
  int64_t index_base;  // a call's index less its place in the log
  const char* origin;
  int64_t a1, a2, a3, a4;
  bool written;
};

// The writable length found for the last pair of lists: valid while the
// store has made and released nothing since, so a block's run of non-zeroes
// looks its two lists up once and then costs a comparison per entry.
struct Capacity {
  const int64_t* eqns = nullptr;
  const int64_t* vars = nullptr;
  uint64_t generation = 0;
  int64_t elements = 0;
};

struct NzState {
  std::vector<Logged> log;
  std::vector<Run> runs;
  int64_t overflow = 0;
  Capacity known;
};

[[gnu::always_inline]] inline NzState& nz_state() {
  static NzState* const s = new NzState;
  return *s;
}

// Elements of a list that may be written, counted from the list's first
// element, or -1 when the list is not in the typed store. A list in the store
// may fill its allocation less the spare element that base create adds.
int64_t list_capacity(const int64_t* list) {
  if (list == nullptr || ib0 == nullptr) return -1;
  const auto p = reinterpret_cast<uintptr_t>(list);
  const auto b = reinterpret_cast<uintptr_t>(ib0);
  if (p < b || (p - b) % sizeof(int64_t) != 0) return -1;
  const auto position = static_cast<int64_t>((p - b) / sizeof(int64_t));
  int64_t offset = 0, size = 0;
  if (!kesthost::store_allocation_at(kesthost::Store::Int, position, &offset, &size) &&
      !kesthost::store_allocation_at(kesthost::Store::Real, position, &offset, &size))
    return -1;
  const int64_t n = offset + size - 1 - position;
  return n > 0 ? n : 0;
}

// Elements both lists can take: a list outside the store is not limited.
int64_t pair_capacity(const int64_t* eqns, const int64_t* vars) {
  const int64_t unlimited = std::numeric_limits<int64_t>::max();
  int64_t n = unlimited;
  for (const int64_t* list : {eqns, vars})
    if (const int64_t c = list_capacity(list); c >= 0) n = std::min(n, c);
  return n;
}

[[gnu::noinline]] void look_up(Capacity& known, const int64_t* eqns, const int64_t* vars) {
  known = Capacity{eqns, vars, kesthost::detail::store_generation(), pair_capacity(eqns, vars)};
}

// Element 1 up to the lists' writable length. The lists last looked up are
// never null (and none are known at first, with no length), so a null list
// never matches them.
inline bool fits(Capacity& known, const int64_t* eqns, const int64_t* vars, int64_t element) {
  if (known.eqns != eqns || known.vars != vars ||
      known.generation != kesthost::detail::store_generation()) [[unlikely]] {
    if (eqns == nullptr || vars == nullptr) return false;
    look_up(known, eqns, vars);
  }
  return static_cast<uint64_t>(element) - 1 < static_cast<uint64_t>(known.elements);
}

[[gnu::noinline]] void start_run(NzState& s, const char* origin, int64_t a1, int64_t a2,
                                 int64_t a3, int64_t a4, int64_t index, bool written) {
  const auto at = static_cast<int64_t>(s.log.size());
  s.runs.push_back(Run{s.log.size(), index - at, origin, a1, a2, a3, a4, written});
}

// One non-zero: written when it fits, logged either way. Inlined into both
// entries, since the builders call it once per non-zero.
[[gnu::always_inline]] inline void record(const char* origin, int64_t a1, int64_t a2,
                                          int64_t a3, int64_t a4, int64_t eqn, int64_t& counter,
                                          int64_t* nz_eqns, int64_t* nz_vars, int64_t var) {
  NzState& s = nz_state();
  const int64_t k = ++counter;
  const bool write = fits(s.known, nz_eqns, nz_vars, k);
  if (write) [[likely]] {
    nz_eqns[k - 1] = eqn;
    nz_vars[k - 1] = var;
  } else {
    ++s.overflow;
  }
  const Run* r = s.runs.empty() ? nullptr : &s.runs.back();
  if (r == nullptr || r->origin != origin || r->a1 != a1 || r->a2 != a2 || r->a3 != a3 ||
      r->a4 != a4 || r->written != write ||
      r->index_base + static_cast<int64_t>(s.log.size()) != k) [[unlikely]]
    start_run(s, origin, a1, a2, a3, a4, k, write);
  s.log.push_back(Logged{eqn, var});
}

}  // namespace

namespace kesthost::detail {

void record_nonzero(const char* origin, int64_t a1, int64_t a2, int64_t a3, int64_t a4,
                    int64_t eqn, int64_t& counter, int64_t* nz_eqns, int64_t* nz_vars,
                    int64_t var) {
  record(origin, a1, a2, a3, a4, eqn, counter, nz_eqns, nz_vars, var);
}

}  // namespace kesthost::detail

KESTHOST_C void SARQ_NEXT_NZ(const int64_t& a1, const int64_t& a2, const int64_t& a3,
                             const int64_t& a4, const int64_t& eqn, int64_t& counter,
                             int64_t* nz_eqns, int64_t* nz_vars, const int64_t& var) {
  record("SARQ_NEXT_NZ", a1, a2, a3, a4, eqn, counter, nz_eqns, nz_vars, var);
}

namespace kesthost {

std::vector<NzLogEntry> nz_log() {
  std::vector<NzLogEntry> out;
  out.reserve(nz_state().log.size());
  const NzState& s = nz_state();
  for (size_t r = 0; r < s.runs.size(); ++r) {
    const Run& run = s.runs[r];
    const size_t end = r + 1 < s.runs.size() ? s.runs[r + 1].first : s.log.size();
    for (size_t i = run.first; i < end; ++i) {
      const Logged& l = s.log[i];
      const int64_t index = run.index_base + static_cast<int64_t>(i);
      out.push_back(NzLogEntry{run.origin, run.a1, run.a2, run.a3, run.a4, l.eqn, l.var, index,
                               run.written});
    }
  }
  return out;
}
void nz_log_clear() {
  nz_state().log.clear();
  nz_state().runs.clear();
}
int64_t nz_overflow_count() { return nz_state().overflow; }
void nz_overflow_reset() { nz_state().overflow = 0; }

}  // namespace kesthost

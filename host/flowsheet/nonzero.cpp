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

// What the calls of one run share: the routine's name, the four attribute
// words and whether they were written.
struct RunWords {
  const char* origin;
  int64_t a1, a2, a3, a4;
  bool written;
  bool operator==(const RunWords&) const = default;
};

struct Run {
  size_t first;        // the run's first call in the log
  int64_t index_base;  // a call's index less its place in the log
  RunWords words;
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

// One call as the recorder saw it, its index already counted (its written
// flag is found on the slow path).
struct Call {
  RunWords words;
  int64_t index;
  Logged entry;
  int64_t* nz_eqns;
  int64_t* nz_vars;
};

// The log lives in `log` up to `used` entries; the vector's whole size
// (`room`) may be logged into, so that a call checks one bound rather than
// growing it. The run open at the end of the log (the one the next call
// continues when its words match and its index follows) is kept apart from
// the list of runs, as words at hand.
struct NzState {
  std::vector<Logged> log;
  size_t used = 0;
  size_t room = 0;  // the log's size
  std::vector<Run> runs;
  RunWords open{};        // no open run while its origin is null (origins never are)
  int64_t open_next = 0;  // the index a call must have to continue the run
  Call call{};            // a call the fast path hands on
  int64_t overflow = 0;
  Capacity known;
};

// Never destroyed: a block released during the process's exit may still
// reach the recorder. Constant-initialised, so a call tests no guard.
union StateHolder {
  constexpr StateHolder() : state() {}
  ~StateHolder() {}
  NzState state;
};
constinit StateHolder holder;

[[gnu::always_inline]] inline NzState& nz_state() { return holder.state; }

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

// The call left in s.call by the fast path, done in full: its lists looked
// up when they are not the known ones, a run of its own opened when it does
// not continue the open one, and the log grown when it is full.
[[gnu::noinline]] void record_slowly(NzState& s) {
  Call& c = s.call;
  const bool written = fits(s.known, c.nz_eqns, c.nz_vars, c.index);
  c.words.written = written;
  if (written) {
    c.nz_eqns[c.index - 1] = c.entry.eqn;
    c.nz_vars[c.index - 1] = c.entry.var;
  } else {
    ++s.overflow;
  }
  if (c.words != s.open || c.index != s.open_next) {
    s.runs.push_back(Run{s.used, c.index - static_cast<int64_t>(s.used), c.words});
    s.open = c.words;
  }
  if (s.used == s.room) {
    s.log.resize(std::max<size_t>(2 * s.room, 1024));
    s.room = s.log.size();
  }
  s.log[s.used++] = c.entry;
  s.open_next = c.index + 1;
}

// One non-zero: written when it fits, logged either way. Inlined into both
// entries, since the builders call it once per non-zero. Nearly every call
// writes into the lists last looked up, continues the open run and finds
// room in the log: that path calls nothing, so the entries keep everything
// in scratch registers; any other call is handed whole to the slow path, as
// the last thing done. Every argument is read before the lists are written,
// which may alias them.
[[gnu::always_inline]] inline void record(const char* origin, const int64_t& a1_ref,
                                          const int64_t& a2_ref, const int64_t& a3_ref,
                                          const int64_t& a4_ref, const int64_t& eqn_ref,
                                          int64_t& counter, int64_t* nz_eqns, int64_t* nz_vars,
                                          const int64_t& var_ref) {
  NzState& s = nz_state();
  const int64_t a1 = a1_ref, a2 = a2_ref, a3 = a3_ref, a4 = a4_ref;
  const int64_t eqn = eqn_ref, var = var_ref;
  const int64_t k = ++counter;
  const Capacity& known = s.known;
  // The checks of `fits` are spelled out here: written through helpers shared
  // with it, the compiler packs the slow path's call on every call, about an
  // eighth more instructions in this routine.
  if (known.eqns != nz_eqns || known.vars != nz_vars ||
      known.generation != kesthost::detail::store_generation() ||
      static_cast<uint64_t>(k) - 1 >= static_cast<uint64_t>(known.elements) ||
      RunWords{origin, a1, a2, a3, a4, true} != s.open || k != s.open_next ||
      s.used == s.room) [[unlikely]] {
    s.call = Call{RunWords{origin, a1, a2, a3, a4, false}, k, Logged{eqn, var}, nz_eqns, nz_vars};
    return record_slowly(s);
  }
  // The recorder's own words are read before the lists are written.
  Logged* const log = s.log.data();
  const size_t at = s.used;
  s.used = at + 1;
  s.open_next = k + 1;
  nz_eqns[k - 1] = eqn;
  nz_vars[k - 1] = var;
  log[at] = Logged{eqn, var};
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
  const NzState& s = nz_state();
  out.reserve(s.used);
  for (size_t r = 0; r < s.runs.size(); ++r) {
    const Run& run = s.runs[r];
    const size_t end = r + 1 < s.runs.size() ? s.runs[r + 1].first : s.used;
    for (size_t i = run.first; i < end; ++i) {
      const Logged& l = s.log[i];
      const int64_t index = run.index_base + static_cast<int64_t>(i);
      const RunWords& w = run.words;
      out.push_back(NzLogEntry{w.origin, w.a1, w.a2, w.a3, w.a4, l.eqn, l.var, index, w.written});
    }
  }
  return out;
}
void nz_log_clear() {
  NzState& s = nz_state();
  s.used = 0;
  s.runs.clear();
  s.open = RunWords{};
}
int64_t nz_overflow_count() { return nz_state().overflow; }
void nz_overflow_reset() { nz_state().overflow = 0; }

}  // namespace kesthost

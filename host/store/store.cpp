// The typed store of the reference host.
//
// The word store (integers and reals share positions) and the character store
// are each one reservation of address space made once, so that a pointer
// formed from a base never moves while more is allocated. A request is served
// from the released ranges first (the smallest that fits, lowest offset among
// equals, the rest of it staying free), else from the top of the store.
// Released ranges merge with free neighbours, and a free range reaching the
// top lowers the top, so a process that makes and drops blocks all day keeps
// using the same memory. Whatever is handed out is zero-filled, reused or new.
//
// Tests may switch reuse off: every request then takes fresh positions from
// the top and a released range is kept aside (its whole pages handed back to
// the system), so a stale offset points at memory nobody else owns.
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "kesttext/fixed_text.h"
#include "store_internal.h"

extern "C" {
KESTHOST_API int64_t* ib0 = nullptr;
KESTHOST_API double* b0 = nullptr;
KESTHOST_API char* cb0 = nullptr;
KESTHOST_API int64_t DMS_DMS[17] = {0, 0, 1};
}

namespace {

constexpr int64_t kGuard = 4096;  // positions 0 .. kGuard-1 are never handed out
constexpr int64_t kPage = 4096;
// Free memory above the top is given back to the system once this much of it
// has been written; below that it stays mapped for the next blocks.
constexpr int64_t kTrimBytes = int64_t{64} << 20;

struct Arena {
  unsigned char* base = nullptr;  // position 0
  int64_t elem = 1;               // bytes per position
  int64_t capacity = 0;           // positions reserved
  int64_t top = kGuard;           // positions at or above are neither live nor free-listed
  int64_t high_water = kGuard;    // highest top so far
  int64_t clean_from = kGuard;    // positions at or above hold zero bytes only
  std::map<int64_t, int64_t> free_at;                 // free range: start -> length
  std::set<std::pair<int64_t, int64_t>> free_by_size;  // (length, start) of the same ranges
  std::vector<std::pair<int64_t, int64_t>> set_aside;  // released while reuse was off
};

struct Live {
  int64_t size;
  kesthost::Store kind;
  uint64_t serial;
};

struct State {
  Arena words;
  Arena chars;
  std::map<int64_t, Live> word_allocs;
  std::map<int64_t, Live> char_allocs;
  std::map<int64_t, int64_t> host_words;  // host-kept space: start -> positions
  std::map<int64_t, int64_t> host_chars;
  int64_t live[3] = {0, 0, 0};
  int64_t live_bytes = 0;
  int64_t fail_countdown = 0;
  int64_t limit_bytes = 0;  // 0: none
  uint64_t serial = 0;
  bool reuse = true;
};

void reserve(Arena& a, int64_t elem, int64_t positions) {
  a.elem = elem;
  for (int64_t n = positions; n >= (int64_t{1} << 24); n /= 2) {
    void* p = mmap(nullptr, static_cast<size_t>(n * elem), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p != MAP_FAILED) {
      a.base = static_cast<unsigned char*>(p);
      a.capacity = n;
      return;
    }
  }
  std::fprintf(stderr, "kesthost: cannot reserve the typed store\n");
  std::abort();
}

State& state() {
  static State* s = [] {
    auto* st = new State;
    reserve(st->words, 8, int64_t{1} << 31);
    reserve(st->chars, 1, int64_t{1} << 32);
    ib0 = reinterpret_cast<int64_t*>(st->words.base);
    b0 = reinterpret_cast<double*>(st->words.base);
    cb0 = reinterpret_cast<char*>(st->chars.base);
    return st;
  }();
  return *s;
}

// Bases must exist before any library code forms an address from them.
[[maybe_unused]] const bool kInitialised = (state(), true);

int index_of(kesthost::Store k) { return static_cast<int>(k); }
int64_t bytes_per(kesthost::Store k) { return k == kesthost::Store::Char ? 1 : 8; }

bool should_fail(State& s) {
  if (s.fail_countdown > 0 && --s.fail_countdown == 0) return true;
  return false;
}

// Positions a request of `count` entries occupies. Characters start on 8-byte
// boundaries so any text can be viewed as words: their ranges are whole
// multiples of 8, which keeps every free range aligned as well.
int64_t span(bool chars, int64_t count) {
  const int64_t n = count < 1 ? 1 : count;
  return chars ? (n + 7) / 8 * 8 : n;
}

void unlist(Arena& a, std::map<int64_t, int64_t>::iterator it) {
  a.free_by_size.erase({it->second, it->first});
  a.free_at.erase(it);
}

// Positions [start, start + n) that may hold old contents become zero.
void zero(Arena& a, int64_t start, int64_t n) {
  const int64_t end = start + n < a.clean_from ? start + n : a.clean_from;
  if (end > start)
    std::memset(a.base + start * a.elem, 0, static_cast<size_t>((end - start) * a.elem));
  if (start + n > a.clean_from) a.clean_from = start + n;
}

int64_t take(Arena& a, int64_t n, bool reuse) {
  if (reuse) {
    auto fit = a.free_by_size.lower_bound({n, 0});
    if (fit != a.free_by_size.end()) {
      const auto [length, start] = *fit;
      unlist(a, a.free_at.find(start));
      if (length > n) {
        a.free_at.emplace(start + n, length - n);
        a.free_by_size.emplace(length - n, start + n);
      }
      return start;
    }
  }
  if (a.top + n > a.capacity) return 0;
  const int64_t start = a.top;
  a.top += n;
  if (a.top > a.high_water) a.high_water = a.top;
  return start;
}

// Gives the written pages above the top back to the system once they are
// many; they read as zero afterwards.
void trim(Arena& a) {
  if ((a.clean_from - a.top) * a.elem < kTrimBytes) return;
  const auto lo = reinterpret_cast<uintptr_t>(a.base + a.top * a.elem);
  const auto hi = reinterpret_cast<uintptr_t>(a.base + a.clean_from * a.elem);
  const uintptr_t plo = (lo + kPage - 1) / kPage * kPage;
  const uintptr_t phi = (hi + kPage - 1) / kPage * kPage;  // past clean_from is zero already
  if (phi <= plo || madvise(reinterpret_cast<void*>(plo), phi - plo, MADV_DONTNEED) != 0) return;
  a.clean_from = static_cast<int64_t>(plo - reinterpret_cast<uintptr_t>(a.base)) / a.elem;
}

// Returns [start, start + n) to the free ranges, merged with its neighbours;
// a range reaching the top lowers the top instead.
void give_back(Arena& a, int64_t start, int64_t n) {
  auto next = a.free_at.lower_bound(start);
  if (next != a.free_at.end() && next->first == start + n) {
    n += next->second;
    unlist(a, next);
  }
  auto prev = a.free_at.lower_bound(start);
  if (prev != a.free_at.begin()) {
    --prev;
    if (prev->first + prev->second == start) {
      start = prev->first;
      n += prev->second;
      unlist(a, prev);
    }
  }
  if (start + n == a.top) {
    a.top = start;
    trim(a);
    return;
  }
  a.free_at.emplace(start, n);
  a.free_by_size.emplace(n, start);
}

// Whole pages inside the range go back to the system (they read as zero).
void hand_pages_back(Arena& a, int64_t start, int64_t n) {
  const auto lo = reinterpret_cast<uintptr_t>(a.base + start * a.elem);
  const auto hi = reinterpret_cast<uintptr_t>(a.base + (start + n) * a.elem);
  const uintptr_t plo = (lo + kPage - 1) / kPage * kPage;
  const uintptr_t phi = hi / kPage * kPage;
  if (phi > plo) madvise(reinterpret_cast<void*>(plo), phi - plo, MADV_DONTNEED);
}

int64_t allocate(kesthost::Store kind, int64_t count) {
  State& s = state();
  if (should_fail(s) || count < 0) return 0;
  if (s.limit_bytes > 0 && count > (s.limit_bytes - s.live_bytes) / bytes_per(kind)) return 0;
  const bool chars = kind == kesthost::Store::Char;
  Arena& a = chars ? s.chars : s.words;
  const int64_t n = span(chars, count);
  const int64_t start = take(a, n, s.reuse);
  if (start == 0) return 0;
  ++kesthost::detail::store_generation_count;
  zero(a, start, n);
  (chars ? s.char_allocs : s.word_allocs)[start] = Live{count, kind, ++s.serial};
  ++s.live[index_of(kind)];
  s.live_bytes += count * bytes_per(kind);
  return start;
}

[[noreturn]] void bad_free(const char* what, int64_t offset) {
  std::fprintf(stderr, "kesthost: %s of offset %lld\n", what, static_cast<long long>(offset));
  std::abort();
}

void release(kesthost::Store kind, int64_t offset) {
  if (offset == 0) return;
  State& s = state();
  const bool chars = kind == kesthost::Store::Char;
  auto& allocs = chars ? s.char_allocs : s.word_allocs;
  auto it = allocs.find(offset);
  if (it == allocs.end()) bad_free("release of an unknown or already released allocation", offset);
  if (it->second.kind != kind) bad_free("release through the wrong store", offset);
  Arena& a = chars ? s.chars : s.words;
  const int64_t n = span(chars, it->second.size);
  s.live_bytes -= it->second.size * bytes_per(kind);
  ++kesthost::detail::store_generation_count;
  allocs.erase(it);
  --s.live[index_of(kind)];
  if (s.reuse) {
    give_back(a, offset, n);
  } else {
    hand_pages_back(a, offset, n);
    a.set_aside.emplace_back(offset, n);
  }
}

std::map<int64_t, Live>& allocs_of(State& s, kesthost::Store store) {
  return store == kesthost::Store::Char ? s.char_allocs : s.word_allocs;
}

}  // namespace

KESTHOST_C int64_t NUV_IMALLOC(const int64_t& count) { return allocate(kesthost::Store::Int, count); }
KESTHOST_C int64_t NUV_DMALLOC(const int64_t& count) { return allocate(kesthost::Store::Real, count); }
KESTHOST_C int64_t NUV_CMALLOC(const int64_t& count) { return allocate(kesthost::Store::Char, count); }
KESTHOST_C void NUV_IFREE(const int64_t& offset) { release(kesthost::Store::Int, offset); }
KESTHOST_C void NUV_DFREE(const int64_t& offset) { release(kesthost::Store::Real, offset); }
KESTHOST_C void NUV_CFREE(const int64_t& offset) { release(kesthost::Store::Char, offset); }

KESTHOST_C int64_t DMS_STRLEN(const char* text, int64_t text_len) {
  return static_cast<int64_t>(kest::text::length(text, text_len));
}

namespace kesthost {

int64_t store_live(Store store) { return state().live[index_of(store)]; }

int64_t store_live_total() {
  const State& s = state();
  return s.live[0] + s.live[1] + s.live[2];
}

int64_t store_live_bytes() { return state().live_bytes; }

int64_t store_high_water(Store store) {
  State& s = state();
  return store == Store::Char ? s.chars.high_water : s.words.high_water;
}

void store_fail_nth(int64_t k) { state().fail_countdown = k < 0 ? 0 : k; }
void store_limit_bytes(int64_t bytes) { state().limit_bytes = bytes < 0 ? 0 : bytes; }

void store_never_reuse(bool on) {
  State& s = state();
  s.reuse = !on;
  if (on) return;
  for (Arena* a : {&s.words, &s.chars}) {
    for (const auto& [start, n] : a->set_aside) give_back(*a, start, n);
    a->set_aside.clear();
  }
}

int64_t store_allocation_size(Store store, int64_t offset) {
  State& s = state();
  auto& allocs = allocs_of(s, store);
  auto it = allocs.find(offset);
  if (it == allocs.end() || it->second.kind != store) return -1;
  return it->second.size;
}

bool store_allocation_at(Store store, int64_t position, int64_t* offset, int64_t* size) {
  State& s = state();
  auto& allocs = allocs_of(s, store);
  auto it = allocs.upper_bound(position);
  if (it == allocs.begin()) return false;
  --it;
  const int64_t n = it->second.size < 1 ? 1 : it->second.size;
  if (it->second.kind != store || position >= it->first + n) return false;
  if (offset) *offset = it->first;
  if (size) *size = it->second.size;
  return true;
}

// The scan is bookkeeping of the tests and the fuzz targets, not the host's
// behaviour: a fuzzing build would otherwise trace the comparison of every
// guard word on every input (a sixth of a small block's run).
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
bool store_guard_untouched() {
  const State& s = state();
  for (int64_t i = 0; i < kGuard * 8; ++i)
    if (s.words.base[i] != 0) return false;
  for (int64_t i = 0; i < kGuard; ++i)
    if (s.chars.base[i] != 0) return false;
  return true;
}

int64_t store_guard_words() { return kGuard; }

namespace detail {
uint64_t store_allocation_serial(Store store, int64_t offset) {
  State& s = state();
  auto& allocs = allocs_of(s, store);
  auto it = allocs.find(offset);
  if (it == allocs.end() || it->second.kind != store) return 0;
  return it->second.serial;
}

uint64_t store_generation_count = 0;

int64_t store_host_take(Store store, int64_t count) {
  State& s = state();
  const bool chars = store == Store::Char;
  Arena& a = chars ? s.chars : s.words;
  const int64_t n = span(chars, count);
  const int64_t start = take(a, n, s.reuse);
  if (start == 0) return 0;
  ++kesthost::detail::store_generation_count;
  zero(a, start, n);
  (chars ? s.host_chars : s.host_words)[start] = n;
  return start;
}

void store_host_give_back(Store store, int64_t offset) {
  if (offset == 0) return;
  State& s = state();
  const bool chars = store == Store::Char;
  auto& kept = chars ? s.host_chars : s.host_words;
  const auto it = kept.find(offset);
  if (it == kept.end()) bad_free("host give-back of unknown space", offset);
  Arena& a = chars ? s.chars : s.words;
  const int64_t n = it->second;
  kept.erase(it);
  ++kesthost::detail::store_generation_count;
  if (s.reuse) {
    give_back(a, offset, n);
  } else {
    hand_pages_back(a, offset, n);
    a.set_aside.emplace_back(offset, n);
  }
}
}  // namespace detail

}  // namespace kesthost

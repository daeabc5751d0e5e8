// The typed store of the reference host.
//
// The word store (integers and reals share positions) and the character store
// are each one reservation of address space made once, so that a pointer
// formed from a base never moves while more is allocated. Allocation bumps a
// cursor; released ranges are handed back to the system, never reused, which
// keeps every new allocation zero-filled and makes a stale offset easy to see.
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "kesttext/fixed_text.h"

extern "C" {
KESTHOST_API int64_t* ib0 = nullptr;
KESTHOST_API double* b0 = nullptr;
KESTHOST_API char* cb0 = nullptr;
KESTHOST_API int64_t DMS_DMS[17] = {0, 0, 1};
}

namespace {

constexpr int64_t kGuard = 4096;  // positions 0 .. kGuard-1 are never handed out
constexpr int64_t kPage = 4096;

struct Arena {
  unsigned char* base = nullptr;  // position 0
  int64_t elem = 1;               // bytes per position
  int64_t capacity = 0;           // positions reserved
  int64_t cursor = kGuard;        // next position to hand out
};

struct Live {
  int64_t size;
  kesthost::Store kind;
};

struct State {
  Arena words;
  Arena chars;
  std::map<int64_t, Live> word_allocs;
  std::map<int64_t, Live> char_allocs;
  int64_t live[3] = {0, 0, 0};
  int64_t fail_countdown = 0;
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

bool should_fail(State& s) {
  if (s.fail_countdown > 0 && --s.fail_countdown == 0) return true;
  return false;
}

int64_t allocate(kesthost::Store kind, int64_t count) {
  State& s = state();
  if (should_fail(s) || count < 0) return 0;
  const bool chars = kind == kesthost::Store::Char;
  Arena& a = chars ? s.chars : s.words;
  const int64_t n = count < 1 ? 1 : count;
  // Characters start on 8-byte boundaries so any text can be viewed as words.
  int64_t start = chars ? (a.cursor + 7) / 8 * 8 : a.cursor;
  if (start + n > a.capacity) return 0;
  a.cursor = start + n;
  (chars ? s.char_allocs : s.word_allocs)[start] = Live{count, kind};
  ++s.live[index_of(kind)];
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
  const int64_t n = it->second.size < 1 ? 1 : it->second.size;
  // Hand whole pages inside the range back to the system.
  const auto lo = reinterpret_cast<uintptr_t>(a.base + offset * a.elem);
  const auto hi = reinterpret_cast<uintptr_t>(a.base + (offset + n) * a.elem);
  const uintptr_t plo = (lo + kPage - 1) / kPage * kPage;
  const uintptr_t phi = hi / kPage * kPage;
  if (phi > plo) madvise(reinterpret_cast<void*>(plo), phi - plo, MADV_DONTNEED);
  // The most recent allocation gives its room back, so that a routine taking
  // and releasing a work list on every call does not use up the store. The
  // room is zeroed first, as fresh room is (the pages handed back already are).
  if (offset + n == a.cursor) {
    const auto zero = [](uintptr_t from, uintptr_t to) {
      if (to > from) std::memset(reinterpret_cast<void*>(from), 0, to - from);
    };
    if (phi > plo) {
      zero(lo, plo);
      zero(phi, hi);
    } else {
      zero(lo, hi);
    }
    a.cursor = offset;
  }
  allocs.erase(it);
  --s.live[index_of(kind)];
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

void store_fail_nth(int64_t k) { state().fail_countdown = k < 0 ? 0 : k; }

int64_t store_allocation_size(Store store, int64_t offset) {
  State& s = state();
  auto& allocs = store == Store::Char ? s.char_allocs : s.word_allocs;
  auto it = allocs.find(offset);
  if (it == allocs.end() || it->second.kind != store) return -1;
  return it->second.size;
}

bool store_allocation_at(Store store, int64_t position, int64_t* offset, int64_t* size) {
  State& s = state();
  auto& allocs = store == Store::Char ? s.char_allocs : s.word_allocs;
  auto it = allocs.upper_bound(position);
  if (it == allocs.begin()) return false;
  --it;
  const int64_t n = it->second.size < 1 ? 1 : it->second.size;
  if (it->second.kind != store || position >= it->first + n) return false;
  if (offset) *offset = it->first;
  if (size) *size = it->second.size;
  return true;
}

bool store_guard_untouched() {
  const State& s = state();
  for (int64_t i = 0; i < kGuard * 8; ++i)
    if (s.words.base[i] != 0) return false;
  for (int64_t i = 0; i < kGuard; ++i)
    if (s.chars.base[i] != 0) return false;
  return true;
}

int64_t store_guard_words() { return kGuard; }

}  // namespace kesthost

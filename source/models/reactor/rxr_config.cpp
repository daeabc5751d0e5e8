/*
 * Places the 142 kinetics-configuration fields in static storage and passes them to the reactor
 * library's reader and checker. `kRooms` gives each field's count and width. `layout()` then
 * assigns word fields consecutive 8-byte slots in `g_words` and text fields consecutive character
 * ranges in `g_text`, in field order, at compile time. `field()` maps fields 78 and 79 onto 19 and
 * 20 and field 97 onto `g_twenty`. `read` expands all 142 field pointers plus the 17 text widths
 * into a single call. `check` passes a subset together with the capacities, and `derive`, run
 * after the check, caches its result for `derived()`.
 */
#include "models/reactor/rxr_config.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace kest::rxr::cfg {

namespace {

// Rooms by field; fields 78, 79 and 97 have no storage of their own.
constexpr Room kRooms[kFields + 1] = {
    {},                                                 // (0)
    {1, 48},   {1, 32},   {1, 80},   {1, 32}, {1, 16},  // 1-5
    {1},       {40},      {16},      {412},   {76},    {100},     {1},
    {200},     {200, 32}, {6},  // 6-15
    {1},       {200},     {200, 32}, {12},    {200},   {1},       {1},
    {1},       {1},       {1},  // 16-25
    {1},       {21600},   {900},     {900},   {3000},  {4000},    {3000},
    {4000},    {204},     {3000},  // 26-35
    {3000},    {204},     {4000},    {4000},  {900},   {3000},    {3000},
    {204},     {2112},    {200},  // 36-45
    {1},       {1},       {1},       {1},     {200},   {200},     {2112},
    {2112},    {2112},    {1},  // 46-55
    {2},       {2},       {2},       {2},     {2},     {2},       {6},
    {1},       {2},       {2},  // 56-65
    {2},       {2},       {2},       {2},     {6},     {2},       {204},
    {204},     {2},       {2},  // 66-75
    {200},     {200},     {0},       {0},     {3200},  {12},      {200, 32},
    {200},     {200},     {1088},  // 76-85
    {200},     {1},       {900},     {900},   {3648},  {4},       {900},
    {2},       {900},     {200, 32},  // 86-95
    {200},     {0},       {1},       {24},    {24},    {1},       {24},
    {24},      {208},     {12},  // 96-105
    {900, 12}, {900, 12}, {900, 12}, {1},     {1088},  {100, 20}, {1},
    {904},     {90000},   {1},  // 106-115
    {1},       {1},       {1},       {1},     {1},     {900},     {900},
    {900},     {40, 18},  {300, 18},  // 116-125
    {300, 18}, {300, 18}, {900},     {900},   {300},   {300},     {12},
    {6},       {12},      {1},                                           // 126-135
    {1},       {1},       {1},       {1},     {1},     {1},       {1}};  // 136-142

// Offsets per field, in words for word fields and characters for text fields, plus the running
// totals. Fields with zero count get an offset but occupy nothing.
struct Layout {
  int64_t word_at[kFields + 1] = {};
  int64_t text_at[kFields + 1] = {};
  int64_t words = 0, chars = 0;
};
// Example: field 1 {1,48} gets text offset 0 and field 2 {1,32} gets 48, leaving 80 characters
// used; field 6 {1} gets word 0 and field 7 {40} gets word 1.
constexpr Layout layout() {
  Layout l;
  for (int n = 1; n <= kFields; ++n) {
    const Room r = kRooms[n];
    if (r.width > 0) {
      l.text_at[n] = l.chars;
      l.chars += r.count * r.width;
    } else {
      l.word_at[n] = l.words;
      l.words += r.count;
    }
  }
  return l;
}
constexpr Layout kLayout = layout();

// The storage: about 1.5 MB of words and the texts, static for the process.
alignas(8) unsigned char g_words[kLayout.words * 8];
// Both stores are sized from the compile-time totals, so editing `kRooms` moves every later field
// of the same kind.
char g_text[kLayout.chars];
// Field 97's storage, outside `g_words`, so the reader is handed a pointer to this variable.
int64_t g_twenty = 20;
Derived g_derived;

}  // namespace

// The aliases report the room of the field they share; numbers outside 1..142 give an empty room.
Room room(int n) {
  if (n == 78) return kRooms[19];
  if (n == 79) return kRooms[20];
  if (n == 97) return {1};
  return n >= 1 && n <= kFields ? kRooms[n] : Room{};
}

// Zero both for word fields and for numbers out of range.
int64_t width(int n) { return room(n).width; }

// `g_words` is aligned to 8 and word offsets step by 8 bytes, so word fields can be read as
// `int64_t` or `double`. Field 97 is answered before the range check.
void* field(int n) {
  if (n == 78) n = 19;
  if (n == 79) n = 20;
  if (n == 97) return &g_twenty;
  if (n < 1 || n > kFields) return nullptr;
  if (kRooms[n].width > 0) return g_text + kLayout.text_at[n];
  return g_words + kLayout.word_at[n] * 8;
}
// The casts do not check the field's kind; callers must ask for a field in its own type.
int64_t* words(int n) { return static_cast<int64_t*>(field(n)); }
double* reals(int n) { return static_cast<double*>(field(n)); }
char* text(int n) { return static_cast<char*>(field(n)); }

// Field 27 holds 900 records of 24 words, which is why the count is capped at 900. Word 7 of
// record r is at (r-1)*24+6; for r=3 that is index 54. A count below 1 leaves `n_param` at 0.
Derived derive() {
  Derived d;
  d.nc = words(19)[0];
  const int64_t nr = std::min<int64_t>(*words(23), 900);
  for (int64_t r = 1; r <= nr; ++r)
    if (words(27)[(r - 1) * 24 + 6] == 2) ++d.n_param;
  g_derived = d;
  return d;
}
const Derived& derived() { return g_derived; }

void reset() {
  *words(138) = 0;
  *words(6) = 1;
  // Field 5 is one text of 16 characters, so the whole field is blanked.
  std::memset(text(5), ' ', 16);
  std::fill(words(133), words(133) + 5, 0);
  std::fill(words(80), words(80) + 3200, 0);
  std::fill(words(27), words(27) + 21600, 0);
  std::fill(words(19), words(19) + 10, 0);
  std::fill(words(20), words(20) + 200, 0);
  std::fill(words(7), words(7) + 40, 0);
}

namespace {
// Only the function-pointer specialisation is defined, so the library routine must be a plain
// function pointer.
template <class F>
struct Params;
template <class... A>
struct Params<void (*)(A...)> {
  using Tuple = std::tuple<A...>;
};
template <class F, size_t I>
using Param = std::tuple_element_t<I, typename Params<F>::Tuple>;

// Calls a routine with the given fields, then the given text widths.
template <class F, size_t... I, size_t... J>
void call_fields(F f, const std::array<int, sizeof...(I)>& fields,
                 const std::array<int64_t, sizeof...(J)>& widths, std::index_sequence<I...>,
                 std::index_sequence<J...>) {
  // Each `void*` field pointer is cast to the routine's I-th parameter type and the widths follow.
  // The routine must therefore take exactly 142 pointers and then 17 widths.
  f(static_cast<Param<F, I>>(field(fields[I]))..., widths[J]...);
}

// Maps index 0..N-1 to field numbers 1..N. Fields 78, 79 and 97 thus receive their alias pointers.
template <size_t... I>
constexpr std::array<int, sizeof...(I)> all_fields(std::index_sequence<I...>) {
  return {static_cast<int>(I + 1)...};
}
}  // namespace

// Returns true once the reader has been called; the reader's own errors are not checked here.
bool read(const lib::Table& t) {
  if (t.kincfg == nullptr) return false;
  std::array<int64_t, kTexts> widths{};
  // Copied into a `std::array` because `call_fields` takes the widths in that form.
  std::copy(std::begin(kTextWidths), std::end(kTextWidths), widths.begin());
  call_fields(t.kincfg, all_fields(std::make_index_sequence<kFields>{}), widths,
              std::make_index_sequence<kFields>{}, std::make_index_sequence<kTexts>{});
  return true;
}

// The capacities are passed as pointers into the constant table. The trailing 32 and 16 are the
// widths of text fields 2 and 5.
bool check(const lib::Table& t) {
  if (t.kinchk == nullptr) return false;
  const int64_t* c = kCapacities;
  t.kinchk(text(2), &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10],
           &c[11], &c[12], &c[13], &c[14], &c[15], &c[16], &c[17], text(5), words(7), words(8),
           words(9), words(10), words(15), words(19), words(22), words(23), words(24), words(25),
           words(26), words(46), words(55), words(63), words(136), words(137), words(138), 32, 16);
  return true;
}

}  // namespace kest::rxr::cfg

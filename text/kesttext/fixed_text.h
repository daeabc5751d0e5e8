// Fixed-width texts: blank-padded character runs of a known width, as the
// host and the model routines pass them. Every conversion between these and
// ordinary text goes through here, so they all read a text the same way: it
// ends at its first NUL, then trailing blanks are dropped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kest::text {

// Characters before the first NUL among the first n (n when there is none),
// looked for eight at a time, so all n must be readable: for copies of known
// width that are short and mostly without one. A field that may be a shorter
// text ending in a NUL goes through length(), which reads no further.
inline std::size_t nul_free_prefix(const char* s, std::size_t n) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, s + i, 8);
    if (((w - kOnes) & ~w & kHighs) != 0) break;
  }
  while (i < n && s[i] != '\0') ++i;
  return i;
}

// Length of the text in a fixed-width field: up to the first NUL within the
// width, less trailing blanks.
std::size_t length(const char* field, std::int64_t width);

// The text of a fixed-width field (see length()). A null field is empty.
std::string_view view(const char* field, std::int64_t width);
inline std::string str(const char* field, std::int64_t width) {
  return std::string(view(field, width));
}

// The text with leading blanks removed as well.
std::string_view trim_left(std::string_view s);

// The text with leading and trailing blanks removed.
std::string_view trim(std::string_view s);

// Write text into a field of the given width: cut at the width, the rest
// filled with the pad character (blanks unless told otherwise).
void put(char* field, std::int64_t width, std::string_view text, char pad = ' ');

// Element j (from 1) of an array of fields of the given width.
inline char* element(char* array, std::int64_t j, std::int64_t width) {
  return array + (j - 1) * width;
}
inline void put_element(char* array, std::int64_t j, std::int64_t width, std::string_view text) {
  put(element(array, j, width), width, text);
}

// Upper- and lower-cased copies (ASCII letters only).
std::string upper(std::string_view s);
std::string lower(std::string_view s);

// Equal apart from the case of ASCII letters.
bool iequals(std::string_view a, std::string_view b);

// Text cut or blank-padded to exactly width characters.
std::string fit(std::string_view text, std::int64_t width);

// An integer right-justified in a field of the given width; a field full of
// asterisks when it does not fit.
std::string int_field(std::int64_t value, int width);

// Copy text into a NUL-terminated buffer of the given size, cutting it to
// size - 1 characters.
void copy_cstr(char* buffer, std::size_t size, std::string_view text);

}  // namespace kest::text

/*
 * Reads and writes blank-padded character fields of a given width. view reads one up to its first
 * NUL, or the whole width if there is none, and drops trailing blanks. put writes one back at
 * exactly its width. trim and iequal compare texts once they have been read.
 */
#include "text.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace kesthost::text {

std::string_view view(const char* field, int64_t width) {
  if (field == nullptr || width < 1) return {};
  // The NUL search is bounded by width, so a field with no NUL is read at its full width.
  const auto* nul = static_cast<const char*>(std::memchr(field, '\0', static_cast<size_t>(width)));
  size_t n = nul ? static_cast<size_t>(nul - field) : static_cast<size_t>(width);
  while (n > 0 && field[n - 1] == ' ') --n;
  return {field, n};
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

void put(char* field, int64_t width, std::string_view text) {
  if (field == nullptr || width < 1) return;
  const size_t w = static_cast<size_t>(width);
  const size_t n = std::min(w, text.size());
  if (n > 0) std::memcpy(field, text.data(), n);
  // When the text is as long as the field or longer, n equals w and nothing is padded; the text is
  // simply cut at w characters.
  std::memset(field + n, ' ', w - n);
}

bool iequal(std::string_view a, std::string_view b) {
  // Sizes are compared first, so std::equal never walks past the end of b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace kesthost::text

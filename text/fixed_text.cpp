#include "kesttext/fixed_text.h"

#include <algorithm>
#include <cstring>

namespace kest::text {

std::size_t length(const char* field, std::int64_t width) {
  if (field == nullptr || width <= 0) return 0;
  const auto w = static_cast<std::size_t>(width);
  // The field may be a shorter text ending in a NUL, handed with a larger
  // width: nothing past that NUL is read.
  const void* nul = std::memchr(field, '\0', w);
  std::size_t n = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : w;
  // Trailing blanks, eight at a time while whole words of them end the text
  // (fields are mostly padding), then one at a time.
  constexpr std::uint64_t kBlanks = 0x2020202020202020ULL;
  for (std::uint64_t word = 0; n >= 8; n -= 8) {
    std::memcpy(&word, field + n - 8, 8);
    if (word != kBlanks) break;
  }
  while (n > 0 && field[n - 1] == ' ') --n;
  return n;
}

std::string_view view(const char* field, std::int64_t width) {
  return field ? std::string_view(field, length(field, width)) : std::string_view();
}

std::string_view trim_left(std::string_view s) {
  const auto k = s.find_first_not_of(' ');
  return k == std::string_view::npos ? std::string_view() : s.substr(k);
}

std::string_view trim(std::string_view s) {
  s = trim_left(s);
  const auto k = s.find_last_not_of(' ');
  return s.substr(0, k == std::string_view::npos ? 0 : k + 1);
}

void put(char* field, std::int64_t width, std::string_view text, char pad) {
  if (field == nullptr || width <= 0) return;
  const auto w = static_cast<std::size_t>(width);
  const std::size_t n = std::min(w, text.size());
  if (n > 0) std::memmove(field, text.data(), n);  // an empty view may have no data
  std::memset(field + n, pad, w - n);
}

std::string upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && upper(a) == upper(b);
}

std::string fit(std::string_view text, std::int64_t width) {
  if (width <= 0) return {};
  std::string out(static_cast<std::size_t>(width), ' ');
  put(out.data(), width, text);
  return out;
}

std::string int_field(std::int64_t value, int width) {
  if (width <= 0) return {};
  std::string digits = std::to_string(value);
  if (digits.size() > static_cast<std::size_t>(width)) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

void copy_cstr(char* buffer, std::size_t size, std::string_view text) {
  if (buffer == nullptr || size == 0) return;
  const std::size_t n = std::min(size - 1, text.size());
  if (n > 0) std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

}  // namespace kest::text

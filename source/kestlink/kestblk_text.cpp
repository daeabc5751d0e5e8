// Conversions between the fixed-width texts of the by-reference entries and
// NUL-terminated texts.
#include <cstdlib>
#include <cstring>

#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"

namespace {
constexpr int64_t kNoTextBytes = 4;
constexpr int64_t kPointerSize = 8;
}  // namespace

const char* kestblk_fstr_to_cstr(const char* text, int64_t len) {
  if (text == nullptr) return nullptr;
  if (len >= kNoTextBytes && std::memcmp(text, "\0\0\0\0", kNoTextBytes) == 0) return nullptr;
  // A NUL within len bytes means the text is already terminated, so the input itself is returned
  // and kestblk_fstr_release leaves it alone.
  if (len > 0 && std::memchr(text, '\0', static_cast<std::size_t>(len)) != nullptr) return text;
  const std::string_view body = kest::text::view(text, len);
  // Any other input gets a heap copy, which the caller hands back through kestblk_fstr_release.
  char* copy = static_cast<char*>(std::malloc(body.size() + 1));
  if (copy != nullptr) kest::text::copy_cstr(copy, body.size() + 1, body);
  return copy;
}

void kestblk_fstr_release(const char* input, const char* converted) {
  if (converted != nullptr && converted != input) std::free(const_cast<char*>(converted));
}

void kestblk_trim_blanks(char* text) {
  if (text == nullptr) return;
  text[kest::text::length(text, static_cast<int64_t>(std::strlen(text)))] = '\0';
}

void kestblk_cstr_to_fstr(char* text, int64_t size, int64_t* len, int64_t* padded_len) {
  if (text == nullptr) return;
  const auto n = static_cast<int64_t>(std::strlen(text));
  if (len) *len = n;
  if (padded_len) *padded_len = n;
  // Example: text "ab" with size 6 has bytes 2 to 4 filled, byte 5 set to NUL, and *padded_len set
  // to 5. A size of 8, exactly n + 1, or below 1 leaves the text untouched.
  if (size == kPointerSize || size == n + 1 || size < 1) return;
  if (size - 1 > n) kest::text::put(text + n, size - 1 - n, {});
  text[size - 1] = '\0';
  if (padded_len) *padded_len = size - 1;
}

void kestblk_fstr_terminate(char* text, int64_t len) {
  // len is the index of the byte to terminate, so text must hold len + 1 bytes.
  if (text != nullptr && len >= 0 && text[len] != '\0') text[len] = '\0';
}

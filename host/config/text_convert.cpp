// Text and number conversion of the solver utilities, and phase words.
#include <cstdint>
#include <limits>

#include "config_internal.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace t = kest::text;

KESTHOST_C int64_t SARQ_STRLEN(const char* text, int64_t text_len) {
  return static_cast<int64_t>(t::length(text, text_len));
}

// Returns the 1-based position of the first match of pattern in text, or 0 when there is none;
// "ABCD" and "CD" give 3. An empty pattern would match at the start, so it is answered with 0
// first.
KESTHOST_C int64_t SARQ_QINDEX(const char* text, const char* pattern, int64_t text_len,
                               int64_t pattern_len) {
  const std::string_view in = t::view(text, text_len), what = t::view(pattern, pattern_len);
  if (what.empty()) return 0;
  const std::size_t at = in.find(what);
  return at == std::string_view::npos ? 0 : static_cast<int64_t>(at) + 1;
}

// Returns the 1-based column of the first blank at or after column from, where any from below 1
// counts as 1. "AB CD" gives 3 from 1 or from 3, and 0 from 4; a from past the viewed text also
// gives 0.
KESTHOST_C int64_t SARQ_NEXTB(const char* text, const int64_t& from, int64_t text_len) {
  const std::string_view in = t::view(text, text_len);
  const std::size_t start = from < 1 ? 0 : static_cast<std::size_t>(from - 1);
  if (start >= in.size()) return 0;
  const std::size_t at = in.find(' ', start);
  return at == std::string_view::npos ? 0 : static_cast<int64_t>(at) + 1;
}

KESTHOST_C void SARQ_UPPER(char* result, const char* source, int64_t result_len,
                           int64_t source_len) {
  t::put(result, result_len, t::upper(t::view(source, source_len)));
}

KESTHOST_C void SARQ_LOWER(char* result, const char* source, int64_t result_len,
                           int64_t source_len) {
  t::put(result, result_len, t::lower(t::view(source, source_len)));
}

// Every blank is removed first, so "- 1 2" reads as -12. Reading stops at the first non-digit, so
// "12AB" gives 12 and text with no digits gives 0. Values past the int64 range clamp to its bound.
KESTHOST_C int64_t SARQ_ATOI(const char* text, int64_t text_len) {
  std::string s;
  for (char c : t::view(text, text_len))
    if (c != ' ') s += c;
  std::size_t i = 0;
  const bool negative = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  // Accumulate towards the sign so the most negative value is reachable.
  constexpr int64_t lo = std::numeric_limits<int64_t>::min();
  constexpr int64_t hi = std::numeric_limits<int64_t>::max();
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    const int d = s[i] - '0';
    if (negative)
      v = v < (lo + d) / 10 ? lo : v * 10 - d;
    else
      v = v > (hi - d) / 10 ? hi : v * 10 + d;
  }
  return v;
}

// A text that is no number gives 0.0, the same result as a written zero.
KESTHOST_C double SARQ_ATOD(const char* text, int64_t text_len) {
  double v = 0.0;
  return kesthost::cfg::parse_real(t::view(text, text_len), v) ? v : 0.0;
}

KESTHOST_C void SARQ_GETPHASE(const char* text, int64_t& phase, int64_t& status,
                              int64_t text_len) {
  struct Word {
    const char* word;
    int64_t code;
  };
  static constexpr Word kWords[] = {
      {"VAPOR", 1},  {"VAPOUR", 1},         {"LIQUID", -1}, {"VL", 0},  {"VAPOR-LIQUID", 0},
      {"LL", -2},    {"LIQUID-LIQUID", -2}, {"VLL", 3},     {"NONE", 2},
      {"2PHASE", 0}, {"MIXED", 0},
  };
  // Matched whole after upper-casing and dropping leading blanks, so "vapour" gives the same code
  // as "VAPOR". An unknown word leaves phase unchanged and adds 1 to status.
  const std::string w = t::upper(t::trim_left(t::view(text, text_len)));
  for (const auto& k : kWords)
    if (w == k.word) {
      phase = k.code;
      return;
    }
  status += 1;
}

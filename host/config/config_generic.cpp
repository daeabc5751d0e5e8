// The host's generic configuration items: defaults and the generic statements
// (title, general text, option words).
#include <algorithm>

#include "config_internal.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"

namespace t = kest::text;

namespace kesthost::cfg {

// Columns count from 1 and are inclusive. first is raised to 1 and last is lowered to the clamped
// line width, so a range past the line is cut rather than read out of bounds. For a line of width
// 11, first 9 and last 20 give columns 9 to 11; a null line or a last below first gives an empty
// view.
std::string_view value_text(const char* line, int64_t line_length, int64_t line_len,
                            int64_t first, int64_t last) {
  const int64_t width = std::clamp<int64_t>(line_length, 0, line_len);
  first = std::max<int64_t>(first, 1);
  last = std::min(last, width);
  if (line == nullptr || last < first) return {};
  return std::string_view(line + first - 1, static_cast<std::size_t>(last - first + 1));
}

std::string field_line(const char* line, int64_t line_length, int64_t line_len) {
  return "  in field \"" +
         std::string(t::view(line, std::clamp<int64_t>(line_length, 0, line_len))) + "\".";
}

// Leading blanks are dropped first; then only one optional sign followed by at least one digit is
// accepted. "+" alone or "1.5" is refused and leaves value unchanged.
bool parse_integer(std::string_view text, int64_t& value) {
  const std::string s(t::trim_left(t::view(text.data(), static_cast<int64_t>(text.size()))));
  std::size_t i = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  // At most 18 digits keeps the number below the int64 limit, so std::stoll below cannot throw. A
  // 19-digit integer is refused even when it would fit.
  if (i == s.size() || s.size() - i > 18) return false;
  for (std::size_t k = i; k < s.size(); ++k)
    if (s[k] < '0' || s[k] > '9') return false;
  value = std::stoll(s);
  return true;
}

}  // namespace kesthost::cfg

namespace {

constexpr int64_t kOptionWords = 100;

// Option words a file may not set: 25 is a store handle that destroy
// routines release (24 its flag), 21 and 31 make the builders read inlet
// lists that no file fills.
bool reserved_option(int64_t n) { return n == 21 || n == 24 || n == 25 || n == 31; }

// Default of a 1-based option word: 1 for words 1, 5, 6, 8 and 26 to 29, and 0 for the rest.
int64_t option_default(int64_t word) {
  if (word == 1 || word == 5 || word == 6 || word == 8) return 1;
  if (word >= 26 && word <= 29) return 1;
  return 0;
}

}  // namespace

KESTHOST_C void SARQ_GENINIT(char* title, char* general_text, int64_t* options,
                             const int64_t& options_len, int64_t title_len,
                             int64_t general_text_len) {
  t::put(title, title_len, "");
  t::put(general_text, general_text_len, "");
  // Only the first 100 words are set, however long the array is said to be; a negative length sets
  // none.
  const int64_t n = std::clamp<int64_t>(options_len, 0, kOptionWords);
  for (int64_t w = 1; w <= n; ++w) options[w - 1] = option_default(w);
}

// Claims a statement by setting bit 1 of taken. A statement it does not recognise returns with
// taken unchanged and nothing reported, so the caller may offer it to another reader.
KESTHOST_C void SARQ_GENCFG(const char* model, const int64_t& model_length, int64_t& taken,
                            const char* line, const int64_t& line_length, const int64_t& line_no,
                            const int64_t& /*paren_first*/, const int64_t& /*paren_last*/,
                            const int64_t& value_first, const int64_t& value_last,
                            const char* words, char* title, char* general_text,
                            int64_t* options, const int64_t& /*std_unit*/,
                            const int64_t& err_unit, int64_t& errors, int64_t model_len,
                            int64_t line_len, int64_t words_len, int64_t title_len,
                            int64_t general_text_len) {
  const auto word = [&](int64_t k) { return t::view(words + (k - 1) * words_len, words_len); };
  const std::string_view value =
      kesthost::cfg::value_text(line, line_length, line_len, value_first, value_last);
  const std::string_view name = t::view(model, std::clamp<int64_t>(model_length, 0, model_len));
  const auto refuse = [&](std::string reason) {
    errors += 1;
    kesthost::cfg::write_box_to(err_unit, t::BoxAction::Reading, name,
                                {std::move(reason) + kesthost::cfg::on_line(line_no),
                                 kesthost::cfg::field_line(line, line_length, line_len)});
  };
  if (word(1) == "TITL" && word(2).empty()) {
    taken |= 1;
    t::put(title, title_len, t::trim_left(value));
    return;
  }
  if (word(1) != "OPTI" || !word(3).empty()) return;
  if (word(2) == "TEXT") {
    taken |= 1;
    t::put(general_text, general_text_len, t::trim_left(value));
    return;
  }
  int64_t n = 0;
  // A second word that is no integer, such as OPTI FOO, is not this reader's statement and is left
  // untaken.
  if (!kesthost::cfg::parse_integer(word(2), n)) return;
  // From here on the statement is taken even when it is refused below, so its fault is reported
  // here and nowhere else. The range check comes before the reserved check, and the value is
  // stored only when all three checks pass.
  taken |= 1;
  int64_t v = 0;
  if (n < 1 || n > kOptionWords)
    refuse("  Option number " + std::to_string(n) + " out of range 1 to 100");
  else if (reserved_option(n))
    refuse("  Option " + std::to_string(n) + " cannot be set in a configuration file");
  else if (!kesthost::cfg::parse_integer(value, v))
    refuse("  Option " + std::to_string(n) + " needs an integer value");
  else
    options[n - 1] = v;
}

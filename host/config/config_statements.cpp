// Statement reading: SARQ_KEYWORD splits one statement line; the list readers
// take the names or numbers of a value, over continuation lines; SARQ_RDPAREN
// takes the text in the keyword part's parentheses.
#include <algorithm>

#include "config_internal.h"
#include "host/tavsolv.h"
#include "kesttext/fixed_text.h"

namespace {

using kesthost::cfg::OpenFile;
namespace t = kest::text;

// SARQ_KEYWORD writes at most this many words, whatever word_count asks for.
constexpr int64_t kMaxWords = 16;  // more words than any reader asks for

// One split statement line, with all columns 1-based and inclusive. Each range is zero when
// absent, and a line whose '(' has no ')' after it carries only its value range and no words.
struct Statement {
  std::vector<std::string> words;  // upper-cased, as written
  int64_t value_first = 0, value_last = 0;
  int64_t paren_first = 0, paren_last = 0;
  int64_t keyword_first = 0, keyword_end = 0;
  bool unclosed_paren = false;
};

// Columns count from 1.
Statement split(const std::string& line) {
  Statement s;
  // Only the first '=' ends the keyword part. For "OPTI 3 = 7" with a t::length of 10, the value
  // spans columns 9 to 10; without '=', value_first is value_last + 1, which is an empty range.
  const auto eq = line.find('=');
  const std::size_t kw_end = eq == std::string::npos ? line.size() : eq;
  s.value_last = static_cast<int64_t>(t::length(line.data(), static_cast<int64_t>(line.size())));
  s.value_first = eq == std::string::npos ? s.value_last + 1 : static_cast<int64_t>(eq) + 2;
  std::string keyword = line.substr(0, kw_end);
  const auto open = keyword.find('(');
  if (open != std::string::npos) {
    const auto close = keyword.find(')', open + 1);
    if (close == std::string::npos) {
      s.unclosed_paren = true;
      return s;
    }
    // paren_first is the column after '(' and paren_last the column before ')': in "UNIT(AB)" they
    // are 6 and 7. The parenthesised text is then blanked so it never becomes a word; only the
    // first '(' and the ')' after it are handled this way.
    s.paren_first = static_cast<int64_t>(open) + 2;
    s.paren_last = static_cast<int64_t>(close);
    std::fill(keyword.begin() + static_cast<std::ptrdiff_t>(open),
              keyword.begin() + static_cast<std::ptrdiff_t>(close) + 1, ' ');
  }
  // Words are split at blanks only, and keyword_end ends as the column of the last word's last
  // character. "OPTI TEXT = x" gives keyword_first 1 and keyword_end 9.
  std::size_t i = 0;
  while (true) {
    i = keyword.find_first_not_of(' ', i);
    if (i == std::string::npos) break;
    std::size_t j = keyword.find(' ', i);
    if (j == std::string::npos) j = keyword.size();
    if (s.words.empty()) s.keyword_first = static_cast<int64_t>(i) + 1;
    s.keyword_end = static_cast<int64_t>(j);
    s.words.push_back(t::upper(keyword.substr(i, j - i)));
    i = j;
  }
  return s;
}

// quoted marks a token that came from quotes, so a quoted "&" is data and never a continuation
// mark.
struct Token {
  std::string text;
  bool quoted = false;
};

// Tokens of a list: split at blanks, tabs and commas; a pair of quotes (" or
// ') keeps blanks and commas inside one token. False when a quote is left
// open (the rest of the line is then the last token).
bool tokens(std::string_view text, std::vector<Token>& out) {
  // Runs of separators are skipped, so "A,,B" gives two tokens. A quote opens a token only at the
  // token's start: in ab"c the quote is part of the token, while "AB"CD gives AB and then CD.
  // Quotes are dropped from the token text, and "" gives an empty token.
  std::size_t i = 0;
  const auto is_sep = [](char c) { return c == ' ' || c == '\t' || c == ','; };
  while (i < text.size()) {
    if (is_sep(text[i])) {
      ++i;
      continue;
    }
    if (text[i] == '"' || text[i] == '\'') {
      const char q = text[i];
      const auto close = text.find(q, i + 1);
      if (close == std::string_view::npos) {
        out.push_back({std::string(text.substr(i + 1)), true});
        return false;
      }
      out.push_back({std::string(text.substr(i + 1, close - i - 1)), true});
      i = close + 1;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && !is_sep(text[j])) ++j;
    out.push_back({std::string(text.substr(i, j - i)), false});
    i = j;
  }
  return true;
}

// The value of a statement line and its continuation lines, as tokens, each
// with the line it came from. Faults are added to status and boxed.
struct ListToken {
  Token token;
  int64_t line_no;
};

// line_no is advanced over every continuation line read, so the caller ends on the statement's
// last line. A line continues when its last token is an unquoted "&" standing alone. "A B &"
// followed by "C" gives A and B on the first line and C on the next, while "B&" is an ordinary
// token.
std::vector<ListToken> list_tokens(const int64_t unit, const char* line, int64_t line_length,
                                   int64_t line_len, int64_t& line_no, int64_t first, int64_t last,
                                   int64_t& status) {
  std::vector<ListToken> out;
  const int64_t width = std::clamp<int64_t>(std::min(line_length, line_len), 0, line_len);
  first = std::max<int64_t>(first, 1);
  last = std::min(last, width);
  std::string text = line != nullptr && last >= first
                         ? std::string(line + first - 1, static_cast<std::size_t>(last - first + 1))
                         : std::string();
  // The unit's open file supplies both the name for the boxes and the continuation lines. Without
  // a file, a continued list is a fault, but a single line is still read.
  OpenFile* file = kesthost::cfg::open_file(unit);
  const std::string name = file ? file->name : std::string();
  while (true) {
    std::vector<Token> toks;
    if (!tokens(text, toks)) {
      status += 1;
      kesthost::cfg::write_box(t::BoxAction::Reading, name,
                               {"  Quote not closed" + kesthost::cfg::on_line(line_no)});
    }
    const bool more = !toks.empty() && !toks.back().quoted && toks.back().text == "&";
    if (more) toks.pop_back();
    for (auto& k : toks) out.push_back({std::move(k), line_no});
    if (!more) break;
    // Each continuation line is taken whole, not from an '=', and next_content_line adds its own
    // faults to status for any bad lines it skips.
    if (file == nullptr || !kesthost::cfg::next_content_line(*file, line_no, text, status)) {
      status += 1;
      kesthost::cfg::write_box(t::BoxAction::Reading, name,
                               {"  List continued past the end of the file" +
                                kesthost::cfg::on_line(line_no)});
      break;
    }
  }
  return out;
}

std::string too_many(int64_t max_count, std::string_view what, int64_t line_no) {
  return "  More than " + t::int_field(max_count, 6) + " " + std::string(what) + " listed" +
         kesthost::cfg::on_line(line_no);
}

}  // namespace

// Reads the next statement of the unit's file and returns its parts. A unit with no open file
// counts one error and reads as the end of the file. Lines with an unclosed '(' are boxed, counted
// and skipped, so the statement returned is the next good one.
KESTHOST_C void SARQ_KEYWORD(const int64_t& unit, const int64_t& word_count, char* words,
                             int64_t& end_of_file, char* line, int64_t& value_first,
                             int64_t& value_last, int64_t& paren_first, int64_t& paren_last,
                             int64_t& keyword_first, int64_t& keyword_end, int64_t& line_length,
                             int64_t& line_no, int64_t& errors, int64_t words_len,
                             int64_t line_len) {
  const int64_t n_words = std::clamp<int64_t>(word_count, 0, kMaxWords);
  OpenFile* file = kesthost::cfg::open_file(unit);
  if (file == nullptr) errors += 1;
  std::string text;
  Statement s;
  bool found = false;
  while (file != nullptr && kesthost::cfg::next_content_line(*file, line_no, text, errors)) {
    s = split(text);
    if (!s.unclosed_paren) {
      found = true;
      break;
    }
    errors += 1;
    kesthost::cfg::write_box(t::BoxAction::Reading, file->name,
                             {"  Parenthesis not closed" + kesthost::cfg::on_line(line_no)});
  }
  // At the end of the file every output is blanked or zeroed, so callers see no words and empty
  // ranges.
  if (!found) {
    text.clear();
    s = Statement{};
  }
  // Only bit 1 of end_of_file is set or cleared; the other bits stay as the caller passed them.
  end_of_file = found ? (end_of_file & ~int64_t{1}) : (end_of_file | 1);
  // Words past those found are written blank, and words past n_words are dropped without a fault.
  for (int64_t k = 0; k < n_words; ++k)
    t::put_element(words, k + 1, words_len,
                   static_cast<std::size_t>(k) < s.words.size() ? std::string_view(s.words[k])
                                                                 : std::string_view());
  t::put(line, line_len, text);
  // line_length is the fixed statement width capped at the buffer, not the length of this line's
  // text. value_text and list_tokens clamp their columns against it.
  line_length = std::min<int64_t>(static_cast<int64_t>(kesthost::cfg::kLineWidth), line_len);
  value_first = s.value_first;
  value_last = s.value_last;
  paren_first = s.paren_first;
  paren_last = s.paren_last;
  keyword_first = s.keyword_first;
  keyword_end = s.keyword_end;
}

namespace {

// Stores the tokens of a list up to max_count: accept(token) says whether a
// token is taken at all (a refused one is its own fault), store(k, token)
// keeps taken token k (from 1). Too many tokens add 1 once.
template <class Accept, class Store>
void fill_list(int64_t unit, const std::vector<ListToken>& list, int64_t max_count,
               int64_t& count, int64_t& status, std::string_view what, Accept accept,
               Store store) {
  // accept runs before the overflow check, so a bad token past the limit still reports its own
  // fault. A refused token takes no place, so later tokens move up. With max_count 2 and the
  // integers 1 x 2 3: x is refused, 1 and 2 are stored, 3 reports the overflow, count ends at 2,
  // and status rises by 2.
  OpenFile* file = kesthost::cfg::open_file(unit);
  const std::string name = file ? file->name : std::string();
  count = 0;
  bool reported_overflow = false;
  for (const auto& k : list) {
    if (!accept(k, name)) continue;
    if (count >= max_count) {
      if (!reported_overflow) {
        status += 1;
        kesthost::cfg::write_box(t::BoxAction::Reading, name, {too_many(max_count, what, k.line_no)});
        reported_overflow = true;
      }
      continue;
    }
    ++count;
    // store runs straight after accept on the same token. The number readers depend on this order,
    // because accept parses into a value that store then copies.
    store(count, k);
  }
}

}  // namespace

KESTHOST_C void SARQ_READNAME(const int64_t& unit, const char* line, const int64_t& line_length,
                              int64_t& line_no, const int64_t& value_first,
                              const int64_t& value_last, char* names, int64_t& count,
                              const int64_t& max_count, int64_t& status, int64_t line_len,
                              int64_t names_len) {
  const auto list = list_tokens(unit, line, line_length, line_len, line_no, value_first,
                                value_last, status);
  const auto accept = [&](const ListToken& k, const std::string& name) {
    if (static_cast<int64_t>(k.token.text.size()) > names_len) {
      status += 1;
      kesthost::cfg::write_box(t::BoxAction::Reading, name,
                               {"  Name longer than " + std::to_string(names_len) +
                                    " characters" + kesthost::cfg::on_line(k.line_no),
                                "  \"" + k.token.text + "\""});
    }
    return true;  // kept, cut to the width, so later names keep their places
  };
  fill_list(unit, list, max_count, count, status, "names", accept,
            [&](int64_t j, const ListToken& k) { t::put_element(names, j, names_len, k.token.text); });
}

// count is every token of the value and its continuation lines, with no limit. line_no moves past
// the lines read, just as it does for the readers.
KESTHOST_C void SARQ_COUNTNAME(const int64_t& unit, const char* line,
                               const int64_t& line_length, int64_t& line_no,
                               const int64_t& value_first, const int64_t& value_last,
                               int64_t& count, int64_t& status, int64_t line_len) {
  const auto list = list_tokens(unit, line, line_length, line_len, line_no, value_first,
                                value_last, status);
  count = static_cast<int64_t>(list.size());
}

KESTHOST_C void SARQ_READDBLE(const int64_t& unit, const char* line, const int64_t& line_length,
                              int64_t& line_no, const int64_t& value_first,
                              const int64_t& value_last, double* values, int64_t& count,
                              const int64_t& max_count, int64_t& status, int64_t line_len) {
  const auto list = list_tokens(unit, line, line_length, line_len, line_no, value_first,
                                value_last, status);
  // Parsed into by accept and copied out by store, which fill_list calls next for the same token.
  double v = 0.0;
  const auto accept = [&](const ListToken& k, const std::string& name) {
    if (kesthost::cfg::parse_real(k.token.text, v)) return true;
    status += 1;
    kesthost::cfg::write_box(t::BoxAction::Reading, name,
                             {"  Invalid number \"" + k.token.text + "\"" +
                              kesthost::cfg::on_line(k.line_no)});
    return false;
  };
  fill_list(unit, list, max_count, count, status, "values", accept,
            [&](int64_t j, const ListToken&) { values[j - 1] = v; });
}

KESTHOST_C void SARQ_READINT(const int64_t& unit, const char* line, const int64_t& line_length,
                             int64_t& line_no, const int64_t& value_first,
                             const int64_t& value_last, int64_t* values, int64_t& count,
                             const int64_t& max_count, int64_t& status, int64_t line_len) {
  const auto list = list_tokens(unit, line, line_length, line_len, line_no, value_first,
                                value_last, status);
  int64_t v = 0;
  // Each token must be a whole integer of at most 18 digits with an optional sign. A refused token
  // is skipped, so "1 x 3" stores 1 and 3 with count 2.
  const auto accept = [&](const ListToken& k, const std::string& name) {
    if (kesthost::cfg::parse_integer(k.token.text, v)) return true;
    status += 1;
    kesthost::cfg::write_box(t::BoxAction::Reading, name,
                             {"  Invalid integer \"" + k.token.text + "\"" +
                              kesthost::cfg::on_line(k.line_no)});
    return false;
  };
  fill_list(unit, list, max_count, count, status, "values", accept,
            [&](int64_t j, const ListToken&) { values[j - 1] = v; });
}

// Takes the text between columns first and last, with last capped at line_len and leading blanks
// dropped. A first below 1, a null line or a last before first gives empty text.
KESTHOST_C void SARQ_RDPAREN(const char* line, const int64_t& line_no, const int64_t& first,
                             const int64_t& last, char* text, const int64_t& box,
                             int64_t& errors, int64_t line_len, int64_t text_len) {
  std::string_view inside;
  if (first >= 1 && line != nullptr) {
    const int64_t hi = std::min(last, line_len);
    if (hi >= first)
      inside = t::trim_left(t::view(line + first - 1, hi - first + 1));
  }
  // The fields lie side by side, each text_len wide. Empty items keep their place: with box 3,
  // "A,,B" gives A, blank, B, and "A," gives A followed by two blanks.
  if (box > 1) {
    // Several fields: the text split at commas, each item trimmed into its
    // own field; items past the fields are not read, missing ones are blank.
    // An item longer than its field is cut and counted, without a box.
    for (int64_t k = 0; k < box; ++k) {
      std::string_view item;
      if (!inside.empty() || k == 0) {
        const std::size_t comma = inside.find(',');
        item = t::trim(inside.substr(0, comma));
        inside = comma == std::string_view::npos ? std::string_view() : inside.substr(comma + 1);
      }
      if (static_cast<int64_t>(item.size()) > text_len) errors += 1;
      t::put(text + k * text_len, text_len, item);
    }
    return;
  }
  // With a single field, over-long text is counted. It is boxed only when box is 1, so a box of 0
  // or less counts it silently.
  if (static_cast<int64_t>(inside.size()) > text_len) {
    errors += 1;
    if (box == 1)
      kesthost::cfg::write_box(t::BoxAction::Reading, kesthost::cfg::current_name(),
                               {"  Text in parentheses longer than " + std::to_string(text_len) +
                                " characters" + kesthost::cfg::on_line(line_no)});
  }
  t::put(text, text_len, inside);
}

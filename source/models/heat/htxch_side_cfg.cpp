// One configuration statement of an exchanger side: outlet phase, free
// water, extended flash, flow units, stream components and the pressure-drop
// scaling; anything else belongs to the host's thermodynamic reader.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/error_box.h"
#include "kesttext/fixed_text.h"
#include "models/heat/htxch.h"

namespace {

using kest::text::int_field;

// Works out which side statement a line holds and stores its value in the side's settings. The
// first three keyword words are compared against a table on the compare width. The first row that
// matches picks the statement: outlet phase, free water, extended flash, mass or volume flow unit,
// stream components or DP scaling factor. Stream components are read on every pass. The other
// statements are read only when pass is not 1. A line that matches no row goes to SARQ_THERMCFG.
// Statement carries the line, its value columns and the caller's error count, and every error box
// goes to message_unit.
struct Statement {
  const char* line;
  // Capacity of the line buffer; every slice and every written length is clipped to it.
  int64_t line_len;
  // Written length as passed by the caller; text() clamps it to 0..line_len, and SARQ_READNAME
  // receives it unclamped.
  int64_t line_length;
  int64_t line_no;
  int64_t value_first;
  int64_t value_last;
  std::string_view file_name;
  int64_t reader_unit;   // the file's unit (continuation lines)
  int64_t message_unit;  // where the boxes go
  // Shared with the caller, so faults from every statement of the side add to one total that later
  // checks read.
  int64_t& errors;

  // The statement's value: its columns of the line, within the line.
  std::string_view value() const {
    // Columns are 1-based and inclusive. For example, value_first 0 and value_last 80 on a
    // 72-character buffer give columns 1..72, which is 72 characters from line[0].
    const int64_t first = std::max<int64_t>(value_first, 1);
    const int64_t last = std::min(value_last, line_len);
    // A reversed range or a null line yields an empty view, so no negative length reaches the host
    // routines.
    if (line == nullptr || last < first) return std::string_view("", 0);
    return std::string_view(line + first - 1, static_cast<std::size_t>(last - first + 1));
  }
  // The line as written, without trailing blanks.
  std::string text() const {
    return std::string(kest::text::view(line, std::min(std::max<int64_t>(line_length, 0), line_len)));
  }
  std::string on_line() const { return " on line " + int_field(line_no, 6); }
  std::string in_field() const { return "  in field \"" + text() + "\"."; }

  // Only writes the box; stream_components uses this directly for names whose fault it has already
  // added to errors.
  void box(const std::vector<std::string>& reasons) const {
    for (const auto& l : kest::text::error_box_lines(kest::text::BoxAction::Reading, file_name,
                                                    reasons))
      SARQ_WRITELN(message_unit, l.data(), static_cast<int64_t>(l.size()));
  }
  // Counts one fault and then reports it, for the statements whose check has no count of its own.
  void error(const std::vector<std::string>& reasons) const {
    errors += 1;
    box(reasons);
  }
};

// Word k of the statement's keyword words equals `keyword` on the first
// `width` characters, both blank-padded.
bool word_is(const char* words, int64_t words_len, int k, int64_t width, std::string_view keyword) {
  // Clamping keeps the comparison inside one word, and a width of 0 matches any word. With width
  // 4, "DP" must be followed by two blanks, and an empty keyword needs a blank word.
  const int64_t n = std::clamp<int64_t>(width, 0, words_len);
  // Words are stored back to back, words_len characters each, and k counts from 1.
  const char* w = words + (k - 1) * words_len;
  for (int64_t i = 0; i < n; ++i) {
    const char want = i < static_cast<int64_t>(keyword.size()) ? keyword[i] : ' ';
    if (w[i] != want) return false;
  }
  return true;
}

// First letter of the value, left-trimmed and upper-cased on the flag width.
char flag_letter(const Statement& s) {
  const std::string_view v = s.value();
  constexpr int64_t width = kest::htxch::kFlagTextWidth;
  char text[width];
  SARQ_LTRIM(text, width, v.data(), static_cast<int64_t>(v.size()));
  SARQ_UPPER(text, text, width, width);
  return text[0];
}

// Only the first letter counts, so "YEP" means yes. Yes stores `yes` and N stores 0. Anything else
// leaves the flag as it was and counts an error.
void yes_no(const Statement& s, int64_t& flag, int64_t yes, const std::string& statement) {
  const char c = flag_letter(s);
  if (c == 'Y') {
    flag = yes;
  } else if (c == 'N') {
    flag = 0;
  } else {
    s.error({"  Invalid " + statement + " option" + s.on_line(), s.in_field(),
             "  Valid options are YES or NO."});
  }
}

// SARQ_EUCDEF resolves the unit text into unit_code. The unit's class is looked up only if that
// succeeds. A failure, or a class other than the expected mass or volume class, is an error, and
// unit_code keeps whatever the definition step wrote.
void flow_unit(const Statement& s, int64_t& unit_code, int64_t expected,
               const std::string& statement) {
  const std::string_view v = s.value();
  char work[16];
  int64_t status = 0, cls = 0;
  SARQ_EUCDEF(v.data(), work, unit_code, status, static_cast<int64_t>(v.size()), 16);
  if (status == 0) SARQ_EUCCLASS(unit_code, cls, status);
  if (status != 0 || cls != expected)
    s.error({"  Invalid " + statement + " specified" + s.on_line(), s.in_field(),
             "  Check the SARQ manual for valid units."});
}

// STREAM COMPONENTS: the names and their indices; on the value pass, with no
// fault so far, each name listed again later is a duplicate.
void stream_components(const Statement& s, int64_t pass, int64_t& line_no, char* names,
                       int64_t names_len, int64_t& ncomp, int64_t* ids, int64_t max_comp) {
  int64_t status = 0;
  ncomp = 0;
  // SARQ_READNAME may read further lines from reader_unit. Its line_no is the caller's reference,
  // so the advance reaches the caller; s.line_no keeps the starting value.
  SARQ_READNAME(s.reader_unit, s.line, s.line_length, line_no, s.value_first, s.value_last, names,
                ncomp, max_comp, status, s.line_len, names_len);
  // A list the reader could not take whole is a fault, not a shorter list.
  s.errors += status;
  // Keeps the loop within the ids capacity even if the reader reports more names than max_comp; a
  // negative max_comp gives no names.
  ncomp = std::clamp<int64_t>(ncomp, 0, std::max<int64_t>(max_comp, 0));
  for (int64_t i = 1; i <= ncomp; ++i) {
    const char* name = kest::text::element(names, i, names_len);
    int64_t fault = 0;
    // Reset first so that a name that fails to load leaves id 0.
    ids[i - 1] = 0;
    SARQ_COMPLOAD(name, ids[i - 1], fault, names_len);
    if (fault == 0) continue;
    s.errors += fault;
    // Once the shared count passes 100, checking stops; later names get no id from this call.
    if (s.errors > 100) return;
    s.box({"  Invalid component name \"" + kest::text::str(name, names_len) + "\" specified.",
           "  Check the SARQ property file for valid components ", "  and correct spellings."});
  }
  // Duplicates are checked only on the value pass and only when the shared count is still zero, so
  // an error in any earlier statement also skips the check.
  if (pass == 1 || s.errors != 0) return;
  // Each i reports only its first later match. A name given at positions 1, 2 and 4 therefore
  // reports the pairs 1–2 and 2–4, which is two errors.
  for (int64_t i = 1; i < ncomp; ++i) {
    for (int64_t j = i + 1; j <= ncomp; ++j) {
      if (ids[j - 1] != ids[i - 1]) continue;
      const char* name = kest::text::element(names, i, names_len);
      s.error({"  Component \"" + kest::text::str(name, names_len) +
                   "\" specified more than once ",
               "  as components " + int_field(i, 2) + " and " + int_field(j, 2) + "."});
      break;
    }
  }
}

}  // namespace

extern "C" void nuv_htxch_read_side_keyword(
    const int64_t& pass, const char* file_name, const int64_t& file_name_length,
    char* comp_names, int64_t& recognised, const int64_t& unit, const char* line,
    const int64_t& line_length, int64_t& line_no, const int64_t& paren_first,
    const int64_t& paren_last, const int64_t& value_first, const int64_t& value_last,
    const char* words, const int64_t& compare_width, int64_t& ncomp, int64_t* comp_ids,
    const int64_t& max_comp, int64_t* thermo, int64_t& phase, int64_t& free_water,
    int64_t& mass_unit, int64_t& volume_unit, const int64_t& mass_class,
    const int64_t& volume_class, int64_t* thermo_words, const int64_t& std_unit,
    int64_t& extended_flash, double& dp_scale, const int64_t& thermo_err_unit, const int64_t&,
    const int64_t& message_unit, int64_t& errors, char* thermo_text, int64_t comp_names_len,
    int64_t line_len, int64_t words_len, int64_t thermo_text_len) {
  // Set before anything else. SARQ_THERMCFG is the only call that receives it, so every line it
  // does not see, including unmatched lines on pass 1, stays recognised.
  recognised = 1;
  const std::string_view name =
      kest::text::view(file_name, std::max<int64_t>(file_name_length, 0));
  // Copies line_no by value. Only the stream-components path passes the caller's line_no by
  // reference.
  const Statement s{line,       line_len, line_length, line_no,      value_first,
                    value_last, name,     unit,        message_unit, errors};
  const auto is = [&](std::string_view a, std::string_view b, std::string_view c) {
    return word_is(words, words_len, 1, compare_width, a) &&
           word_is(words, words_len, 2, compare_width, b) &&
           word_is(words, words_len, 3, compare_width, c);
  };

  // The side's statements in the order they are tried.
  enum Kind { kPhase, kFreeWater, kExtended, kMassUnit, kVolumeUnit, kComponents, kDpScale, kOther };
  struct Row {
    std::string_view w1, w2, w3;
  };
  // Row k corresponds to Kind k. An empty third word requires the line's third word to be blank,
  // so "OUTL PHAS" followed by a third word does not match.
  constexpr Row kRows[] = {{"OUTL", "PHAS", ""}, {"FREE", "WATE", "PHAS"},
                           {"EXTE", "FLAS", "ALGO"}, {"MASS", "FLOW", "UNIT"},
                           {"VOLU", "FLOW", "UNIT"}, {"STRE", "COMP", ""},
                           {"DP", "SCAL", "FACT"}};
  int kind = kOther;
  // The first matching row wins; if none matches, kind stays kOther and the line goes to the
  // thermodynamic reader.
  for (int k = kPhase; k < kOther; ++k) {
    if (is(kRows[k].w1, kRows[k].w2, kRows[k].w3)) {
      kind = k;
      break;
    }
  }

  // Component names are read on both passes, so the ids exist before the other statements are
  // read.
  if (kind == kComponents) {
    stream_components(s, pass, line_no, comp_names, comp_names_len, ncomp, comp_ids, max_comp);
    return;
  }
  if (pass == 1) return;

  switch (kind) {
    case kPhase: {
      const std::string_view v = s.value();
      int64_t status = 0;
      SARQ_GETPHASE(v.data(), phase, status, static_cast<int64_t>(v.size()));
      if (status != 0)
        s.error({"  Invalid OUTLET PHASE specification" + s.on_line(), s.in_field(),
                 "  Check the SARQ manual for valid options."});
      return;
    }
    case kFreeWater:
      yes_no(s, free_water, 1, "FREE WATER PHASE");
      return;
    case kExtended:
      // Yes is stored as -1 here, while free water stores 1.
      yes_no(s, extended_flash, -1, "EXTENDED FLASH ALGORITHM");
      return;
    case kMassUnit:
      flow_unit(s, mass_unit, mass_class, "MASS FLOW UNITS");
      return;
    case kVolumeUnit:
      flow_unit(s, volume_unit, volume_class, "VOLUME FLOW UNITS");
      return;
    case kDpScale: {
      const std::string_view v = s.value();
      dp_scale = SARQ_ATOD(v.data(), static_cast<int64_t>(v.size()));
      // The negated test also rejects NaN, as well as zero and negatives; the rejected value still
      // stays in dp_scale.
      if (!(dp_scale > 0.0))
        s.error({"  Invalid DP SCALING FACTOR" + s.on_line(), s.in_field(),
                 "  Value must be greater than 0.0 "});
      return;
    }
    default:
      break;
  }

  // Three consecutive words of words_len characters each; the same width is passed once for each
  // word.
  const char* w1 = words;
  const char* w2 = words + words_len;
  const char* w3 = words + 2 * words_len;
  SARQ_THERMCFG(file_name, recognised, line, line_length, line_no, paren_first, paren_last,
                value_first, value_last, w1, w2, w3, thermo, thermo_words, thermo_text, std_unit,
                thermo_err_unit, errors, std::max<int64_t>(file_name_length, 0), line_len,
                words_len, words_len, words_len, thermo_text_len);
}

/*
 * Implements the reading frame that the header describes. A Reader is built from a family
 * Description, the caller's Args and the family items. setup resets the error state, runs the
 * presets, the generic defaults, the equation-library check and the reference units in the order
 * KestInit picks. Then the file is opened and SARQ_KEYWORD fills line_, words_ and the value and
 * parenthesis columns for each statement. dispatch sends each statement to the first matching Row
 * or to the host readers, and the file is closed. Every value routine reads those statement fields
 * and adds its faults to the caller's count through errors().
 */
#include "models/common/cfg_frame.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/zelkutils.h"
#include "kesttext/error_box.h"
#include "kesttext/fixed_text.h"

namespace kest::cfg {

FileNames::FileNames(const char* dir_text, int64_t dir_len, const char* model_text,
                     int64_t model_len) {
  // A negative length is taken as zero, giving an empty text that text::put blank-pads to the full
  // width.
  text::put(dir, kDirWidth, text::view(dir_text, std::max<int64_t>(dir_len, 0)));
  text::put(model, kModelWidth, text::view(model_text, std::max<int64_t>(model_len, 0)));
}

namespace {

// Both modes are passed with their explicit sizes, so SARQ_OPEN and SARQ_CLOSE never look for a
// terminator.
constexpr std::string_view kOpenMode = "STATUS=OLD,READONLY";
constexpr std::string_view kCloseMode = "STATUS=KEEP";

// Each line that text::error_box_lines builds goes to the given unit as its own record, in order.
void write_box(int64_t unit, text::BoxAction action, std::string_view name,
               const std::vector<std::string>& reasons,
               text::BoxKind kind = text::BoxKind::Error, int reading_indent = 2) {
  for (const auto& l : text::error_box_lines(action, name, reasons, kind, reading_indent))
    SARQ_WRITELN(unit, l.data(), static_cast<int64_t>(l.size()));
}

// Both separators are accepted, so a directory ending in either one counts as a folder in open().
bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

// The buffers start blank, so fixed-width reads made before the first statement see blank-padded
// text.
Reader::Reader(const Description& description, Args& args, void* family)
    : desc_(description), args_(args), family_(family) {
  std::memset(words_, ' ', sizeof words_);
  std::memset(line_, ' ', sizeof line_);
  std::memset(work_text_, ' ', sizeof work_text_);
}

// model_length_ is set in setup to at least 1, so the view is never empty.
std::string_view Reader::model_name() const {
  return std::string_view(args_.model, static_cast<std::size_t>(model_length_));
}

// Words are stored back to back, kWordWidth each. For example, k=2 gives characters 4 to 7. A k
// outside 1..word_count gives four blanks rather than failing.
std::string Reader::word(int k) const {
  if (k < 1 || k > desc_.word_count) return std::string(kWordWidth, ' ');
  return std::string(words_ + (k - 1) * kWordWidth, kWordWidth);
}

// line_length_ comes from the keyword reader, and SARQ_STRLEN cuts it down to the statement's
// written length.
std::string Reader::statement() const {
  return std::string(line_, static_cast<std::size_t>(SARQ_STRLEN(line_, line_length_)));
}

// The value columns are 1-based and clamped to the line. For example, first 0 and last 90 give the
// whole 80 columns, and last below first gives an empty string.
std::string Reader::value() const {
  const int64_t first = std::max<int64_t>(value_first_, 1);
  const int64_t last = std::min(value_last_, kLineWidth);
  return last >= first ? std::string(line_ + first - 1, static_cast<std::size_t>(last - first + 1))
                       : std::string();
}

// The value is left-trimmed into an 80-character buffer and upper-cased in place, so the result
// keeps the buffer's fixed width.
std::string Reader::upper_value() const {
  const std::string v = value();
  char trimmed[kLineWidth];
  const int64_t width = kLineWidth;
  SARQ_LTRIM(trimmed, width, v.data(), static_cast<int64_t>(v.size()));
  SARQ_UPPER(trimmed, trimmed, kLineWidth, kLineWidth);
  return std::string(text::view(trimmed, kLineWidth));
}

// The line number is right-aligned in 6 columns.
std::string Reader::on_line() const { return " on line " + text::int_field(line_no_, 6); }
std::string Reader::field() const { return "  in field \"" + statement() + "\"."; }

void Reader::box(const std::vector<std::string>& reasons, int reading_indent) const {
  write_box(args_.err_unit, text::BoxAction::Reading, model_name(), reasons,
            text::BoxKind::Error, reading_indent);
}

void Reader::warning(const std::vector<std::string>& reasons) const {
  write_box(args_.err_unit, text::BoxAction::Reading, model_name(), reasons,
            text::BoxKind::ReadingWarning);
}

void Reader::info(const std::vector<std::string>& reasons) const {
  write_box(args_.err_unit, text::BoxAction::Reading, model_name(), reasons,
            text::BoxKind::Information);
}

// The count goes up before the box is written, so it already includes this error when the box
// appears.
void Reader::error(const std::vector<std::string>& reasons) {
  errors() += 1;
  box(reasons);
}

void Reader::error(const std::vector<std::string>& reasons, int reading_indent) {
  errors() += 1;
  box(reasons, reading_indent);
}

// Only the first letter counts: "YESS" sets true and "NOPE" sets false. An empty value is an error
// and leaves the item unchanged.
void Reader::yes_no(bool& item, std::string_view what) {
  const std::string v = upper_value();
  if (!v.empty() && v[0] == 'Y')
    item = true;
  else if (!v.empty() && v[0] == 'N')
    item = false;
  else
    error({"  Invalid " + std::string(what) + " option" + on_line(), field(),
           "  Valid options are YES or NO."});
}

// substr stops at the string's end, so a value shorter than n comes back whole.
std::string Reader::keyword_value(std::size_t n) const { return upper_value().substr(0, n); }

int64_t Reader::integer() const {
  const std::string v = value();
  return SARQ_ATOI(v.data(), static_cast<int64_t>(v.size()));
}

double Reader::real() const {
  const std::string v = value();
  return SARQ_ATOD(v.data(), static_cast<int64_t>(v.size()));
}

void Reader::unit(int64_t& code, std::initializer_list<std::size_t> refs, std::string_view what,
                  bool from_value, BlankUnit blank) {
  // With from_value the value is left-trimmed into the field. Otherwise SARQ_RDPAREN reads the
  // parentheses and adds its faults to errors().
  char name[kUnitTextWidth];
  if (from_value)
    text::put(name, kUnitTextWidth, text::trim_left(value()));
  else
    SARQ_RDPAREN(line_, line_no_, paren_first_, paren_last_, name, 1, errors(), kLineWidth,
                 kUnitTextWidth);
  // A blank text with BlankUnit::Reference and at least one reference gives the first reference's
  // code without a lookup. Otherwise a blank text goes through SARQ_EUCDEF like any other name.
  if (text::length(name, kUnitTextWidth) == 0 && blank == BlankUnit::Reference &&
      refs.size() > 0) {
    code = reference(*refs.begin()).code;
    return;
  }
  char work[kUnitTextWidth];
  int64_t found = 0, cls = 0, status = 0;
  SARQ_EUCDEF(name, work, found, status, kUnitTextWidth, kUnitTextWidth);
  // The class is asked for only when the definition succeeded. After a failure cls stays 0 and the
  // status already marks the error.
  if (status == 0) SARQ_EUCCLASS(found, cls, status);
  // The unit is accepted when its class equals the class of any listed reference.
  const bool in_set = std::any_of(refs.begin(), refs.end(),
                                  [&](std::size_t r) { return reference(r).cls == cls; });
  if (status != 0 || !in_set) {
    error({"  Invalid " + std::string(what) + " specified" + on_line(), field(),
           "  Check the SARQ manual for valid units."});
    return;
  }
  // code is written only on success, so any fault leaves the caller's value as it was.
  code = found;
}

void Reader::unit(int64_t& code, std::size_t ref, const std::vector<std::string>& reasons,
                  bool keep_defined) {
  char name[kUnitTextWidth];
  SARQ_RDPAREN(line_, line_no_, paren_first_, paren_last_, name, 1, errors(), kLineWidth,
               kUnitTextWidth);
  if (text::length(name, kUnitTextWidth) == 0) {
    code = reference(ref).code;
    return;
  }
  char work[kUnitTextWidth];
  // found starts at the caller's code before SARQ_EUCDEF runs.
  int64_t found = code, cls = 0, status = 0;
  SARQ_EUCDEF(name, work, found, status, kUnitTextWidth, kUnitTextWidth);
  if (status == 0) SARQ_EUCCLASS(found, cls, status);
  const bool ok = status == 0 && cls == reference(ref).cls;
  // With keep_defined, found is assigned even when the class differs or the definition failed. The
  // error is still counted below.
  if (ok || keep_defined) code = found;
  if (!ok) error(reasons);
}

std::string Reader::paren_text() {
  char name[kUnitTextWidth];
  // The field is blank-filled first, so a statement without parentheses yields an empty string
  // after trimming.
  std::fill(std::begin(name), std::end(name), ' ');
  paren_text(name, kUnitTextWidth);
  return std::string(text::trim(text::view(name, kUnitTextWidth)));
}

void Reader::names(char* list, int64_t& count, int64_t max_count, int64_t width) {
  // A local length is handed over, so whatever the host does to it never reaches line_length_.
  int64_t length = kLineWidth;
  SARQ_READNAME(unit_, line_, length, line_no_, value_first_, value_last_, list, count, max_count,
                errors(), kLineWidth, width);
}

void Reader::names(char* list, int64_t& count, int64_t max_count, int64_t width,
                   int64_t& status) {
  int64_t length = kLineWidth;
  SARQ_READNAME(unit_, line_, length, line_no_, value_first_, value_last_, list, count, max_count,
                status, kLineWidth, width);
}

void Reader::count_names(int64_t& count) {
  // Unlike names(), this passes line_length_ itself to SARQ_COUNTNAME.
  SARQ_COUNTNAME(unit_, line_, line_length_, line_no_, value_first_, value_last_, count,
                 errors(), kLineWidth);
}

void Reader::reals(double* list, int64_t& count, int64_t max_count) {
  int64_t length = kLineWidth;
  SARQ_READDBLE(unit_, line_, length, line_no_, value_first_, value_last_, list, count, max_count,
                errors(), kLineWidth);
}

void Reader::reals(double* list, int64_t& count, int64_t max_count, int64_t& status) {
  int64_t length = kLineWidth;
  SARQ_READDBLE(unit_, line_, length, line_no_, value_first_, value_last_, list, count, max_count,
                status, kLineWidth);
}

void Reader::integers(int64_t* list, int64_t& count, int64_t max_count, int64_t& status) {
  int64_t length = kLineWidth;
  SARQ_READINT(unit_, line_, length, line_no_, value_first_, value_last_, list, count, max_count,
               status, kLineWidth);
}

void Reader::paren_text(char* text, int64_t width) {
  SARQ_RDPAREN(line_, line_no_, paren_first_, paren_last_, text, 1, errors(), kLineWidth, width);
}

void Reader::paren_fields(char* fields, int64_t count, int64_t width) {
  SARQ_RDPAREN(line_, line_no_, paren_first_, paren_last_, fields, count, errors(), kLineWidth,
               width);
}

bool Reader::components(const char* list, int64_t count, int64_t* ids, int pos_width,
                        bool duplicates) {
  // The count before the lookups decides whether the repeat check may run.
  const int64_t before = errors();
  for (int64_t i = 1; i <= count; ++i) {
    const char* name = list + (i - 1) * kNameWidth;
    int64_t status = 0;
    SARQ_COMPLOAD(name, ids[i - 1], status, kNameWidth);
    if (status == 0) continue;
    // A failed lookup adds its status to the count, not just one.
    errors() += status;
    // Past the limit, reading stops and false is returned before this name is boxed.
    if (errors() > kErrorLimit) {
      stop();
      return false;
    }
    box({"  Invalid component name \"" + std::string(text::view(name, kNameWidth)) +
             "\" specified.",
         std::string(desc_.unknown_name_line), "  and correct spellings."});
  }
  // Repeats are checked only when asked for, and only if there were no errors before the call or
  // during the lookups.
  if (!duplicates || before != 0 || errors() != before) return true;
  // Each position against the first later one holding the same component:
  // one pass from the end finds it for every position at once.
  std::vector<int64_t> next(static_cast<std::size_t>(count) + 1, 0);
  std::unordered_map<int64_t, int64_t> nearest;
  // Walking back, the map holds each id's nearest position so far. For ids 5,7,5,5: i=4 stores 4;
  // i=3 sets next[3]=4; i=1 sets next[1]=3. That reports the pairs (1,3) and (3,4).
  for (int64_t i = count; i >= 1; --i) {
    auto [it, fresh] = nearest.try_emplace(ids[i - 1], i);
    if (!fresh) {
      next[static_cast<std::size_t>(i)] = it->second;
      it->second = i;
    }
  }
  for (int64_t i = 1; i <= count; ++i) {
    const int64_t j = next[static_cast<std::size_t>(i)];
    if (j == 0) continue;
    error({"  Component \"" + std::string(text::view(list + (i - 1) * kNameWidth, kNameWidth)) +
               "\" specified more than once ",
           "  as components " + text::int_field(i, pos_width) + " and " +
               text::int_field(j, pos_width) + "."});
  }
  return true;
}

// This version never stops the loop and does not look at the error limit.
void Reader::components(const char* list, int64_t count, int64_t* ids,
                        const ComponentCheck& how) {
  const int64_t before = errors();
  const std::string on_stage =
      how.stage > 0 ? " on stage " + text::int_field(how.stage, how.width) : std::string();
  const auto name_of = [&](int64_t i) {
    const std::string_view n = text::view(list + (i - 1) * kNameWidth, kNameWidth);
    // An empty name view is shown as a single blank inside the quotes.
    return n.empty() ? std::string(" ") : std::string(n);
  };
  for (int64_t i = 1; i <= count; ++i) {
    int64_t status = 0, id = 0;
    SARQ_COMPLOAD(list + (i - 1) * kNameWidth, id, status, kNameWidth);
    if (status == 0) {
      ids[i - 1] = id;
      continue;
    }
    // An unknown name keeps the caller's preset index.
    std::vector<std::string> body = {"  Invalid component name \"" + name_of(i) +
                                             "\" specified."};
    if (how.stage > 0) body.push_back("  on stage " + text::int_field(how.stage, how.width) + ".");
    body.push_back(std::string(how.unknown_line));
    body.push_back("  and correct spellings.");
    error(body, 2);
  }
  // With pairs off there is no check. Unless always is set, any error during these lookups skips
  // it.
  if (!how.pairs || (!how.always && errors() != before)) return;
  // Each position is compared with every later one. Without every_pair, only the first later match
  // is reported: ids 5,5,5 give (1,2) and (2,3), while every_pair adds (1,3).
  for (int64_t i = 1; i <= count; ++i)
    for (int64_t j = i + 1; j <= count; ++j) {
      if (ids[i - 1] != ids[j - 1]) continue;
      error({"  Component \"" + name_of(i) + "\" specified more than once ",
             "  as components " + text::int_field(i, how.width) + " and " +
                 text::int_field(j, how.width) + on_stage + "."},
            2);
      if (!how.every_pair) break;
    }
}

// ---- the frame ---------------------------------------------------------------

bool Reader::setup() {
  // With keep_errors, the caller's count carries over from earlier calls.
  if (!desc_.keep_errors) errors() = 0;
  line_no_ = 0;
  thermo_words_[0] = thermo_words_[1] = 0;
  // Only the first thermo_preset words of the record are preset to -1.
  if (args_.thermo != nullptr)
    std::fill(args_.thermo, args_.thermo + desc_.thermo_preset, int64_t{-1});
  if (desc_.presets) desc_.presets(*this);
  // At least 1, so an all-blank model name still gives a one-character name.
  model_length_ = std::max<int64_t>(1, SARQ_STRLEN(args_.model, kModelWidth));

  const auto geninit = [&] {
    const int64_t words = kOptionWords;
    SARQ_GENINIT(args_.title, args_.general_text, args_.options, words, kTitleWidth,
                 kGeneralTextWidth);
  };
  const auto kestinit = [&] {
    SARQ_KESTINIT(errors());
    return errors() == 0;
  };
  // Reference units are resolved into refs_ in description order, and reference(k) indexes them by
  // that order through at(). Definition faults go straight to errors().
  const auto reference_units = [&] {
    refs_.clear();
    for (std::string_view u : desc_.reference_units) {
      UnitRef r;
      char work[kUnitTextWidth];
      SARQ_EUCDEF(u.data(), work, r.code, errors(), static_cast<int64_t>(u.size()),
                  kUnitTextWidth);
      SARQ_EUCCLASS(r.code, r.cls, errors());
      refs_.push_back(r);
    }
  };
  // Each KestInit value fixes the order of the library check, the generic defaults and the
  // reference units, as the header lists.
  switch (desc_.kestinit) {
    case KestInit::None:
      geninit();
      reference_units();
      return true;
    case KestInit::First:
      if (!kestinit()) return false;
      geninit();
      reference_units();
      return true;
    // A failing check does not return here: the reference units are still resolved first, and any
    // error from either step ends setup.
    case KestInit::FirstCheckAfterUnits:
      SARQ_KESTINIT(errors());
      reference_units();
      if (errors() != 0) return false;
      geninit();
      return true;
    case KestInit::AfterGenInit:
      geninit();
      if (!kestinit()) return false;
      reference_units();
      return true;
    case KestInit::FirstUnitsGenInit:
      if (!kestinit()) return false;
      reference_units();
      geninit();
      return true;
    case KestInit::FirstUnchecked: {
      // Its count is not looked at, and the caller's, which goes on from
      // earlier calls, is not the host's to reset.
      int64_t status = 0;
      SARQ_KESTINIT(status);
      geninit();
      reference_units();
      return true;
    }
  }
  return true;
}

bool Reader::open() {
  unit_ = SARQ_INT("CFG", 3);
  io_status_ = 0;
  const int64_t n = SARQ_STRLEN(args_.directory, kDirWidth);
  // A directory of at most one character, or one ending in a separator, is a folder joined with
  // the model name. Any other directory is opened as the full file name, with a blank model.
  if (n <= 1 || is_separator(args_.directory[n - 1]))
    SARQ_OPEN(unit_, args_.directory, args_.model, "CFG", kOpenMode.data(), io_status_, kDirWidth,
              kModelWidth, 3, static_cast<int64_t>(kOpenMode.size()));
  else
    SARQ_OPEN(unit_, args_.directory, " ", "CFG", kOpenMode.data(), io_status_, kDirWidth, 1, 3,
              static_cast<int64_t>(kOpenMode.size()));
  if (io_status_ == 0) return true;
  // The open failure is counted here even when the family writes its own box.
  errors() += 1;
  if (desc_.file_box)
    desc_.file_box(*this, true);
  else
    write_box(args_.err_unit, text::BoxAction::Opening, model_name(), {});
  return false;
}

bool Reader::matches(const Row& row) const {
  // letters is clamped to 1..4, and a row never compares more than kMaxWords words.
  const int64_t letters = std::clamp<int64_t>(row.letters, 1, kWordWidth);
  for (int k = 0; k < row.word_count && k < kMaxWords; ++k) {
    const std::string_view want = row.words[static_cast<std::size_t>(k)];
    if (want == "*") continue;
    const std::string w = word(k + 1);
    const std::string_view got = text::view(w.data(), letters);
    const auto bar = want.find('|');
    // "A|B" accepts either half. With letters 3 and the word "SUM", a statement word "SUMS" is cut
    // to "SUM" and matches.
    if (bar == std::string_view::npos ? got != want
                                      : got != want.substr(0, bar) && got != want.substr(bar + 1))
      return false;
  }
  return true;
}

void Reader::model_type() {
  const std::string v = upper_value();
  std::string padded = v;
  // Padding to 80 blanks lets a prefix such as "LYX " match a value that is just "LYX".
  padded.resize(static_cast<std::size_t>(kLineWidth), ' ');
  // The first matching prefix wins, and its index goes to type_accepted.
  for (std::size_t k = 0; k < desc_.type_prefixes.size(); ++k) {
    const std::string_view p = desc_.type_prefixes[k];
    if (padded.compare(0, p.size(), p) != 0) continue;
    if (desc_.type_accepted) desc_.type_accepted(*this, k);
    return;
  }
  std::vector<std::string> reasons = {
      "  The model type is specified as " + std::string(desc_.type_quoted ? "\"" : "") +
          (desc_.type_text == TypeText::Statement ? statement() : v) +
          (desc_.type_quoted ? "\"" : "") + (desc_.type_line_blank ? " " : ""),
      desc_.type_called_line.empty()
          ? "  but a " + std::string(desc_.family) + " model was called."
          : desc_.type_called_line};
  reasons.insert(reasons.end(), desc_.extra_type_lines.begin(), desc_.extra_type_lines.end());
  error(reasons);
}

bool Reader::generic() {
  taken_ = 0;
  SARQ_GENCFG(args_.model, model_length_, taken_, line_, line_length_, line_no_, paren_first_,
              paren_last_, value_first_, value_last_, words_, args_.title, args_.general_text,
              args_.options, args_.std_unit, args_.err_unit, errors(), kModelWidth, kLineWidth,
              kWordWidth, kTitleWidth, kGeneralTextWidth);
  // Only the low bit of the host's flag counts as taken.
  return (taken_ & 1) != 0;
}

bool Reader::thermo(int64_t* record, int first_word) {
  taken_ = 0;
  // A positive thermo_work_text uses the reader's own buffer, capped at 80 characters. Otherwise
  // the caller's text and length are used.
  char* thermo_text = desc_.thermo_work_text > 0 ? work_text_ : args_.thermo_text;
  const int64_t thermo_len = desc_.thermo_work_text > 0
                                 ? std::min<int64_t>(desc_.thermo_work_text, kLineWidth)
                                 : args_.thermo_text_len;
  // first_word is clamped to 1..4 so that three words always fit. For example, 5 becomes 4, giving
  // words 4, 5 and 6.
  const char* w = words_ + (std::clamp<int64_t>(first_word, 1, kMaxWords - 2) - 1) * kWordWidth;
  SARQ_THERMCFG(args_.model, taken_, line_, line_length_, line_no_, paren_first_, paren_last_,
                value_first_, value_last_, w, w + kWordWidth, w + 2 * kWordWidth, record,
                thermo_words_, thermo_text, args_.std_unit, args_.err_unit, errors(),
                model_length_, kLineWidth, kWordWidth, kWordWidth, kWordWidth, thermo_len);
  return (taken_ & 1) != 0;
}

void Reader::keyword_error() {
  error({"  Invalid keywords identified" + on_line(), "  in field \"" + statement() + "\"",
         "  Check the SARQ manual for valid keywords."});
}

int64_t Reader::number(int k) const {
  const std::string w = word(k);
  return SARQ_ATOI(w.data(), kWordWidth);
}

void Reader::fallback() {
  taken_ = 0;
  if (desc_.family_reader != nullptr && desc_.family_reader(*this)) return;
  // Unless the thermodynamic reader is to go first, the generic reader gets the statement first.
  if (!(desc_.thermcfg && desc_.thermcfg_first) && generic()) return;
  if (desc_.thermcfg) {
    if (thermo(args_.thermo)) return;
    // With thermcfg_first, the generic reader is tried only after the thermodynamic reader
    // declined.
    if (desc_.thermcfg_first && generic()) return;
  }
  keyword_error();
}

void Reader::dispatch() {
  // pass_bit selects kPass1 in pass 1 and kPass2 in any other pass.
  const unsigned pass_bit = pass() == 1 ? kPass1 : kPass2;
  static constexpr Row kModelType = {{"MODE", "TYPE", ""}, 3, kBothPasses, nullptr};
  const bool reread = reading_ == 2;
  // MODEL TYPE is matched before the family table, so no row can take it. It is checked in both
  // passes but not on a second reading.
  if (matches(kModelType)) {
    if (!reread) model_type();
    return;
  }
  // The first matching row ends the search even when it does not act in this pass or reading, so
  // the statement is consumed silently.
  for (const Row& row : desc_.rows) {
    if (!matches(row)) continue;
    const bool acts = (row.passes & pass_bit) != 0 && (!reread || (row.passes & kRereadToo) != 0);
    if (acts && row.handler != nullptr) row.handler(*this);
    return;
  }
  // On a second reading, statements no row takes are ignored.
  if (reread) return;
  if (desc_.unknown) {
    desc_.unknown(*this);
    return;
  }
  // In pass 1, unknown statements are skipped unless unknown_in_pass1 is set.
  if (pass() == 1 && !desc_.unknown_in_pass1) return;
  fallback();
}

void Reader::loop() {
  // The loop ends when the count exceeds kErrorLimit, after stop(), or when the end-of-file flag's
  // low bit is set.
  while (errors() <= kErrorLimit && !stop_) {
    SARQ_KEYWORD(unit_, static_cast<int64_t>(desc_.word_count), words_, end_of_file_, line_,
                 value_first_, value_last_, paren_first_, paren_last_, keyword_first_,
                 keyword_end_, line_length_, line_no_, errors(), kWordWidth, kLineWidth);
    if ((end_of_file_ & 1) != 0) break;
    dispatch();
  }
}

void Reader::close() {
  SARQ_CLOSE(unit_, kCloseMode.data(), io_status_, static_cast<int64_t>(kCloseMode.size()));
  if (io_status_ == 0) return;
  errors() += 1;
  if (desc_.file_box)
    desc_.file_box(*this, false);
  else
    write_box(args_.err_unit, text::BoxAction::Closing, model_name(), {});
}

void Reader::run() {
  if (!setup()) return;
  if (desc_.after_setup) desc_.after_setup(*this);
  if (!open()) return;
  loop();
  // After end_early the file is closed without a box, and neither end_of_reading nor after_file
  // runs.
  if (early_) {
    SARQ_CLOSE(unit_, kCloseMode.data(), io_status_, static_cast<int64_t>(kCloseMode.size()));
    return;
  }
  if (desc_.end_of_reading) {
    desc_.end_of_reading(*this);
    if (again_) {
      // The file from its first line again: closed and opened anew.
      close();
      reading_ = 2;
      line_no_ = 0;
      end_of_file_ = 0;
      stop_ = false;
      // If reopening fails, run returns without the final close and without after_file.
      if (!open()) return;
      loop();
    }
  }
  // The close happens before after_file, so the family checks run on a closed file.
  close();
  if (desc_.after_file) desc_.after_file(*this);
}

void read(const Description& description, Args& args, void* family) {
  Reader reader(description, args, family);
  reader.run();
}

void report_read_failure(std::string_view routine, bool lower_case) {
  // Two lines go to the history device: the routine's name, then the message in the chosen case.
  const std::string head = "!! " + std::string(routine) + ":";
  const std::string_view tail = lower_case ? "   error while reading the cfg file."
                                           : "   Error while reading the CFG file.";
  NUVHIS_WRITELN(head.data(), static_cast<int64_t>(head.size()));
  NUVHIS_WRITELN(tail.data(), static_cast<int64_t>(tail.size()));
}

}  // namespace kest::cfg

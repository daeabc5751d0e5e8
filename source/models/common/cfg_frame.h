// The reading frame of the configuration-file readers of the stream and
// analysis families. A family reader is a Description (what differs between
// the readers) plus a statement table of handlers; the frame does the rest:
// generic defaults, opening, the statement loop, recognition, the model-type
// check, pass-1 skipping, the hand-over of unknown statements to the host's
// generic and thermodynamic readers, error counting with its limit, boxes
// and closing. A family may ask, at the end of the first reading, for a
// second reading of the file from its first line, in which only the rows
// marked for it act.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kest::cfg {

// Widths of the texts a reader handles.
constexpr int64_t kWordWidth = 4;
constexpr int64_t kLineWidth = 80;
constexpr int64_t kModelWidth = 32;
constexpr int64_t kDirWidth = 48;
constexpr int64_t kTitleWidth = 80;
constexpr int64_t kGeneralTextWidth = 8;
constexpr int64_t kUnitTextWidth = 16;
constexpr int64_t kNameWidth = 32;
constexpr int64_t kOptionWords = 100;
constexpr int64_t kMaxWords = 6;
// More errors than this end the statement loop.
constexpr int64_t kErrorLimit = 100;

// The directory and model name a creation from a file hands its reader, at
// the reader's widths: the caller's texts (to their first NUL, trailing
// blanks dropped) padded with blanks.
struct FileNames {
  FileNames(const char* dir, int64_t dir_len, const char* model, int64_t model_len);
  char dir[kDirWidth];
  char model[kModelWidth];
};

class Reader;
using Handler = void (*)(Reader&);

// Passes a statement acts in.
enum Passes : unsigned { kPass1 = 1u, kPass2 = 2u, kBothPasses = 3u };
// Added to a row's passes: the row acts in a second reading of the file too.
// Rows without it, the model type and unknown statements are skipped then.
inline constexpr unsigned kRereadToo = 4u;

// One statement of a family table. Each of the first words must equal the
// statement's word (4 characters, upper case); "" requires the word to be
// blank, "*" takes any word (a number in that place; Reader::number reads
// it), and "A|B" takes either of two words. Words past the row's
// own are not looked at. A row with `letters` below 4 compares only that many
// first characters of each word (an instruction row: "SUM" takes SUMS and SUM
// alike).
struct Row {
  std::array<std::string_view, kMaxWords> words;
  int word_count;
  unsigned passes;
  Handler handler;
  int letters = kWordWidth;
};

// Where the host's equation-library check runs.
enum class KestInit {
  None,
  First,                // before the generic defaults; return when it fails
  FirstCheckAfterUnits, // before the reference units; return after them on any error
  AfterGenInit,         // after the generic defaults; return when it fails
  FirstUnitsGenInit,    // first, returning when it fails; then the reference
                        // units, then the generic defaults
  FirstUnchecked,       // first, on a count of its own that is not looked at;
                        // then the generic defaults and the reference units
};

// What the MODEL TYPE box quotes.
enum class TypeText { UpperValue, Statement };

struct Description {
  std::string_view family;                       // <FAMILY> of the model-type box
  // A valid MODEL TYPE begins with one. The value is compared blank-padded,
  // so a prefix ending in a blank ("LYX ") also takes the bare word ("LYX").
  std::vector<std::string_view> type_prefixes;
  std::vector<std::string> extra_type_lines;     // further reason lines of that box
  std::string type_called_line;                  // that box's second line given whole
                                                 // (empty: "  but a <FAMILY> model was called.")
  TypeText type_text = TypeText::UpperValue;
  bool type_line_blank = true;                   // the quoted line of that box ends in a blank
  bool type_quoted = true;                       // false: that box gives the value bare
  int word_count = 3;                            // 3 to 6 keyword words
  bool two_pass = false;                         // pass 1 reads sizes only
  KestInit kestinit = KestInit::None;
  bool thermcfg = false;                         // unknown statements also go to SARQ_THERMCFG
  bool thermcfg_first = false;                   // ... and there before SARQ_GENCFG
  bool unknown_in_pass1 = false;                 // unknown statements are handed over (and
                                                 // boxed) in pass 1 too, not in pass 2 only
  int64_t thermo_work_text = 0;                  // width of a work text of the reader's own
                                                 // for SARQ_THERMCFG; 0 uses the caller's
  int64_t thermo_preset = 0;                     // words of the thermodynamic record preset to -1
  std::vector<std::string_view> reference_units; // unit names checked against
  std::span<const Row> rows;                     // the family's statements, in order
  // The second line of the box of a component name the host does not know.
  std::string_view unknown_name_line = "  Check the SARQ property file for valid components ";
  Handler presets = nullptr;                     // family presets at the start of a call
  Handler after_setup = nullptr;                 // family presets that need the reference units
  Handler after_file = nullptr;                  // family checks after the file is closed
  Handler end_of_reading = nullptr;              // at the end of the first reading, before
                                                 // closing; may ask for a second reading
  // A family's own reader of unknown statements (a host sub-model's), tried
  // before the generic reader; true when it took the statement.
  bool (*family_reader)(Reader&) = nullptr;
  // An accepted MODEL TYPE: which of the type prefixes matched (from 0).
  void (*type_accepted)(Reader&, std::size_t prefix) = nullptr;
  // The caller's error count goes on from earlier calls (sizing passes)
  // instead of starting at 0.
  bool keep_errors = false;
  // Statements no row takes, in both passes, in place of the hand-over to
  // the host's readers (the handler may still call generic() and thermo()).
  Handler unknown = nullptr;
  // The family's own opening and closing boxes (the error is counted by the
  // frame).
  void (*file_box)(Reader&, bool opening) = nullptr;
};

// The arguments every reader has (all fixed-width texts blank-padded).
struct Args {
  const char* directory = nullptr;  // 48
  const char* model = nullptr;      // 32
  char* title = nullptr;            // 80
  int64_t pass = 2;
  char* general_text = nullptr;     // 8
  int64_t* options = nullptr;       // 100 words
  int64_t std_unit = 0;
  int64_t err_unit = 0;
  int64_t* errors = nullptr;
  int64_t* thermo = nullptr;        // thermodynamic option record, or null
  char* thermo_text = nullptr;      // the caller's thermodynamic text, or null
  int64_t thermo_text_len = 0;
};

// A reference unit of the reader: its host code and class.
struct UnitRef {
  int64_t code = 0;
  int64_t cls = 0;
};

// The working state of one reader call, and the value routines the handlers
// use on the current statement.
class Reader {
 public:
  Reader(const Description& description, Args& args, void* family);

  // Runs the whole reader call (one pass).
  void run();

  // The family's own items.
  template <class T>
  T& items() {
    return *static_cast<T*>(family_);
  }

  const Description& description() const { return desc_; }
  const Args& args() const { return args_; }
  int64_t pass() const { return args_.pass; }
  // 1 in the first reading of the file, 2 in a second one.
  int reading() const { return reading_; }
  // From end_of_reading: read the file once more from its first line.
  void read_again() { again_ = true; }
  int64_t& errors() { return *args_.errors; }
  int64_t line_no() const { return line_no_; }
  // The line counter itself, for a handler that reads further lines of the
  // file through the host (unit()) after the statement.
  int64_t& line_counter() { return line_no_; }
  int64_t unit() const { return unit_; }
  int64_t* thermo_words() { return thermo_words_; }
  const UnitRef& reference(std::size_t k) const { return refs_.at(k); }
  std::string_view model_name() const;

  // Statement items.
  std::string word(int k) const;  // 1-based, 4 characters
  std::string statement() const;  // the line without trailing blanks
  std::string value() const;      // the value columns as written
  std::string upper_value() const;  // left-trimmed, upper-cased (80)
  int64_t value_first() const { return value_first_; }
  int64_t value_last() const { return value_last_; }
  const char* line() const { return line_; }
  int64_t keyword_first() const { return keyword_first_; }
  // The keyword reader's raw outputs, for the host's statement readers.
  int64_t line_length() const { return line_length_; }
  int64_t paren_first() const { return paren_first_; }
  int64_t paren_last() const { return paren_last_; }
  const char* keyword_words() const { return words_; }
  int64_t model_length() const { return model_length_; }

  // One error: the counter goes up by one and a "Reading" box with the
  // reasons is written.
  void error(const std::vector<std::string>& reasons);
  // The same with the Reading line indented by `reading_indent` blanks.
  void error(const std::vector<std::string>& reasons, int reading_indent);
  // A box without counting.
  void box(const std::vector<std::string>& reasons, int reading_indent = 2) const;
  // The same under a WARNING border; nothing is counted.
  void warning(const std::vector<std::string>& reasons) const;
  // An INFORMATION box: no fault, nothing counted.
  void info(const std::vector<std::string>& reasons) const;
  // The usual reason lines: "  Invalid <what> ... on line <n:6>" and the
  // field line '  in field "<statement>".'.
  std::string on_line() const;
  std::string field() const;

  // Yes/no value: the first letter of the upper-cased value; any other
  // value is an error "  Invalid <what> option on line" ... "  Valid options
  // are YES or NO." that leaves the item as it was.
  void yes_no(bool& item, std::string_view what);
  // The first n letters of the upper-cased value.
  std::string keyword_value(std::size_t n) const;
  // Integer and real values over the value columns.
  int64_t integer() const;
  double real() const;
  // What a blank unit text gives: the first reference unit's code, or the
  // same error as an unknown unit.
  enum class BlankUnit { Reference, Error };
  // A unit of the class of any of the reference units refs, written in the
  // keyword part's parentheses (from_value false) or as the value. An unknown
  // unit or a class outside the set is one error "  Invalid <what> specified
  // on line" ... "  Check the SARQ manual for valid units." and leaves code as
  // it was.
  void unit(int64_t& code, std::initializer_list<std::size_t> refs, std::string_view what,
            bool from_value, BlankUnit blank);
  // The same for the class of one reference unit, a blank text giving its code.
  void unit(int64_t& code, std::size_t ref, std::string_view what, bool from_value) {
    unit(code, {ref}, what, from_value, BlankUnit::Reference);
  }
  // A unit in the keyword part's parentheses of the class of reference unit
  // `ref`; a blank text gives the reference's code. An unknown unit or another
  // class is one error with the caller's reasons. With `keep_defined` the
  // item takes whatever code SARQ_EUCDEF gave, also when the class is wrong;
  // without it the item stays as it was on any fault.
  void unit(int64_t& code, std::size_t ref, const std::vector<std::string>& reasons,
            bool keep_defined);
  // The text in the keyword part's parentheses (SARQ_RDPAREN), trimmed;
  // empty when there is none.
  std::string paren_text();
  // Lists over the value (may read continuation lines). Faults are counted.
  // Names are stored `width` characters each.
  void names(char* list, int64_t& count, int64_t max_count, int64_t width = kNameWidth);
  // The number of names the value lists (SARQ_COUNTNAME), none stored.
  void count_names(int64_t& count);
  // Names read with a status of the caller's own in place of the error count.
  void names(char* list, int64_t& count, int64_t max_count, int64_t width, int64_t& status);
  void reals(double* list, int64_t& count, int64_t max_count);
  // The same with a status of the caller's own in place of the error count
  // (the host adds to it for each fault it boxes).
  void reals(double* list, int64_t& count, int64_t max_count, int64_t& status);
  void integers(int64_t* list, int64_t& count, int64_t max_count, int64_t& status);
  // The text in the keyword part's parentheses (blank when none) into a
  // field of `width` characters; faults add to the error count.
  void paren_text(char* text, int64_t width);
  // The parenthesised text split at commas into `count` fields of `width`
  // characters each, trimmed; a missing item is blank.
  void paren_fields(char* fields, int64_t count, int64_t width);
  // Component list: each name looked up, then (while this call has no error)
  // the first repeat of each position reported, positions in pos_width columns.
  // False when reading must stop at once (more than the error limit).
  // Without `duplicates` the repeat check is left out.
  bool components(const char* list, int64_t count, int64_t* ids, int pos_width,
                  bool duplicates = true);

  // Hands the current statement to the host's generic (and thermodynamic)
  // readers, as a statement no row knows: a row whose handler finds the
  // statement is not its own after all.
  void hand_over() { fallback(); }
  // The host's generic reader on the current statement; true when it took it.
  bool generic();
  // The host's thermodynamic reader on the current statement with the words
  // from `first_word` on and the given record; true when it took it.
  bool thermo(int64_t* record, int first_word = 1);
  // The box of a statement nobody takes (one error).
  void keyword_error();
  // The number in keyword word k (SARQ_ATOI of its four characters).
  int64_t number(int k) const;

  // Component list options: the manual line of an unknown name, a stage
  // line under it and in the repeat box (stage above 0), every pair of equal
  // positions rather than the first repeat of each, the check made whatever
  // errors came before, positions in `width` columns.
  struct ComponentCheck {
    std::string_view unknown_line = "";
    int64_t stage = 0;
    bool every_pair = false;
    bool always = false;
    int width = 3;
    bool pairs = true;
  };
  void components(const char* list, int64_t count, int64_t* ids, const ComponentCheck& how);

  // The reader stops its statement loop after the current statement.
  void stop() { stop_ = true; }
  // The reading ends now: the file is closed without a box, and nothing
  // of the end of the reading runs.
  void end_early() {
    stop_ = true;
    early_ = true;
  }
  bool ended_early() const { return early_; }

 private:
  bool setup();
  bool open();
  void loop();
  void dispatch();
  bool matches(const Row& row) const;
  void model_type();
  void fallback();
  void close();

  const Description& desc_;
  Args& args_;
  void* family_;
  int64_t unit_ = 0;
  int64_t io_status_ = 0;
  char words_[kMaxWords * kWordWidth];
  int64_t end_of_file_ = 0;
  char line_[kLineWidth];
  int64_t value_first_ = 0, value_last_ = 0, paren_first_ = 0, paren_last_ = 0;
  int64_t keyword_first_ = 0, keyword_end_ = 0, line_length_ = kLineWidth, line_no_ = 0;
  int64_t model_length_ = 1;
  int64_t taken_ = 0;
  int64_t thermo_words_[2] = {0, 0};
  char work_text_[kLineWidth];
  std::vector<UnitRef> refs_;
  bool stop_ = false;
  bool early_ = false;
  int reading_ = 1;
  bool again_ = false;
};

// One reader call: the frame with a family's description and items.
void read(const Description& description, Args& args, void* family);

// The create routine's report of a failed read, on the history device:
// "!! <routine>:" and "   Error while reading the CFG file." (lower case
// for the multiple-source creation).
void report_read_failure(std::string_view routine, bool lower_case = false);

}  // namespace kest::cfg

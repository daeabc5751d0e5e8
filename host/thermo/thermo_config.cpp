// Thermodynamic configuration of a block: the statements a file may give and
// the completion of the choices after the file.
#include "config_internal.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "thermo_units.h"

namespace t = kest::text;

namespace {
// Thermodynamic record words (numbered from 1).
constexpr int64_t kMethod = 1;
// Holds the NONCONDENSABLE count plus 1; -1 marks it unset until SARQ_THERMCHK fills in 1.
constexpr int64_t kNonCondensable = 13;
// Unset (-1) until SARQ_THERMCHK makes it the component count less the nonvolatile count.
constexpr int64_t kVolatile = 14;
// Completed to 1 by SARQ_THERMCHK when still -1.
constexpr int64_t kWord61 = 61;
// Receives the line number of a TITLE statement.
constexpr int64_t kTitleLine = 74;
// Record words are numbered from 1, as in the constants above.
int64_t& word(int64_t* record, int64_t k) { return record[k - 1]; }
// TITLE is taken only after a test turns it on through thermcfg_takes_title.
bool g_takes_title = false;
}  // namespace

namespace kesthost {
KESTHOST_API void thermcfg_takes_title(bool on) { g_takes_title = on; }
}  // namespace kesthost

KESTHOST_C void SARQ_THERMCFG(const char* model, int64_t& taken, const char* line,
                              const int64_t& line_length, const int64_t& line_no,
                              const int64_t& /*paren_first*/, const int64_t& /*paren_last*/,
                              const int64_t& value_first, const int64_t& value_last,
                              const char* word1, const char* word2, const char* word3,
                              int64_t* thermo, int64_t* thermo_words, char* /*thermo_text*/,
                              const int64_t& /*std_unit*/, const int64_t& err_unit,
                              int64_t& errors, int64_t model_len, int64_t line_len,
                              int64_t word1_len, int64_t word2_len, int64_t word3_len,
                              int64_t /*thermo_text_len*/) {
  const std::string_view w1 = t::view(word1, word1_len);
  const std::string_view w2 = t::view(word2, word2_len);
  const std::string_view w3 = t::view(word3, word3_len);
  const std::string_view value =
      kesthost::cfg::value_text(line, line_length, line_len, value_first, value_last);
  const auto fault = [&](std::string_view what, std::string_view valid) {
    errors += 1;
    kesthost::cfg::write_box_to(err_unit, t::BoxAction::Reading, t::view(model, model_len),
                                {"  Invalid " + std::string(what) + kesthost::cfg::on_line(line_no),
                                 kesthost::cfg::field_line(line, line_length, line_len),
                                 std::string(valid)});
  };
  const auto count = [&](std::string_view what, int64_t& k) {
    if (kesthost::cfg::parse_integer(value, k) && k >= 0) return true;
    fault(what, "  The value must be a count of 0 or more.");
    return false;
  };
  // The non-empty words joined by single blanks, so words "A", "" and "B" give "A B" for the
  // unit-statement lookup.
  std::string keyword(w1);
  for (const std::string_view w : {w2, w3})
    if (!w.empty()) keyword.append(" ").append(w);
  if (const kesthost::thermo::UnitStatement* unit = kesthost::thermo::unit_statement(keyword)) {
    // Bit 1 of taken marks the statement as recognised; it is set even when the value is then
    // faulted.
    taken |= 1;
    // A code of 0 means the value is no unit of this statement's kind.
    if (const int64_t code = kesthost::thermo::unit_code_for(*unit, value))
      word(thermo, unit->word) = code;
    else
      fault(unit->keyword, "  The unit must be a " + std::string(unit->what) + " unit.");
    return;
  }
  // The remaining statements have at most two words; with a third word the statement is left
  // untaken.
  if (!w3.empty()) return;
  // The start-up count and the property set go through SARQ_THERMOP, so a
  // file's statement and the library's default read the same table.
  if ((w1 == "INIT" && w2.empty()) || (w1 == "THER" && w2 == "PROP")) {
    taken |= 1;
    const bool init = w1 == "INIT";
    const std::string_view option = init ? "Initialize" : "Thermo Properties";
    const std::string v(value);
    int64_t work = 0, status = 0;
    const int64_t zero = 0;
    SARQ_THERMOP(model, zero, option.data(), work, v.data(), thermo, status, model_len,
                 static_cast<int64_t>(option.size()), static_cast<int64_t>(v.size()));
    // Any nonzero status from SARQ_THERMOP becomes one fault, with the message chosen by which
    // statement it was.
    if (status != 0)
      fault(init ? "INITIALIZE" : "THERMO PROPERTIES",
            init ? "  The value must be a count of 0 or more."
                 : "  Valid properties are Z, V, H, FUG, S and CP/CV.");
    return;
  }
  if (g_takes_title && w1 == "TITL" && w2.empty()) {
    taken |= 1;
    word(thermo, kTitleLine) = line_no;
    return;
  }
  if (w1 == "THER" && w2 == "METH") {
    taken |= 1;
    // Only IDEAL is accepted, in any case and after leading blanks; it stores method code 2, the
    // same code SARQ_THERMCHK uses when no method was given.
    if (t::upper(t::trim_left(t::view(value.data(), static_cast<int64_t>(value.size())))) ==
        "IDEAL")
      word(thermo, kMethod) = 2;
    else
      fault("THERMO METHOD", "  Valid methods are IDEAL.");
    return;
  }
  // From here only two-word statements whose second word is COMP remain.
  if (w2 != "COMP") return;
  int64_t k = 0;
  if (w1 == "NONC") {
    taken |= 1;
    // Stored as the count plus 1, which SARQ_THERMCHK passes on as the first distributing
    // component: 2 noncondensables give 3.
    if (count("NONCONDENSABLE COMPONENTS", k)) word(thermo, kNonCondensable) = k + 1;
  } else if (w1 == "NONV") {
    taken |= 1;
    // The nonvolatile count waits in thermo_words[0] until SARQ_THERMCHK reads it and overwrites
    // that word.
    if (count("NONVOLATILE COMPONENTS", k)) thermo_words[0] = k;
  }
}

KESTHOST_C void SARQ_THERMCHK(const char* model, const char* /*names*/, const int64_t& count,
                              const int64_t* ids, int64_t* thermo, const int64_t& /*phase*/,
                              int64_t& free_water, int64_t* thermo_words, int64_t& check,
                              const int64_t& /*std_unit*/, const int64_t& err_unit,
                              int64_t& errors, int64_t model_len, int64_t /*names_len*/) {
  // Errors counted before the checks, so check reports only this call's faults.
  const int64_t before = errors;
  if (word(thermo, kMethod) == -1) word(thermo, kMethod) = 2;
  if (word(thermo, kWord61) == -1) word(thermo, kWord61) = 1;
  if (word(thermo, kNonCondensable) == -1) word(thermo, kNonCondensable) = 1;
  if (word(thermo, kVolatile) == -1) word(thermo, kVolatile) = count - thermo_words[0];
  if (free_water >= 1) {
    int64_t position = 0;
    // A free-water request is any value of 1 or more; it is replaced by water's 1-based position
    // in ids.
    SARQ_WATERNDX(count, ids, position);
    if (position == 0) {
      errors += 1;
      kesthost::cfg::write_box_to(err_unit, t::BoxAction::Reading, t::view(model, model_len),
                                  {"  Free water is requested but WATER is not",
                                   "  in the component list."});
    } else {
      free_water = position;
    }
  }
  // Check is 1 only when no fault was found in this call.
  check = errors == before ? 1 : 0;
  // The distributing range the record now holds goes back in the two words:
  // readers that resolve a first and last component take it from there.
  thermo_words[0] = word(thermo, kNonCondensable);
  thermo_words[1] = word(thermo, kVolatile);
}

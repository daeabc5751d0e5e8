// Thermodynamic configuration of a block: the statements a file may give and
// the completion of the choices after the file.
#include "config_internal.h"
#include "host/wikest.h"
#include "kestlink/fixed_text.h"

namespace t = kest::text;

namespace {
// Thermodynamic record words (numbered from 1).
constexpr int64_t kMethod = 1;
constexpr int64_t kNonCondensable = 13;
constexpr int64_t kVolatile = 14;
constexpr int64_t kWord61 = 61;
// Maps a word number counted from 1 onto the record's index.
int64_t& word(int64_t* record, int64_t k) { return record[k - 1]; }
}  // namespace

KESTHOST_C void SARQ_THERMCHK(const char* model, const char* /*names*/, const int64_t& count,
                              const int64_t* ids, int64_t* thermo, const int64_t& /*phase*/,
                              int64_t& free_water, int64_t* thermo_words, int64_t& check,
                              const int64_t& /*std_unit*/, const int64_t& err_unit,
                              int64_t& errors, int64_t model_len, int64_t /*names_len*/) {
  // Remembers the error count so that check reflects only errors raised by this call.
  const int64_t before = errors;
  // A value of -1 marks a word the file left unset; each such word gets its default.
  if (word(thermo, kMethod) == -1) word(thermo, kMethod) = 2;
  if (word(thermo, kWord61) == -1) word(thermo, kWord61) = 1;
  if (word(thermo, kNonCondensable) == -1) word(thermo, kNonCondensable) = 1;
  // The default volatile count is the component count less the first thermo word: 5 components and
  // a first word of 2 give 3.
  if (word(thermo, kVolatile) == -1) word(thermo, kVolatile) = count - thermo_words[0];
  if (free_water >= 1) {
    int64_t position = 0;
    // A position of 0 means WATER is not in the component list; any other position replaces the
    // request flag in free_water.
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
  // check is 1 only when this call added no error, whatever errors were counted before it.
  check = errors == before ? 1 : 0;
}

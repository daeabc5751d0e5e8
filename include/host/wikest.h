// Model-equation library: per-type sizing, index, residual, Jacobian and
// report routines, thermodynamics and flash, units, component data, the
// generic and thermodynamic configuration readers.
//
// All arguments by reference; text lengths follow all other arguments as
// 64-bit values. Records numbered from 1 are arrays whose element 0 is unused.
#pragma once
#include "host/hostapi.h"

// ---- unit and property records --------------------------------------------

// ---- start-up and thermodynamic options -------------------------------------

// ---- components --------------------------------------------------------------

// ---- structure services (non-zeroes, substreams) ----------------------------

// ---- flash layout and submodels ----------------------------------------------

// ---- configuration reading ---------------------------------------------------

// The phase code of a phase word, any case: VAPOR/VAPOUR 1, LIQUID -1,
// VL/VAPOR-LIQUID 0, LL/LIQUID-LIQUID -2, VLL 3, NONE 2. Another word adds 1
// to the status and leaves the code as it was.
KESTHOST_C void SARQ_GETPHASE(const char* text, int64_t& phase, int64_t& status,
                              int64_t text_len);

// Generic defaults before a configuration file is read: blank title and
// general text; option record words 1-100 as the library's general defaults,
// 0 in word 9 and words 34-100. Words past the record's length are not written.
KESTHOST_C void SARQ_GENINIT(char* title, char* general_text, int64_t* options,
                             const int64_t& options_len, int64_t title_len,
                             int64_t general_text_len);

// The generic statements of a configuration file: TITLE = text, OPTION TEXT =
// text and OPTION <n> = integer. Sets bit 0 of taken when the statement is one
// of them. Option numbers outside 1..100 and the words the file may not set
// (21, 24, 25, 31) are taken but refused: 1 is added to the error counter, a
// box goes to the error channel and the record stays as it was. words holds
// at least three 4-character keyword words.
KESTHOST_C void SARQ_GENCFG(const char* model, const int64_t& model_length, int64_t& taken,
                            const char* line, const int64_t& line_length, const int64_t& line_no,
                            const int64_t& paren_first, const int64_t& paren_last,
                            const int64_t& value_first, const int64_t& value_last,
                            const char* words, char* title, char* general_text,
                            int64_t* options, const int64_t& std_unit, const int64_t& err_unit,
                            int64_t& errors, int64_t model_len, int64_t line_len,
                            int64_t words_len, int64_t title_len, int64_t general_text_len);

// ---- per-type sizing, index and evaluation routines --------------------------

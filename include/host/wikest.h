// Model-equation library: per-type sizing, index, residual, Jacobian and
// report routines, thermodynamics and flash, units, component data, the
// generic and thermodynamic configuration readers.
//
// All arguments by reference; text lengths follow all other arguments as
// 64-bit values. Records numbered from 1 are arrays whose element 0 is unused.
#pragma once
#include <cstdint>

#include "host/hostapi.h"

// ---- unit and property records --------------------------------------------

extern "C" {
// The unit record: word k (2..32) holds the unit code of unit class k in the
// current unit set, word k + 31 (33..63) the code of the same class in the
// default set (the English engineering set). Word 1 is the host's.
KESTHOST_API extern int64_t SARQ_UNITSDEF[64];
// The property settings: word 1 the unit-set selector, words 2-9 the units of
// the classes the property system works in.
KESTHOST_API extern int64_t SARQ_PROPDEF[10];
}

// The code of a named unit (any case); the work text receives the host's name
// of it. A name that is no unit adds 1 to status and leaves the code alone.
KESTHOST_C void SARQ_EUCDEF(const char* name, char* work, int64_t& code, int64_t& status,
                            int64_t name_len, int64_t work_len);
// The same for a unit named by a text (no work text).
KESTHOST_C void SARQ_EUCINDEX(const char* name, int64_t& code, int64_t& status, int64_t name_len);
// The class of a unit code; an unknown code adds 1 to status.
KESTHOST_C void SARQ_EUCCLASS(const int64_t& code, int64_t& cls, int64_t& status);
// The host's name of a unit code; an unknown code gives blanks and adds 1.
KESTHOST_C void SARQ_EUCUNIT(const int64_t& code, char* name, int64_t& status, int64_t name_len);
// The factor converting a product of units into SI: the product over k of
// scale(codes[k]) raised to +1 where flags[k] is 1 and -1 where it is 0. An
// unknown code adds 1 to the error counter and boxes it on the error channel.
KESTHOST_C void SARQ_EUCCONV(const int64_t* codes, const int64_t* flags, const int64_t& count,
                             double& factor, int64_t& work, const int64_t& std_unit,
                             const int64_t& err_unit, int64_t& errors);
// A value converted from one unit to another of the same class (scale and
// offset); unequal classes or an unknown code add 1 to status and leave the
// result alone.
KESTHOST_C void SARQ_EUCX(const int64_t& from, const int64_t& to, const double& value,
                          double& result, int64_t& status);

// ---- start-up and thermodynamic options -------------------------------------

// Prepares the equation library; status 0 when it is ready.
KESTHOST_C void SARQ_KESTINIT(int64_t& status);

// Prepares the model-equation library for a block creation (flag 0, by
// value, as all routines ending in _c take their arguments).
KESTHOST_C void sarq_kestinit_c(int64_t flag);

// ---- components --------------------------------------------------------------

extern "C" {
// Component-name record: word 1 is the number of components of the
// simulation (element 0 unused).
KESTHOST_API extern int64_t SARQ_CMPNAME[2];
}

// The abbreviations of count components, one per identifier, each written at
// exactly texts_len characters (cut or blank-padded). An unknown identifier
// gives blanks and adds 1 to status; status is never written otherwise.
// count <= 0 writes nothing.
KESTHOST_C void SARQ_COMPABBR(const int64_t& count, const int64_t* ids, char* texts,
                              int64_t& status, int64_t texts_len);
// A component's type: 1 conventional, 3 non-volatile (stays in the liquid),
// 5 inert solid; 0 for an unknown identifier.
KESTHOST_C int64_t SARQ_COMP_TYPE(const int64_t& id);
// The identifier of a named component (name or alias, blanks around it and
// case ignored); an unknown name gives 0 and adds 1 to status.
KESTHOST_C void SARQ_COMPLOAD(const char* name, int64_t& id, int64_t& status, int64_t name_len);
// The names of count components, one per identifier, at exactly names_len
// characters; an unknown identifier gives blanks and adds 1 to status.
KESTHOST_C void SARQ_COMPNAME(const int64_t& count, const int64_t* ids, char* names,
                              int64_t& status, int64_t names_len);
// The position (from 1) of water among count identifiers; 0 when absent.
KESTHOST_C void SARQ_WATERNDX(const int64_t& count, const int64_t* ids, int64_t& position);

// ---- structure services (non-zeroes, substreams) ----------------------------

// The name of substream `substream` (from 1) of a stream class, written at
// exactly name_len characters; "MIXED" marks the mixed substream. An unknown
// class or substream gives blanks.
KESTHOST_C void SARQ_INQ_SSNAME(const int64_t& strm_class, const int64_t& substream, char* name,
                                int64_t name_len);
// The number of variables that substreams 1..n of a stream take, each
// substream j with ncomp[j] != 0 counting basis + 5 + max(0, ncomp[j])
// (basis: the flow-basis variables MASS and VOLUME it carries, 0 to 2); 0 for
// n <= 0. The third argument is not used.
KESTHOST_C void SARQ_INQ_LSTREAM(const int64_t& n, const int64_t* ncomp, const int64_t& unused,
                                 const int64_t& basis, int64_t& out);

// ---- flash layout and submodels ----------------------------------------------

// Turns the blanks between the first and the last non-blank character of a
// name into underscores; blanks around it stay. The name ends at a NUL.
KESTHOST_C void SARQ_BLNK2BAR(char* text, int64_t text_len);
// Flash-variable set-up of a column feed. Eighteen arguments by address (the
// fourteenth the byte codes of the variables, one per variable), then ten text
// lengths.
KESTHOST_C void SARQ_FLASHVAR(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6,
                              void* a7, void* a8, void* a9, void* a10, void* a11, void* a12,
                              void* a13, void* codes, void* a15, void* a16, void* a17, void* a18,
                              int64_t l1, int64_t l2, int64_t l3, int64_t l4, int64_t l5,
                              int64_t l6, int64_t l7, int64_t l8, int64_t l9, int64_t l10);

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

// The thermodynamic statements of a configuration file (words 1-3):
// THERMO METHOD = IDEAL (record word 1 := 2), the unit statements of
// SARQ_THERMOP (TEMP UNIT, PRES UNIT, MOLA VOLU UNIT, ENTH UNIT, ENTR UNIT),
// NONCONDENSABLE COMPONENTS = k (word 13 := k + 1) and NONVOLATILE COMPONENTS
// = k (kept in the first of the two integer words for SARQ_THERMCHK). Sets
// bit 0 of taken when the statement is one of them; a faulty value adds 1 to
// the error counter with a box on the error channel.
KESTHOST_C void SARQ_THERMCFG(const char* model, int64_t& taken, const char* line,
                              const int64_t& line_length, const int64_t& line_no,
                              const int64_t& paren_first, const int64_t& paren_last,
                              const int64_t& value_first, const int64_t& value_last,
                              const char* word1, const char* word2, const char* word3,
                              int64_t* thermo, int64_t* thermo_words, char* thermo_text,
                              const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
                              int64_t model_len, int64_t line_len, int64_t word1_len,
                              int64_t word2_len, int64_t word3_len, int64_t thermo_text_len);

// Completes the thermodynamic choices of a block after its file is read:
// record words 1 := 2 and 61 := 1 where they hold -1; 13 := 1 and 14 := count
// (count - k with k non-volatile components given by SARQ_THERMCFG in the
// first of the two integer words) where they hold -1. A free-water flag of 1
// or more becomes water's position in the list (SARQ_WATERNDX); without water
// in the list 1 is added to the error counter and a box goes to the error
// channel. The check flag is 1 when nothing was added, else 0. The record holds
// at least 70 words.
KESTHOST_C void SARQ_THERMCHK(const char* model, const char* names, const int64_t& count,
                              const int64_t* ids, int64_t* thermo, const int64_t& phase,
                              int64_t& free_water, int64_t* thermo_words, int64_t& check,
                              const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
                              int64_t model_len, int64_t names_len);

// ---- per-type sizing, index and evaluation routines --------------------------

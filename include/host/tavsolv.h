// Solver utilities: configuration files and keyword reading, number and text
// conversion, output channels, non-zero grouping and sparsity checks.
// All arguments by reference; text lengths trail as 64-bit values.
#pragma once
#include "host/hostapi.h"

// ---- output channels ---------------------------------------------------------

// The host's integer for a name: the unit numbers of the standard ("STD") and
// error ("ERR") output, case-insensitive; 0 for any other name.
KESTHOST_C int64_t SARQ_INT(const char* name, int64_t name_len);

// Bit 0 of flag is set when the library runs inside the host's own executable.
KESTHOST_C void SARQ_GETSARQEXE(int64_t& flag);

// Output-option units: fourteen and four unit numbers (all distinct).
KESTHOST_C void SARQ_GETOPTLUN(int64_t& u1, int64_t& u2, int64_t& u3, int64_t& u4, int64_t& u5,
                               int64_t& u6, int64_t& u7, int64_t& u8, int64_t& u9, int64_t& u10,
                               int64_t& u11, int64_t& u12, int64_t& u13, int64_t& u14);
KESTHOST_C void SARQ_GETOPTUIO(int64_t& u1, int64_t& u2, int64_t& u3, int64_t& u4);

// One line of exactly text_len characters to an output unit, then a line end.
KESTHOST_C void SARQ_WRITELN(const int64_t& unit, const char* text, int64_t text_len);


// ---- grouping and sparsity checks ----------------------------------------------

// Groups a block's non-zeroes: sorts both lists by equation (stable), writes
// row pointers (neq + 1), column pointers (nvar + 1), a column group per
// variable and the group count; info = 1 on success. On bad input (an
// equation or variable out of range, too short a work array) info is 0 and
// nothing is changed. The lower bound is not read.
KESTHOST_C void SARQ_GROUP(const int64_t& neq, const int64_t& nvar, const int64_t& nnz,
                           int64_t* eqns, int64_t* vars, int64_t* groups, int64_t& group_count,
                           const int64_t& lower_bound, int64_t& info, int64_t* row_ptr,
                           int64_t* col_ptr, int64_t* work, const int64_t& work_len);

// Structure check: status 0 when both pointer arrays start at 1, never
// decrease and end at the same total, else 1. The texts are not read.
KESTHOST_C void SARQ_SPSCHK(const int64_t& nvar, const int64_t& neq, const int64_t* row_ptr,
                            const int64_t* col_ptr, const char* spec_letters, const char* texts30,
                            const char* eqn_names, int64_t& status, int64_t spec_len,
                            int64_t texts30_len, int64_t eqn_names_len);


// ---- configuration files and keywords ------------------------------------------

// Open a file for reading on a unit. With a file name, the file is
// <directory><name>.<extension> (a separator is added when the directory does
// not end in one; a blank directory is the current one); with a blank file
// name the directory text itself is the file's path. "/" and "\" both
// separate directories; each path component is matched exactly first, then
// without regard to case. Mode "STATUS=OLD[,READONLY]". The status is added to
// (1) when the file is missing or unreadable or the unit is already open.
KESTHOST_C void SARQ_OPEN(const int64_t& unit, const char* directory, const char* name,
                          const char* extension, const char* mode, int64_t& status,
                          int64_t directory_len, int64_t name_len, int64_t extension_len,
                          int64_t mode_len);
// Whether <directory><name>.<extension> exists, found as SARQ_OPEN finds a
// file (what "EXIST"; the other text is not read): bit 0 of `exists` set when
// it does; status 0 when the inquiry worked. `result` is not written.
KESTHOST_C void SARQ_INQUIRE(int64_t& result, const char* directory, const char* name,
                             const char* extension, const char* what, const char* other,
                             int64_t& exists, int64_t& status, int64_t directory_len,
                             int64_t name_len, int64_t extension_len, int64_t what_len,
                             int64_t other_len);
// Close the file on a unit ("STATUS=KEEP"); adds 1 to the status on failure.
KESTHOST_C void SARQ_CLOSE(const int64_t& unit, const char* mode, int64_t& status,
                           int64_t mode_len);

// The next statement of the file on a unit: up to word_count keyword words
// (4 characters each), the line as written (blank-padded), its value columns
// (first = last + 1 when empty), the columns inside the keyword part's
// parentheses (first 0 when none), the column of the first keyword word and
// of the end of the keyword part, the line length and the line number. Bit 0
// of the end-of-file flag is set when no statement is left. Faulty lines add 1
// to the error counter, are boxed on the error channel and skipped.
KESTHOST_C void SARQ_KEYWORD(const int64_t& unit, const int64_t& word_count, char* words,
                             int64_t& end_of_file, char* line, int64_t& value_first,
                             int64_t& value_last, int64_t& paren_first, int64_t& paren_last,
                             int64_t& keyword_first, int64_t& keyword_end, int64_t& line_length,
                             int64_t& line_no, int64_t& errors, int64_t words_len,
                             int64_t line_len);

// The list of names in a statement's value columns, read on over continuation
// lines (a last token "&"): split at blanks, tabs and commas, quotes keep
// blanks inside a name. At most max_count are stored; count is their number.
// Too many names, or a name over the name width, add 1 to the status.
KESTHOST_C void SARQ_READNAME(const int64_t& unit, const char* line, const int64_t& line_length,
                              int64_t& line_no, const int64_t& value_first,
                              const int64_t& value_last, char* names, int64_t& count,
                              const int64_t& max_count, int64_t& status, int64_t line_len,
                              int64_t names_len);
// The number of names SARQ_READNAME would find in the same statement (same
// separators, quotes and continuation lines, which are consumed: line_no
// advances past them); nothing is stored. Faults of the list itself (a quote
// not closed, a list continued past the end) add to the status.
KESTHOST_C void SARQ_COUNTNAME(const int64_t& unit, const char* line,
                               const int64_t& line_length, int64_t& line_no,
                               const int64_t& value_first, const int64_t& value_last,
                               int64_t& count, int64_t& status, int64_t line_len);
// The same for a list of reals (E or D exponent); a token that is no number
// or a value past max_count adds 1 to the status.
KESTHOST_C void SARQ_READDBLE(const int64_t& unit, const char* line, const int64_t& line_length,
                              int64_t& line_no, const int64_t& value_first,
                              const int64_t& value_last, double* values, int64_t& count,
                              const int64_t& max_count, int64_t& status, int64_t line_len);
// The same for a list of whole numbers: a token that is no integer or a value
// past max_count adds 1 to the status (each boxed).
KESTHOST_C void SARQ_READINT(const int64_t& unit, const char* line, const int64_t& line_length,
                             int64_t& line_no, const int64_t& value_first,
                             const int64_t& value_last, int64_t* values, int64_t& count,
                             const int64_t& max_count, int64_t& status, int64_t line_len);
// The text inside the keyword part's parentheses, trimmed and left-justified
// in the result; blank when the first column is below 1. A text longer than
// the result adds 1 to the error counter (boxed when box is 1). A box value
// above 1 is a number of fields of text_len characters each: the text split
// at commas, each item trimmed, a missing item blank (a long item is cut and
// counted, not boxed).
KESTHOST_C void SARQ_RDPAREN(const char* line, const int64_t& line_no, const int64_t& first,
                             const int64_t& last, char* text, const int64_t& box,
                             int64_t& errors, int64_t line_len, int64_t text_len);

// ---- text and number conversion --------------------------------------------------

// The text without its leading blanks, blank-padded (or cut) to width.
KESTHOST_C void SARQ_LTRIM(char* result, const int64_t& width, const char* text, int64_t text_len);

// Length of a fixed-width text: up to its first NUL, less trailing blanks.
KESTHOST_C int64_t SARQ_STRLEN(const char* text, int64_t text_len);
// Upper- and lower-cased copy of source into result (blank-padded, cut to the
// result's width). The two may be the same text.
KESTHOST_C void SARQ_UPPER(char* result, const char* source, int64_t result_len,
                           int64_t source_len);
KESTHOST_C void SARQ_LOWER(char* result, const char* source, int64_t result_len,
                           int64_t source_len);
// The integer a text begins with (blanks ignored, sign and leading digits;
// 0 when none), clamped to 64 bits.
KESTHOST_C int64_t SARQ_ATOI(const char* text, int64_t text_len);
// The real a text holds (blanks ignored, E or D exponent); 0 when it holds
// none.
KESTHOST_C double SARQ_ATOD(const char* text, int64_t text_len);
// 1 when the text's first character is a digit, else 0.
KESTHOST_C int64_t SARQ_ISDIGIT(const char* text, int64_t text_len);
// The position (from 1) where the pattern first begins in the text, 0 when
// it does not. Both are fixed-width texts: each ends at its first NUL and
// loses its trailing blanks, so a blank pattern is found nowhere.
KESTHOST_C int64_t SARQ_QINDEX(const char* text, const char* pattern, int64_t text_len,
                               int64_t pattern_len);
// The position (from 1) of the first blank at or after position from (below
// 1: from the start) in the text, 0 when none comes before the text's end
// (its first NUL, less trailing blanks).
KESTHOST_C int64_t SARQ_NEXTB(const char* text, const int64_t& from, int64_t text_len);
// Length of a fixed-width text without trailing blanks (as SARQ_STRLEN).
KESTHOST_C int64_t SARQ_STRLENB(const char* text, int64_t text_len);
// The next blank-separated word of text (text_length characters, ending at a
// NUL) from position (from 1) into word, cut or blank-padded to width;
// position is left just past the word.
KESTHOST_C void SARQ_GETKEYW(char* word, const int64_t& width, const char* text,
                             int64_t& position, const int64_t& text_length, int64_t word_len,
                             int64_t text_len);

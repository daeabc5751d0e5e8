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

// ---- text and number conversion --------------------------------------------------

// The text without its leading blanks, blank-padded (or cut) to width.
KESTHOST_C void SARQ_LTRIM(char* result, const int64_t& width, const char* text, int64_t text_len);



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

// ---- start-up and thermodynamic options -------------------------------------

// Prepares the equation library; status 0 when it is ready.
KESTHOST_C void SARQ_KESTINIT(int64_t& status);

// One thermodynamic option keyword with its unit text. The unit's code is
// written into the record word of the keyword:
//   66 "TEMP UNIT", 67 "PRES UNIT", 68 "MOLA VOLU UNIT", 69 "ENTH UNIT",
//   70 "ENTR UNIT".
// An unknown keyword or unit adds 1 to status and writes nothing.
KESTHOST_C void SARQ_THERMOP(const char* routine, const int64_t& zero, const char* keyword,
                             int64_t& work, const char* unit, int64_t* record, int64_t& status,
                             int64_t routine_len, int64_t keyword_len, int64_t unit_len);

// Switch the property system over to the library and back.
KESTHOST_C void KEST_SET_VELLUX(const int64_t& on, int64_t& property_handle);
KESTHOST_C void KEST_RESET_VELLUX(int64_t& property_handle, int64_t* thermo_record,
                                  int64_t* option_record, int64_t& std_unit, int64_t& err_unit,
                                  int64_t& status, const int64_t& mode);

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
// Work layout of a block's structure: with mode 1, the length of the integer
// work array SARQ_GROUP needs and three amounts used (integer words, reals,
// characters); error 0, or 1 for another mode or a negative count.
KESTHOST_C void SARQ_MDLPTR(const int64_t& mode, const int64_t& nvar, const int64_t& neq,
                            const int64_t& nnz, const int64_t& std_unit, const int64_t& err_unit,
                            int64_t& work_len, int64_t& used_int, int64_t& used_real,
                            int64_t& used_char, int64_t& error);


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

// ---- per-type sizing, index and evaluation routines --------------------------

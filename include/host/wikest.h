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


// ---- components --------------------------------------------------------------

extern "C" {
// Component-name record; word 1 is the number of components.
KESTHOST_API extern int64_t SARQ_CMPNAME[1024];
}


// ---- structure services (non-zeroes, substreams) ----------------------------

// Work layout of a block's structure: with mode 1, the length of the integer
// work array SARQ_GROUP needs and three amounts used (integer words, reals,
// characters); error 0, or 1 for another mode or a negative count.
KESTHOST_C void SARQ_MDLPTR(const int64_t& mode, const int64_t& nvar, const int64_t& neq,
                            const int64_t& nnz, const int64_t& std_unit, const int64_t& err_unit,
                            int64_t& work_len, int64_t& used_int, int64_t& used_real,
                            int64_t& used_char, int64_t& error);


// ---- flash layout and submodels ----------------------------------------------

// ---- configuration reading ---------------------------------------------------

// ---- per-type sizing, index and evaluation routines --------------------------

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

// Prepares the model-equation library for a block creation (flag 0, by
// value, as all routines ending in _c take their arguments).
KESTHOST_C void sarq_kestinit_c(int64_t flag);

// ---- components --------------------------------------------------------------

// ---- structure services (non-zeroes, substreams) ----------------------------

// ---- flash layout and submodels ----------------------------------------------

// ---- configuration reading ---------------------------------------------------

// ---- per-type sizing, index and evaluation routines --------------------------

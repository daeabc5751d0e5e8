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

// ---- per-type sizing, index and evaluation routines --------------------------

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

// ---- per-type sizing, index and evaluation routines --------------------------

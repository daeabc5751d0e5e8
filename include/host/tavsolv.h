// Solver utilities: configuration files and keyword reading, number and text
// conversion, output channels, non-zero grouping and sparsity checks.
// All arguments by reference; text lengths trail as 64-bit values.
#pragma once
#include "host/hostapi.h"

// ---- output channels ---------------------------------------------------------

// ---- grouping and sparsity checks ----------------------------------------------

// ---- configuration files and keywords ------------------------------------------

// ---- text and number conversion --------------------------------------------------

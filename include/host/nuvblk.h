// Host block library: the base block class NUVBlock, block-record allocation
// and release, block ids, matrix-list inquiries, pattern set-up, type tests.
#pragma once
#include "host/hostapi.h"

// ---- block records -----------------------------------------------------------

// ---- block class -------------------------------------------------------------

// ---- block ids and inquiries -------------------------------------------------

// ---- matrix lists and pattern --------------------------------------------------

// Host block library: the base block class NUVBlock, block-record allocation
// and release, block ids, matrix-list inquiries, pattern set-up, type tests.
#pragma once
#include "host/hostapi.h"

// ---- block records -----------------------------------------------------------

// ---- block class -------------------------------------------------------------

// ---- block ids and inquiries -------------------------------------------------

// Records the block's derivative type (1 or 2) with the host block.
KESTHOST_C void NUVBLK_SET_DERIV_TYPE_F(const int64_t& block, const int64_t& type);


// ---- matrix lists and pattern --------------------------------------------------

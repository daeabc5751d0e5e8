// Registration of a block's variables and equations in the host's lists.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

// Method-table slot 1: enters the block's variables and equations into the
// lists of its matrix under their host names, records the block's ranges,
// sets up its pattern and attaches its ports.
KEST_EXPORT void KESTBLK_Ini(int64_t block, int64_t* error);
KEST_EXPORT void KESTBLK_INI_F(const int64_t& block, int64_t& error);

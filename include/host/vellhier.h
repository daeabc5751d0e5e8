// The platform's flowsheet hierarchy: names of objects by identifier.
// All arguments by reference; text lengths last.
#pragma once
#include <cstdint>

#include "host/hostapi.h"

// The hierarchy name of object `id` in `name` (blank-padded to name_len
// characters, 89 in use); blank for an identifier the host does not know.
KESTHOST_C void VELLHIER_GETNAME_F(const int64_t& id, char* name, int64_t name_len);

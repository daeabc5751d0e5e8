// The switch between the host's current unit set and the library's default
// set, which every create and evaluation runs in.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::units {
constexpr int kUnitWords = 31;      // unit record words 2-32
constexpr int kPropertyWords = 9;   // property words 1-9
}  // namespace kest::units

// Mode 1 saves the current set and installs the default set, mode 2 restores
// the saved set (one save area: calls pair up, never nest); error 0. Any
// other mode reports and sets error 1.
KEST_EXPORT void KESTBLK_SETDEFAULTUNITS_F(const int64_t& mode, int64_t& error);

// The two halves with the caller's save areas (31 and 9 words).
void kestblk_units_install(int64_t* unit_save, int64_t* prop_save, int64_t& error);
void kestblk_units_restore(const int64_t* unit_save, const int64_t* prop_save, int64_t& error);

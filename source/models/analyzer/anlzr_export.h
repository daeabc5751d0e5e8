// The analyzer's creation by host code, as the library exports it: the whole
// configuration as 110 arguments (the last one, the block index, written)
// and the lengths of its 11 texts (arguments 2, 3, 4, 12, 22, 23, 24, 35, 62,
// 72 and 76), every argument by reference except the lengths. The texts have
// the widths 48, 32, 80, 32 per name, 80, 8, 32, 16, 32 per name, 16 per name,
// 16 per name whatever lengths are passed.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

KEST_EXPORT void NUV_ANLZR_BASE_CREATE(
    const int64_t&, const char*, const char*, const char*, const int64_t*, const int64_t&,
    const int64_t&, const int64_t*, const int64_t*, const int64_t*, const int64_t&, char*,
    const int64_t&, int64_t*, const int64_t&, const int64_t&, const int64_t&, const int64_t&,
    const int64_t*, const int64_t&, const int64_t&, const char*, const char*, const char*,
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const int64_t&,
    const double*, const double*, const double*, const double*, const int64_t&, const char*,
    const double&, const int64_t&, const double&, const int64_t&, const double&, const int64_t*,
    const int64_t*, const int64_t*, const int64_t&, const double&, const int64_t*,
    const int64_t*, const int64_t&, const double&, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t&, const int64_t&, const int64_t*, char*,
    const int64_t*, const int64_t&, const int64_t*, const double*, const int64_t*,
    const int64_t&, const int64_t&, const int64_t*, const int64_t*, const char*, const int64_t&,
    const int64_t*, const int64_t*, const char*, const int64_t*, const int64_t*, const int64_t&,
    const int64_t&, const double*, const double*, const int64_t*, const int64_t&,
    const int64_t&, const double*, const int64_t*, const int64_t&, const int64_t&,
    const double*, const int64_t&, const int64_t&, const int64_t*, const int64_t&,
    const int64_t&, const double*, const int64_t&, const int64_t&, const double&,
    const int64_t&, const int64_t&, const double&, const int64_t&, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const double&, int64_t&,
    int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t);

// The mixer's creation by host code, as the library exports it: the whole
// configuration as 42 arguments and the lengths of its 12 texts, every
// argument by reference except the lengths.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

KEST_EXPORT void NUV_MIXER_BASE_CREATE(
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const char*, const int64_t*,
    const int64_t*, const int64_t&, const int64_t&, const int64_t&, const int64_t&, int64_t*,
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const int64_t&,
    const int64_t&, const int64_t&, const int64_t&, const char*, const char*, const int64_t&,
    const int64_t&, const double&, const double&, const double&, const int64_t*,
    const int64_t&, const char*, const char*, const char*, const char*, const char*,
    const char*, const char*, const char*, const char*, const char*, const int64_t&, int64_t&,
    const int64_t&, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t);

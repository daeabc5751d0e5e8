// The mixer's exported base create as host code calls it (54 arguments: 42
// values by reference, then the lengths of its 12 texts by value).
#pragma once
#include <cstdint>

extern "C" void NUV_MIXER_BASE_CREATE(
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const char*, const int64_t*,
    const int64_t*, const int64_t&, const int64_t&, const int64_t&, const int64_t&, int64_t*,
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const int64_t&,
    const int64_t&, const int64_t&, const int64_t&, const char*, const char*, const int64_t&,
    const int64_t&, const double&, const double&, const double&, const int64_t*,
    const int64_t&, const char*, const char*, const char*, const char*, const char*,
    const char*, const char*, const char*, const char*, const char*, const int64_t&, int64_t&,
    const int64_t&, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t);

// The centrifugal compressor's coefficient counts, shared by the host's
// sizing and its stage routines. Host-internal.
#pragma once
#include <cstdint>

namespace kesthost::ccomp {

// Coefficient variables a correlation form gives (`max` for a user form).
int64_t surge_count(int64_t form, int64_t max);
int64_t curve_count(int64_t form, int64_t max);  // head and efficiency
int64_t ploss_count(int64_t form, int64_t max);

}  // namespace kesthost::ccomp

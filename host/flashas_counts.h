// The size of one embedded flash as SARQ_FLASHAS records it, for the per-type
// sizing routines. Host-internal.
#pragma once
#include <cstdint>

namespace kesthost {

struct FlashasCounts {
  int64_t eqns = 0;  // rows appended after the caller's
  int64_t nz = 0;    // non-zeroes recorded, the caller's h and v rows included
};

// A flash over n components, with or without free water, Murphree word
// present or not, and with the caller's enthalpy and molar-volume rows.
FlashasCounts flashas_counts(int64_t n, bool free_water, bool murphree, bool h_row, bool v_row);

}  // namespace kesthost

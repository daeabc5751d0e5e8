// Property utilities of the platform: per-component factors.
// All arguments by reference.
#pragma once
#include <cstdint>

#include "host/hostapi.h"

// Kilograms of carbon dioxide that burning one kilogram of component k of
// the simulation's list gives; 0 for an unknown component.
KESTHOST_C double UPP_COMPEMFACT(const int64_t& k);

// ---- user-property library --------------------------------------------------
// A property set is named by two integer words, each holding 4 characters in
// its first 4 bytes.

// Number of evaluation points of property `id` in n (0 for an unknown one);
// r2..r5 are 0.
KESTHOST_C void UPP_UPPNPT(const int64_t& one, const int64_t& id, int64_t& n, int64_t& r2,
                           int64_t& r3, int64_t& r4, int64_t& r5);
// The eleven list counts of a property set; found 0 (and every count 0) for
// a set the library does not know.
KESTHOST_C void UPP_CALUP3(const int64_t* set, int64_t& found, int64_t& c1, int64_t& c2,
                           int64_t& c3, int64_t& c4, int64_t& c5, int64_t& c6, int64_t& c7,
                           int64_t& c8, int64_t& c9, int64_t& c10, int64_t& c11);
// The ten lists of a property set, each written up to the count handed in:
// 3 the phase code of each group, 4 the component of each point, 7 the value
// of each point; the others are filled with 0.
KESTHOST_C void UPP_CALUP2(const int64_t* set, int64_t& found, char* work, const int64_t& c1,
                           double* l1, const int64_t& c2, double* l2, const int64_t& c3,
                           int64_t* l3, const int64_t& c4, int64_t* l4, const int64_t& c5,
                           int64_t* l5, const int64_t& c6, int64_t* l6, const int64_t& c7,
                           double* l7, const int64_t& c8, int64_t* l8, const int64_t& c9,
                           int64_t* l9, const int64_t& c10, int64_t* l10, const int64_t& c11,
                           int64_t work_len);

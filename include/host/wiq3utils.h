// Report and list utilities.
#pragma once
#include <cstdint>

#include "host/hostapi.h"

struct NuvVarList;

// ---- lists -------------------------------------------------------------------

// The real-store position p of the list's first value: b0[p] is the value of
// host index 1. 0 for a null list.
KESTHOST_C void nuvvarlst_lbx_c(NuvVarList* list, int64_t* position);

// ---- equation status ---------------------------------------------------------

KESTHOST_C void u3incr_c(int64_t* status);
KESTHOST_C void u3rpmt_c(int64_t* status, int64_t flag);

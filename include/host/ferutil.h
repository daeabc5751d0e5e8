// Property utilities: searches over component-identifier lists.
// All arguments by reference.
#pragma once
#include "host/hostapi.h"

// ---- list searches -------------------------------------------------------------

// Position (from 1) of id among the n entries list[0], list[step],
// list[2 step], ...; 0 when absent, and for n < 1 or step < 1.
KESTHOST_C int64_t FERUTL_KIVEC(const int64_t& id, const int64_t* list, const int64_t& step,
                                const int64_t& n);

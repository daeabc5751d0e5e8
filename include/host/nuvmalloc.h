// Typed memory: allocation and release in the integer, real and character
// stores. Offsets count from 1; 0 means "no allocation". Counts and offsets
// are 64-bit integers passed by reference.
#pragma once
#include "host/hostapi.h"

KESTHOST_C int64_t NUV_IMALLOC(const int64_t& count);
KESTHOST_C int64_t NUV_DMALLOC(const int64_t& count);
KESTHOST_C int64_t NUV_CMALLOC(const int64_t& count);

// Release the allocation whose offset the word holds; a word holding 0 is
// nothing to release. The word itself is left as it is.
KESTHOST_C void NUV_IFREE(const int64_t& offset);
KESTHOST_C void NUV_DFREE(const int64_t& offset);
KESTHOST_C void NUV_CFREE(const int64_t& offset);

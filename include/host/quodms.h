// Global data: the shared store and the host's global records.
//
// Integers and reals share one store of 8-byte words; characters have a store
// of their own counted in bytes. Each base points one element before the
// first element of its store, so element i (from 1) of an allocation at
// offset o is base[o + i - 1], and word k of block record b is ib0[b + k].
//
// Host records that the host numbers from 1 are declared here as arrays whose
// element 0 is unused: word k of a record is record[k].
#pragma once
#include "host/hostapi.h"

extern "C" {
KESTHOST_API extern int64_t* ib0;
KESTHOST_API extern double* b0;
KESTHOST_API extern char* cb0;

// Words 1..: word 2 is the number of 8-byte store words one real occupies.
KESTHOST_API extern int64_t DMS_DMS[17];

// Debug-output switches, words 1..64; a word equal to 1 asks a builder for its
// sparsity listing.
KESTHOST_API extern int64_t DMS_DBGOUT[65];

// File table; words 13 and 14 are units of the host's own executable (second
// message unit and report unit).
KESTHOST_API extern int64_t DMS_FLES[33];

// Global reals; element 1 is the value that marks a real as not given
// (settable by tests).
KESTHOST_API extern double DMS_RGLOB[17];
}

// Length of a fixed-width text without its trailing blanks; 0 when all blank.
KESTHOST_C int64_t DMS_STRLEN(const char* text, int64_t text_len);

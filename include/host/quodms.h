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

// Locators of the host's data areas: the store base of an area or table by
// its handle (data area 3 holds, at position base + 95, the handle of the
// global-parameter record), 0 for a handle the host does not know; and the
// record position of a handle (second argument; the other two outputs are
// the record's column and depth, 0 here). Positions are integer-store
// positions: ib0[p].
KESTHOST_C int64_t DMS_LOCATI(const int64_t& handle);
KESTHOST_C void DMS_LOCATM(const int64_t& handle, int64_t& record, int64_t& column,
                           int64_t& depth);

// The number of components of the simulation's list.
KESTHOST_C int64_t DMS_NCOMP();
// The name of component `id` (1..DMS_NCOMP()) in `name`, blank-padded to
// name_len characters (10 in use); blank for an unknown identifier.
KESTHOST_C void DMS_COMPNAME(const int64_t& id, char* name, int64_t name_len);

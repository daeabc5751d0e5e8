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

// Global integers; word 8 is the value that marks an integer as not given
// (-999999; settable by tests). Indexed like DMS_RGLOB: word k is [k].
KESTHOST_API extern int64_t DMS_IGLOB[17];
}

// Length of a fixed-width text without its trailing blanks; 0 when all blank.
KESTHOST_C int64_t DMS_STRLEN(const char* text, int64_t text_len);

// ---- calls by name -------------------------------------------------------------
//
// A routine found by name is called with exactly 80 arguments, each of the
// width of an address: addresses of the caller's data, and the few values a
// caller passes as they are (text widths). Every routine reached this way has
// this one type, on both sides of the call, so nothing is ever called through
// a pointer of another type.
#define DMS_CALL_PARAMS(p) \
  intptr_t p##1, intptr_t p##2, intptr_t p##3, intptr_t p##4, intptr_t p##5, intptr_t p##6, intptr_t p##7, intptr_t p##8, \
  intptr_t p##9, intptr_t p##10, intptr_t p##11, intptr_t p##12, intptr_t p##13, intptr_t p##14, intptr_t p##15, intptr_t p##16, \
  intptr_t p##17, intptr_t p##18, intptr_t p##19, intptr_t p##20, intptr_t p##21, intptr_t p##22, intptr_t p##23, intptr_t p##24, \
  intptr_t p##25, intptr_t p##26, intptr_t p##27, intptr_t p##28, intptr_t p##29, intptr_t p##30, intptr_t p##31, intptr_t p##32, \
  intptr_t p##33, intptr_t p##34, intptr_t p##35, intptr_t p##36, intptr_t p##37, intptr_t p##38, intptr_t p##39, intptr_t p##40, \
  intptr_t p##41, intptr_t p##42, intptr_t p##43, intptr_t p##44, intptr_t p##45, intptr_t p##46, intptr_t p##47, intptr_t p##48, \
  intptr_t p##49, intptr_t p##50, intptr_t p##51, intptr_t p##52, intptr_t p##53, intptr_t p##54, intptr_t p##55, intptr_t p##56, \
  intptr_t p##57, intptr_t p##58, intptr_t p##59, intptr_t p##60, intptr_t p##61, intptr_t p##62, intptr_t p##63, intptr_t p##64, \
  intptr_t p##65, intptr_t p##66, intptr_t p##67, intptr_t p##68, intptr_t p##69, intptr_t p##70, intptr_t p##71, intptr_t p##72, \
  intptr_t p##73, intptr_t p##74, intptr_t p##75, intptr_t p##76, intptr_t p##77, intptr_t p##78, intptr_t p##79, intptr_t p##80

// The 80 parameters of DMS_CALL_PARAMS(p) in order, as arguments.
#define DMS_CALL_NAMES(p) \
  p##1, p##2, p##3, p##4, p##5, p##6, p##7, p##8, p##9, p##10, \
  p##11, p##12, p##13, p##14, p##15, p##16, p##17, p##18, p##19, p##20, \
  p##21, p##22, p##23, p##24, p##25, p##26, p##27, p##28, p##29, p##30, \
  p##31, p##32, p##33, p##34, p##35, p##36, p##37, p##38, p##39, p##40, \
  p##41, p##42, p##43, p##44, p##45, p##46, p##47, p##48, p##49, p##50, \
  p##51, p##52, p##53, p##54, p##55, p##56, p##57, p##58, p##59, p##60, \
  p##61, p##62, p##63, p##64, p##65, p##66, p##67, p##68, p##69, p##70, \
  p##71, p##72, p##73, p##74, p##75, p##76, p##77, p##78, p##79, p##80

// Elements 0 to 79 of an array, as 80 arguments.
#define DMS_CALL_ELEMENTS(v) \
  v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], \
  v[10], v[11], v[12], v[13], v[14], v[15], v[16], v[17], v[18], v[19], \
  v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], \
  v[30], v[31], v[32], v[33], v[34], v[35], v[36], v[37], v[38], v[39], \
  v[40], v[41], v[42], v[43], v[44], v[45], v[46], v[47], v[48], v[49], \
  v[50], v[51], v[52], v[53], v[54], v[55], v[56], v[57], v[58], v[59], \
  v[60], v[61], v[62], v[63], v[64], v[65], v[66], v[67], v[68], v[69], \
  v[70], v[71], v[72], v[73], v[74], v[75], v[76], v[77], v[78], v[79]

using dms_routine_t = void (*)(DMS_CALL_PARAMS(a));

// Stores in `handle` the routine registered under exactly that name (the text
// ends at its first NUL, trailing blanks dropped), or 0 when there is none.
KESTHOST_C void DMS_FPFNDC(int64_t& handle, const char* name, int64_t name_len);

// Calls the routine behind `handle` with the 80 arguments. A handle of 0 is
// refused with an assertion line on the standard error stream; nothing is
// called.
KESTHOST_C void DMS_DOCALL(const int64_t& handle, DMS_CALL_PARAMS(a));

extern "C" {
// Set to 1 by the plug-in when it is asked for a furnace block.
KESTHOST_API extern int64_t DMS_EOSPYRO;
}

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

// ---- component data and short-lived reals ---------------------------------------
//
// Offset tables of the host's component data, entries numbered from 1 (entry
// 0 unused). Made with the component list and remade whenever it changes,
// never per evaluation; an entry of 0 means the host holds no such data.
//   DMS_IPOFF1[306]  real-store position of the components' mole weights
//                    (element k of component k: b0[position + k - 1])
//   DMS_IPOFF1[457]  the same for their standard liquid molar volumes
//   DMS_IPOFF4[1]    integer-store position of their identifiers, two words
//                    per component (component k: ib0[position + 2k - 2] and
//                    the word after it), eight characters packed per word
extern "C" {
KESTHOST_API extern int64_t DMS_IPOFF1[1000];
KESTHOST_API extern int64_t DMS_IPOFF4[100];
}

// An identifier packed in two words as text: ten leading characters, then
// the identifier from the 11th character on, blank-padded to text_len.
KESTHOST_C void DMS_INT2CS(const int64_t* words, char* text, int64_t text_len);

// n reals of short life (at least one), zero-filled, in the real store:
// `handle` names the allocation for DMS_ATFREE and element k is
// b0[offset + k - 1]. The offset table says which of the host's tables the
// offset belongs to; the reference host's offsets all count from the store
// base. Handle and offset 0 when the store refuses.
KESTHOST_C void DMS_ALLOCR(const int64_t& n, int64_t& handle, int64_t& offset,
                           const int64_t* offset_table);
// Releases what DMS_ALLOCR gave under that handle; 0 or an unknown handle
// is nothing to release.
KESTHOST_C void DMS_ATFREE(const int64_t& handle);

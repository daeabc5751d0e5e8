// Framework utilities: printing to the history device, case conversion, the
// variable, equation and Jacobian lists, variable spec codes and physical
// type.
#pragma once
#include <cstdint>

#include "host/hostapi.h"

// An output device of the framework (the history device, or a print device a
// caller hands to the plug-in entries).
struct NuvDevice;

extern "C" {
// The device that the history messages go to.
KESTHOST_API extern NuvDevice* nuvHisDev;
}

// printf-style output to a device; a null device prints nothing.
KESTHOST_C int nuvprintf(NuvDevice* device, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// One line of exactly text_len characters to the history, then a line end.
KESTHOST_C void NUVHIS_WRITELN(const char* text, int64_t text_len);

// In-place case conversion of a NUL-terminated text; null is ignored.
KESTHOST_C char* stred_upper_case(char* text);
KESTHOST_C char* stred_lower_case(char* text);

// ---- variable, equation and Jacobian lists ----------------------------------

// The lists of one matrix. A list entry is addressed by its host index h
// (from 1); each vector a list hands out holds the entry of index h at
// position h - 1. A null list gives null vectors and accepts nothing.
struct NuvVarList;
struct NuvEqnList;
struct NuvJac;
class ORVEOBlock;

KESTHOST_C double* nuvvarlst_vec_value(NuvVarList* list);
KESTHOST_C double* nuvvarlst_vec_lower(NuvVarList* list);
KESTHOST_C double* nuvvarlst_vec_upper(NuvVarList* list);
KESTHOST_C double* nuvvarlst_vec_scale(NuvVarList* list);
KESTHOST_C double* nuvvarlst_vec_solveScale(NuvVarList* list);
KESTHOST_C int64_t* nuvvarlst_vec_status(NuvVarList* list);
// Names variable index; 1 done, 0 refused (index outside the list, nothing
// written).
KESTHOST_C int nuvvarlst_addvar(NuvVarList* list, int64_t index, const char* name);
KESTHOST_C int nuvvarlst_set_var_blockptr_int(NuvVarList* list, int64_t index, ORVEOBlock* block);

KESTHOST_C double* nuveqnlst_vec_residual(NuvEqnList* list);
KESTHOST_C double* nuveqnlst_vec_scale(NuvEqnList* list);
KESTHOST_C int64_t* nuveqnlst_vec_status(NuvEqnList* list);
KESTHOST_C int nuveqnlst_addeqn(NuvEqnList* list, int64_t index, const char* name);
KESTHOST_C int nuveqnlst_set_eqn_blockptr(NuvEqnList* list, int64_t index, ORVEOBlock* block);

// Jacobian values, one per non-zero k (at k - 1), and each non-zero's
// equation and variable host index.
KESTHOST_C double* nuvjac_vec_bj(NuvJac* jac);
KESTHOST_C int nuvjac_set_nz_eqnnum(NuvJac* jac, int64_t k, int64_t equation);
KESTHOST_C int nuvjac_set_nz_varnum(NuvJac* jac, int64_t k, int64_t variable);
// Host name of variable index (the list keeps it), or null outside the list;
// an index not named yet gives an empty name.
KESTHOST_C const char* nuvvarlst_lookup_var_name(NuvVarList* list, int64_t index);
// Status word of variable index (spec code and physical type); 0 outside
// the list.
KESTHOST_C int64_t nuvvarlst_inq_var_status(NuvVarList* list, int64_t index);

// ---- variable spec codes and physical type --------------------------------

// A variable's status word carries its spec code and physical type.
KESTHOST_C void varSetSpec(int64_t* status, int spec);
KESTHOST_C void varSetPhysicalType(int64_t* status, int type);
KESTHOST_C int varInqPhysicalType(const int64_t* status);

// The stream block's creation by host code, as the library exports it: the
// whole configuration as 40 arguments, every argument by reference. The texts
// have fixed widths (directory 48, model 32, title 80, component names 32 each,
// composition unit texts 16 each, thermodynamic text 80, general text 8); the
// seven lengths a caller appends are not read.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

KEST_EXPORT void NUV_STREAM_BASE_CREATE(
    const int64_t& words, const char* directory, const char* model, const char* title,
    const int64_t& nsub, const int64_t& subset, char* names, const int64_t* counts,
    const int64_t* ids, const int64_t& limit, int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t& thermo_check,
    const int64_t& extended, const int64_t& chem_rec, const int64_t* comp_units,
    const char* comp_unit_texts, const int64_t& mass_unit, const int64_t& volume_unit,
    const double& mass_factor, const double& volume_factor, const double& comp_factor,
    const char* thermo_text, const char* general_text, const int64_t* options,
    const int64_t& pass_through, const int64_t& normalise, int64_t& strm_class,
    const double* mol_weights, const double* gravities, const double* liq_volumes,
    const int64_t& basis, const double& flow, const double& temp, const double& pres,
    const double* composition, int64_t& errors, int64_t& block, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t);

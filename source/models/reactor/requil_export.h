// The equilibrium reactor's creation by host code, as the library exports
// it: the whole configuration as 38 arguments and the lengths of its 10
// texts, every argument by reference except the lengths.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

// Arguments: record size, S, stream class, component-name work area (not
// read), substream component counts (S + 1) and lists ((S + 1) x M), M,
// inlet component counts ((S + 1) x (I + 1)) and lists ((S + 1) x M x
// (I + 1)), I, thermodynamic options (75), outlet phase code, phase option,
// chemistry flag, chemistry record, two logical switches, integer option,
// volume option, three real options, long text (80), short text (8), option
// record (100), R, reaction numbers (R), equilibrium flags (R),
// stoichiometric coefficients (S x M x R), inlet names, outlet names (2),
// heat inlet names, heat outlet name (32 each), block name, directory (48),
// title (80), one unused, the block index (result); then the lengths of
// texts 4, 23, 24, 30-36.
KEST_EXPORT void NUV_REQUIL_BASE_CREATE(
    const int64_t& words, const int64_t& nss, const int64_t& strm_class, const char* comp_names,
    const int64_t* counts, const int64_t* lists, const int64_t& max_comp,
    const int64_t* inlet_counts, const int64_t* inlet_lists, const int64_t& inlets,
    int64_t* thermo, const int64_t& phase, const int64_t& phase_option,
    const int64_t& chem_flag, const int64_t& chem_rec, const int64_t& switch1,
    const int64_t& switch2, const int64_t& int_option, const int64_t& volume_option,
    const double& real1, const double& real2, const double& real3, const char* long_text,
    const char* short_text, const int64_t* options, const int64_t& nrc, const int64_t* numbers,
    const int64_t* flags, const double* coefs, const char* inlet_names,
    const char* outlet_names, const char* heat_in_names, const char* heat_out_name,
    const char* model, const char* directory, const char* title, const int64_t& unused,
    int64_t& block, int64_t comp_names_len, int64_t long_len, int64_t short_len,
    int64_t inlet_len, int64_t outlet_len, int64_t heat_in_len, int64_t heat_out_len,
    int64_t model_len, int64_t dir_len, int64_t title_len);

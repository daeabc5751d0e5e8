// The component splitter's creation by host code, as the library exports it:
// the whole configuration as 43 arguments and the lengths of its nine texts
// (arguments 7, 29, 30, 31, 32, 33, 34, 35 and 36), every argument by
// reference except the lengths.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

KEST_EXPORT void NUV_CSPLT_BASE_CREATE(
    const int64_t& nslots, const int64_t& nout, const int64_t& nss, const int64_t& stream_class,
    const int64_t& unused, const int64_t* comp_counts, const char* comp_names,
    const int64_t* comp_lists, const int64_t& mass_unit, const int64_t& volume_unit,
    const double& mass_factor, const double& volume_factor, const double& energy_factor,
    const int64_t* ndist, const int64_t* has_flow_spec, const int64_t* flow_basis,
    const int64_t* has_mass_frac, const int64_t* mass_frac, const int64_t* has_ss_spec,
    const int64_t* ss_spec, const int64_t* dist_type, int64_t* thermo, const int64_t* phase,
    const int64_t* free_water, const int64_t* chem_flag, const int64_t* chem_rec,
    const int64_t& maxout, const int64_t& ncmax, const char* feed_name,
    const char* outlet_names, const char* heat_name, const char* model_name,
    const char* dir_text, const char* title, const char* thermo_text, const char* gen_text,
    const int64_t* options, const int64_t& thermo_check, const int64_t& ext_flash,
    const int64_t* in_counts, const int64_t* in_lists, const int64_t& ninlet, int64_t& block,
    int64_t comp_names_len, int64_t feed_name_len, int64_t outlet_names_len,
    int64_t heat_name_len, int64_t model_len, int64_t dir_len, int64_t title_len,
    int64_t thermo_text_len, int64_t gen_text_len);

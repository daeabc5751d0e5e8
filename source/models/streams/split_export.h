// The splitter's creation by host code, as the library exports it: the whole
// configuration as 37 arguments and the lengths of its 8 texts, every
// argument by reference except the lengths.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

KEST_EXPORT void NUV_SPLIT_BASE_CREATE(
    const int64_t& words, const int64_t& nsub, const int64_t& subset, const int64_t& outlets,
    const char* comp_names, const int64_t* counts, const int64_t* ids, const int64_t& limit,
    const int64_t* thermo, const int64_t& mass_unit, const int64_t& volume_unit,
    const double& mass_factor, const double& volume_factor, const char* block_name,
    const char* directory, const char* title, const char* text80, const char* general_text,
    const int64_t* options, const int64_t* vector, const char* inlet_names,
    const char* outlet_names, const int64_t* mix_counts, const int64_t* mix_ids,
    const int64_t& mix_inlets, const int64_t* spec_codes, const int64_t* ranks,
    const int64_t* order, const int64_t* key_numbers, const int64_t* key_groups,
    const int64_t* member_counts, const int64_t* starts, const int64_t* member_data,
    const int64_t* members, const int64_t& group_count, const int64_t& member_count,
    int64_t& block, int64_t comp_names_len, int64_t block_name_len, int64_t directory_len,
    int64_t title_len, int64_t text80_len, int64_t general_len, int64_t inlet_names_len,
    int64_t outlet_names_len);

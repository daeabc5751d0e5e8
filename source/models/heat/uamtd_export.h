// The UA-times-MTD block's creation by host code, as the library exports it.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

// Creates a block from its configuration items: a record of max(74, nslots)
// words; the stream names are 5 texts of 32 characters (the first names the
// duty's heat stream with option word 31), the model name 32 characters, the
// directory 48, the title 80, the general text 8. Argument 17 is not read.
// No units are switched and no directory is stored. block 0 on failure, with
// nothing left behind.
KEST_EXPORT void NUV_UAMTD_BASE_CREATE(
    const int64_t& nslots, const int64_t& flow_dir, const int64_t& ht_method,
    const int64_t& bundle_flag, const int64_t& area_mode, const int64_t& bundle_opt,
    const int64_t& dim_kind, const int64_t& nlevels, const char* general_text,
    const double& ua_factor, const double& rad_factor, const int64_t* options,
    const char* stream_names, const char* model, const char* directory, const char* title,
    const int64_t& unused, int64_t& block);

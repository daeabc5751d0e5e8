// The multi-stream heat exchanger's creation by host code, as the library
// exports it.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

// Creates a multi-stream exchanger of N material streams (each one
// exchanger side) and H heat streams: a record of max(89, nslots) words,
// model 5. Name texts are blank-padded, 32 characters per element; their
// lengths (blkname, stream, outlet, heat, net heat and curve names) follow
// the other arguments. The block owns each distinct non-zero substream set
// of ss_ids, each chemistry record of chem_rec and the zone record from the
// call on: a failed creation releases them and leaves blk 0. Refused before
// any record exists: an option record asking for an inlet mixer or for more
// than one named heat stream, no material stream, intervals without a zone
// record of nint + 1 points (or above 998), and a zone record in mode 0 with
// cross-link points.
KEST_EXPORT void NUV_MHEATX_BASE_CREATE(
    const int64_t& nslots, const char* blkname, const int64_t& nstream,
    const int64_t& side_sign, const int64_t* stream_codes, const int64_t* outlet_split,
    const int64_t& nheat, const int64_t* heat_sign, const int64_t& hot_own_points,
    const int64_t& cold_own_points, const int64_t* nss, const int64_t* ss_ids,
    const int64_t& ss_dim, const int64_t* ncomp, const int64_t* complist,
    const int64_t& maxcomp, const int64_t* options, int64_t* thermo, const int64_t* phase,
    const int64_t* free_water, const int64_t* chem_flag, const int64_t* chem_rec,
    const int64_t& eval_flag_1, const int64_t& eval_flag_2, const int64_t& zones,
    const int64_t* dp_param, const int64_t& nint, const int64_t& reverse_heat,
    const char* stream_names, const char* outlet_names, const char* heat_names,
    const char* net_heat_names, const char* curve_names, int64_t& blk, int64_t blkname_len,
    int64_t stream_names_len, int64_t outlet_names_len, int64_t heat_names_len,
    int64_t net_heat_names_len, int64_t curve_names_len);

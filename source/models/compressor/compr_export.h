// The curve-based compressor's creation by host code, as the library exports
// it: the whole configuration as 40 arguments by reference, then the nine
// text lengths (not read: texts are taken at their fixed widths).
#pragma once
#include <cstdint>

#include "kestlink/export.h"

KEST_EXPORT void NUV_COMPR_BASE_CREATE(
    int64_t& block, const int64_t& words, const char* name, const char* directory,
    const char* title, const char* general_text, const int64_t& nc, char* abbr,
    const int64_t* ids, const int64_t& s1, const int64_t& s2, const int64_t& s3,
    const int64_t& s4, const int64_t& s5, const int64_t& a, const int64_t& b, const int64_t& c,
    const int64_t& d, const int64_t* head, const int64_t* eff, const int64_t* surge,
    const int64_t* ploss, const int64_t* curve_numbers, const double* reals, int64_t* thermo,
    const int64_t* options, const int64_t& phase, const int64_t& water, const int64_t& chem,
    const int64_t& chem_rec, const char* inlet_name, const char* outlet_names,
    const int64_t& outlet_count, const char* work_names, char* work_outlet_name,
    const int64_t& setting, const int64_t& NC, const int64_t* mix1, const int64_t* mix2,
    const int64_t& m, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t);

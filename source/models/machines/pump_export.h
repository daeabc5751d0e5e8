// The pump's creation by host code, as the library exports it: the whole
// configuration as 72 arguments by reference (no text lengths are read).
#pragma once
#include <cstdint>

#include "kestlink/export.h"

// Block is set to 0 on entry and ends as the new record, or 0 if creation was refused. Array sizes
// follow the copies made: ncomp has nss+1 entries, comp_ids (nss+1)*nc, mix_counts (nss+1)*(m+1),
// mix_ids (nss+1)*nc*(m+1). Each coefficient array has 4 reals, each table1 2*n and each table2 n.
// general_text is 8 characters, title 80, directory 48 and name kNameWidth. options[24] names the
// inlet side's chemistry record, which creation takes over along with chem_rec and strm_class.
KEST_EXPORT void NUV_PUMP_BASE_CREATE(
    const int64_t& words, const int64_t& a2, const int64_t& nss, const int64_t& strm_class,
    char* abbr, const int64_t* ncomp, const int64_t* comp_ids, const int64_t& nc,
    const int64_t* mix_counts, const int64_t* mix_ids, const int64_t& m, const char* directory,
    const char* name, const char* title, const char* general_text, const int64_t* options,
    int64_t* thermo, const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& logical1, const int64_t& logical2,
    const int64_t& a24, const int64_t& setting, const int64_t& a26, const int64_t& a27,
    const double& r28, const double& r29, const double& r30, const double& r31,
    const double& r32, const double& r33, const double& r34, const double& r35,
    const double& r36, const double& r37, const double& suction_area, const double& static_head,
    const int64_t& ref_switch, const int64_t& speed_switch, const double& r42,
    const int64_t& a43, const double& r44, const int64_t& a45, const int64_t& eff_basis,
    const int64_t& eff_form, const double* eff_coef, const double* eff_table1,
    const double* eff_table2, const int64_t& head_basis, const int64_t& head_form,
    const double* head_coef, const double* head_table1, const double* head_table2,
    const int64_t& npsh_switch, const int64_t& bp_phase, const int64_t& bp_water,
    const int64_t& npshr_basis, const int64_t& npshr_form, const double* npshr_coef,
    const double* npshr_table1, const double* npshr_table2, const int64_t& n1,
    const int64_t& n2, const int64_t& n3, const char* inlet_names, const char* outlet_names,
    const int64_t& outlet_count, const char* work_names, const char* work_outlet_name,
    int64_t& block);

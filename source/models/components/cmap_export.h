// The component mapper's exported routines: the option check, the mapping
// network, the atom check (the configuration reader's steps, open to host
// code) and the creation from a configuration handed as arguments. Every
// argument by reference; text lengths last, by value, in the order of the
// texts.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

// Mapping-option rules: REORDER (mode 1) asks for equal component counts and
// no mapping statements and clears the CALC words 2-10; the other modes add
// the sections a CALC word needs. Boxes go to the host's "ERR" unit.
KEST_EXPORT void NUV_CMAPOPT_CHK(const char* model_name, const int64_t& ncin,
                                 const int64_t& ncout, const int64_t& npairs, int64_t* map_opts,
                                 int64_t& use_default, int64_t& errors, int64_t model_len);

// The mapping network of one substream from its pairs (positions, or
// component numbers with id_mode -1). Every pair is checked before anything
// is built: a pair outside the lists is one error and no network. `iunit`
// gets the "ERR" unit.
KEST_EXPORT void NUV_CMAP_SPARSENET(
    const char* model_name, const int64_t& reset, const int64_t& max_mapslot,
    const int64_t& ncin, const int64_t& ncout, const int64_t* in_comps, const int64_t* out_comps,
    const int64_t& npairs, const int64_t* pair_in, int64_t* in_map_ptr, int64_t* in_map_out,
    int64_t* split_base, const int64_t* pair_out, int64_t* out_map_ptr, int64_t* out_map_in,
    int64_t* out_map_split, const int64_t& id_mode, int64_t& iunit, int64_t& errors,
    int64_t model_len);

// The atom presence table of the outlet components (characters 1-5 '*' for
// C, H, O, N, S, character 6 the count as a byte) and its summary; map_opts
// word 7 becomes the number of marks.
KEST_EXPORT void NUV_CMAP_ATOMCHK(const char* model_name, int64_t* map_opts,
                                  const int64_t& ncout, const double* in_chons,
                                  const double* out_chons, const int64_t* out_map_ptr,
                                  const int64_t* out_map_in, char* atom_flags,
                                  char* atom_summary, int64_t model_len, int64_t flags_len,
                                  int64_t summary_len);

// Creation by host code: the 64 configuration items, the block (out), the
// lengths of the texts 2, 3, 4, 12, 32, 33, 43, 44, 49, 50, 58, 59, 61, 62,
// 64 (not read: the widths are fixed).
KEST_EXPORT void NUV_CMAP_BASE_CREATE(
    const int64_t& nslots, const char* dir, const char* model_name, const char* title,
    const int64_t* thermo_opts, const int64_t& outlet_phase, const int64_t& free_water,
    const int64_t& chem_flag, const int64_t& chem_rec, const int64_t& thermo_check,
    const int64_t& extended_flash, const char* thermo_text, const int64_t& nss,
    const int64_t* ss_ids, const int64_t* ncin, const int64_t* ncout, const int64_t* in_comps,
    const int64_t* out_comps, const int64_t* mix_ncomp, const int64_t* mix_comps,
    const int64_t& nin, const int64_t& maxcomp, const double* in_mw, const double* out_mw,
    const double* in_sg, const double* out_sg, const double* in_nbp, const double* out_nbp,
    const double* in_chons, const double* out_chons, const double* atom_data,
    const char* in_names, const char* out_names, const int64_t* map_opts,
    const int64_t* options, const int64_t* in_map_ptr, const int64_t* in_map_out,
    const int64_t* split_base, const int64_t* out_map_ptr, const int64_t* out_map_in,
    const int64_t* out_map_split, const int64_t* rel_factor, const char* atom_flags,
    const char* atom_summary, const double* flow_factor, const double* duty_factor,
    const int64_t* pair_in, const int64_t* pair_out, const char* pair_in_name,
    const char* pair_out_name, const int64_t& nyield, const int64_t* yield_type,
    const double* yield_data, const int64_t& nknots, const double* knots,
    const double* knot_temps, const double* skew_temps, const char* in_stream_name,
    const char* out_stream_names, const int64_t& n_out_names, const char* heat_in_names,
    const char* heat_out_name, const int64_t& max_mapslot, const char* gen_text, int64_t& blk,
    int64_t dir_len, int64_t model_len, int64_t title_len, int64_t thermo_text_len,
    int64_t in_names_len, int64_t out_names_len, int64_t flags_len, int64_t summary_len,
    int64_t pair_in_name_len, int64_t pair_out_name_len, int64_t in_stream_len,
    int64_t out_stream_len, int64_t heat_in_len, int64_t heat_out_len, int64_t gen_text_len);

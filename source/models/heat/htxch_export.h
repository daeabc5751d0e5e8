// The two-stream heat exchanger's creation by host code, as the library
// exports it.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

// One side's 27 items, all by reference.
#define HTXCH_SIDE_CREATE_PARAMS(p)                                                            \
  const int64_t &p##nss, const int64_t &p##ss_ids, const int64_t *p##ncomp,                   \
      const int64_t *p##complist, const int64_t &p##maxcomp, const int64_t *p##options,        \
      int64_t *p##thermo, const int64_t &p##phase, const int64_t &p##free_water,               \
      const int64_t &p##chem_flag, const int64_t &p##chem_rec, const int64_t &p##flag1,        \
      const int64_t &p##flag2, const char *p##text, const double &p##real1,                    \
      const int64_t &p##stored_int, const int64_t &p##vol_flag, const double &p##real2,        \
      const double &p##real3, const double &p##real4, const int64_t &p##sh_sc,                 \
      const int64_t &p##dp_param, const char *p##inlet_names, const char *p##out_names,        \
      const int64_t &p##out_is_port, const char *p##heat_names, const char *p##net_heat_name


// Creates a two-stream exchanger from both sides' configuration (hot side
// arguments 6-32, cold side 33-59) and the exchanger's own items: a record
// of max(124, nslots) words, model 4. Texts are blank-padded (32 characters
// per name, 80 per side text); their lengths follow the other arguments.
// The block owns the substream sets, the chemistry records (also those in
// word 25 of each option record) and the zone record from the call on: a
// failed creation releases them and leaves blk 0. No units are switched and
// no directory is stored.
KEST_EXPORT void NUV_HTXCH_BASE_CREATE(
    const int64_t& nslots, const char* aux_text, const char* blkname, const char* title,
    char* abbrev, HTXCH_SIDE_CREATE_PARAMS(hot_), HTXCH_SIDE_CREATE_PARAMS(cold_),
    const int64_t& duty_basis, const int64_t& flow_dir, const int64_t& zone_rec,
    const int64_t& eval_opt1, const int64_t& ft_method, const int64_t& eval_opt2,
    const int64_t& u_method, const int64_t& hot_flow_basis, const int64_t& cold_flow_basis,
    const char* xch_text, const double& x1, const double& x2, const double& x3,
    const int64_t* in_ncomp, const int64_t* in_complist, const int64_t& in_maxcomp,
    const int64_t& nin, int64_t& blk, int64_t aux_len, int64_t blkname_len, int64_t title_len,
    int64_t abbrev_len, int64_t hot_text_len, int64_t hot_inlet_len, int64_t hot_out_len,
    int64_t hot_heat_len, int64_t hot_net_len, int64_t cold_text_len, int64_t cold_inlet_len,
    int64_t cold_out_len, int64_t cold_heat_len, int64_t cold_net_len, int64_t xch_text_len);

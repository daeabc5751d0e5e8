// The create wrappers of the types built from a configuration file (and the
// furnace proxy). A model family fills in its type's entry; until then the
// type takes the generic path, which makes no block.
#include "kestlink/kestblk.h"

extern "C" int64_t nuv_stream_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_mixer_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_ccomp_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_motor_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_tradp_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_humid_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_lyx_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_valve_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_turbine_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_spyro_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_msrc_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_tier_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_math_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_meas_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_uamtd_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_split_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_flange_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_csplit_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_pacdp_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_xnt_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_cmap_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_anlzr_create_c(char* dir, char* model, int64_t value);
extern "C" int64_t nuv_rxr_create_c(char* dir, char* model, int64_t value);

namespace kest::blk {

kest_create_wrapper_t* create_wrappers() {
  static kest_create_wrapper_t table[kWrapperTypes] = {
      &nuv_stream_create_c,  // 1 eostrm
      &nuv_split_create_c,  // 2 eosplit
      &nuv_mixer_create_c,  // 3 eomixer
      &nuv_ccomp_create_c,  // 4 eocompr
      &nuv_csplit_create_c,  // 5 eocsplit
      &nuv_meas_create_c,  // 6 eomeas
      &nuv_anlzr_create_c,  // 7 eoanlzr
      &nuv_math_create_c,  // 8 eocalc
      &nuv_uamtd_create_c,  // 9 eouamtd
      &nuv_motor_create_c,  // 10 eomotor
      &nuv_humid_create_c,  // 11 eohumid
      &nuv_tier_create_c,  // 12 eotier
      &nuv_valve_create_c,  // 13 eovalve
      &nuv_xnt_create_c,  // 14 eoxntrxn
      &nuv_msrc_create_c,  // 15 eomsrc
      &nuv_turbine_create_c,  // 16 eoturbin
      &nuv_cmap_create_c,  // 17 eocmap
      &nuv_flange_create_c,  // 18 eoflange
      &nuv_tradp_create_c,  // 19 eotraydp
      &nuv_pacdp_create_c,  // 20 eopackdp
      &nuv_spyro_create_c,  // 21 eospyro
      &nuv_rxr_create_c,  // 22 eorxr
      &nuv_lyx_create_c,  // 23 eolyx
  };
  return table;
}

}  // namespace kest::blk

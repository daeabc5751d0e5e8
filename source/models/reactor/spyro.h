// The furnace block: its model lives outside this library. Four proxies find
// the external model's routines of the same roles by name and hand their
// arguments on through the host's call-by-name service; the external creation
// builds the block record itself and registers the furnace callbacks through
// NUV_SPYRO_REG_MTHDS_F.
//
// Every argument is passed by reference; text lengths trail as 64-bit values.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::spyro {

// The external routines and the 32-bit re-initialisation word (counted from
// 1) of each proxy; clearing bit 0 of the word asks for a new lookup.
constexpr char kCreateName[] = "NUV_SPYRO_CREATE_CFG";
constexpr char kInitName[] = "NUV_SPYROMAK";
constexpr char kModelName[] = "NUV_SPYRO";
constexpr char kDestroyName[] = "NUV_SPYRO_DESTROY";
constexpr int kCreateWord = 11, kInitWord = 9, kModelWord = 8, kDestroyWord = 10;

// Widths of the directory and the model name the external creation reads.
constexpr int64_t kDirWidth = 48, kModelWidth = 32;

}  // namespace kest::spyro

// Creation: sets DMS_EOSPYRO to 1, then calls NUV_SPYRO_CREATE_CFG with the
// directory, the model name, the value, the block index (preset 0 by the
// caller, left alone when the routine is missing) and the widths 48 and 32.
// The two lengths received are not used.
extern "C" void nuv_spyro_create_cfg_proxy(char* dir, char* model, int64_t& value,
                                           int64_t& block, int64_t dir_len, int64_t model_len);
// Initial values: NUV_SPYROMAK with block, mode and error flag; when it is
// missing the error flag is set to 1.
extern "C" void nuv_spyro_init_proxy(int64_t& block, int64_t& mode, int64_t& error);
// Pre-solve, residuals, Jacobian and report: NUV_SPYRO with the 16 arguments
// as they came. When it is missing the mode becomes -1, and for residuals (2)
// and Jacobian (7) the error flag 1.
extern "C" void nuv_spyro_mdl_proxy(int64_t& block, int64_t& nvars, int64_t& neqns,
                                    int64_t& nnz, double* values, double* residuals,
                                    double* jacobian, int64_t* row_ptr, int64_t* nz_var,
                                    int64_t& ngroups, int64_t* groups, double* work,
                                    int64_t& work_size, int64_t* flag, int64_t& mode,
                                    int64_t* error);
// Release: NUV_SPYRO_DESTROY with the block index; when it is missing nothing
// is released (the block's arrays are the external model's).
extern "C" void nuv_spyro_destroy_proxy(int64_t& block);

// Installs the furnace callbacks into a block the external creation made.
KEST_EXPORT void NUV_SPYRO_REG_MTHDS_F(const int64_t& block);
KEST_EXPORT void nuv_spyro_reg_mthds(int64_t block);

// The kinetic reactor family: creation from a configuration path through the
// reactor library, the block's model, init and destroy routines. The reactor
// library reads, sizes, packs, initialises and evaluates; this family makes
// the record, names the structure (rxr_build.h) and passes the library its
// data by position.
//
// Every argument is passed by reference; fixed-width texts come by their
// first character, their lengths last, by value.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::rxr {

inline constexpr int64_t kRecordWords = 63;
// Block-record word holding the position of the packed configuration's
// integer area (its first 74 words are the packed directory).
inline constexpr int kPackedWord = 62;

// Store position of packed item j (1..74) of a block with a packed
// configuration.
int64_t packed_item(int64_t block, int j);

// Reactor models by the code in word 5 of the reactor option record.
enum class Model { Pfr, Tbr, Bfb, Cstr };
Model model_of(int64_t code);

}  // namespace kest::rxr

// The registration group's exports (source/kestlink/reg_rxr.cpp).
KEST_EXPORT void NUV_RXR_REG_MTHDS_F(const int64_t& block);
KEST_EXPORT void nuv_rxr_reg_mthds(int64_t block);
KEST_EXPORT int64_t nuv_rxr_create_c(char* dir, char* model, int64_t value);

// Creation entry: the configuration path (its first 32 characters: the
// directory up to the last '\' or '/', then the configuration name) and the
// block name (32 characters); `n` is not read. The block index is written
// only by a successful creation.
extern "C" void nuv_rxr_create_cfg(char* path, char* block_name, int64_t& n, int64_t& block,
                                   int64_t path_len, int64_t name_len);

// The base create, called by nuv_rxr_create_cfg only, with the default units
// switched on (it switches them back on every exit): the kinetics
// configuration's fields by position, the block name after the directory, the
// number of components and the number of N-parameter reactions among them.
#define KEST_RXR_BASE_PARAMS \
  [[maybe_unused]] int64_t &block, [[maybe_unused]] char *f1, [[maybe_unused]] char *name, \
      [[maybe_unused]] char *f3, [[maybe_unused]] char *f4, [[maybe_unused]] char *f5, \
      [[maybe_unused]] int64_t *f7, [[maybe_unused]] int64_t *f8, [[maybe_unused]] int64_t *f9, \
      [[maybe_unused]] int64_t *f10, [[maybe_unused]] int64_t *f11, \
      [[maybe_unused]] int64_t *f21, [[maybe_unused]] int64_t &nc, \
      [[maybe_unused]] int64_t *f22, [[maybe_unused]] int64_t *f23, \
      [[maybe_unused]] int64_t *f24, [[maybe_unused]] int64_t *f25, \
      [[maybe_unused]] int64_t *f26, [[maybe_unused]] int64_t &nparam, \
      [[maybe_unused]] int64_t *f27, [[maybe_unused]] int64_t *f28, \
      [[maybe_unused]] int64_t *f29, [[maybe_unused]] int64_t *f30, \
      [[maybe_unused]] int64_t *f31, [[maybe_unused]] int64_t *f32, \
      [[maybe_unused]] int64_t *f33, [[maybe_unused]] int64_t *f34, \
      [[maybe_unused]] int64_t *f35, [[maybe_unused]] int64_t *f36, \
      [[maybe_unused]] int64_t *f37, [[maybe_unused]] int64_t *f38, \
      [[maybe_unused]] int64_t *f39, [[maybe_unused]] int64_t *f40, \
      [[maybe_unused]] int64_t *f41, [[maybe_unused]] int64_t *f42, \
      [[maybe_unused]] int64_t *f46, [[maybe_unused]] int64_t *f47, \
      [[maybe_unused]] int64_t *f48, [[maybe_unused]] int64_t *f49, \
      [[maybe_unused]] int64_t *f50, [[maybe_unused]] int64_t *f51, \
      [[maybe_unused]] int64_t *f52, [[maybe_unused]] int64_t *f53, \
      [[maybe_unused]] int64_t *f54, [[maybe_unused]] int64_t *f19, \
      [[maybe_unused]] int64_t *f20, [[maybe_unused]] int64_t *f80, [[maybe_unused]] char *f82, \
      [[maybe_unused]] int64_t *f83, [[maybe_unused]] int64_t *f84, \
      [[maybe_unused]] double *f85, [[maybe_unused]] int64_t *f86, \
      [[maybe_unused]] int64_t *f87, [[maybe_unused]] int64_t *f88, \
      [[maybe_unused]] int64_t *f89, [[maybe_unused]] int64_t *f90, \
      [[maybe_unused]] int64_t *f92, [[maybe_unused]] int64_t *f94, \
      [[maybe_unused]] int64_t *f98, [[maybe_unused]] int64_t *f99, \
      [[maybe_unused]] int64_t *f100, [[maybe_unused]] int64_t *f101, \
      [[maybe_unused]] int64_t *f102, [[maybe_unused]] int64_t *f103, \
      [[maybe_unused]] int64_t *f104, [[maybe_unused]] int64_t *f105, \
      [[maybe_unused]] char *f106, [[maybe_unused]] int64_t *f109, \
      [[maybe_unused]] int64_t *f110, [[maybe_unused]] char *f111, \
      [[maybe_unused]] int64_t *f112, [[maybe_unused]] int64_t *f113, \
      [[maybe_unused]] int64_t *f114, [[maybe_unused]] int64_t *f115, \
      [[maybe_unused]] int64_t *f116, [[maybe_unused]] int64_t *f117, \
      [[maybe_unused]] int64_t *f118, [[maybe_unused]] int64_t *f119, \
      [[maybe_unused]] int64_t *f120, [[maybe_unused]] int64_t *f121, \
      [[maybe_unused]] int64_t *f122, [[maybe_unused]] int64_t *f123, \
      [[maybe_unused]] char *f124, [[maybe_unused]] char *f125, [[maybe_unused]] char *f126, \
      [[maybe_unused]] char *f127, [[maybe_unused]] int64_t *f128, \
      [[maybe_unused]] int64_t *f129, [[maybe_unused]] int64_t *f130, \
      [[maybe_unused]] int64_t *f131, [[maybe_unused]] int64_t *f132, \
      [[maybe_unused]] int64_t *f134, [[maybe_unused]] int64_t *f135, \
      [[maybe_unused]] int64_t *f136, [[maybe_unused]] int64_t *f137, \
      [[maybe_unused]] int64_t *f138, [[maybe_unused]] int64_t f1_len, \
      [[maybe_unused]] int64_t name_len, [[maybe_unused]] int64_t f3_len, \
      [[maybe_unused]] int64_t f4_len, [[maybe_unused]] int64_t f5_len, \
      [[maybe_unused]] int64_t f82_len, [[maybe_unused]] int64_t f106_len, \
      [[maybe_unused]] int64_t f111_len, [[maybe_unused]] int64_t f124_len, \
      [[maybe_unused]] int64_t f125_len, [[maybe_unused]] int64_t f126_len, \
      [[maybe_unused]] int64_t f127_len

extern "C" void nuv_rxr_base_create(KEST_RXR_BASE_PARAMS);

// Residuals (2), Jacobian (7), report (5) and any other mode: all handed to
// the reactor library's RXR_INTERFACE with the block's packed items.
extern "C" void nuv_rxr_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                            double* values, double* residuals, double* jacobian, int64_t* row_ptr,
                            int64_t* nz_var, int64_t& ngroups, int64_t* groups, double* work,
                            int64_t& work_size, int64_t* flag, int64_t& mode, int64_t* error);
// Initial values from the library (mode "R") into the block's values at the
// value base of word 43; error flag 1 without a value base. `mode` is not
// read.
extern "C" void nuv_rxr_init(int64_t& block, int64_t& mode, int64_t& error);
// Releases the packed configuration and the record; nothing for block 0.
extern "C" void nuv_rxr_destroy(int64_t& block);

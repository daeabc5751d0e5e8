// The naming routines of the kinetic reactor models. The base create calls
// the one of the block's reactor model once, after the block record exists
// and the reactor library has sized and loaded the block, and before the
// ports are made from the port codes written here.
//
// Every argument is passed by reference; the fifteen text widths follow
// (48, 32, 80, 16, 32, 12, 20, 18, 18, 18 and 1 for each of the five
// character arrays of the block record, which are addressed in steps of 65
// or 1 whatever width comes). Arguments marked "library data" are not read.
#pragma once
#include <cstdint>

#define KEST_RXR_BUILD_HEAD                                                                        \
  [[maybe_unused]] char *dir, [[maybe_unused]] char *block_name, [[maybe_unused]] char *area80,    \
      [[maybe_unused]] int64_t *ropt, [[maybe_unused]] int64_t *kopt, [[maybe_unused]] char *mech, \
      [[maybe_unused]] int64_t *thermo, [[maybe_unused]] int64_t *options,                         \
      [[maybe_unused]] int64_t *user, [[maybe_unused]] int64_t &nc, [[maybe_unused]] int64_t *f22, \
      [[maybe_unused]] int64_t &nr, [[maybe_unused]] int64_t *f24, [[maybe_unused]] int64_t *f25,  \
      [[maybe_unused]] int64_t *f26, [[maybe_unused]] int64_t *rxn,                                \
      [[maybe_unused]] int64_t *roff, [[maybe_unused]] int64_t *poff,                              \
      [[maybe_unused]] int64_t *rlist, [[maybe_unused]] int64_t *plist,                            \
      [[maybe_unused]] int64_t *f32, [[maybe_unused]] int64_t *f33, [[maybe_unused]] int64_t *f34, \
      [[maybe_unused]] int64_t *f35, [[maybe_unused]] int64_t *f36, [[maybe_unused]] int64_t *f37, \
      [[maybe_unused]] int64_t *f38, [[maybe_unused]] int64_t *f39, [[maybe_unused]] int64_t &ns,  \
      [[maybe_unused]] int64_t *f47, [[maybe_unused]] int64_t *f48,                                \
      [[maybe_unused]] int64_t *vs_rxn, [[maybe_unused]] int64_t *vs_groups,                       \
      [[maybe_unused]] int64_t *f52, [[maybe_unused]] int64_t *f53, [[maybe_unused]] int64_t *f54, \
      [[maybe_unused]] int64_t *f19, [[maybe_unused]] int64_t *area5,                              \
      [[maybe_unused]] int64_t *f20, [[maybe_unused]] int64_t *f80,                                \
      [[maybe_unused]] char *comp_names, [[maybe_unused]] int64_t *comp_len,                       \
      [[maybe_unused]] double *atoms, [[maybe_unused]] int64_t *f86,                               \
      [[maybe_unused]] int64_t *f88, [[maybe_unused]] int64_t *f89, [[maybe_unused]] int64_t *f90, \
      [[maybe_unused]] int64_t *f92, [[maybe_unused]] int64_t *f94,                                \
      [[maybe_unused]] char *rxn_names, [[maybe_unused]] int64_t &na,                              \
      [[maybe_unused]] int64_t *f110, [[maybe_unused]] char *group_names,                          \
      [[maybe_unused]] int64_t *f113, [[maybe_unused]] int64_t *f114, [[maybe_unused]] char *uvar, \
      [[maybe_unused]] char *uport, [[maybe_unused]] char *ueq, [[maybe_unused]] int64_t &debug

#define KEST_RXR_BUILD_TAIL                                                                     \
  [[maybe_unused]] int64_t &nvar, [[maybe_unused]] int64_t &neq, [[maybe_unused]] int64_t &nnz, \
      [[maybe_unused]] double *init, [[maybe_unused]] double *lower,                            \
      [[maybe_unused]] double *upper, [[maybe_unused]] double *aux,                             \
      [[maybe_unused]] int64_t *nz_vars, [[maybe_unused]] int64_t *nz_eqns,                     \
      [[maybe_unused]] char *var_names, [[maybe_unused]] char *eqn_names,                       \
      [[maybe_unused]] char *class_letters, [[maybe_unused]] char *spec_letters,                \
      [[maybe_unused]] int64_t *port_codes, [[maybe_unused]] char *spec_quals,                  \
      [[maybe_unused]] int64_t *var_types, [[maybe_unused]] int64_t &std_unit,                  \
      [[maybe_unused]] int64_t &err_unit, [[maybe_unused]] int64_t &errors,                     \
      [[maybe_unused]] int64_t dir_len, [[maybe_unused]] int64_t name_len,                      \
      [[maybe_unused]] int64_t area_len, [[maybe_unused]] int64_t mech_len,                     \
      [[maybe_unused]] int64_t comp_names_len, [[maybe_unused]] int64_t rxn_names_len,          \
      [[maybe_unused]] int64_t group_names_len, [[maybe_unused]] int64_t uvar_len,              \
      [[maybe_unused]] int64_t uport_len, [[maybe_unused]] int64_t ueq_len,                     \
      [[maybe_unused]] int64_t var_names_len, [[maybe_unused]] int64_t eqn_names_len,           \
      [[maybe_unused]] int64_t class_len, [[maybe_unused]] int64_t spec_len,                    \
      [[maybe_unused]] int64_t qual_len

// Plug-flow tube (82 arguments): positions 60-63 are the point-block size P,
// the number of reactor-wide variables R, the number of spline segments S
// and the intervals of each segment.
extern "C" void nuv_rxr_build_pfr(KEST_RXR_BUILD_HEAD, int64_t &P, int64_t &R, int64_t &S,
                                  int64_t *intervals, KEST_RXR_BUILD_TAIL);
// Trickle bed and fluidised bed: the same 82 arguments.
extern "C" void nuv_rxr_build_tbr(KEST_RXR_BUILD_HEAD, int64_t &P, int64_t &R, int64_t &S,
                                  int64_t *intervals, KEST_RXR_BUILD_TAIL);
extern "C" void nuv_rxr_build_bfb(KEST_RXR_BUILD_HEAD, int64_t &P, int64_t &R, int64_t &S,
                                  int64_t *intervals, KEST_RXR_BUILD_TAIL);
// Stirred tank (78 arguments): the list without the four point-structure
// arguments.
extern "C" void nuv_rxr_build_cstr(KEST_RXR_BUILD_HEAD, KEST_RXR_BUILD_TAIL);

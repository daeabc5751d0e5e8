/*
 * Adapts the naming entries' long C argument lists to the shared naming code: each entry builds a
 * Namer over the block's arrays and counts, packs the inputs into one Inputs value and names the
 * structure. The plug-flow, trickle-bed and fluidised-bed entries go through `axial` and differ
 * only in the list builder they pass and the `plain_strlen` flag, which is true for the trickle
 * bed alone. The stirred tank has no point structure and goes to `name_cstr`.
 */
#include "models/reactor/rxr_build.h"

#include "models/reactor/rxr_axial.h"
#include "models/reactor/rxr_cstr.h"

namespace {

using namespace kest::rxr;

// Stores each argument in the `Inputs` member of the same name. Pointers are kept as pointers, so
// the arrays behind them are shared with the caller, not copied.
Inputs inputs(int64_t* ropt, int64_t* kopt, int64_t* options, int64_t* user, int64_t nc, int64_t nr,
              int64_t* rxn, int64_t* roff, int64_t* poff, int64_t* rlist, int64_t* plist,
              int64_t ns, int64_t* vs_rxn, int64_t* vs_groups, char* comp_names, int64_t* comp_len,
              double* atoms, char* rxn_names, int64_t na, char* group_names, char* uvar,
              char* uport, char* ueq, int64_t debug, int64_t err_unit, int64_t* nz_vars,
              int64_t* nz_eqns) {
  Inputs in;
  in.ropt = ropt;
  in.kopt = kopt;
  in.options = options;
  in.user = user;
  in.nc = nc;
  in.nr = nr;
  in.rxn = rxn;
  in.roff = roff;
  in.poff = poff;
  in.rlist = rlist;
  in.plist = plist;
  in.ns = ns;
  in.vs_rxn = vs_rxn;
  in.vs_groups = vs_groups;
  in.comp_names = comp_names;
  in.comp_len = comp_len;
  in.atoms = atoms;
  in.rxn_names = rxn_names;
  in.na = na;
  in.group_names = group_names;
  in.uvar = uvar;
  in.uport = uport;
  in.ueq = ueq;
  in.debug = debug;
  in.err_unit = err_unit;
  in.nz_vars = nz_vars;
  in.nz_eqns = nz_eqns;
  return in;
}

// Expands to the entry's own parameter names, so it compiles only inside a function declared with
// `KEST_RXR_BUILD_HEAD` and `KEST_RXR_BUILD_TAIL`.
#define KEST_RXR_INPUTS                                                                           \
  inputs(ropt, kopt, options, user, nc, nr, rxn, roff, poff, rlist, plist, ns, vs_rxn, vs_groups, \
         comp_names, comp_len, atoms, rxn_names, na, group_names, uvar, uport, ueq, debug,        \
         err_unit, nz_vars, nz_eqns)
#define KEST_RXR_ARRAYS                                                                      \
  kest::build::Arrays {                                                                      \
    init, lower, upper, aux, nullptr, nz_vars, nz_eqns, var_names, eqn_names, class_letters, \
        spec_letters, port_codes, spec_quals, var_types                                      \
  }

// Gathers the four point-structure arguments into an `AxialShape`, calls the model's list builder
// once, and hands its lists to `name_axial` together with the shape.
void axial(const Inputs& in, Namer& n, AxialLists (*lists)(const Inputs&), int64_t P, int64_t R,
           int64_t S, const int64_t* intervals, bool plain_strlen) {
  AxialShape shape;
  shape.P = P;
  shape.R = R;
  shape.S = S;
  shape.intervals = intervals;
  name_axial(in, n, lists(in), shape, plain_strlen);
}

}  // namespace

// `P`, `R`, `S` and `intervals` are forwarded unread; the remaining entries in this file differ
// only in the list builder and the flag.
extern "C" void nuv_rxr_build_pfr(KEST_RXR_BUILD_HEAD, int64_t& P, int64_t& R, int64_t& S,
                                  int64_t* intervals, KEST_RXR_BUILD_TAIL) {
  Namer n(KEST_RXR_ARRAYS, nvar, neq, nnz);
  axial(KEST_RXR_INPUTS, n, pfr_lists, P, R, S, intervals, false);
}

extern "C" void nuv_rxr_build_tbr(KEST_RXR_BUILD_HEAD, int64_t& P, int64_t& R, int64_t& S,
                                  int64_t* intervals, KEST_RXR_BUILD_TAIL) {
  Namer n(KEST_RXR_ARRAYS, nvar, neq, nnz);
  axial(KEST_RXR_INPUTS, n, tbr_lists, P, R, S, intervals, true);
}

extern "C" void nuv_rxr_build_bfb(KEST_RXR_BUILD_HEAD, int64_t& P, int64_t& R, int64_t& S,
                                  int64_t* intervals, KEST_RXR_BUILD_TAIL) {
  Namer n(KEST_RXR_ARRAYS, nvar, neq, nnz);
  axial(KEST_RXR_INPUTS, n, bfb_lists, P, R, S, intervals, false);
}

// Takes the same argument list without the four point-structure arguments.
extern "C" void nuv_rxr_build_cstr(KEST_RXR_BUILD_HEAD, KEST_RXR_BUILD_TAIL) {
  Namer n(KEST_RXR_ARRAYS, nvar, neq, nnz);
  name_cstr(KEST_RXR_INPUTS, n);
}

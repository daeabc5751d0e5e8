// The inlet mixer: the section a block appends when it takes several feeds
// and mixes them before its own unit operation. One stream per inlet with its
// pressure drop, the mixed stream's balances per substream, an enthalpy
// balance, the inlet pressure relations, and when present the mixed stream's
// solid part and a flash of the mixed feed.
//
// All arguments by reference; fixed-width texts by their first character,
// their lengths last, by value, in the order of the texts.
#pragma once
#include <cstdint>

// Appends the inlet-mixer section (nothing at all when option word 21 is 0).
//
// The inlets' variables are laid out by the host (SARQ_IMIX1IDX, handed
// `layout`); the mixed stream and its solid part are the caller's. `ncomp`
// has nsub rows (plus the solid row with solid_flag 1) and N + 1 columns
// (inlets 1..N, N = option word 28, then the mixed stream); `comp_ids` has
// max_comp entries per (substream, stream). Inlet names are 32 characters
// each (used with option word 31 not 0), the abbreviation work area 32 per
// component; names are written 65 wide and letters 1 wide, whatever lengths
// come with them. `abbr_status` goes to SARQ_COMPABBR as its status word: it
// is never preset nor cleared here, so a caller's error count survives.
// `var_init` is handed on to the inlet flash.
//
// On return `nvar` is past the inlets (and the inlet flash), `neqn` and `nnz`
// past the section's equations and non-zeroes; `port_count` has advanced once
// per inlet (and per flash phase).
extern "C" void nuv_imix1_build(
    int64_t& nvar, int64_t& neqn, int64_t& nnz, const int64_t* layout, const int64_t& nsub,
    const int64_t& strm_class, const int64_t& solid_flag, const int64_t* ncomp,
    const int64_t* comp_ids, const int64_t& max_comp, int64_t* thermo_rec,
    const int64_t* options, const char* inlet_names, char* abbr_area, int64_t& port_count,
    char* var_names, int64_t* var_types, double* var_init, char* spec_letters,
    int64_t* port_codes, char* eqn_names, int64_t* nz_vars, int64_t* nz_eqns,
    int64_t& abbr_status, int64_t inlet_names_len, int64_t abbr_area_len,
    int64_t var_names_len, int64_t spec_letters_len, int64_t eqn_names_len);

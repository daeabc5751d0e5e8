// Shared builders of material streams: the variables of a run of substreams,
// the solid substream with the equations tying it to the stream's mixed part,
// and the non-zeroes of up to two equations on fixed variable pairs.
//
// All arguments by reference; fixed-width texts by their first character,
// their lengths last, by value, in the order of the texts. Counters are
// advanced in place. Positions outside the block being built are not written
// (the counters still advance, so the block's self-check reports it).
#pragma once
#include <cstdint>

extern "C" {

// Appends, for each substream first .. first + nsub - 1 that has components,
// its flow bases (MASS from mass_flag 1, VOLUME with vol_flag 1 as well,
// STDVOL from mass_flag 3), MOLES, TEMP, PRES, ENTH, MVOL and one variable per
// component abbreviation (cut to 16). Names are prefix_ + substream name_
// (not for "MIXED", none when strm_class is 0) + quantity, cut to 40 before
// the quantity; only names and physical types are written. Column s of
// comp_ids starts at element (s - 1) * max_comp + 1.
void nuv_stream_vars(const int64_t& nsub, const int64_t& first, const int64_t& strm_class,
                     const char* prefix, const int64_t* ncomp, const int64_t* comp_ids,
                     const int64_t& max_comp, const int64_t& mass_flag, const int64_t& vol_flag,
                     int64_t& nvar, char* var_names, int64_t* var_types, int64_t prefix_len,
                     int64_t var_names_len);

// The solid substream (entry s + 1 of ncomp, column s + 1 of comp_ids) of a
// stream: names the inert fraction (var_inert), the solid stream variables
// after it and the solid sum (var_sum) at the positions given, and appends
// the equations tying the solids to the stream with their non-zeroes. With no
// solid components nothing changes. Unused arguments keep their places.
void nuv_solid_build(const int64_t& unused1, int64_t& neqn, int64_t& nnz, const int64_t& s,
                     const int64_t& strm_class, const char* prefix, const int64_t* ncomp,
                     const int64_t* comp_ids, const int64_t& max_comp, const int64_t& unused10,
                     const int64_t& unused11, const int64_t& unused12, const int64_t& ref_flag,
                     const int64_t& inq_flag1, const int64_t& inq_flag2,
                     const int64_t& enthalpy_eqn, const int64_t& volume_eqn, char* var_names,
                     int64_t* var_types, const char* spec_letters, const int64_t* unused21,
                     char* eqn_names, int64_t* nz_vars, int64_t* nz_eqns,
                     const int64_t& var_moles, const int64_t& var_temp, const int64_t& var_pres,
                     const int64_t& unused28, const int64_t& unused29,
                     const int64_t& var_first_frac, const int64_t& var_sol_moles,
                     const int64_t& var_sol_temp, const int64_t& var_sol_pres,
                     const int64_t& var_sol_enth, const int64_t& var_sol_mvol,
                     const int64_t& var_sol_first_frac, const int64_t& var_sum,
                     const int64_t& var_inert, int64_t prefix_len, int64_t var_names_len,
                     int64_t spec_letters_len, int64_t eqn_names_len);

// Non-zeroes of up to two equations (0 = none), attributes (0, -1, 1, 0):
// equation 1 gets var1, equation 2 gets var2, then each the flagged variable
// (flag not 0) or the other one (flag 0). The variable list comes before the
// equation list here.
void nuv_nz_pair(int64_t& nnz, const int64_t& flag, const int64_t& eqn1, const int64_t& eqn2,
                 int64_t* nz_vars, int64_t* nz_eqns, const int64_t& var_flagged,
                 const int64_t& var1, const int64_t& var2, const int64_t& var_unflagged);

}  // extern "C"

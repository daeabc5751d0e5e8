// The component splitter family: configuration reader, structure builder,
// creation, destruction, model routine and initial values.
//
// The family routines take every argument by reference; fixed-width texts come
// by their first character, their lengths last, by value, in the order of the
// texts. Logical items are 64-bit integers (0 false, anything else true).
//
// Stream 0 is the feed, 1 to nout the outlets. In the block's layout the
// component counts hold nss + 1 entries per stream (stream k from entry
// (nss + 1) k) and the lists ncmax x (nss + 1) per stream; per-outlet arrays
// have maxout entries (outlet k at k - 1); dist_type, flow_basis and
// mass_frac are indexed by feed position and substream.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::csplt {

constexpr int64_t kRecordWords = 95;
constexpr int64_t kModelNumber = 8;
constexpr int64_t kThermoWords = 75;
constexpr int64_t kOptionWords = 100;
// The highest outlet index a statement may name.
constexpr int64_t kMaxOutlet = 99;

}  // namespace kest::csplt

// One pass of the reader over <model>.CFG. The reader's own layout: one count
// per stream 0..maxout and ncmax ids per stream; per-outlet arrays maxout
// entries. Pass 1 sets maxout and writes none of the arrays except the name
// list and the thermodynamic record (one-word placeholders will do for the
// others); pass 2 takes maxout back and fills them all. The caller tests
// `errors`.
extern "C" void nuv_csplt_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass,
    const int64_t& ncmax, const int64_t& thermo_len, int64_t& maxout, char* comp_names,
    int64_t& nout, int64_t* comp_counts, int64_t* comp_lists, int64_t* dist_type, int64_t* ndist,
    int64_t* has_flow_spec, int64_t* has_mass_frac, int64_t* has_ss_spec, int64_t* thermo,
    int64_t* phase, int64_t* free_water, int64_t* chem_flag, int64_t* chem_rec,
    int64_t& thermo_check, int64_t& ext_flash, char* thermo_text, char* gen_text,
    int64_t* options, const int64_t& options_len, int64_t& mass_unit, int64_t& volume_unit,
    double& mass_factor, double& volume_factor, double& energy_factor, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t directory_len, int64_t model_len,
    int64_t title_len, int64_t comp_names_len, int64_t thermo_text_len, int64_t gen_text_len);

// Builds a new splitter's structure into the record arrays handed over (sized
// for the expected counts; nothing is written past them). `comp_names` is a
// work list of ncmax names. A failed self-check adds 1 to `errors`.
extern "C" void nuv_csplt_build(
    int64_t* thermo, const int64_t* phase, const int64_t* free_water, const int64_t* chem_flag,
    const int64_t* chem_rec, char* comp_names, const int64_t& nout, const int64_t& nss,
    const int64_t& stream_class, const int64_t* comp_counts, const int64_t* comp_lists,
    const int64_t* dist_type, const int64_t* ndist, const int64_t* has_flow_spec,
    const int64_t* flow_basis, const int64_t* has_mass_frac, const int64_t* mass_frac,
    const int64_t* has_ss_spec, const int64_t* ss_spec, const int64_t& ncmax,
    const int64_t& maxout, const char* feed_name, const char* outlet_names,
    const char* heat_name, const int64_t* options, const int64_t& mass_unit,
    const int64_t& volume_unit, const int64_t* in_counts, const int64_t* in_lists,
    const int64_t& nvar, const int64_t& neqn, const int64_t& nnz, double* init, double* lower,
    double* upper, double* aux, double* scales, int64_t* nz_vars, int64_t* nz_eqns,
    char* var_names, char* eqn_names, char* class_letters, char* spec_letters,
    int64_t* port_codes, char* spec_quals, int64_t* var_types, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t comp_names_len, int64_t feed_name_len,
    int64_t outlet_names_len, int64_t heat_name_len, int64_t var_names_len,
    int64_t eqn_names_len, int64_t class_letters_len, int64_t spec_letters_len,
    int64_t spec_quals_len);

// Creation from <model>.CFG (the create routine of the registration group);
// block 0 on any failure. `value` is not read.
extern "C" void nuv_csplt_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                     int64_t dir_len, int64_t model_len);
// Releases the splitter's arrays, chemistry records and the record; nothing
// for block 0.
extern "C" void nuv_csplt_destroy(int64_t& block);
// Residuals (mode 2), Jacobian (7) and report (5) through the host; a failed
// residual or Jacobian evaluation sets the mode to -1 and the error flag to 1.
extern "C" void nuv_csplt_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error);
// Init entry: with a value array (word 43) the status becomes 0 and the
// outlets get starting values from the feed; without one the status is 1.
extern "C" void nuv_csplt_init(int64_t& block, int64_t& mode, int64_t& status);
// The starting values themselves (one substream, no inlet mixer, no heat
// streams, no fixed flows or fractions; other layouts get nothing). values
// holds the block's nvar values (variable k at element k).
extern "C" void nuv_csplt_init_work(
    const int64_t& nvar, double* values, const int64_t& nout, const int64_t* comp_counts,
    const int64_t* comp_lists, const int64_t* ndist, const int64_t* dist_type,
    const int64_t& maxout, const int64_t& ncmax, int64_t* thermo, const int64_t* phase,
    const int64_t* free_water, const int64_t* options, const int64_t& volume_unit,
    const double& mass_factor, const double& volume_factor, const double& energy_factor,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& status);

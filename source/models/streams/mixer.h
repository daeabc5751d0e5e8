// The mixer family: configuration reader, structure builder, creation,
// destruction, model routine and initial values.
//
// The family routines take every argument by reference; fixed-width texts come
// by their first character, their lengths last, by value, in the order of the
// texts. Logical items are 64-bit integers (0 false, anything else true).
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::mixer {

constexpr int64_t kRecordWords = 87;
constexpr int64_t kModelNumber = 3;
constexpr int64_t kThermoWords = 75;
constexpr int64_t kOptionWords = 100;

}  // namespace kest::mixer

// One pass of the reader over <directory><model>.CFG. The directory is read as
// 48 characters and the model name as 32 (shorter texts are blank-padded), the
// title and thermodynamic text as 80, the general text as 8, the name list as
// `limit` names of 32 characters; the thermodynamic record is filled over 75
// words and the option record over 100 (their length arguments are not read).
//
// Pass 1 sets `max_stream` (M) and touches neither `ids` nor `counts`: one-word
// placeholders will do. Pass 2 takes M back as input and uses only the first
// M + 1 counts and the first limit x (M + 1) ids, slot s (from 1) at
// ids[limit x (s - 1)], the outlet in slot M + 1. The caller tests `errors`.
extern "C" void nuv_mixer_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass,
    int64_t& inlet_count, char* names, int64_t& default_count, int64_t* default_ids,
    const int64_t& limit, int64_t* ids, int64_t* counts, int64_t& max_stream,
    int64_t& balance_sign, int64_t* thermo, const int64_t& thermo_len, int64_t& phase,
    int64_t& free_water, int64_t& thermo_check, int64_t& extended_flash, char* thermo_text,
    char* general_text, int64_t& mass_unit, int64_t& volume_unit, double& mass_factor,
    double& volume_factor, double& duty_factor, int64_t* options, const int64_t& options_len,
    int64_t& stream_class, const int64_t& report_unit, const int64_t& message_unit,
    int64_t& errors, int64_t directory_len, int64_t model_len, int64_t title_len,
    int64_t names_len, int64_t thermo_text_len, int64_t general_text_len);

// Builds a new mixer's structure into the record arrays handed over (sized for
// nvar variables, neqn equations and nnz non-zeroes; nothing is written past
// them). Counts and ids have (nsub + 1) positions per slot, the outlet in slot
// M + 1. `comp_names` (limit names of 32 characters) is written with the
// outlet's abbreviations before it is read. The seven name texts are read only
// with option word 31 given names: inlet names one per inlet, heat names one
// per heat stream, the others one text. A failed self-check adds to `errors`.
// Directory, model name, title and the report unit are not read. The shared
// stream and flash builders it calls take their limits from the block
// NUV_BLDCMN recorded last: the arrays are that block's.
extern "C" void nuv_mixer_build(
    const char* directory, const char* model, const char* title, char* comp_names,
    const int64_t& nsub, const int64_t& subset, const int64_t& inlets,
    const int64_t& max_stream, const int64_t* counts, const int64_t* ids, const int64_t& limit,
    int64_t* thermo, const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& sign, const int64_t& volume_unit,
    const int64_t* options, const int64_t& strm_class, const int64_t& flash_option,
    const char* inlet_names, const char* outlet_name, const char* phase1_name,
    const char* phase2_name, const char* phase3_name, const char* heat_names,
    const char* outlet_heat_name, const int64_t& nvar, const int64_t& neqn, const int64_t& nnz,
    double* init, double* lower, double* upper, double* aux, double* scales, int64_t* nz_vars,
    int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters,
    char* spec_letters, int64_t* port_codes, char* spec_quals, int64_t* var_types,
    const int64_t& report_unit, const int64_t& message_unit, int64_t& errors,
    int64_t directory_len, int64_t model_len, int64_t title_len, int64_t comp_names_len,
    int64_t inlet_names_len, int64_t outlet_name_len, int64_t phase1_len, int64_t phase2_len,
    int64_t phase3_len, int64_t heat_names_len, int64_t outlet_heat_len, int64_t var_names_len,
    int64_t eqn_names_len, int64_t class_letters_len, int64_t spec_letters_len,
    int64_t spec_quals_len);

// Creation from <model>.CFG (the create routine of the registration group);
// block 0 on any failure. `value` is not read.
extern "C" void nuv_mixer_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                     int64_t dir_len, int64_t model_len);
// Releases the mixer's arrays and the record; nothing for block 0.
extern "C" void nuv_mixer_destroy(int64_t& block);
// Residuals (mode 2), Jacobian (7) and report (5) through the host; a failed
// evaluation sets the mode to -1 and the error flag to 1.
extern "C" void nuv_mixer_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error);

// ---- initial values -----------------------------------------------------------

// Init entry behind the mixer's init callback: with a value array (word 43)
// the status becomes 0 and the mixed stream and the outlet flash get starting
// values from the inlets; without one the status becomes 1. The mode is not
// read. Heat and work mixers and more than one substream get nothing.
extern "C" void nuv_mixer_init(int64_t& block, int64_t& mode, int64_t& status);

// The starting values themselves, from the record's items: values holds the
// block's nvar values (variable k at element k); nothing past nvar is read or
// written. Failures add to the status.
extern "C" void nuv_mixer_init_work(const int64_t& nvar, double* values, const int64_t& inlets,
                                    int64_t* thermo, const int64_t& phase,
                                    const int64_t& free_water, const int64_t* ids,
                                    const int64_t* counts, const int64_t& max_stream,
                                    const int64_t& limit, const int64_t& volume_unit,
                                    const double& mass_factor, const double& volume_factor,
                                    const int64_t* options, const int64_t& std_unit,
                                    const int64_t& err_unit, int64_t& status);

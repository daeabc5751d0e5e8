// The flange family: a block converting one material stream between the
// library's own stream convention (KEST: total moles, temperature, pressure,
// molar enthalpy, molar volume and mole fractions) and the NUVAREL
// convention (component flows, or total flow with fractions).
//
// The family routines take every argument by reference; fixed-width texts come
// by their first character, their lengths last, by value, in the order of the
// texts. Logical items are 64-bit integers (0 false, anything else true).
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::flange {

constexpr int64_t kRecordWords = 78;
constexpr int64_t kModelNumber = 22;
constexpr int64_t kThermoWords = 75;
constexpr int64_t kOptionWords = 100;
// The "Initialize" option the creation hands the reader.
constexpr int64_t kInitOption = 75;

// Model-zone words.
enum Zone : int {
  kCount = 63, kIds = 64, kThermo = 65, kPhase = 66, kFreeWater = 67, kMassUnit = 68,
  kVolumeUnit = 69, kMassFactor = 70, kVolumeFactor = 71, kThermoCheck = 73, kExtended = 74,
  kGeneralText = 75, kMode = 76, kLimit = 77,
};

// Where a flange's variables sit (positions from 1; 0 where the mode has no
// such variable). K is the KEST stream, U the NUVAREL stream.
struct Layout {
  int64_t n = 0, v = 0, mode = 1;
  int64_t k_moles = 0, k_temp = 0, k_pres = 0, k_enth = 0, k_mvol = 0, k_first = 0;
  int64_t u_flow = 0, u_temp = 0, u_pres = 0, u_enth = 0, u_mvol = 0;
  int64_t u_first = 0;  // the component flows (form FLOW) or fractions (FRACTION)
  int64_t d_pres = 0, d_enth = 0, mass = 0, volume = 0;
  int64_t nvar = 0;     // without a flash section
  bool kest_inlet() const { return mode == 1 || mode == -1; }
  int64_t k_frac(int64_t i) const { return k_first + i - 1; }
  int64_t u_comp(int64_t i) const { return u_first + i - 1; }
};

// The layout of a flange mode (1, -1, 2, -2) for n components, with a KEST
// volume variable when v is 1. Any other mode gives the layout of mode 1.
Layout layout(int64_t mode, int64_t n, int64_t v);

// A flash section exists in mode 2 with outlet phase -2 or 0 only.
inline bool has_flash(int64_t mode, int64_t phase) { return mode == 2 && (phase == -2 || phase == 0); }

}  // namespace kest::flange

// One pass of the reader over <directory><model>.CFG (directory 48, model
// name 32, title 80, names `limit` x 32, general text 8 characters, whatever
// lengths come). Pass 1 counts only; the creation reads with pass 2. The
// caller tests `errors`.
extern "C" void nuv_flange_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass, char* names,
    int64_t& count, int64_t* ids, const int64_t& limit, const int64_t& init_option,
    int64_t* thermo, int64_t& phase, int64_t& free_water, int64_t& thermo_check,
    int64_t& extended_flash, int64_t& mass_unit, int64_t& volume_unit, double& mass_factor,
    double& volume_factor, int64_t& mode, char* general_text, int64_t* options,
    const int64_t& options_len, const int64_t& report_unit, const int64_t& message_unit,
    int64_t& errors, int64_t directory_len, int64_t model_len, int64_t title_len,
    int64_t names_len, int64_t general_text_len);

// Builds a new flange's structure into the record arrays handed over (sized
// for nvar variables, neqn equations and nnz non-zeroes; nothing is written
// past them). The arguments follow the mixer builder's order of the same
// items: directory, model name, title, component names (n x 32, replaced by
// the abbreviations), count, ids, thermodynamic record, outlet phase,
// free-water flag, mass and volume flow unit codes, flange mode, option
// record, the three sizes, the fourteen record arrays in the builder order,
// report and message units, error count. Directory, title, mass unit and the
// initial values are not read. The counts are checked by the host
// (SARQ_MEQNCHK, SARQ_NZCHK); writes skipped past the arrays are added to
// `errors` after them.
extern "C" void nuv_flange_build(
    const char* directory, const char* model, const char* title, char* comp_names,
    const int64_t& n, const int64_t* ids, int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t& mass_unit, const int64_t& volume_unit,
    const int64_t& mode, const int64_t* options, const int64_t& nvar, const int64_t& neqn,
    const int64_t& nnz, double* init, double* lower, double* upper, double* aux, double* scales,
    int64_t* nz_vars, int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters,
    char* spec_letters, int64_t* port_codes, char* spec_quals, int64_t* var_types,
    const int64_t& report_unit, const int64_t& message_unit, int64_t& errors,
    int64_t directory_len, int64_t model_len, int64_t title_len, int64_t comp_names_len,
    int64_t var_names_len, int64_t eqn_names_len, int64_t class_letters_len,
    int64_t spec_letters_len, int64_t spec_quals_len);

// Creation from <model>.CFG (the create routine of the registration group);
// block 0 on any failure. `value` is not read.
extern "C" void nuv_flange_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                      int64_t dir_len, int64_t model_len);
// Releases the flange's arrays and the record; nothing for block 0.
extern "C" void nuv_flange_destroy(int64_t& block);
// Residuals (mode 2), Jacobian (7) and report (5) through the host; a failed
// evaluation sets the mode to -1 and leaves the error flag at 1.
extern "C" void nuv_flange_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                               double* values, double* residuals, double* jacobian,
                               int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                               int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                               int64_t& mode, int64_t* error);
// Starting values of what the conversion determines, from the inlet side.
// Without a value array (word 43) the status becomes 1. The mode is not read.
extern "C" void nuv_flange_init(int64_t& block, int64_t& mode, int64_t& status);

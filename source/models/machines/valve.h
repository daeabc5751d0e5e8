// The control-valve family: configuration reader, creation and release,
// structure builder, starting values and model routine.
//
// The family routines take every argument by reference; fixed-width texts come
// by their first character, their lengths last, by value, in the order of the
// texts.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::valve {

constexpr int64_t kRecordWords = 103;
constexpr int64_t kModelNumber = 17;
constexpr int64_t kThermoWords = 75;
constexpr int64_t kOptionWords = 100;
// The reader's first work area, in reals.
constexpr int64_t kFirstWorkSize = 47;

// The valve's words of the block record.
enum Zone : int {
  kComponents = 63,
  kComponentIds = 64,   // integers
  kThermo = 65,         // integers (75)
  kPhase = 66,
  kFreeWater = 67,      // water's position in the component list, 0 without
  kMassUnit = 68,
  kVolumeUnit = 69,
  kSizeUnit = 70,
  kReducerUnit = 71,
  kExpanderUnit = 72,
  kFactor1 = 73,        // 73..78 one real each
  kFactor6 = 78,
  kBalance = 79,
  kValveType = 80,
  kAction = 81,
  kSize = 82,           // one real each: size, expander, reducer (inches)
  kExpander = 83,
  kReducer = 84,
  kCvTable = 85,        // values then positions, 2 x capacity reals
  kCvFit = 86,
  kXtTable = 87,
  kXtFit = 88,
  kXtDesc = 89,         // integers (3)
  kKmTable = 90,
  kKmFit = 91,
  kKmDesc = 92,         // integers (3)
  kThermoCheck = 93,
  kExtendedFlash = 94,
  kThermoText = 95,     // 80 characters
  kGeneralText = 96,    // 8 characters
  kEnforce = 97,
  kMonotonic = 98,
  kCvCapacity = 99,
  kXtCapacity = 100,
  kKmCapacity = 101,
  kMaxComp = 102,
};

}  // namespace kest::valve

// One pass over <directory><model>.CFG; pass 1 sizes the three tables
// (capacities out) and reads the component names, pass 2 reads everything
// into arrays of those capacities. The caller tests `errors`.
extern "C" void nuv_valve_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass, char* names,
    int64_t& ncomp, int64_t* comp_ids, const int64_t& max_comp, const int64_t& thermo_len,
    int64_t* thermo, int64_t& phase, int64_t& free_water, int64_t& thermo_check,
    int64_t& extended_flash, int64_t& mass_unit, int64_t& volume_unit, double& factor1,
    double& factor2, double& factor3, double& factor4, double& factor5, double& factor6,
    int64_t& balance, double& size, double& expander, double& reducer, int64_t& size_unit,
    int64_t& expander_unit, int64_t& reducer_unit, char* thermo_text, char* general_text,
    int64_t& valve_type, int64_t& action, double* cv_values, double* cv_positions,
    double* cv_fit, int64_t& cv_capacity, double* xt_values, double* xt_positions,
    int64_t* xt_desc, double* xt_fit, int64_t& xt_capacity, double* km_values,
    double* km_positions, int64_t* km_desc, double* km_fit, int64_t& km_capacity,
    int64_t& enforce, int64_t* options, const int64_t& options_len, double* work,
    const int64_t& work_size, int64_t& recovery_points, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t directory_len, int64_t model_len,
    int64_t title_len, int64_t names_len, int64_t thermo_text_len, int64_t general_text_len);

// Creation from <model>.CFG; block 0 on any failure, everything released and
// the units restored. Directory and model name are read as 48 and 32
// characters, each ending at its first NUL. `value` is not read.
extern "C" void nuv_valve_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                     int64_t dir_len, int64_t model_len);
// Releases the valve's arrays and the record; nothing for block 0.
extern "C" void nuv_valve_destroy(int64_t& block);

// Names the valve's variables and equations and records its non-zeroes into
// arrays sized for nvar, neqn and nnz (nothing is written past them). A
// structure that does not match the counts writes the sparsity box on
// err_unit and adds 1 to errors.
extern "C" void nuv_valve_build(
    const char* directory, const char* model, char* work_text, const char* names,
    const int64_t& ncomp, const int64_t* comp_ids, int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t& balance, const int64_t& mass_unit,
    const int64_t& volume_unit, const int64_t& valve_type, const int64_t& recovery_points,
    const int64_t* options, const int64_t& nvar, const int64_t& neqn, const int64_t& nnz,
    double* init, double* lower, double* upper, double* aux, int64_t* nz_vars, int64_t* nz_eqns,
    char* var_names, char* eqn_names, char* class_letters, char* spec_letters,
    int64_t* port_codes, char* spec_quals, int64_t* var_types, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t directory_len, int64_t model_len,
    int64_t work_text_len, int64_t names_len, int64_t var_names_len, int64_t eqn_names_len,
    int64_t class_letters_len, int64_t spec_letters_len, int64_t spec_quals_len);

// Init entry behind the valve's init callback: without a value array (word
// 43) the error flag becomes 1; otherwise 0 and the values get their starting
// points. The mode is not read.
extern "C" void nuv_valve_init(int64_t& block, int64_t& mode, int64_t& error);

// The starting values over values[0..nvar-1] in the builder's layout.
extern "C" void nuv_valve_init_work(
    const int64_t& nvar, double* x, const int64_t& ncomp, int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t* comp_ids, const double& factor1,
    const double& factor2, const double& factor6, const int64_t& valve_type,
    const int64_t& action, const double& size, const double& expander, const double& reducer,
    const double* cv_values, const double* cv_positions, const double* cv_fit,
    const double* xt_values, const double* xt_positions, const double* xt_fit,
    const int64_t& xt_points, const double* km_values, const double* km_positions,
    const double* km_fit, const int64_t& km_points, const int64_t& enforce, int64_t& monotonic,
    const int64_t* options, const int64_t& std_unit, const int64_t& err_unit, int64_t& error);

// Residuals (mode 2), Jacobian (7) and report (5) through the host; a failed
// residual or Jacobian evaluation sets the mode to -1 and the error flag to
// 1. Other modes do the common steps only.
extern "C" void nuv_valve_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error);

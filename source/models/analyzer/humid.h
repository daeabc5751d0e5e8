// The relative-humidity family: one material stream in, four results out
// (mass flow, mole weight, vapour pressure of water, relative humidity in
// percent). Configuration reader, structure builder, creation, destruction,
// model routine and initial values.
//
// The family routines take every argument by reference; fixed-width texts come
// by their first character, their lengths last, by value, in the order of the
// texts.
#pragma once
#include <cstdint>

namespace kest::humid {

constexpr int64_t kRecordWords = 72;
constexpr int64_t kModelNumber = 15;
constexpr int64_t kThermoWords = 75;
constexpr int64_t kOptionWords = 100;
constexpr int64_t kNameWidth = 32;
constexpr int64_t kEquations = 4;

// The model zone of the block record.
enum Zone : int {
  kLimit = 64,        // component limit
  kCount = 65,        // component count n
  kIds = 66,          // integers (n): component ids
  kNames = 67,        // characters (32 x limit): the names as read
  kThermo = 68,       // integers (75): thermodynamic option record
  kWater = 69,        // water position w (1..n)
  kMassFactor = 70,   // reals (1): mole flow x mole weight -> mass flow
  kGeneralText = 71,  // characters (8)
};

// Sizes of a block of n components, from its variable and equation lists:
// the stream (moles, temp, pres, enth, mvol, n fractions), mass, relative
// humidity, vapour pressure and mole weight; four equations.
constexpr int64_t variables(int64_t n) { return n + 9; }
constexpr int64_t nonzeros(int64_t n) { return n + 11; }

}  // namespace kest::humid

// One reader call over <directory><model>.CFG (pass 2 reads everything; pass
// 1 returns before the checks after the file). The directory is read as 48
// characters and the model name as 32; names holds `limit` names of 32
// characters whatever names_len says, ids `limit` integers. The thermodynamic
// record is filled over 75 words and the option record over 100 (their
// length arguments are not read). The caller tests `errors`.
extern "C" void nuv_humid_read_cfg(const char* directory, const char* model, char* title,
                                   const int64_t& pass, char* names, int64_t& count,
                                   int64_t* ids, const int64_t& limit, const int64_t& thermo_len,
                                   int64_t* thermo, int64_t& water, double& mass_factor,
                                   char* general_text, int64_t* options,
                                   const int64_t& options_len, const int64_t& std_unit,
                                   const int64_t& err_unit, int64_t& errors,
                                   int64_t directory_len, int64_t model_len, int64_t title_len,
                                   int64_t names_len, int64_t general_text_len);

// Creation from <model>.CFG (the create routine of the registration group);
// block 0 on any failure, with nothing left behind. `value` is not read.
extern "C" void nuv_humid_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                     int64_t dir_len, int64_t model_len);
// Releases the model zone and the record; nothing for block 0.
extern "C" void nuv_humid_destroy(int64_t& block);

// Builds the structure into the arrays handed over, sized for nvar variables,
// neqn equations and nnz non-zeroes; nothing is written past them. `names`
// (n names of 32 characters) is overwritten with the abbreviations. A count
// that differs from the sizes adds to `errors` and writes the mismatch box on
// the error unit. Directory, model, work text, options, initial values and the
// standard unit are not read.
extern "C" void nuv_humid_build(
    const char* directory, const char* model, const char* work_text, char* names,
    const int64_t& n, const int64_t* ids, const int64_t& water, const int64_t* options,
    const int64_t& nvar, const int64_t& neqn, const int64_t& nnz, double* init, double* lower,
    double* upper, double* aux, int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
    char* eqn_names, char* class_letters, char* spec_letters, int64_t* port_codes,
    char* spec_quals, int64_t* var_types, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& errors, int64_t directory_len, int64_t model_len, int64_t work_text_len,
    int64_t names_len, int64_t var_names_len, int64_t eqn_names_len, int64_t class_len,
    int64_t spec_len, int64_t qual_len);

// Residuals (mode 2), Jacobian (7) and report (5) through the host; a failed
// residual or Jacobian evaluation sets the mode to -1 and the error flag to 1.
extern "C" void nuv_humid_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error);

// Init entry behind the init callback: without a value base (or block) the
// status becomes 1; otherwise 0 and the four results get starting values from
// the stream values present. The mode is not read.
extern "C" void nuv_humid_init(int64_t& block, int64_t& mode, int64_t& status);

// The starting values themselves: values holds the block's nvar values
// (variable k at element k); only positions 1..n + 9 within nvar are written,
// and of them only 1, n + 7, n + 8 and n + 9. Failures add to the status.
extern "C" void nuv_humid_init_work(const int64_t& nvar, double* values, const int64_t& n,
                                    int64_t* thermo, const int64_t& water, const int64_t* ids,
                                    const double& mass_factor, const int64_t* options,
                                    const int64_t& std_unit, const int64_t& err_unit,
                                    int64_t& status);

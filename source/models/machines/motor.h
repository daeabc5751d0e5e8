// The three-phase motor family: configuration reader, creation and release,
// structure builder, initial values and model routine.
//
// The family routines take every argument by reference; fixed-width texts come
// by their first character, their lengths last, by value, in the order of the
// texts.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::motor {

constexpr int64_t kRecordWords = 73;
constexpr int64_t kModelNumber = 14;
constexpr int64_t kVars = 10;
constexpr int64_t kEqns = 4;
constexpr int64_t kNonzeros = 13;
constexpr int64_t kOptionWords = 100;

// The motor's words of the block record.
enum Zone : int {
  kElectricalFactor = 63,  // one-element real arrays
  kPowerFactor = 64,
  kSpeedFactor = 65,
  kTorqueFactor = 66,
  kGeneralText = 67,       // 8 characters
  kMotorPowerUnit = 68,    // unit codes
  kOutputPowerUnit = 69,
  kMotorSpeedUnit = 70,
  kOutputSpeedUnit = 71,
  kTorqueUnit = 72,
};

}  // namespace kest::motor

// One pass over <directory><model>.CFG (directory 48, model name 32, title
// 80, general text 8 characters; shorter texts are blank-padded). Units come
// back in the order motor power, output power, motor speed, output speed,
// torque, defaulted to HP, HP, RPM, RPM and FT LBF; the factors are computed
// from them after the file is closed. The caller tests `errors`.
extern "C" void nuv_motor_read_cfg(const char* directory, const char* model, char* title,
                                   int64_t& motor_power_unit, int64_t& output_power_unit,
                                   int64_t& motor_speed_unit, int64_t& output_speed_unit,
                                   int64_t& torque_unit, double& speed_factor,
                                   double& electrical_factor, double& power_factor,
                                   double& torque_factor, char* general_text, int64_t* options,
                                   const int64_t& options_len, const int64_t& std_unit,
                                   const int64_t& err_unit, int64_t& errors,
                                   int64_t directory_len, int64_t model_len, int64_t title_len,
                                   int64_t general_text_len);

// Creation from <model>.CFG (the create routine of the registration group);
// block 0 on any failure, everything released and the units restored.
// Directory and model name are read as 48 and 32 characters, each ending at
// its first NUL. `value` is not read.
extern "C" void nuv_motor_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                     int64_t dir_len, int64_t model_len);
// Releases the motor's arrays and the record; nothing for block 0.
extern "C" void nuv_motor_destroy(int64_t& block);

// Builds the motor's 10 variables, 4 equations and 13 non-zeroes into arrays
// sized for nvar, neqn and nnz (nothing is written past them). Names are
// 65-character slots, letters single characters. A structure that does not
// match the counts writes the sparsity box on err_unit and adds 1 to errors.
// Directory, model name, work text, units, options, initial values and
// std_unit are not read.
extern "C" void nuv_motor_build(const char* directory, const char* model, char* work_text,
                                const int64_t& motor_power_unit, const int64_t& output_power_unit,
                                const int64_t& motor_speed_unit, const int64_t& output_speed_unit,
                                const int64_t& torque_unit, const int64_t* options,
                                const int64_t& nvar, const int64_t& neqn, const int64_t& nnz,
                                double* init, double* lower, double* upper, double* aux,
                                int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
                                char* eqn_names, char* class_letters, char* spec_letters,
                                int64_t* port_codes, char* spec_quals, int64_t* var_types,
                                const int64_t& std_unit, const int64_t& err_unit,
                                int64_t& errors, int64_t directory_len, int64_t model_len,
                                int64_t work_text_len, int64_t var_names_len,
                                int64_t eqn_names_len, int64_t class_letters_len,
                                int64_t spec_letters_len, int64_t spec_quals_len);

// Init entry behind the motor's init callback: without a value array (word
// 43) the error flag becomes 1; otherwise 0 and the values get their starting
// points. The mode is not read.
extern "C" void nuv_motor_init(int64_t& block, int64_t& mode, int64_t& error);

// The starting values on values[0..9] (variable k at element k); nothing is
// written for fewer than 10 variables. Unit routines add to `error`.
extern "C" void nuv_motor_init_work(const int64_t& nvar, double* values,
                                    const int64_t& motor_power_unit,
                                    const int64_t& output_power_unit,
                                    const int64_t& motor_speed_unit,
                                    const int64_t& output_speed_unit, const int64_t& torque_unit,
                                    const double& speed_factor, const double& electrical_factor,
                                    const double& power_factor, const double& torque_factor,
                                    const int64_t* options, const int64_t& std_unit,
                                    const int64_t& err_unit, int64_t& error);

// Residuals (mode 2), Jacobian (7) and report (5) through the host; a failed
// residual or Jacobian evaluation sets the mode to -1 and the error flag to
// 1. Other modes do the common steps only.
extern "C" void nuv_motor_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error);

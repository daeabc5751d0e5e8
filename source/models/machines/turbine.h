// The steam turbine / expander family: configuration reader, creation and
// release, structure builder, initial values and model routine.
//
// Family routines take every argument by reference; fixed-width texts come by
// their first character, their lengths last, by value, in the order of the
// texts.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::turbine {

constexpr int64_t kRecordWords = 95;
constexpr int64_t kModelNumber = 20;
constexpr int64_t kThermoWords = 75;
constexpr int64_t kOptionWords = 100;
constexpr int64_t kFlags = 5;
constexpr int64_t kMinCoefficients = 5;

// The turbine's words of the block record.
enum Zone : int {
  kFlagsWord = 63,         // 5 integers
  kThermo = 64,            // 75 integers
  kPhase = 65,
  kFreeWater = 66,
  kExtendedFlash = 67,     // 1 yes, 0 no
  kCoefficients = 68,      // word 90 reals
  kMolarFactor = 69,       // one-element real arrays
  kMassUnit = 70,
  kEnthalpyFactor = 71,
  kPowerUnit = 72,
  kSpeedFactor = 73,
  kSpeedUnit = 74,
  kThermoCheck = 75,
  kGeneralText = 76,       // 8 characters
  kComponents = 77,
  kComponentIds = 78,
  kFirstValue = 79,        // 79..89: the eleven operating values, one real each
  kLastValue = 89,
  kCoefficientLength = 90,
  kMaxComponents = 91,
};

// The eleven operating values in reader order.
enum Value : int {
  kLoss = 0, kPowerParam, kGland, kActualExhaust, kDesignExhaust, kSpeed, kMaxMass, kRefTemp,
  kRefPres, kDesignTemp, kDesignPres, kValues
};

// Variable positions (1-based) of one turbine structure. The initial values
// and the builder both place by these; the host's sizing is written apart.
struct Layout {
  int64_t n = 0;
  bool f3 = false, f4 = false, f5 = false, g = false, two_phase = false;
  int64_t m = 0;
  int64_t power_eff = 0, deltap = 0, pratio = 0;  // 0 when absent
  int64_t t = 0, I0 = 0, H0 = 0, E0 = 0, F0 = 0, M = 0, M2 = 0, L0 = 0, G0 = 0, N = 0, N2 = 0,
          A0 = 0, B0 = 0, Bv = 0, B2 = 0, nvar = 0;

  int64_t design_temp() const { return t + 1; }
  int64_t design_pres() const { return t + 2; }
  int64_t design_enth() const { return t + 3; }
  int64_t design_comp(int64_t k) const { return t + 3 + k; }
  int64_t design_entr() const { return I0; }
  int64_t design_exhaust() const { return I0 + 1; }
  int64_t ref_temp() const { return I0 + 2; }
  int64_t ref_pres() const { return I0 + 3; }
  int64_t max_ref() const { return I0 + 4; }
  int64_t max_act() const { return I0 + 5; }
  int64_t max_delta() const { return I0 + 6; }
  int64_t throttle_mass() const { return I0 + 7; }
  int64_t throttle(int64_t q) const { return I0 + 7 + q; }  // 1 moles .. 5 mvol
  int64_t throttle_comp(int64_t k) const { return I0 + 12 + k; }
  int64_t throttle_entr() const { return H0; }
  int64_t gland_mass() const { return H0 + 1; }
  int64_t gland(int64_t q) const { return H0 + 1 + q; }
  int64_t gland_comp(int64_t k) const { return H0 + 6 + k; }
  int64_t exhaust_mass() const { return E0; }
  int64_t exhaust(int64_t q) const { return E0 + q; }
  int64_t exhaust_comp(int64_t k) const { return E0 + 5 + k; }
  int64_t idm(int64_t q) const { return L0 + q - 1; }  // 1 moles .. 5 mvol
  int64_t idm_comp(int64_t k) const { return L0 + 4 + k; }
  int64_t iam(int64_t q) const { return A0 + q - 1; }
  int64_t iam_comp(int64_t k) const { return A0 + 4 + k; }
};

// Positions for n components, the five option flags, the outlet phase code
// and option word 7.
Layout layout(int64_t n, const int64_t* flags, int64_t phase, int64_t option7);

}  // namespace kest::turbine

extern "C" {
// One pass over <directory><model>.CFG (mode 1 sizing, 2 values). The error
// count is the result (0: success).
void nuv_turbine_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& mode, char* names,
    int64_t* flags, double& enthalpy_factor, int64_t& power_unit, double& molar_factor,
    int64_t& mass_unit, double& speed_factor, int64_t& speed_unit, char* general_text,
    double& loss, double& power_param, double& gland, double& actual_exhaust,
    double& design_exhaust, double& speed, double& max_mass, double& ref_temp, double& ref_pres,
    double& design_temp, double& design_pres, double* coefficients, int64_t& coefficient_count,
    const int64_t& coefficient_capacity, int64_t* thermo, const int64_t& thermo_len,
    int64_t& phase, int64_t& free_water, int64_t& thermo_check, int64_t& extended_flash,
    int64_t& ncomp, int64_t* ids, int64_t* options, const int64_t& options_len,
    const int64_t& max_comp, const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
    int64_t directory_len, int64_t model_len, int64_t title_len, int64_t names_len,
    int64_t general_text_len);

// Creation (block 0 on any failure, everything released, units restored).
void nuv_turbine_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                            int64_t dir_len, int64_t model_len);
void nuv_turbine_destroy(int64_t& block);

// The structure into arrays sized for nvar, neqn and nnz; writes past them
// are skipped and counted into errors.
void nuv_turbine_build(
    const char* directory, const char* model, const char* work_text, char* names,
    const int64_t* flags, const int64_t& power_unit, const int64_t& mass_unit,
    const int64_t& speed_unit, const int64_t& ncomp, const int64_t* ids, int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t* options, const int64_t& nvar,
    const int64_t& neqn, const int64_t& nnz, double* init, double* lower, double* upper,
    double* aux, int64_t* nz_vars, int64_t* nz_eqns, char* var_names, char* eqn_names,
    char* class_letters, char* spec_letters, int64_t* port_codes, char* spec_quals,
    int64_t* var_types, const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
    int64_t directory_len, int64_t model_len, int64_t work_text_len, int64_t names_len,
    int64_t var_names_len, int64_t eqn_names_len, int64_t class_letters_len,
    int64_t spec_letters_len, int64_t spec_quals_len);

void nuv_turbine_init(int64_t& block, int64_t& mode, int64_t& status);
void nuv_turbine_init_work(
    const int64_t& nvar, double* x, const int64_t& ncomp, const int64_t* flags,
    const double& enthalpy_factor, const double& molar_factor, const double& loss,
    const double& power_param, const double& gland, const double& actual_exhaust,
    const double& design_exhaust, const double& speed, const double& max_mass,
    const double& ref_temp, const double& ref_pres, const double& design_temp,
    const double& design_pres, const double* coefficients, int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t* ids, const int64_t* options,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& status);

void nuv_turbine_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                     double* values, double* residuals, double* jacobian, int64_t* row_ptr,
                     int64_t* nz_var, int64_t& ngroups, int64_t* groups, double* work,
                     int64_t& work_size, int64_t* flag, int64_t& mode, int64_t* error);
}

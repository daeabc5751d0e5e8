// The extent-of-reaction family: configuration reader, structure builder,
// creation (from a file and by host code), model routine, initial values and
// release.
//
// Every argument is passed by reference; fixed-width texts come by their
// first character, their lengths last, by value, in the order of the texts.
// Logical items are 64-bit integers (0 false, anything else true).
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::xnt {

constexpr int64_t kRecordWords = 111;
constexpr int64_t kModelNumber = 18;
constexpr int64_t kThermoWords = 75;
constexpr int64_t kOptionWords = 100;

// The model zone of the block record.
enum Zone : int {
  kNss = 63, kSubset = 64, kCounts = 65, kLists = 66, kThermo = 67, kPhase = 68,
  kFreeWater = 69, kChemFlag = 70, kChemRec = 71, kThermoCheck = 72, kExtended = 73,
  kSign = 74, kMassUnit = 75, kVolumeUnit = 76, kMassFactor = 77, kVolumeFactor = 78,
  kHeatFactor = 79, kGeneralText = 80, kThermoText = 81, kNrc = 82, kNrc2 = 83,
  kSizing = 84, kOrder = 85, kSeries = 86, kHeatOption = 87, kHeatData = 88,
  kExclusions = 89, kRptr = 90, kPptr = 91, kRpos = 92, kPpos = 93, kKeys = 94,
  kKeyCoef = 95, kRcoef = 96, kPcoef = 97, kConsPtr = 98, kConsRxn = 99, kConsEntry = 100,
  kProdPtr = 101, kProdRxn = 102, kProdEntry = 103, kImixList = 104, kImixTable = 105,
  kImixThird = 106, kNrcSized = 107, kCapacity = 108, kNcomp = 109, kFlags = 110,
};

}  // namespace kest::xnt

// One pass of the reader over <directory><model>.CFG (see the family's
// documentation of the pass values: 1 sizes, 2 fills).
extern "C" void nuv_xnt_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass, int64_t& nrc,
    int64_t* counts, const int64_t& ncomp, const int64_t& thermo_len, int64_t& allocated,
    int64_t& capacity, int64_t* lists, char* names, int64_t& sign, int64_t* thermo,
    int64_t& phase, int64_t& free_water, int64_t& thermo_check, int64_t& extended,
    int64_t& mass_unit, int64_t& volume_unit, double& mass_factor, double& volume_factor,
    double& heat_factor, char* thermo_text, char* general_text, int64_t* options,
    const int64_t& options_len, int64_t* rptr, int64_t* pptr, int64_t* rpos, int64_t* ppos,
    double* rcoef, double* pcoef, int64_t* keys, double* key_coef, int64_t* cons_ptr,
    int64_t* cons_rxn, int64_t* cons_entry, int64_t* prod_ptr, int64_t* prod_rxn,
    int64_t* prod_entry, int64_t* codes, char* texts, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t directory_len, int64_t model_len,
    int64_t title_len, int64_t names_len, int64_t thermo_text_len, int64_t general_text_len,
    int64_t texts_len);

// Lays out the block's variables, equations and non-zeroes into the record
// arrays handed over (sized for nvar, neqn, nnz; nothing is written past
// them); a failed self-check adds to `errors`.
extern "C" void nuv_xnt_build(
    const char* model, const int64_t& nss, const int64_t& subset, char* comp_names,
    const int64_t* counts, const int64_t* lists, const int64_t* imix_list,
    const int64_t* imix_table, const int64_t& ncomp, int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t& chem_rec,
    const int64_t& sign, const int64_t& mass_unit, const int64_t& volume_unit,
    const int64_t* options, const char* inlet_names, const char* outlet_names,
    const int64_t& outlet_switch, const char* heat_in_names, const char* heat_out_names,
    const int64_t& nrc, const int64_t& nrc2, const int64_t* exclusions, const int64_t* order,
    const int64_t& series, const int64_t& heat_option, const int64_t* cons_ptr,
    const int64_t* cons_rxn, const int64_t* prod_ptr, const int64_t* prod_rxn,
    const int64_t* keys, const int64_t* flags, const int64_t& nvar, const int64_t& neqn,
    const int64_t& nnz, double* init, double* lower, double* upper, double* aux,
    double* scales, int64_t* nz_vars, int64_t* nz_eqns, char* var_names, char* eqn_names,
    char* class_letters, char* spec_letters, int64_t* port_codes, char* spec_quals,
    int64_t* var_types, const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
    int64_t model_len, int64_t names_len, int64_t inlet_len, int64_t outlet_len,
    int64_t heat_in_len, int64_t heat_out_len, int64_t, int64_t, int64_t, int64_t, int64_t);

extern "C" void nuv_xnt_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                   int64_t dir_len, int64_t model_len);
extern "C" void nuv_xnt_destroy(int64_t& block);
extern "C" void nuv_xnt_init(int64_t& block, int64_t& mode, int64_t& status);
extern "C" void nuv_xnt_init_work(const int64_t& nvar, double* values, const int64_t* counts,
                                  const int64_t& nrc, const int64_t* thermo,
                                  const int64_t& phase, const int64_t& free_water,
                                  const int64_t* lists, const int64_t& volume_unit,
                                  const double& mass_factor, const double& volume_factor,
                                  const int64_t* options, const int64_t& std_unit,
                                  const int64_t& err_unit, int64_t& status);
extern "C" void nuv_xnt_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                            double* values, double* residuals, double* jacobian,
                            int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                            int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                            int64_t& mode, int64_t* error);

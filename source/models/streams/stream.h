// The stream family: configuration reader, structure builder, creation,
// destruction, model routine and initial values of a stream block.
//
// The family routines take every argument by reference; fixed-width texts come
// by their first character, their lengths last, by value, in the order of the
// texts. Logical items are 64-bit integers (0 false, anything else true).
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::stream {

constexpr int64_t kRecordWords = 96;
constexpr int64_t kModelNumber = 1;
constexpr int64_t kThermoWords = 75;
constexpr int64_t kOptionWords = 100;
constexpr int64_t kUnitText = 16;
// The value of a flow, temperature, pressure or composition not given.
constexpr double kNotGiven = -9999.0;

// Zone words of the block record.
enum Zone : int {
  kThermoText = 63, kNsub = 64, kSubset = 65, kCounts = 66, kIds = 67, kMolWeights = 68,
  kGravities = 69, kLiqVolumes = 70, kThermo = 71, kPhase = 72, kFreeWater = 73,
  kChemFlag = 74, kChemRec = 75, kCompUnits = 76, kCompUnitTexts = 77, kMassUnit = 78,
  kVolumeUnit = 79, kMassFactor = 80, kVolumeFactor = 81, kCompFactor = 82,
  kThermoCheck = 83, kExtended = 84, kGeneralText = 85, kBasis = 86, kFlow = 87, kTemp = 88,
  kPres = 89, kComposition = 90, kMissing = 91, kLimit = 92, kPassThrough = 93,
  kNormalise = 94, kClass = 95,
};

}  // namespace kest::stream

// One reader call over <directory><model>.CFG (directory read as 48
// characters, model name as 32; shorter texts are blank-padded). The lists
// (names, ids, the component data and the composition) hold `limit` entries.
// The creation calls it with pass 2; pass 1 reads only the component list, the
// composition values and the unit texts. The caller tests `errors`.
extern "C" void nuv_stream_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass, char* names,
    int64_t& ncomp, int64_t* ids, const int64_t& limit, const int64_t& thermo_len,
    int64_t* thermo, int64_t& phase, int64_t& free_water, int64_t& thermo_check,
    int64_t& extended_flash, int64_t& comp_unit, char* comp_unit_text, int64_t& mass_unit,
    int64_t& volume_unit, double& mass_factor, double& volume_factor, double& comp_factor,
    char* thermo_text, char* general_text, int64_t* options, const int64_t& options_len,
    int64_t& pass_through, int64_t& normalise, double* mol_weights, double* gravities,
    double* liq_volumes, int64_t& basis, double& flow, double& temp, double& pres,
    double* composition, const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
    int64_t directory_len, int64_t model_len, int64_t title_len, int64_t names_len,
    int64_t comp_unit_text_len, int64_t thermo_text_len, int64_t general_text_len);

// Builds a new stream block's structure into the record arrays handed over
// (sized for nvar variables, neqn equations and nnz non-zeroes; nothing is
// written past them). `names` (limit texts of 32) receives the abbreviations
// of the substream being built. A failed self-check adds 1 to `errors`. The
// shared stream and flash builders take their limits from the block
// NUV_BLDCMN recorded last: the arrays are that block's.
extern "C" void nuv_stream_build(
    const char* directory, const char* model, const char* title, const int64_t& values_given,
    const int64_t& nsub, const int64_t& subset, char* names, const int64_t* counts,
    const int64_t* ids, const int64_t& limit, int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t& chem_rec,
    const int64_t* comp_units, const char* comp_unit_texts, const int64_t& mass_unit,
    const int64_t& volume_unit, const int64_t* options, const int64_t& pass_through,
    const int64_t& normalise, const int64_t& strm_class, const int64_t& nvar,
    const int64_t& neqn, const int64_t& nnz, double* init, double* lower, double* upper,
    double* aux, double* scales, int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
    char* eqn_names, char* class_letters, char* spec_letters, int64_t* port_codes,
    char* spec_quals, int64_t* var_types, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& errors, int64_t directory_len, int64_t model_len, int64_t title_len,
    int64_t names_len, int64_t unit_texts_len, int64_t var_names_len, int64_t eqn_names_len,
    int64_t class_letters_len, int64_t spec_letters_len, int64_t spec_quals_len);

// Creation from <model>.CFG (the create routine of the registration group);
// block 0 on any failure. `value` is not read.
extern "C" void nuv_stream_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                      int64_t dir_len, int64_t model_len);
// Releases the stream's arrays and the record; nothing for block 0.
extern "C" void nuv_stream_destroy(int64_t& block);
// Component-data refresh (mode 10), residuals (2), Jacobian (7) and report (5)
// through the host; a failure sets the mode to -1 and the error flag to 1.
extern "C" void nuv_stream_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                               double* values, double* residuals, double* jacobian,
                               int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                               int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                               int64_t& mode, int64_t* error);
// Init entry behind the stream's init callback: with a value array (word 43)
// the error flag becomes 0 and the stream gets its starting values; without
// one it becomes 1. The mode is not read. Heat and work streams and more than
// one substream get nothing.
extern "C" void nuv_stream_init(int64_t& block, int64_t& mode, int64_t& error);
// The starting values themselves over the record's items (values: the block's
// nvar values, variable k at element k; nothing past nvar is read or
// written). Failures add to the error flag; `missing` becomes 1 after a
// successful first initialisation.
extern "C" void nuv_stream_init_work(
    const int64_t& nvar, double* values, int64_t& missing, const int64_t* counts,
    const int64_t* options, const int64_t& pass_through, const int64_t& normalise,
    int64_t* thermo, const int64_t& phase, const int64_t& free_water, const int64_t* ids,
    const int64_t* comp_units, const double& mass_factor, const double& volume_factor,
    const double& comp_factor, const double* mol_weights, const double* gravities,
    const double* liq_volumes, const int64_t& basis, const double& flow, const double& temp,
    const double& pres, const double* composition, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& error);

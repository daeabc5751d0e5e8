// The multi-stream heat exchanger: N material streams, each one exchanger
// side, and H heat streams on one exchanger, with an optional composite-curve
// section over n duty intervals. Internal to the heat family.
#pragma once
#include <cstdint>

namespace kest::mheatx {

// The block record: at least 89 words, model 5.
constexpr int64_t kRecordWords = 89;
constexpr int64_t kModelNumber = 5;
constexpr int64_t kOptionWords = 100, kThermoWords = 75, kNameWidth = 32;
// The element of the zone record that holds its real array.
constexpr int64_t kZoneReals = 10;
// Point names carry at most three digits: n + 1 <= 999.
constexpr int64_t kMaxIntervals = 998;

// The model zone. "copy" words hold integer-store offsets.
enum Zone : int {
  kSideSign = 63,
  kNstream = 64,
  kStreamCodes = 65,  // copy (N), kept, never read
  kOutletSplit = 66,  // copy (N)
  kNheat = 67,
  kHeatSign = 68,     // copy (H)
  kHotOwn = 69,
  kColdOwn = 70,
  kNss = 71,          // copy (N)
  kSsIds = 72,        // copy (N); each non-zero element an owned substream set
  kSsDim = 73,
  kNcomp = 74,        // copy ((ss_dim + 1) N)
  kComplist = 75,     // copy ((ss_dim + 1) N maxcomp)
  kMaxcomp = 76,
  kOptions = 77,      // copy (100 N)
  kThermo = 78,       // copy (75 N)
  kPhase = 79,        // copies (N each)
  kFreeWater = 80,
  kChemFlag = 81,
  kChemRec = 82,      // copy (N); each element an owned chemistry record
  kEvalFlag1 = 83,
  kEvalFlag2 = 84,
  kZones = 85,        // owned zone record
  kNint = 86,
  kReverseHeat = 87,
  kDpParam = 88,      // copy (N)
};

// The body of the destroy and of a failed creation's clean-up: the copies,
// the zone record with its real array, each distinct chemistry record and
// substream set once, then the record. Nothing for block 0.
void release(int64_t block);

}  // namespace kest::mheatx

// The structure builder (not exported): the 28 configuration items, the
// three sized counts, the 14 block arrays, the standard and error units and
// the error count; then the lengths of the five name lists and of the five
// text arrays.
extern "C" void nuv_mheatx_build(
    const int64_t& nstream, const int64_t& side_sign, const int64_t* outlet_split,
    const int64_t& nheat, const int64_t* heat_sign, const int64_t& hot_own_points,
    const int64_t& cold_own_points, const int64_t* nss, const int64_t* ss_ids,
    const int64_t& ss_dim, const int64_t* ncomp, const int64_t* complist,
    const int64_t& maxcomp, const int64_t* options, int64_t* thermo, const int64_t* phase,
    const int64_t* free_water, const int64_t* chem_flag, const int64_t* chem_rec,
    const int64_t& zones, const int64_t* dp_param, const int64_t& nint,
    const int64_t& reverse_heat, const char* stream_names, const char* outlet_names,
    const char* heat_names, const char* net_heat_names, const char* curve_names,
    const int64_t& nvar, const int64_t& neqn, const int64_t& nnz, double* init, double* lower,
    double* upper, double* aux, double* scales, int64_t* nz_var, int64_t* nz_eq,
    char* var_names, char* eq_names, char* class_letters, char* spec_letters,
    int64_t* port_codes, char* qualifiers, int64_t* phys_types, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& ierr, int64_t stream_names_len, int64_t outlet_names_len,
    int64_t heat_names_len, int64_t net_heat_names_len, int64_t curve_names_len,
    int64_t var_names_len, int64_t eq_names_len, int64_t class_len, int64_t spec_len,
    int64_t qual_len);

// The model routine: residuals (mode 2) and Jacobian (mode 7) through the
// host; every mode sets the derivative flag and word 9 of the first option
// record. A failed evaluation (or a work area the store refused) gives
// error 1 and mode -1.
extern "C" void nuv_mheatx_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                               double* values, double* residuals, double* jacobian,
                               int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                               int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                               int64_t& mode, int64_t* error);

// Releases the block (see kest::mheatx::release).
extern "C" void nuv_mheatx_destroy(int64_t& block);

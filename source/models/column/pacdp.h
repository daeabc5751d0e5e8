// The packed-column pressure-drop family: configuration reader, structure
// builder, creation, destruction, evaluation entry and initial values.
//
// The family routines take every argument by reference; fixed-width texts come
// by their first character, their lengths last, by value, in the order of the
// texts. Lengths are held in feet, the packing factor and the specific surface
// area per foot.
#pragma once
#include <cmath>
#include <cstdint>

#include "kestlink/export.h"

namespace kest::pacdp {

constexpr int64_t kRecordWords = 107;
constexpr int64_t kModelNumber = 24;
constexpr int64_t kThermoWords = 75;
constexpr int64_t kOptionWords = 100;
constexpr int64_t kUnitCodes = 8;
constexpr int64_t kFactors = 18;  // nine property factors, nine of the packing data

// Packing types.
enum : int64_t { kDumped = 1, kStructured = 2 };

// The model zone (words 63 to 106).
enum Zone : int {
  kTitleCopy = 63,   // characters (80)
  kMaxComp = 64,     // NUV_MAXCOMP at creation
  kCount = 65,       // number of stream components
  kIds = 66,         // integers: host index of each component
  kThermo = 67,      // integers (75): thermodynamic option record
  kOptionText = 68,  // characters (8)
  kPackingType = 69, // one real each from here to word 98
  kDepth = 70,
  kDiameter = 71,
  kPackingFactor = 72,
  kVoidFraction = 73,
  kSurfaceArea = 74,
  kPackingDiameter = 75,
  kMaterial = 76,
  kCrimpHeight = 77,  // 77-80: height, base, side, angle
  kPropertyFactors = 81,  // 81-89
  kDepthFactor = 90,      // 90-94: depth, diameter, surface area, packing factor,
                          // packing diameter
  kCrimpFactors = 95,     // 95-97: crimp height, base, side
  kGpmFactor = 98,        // liquid volume flow
  kUnitCodeWords = 99,    // 99-106: integers, the eight unit codes
  kLastReal = 98,
  kLastWord = 106,
};

// The packing type as the layout takes it: the configured real rounded to the
// nearest whole number, halves away from zero. A value that is not a number
// or lies beyond any whole number a word holds is neither 1 nor 2.
inline int64_t rounded_type(double t) {
  if (!(std::fabs(t) < 1e15)) return 0;
  return static_cast<int64_t>(std::round(t));
}

// Layout of a block (positions from 1): b = 2n + 10, the packed variables
// b+15 to b+27, then the packing group at b+28: the packing diameter (type 1)
// or the four crimp variables (any other type).
struct Layout {
  int64_t n = 0;
  bool dumped = false;
  int64_t b = 10;
  int64_t group = 38;  // first position of the packing group (b + 28)
  int64_t nvar = 0;
};
Layout layout(int64_t n, int64_t packing_type);

}  // namespace kest::pacdp

// The configuration file <directory><model>.CFG, read once (pass 2). The 53
// items in their order; `names` holds `max_comp` names of 32 characters and
// `ids` max_comp integers; the thermodynamic record 75 words and the option
// record `options_size` words. Factors f22-f30 are the property factors,
// g31-g39 those of the packing data (g36 the liquid volume flow); u40-u47 the
// unit codes. Success is an error count of 0.
extern "C" void nuv_pacdp_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass, char* names,
    int64_t& count, int64_t* ids, const int64_t& max_comp, int64_t* thermo, double& depth,
    double& diameter, double& packing_type, double& packing_factor, double& void_fraction,
    double& surface_area, double& packing_diameter, double& material, double& crimp_height,
    double& crimp_base, double& crimp_side, double& crimp_angle, double& f22, double& f23,
    double& f24, double& f25, double& f26, double& f27, double& f28, double& f29, double& f30,
    double& g31, double& g32, double& g33, double& g34, double& g35, double& g36, double& g37,
    double& g38, double& g39, int64_t& u40, int64_t& u41, int64_t& u42, int64_t& u43,
    int64_t& u44, int64_t& u45, int64_t& u46, int64_t& u47, char* option_text, int64_t* options,
    const int64_t& options_size, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& errors, int64_t directory_len, int64_t model_len, int64_t title_len,
    int64_t names_len, int64_t option_text_len);

// Lays out a new block's structure into the record arrays handed over (sized
// for nvar variables, neqn equations and nnz non-zeroes; nothing is written
// past them). `names` (32 characters per component) is overwritten with the
// components' abbreviations before they are read. The directory, model name,
// the 80-character text, the unit codes, the option record, the initial values
// and the standard unit are not read. A failed self-check adds 1 to errors.
extern "C" void nuv_pacdp_build(
    const char* directory, const char* model, const char* text80, char* names,
    const int64_t& count, const int64_t* ids, const int64_t& packing_type, const int64_t& u1,
    const int64_t& u2, const int64_t& u3, const int64_t& u4, const int64_t& u5,
    const int64_t& u6, const int64_t& u7, const int64_t& u8, const int64_t* options,
    const int64_t& nvar, const int64_t& neqn, const int64_t& nnz, double* init, double* lower,
    double* upper, double* aux, int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
    char* eqn_names, char* class_letters, char* spec_letters, int64_t* port_codes,
    char* spec_quals, int64_t* var_types, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& errors, int64_t directory_len, int64_t model_len, int64_t text80_len,
    int64_t names_len, int64_t var_names_len, int64_t eqn_names_len, int64_t class_len,
    int64_t spec_len, int64_t quals_len);

// Creation from <model>.CFG (the create routine of the registration group);
// block 0 on any failure, with everything released and the units restored.
// `value` is not read.
extern "C" void nuv_pacdp_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                     int64_t dir_len, int64_t model_len);
// Releases the model zone's copies and the record; nothing for block 0.
extern "C" void nuv_pacdp_destroy(int64_t& block);
// Residuals (mode 2), Jacobian (7) and report (5) through the host; any other
// mode calls nothing. A failed residual or Jacobian evaluation sets the mode
// to -1 and the error flag to 1; a failed report sets the mode to -1 and
// leaves the host's flag.
extern "C" void nuv_pacdp_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error);

// Init entry behind the init callback: with a value array (word 43) the
// status becomes 0 and the block's starting values are written; without one
// the status becomes 1 and nothing is written. The mode is not read.
extern "C" void nuv_pacdp_init(int64_t& block, int64_t& mode, int64_t& status);

// The starting values from the model zone's items (39 arguments): values
// holds the block's nvar values (variable k at element k); only 1..nvar are
// written. Defaults chosen for missing items are stored back into the items.
// The factors k81..k89, then k90..k94, the liquid volume-flow factor k98 and
// the crimp factors k95..k97.
extern "C" void nuv_pacdp_init_work(
    const int64_t& nvar, double* values, const int64_t* options, const int64_t& n,
    int64_t* thermo, const int64_t* ids, double& depth, double& diameter, double& packing_type,
    double& packing_factor, double& void_fraction, double& surface_area,
    double& packing_diameter, double& material, double& crimp_height, double& crimp_base,
    double& crimp_side, double& crimp_angle, const double& k81, const double& k82,
    const double& k83, const double& k84, const double& k85, const double& k86,
    const double& k87, const double& k88, const double& k89, const double& k90,
    const double& k91, const double& k92, const double& k93, const double& k94,
    const double& k98, const double& k95, const double& k96, const double& k97,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& status);

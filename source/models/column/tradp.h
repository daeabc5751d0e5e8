// The tray pressure-drop family: configuration reader, structure builder,
// creation, destruction, evaluation entry and initial values.
//
// The family routines take every argument by reference; fixed-width texts come
// by their first character, their lengths last, by value, in the order of the
// texts. Geometric quantities are held in the family's internal units: FT for
// lengths, FT2 for areas, LB for the valve mass.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::tradp {

constexpr int64_t kRecordWords = 126;
constexpr int64_t kModelNumber = 23;
constexpr int64_t kThermoWords = 75;
constexpr int64_t kOptionWords = 100;
constexpr int64_t kUnitCodes = 18;
constexpr int64_t kFactors = 30;

// Tray types and hole patterns.
enum : int64_t { kValve = 1, kSieve = 2, kBubbleCap = 3 };
enum : int64_t { kTriangular = 1, kRectangular = 2 };

// The model zone (words 63 to 125).
enum Zone : int {
  kUnused63 = 63,
  kMaxComp = 64,     // NUV_MAXCOMP at creation
  kCount = 65,       // number of stream components
  kIds = 66,         // integers: host index of each component
  kThermo = 67,      // integers (75): thermodynamic option record
  kOptionText = 68,  // characters (8)
  kTrayType = 69,
  kPattern = 70,
  kPasses = 71,
  kDcalc = 72,
  kGcalc = 73,
  kTrays = 74,            // one real: number of trays
  kGeometry = 75,         // 75-92: one real each, tray diameter to valve K3
  kDowncomer = 93,        // 93-95: one real each, depth, elevation, area
  kPropertyFactors = 96,  // 96-104
  kGeometryFactors = 105, // 105-119
  kFixedFactors = 120,    // 120, 121
  kGpmFactor = 122,
  kDowncomerFactors = 123,  // 123-125
  kLastWord = 125,
};

// Layout of a block (positions from 1): b = 2n + 10, then the optional groups
// after b + 50 in the order gradient, tray type, downcomer. A tray type other
// than valve or bubble cap is laid out as sieve trays.
struct Layout {
  int64_t n = 0;
  int64_t type = kSieve;  // 1, 2 or 3
  bool gradient = false, downcomer = false;
  int64_t b = 10;
  int64_t gradient_first = 0, tray_first = 0, downcomer_first = 0;  // 0: absent
  int64_t nvar = 0;
};
Layout layout(int64_t n, int64_t tray_type, int64_t dcalc, int64_t gcalc);

}  // namespace kest::tradp

// The configuration file <directory><model>.CFG, once per call (pass 2 reads
// everything; pass 1 only the component list and the numbers). The 90 items
// in their order; `names` holds `max_comp` names of 32 characters and `ids`
// max_comp integers; the thermodynamic record 75 words and the option record
// `options_size` words. Success is an error count of 0.
extern "C" void nuv_tradp_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass, char* names,
    int64_t& count, int64_t* ids, const int64_t& max_comp, int64_t* thermo, double& trays,
    int64_t& passes, int64_t& tray_type, int64_t& pattern, double& diameter, double& flow_path,
    double& weir_height, double& weir_length, double& thickness, double& hole_area,
    double& hole_diameter, double& pitch, double& active_area, double& valve_mass,
    double& valve_area, double& skirt_clearance, double& slot_height, double& annular_area,
    double& slot_area, double& open_k2, double& partial_k2, double& valve_k3, int64_t& dcalc,
    double& dc_depth, double& dc_elevation, double& dc_area, int64_t& gcalc, double& f37,
    double& f38, double& f39, double& f40, double& f41, double& f42, double& f43, double& f44,
    double& f45, double& g46, double& g47, double& g48, double& g49, double& g50, double& g51,
    double& g52, double& g53, double& g54, double& g55, double& g56, double& g57, double& g58,
    double& g59, double& g60, double& f61, double& f62, double& f63, double& f64, double& f65,
    double& f66, int64_t& u67, int64_t& u68, int64_t& u69, int64_t& u70, int64_t& u71,
    int64_t& u72, int64_t& u73, int64_t& u74, int64_t& u75, int64_t& u76, int64_t& u77,
    int64_t& u78, int64_t& u79, int64_t& u80, int64_t& u81, int64_t& u82, int64_t& u83,
    int64_t& u84, char* option_text, int64_t* options, const int64_t& options_size,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, int64_t directory_len,
    int64_t model_len, int64_t title_len, int64_t names_len, int64_t option_text_len);

// Lays out a new block's structure into the record arrays handed over (sized
// for nvar variables, neqn equations and nnz non-zeroes; nothing is written
// past them). `names` (32 characters per component) is overwritten with the
// components' abbreviations before they are read. The directory, model name,
// the 80-character text, the unit codes, the option record, the initial values
// and the standard unit are not read. A failed self-check adds 1 to errors.
extern "C" void nuv_tradp_build(
    const char* directory, const char* model, const char* text80, char* names,
    const int64_t& count, const int64_t* ids, const int64_t& dcalc, const int64_t& gcalc,
    const int64_t& tray_type, const int64_t& u1, const int64_t& u2, const int64_t& u3,
    const int64_t& u4, const int64_t& u5, const int64_t& u6, const int64_t& u7,
    const int64_t& u8, const int64_t& u9, const int64_t& u10, const int64_t& u11,
    const int64_t& u12, const int64_t& u13, const int64_t& u14, const int64_t& u15,
    const int64_t& u16, const int64_t& u17, const int64_t& u18, const int64_t* options,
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
extern "C" void nuv_tradp_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                     int64_t dir_len, int64_t model_len);
// Releases the model zone's copies and the record; nothing for block 0.
extern "C" void nuv_tradp_destroy(int64_t& block);
// Residuals (mode 2), Jacobian (7) and report (5) through the host; any other
// mode calls nothing. A failed residual or Jacobian evaluation sets the mode
// to -1 and the error flag to 1; a failed report sets the mode to -1 and
// leaves the host's flag.
extern "C" void nuv_tradp_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error);

// Init entry behind the init callback: with a value array (word 43) the
// status becomes 0 and every variable gets a starting value; without one the
// status becomes 1 and nothing is written. The mode is not read.
extern "C" void nuv_tradp_init(int64_t& block, int64_t& mode, int64_t& status);

// The starting values from the model zone's items (66 arguments): values
// holds the block's nvar values (variable k at element k); only 1..nvar are
// written. Defaults chosen for missing items are stored back into the items.
extern "C" void nuv_tradp_init_work(
    const int64_t& nvar, double* values, const int64_t& n, const int64_t* options,
    int64_t* thermo, const int64_t* ids, double& trays, int64_t& passes, int64_t& tray_type,
    int64_t& pattern, double& diameter, double& flow_path, double& weir_height,
    double& weir_length, double& thickness, double& hole_area, double& hole_diameter,
    double& pitch, double& active_area, double& valve_mass, double& valve_area,
    double& skirt_clearance, double& slot_height, double& annular_area, double& slot_area,
    double& open_k2, double& partial_k2, double& valve_k3, const int64_t& dcalc,
    double& dc_depth, double& dc_elevation, double& dc_area, const int64_t& gcalc,
    const double& fN, const double& fV, const double& fD, const double& fH, const double& fS,
    const double& fC, const double& fT, const double& fP, const double& fL, const double& c_D,
    const double& c_Lf, const double& c_hw, const double& c_lw, const double& c_tt,
    const double& c_Ah, const double& c_dh, const double& c_p, const double& c_Aa,
    const double& c_mv, const double& c_Av, const double& c_hsc, const double& c_hs,
    const double& c_Aan, const double& c_As, const double& one1, const double& one2,
    const double& cG, const double& c_Hd, const double& c_Ed, const double& c_Ad,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& status);

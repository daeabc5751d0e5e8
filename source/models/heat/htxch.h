// Heat-exchanger sides: the pieces one side of an exchanger needs, shared by
// the two-stream and the multi-stream exchanger. A side's configuration
// statements and a side's starting values from its inlet.
//
// The routines take every argument by reference; fixed-width texts come by
// their first character, their lengths last, by value, in the order of the
// texts.
#pragma once
#include <cstdint>

namespace kest::htxch {

// Texts of the side statements' yes/no checks.
constexpr int64_t kFlagTextWidth = 40;

// The two-stream exchanger's block record: at least 124 words, model 4.
constexpr int64_t kRecordWords = 124;
constexpr int64_t kModelNumber = 4;
// The word of an option record that holds its chemistry record.
constexpr int64_t kOptionChemRec = 25;
// The element of the zone record that holds its real array.
constexpr int64_t kZoneReals = 10;

// The model zone: the hot side's words, the cold side's from kColdBase on
// (the same order), then the exchanger's. "copy" words hold store offsets.
enum Zone : int {
  kHotNss = 63,
  kHotSsIds = 64,      // owned substream set (integers)
  kHotNcomp = 65,      // copy (integers, nss + 1)
  kHotComplist = 66,   // copy (integers)
  kHotMaxcomp = 67,
  kHotOptions = 68,    // copy (integers, 100)
  kHotThermo = 69,     // copy (integers, 75)
  kHotPhase = 70,
  kHotFreeWater = 71,
  kHotChemFlag = 72,
  kHotChemRec = 73,    // owned chemistry record
  kHotEvalFlag1 = 74,
  kHotEvalFlag2 = 75,
  kHotText = 76,       // copy (80 characters)
  kHotEvalReal1 = 77,  // copy (reals, 1)
  kHotShSc = 78,
  kHotDpParam = 79,
  kColdNss = 80,
  kColdSsIds = 81,
  kColdNcomp = 82,
  kColdComplist = 83,
  kColdMaxcomp = 84,
  kColdOptions = 85,
  kColdThermo = 86,
  kColdPhase = 87,
  kColdFreeWater = 88,
  kColdChemFlag = 89,
  kColdChemRec = 90,
  kColdEvalFlag1 = 91,
  kColdEvalFlag2 = 92,
  kColdText = 93,
  kColdEvalReal1 = 94,
  kColdShSc = 95,
  kColdDpParam = 96,
  kDutyBasis = 97,
  kFlowDir = 98,
  kEvalOpt1 = 99,
  kZoneRec = 100,      // owned zone record (integers)
  kUMethod = 101,
  kHotFlowBasis = 102,
  kColdFlowBasis = 103,
  kFtMethod = 104,
  kEvalOpt2 = 105,
  kHotStoredInt = 106,
  kHotVolFlag = 107,
  kColdStoredInt = 108,
  kColdVolFlag = 109,
  kHotEvalReal2 = 110,  // copies (reals, 1 each) to 118
  kHotEvalReal3 = 111,
  kHotEvalReal4 = 112,
  kColdEvalReal2 = 113,
  kColdEvalReal3 = 114,
  kColdEvalReal4 = 115,
  kXchEvalReal1 = 116,
  kXchEvalReal2 = 117,
  kXchEvalReal3 = 118,
  kXchText = 119,       // copy (8 characters)
  kInNcomp = 120,       // copy (integers)
  kInComplist = 121,    // copy (integers)
  kNin = 122,
  kInMaxcomp = 123,
};

// The body of the destroy and of a failed creation's clean-up.
void release(int64_t block);

}  // namespace kest::htxch

// Releases the block: each distinct owned handle once (the chemistry records
// of both sides, present or not, the substream sets, the zone record with its
// real array), the copies, then the record. Nothing for block 0.
extern "C" void nuv_htxch_destroy(int64_t& block);

// One configuration statement of an exchanger side. `recognised` becomes 1
// on entry. On the counting pass (pass 1) only STREAM COMPONENTS acts; on the
// value pass the side's own statements set their results and everything else
// goes to the host's thermodynamic reader. Each fault adds to `errors` and
// writes one reading box on `message_unit`.
extern "C" void nuv_htxch_read_side_keyword(
    const int64_t& pass, const char* file_name, const int64_t& file_name_length,
    char* comp_names, int64_t& recognised, const int64_t& unit, const char* line,
    const int64_t& line_length, int64_t& line_no, const int64_t& paren_first,
    const int64_t& paren_last, const int64_t& value_first, const int64_t& value_last,
    const char* words, const int64_t& compare_width, int64_t& ncomp, int64_t* comp_ids,
    const int64_t& max_comp, int64_t* thermo, int64_t& phase, int64_t& free_water,
    int64_t& mass_unit, int64_t& volume_unit, const int64_t& mass_class,
    const int64_t& volume_class, int64_t* thermo_words, const int64_t& std_unit,
    int64_t& extended_flash, double& dp_scale, const int64_t& thermo_err_unit,
    const int64_t& reserved, const int64_t& message_unit, int64_t& errors, char* thermo_text,
    int64_t comp_names_len, int64_t line_len, int64_t words_len, int64_t thermo_text_len);

// A side's starting values from its inlet: outlet stream, temperature change
// (-10 hot, +10 cold), pressure drop 0, the outlet flash for the phase codes
// 0 and -2, duty and pressure-drop coefficient. The 31 flash items follow
// the pressure-drop coefficient: the phase fraction, the Murphree
// efficiency, the vapour and the liquid stream (mass flow, volume flow, mole
// flow, temperature, pressure, enthalpy, molar volume, composition,
// composition sum, fugacities), the water stream (mole flow, temperature,
// pressure, enthalpy, molar volume, composition), the water fraction, the
// water vapour pressure and the hydrocarbon vapour fraction; compositions
// and fugacities are arrays of the component count. A failed work array adds 1 to `errors`; a failed
// property call also writes a box and leaves the later values alone.
extern "C" void nuv_htxch_init_side(
    const int64_t& extra_work, const int64_t& ncomp, const int64_t* comp_ids, int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& vol_flag,
    const double& in_moles, const double& in_temp, const double& in_pres,
    const double& in_enth, const double& in_mvol, const double* in_comp, double& out_mass,
    double& out_volume, double& out_moles, double& out_temp, double& out_pres,
    double& out_enth, double& out_mvol, double* out_comp, double& mol_weight, double& delta_t,
    double& dp, double& dp_coeff, double& f1, double& f2, double& v_mass, double& v_volume,
    double& v_moles, double& v_temp, double& v_pres, double& v_enth, double& v_mvol,
    double* v_comp, double& v_sum, double* v_fug, double& l_mass, double& l_volume,
    double& l_moles, double& l_temp, double& l_pres, double& l_enth, double& l_mvol,
    double* l_comp, double& l_sum, double* l_fug, double& w_moles, double& w_temp,
    double& w_pres, double& w_enth, double& w_mvol, double* w_comp, double& water_fraction,
    double& water_vp, double& hc_fraction, double& duty, const double& dp_factor,
    const double& mass_factor, const double& volume_factor, const double& duty_factor,
    const int64_t* options, const int64_t& side, const int64_t& handed_on,
    const int64_t& message_unit, int64_t& errors);

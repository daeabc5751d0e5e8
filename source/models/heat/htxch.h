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

// The two-stream exchanger's model routine: residuals (mode 2) and Jacobian
// (mode 7) through the host; every mode sets the derivative flag and word 9
// of both option records. A failed evaluation gives error 1 and mode -1.
extern "C" void nuv_htxch_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error);

// The structure builders of the two-stream exchanger (not exported): the
// whole block (72 arguments, 17 text lengths), one side (58, 21), a side's
// zone section (30, 5) and the exchanger's zones and regions (12, 3).
extern "C" void nuv_htxch_build(
    const char*, const char*, const char*, char* abbrev, const int64_t& hot_nss,
    const int64_t& hot_ss_ids, const int64_t* hot_ncomp, const int64_t* hot_complist,
    const int64_t& hot_maxcomp, const int64_t* hot_options, int64_t* hot_thermo,
    const int64_t& hot_phase, const int64_t& hot_free_water, const int64_t& hot_chem_flag,
    const int64_t& hot_chem_rec, const int64_t& hot_vol_flag, const int64_t& hot_sh_sc,
    const int64_t& hot_dp_param, const char* hot_inlet_names, const char* hot_out_names,
    const int64_t& hot_out_is_port, const char* hot_heat_names, const char* hot_net_heat_name,
    const int64_t& cold_nss, const int64_t& cold_ss_ids, const int64_t* cold_ncomp,
    const int64_t* cold_complist, const int64_t& cold_maxcomp, const int64_t* cold_options,
    int64_t* cold_thermo, const int64_t& cold_phase, const int64_t& cold_free_water,
    const int64_t& cold_chem_flag, const int64_t& cold_chem_rec, const int64_t& cold_vol_flag,
    const int64_t& cold_sh_sc, const int64_t& cold_dp_param, const char* cold_inlet_names,
    const char* cold_out_names, const int64_t& cold_out_is_port, const char* cold_heat_names,
    const char* cold_net_heat_name, const int64_t& duty_basis, const int64_t& flow_dir,
    const int64_t& ft_method, const int64_t& zone_rec, const int64_t& u_method,
    const int64_t& hot_flow_basis, const int64_t& cold_flow_basis, const int64_t* in_ncomp,
    const int64_t* in_complist, const int64_t& in_maxcomp, const int64_t& nvar,
    const int64_t& neq, const int64_t& nnz, double* init, double* lower, double* upper,
    double* aux, double* scales, int64_t* nz_var, int64_t* nz_eq, char* var_names,
    char* eq_names, char* class_letters, char* spec_letters, int64_t* port_codes,
    char* qualifiers, int64_t* phys_types, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& ierr, int64_t aux_len, int64_t blkname_len, int64_t title_len, int64_t abbrev_len,
    int64_t hot_inlet_len, int64_t hot_out_len, int64_t hot_heat_len, int64_t hot_net_len,
    int64_t cold_inlet_len, int64_t cold_out_len, int64_t cold_heat_len, int64_t cold_net_len,
    int64_t var_names_len, int64_t eq_names_len, int64_t class_len, int64_t spec_len,
    int64_t qual_len);

extern "C" void nuv_htxch_build_side(
    const int64_t& nvar_total, int64_t& ivar, int64_t& iport, int64_t& ieq, int64_t& innz,
    char* abbrev, const char* side_name, const char* out_name, const char* vap,
    const char* liq, const char* wat, const char* veq, const char* leq, const char* weq,
    const char* inlet_names, const char* heat_names, const char* net_heat_name,
    const int64_t& out_is_port, const char* sat_name, const char* sat_vap, const char* sat_liq,
    const char* sat_wat, const int64_t& nss, const int64_t& ss_ids, const int64_t* ncomp,
    const int64_t* complist, const int64_t* in_ncomp, const int64_t* in_complist,
    const int64_t& maxcomp, int64_t* thermo, const int64_t& phase, const int64_t& free_water,
    const int64_t& chem_flag, const int64_t& chem_rec, const int64_t& vol_flag,
    const int64_t* options, const int64_t& short_names, const int64_t& sh_sc,
    const int64_t& dp_param, const int64_t& side_no, const int64_t& duty_basis,
    const int64_t& zone_opt, const int64_t& zones, const int64_t& flow_basis, double* lower,
    double* upper, double* aux, double* scale, int64_t* nz_var, int64_t* nz_eq,
    char* var_names, char* eq_names, char* class_letter, char* spec_letter, int64_t* port_code,
    char* qualifier, int64_t* phys_type, int64_t& ierr, int64_t abbrev_len,
    int64_t side_name_len, int64_t out_name_len, int64_t vap_len, int64_t liq_len,
    int64_t wat_len, int64_t veq_len, int64_t leq_len, int64_t weq_len,
    int64_t inlet_names_len, int64_t heat_names_len, int64_t net_heat_name_len,
    int64_t sat_name_len, int64_t sat_vap_len, int64_t sat_liq_len, int64_t sat_wat_len,
    int64_t var_names_len, int64_t eq_names_len, int64_t class_len, int64_t spec_len,
    int64_t qual_len);

extern "C" void nuv_htxch_build_side_zones(
    int64_t& ivar, int64_t& ieq, int64_t& innz, const int64_t& zone_port, char* abbrev,
    const char* side_name, const int64_t& nss, const int64_t& ss_ids, const int64_t* ncomp,
    const int64_t* complist, const int64_t& maxcomp, int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t& chem_rec,
    const int64_t& vol_flag, const int64_t* options, const int64_t& short_names,
    const int64_t& side_no, const int64_t& zone_opt, const int64_t& zones, char* var_names,
    char* spec_letter, int64_t* port_code, int64_t* phys_type, double* scale, char* eq_names,
    int64_t* nz_var, int64_t* nz_eq, int64_t abbrev_len, int64_t side_name_len,
    int64_t var_names_len, int64_t spec_len, int64_t eq_names_len);

extern "C" void nuv_htxch_build_zones(int64_t& ivar, int64_t& ieq, int64_t& innz,
                                      const int64_t& flow_dir, const int64_t& zone_rec,
                                      char* var_names, char* spec_letters, int64_t* phys_types,
                                      double* scales, char* eq_names, int64_t* nz_var,
                                      int64_t* nz_eq, int64_t var_names_len, int64_t spec_len,
                                      int64_t eq_names_len);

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

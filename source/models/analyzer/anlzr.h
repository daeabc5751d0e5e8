// The analyzer family's block: its record (model zone), creation from a
// configuration file, destruction, model routine and initialisation.
//
// The family routines take every argument by reference; fixed-width texts come
// by their first character, their lengths last, by value, in the order of the
// texts.
#pragma once
#include <cstdint>

namespace kest::anlzr {

constexpr int64_t kRecordWords = 169;
constexpr int64_t kModelNumber = 10;
constexpr int64_t kUppWork = 90;  // dependency words per user property and substream
constexpr int64_t kMdlDim = 6;

// The model zone of the block record. Words 63 and 148 are never written.
enum Zone : int {
  kAuxPair = 64, kNsubs = 65, kStreamClass = 66, kSubNcomp = 67, kCompIdx = 68,
  kSumComps = 69, kSumPtr = 70, kCompMw = 71, kSumNames = 72, kCompSg = 73, kCompLmv = 74,
  kRatioComps = 75, kRatioPtr = 76, kCompNbp = 77, kRatioSplit = 78, kRatioNames = 79,
  kThermo = 80, kD86Cracking = 81, kWaterIdx = 82, kPhase = 83, kFreeWater = 84,
  kChemFlag = 85, kChemRec = 86, kFlashptSw = 87, kFlashptClass = 88, kCompUnits = 89,
  kCompUnitsText = 90, kCompUnitsFactor = 91, kRvpSw = 92, kRvpUnit = 93, kRvpNcomp = 94,
  kRvpListA = 95, kRvpListB = 96, kAirFrac = 97, kAirIdx = 98, kMassFlowUnit = 99,
  kVolFlowUnit = 100, kMassFlowFactor = 101, kVolFlowFactor = 102, kDensitySw = 103,
  kDensityUnit = 104, kDensityFactor = 105, kHhvSw = 106, kLhvSw = 107, kHvUnit = 108,
  kVolatType = 109, kHvFactor = 110, kVolatSw = 111, kSpgrSw = 112, kApiSw = 113,
  kViscSw = 114, kSurfSw = 115, kTcondSw = 116, kTbpSw = 117, kTbpUnit = 118, kD2887Sw = 119,
  kD2887Unit = 120, kThermoText = 121, kD86Sw = 122, kD86Unit = 123, kD1160Sw = 124,
  kD1160Unit = 125, kTbpCuts = 126, kTbpNcut = 127, kD2887Cuts = 128, kD2887Ncut = 129,
  kD86Cuts = 130, kD86Ncut = 131, kD1160Cuts = 132, kD1160Ncut = 133, kEndPoints = 134,
  kBpTol = 135, kAssayMethod = 136, kInterpOrder = 137, kInterpWindow = 138,
  kThermchkFlag = 139, kExtFlash = 140, kGenText = 141, kCompOrder = 142, kNair = 143,
  kNsum = 144, kNratio = 145, kD86Method = 146, kAssayOpt = 147, kAssayScratch = 148,
  kWork1 = 149, kViscUnits = 150, kTcondUnits = 151, kSurfUnits = 152, kCutCap = 153,
  kSumCap = 154, kSumNcompCap = 155, kRatioCap = 156, kRatioNcompCap = 157, kNmax = 158,
  kMdlDimWord = 159, kNupp = 160, kUppIds = 161, kUppPairsA = 162, kUppPairsB = 163,
  kUppListD = 164, kUppWorkA = 165, kUppWorkB = 166, kUppListE = 167, kRealOpt = 168,
};

}  // namespace kest::anlzr

// Creation from <model>.CFG (the create routine of the registration group);
// block 0 on any failure, with nothing left behind. `value` is not read.
extern "C" void nuv_anlzr_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                     int64_t dir_len, int64_t model_len);

// Releases the model zone and the record; block 0 does nothing.
extern "C" void nuv_anlzr_destroy(int64_t& block);

// Refresh of component data (10), residuals (2), Jacobian (7), report (5).
extern "C" void nuv_anlzr_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error);

// Starting values of the block's variables (status 1 when its values are not
// placed).
extern "C" void nuv_anlzr_init(int64_t& block, int64_t& mode, int64_t& status);

// The starting values from the analysed stream, 89 arguments (see anlzr_init.cpp).
extern "C" void nuv_anlzr_init_work(
    const int64_t& nvar, double* x, const int64_t* sub_ncomp, int64_t* thermo_opts,
    const int64_t& phase, const int64_t& free_water, const int64_t* comp_idx,
    const int64_t* comp_order, const int64_t& comp_units, const double& mass_flow_factor,
    const double& vol_flow_factor, const double& density_factor, const double& hv_factor,
    const double& comp_units_factor, const int64_t& vol_flow_unit, const double* comp_mw,
    const double* comp_sg, const double* comp_lmv, const double* comp_nbp,
    const int64_t* spgr_sw, const int64_t* api_sw, const int64_t* density_sw,
    const int64_t* hhv_sw, const int64_t* lhv_sw, const int64_t* volat_sw,
    const int64_t* rvp_sw, const int64_t& rvp_ncomp, const int64_t* rvp_list_a,
    const int64_t* rvp_list_b, const int64_t& nair, const double* air_frac,
    const int64_t* flashpt_sw, const int64_t* flashpt_class, const int64_t& nsum,
    const int64_t* sum_ptr, const int64_t* sum_comps, const int64_t& nratio,
    const int64_t* ratio_ptr, const int64_t* ratio_split, const int64_t* ratio_comps,
    const int64_t* tbp_sw, const int64_t* d2887_sw, const int64_t* d86_sw,
    const int64_t* d1160_sw, const int64_t& d86_cracking, const int64_t& tbp_unit,
    const int64_t& d2887_unit, const int64_t& d86_unit, const int64_t& d1160_unit,
    const int64_t& rvp_unit, const int64_t& water_idx, double* cut_work, const double* tbp_cuts,
    const int64_t& tbp_ncut, const double* d2887_cuts, const int64_t& d2887_ncut,
    const double* d86_cuts, const int64_t& d86_ncut, const int64_t& d86_method,
    const double* d1160_cuts, const int64_t& d1160_ncut, const int64_t& assay_opt,
    const double* end_points, const double& bp_tol, const int64_t& assay_method,
    const double& interp_window, double* assay_scratch, const int64_t& interp_order,
    int64_t* work1, double* wa, double* wb, double* wc, double* wd, double* we, double* wf,
    double* wg, const int64_t& nmax, const int64_t& mdl_dim, const int64_t* visc_sw,
    const int64_t* visc_units, const int64_t* surf_sw, const int64_t* surf_units,
    const int64_t* tcond_sw, const int64_t* tcond_units, const double& real_opt,
    const int64_t* options, const int64_t& std_unit, const int64_t& err_unit, int64_t& status);

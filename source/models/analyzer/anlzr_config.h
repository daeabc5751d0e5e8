// The analyzer's configuration: every item its configuration reader hands
// back, under the names of the reader's arguments. Scalars, the fixed texts
// and the small fixed arrays live in the record itself; the lists sized by
// the component limit or by the file point into the host's typed store, where
// the configuration loader owns them.
#pragma once
#include <cstdint>

namespace kest::anlzr {

constexpr int64_t kThermoWords = 75;
constexpr int64_t kOptionWords = 100;
constexpr int64_t kAirCount = 3;
constexpr int64_t kSwitchWords = 4;      // mixed, vapour, liquid, water
constexpr int64_t kCompNameWidth = 32;
constexpr int64_t kGroupNameWidth = 16;  // SUM and RATIO names
constexpr int64_t kUnitsTextWidth = 16;
constexpr int64_t kFirstCutCap = 15;     // cut-point capacity of the first sizing read
constexpr int64_t kCutCapStep = 5;

struct Config {
  // Texts handed to the reader (blank-padded).
  char directory[48];
  char model[32];
  char title[80];
  int64_t pass = 1;

  // Stream components.
  char* comp_names = nullptr;   // 2 * nmax names of 32 (also the reader's work list)
  int64_t* sub_ncomp = nullptr; // 2: element 1 the stream's count
  int64_t* comp_idx = nullptr;  // 2 * nmax host ids
  int64_t* comp_order = nullptr;  // nmax, by normal boiling point
  int64_t nmax = 0;
  int64_t thermo_len = kThermoWords;
  int64_t thermo_opts[kThermoWords] = {};
  int64_t phase = 0;
  int64_t free_water = 0;
  int64_t thermchk_flag = 0;    // logical, 1 or 0
  int64_t ext_flash = 1;        // logical, 1 or 0

  // Units and their factors.
  int64_t comp_units = 0;
  char comp_units_text[kUnitsTextWidth];
  int64_t mass_flow_unit = 0;
  int64_t vol_flow_unit = 0;
  int64_t density_unit = 0;
  int64_t hv_unit = 0;
  int64_t volat_type = 0;
  double mass_flow_factor = 0.0;
  double vol_flow_factor = 0.0;
  double density_factor = 0.0;
  double hv_factor = 0.0;
  double comp_units_factor = 0.0;
  char thermo_text[80];
  char gen_text[8];

  // Component constants, nmax each (the stream's count filled).
  double* comp_mw = nullptr;
  double* comp_sg = nullptr;
  double* comp_lmv = nullptr;
  double* comp_nbp = nullptr;

  // Property switch sets, 4 words each (mixed, vapour, liquid, water).
  int64_t* spgr_sw = nullptr;
  int64_t* api_sw = nullptr;
  int64_t* density_sw = nullptr;
  int64_t* hhv_sw = nullptr;
  int64_t* lhv_sw = nullptr;
  int64_t* volat_sw = nullptr;
  int64_t* rvp_sw = nullptr;

  // Reid vapour pressure: the stream with air merged in (nmax + 3 each).
  int64_t rvp_ncomp = 0;
  int64_t* rvp_list_a = nullptr;
  int64_t* rvp_list_b = nullptr;
  int64_t nair = kAirCount;
  int64_t air_idx[kAirCount] = {};
  double air_frac[kAirCount] = {};

  int64_t* flashpt_sw = nullptr;
  int64_t* flashpt_class = nullptr;  // nmax

  // SUM and RATIO groups.
  int64_t nsum = 0;
  int64_t* sum_ptr = nullptr;    // sum_cap
  int64_t* sum_comps = nullptr;  // sum_ncomp_cap
  char* sum_names = nullptr;     // sum_cap names of 16
  int64_t sum_cap = 0;
  int64_t sum_ncomp_cap = 0;
  int64_t nratio = 0;
  int64_t* ratio_ptr = nullptr;    // ratio_cap
  int64_t* ratio_split = nullptr;  // ratio_cap
  int64_t* ratio_comps = nullptr;  // ratio_ncomp_cap
  char* ratio_names = nullptr;     // ratio_cap names of 16
  int64_t ratio_cap = 0;
  int64_t ratio_ncomp_cap = 0;

  // Distillation assays.
  int64_t* tbp_sw = nullptr;
  int64_t* d2887_sw = nullptr;
  int64_t* d86_sw = nullptr;
  int64_t* d1160_sw = nullptr;
  int64_t d86_cracking = 0;
  int64_t tbp_unit = 0;
  int64_t d2887_unit = 0;
  int64_t d86_unit = 0;
  int64_t d1160_unit = 0;
  int64_t rvp_unit = 0;
  int64_t water_idx = 0;
  int64_t cut_cap = 0;
  double* tbp_cuts = nullptr;  // cut_cap each
  int64_t tbp_ncut = 0;
  double* d2887_cuts = nullptr;
  int64_t d2887_ncut = 0;
  double* d86_cuts = nullptr;
  int64_t d86_ncut = 0;
  int64_t d86_method = 1;
  double* d1160_cuts = nullptr;
  int64_t d1160_ncut = 0;
  int64_t assay_opt = 1;
  double end_points[2] = {1.0, 99.0};
  double bp_tol = 0.0;
  int64_t assay_method = 1;
  int64_t interp_order = 2;
  double interp_window = 2.0;

  // Transport properties: switch sets and unit codes, 4 words each.
  int64_t* visc_sw = nullptr;
  int64_t* visc_units = nullptr;
  int64_t* surf_sw = nullptr;
  int64_t* surf_units = nullptr;
  int64_t* tcond_sw = nullptr;
  int64_t* tcond_units = nullptr;

  double real_opt = 0.0;
  int64_t options[kOptionWords] = {};
  int64_t options_len = kOptionWords;
  int64_t std_unit = 0;
  int64_t err_unit = 0;
  int64_t errors = 0;

  // Not a reader item: the names work area the structure builder is handed
  // (nmax names of 32).
  char* name_work = nullptr;

  Config();
};

}  // namespace kest::anlzr

// The analyzer's configuration reader: one pass (argument 4: 1 sizes, 2
// values) over <directory><model>.CFG. Arguments in the order of the
// configuration's items above; the text lengths of arguments 1, 2, 3, 5, 17,
// 28, 29, 52 and 59 follow.
extern "C" void nuv_anlzr_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass, char* comp_names,
    int64_t* sub_ncomp, int64_t* comp_idx, int64_t* comp_order, const int64_t& nmax,
    const int64_t& thermo_len, int64_t* thermo_opts, int64_t& phase, int64_t& free_water,
    int64_t& thermchk_flag, int64_t& ext_flash, int64_t& comp_units, char* comp_units_text,
    int64_t& mass_flow_unit, int64_t& vol_flow_unit, int64_t& density_unit, int64_t& hv_unit,
    int64_t& volat_type, double& mass_flow_factor, double& vol_flow_factor,
    double& density_factor, double& hv_factor, double& comp_units_factor, char* thermo_text,
    char* gen_text, double* comp_mw, double* comp_sg, double* comp_lmv, double* comp_nbp,
    int64_t* spgr_sw, int64_t* api_sw, int64_t* density_sw, int64_t* hhv_sw, int64_t* lhv_sw,
    int64_t* volat_sw, int64_t* rvp_sw, int64_t& rvp_ncomp, int64_t* rvp_list_a,
    int64_t* rvp_list_b, const int64_t& nair, int64_t* air_idx, double* air_frac,
    int64_t* flashpt_sw, int64_t* flashpt_class, int64_t& nsum, int64_t* sum_ptr,
    int64_t* sum_comps, char* sum_names, const int64_t& sum_cap, int64_t& sum_ncomp_cap,
    int64_t& nratio, int64_t* ratio_ptr, int64_t* ratio_split, int64_t* ratio_comps,
    char* ratio_names, const int64_t& ratio_cap, int64_t& ratio_ncomp_cap, int64_t* tbp_sw,
    int64_t* d2887_sw, int64_t* d86_sw, int64_t* d1160_sw, int64_t& d86_cracking,
    int64_t& tbp_unit, int64_t& d2887_unit, int64_t& d86_unit, int64_t& d1160_unit,
    int64_t& rvp_unit, int64_t& water_idx, const int64_t& cut_cap, double* tbp_cuts,
    int64_t& tbp_ncut, double* d2887_cuts, int64_t& d2887_ncut, double* d86_cuts,
    int64_t& d86_ncut, int64_t& d86_method, double* d1160_cuts, int64_t& d1160_ncut,
    int64_t& assay_opt, double* end_points, double& bp_tol, int64_t& assay_method,
    int64_t& interp_order, double& interp_window, int64_t* visc_sw, int64_t* visc_units,
    int64_t* surf_sw, int64_t* surf_units, int64_t* tcond_sw, int64_t* tcond_units,
    double& real_opt, int64_t* options, const int64_t& options_len, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t directory_len, int64_t model_len,
    int64_t title_len, int64_t comp_names_len, int64_t comp_units_text_len,
    int64_t thermo_text_len, int64_t gen_text_len, int64_t sum_names_len,
    int64_t ratio_names_len);

// The staged column family: creation by host code (there is no configuration
// file), the structure builder, the evaluation entry and destruction.
//
// Routines take every argument by reference; fixed-width texts come by their
// first character, their lengths last, by value, in the order of the texts.
// Logical arguments are 64-bit words whose lowest bit is the truth value.
#pragma once
#include <cstdint>

#include "host/wikest.h"
#include "kestlink/export.h"

namespace kest::col {

constexpr int64_t kRecordWords = 126;
constexpr int64_t kModelNumber = 6;
constexpr int64_t kThermoWords = 75;
constexpr int64_t kOptionWords = 100;
constexpr int64_t kColumnTextWidth = 80;
constexpr int64_t kOptionTextWidth = 8;
constexpr int64_t kAbbrWidth = 32;
// Words per entry of the feed, draw, water-draw, pumparound and side-stripper
// tables; the pressure-stage list has capacity + 4 entries.
constexpr int64_t kFeedWords = 15, kDrawWords = 10, kWaterWords = 6, kPaWords = 15,
                  kStripperWords = 26, kPressureSpare = 4;
constexpr int64_t kMaxStages = 999;  // stage numbers are written in three digits

// The model zone (words 62 to 125).
enum Zone : int {
  kOwn = 62, kOwn2 = 63, kUnused64 = 64,
  kColumnText = 65, kNc = 66, kCompIds = 67, kThermo = 68, kSettingD = 69, kSettingE = 70,
  kPhase = 71, kWater = 72, kSwitch = 73, kOptionText = 74, kSettingF = 75, kUnused76 = 76,
  kReversal = 77, kStages = 78, kSettingA = 79, kFeedHeads = 80, kFeeds = 81, kVapTotal = 82,
  kVapHeader = 83, kVapDraws = 84, kLiqTotal = 85, kLiqHeader = 86, kLiqDraws = 87,
  kWaterCount = 88, kFirstWater = 89, kWaterDraws = 90, kHeaterCount = 91, kHeaters = 92,
  kCoolerCount = 93, kCoolers = 94, kPressureCount = 95, kPressures = 96, kMurphreeCount = 97,
  kMurphree = 98, kVapThermalCount = 99, kVapThermal = 100, kLiqThermalCount = 101,
  kLiqThermal = 102, kPaCount = 103, kFirstPa = 104, kPumparounds = 105, kPaNames = 106,
  kStripperCount = 107, kSettingB = 108, kStrippers = 109, kStripperNames = 110,
  kSettingC = 111, kStageWork1 = 112, kStageWork2 = 113, kFeedDp = 114, kRealA = 115,
  kRealB = 116, kRealC = 117, kRealD = 118, kPresolveA = 119, kPresolveB = 120, kNormH = 121,
  kMassUnit = 122, kVolFlag = 123, kSecondUnit = 124, kThirdUnit = 125,
};

// The configuration items the check reads (lists and tables by their first
// element, capacities as given).
struct Layout {
  int64_t nc, stages;
  int64_t feed_cap;
  const int64_t* feed_heads;
  const int64_t* feeds;
  int64_t vap_cap;
  const int64_t* vap_header;
  const int64_t* vap_draws;
  int64_t liq_cap;
  const int64_t* liq_header;
  const int64_t* liq_draws;
  int64_t water_cap;
  const int64_t* first_water;
  const int64_t* water_draws;
  int64_t water_count;
  int64_t heater_cap, heater_count, cooler_cap, cooler_count, pressure_cap, pressure_count;
  int64_t pa_cap;
  const int64_t* first_pa;
  const int64_t* pumparounds;
  int64_t pa_count;
  int64_t ss_cap, ss_count;
  int64_t murphree_cap;
  const int64_t* murphree;
  int64_t thermal_cap;
  const int64_t* vap_thermal;
  const int64_t* liq_thermal;
};

// Whether the builder can walk the configuration without leaving a list:
// stage count 1..999, counts and capacities that fit their lists, a pressure
// stage, every head and next pointer within its table, every linked list
// ending within capacity + 1 steps, side-stripper and pumparound references
// within their tables, every segment list closed by +-(N + 1).
bool layout_ok(const Layout& c);

// Logical argument: the lowest bit of its first byte.
inline bool truth(const int64_t& logical) {
  return (*reinterpret_cast<const unsigned char*>(&logical) & 1) != 0;
}

}  // namespace kest::col

extern "C" {

// Creation by host code: 96 arguments and the lengths of arguments 4, 5, 12,
// 19, 20, 21, 22, 59 and 64.
KEST_EXPORT void NUV_COL_BASE_CREATE(
    const int64_t& record_size, const int64_t& column_switch, const int64_t&,
    const char* column_text, const char* option_text, const int64_t&, const int64_t&,
    const double& real_a, const double& real_c, const double& real_d, const double& real_b,
    const char* title, const int64_t&, const int64_t& setting_f, const int64_t& setting_e,
    const int64_t& setting_d, const int64_t& presolve_a, const int64_t& presolve_b,
    const char* common_text, const char* block_name, const char*, char* abbreviations,
    const int64_t& nc, const int64_t* comp_ids, const int64_t* thermo, const int64_t* options,
    const int64_t& phase, const int64_t& water, const int64_t& reversal, const int64_t& stages,
    const int64_t& feed_cap, const int64_t* feed_heads, const int64_t* feeds,
    const int64_t& setting_a, const int64_t& vap_cap, const int64_t* vap_header,
    const int64_t* vap_draws, const int64_t& vap_total, const int64_t& liq_cap,
    const int64_t* liq_header, const int64_t* liq_draws, const int64_t& liq_total,
    const int64_t& water_cap, const int64_t* first_water, const int64_t* water_draws,
    const int64_t& water_count, const int64_t& heater_cap, const int64_t* heaters,
    const int64_t& heater_count, const int64_t& cooler_cap, const int64_t* coolers,
    const int64_t& cooler_count, const int64_t& pressure_cap, const int64_t* pressures,
    const int64_t& pressure_count, const int64_t& pa_cap, const int64_t* first_pa,
    const int64_t* pumparounds, const char* pa_names, const int64_t& pa_count,
    const int64_t& ss_cap, const int64_t* setting_b, int64_t* strippers, const char* ss_names,
    const int64_t& ss_count, const int64_t& murphree_cap, const int64_t* murphree,
    const int64_t& murphree_count, const int64_t& thermal_cap, const int64_t* vap_thermal,
    const int64_t& vap_thermal_count, const int64_t* liq_thermal,
    const int64_t& liq_thermal_count, const int64_t& setting_c, const int64_t& feed_dp,
    const int64_t& alternative, const int64_t& mass_unit, const int64_t& vol_flag,
    const int64_t& second_unit, const int64_t& third_unit, const int64_t& norm_h,
    const int64_t& spec_mode, const int64_t& spec1, const int64_t& spec2, const int64_t& spec3,
    const int64_t& spec4, const int64_t& spec5, const int64_t& spec6, const int64_t& spec7,
    const int64_t& spec8, const int64_t& nvar, const int64_t& neqn, int64_t& nvar_copy1,
    int64_t& nvar_copy2, const int64_t& nnz, int64_t& block, int64_t column_text_len,
    int64_t option_text_len, int64_t title_len, int64_t common_text_len, int64_t block_name_len,
    int64_t unused_len, int64_t abbreviations_len, int64_t pa_names_len, int64_t ss_names_len);

// The liquid-liquid extractor's configuration check, called by host code: 94
// arguments and the lengths of the model name, of one pumparound name and
// of one side-stripper name. Turns the extractor's tray data (arguments 2
// and 3) into sorted tray lists, feed and draw tables and target
// records of the column's layouts, boxes every inconsistency on the second
// message unit (argument 93) and, when the error count (argument 94) stays
// 0, has the host complete and size the tables and computes the conversion
// factors. Lists with a capacity c have c + 1 entries (the feed-tray copy c,
// the pressure stages c + 4, the heater duties c + 1).
KEST_EXPORT void LLEXCFG(
    const char* model, const int64_t* idata, const double* rdata, const int64_t& material_feeds,
    int64_t& a5, const int64_t& nc, const int64_t* comp_ids, const int64_t* a8, int64_t* thermo,
    int64_t& phase, int64_t& water, int64_t& prop_a, int64_t& prop_b, int64_t& prop_c,
    int64_t& reversal, const int64_t& stages, int64_t& a17, int64_t* feed_trays, int64_t* feeds,
    int64_t& feed_count, const int64_t& feed_cap, int64_t* vap_trays, int64_t* vap_draws,
    int64_t& vap_count, const int64_t& vap_cap, int64_t* liq_trays, int64_t* liq_draws,
    int64_t& liq_count, const int64_t& liq_cap, int64_t* first_water, int64_t* water_draws,
    int64_t& water_count, const int64_t& water_cap, int64_t* heaters, int64_t& heater_count,
    const int64_t& heater_cap, int64_t* coolers, int64_t& cooler_count, const int64_t& cooler_cap,
    int64_t* pressures, int64_t& pressure_count, const int64_t& pressure_cap, int64_t* first_pa,
    int64_t* pumparounds, char* pa_names, int64_t& pa_count, const int64_t& pa_cap,
    int64_t* setting_b, int64_t* strippers, char* ss_names, int64_t& ss_count,
    const int64_t& ss_cap, int64_t* murphree, int64_t& murphree_count,
    const int64_t& murphree_cap, int64_t* vap_thermal, int64_t& vap_thermal_count,
    int64_t* liq_thermal, int64_t& liq_thermal_count, const int64_t& thermal_cap, int64_t& a61,
    int64_t& nvar, int64_t& neqn, int64_t& nnz, double& mass_factor, double& duty_factor,
    double& vol_factor_a, double& vol_factor_b, int64_t& mass_unit, int64_t& vol_flag,
    int64_t& second_unit, int64_t& third_unit, int64_t& a73, int64_t& a74, int64_t& spec_count,
    const int64_t& spec_cap, double* spec_reals, int64_t* spec_ints, int64_t* feed_copy,
    int64_t& feed_copy_count, const int64_t& tray_limit, int64_t& duty_count, double* duties,
    int64_t* duty_stages, int64_t& a85, int64_t& a86, int64_t& a87, int64_t& a88,
    const int64_t& setup, const int64_t* a90, int64_t& a91, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t model_len, int64_t pa_name_len,
    int64_t ss_name_len);

// The structure builder: 77 arguments and 8 text lengths (block name,
// abbreviations, annotations, variable names, equation names, class letters,
// fixed-variable letters, qualifiers).
void nuv_col_build(
    const char* block_name, char* abbreviations, const int64_t& nc, const int64_t* comp_ids,
    const int64_t* thermo, const int64_t* options, const int64_t& phase, const int64_t& water,
    const int64_t& reversal, const int64_t& stages, const int64_t* feed_heads,
    const int64_t* feeds, const int64_t& setting_a, const int64_t* vap_header,
    const int64_t* vap_draws, const int64_t& vap_total, const int64_t* liq_header,
    const int64_t* liq_draws, const int64_t& liq_total, const int64_t* first_water,
    const int64_t* water_draws, const int64_t& water_count, const int64_t* heaters,
    const int64_t& heater_count, const int64_t* coolers, const int64_t& cooler_count,
    const int64_t* pressures, const int64_t& pressure_count, const int64_t* first_pa,
    const int64_t* pumparounds, const int64_t& pa_count, const int64_t* setting_b,
    int64_t* strippers, const int64_t& ss_count, const int64_t* murphree,
    const int64_t& murphree_count, const int64_t* vap_thermal, const int64_t& vap_thermal_count,
    const int64_t* liq_thermal, const int64_t& liq_thermal_count, const int64_t& setting_c,
    const int64_t& feed_dp, const int64_t& alternative, const int64_t& mass_unit,
    const int64_t& vol_flag, const int64_t& second_unit, const int64_t& third_unit,
    const int64_t& norm_h, const int64_t& spec_mode, const int64_t& spec1, const int64_t& spec2,
    const int64_t& spec3, const int64_t& spec4, const int64_t& spec5, const int64_t& spec6,
    const int64_t& spec7, const int64_t& spec8, const int64_t& nvar, const int64_t& neqn,
    const int64_t& nnz, double* init, double* lower, double* upper, double* aux,
    int64_t* nz_vars, int64_t* nz_eqns, char* annotations, char* var_names, char* eqn_names,
    char* class_letters, char* spec_letters, int64_t* port_codes, char* spec_quals,
    int64_t* var_types, const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
    int64_t block_name_len, int64_t abbreviations_len, int64_t annotations_len,
    int64_t var_names_len, int64_t eqn_names_len, int64_t class_len, int64_t spec_len,
    int64_t quals_len);

// The evaluation entry (pre-solve 10, residuals 2, Jacobian 7; other modes
// do nothing beyond the common first steps) and destruction.
void nuv_col_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz, double* values,
                 double* residuals, double* jacobian, int64_t* row_ptr, int64_t* nz_var,
                 int64_t& ngroups, int64_t* groups, double* work, int64_t& work_size,
                 int64_t* flag, int64_t& mode, int64_t* error);
void nuv_col_destroy(int64_t& block);

// The evaluation entry's dispatch by mode, every item given: the entry's
// storage, the request and the 53-item column data list (as the host's
// column routines take it).
void nuv_col_mdl_core(const char* id, const double* x, double* f, double* bj,
                      const int64_t& nvar, const int64_t& neqn, const int64_t* row_ptr,
                      const int64_t* nz_var, const int64_t& ngroups, const int64_t* groups,
                      int64_t* flag_area, double* work, const int64_t& work_size,
                      const int64_t& switch_a, const int64_t& switch_b, const int64_t& std_unit,
                      const int64_t& err_unit, int64_t& mode, int64_t& error,
                      SARQ_COL_DATA_PARAMS);

}  // extern "C"

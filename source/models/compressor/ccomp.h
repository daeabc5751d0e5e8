// The centrifugal compressor: a machine of stages (wheels) on one shaft,
// grouped into cases (casings). Its configuration reader, the loader that
// sizes and runs it, the stage layout and the structure builder.
//
// Every exported argument by reference; fixed-width texts by their first
// character, their lengths last, by value.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace kest::ccomp {

constexpr int64_t kThermoWords = 75;
constexpr int64_t kNameWidth = 32;
constexpr int64_t kMaxHead = 10;
constexpr int64_t kMaxEff = 10;
constexpr int64_t kMaxSurge = 5;
constexpr int64_t kMaxPloss = 5;
constexpr int64_t kUnitFactors = 14;
constexpr int64_t kNotGiven = -1010;
constexpr int64_t kNoCaseList = -999;
constexpr int64_t kPercentUnit = -100;
// Numbers written in names have at most three digits.
constexpr int64_t kLargestNumber = 999;

// Coefficient variables of a correlation form (other forms: none).
int64_t surge_coefs(int64_t form);
int64_t head_coefs(int64_t form);
int64_t eff_coefs(int64_t form);
int64_t ploss_coefs(int64_t form);

// What shapes one stage's variables.
struct StageShape {
  int64_t n = 0;           // components
  int64_t N = 0;           // intervals
  int64_t w = 0;           // work inlets (option word 13)
  bool work_out = false;   // option word 14 >= 1
  bool coefs = false;      // option word 30 = 1
  int64_t surge_form = 0, head_form = 0, eff_form = 0;
};

// Offsets (from 0 at the stage's first variable) of every row of a stage;
// -1 for a row the stage does not have.
struct StageLayout {
  int64_t brake_power, gas_power, power_eff, ploss_act, ploss_exp, ploss_offset, ploss_mult;
  int64_t work_in, work_out, work_net;
  int64_t in_vol, surge_vol, surge_margin;
  int64_t head_act, head_exp, head_offset, head_mult;
  int64_t eff_act, eff_exp, eff_offset, eff_mult;
  int64_t base_speed, diameter, surgec, headc, polyc;
  int64_t temp_ratio, comp_ratio, delta_p;
  int64_t inlet, inlet_comps, mole_wt;
  int64_t out_t, out_p, out_h, delta_h, total_dh;
  int64_t in_z, out_z, in_zt, out_zt, z_t, head;
  int64_t o_mass, outlet, outlet_comps;
  int64_t nsurgec, nheadc, npolyc;
  int64_t length;
};

StageLayout stage_layout(const StageShape& s);

// The shape of stage s (from 1) of a configuration.
StageShape stage_shape(int64_t s, const int64_t* stage_ncomp, const int64_t* stage_nint,
                       const int64_t* options, const int64_t* surge_form,
                       const int64_t* head_form, const int64_t* eff_form);

}  // namespace kest::ccomp

extern "C" {

// Reads <model>.CFG: pass 1 sizes (NST, NCS and max_nint come back), pass 2
// fills the configuration and, without errors, checks and converts it.
void nuv_ccomp_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass, int64_t& nstage,
    int64_t& ncase, int64_t* case_nstage, int64_t* case_stages, const int64_t& ncomp,
    const int64_t& thermo_len, int64_t* stage_ncomp, char* stage_comp_names,
    char* default_comp_names, int64_t* stage_comp_index, int64_t* default_comp_index,
    int64_t& volflow_unit, int64_t& massflow_unit, int64_t& power_unit, int64_t& speed_unit,
    int64_t& head_unit, int64_t* stage_nint, int64_t* case_ploss_form, double* case_ploss_coef,
    double* stage_diameter, int64_t* stage_head_form, double* stage_head_coef,
    int64_t* stage_poly_form, double* stage_poly_coef, int64_t* stage_surge_form,
    double* stage_surge_coef, double* case_ploss_factor, double* stage_surge_factor,
    double* stage_head_factor, double* stage_poly_factor, int64_t* stage_speed_option,
    double* stage_base_speed, int64_t* stage_list, int64_t* stage_outlet_dest,
    int64_t* stage_equal_head_next, int64_t* stage_equal_eff_next, int64_t& result1,
    int64_t& result2, int64_t& result3, double* unit_factors, int64_t* stage_thermo,
    int64_t* spare, double& init_speed, double& cp_cv_ratio, double* head_speed_range,
    double* head_volume_range, double* poly_speed_range, double* poly_volume_range,
    double* surge_speed_range, double* ploss_speed_range, double* ploss_volume_range,
    int64_t* head_speed_units, int64_t* head_volume_units, int64_t* poly_speed_units,
    int64_t* poly_volume_units, int64_t* surge_speed_units, int64_t* ploss_speed_units,
    int64_t* ploss_volume_units, int64_t* base_speed_unit, int64_t* ploss_source,
    int64_t* surge_source, int64_t* head_source, int64_t* poly_source,
    double* default_ploss_coef, double* default_head_coef, double* default_poly_coef,
    double* default_surge_coef, int64_t& nst, int64_t& ncs, int64_t& max_nint,
    const int64_t& max_head, const int64_t& max_poly, const int64_t& max_surge,
    const int64_t& max_ploss, int64_t* case_ploss_units, int64_t* stage_surge_units,
    int64_t* stage_poly_units, int64_t* stage_head_units, char* general_text, int64_t* options,
    const int64_t& options_len, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& errors, int64_t directory_len, int64_t model_len, int64_t title_len,
    int64_t names_len, int64_t default_names_len, int64_t general_len);

// Lays out the variables, equations and non-zeroes of a block whose record
// was sized with SARQ_CCOMPNMZ's counts, and checks the counts.
void nuv_ccomp_build(
    const char* directory, const char* model, const char* title, const int64_t& nstage,
    const int64_t* stage_nint, int64_t* inlet_pos, int64_t* outlet_pos,
    const int64_t* stage_outlet_dest, const int64_t* stage_equal_head_next,
    const int64_t* stage_equal_eff_next, char* stage_comp_names, const int64_t* stage_ncomp,
    const int64_t* stage_comp_index, const int64_t& ncomp, int64_t* ploss_exp_pos,
    int64_t* in_vol_pos, const int64_t& ncase, const int64_t* case_stages,
    const int64_t* case_nstage, const int64_t& volflow_unit, const int64_t& massflow_unit,
    const int64_t& power_unit, const int64_t& speed_unit, const int64_t& head_unit,
    const int64_t& nst, const int64_t& ncs, const int64_t* head_form, const int64_t& max_head,
    const int64_t* poly_form, const int64_t& max_poly, const int64_t* surge_form,
    const int64_t& max_surge, const int64_t* ploss_form, const int64_t& max_ploss,
    int64_t* base_speed_pos, int64_t* head_offset_pos, int64_t* head_mult_pos,
    int64_t* eff_offset_pos, int64_t* eff_mult_pos, const int64_t* stage_thermo,
    const int64_t* options, const int64_t& nvar, const int64_t& neqn, const int64_t& nnz,
    double* init, double* lower, double* upper, double* aux, int64_t* nz_vars,
    int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters,
    char* spec_letters, int64_t* port_codes, char* spec_quals, int64_t* var_types,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, int64_t directory_len,
    int64_t model_len, int64_t title_len, int64_t names_len, int64_t var_names_len,
    int64_t eqn_names_len, int64_t class_len, int64_t spec_len, int64_t qual_len);

}  // extern "C"

namespace kest::ccomp {

// Every table the reader fills, in the host's typed store.
struct Tables {
  int64_t *case_nstage, *case_stages, *stage_ncomp;
  char *stage_comp_names, *default_comp_names;
  int64_t *stage_comp_index, *default_comp_index, *stage_nint, *case_ploss_form;
  double *case_ploss_coef, *stage_diameter;
  int64_t* stage_head_form;
  double* stage_head_coef;
  int64_t* stage_poly_form;
  double* stage_poly_coef;
  int64_t* stage_surge_form;
  double *stage_surge_coef, *case_ploss_factor, *stage_surge_factor, *stage_head_factor,
      *stage_poly_factor;
  int64_t* stage_speed_option;
  double* stage_base_speed;
  int64_t *stage_list, *stage_outlet_dest, *stage_equal_head_next, *stage_equal_eff_next;
  double* unit_factors;
  int64_t *stage_thermo, *spare;
  double* ranges[7];         // head speed, head volume, efficiency speed, efficiency
                             // volume, surge speed, power-loss speed, power-loss volume
  int64_t* range_units[7];   // the same order
  int64_t *stage_base_speed_unit, *ploss_source, *surge_source, *head_source, *poly_source;
  double *default_ploss_coef, *default_head_coef, *default_poly_coef, *default_surge_coef;
  int64_t *case_ploss_units, *stage_surge_units, *stage_poly_units, *stage_head_units;
};

// The configuration of one block read from its file: the sizing passes, the
// value pass and the tables, which it owns until release() (or its end).
class Loader {
 public:
  Loader() = default;
  ~Loader() { release(); }
  Loader(const Loader&) = delete;
  Loader& operator=(const Loader&) = delete;

  // Reads <model>.CFG. False when the count of errors of all passes is not 0
  // (a refused allocation counts one, ends the loading and leaves nothing).
  bool load(const char* directory, const char* model, int64_t std_unit, int64_t err_unit);
  void release();

  Tables t{};
  int64_t errors = 0;
  int64_t nst = 0, ncs = 0, ncomp = 0, max_nint = 0;
  int64_t nstage = 0, ncase = 0;
  int64_t volflow_unit = 0, massflow_unit = 0, power_unit = 0, speed_unit = 0, head_unit = 0;
  int64_t result1 = 0, result2 = 0, result3 = 0;
  double init_speed = 0.0, cp_cv_ratio = 0.0;
  char title[80];
  char general_text[8];
  int64_t options[100];
  // (NST, NCS) of every sizing call, in order.
  std::vector<std::pair<int64_t, int64_t>> sizing;

 private:
  enum class Kind { Int, Real, Char };
  bool allocate(int64_t nst, int64_t ncs);
  void read(int64_t pass, const char* directory, const char* model, int64_t std_unit,
            int64_t err_unit);
  std::vector<std::pair<int64_t, Kind>> items_;
  bool refused_ = false;
};

}  // namespace kest::ccomp

// ---- the block: creation, model routine, initialisation, release ----------------

namespace kest::ccomp {

// Record words of a centrifugal compressor block (words 116-118 stay 0).
constexpr int64_t kRecordWords = 119;
constexpr int64_t kModelNumber = 7;
enum Zone : int {
  kStageNcomp = 63, kStageCompIndex = 64, kStageCompNames = 65, kNstage = 66,
  kStageNint = 67, kHeadCoef = 68, kPolyCoef = 69, kSurgeCoef = 70, kOutletDest = 71,
  kEqualHeadNext = 72, kUnitFactorWord = 73, kEqualEffNext = 74, kDiameter = 75, kPolyForm = 76,
  kHeadForm = 77, kSurgeForm = 78, kPlossFactor = 79, kSurgeFactor = 80, kHeadFactor = 81,
  kPolyFactor = 82, kSpeedOption = 83, kBaseSpeed = 84, kGeneralText = 85, kStageThermo = 86,
  kNcase = 87, kCaseNstage = 88, kPlossForm = 89, kPlossCoef = 90, kCaseStages = 91,
  kRanges = 92,  // 92-98: the seven validity ranges
  kCpCv = 99, kStageStart = 100, kStartStages = 101,
  kVolflowUnit = 102, kMassflowUnit = 103, kPowerUnit = 104, kSpeedUnit = 105, kHeadUnit = 106,
  kInitSpeed = 107, kNcomp = 108, kNcs = 109, kNst = 110, kMaxNint = 111,
  kMaxHeadWord = 112, kMaxEffWord = 113, kMaxSurgeWord = 114, kMaxPlossWord = 115,
};

}  // namespace kest::ccomp

extern "C" {

// The type's create routine: reads <model>.CFG (sizing passes, value pass)
// and creates the block from it under the library's default units. 0 when
// the file has errors or any step after it fails (nothing is left behind).
void nuv_ccomp_create_cfg(char* dir, char* model, int64_t& unused, int64_t& block,
                          int64_t dir_len, int64_t model_len);

// The creation proper from a configuration in memory: sizing, the record,
// the model zone (copies), the callbacks, the structure, grouping and ports.
// Switches no units, releases none of its inputs, stores no directory.
// Arguments 37, 38, 48 and 49 are builder work arrays of NST integers.
void nuv_ccomp_create(
    const int64_t& unused, const int64_t& nstage, const int64_t& ncase,
    const int64_t* case_nstage, const int64_t* case_stages, const int64_t* stage_ncomp,
    char* stage_comp_names, const int64_t* stage_comp_index, const int64_t& volflow_unit,
    const int64_t& massflow_unit, const int64_t& power_unit, const int64_t& speed_unit,
    const int64_t& head_unit, const int64_t* stage_nint, const int64_t* ploss_form,
    const double* ploss_coef, const double* diameter, const int64_t* head_form,
    const double* head_coef, const int64_t* poly_form, const double* poly_coef,
    const int64_t* surge_form, const double* surge_coef, const double* ploss_factor,
    const double* surge_factor, const double* head_factor, const double* poly_factor,
    const int64_t* speed_option, const double* base_speed, const int64_t* outlet_dest,
    const int64_t* equal_head_next, const int64_t* equal_eff_next, const int64_t& equal_heads,
    const int64_t& equal_effs, const double* unit_factors, const int64_t* stage_thermo,
    int64_t* work1, int64_t* work2, const double& init_speed, const double& cp_cv_ratio,
    const double* head_speed_range, const double* head_volume_range,
    const double* poly_speed_range, const double* poly_volume_range,
    const double* surge_speed_range, const double* ploss_speed_range,
    const double* ploss_volume_range, int64_t* work3, int64_t* work4, const int64_t& nst,
    const int64_t& ncs, const int64_t& max_nint, const int64_t& max_head, const int64_t& max_poly,
    const int64_t& max_surge, const int64_t& max_ploss, const int64_t& ncomp, const char* model,
    const char* directory, const char* title, const char* general_text, const int64_t* options,
    int64_t& block, int64_t model_len, int64_t dir_len, int64_t title_len, int64_t general_len);

// Releases the model zone and the record; block 0 does nothing.
void nuv_ccomp_destroy(int64_t& block);

// The model routine: residuals (mode 2), Jacobian (7) and report (5) through
// the host's SARQ_CCOMPRES/JAC/RPT; any other mode calls nothing.
void nuv_ccomp_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz, double* values,
                   double* residuals, double* jacobian, int64_t* row_ptr, int64_t* nz_var,
                   int64_t& ngroups, int64_t* groups, double* work, int64_t& work_size,
                   int64_t* flag, int64_t& mode, int64_t* error);

// The init entry: only inside an initialise request (word 43 the value base).
void nuv_ccomp_init(int64_t& block, int64_t& mode, int64_t& error);

// The init's worker. Arguments: the block id; the value vector and its
// number of variables (nothing is written past it); the model-zone items in
// word order (63, 64, 66-71, 75-84, 86-91, 99-110, 112-115: arrays as
// arrays, scalars as values); the option record; the eight work areas (three
// real vectors of NCOMP entries, the inlet-block offsets of the stages (NST),
// the coefficient positions of the cases (NCS x word 115), the surge, head
// and efficiency work areas (NST x words 114, 112, 113)); the standard and
// error channels; the error flag; the id's length.
void nuv_ccomp_init_work(
    const char* id, double* values, const int64_t& nvar, const int64_t* stage_ncomp,
    const int64_t* stage_comp_index, const int64_t& nstage, const int64_t* stage_nint,
    const double* head_coef, const double* poly_coef, const double* surge_coef,
    const int64_t* outlet_dest, const double* diameter, const int64_t* poly_form,
    const int64_t* head_form, const int64_t* surge_form, const double* ploss_factor,
    const double* surge_factor, const double* head_factor, const double* poly_factor,
    const int64_t* speed_option, const double* base_speed, const int64_t* stage_thermo,
    const int64_t& ncase, const int64_t* case_nstage, const int64_t* ploss_form,
    const double* ploss_coef, const int64_t* case_stages, const double& cp_cv_ratio,
    int64_t* stage_start, int64_t* start_stages, const int64_t& volflow_unit,
    const int64_t& massflow_unit, const int64_t& power_unit, const int64_t& speed_unit,
    const int64_t& head_unit, const double& init_speed, const int64_t& ncomp,
    const int64_t& ncs, const int64_t& nst, const int64_t& max_head, const int64_t& max_poly,
    const int64_t& max_surge, const int64_t& max_ploss, const int64_t* options, double* work1,
    double* work2, double* work3, int64_t* inlet_offset, int64_t* case_positions,
    double* surge_work, double* head_work, double* poly_work, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& error, int64_t id_len);

}  // extern "C"

// The UA-times-MTD family: a heat duty tied to an overall coefficient, an
// area and a mean temperature difference (LMTD layout, with an optional
// kettle-bundle area section), or to a radiant and a convective duty of a
// fired section (RADIANT layout). Configuration reader, structure builder,
// creation, destruction, model routine and initial values.
//
// The family routines take every argument by reference; fixed-width texts
// come by their first character, their lengths last, by value, in the order
// of the texts.
#pragma once
#include <cstdint>

namespace kest::uamtd {

constexpr int64_t kRecordWords = 74;
constexpr int64_t kModelNumber = 12;
constexpr int64_t kOptionWords = 100;
constexpr int64_t kStreamNames = 5;
constexpr int64_t kStreamNameWidth = 32;
constexpr int64_t kGeneralTextWidth = 8;
// Level names carry a one-digit index.
constexpr int64_t kMaxLevels = 9;

// Heat-transfer methods.
constexpr int64_t kApproximate = -1;
constexpr int64_t kRigorous = 1;
constexpr int64_t kRadiant = 2;

// The model zone of the block record.
enum Zone : int {
  kFlowDir = 63,
  kMethod = 64,
  kBundleFlag = 65,
  kBundleOpt = 66,
  kAreaMode = 67,
  kDimKind = 68,
  kLevels = 69,
  kUaFactor = 70,     // reals (1)
  kRadFactor = 71,    // reals (1)
  kOptionsCopy = 72,  // integers (100)
  kGeneralText = 73,  // characters (8)
};

// The configuration items of one block.
struct Items {
  int64_t flow_dir = 1, ht_method = kRigorous;
  int64_t bundle_flag = 0, bundle_opt = 0, area_mode = 0, dim_kind = 1, nlevels = 0;
  double ua_factor = 0.0, rad_factor = 0.0;
};

// Option word 30 adds FT and FTU (LMTD) or Tube wall DT offset (RADIANT).
inline bool extra_group(const int64_t* options) { return options[30 - 1] == 1; }
inline bool bundle_on(const Items& c) { return c.ht_method != kRadiant && c.bundle_flag == 1; }

// Sizes of the block's own layout (without the bundle): variables,
// equations, non-zeroes.
struct Sizes {
  int64_t vars, eqns, nz;
};
constexpr Sizes own_sizes(int64_t ht_method, bool extra) {
  if (ht_method == kRadiant) return extra ? Sizes{26, 12, 40} : Sizes{25, 12, 39};
  return extra ? Sizes{12, 5, 18} : Sizes{10, 4, 15};
}

}  // namespace kest::uamtd

// One reader call over <directory><model>.CFG: pass 2 applies every
// statement and works out the two factors, pass 1 checks only MODEL TYPE and
// the file's opening and closing. The caller tests `errors`.
extern "C" void nuv_uamtd_read_cfg(const char* directory, const char* model, char* title,
                                   const int64_t& pass, int64_t& flow_dir, int64_t& ht_method,
                                   int64_t& bundle_flag, int64_t& area_mode, int64_t& bundle_opt,
                                   int64_t& dim_kind, int64_t& nlevels, char* general_text,
                                   double& ua_factor, double& rad_factor, int64_t* options,
                                   const int64_t& options_len, const int64_t& std_unit,
                                   const int64_t& err_unit, int64_t& errors,
                                   int64_t directory_len, int64_t model_len, int64_t title_len,
                                   int64_t general_text_len);

// Creation from <model>.CFG (the create routine of the registration group);
// block 0 on any failure, with nothing left behind. `value` is not read.
extern "C" void nuv_uamtd_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                     int64_t dir_len, int64_t model_len);
// Releases the model zone and the record; nothing for block 0.
extern "C" void nuv_uamtd_destroy(int64_t& block);

// Builds the LMTD or RADIANT layout (and the bundle) into the arrays handed
// over, sized for nvar variables, neqn equations and nnz non-zeroes; nothing
// is written past them. A count that differs from the sizes (or a write that
// would have gone past them) adds 1 to `errors` and writes the mismatch box
// on the error unit. Directory, model, work text, initial values and the
// standard unit are not read.
extern "C" void nuv_uamtd_build(
    const char* directory, const char* model, const char* work_text, const int64_t& ht_method,
    const int64_t& bundle_flag, const int64_t& area_mode, const int64_t& dim_kind,
    const int64_t& nlevels, const int64_t* options, const char* stream_names,
    const int64_t& nvar, const int64_t& neqn, const int64_t& nnz, double* init, double* lower,
    double* upper, double* aux, int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
    char* eqn_names, char* class_letters, char* spec_letters, int64_t* port_codes,
    char* spec_quals, int64_t* var_types, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& errors, int64_t directory_len, int64_t model_len, int64_t work_text_len,
    int64_t stream_names_len, int64_t var_names_len, int64_t eqn_names_len, int64_t class_len,
    int64_t spec_len, int64_t qual_len);

// The bundle's names, letters and physical types at the eleven positions the
// host gave (Total Area ... first Level Bias), and its equation names after
// the `cursor` equation names already written. Writes stay within the sizes
// of the block being built (build::current_limits). The units and the error
// count are not read.
extern "C" void nuv_uamtd_build_amax(
    const int64_t& area_mode, const int64_t& dim_kind, const int64_t& nlevels,
    const int64_t& cursor, char* spec_letters, char* var_names, char* eqn_names,
    const int64_t& total, const int64_t& covered, const int64_t& uncovered,
    const int64_t& aeration, const int64_t& dimension, const int64_t& top, const int64_t& bottom,
    const int64_t& span, const int64_t& meas1, const int64_t& ratio1, const int64_t& bias1,
    int64_t* var_types, const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
    int64_t spec_len, int64_t var_names_len, int64_t eqn_names_len);

// Residuals (mode 2), Jacobian (7) and report (5) through the host; a failed
// residual or Jacobian evaluation sets the mode to -1 and the error flag to 1.
extern "C" void nuv_uamtd_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error);

// Init entry behind the init callback: without a value base (or block) the
// status becomes 1; otherwise 0 plus what the host's conversions raise. The
// mode is not read.
extern "C" void nuv_uamtd_init(int64_t& block, int64_t& mode, int64_t& status);

// The starting values themselves on a value array of nvar values (variable k
// at element k); nothing is written past nvar.
extern "C" void nuv_uamtd_init_work(const int64_t& nvar, double* values, const int64_t& flow_dir,
                                    const int64_t& ht_method, const int64_t& bundle_flag,
                                    const int64_t& bundle_opt, const int64_t& area_mode,
                                    const int64_t& dim_kind, const int64_t& nlevels,
                                    const double& ua_factor, const double& rad_factor,
                                    const int64_t* options, const int64_t& std_unit,
                                    const int64_t& err_unit, int64_t& status);

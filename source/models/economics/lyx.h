// The gain model: a block linking manipulated variables (MVs) to controlled
// variables (CVs) through one gain per CV and MV and one bias per CV. Each
// CV has one equation in its CV, its bias, every MV and its gains.
//
// The family routines take every argument by reference; fixed-width texts
// come by their first character, their lengths last, by value, in the order
// of the texts.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::lyx {

constexpr int64_t kRecordWords = 69;
constexpr int64_t kModelNumber = 27;
constexpr int64_t kOptionWords = 100;
constexpr int64_t kLabelWidth = 12;

// The model zone of the record.
enum Zone : int {
  kTitleCopy = 63,    // characters (80): a second copy of the title
  kMvCount = 64,      // nMV
  kCvCount = 65,      // nCV
  kMvLabels = 66,     // characters (12 nMV)
  kCvLabels = 67,     // characters (12 nCV)
  kGeneralText = 68,  // characters (8)
};

// The block's sizes from its label counts.
struct Sizes {
  int64_t nvar, neq, nnz;
};
constexpr Sizes sizes(int64_t nmv, int64_t ncv) {
  return {nmv + ncv * (nmv + 2), ncv, ncv * (2 * nmv + 2)};
}

}  // namespace kest::lyx

// One pass of the reader over <directory><model>.CFG (directory 48, model 32,
// title 80, labels 12 each, general text 8 characters, whatever lengths come).
// Pass 1 counts the labels into nmv and ncv (the label lists are not touched);
// pass 2 takes them as the capacities of the lists, presets the lists to
// blanks and reads the labels, leaving their numbers in nmv and ncv. The error
// count starts at 0.
extern "C" void nuv_lyx_read_cfg(const char* directory, const char* model, char* title,
                                 const int64_t& pass, int64_t& nmv, int64_t& ncv,
                                 char* mv_labels, char* cv_labels, char* general_text,
                                 int64_t* options, const int64_t& options_len,
                                 const int64_t& std_unit, const int64_t& err_unit,
                                 int64_t& errors, int64_t directory_len, int64_t model_len,
                                 int64_t title_len, int64_t mv_len, int64_t cv_len,
                                 int64_t general_len);

// Builds the structure into the arrays handed over, sized for nvar variables,
// neq equations and nnz non-zeroes (nothing is written past them). On a count
// that differs from the sizes: the mismatch box on the error unit and
// errors + 1. Directory, model name and options are not read.
extern "C" void nuv_lyx_build(const char* directory, const char* model, const int64_t& nmv,
                              const int64_t& ncv, const char* mv_labels, const char* cv_labels,
                              const int64_t* options, const int64_t& nvar, const int64_t& neq,
                              const int64_t& nnz, double* values, double* lower, double* upper,
                              double* aux, int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
                              char* eqn_names, char* class_letters, char* spec_letters,
                              int64_t* port_codes, char* spec_quals, int64_t* var_types,
                              const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
                              int64_t directory_len, int64_t model_len, int64_t mv_len,
                              int64_t cv_len, int64_t var_names_len, int64_t eqn_names_len,
                              int64_t class_len, int64_t spec_len, int64_t qual_len);

// Creation from <model>.CFG; block 0 on any failure. `value` is not read.
extern "C" void nuv_lyx_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                   int64_t dir_len, int64_t model_len);
// Releases the model zone and the record; nothing for block 0.
extern "C" void nuv_lyx_destroy(int64_t& block);
// Residuals (mode 2), Jacobian (7) and report (5) through the host; a failed
// residual or Jacobian sets the error flag to 1 and the mode to -1.
extern "C" void nuv_lyx_mdl(int64_t& block, int64_t& nvar, int64_t& neq, int64_t& nnz,
                            double* x, double* f, double* bj, int64_t* row_ptr, int64_t* columns,
                            int64_t& ngroups, int64_t* groups, double* work, int64_t& work_size,
                            int64_t* iflag, int64_t& mode, int64_t* error);
// Init entry: error flag 1 without a value base, else 0; no value changes.
extern "C" void nuv_lyx_init(int64_t& block, int64_t& mode, int64_t& error);
// The gain model has no starting values of its own: nothing is written.
extern "C" void nuv_lyx_init_work(const int64_t& nvar, double* values, const int64_t& nmv,
                                  const int64_t& ncv, const int64_t* options,
                                  const int64_t& std_unit, const int64_t& err_unit,
                                  int64_t& error);

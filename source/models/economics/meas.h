// The measurement block: per measurement the plant values of one or more data
// sources, the model's calculated value, a bias, optionally a multiplier, a
// plant-calculated value and a weighted or squared error term. The equations
// are the host's (SARQ_MEAS*); the family reads the file, sizes, builds and
// writes the starting point.
//
// The family routines take every argument by reference; fixed-width texts
// come by their first character, their lengths last, by value, in the order
// of the texts.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::meas {

constexpr int64_t kRecordWords = 80;
constexpr int64_t kModelNumber = 9;
constexpr int64_t kOptionWords = 100;
constexpr int64_t kTextWidth = 16;  // unit texts, descriptions, tagnames
constexpr int64_t kNameWidth = 65;

// The model zone of the record.
enum Zone : int {
  kTitleCopy = 63,       // characters (80)
  kCapacity = 64,        // table capacity D of the first reading pass
  kCount = 65,           // measurements M
  kSources = 67,         // data sources S
  kMultiplier = 68,      // 1: multiplier variables
  kPlantCalc = 69,       // 1: plant-calculated variables
  kPlantUnits = 70,      // characters (16 M)
  kModelUnits = 71,      // characters (16 M)
  kPlantIndex = 72,      // integers (M)
  kModelIndex = 73,      // integers (M)
  kDescriptions = 74,    // characters (16 M): source 1
  kTagnames = 75,        // characters (16 M): source 1
  kFactorA = 76,         // reals (M)
  kFactorB = 77,         // reals (M)
  kErrorKinds = 78,      // integers (M): 0 none, 1 weighted, 2 squared
  kGeneralText = 79,     // characters (8)
};

}  // namespace kest::meas

// One pass of the reader over <directory><model>.CFG (directory 48, model 32,
// title 80, table texts 16, general text 8 characters, whatever lengths
// come). Pass 1 (capacity 1, one-element tables) returns in `count` the table
// capacity the second pass needs; pass 2 fills the tables of `capacity`
// elements. The error count starts at 0.
extern "C" void nuv_meas_read_cfg(const char* directory, const char* model, char* title,
                                  const int64_t& pass, const int64_t& capacity, int64_t& total,
                                  int64_t& count, int64_t& sources, char* plant_units,
                                  char* model_units, int64_t* plant_index, int64_t* model_index,
                                  double* factor_a, double* factor_b, char* descriptions,
                                  char* tagnames, int64_t& multiplier, int64_t& plant_calc,
                                  int64_t* kinds, char* general_text, int64_t* options,
                                  const int64_t& options_len, const int64_t& std_unit,
                                  const int64_t& err_unit, int64_t& errors, int64_t directory_len,
                                  int64_t model_len, int64_t title_len, int64_t plant_len,
                                  int64_t model_units_len, int64_t desc_len, int64_t tag_len,
                                  int64_t general_len);

// Builds the structure into the record arrays handed over, sized for nvar
// variables, neq equations and nnz non-zeroes (nothing is written past them).
// Descriptions and tagnames are the per-source tables, element (s - 1) M + i.
// Equation or non-zero counts that differ from the sizes: the mismatch box on
// the error unit and errors + 1.
extern "C" void nuv_meas_build(const char* directory, const char* model, const char* text,
                               const int64_t& count, const int64_t& sources,
                               const int64_t& multiplier, const int64_t& plant_calc,
                               const int64_t* kinds, const char* plant_units,
                               const char* model_units, const char* descriptions,
                               const char* tagnames, const int64_t* options, const int64_t& nvar,
                               const int64_t& neq, const int64_t& nnz, double* values,
                               double* lower, double* upper, double* aux, int64_t* nz_vars,
                               int64_t* nz_eqns, char* var_names, char* eqn_names,
                               char* class_letters, char* spec_letters, int64_t* port_codes,
                               char* spec_quals, int64_t* var_types, const int64_t& std_unit,
                               const int64_t& err_unit, int64_t& errors, int64_t directory_len,
                               int64_t model_len, int64_t text_len, int64_t plant_len,
                               int64_t model_units_len, int64_t desc_len, int64_t tag_len,
                               int64_t var_names_len, int64_t eqn_names_len, int64_t class_len,
                               int64_t spec_len, int64_t qual_len);

// Creation from <model>.CFG; block 0 on any failure. `value` is not read.
extern "C" void nuv_meas_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                    int64_t dir_len, int64_t model_len);
// Releases the model zone (words 78 ... 70, 63, 79) and the record; nothing
// for block 0.
extern "C" void nuv_meas_destroy(int64_t& block);
// Residuals (mode 2), Jacobian (7) and report (5) through the host; a failed
// residual or Jacobian sets the error flag to 1 and the mode to -1.
extern "C" void nuv_meas_mdl(int64_t& block, int64_t& nvar, int64_t& neq, int64_t& nnz,
                             double* x, double* f, double* bj, int64_t* row_ptr,
                             int64_t* columns, int64_t& ngroups, int64_t* groups, double* work,
                             int64_t& work_size, int64_t* iflag, int64_t& mode, int64_t* error);
// Init entry: error flag 1 without a value base, else 0 and the starting
// values written.
extern "C" void nuv_meas_init(int64_t& block, int64_t& mode, int64_t& error);
// The starting values of the block's own variables.
extern "C" void nuv_meas_init_work(const int64_t& nvar, double* values, const int64_t* options,
                                   const int64_t& count, const int64_t& sources,
                                   const int64_t& multiplier, const int64_t& plant_calc,
                                   const int64_t* kinds, const char* descriptions,
                                   const char* plant_units, const char* model_units,
                                   const int64_t* plant_index, const int64_t* model_index,
                                   const double* factor_a, const double* factor_b,
                                   const int64_t& std_unit, const int64_t& err_unit,
                                   int64_t& error, int64_t desc_len, int64_t plant_len,
                                   int64_t model_len);

// The multiple-source family: several data sources for the same inputs, a
// selector switch, and outputs that follow the selected source.
//
// The family routines take every argument by reference; fixed-width texts come
// by their first character, their lengths last, by value, in the order of the
// texts.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::msrc {

constexpr int64_t kRecordWords = 76;
constexpr int64_t kModelNumber = 19;
constexpr int64_t kOptionWords = 100;
// Widths of the family's texts.
constexpr int64_t kDescWidth = 30;
constexpr int64_t kSourceNameWidth = 16;
constexpr int64_t kGivenNameWidth = 42;
// More sources than this would push the selector's and the outputs' port
// codes into the stream ranges.
constexpr int64_t kMaxSources = 97;

// Block kinds (record word 70).
enum Kind : int64_t { kByInput = 1, kBySource = 2, kMaterial = 3, kHeat = 4, kWork = 5 };

// nvar, neq and nnz of a block of ns sources and ni inputs; false when they
// do not fit a 64-bit count.
struct Sizes {
  int64_t nvar = 0, neq = 0, nnz = 0;
};
bool sizes_of(int64_t ns, int64_t ni, Sizes& s);

}  // namespace kest::msrc

// One pass of the reader over <directory><model>.CFG (directory 48, model 32,
// title 80, component names 32 each, descriptions 30 each, source names 16
// each, general text 8, whatever lengths come). Pass 1 sets the two
// capacities and touches none of the three description lists; pass 2 takes
// the capacities back and fills the lists. The caller tests `errors`.
extern "C" void nuv_msrc_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass,
    int64_t* comp_ids, char* comp_names, int64_t& source_count, int64_t& input_count,
    int64_t& grouping, char* input_descs, char* output_descs, char* source_names,
    int64_t& input_cap, int64_t& source_cap, const int64_t& comp_limit, char* general_text,
    int64_t* options, const int64_t& options_len, const int64_t& report_unit,
    const int64_t& message_unit, int64_t& errors, int64_t directory_len, int64_t model_len,
    int64_t title_len, int64_t comp_names_len, int64_t input_descs_len,
    int64_t output_descs_len, int64_t source_names_len, int64_t general_text_len);

// Lays out the variables, equations and non-zeroes of a block of the given
// kind into the record arrays handed over (sized for nvar, neq and nnz;
// nothing is written past them) and checks its counts against the sizes. A
// failed check adds 1 to `errors`. Initial values, solve scales and equation
// names beyond the ones it sets are left alone.
extern "C" void nuv_msrc_build(
    const char* directory, const char* model, const char* title, const int64_t& kind,
    const int64_t& nsub, const int64_t& subset, const int64_t* counts, const int64_t* ids,
    const int64_t& max_comp, const int64_t& ni, const int64_t& ns, const int64_t& input_cap,
    const int64_t& source_cap, const char* input_descs, const char* output_descs,
    const char* source_names, const char* outlet_name, const int64_t* options,
    const int64_t& nvar, const int64_t& neq, const int64_t& nnz, double* init, double* lower,
    double* upper, double* aux, double* scales, int64_t* nz_vars, int64_t* nz_eqns,
    char* var_names, char* eqn_names, char* class_letters, char* spec_letters,
    int64_t* port_codes, char* spec_quals, int64_t* var_types, const int64_t& report_unit,
    const int64_t& message_unit, int64_t& errors, int64_t directory_len, int64_t model_len,
    int64_t title_len, int64_t input_descs_len, int64_t output_descs_len,
    int64_t source_names_len, int64_t outlet_name_len, int64_t var_names_len,
    int64_t eqn_names_len, int64_t class_letters_len, int64_t spec_letters_len,
    int64_t spec_quals_len);

// Creation from <model>.CFG (the create routine of the registration group);
// block 0 on any failure. The third argument is not read.
extern "C" void nuv_msrc_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                    int64_t dir_len, int64_t model_len);
// Releases the block's arrays, its substream set and the record; nothing for
// block 0.
extern "C" void nuv_msrc_destroy(int64_t& block);
// Residuals (mode 2), Jacobian (7) and report (5) through the host; a failed
// residual or Jacobian evaluation sets the mode to -1 and the error flag to 1.
extern "C" void nuv_msrc_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                             double* values, double* residuals, double* jacobian,
                             int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                             int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                             int64_t& mode, int64_t* error);
// Starting values: the selector at 1 and, for the scalar kinds, each output
// at the first source's value. Without a value array the status becomes 1.
extern "C" void nuv_msrc_init(int64_t& block, int64_t& mode, int64_t& status);
// The same on the record's items; reads only the values, NI, NS and the kind,
// and writes only positions 1..(NS + 1) x NI + 1.
extern "C" void nuv_msrc_init_work(const int64_t& nvar, double* values, const int64_t& ni,
                                   const int64_t& ns, const int64_t& input_cap,
                                   const int64_t& source_cap, const char* input_descs,
                                   const int64_t& kind, const int64_t* options,
                                   const int64_t& report_unit, const int64_t& message_unit,
                                   int64_t& status, int64_t input_descs_len);
// Kind 1's starting values.
extern "C" void nuv_msrc_init_group(double* values, const int64_t& ni, const int64_t& ns);

// Creation by host code, as the library exports it: 21 arguments by reference
// and the lengths of the texts 2, 3, 4, 15, 16, 17, 18 and 19. Block 0 on any
// failure; the substream set (argument 8) is the block's from the call on,
// and released on every failing path.
KEST_EXPORT void NUV_MSRC_BASE_CREATE(
    const int64_t& words, const char* directory, const char* model, const char* title,
    const int64_t& input_cap, const int64_t& source_cap, const int64_t& nsub,
    const int64_t& subset, const int64_t* counts, const int64_t* ids, const int64_t& max_comp,
    const int64_t& ns, const int64_t& ni, const int64_t& kind, const char* input_descs,
    const char* output_descs, const char* source_names, const char* outlet_name,
    const char* general_text, const int64_t* options, int64_t& block, int64_t directory_len,
    int64_t model_len, int64_t title_len, int64_t input_descs_len, int64_t output_descs_len,
    int64_t source_names_len, int64_t outlet_name_len, int64_t general_text_len);

// The component mapper family: configuration reader, mapping network,
// structure builder, creation, destruction, model routine and initial values.
//
// Every routine takes its arguments by reference; fixed-width texts come by
// their first character, their lengths last, by value, in the order of the
// texts. Logical items are 64-bit integers (0 false, anything else true).
// Per-component arrays have maxcomp entries per substream column; the network
// lists max_mapslot per column.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

namespace kest::cmap {

constexpr int64_t kRecordWords = 111;
constexpr int64_t kModelNumber = 21;
constexpr int64_t kThermoWords = 75;
constexpr int64_t kOptionWords = 100;
constexpr int64_t kMapWords = 16;
constexpr int64_t kFlagWidth = 6;
constexpr int64_t kKnotText = 16;
// Knot names carry three digits.
constexpr int64_t kMaxKnots = 999;

// Block-record words of the configuration items.
enum Zone : int {
  kThermo = 63, kPhase = 64, kFreeWater = 65, kChemFlag = 66, kChemRec = 67, kThermoCheck = 68,
  kExtFlash = 69, kNss = 70, kSsIds = 71, kNcin = 72, kNcout = 73, kInComps = 74,
  kOutComps = 75, kInMw = 76, kOutMw = 77, kInSg = 78, kOutSg = 79, kInNbp = 80, kOutNbp = 81,
  kInChons = 82, kOutChons = 83, kAtomData = 84, kMapOpts = 85, kInMapPtr = 86, kInMapOut = 87,
  kSplitBase = 88, kOutMapPtr = 89, kOutMapIn = 90, kOutMapSplit = 91, kRelFactor = 92,
  kAtomFlags = 93, kAtomSummary = 94, kGenText = 95, kThermoText = 96, kFlowFactor = 97,
  kDutyFactor = 98, kNyield = 99, kYieldType = 100, kYieldData = 101, kNknots = 102,
  kKnots = 103, kKnotTemps = 104, kSkewTemps = 105, kMixNcomp = 106, kMixComps = 107, kNin = 108,
  kMaxMapslot = 109, kMaxcomp = 110,
};

}  // namespace kest::cmap

// One pass of the reader over <model>.CFG (pass 1 sizes: component lists,
// knots, pairs; pass 2 values, component data and the network). `max_mapslot`
// is the capacity of the pair lists in, after pass 1 the slots needed. The
// caller tests `errors`.
extern "C" void nuv_cmap_read_cfg(
    const char* dir, const char* model, char* title, const int64_t& pass, const int64_t& maxcomp,
    int64_t& max_mapslot, const int64_t& noptions, const int64_t& nthermo, int64_t* thermo,
    int64_t& outlet_phase, int64_t& free_water, int64_t& thermo_check, int64_t& extended_flash,
    char* thermo_text, int64_t& ncin, int64_t& ncout, int64_t* in_comps, int64_t* out_comps,
    double* in_mw, double* out_mw, double* in_sg, double* out_sg, double* in_nbp,
    double* out_nbp, double* in_chons, double* out_chons, double* atom_data, char* in_names,
    char* out_names, int64_t* map_opts, int64_t* options, int64_t* in_map_ptr,
    int64_t* in_map_out, int64_t* split_base, int64_t* out_map_ptr, int64_t* out_map_in,
    int64_t* out_map_split, int64_t* rel_factor, char* atom_flags, char* atom_summary,
    int64_t& nknots, double* knots, double* knot_temps, char* knot_text, double* skew_temps,
    char* skew_text, double& flow_factor, double& duty_factor, char* work_names,
    int64_t* work_comps, int64_t* pair_in, int64_t* pair_out, char* pair_in_name,
    char* pair_out_name, char* gen_text, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& errors, int64_t dir_len, int64_t model_len, int64_t title_len,
    int64_t thermo_text_len, int64_t in_names_len, int64_t out_names_len, int64_t flags_len,
    int64_t summary_len, int64_t knot_text_len, int64_t skew_text_len, int64_t work_names_len,
    int64_t pair_in_name_len, int64_t pair_out_name_len, int64_t gen_text_len);

// Builds a new mapper's structure into the record arrays handed over (sized
// for nvar, neqn, nnz; nothing is written past them). A failed self-check
// adds 1 to `errors`.
extern "C" void nuv_cmap_build(
    const char* model_name, int64_t* thermo, const int64_t& outlet_phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t& chem_rec,
    const int64_t& nss, const int64_t& ss_ids, const int64_t* ncin, const int64_t* ncout,
    const int64_t* in_comps, const int64_t* out_comps, const int64_t* mix_ncomp,
    const int64_t* mix_comps, const int64_t& maxcomp, char* in_names, char* out_names,
    const int64_t* map_opts, const int64_t* options, const int64_t* in_map_ptr,
    const int64_t* in_map_out, const int64_t* split_base, const int64_t* out_map_ptr,
    const int64_t* out_map_in, const int64_t* out_map_split, const int64_t& max_mapslot,
    const char* atom_flags, const char* atom_summary, const int64_t& nyield,
    const int64_t* yield_type, const int64_t& nknots, const char* in_stream_name,
    const char* out_stream_names, const int64_t& n_out_names, const char* heat_in_names,
    const char* heat_out_name, const int64_t& nvar, const int64_t& neqn, const int64_t& nnz,
    double* init, double* lower, double* upper, double* aux, double* scales, int64_t* nz_vars,
    int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters, char* spec_letters,
    int64_t* port_codes, char* spec_quals, int64_t* var_types, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t model_len, int64_t in_names_len,
    int64_t out_names_len, int64_t flags_len, int64_t summary_len, int64_t in_stream_len,
    int64_t out_stream_len, int64_t heat_in_len, int64_t heat_out_len, int64_t var_names_len,
    int64_t eqn_names_len, int64_t class_len, int64_t spec_len, int64_t qual_len);

// Creation from <model>.CFG (the create routine of the registration group);
// block 0 on any failure. `value` is not read.
extern "C" void nuv_cmap_create_cfg(char* dir, char* model, int64_t& value, int64_t& block,
                                    int64_t dir_len, int64_t model_len);
// Releases the mapper's arrays, its chemistry records and the record; nothing
// for block 0.
extern "C" void nuv_cmap_destroy(int64_t& block);
// Refresh of the component data (mode 10), residuals (2), Jacobian (7) and
// report (5) through the host.
extern "C" void nuv_cmap_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t& nnz,
                             double* values, double* residuals, double* jacobian,
                             int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                             int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                             int64_t& mode, int64_t* error);
// Init entry: status 1 without a value array (word 43), else 0 and the
// starting values.
extern "C" void nuv_cmap_init(int64_t& block, int64_t& mode, int64_t& status);
// The starting values of one block (values: nvar, variable k at element k).
// After the status come the items the layout needs that the list above
// leaves out: maxcomp, nss, ss_ids, the inlet mixer's tables, the outlet
// chemistry and the yields. Several substreams or chemistry: nothing is
// written.
extern "C" void nuv_cmap_init_work(
    const int64_t& nvar, double* values, int64_t* thermo, const int64_t& outlet_phase,
    const int64_t& free_water, const int64_t* ncin, const int64_t* ncout, const int64_t* in_comps,
    const int64_t* out_comps, const double* in_mw, const double* out_mw, const double* in_sg,
    const double* out_sg, const double* in_nbp, const double* out_nbp, const double* in_chons,
    const double* out_chons, const double* atom_data, const int64_t* map_opts,
    const int64_t* options, const int64_t* in_map_ptr, const int64_t* in_map_out,
    const int64_t* split_base, const int64_t* out_map_ptr, const int64_t* out_map_in,
    const int64_t* out_map_split, const int64_t* rel_factor, const char* atom_flags,
    const char* atom_summary, const int64_t& nknots, const double* knots,
    const double* knot_temps, const double* skew_temps, const double& flow_factor,
    const double& duty_factor, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& status, const int64_t& maxcomp, const int64_t& nss, const int64_t& ss_ids,
    const int64_t* mix_ncomp, const int64_t* mix_comps, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& nyield, const int64_t* yield_type,
    int64_t flags_len, int64_t summary_len);

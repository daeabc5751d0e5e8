// Analyzer creation (from a configuration file and by host code) and
// destruction.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/nuvblk.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/analyzer/anlzr.h"
#include "models/analyzer/anlzr_build.h"
#include "models/analyzer/anlzr_export.h"
#include "models/analyzer/anlzr_loader.h"
#include "models/common/builder.h"
#include "models/common/cfg_frame.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/common/units.h"

// Handed to the create sequence as its method-registration step, so the new block gets the
// analyzer's methods before its structure is built.
KEST_EXPORT void NUV_ANLZR_REG_MTHDS_F(const int64_t& block);

namespace kest::anlzr {
namespace {

using create::Store;
using rec::word;

// The model zone's arrays in the order the destroy releases them.
constexpr create::ZoneArray kZoneArrays[] = {
    {kWork1, Store::Int},         {kInterpWindow, Store::Real}, {kAssayScratch, Store::Real},
    {kBpTol, Store::Real},        {kTbpSw, Store::Int},         {kEndPoints, Store::Real},
    {kTbpCuts, Store::Real},      {kD1160Sw, Store::Int},       {kD1160Cuts, Store::Real},
    {kD86Sw, Store::Int},         {kD86Cuts, Store::Real},      {kD2887Sw, Store::Int},
    {kD2887Cuts, Store::Real},    {kHhvSw, Store::Int},         {kLhvSw, Store::Int},
    {kHvFactor, Store::Real},     {kDensitySw, Store::Int},     {kDensityFactor, Store::Real},
    {kSpgrSw, Store::Int},        {kApiSw, Store::Int},         {kVolatSw, Store::Int},
    {kVolFlowFactor, Store::Real}, {kMassFlowFactor, Store::Real}, {kAirIdx, Store::Int},
    {kAirFrac, Store::Real},      {kRvpSw, Store::Int},         {kRvpListB, Store::Int},
    {kRvpListA, Store::Int},      {kCompUnitsFactor, Store::Real}, {kCompUnitsText, Store::Char},
    {kFlashptSw, Store::Int},     {kFlashptClass, Store::Int},  {kThermo, Store::Int},
    {kRatioNames, Store::Char},   {kRatioSplit, Store::Int},    {kRatioComps, Store::Int},
    {kCompNbp, Store::Real},      {kRatioPtr, Store::Int},      {kCompSg, Store::Real},
    {kCompLmv, Store::Real},      {kSumNames, Store::Char},     {kCompMw, Store::Real},
    {kSumPtr, Store::Int},        {kSumComps, Store::Int},      {kAuxPair, Store::Int},
    {kStreamClass, Store::Int},   {kSubNcomp, Store::Int},      {kCompIdx, Store::Int},
    {kCompOrder, Store::Int},     {kViscSw, Store::Int},        {kViscUnits, Store::Int},
    {kSurfSw, Store::Int},        {kSurfUnits, Store::Int},     {kTcondSw, Store::Int},
    {kTcondUnits, Store::Int},    {kThermoText, Store::Char},   {kGenText, Store::Char},
    {kUppIds, Store::Int},        {kUppPairsA, Store::Int},     {kUppPairsB, Store::Int},
    {kUppListD, Store::Int},      {kUppWorkA, Store::Int},      {kUppWorkB, Store::Int},
    {kUppListE, Store::Int},
};

// Releases the analyzer's arrays and then the record (failure clean-up and
// destroy alike). The chemistry record goes first, from a copy of its word.
void release(int64_t block) {
  // Read before anything is released, because the record's words are about to go.
  int64_t chem = word(block, kChemRec);
  NUV_FREE_CHEMISTRY(chem);
  // The zone arrays' offsets sit in the record's words, written there by the zone copy at
  // creation. So the arrays are freed in the order of kZoneArrays, each by its store type, while
  // the record is still there to read them from.
  create::release_zone(block, kZoneArrays);
  // The record goes last because both steps above read its words.
  KESTBLK_BASE_DESTROY_F(block);
}

}  // namespace
}  // namespace kest::anlzr

using namespace kest;
using namespace kest::anlzr;

// Creates an analyzer block from values the caller passes. It first checks that the first
// substream has components. Then it sizes the problem, and create::run makes the record, copies
// every list into the zone, registers the methods and builds the structure. blk stays 0 unless run
// returns a block. The trailing text lengths are ignored: the code passes fixed widths (48, 32,
// 80, 8 and so on) instead.
KEST_EXPORT void NUV_ANLZR_BASE_CREATE(
    const int64_t& nslots, const char* dir, const char* model, const char* title,
    const int64_t* aux_pair, const int64_t& nsubs, const int64_t& stream_class,
    const int64_t* sub_ncomp, const int64_t* comp_idx, const int64_t* comp_order,
    const int64_t& nmax, char* comp_names, const int64_t& /*nmax2*/, int64_t* thermo_opts,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t* options, const int64_t& thermchk_flag,
    const int64_t& ext_flash, const char* thermo_text, const char* gen_text,
    const char* name_prefix, const int64_t& sum_cap, const int64_t& sum_ncomp_cap,
    const int64_t& ratio_cap, const int64_t& ratio_ncomp_cap, const int64_t& cut_cap,
    const double* comp_mw, const double* comp_sg, const double* comp_lmv,
    const double* comp_nbp, const int64_t& comp_units, const char* comp_units_text,
    const double& comp_units_factor, const int64_t& mass_flow_unit,
    const double& mass_flow_factor, const int64_t& vol_flow_unit, const double& vol_flow_factor,
    const int64_t* spgr_sw, const int64_t* api_sw, const int64_t* density_sw,
    const int64_t& density_unit, const double& density_factor, const int64_t* hhv_sw,
    const int64_t* lhv_sw, const int64_t& hv_unit, const double& hv_factor,
    const int64_t* visc_sw, const int64_t* visc_units, const int64_t* surf_sw,
    const int64_t* surf_units, const int64_t* tcond_sw, const int64_t* tcond_units,
    const int64_t* flashpt_sw, const int64_t* flashpt_class, const int64_t* rvp_sw,
    const int64_t& rvp_unit, const int64_t& rvp_ncomp, const int64_t* rvp_list_a,
    char* name_work, const int64_t* rvp_list_b, const int64_t& nair, const int64_t* air_idx,
    const double* air_frac, const int64_t* volat_sw, const int64_t& volat_type,
    const int64_t& nsum, const int64_t* sum_ptr, const int64_t* sum_comps,
    const char* sum_names, const int64_t& nratio, const int64_t* ratio_ptr,
    const int64_t* ratio_comps, const char* ratio_names, const int64_t* ratio_split,
    const int64_t* tbp_sw, const int64_t& tbp_unit, const int64_t& tbp_ncut,
    const double* tbp_cuts, const double* end_points, const int64_t* d2887_sw,
    const int64_t& d2887_unit, const int64_t& d2887_ncut, const double* d2887_cuts,
    const int64_t* d86_sw, const int64_t& d86_unit, const int64_t& d86_ncut,
    const double* d86_cuts, const int64_t& d86_method, const int64_t& d86_cracking,
    const int64_t* d1160_sw, const int64_t& d1160_unit, const int64_t& d1160_ncut,
    const double* d1160_cuts, const int64_t& assay_opt, const int64_t& water_idx,
    const double& bp_tol, const int64_t& assay_method, const int64_t& interp_order,
    const double& interp_window, const int64_t& nupp, const int64_t* upp_ids,
    const int64_t* upp_pairs_a, const int64_t* upp_pairs_b, const int64_t* upp_list_d,
    const int64_t* upp_list_e, const double& real_opt, int64_t& blk, int64_t /*dir_len*/,
    int64_t /*model_len*/, int64_t /*title_len*/, int64_t /*comp_names_len*/, int64_t /*thermo_text_len*/,
    int64_t /*gen_text_len*/, int64_t /*name_prefix_len*/, int64_t /*units_text_len*/,
    int64_t /*name_work_len*/, int64_t /*sum_names_len*/, int64_t /*ratio_names_len*/) {
  // Cleared first so that the early return and any failure inside run leave the caller with no
  // block.
  blk = 0;
  // Output units for the structure builder's messages and errors.
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  // What the caller hands over, each with the routine that frees it: the stream-class array and
  // the chemistry record. Both the invalid-input path below and create::run use this list.
  const create::Handed handed[] = {{kStreamClass, stream_class, create::release_int_array},
                                   {kChemRec, chem_rec, NUV_FREE_CHEMISTRY}};
  // Without a first substream that holds components there is nothing to
  // analyse (and the layout would place nothing): no block, and what the
  // caller handed over is released as on every failing path.
  if (nsubs < 1 || sub_ncomp == nullptr || sub_ncomp[0] < 1) {
    out::history("nuv_anlzr_base_create", "Invalid input data");
    create::release_handed(handed);
    return;
  }
  // At least one user property is always counted. With nupp 0 and nsubs 1, work_a still has 1 word
  // and work_b has kUppWork words, so no list below is ever empty.
  const int64_t users = std::max<int64_t>(1, nupp);
  // The sizing's two work outputs: one group count per property, 90 words
  // per property and substream.
  std::vector<int64_t> work_a(static_cast<std::size_t>(users), 0);
  // Sized kUppWork words per property and substream. For example, nupp 2 and nsubs 3 give 6 *
  // kUppWork words.
  std::vector<int64_t> work_b(static_cast<std::size_t>(kUppWork * users * nsubs), 0);
  // nvar, neqn and nnz come back from the sizing and size the record passed to create::run.
  int64_t nvar = 0, neqn = 0, nnz = 0, size_errors = 0;
  // Fills work_a, work_b and the three structure counts from the configuration before any block
  // exists, so the record can be sized up front.
  SARQ_ANLZRNMZ(nsubs, stream_class, sub_ncomp, comp_idx, nmax, thermo_opts, phase, free_water,
                chem_flag, chem_rec, options, water_idx, comp_units, spgr_sw, api_sw, density_sw,
                hhv_sw, lhv_sw, volat_sw, nsum, sum_ptr, nratio, ratio_ptr, ratio_comps, rvp_sw,
                rvp_ncomp, rvp_list_b, nair, flashpt_sw, flashpt_class, tbp_sw, d86_sw,
                d1160_sw, d2887_sw, tbp_ncut, d86_ncut, d1160_ncut, d2887_ncut, visc_sw,
                surf_sw, tcond_sw, nupp, upp_ids, upp_pairs_a, upp_list_d, work_a.data(),
                work_b.data(), nvar, neqn, nnz, size_errors);

  // The first substream's count sizes the per-component arrays comp_sg, comp_nbp and
  // flashpt_class. comp_mw and comp_lmv take nsubs * nmax words instead.
  const int64_t ncomp = sub_ncomp[0];
  // Copies each array into the host store and writes the returned offset into its record word.
  // Scalars go straight into their words. The result is false if any copy returned offset 0.
  // Copying carries on after a failure, so every zone word ends up holding either an offset or 0.
  const auto store_zone = [&](int64_t b) {
    bool ok = true;
    // Writes the offset even when it is 0, so the release step sees which arrays exist.
    const auto keep = [&](int k, int64_t off) {
      word(b, k) = off;
      ok = ok && off != 0;
    };
    const auto ints = [&](int k, const int64_t* v, int64_t n) {
      keep(k, KEST_COPY_IVECTOR(v, n));
    };
    const auto reals = [&](int k, const double* v, int64_t n) {
      keep(k, KEST_COPY_DVECTOR(v, n));
    };
    const auto chars = [&](int k, const char* v, int64_t n) {
      // Text copies pass the character count as both length arguments.
      keep(k, KEST_COPY_CVECTOR(v, n, n));
    };
    // sub_ncomp and comp_idx carry one slot more than there are substreams. With nsubs 1 that is 2
    // words and 2 * nmax ids, matching the configuration's lists.
    const int64_t slots = nsubs + 1;
    ints(kAuxPair, aux_pair, 2);
    word(b, kNsubs) = nsubs;
    ints(kSubNcomp, sub_ncomp, slots);
    ints(kCompIdx, comp_idx, slots * nmax);
    ints(kSumComps, sum_comps, sum_ncomp_cap);
    ints(kSumPtr, sum_ptr, sum_cap);
    reals(kCompMw, comp_mw, nsubs * nmax);
    chars(kSumNames, sum_names, sum_cap * kGroupNameWidth);
    reals(kCompSg, comp_sg, ncomp);
    reals(kCompLmv, comp_lmv, nsubs * nmax);
    ints(kRatioComps, ratio_comps, ratio_ncomp_cap);
    ints(kRatioPtr, ratio_ptr, ratio_cap);
    reals(kCompNbp, comp_nbp, ncomp);
    ints(kRatioSplit, ratio_split, ratio_cap);
    chars(kRatioNames, ratio_names, ratio_cap * kGroupNameWidth);
    // Always 75 words (kThermoWords), whatever thermo_len the configuration held.
    ints(kThermo, thermo_opts, kThermoWords);
    word(b, kD86Cracking) = d86_cracking;
    word(b, kWaterIdx) = water_idx;
    word(b, kPhase) = phase;
    word(b, kFreeWater) = free_water;
    word(b, kChemFlag) = chem_flag;
    ints(kFlashptSw, flashpt_sw, kSwitchWords);
    ints(kFlashptClass, flashpt_class, ncomp);
    word(b, kCompUnits) = comp_units;
    chars(kCompUnitsText, comp_units_text, kUnitsTextWidth);
    // Single real scalars are stored as one-element zone arrays, which is why they appear in
    // kZoneArrays as Real.
    reals(kCompUnitsFactor, &comp_units_factor, 1);
    ints(kRvpSw, rvp_sw, kSwitchWords);
    word(b, kRvpUnit) = rvp_unit;
    word(b, kRvpNcomp) = rvp_ncomp;
    ints(kRvpListA, rvp_list_a, rvp_ncomp);
    ints(kRvpListB, rvp_list_b, rvp_ncomp);
    reals(kAirFrac, air_frac, nair);
    ints(kAirIdx, air_idx, nair);
    word(b, kMassFlowUnit) = mass_flow_unit;
    word(b, kVolFlowUnit) = vol_flow_unit;
    reals(kMassFlowFactor, &mass_flow_factor, 1);
    reals(kVolFlowFactor, &vol_flow_factor, 1);
    ints(kDensitySw, density_sw, kSwitchWords);
    word(b, kDensityUnit) = density_unit;
    reals(kDensityFactor, &density_factor, 1);
    ints(kHhvSw, hhv_sw, kSwitchWords);
    ints(kLhvSw, lhv_sw, kSwitchWords);
    word(b, kHvUnit) = hv_unit;
    word(b, kVolatType) = volat_type;
    reals(kHvFactor, &hv_factor, 1);
    ints(kVolatSw, volat_sw, kSwitchWords);
    ints(kSpgrSw, spgr_sw, kSwitchWords);
    ints(kApiSw, api_sw, kSwitchWords);
    ints(kViscSw, visc_sw, kSwitchWords);
    ints(kSurfSw, surf_sw, kSwitchWords);
    ints(kTcondSw, tcond_sw, kSwitchWords);
    ints(kTbpSw, tbp_sw, kSwitchWords);
    word(b, kTbpUnit) = tbp_unit;
    ints(kD2887Sw, d2887_sw, kSwitchWords);
    word(b, kD2887Unit) = d2887_unit;
    // Fixed widths: 80 characters for the thermo text here and 8 for the gen text below, matching
    // Config.
    chars(kThermoText, thermo_text, 80);
    ints(kD86Sw, d86_sw, kSwitchWords);
    word(b, kD86Unit) = d86_unit;
    ints(kD1160Sw, d1160_sw, kSwitchWords);
    word(b, kD1160Unit) = d1160_unit;
    reals(kTbpCuts, tbp_cuts, tbp_ncut);
    word(b, kTbpNcut) = tbp_ncut;
    reals(kD2887Cuts, d2887_cuts, d2887_ncut);
    word(b, kD2887Ncut) = d2887_ncut;
    reals(kD86Cuts, d86_cuts, d86_ncut);
    word(b, kD86Ncut) = d86_ncut;
    reals(kD1160Cuts, d1160_cuts, d1160_ncut);
    word(b, kD1160Ncut) = d1160_ncut;
    reals(kEndPoints, end_points, 2);
    reals(kBpTol, &bp_tol, 1);
    word(b, kAssayMethod) = assay_method;
    word(b, kInterpOrder) = interp_order;
    reals(kInterpWindow, &interp_window, 1);
    // The logical flags are stored as exactly 1 or 0, whatever nonzero value came in.
    word(b, kThermchkFlag) = thermchk_flag != 0 ? 1 : 0;
    word(b, kExtFlash) = ext_flash != 0 ? 1 : 0;
    chars(kGenText, gen_text, 8);
    ints(kCompOrder, comp_order, nmax);
    word(b, kNair) = nair;
    word(b, kNsum) = nsum;
    word(b, kNratio) = nratio;
    word(b, kD86Method) = d86_method;
    word(b, kAssayOpt) = assay_opt;
    const int64_t zero = 0;
    // A one-word integer array initialised to 0.
    ints(kWork1, &zero, 1);
    ints(kViscUnits, visc_units, kSwitchWords);
    ints(kTcondUnits, tcond_units, kSwitchWords);
    ints(kSurfUnits, surf_units, kSwitchWords);
    word(b, kCutCap) = cut_cap;
    word(b, kSumCap) = sum_cap;
    word(b, kSumNcompCap) = sum_ncomp_cap;
    word(b, kRatioCap) = ratio_cap;
    word(b, kRatioNcompCap) = ratio_ncomp_cap;
    word(b, kNmax) = nmax;
    word(b, kMdlDimWord) = kMdlDim;
    word(b, kNupp) = nupp;
    // With no user property the five lists still hold one element each.
    ints(kUppIds, upp_ids, users);
    ints(kUppPairsA, upp_pairs_a, 2 * users);
    ints(kUppPairsB, upp_pairs_b, 2 * users);
    ints(kUppListD, upp_list_d, users);
    // The work lists are copied from the sizing's outputs. The structure builder later reads these
    // zone copies, not the local vectors.
    ints(kUppWorkA, work_a.data(), users);
    ints(kUppWorkB, work_b.data(), kUppWork * users * nsubs);
    ints(kUppListE, upp_list_e, users);
    // The real option is kept bit for bit in an integer word.
    word(b, kRealOpt) = std::bit_cast<int64_t>(real_opt);
    return ok;
  };
  // Gets the record's array pointers and limits and hands them to the builder, along with the
  // caller's own arrays. Only the two user-property work lists come from the zone copies. The
  // trailing numbers are the builder's text lengths.
  const auto build_structure = [&](int64_t b, int64_t& errors) {
    const build::Arrays a = build::arrays_of(b);
    const build::Limits l = build::limits_of(b);
    nuv_anlzr_build(
        dir, model, title, comp_names, name_work, nsubs, stream_class, sub_ncomp, comp_idx, nmax,
        thermo_opts, phase, free_water, chem_flag, chem_rec, comp_units, comp_units_text,
        mass_flow_unit, vol_flow_unit, density_unit, hv_unit, volat_type, spgr_sw, api_sw,
        density_sw, hhv_sw, lhv_sw, volat_sw, rvp_sw, rvp_ncomp, rvp_list_a, rvp_list_b, nair,
        flashpt_sw, flashpt_class, nsum, sum_ptr, sum_comps, sum_names, nratio, ratio_ptr,
        ratio_comps, ratio_names, tbp_sw, d2887_sw, d86_sw, d1160_sw, tbp_unit, d2887_unit,
        d86_unit, d1160_unit, rvp_unit, water_idx, tbp_cuts, tbp_ncut, d2887_cuts, d2887_ncut,
        d86_cuts, d86_ncut, d1160_cuts, d1160_ncut, visc_sw, visc_units, surf_sw, surf_units,
        tcond_sw, tcond_units, nupp, upp_ids, upp_pairs_a, upp_pairs_b, upp_list_d,
        rec::iarray(b, kUppWorkA), rec::iarray(b, kUppWorkB), upp_list_e, options, name_prefix,
        l.vars, l.eqns, l.nz, a.init, a.lower, a.upper, a.aux, a.scales, a.nz_vars, a.nz_eqns,
        a.var_names, a.eqn_names, a.class_letters, a.spec_letters, a.port_codes, a.spec_quals,
        a.var_types, std_unit, err_unit, errors, 48, 32, 80, 32, 32, kUnitsTextWidth,
        kGroupNameWidth, kGroupNameWidth, 32, 65, 65, 1, 1, 1);
  };
  // A caller asking for fewer slots still gets the full record. For example, nslots 0 gives
  // kRecordWords words.
  const create::Record r{.words = std::max(nslots, kRecordWords),
                         .model = model,
                         .model_len = 32,
                         .nvar = nvar,
                         .neqn = neqn,
                         .nnz = nnz,
                         .title = title,
                         .title_len = 80,
                         .directory = dir,
                         .dir_len = 48,
                         .options = options};
  // The pieces create::run calls. The release routine serves both a failed run and
  // nuv_anlzr_destroy.
  const create::Steps steps{
      .routine = "nuv_anlzr_base_create",
      .model_number = kModelNumber,
      .store_zone = store_zone,
      .register_methods = NUV_ANLZR_REG_MTHDS_F,
      .build = build_structure,
      .release = release,
  };
  int64_t errors = 0;
  // run's error count stays local, and blk receives whatever run returns.
  blk = create::run(r, handed, steps, errors);
}

// Creates an analyzer from <dir><model> through the configuration loader, then calls the host-code
// create with one substream, no chemistry and no user property. The third argument is not used.
extern "C" void nuv_anlzr_create_cfg(char* dir, char* model, int64_t&, int64_t& block,
                                     int64_t dir_len, int64_t model_len) {
  // Cleared first so that a failed load returns with no block.
  block = 0;
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  int64_t errors = 0;
  const int64_t one = 1, two = 2;
  // Called with 1 before loading. The failing path below repeats the call with 2.
  KESTBLK_SETDEFAULTUNITS_F(one, errors);
  // The directory and model names, converted with their lengths. The same names feed both the load
  // and the create.
  cfg::FileNames route(dir, dir_len, model, model_len);
  // The loader owns every list it allocated until it goes away, also after
  // a reader error.
  Loader loader;
  // A failed read is reported, the default-units call is made with 2, and the loader frees what it
  // allocated. The block stays 0.
  if (!loader.load(route.dir, route.model, std_unit, err_unit)) {
    cfg::report_read_failure("nuv_anlzr_create_cfg");
    KESTBLK_SETDEFAULTUNITS_F(two, errors);
    loader.release();
    return;
  }
  Config& c = loader.config();
  // From here on as host code would create it: one substream, no chemistry,
  // no user property.
  const int64_t words = kRecordWords, nsubs = 1, none = 0, nmax2 = 2 * c.nmax;
  const int64_t aux_pair[2] = {0, 0};
  // The spare the five user-property lists share: two words, as many as the
  // property and set names take for one (absent) property.
  const int64_t spare[2] = {0, 0};
  // The create copies nsubs + 1 = 2 words of sub_ncomp, so the second slot is zeroed before it is
  // read.
  c.sub_ncomp[1] = 0;
  char prefix[32];
  // An all-blank 32-character name prefix.
  std::memset(prefix, ' ', sizeof prefix);
  // Passes none for stream_class, chem_flag, chem_rec and nupp, and spare for all five
  // user-property lists. The create copies the lists into the zone, but the structure build reads
  // the loader's arrays directly.
  NUV_ANLZR_BASE_CREATE(
      words, route.dir, route.model, c.title, aux_pair, nsubs, none, c.sub_ncomp, c.comp_idx,
      c.comp_order, c.nmax, c.comp_names, nmax2, c.thermo_opts, c.phase, c.free_water, none,
      none, c.options, c.thermchk_flag, c.ext_flash, c.thermo_text, c.gen_text, prefix,
      c.sum_cap, c.sum_ncomp_cap, c.ratio_cap, c.ratio_ncomp_cap, c.cut_cap, c.comp_mw,
      c.comp_sg, c.comp_lmv, c.comp_nbp, c.comp_units, c.comp_units_text, c.comp_units_factor,
      c.mass_flow_unit, c.mass_flow_factor, c.vol_flow_unit, c.vol_flow_factor, c.spgr_sw,
      c.api_sw, c.density_sw, c.density_unit, c.density_factor, c.hhv_sw, c.lhv_sw, c.hv_unit,
      c.hv_factor, c.visc_sw, c.visc_units, c.surf_sw, c.surf_units, c.tcond_sw, c.tcond_units,
      c.flashpt_sw, c.flashpt_class, c.rvp_sw, c.rvp_unit, c.rvp_ncomp, c.rvp_list_a,
      c.name_work, c.rvp_list_b, c.nair, c.air_idx, c.air_frac, c.volat_sw, c.volat_type,
      c.nsum, c.sum_ptr, c.sum_comps, c.sum_names, c.nratio, c.ratio_ptr, c.ratio_comps,
      c.ratio_names, c.ratio_split, c.tbp_sw, c.tbp_unit, c.tbp_ncut, c.tbp_cuts,
      c.end_points, c.d2887_sw, c.d2887_unit, c.d2887_ncut, c.d2887_cuts, c.d86_sw, c.d86_unit,
      c.d86_ncut, c.d86_cuts, c.d86_method, c.d86_cracking, c.d1160_sw, c.d1160_unit,
      c.d1160_ncut, c.d1160_cuts, c.assay_opt, c.water_idx, c.bp_tol, c.assay_method,
      c.interp_order, c.interp_window, none, spare, spare, spare, spare, spare, c.real_opt,
      block, cfg::kDirWidth, cfg::kModelWidth, 80, 32, 80, 8, 32, kUnitsTextWidth, 32,
      kGroupNameWidth, kGroupNameWidth);
  // Runs whether or not the create returned a block.
  create::end_file_route(block, route.dir, cfg::kDirWidth);
  // The loader's lists are freed only now, because the create above read them both for the zone
  // copies and for the structure build.
  loader.release();
}

// Destroys a block made by either create. A zero block is ignored.
extern "C" void nuv_anlzr_destroy(int64_t& block) {
  if (block == 0) return;
  release(block);
}

// Centrifugal compressor creation (from its configuration file, and from a
// configuration in memory) and release.
#include <algorithm>
#include <cstring>
#include <span>

#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/cfg_frame.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/common/units.h"
#include "models/compressor/ccomp.h"

// Creates and releases a centrifugal compressor block. nuv_ccomp_create sizes the problem through
// SARQ_CCOMPNMZ and hands create::run a record description plus steps: store_zone copies every
// configuration array into the model zone, NUV_CCOMP_REG_MTHDS_F registers methods,
// build_structure runs nuv_ccomp_build over the record's arrays, and release frees the zone then
// the record. nuv_ccomp_create_cfg loads a configuration from a directory and model name, takes
// four integer work arrays, forwards everything to nuv_ccomp_create and then attaches the
// directory to the new block. It switches default units with setting 1 before loading and with
// setting 2 on every exit path. nuv_ccomp_destroy releases a nonzero block.
KEST_EXPORT void NUV_CCOMP_REG_MTHDS_F(const int64_t& block);

namespace kest::ccomp {
namespace {

using create::Store;
using rec::word;

// The model zone's arrays in the order the destroy frees them.
constexpr create::ZoneArray kZoneArrays[] = {
    {kInitSpeed, Store::Real},      {kStartStages, Store::Int},     {kStageStart, Store::Int},
    {kRanges + 6, Store::Real},     {kRanges + 5, Store::Real},     {kRanges + 4, Store::Real},
    {kRanges + 3, Store::Real},     {kRanges + 2, Store::Real},     {kRanges + 1, Store::Real},
    {kRanges, Store::Real},         {kCaseStages, Store::Int},      {kPlossCoef, Store::Real},
    {kPlossForm, Store::Int},       {kCaseNstage, Store::Int},      {kStageThermo, Store::Int},
    {kBaseSpeed, Store::Real},      {kSpeedOption, Store::Int},     {kSurgeForm, Store::Int},
    {kHeadForm, Store::Int},        {kPolyForm, Store::Int},        {kDiameter, Store::Real},
    {kEqualEffNext, Store::Int},    {kUnitFactorWord, Store::Real}, {kEqualHeadNext, Store::Int},
    {kOutletDest, Store::Int},      {kSurgeCoef, Store::Real},      {kPolyCoef, Store::Real},
    {kHeadCoef, Store::Real},       {kPlossFactor, Store::Real},    {kSurgeFactor, Store::Real},
    {kHeadFactor, Store::Real},     {kPolyFactor, Store::Real},     {kStageNint, Store::Int},
    {kStageCompNames, Store::Char}, {kCpCv, Store::Real},           {kStageCompIndex, Store::Int},
    {kStageNcomp, Store::Int},      {kGeneralText, Store::Char},
};

// Releases the model zone and then the record (failure clean-up and destroy
// alike).
void release(int64_t block) {
  // The zone arrays go first, in kZoneArrays order, while the record whose words hold their
  // offsets still exists.
  create::release_zone(block, std::span<const create::ZoneArray>(kZoneArrays));
  KESTBLK_BASE_DESTROY_F(block);
}

// Integer work arrays of the store, released together.
class IntAreas {
 public:
  IntAreas() = default;
  IntAreas(const IntAreas&) = delete;
  IntAreas& operator=(const IntAreas&) = delete;
  ~IntAreas() { release(); }
  // n entries (at least one); null when the store refuses.
  int64_t* take(int64_t n) {
    // A zero or negative request still gets one entry, so take(0) returns a zeroed one-element
    // array rather than failing.
    const int64_t count = std::max<int64_t>(n, 1);
    // An offset of 0 is the store's refusal.
    const int64_t off = NUV_IMALLOC(count);
    if (off == 0) return nullptr;
    offsets_.push_back(off);
    // ielem is 1-based, so element 1 is the start of the area.
    int64_t* p = &rec::ielem(off, 1);
    std::fill_n(p, count, 0);
    return p;
  }
  void release() {
    // Areas are freed in the reverse of the order they were taken.
    for (auto it = offsets_.rbegin(); it != offsets_.rend(); ++it) NUV_IFREE(*it);
    // Clearing lets the destructor run after an explicit release without freeing anything twice.
    offsets_.clear();
  }

 private:
  std::vector<int64_t> offsets_;
};

}  // namespace
}  // namespace kest::ccomp

using namespace kest;
using namespace kest::ccomp;

extern "C" void nuv_ccomp_create(
    const int64_t&, const int64_t& nstage, const int64_t& ncase, const int64_t* case_nstage,
    const int64_t* case_stages, const int64_t* stage_ncomp, char* stage_comp_names,
    const int64_t* stage_comp_index, const int64_t& volflow_unit, const int64_t& massflow_unit,
    const int64_t& power_unit, const int64_t& speed_unit, const int64_t& head_unit,
    const int64_t* stage_nint, const int64_t* ploss_form, const double* ploss_coef,
    const double* diameter, const int64_t* head_form, const double* head_coef,
    const int64_t* poly_form, const double* poly_coef, const int64_t* surge_form,
    const double* surge_coef, const double* ploss_factor, const double* surge_factor,
    const double* head_factor, const double* poly_factor, const int64_t* speed_option,
    const double* base_speed, const int64_t* outlet_dest, const int64_t* equal_head_next,
    const int64_t* equal_eff_next, const int64_t& equal_heads, const int64_t& equal_effs,
    const double* unit_factors, const int64_t* stage_thermo, int64_t* work1, int64_t* work2,
    const double& init_speed, const double& cp_cv_ratio, const double* head_speed_range,
    const double* head_volume_range, const double* poly_speed_range,
    const double* poly_volume_range, const double* surge_speed_range,
    const double* ploss_speed_range, const double* ploss_volume_range, int64_t* work3,
    int64_t* work4, const int64_t& nst, const int64_t& ncs, const int64_t& max_nint,
    const int64_t& max_head, const int64_t& max_poly, const int64_t& max_surge,
    const int64_t& max_ploss, const int64_t& ncomp, const char* model, const char* directory,
    const char* title, const char* general_text, const int64_t* options, int64_t& block,
    int64_t model_len, int64_t dir_len, int64_t title_len, int64_t general_len) {
  // The block reads 0 until create::run hands one back.
  block = 0;
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  int64_t nvar = 0, neqn = 0, nnz = 0;
  // Derives the variable, equation and nonzero counts from the stage and case layout; they size
  // the record built below.
  SARQ_CCOMPNMZ(stage_ncomp, nstage, ncase, stage_nint, outlet_dest, equal_heads, equal_effs,
                case_nstage, max_head, head_form, max_poly, poly_form, max_surge, surge_form,
                max_ploss, ploss_form, options, nvar, neqn, nnz);

  // S and C are at least 1, so every stage or case array copied has at least one entry; nst = 0
  // still copies one entry per stage array.
  const int64_t S = std::max<int64_t>(nst, 1), C = std::max<int64_t>(ncs, 1);
  const int64_t N = std::max<int64_t>(ncomp, 0);
  const auto store_zone = [&](int64_t b) {
    bool ok = true;
    // Each word is written even when its copy was refused (offset 0); ok only records that some
    // copy failed, and later copies still run.
    const auto keep = [&](int k, int64_t off) {
      word(b, k) = off;
      ok = ok && off != 0;
    };
    const auto ints = [&](int k, const int64_t* v, int64_t n) { keep(k, KEST_COPY_IVECTOR(v, n)); };
    const auto reals = [&](int k, const double* v, int64_t n) { keep(k, KEST_COPY_DVECTOR(v, n)); };
    ints(kStageNcomp, stage_ncomp, S);
    ints(kStageCompIndex, stage_comp_index, N * S);
    // kNameWidth characters for each of N components in each of S stages, with the same count
    // given as source length.
    keep(kStageCompNames,
         KEST_COPY_CVECTOR(stage_comp_names, kNameWidth * N * S, kNameWidth * N * S));
    // The stage count is stored as given, while S, never below 1, sizes the arrays.
    word(b, kNstage) = nstage;
    ints(kStageNint, stage_nint, S);
    reals(kHeadCoef, head_coef, kMaxHead * S);
    reals(kPolyCoef, poly_coef, kMaxEff * S);
    reals(kSurgeCoef, surge_coef, kMaxSurge * S);
    ints(kOutletDest, outlet_dest, S);
    ints(kEqualHeadNext, equal_head_next, S);
    reals(kUnitFactorWord, unit_factors, kUnitFactors);
    ints(kEqualEffNext, equal_eff_next, S);
    reals(kDiameter, diameter, S);
    ints(kPolyForm, poly_form, S);
    ints(kHeadForm, head_form, S);
    ints(kSurgeForm, surge_form, S);
    // Power-loss factors are per case (C), unlike the head, surge and efficiency factors, which
    // are per stage.
    reals(kPlossFactor, ploss_factor, kMaxPloss * C);
    reals(kSurgeFactor, surge_factor, kMaxSurge * S);
    reals(kHeadFactor, head_factor, kMaxHead * S);
    reals(kPolyFactor, poly_factor, kMaxEff * S);
    ints(kSpeedOption, speed_option, S);
    reals(kBaseSpeed, base_speed, S);
    // The general text is copied into a fixed-width field from general_len characters.
    keep(kGeneralText, KEST_COPY_CVECTOR(general_text, cfg::kGeneralTextWidth, general_len));
    ints(kStageThermo, stage_thermo, kThermoWords * S);
    word(b, kNcase) = ncase;
    ints(kCaseNstage, case_nstage, C);
    ints(kPlossForm, ploss_form, C);
    reals(kPlossCoef, ploss_coef, kMaxPloss * C);
    ints(kCaseStages, case_stages, S * C);
    const double* ranges[7] = {head_speed_range,  head_volume_range, poly_speed_range,
                               poly_volume_range, surge_speed_range, ploss_speed_range,
                               ploss_volume_range};
    // The seven range arrays fill kRanges to kRanges+6 in this order, two values per stage each;
    // poly_speed_range, for example, lands at kRanges+2.
    for (int k = 0; k < 7; ++k) reals(kRanges + k, ranges[k], 2 * S);
    reals(kCpCv, &cp_cv_ratio, 1);
    // Only allocated here; init writes the stage boundaries (stage count plus one) and the start
    // stages into these two arrays.
    keep(kStageStart, NUV_IMALLOC(S + 1));
    keep(kStartStages, NUV_IMALLOC(S));
    word(b, kVolflowUnit) = volflow_unit;
    word(b, kMassflowUnit) = massflow_unit;
    word(b, kPowerUnit) = power_unit;
    word(b, kSpeedUnit) = speed_unit;
    word(b, kHeadUnit) = head_unit;
    reals(kInitSpeed, &init_speed, 1);
    word(b, kNcomp) = N;
    word(b, kNcs) = C;
    word(b, kNst) = S;
    word(b, kMaxNint) = max_nint;
    // The recorded widths are the compile-time maxima, not the max_head and related arguments, and
    // init uses them to slice the coefficient arrays.
    word(b, kMaxHeadWord) = kMaxHead;
    word(b, kMaxEffWord) = kMaxEff;
    word(b, kMaxSurgeWord) = kMaxSurge;
    word(b, kMaxPlossWord) = kMaxPloss;
    // False when any copy or allocation was refused.
    return ok;
  };
  // The builder on the record's own arrays, with five more work arrays of
  // its own; a refused one fails the creation before the builder runs.
  const auto build_structure = [&](int64_t b, int64_t& errors) {
    // The five arrays are freed when the lambda returns, after the builder has finished with them.
    IntAreas areas;
    int64_t* w[5];
    for (auto& p : w) {
      // Each holds S zeroed entries.
      p = areas.take(S);
      if (p == nullptr) {
        // A refused array counts as one error and the builder never runs.
        errors += 1;
        return;
      }
    }
    const build::Arrays a = build::arrays_of(b);
    const build::Limits l = build::limits_of(b);
    char work[cfg::kTitleWidth];
    // A blank work title of the full title width for the builder.
    std::memset(work, ' ', sizeof work);
    // Fills the record's variable and equation arrays within its limits and adds any problems to
    // errors.
    nuv_ccomp_build(
        directory, model, work, nstage, stage_nint, work1, work2, outlet_dest, equal_head_next,
        equal_eff_next, stage_comp_names, stage_ncomp, stage_comp_index, ncomp, work3, work4, ncase,
        case_stages, case_nstage, volflow_unit, massflow_unit, power_unit, speed_unit, head_unit,
        nst, ncs, head_form, max_head, poly_form, max_poly, surge_form, max_surge, ploss_form,
        max_ploss, w[0], w[1], w[2], w[3], w[4], stage_thermo, options, l.vars, l.eqns, l.nz,
        a.init, a.lower, a.upper, a.aux, a.nz_vars, a.nz_eqns, a.var_names, a.eqn_names,
        a.class_letters, a.spec_letters, a.port_codes, a.spec_quals, a.var_types, std_unit,
        err_unit, errors, dir_len, model_len, cfg::kTitleWidth, kNameWidth, 1, 1, 1, 1, 1);
  };
  const create::Record r{.words = kRecordWords,
                         .model = model,
                         .model_len = model_len,
                         .nvar = nvar,
                         .neqn = neqn,
                         .nnz = nnz,
                         .title = title,
                         .title_len = title_len,
                         .directory = directory,
                         .dir_len = dir_len,
                         .options = options};
  const create::Steps steps{
      .routine = "nuv_ccomp_create",
      .model_number = kModelNumber,
      .store_zone = store_zone,
      .register_methods = NUV_CCOMP_REG_MTHDS_F,
      .build = build_structure,
      .release = release,
      // Grouping reports through its count alone.
      .grouping_failure = nullptr,
  };
  int64_t errors = 0;
  // No handed arrays are passed; everything the block needs was copied in store_zone.
  block = create::run(r, std::span<const create::Handed>(), steps, errors);
}

extern "C" void nuv_ccomp_create_cfg(char* dir, char* model, int64_t&, int64_t& block,
                                     int64_t dir_len, int64_t model_len) {
  block = 0;
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  int64_t unit_errors = 0;
  const int64_t one = 1, two = 2;
  // Default units switch to setting 1 while the configuration is read, and each exit below
  // switches them back with setting 2.
  KESTBLK_SETDEFAULTUNITS_F(one, unit_errors);

  // Both texts at their full widths, each ending at its first NUL.
  char dirbuf[cfg::kDirWidth], modelbuf[cfg::kModelWidth];
  // Input lengths are capped at the buffer widths before the texts are copied in.
  text::put(dirbuf, cfg::kDirWidth, text::view(dir, std::min(dir_len, cfg::kDirWidth)));
  text::put(modelbuf, cfg::kModelWidth, text::view(model, std::min(model_len, cfg::kModelWidth)));

  Loader config;
  if (!config.load(dirbuf, modelbuf, std_unit, err_unit)) {
    // Frees whatever the failed load had already taken.
    config.release();
    cfg::report_read_failure("nuv_ccomp_create_cfg");
    KESTBLK_SETDEFAULTUNITS_F(two, unit_errors);
    return;
  }
  // The four work arrays the builder shares with the creation.
  IntAreas areas;
  int64_t* w[4];
  for (auto& p : w) {
    // Each holds config.nst zeroed entries.
    p = areas.take(config.nst);
    if (p == nullptr) {
      // Arrays already taken are freed before the early return; the destructor then finds nothing
      // left to free.
      areas.release();
      config.release();
      out::history("nuv_ccomp_create_cfg", "Unable to allocate the data structure");
      KESTBLK_SETDEFAULTUNITS_F(two, unit_errors);
      return;
    }
  }
  const Tables& t = config.t;
  // The first create argument is ignored there; the maxima are the same constants store_zone
  // records as the array widths.
  const int64_t unused = 0, mh = kMaxHead, me = kMaxEff, ms = kMaxSurge, mp = kMaxPloss;
  // w[0] and w[1] become work1 and work2, and w[2] and w[3] become work3 and work4, all used by
  // the builder during creation.
  nuv_ccomp_create(
      unused, config.nstage, config.ncase, t.case_nstage, t.case_stages, t.stage_ncomp,
      t.stage_comp_names, t.stage_comp_index, config.volflow_unit, config.massflow_unit,
      config.power_unit, config.speed_unit, config.head_unit, t.stage_nint, t.case_ploss_form,
      t.case_ploss_coef, t.stage_diameter, t.stage_head_form, t.stage_head_coef, t.stage_poly_form,
      t.stage_poly_coef, t.stage_surge_form, t.stage_surge_coef, t.case_ploss_factor,
      t.stage_surge_factor, t.stage_head_factor, t.stage_poly_factor, t.stage_speed_option,
      t.stage_base_speed, t.stage_outlet_dest, t.stage_equal_head_next, t.stage_equal_eff_next,
      config.result2, config.result3, t.unit_factors, t.stage_thermo, w[0], w[1], config.init_speed,
      config.cp_cv_ratio, t.ranges[0], t.ranges[1], t.ranges[2], t.ranges[3], t.ranges[4],
      t.ranges[5], t.ranges[6], w[2], w[3], config.nst, config.ncs, config.max_nint, mh, me, ms, mp,
      config.ncomp, modelbuf, dirbuf, config.title, config.general_text, config.options, block,
      cfg::kModelWidth, cfg::kDirWidth, cfg::kTitleWidth, cfg::kGeneralTextWidth);
  // The work arrays and the loaded tables are no longer needed once the block holds its own
  // copies.
  areas.release();
  config.release();
  KESTBLK_SETDEFAULTUNITS_F(two, unit_errors);
  // A block keeps its directory; one that cannot is not handed out.
  if (block != 0 && KESTBLK_SETDIR_F(block, dirbuf, cfg::kDirWidth) == 0) {
    out::history("nuv_ccomp_create_cfg", "Unable to allocate the data structure");
    // Frees both the zone and the record, so no half-made block escapes.
    release(block);
    block = 0;
  }
}

extern "C" void nuv_ccomp_destroy(int64_t& block) {
  // A zero block holds nothing to free.
  if (block == 0) return;
  release(block);
}

// Column creation by host code, and destruction.
#include <algorithm>
#include <string>
#include <vector>

#include "host/nuvmalloc.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "models/column/col.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/common/units.h"

// The registration routine handed to create::run as the register_methods step; it takes the block
// by reference, like the other create-time routines.
KEST_EXPORT void NUV_COL_REG_MTHDS_F(const int64_t& block);

namespace kest::col {
namespace {

using rec::word;
// Routine name used both for the history message on a refused configuration and as the routine of
// the create steps.
constexpr const char* kRoutine = "NUV_COL_BASE_CREATE";

// The zone's arrays in the destroy's order.
void release_zone(int64_t own) {
  using create::Store;
  // Lists every array that store_zone allocates, each with the store it came from, so each is
  // freed by the matching kind. The order is mostly the reverse of store_zone's allocations,
  // except that the option text comes last instead of just before the thermo words.
  create::release_zone(
      own, {{kRealD, Store::Real},       {kRealC, Store::Real},       {kRealB, Store::Real},
            {kRealA, Store::Real},       {kStageWork2, Store::Int},   {kStageWork1, Store::Int},
            {kStripperNames, Store::Char}, {kStrippers, Store::Int},  {kSettingB, Store::Int},
            {kPaNames, Store::Char},     {kPumparounds, Store::Int},  {kFirstPa, Store::Int},
            {kLiqThermal, Store::Int},   {kVapThermal, Store::Int},   {kMurphree, Store::Int},
            {kPressures, Store::Int},    {kCoolers, Store::Int},      {kHeaters, Store::Int},
            {kWaterDraws, Store::Int},   {kFirstWater, Store::Int},   {kLiqDraws, Store::Int},
            {kLiqHeader, Store::Int},    {kVapDraws, Store::Int},     {kVapHeader, Store::Int},
            {kFeeds, Store::Int},        {kFeedHeads, Store::Int},    {kThermo, Store::Int},
            {kCompIds, Store::Int},      {kColumnText, Store::Char},  {kOptionText, Store::Char}});
}

// A caller's text of `hidden` characters copied into `count` characters:
// what it holds up to the shorter of the two, blank-padded.
int64_t copy_text(const char* text, int64_t hidden, int64_t count) {
  // A negative count gives an empty field, and the count is still passed on as is.
  std::string field(static_cast<std::size_t>(std::max<int64_t>(count, 0)), ' ');
  // Clamps the copy to the shorter length. For example, hidden 40 and count 32 copy 32 characters
  // and drop the rest; hidden 10 and count 32 copy 10 and leave 22 blanks; a negative hidden
  // length copies nothing.
  const int64_t n = std::min(std::max<int64_t>(hidden, 0), count);
  if (text != nullptr && n > 0) std::copy_n(text, n, field.begin());
  // The returned store offset goes to store_zone's keep, where zero counts as a failed allocation.
  return KEST_COPY_CVECTOR(field.data(), count, count);
}

}  // namespace
}  // namespace kest::col

using namespace kest;
using namespace kest::col;

// A zero block is ignored, so destroying a block whose creation never produced a record does
// nothing.
extern "C" void nuv_col_destroy(int64_t& block) {
  if (block == 0) return;
  // The zone is reached through the own index; a record whose zone was never
  // filled is its own.
  const int64_t own = word(block, kOwn) != 0 ? word(block, kOwn) : block;
  // The zone is released before the base destroy, because the own index may be the record itself,
  // and its words must still be readable while the offsets are fetched.
  release_zone(own);
  KESTBLK_BASE_DESTROY_F(block);
}

// Unnamed parameters are accepted and ignored; the trailing lengths are the hidden character
// lengths of the text arguments, in the order those texts appear. Every exit from this entry
// restores the default units with setting 2 after setting them to 1 for the creation.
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
    int64_t, int64_t, int64_t pa_names_len, int64_t ss_names_len) {
  // Cleared first, so a refused configuration leaves the caller with no block.
  block = 0;
  int64_t errors = 0;
  const int64_t one = 1, two = 2;
  KESTBLK_SETDEFAULTUNITS_F(one, errors);
  // The count from the unit call is dropped, so creation starts from zero errors.
  errors = 0;
  const auto restore_units = [&] {
    int64_t e = 0;
    KESTBLK_SETDEFAULTUNITS_F(two, e);
  };
  // Looked up once and handed to the builder inside the build step.
  const int64_t std_unit = out::unit_of("STD"), err_unit = out::unit_of("ERR");

  // Holds only the counts, caps and tables that layout_ok walks, so the configuration is checked
  // before anything is allocated.
  const Layout layout{nc,          stages,      feed_cap,     feed_heads,   feeds,
                      vap_cap,     vap_header,  vap_draws,    liq_cap,      liq_header,
                      liq_draws,   water_cap,   first_water,  water_draws,  water_count,
                      heater_cap,  heater_count, cooler_cap,  cooler_count, pressure_cap,
                      pressure_count, pa_cap,   first_pa,     pumparounds,  pa_count,
                      ss_cap,      ss_count,    murphree_cap, murphree,     thermal_cap,
                      vap_thermal, liq_thermal};
  // On refusal nothing has been allocated, so the message, the unit restore and the return are all
  // that is needed.
  if (!layout_ok(layout)) {
    out::history(kRoutine, "INVALID COLUMN CONFIGURATION.");
    restore_units();
    return;
  }

  // Copies the configuration into the record's words. After a failed allocation it keeps going, so
  // every word is still written, with failed offsets left as zero. It returns false if any kept
  // offset was zero.
  const auto store_zone = [&](int64_t b) {
    bool ok = true;
    const auto keep = [&](int k, int64_t offset) {
      word(b, k) = offset;
      ok = ok && offset != 0;
    };
    const auto list = [&](int k, const int64_t* values, int64_t count) {
      keep(k, KEST_COPY_IVECTOR(values, count));
    };
    // Both own words point at the record itself; destroy and the evaluation entry reach the zone
    // through kOwn.
    word(b, kOwn) = b;
    word(b, kOwn2) = b;
    keep(kColumnText, copy_text(column_text, column_text_len, kColumnTextWidth));
    word(b, kNc) = nc;
    list(kCompIds, comp_ids, nc);
    list(kThermo, thermo, kThermoWords);
    word(b, kSettingD) = setting_d;
    word(b, kSettingE) = setting_e;
    word(b, kPhase) = phase;
    word(b, kWater) = water;
    // Logical inputs are stored as 0 or 1 through truth.
    word(b, kSwitch) = truth(column_switch) ? 1 : 0;
    keep(kOptionText, copy_text(option_text, option_text_len, kOptionTextWidth));
    word(b, kSettingF) = setting_f;
    word(b, kReversal) = reversal;
    word(b, kStages) = stages;
    word(b, kSettingA) = setting_a;
    // Tables hold cap + 1 entries, matching the pointers up to cap + 1 that layout_ok accepts; for
    // example, feed_cap 3 stores 4 heads and 4 × kFeedWords feed words.
    list(kFeedHeads, feed_heads, feed_cap + 1);
    list(kFeeds, feeds, kFeedWords * (feed_cap + 1));
    word(b, kVapTotal) = vap_total;
    list(kVapHeader, vap_header, vap_cap + 1);
    list(kVapDraws, vap_draws, kDrawWords * (vap_cap + 1));
    word(b, kLiqTotal) = liq_total;
    list(kLiqHeader, liq_header, liq_cap + 1);
    list(kLiqDraws, liq_draws, kDrawWords * (liq_cap + 1));
    word(b, kWaterCount) = water_count;
    list(kFirstWater, first_water, water_cap + 1);
    list(kWaterDraws, water_draws, kWaterWords * (water_cap + 1));
    word(b, kHeaterCount) = heater_count;
    list(kHeaters, heaters, heater_cap + 1);
    word(b, kCoolerCount) = cooler_count;
    list(kCoolers, coolers, cooler_cap + 1);
    word(b, kPressureCount) = pressure_count;
    // Sized by kPressureSpare instead of one spare entry, matching layout_ok's upper bound on
    // pressure_count.
    list(kPressures, pressures, pressure_cap + kPressureSpare);
    word(b, kMurphreeCount) = murphree_count;
    list(kMurphree, murphree, murphree_cap + 1);
    word(b, kVapThermalCount) = vap_thermal_count;
    list(kVapThermal, vap_thermal, thermal_cap + 1);
    word(b, kLiqThermalCount) = liq_thermal_count;
    list(kLiqThermal, liq_thermal, thermal_cap + 1);
    word(b, kPaCount) = pa_count;
    list(kFirstPa, first_pa, pa_cap + 1);
    list(kPumparounds, pumparounds, kPaWords * (pa_cap + 1));
    // Name fields are 2 × cap + 8 characters long; pa_cap 5 gives 18.
    keep(kPaNames, copy_text(pa_names, pa_names_len, 2 * pa_cap + 8));
    word(b, kStripperCount) = ss_count;
    list(kSettingB, setting_b, ss_cap + 1);
    list(kStrippers, strippers, kStripperWords * (ss_cap + 1));
    keep(kStripperNames, copy_text(ss_names, ss_names_len, 2 * ss_cap + 8));
    word(b, kSettingC) = setting_c;
    // The stage work arrays are sized by the stage count and are not filled here.
    keep(kStageWork1, NUV_IMALLOC(stages));
    keep(kStageWork2, NUV_IMALLOC(stages));
    word(b, kFeedDp) = feed_dp;
    // Each real gets a one-element real array; the value is written only when the allocation
    // succeeded, since a zero offset has already cleared ok through keep.
    for (auto [k, value] : {std::pair{kRealA, real_a}, {kRealB, real_b}, {kRealC, real_c},
                            {kRealD, real_d}}) {
      keep(k, NUV_DMALLOC(one));
      if (word(b, k) != 0) rec::delem(word(b, k), 1) = value;
    }
    // Stored as 0 or 1 here; the evaluation entry turns them into -1 or 0 before passing them to
    // the host.
    word(b, kPresolveA) = truth(presolve_a) ? 1 : 0;
    word(b, kPresolveB) = truth(presolve_b) ? 1 : 0;
    word(b, kNormH) = truth(norm_h) ? 1 : 0;
    word(b, kMassUnit) = mass_unit;
    word(b, kVolFlag) = vol_flag;
    word(b, kSecondUnit) = second_unit;
    word(b, kThirdUnit) = third_unit;
    return ok;
  };

  // The two nvar outputs are set before the build. The builder writes into the record's own
  // arrays, but nuv_col_build is given the caller's configuration arrays, not the zone copies.
  const auto build = [&](int64_t b, int64_t& build_errors) {
    nvar_copy1 = nvar;
    nvar_copy2 = nvar;
    const build::Arrays a = build::arrays_of(b);
    nuv_col_build(block_name, abbreviations, nc, comp_ids, thermo, options, phase, water,
                  reversal, stages, feed_heads, feeds, setting_a, vap_header, vap_draws,
                  vap_total, liq_header, liq_draws, liq_total, first_water, water_draws,
                  water_count, heaters, heater_count, coolers, cooler_count, pressures,
                  pressure_count, first_pa, pumparounds, pa_count, setting_b, strippers, ss_count,
                  murphree, murphree_count, vap_thermal, vap_thermal_count, liq_thermal,
                  liq_thermal_count, setting_c, feed_dp, alternative, mass_unit, vol_flag,
                  second_unit, third_unit, norm_h, spec_mode, spec1, spec2, spec3, spec4, spec5,
                  spec6, spec7, spec8, nvar, neqn, nnz, a.init, a.lower, a.upper, a.aux,
                  a.nz_vars, a.nz_eqns, rec::carray(b, rec::kText30), a.var_names, a.eqn_names,
                  a.class_letters, a.spec_letters, a.port_codes, a.spec_quals, a.var_types,
                  std_unit, err_unit, build_errors, block_name_len, kAbbrWidth, 1, 1, 1, 1, 1, 1);
  };

  // The record is never smaller than kRecordWords, even if the caller asks for fewer words.
  const create::Record r{.words = std::max(record_size, kRecordWords),
                         .model = block_name,
                         .model_len = block_name_len,
                         .nvar = nvar,
                         .neqn = neqn,
                         .nnz = nnz,
                         .title = title,
                         .title_len = title_len,
                         .directory = common_text,
                         .dir_len = common_text_len,
                         .options = options};
  // Release wraps destroy in a lambda because nuv_col_destroy takes the block by reference, while
  // the step hands over a value.
  const create::Steps steps{
      .routine = kRoutine,
      .model_number = kModelNumber,
      .store_zone = store_zone,
      .register_methods = NUV_COL_REG_MTHDS_F,
      .build = build,
      .release = [](int64_t b) { nuv_col_destroy(b); },
      .grouping_failure = nullptr,
      .ports_failure = "ERROR WHILE CREATING PORTS.",
  };
  // The block returned by create::run is written to the caller, and the units are then restored
  // whatever the outcome.
  block = create::run(r, {}, steps, errors);
  restore_units();
}

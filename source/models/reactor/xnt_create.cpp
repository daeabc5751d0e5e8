// Extent-of-reaction creation (from a configuration file and by host code)
// and release.
#include <algorithm>
#include <array>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/wikest_xnt.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/cfg_frame.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/common/units.h"
#include "models/reactor/reactor_sections.h"
#include "models/reactor/xnt.h"

// Method registration handed to the create steps.
KEST_EXPORT void NUV_XNT_REG_MTHDS_F(const int64_t& block);

namespace kest::xnt {
namespace {

using rec::word;
using create::Store;

// Clamps a size to zero or more.
int64_t pos0(int64_t v) { return std::max<int64_t>(v, 0); }

// The chemistry records first, then the zone's arrays, then the record.
void release(int64_t block) {
  // Everything in the zone is listed with its storage kind so each array is freed by the matching
  // call.
  reactor::release_chemistry(block, kChemRec);
  create::release_zone(
      block, {{kCounts, Store::Int},     {kLists, Store::Int},       {kThermo, Store::Int},
              {kOrder, Store::Int},      {kHeatData, Store::Int},    {kExclusions, Store::Int},
              {kRptr, Store::Int},       {kPptr, Store::Int},        {kRpos, Store::Int},
              {kPpos, Store::Int},       {kKeys, Store::Int},        {kConsPtr, Store::Int},
              {kConsRxn, Store::Int},    {kConsEntry, Store::Int},   {kProdPtr, Store::Int},
              {kProdRxn, Store::Int},    {kProdEntry, Store::Int},   {kImixList, Store::Int},
              {kImixTable, Store::Int},  {kFlags, Store::Int},       {kMassFactor, Store::Real},
              {kVolumeFactor, Store::Real}, {kHeatFactor, Store::Real}, {kKeyCoef, Store::Real},
              {kRcoef, Store::Real},     {kPcoef, Store::Real},      {kGeneralText, Store::Char},
              {kThermoText, Store::Char}});
  KESTBLK_BASE_DESTROY_F(block);
}

// Everything the host-code route hands to the zone and the builder.
struct Setup {
  int64_t nss, subset, ncomp, imix_third, sign, phase, free_water, chem_flag, chem_rec;
  const int64_t *counts, *lists, *imix_list, *imix_table;
  int64_t* thermo;
  int64_t thermo_check, extended, mass_unit, volume_unit;
  double mass_factor, volume_factor, heat_factor;
  const char *thermo_text, *general_text;
  const int64_t* options;
  // `nrc` reactions are used by the builder, while `nrc_sized` below gives the per-reaction array
  // lengths that are copied.
  int64_t nrc, nrc2, sizing;
  const int64_t* order;
  int64_t series, heat_option;
  const int64_t *heat_data, *exclusions, *rptr, *pptr, *rpos, *ppos;
  const double *rcoef, *pcoef;
  const int64_t* keys;
  const double* key_coef;
  const int64_t *flags, *cons_ptr, *cons_rxn, *cons_entry, *prod_ptr, *prod_rxn, *prod_entry;
  const char *inlet_names, *outlet_names;
  int64_t outlet_switch;
  const char *heat_in_names, *heat_out_names;
  // `capacity` is the length of every entry and usage list array.
  int64_t nrc_sized, capacity;
  char* comp_names;
  int64_t std_unit, err_unit;
};

// Copies each array into block storage and stores its offset in the record; a zero offset from any
// copy makes the result false while later copies still run.
bool store_zone(int64_t block, const Setup& z) {
  bool ok = true;
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  // Per-reaction arrays are copied at their sized length, and pointer arrays need one more
  // element.
  const int64_t nrc = z.nrc_sized, ncap = z.capacity;
  // Usage pointers have one slot per component plus one; with nss=1 and ncomp=5 that is 6,
  // matching indices 0..n.
  const int64_t per = z.nss * z.ncomp + 1;
  const int64_t third = z.imix_third + 1;
  word(block, kNss) = z.nss;
  word(block, kSubset) = z.subset;
  keep(kCounts, KEST_COPY_IVECTOR(z.counts, z.nss + 1));
  keep(kLists, KEST_COPY_IVECTOR(z.lists, (z.nss + 1) * z.ncomp));
  word(block, kNcomp) = z.ncomp;
  keep(kImixList, KEST_COPY_IVECTOR(z.imix_list, (z.nss + 1) * third));
  keep(kImixTable, KEST_COPY_IVECTOR(z.imix_table, (z.nss + 1) * z.ncomp * third));
  word(block, kImixThird) = z.imix_third;
  keep(kThermo, KEST_COPY_IVECTOR(z.thermo, kThermoWords));
  word(block, kPhase) = z.phase;
  word(block, kFreeWater) = z.free_water;
  word(block, kChemFlag) = z.chem_flag;
  // Switches are kept as exactly 0 or 1.
  word(block, kThermoCheck) = z.thermo_check != 0 ? 1 : 0;
  word(block, kExtended) = z.extended != 0 ? 1 : 0;
  word(block, kSign) = z.sign;
  word(block, kMassUnit) = z.mass_unit;
  word(block, kVolumeUnit) = z.volume_unit;
  keep(kMassFactor, KEST_COPY_DVECTOR(&z.mass_factor, 1));
  keep(kVolumeFactor, KEST_COPY_DVECTOR(&z.volume_factor, 1));
  keep(kHeatFactor, KEST_COPY_DVECTOR(&z.heat_factor, 1));
  // General text is kept as 8 characters and thermo text as 80.
  keep(kGeneralText, KEST_COPY_CVECTOR(z.general_text, 8, 8));
  keep(kThermoText, KEST_COPY_CVECTOR(z.thermo_text, 80, 80));
  word(block, kNrc) = z.nrc;
  word(block, kNrc2) = z.nrc2;
  word(block, kSizing) = z.sizing;
  keep(kOrder, KEST_COPY_IVECTOR(z.order, nrc));
  word(block, kSeries) = z.series;
  word(block, kHeatOption) = z.heat_option;
  // Heat data and exclusions exist only for a heat option of zero or more.
  if (z.heat_option >= 0) {
    keep(kHeatData, KEST_COPY_IVECTOR(z.heat_data, 8 * nrc));
    keep(kExclusions, KEST_COPY_IVECTOR(z.exclusions, nrc));
  }
  keep(kRptr, KEST_COPY_IVECTOR(z.rptr, nrc + 1));
  keep(kPptr, KEST_COPY_IVECTOR(z.pptr, nrc + 1));
  keep(kRpos, KEST_COPY_IVECTOR(z.rpos, ncap));
  keep(kPpos, KEST_COPY_IVECTOR(z.ppos, ncap));
  keep(kKeys, KEST_COPY_IVECTOR(z.keys, nrc));
  keep(kKeyCoef, KEST_COPY_DVECTOR(z.key_coef, nrc));
  keep(kFlags, KEST_COPY_IVECTOR(z.flags, nrc));
  keep(kRcoef, KEST_COPY_DVECTOR(z.rcoef, ncap));
  keep(kPcoef, KEST_COPY_DVECTOR(z.pcoef, ncap));
  keep(kConsPtr, KEST_COPY_IVECTOR(z.cons_ptr, per));
  keep(kConsRxn, KEST_COPY_IVECTOR(z.cons_rxn, ncap));
  keep(kConsEntry, KEST_COPY_IVECTOR(z.cons_entry, ncap));
  keep(kProdPtr, KEST_COPY_IVECTOR(z.prod_ptr, per));
  keep(kProdRxn, KEST_COPY_IVECTOR(z.prod_rxn, ncap));
  keep(kProdEntry, KEST_COPY_IVECTOR(z.prod_entry, ncap));
  word(block, kNrcSized) = z.nrc_sized;
  word(block, kCapacity) = z.capacity;
  return ok;
}

void build_structure(int64_t block, const Setup& z, const char* model, int64_t& errors) {
  // The builder fills the block's variable and equation arrays within the block's limits.
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  // Sent as the builder's trailing length arguments.
  const int64_t t = 32, c = 1;
  nuv_xnt_build(model, z.nss, z.subset, z.comp_names, z.counts, z.lists, z.imix_list,
                z.imix_table, z.ncomp, z.thermo, z.phase, z.free_water, z.chem_flag, z.chem_rec,
                z.sign, z.mass_unit, z.volume_unit, rec::iarray(block, rec::kOptions),
                z.inlet_names, z.outlet_names, z.outlet_switch, z.heat_in_names,
                z.heat_out_names, z.nrc, z.nrc2, z.exclusions, z.order, z.series, z.heat_option,
                z.cons_ptr, z.cons_rxn, z.prod_ptr, z.prod_rxn, z.keys, z.flags, l.vars, l.eqns,
                l.nz, a.init, a.lower, a.upper, a.aux, a.scales, a.nz_vars, a.nz_eqns,
                a.var_names, a.eqn_names, a.class_letters, a.spec_letters, a.port_codes,
                a.spec_quals, a.var_types, z.std_unit, z.err_unit, errors, t, t, t, t, t, t, c, c,
                c, c, c);
}

}  // namespace
}  // namespace kest::xnt

using namespace kest;
using namespace kest::xnt;

KEST_EXPORT void NUV_XNT_BASE_CREATE(
    const int64_t& words, const int64_t& nss, const int64_t& subset, const char*,
    const int64_t* counts, const int64_t* lists, const int64_t& ncomp, const int64_t* imix_list,
    const int64_t* imix_table, const int64_t& imix_third, const int64_t& sign, int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& thermo_check, const int64_t& extended,
    const int64_t& mass_unit, const int64_t& volume_unit, const double& mass_factor,
    const double& volume_factor, const double& heat_factor, const char* thermo_text,
    const char* general_text, const int64_t* options, const int64_t& nrc, const int64_t& nrc2,
    const int64_t& sizing, const int64_t* order, const int64_t& series,
    const int64_t& heat_option, const int64_t* heat_data, const int64_t* exclusions,
    const int64_t* rptr, const int64_t* pptr, const int64_t* rpos, const int64_t* ppos,
    const double* rcoef, const double* pcoef, const int64_t* keys, const double* key_coef,
    const int64_t* flags, const int64_t* cons_ptr, const int64_t* cons_rxn,
    const int64_t* cons_entry, const int64_t* prod_ptr, const int64_t* prod_rxn,
    const int64_t* prod_entry, const char* inlet_names, const char* outlet_names,
    const int64_t& outlet_switch, const char* heat_in_names, const char* heat_out_names,
    const int64_t& nrc_sized, const int64_t& capacity, const char* model, const char* directory,
    const char* title, const int64_t&, int64_t& block, int64_t, int64_t, int64_t general_len,
    int64_t, int64_t, int64_t, int64_t, int64_t model_len, int64_t dir_len, int64_t title_len) {
  // Cleared first so the caller sees 0 unless a block is made.
  block = 0;
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  const int64_t zero = 0;
  // The exclusions are read only with a heat option; otherwise a single zero stands in their
  // place.
  const int64_t* no_exclusions = heat_option >= 0 ? exclusions : &zero;
  int64_t nvar = 0, neqn = 0, nnz = 0;
  // Both counting calls take the same variable, equation and non-zero counters, which size the
  // record.
  SARQ_XNTNMZ(options, thermo, phase, free_water, chem_flag, chem_rec, nss, subset, counts, lists,
              ncomp, volume_unit, nrc, nrc2, series, heat_option, flags, cons_ptr, cons_rxn,
              prod_ptr, prod_rxn, nvar, neqn, nnz);
  const int64_t one = 1;
  SARQ_IMIX1NMZ(nss, subset, one, imix_list, imix_table, ncomp, thermo, options, nvar, neqn, nnz);
  // The builder writes abbreviations into its name buffer: a work list of its
  // own, so the caller's names are neither written nor read past their end.
  std::vector<char> comp_names(static_cast<std::size_t>(std::max<int64_t>(ncomp, 1) * 32), ' ');
  // The general text is copied into an 8-character padded buffer.
  char general[8];
  text::put(general, 8, text::view(general_text, std::max<int64_t>(general_len, 0)));
  // Sizes are clamped to zero or more before they size any copy.
  const Setup z{.nss = pos0(nss),
                .subset = subset,
                .ncomp = pos0(ncomp),
                .imix_third = pos0(imix_third),
                .sign = sign,
                .phase = phase,
                .free_water = free_water,
                .chem_flag = chem_flag,
                .chem_rec = chem_rec,
                .counts = counts,
                .lists = lists,
                .imix_list = imix_list,
                .imix_table = imix_table,
                .thermo = thermo,
                .thermo_check = thermo_check,
                .extended = extended,
                .mass_unit = mass_unit,
                .volume_unit = volume_unit,
                .mass_factor = mass_factor,
                .volume_factor = volume_factor,
                .heat_factor = heat_factor,
                .thermo_text = thermo_text,
                .general_text = general,
                .options = options,
                .nrc = nrc,
                .nrc2 = nrc2,
                .sizing = sizing,
                .order = order,
                .series = series,
                .heat_option = heat_option,
                .heat_data = heat_data,
                .exclusions = no_exclusions,
                .rptr = rptr,
                .pptr = pptr,
                .rpos = rpos,
                .ppos = ppos,
                .rcoef = rcoef,
                .pcoef = pcoef,
                .keys = keys,
                .key_coef = key_coef,
                .flags = flags,
                .cons_ptr = cons_ptr,
                .cons_rxn = cons_rxn,
                .cons_entry = cons_entry,
                .prod_ptr = prod_ptr,
                .prod_rxn = prod_rxn,
                .prod_entry = prod_entry,
                .inlet_names = inlet_names,
                .outlet_names = outlet_names,
                .outlet_switch = outlet_switch,
                .heat_in_names = heat_in_names,
                .heat_out_names = heat_out_names,
                .nrc_sized = pos0(nrc_sized),
                .capacity = pos0(capacity),
                .comp_names = comp_names.data(),
                .std_unit = std_unit,
                .err_unit = err_unit};
  // The record is never smaller than `kRecordWords`.
  const create::Record r{.words = std::max(words, kRecordWords),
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
  // Releasing a failed block goes through `on_release` first; `after` runs once the create steps
  // have finished.
  reactor::OptionChemistry option_chemistry(options, chem_rec);
  const create::Steps steps{
      .routine = "nuv_xnt_base_create",
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, z); },
      .register_methods = NUV_XNT_REG_MTHDS_F,
      .build = [&](int64_t b, int64_t& errors) { build_structure(b, z, model, errors); },
      .release =
          [&](int64_t b) {
            option_chemistry.on_release(b);
            release(b);
          },
  };
  int64_t errors = 0;
  // The chemistry record is registered with its free routine so a failed create releases it.
  block = create::run(r, {{kChemRec, chem_rec, NUV_FREE_CHEMISTRY}}, steps, errors);
  option_chemistry.after(block);
}

// Reads the configuration twice, sizing then filling, and builds a one-stream model from it
// through `NUV_XNT_BASE_CREATE`.
extern "C" void nuv_xnt_create_cfg(char* dir, char* model, int64_t&, int64_t& block, int64_t,
                                   int64_t) {
  block = 0;
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  int64_t errors = 0;
  const int64_t one = 1, two = 2;
  KESTBLK_SETDEFAULTUNITS_F(one, errors);
  // Errors start from zero for the reads.
  errors = 0;
  // The directory is taken as 48 characters and the model name as 32.
  char dirbuf[cfg::kDirWidth], modelbuf[cfg::kModelWidth];
  text::put(dirbuf, cfg::kDirWidth, text::view(dir, cfg::kDirWidth));
  text::put(modelbuf, cfg::kModelWidth, text::view(model, cfg::kModelWidth));

  // Component room comes from `NUV_MAXCOMP`; `nc` is at least 1 so every vector has storage.
  const int64_t ncomp = pos0(NUV_MAXCOMP());
  const auto nc = static_cast<std::size_t>(std::max<int64_t>(ncomp, 1));
  // Two streams' worth of counts and lists, since the model is made with nss=1 and counts take
  // nss+1 entries.
  std::vector<int64_t> counts(2, 0), lists(2 * nc, 0), cons_ptr(nc + 1, 0), prod_ptr(nc + 1, 0);
  std::vector<char> names(32 * nc, ' ');
  char title[cfg::kTitleWidth], general[cfg::kGeneralTextWidth], thermo_text[cfg::kLineWidth];
  std::fill(std::begin(title), std::end(title), ' ');
  std::fill(std::begin(general), std::end(general), ' ');
  std::fill(std::begin(thermo_text), std::end(thermo_text), ' ');
  int64_t thermo[kThermoWords], options[kOptionWords] = {};
  // These start values match the reader's presets; `capacity` 25 is the first token room.
  int64_t nrc = 0, allocated = 1, capacity = 25, sign = -1, phase = 0, free_water = 0;
  int64_t thermo_check = 0, extended = 1, mass_unit = 0, volume_unit = 0;
  double mass_factor = 0, volume_factor = 0, heat_factor = 0;
  const int64_t thermo_len = kThermoWords, options_len = kOptionWords;

  // The reaction arrays of one reader call.
  struct Arrays {
    std::vector<int64_t> rptr, pptr, rpos, ppos, keys, crxn, centry, prxn, pentry, codes;
    std::vector<double> rcoef, pcoef, key_coef;
    std::vector<char> texts;
    void size(int64_t reactions, int64_t entries, int64_t tokens) {
      const auto r = static_cast<std::size_t>(std::max<int64_t>(reactions, 1));
      const auto e = static_cast<std::size_t>(std::max<int64_t>(entries, 1));
      const auto t = static_cast<std::size_t>(std::max<int64_t>(tokens, 1));
      rptr.assign(r + 1, 0);
      pptr.assign(r + 1, 0);
      keys.assign(r, 0);
      key_coef.assign(r, 0.0);
      rpos.assign(e, 0);
      ppos.assign(e, 0);
      crxn.assign(e, 0);
      centry.assign(e, 0);
      prxn.assign(e, 0);
      pentry.assign(e, 0);
      rcoef.assign(e, 1.0);
      pcoef.assign(e, 1.0);
      codes.assign(t, 0);
      // Token texts use the reader's 32-character slots.
      texts.assign(32 * t, ' ');
    }
  } a;
  const auto read = [&](int64_t pass) {
    nuv_xnt_read_cfg(dirbuf, modelbuf, title, pass, nrc, counts.data(), ncomp, thermo_len,
                     allocated, capacity, lists.data(), names.data(), sign, thermo, phase,
                     free_water, thermo_check, extended, mass_unit, volume_unit, mass_factor,
                     volume_factor, heat_factor, thermo_text, general, options, options_len,
                     a.rptr.data(), a.pptr.data(), a.rpos.data(), a.ppos.data(), a.rcoef.data(),
                     a.pcoef.data(), a.keys.data(), a.key_coef.data(), cons_ptr.data(),
                     a.crxn.data(), a.centry.data(), prod_ptr.data(), a.prxn.data(),
                     a.pentry.data(), a.codes.data(), a.texts.data(), std_unit, err_unit, errors,
                     cfg::kDirWidth, cfg::kModelWidth, cfg::kTitleWidth, 1, cfg::kLineWidth,
                     cfg::kGeneralTextWidth, 1);
  };
  // Sizing: as often as the token capacity falls short.
  int64_t given = 25;
  // Repeats the sizing pass until `capacity` is below the room given; for example a measured 30
  // against 25 retries with 40, and a second measure of 30 ends the loop.
  while (true) {
    a.size(1, 1, given);
    capacity = given;
    read(1);
    if (capacity >= given) {
      given = capacity + 10;
      continue;
    }
    break;
  }
  // The measured capacity sizes entry and token arrays alike.
  const int64_t ncap = std::max<int64_t>(capacity, 1);
  const int64_t nrc_alloc = allocated;
  a.size(nrc_alloc, ncap, ncap);
  // Both are set again because the pass 2 presets read `capacity` as the token room.
  capacity = ncap;
  allocated = nrc_alloc;
  read(2);
  // A failed filling pass returns with `block` still 0.
  if (errors != 0) {
    cfg::report_read_failure("nuv_xnt_create_cfg");
    KESTBLK_SETDEFAULTUNITS_F(two, errors);
    return;
  }
  // The second stream holds no components.
  counts[1] = 0;
  std::array<int64_t, 4> imix_list{};
  std::vector<int64_t> imix_table(4 * nc, 0);
  const int64_t nr = std::min(nrc, nrc_alloc);
  std::vector<int64_t> order(static_cast<std::size_t>(std::max<int64_t>(nr, 1)), 0),
      flags(order.size(), 0);
  // Reactions keep file order and all carry flag 1.
  for (int64_t r = 1; r <= nr; ++r) {
    order[r - 1] = r;
    flags[r - 1] = 1;
  }
  // A file names no streams: blank texts long enough for every stream the
  // option record may ask the builder to name.
  const int64_t texts = std::max<int64_t>({options[10], options[11], 2});
  const std::vector<char> blank(static_cast<std::size_t>(texts * 32), ' ');
  const int64_t zero = 0, minus = -1, words = kRecordWords;
  // One stream, no subset, one mixing slot, heat option -1 with single zeros for heat data and
  // exclusions, and `nr` reactions sized with `ncap` entries.
  NUV_XNT_BASE_CREATE(words, one, zero, names.data(), counts.data(), lists.data(), ncomp,
                      imix_list.data(), imix_table.data(), one, sign, thermo, phase, free_water,
                      zero, zero, thermo_check, extended, mass_unit, volume_unit, mass_factor,
                      volume_factor, heat_factor, thermo_text, general, options, nr, nr, zero,
                      order.data(), zero, minus, &zero, &zero, a.rptr.data(), a.pptr.data(),
                      a.rpos.data(), a.ppos.data(), a.rcoef.data(), a.pcoef.data(),
                      a.keys.data(), a.key_coef.data(), flags.data(), cons_ptr.data(),
                      a.crxn.data(), a.centry.data(), prod_ptr.data(), a.prxn.data(),
                      a.pentry.data(), blank.data(), blank.data(), one, blank.data(),
                      blank.data(), nr, ncap, modelbuf, dirbuf, title, zero, block, 32,
                      cfg::kLineWidth, cfg::kGeneralTextWidth, 32, 32, 32, 32, cfg::kModelWidth,
                      cfg::kDirWidth, cfg::kTitleWidth);
  create::end_file_route(block, dirbuf, cfg::kDirWidth);
}

extern "C" void nuv_xnt_destroy(int64_t& block) {
  // A zero block is ignored.
  if (block == 0) return;
  release(block);
}

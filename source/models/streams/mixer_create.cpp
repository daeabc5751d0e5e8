// Mixer creation (from a configuration file and by host code) and
// destruction.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/zelkutils.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/common/units.h"
#include "models/common/cfg_frame.h"
#include "models/streams/mixer.h"
#include "models/streams/mixer_export.h"

KEST_EXPORT void NUV_MIXER_REG_MTHDS_F(const int64_t& block);

namespace kest::mixer {
namespace {

using rec::word;

enum Zone : int {
  kNsub = 63, kSubset = 64, kInlets = 65, kCounts = 66, kIds = 67, kThermo = 68, kPhase = 69,
  kFreeWater = 70, kChemFlag = 71, kChemRec = 72, kThermoCheck = 73, kExtended = 74,
  kSign = 75, kClass = 76, kGeneralText = 77, kThermoText = 78, kMassUnit = 79,
  kVolumeUnit = 80, kMassFactor = 81, kVolumeFactor = 82, kDutyFactor = 83, kMaxStream = 84,
  kLimit = 85, kFlashOption = 86,
};

// The highest stream number a STREAM statement can name (four digits).
constexpr int64_t kMaxStreamNumber = 9999;

using out::unit_of;

// Releases the mixer's arrays and then the record (failure clean-up and
// destroy alike).
void release(int64_t block) {
  NUV_FREE_CHEMISTRY(word(block, kChemRec));
  using create::Store;
  create::release_zone(block, {{kSubset, Store::Int},
                               {kCounts, Store::Int},
                               {kIds, Store::Int},
                               {kClass, Store::Int},
                               {kThermo, Store::Int},
                               {kThermoText, Store::Char},
                               {kMassFactor, Store::Real},
                               {kVolumeFactor, Store::Real},
                               {kDutyFactor, Store::Real},
                               {kGeneralText, Store::Char}});
  KESTBLK_BASE_DESTROY_F(block);
}

// Everything a creation route hands to the model zone and the builder.
struct Setup {
  int64_t nsub, subset, inlets;
  const int64_t* counts;
  const int64_t* ids;
  int64_t limit, max_stream, sign, strm_class;
  int64_t* thermo;
  int64_t phase, free_water, chem_flag, chem_rec, thermo_check, extended, flash_option;
  const char* thermo_text;
  const char* general_text;
  int64_t mass_unit, volume_unit;
  double mass_factor, volume_factor, duty_factor;
  const int64_t* options;
  // The builder's work list for the outlet's component names (limit x 32).
  char* comp_names;
  // Inlet names, outlet name, three phase-stream names, heat-stream names,
  // outlet heat (32 characters each).
  const char* names[7];
  const char* model;
  const char* directory;
  const char* title;
  int64_t model_len, dir_len, title_len;
  int64_t report_unit, message_unit;
};

// Fills the model zone; false when an allocation returned 0.
bool store_zone(int64_t block, const Setup& z) {
  word(block, kNsub) = z.nsub;
  word(block, kInlets) = z.inlets;
  bool ok = true;
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  keep(kClass, KEST_COPY_IVECTOR(&z.strm_class, 1));
  keep(kThermo, KEST_COPY_IVECTOR(z.thermo, kThermoWords));
  word(block, kPhase) = z.phase;
  word(block, kFreeWater) = z.free_water;
  word(block, kChemFlag) = z.chem_flag;
  word(block, kThermoCheck) = z.thermo_check != 0 ? 1 : 0;
  word(block, kExtended) = z.extended != 0 ? 1 : 0;
  word(block, kSign) = z.sign;
  keep(kGeneralText, KEST_COPY_CVECTOR(z.general_text, 8, 8));
  keep(kThermoText, KEST_COPY_CVECTOR(z.thermo_text, 80, 80));
  word(block, kMassUnit) = z.mass_unit;
  word(block, kVolumeUnit) = z.volume_unit;
  keep(kMassFactor, KEST_COPY_DVECTOR(&z.mass_factor, 1));
  keep(kVolumeFactor, KEST_COPY_DVECTOR(&z.volume_factor, 1));
  keep(kDutyFactor, KEST_COPY_DVECTOR(&z.duty_factor, 1));
  // The outlet sits in slot M + 1, so M + 1 slots are kept (not N + 1): the
  // host routines and the init read the outlet there.
  const int64_t slots = (z.nsub + 1) * (std::max(z.max_stream, z.inlets) + 1);
  keep(kCounts, KEST_COPY_IVECTOR(z.counts, slots));
  if (z.strm_class == 0) keep(kIds, KEST_COPY_IVECTOR(z.ids, z.limit * slots));
  word(block, kLimit) = z.limit;
  word(block, kMaxStream) = z.max_stream;
  word(block, kFlashOption) = z.flash_option;
  return ok;
}

// The builder on the record's own arrays, sized by its counts.
void build_structure(int64_t block, const Setup& z, int64_t& errors) {
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  const int64_t t = 32, letter = 1;
  nuv_mixer_build(z.directory, z.model, z.title, z.comp_names, z.nsub, z.subset, z.inlets,
                  z.max_stream, z.counts, z.ids, z.limit, z.thermo, z.phase, z.free_water,
                  z.chem_flag, z.chem_rec, z.sign, z.volume_unit, z.options, z.strm_class,
                  z.flash_option, z.names[0], z.names[1], z.names[2], z.names[3], z.names[4],
                  z.names[5], z.names[6], l.vars, l.eqns, l.nz, a.init, a.lower, a.upper, a.aux,
                  a.scales, a.nz_vars, a.nz_eqns, a.var_names, a.eqn_names, a.class_letters,
                  a.spec_letters, a.port_codes, a.spec_quals, a.var_types, z.report_unit,
                  z.message_unit, errors, z.dir_len, z.model_len, z.title_len, t, t, t, t, t, t,
                  t, t, letter, letter, letter, letter, letter);
}

// Spreads lists read one position per slot (slots 0..m) into two positions
// per slot, the substream and its empty solid part, in place: from the last
// slot down, so every slot moves before anything lands on it.
void spread(int64_t* counts, int64_t* ids, int64_t limit, int64_t m) {
  for (int64_t s = m; s >= 0; --s) {
    counts[2 * s] = counts[s];
    counts[2 * s + 1] = 0;
    if (s > 0) std::copy_n(ids + limit * s, limit, ids + 2 * limit * s);
    std::fill_n(ids + 2 * limit * s + limit, limit, 0);
  }
}

}  // namespace
}  // namespace kest::mixer

using namespace kest;
using namespace kest::mixer;

KEST_EXPORT void NUV_MIXER_BASE_CREATE(
    const int64_t& words, const int64_t& nsub, const int64_t& subset, const int64_t& inlets,
    const char*, const int64_t* counts, const int64_t* ids, const int64_t& limit,
    const int64_t& max_stream, const int64_t& sign, const int64_t& strm_class, int64_t* thermo,
    const int64_t&, const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& thermo_check, const int64_t& extended,
    const int64_t& flash_option, const char* thermo_text, const char* general_text,
    const int64_t& mass_unit, const int64_t& volume_unit, const double& mass_factor,
    const double& volume_factor, const double& duty_factor, const int64_t* options,
    const int64_t&, const char* inlet_names, const char* outlet_name, const char* phase1_name,
    const char* phase2_name, const char* phase3_name, const char* heat_names,
    const char* outlet_heat_name, const char* model, const char* directory, const char* title,
    const int64_t&, int64_t& block, const int64_t&, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t model_len, int64_t dir_len, int64_t title_len) {
  block = 0;
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t nvar = 0, neqn = 0, nnz = 0;
  SARQ_MIXERNMZ(options, thermo, phase, free_water, chem_flag, chem_rec, nsub, subset, inlets,
                max_stream, counts, ids, limit, volume_unit, strm_class, flash_option, nvar,
                neqn, nnz);
  // The builder writes the outlet's abbreviations before it reads them: it
  // gets a work list of its own, so the caller's names (argument 5, whose
  // length is not given) are neither written nor read.
  std::vector<char> comp_names(
      static_cast<std::size_t>(std::max<int64_t>(limit, 1) * cfg::kNameWidth), ' ');
  const Setup z{.nsub = nsub,
                .subset = subset,
                .inlets = inlets,
                .counts = counts,
                .ids = ids,
                .limit = limit,
                .max_stream = max_stream,
                .sign = sign,
                .strm_class = strm_class,
                .thermo = thermo,
                .phase = phase,
                .free_water = free_water,
                .chem_flag = chem_flag,
                .chem_rec = chem_rec,
                .thermo_check = thermo_check,
                .extended = extended,
                .flash_option = flash_option,
                .thermo_text = thermo_text,
                .general_text = general_text,
                .mass_unit = mass_unit,
                .volume_unit = volume_unit,
                .mass_factor = mass_factor,
                .volume_factor = volume_factor,
                .duty_factor = duty_factor,
                .options = options,
                .comp_names = comp_names.data(),
                .names = {inlet_names, outlet_name, phase1_name, phase2_name, phase3_name,
                          heat_names, outlet_heat_name},
                .model = model,
                .directory = directory,
                .title = title,
                .model_len = model_len,
                .dir_len = dir_len,
                .title_len = title_len,
                .report_unit = std_unit,
                .message_unit = err_unit};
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
  const create::Steps steps{
      .routine = "nuv_mixer_base_create",
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, z); },
      .register_methods = NUV_MIXER_REG_MTHDS_F,
      .build = [&](int64_t b, int64_t& errors) { build_structure(b, z, errors); },
      .release = release,
  };
  int64_t errors = 0;
  block = create::run(r,
                      {{kSubset, subset, create::release_int_array},
                       {kChemRec, chem_rec, NUV_FREE_CHEMISTRY}},
                      steps, errors);
}

extern "C" void nuv_mixer_create_cfg(char* dir, char* model, int64_t&, int64_t& block,
                                     int64_t dir_len, int64_t model_len) {
  block = 0;
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t errors = 0;
  const int64_t one = 1, two = 2;
  KESTBLK_SETDEFAULTUNITS_F(one, errors);
  errors = 0;

  cfg::FileNames route(dir, dir_len, model, model_len);

  // The reader's items and work lists.
  const int64_t limit = std::max<int64_t>(NUV_MAXCOMP(), 0);
  const auto per_limit = static_cast<std::size_t>(std::max<int64_t>(limit, 1));
  std::vector<int64_t> default_ids(per_limit, 0);
  std::vector<char> names(per_limit * cfg::kNameWidth, ' ');
  char title[cfg::kTitleWidth], general_text[cfg::kGeneralTextWidth];
  char thermo_text[cfg::kLineWidth];
  std::fill(std::begin(title), std::end(title), ' ');
  std::fill(std::begin(general_text), std::end(general_text), ' ');
  std::fill(std::begin(thermo_text), std::end(thermo_text), ' ');
  int64_t thermo[kThermoWords], options[kOptionWords] = {};
  int64_t inlets = 0, default_count = 0, m = 0, sign = -1, phase = 0, free_water = 0;
  int64_t thermo_check = 0, extended = 1, mass_unit = 0, volume_unit = 0, strm_class = 0;
  double mass_factor = 0.0, volume_factor = 0.0, duty_factor = 0.0;
  const auto read = [&](int64_t pass, int64_t* ids, int64_t* counts) {
    nuv_mixer_read_cfg(route.dir, route.model, title, pass, inlets, names.data(), default_count,
                       default_ids.data(), limit, ids, counts, m, sign, thermo, kThermoWords,
                       phase, free_water, thermo_check, extended, thermo_text, general_text,
                       mass_unit, volume_unit, mass_factor, volume_factor, duty_factor, options,
                       kOptionWords, strm_class, std_unit, err_unit, errors, cfg::kDirWidth,
                       cfg::kModelWidth, cfg::kTitleWidth, 1, cfg::kLineWidth,
                       cfg::kGeneralTextWidth);
  };
  // Pass 1 finds M; its lists are placeholders it does not touch.
  int64_t id_word = 0, count_word = 0;
  read(1, &id_word, &count_word);
  // The lists below are sized from M, which an INLET STREAMS value raises
  // without bound: beyond the highest stream number a statement can name,
  // the file is refused rather than the lists sized from it.
  if (m > kMaxStreamNumber) {
    out::box(err_unit, text::BoxKind::Error,
             {"  The number of inlet streams specified (" + std::to_string(m) + ")",
              "  for the mixer model is greater than the ",
              "  maximum number of streams (" + text::int_field(kMaxStreamNumber, 4) + ") "});
    cfg::report_read_failure("nuv_mixer_create_cfg");
    KESTBLK_SETDEFAULTUNITS_F(two, errors);
    return;
  }
  // Two positions per slot (one substream and its solid part); pass 2 fills
  // the first M + 1 counts and limit x (M + 1) ids. Only the second pass's
  // count decides (a wrong model type is boxed twice).
  std::vector<int64_t> counts(static_cast<std::size_t>(2 * (m + 1)), 0);
  std::vector<int64_t> ids(static_cast<std::size_t>(2 * limit * (m + 1)), 0);
  read(2, ids.data(), counts.data());
  if (errors != 0) {
    cfg::report_read_failure("nuv_mixer_create_cfg");
    KESTBLK_SETDEFAULTUNITS_F(two, errors);
    return;
  }
  spread(counts.data(), ids.data(), limit, m);

  // A file gives no stream names: blank texts, long enough for every inlet
  // and heat stream the builder may name from them.
  const int64_t texts = std::max<int64_t>({inlets, options[10], 1});
  const std::vector<char> blank(static_cast<std::size_t>(texts * cfg::kNameWidth), ' ');
  // From here on as host code would create it: one substream, no
  // chemistry, flash option word 0.
  const int64_t words = kRecordWords, nsub = 1, none = 0, t = cfg::kNameWidth;
  NUV_MIXER_BASE_CREATE(words, nsub, none, inlets, names.data(), counts.data(), ids.data(), limit,
                        m, sign, strm_class, thermo, none, phase, free_water, none, none,
                        thermo_check, extended, none, thermo_text, general_text, mass_unit,
                        volume_unit, mass_factor, volume_factor, duty_factor, options, none,
                        blank.data(), blank.data(), blank.data(), blank.data(), blank.data(),
                        blank.data(), blank.data(), route.model, route.dir, title, none, block, none,
                        cfg::kLineWidth, cfg::kGeneralTextWidth, t, t, t, t, t, t, t,
                        cfg::kModelWidth, cfg::kDirWidth, cfg::kTitleWidth);
  create::end_file_route(block, route.dir, cfg::kDirWidth);
}

extern "C" void nuv_mixer_destroy(int64_t& block) {
  if (block == 0) return;
  release(block);
}

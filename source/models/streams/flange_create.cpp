// Flange creation from its configuration file, and destruction.
#include <algorithm>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/cfg_frame.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/common/units.h"
#include "host/tavsolv.h"
#include "models/streams/flange.h"

// Passed to the create steps as the flange's method registration.
KEST_EXPORT void NUV_FLANGE_REG_MTHDS_F(const int64_t& block);

namespace kest::flange {
namespace {

using rec::word;

// Releases the flange's arrays and then the record (failure clean-up and
// destroy alike), in the destroy order.
void release(int64_t block) {
  using create::Store;
  // The five arrays are released first and the base record last.
  create::release_zone(block, {{kGeneralText, Store::Char},
                               {kVolumeFactor, Store::Real},
                               {kMassFactor, Store::Real},
                               {kThermo, Store::Int},
                               {kIds, Store::Int}});
  KESTBLK_BASE_DESTROY_F(block);
}

// What the reader gave, as the model zone and the builder take it.
struct Setup {
  int64_t n, limit;
  const int64_t* ids;
  int64_t* thermo;
  int64_t phase, free_water, thermo_check, extended, mass_unit, volume_unit, mode;
  double mass_factor, volume_factor;
  const char* general_text;
  const int64_t* options;
  char* names;
  const char* model;
  const char* directory;
  const char* title;
  int64_t report_unit, message_unit;
};

// Fills the model zone; false when a copy could not be made.
bool store_zone(int64_t block, const Setup& z) {
  // Every copy is attempted even after a failure. The result is false when any copy returned a
  // zero offset.
  bool ok = true;
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  word(block, kCount) = z.n;
  keep(kIds, KEST_COPY_IVECTOR(z.ids, z.n));
  keep(kThermo, KEST_COPY_IVECTOR(z.thermo, kThermoWords));
  word(block, kPhase) = z.phase;
  word(block, kFreeWater) = z.free_water;
  word(block, kMassUnit) = z.mass_unit;
  word(block, kVolumeUnit) = z.volume_unit;
  keep(kMassFactor, KEST_COPY_DVECTOR(&z.mass_factor, 1));
  keep(kVolumeFactor, KEST_COPY_DVECTOR(&z.volume_factor, 1));
  // Both flags are stored as exactly 0 or 1.
  word(block, kThermoCheck) = z.thermo_check != 0 ? 1 : 0;
  word(block, kExtended) = z.extended != 0 ? 1 : 0;
  keep(kGeneralText, KEST_COPY_CVECTOR(z.general_text, cfg::kGeneralTextWidth,
                                       cfg::kGeneralTextWidth));
  word(block, kMode) = z.mode;
  word(block, kLimit) = z.limit;
  return ok;
}

// Passes the record's sized arrays and limits to nuv_flange_build along with the reader's setup,
// so its final variable check compares against the sizes SARQ_FLNGNMZ chose.
void build_structure(int64_t block, const Setup& z, int64_t& errors) {
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  const int64_t t = cfg::kNameWidth, name = 65, letter = 1;
  nuv_flange_build(z.directory, z.model, z.title, z.names, z.n, z.ids, z.thermo, z.phase,
                   z.free_water, z.mass_unit, z.volume_unit, z.mode, z.options, l.vars, l.eqns,
                   l.nz, a.init, a.lower, a.upper, a.aux, a.scales, a.nz_vars, a.nz_eqns,
                   a.var_names, a.eqn_names, a.class_letters, a.spec_letters, a.port_codes,
                   a.spec_quals, a.var_types, z.report_unit, z.message_unit, errors,
                   cfg::kDirWidth, cfg::kModelWidth, cfg::kTitleWidth, t, name, name, letter,
                   letter, letter);
}

}  // namespace
}  // namespace kest::flange

using namespace kest;
using namespace kest::flange;

extern "C" void nuv_flange_create_cfg(char* dir, char* model, int64_t&, int64_t& block,
                                      int64_t dir_len, int64_t model_len) {
  // Block stays 0 unless creation succeeds, including when the read fails.
  block = 0;
  int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  int64_t errors = 0;
  const int64_t one = 1, two = 2;
  KESTBLK_SETDEFAULTUNITS_F(one, errors);

  char dirbuf[cfg::kDirWidth], modelbuf[cfg::kModelWidth];
  text::put(dirbuf, cfg::kDirWidth, text::view(dir, std::max<int64_t>(dir_len, 0)));
  text::put(modelbuf, cfg::kModelWidth, text::view(model, std::max<int64_t>(model_len, 0)));

  // The reader's items; the name and id lists are work lists of the call.
  const int64_t limit = std::max<int64_t>(NUV_MAXCOMP(), 0);
  // At least one slot is allocated, so the work lists are never empty even when the component
  // limit is zero.
  const auto per_limit = static_cast<std::size_t>(std::max<int64_t>(limit, 1));
  std::vector<char> names(per_limit * cfg::kNameWidth, ' ');
  std::vector<int64_t> ids(per_limit, 0);
  char title[cfg::kTitleWidth], general_text[cfg::kGeneralTextWidth];
  std::fill(std::begin(title), std::end(title), ' ');
  std::fill(std::begin(general_text), std::end(general_text), ' ');
  int64_t thermo[kThermoWords] = {}, options[kOptionWords] = {};
  int64_t n = 0, phase = 0, free_water = 0, thermo_check = 0, extended = 1, mass_unit = 0;
  int64_t volume_unit = 0, mode = 1;
  double mass_factor = 0.0, volume_factor = 0.0;
  // The file is read once, on pass 2.
  const int64_t pass = 2, init_option = kInitOption, options_len = kOptionWords;
  nuv_flange_read_cfg(dirbuf, modelbuf, title, pass, names.data(), n, ids.data(), limit,
                      init_option, thermo, phase, free_water, thermo_check, extended, mass_unit,
                      volume_unit, mass_factor, volume_factor, mode, general_text, options,
                      options_len, std_unit, err_unit, errors, cfg::kDirWidth, cfg::kModelWidth,
                      cfg::kTitleWidth, 1, cfg::kGeneralTextWidth);
  if (errors != 0) {
    cfg::report_read_failure("nuv_flange_create_cfg");
    KESTBLK_SETDEFAULTUNITS_F(two, errors);
    return;
  }
  // The standard and error units are fetched again after the read and given to the builder.
  std_unit = SARQ_INT("STD", 3);
  err_unit = SARQ_INT("ERR", 3);
  int64_t nvar = 0, neqn = 0, nnz = 0;
  // The structure's variable, equation and non-zero counts are sized here before the record
  // exists. The builder must then reach the variable count exactly.
  SARQ_FLNGNMZ(options, thermo, phase, free_water, n, ids.data(), volume_unit, mode, nvar, neqn,
               nnz);
  const Setup z{.n = n,
                .limit = limit,
                .ids = ids.data(),
                .thermo = thermo,
                .phase = phase,
                .free_water = free_water,
                .thermo_check = thermo_check,
                .extended = extended,
                .mass_unit = mass_unit,
                .volume_unit = volume_unit,
                .mode = mode,
                .mass_factor = mass_factor,
                .volume_factor = volume_factor,
                .general_text = general_text,
                .options = options,
                .names = names.data(),
                .model = modelbuf,
                .directory = dirbuf,
                .title = title,
                .report_unit = std_unit,
                .message_unit = err_unit};
  const create::Record r{.words = kRecordWords,
                         .model = modelbuf,
                         .model_len = cfg::kModelWidth,
                         .nvar = nvar,
                         .neqn = neqn,
                         .nnz = nnz,
                         .title = title,
                         .title_len = cfg::kTitleWidth,
                         .directory = dirbuf,
                         .dir_len = cfg::kDirWidth,
                         .options = options};
  const create::Steps steps{
      .routine = "nuv_flng_base_create",
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, z); },
      .register_methods = NUV_FLANGE_REG_MTHDS_F,
      .build = [&](int64_t b, int64_t& e) { build_structure(b, z, e); },
      .release = release,
      .grouping_failure = nullptr,
  };
  int64_t build_errors = 0;
  // create::run creates the record, stores the zone, registers the methods and builds, using
  // release on failure.
  block = create::run(r, {}, steps, build_errors);
  create::end_file_route(block, dirbuf, cfg::kDirWidth);
}

extern "C" void nuv_flange_destroy(int64_t& block) {
  // A zero block means nothing was created, so nothing is released.
  if (block == 0) return;
  release(block);
}

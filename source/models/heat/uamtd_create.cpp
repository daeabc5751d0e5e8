// UA-times-MTD creation from a configuration file or by host code (one
// sequence), and destruction.
#include <algorithm>
#include <string>

#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/export.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/cfg_frame.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/common/units.h"
#include "models/heat/uamtd.h"
#include "models/heat/uamtd_export.h"

// Method registration routine handed to the creation steps.
KEST_EXPORT void NUV_UAMTD_REG_MTHDS_F(const int64_t& block);

namespace kest::uamtd {
namespace {

using rec::word;
using out::unit_of;

// Routine name used in history messages and as the creation steps' routine.
constexpr const char* kRoutine = "nuv_uamtd_base_create";

void switch_units(int64_t mode) {
  // The error code from the unit switch is ignored; mode 1 is set before reading, mode 2 restores
  // on the failure paths.
  int64_t e = 0;
  KESTBLK_SETDEFAULTUNITS_F(mode, e);
}

// Releases the model zone and then the record (failure clean-up and destroy
// alike).
void release(int64_t block) {
  using create::Store;
  // Zone copies are released in reverse of the order store_zone makes them, before the record
  // itself is destroyed.
  create::release_zone(block, {{kGeneralText, Store::Char},
                               {kOptionsCopy, Store::Int},
                               {kRadFactor, Store::Real},
                               {kUaFactor, Store::Real}});
  KESTBLK_BASE_DESTROY_F(block);
}

// Everything a creation needs, as clean fixed-width texts.
struct Setup {
  // Item defaults come from Items; the constructor blanks every text and options start as zeros.
  Items items;
  char general_text[kGeneralTextWidth];
  int64_t options[kOptionWords] = {};
  char stream_names[kStreamNames * kStreamNameWidth];
  char model[cfg::kModelWidth];
  char directory[cfg::kDirWidth];
  char title[cfg::kTitleWidth];
  Setup() {
    text::put(general_text, kGeneralTextWidth, "");
    text::put(stream_names, kStreamNames * kStreamNameWidth, "");
    text::put(model, cfg::kModelWidth, "");
    text::put(directory, cfg::kDirWidth, "");
    text::put(title, cfg::kTitleWidth, "");
  }
};

// A host-code text of a fixed width: up to its first NUL, blank-padded.
void take(char* into, int64_t width, const char* from) {
  // A null source leaves the field all blanks.
  text::put(into, width, from ? text::view(from, width) : std::string_view());
}

bool store_zone(int64_t block, const Setup& s) {
  const Items& c = s.items;
  // The seven integer items go straight into record words; the factors, options and general text
  // are copied and only their offsets stored.
  word(block, kFlowDir) = c.flow_dir;
  word(block, kMethod) = c.ht_method;
  word(block, kBundleFlag) = c.bundle_flag;
  word(block, kBundleOpt) = c.bundle_opt;
  word(block, kAreaMode) = c.area_mode;
  word(block, kDimKind) = c.dim_kind;
  word(block, kLevels) = c.nlevels;
  bool ok = true;
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  // Each copy is attempted even after an earlier one failed; its offset is stored even when zero,
  // and any zero offset makes the zone fail.
  keep(kUaFactor, KEST_COPY_DVECTOR(&c.ua_factor, 1));
  keep(kRadFactor, KEST_COPY_DVECTOR(&c.rad_factor, 1));
  keep(kOptionsCopy, KEST_COPY_IVECTOR(s.options, kOptionWords));
  keep(kGeneralText,
       KEST_COPY_CVECTOR(s.general_text, kGeneralTextWidth, kGeneralTextWidth));
  return ok;
}

// The builder on the record's own arrays, sized by its counts.
void build_structure(int64_t block, const Setup& s, int64_t std_unit, int64_t err_unit,
                     int64_t& errors) {
  // Arrays and limits come from the record, which create_block sized from own_sizes plus the
  // bundle.
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  char work_text[cfg::kTitleWidth];
  text::put(work_text, cfg::kTitleWidth, "");
  const Items& c = s.items;
  // Letter fields are one character wide and name fields 65, matching kNameWidth.
  const int64_t letter = 1, name = 65;
  nuv_uamtd_build(s.directory, s.model, work_text, c.ht_method, c.bundle_flag, c.area_mode,
                  c.dim_kind, c.nlevels, s.options, s.stream_names, l.vars, l.eqns, l.nz, a.init,
                  a.lower, a.upper, a.aux, a.nz_vars, a.nz_eqns, a.var_names, a.eqn_names,
                  a.class_letters, a.spec_letters, a.port_codes, a.spec_quals, a.var_types,
                  std_unit, err_unit, errors, cfg::kDirWidth, cfg::kModelWidth, cfg::kTitleWidth,
                  kStreamNameWidth, name, name, letter, letter, letter);
}

// Level names carry one digit: a bundle of more levels (or fewer than none)
// has no unique names and is refused before any record exists.
bool levels_supported(const Items& c) {
  // The level check applies only when a bundle is on; RADIANT blocks and blocks with no bundle
  // pass with any level count.
  if (!bundle_on(c) || (c.nlevels >= 0 && c.nlevels <= kMaxLevels)) return true;
  out::history(kRoutine, "Number of measured levels must be 0 to 9.");
  return false;
}

// The shared sequence for both routes; block 0 on failure.
int64_t create_block(const Setup& s, int64_t words, int64_t std_unit, int64_t err_unit) {
  const Items& c = s.items;
  // Starts from the own layout, e.g. 10, 4, 15 for LMTD without the extra group; with a bundle the
  // host's routine adds its variables, equations and non-zeroes.
  Sizes z = own_sizes(c.ht_method, extra_group(s.options));
  if (bundle_on(c)) SARQ_AMAXNMZ(c.nlevels, z.vars, z.eqns, z.nz, c.area_mode);
  const create::Record r{.words = words,
                         .model = s.model,
                         .model_len = cfg::kModelWidth,
                         .nvar = z.vars,
                         .neqn = z.eqns,
                         .nnz = z.nz,
                         .title = s.title,
                         .title_len = cfg::kTitleWidth,
                         .directory = s.directory,
                         .dir_len = cfg::kDirWidth,
                         .options = s.options};
  const create::Steps steps{
      .routine = kRoutine,
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, s); },
      .register_methods = NUV_UAMTD_REG_MTHDS_F,
      .build =
          [&](int64_t b, int64_t& e) { build_structure(b, s, std_unit, err_unit, e); },
      .release = release,
      .grouping_failure = nullptr,
  };
  int64_t build_errors = 0;
  // build_errors is not read after the run here.
  return create::run(r, {}, steps, build_errors);
}

}  // namespace
}  // namespace kest::uamtd

using namespace kest;
using namespace kest::uamtd;

extern "C" void nuv_uamtd_create_cfg(char* dir, char* model, int64_t&, int64_t& block,
                                     int64_t dir_len, int64_t model_len) {
  // Block is zeroed first so every early return reports failure.
  block = 0;
  int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t errors = 0;
  switch_units(1);

  Setup s;
  text::put(s.directory, cfg::kDirWidth, text::view(dir, std::max<int64_t>(dir_len, 0)));
  text::put(s.model, cfg::kModelWidth, text::view(model, std::max<int64_t>(model_len, 0)));
  Items& c = s.items;
  // Pass 2 applies every statement and works out the two factors the zone stores.
  nuv_uamtd_read_cfg(s.directory, s.model, s.title, 2, c.flow_dir, c.ht_method, c.bundle_flag,
                     c.area_mode, c.bundle_opt, c.dim_kind, c.nlevels, s.general_text,
                     c.ua_factor, c.rad_factor, s.options, kOptionWords, std_unit, err_unit,
                     errors, cfg::kDirWidth, cfg::kModelWidth, cfg::kTitleWidth,
                     kGeneralTextWidth);
  // Any reader error ends the creation before a record exists, after restoring the units.
  if (errors != 0) {
    cfg::report_read_failure("nuv_uamtd_create_cfg");
    switch_units(2);
    return;
  }
  if (!levels_supported(c)) {
    switch_units(2);
    return;
  }
  std_unit = unit_of("STD");
  err_unit = unit_of("ERR");
  // The file route always uses kRecordWords record words.
  block = create_block(s, kRecordWords, std_unit, err_unit);
  create::end_file_route(block, s.directory, cfg::kDirWidth);
}

KEST_EXPORT void NUV_UAMTD_BASE_CREATE(
    const int64_t& nslots, const int64_t& flow_dir, const int64_t& ht_method,
    const int64_t& bundle_flag, const int64_t& area_mode, const int64_t& bundle_opt,
    const int64_t& dim_kind, const int64_t& nlevels, const char* general_text,
    const double& ua_factor, const double& rad_factor, const int64_t* options,
    const char* stream_names, const char* model, const char* directory, const char* title,
    const int64_t&, int64_t& block) {
  // Block is zeroed first, so a refused level count returns 0.
  block = 0;
  const int64_t std_unit = unit_of("STD"), err_unit = unit_of("ERR");
  Setup s;
  s.items = Items{.flow_dir = flow_dir,
                  .ht_method = ht_method,
                  .bundle_flag = bundle_flag,
                  .bundle_opt = bundle_opt,
                  .area_mode = area_mode,
                  .dim_kind = dim_kind,
                  .nlevels = nlevels,
                  .ua_factor = ua_factor,
                  .rad_factor = rad_factor};
  // Without options all 100 words stay zero, so neither the extra group nor the stream-named duty
  // applies.
  if (options != nullptr) std::copy_n(options, kOptionWords, s.options);
  take(s.general_text, kGeneralTextWidth, general_text);
  // Five stream names of 32 characters each, packed one after another; null names leave them all
  // blank.
  for (int64_t k = 1; k <= kStreamNames; ++k)
    take(text::element(s.stream_names, k, kStreamNameWidth), kStreamNameWidth,
         stream_names ? stream_names + (k - 1) * kStreamNameWidth : nullptr);
  take(s.model, cfg::kModelWidth, model);
  take(s.directory, cfg::kDirWidth, directory);
  take(s.title, cfg::kTitleWidth, title);
  if (!levels_supported(s.items)) return;
  // A caller asking for fewer slots than the record needs still gets kRecordWords words.
  block = create_block(s, std::max(nslots, kRecordWords), std_unit, err_unit);
}

extern "C" void nuv_uamtd_destroy(int64_t& block) {
  // Block 0 means no record was ever made, so nothing is released.
  if (block == 0) return;
  release(block);
}

// Gain-model creation from a configuration file, initialisation entry and
// release.
#include <algorithm>
#include <cstring>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/cfg_frame.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/common/units.h"
#include "models/economics/lyx.h"

// Declared here so the creation steps can pass it on as the method-registration step.
KEST_EXPORT void NUV_LYX_REG_MTHDS_F(const int64_t& block);

namespace kest::lyx {
namespace {

using rec::word;

using out::unit_of;

// The model zone, then the record: destroy and failed creation alike.
void release(int64_t block) {
  using create::Store;
  // The zone is released before the record because release_zone reads its offsets from the block's
  // words; destroy and failed creation both come through here.
  create::release_zone(block, {{kTitleCopy, Store::Char},
                               {kGeneralText, Store::Char},
                               {kMvLabels, Store::Char},
                               {kCvLabels, Store::Char}});
  KESTBLK_BASE_DESTROY_F(block);
}

// What the reader gave.
struct Config {
  char title[cfg::kTitleWidth];
  char general_text[cfg::kGeneralTextWidth];
  // Options start zeroed and the label pointers start null; the pointers are set only after pass 2
  // has filled the allocated areas.
  int64_t options[kOptionWords] = {};
  int64_t nmv = 0, ncv = 0;
  const char* mv_labels = nullptr;
  const char* cv_labels = nullptr;
};

// Every copy is attempted even after one fails, so each zone word that release later reads gets
// written. A zero offset marks a failed copy and makes the step return false.
bool store_zone(int64_t block, const Config& c) {
  bool ok = true;
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  keep(kTitleCopy, KEST_COPY_CVECTOR(c.title, cfg::kTitleWidth, cfg::kTitleWidth));
  word(block, kMvCount) = c.nmv;
  word(block, kCvCount) = c.ncv;
  keep(kGeneralText,
       KEST_COPY_CVECTOR(c.general_text, cfg::kGeneralTextWidth, cfg::kGeneralTextWidth));
  // Labels are copied in 12-character elements, e.g. 3 MVs give 36 characters.
  keep(kMvLabels, KEST_COPY_CVECTOR(c.mv_labels, c.nmv * kLabelWidth, kLabelWidth));
  keep(kCvLabels, KEST_COPY_CVECTOR(c.cv_labels, c.ncv * kLabelWidth, kLabelWidth));
  return ok;
}

void build_structure(int64_t block, const Config& c, const char* dir, const char* model,
                     int64_t std_unit, int64_t err_unit, int64_t& errors) {
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  // The literal widths 65 and 1 belong to the variable and equation names and to the letter
  // fields.
  nuv_lyx_build(dir, model, c.nmv, c.ncv, c.mv_labels, c.cv_labels, c.options, l.vars, l.eqns,
                l.nz, a.init, a.lower, a.upper, a.aux, a.nz_vars, a.nz_eqns, a.var_names,
                a.eqn_names, a.class_letters, a.spec_letters, a.port_codes, a.spec_quals,
                a.var_types, std_unit, err_unit, errors, cfg::kDirWidth, cfg::kModelWidth,
                kLabelWidth, kLabelWidth, 65, 65, 1, 1, 1);
}

}  // namespace
}  // namespace kest::lyx

using namespace kest;
using namespace kest::lyx;

extern "C" void nuv_lyx_create_cfg(char* dir, char* model, int64_t&, int64_t& block, int64_t,
                                   int64_t) {
  // The directory and model name are read as 48 and 32 characters whatever
  // lengths come with them.
  block = 0;
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t errors = 0;
  const int64_t one = 1;
  // The default-unit call's own error count is discarded, so it cannot show up as a read failure.
  KESTBLK_SETDEFAULTUNITS_F(one, errors);
  errors = 0;

  Config c;
  std::memset(c.title, ' ', sizeof c.title);
  std::memset(c.general_text, ' ', sizeof c.general_text);
  const auto read = [&](int64_t pass, char* mv, char* cv) {
    nuv_lyx_read_cfg(dir, model, c.title, pass, c.nmv, c.ncv, mv, cv, c.general_text, c.options,
                     kOptionWords, std_unit, err_unit, errors, cfg::kDirWidth, cfg::kModelWidth,
                     cfg::kTitleWidth, kLabelWidth, kLabelWidth, cfg::kGeneralTextWidth);
  };
  // Pass 1 counts the labels; its lists are scratch it does not touch.
  char mv_scratch[32], cv_scratch[32];
  // Pass 1 leaves the label counts in c.nmv and c.ncv, along with title, general text and options.
  read(1, mv_scratch, cv_scratch);
  // The areas are sized from pass 1's counts, with negative counts taken as 0.
  int64_t mv_area = NUV_CMALLOC(std::max<int64_t>(c.nmv, 0) * kLabelWidth);
  int64_t cv_area = NUV_CMALLOC(std::max<int64_t>(c.ncv, 0) * kLabelWidth);
  const auto release_areas = [&] {
    if (mv_area != 0) NUV_CFREE(mv_area);
    if (cv_area != 0) NUV_CFREE(cv_area);
    mv_area = cv_area = 0;
  };
  // Without its work areas the file cannot be read: a failed read.
  if (mv_area == 0 || cv_area == 0)
    errors += 1;
  else
    read(2, &cb0[mv_area], &cb0[cv_area]);
  // Any error from either pass, or a failed allocation, ends creation here: the failure is
  // reported, the areas are freed and the file route is closed with block 0.
  if (errors != 0) {
    cfg::report_read_failure("nuv_lyx_create_cfg");
    release_areas();
    create::end_file_route(0, dir, cfg::kDirWidth);
    return;
  }
  c.mv_labels = &cb0[mv_area];
  c.cv_labels = &cb0[cv_area];

  // For example, 2 MVs and 1 CV give nvar 2 + 1·4 = 6 (2 MVs, 1 CV, 2 gains, 1 bias), neq 1 and
  // nnz 1·6 = 6.
  const Sizes s = sizes(c.nmv, c.ncv);
  const create::Record r{.words = kRecordWords,
                         .model = model,
                         .model_len = cfg::kModelWidth,
                         .nvar = s.nvar,
                         .neqn = s.neq,
                         .nnz = s.nnz,
                         .title = c.title,
                         .title_len = cfg::kTitleWidth,
                         .directory = dir,
                         .dir_len = cfg::kDirWidth,
                         .options = c.options};
  const create::Steps steps{
      .routine = "nuv_lyx_base_create",
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, c); },
      .register_methods = NUV_LYX_REG_MTHDS_F,
      .build =
          [&](int64_t b, int64_t& e) {
            build_structure(b, c, dir, model, std_unit, err_unit, e);
          },
      .release = release,
      .grouping_failure = nullptr,
  };
  // The creation's own error count starts afresh.
  int64_t second = 0;
  // store_zone and build, the only users of c's label pointers, both run inside this call, so the
  // areas can be freed right after it whatever it returns.
  block = create::run(r, {}, steps, second);
  release_areas();
  // The file route is closed with the block, which is 0 if creation failed.
  create::end_file_route(block, dir, cfg::kDirWidth);
}

extern "C" void nuv_lyx_destroy(int64_t& block) {
  if (block == 0) return;
  release(block);
}

extern "C" void nuv_lyx_init(int64_t& block, int64_t&, int64_t& error) {
  // Units are looked up here by their upper-case names.
  const int64_t std_unit = unit_of("STD"), err_unit = unit_of("ERR");
  if (rec::word(block, rec::kInit) == 0) {
    error = 1;
    return;
  }
  error = 0;
  // init_work gets the value base, the label counts and the options, and it may itself set the
  // error flag.
  nuv_lyx_init_work(rec::word(block, rec::kNumVars), rec::darray(block, rec::kInit),
                    rec::word(block, kMvCount), rec::word(block, kCvCount),
                    rec::iarray(block, rec::kOptions), std_unit, err_unit, error);
}

// With an empty body, the error flag keeps the 0 that nuv_lyx_init set.
extern "C" void nuv_lyx_init_work(const int64_t&, double*, const int64_t&, const int64_t&,
                                  const int64_t*, const int64_t&, const int64_t&, int64_t&) {}

// Tier-rate creation from a configuration file, initialisation entry and
// release.
#include <cstring>

#include "host/nuvmalloc.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/cfg_frame.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/common/units.h"
#include "models/economics/tier.h"

// Handed to the creation sequence as its step for registering the block's methods.
KEST_EXPORT void NUV_TIER_REG_MTHDS_F(const int64_t& block);

namespace kest::tier {
namespace {

using rec::word;

// The model zone, then the record: destroy and failed creation alike.
void release(int64_t block) {
  using create::Store;
  // The factor array holds reals and the general text holds characters; they are freed before the
  // record.
  create::release_zone(block, {{kFactor, Store::Real}, {kGeneralText, Store::Char}});
  KESTBLK_BASE_DESTROY_F(block);
}

// What the reader gave.
struct Config {
  // Blank-filled by the creator before the read, since the reader fills fixed-width text.
  char title[cfg::kTitleWidth];
  char general_text[cfg::kGeneralTextWidth];
  int64_t options[kOptionWords] = {};
  int64_t limits = 0, smoothed = 0;
  double factor = kDefaultFactor;
};

// The counts go into plain words and the factor and text into copied host arrays. It returns false
// when either copy was refused, which leaves a 0 word.
bool store_zone(int64_t block, const Config& c) {
  word(block, kLimitCount) = c.limits;
  word(block, kSmoothed) = c.smoothed;
  const int64_t one = 1;
  word(block, kFactor) = KEST_COPY_DVECTOR(&c.factor, one);
  word(block, kGeneralText) =
      KEST_COPY_CVECTOR(c.general_text, cfg::kGeneralTextWidth, cfg::kGeneralTextWidth);
  return word(block, kFactor) != 0 && word(block, kGeneralText) != 0;
}

void build_structure(int64_t block, const Config& c, const char* dir, const char* model,
                     int64_t std_unit, int64_t err_unit, int64_t& errors) {
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  // The last five widths are 65 for the variable and equation names and 1 for each letter array.
  nuv_tier_build(dir, model, c.title, c.limits, c.options, l.vars, l.eqns, l.nz, a.init,
                 a.lower, a.upper, a.aux, a.nz_vars, a.nz_eqns, a.var_names, a.eqn_names,
                 a.class_letters, a.spec_letters, a.port_codes, a.spec_quals, a.var_types,
                 std_unit, err_unit, errors, cfg::kDirWidth, cfg::kModelWidth, cfg::kTitleWidth,
                 65, 65, 1, 1, 1);
}

}  // namespace
}  // namespace kest::tier

using namespace kest;
using namespace kest::tier;

extern "C" void nuv_tier_create_cfg(char* dir, char* model, int64_t&, int64_t& block, int64_t,
                                    int64_t) {
  // The directory and model name are read as 48 and 32 characters whatever
  // lengths come with them.
  block = 0;
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  int64_t errors = 0;
  const int64_t one = 1;
  // The error count is reset after setting the default units, so anything counted there does not
  // make the read look failed.
  KESTBLK_SETDEFAULTUNITS_F(one, errors);
  errors = 0;

  Config c;
  std::memset(c.title, ' ', sizeof c.title);
  std::memset(c.general_text, ' ', sizeof c.general_text);
  // A single pass 2 reads the file and judges it at the same time.
  const int64_t pass = 2;
  nuv_tier_read_cfg(dir, model, c.title, pass, c.limits, c.smoothed, c.factor, c.general_text,
                    c.options, kOptionWords, std_unit, err_unit, errors, cfg::kDirWidth,
                    cfg::kModelWidth, cfg::kTitleWidth, cfg::kGeneralTextWidth);
  // After a failed read the file route is ended with block 0 and nothing is created.
  if (errors != 0) {
    cfg::report_read_failure("nuv_tier_create_cfg");
    create::end_file_route(0, dir, cfg::kDirWidth);
    return;
  }

  // Three limits give 8 variables, 4 equations and 16 non-zeroes.
  const Sizes s = sizes(c.limits);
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
      .routine = "nuv_tier_base_create",
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, c); },
      .register_methods = NUV_TIER_REG_MTHDS_F,
      .build =
          [&](int64_t b, int64_t& e) {
            build_structure(b, c, dir, model, std_unit, err_unit, e);
          },
      .release = release,
      .grouping_failure = nullptr,
  };
  // A count of its own for the create run, apart from the read's count.
  int64_t second = 0;
  block = create::run(r, {}, steps, second);
  // The file route is ended whatever the run returned, 0 included.
  create::end_file_route(block, dir, cfg::kDirWidth);
}

extern "C" void nuv_tier_destroy(int64_t& block) {
  if (block == 0) return;
  release(block);
}

extern "C" void nuv_tier_init(int64_t& block, int64_t&, int64_t& status) {
  // Status 1 when the record has no init word, else 0.
  status = rec::word(block, rec::kInit) == 0 ? 1 : 0;
}

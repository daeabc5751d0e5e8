// Motor creation from its configuration file, and release.
#include <algorithm>
#include <cstring>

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
#include "models/machines/motor.h"

// Registers the motor's methods; its address is handed to create::run below as the
// register_methods step.
KEST_EXPORT void NUV_MOTOR_REG_MTHDS_F(const int64_t& block);

namespace kest::motor {
namespace {

using rec::word;

using out::unit_of;

// Releases the motor's arrays and then the record (failure clean-up and
// destroy alike).
void release(int64_t block) {
  using create::Store;
  // Each pair names a record word and the storage kind of the array it holds. These are the same
  // five words store_zone fills, so a record whose zone was only partly stored goes through the
  // same list.
  create::release_zone(block, {{kGeneralText, Store::Char},
                               {kTorqueFactor, Store::Real},
                               {kSpeedFactor, Store::Real},
                               {kPowerFactor, Store::Real},
                               {kElectricalFactor, Store::Real}});
  // The record goes last because the array offsets released above are read from its words.
  KESTBLK_BASE_DESTROY_F(block);
}

// What the reader found.
struct Config {
  char title[cfg::kTitleWidth];
  char general_text[cfg::kGeneralTextWidth];
  // Zero-filled so option words the reader does not set are 0 rather than indeterminate.
  int64_t options[kOptionWords] = {};
  // units[k] is stored in record word kMotorPowerUnit + k, so this order has to match the record
  // layout.
  int64_t units[5] = {};  // motor power, output power, motor speed, output speed, torque
  double speed = 0.0, electrical = 0.0, power = 0.0, torque = 0.0;
};

// Fills the model zone; false when an allocation returned 0.
bool store_zone(int64_t block, const Config& c) {
  // ok starts true and turns false at the first 0 offset. Every copy is still attempted and every
  // offset is written, 0s included.
  bool ok = true;
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  // Each factor is stored as a one-element real array, and the text is copied at its full width.
  const int64_t one = 1, eight = cfg::kGeneralTextWidth;
  keep(kElectricalFactor, KEST_COPY_DVECTOR(&c.electrical, one));
  keep(kPowerFactor, KEST_COPY_DVECTOR(&c.power, one));
  keep(kSpeedFactor, KEST_COPY_DVECTOR(&c.speed, one));
  keep(kTorqueFactor, KEST_COPY_DVECTOR(&c.torque, one));
  keep(kGeneralText, KEST_COPY_CVECTOR(c.general_text, eight, eight));
  // The unit codes are plain words, not arrays, so they need no 0 check and release never touches
  // them.
  for (int k = 0; k < 5; ++k) word(block, kMotorPowerUnit + k) = c.units[k];
  return ok;
}

// The builder on the record's own arrays, sized by its counts.
void build_structure(int64_t block, const Config& c, const char* dir, const char* model,
                     int64_t err_unit, int64_t std_unit, int64_t& errors) {
  // Arrays and limits are read back from the record, whose counts are the kVars, kEqns and
  // kNonzeros given to create::run.
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  char work[cfg::kLineWidth];
  // Blank-filled because the builder receives it as fixed-width text.
  std::fill(std::begin(work), std::end(work), ' ');
  // The trailing lengths follow the order of the text arguments: the three widths go with dir,
  // model and work, then a 1 goes with each of var_names, eqn_names, class_letters, spec_letters
  // and spec_quals.
  nuv_motor_build(dir, model, work, c.units[0], c.units[1], c.units[2], c.units[3], c.units[4],
                  c.options, l.vars, l.eqns, l.nz, a.init, a.lower, a.upper, a.aux, a.nz_vars,
                  a.nz_eqns, a.var_names, a.eqn_names, a.class_letters, a.spec_letters,
                  a.port_codes, a.spec_quals, a.var_types, std_unit, err_unit, errors,
                  cfg::kDirWidth, cfg::kModelWidth, cfg::kLineWidth, 1, 1, 1, 1, 1);
}

}  // namespace
}  // namespace kest::motor

using namespace kest;
using namespace kest::motor;

// Reads the configuration named by dir and model, then creates and fills the record through
// create::run. block stays 0 when the read reports any error; otherwise it is whatever run
// returns.
extern "C" void nuv_motor_create_cfg(char* dir, char* model, int64_t&, int64_t& block, int64_t,
                                     int64_t) {
  // Set first so that every early return leaves block at 0.
  block = 0;
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t errors = 0;
  const int64_t one = 1, two = 2;
  // errors is reset after the default-units call so that only the reader's count decides the
  // outcome below.
  KESTBLK_SETDEFAULTUNITS_F(one, errors);
  errors = 0;

  // Both texts at their full widths, each ending at its first NUL.
  char dirbuf[cfg::kDirWidth], modelbuf[cfg::kModelWidth];
  text::put(dirbuf, cfg::kDirWidth, text::view(dir, cfg::kDirWidth));
  text::put(modelbuf, cfg::kModelWidth, text::view(model, cfg::kModelWidth));

  Config c;
  // Blanked so that characters the reader leaves alone read as blanks rather than leftover stack
  // bytes.
  std::fill(std::begin(c.title), std::end(c.title), ' ');
  std::fill(std::begin(c.general_text), std::end(c.general_text), ' ');
  nuv_motor_read_cfg(dirbuf, modelbuf, c.title, c.units[0], c.units[1], c.units[2], c.units[3],
                     c.units[4], c.speed, c.electrical, c.power, c.torque, c.general_text,
                     c.options, kOptionWords, std_unit, err_unit, errors, cfg::kDirWidth,
                     cfg::kModelWidth, cfg::kTitleWidth, cfg::kGeneralTextWidth);
  // A failed read returns before any record exists, so there is nothing to release.
  if (errors != 0) {
    cfg::report_read_failure("nuv_motor_create_cfg");
    KESTBLK_SETDEFAULTUNITS_F(two, errors);
    return;
  }

  // The builder writes through the uppercase channels; the reader used the lowercase ones.
  const int64_t std_out = unit_of("STD"), err_out = unit_of("ERR");
  const create::Record r{.words = kRecordWords,
                         .model = modelbuf,
                         .model_len = cfg::kModelWidth,
                         .nvar = kVars,
                         .neqn = kEqns,
                         .nnz = kNonzeros,
                         .title = c.title,
                         .title_len = cfg::kTitleWidth,
                         .directory = dirbuf,
                         .dir_len = cfg::kDirWidth,
                         .options = c.options};
  // The lambdas capture c and the two buffers by reference, so they are only valid while run
  // executes inside this call.
  const create::Steps steps{
      .routine = "nuv_motor_base_create",
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, c); },
      .register_methods = NUV_MOTOR_REG_MTHDS_F,
      .build =
          [&](int64_t b, int64_t& e) {
            build_structure(b, c, dirbuf, modelbuf, err_out, std_out, e);
          },
      .release = release,
  };
  int64_t create_errors = 0;
  // Nothing is handed over, so the span is empty.
  block = create::run(r, std::span<const create::Handed>{}, steps, create_errors);
  // Called after run whatever block it returned, 0 included.
  create::end_file_route(block, dirbuf, cfg::kDirWidth);
}

extern "C" void nuv_motor_destroy(int64_t& block) {
  // A block of 0 means nothing was created. The caller's block keeps its value after release.
  if (block == 0) return;
  release(block);
}

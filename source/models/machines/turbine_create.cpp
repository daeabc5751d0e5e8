// Turbine creation from its configuration file, and release.
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/tavsolv.h"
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
#include "models/machines/turbine.h"

// Declared here so that create::run can be handed it below as the step that registers the
// turbine's methods.
KEST_EXPORT void NUV_TURBINE_REG_MTHDS_F(const int64_t& block);

namespace kest::turbine {
namespace {

using rec::word;

using out::unit_of;

// Gives create::release_zone each stored zone word with the kind of array it holds (the eleven
// literal words 79 to 89 as real arrays), and only then destroys the block base, so the zone is
// freed while the block still exists. Words that store_zone writes as plain numbers, such as
// kPhase or kPowerUnit, are not listed because they hold no allocation. Serves both as the create
// sequence's release step and as the body of nuv_turbine_destroy.
void release(int64_t block) {
  using create::Store;
  create::release_zone(block, {{kFlagsWord, Store::Int},
                               {89, Store::Real}, {88, Store::Real}, {87, Store::Real},
                               {86, Store::Real}, {85, Store::Real}, {84, Store::Real},
                               {83, Store::Real}, {82, Store::Real}, {81, Store::Real},
                               {80, Store::Real}, {79, Store::Real},
                               {kComponentIds, Store::Int},
                               {kGeneralText, Store::Char},
                               {kSpeedFactor, Store::Real},
                               {kEnthalpyFactor, Store::Real},
                               {kMolarFactor, Store::Real},
                               {kCoefficients, Store::Real},
                               {kThermo, Store::Int}});
  KESTBLK_BASE_DESTROY_F(block);
}

// What the reader found.
struct Config {
  // Blank-filled by the caller before the first read, since the reader receives only the buffer
  // and its fixed width.
  char title[cfg::kTitleWidth];
  char general_text[cfg::kGeneralTextWidth];
  int64_t options[kOptionWords] = {};
  int64_t thermo[kThermoWords] = {};
  int64_t flags[kFlags] = {};
  // Holds max_comp names of cfg::kNameWidth characters each, blank-filled before reading.
  std::vector<char> names;
  std::vector<int64_t> ids;
  // Resized to capacity and zeroed before every read, because the reader gets only the data
  // pointer and the capacity.
  std::vector<double> coefficients;
  // The reader is told capacity and reports in count how many coefficients it found; count
  // reaching capacity is the caller's signal to grow the array.
  int64_t capacity = kMinCoefficients, count = 0, ncomp = 0, max_comp = 0;
  double enthalpy = 0.0, molar = 0.0, speed = 0.0;
  int64_t power_unit = 0, mass_unit = 0, speed_unit = 0;
  // Indexed by the kLoss to kDesignPres constants; the reader fills each slot by reference.
  double values[kValues] = {};
  int64_t phase = 0, free_water = 0, thermo_check = 0, extended = 0;
};

// Each Config field is filled by reference. The names, ids and coefficients vectors must already
// have their sizes, since only their data pointers go to the reader. The trailing widths give the
// fixed lengths of the character arguments. The caller passes mode 1 for the sizing passes and
// mode 2 for the final value pass.
void read(Config& c, const char* dir, int64_t dir_len, const char* model, int64_t model_len,
          int64_t mode, int64_t std_unit, int64_t err_unit, int64_t& errors) {
  const int64_t thermo_len = kThermoWords, options_len = kOptionWords;
  nuv_turbine_read_cfg(dir, model, c.title, mode, c.names.data(), c.flags, c.enthalpy,
                       c.power_unit, c.molar, c.mass_unit, c.speed, c.speed_unit, c.general_text,
                       c.values[kLoss], c.values[kPowerParam], c.values[kGland],
                       c.values[kActualExhaust], c.values[kDesignExhaust], c.values[kSpeed],
                       c.values[kMaxMass], c.values[kRefTemp], c.values[kRefPres],
                       c.values[kDesignTemp], c.values[kDesignPres], c.coefficients.data(),
                       c.count, c.capacity, c.thermo, thermo_len, c.phase, c.free_water,
                       c.thermo_check, c.extended, c.ncomp, c.ids.data(), c.options, options_len,
                       c.max_comp, std_unit, err_unit, errors, dir_len, model_len,
                       cfg::kTitleWidth, cfg::kNameWidth, cfg::kGeneralTextWidth);
}

// Fills the model zone; false when an allocation returned 0.
bool store_zone(int64_t block, const Config& c) {
  bool ok = true;
  // The offset is stored even when it is 0, so a failed copy still leaves the zone word at 0.
  // zone_ready and the model routine both test for that 0.
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  const int64_t one = 1, five = kFlags, eight = cfg::kGeneralTextWidth, t = kThermoWords;
  // At least 1, so an empty component list still copies a one-element id array. ids always holds
  // max_comp elements, and max_comp is at least 1, so the read stays in range. For example, ncomp
  // 0 gives n 1.
  const int64_t n = std::max<int64_t>(c.ncomp, 1);
  keep(kFlagsWord, KEST_COPY_IVECTOR(c.flags, five));
  keep(kThermo, KEST_COPY_IVECTOR(c.thermo, t));
  word(block, kPhase) = c.phase;
  word(block, kFreeWater) = c.free_water;
  // Normalised to 0 or 1 here; the model routine later maps the stored word to 0 or -1.
  word(block, kExtendedFlash) = c.extended != 0 ? 1 : 0;
  // Copies capacity entries, not count, so the stored array matches the length recorded in
  // kCoefficientLength.
  keep(kCoefficients, KEST_COPY_DVECTOR(c.coefficients.data(), c.capacity));
  keep(kMolarFactor, KEST_COPY_DVECTOR(&c.molar, one));
  word(block, kMassUnit) = c.mass_unit;
  keep(kEnthalpyFactor, KEST_COPY_DVECTOR(&c.enthalpy, one));
  word(block, kPowerUnit) = c.power_unit;
  keep(kSpeedFactor, KEST_COPY_DVECTOR(&c.speed, one));
  word(block, kSpeedUnit) = c.speed_unit;
  word(block, kThermoCheck) = c.thermo_check != 0 ? 1 : 0;
  keep(kGeneralText, KEST_COPY_CVECTOR(c.general_text, eight, eight));
  word(block, kComponents) = c.ncomp;
  keep(kComponentIds, KEST_COPY_IVECTOR(c.ids.data(), n));
  // Each configured value gets its own one-element array at kFirstValue + k. nuv_turbine_init
  // reads them back one by one as element 0.
  for (int k = 0; k < kValues; ++k) keep(kFirstValue + k, KEST_COPY_DVECTOR(&c.values[k], one));
  word(block, kCoefficientLength) = c.capacity;
  word(block, kMaxComponents) = c.max_comp;
  return ok;
}

// The arrays and limits come from the block, so the record must already have been set up when
// create::run calls this build step. work is a blank title-width buffer handed to the builder.
void build_structure(int64_t block, Config& c, const char* dir, const char* model,
                     int64_t std_unit, int64_t err_unit, int64_t& errors) {
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  char work[cfg::kTitleWidth];
  std::fill(std::begin(work), std::end(work), ' ');
  nuv_turbine_build(dir, model, work, c.names.data(), c.flags, c.power_unit, c.mass_unit,
                    c.speed_unit, c.ncomp, c.ids.data(), c.thermo, c.phase, c.free_water,
                    c.options, l.vars, l.eqns, l.nz, a.init, a.lower, a.upper, a.aux, a.nz_vars,
                    a.nz_eqns, a.var_names, a.eqn_names, a.class_letters, a.spec_letters,
                    a.port_codes, a.spec_quals, a.var_types, std_unit, err_unit, errors,
                    cfg::kDirWidth, cfg::kModelWidth, cfg::kTitleWidth, cfg::kNameWidth, 1, 1, 1,
                    1, 1);
}

}  // namespace
}  // namespace kest::turbine

using namespace kest;
using namespace kest::turbine;

extern "C" void nuv_turbine_create_cfg(char* dir, char* model, int64_t&, int64_t& block,
                                       int64_t dir_len, int64_t model_len) {
  // Zeroed first so that every early return leaves the caller with no block.
  block = 0;
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t errors = 0;
  const int64_t one = 1, two = 2;
  // Any error count from setting the default units is cleared on the next line, so that it is not
  // taken for a read error.
  KESTBLK_SETDEFAULTUNITS_F(one, errors);
  errors = 0;

  // The texts as given to the reader and the directory store; fixed-width
  // copies for the record and the builder.
  const std::string_view dir_text = text::view(dir, std::clamp<int64_t>(dir_len, 0, cfg::kDirWidth));
  const std::string_view model_text =
      text::view(model, std::clamp<int64_t>(model_len, 0, cfg::kModelWidth));
  char dirbuf[cfg::kDirWidth], modelbuf[cfg::kModelWidth];
  text::put(dirbuf, cfg::kDirWidth, dir_text);
  text::put(modelbuf, cfg::kModelWidth, model_text);
  // The reader and the file route get the actual text lengths, while the record and the builder
  // get the full buffer widths.
  const auto dlen = static_cast<int64_t>(dir_text.size());
  const auto mlen = static_cast<int64_t>(model_text.size());

  Config c;
  std::fill(std::begin(c.title), std::end(c.title), ' ');
  std::fill(std::begin(c.general_text), std::end(c.general_text), ' ');
  // Kept at least 1 so the name and id vectors are never empty, even if NUV_MAXCOMP returns 0 or
  // less.
  c.max_comp = std::max<int64_t>(NUV_MAXCOMP(), 1);
  c.names.assign(static_cast<std::size_t>(c.max_comp * cfg::kNameWidth), ' ');
  c.ids.assign(static_cast<std::size_t>(c.max_comp), 0);
  // The coefficient array grows by one while the file holds as many
  // coefficients as it has room for.
  c.capacity = kMinCoefficients;
  // Reading is repeated with a capacity one larger until the reader finds fewer coefficients than
  // it has room for. For a start of 4 and a file with 6 coefficients, the passes run at capacities
  // 4, 5 and 6, and the pass at 7 ends the loop, leaving capacity one above count.
  while (true) {
    c.coefficients.assign(static_cast<std::size_t>(c.capacity), 0.0);
    read(c, dirbuf, dlen, modelbuf, mlen, 1, std_unit, err_unit, errors);
    if (c.count < c.capacity) break;
    ++c.capacity;
  }
  // The value pass runs whatever the sizing passes found: each reading
  // starts its own count, and this one decides.
  c.coefficients.assign(static_cast<std::size_t>(c.capacity), 0.0);
  // The mode-2 pass reuses the final capacity, and its results are the ones that are stored.
  read(c, dirbuf, dlen, modelbuf, mlen, 2, std_unit, err_unit, errors);
  // On any read error the failure is reported, default units are set again with mode 2, and the
  // block stays 0.
  if (errors != 0) {
    cfg::report_read_failure("nuv_turbine_create_cfg");
    KESTBLK_SETDEFAULTUNITS_F(two, errors);
    return;
  }

  int64_t nvar = 0, neqn = 0, nnz = 0;
  // Computes the variable, equation and nonzero counts from the same options, flags and components
  // that the builder later uses.
  SARQ_TURBNMZ(c.options, c.thermo, c.phase, c.free_water, c.flags, c.ncomp, c.ids.data(), nvar,
               neqn, nnz);
  const int64_t std_out = unit_of("STD"), err_out = unit_of("ERR");
  const create::Record r{.words = kRecordWords,
                         .model = modelbuf,
                         .model_len = cfg::kModelWidth,
                         .nvar = nvar,
                         .neqn = neqn,
                         .nnz = nnz,
                         .title = c.title,
                         .title_len = cfg::kTitleWidth,
                         .directory = dirbuf,
                         .dir_len = cfg::kDirWidth,
                         .options = c.options};
  // The lambdas capture c and the local buffers by reference. This holds only because create::run
  // calls them before this function returns.
  const create::Steps steps{
      .routine = "nuv_turbine_base_create",
      .model_number = kModelNumber,
      .store_zone = [&](int64_t b) { return store_zone(b, c); },
      .register_methods = NUV_TURBINE_REG_MTHDS_F,
      .build =
          [&](int64_t b, int64_t& e) {
            build_structure(b, c, dirbuf, modelbuf, std_out, err_out, e);
          },
      .release = release,
  };
  int64_t create_errors = 0;
  block = create::run(r, std::span<const create::Handed>{}, steps, create_errors);
  // Called with the actual directory length dlen, not the buffer width.
  create::end_file_route(block, dirbuf, dlen);
}

extern "C" void nuv_turbine_destroy(int64_t& block) {
  // A zero block has nothing to release.
  if (block == 0) return;
  release(block);
}

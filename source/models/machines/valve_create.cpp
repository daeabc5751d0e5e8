// Control-valve creation from its configuration file, and release.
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
#include "models/machines/valve.h"
#include "models/machines/valve_layout.h"

// Declared here so that create::run can be handed it as the register_methods step.
KEST_EXPORT void NUV_VALVE_REG_MTHDS_F(const int64_t& block);

namespace kest::valve {
namespace {

using rec::word;

using out::unit_of;

// The destroy order of the model zone's arrays, then the record.
void release(int64_t block) {
  using create::Store;
  // Each zone word is paired with the store kind its array was copied as: Char for the two texts,
  // Int for ids, thermo and descriptors, and Real for tables and one-value arrays. Every array is
  // released before the base record.
  create::release_zone(block, {{kThermoText, Store::Char},
                               {kKmDesc, Store::Int},
                               {kKmFit, Store::Real},
                               {kKmTable, Store::Real},
                               {kXtDesc, Store::Int},
                               {kXtFit, Store::Real},
                               {kXtTable, Store::Real},
                               {kCvFit, Store::Real},
                               {kCvTable, Store::Real},
                               {kReducer, Store::Real},
                               {kExpander, Store::Real},
                               {kSize, Store::Real},
                               {78, Store::Real},
                               {77, Store::Real},
                               {76, Store::Real},
                               {75, Store::Real},
                               {74, Store::Real},
                               {kFactor1, Store::Real},
                               {kThermo, Store::Int},
                               {kComponentIds, Store::Int},
                               {kGeneralText, Store::Char}});
  // The base record goes last, because release_zone reads the array offsets from its words.
  KESTBLK_BASE_DESTROY_F(block);
}

// One position table: values then positions (2 x capacity), derivatives.
struct Table {
  // The reader may change the row count. The sizing loop in nuv_valve_create_cfg recomputes its
  // work size from it after each pass.
  int64_t capacity = 1;
  // data holds capacity values followed by capacity positions, and fit holds one entry per row.
  std::vector<double> data, fit;
  // Only the xt and km descriptors reach the zone. nuv_valve_init passes desc[2] on as the table's
  // point count, and the Layout is also built from km.desc[2].
  int64_t desc[3] = {1, 1, 0};
  // Reallocates both vectors filled with zeros. A capacity below 1 becomes 1, so 0 gives data of 2
  // and fit of 1. Pointers taken earlier from values() or positions() are no longer valid.
  void size() {
    capacity = std::max<int64_t>(capacity, 1);
    data.assign(static_cast<std::size_t>(2 * capacity), 0.0);
    fit.assign(static_cast<std::size_t>(capacity), 0.0);
  }
  double* values() { return data.data(); }
  // Positions start at data[capacity]. With capacity 4, values are data[0..3] and positions are
  // data[4..7].
  double* positions() { return data.data() + capacity; }
};

// What the reader found.
struct Config {
  // The three texts are fixed-width, with no terminator, and are filled with blanks before the
  // first read.
  char title[cfg::kTitleWidth];
  char general_text[cfg::kGeneralTextWidth];
  char thermo_text[cfg::kLineWidth];
  int64_t options[kOptionWords] = {};
  int64_t thermo[kThermoWords] = {};
  // Holds kNameWidth characters per component for max_comp components. It is sized in
  // nuv_valve_create_cfg before any read.
  std::vector<char> names;
  std::vector<int64_t> ids;
  int64_t max_comp = 1, ncomp = 0;
  int64_t phase = 0, free_water = 0, thermo_check = 0, extended = 0;
  int64_t mass_unit = 0, volume_unit = 0;
  double factors[6] = {};
  int64_t balance = -1;
  double size = 0.0, expander = 0.0, reducer = 0.0;
  int64_t size_unit = 0, expander_unit = 0, reducer_unit = 0;
  int64_t valve_type = 1, action = 0, enforce = 0, recovery_points = 0;
  Table cv, xt, km;
};

// Hands every field of c to the configuration reader. pass is 1 inside the sizing loop and 2 for
// the final read. The trailing widths give the lengths of the fixed-width text arguments.
void read(Config& c, const char* dir, const char* model, int64_t pass, std::vector<double>& work,
          int64_t std_unit, int64_t err_unit, int64_t& errors) {
  const int64_t work_size = static_cast<int64_t>(work.size());
  nuv_valve_read_cfg(
      dir, model, c.title, pass, c.names.data(), c.ncomp, c.ids.data(), c.max_comp, kThermoWords,
      c.thermo, c.phase, c.free_water, c.thermo_check, c.extended, c.mass_unit, c.volume_unit,
      c.factors[0], c.factors[1], c.factors[2], c.factors[3], c.factors[4], c.factors[5],
      c.balance, c.size, c.expander, c.reducer, c.size_unit, c.expander_unit, c.reducer_unit,
      c.thermo_text, c.general_text, c.valve_type, c.action, c.cv.values(), c.cv.positions(),
      c.cv.fit.data(), c.cv.capacity, c.xt.values(), c.xt.positions(), c.xt.desc,
      c.xt.fit.data(), c.xt.capacity, c.km.values(), c.km.positions(), c.km.desc,
      c.km.fit.data(), c.km.capacity, c.enforce, c.options, kOptionWords, work.data(), work_size,
      c.recovery_points, std_unit, err_unit, errors, cfg::kDirWidth, cfg::kModelWidth,
      cfg::kTitleWidth, 1, cfg::kLineWidth, cfg::kGeneralTextWidth);
}

// Fills the model zone; false when an allocation returned 0.
bool store_zone(int64_t block, Config& c) {
  bool ok = true;
  // Stores an allocation's offset at zone word k. A single 0 offset makes the result false, but
  // storing goes on, so every word is still written.
  const auto keep = [&](int k, int64_t off) {
    word(block, k) = off;
    ok = ok && off != 0;
  };
  const int64_t one = 1, three = 3, thermo_words = kThermoWords;
  word(block, kComponents) = c.ncomp;
  keep(kComponentIds, KEST_COPY_IVECTOR(c.ids.data(), c.ncomp));
  keep(kThermo, KEST_COPY_IVECTOR(c.thermo, thermo_words));
  word(block, kPhase) = c.phase;
  word(block, kFreeWater) = c.free_water;
  word(block, kMassUnit) = c.mass_unit;
  word(block, kVolumeUnit) = c.volume_unit;
  word(block, kSizeUnit) = c.size_unit;
  word(block, kReducerUnit) = c.reducer_unit;
  word(block, kExpanderUnit) = c.expander_unit;
  // Each of the six factors gets its own one-element array at words kFactor1 to kFactor1 + 5.
  for (int k = 0; k < 6; ++k) keep(kFactor1 + k, KEST_COPY_DVECTOR(&c.factors[k], one));
  word(block, kBalance) = c.balance;
  word(block, kValveType) = c.valve_type;
  word(block, kAction) = c.action;
  keep(kSize, KEST_COPY_DVECTOR(&c.size, one));
  keep(kExpander, KEST_COPY_DVECTOR(&c.expander, one));
  keep(kReducer, KEST_COPY_DVECTOR(&c.reducer, one));
  // Copies the 2 x capacity data and capacity fits of a table. The three-word descriptor is copied
  // only when desc_word isn't 0, and cv passes 0.
  const auto table = [&](Table& t, int data_word, int fit_word, int desc_word) {
    const int64_t n2 = 2 * t.capacity;
    keep(data_word, KEST_COPY_DVECTOR(t.data.data(), n2));
    keep(fit_word, KEST_COPY_DVECTOR(t.fit.data(), t.capacity));
    if (desc_word != 0) keep(desc_word, KEST_COPY_IVECTOR(t.desc, three));
  };
  table(c.cv, kCvTable, kCvFit, 0);
  table(c.xt, kXtTable, kXtFit, kXtDesc);
  table(c.km, kKmTable, kKmFit, kKmDesc);
  // The flags are stored as 0 or 1 whatever value the reader gave.
  word(block, kThermoCheck) = c.thermo_check != 0 ? 1 : 0;
  word(block, kExtendedFlash) = c.extended != 0 ? 1 : 0;
  const int64_t eighty = cfg::kLineWidth, eight = cfg::kGeneralTextWidth;
  keep(kThermoText, KEST_COPY_CVECTOR(c.thermo_text, eighty, eighty));
  keep(kGeneralText, KEST_COPY_CVECTOR(c.general_text, eight, eight));
  word(block, kEnforce) = c.enforce != 0 ? 1 : 0;
  // Starts at 0. nuv_valve_init hands this word by reference to the CV evaluation.
  word(block, kMonotonic) = 0;
  // The stored capacities let nuv_valve_init find each table's positions at table + capacity.
  word(block, kCvCapacity) = c.cv.capacity;
  word(block, kXtCapacity) = c.xt.capacity;
  word(block, kKmCapacity) = c.km.capacity;
  word(block, kMaxComp) = c.max_comp;
  return ok;
}

// Builds the Layout from the read configuration, with km.desc[2] and the balance, and lays the
// structure into the block's arrays within its limits.
void build_structure(int64_t block, Config& c, int64_t err_unit, int64_t& errors) {
  const build::Arrays a = build::arrays_of(block);
  const build::Limits l = build::limits_of(block);
  const Layout layout(c.ncomp, c.phase, c.free_water, c.options, c.valve_type, c.km.desc[2],
                      c.balance);
  structure(layout, a, l, c.ids.data(), c.thermo, c.options, c.free_water, err_unit, errors);
}

}  // namespace
}  // namespace kest::valve

using namespace kest;
using namespace kest::valve;

extern "C" void nuv_valve_create_cfg(char* dir, char* model, int64_t&, int64_t& block, int64_t,
                                     int64_t) {
  // Cleared first, so every early return leaves no block.
  block = 0;
  const int64_t std_unit = unit_of("std"), err_unit = unit_of("err");
  int64_t errors = 0;
  const int64_t one = 1, two = 2;

  char dirbuf[cfg::kDirWidth], modelbuf[cfg::kModelWidth];
  // The directory and model are copied into local fixed-width buffers, which every later call
  // uses.
  text::put(dirbuf, cfg::kDirWidth, text::view(dir, cfg::kDirWidth));
  text::put(modelbuf, cfg::kModelWidth, text::view(model, cfg::kModelWidth));

  Config c;
  std::fill(std::begin(c.title), std::end(c.title), ' ');
  std::fill(std::begin(c.general_text), std::end(c.general_text), ' ');
  std::fill(std::begin(c.thermo_text), std::end(c.thermo_text), ' ');
  // The component limit sizes names and ids before any read.
  c.max_comp = NUV_MAXCOMP();
  c.names.assign(static_cast<std::size_t>(cfg::kNameWidth * c.max_comp), ' ');
  c.ids.assign(static_cast<std::size_t>(c.max_comp), 0);
  KESTBLK_SETDEFAULTUNITS_F(one, errors);
  // Errors from setting the default units are discarded. Only the reader's errors count.
  errors = 0;

  // Sizing passes until the tables' fit work space is below the work area.
  int64_t size = kFirstWorkSize, s = 0;
  // Each pass resizes the tables to the capacities the previous pass left, then reads. s = 3 x
  // (sum of capacities) + 1. For capacities 10, 5 and 5, s is 61; if the work size was 50, the
  // next pass gets 76, and with unchanged capacities it stops.
  for (;;) {
    std::vector<double> work(static_cast<std::size_t>(size), 0.0);
    c.cv.size();
    c.xt.size();
    c.km.size();
    read(c, dirbuf, modelbuf, 1, work, std_unit, err_unit, errors);
    s = 3 * (c.cv.capacity + c.xt.capacity + c.km.capacity) + 1;
    if (s < size) break;
    size = s + 15;
  }
  // Sized once more so the final read sees the last capacities, with a work area of exactly s.
  c.cv.size();
  c.xt.size();
  c.km.size();
  std::vector<double> work(static_cast<std::size_t>(s), 0.0);
  // Only errors from pass 2 decide whether the creation fails.
  errors = 0;
  read(c, dirbuf, modelbuf, 2, work, std_unit, err_unit, errors);
  // On failure the default units are set again with 2 and block stays 0.
  if (errors != 0) {
    cfg::report_read_failure("nuv_valve_create_cfg");
    KESTBLK_SETDEFAULTUNITS_F(two, errors);
    return;
  }

  const int64_t err_out = unit_of("err");
  int64_t nvar = 0, neqn = 0, nnz = 0;
  // Gives the variable, equation and nonzero counts the record is created with.
  SARQ_VALVENMZ(c.options, c.thermo, c.phase, c.free_water, c.ncomp, c.ids.data(), c.valve_type,
                c.km.desc, c.recovery_points, nvar, neqn, nnz);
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
  // The lambdas capture c by reference. c lives until this function returns, which is after
  // create::run.
  const create::Steps steps{
      .routine = "nuv_valve_base_create",
      .model_number = kModelNumber,
      .store_zone =
          [&](int64_t b) {
            // A copy the store refused fails the creation under this routine's name.
            if (store_zone(b, c)) return true;
            out::history("nuv_valve_create_cfg", "Unable to allocate the data structure");
            return false;
          },
      .register_methods = NUV_VALVE_REG_MTHDS_F,
      .build = [&](int64_t b, int64_t& e) { build_structure(b, c, err_out, e); },
      .release = release,
  };
  int64_t create_errors = 0;
  // No arrays are handed in. The block comes from create::run and is passed on to end_file_route.
  block = create::run(r, std::span<const create::Handed>{}, steps, create_errors);
  create::end_file_route(block, dirbuf, cfg::kDirWidth);
}

extern "C" void nuv_valve_destroy(int64_t& block) {
  // A zero block is ignored. Any other block is released in the same order a failed creation uses.
  if (block == 0) return;
  release(block);
}

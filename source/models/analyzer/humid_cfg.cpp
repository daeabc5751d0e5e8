// The relative-humidity block's configuration file on the common reading
// frame: MODEL TYPE, PHASE (accepted, unused) and STREAM COMPONENTS; every
// other statement goes to the host's generic and thermodynamic readers.
#include <algorithm>
#include <cstring>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/analyzer/humid.h"
#include "models/common/cfg_frame.h"

namespace kest::humid {
namespace {

using cfg::Reader;

// The caller's storage for one reader call: the handlers write straight into
// it.
struct Items {
  char* names;  // limit x 32
  // The count, water and factor are references to the caller's variables, so the handlers write
  // straight into them.
  int64_t& count;
  int64_t* ids;  // limit
  int64_t limit;
  int64_t* thermo;  // 75
  int64_t& water;
  double& mass_factor;
};

Items& items(Reader& r) { return r.items<Items>(); }

void on_components(Reader& r) {
  Items& c = items(r);
  r.names(c.names, c.count, c.limit);
  // The count is clamped to 0..limit before the component lookup, so ids is never written past
  // limit.
  c.count = std::clamp<int64_t>(c.count, 0, c.limit);
  r.components(c.names, c.count, c.ids, 2);
}

// Runs before the file is read, so a file without STREAM COMPONENTS ends with count 0 and all ids
// zero.
void presets(Reader& r) {
  Items& c = items(r);
  c.count = 0;
  std::fill_n(c.ids, c.limit, 0);
}

void after_file(Reader& r) {
  // Pass 1 returns here, so it never sets the thermodynamic words, checks the components or
  // computes the factor.
  if (r.pass() != 2) return;
  Items& c = items(r);
  c.thermo[2 - 1] = 4;
  c.thermo[13 - 1] = 1;
  c.thermo[14 - 1] = c.count;
  c.thermo[29 - 1] = 0;
  // Only a count of exactly one triggers this message; water's absence is checked separately
  // below.
  if (c.count == 1)
    r.error({"  More than one component must be specified for the ",
             "  relative humidity calculation."});
  SARQ_WATERNDX(c.count, c.ids, c.water);
  if (c.water == 0)
    r.error({"  Water must be in the component list for the ",
             "  relative humidity calculation."});

  // Mole flow times mole weight in the block's mass-flow unit.
  c.mass_factor = 0.0;
  char work[cfg::kUnitTextWidth];
  int64_t codes[2] = {0, 0};
  // Both unit codes are defined first, and the conversion below then fills mass_factor.
  SARQ_EUCDEF("LB/H", work, codes[0], r.errors(), 4, cfg::kUnitTextWidth);
  SARQ_EUCDEF("LBMOL/H", work, codes[1], r.errors(), 7, cfg::kUnitTextWidth);
  const int64_t flags[2] = {0, 1};
  const int64_t two = 2;
  int64_t work_word = 0;
  SARQ_EUCCONV(codes, flags, two, c.mass_factor, work_word, r.args().std_unit,
               r.args().err_unit, r.errors());
}

using cfg::kBothPasses;

// PHASE has no handler, so it is accepted and ignored; STREAM COMPONENTS is handled on both
// passes.
constexpr cfg::Row kRows[] = {
    {{"PHAS", "", ""}, 3, kBothPasses, nullptr},
    {{"STRE", "COMP", ""}, 3, kBothPasses, on_components},
};

}  // namespace
}  // namespace kest::humid

using namespace kest;

extern "C" void nuv_humid_read_cfg(const char* directory, const char* model, char* title,
                                   const int64_t& pass, char* names, int64_t& count,
                                   int64_t* ids, const int64_t& limit, const int64_t&,
                                   int64_t* thermo, int64_t& water, double& mass_factor,
                                   char* general_text, int64_t* options, const int64_t&,
                                   const int64_t& std_unit, const int64_t& err_unit,
                                   int64_t& errors, int64_t directory_len, int64_t model_len,
                                   int64_t, int64_t, int64_t) {
  // The description is built once, on the first call, and is shared by every later call.
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "RELATIVE HUMIDITY";
    x.type_prefixes = {"RELA"};
    x.word_count = 3;
    x.two_pass = false;
    x.kestinit = cfg::KestInit::None;
    x.thermcfg = true;
    x.thermo_work_text = 8;
    x.thermo_preset = humid::kThermoWords;
    x.rows = humid::kRows;
    x.presets = humid::presets;
    x.after_file = humid::after_file;
    return x;
  }();
  // The frame reads the directory and model name at their full widths.
  char dir[cfg::kDirWidth], name[cfg::kModelWidth];
  // Negative lengths count as 0; each text is fitted into its buffer at the frame's full width.
  text::put(dir, cfg::kDirWidth, text::view(directory, std::max<int64_t>(directory_len, 0)));
  text::put(name, cfg::kModelWidth, text::view(model, std::max<int64_t>(model_len, 0)));
  // limit is clamped at 0, so a negative limit writes no ids and reads no names.
  humid::Items items{.names = names,
                     .count = count,
                     .ids = ids,
                     .limit = std::max<int64_t>(limit, 0),
                     .thermo = thermo,
                     .water = water,
                     .mass_factor = mass_factor};
  cfg::Args a;
  a.directory = dir;
  a.model = name;
  a.title = title;
  a.pass = pass;
  a.general_text = general_text;
  a.options = options;
  a.std_unit = std_unit;
  a.err_unit = err_unit;
  a.errors = &errors;
  a.thermo = thermo;
  // The frame calls presets, then the row handlers, then after_file, all with the items pointer.
  cfg::read(d, a, &items);
}

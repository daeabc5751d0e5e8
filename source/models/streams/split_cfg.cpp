// The splitter's configuration file on the common reading frame.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "models/streams/split.h"

namespace kest::split {
namespace {

using cfg::Reader;

// The caller's storage for one reader call.
struct Items {
  // References bind to the caller's arguments, so each handler writes its value straight back to
  // the routine that called nuv_split_read_cfg.
  int64_t& outlets;
  char* names;  // limit x 32
  int64_t& ncomp;
  int64_t* ids;  // limit
  int64_t limit;
  int64_t& mass_unit;
  int64_t& volume_unit;
  double& mass_factor;
  double& volume_factor;
  // The handlers set only elements 0 and 3, and presets also sets 1 and 4; element 2 is never
  // written here.
  int64_t* vector;  // 5
};

// Returns the Items that nuv_split_read_cfg passes to cfg::read, so every handler shares one set
// of outputs.
Items& items(Reader& r) { return r.items<Items>(); }

// Reference units, in the order the reader refers to them.
enum Ref : std::size_t { kLbmolH = 0, kLbH = 1, kCfm = 2, kFt3Lbmol = 3 };

// No range check is done here; after_file rejects a count below 1, but only on pass 2.
void on_outlets(Reader& r) { items(r).outlets = r.integer(); }

// The statement is SPLIT RATIO; its message speaks of SPLIT FRACTION.
void on_ratio(Reader& r) {
  // Only the first letter decides, so "YES" and "Y" both give 1 and "NO" gives 0; an empty value
  // reaches the error branch.
  const std::string v = r.upper_value();
  if (!v.empty() && v[0] == 'Y')
    items(r).vector[3] = 1;
  else if (!v.empty() && v[0] == 'N')
    items(r).vector[3] = 0;
  else
    r.error({"  Invalid SPLIT FRACTION option" + r.on_line(), r.field(), "",
             "  Valid options are YES or NO."});
}

// kLbH is the index of "LB/H" in the description's reference_units list, so the list and the Ref
// enum must stay in the same order.
void on_mass_units(Reader& r) { r.unit(items(r).mass_unit, kLbH, "MASS FLOW UNITS", true); }
void on_volume_units(Reader& r) {
  r.unit(items(r).volume_unit, kCfm, "VOLUME FLOW UNITS", true);
}

// This row runs on both passes: the names are read each time, but they are matched to component
// ids only on pass 2.
void on_components(Reader& r) {
  Items& c = items(r);
  r.names(c.names, c.ncomp, c.limit);
  if (r.pass() == 2) r.components(c.names, c.ncomp, c.ids, 2);
}

void on_mode(Reader& r) {
  const std::string v = r.upper_value();
  // substr copes with short values: "STA" stays "STA" and fails, while "STANDARD" gives "STAN" and
  // sets mode 1.
  const std::string head = v.substr(0, 4);
  if (head == "STAN")
    items(r).vector[0] = 1;
  else if (head == "DUPL")
    items(r).vector[0] = 0;
  else
    r.error({"  Invalid splitter mode \"" + std::string(text::trim(v)) + "\" specified.",
             "  Check the SARQ manual for valid modes."});
}

// Defaults are standard mode (vector[0] = 1) and split ratio YES (vector[3] = 1); the names and
// ncomp are not reset here.
void presets(Reader& r) {
  Items& c = items(r);
  c.outlets = 0;
  std::fill_n(c.ids, c.limit, 0);
  c.mass_unit = 0;
  c.volume_unit = 0;
  c.mass_factor = 0.0;
  c.volume_factor = 0.0;
  c.vector[0] = 1;
  c.vector[1] = 0;
  c.vector[3] = 1;
  c.vector[4] = 0;
}

// Checks and factors after the file, whatever the error count holds.
void after_file(Reader& r) {
  Items& c = items(r);
  // Pass 1 neither checks nor converts, so the factors are only valid after pass 2.
  if (r.pass() != 2) return;
  // Zero outlets is an error, and one outlet with SPLIT RATIO = NO is also an error.
  if (c.outlets < 1)
    r.error({"  The number of outlet streams specified (" + text::int_field(c.outlets, 4) + ") ",
             "  for a splitter model is must be greater than 0."});
  else if (c.outlets == 1 && c.vector[3] == 0)
    r.error({"  \"SPLIT FRACTION = YES\" must be used when there",
             "  is only one outlet stream for a splitter model"});
  // With no MASS FLOW UNITS statement, the mass unit falls back to the LB/H reference.
  if (c.mass_unit < 1) c.mass_unit = r.reference(kLbH).code;
  const int64_t su = r.args().std_unit, eu = r.args().err_unit;
  int64_t work = 0;
  {
    // Two codes are converted together, the chosen mass unit and the LBMOL/H reference, and the
    // result lands in mass_factor.
    const int64_t codes[2] = {c.mass_unit, r.reference(kLbmolH).code};
    const int64_t flags[2] = {0, 1};
    const int64_t two = 2;
    SARQ_EUCCONV(codes, flags, two, c.mass_factor, work, su, eu, r.errors());
  }
  // Cleared first, so a file with no volume unit leaves the factor at 0 rather than a stale value.
  c.volume_factor = 0.0;
  if (c.volume_unit < 1) return;
  // The volume factor chains three codes: the chosen volume unit, FT3/LBMOL and LBMOL/H.
  const int64_t codes[3] = {c.volume_unit, r.reference(kFt3Lbmol).code,
                            r.reference(kLbmolH).code};
  const int64_t flags[3] = {0, 1, 1};
  const int64_t three = 3;
  SARQ_EUCCONV(codes, flags, three, c.volume_factor, work, su, eu, r.errors());
}

using cfg::kBothPasses;
using cfg::kPass2;

// Each keyword is matched on its first four letters, so "OUTLET STREAMS" matches {"OUTL", "STRE"};
// only the component row runs on both passes.
constexpr cfg::Row kRows[] = {
    {{"OUTL", "STRE", ""}, 3, kPass2, on_outlets},
    {{"SPLI", "RATI", ""}, 3, kPass2, on_ratio},
    {{"MASS", "FLOW", "UNIT"}, 3, kPass2, on_mass_units},
    {{"VOLU", "FLOW", "UNIT"}, 3, kPass2, on_volume_units},
    {{"STRE", "COMP", ""}, 3, kBothPasses, on_components},
    {{"SPLI", "MODE", ""}, 3, kPass2, on_mode},
};

}  // namespace
}  // namespace kest::split

using namespace kest;

extern "C" void nuv_split_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass,
    int64_t& outlets, char* names, int64_t& ncomp, int64_t* ids, const int64_t& limit,
    int64_t& mass_unit, int64_t& volume_unit, double& mass_factor, double& volume_factor,
    int64_t* vector, char* general_text, int64_t* options, const int64_t&,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, int64_t directory_len,
    int64_t model_len, int64_t, int64_t, int64_t) {
  // Built once, on the first call, and reused by every later call.
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "SPLITTER";
    x.type_prefixes = {"SPLI"};
    x.word_count = 3;
    x.two_pass = true;
    x.kestinit = cfg::KestInit::First;
    x.reference_units = {"LBMOL/H", "LB/H", "CFM", "FT3/LBMOL"};
    x.rows = split::kRows;
    x.presets = split::presets;
    x.after_file = split::after_file;
    return x;
  }();
  // Fixed-width copies of the directory and model names; a negative length is clamped to 0, which
  // gives an empty view.
  char dir[cfg::kDirWidth], name[cfg::kModelWidth];
  text::put(dir, cfg::kDirWidth, text::view(directory, std::max<int64_t>(directory_len, 0)));
  text::put(name, cfg::kModelWidth, text::view(model, std::max<int64_t>(model_len, 0)));
  split::Items items{.outlets = outlets,
                     .names = names,
                     .ncomp = ncomp,
                     .ids = ids,
                     .limit = std::max<int64_t>(limit, 0),
                     .mass_unit = mass_unit,
                     .volume_unit = volume_unit,
                     .mass_factor = mass_factor,
                     .volume_factor = volume_factor,
                     .vector = vector};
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
  cfg::read(d, a, &items);
}

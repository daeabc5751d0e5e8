// The flange's configuration file on the common reading frame.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "models/streams/flange.h"

namespace kest::flange {
namespace {

using cfg::Reader;

// The caller's storage for one reader call, plus the two halves of the mode
// that only meet after the file.
struct Items {
  // The reference fields bind to the caller's output arguments, so each handler writes its result
  // straight back.
  char* names;  // limit x 32
  int64_t& count;
  int64_t* ids;  // limit
  int64_t limit;
  int64_t init_option;
  int64_t* thermo;
  int64_t& phase;
  int64_t& free_water;
  int64_t& thermo_check;
  int64_t& extended_flash;
  int64_t& mass_unit;
  int64_t& volume_unit;
  double& mass_factor;
  double& volume_factor;
  int64_t& mode;
  int64_t type = 1;  // 1 KEST inlet, 2 NUVAREL inlet
  int64_t sign = 1;  // +1 form FLOW, -1 form FRACTION
};

// The Items given to cfg::read, recovered inside a handler.
Items& items(Reader& r) { return r.items<Items>(); }

// Reference units, in the order the reader refers to them.
enum Ref : std::size_t { kF = 0, kPsia = 1, kLbmolH = 2, kLbH = 3, kCfm = 4, kFt3Lbmol = 5 };

// Prefix 0 is KEST and any other is NUVA, matching the order of type_prefixes.
void on_type_accepted(Reader& r, std::size_t prefix) { items(r).type = prefix == 0 ? 1 : 2; }

// The value is compared to four-letter keys, so FRACTION is matched as FRAC. Anything else is
// reported and leaves sign unchanged.
void on_stream_type(Reader& r) {
  const std::string v = r.keyword_value(4);
  if (v == "FLOW")
    items(r).sign = 1;
  else if (v == "FRAC")
    items(r).sign = -1;
  else
    r.error({"  The Nuvarel stream type is specified as \"" + std::string(text::trim(r.upper_value())) +
                 "\".",
             "  Valid Nuvarel stream types are FLOW or FRACTION"});
}

// With no unit given, mass flow refers to LB/H and volume flow to CFM.
void on_mass_units(Reader& r) { r.unit(items(r).mass_unit, kLbH, "MASS FLOW UNITS", true); }
void on_volume_units(Reader& r) {
  r.unit(items(r).volume_unit, kCfm, "VOLUME FLOW UNITS", true);
}

void on_phase(Reader& r) {
  int64_t status = 0;
  const std::string v = r.upper_value();
  // A non-zero status from the phase parser reports the line number and the offending field.
  SARQ_GETPHASE(v.data(), items(r).phase, status, static_cast<int64_t>(v.size()));
  if (status != 0)
    r.error({"  Invalid PHASE specification on line " + text::int_field(r.line_no(), 6),
             r.field(), "  Check the SARQ manual for valid options."});
}

// The reader works on a bool. Its result is stored back as exactly 0 or 1.
void yes_no(Reader& r, int64_t& item, std::string_view what) {
  bool yes = item != 0;
  r.yes_no(yes, what);
  item = yes ? 1 : 0;
}
void on_free_water(Reader& r) { yes_no(r, items(r).free_water, "FREE WATER PHASE"); }
void on_extended(Reader& r) { yes_no(r, items(r).extended_flash, "EXTENDED FLASH ALGORITHM"); }

// Names are read on both passes, but ids are resolved only on pass 2. A failed resolution stops
// the reader.
void on_components(Reader& r) {
  Items& c = items(r);
  r.names(c.names, c.count, c.limit);
  if (r.pass() == 2 && !r.components(c.names, c.count, c.ids, 2)) r.stop();
}

// Before anything else: nothing of an earlier flange survives, and the two
// thermodynamic options the flange always asks for.
void presets(Reader& r) {
  Items& c = items(r);
  c.count = 0;
  std::fill_n(c.ids, c.limit, 0);
  c.volume_unit = 0;
  c.phase = 0;
  c.free_water = 0;
  c.mass_unit = 0;
  c.thermo_check = 0;
  // The extended flash algorithm is on unless the file turns it off.
  c.extended_flash = 1;
  c.type = 1;
  c.sign = 1;
  char init_text[cfg::kUnitTextWidth];
  // The init option is passed to SARQ_THERMOP as a 3-wide integer text.
  text::put(init_text, cfg::kUnitTextWidth, text::int_field(c.init_option, 3));
  const int64_t zero = 0;
  int64_t work = 0;
  constexpr std::string_view kInit = "Initialize", kProps = "Thermo Properties",
                             kPropList = "Z, V, H, FUG";
  SARQ_THERMOP(r.args().model, zero, kInit.data(), work, init_text, c.thermo, r.errors(),
               cfg::kModelWidth, static_cast<int64_t>(kInit.size()), cfg::kUnitTextWidth);
  SARQ_THERMOP(r.args().model, zero, kProps.data(), work, kPropList.data(), c.thermo, r.errors(),
               cfg::kModelWidth, static_cast<int64_t>(kProps.size()),
               static_cast<int64_t>(kPropList.size()));
}

// Runs only on pass 2. It checks the thermodynamics against the components, then derives the mass
// factor, and the volume factor when a volume unit was given.
void after_file(Reader& r) {
  Items& c = items(r);
  if (r.pass() == 1) return;
  const int64_t model_len = cfg::kModelWidth;
  SARQ_THERMCHK(r.args().model, c.names, c.count, c.ids, c.thermo, c.phase, c.free_water,
                r.thermo_words(), c.thermo_check, r.args().std_unit, r.args().err_unit,
                r.errors(), model_len, cfg::kNameWidth);
  // A missing mass unit falls back to the LB/H reference.
  if (c.mass_unit < 1) c.mass_unit = r.reference(kLbH).code;
  const int64_t su = r.args().std_unit, eu = r.args().err_unit;
  int64_t work = 0;
  // Both factors are reset to zero first, so a volume factor from an earlier read never survives
  // when no volume unit is given.
  c.mass_factor = 0.0;
  {
    const int64_t codes[2] = {c.mass_unit, r.reference(kLbmolH).code};
    const int64_t flags[2] = {0, 1};
    const int64_t two = 2;
    SARQ_EUCCONV(codes, flags, two, c.mass_factor, work, su, eu, r.errors());
  }
  c.volume_factor = 0.0;
  if (c.volume_unit >= 1) {
    const int64_t codes[3] = {c.volume_unit, r.reference(kLbmolH).code,
                              r.reference(kFt3Lbmol).code};
    const int64_t flags[3] = {0, 1, 1};
    const int64_t three = 3;
    SARQ_EUCCONV(codes, flags, three, c.volume_factor, work, su, eu, r.errors());
  }
}

using cfg::kBothPasses;
using cfg::kPass2;

// Each row gives the first four letters of up to three keywords, the word count, the passes on
// which it is read and its handler. Stream type and components are read on both passes, the rest
// on pass 2 only.
constexpr cfg::Row kRows[] = {
    {{"NUVA", "STRE", "TYPE"}, 3, kBothPasses, on_stream_type},
    {{"MASS", "FLOW", "UNIT"}, 3, kPass2, on_mass_units},
    {{"VOLU", "FLOW", "UNIT"}, 3, kPass2, on_volume_units},
    {{"OUTL", "PHAS", ""}, 3, kPass2, on_phase},
    {{"FREE", "WATE", "PHAS"}, 3, kPass2, on_free_water},
    {{"EXTE", "FLAS", "ALGO"}, 3, kPass2, on_extended},
    {{"STRE", "COMP", ""}, 3, kBothPasses, on_components},
};

}  // namespace
}  // namespace kest::flange

using namespace kest;

extern "C" void nuv_flange_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass, char* names,
    int64_t& count, int64_t* ids, const int64_t& limit, const int64_t& init_option,
    int64_t* thermo, int64_t& phase, int64_t& free_water, int64_t& thermo_check,
    int64_t& extended_flash, int64_t& mass_unit, int64_t& volume_unit, double& mass_factor,
    double& volume_factor, int64_t& mode, char* general_text, int64_t* options, const int64_t&,
    const int64_t& report_unit, const int64_t& message_unit, int64_t& errors,
    int64_t directory_len, int64_t model_len, int64_t, int64_t, int64_t) {
  // The description is built once, on the first call, and reused afterwards.
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "FLANGE";
    x.type_prefixes = {"KEST", "NUVA"};
    x.extra_type_lines = {"  Valid flange type are KEST or NUVAREL"};
    x.word_count = 3;
    x.kestinit = cfg::KestInit::AfterGenInit;
    x.thermcfg = true;
    x.thermo_work_text = cfg::kUnitTextWidth;
    x.reference_units = {"F", "PSIA", "LBMOL/H", "LB/H", "CFM", "FT3/LBMOL"};
    x.rows = flange::kRows;
    x.presets = flange::presets;
    x.after_file = flange::after_file;
    x.type_accepted = flange::on_type_accepted;
    return x;
  }();
  char dir[cfg::kDirWidth], name[cfg::kModelWidth];
  // Directory and model are copied into blank-padded fixed-width buffers. Negative lengths count
  // as zero.
  text::put(dir, cfg::kDirWidth, text::view(directory, std::max<int64_t>(directory_len, 0)));
  text::put(name, cfg::kModelWidth, text::view(model, std::max<int64_t>(model_len, 0)));
  flange::Items items{.names = names,
                      .count = count,
                      .ids = ids,
                      .limit = std::max<int64_t>(limit, 0),
                      .init_option = init_option,
                      .thermo = thermo,
                      .phase = phase,
                      .free_water = free_water,
                      .thermo_check = thermo_check,
                      .extended_flash = extended_flash,
                      .mass_unit = mass_unit,
                      .volume_unit = volume_unit,
                      .mass_factor = mass_factor,
                      .volume_factor = volume_factor,
                      .mode = mode};
  cfg::Args a;
  a.directory = dir;
  a.model = name;
  a.title = title;
  a.pass = pass;
  a.general_text = general_text;
  a.options = options;
  a.std_unit = report_unit;
  a.err_unit = message_unit;
  a.errors = &errors;
  a.thermo = thermo;
  // For example, a NUVAREL inlet of form FRACTION gives mode 2 · -1 = -2.
  cfg::read(d, a, &items);
  // The mode follows the last MODEL TYPE and NUVAREL STREAM TYPE whatever
  // their order, also after a failed close (and type 1, FLOW when the file
  // was never read).
  mode = items.type * items.sign;
}

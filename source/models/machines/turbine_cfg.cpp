// The turbine's configuration file on the common reading frame.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "models/machines/turbine.h"

namespace kest::turbine {
namespace {

using cfg::Reader;

// Reference units, in the order of the description.
enum Ref : std::size_t { kMmBtuH = 0, kHp, kLbH, kCfm, kF, kPsia, kRpm };

// A value with an optional unit of its own ("not given" is 0).
struct Given {
  double* value;
  int64_t unit = 0;
};

// The caller's storage for one reader call.
struct Items {
  int64_t* flags;
  char* names;
  // ncomp and the other references bind straight to the caller's variables, so each handler writes
  // its result in place.
  int64_t& ncomp;
  int64_t* ids;
  int64_t max_comp;
  int64_t* thermo;
  int64_t& phase;
  int64_t& free_water;
  int64_t& thermo_check;
  int64_t& extended_flash;
  int64_t& power_unit;
  int64_t& mass_unit;
  int64_t& speed_unit;
  double& enthalpy_factor;
  double& molar_factor;
  double& speed_factor;
  double* values;  // the eleven operating values
  double* coefficients;
  int64_t& coefficient_count;
  int64_t capacity;
  // volume_unit records a unit found in a statement, with 0 meaning none was given; after_file
  // then replaces it with the reference unit CFM.
  int64_t volume_unit = 0;
  // value_units[k] records the unit given in parentheses for values[k]. after_file converts by it
  // once the model's own units are final.
  int64_t value_units[kValues] = {};
  int64_t coef_power_unit = 0, coef_mass_unit = 0;
  // This is set only on pass 2, and after_file reports an error if it is still false.
  bool coefficients_given = false;
};

// The Items that nuv_turbine_read_cfg hands to cfg::read as its last argument.
Items& items(Reader& r) { return r.items<Items>(); }

// Line numbers are right-justified in a six-character field.
std::string on_line(const Reader& r) { return " on line " + text::int_field(r.line_no(), 6); }

// The texts inside the statement's parentheses (before its value), split at
// commas, trimmed; none when the statement has no parentheses.
std::vector<std::string> paren_texts(const Reader& r) {
  // value_first is a 1-based column, so stop is the index where the value starts, or the whole
  // line when there is none. A ')' that is missing or lies past that point closes the texts at the
  // value. "(HP, LB/H)" yields {"HP", "LB/H"}, "( , LB/H)" yields {"", "LB/H"}, and "()" yields
  // one empty text, which callers treat as no unit.
  const std::string_view line(r.line(), cfg::kLineWidth);
  const std::size_t stop = r.value_first() > 1 ? static_cast<std::size_t>(r.value_first() - 1)
                                                : line.size();
  const std::size_t open = line.substr(0, stop).find('(');
  if (open == std::string_view::npos) return {};
  std::size_t close = line.find(')', open);
  if (close == std::string_view::npos || close > stop) close = stop;
  std::vector<std::string> out;
  std::string_view inside = line.substr(open + 1, close - open - 1);
  while (true) {
    const std::size_t comma = inside.find(',');
    out.emplace_back(text::trim(inside.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    inside.remove_prefix(comma + 1);
  }
  return out;
}

// The code of a unit text when its class is that of one of refs; 0 otherwise.
int64_t unit_in(Reader& r, const std::string& name, std::initializer_list<std::size_t> refs) {
  // The text is defined as a unit and its class looked up. The code is returned only when that
  // class equals the class of one listed reference unit. An unknown text or a failed class lookup
  // gives 0, which callers report as invalid.
  if (name.empty()) return 0;
  char buf[cfg::kUnitTextWidth], work[cfg::kUnitTextWidth];
  text::put(buf, cfg::kUnitTextWidth, name);
  int64_t code = 0, cls = 0, status = 0;
  SARQ_EUCDEF(buf, work, code, status, cfg::kUnitTextWidth, cfg::kUnitTextWidth);
  if (status == 0) SARQ_EUCCLASS(code, cls, status);
  if (status != 0) return 0;
  for (std::size_t k : refs)
    if (r.reference(k).cls == cls) return code;
  return 0;
}

// The comma form differs only in the closing punctuation of the last line.
void unit_box(Reader& r, std::string_view what, bool comma = false) {
  r.error({"  Invalid " + std::string(what) + " specified" + on_line(r), r.field(),
           comma ? "  Check the SARQ manual for valid units,"
                 : "  Check the SARQ manual for valid units."});
}

// A unit statement: the value is the unit.
void unit_value(Reader& r, int64_t& code, std::initializer_list<std::size_t> refs,
                std::string_view what, bool comma = false) {
  // When the unit is rejected, the error is reported and code is left as it was, so an earlier
  // valid statement or the preset 0 stands.
  const int64_t c = unit_in(r, std::string(text::trim(r.value())), refs);
  if (c == 0) {
    unit_box(r, what, comma);
    return;
  }
  code = c;
}

void on_mass_unit(Reader& r) { unit_value(r, items(r).mass_unit, {kLbH}, "MASS FLOW UNITS"); }
void on_volume_unit(Reader& r) {
  unit_value(r, items(r).volume_unit, {kCfm}, "VOLUME FLOW UNITS");
}
void on_power_unit(Reader& r) {
  unit_value(r, items(r).power_unit, {kHp, kMmBtuH}, "POWER UNITS");
}
void on_speed_unit(Reader& r) {
  unit_value(r, items(r).speed_unit, {kRpm}, "SPEED UNITS", true);
}

void on_phase(Reader& r) {
  int64_t status = 0;
  const std::string v = r.upper_value();
  SARQ_GETPHASE(v.data(), items(r).phase, status, static_cast<int64_t>(v.size()));
  if (status != 0)
    r.error({"  Invalid OUTLET PHASE specification" + on_line(r), r.field(),
             "  Check SARQ manual for valid options."});
}

void yes_no(Reader& r, int64_t& item, int64_t yes_value, std::string_view what) {
  // The current setting seeds the reader's answer, and a yes stores yes_value. EXTENDED FLASH
  // ALGORITHM uses -1 for yes, matching its preset, while the three flags use 1.
  bool yes = item != 0;
  r.yes_no(yes, what);
  item = yes ? yes_value : 0;
}
void on_free_water(Reader& r) { yes_no(r, items(r).free_water, 1, "FREE WATER PHASE"); }
void on_extended(Reader& r) {
  yes_no(r, items(r).extended_flash, -1, "EXTENDED FLASH ALGORITHM");
}
void on_multiplier(Reader& r) { yes_no(r, items(r).flags[2], 1, "POWER MULTIPLIER"); }
void on_delta(Reader& r) { yes_no(r, items(r).flags[3], 1, "DELTA PRESSURE"); }
void on_ratio(Reader& r) { yes_no(r, items(r).flags[4], 1, "PRESSURE RATIO"); }

double number(Reader& r) {
  const std::string v = r.value();
  return SARQ_ATOD(v.data(), static_cast<int64_t>(v.size()));
}

// A value with an optional unit of a class set; a wrong unit is dropped.
void valued(Reader& r, int which, std::initializer_list<std::size_t> refs, std::string_view what,
            bool comma = false) {
  // The number is kept even when its unit is rejected, and it then counts as already being in the
  // model unit. Conversion waits for after_file, because statements later in the file may still
  // set the model's power, mass and speed units.
  Items& c = items(r);
  c.values[which] = number(r);
  const auto p = paren_texts(r);
  if (p.empty() || p[0].empty()) return;
  const int64_t code = unit_in(r, p[0], refs);
  if (code == 0) {
    unit_box(r, what, comma);
    return;
  }
  c.value_units[which] = code;
}

// Temperatures and pressures go into F and PSIA at once.
void converted(Reader& r, int which, Ref ref, std::string_view what) {
  // The targets here are the fixed reference units F and PSIA, so these values can be converted on
  // the spot. A value given in the reference unit returns unchanged. When SARQ_EUCX fails, the
  // number stays as read and no error is raised.
  Items& c = items(r);
  c.values[which] = number(r);
  const auto p = paren_texts(r);
  if (p.empty() || p[0].empty()) return;
  const int64_t code = unit_in(r, p[0], {ref});
  if (code == 0) {
    unit_box(r, what);
    return;
  }
  const int64_t target = r.reference(ref).code;
  if (code == target) return;
  double out = c.values[which];
  int64_t status = 0;
  SARQ_EUCX(code, target, c.values[which], out, status);
  if (status == 0) c.values[which] = out;
}

void on_loss(Reader& r) { valued(r, kLoss, {kHp, kMmBtuH}, "POWER UNITS"); }
void on_param(Reader& r) { valued(r, kPowerParam, {kHp, kMmBtuH}, "POWER UNITS"); }
void on_gland(Reader& r) { valued(r, kGland, {kLbH}, "MASS FLOW UNITS"); }
void on_max_mass(Reader& r) { valued(r, kMaxMass, {kLbH}, "MASS FLOW UNITS"); }
void on_speed(Reader& r) { valued(r, kSpeed, {kRpm}, "SPEED UNITS", true); }
void on_actual(Reader& r) { converted(r, kActualExhaust, kPsia, "PRESSURE UNITS"); }
void on_design_exh(Reader& r) { converted(r, kDesignExhaust, kPsia, "PRESSURE UNITS"); }
void on_ref_pres(Reader& r) { converted(r, kRefPres, kPsia, "PRESSURE UNITS"); }
void on_design_pres(Reader& r) { converted(r, kDesignPres, kPsia, "PRESSURE UNITS"); }
void on_ref_temp(Reader& r) { converted(r, kRefTemp, kF, "TEMPERATURE"); }
void on_design_temp(Reader& r) { converted(r, kDesignTemp, kF, "TEMPERATURE"); }

void on_design_comp(Reader& r) {
  // flags[1] becomes 0 for EXH and 1 for DES. presets leave it at 1 when the statement is absent,
  // and after_file warns when it ends at 0.
  const std::string v = r.keyword_value(3);
  if (v == "EXH")
    items(r).flags[1] = 0;
  else if (v == "DES")
    items(r).flags[1] = 1;
  else
    r.error({"  Invalid DESIGN EQUATION COMPOSITION option" + on_line(r), r.field(),
             "  Valid options are EXHAUST or DESIGN."});
}

void on_components(Reader& r) {
  Items& c = items(r);
  // Names are read up to max_comp and then resolved to ids; a failed resolution stops the reading.
  r.names(c.names, c.ncomp, c.max_comp);
  if (!r.components(c.names, c.ncomp, c.ids, 2)) r.stop();
}

// Both passes: the units are checked each time; the numbers are read with a
// status of their own so that a list longer than the sizing capacity only
// tells the creation to grow it.
void on_coefficients(Reader& r) {
  // The first parenthesised text is a power unit and the second a mass-flow unit; either may be
  // empty. SARQ_READDBLE runs on both passes, but coefficients_given and any read error are
  // recorded only on pass 2.
  Items& c = items(r);
  const auto p = paren_texts(r);
  if (!p.empty() && !p[0].empty()) {
    const int64_t code = unit_in(r, p[0], {kHp, kMmBtuH});
    if (code == 0)
      r.error({"  Invalid POWER COEF power units" + on_line(r), r.field(),
               "  Check the SARQ manual for valid units."});
    else
      c.coef_power_unit = code;
  }
  if (p.size() > 1 && !p[1].empty()) {
    const int64_t code = unit_in(r, p[1], {kLbH});
    if (code == 0)
      r.error({"  Invalid POWER COEF mass flow units" + on_line(r), r.field(),
               "  Check the SARQ manual for valid units."});
    else
      c.coef_mass_unit = code;
  }
  int64_t status = 0, line_no = r.line_no();
  const int64_t length = cfg::kLineWidth;
  SARQ_READDBLE(r.unit(), r.line(), length, line_no, r.value_first(), r.value_last(),
                c.coefficients, c.coefficient_count, c.capacity, status, cfg::kLineWidth);
  if (r.pass() != 2) return;
  c.coefficients_given = true;
  if (status != 0)
    r.error({"  Error Reading Power Coefficients" + on_line(r), r.field()});
}

void presets(Reader& r) {
  // Everything the file can set is reset before reading: ids, coefficients, values and units go to
  // zero, all kFlags flags to 1, and extended_flash to -1. The counts are clamped, so a negative
  // capacity or max_comp writes nothing.
  Items& c = items(r);
  std::fill_n(c.ids, std::max<int64_t>(c.max_comp, 0), 0);
  std::fill_n(c.flags, kFlags, 1);
  std::fill_n(c.coefficients, std::max<int64_t>(c.capacity, 0), 0.0);
  c.coefficient_count = 0;
  c.ncomp = 0;
  c.phase = 0;
  c.free_water = 0;
  c.extended_flash = -1;
  c.thermo_check = 0;
  c.power_unit = c.mass_unit = c.speed_unit = c.volume_unit = 0;
  std::fill_n(c.values, kValues, 0.0);
  std::fill_n(c.value_units, kValues, 0);
  c.coef_power_unit = c.coef_mass_unit = 0;
  c.coefficients_given = false;
  // The record's preparation and the properties the initial values read.
  // The library may not know these options: what it refuses is its own
  // business, not a fault of the file.
  const std::string label(r.model_name());
  const auto thermop = [&](std::string_view option, std::string_view value) {
    int64_t work = 0, status = 0;
    const int64_t zero = 0;
    SARQ_THERMOP(label.data(), zero, option.data(), work, value.data(), c.thermo, status,
                 static_cast<int64_t>(label.size()), static_cast<int64_t>(option.size()),
                 static_cast<int64_t>(value.size()));
  };
  thermop("Initialize", " 75");
  thermop("Thermo Properties", "Z, V, H, FUG, S");
}

void factor(Reader& r, double& out, std::initializer_list<int64_t> codes,
            std::initializer_list<int64_t> flags) {
  // out is zeroed before SARQ_EUCCONV combines the listed unit codes with their flags. Its errors
  // go to the reader's error count.
  out = 0.0;
  int64_t work = 0;
  const auto n = static_cast<int64_t>(codes.size());
  SARQ_EUCCONV(codes.begin(), flags.begin(), n, out, work, r.args().std_unit, r.args().err_unit,
               r.errors());
}

// Returns the factor that turns 1 in from into to, or 1.0 when the conversion fails, so a failure
// leaves values unscaled.
double scale(int64_t from, int64_t to) {
  double f = 1.0;
  int64_t status = 0;
  const double one = 1.0;
  SARQ_EUCX(from, to, one, f, status);
  return status == 0 ? f : 1.0;
}

// Used for the fixed texts BTU/LBMOL and LBMOL/H in after_file.
int64_t code_of(const char* name) {
  int64_t code = 0, status = 0;
  char work[cfg::kUnitTextWidth];
  SARQ_EUCDEF(name, work, code, status, static_cast<int64_t>(std::strlen(name)),
              cfg::kUnitTextWidth);
  return code;
}

// Checks run only on pass 2. Any error so far, including the free-water conflict, ends the method
// before the unit defaults, conversions and factors, so the outputs then keep their read values.
void after_file(Reader& r) {
  Items& c = items(r);
  if (r.pass() != 2) return;
  if (c.ncomp < 1) r.error({"  No STREAM COMPONENTS specified."});
  {
    const int64_t model_len = cfg::kModelWidth, names_len = cfg::kNameWidth;
    int64_t* words = r.thermo_words();
    SARQ_THERMCHK(r.args().model, c.names, c.ncomp, c.ids, c.thermo, c.phase, c.free_water,
                  words, c.thermo_check, r.args().std_unit, r.args().err_unit, r.errors(),
                  model_len, names_len);
  }
  // A free-water phase has no place in the two-phase structure.
  if (c.free_water != 0 && (c.phase == 0 || c.phase == -2))
    r.error({"  FREE WATER PHASE cannot be used with a two-phase",
             "  OUTLET PHASE in a turbine model."});
  if (r.errors() > 0) return;
  if (c.flags[1] == 0) {
    std::vector<std::string> lines = {"  DESIGN EQUATION COMPOSITION keyword set or defaulted",
                                      "  to equal EXHAUST.",
                                      "  This option is backward compatible but may produce",
                                      "  unexpected results. Set this keyword equal to DESIGN",
                                      "  for consistent results."};
    r.warning(lines);
  }
  // Units never stated fall back to the reference units LB/H, CFM, HP and RPM.
  if (c.mass_unit < 1) c.mass_unit = r.reference(kLbH).code;
  if (c.volume_unit < 1) c.volume_unit = r.reference(kCfm).code;
  if (c.power_unit < 1) c.power_unit = r.reference(kHp).code;
  if (c.speed_unit < 1) c.speed_unit = r.reference(kRpm).code;
  // A value read with its own unit is scaled into the model unit. A gland flow of 100 in a unit
  // twice the size of the model's becomes 200.
  const auto into = [&](int which, int64_t unit) {
    const int64_t given = c.value_units[which];
    if (given > 0 && given != unit) c.values[which] *= scale(given, unit);
  };
  into(kPowerParam, c.power_unit);
  into(kLoss, c.power_unit);
  into(kGland, c.mass_unit);
  into(kMaxMass, c.mass_unit);
  into(kSpeed, c.speed_unit);
  if (c.coefficients_given) {
    // f maps one model mass unit into the coefficient's unit. Coefficients 1, 2 and 3 are
    // multiplied by f, f² and f³ while coefficient 0 is left alone, so with f = 2 they gain
    // factors of 2, 4 and 8. A capacity below 4 limits how many are touched.
    if (c.coef_mass_unit > 0 && c.coef_mass_unit != c.mass_unit) {
      const double f = scale(c.mass_unit, c.coef_mass_unit);
      const int64_t k = std::min<int64_t>(c.capacity, 4);
      if (k >= 2) c.coefficients[1] *= f;
      if (k >= 3) c.coefficients[2] *= f * f;
      if (k >= 4) c.coefficients[3] *= f * f * f;
    }
    // A power unit of their own scales each of the first four coefficients by one factor into the
    // model's power unit.
    if (c.coef_power_unit > 0 && c.coef_power_unit != c.power_unit) {
      const double f = scale(c.coef_power_unit, c.power_unit);
      for (int64_t k = 0; k < std::min<int64_t>(c.capacity, 4); ++k) c.coefficients[k] *= f;
    }
  } else {
    r.error({"  POWER COEFFIENTS must be input in the", "  configuration file"});
  }
  // The enthalpy factor comes from the power unit with BTU/LBMOL and LBMOL/H. The molar factor
  // comes from the mass unit with LBMOL/H, and the speed factor turns the speed unit into RPM.
  factor(r, c.enthalpy_factor, {c.power_unit, code_of("BTU/LBMOL"), code_of("LBMOL/H")},
         {0, 1, 1});
  c.speed_factor = scale(c.speed_unit, r.reference(kRpm).code);
  factor(r, c.molar_factor, {c.mass_unit, code_of("LBMOL/H")}, {0, 1});
}

using cfg::kBothPasses;
using cfg::kPass2;

// Each row gives the statement's keyword words, the word count, the passes on which it is handled
// and its handler. Only STREAM COMPONENTS and POWER COEF run on both passes.
constexpr cfg::Row kRows[] = {
    {{"STRE", "COMP", ""}, 3, kBothPasses, on_components},
    {{"MASS", "FLOW", "UNIT"}, 3, kPass2, on_mass_unit},
    {{"VOLU", "FLOW", "UNIT"}, 3, kPass2, on_volume_unit},
    {{"POWE", "UNIT", ""}, 3, kPass2, on_power_unit},
    {{"SPEE", "UNIT", ""}, 3, kPass2, on_speed_unit},
    {{"OUTL", "PHAS", ""}, 3, kPass2, on_phase},
    {{"FREE", "WATE", "PHAS"}, 3, kPass2, on_free_water},
    {{"EXTE", "FLAS", "ALGO"}, 3, kPass2, on_extended},
    {{"TURB", "LOSS", ""}, 3, kPass2, on_loss},
    {{"POWE", "PARA", ""}, 3, kPass2, on_param},
    {{"POWE", "MULT", ""}, 3, kPass2, on_multiplier},
    {{"DELT", "PRES", ""}, 3, kPass2, on_delta},
    {{"PRES", "RATI", ""}, 3, kPass2, on_ratio},
    {{"GLAN", "STEA", ""}, 3, kPass2, on_gland},
    {{"ACTU", "EXHA", "PRES"}, 3, kPass2, on_actual},
    {{"DESI", "EXHA", "PRES"}, 3, kPass2, on_design_exh},
    {{"TURB", "SPEE", ""}, 3, kPass2, on_speed},
    {{"MAXI", "INLE", "MASS"}, 3, kPass2, on_max_mass},
    {{"REFE", "TEMP", ""}, 3, kPass2, on_ref_temp},
    {{"REFE", "PRES", ""}, 3, kPass2, on_ref_pres},
    {{"DESI", "INLE", "TEMP"}, 3, kPass2, on_design_temp},
    {{"DESI", "INLE", "PRES"}, 3, kPass2, on_design_pres},
    {{"POWE", "COEF", ""}, 3, kBothPasses, on_coefficients},
    {{"DESI", "EQUA", "COMP"}, 3, kPass2, on_design_comp},
};

}  // namespace
}  // namespace kest::turbine

using namespace kest;

extern "C" void nuv_turbine_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& mode, char* names,
    int64_t* flags, double& enthalpy_factor, int64_t& power_unit, double& molar_factor,
    int64_t& mass_unit, double& speed_factor, int64_t& speed_unit, char* general_text,
    double& loss, double& power_param, double& gland, double& actual_exhaust,
    double& design_exhaust, double& speed, double& max_mass, double& ref_temp, double& ref_pres,
    double& design_temp, double& design_pres, double* coefficients, int64_t& coefficient_count,
    const int64_t& coefficient_capacity, int64_t* thermo, const int64_t&, int64_t& phase,
    int64_t& free_water, int64_t& thermo_check, int64_t& extended_flash, int64_t& ncomp,
    int64_t* ids, int64_t* options, const int64_t&, const int64_t& max_comp,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, int64_t directory_len,
    int64_t model_len, int64_t, int64_t, int64_t) {
  // The description is built once, on the first call, and reused afterwards. reference_units must
  // keep the order of Ref: reference(kLbH), at index 2, is "LB/H".
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "turbine or expander";
    x.type_prefixes = {"TURB"};
    x.type_text = cfg::TypeText::Statement;
    x.type_line_blank = false;
    x.word_count = 3;
    x.two_pass = true;
    x.kestinit = cfg::KestInit::AfterGenInit;
    x.thermcfg = true;
    x.thermo_work_text = 48;
    x.reference_units = {"MM BTU/H", "HP", "LB/H", "CFM", "F", "PSIA", "RPM"};
    x.rows = turbine::kRows;
    x.presets = turbine::presets;
    x.after_file = turbine::after_file;
    return x;
  }();
  // The directory and model texts are copied into fixed-width buffers, and negative lengths count
  // as empty.
  char dir[cfg::kDirWidth], name[cfg::kModelWidth];
  text::put(dir, cfg::kDirWidth, text::view(directory, std::max<int64_t>(directory_len, 0)));
  text::put(name, cfg::kModelWidth, text::view(model, std::max<int64_t>(model_len, 0)));
  // The operating values live apart and are copied out at the end, so the
  // caller's eleven scalars need not be adjacent.
  double values[turbine::kValues] = {};
  // The references are bound to the caller's scalars, so the handlers and after_file write them
  // directly. Only the eleven operating values go through the local array.
  turbine::Items items{.flags = flags,
                       .names = names,
                       .ncomp = ncomp,
                       .ids = ids,
                       .max_comp = max_comp,
                       .thermo = thermo,
                       .phase = phase,
                       .free_water = free_water,
                       .thermo_check = thermo_check,
                       .extended_flash = extended_flash,
                       .power_unit = power_unit,
                       .mass_unit = mass_unit,
                       .speed_unit = speed_unit,
                       .enthalpy_factor = enthalpy_factor,
                       .molar_factor = molar_factor,
                       .speed_factor = speed_factor,
                       .values = values,
                       .coefficients = coefficients,
                       .coefficient_count = coefficient_count,
                       .capacity = coefficient_capacity};
  cfg::Args a;
  a.directory = dir;
  a.model = name;
  a.title = title;
  // mode is passed through as the pass number.
  a.pass = mode;
  a.general_text = general_text;
  a.options = options;
  a.std_unit = std_unit;
  a.err_unit = err_unit;
  a.errors = &errors;
  a.thermo = thermo;
  cfg::read(d, a, &items);
  // The order of out must match the value indices the handlers use, kLoss and the rest. The values
  // are copied out even when the file had errors.
  double* out[turbine::kValues] = {&loss,     &power_param, &gland,      &actual_exhaust,
                                   &design_exhaust, &speed, &max_mass,   &ref_temp,
                                   &ref_pres, &design_temp, &design_pres};
  for (int k = 0; k < turbine::kValues; ++k) *out[k] = values[k];
}

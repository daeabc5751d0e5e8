// The stream block's configuration file on the common reading frame, and the
// work after it: units, component data, conversion factors and the stream
// itself in the library's units and as mole fractions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "models/streams/stream.h"

namespace kest::stream {
namespace {

using cfg::Reader;

// The caller's storage for one reader call.
struct Items {
  // Each field refers to the caller's storage, bound once by nuv_stream_read_cfg, so the handlers
  // write straight into the caller's arguments.
  char* names;
  int64_t& ncomp;
  int64_t* ids;
  int64_t limit;
  int64_t& phase;
  int64_t& free_water;
  int64_t& thermo_check;
  int64_t& extended;
  int64_t& comp_unit;
  char* comp_unit_text;  // 16
  int64_t& mass_unit;
  int64_t& volume_unit;
  double& mass_factor;
  double& volume_factor;
  double& comp_factor;
  int64_t& pass_through;
  int64_t& normalise;
  double* mol_weights;
  double* gravities;
  double* liq_volumes;
  int64_t& basis;
  double& flow;
  double& temp;
  double& pres;
  double* composition;
  int64_t* thermo;
  // The COMPOSITION statement's own code and, for codes 9 to 12, its unit.
  int64_t stmt_code = 2;
  int64_t stmt_unit = 0;
};

// The Items object passed to cfg::read, fetched back by each handler.
Items& items(Reader& r) { return r.items<Items>(); }

// Reference units, in the order of the description.
enum Ref : std::size_t { kF = 0, kPsia = 1, kLbmolH = 2, kLbH = 3, kCfm = 4, kFt3Lbmol = 5 };

// Position plus one is the code: Mfrac is 1 and Stdvpct is 8, so the preset text "Wtpct" matches
// the preset code 4.
constexpr std::string_view kFractionUnits[] = {"Mfrac", "Molpct", "Wfrac",  "Wtpct",
                                               "Vfrac", "Volpct", "Svfrac", "Stdvpct"};

// Lower case with the first letter upper-cased.
std::string capitalised(std::string_view s) {
  // For example, "WTPCT" becomes "Wtpct", the spelling kFractionUnits holds.
  std::string t = text::lower(s);
  if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  return t;
}

// Removes a leading "STD " (only from a text longer than four characters);
// true when it was there.
bool strip_std(std::string& t) {
  // For example, "STD CFM" becomes "CFM" and true is returned. "STD" alone is left as it is.
  if (t.size() > 4 && text::upper(t.substr(0, 4)) == "STD ") {
    t.erase(0, 4);
    return true;
  }
  return false;
}

std::string paren_unit(Reader& r) { return r.paren_text(); }

void composition_unit_error(Reader& r) {
  r.error({"  Invalid COMPOSITION UNITS specified" + r.on_line(), r.field(), "",
           "  Valid units are WTPCT, WFRAC, VOLPCT, VFRAC,",
           "                  MOLPCT and MFRAC, or",
           "                  MOLE, MASS or VOLUME FLOW units"});
}

// A composition unit by the rules of COMPOSITION UNITS: its code (0 after an
// error, which is boxed), the text as kept and, for flow units, the unit's
// code.
struct CompUnit {
  int64_t code = 0;
  std::string text;
  int64_t unit = 0;
};
// A text that SARQ_EUCINDEX rejects can only be a fraction name (codes 1 to 8). A known unit must
// be of the molar, mass or volume reference class, giving 9, 10, or 11 (12 with a STD mark). The
// kept text is then the unit's own name.
CompUnit composition_unit(Reader& r, std::string t) {
  CompUnit u;
  const bool std_mark = strip_std(t);
  u.text = t;
  int64_t code = 0, status = 0;
  SARQ_EUCINDEX(t.data(), code, status, static_cast<int64_t>(t.size()));
  if (status != 0) {
    for (std::size_t k = 0; k < std::size(kFractionUnits); ++k)
      if (t == kFractionUnits[k]) u.code = static_cast<int64_t>(k) + 1;
    if (u.code == 0) composition_unit_error(r);
    return u;
  }
  int64_t cls = 0;
  SARQ_EUCCLASS(code, cls, status);
  char name[cfg::kUnitTextWidth];
  int64_t st = 0;
  SARQ_EUCUNIT(code, name, st, cfg::kUnitTextWidth);
  u.text = std::string(text::view(name, cfg::kUnitTextWidth));
  u.unit = code;
  // status here is the one from SARQ_EUCCLASS.
  if (status != 0)
    u.code = 0;
  else if (cls == r.reference(kLbmolH).cls)
    u.code = 9;
  else if (cls == r.reference(kLbH).cls)
    u.code = 10;
  else if (cls == r.reference(kCfm).cls)
    u.code = std_mark ? 12 : 11;
  if (u.code == 0) composition_unit_error(r);
  return u;
}

void on_comp_units(Reader& r) {
  Items& c = items(r);
  // The capitalised text is stored first and then overwritten with the kept text. comp_unit
  // changes only on success, so a bad unit leaves the preset code 4.
  const std::string t = capitalised(text::trim_left(r.value()));
  text::put(c.comp_unit_text, kUnitText, t);
  const CompUnit u = composition_unit(r, t);
  text::put(c.comp_unit_text, kUnitText, u.text);
  if (u.code != 0) c.comp_unit = u.code;
}

// MASS FLOW UNITS and VOLUME FLOW UNITS: a unit of the reference's class.
void flow_units(Reader& r, int64_t& code, std::size_t ref, std::string_view what) {
  const std::string v(text::trim_left(r.value()));
  char work[cfg::kUnitTextWidth];
  int64_t found = 0, status = 0, cls = 0;
  SARQ_EUCDEF(v.data(), work, found, status, static_cast<int64_t>(v.size()),
              cfg::kUnitTextWidth);
  if (status == 0) SARQ_EUCCLASS(found, cls, status);
  if (status != 0 || cls != r.reference(ref).cls) {
    r.error({"  Invalid " + std::string(what) + " specified" + r.on_line(), r.field(),
             "  Check the SARQ manual for valid units."});
    return;
  }
  code = found;
}
void on_mass_units(Reader& r) { flow_units(r, items(r).mass_unit, kLbH, "MASS FLOW UNITS"); }
void on_volume_units(Reader& r) {
  flow_units(r, items(r).volume_unit, kCfm, "VOLUME FLOW UNITS");
}

// A YES/NO statement into a logical item (1 or 0).
void yes_no(Reader& r, int64_t& item, std::string_view what) {
  // The current value goes into r.yes_no, and the result is stored as 1 or 0.
  bool yes = item != 0;
  r.yes_no(yes, what);
  item = yes ? 1 : 0;
}
void on_pass_through(Reader& r) { yes_no(r, items(r).pass_through, "PASS THRU STREAM"); }
void on_normalise(Reader& r) { yes_no(r, items(r).normalise, "NORMALIZE INLET STREAM"); }
void on_free_water(Reader& r) { yes_no(r, items(r).free_water, "FREE WATER PHASE"); }
void on_extended(Reader& r) { yes_no(r, items(r).extended, "EXTENDED FLASH ALGORITHM"); }

void on_phase(Reader& r) {
  int64_t status = 0;
  const std::string v = r.upper_value();
  // The value is upper-cased before SARQ_GETPHASE sets phase; a nonzero status is boxed as an
  // error.
  SARQ_GETPHASE(v.data(), items(r).phase, status, static_cast<int64_t>(v.size()));
  if (status != 0)
    r.error({"  Invalid PHASE specification" + r.on_line(), r.field(),
             "  Check the SARQ manual for valid options."});
}

void on_components(Reader& r) {
  Items& c = items(r);
  // Reads the names and then their ids, with at most limit entries.
  r.names(c.names, c.ncomp, c.limit);
  r.components(c.names, c.ncomp, c.ids, 2);
}

void on_flow(Reader& r) {
  Items& c = items(r);
  // The parenthesised unit is taken on both passes, but pass 1 stops before the value is read.
  std::string t = paren_unit(r);
  if (r.pass() == 1) return;
  if (t.empty()) {
    // With no unit the flow is molar. A STD volume unit is kept as a negative code, for example
    // -code for "STD CFM", and after_file reads that sign. The flow stays unconverted until then.
    c.basis = r.reference(kLbmolH).code;
  } else {
    const bool std_mark = strip_std(t);
    int64_t code = 0, cls = 0, status = 0;
    SARQ_EUCINDEX(t.data(), code, status, static_cast<int64_t>(t.size()));
    if (status == 0) SARQ_EUCCLASS(code, cls, status);
    if (status != 0 || (cls != r.reference(kLbmolH).cls && cls != r.reference(kLbH).cls &&
                        cls != r.reference(kCfm).cls))
      r.error({"  Invalid flow rate units" + r.on_line(), r.field(),
               "  Check the SARQ manual for valid units."});
    else
      c.basis = std_mark ? -code : code;
  }
  c.flow = r.real();
}

// TEMPERATURE and PRESSURE: a value in a unit of the reference's class,
// converted to the reference unit.
void state(Reader& r, double& item, std::size_t ref, std::string_view what) {
  // Like on_flow, pass 1 takes the unit and stops. On a unit error code becomes 0 and the item is
  // left unchanged, so it can stay kNotGiven.
  const std::string t = paren_unit(r);
  if (r.pass() == 1) return;
  int64_t code = 0;
  if (t.empty()) {
    code = r.reference(ref).code;
  } else {
    int64_t cls = 0, status = 0;
    SARQ_EUCINDEX(t.data(), code, status, static_cast<int64_t>(t.size()));
    if (status == 0) SARQ_EUCCLASS(code, cls, status);
    if (status != 0 || cls != r.reference(ref).cls) {
      r.error({"  Invalid " + std::string(what) + " units" + r.on_line(), r.field(),
               "  Check the SARQ manual for valid units."});
      code = 0;
    }
  }
  // A valid value is converted by SARQ_EUCX from the given unit into the reference unit.
  if (code < 1) return;
  const double v = r.real();
  SARQ_EUCX(code, r.reference(ref).code, v, item, r.errors());
}
void on_temperature(Reader& r) { state(r, items(r).temp, kF, "temperature"); }
void on_pressure(Reader& r) { state(r, items(r).pres, kPsia, "pressure"); }

void on_composition(Reader& r) {
  Items& c = items(r);
  // The unit is read only in pass 2, with no unit meaning Mfrac. An invalid unit keeps the earlier
  // statement code, and stmt_unit is kept only for flow codes.
  if (r.pass() == 2) {
    std::string t = capitalised(paren_unit(r));
    if (t.empty()) t = "Mfrac";
    const CompUnit u = composition_unit(r, t);
    c.stmt_code = u.code != 0 ? u.code : c.stmt_code;
    c.stmt_unit = u.code > 8 ? u.unit : 0;
  }
  // A list shorter than the components leaves no value of an earlier
  // statement behind.
  std::fill_n(c.composition, c.limit, 0.0);
  int64_t count = 0;
  r.reals(c.composition, count, c.limit);
}

void presets(Reader& r) {
  Items& c = items(r);
  std::fill_n(c.ids, c.limit, 0);
  c.phase = 0;
  c.free_water = 0;
  std::fill_n(r.args().thermo_text, cfg::kLineWidth, ' ');
  c.comp_unit = 4;
  text::put(c.comp_unit_text, kUnitText, "Wtpct");
  c.mass_unit = 0;
  c.volume_unit = 0;
  c.thermo_check = 0;
  c.extended = 1;
  c.pass_through = 0;
  c.normalise = 0;
  c.basis = 0;
  // kNotGiven marks an unset state; composition[0] alone marks a missing composition, and
  // after_file tests that element.
  c.flow = c.temp = c.pres = kNotGiven;
  if (c.limit > 0) c.composition[0] = kNotGiven;
  c.stmt_code = 1;
  c.stmt_unit = 0;
}

// The flow basis a composition code implies.
int64_t basis_of(int64_t code) {
  switch (code) {
    case 1: case 2: case 9: return 1;
    case 3: case 4: case 10: return 2;
    case 5: case 6: case 11: return 3;
    case 7: case 8: case 12: return 4;
    default: return 0;
  }
}

// Runs in pass 2 only, in this order: thermo check, default units, flow conversion, component data
// and factors, stop on any error, then normalisation and conversion of the composition to mole
// fractions.
void after_file(Reader& r) {
  Items& c = items(r);
  if (r.pass() == 1) return;
  const int64_t su = r.args().std_unit, eu = r.args().err_unit;
  int64_t& errors = r.errors();
  // The component count is clamped to 0..limit, so the arrays are never read past limit.
  const int64_t n = std::clamp<int64_t>(c.ncomp, 0, c.limit);
  const int64_t model_len = cfg::kModelWidth;
  SARQ_THERMCHK(r.args().model, c.names, n, c.ids, c.thermo, c.phase, c.free_water,
                r.thermo_words(), c.thermo_check, su, eu, errors, model_len, cfg::kNameWidth);
  if (c.mass_unit < 1) c.mass_unit = r.reference(kLbH).code;
  if (c.volume_unit < 1) c.volume_unit = r.reference(kCfm).code;

  // A FLOW RATE basis holds a unit code, negative for STD. Its class decides the target unit and
  // the basis number; for example, a negative volume code gives basis 4 with the flow in
  // volume_unit.
  if (c.basis != 0) {
    const bool std_mark = c.basis < 0;
    const int64_t code = std::abs(c.basis);
    int64_t cls = 0, status = 0;
    SARQ_EUCCLASS(code, cls, status);
    int64_t target = 0, basis = 0;
    if (cls == r.reference(kLbmolH).cls) {
      target = r.reference(kLbmolH).code;
      basis = 1;
    } else if (cls == r.reference(kLbH).cls) {
      target = c.mass_unit;
      basis = 2;
    } else if (cls == r.reference(kCfm).cls) {
      target = c.volume_unit;
      basis = std_mark ? 4 : 3;
    }
    if (basis != 0) {
      double converted = c.flow;
      SARQ_EUCX(code, target, c.flow, converted, errors);
      c.flow = converted;
      c.basis = basis;
    }
  }

  SARQ_COMPMW(n, c.ids, c.mol_weights, errors);
  SARQ_COMPSPGR(n, c.ids, c.gravities, errors);
  SARQ_COMPLMV(n, c.ids, c.liq_volumes, errors);

  int64_t work = 0;
  const int64_t lbmol = r.reference(kLbmolH).code;
  c.mass_factor = c.volume_factor = c.comp_factor = 0.0;
  {
    // Each factor comes from SARQ_EUCCONV over the unit codes and flags listed, and work is a
    // scratch output; each factor is first zeroed.
    const int64_t codes[2] = {c.mass_unit, lbmol}, flags[2] = {0, 1}, two = 2;
    SARQ_EUCCONV(codes, flags, two, c.mass_factor, work, su, eu, errors);
  }
  {
    const int64_t codes[3] = {c.volume_unit, lbmol, r.reference(kFt3Lbmol).code};
    const int64_t flags[3] = {0, 1, 1}, three = 3;
    SARQ_EUCCONV(codes, flags, three, c.volume_factor, work, su, eu, errors);
  }
  // A composition conversion factor exists only for flow units (codes 9 to 12). It is taken from
  // the stored unit text against the molar, mass or volume unit.
  if (c.comp_unit > 8) {
    int64_t code = 0;
    SARQ_EUCINDEX(c.comp_unit_text, code, errors, kUnitText);
    const int64_t other = c.comp_unit == 9 ? lbmol : c.comp_unit == 10 ? c.mass_unit : c.volume_unit;
    const int64_t codes[2] = {code, other}, flags[2] = {0, 1}, two = 2;
    SARQ_EUCCONV(codes, flags, two, c.comp_factor, work, su, eu, errors);
  }
  // Any error so far, from the file or from the calls above, leaves the composition as read.
  if (errors != 0) return;

  double* x = c.composition;
  // If temperature, pressure or composition is missing, the whole state, flow included, becomes
  // not given and the basis 0. For example, a file with FLOW RATE and TEMPERATURE but no PRESSURE
  // ends with all four unset.
  if (c.temp == kNotGiven || c.pres == kNotGiven || (c.limit > 0 && x[0] == kNotGiven)) {
    c.basis = 0;
    c.flow = c.temp = c.pres = kNotGiven;
    if (c.limit > 0) x[0] = kNotGiven;
    return;
  }
  double s = 0.0;
  // Sums absolute values and divides each value by the sum. For example, {2, 6} gives s = 8 and
  // {0.25, 0.75}; a zero sum is boxed instead.
  for (int64_t i = 0; i < n; ++i) s += std::fabs(x[i]);
  if (s == 0.0) {
    r.error({"  COMPOSITION values sum to zero."});
    return;
  }
  for (int64_t i = 0; i < n; ++i) x[i] /= s;

  const int64_t code = c.stmt_code;
  // Without FLOW RATE, the basis comes from the composition code and the flow is the raw sum, such
  // as 100 for percentages that total 100. Flow codes convert that sum into the molar, mass or
  // volume unit.
  if (c.basis == 0) {
    c.basis = basis_of(code);
    c.flow = s;
    if (code >= 9 && code <= 12) {
      const int64_t target = code == 9 ? lbmol : code == 10 ? c.mass_unit : c.volume_unit;
      SARQ_EUCX(c.stmt_unit, target, s, c.flow, errors);
    }
  }
  // Mass fractions are scaled by m / MW_i, with m from SARQ_STREAMMW; a component with zero
  // molecular weight gets 0.
  if (code == 3 || code == 4 || code == 10) {
    double m = 0.0;
    SARQ_STREAMMW(n, c.ids, x, m);
    for (int64_t i = 0; i < n; ++i) x[i] = c.mol_weights[i] != 0.0 ? x[i] * m / c.mol_weights[i] : 0.0;
  } else if (code == 5 || code == 6 || code == 11) {
    double t = 0.0;
    for (int64_t i = 0; i < n; ++i)
      if (c.mol_weights[i] != 0.0) t += x[i] * c.gravities[i] / c.mol_weights[i];
    for (int64_t i = 0; i < n; ++i)
      x[i] = c.mol_weights[i] != 0.0 && t != 0.0 ? x[i] * c.gravities[i] / c.mol_weights[i] / t
                                                 : 0.0;
  } else if (code == 7 || code == 8 || code == 12) {
    // Standard-volume fractions are scaled by v / V_i, with v from SARQ_STDMVOL; a zero liquid
    // volume gives 0.
    double v = 0.0;
    SARQ_STDMVOL(n, c.ids, x, v);
    for (int64_t i = 0; i < n; ++i)
      x[i] = c.liq_volumes[i] != 0.0 ? x[i] * v / c.liq_volumes[i] : 0.0;
  }
}

using cfg::kBothPasses;
using cfg::kPass2;

// One row per keyword, given by up to three 4-letter word prefixes. kPass2 rows act only in pass
// 2, while kBothPasses rows also run in pass 1. OUTLET PHASE and PHASE share on_phase.
constexpr cfg::Row kRows[] = {
    {{"COMP", "UNIT", ""}, 3, kPass2, on_comp_units},
    {{"MASS", "FLOW", "UNIT"}, 3, kPass2, on_mass_units},
    {{"VOLU", "FLOW", "UNIT"}, 3, kPass2, on_volume_units},
    {{"PASS", "THRU", "STRE"}, 3, kPass2, on_pass_through},
    {{"NORM", "INLE", "STRE"}, 3, kPass2, on_normalise},
    {{"OUTL", "PHAS", ""}, 3, kPass2, on_phase},
    {{"PHAS", "", ""}, 3, kPass2, on_phase},
    {{"FREE", "WATE", "PHAS"}, 3, kPass2, on_free_water},
    {{"EXTE", "FLAS", "ALGO"}, 3, kPass2, on_extended},
    {{"STRE", "COMP", ""}, 3, kBothPasses, on_components},
    {{"FLOW", "RATE", ""}, 3, kBothPasses, on_flow},
    {{"TEMP", "", ""}, 3, kBothPasses, on_temperature},
    {{"PRES", "", ""}, 3, kBothPasses, on_pressure},
    {{"COMP", "", ""}, 3, kBothPasses, on_composition},
};

}  // namespace
}  // namespace kest::stream

using namespace kest;

// The thermo and option lengths and the lengths of the output texts go unused; those texts are
// written at the frame's fixed widths.
extern "C" void nuv_stream_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass, char* names,
    int64_t& ncomp, int64_t* ids, const int64_t& limit, const int64_t&, int64_t* thermo,
    int64_t& phase, int64_t& free_water, int64_t& thermo_check, int64_t& extended_flash,
    int64_t& comp_unit, char* comp_unit_text, int64_t& mass_unit, int64_t& volume_unit,
    double& mass_factor, double& volume_factor, double& comp_factor, char* thermo_text,
    char* general_text, int64_t* options, const int64_t&, int64_t& pass_through,
    int64_t& normalise, double* mol_weights, double* gravities, double* liq_volumes,
    int64_t& basis, double& flow, double& temp, double& pres, double* composition,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, int64_t directory_len,
    int64_t model_len, int64_t, int64_t, int64_t, int64_t, int64_t) {
  // Built once, on the first call, and shared by every later call.
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "STREAM";
    x.type_prefixes = {"STRE"};
    x.word_count = 3;
    x.kestinit = cfg::KestInit::AfterGenInit;
    x.thermcfg = true;
    x.thermo_preset = stream::kThermoWords;
    x.reference_units = {"F", "PSIA", "LBMOL/H", "LB/H", "CFM", "FT3/LBMOL"};
    x.rows = stream::kRows;
    x.presets = stream::presets;
    x.after_file = stream::after_file;
    return x;
  }();
  char dir[cfg::kDirWidth], name[cfg::kModelWidth];
  // Negative lengths count as 0, and the texts are copied into the frame's fixed-width buffers.
  text::put(dir, cfg::kDirWidth, text::view(directory, std::max<int64_t>(directory_len, 0)));
  text::put(name, cfg::kModelWidth, text::view(model, std::max<int64_t>(model_len, 0)));
  // Reset before reading, so the component list always starts empty.
  ncomp = 0;
  stream::Items items{.names = names,
                      .ncomp = ncomp,
                      .ids = ids,
                      .limit = std::max<int64_t>(limit, 0),
                      .phase = phase,
                      .free_water = free_water,
                      .thermo_check = thermo_check,
                      .extended = extended_flash,
                      .comp_unit = comp_unit,
                      .comp_unit_text = comp_unit_text,
                      .mass_unit = mass_unit,
                      .volume_unit = volume_unit,
                      .mass_factor = mass_factor,
                      .volume_factor = volume_factor,
                      .comp_factor = comp_factor,
                      .pass_through = pass_through,
                      .normalise = normalise,
                      .mol_weights = mol_weights,
                      .gravities = gravities,
                      .liq_volumes = liq_volumes,
                      .basis = basis,
                      .flow = flow,
                      .temp = temp,
                      .pres = pres,
                      .composition = composition,
                      .thermo = thermo};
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
  a.thermo_text = thermo_text;
  a.thermo_text_len = cfg::kLineWidth;
  // The frame runs presets, the matching rows and then after_file, all on this Items object.
  cfg::read(d, a, &items);
}

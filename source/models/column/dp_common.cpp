/*
 * Gives the column pressure-drop models the helpers they share, grouped into four kinds of work.
 * Reading takes single values, optionally with a unit, from a cfg::Reader and reports bad input
 * only on the second pass. Building names the variables and equations, and lays out the stream and
 * pressure-drop structure through build::Builder. Starting values normalise the inlet compositions
 * and fill property values from the host's thermo routine. Creation from a file reads the
 * configuration into temporary component areas, then drives create::run, freeing those areas and
 * restoring default units on every path.
 */
#include "models/column/dp_common.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/common/units.h"

namespace kest::dp {

namespace {
// Width of one variable or equation name; equation names are stored every 65 characters.
constexpr int64_t kNameWidth = 65;
constexpr int64_t kAbbrWidth = 32;
constexpr int64_t kAbbrInName = 12;  // characters of an abbreviation in a name
}  // namespace

// ---- reading ------------------------------------------------------------------------

void number_box(cfg::Reader& r, std::string_view label) {
  // The line number is shown in a 6-character field.
  r.error({"  Invalid number of \"" + std::string(label) + "\" values or non-numeric", "",
           "  on line " + text::int_field(r.line_no(), 6) + ".  One numeric value expected."});
}

void keyword_box(cfg::Reader& r) {
  r.error({"  Invalid keywords identified" + r.on_line(), "  in field \"" + r.statement() + "\"",
           "  Check the SARQ manual for valid keywords."});
}

// Reads an optional parenthesised unit, then one real value. The first pass only takes the value.
// The second pass checks the unit against the class of the internal reference, converts the value
// to the internal unit and sets code to the internal code. A blank unit takes the internal code,
// so the conversion runs from internal to internal.
void number_with_unit(cfg::Reader& r, double& item, int64_t& code, Ref internal,
                      std::string_view label, bool reciprocal) {
  char unit[cfg::kUnitTextWidth];
  r.paren_text(unit, cfg::kUnitTextWidth);
  const bool full = r.pass() == 2;
  const int64_t internal_code = r.reference(internal).code;
  if (full) {
    if (text::length(unit, cfg::kUnitTextWidth) == 0) {
      code = internal_code;
    } else {
      int64_t status = 0, cls = 0;
      SARQ_EUCINDEX(unit, code, status, cfg::kUnitTextWidth);
      SARQ_EUCCLASS(code, cls, status);
      if (status != 0 || cls != r.reference(internal).cls) keyword_box(r);
    }
  }
  double value = item;
  int64_t count = 0, status = 0;
  r.reals(&value, count, 1, status);
  // The item changes only when a value was read, so missing input keeps the preset.
  if (count >= 1) item = value;
  if (!full) return;
  if (count != 1 || status != 0) number_box(r, label);
  // Converted whatever went wrong before: the host counts a unit it cannot
  // convert from, so a unit of another class counts twice under one box.
  if (reciprocal && item == 0.0) {
    code = internal_code;
    return;
  }
  const double given = reciprocal ? 1.0 / item : item;
  double converted = given;
  SARQ_EUCX(code, internal_code, given, converted, r.errors());
  item = reciprocal ? 1.0 / converted : converted;
  // The code is set after conversion so the stored value and its code always agree.
  code = internal_code;
}

void number(cfg::Reader& r, double& item, std::string_view label) {
  double value = item;
  int64_t count = 0, status = 0;
  r.reals(&value, count, 1, status);
  if (count >= 1) item = value;
  if (r.pass() == 2 && (count != 1 || status != 0)) number_box(r, label);
}

void whole_number(cfg::Reader& r, int64_t& item, std::string_view label) {
  int64_t value = item, count = 0, status = 0;
  r.integers(&value, count, 1, status);
  if (count >= 1) item = value;
  // Errors are boxed only on the second pass, like number.
  if (r.pass() == 2 && (count != 1 || status != 0)) number_box(r, label);
}

// The first 16 characters of the upper-cased value.
std::string option_value(const cfg::Reader& r) { return r.upper_value().substr(0, 16); }

// True only when the first character is Y; for example "YES" and "Y" give 1, and an empty value
// gives 0.
int64_t yes_no(const cfg::Reader& r) {
  const std::string v = option_value(r);
  return !v.empty() && v[0] == 'Y' ? 1 : 0;
}

int64_t unit_index(std::string_view name) {
  char field[cfg::kUnitTextWidth];
  text::put(field, cfg::kUnitTextWidth, name);
  int64_t code = 0, status = 0;
  SARQ_EUCINDEX(field, code, status, cfg::kUnitTextWidth);
  // An unknown unit name gives code 0 instead of failing.
  return status == 0 ? code : 0;
}

void factor(double& item, int64_t code1, int64_t code2, int64_t exp1, int64_t exp2,
            const cfg::Reader& r, int64_t& errors) {
  const int64_t codes[2] = {code1, code2}, exps[2] = {exp1, exp2}, two = 2;
  int64_t work = 0;
  // Both codes and exponents are handed to the host as one two-element conversion of item.
  SARQ_EUCCONV(codes, exps, two, item, work, r.args().std_unit, r.args().err_unit, errors);
}

// ---- building -----------------------------------------------------------------------

std::string variable_name(std::string_view composed) {
  // The composed text goes into a 65-character field, is upper-cased, and then has blanks replaced
  // by bars across the whole field.
  char field[kNameWidth], upper[kNameWidth];
  text::put(field, kNameWidth, composed);
  SARQ_UPPER(upper, field, kNameWidth, kNameWidth);
  SARQ_BLNK2BAR(upper, kNameWidth);
  return text::str(upper, kNameWidth);
}

namespace {

// A stream label cut at its last non-blank (a 16-character field).
std::string label(std::string_view prefix, std::string_view word) {
  char field[16];
  text::put(field, 16, word);
  // A negative length from SARQ_STRLEN is clamped to 0, giving just the prefix.
  const int64_t len = std::max<int64_t>(0, SARQ_STRLEN(field, 16));
  return std::string(prefix) + std::string(field, static_cast<std::size_t>(len));
}

// Paired by index with kTotalTypes: moles, temperature, pressure, enthalpy and molar volume.
constexpr std::string_view kTotals[5] = {"moles", "temp", "pres", "enth", "mvol"};
constexpr int64_t kTotalTypes[5] = {build::kTypeMoleFlow, build::kTypeTemperature,
                                    build::kTypePressure, build::kTypeMolarEnthalpy,
                                    build::kTypeMolarVolume};

}  // namespace

// Lays out B = 2n + 10 stream variables: vapour totals at 1–5, vapour fractions at 6 to n+5,
// liquid totals at n+6 to n+10, and liquid fractions at n+11 to 2n+10. Fourteen property variables
// follow at B+1 to B+14. With n = 3: B = 16, the liquid totals sit at 9–13, the liquid fractions
// at 14–16, and the properties at 17–30.
StreamPart stream_part(build::Builder& b, char* names, int64_t n, const int64_t* ids,
                       int64_t& errors) {
  StreamPart s;
  s.n = std::max<int64_t>(n, 0);
  s.b = 2 * s.n + 10;
  b.preset('B');
  for (int64_t v = 1; v <= s.b; ++v) {
    b.spec(v, 'N');
    // Every stream variable is spec 'N'; the first n+5 belong to inlet port 1, the rest to port 2.
    b.port(v, v <= s.n + 5 ? build::material_inlet(1) : build::material_inlet(2));
  }
  // Abbreviations are fetched only when there are components; with n = 0 the fraction loops below
  // do not run.
  if (s.n > 0) SARQ_COMPABBR(s.n, ids, names, errors, kAbbrWidth);

  // The two inlet streams: totals, then one mole fraction per component
  // named by the first 12 characters of its abbreviation (blanks included).
  for (const char* prefix : {"Vap ", "Liq "}) {
    for (int k = 0; k < 5; ++k)
      b.variable(variable_name(label(prefix, kTotals[k])), kTotalTypes[k]);
    for (int64_t i = 1; i <= s.n; ++i) {
      // Each abbreviation occupies a 32-character slot; only its first 12 characters go into the
      // name.
      const std::string abbr(names + (i - 1) * kAbbrWidth, kAbbrInName);
      b.variable(variable_name(std::string(prefix) + abbr), build::kTypeMoleFraction);
    }
  }
  // Property variables at the pressure-drop conditions.
  const struct {
    const char* prefix;
    const char* word;
    int64_t type;
  } props[] = {
      {"DP Vap ", "enth", build::kTypeMolarEnthalpy},
      {"DP Vap ", "mvol", build::kTypeMolarVolume},
      {"DP Vap ", "density", kTypeDensity},
      {"DP Vap ", "mole wt", build::kTypeDimensionless},
      {"DP Liq ", "enth", build::kTypeMolarEnthalpy},
      {"DP Liq ", "mvol", build::kTypeMolarVolume},
      {"DP Liq ", "density", kTypeDensity},
      {"DP Liq ", "mole wt", build::kTypeDimensionless},
      {"DP Liq ", "viscosity", kTypeViscosity},
      {"DP Liq ", "surface tension", kTypeSurfaceTension},
      {"Delta Vap ", "enth", build::kTypeMolarEnthalpy},
      {"Delta Vap ", "mvol", build::kTypeMolarVolume},
      {"Delta Liq ", "enth", build::kTypeMolarEnthalpy},
      {"Delta Liq ", "mvol", build::kTypeMolarVolume},
  };
  // Creates the 14 property variables in the order the index constants below assume.
  for (const auto& p : props) b.variable(variable_name(label(p.prefix, p.word)), p.type);

  const int64_t B = s.b;
  // Moles sit at 1 and n+6, so the temperature, pressure, enthalpy and volume of each stream
  // follow at the next four positions.
  const int64_t vt = 2, vp = 3, ve = 4, vv = 5;
  const int64_t lt = s.n + 7, lp = s.n + 8, le = s.n + 9, lv = s.n + 10;
  const int64_t dve = B + 1, dvv = B + 2, dvr = B + 3, dvw = B + 4;
  const int64_t dle = B + 5, dlv = B + 6, dlr = B + 7, dlw = B + 8, dlmu = B + 9, dls = B + 10;
  const int64_t xve = B + 11, xvv = B + 12, xle = B + 13, xlv = B + 14;

  // Equation e with a head, optional totals and the components of a stream.
  const auto with_comps = [&](std::string_view name,
                              std::initializer_list<std::pair<build::NzAttr, int64_t>> head,
                              const build::NzAttr& comp_attr, int64_t first_comp) {
    const int64_t e = b.equation(name);
    for (const auto& [attr, v] : head) b.nz(attr, e, v);
    for (int64_t i = 0; i < s.n; ++i) b.nz(comp_attr, e, first_comp + i);
  };
  const auto fixed = [&](std::string_view name,
                         std::initializer_list<std::pair<build::NzAttr, int64_t>> nzs) {
    const int64_t e = b.equation(name);
    for (const auto& [attr, v] : nzs) b.nz(attr, e, v);
  };
  // Vapour compositions start at 6 and liquid compositions at n+11, matching the variable layout
  // above.
  with_comps("DP Vapor Enthalpy", {{kP1, dve}, {kP2, vt}, {kP2, vp}}, kP2, 6);
  with_comps("DP Vapor Molar Volume", {{kP1, dvv}, {kP2, vt}, {kP2, vp}}, kP2, 6);
  with_comps("DP Vapor Molecular Weight", {{kP3, dvw}}, kP3, 6);
  fixed("DP Vapor Density", {{kP1, dvr}, {kP4, dvv}, {kP4, dvw}});
  with_comps("DP Liquid Enthalpy", {{kP1, dle}, {kP2, lt}, {kP2, lp}}, kP2, s.n + 11);
  with_comps("DP Liquid Molar Volume", {{kP1, dlv}, {kP2, lt}, {kP2, lp}}, kP2, s.n + 11);
  with_comps("DP Liquid Molecular Weight", {{kP3, dlw}}, kP3, s.n + 11);
  fixed("DP Liquid Density", {{kP1, dlr}, {kP4, dlv}, {kP4, dlw}});
  with_comps("DP Liquid Viscosity", {{kP5, dlmu}, {kP2, lt}, {kP2, lp}}, kP2, s.n + 11);
  with_comps("DP Liquid Surface Tension", {{kP1, dls}, {kP2, lt}, {kP2, lp}}, kP2, s.n + 11);
  // Each delta equation ties a stream total to its DP property and to the matching delta variable.
  fixed("Delta Vapor Enthalpy", {{kP3, ve}, {kP3, dve}, {kP3, xve}});
  fixed("Delta Vapor Molar Volume", {{kP3, vv}, {kP3, dvv}, {kP3, xvv}});
  fixed("Delta Liquid Enthalpy", {{kP3, le}, {kP3, dle}, {kP3, xle}});
  fixed("Delta Liquid Molar Volume", {{kP3, lv}, {kP3, dlv}, {kP3, xlv}});
  return s;
}

void equation_initials(build::Builder& b, int64_t count) {
  char* names = b.arrays().eqn_names;
  // Clamped to the builder's equation limit, so a count beyond the sizing never writes past the
  // name array.
  const int64_t last = std::min(count, b.limits().eqns);
  for (int64_t e = 1; e <= last; ++e) {
    char* first = names + (e - 1) * kNameWidth;
    SARQ_UPPER(first, first, 1, 1);
  }
}

// Checks the builder's counts against the expected sizes through build::self_check, without
// comparing variables or listing them on mismatch.
void count_check(const build::Builder& b, int64_t nvar, int64_t neqn, int64_t nnz,
                 int64_t err_unit, int64_t& errors) {
  build::CheckOptions options;
  options.unit = err_unit;
  options.debug_word = 62;
  options.compare_vars = false;
  options.list_on_mismatch = false;
  options.box = build::BoxLayout{5, true, 2, false};
  const build::Counts expected{nvar, neqn, nnz};
  const int64_t before = errors;
  build::self_check(b, expected, options, errors);
  // Stops when the check already added errors, or when the builder skipped no writes.
  if (errors != before || b.skipped() == 0) return;
  // Every count agreed but a write lay past the sized arrays (more variables
  // than sized): the same box, one error.
  build::mismatch_box(err_unit, {nvar, b.neqn(), b.nnz()}, expected, options.box);
  ++errors;
}

// Clears max_comp ids, blanks the title and sets the option text to FULL. It then hands three
// preset option values to the host thermo options routine, one call each.
void common_presets(cfg::Reader& r, int64_t* ids, int64_t max_comp, char* option_text,
                    int64_t* thermo, std::string_view routine) {
  std::fill(ids, ids + std::max<int64_t>(max_comp, 0), int64_t{0});
  text::put(r.args().title, cfg::kTitleWidth, " ");
  text::put(option_text, cfg::kGeneralTextWidth, "FULL");
  const struct {
    const char* option;
    const char* value;
  } options[] = {{"Initialize", "75"},
                 {"Calculate Viscosity", "Yes"},
                 {"Calculate Surface Tension", "Yes"}};
  for (const auto& o : options) {
    const int64_t zero = 0;
    int64_t work = 0;
    char option[40], value[40];
    text::put(option, 40, o.option);
    text::put(value, 40, o.value);
    SARQ_THERMOP(routine.data(), zero, option, work, value, thermo, r.errors(),
                 static_cast<int64_t>(routine.size()), 40, 40);
  }
}

// The check, free-water and phase results are local and dropped after the call; only r's error
// count carries the outcome.
void thermo_check(cfg::Reader& r, char* names, int64_t count, int64_t* ids, int64_t* thermo) {
  int64_t check = 0, free_water = 0, phase = 0;
  int64_t* words = r.thermo_words();
  SARQ_THERMCHK(r.args().model, names, count, ids, thermo, phase, free_water, words, check,
                r.args().std_unit, r.args().err_unit, r.errors(), cfg::kModelWidth,
                cfg::kNameWidth);
}

// f holds pointers indexed by item. Each entry converts from its named unit to the reference code,
// with exponent 1, except head, which uses head_from with exponent 2. The items are visited in the
// table's order, not by index.
void property_factors(cfg::Reader& r, double* const* f, std::string_view head_from) {
  const struct {
    int item;  // from 0
    Ref ref;
    int64_t exponent;
  } props[] = {{0, kLbmolH, 1}, {1, kFt3Lbmol, 1}, {2, kLbFt3, 1}, {3, kHead, 2}, {4, kFtS, 1},
               {7, kPsia, 1},   {8, kFt, 1},       {6, kDynCm, 1}, {5, kCp, 1}};
  for (const auto& p : props) {
    const std::string_view from = p.ref == kHead ? head_from : kUnitNames[p.ref];
    factor(*f[p.item], unit_index(from), r.reference(p.ref).code, 0, p.exponent, r, r.errors());
  }
}

// Only the family, type prefix, thermcfg order, rows and handlers vary; every other field is fixed
// for all pressure-drop models.
cfg::Description description(std::string_view family, std::string_view type_prefix,
                             bool thermcfg_first, std::span<const cfg::Row> rows,
                             cfg::Handler presets, cfg::Handler after_setup,
                             cfg::Handler after_file) {
  cfg::Description x;
  x.family = family;
  x.type_prefixes = {type_prefix};
  x.type_text = cfg::TypeText::Statement;
  x.word_count = 3;
  x.kestinit = cfg::KestInit::FirstUnitsGenInit;
  x.thermcfg = true;
  x.thermcfg_first = thermcfg_first;
  x.thermo_work_text = 40;
  x.thermo_preset = 75;
  x.reference_units.assign(std::begin(kUnitNames), std::end(kUnitNames));
  x.rows = rows;
  x.presets = presets;
  x.after_setup = after_setup;
  x.after_file = after_file;
  return x;
}

void read(const cfg::Description& d, void* items, const char* directory, const char* model,
          char* title, int64_t pass, char* option_text, int64_t* options, int64_t std_unit,
          int64_t err_unit, int64_t& errors, int64_t* thermo) {
  cfg::Args args;
  args.directory = directory;
  args.model = model;
  args.title = title;
  args.pass = pass;
  args.general_text = option_text;
  args.options = options;
  args.std_unit = std_unit;
  args.err_unit = err_unit;
  args.errors = &errors;
  args.thermo = thermo;
  cfg::read(d, args, items);
}

// Only letter 'N' sets a spec; other letters keep whatever the builder preset gave.
void add_variables(build::Builder& b, std::span<const Var> vars) {
  for (const Var& v : vars) {
    const int64_t k = b.variable(variable_name(v.name), v.type);
    if (v.letter == 'N') b.spec(k, 'N');
  }
}

int64_t equation(build::Builder& b, std::string_view name, std::initializer_list<Nz> nzs) {
  const int64_t e = b.equation(name);
  more_nz(b, e, nzs);
  return e;
}

void more_nz(build::Builder& b, int64_t e, std::initializer_list<Nz> nzs) {
  for (const Nz& z : nzs) b.nz(z.attr, e, z.var);
}

// ---- starting values ----------------------------------------------------------------

void inlet_compositions(Values& x, int64_t n, const int64_t* ids, int64_t b, bool reciprocal,
                        std::vector<double>& y, std::vector<double>& xl) {
  y.assign(static_cast<std::size_t>(n), 0.0);
  xl.assign(static_cast<std::size_t>(n), 0.0);
  double sy = 0.0, sx = 0.0;
  for (int64_t i = 1; i <= n; ++i) {
    sy += x.get(5 + i);
    sx += x.get(n + 10 + i);
  }
  // Reciprocal selects multiplying by the inverse sum instead of dividing.
  const auto scaled = [reciprocal](double v, double sum) {
    return reciprocal ? v * (1.0 / sum) : v / sum;
  };
  if (sy != 0.0)
    for (int64_t i = 1; i <= n; ++i) x.set(5 + i, scaled(x.get(5 + i), sy));
  if (sx != 0.0)
    for (int64_t i = 1; i <= n; ++i) x.set(n + 10 + i, scaled(x.get(n + 10 + i), sx));
  for (int64_t i = 1; i <= n; ++i) {
    y[static_cast<std::size_t>(i - 1)] = x.get(5 + i);
    xl[static_cast<std::size_t>(i - 1)] = x.get(n + 10 + i);
  }

  double mw = 0.0;
  SARQ_STREAMMW(n, ids, y.data(), mw);
  x.set(b + 4, mw == 0.0 ? 1.0 : mw);
  SARQ_STREAMMW(n, ids, xl.data(), mw);
  x.set(b + 8, mw == 0.0 ? 1.0 : mw);
}

// Allocates work_size reals; liq sits at liq_at, vap 20 further on, and four n-long arrays from
// liq_at+40. The size must therefore reach liq_at + 39 + 4n. On success the caller owns the
// returned offset, and liq points into it.
int64_t inlet_part(Values& x, int64_t work_size, int64_t liq_at, int64_t n, int64_t* thermo,
                   const int64_t* ids, int64_t b, bool reciprocal, bool from_values,
                   int64_t& status, double*& liq) {
  const int64_t work = NUV_DMALLOC(work_size);
  // A failed allocation adds 1 to status and returns 0, with liq left unset.
  if (work == 0) {
    status += 1;
    return 0;
  }
  liq = &rec::delem(work, liq_at);
  double* vap = &rec::delem(work, liq_at + 20);
  double* a1 = &rec::delem(work, liq_at + 40);
  double* a2 = a1 + n;
  double* a3 = a2 + n;
  double* a4 = a3 + n;

  std::vector<double> y, xl;
  inlet_compositions(x, n, ids, b, reciprocal, y, xl);

  const int64_t vapour = 1, liquid = -1;
  // The vapour call runs at the stream's temperature (2) and pressure (3); the liquid call below
  // uses n+7 and n+8.
  SARQ_THERMO(thermo, vapour, n, ids, xl.data(), y.data(), x.get(2), x.get(3), liq, vap, a1, a2,
              a3, a4, status);
  // On a thermo failure the work area is freed here, so the caller receives 0 and must not free
  // anything.
  if (status != 0) {
    NUV_DFREE(work);
    return 0;
  }
  x.set(b + 1, vap[2]);
  x.set(b + 2, vap[1]);
  // The molar volume delta is the stream value minus the DP value; from_values takes the DP value
  // from x rather than from vap.
  x.set(b + 12, x.get(5) - (from_values ? x.get(b + 2) : vap[1]));
  x.set(b + 11, x.get(4) - (from_values ? x.get(b + 1) : vap[2]));
  SARQ_THERMO(thermo, liquid, n, ids, xl.data(), y.data(), x.get(n + 7), x.get(n + 8), liq, vap,
              a1, a2, a3, a4, status);
  if (status != 0) {
    NUV_DFREE(work);
    return 0;
  }
  x.set(b + 5, liq[2]);
  x.set(b + 6, liq[1]);
  x.set(b + 14, x.get(n + 10) - (from_values ? x.get(b + 6) : liq[1]));
  x.set(b + 13, x.get(n + 9) - (from_values ? x.get(b + 5) : liq[2]));
  return work;
}

bool init_ready(int64_t block, int ids_word, int thermo_word, int first_real, int last_real) {
  // Requires a record with its init word set, its ids and thermo copies present, and every real
  // word from first_real to last_real allocated.
  if (block == 0 || rec::word(block, rec::kInit) == 0) return false;
  // A record without its configuration copies has nothing to start from.
  for (int k : {ids_word, thermo_word})
    if (rec::word(block, k) == 0) return false;
  for (int k = first_real; k <= last_real; ++k)
    if (rec::word(block, k) == 0) return false;
  return true;
}

// ---- evaluation entry ---------------------------------------------------------------

const double& zone_real(int64_t block, int k) { return rec::delem(rec::word(block, k), 1); }

// Fills the names, logical units and host flag, and then returns true only for modes 2, 7 and 5.
bool entry_start(EntryNames& s, int64_t block, int64_t* flag, int64_t mode, int64_t* error) {
  NUV_EXTRACT_NAMES(block, s.id, s.dir, *error, 32, 48);
  nuv_get_luns(s.report, s.mu1, s.mu2);
  const int64_t* options = rec::iarray(block, rec::kOptions);
  *flag = options[4];
  s.zero = 0;
  return mode == 2 || mode == 7 || mode == 5;
}

// Any nonzero status sets mode to -1, but only modes 2 and 7 also force status to 1; for example,
// mode 5 with status 3 keeps status 3.
void entry_finish(int64_t& mode, int64_t& status) {
  if (status == 0) return;
  if (mode == 2 || mode == 7) status = 1;
  mode = -1;
}

// ---- creation -----------------------------------------------------------------------

namespace {
void restore_units() {
  int64_t e = 0;
  const int64_t two = 2;
  KESTBLK_SETDEFAULTUNITS_F(two, e);
}
}  // namespace

// Sets default units to 1, reads the configuration into temporary component areas, sizes the
// record and runs the create steps. Every path out restores the units with setting 2, and the
// component areas live only for the duration of this call.
int64_t create_from_file(const FileCreate& f, ConfigHead& head, char* dir, int64_t dir_len,
                         char* model, int64_t model_len) {
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  int64_t read_errors = 0;
  const int64_t one = 1;
  KESTBLK_SETDEFAULTUNITS_F(one, read_errors);
  read_errors = 0;

  cfg::FileNames route(dir, dir_len, model, model_len);

  // The component areas, in the store for the time of the creation.
  const int64_t m = std::max<int64_t>(NUV_MAXCOMP(), 1);
  const int64_t name_chars = cfg::kNameWidth * m;
  const int64_t names_at = NUV_CMALLOC(name_chars);
  // Ids are allocated only after the names succeed, so free_areas frees exactly what was taken.
  const int64_t ids_at = names_at != 0 ? NUV_IMALLOC(m) : 0;
  const auto free_areas = [&] {
    if (ids_at != 0) NUV_IFREE(ids_at);
    if (names_at != 0) NUV_CFREE(names_at);
  };
  if (names_at == 0 || ids_at == 0) {
    out::history(f.routine, "Unable to allocate the data structure");
    free_areas();
    restore_units();
    return 0;
  }
  char* names = &rec::celem(names_at, 1);
  int64_t* ids = &rec::ielem(ids_at, 1);
  std::memset(names, ' ', static_cast<std::size_t>(name_chars));

  // Cleared before the read so that fields the file never sets are blank or zero.
  std::fill(std::begin(head.title), std::end(head.title), ' ');
  std::fill(std::begin(head.option_text), std::end(head.option_text), ' ');
  std::fill(std::begin(head.options), std::end(head.options), int64_t{0});
  std::fill(std::begin(head.thermo), std::end(head.thermo), int64_t{0});
  f.read(route.dir, route.model, names, ids, m, std_unit, err_unit, read_errors);
  if (read_errors != 0) {
    cfg::report_read_failure(f.routine);
    free_areas();
    restore_units();
    return 0;
  }

  const int64_t build_std = out::unit_of("std"), build_err = out::unit_of("err");
  int64_t nvar = 0, neqn = 0, nnz = 0;
  f.sizing(nvar, neqn, nnz);
  const create::Record r{.words = f.words,
                         .model = route.model,
                         .model_len = cfg::kModelWidth,
                         .nvar = nvar,
                         .neqn = neqn,
                         .nnz = nnz,
                         .title = head.title,
                         .title_len = cfg::kTitleWidth,
                         .directory = route.dir,
                         .dir_len = cfg::kDirWidth,
                         .options = head.options};
  const create::Steps steps{
      .routine = f.base_routine,
      .model_number = f.model_number,
      .store_zone = [&](int64_t b) { return f.store_zone(b, ids, m); },
      .register_methods = f.register_methods,
      .build =
          [&](int64_t b, int64_t& errors) {
            // The builder on the record's own arrays, sized by its counts.
            const build::Arrays a = build::arrays_of(b);
            const build::Limits l = build::limits_of(b);
            // A blank line buffer handed to each model's build.
            char text80[cfg::kLineWidth];
            std::memset(text80, ' ', sizeof text80);
            f.build(a, l, text80, names, ids, route.dir, route.model, build_std, build_err, errors);
          },
      .release = f.release,
  };
  int64_t build_errors = 0;
  int64_t block = create::run(r, std::span<const create::Handed>(), steps, build_errors);
  // Freed whether or not a block was made.
  free_areas();
  restore_units();
  // A block keeps its directory; one that cannot is not handed out.
  if (block != 0 && KESTBLK_SETDIR_F(block, route.dir, cfg::kDirWidth) == 0) {
    out::history(f.routine, "Unable to allocate the data structure");
    f.release(block);
    block = 0;
  }
  return block;
}

}  // namespace kest::dp

// The control valve's configuration file on the common reading frame.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "models/machines/valve.h"

namespace kest::valve {
namespace {

using cfg::Reader;

// One position table as the caller hands it.
struct Table {
  // The values, positions and fit arrays are sized by capacity. Pass 1 sets capacity, and pass 2
  // reads it as the bound.
  double* values;
  double* positions;
  double* fit;
  int64_t& capacity;
  int64_t* desc;     // null for the Cv table
  // Holds the points the latest statement stored. after_file sorts and fits only that many.
  int64_t points = 0;
};

// The caller's storage for one reader call.
struct Items {
  char* names;
  int64_t& ncomp;
  int64_t* comp_ids;
  int64_t max_comp;
  int64_t* thermo;
  int64_t& phase;
  int64_t& free_water;
  int64_t& thermo_check;
  int64_t& extended_flash;
  int64_t& mass_unit;
  int64_t& volume_unit;
  // Pointers to the caller's factor1..factor6, so factors[k] is factor k+1 and after_file can
  // assign them by index.
  double* factors[6];
  int64_t& balance;
  double& size;
  double& expander;
  double& reducer;
  int64_t& size_unit;
  int64_t& expander_unit;
  int64_t& reducer_unit;
  int64_t& valve_type;
  int64_t& action;
  Table cv, xt, km;
  int64_t& enforce;
  double* work;
  int64_t work_size;
  int64_t& recovery_points;
  // presets fills these unit codes: PSIA's definition and index, and the index of IN. length() and
  // after_file read them.
  int64_t psia_def = 0, psia_idx = 0, inch_idx = 0;
};

Items& items(Reader& r) { return r.items<Items>(); }

// Reference units, in the order of the description.
enum Ref : std::size_t { kLbH = 0, kCfm = 1, kFt = 2 };

constexpr int64_t kTextWidth = cfg::kUnitTextWidth;

// Returns the code that SARQ_EUCDEF gives for the unit text and ignores its status. The Reader
// argument is not used.
int64_t def(Reader&, std::string_view unit) {
  char work[kTextWidth];
  int64_t code = 0, status = 0;
  SARQ_EUCDEF(unit.data(), work, code, status, static_cast<int64_t>(unit.size()), kTextWidth);
  return code;
}
int64_t idx(std::string_view unit) {
  int64_t code = 0, status = 0;
  SARQ_EUCINDEX(unit.data(), code, status, static_cast<int64_t>(unit.size()));
  return code;
}

// Right-aligns a line number in 6 characters for the error boxes.
std::string line_field(int64_t line_no) { return text::int_field(line_no, 6); }

// ---- choices -------------------------------------------------------------------

struct Choice {
  std::string_view key;
  int64_t value;
};

// The first four letters of the value pick a choice; anything else is the
// statement's error and keeps the setting.
void choose(Reader& r, int64_t& item, std::initializer_list<Choice> choices,
            const std::vector<std::string>& reasons) {
  // Only the first four letters are compared. "EQUAL PERCENTAGE" gives "EQUA" and selects 1, and
  // "REVERSE" gives "REVE".
  const std::string v = r.keyword_value(4);
  for (const Choice& c : choices)
    if (v == c.key) {
      item = c.value;
      return;
    }
  r.error(reasons);
}

void on_mass_unit(Reader& r) {
  r.unit(items(r).mass_unit, {kLbH}, "MASS FLOW UNITS", true, Reader::BlankUnit::Error);
}
void on_volume_unit(Reader& r) {
  r.unit(items(r).volume_unit, {kCfm}, "VOLUME FLOW UNITS", true, Reader::BlankUnit::Error);
}

void on_phase(Reader& r) {
  int64_t status = 0, code = 0;
  // The value is upper-cased before SARQ_GETPHASE reads it, so the file's case does not matter.
  const std::string v = r.upper_value();
  SARQ_GETPHASE(v.data(), code, status, static_cast<int64_t>(v.size()));
  // Codes above 1 (none, vapour-liquid-liquid) have no valve equations.
  if (status != 0 || code > 1) {
    r.error({"  Invalid OUTLET PHASE specification on line " + line_field(r.line_no()), r.field(),
             "  Check SARQ manual for valid options."});
    return;
  }
  items(r).phase = code;
}

void yes_no(Reader& r, int64_t& item, std::string_view what) {
  // The current setting is the default that yes_no keeps when the statement does not change it.
  bool yes = item != 0;
  r.yes_no(yes, what);
  item = yes ? 1 : 0;
}
void on_free_water(Reader& r) { yes_no(r, items(r).free_water, "FREE WATER PHASE"); }
void on_extended(Reader& r) {
  bool yes = items(r).extended_flash != 0;
  r.yes_no(yes, "EXTENDED FLASH ALGORITHM");
  // Unlike free water, a yes here is stored as -1, which is also the preset.
  items(r).extended_flash = yes ? -1 : 0;
}
void on_enforce(Reader& r) {
  const std::string v = r.upper_value();
  // Only a leading Y or N changes the setting. Any other value leaves it unchanged without an
  // error.
  if (!v.empty() && v[0] == 'Y') items(r).enforce = -1;
  if (!v.empty() && v[0] == 'N') items(r).enforce = 0;
}

void on_valve_type(Reader& r) {
  choose(r, items(r).valve_type, {{"EQUA", 1}, {"PARA", 2}, {"LINE", 3}, {"DATA", -1}},
         {"  Invalid VALVE TYPE specified on line " + line_field(r.line_no()), r.field(),
          "  Valid types are EQUAL PERCENTAGE, PARABOLIC,", "  LINEAR or DATA."});
}
void on_action(Reader& r) {
  choose(r, items(r).action, {{"DIRE", 0}, {"REVE", 1}},
         {"  Invalid VALVE ACTION specified on line " + line_field(r.line_no()), r.field(),
          "  Valid options are DIRECT or REVERSE."});
}
void on_balance(Reader& r) {
  choose(r, items(r).balance, {{"LOSS", -1}, {"GAIN", 1}},
         {"  Invalid ENTHALPY BALANCE option on line " + line_field(r.line_no()), r.field(),
          "  Valid options are LOSS or GAIN."});
}

// A length in the statement's unit (FT when none is written), kept in inches
// with the unit it was given in.
void length(Reader& r, double& value, int64_t& unit, std::string_view what) {
  const std::string word = r.paren_text();
  const int64_t ft = r.reference(kFt).code;
  // With no unit in parentheses, the value is taken in the FT reference unit.
  int64_t code = ft;
  if (!word.empty()) {
    int64_t status = 0, cls = 0;
    SARQ_EUCINDEX(word.data(), code, status, static_cast<int64_t>(word.size()));
    if (status == 0) SARQ_EUCCLASS(code, cls, status);
    // A unit is accepted only if its class equals that of FT, so only length units pass this test.
    if (status != 0 || cls != r.reference(kFt).cls)
      r.error({"  Invalid " + std::string(what) + " units specified on line " +
                   line_field(r.line_no()),
               r.field(), "  Check the SARQ manual for valid units."});
  }
  const double given = r.real();
  double inches = 0.0;
  int64_t status = 0;
  // The given number is converted from the statement's unit into inches through the IN index
  // stored by presets. The unit code is kept beside the value.
  SARQ_EUCX(code, items(r).inch_idx, given, inches, status);
  value = inches;
  unit = code;
}
void on_size(Reader& r) { length(r, items(r).size, items(r).size_unit, "VALVE SIZE"); }
void on_expander(Reader& r) {
  length(r, items(r).expander, items(r).expander_unit, "EXPANDER DIAMETER");
}
void on_reducer(Reader& r) { length(r, items(r).reducer, items(r).reducer_unit, "REDUCER DIAMETER"); }

void on_components(Reader& r) {
  Items& c = items(r);
  // Names are read on both passes so that pass 1 can count components. Their IDs are looked up
  // only on pass 2.
  r.names(c.names, c.ncomp, c.max_comp);
  if (r.pass() == 2) r.components(c.names, c.ncomp, c.comp_ids, 2);
}

// ---- tables ------------------------------------------------------------------------

enum class Kind { Cv, ChokedFlow, Recovery };

// The reason lines of a table's boxes, the first line ending with "line".
struct TableText {
  std::vector<std::string> not_paired, too_many, too_few, units;
};

TableText texts(Kind k, int64_t line_no) {
  const std::string n = line_field(line_no);
  switch (k) {
    case Kind::Cv:
      return {{"  CV COEFFICIENT points not paired on line " + n},
              {"  Too many CV COEFFICIENT points on line " + n},
              {"  Too few CV COEFFICIENT points on line " + n},
              {"  Invalid CV COEFFICIENT units specified on line " + n}};
    case Kind::ChokedFlow:
      return {{"  CHOKED FLOW FACTOR points not paired on line " + n},
              {"  Too many CHOKED FLOW FACTOR points on line " + n},
              {"  Too few CHOKED FLOW FACTOR points on line " + n},
              {"  Invalid CHOKED FLOW FACTOR units specified on line " + n}};
    case Kind::Recovery:
      // The longer recovery-factor texts are split over two lines. Each box lists its reason
      // lines, then the field and the limit line.
      return {{"  LIQUID PRESSURE RECOVERY FACTOR points not paired ", "  on line " + n},
              {"  Too many LIQUID PRESSURE RECOVERY FACTOR points", "  on line " + n},
              {"  Too few LIQUID PRESSURE RECOVERY FACTOR points", "  on line " + n},
              {"  Invalid LIQUID PRESSURE RECOVERY FACTOR units", "  on line " + n}};
  }
  return {};
}

// The words of the parentheses, split at blanks and commas, 4 letters each.
std::vector<std::string> unit_words(const std::string& text_in, std::size_t most) {
  // "percent, XT" gives {"PERC", "XT"}. Words past `most` are dropped, so the Cv table sees one
  // word and the other tables two.
  std::vector<std::string> out;
  std::string cur;
  const auto flush = [&] {
    if (!cur.empty() && out.size() < most) out.push_back(cur.substr(0, 4));
    cur.clear();
  };
  for (char ch : text_in) {
    if (ch == ',' || ch == ' ') {
      flush();
      continue;
    }
    cur.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
  }
  flush();
  return out;
}

void table(Reader& r, Table& t, Kind kind) {
  Items& c = items(r);
  const std::vector<std::string> words =
      unit_words(r.paren_text(), kind == Kind::Cv ? 1 : 2);
  // The statement's first line, for its boxes (the numbers may go on).
  const std::string field = "  in field \"" + r.statement().substr(0, cfg::kLineWidth) + "\".";
  const int64_t line_no = r.line_no();
  int64_t status = 0, count = 0;
  // The numbers are read into the shared work area, and `count` is how many arrived.
  r.reals(c.work, count, c.work_size, status);
  if (r.pass() == 1) {
    // Pass 1 only sizes the table. Nine numbers give 9/2 + 1 = 5, the same as the 5 points pass 2
    // stores, and ten numbers give 6, one more than the 5 points.
    t.capacity = count / 2 + 1;
    return;
  }
  const TableText tx = texts(kind, line_no);
  const auto box = [&](std::vector<std::string> lines, const std::string& last) {
    lines.push_back(field);
    lines.push_back(last);
    r.error(lines);
  };
  const std::string max_line =
      "  Maximum number of points = " + text::int_field(t.capacity, 3) + ".";
  if (count % 2 != 0) box(tx.not_paired, max_line);
  // An odd count's last point has no position: the points, not the pairs,
  // are what must fit.
  const int64_t points = (count + 1) / 2;
  int64_t stored = 0;
  // A positive status from reading the numbers is boxed as too many points, just as an overflow of
  // the capacity is.
  if (status > 0 || points > t.capacity) {
    box(tx.too_many, max_line);
  } else {
    t.points = points;
    stored = points;
    for (int64_t k = 0; k < points; ++k) {
      t.values[k] = c.work[2 * k];
      t.positions[k] = 2 * k + 1 < count ? c.work[2 * k + 1] : 0.0;
    }
    // Fewer than four points are still stored and counted, but the statement is boxed as an error.
    if (points < 4) box(tx.too_few, "  Minimum number of points = 4");
  }
  // The conversions apply to what this statement stored, never twice to an
  // earlier statement's points.
  if (kind == Kind::Cv) {
    // Degrees are of a 90-degree travel; any other word is reported and the
    // positions are still taken as percent.
    const std::string w = words.empty() ? std::string() : words[0];
    if (!w.empty() && w != "DEGR" && w != "PERC")
      box(tx.units, "  Valid units are PERCENT or DEGREES.");
    for (int64_t k = 0; k < stored; ++k)
      t.positions[k] = w == "DEGR" ? t.positions[k] / 0.9 / 100.0 : t.positions[k] / 100.0;
    return;
  }
  const bool choked = kind == Kind::ChokedFlow;
  for (const std::string& w : words) {
    // desc[1] holds the position unit (1 percent, 2 degrees) and desc[0] the value kind. CF counts
    // as kind 3 for the choked table and kind 2 for the recovery table.
    if (w == "PERC")
      t.desc[1] = 1;
    else if (w == "DEGR")
      t.desc[1] = 2;
    else if (choked && w == "XT")
      t.desc[0] = 1;
    else if (choked && w == "C1")
      t.desc[0] = 2;
    else if (w == "CF")
      t.desc[0] = choked ? 3 : 2;
    else if (!choked && w == "KM")
      t.desc[0] = 1;
    else if (!choked && w == "FL")
      t.desc[0] = 2;
    else
      box(tx.units, choked ? "  Valid units are Xt, C1 or Cf and PERCENT or DEGREES."
                           : "  Valid units are Km, FL or Cf and PERCENT or DEGREES.");
  }
  // C1 and Cf values are squared into the stored kind. C1 20 gives (20/40)^2 = 0.25, choked Cf 0.9
  // gives 0.84 × 0.81 = 0.6804, and recovery FL 0.9 gives 0.81.
  for (int64_t k = 0; k < stored; ++k) {
    double& v = t.values[k];
    if (choked && t.desc[0] == 2) v = (v / 40.0) * (v / 40.0);
    if (choked && t.desc[0] == 3) v = 0.84 * v * v;
    if (!choked && t.desc[0] == 2) v = v * v;
    // Positions become fractions: 45 degrees over 90 and 50 percent over 100 both give 0.5.
    t.positions[k] /= t.desc[1] == 1 ? 100.0 : 90.0;
  }
  // Only the recovery table sets recovery_points, which the structure builder is later handed.
  if (!choked) c.recovery_points = t.points;
}

void on_cv(Reader& r) { table(r, items(r).cv, Kind::Cv); }
void on_choked(Reader& r) { table(r, items(r).xt, Kind::ChokedFlow); }
void on_recovery(Reader& r) { table(r, items(r).km, Kind::Recovery); }

// ---- presets and the end of the value pass ------------------------------------------

void presets(Reader& r) {
  Items& c = items(r);
  // All max_comp component IDs are cleared, so unused slots past ncomp read as 0.
  std::fill_n(c.comp_ids, std::max<int64_t>(c.max_comp, 0), 0);
  c.balance = -1;
  c.phase = 0;
  c.free_water = 0;
  int64_t work = 0, status = 0;
  const auto thermop = [&](std::string_view keyword, std::string_view value) {
    SARQ_THERMOP("VALVE", 0, keyword.data(), work, value.data(), c.thermo, status, 5,
                 static_cast<int64_t>(keyword.size()), static_cast<int64_t>(value.size()));
  };
  char count[kTextWidth];
  // The 75 thermo words are passed to the Initialize keyword as a 3-wide number inside the
  // unit-text buffer.
  text::put(count, kTextWidth, text::int_field(kThermoWords, 3));
  thermop("Initialize", std::string_view(count, kTextWidth));
  thermop("Thermo Properties", "Z, V, H, FUG");
  std::fill_n(r.args().thermo_text, cfg::kLineWidth, ' ');
  c.action = 0;
  c.recovery_points = 0;
  c.volume_unit = c.mass_unit = 0;
  c.enforce = 0;
  c.thermo_check = 0;
  c.extended_flash = -1;
  c.valve_type = 1;
  c.cv.points = c.xt.points = c.km.points = 0;
  // Both descriptors start as Xt or Km values at percent positions, with 0 fitted points.
  for (int64_t* d : {c.xt.desc, c.km.desc}) {
    d[0] = 1;
    d[1] = 1;
    d[2] = 0;
  }
  // On pass 1, a table that no statement names keeps capacity 1, so the caller never sizes it to
  // zero.
  if (r.pass() == 1) c.cv.capacity = c.xt.capacity = c.km.capacity = 1;
  c.size = c.expander = c.reducer = 0.0;
  c.size_unit = c.expander_unit = c.reducer_unit = 0;
  for (double* f : c.factors) *f = 0.0;
  c.psia_def = def(r, "PSIA");
  c.inch_idx = idx("IN");
  c.psia_idx = idx("PSIA");
}

// The factor of a compound unit (flag 0 numerator, 1 denominator).
double factor(Reader& r, std::initializer_list<int64_t> codes,
              std::initializer_list<int64_t> flags) {
  // SARQ_EUCCONV combines the codes, dividing by those flagged 1. For example, {mass_unit,
  // LBMOL/H} with {0, 1} converts between those two units.
  double out = 0.0;
  int64_t work = 0;
  SARQ_EUCCONV(codes.begin(), flags.begin(), static_cast<int64_t>(codes.size()), out, work,
               r.args().std_unit, r.args().err_unit, r.errors());
  return out;
}

// Sorts and fits a table of points into its derivatives.
void fit(Items& c, Table& t) {
  // The points are sorted by position first, and then the fit is computed into t.fit, using the
  // work area.
  SARQ_SPLNSORT(t.positions, t.values, t.points);
  SARQ_TB04AD(t.points, t.positions, t.values, t.fit, c.work);
}

void after_file(Reader& r) {
  // Runs only after a clean pass 2. A file with statement errors gets no thermo check, fits or
  // factors.
  if (r.pass() != 2 || r.errors() != 0) return;
  Items& c = items(r);
  SARQ_THERMCHK(r.args().model, c.names, c.ncomp, c.comp_ids, c.thermo, c.phase, c.free_water,
                r.thermo_words(), c.thermo_check, r.args().std_unit, r.args().err_unit,
                r.errors(), cfg::kModelWidth, cfg::kNameWidth);
  // A vapour or two-phase outlet adds the Cp/Cv property, which the vapour group's ratio equation
  // needs.
  if (c.phase > 0) {
    int64_t work = 0, status = 0;
    SARQ_THERMOP("VALVE", 0, "Thermo Properties", work, "CP/CV", c.thermo, status, 5, 17, 5);
  }
  if (c.mass_unit < 1) c.mass_unit = r.reference(kLbH).code;
  if (c.volume_unit < 1) c.volume_unit = r.reference(kCfm).code;

  // A DATA valve's type becomes the negative count of Cv points. Six points give type -6.
  if (c.valve_type < 0) {
    if (c.cv.points >= 1) {
      c.valve_type = -c.cv.points;
      fit(c, c.cv);
    } else {
      r.error({"  VALVE TYPE = DATA specified but no CV COEFFICIENTS", "  have been input."});
    }
  }
  // A phase above 0 requires the choked-flow table. Otherwise the recovery table is fitted if
  // present, and its absence is an error only for phase 0. A negative phase without it passes.
  if (c.phase > 0) {
    if (c.xt.points >= 1) {
      c.xt.desc[2] = c.xt.points;
      fit(c, c.xt);
    } else {
      r.error({"  VAPOR or MIXED phase specified but no ", "  CHOKED FLOW FACTOR has been input."});
    }
  } else if (c.km.points >= 1) {
    c.km.desc[2] = c.km.points;
    fit(c, c.km);
  } else if (c.phase == 0) {
    r.error({"  MIXED phase specified but no ", "  LIQUID PRESSURE RECOVERY FACTOR has been input."});
  }

  // Each factor is taken between the user's unit and the internal definition. factors[2] and
  // factors[3] both use the square of the LB/H-to-mass-unit factor, and only factors[3] is also
  // divided by a pressure factor.
  const int64_t lbmolh = def(r, "LBMOL/H"), btu = def(r, "BTU/LBMOL");
  const int64_t ft3 = def(r, "FT3/LBMOL");
  *c.factors[4] = factor(r, {def(r, "MM BTU/H"), lbmolh, btu}, {0, 1, 1});
  *c.factors[5] = factor(r, {c.psia_idx, c.psia_def}, {0, 1});
  *c.factors[0] = factor(r, {c.mass_unit, lbmolh}, {0, 1});
  *c.factors[1] = factor(r, {c.volume_unit, ft3, lbmolh}, {0, 1, 1});
  const double g1 = factor(r, {idx("LB/H"), c.mass_unit}, {0, 1});
  const double g2 = factor(r, {idx("FT3/LBMOL"), ft3}, {0, 1});
  const double g3 = factor(r, {c.psia_idx, c.psia_def}, {0, 1});
  *c.factors[2] = g1 * g1 * g2 / 4006.8899999999994;
  *c.factors[3] = 55.95788025 * g1 * g1 * g2 / 3600.0 / (62.3668 * g3);
}

using cfg::kBothPasses;
using cfg::kPass2;

// In the order the statements are tested.
constexpr cfg::Row kRows[] = {
    {{"MASS", "FLOW", "UNIT"}, 3, kPass2, on_mass_unit},
    {{"VOLU", "FLOW", "UNIT"}, 3, kPass2, on_volume_unit},
    {{"OUTL", "PHAS", ""}, 3, kPass2, on_phase},
    {{"FREE", "WATE", "PHAS"}, 3, kPass2, on_free_water},
    {{"EXTE", "FLAS", "ALGO"}, 3, kPass2, on_extended},
    {{"VALV", "TYPE", ""}, 3, kPass2, on_valve_type},
    {{"VALV", "ACTI", ""}, 3, kPass2, on_action},
    {{"VALV", "SIZE", ""}, 3, kPass2, on_size},
    {{"EXPA", "DIAM", ""}, 3, kPass2, on_expander},
    {{"REDU", "DIAM", ""}, 3, kPass2, on_reducer},
    {{"ENTH", "BALA", ""}, 3, kPass2, on_balance},
    {{"STRE", "COMP", ""}, 3, kBothPasses, on_components},
    {{"CV", "COEF", ""}, 3, kBothPasses, on_cv},
    {{"ENFO", "MONO", "CV", "FUNC"}, 4, kPass2, on_enforce},
    {{"VAPO", "CHOK", "FLOW"}, 3, kBothPasses, on_choked},
    {{"LIQU", "PRES", "RECO"}, 3, kBothPasses, on_recovery},
};

}  // namespace
}  // namespace kest::valve

using namespace kest;

extern "C" void nuv_valve_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass, char* names,
    int64_t& ncomp, int64_t* comp_ids, const int64_t& max_comp, const int64_t&, int64_t* thermo,
    int64_t& phase, int64_t& free_water, int64_t& thermo_check, int64_t& extended_flash,
    int64_t& mass_unit, int64_t& volume_unit, double& factor1, double& factor2, double& factor3,
    double& factor4, double& factor5, double& factor6, int64_t& balance, double& size,
    double& expander, double& reducer, int64_t& size_unit, int64_t& expander_unit,
    int64_t& reducer_unit, char* thermo_text, char* general_text, int64_t& valve_type,
    int64_t& action, double* cv_values, double* cv_positions, double* cv_fit,
    int64_t& cv_capacity, double* xt_values, double* xt_positions, int64_t* xt_desc,
    double* xt_fit, int64_t& xt_capacity, double* km_values, double* km_positions,
    int64_t* km_desc, double* km_fit, int64_t& km_capacity, int64_t& enforce, int64_t* options,
    const int64_t&, double* work, const int64_t& work_size, int64_t& recovery_points,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, int64_t directory_len,
    int64_t model_len, int64_t, int64_t, int64_t, int64_t) {
  // The description is built once, on the first call, and shared by every later call. The row
  // table and the hooks are plain functions.
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "VALVE";
    x.type_prefixes = {"VALV"};
    x.type_text = cfg::TypeText::Statement;
    x.word_count = 4;
    x.two_pass = true;
    x.kestinit = cfg::KestInit::First;
    x.thermcfg = true;
    x.reference_units = {"LB/H", "CFM", "FT"};
    x.rows = valve::kRows;
    x.presets = valve::presets;
    x.after_file = valve::after_file;
    return x;
  }();
  // The directory and model are copied into fixed-width, blank-padded buffers. A negative length
  // is treated as an empty text.
  char dir[cfg::kDirWidth], name[cfg::kModelWidth];
  text::put(dir, cfg::kDirWidth, text::view(directory, std::max<int64_t>(directory_len, 0)));
  text::put(name, cfg::kModelWidth, text::view(model, std::max<int64_t>(model_len, 0)));
  // Every field binds to the caller's own arguments, so the statement handlers and after_file
  // write straight into the outputs.
  valve::Items items{.names = names,
                     .ncomp = ncomp,
                     .comp_ids = comp_ids,
                     .max_comp = max_comp,
                     .thermo = thermo,
                     .phase = phase,
                     .free_water = free_water,
                     .thermo_check = thermo_check,
                     .extended_flash = extended_flash,
                     .mass_unit = mass_unit,
                     .volume_unit = volume_unit,
                     .factors = {&factor1, &factor2, &factor3, &factor4, &factor5, &factor6},
                     .balance = balance,
                     .size = size,
                     .expander = expander,
                     .reducer = reducer,
                     .size_unit = size_unit,
                     .expander_unit = expander_unit,
                     .reducer_unit = reducer_unit,
                     .valve_type = valve_type,
                     .action = action,
                     .cv = {cv_values, cv_positions, cv_fit, cv_capacity, nullptr},
                     .xt = {xt_values, xt_positions, xt_fit, xt_capacity, xt_desc},
                     .km = {km_values, km_positions, km_fit, km_capacity, km_desc},
                     .enforce = enforce,
                     .work = work,
                     .work_size = work_size,
                     .recovery_points = recovery_points};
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
  // The thermo text is passed with the frame's line width, not a length from the caller, and
  // presets blanks that many characters.
  a.thermo_text_len = cfg::kLineWidth;
  // For each statement, the reading frame calls presets, then the matching rows, then after_file,
  // with items reachable through the Reader.
  cfg::read(d, a, &items);
}

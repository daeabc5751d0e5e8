// The centrifugal compressor's configuration reader: the layout statements
// (stages, cases, components, intervals, diameters, connections, units),
// the correlation statements (forms with their units, coefficients, base
// speeds, ranges) and, after a value pass without errors, the host's check,
// the conversion of every coefficient into the block's units and the table
// of unit factors the host's routines use.
//
// Pass 1 only sizes: it returns in NST and NCS the largest stage and case
// numbers it met and in max_nint the largest interval count; lists land in
// the first stage's or case's row. Pass 2 reads every statement into the
// tables, sized with those numbers.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/error_box.h"
#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "models/compressor/ccomp.h"

namespace kest::ccomp {
namespace {

using cfg::Reader;
using cfg::Row;

// Every range is preset to these bounds, so a range the file never states does not restrict
// anything.
constexpr double kOpenLow = -1e20, kOpenHigh = 1e20;
constexpr int64_t kFieldWidth = cfg::kUnitTextWidth;

// Reference units, in the reader's order.
enum Ref : std::size_t { kLbH, kCfm, kMmBtuH, kHp, kRpm, kFt, kFtLbf, kIn };

// Every argument of a call, and the reader's working state.
struct Items {
  // Each call builds a fresh Items, so everything below, including the repeat counters, starts
  // over in each pass.
  int64_t pass = 2;
  // nst and ncs are the table row counts from the caller, clamped to at least 1. nst is also the
  // column stride of every units table and of the case stage lists.
  int64_t nst = 1, ncs = 1, ncomp = 0, thermo_len = kThermoWords;  // as handed in
  int64_t *nstage, *ncase, *case_nstage, *case_stages, *stage_ncomp;
  char *stage_comp_names, *default_comp_names;
  int64_t *stage_comp_index, *default_comp_index;
  int64_t *volflow_unit, *massflow_unit, *power_unit, *speed_unit, *head_unit;
  int64_t *stage_nint, *ploss_form;
  double *ploss_coef, *diameter;
  int64_t* head_form;
  double* head_coef;
  int64_t* eff_form;
  double* eff_coef;
  int64_t* surge_form;
  double *surge_coef, *ploss_factor, *surge_factor, *head_factor, *eff_factor;
  int64_t* speed_option;
  double* base_speed;
  int64_t *stage_list, *outlet_dest, *equal_head, *equal_eff;
  int64_t *result1, *result2, *result3;
  double* unit_factors;
  int64_t *stage_thermo, *spare;
  double *init_speed, *cp_cv_ratio;
  double* ranges[7];
  int64_t* range_units[7];
  int64_t *base_speed_unit, *ploss_source, *surge_source, *head_source, *eff_source;
  double *default_ploss_coef, *default_head_coef, *default_eff_coef, *default_surge_coef;
  int64_t *nst_out, *ncs_out, *max_nint;
  // Units tables are column-major: column j (from 0) of row r is at j * nst + r, and the
  // case-scoped power-loss table uses the same stride.
  int64_t *ploss_units, *surge_units, *eff_units, *head_units;

  // Working state.
  int64_t cur_stage = 1, cur_case = 1;
  // Follows the speed unit set in after_setup until a SPEED statement gives its own unit. closing
  // converts the initial speed from it.
  int64_t init_speed_unit = 0;
  int64_t default_ncomp = kNotGiven, default_nint = 5;
  int64_t default_head_form = kNotGiven, default_eff_form = kNotGiven;
  int64_t default_surge_form = kNotGiven, default_ploss_form = kNotGiven;
  int64_t default_speed_option = kNotGiven;
  double default_base_speed = 0.0;
  double default_ranges[7][2];
  int64_t flag = 1;
  // Counts how often each default form was stated in this pass. A second occurrence is reported.
  int64_t head_twice = 0, eff_twice = 0, surge_twice = 0;
};

Items& items(Reader& r) { return r.items<Items>(); }

// ---- the ranges -----------------------------------------------------------------

// The seven range families; the last two are per case.
enum Range { kHeadSpeed, kHeadVolume, kEffSpeed, kEffVolume, kSurgeSpeed, kPlossSpeed, kPlossVolume };
// speed selects which class a range's unit must have: speed, which also allows PCT, or volume
// flow. order holds the lines of the box shown when low exceeds high.
struct RangeText {
  bool speed;  // speed or PCT; otherwise volume flow
  const char* unit_label;
  std::vector<std::string> order;
};
// Indexed by Range, so the table's order must follow that enum.
const RangeText& range_text(int k) {
  static const RangeText t[7] = {
      {true, "  Invalid HEAD SPEED CORRELATION UNITS ",
       {"  The lower range value is larger than the high range", "",
        "  value for the head speed correlation range "}},
      {false, "  Invalid HEAD SUCTION VOLUME CORRELATION UNITS ",
       {"  The low range value is larger than the high range", "",
        "  value for the head suction volume correlation range "}},
      {true, "  Invalid POLYTROPIC EFF. SPEED CORRELATION UNITS ",
       {"  The low range value is larger than the high range value", "",
        "  for the polytropic efficiency speed correlation range "}},
      {false, "  Invalid POLYTROPIC EFF. VOLUME CORRELATION UNITS ",
       {"  The low range value is larger than the high range value", "",
        "  for the polytropic efficiency suction volume ", "", "  correlation range "}},
      {true, "  Invalid SURGE VOLUME SPEED CORRELATION UNITS ",
       {"  The low range value is larger than the high range value", "",
        "  for the surge volume speed correlation range "}},
      {true, "  Invalid POWER LOSS SPEED CORRELATION UNITS ",
       {"  The low range value is larger than the high range value", "",
        "  for the power loss speed correlation range"}},
      {false, "  Invalid POWER LOSS VOLUME CORRELATION UNITS ",
       {"  The low range value is larger than the high range value", "",
        "  for the power loss suction volume correlation range"}},
  };
  return t[k];
}

// ---- boxes ----------------------------------------------------------------------

void write_lines(Reader& r, const std::vector<std::string>& lines) {
  for (const auto& l : lines) SARQ_WRITELN(r.args().err_unit, l.data(), static_cast<int64_t>(l.size()));
}
std::string quoted_model(Reader& r) { return "\"" + std::string(r.model_name()) + "\""; }
std::string reading(Reader& r, int indent) {
  return std::string(static_cast<std::size_t>(indent), ' ') + "Reading " + quoted_model(r) +
         " configuration file.";
}
std::string line6(Reader& r) { return text::int_field(r.line_no(), 6); }
std::string in_field(Reader& r) { return "  in field \"" + r.statement() + "\"."; }

// A box of the common frame whose lines follow the Reading line directly.
void own_box(Reader& r, std::vector<std::string> lines, int indent = 2) {
  lines.insert(lines.begin(), reading(r, indent));
  write_lines(r, text::message_box_lines(text::BoxKind::Error, lines));
}
// Counts one error before writing, so every own_error box adds exactly one to the error count.
void own_error(Reader& r, std::vector<std::string> lines, int indent = 2) {
  r.errors() += 1;
  own_box(r, std::move(lines), indent);
}

void stage_max_box(Reader& r, int64_t n, int64_t max) {
  own_error(r, {"  on line " + line6(r), in_field(r),
                "  Specified stage (" + text::int_field(n, 2) + ") is greater than the",
                "  maximum (" + text::int_field(max, 4) + ")."});
}
void case_max_box(Reader& r, int64_t n, int64_t max) {
  own_error(r, {"  on line " + line6(r), in_field(r),
                "  Specified case (" + text::int_field(n, 2) + ") is greater than the ",
                "  maximum (" + text::int_field(max, 4) + ")."});
}
void intervals_max_box(Reader& r, int64_t count, int64_t max) {
  own_error(r, {"  on line " + line6(r), in_field(r),
                "  Specified number of intervals (" + text::int_field(count, 2) +
                    ") is greater",
                "  than the maximum (" + text::int_field(max, 4) + ")."});
}
void intervals_min_box(Reader& r, int64_t count) {
  own_error(r, {"  The number of intervals specified " + text::int_field(count, 3) +
                    " on line " + line6(r),
                "  is less than the minimum number of intervals (2)."});
}
// The stage-zero, case-zero and default-twice boxes: one-blank indent.
void zero_box(Reader& r, const char* last) {
  own_error(r, {" on line " + line6(r), " in field \"" + r.statement() + "\".", last}, 1);
}
void stage_zero_box(Reader& r) { zero_box(r, " Specified stage must be greater than zero.         "); }
void case_zero_box(Reader& r) { zero_box(r, " Specified case must be greater than zero.         "); }

// The field box that comes before every form, option and range-order box.
void field_box(Reader& r) {
  const std::string pad = "     ";
  write_lines(r, {"", "", pad + "+---------------------- ERROR ---------------------+", "",
                  pad + " In " + quoted_model(r) + ".CFG file.                               ", "",
                  pad + " Line number = " + text::int_field(r.line_no(), 2), "",
                  pad + " In field    = \"" + r.statement() + "\"                              "});
}

// A form or option box after the field box.
enum Corr { kHead, kEff, kSurge, kPloss, kSpeedOption };
// The valid list depends on the correlation: power loss has three forms, the speed option has two
// options, and the other correlations have four forms. Power loss shows its case number, the
// others their stage.
void form_box(Reader& r, Corr c, int64_t n) {
  static const std::vector<std::string> kCurveForms = {
      " Valid forms are 1, 2, 3, or 4:                     ", "",
      "         (1) Polynomial                             ",
      "         (2) Fan Law                                ",
      "         (3) Constant                               ",
      "         (4) User supplied                          "};
  struct Text {
    const char* title;
    const char* form;
  };
  static const Text kText[5] = {
      {" Invalid head correlation form entered.             ",
       " Head correlation form                   = "},
      {" Invalid polytropic efficiency correlation form entered.",
       " Polytropic efficiency correlation form  = "},
      {" Invalid surge volume correlation form entered.     ",
       " Surge volume correlation form           = "},
      {" Invalid power loss correlation form entered        ",
       " Power loss correlation form             = "},
      {" Invalid \"Speed Correlation\" option entered.",
       " Option entered                          = "},
  };
  std::vector<std::string> valid;
  if (c == kPloss)
    valid = {" Valid forms are 1, 2, 3:                           ", "",
             "         (1) Model                                  ",
             "         (2) Constant                               ",
             "         (3) User Supplied                          "};
  else if (c == kSpeedOption)
    valid = {" Valid options are:                                    ", "",
             "         (1) SPEED                                    ",
             "         (2) PERCENT                                   "};
  else
    valid = kCurveForms;
  const std::string scope = c == kPloss ? " Case specified                         = "
                                        : " Stage specified                         = ";
  std::vector<std::string> body = {"", "", kText[c].title, "", scope + text::int_field(n, 6), "",
                                   kText[c].form + ("\"" + text::fit(r.upper_value(), 80) + "\""),
                                   ""};
  body.insert(body.end(), valid.begin(), valid.end());
  body.insert(body.end(), {"", " Check the [SARQ] manual for valid methods and details.", "",
                           "+--------------------------------------------------+"});
  // Non-empty lines are shifted five blanks to line up under the field box's frame. Blank lines
  // stay empty.
  for (auto& l : body)
    if (!l.empty()) l = "     " + l;
  write_lines(r, body);
}

// The "entered more than once" box of a default form.
void twice_box(Reader& r, Corr c) {
  std::vector<std::string> texts;
  if (c == kHead) texts = {" Default head correlation form entered more than once."};
  if (c == kEff)
    texts = {" Default polytropic efficiency correlation form     ",
             " entered more than once.                            "};
  if (c == kSurge) texts = {" Default surge correlation form entered more than once."};
  texts.push_back(" Modify CFG file input so default is entered only   ");
  texts.push_back(" once.                                              ");
  std::vector<std::string> body = {" In " + quoted_model(r) + ".CFG file.                               ",
                                   "", " Line number = " + text::int_field(r.line_no(), 3), "", ""};
  for (std::size_t k = 0; k < texts.size(); ++k) {
    if (k > 0) body.emplace_back();
    body.push_back(texts[k]);
  }
  r.errors() += 1;
  write_lines(r, {""});
  write_lines(r, text::message_box_lines(text::BoxKind::Error, body));
}

void range_order_box(Reader& r, int k) {
  r.errors() += 1;
  field_box(r);
  write_lines(r, text::message_box_lines(text::BoxKind::Error, range_text(k).order));
}

// Efficiency columns get a line naming PCT and FRAC. Other columns point to the manual.
void unit_box(Reader& r, const std::string& label, bool efficiency = false) {
  r.error({label, "  specified on line " + line6(r), in_field(r),
           efficiency ? "  PCT and FRAC are valid units." : "  Check the SARQ manual for valid units."});
}

void stage_power_warning(Reader& r) {
  auto lines = text::message_box_lines(
      text::BoxKind::Warning,
      {reading(r, 2), "", "  Invalid keyword STAGE POWER specified on line " + line6(r), in_field(r),
       "  Correct keyword is CASE POWER."});
  // Replaces the box's frame line with a WARNING banner. No error is counted, so reading
  // continues.
  lines[1] = "     +-------------------- WARNING ---------------------+";
  write_lines(r, lines);
}

void file_box(Reader& r, bool opening) {
  write_lines(r, {""});
  write_lines(r, text::message_box_lines(
                     text::BoxKind::Error,
                     {std::string("  ") + (opening ? "Opening " : "Closing ") + quoted_model(r) +
                          ".CFG file.                         ",
                      "", "  Logical Unit = " + text::int_field(r.unit(), 2)}));
}

// ---- scopes ---------------------------------------------------------------------

// Pass 1: raises the largest number seen (stage, case or interval count);
// numbers past three digits are refused with the scope's own box.
void raise_largest(Reader& r, int64_t n, int64_t* largest,
                   void (*max_box)(Reader&, int64_t, int64_t)) {
  if (n > kLargestNumber)
    max_box(r, n, kLargestNumber);
  else
    *largest = std::max(*largest, n);
}
void raise_stage(Reader& r, int64_t n) { raise_largest(r, n, items(r).nst_out, stage_max_box); }
void raise_case(Reader& r, int64_t n) { raise_largest(r, n, items(r).ncs_out, case_max_box); }
void raise_nint(Reader& r, int64_t n) { raise_largest(r, n, items(r).max_nint, intervals_max_box); }

// What a stage- or case-scoped statement is checked against: its boxes, and
// the tables' size and the current row in Items.
struct Scope {
  void (*raise)(Reader&, int64_t);
  void (*zero_box)(Reader&);
  void (*max_box)(Reader&, int64_t, int64_t);
  int64_t Items::*size;
  int64_t Items::*current;
};
constexpr Scope kStageScope{raise_stage, stage_zero_box, stage_max_box, &Items::nst,
                            &Items::cur_stage};
constexpr Scope kCaseScope{raise_case, case_zero_box, case_max_box, &Items::ncs, &Items::cur_case};

// A scoped statement: in pass 1 the largest number rises and the row is the
// first; in pass 2 a number outside the tables ends the reading. The row
// index (from 0), or -1 when the statement is done.
int64_t scoped_row(Reader& r, int64_t n, const Scope& scope) {
  Items& it = items(r);
  if (r.pass() == 1) {
    scope.raise(r, n);
    return 0;
  }
  if (n < 1) {
    scope.zero_box(r);
    r.end_early();
    return -1;
  }
  if (n > it.*scope.size) {
    scope.max_box(r, n, it.*scope.size);
    r.end_early();
    return -1;
  }
  it.*scope.current = n;
  return n - 1;
}
int64_t stage_row(Reader& r, int64_t n) { return scoped_row(r, n, kStageScope); }
int64_t case_row(Reader& r, int64_t n) { return scoped_row(r, n, kCaseScope); }

// ---- units ----------------------------------------------------------------------

bool has_parens(Reader& r) { return r.paren_first() >= 1; }

// The fields in parentheses (blank when there are none).
std::vector<std::string> fields(Reader& r, int count) {
  std::vector<char> buf(static_cast<std::size_t>(count * kFieldWidth), ' ');
  if (has_parens(r)) r.paren_fields(buf.data(), count, kFieldWidth);
  std::vector<std::string> out;
  for (int k = 0; k < count; ++k)
    out.emplace_back(text::trim(text::view(buf.data() + k * kFieldWidth, kFieldWidth)));
  return out;
}

// Compares only the first three letters, case-insensitively, so "pct" and "PCTX" both count as
// PCT.
bool is_pct(const std::string& f) { return text::upper(f.substr(0, 3)) == "PCT"; }
bool is_frac(const std::string& f) { return text::upper(f.substr(0, 4)) == "FRAC"; }

// What a unit column accepts.
enum Accept { kPower, kVolume, kSpeed, kSpeedPct, kHeadUnit, kEffUnit };

// Resolves a field for a column: the code goes into `code` before the class
// is compared; false on an unknown unit or a class the column refuses.
bool resolve(Reader& r, const std::string& f, Accept accept, int64_t& code) {
  if (accept == kSpeedPct && is_pct(f)) {
    code = kPercentUnit;
    return true;
  }
  if (accept == kEffUnit) {
    if (is_pct(f)) {
      code = 0;
      return true;
    }
    if (is_frac(f)) {
      code = 1;
      return true;
    }
    return false;
  }
  // Any other field must be a known unit whose class matches one of the column's reference units.
  // The code is written to the caller's slot even when the class is refused.
  int64_t status = 0, cls = -1;
  SARQ_EUCINDEX(f.data(), code, status, static_cast<int64_t>(f.size()));
  if (status != 0) return false;
  SARQ_EUCCLASS(code, cls, status);
  if (status != 0) return false;
  const auto is = [&](Ref k) { return r.reference(k).cls == cls; };
  switch (accept) {
    case kPower: return is(kMmBtuH) || is(kHp);
    case kVolume: return is(kCfm);
    case kSpeed:
    case kSpeedPct: return is(kRpm);
    case kHeadUnit: return is(kFt) || is(kFtLbf);
    case kEffUnit: break;
  }
  return false;
}

// ---- correlation forms ----------------------------------------------------------

struct FormSpec {
  Corr corr;
  int columns;
  std::vector<Accept> accepts;
  std::vector<const char*> labels;
};
// Indexed by Corr for the four correlations only. The speed option has no entry.
const FormSpec& form_spec(Corr c) {
  static const FormSpec k[4] = {
      {kHead, 3, {kHeadUnit, kVolume, kSpeedPct},
       {"  Invalid HEAD FORM head  units", "  Invalid HEAD FORM volume flow units",
        "  Invalid HEAD FORM speed units"}},
      {kEff, 3, {kEffUnit, kVolume, kSpeedPct},
       {"  Invalid POLYTROPIC EFFICIENCY units",
        "  Invalid POLYTROPIC EFFICIENCY FORM volume flow units",
        "  Invalid POLYTROPIC EFFICIENCY FORM speed units"}},
      {kSurge, 2, {kVolume, kSpeedPct},
       {"  Invalid SURGE VOLUME volume flow units", "  Invalid SURGE VOLUME speed units"}},
      {kPloss, 3, {kPower, kVolume, kSpeedPct},
       {"  Invalid POWER LOSS FORM power units", "  Invalid POWER LOSS FORM volume flow units",
        "  Invalid POWER LOSS FORM speed units"}},
  };
  return k[c];
}

// Only the first four letters count, upper-cased. "FAN " must have a blank in the fourth place, so
// "FANLAW" is unknown. Zero marks an unknown form for both families.
int64_t decode_form(Reader& r, Corr c) {
  const std::string v = text::fit(r.upper_value(), 4);
  if (c == kPloss) {
    if (v == "MODE") return 1;
    if (v == "CONS") return 2;
    if (v == "USER") return 3;
    return 0;
  }
  if (v == "POLY") return 1;
  if (v == "FAN ") return 2;
  if (v == "CONS") return 3;
  if (v == "USER") return 4;
  return 0;
}

int64_t* form_item(Items& it, Corr c) {
  switch (c) {
    case kHead: return it.head_form;
    case kEff: return it.eff_form;
    case kSurge: return it.surge_form;
    default: return it.ploss_form;
  }
}
int64_t* units_table(Items& it, Corr c) {
  switch (c) {
    case kHead: return it.head_units;
    case kEff: return it.eff_units;
    case kSurge: return it.surge_units;
    default: return it.ploss_units;
  }
}
int64_t& default_form(Items& it, Corr c) {
  switch (c) {
    case kHead: return it.default_head_form;
    case kEff: return it.default_eff_form;
    case kSurge: return it.default_surge_form;
    default: return it.default_ploss_form;
  }
}

// Step F: a form statement of stage (or case) n.
void scoped_form(Reader& r, Corr c, int64_t n) {
  Items& it = items(r);
  const FormSpec& spec = form_spec(c);
  if (r.pass() == 1) {
    (c == kPloss ? raise_case : raise_stage)(r, n);
    fields(r, spec.columns);
    return;
  }
  const int64_t row = c == kPloss ? case_row(r, n) : stage_row(r, n);
  if (row < 0) return;
  int64_t* units = units_table(it, c);
  if (!has_parens(r)) {
    // Without parentheses every unit column of this row goes back to 0, undoing a default applied
    // earlier.
    for (int j = 0; j < spec.columns; ++j) units[j * it.nst + row] = 0;
  } else {
    const auto f = fields(r, spec.columns);
    for (int j = 0; j < spec.columns; ++j) {
      // A blank field keeps the row's earlier code, which may come from a default statement.
      if (f[static_cast<std::size_t>(j)].empty()) continue;
      int64_t& code = units[j * it.nst + row];
      if (!resolve(r, f[static_cast<std::size_t>(j)], spec.accepts[static_cast<std::size_t>(j)], code))
        unit_box(r, spec.labels[static_cast<std::size_t>(j)],
                 spec.accepts[static_cast<std::size_t>(j)] == kEffUnit);
    }
  }
  const int64_t form = decode_form(r, c);
  form_item(it, c)[row] = form;
  if (form == 0) {
    r.errors() += 1;
    field_box(r);
    form_box(r, c, n);
  }
}

// Step H: a default form statement.
void default_form_statement(Reader& r, Corr c) {
  Items& it = items(r);
  const FormSpec& spec = form_spec(c);
  // The counter is bumped in each pass, so a repeated default head, efficiency or surge form is
  // boxed in both passes.
  int64_t* twice = c == kHead ? &it.head_twice : c == kEff ? &it.eff_twice
                 : c == kSurge ? &it.surge_twice : nullptr;
  if (twice != nullptr && ++*twice > 1) twice_box(r, c);
  if (has_parens(r)) {
    const auto f = fields(r, spec.columns);
    if (r.pass() == 2) {
      int64_t* units = units_table(it, c);
      const int64_t rows = c == kPloss ? std::max(it.ncs, int64_t{0}) : it.nst;
      for (int j = 0; j < spec.columns; ++j) {
        const std::string& field = f[static_cast<std::size_t>(j)];
        if (field.empty()) continue;
        int64_t code = 0;
        if (!resolve(r, field, spec.accepts[static_cast<std::size_t>(j)], code)) {
          unit_box(r, spec.labels[static_cast<std::size_t>(j)],
                   spec.accepts[static_cast<std::size_t>(j)] == kEffUnit);
          continue;
        }
        // Defaults fill only unit slots that are still 0. A stage statement read later overwrites
        // them, and one without parentheses clears them again.
        for (int64_t row = 0; row < std::min(rows, it.nst); ++row)
          if (units[j * it.nst + row] == 0) units[j * it.nst + row] = code;
      }
    }
  }
  const int64_t form = decode_form(r, c);
  default_form(it, c) = form;
  if (form == 0) {
    r.errors() += 1;
    field_box(r);
    form_box(r, c, c == kPloss ? it.cur_case : it.cur_stage);
  }
}

// ---- coefficients ---------------------------------------------------------------

struct CoefSpec {
  double* Items::*coef;
  int64_t* Items::*source;
  double* Items::*defaults;
  int64_t width;
  bool per_case;
};
const CoefSpec& coef_spec(Corr c) {
  static const CoefSpec k[4] = {
      {&Items::head_coef, &Items::head_source, &Items::default_head_coef, kMaxHead, false},
      {&Items::eff_coef, &Items::eff_source, &Items::default_eff_coef, kMaxEff, false},
      {&Items::surge_coef, &Items::surge_source, &Items::default_surge_coef, kMaxSurge, false},
      {&Items::ploss_coef, &Items::ploss_source, &Items::default_ploss_coef, kMaxPloss, true},
  };
  return k[c];
}

// Step E.
void scoped_coefs(Reader& r, Corr c, int64_t n) {
  Items& it = items(r);
  const CoefSpec& k = coef_spec(c);
  const int64_t row = k.per_case ? case_row(r, n) : stage_row(r, n);
  if (row < 0) return;
  int64_t count = 0;
  r.reals(it.*k.coef + row * k.width, count, k.width);
  (it.*k.source)[row] = 1;
}

// Step E'.
void default_coefs(Reader& r, Corr c) {
  Items& it = items(r);
  const CoefSpec& k = coef_spec(c);
  int64_t count = 0;
  r.reals(it.*k.defaults, count, k.width);
  if (r.pass() != 2) return;
  const int64_t rows = k.per_case ? it.ncs : it.nst;
  for (int64_t row = 0; row < rows; ++row)
    if ((it.*k.source)[row] != 1) (it.*k.source)[row] = 2;
}

// ---- ranges ---------------------------------------------------------------------

// Step R, scoped.
void scoped_range(Reader& r, int k, int64_t n) {
  Items& it = items(r);
  const bool per_case = k >= kPlossSpeed;
  const RangeText& t = range_text(k);
  if (r.pass() == 1) {
    (per_case ? raise_case : raise_stage)(r, n);
    fields(r, 1);
    int64_t count = 0;
    r.reals(it.ranges[k], count, 2);
    return;
  }
  const int64_t row = per_case ? case_row(r, n) : stage_row(r, n);
  if (row < 0) return;
  const std::string f = fields(r, 1)[0];
  if (!f.empty()) {
    int64_t& code = it.range_units[k][row];
    if (!resolve(r, f, t.speed ? kSpeedPct : kVolume, code))
      r.error({t.unit_label, "  specified on line " + line6(r) + " in field \"" + r.statement() + "\".",
               "  Check the SARQ manual for valid units."});
  }
  double* range = it.ranges[k] + 2 * row;
  int64_t count = 0;
  r.reals(range, count, 2);
  if (range[0] > range[1]) range_order_box(r, k);
}

// Step R, default.
void default_range(Reader& r, int k) {
  Items& it = items(r);
  const bool per_case = k >= kPlossSpeed;
  const RangeText& t = range_text(k);
  double* range = it.default_ranges[k];
  int64_t count = 0;
  r.reals(range, count, 2);
  if (range[0] > range[1]) range_order_box(r, k);
  const std::string f = fields(r, 1)[0];
  if (r.pass() != 2 || f.empty()) return;
  int64_t code = 0;
  if (!resolve(r, f, t.speed ? kSpeedPct : kVolume, code)) {
    r.error({t.unit_label, "  specified on line " + line6(r) + " in field \"" + r.statement() + "\".",
             "  Check the SARQ manual for valid units."});
    return;
  }
  // Per-case families fill at most min(ncs, nst) rows, and stage families fill nst rows.
  const int64_t rows = per_case ? std::min(it.ncs, it.nst) : it.nst;
  for (int64_t row = 0; row < rows; ++row)
    if (it.range_units[k][row] == 0) it.range_units[k][row] = code;
}

// ---- the statements -------------------------------------------------------------

void number_of_stages(Reader& r) {
  Items& it = items(r);
  // The count is stored in both passes. In pass 2 a value under 1 is reported, but reading
  // continues.
  const int64_t v = r.integer();
  *it.nstage = v;
  if (r.pass() == 1)
    raise_stage(r, v);
  else if (v < 1)
    stage_zero_box(r);
}

void number_of_cases(Reader& r) {
  Items& it = items(r);
  const int64_t v = r.integer();
  *it.ncase = v;
  if (r.pass() == 1)
    raise_case(r, v);
  else if (v < 1)
    case_zero_box(r);
}

void stage_components(Reader& r) {
  Items& it = items(r);
  // The stage number is the second word. The names go into that stage's row, which is ncomp names
  // wide.
  const int64_t n = r.number(2);
  const int64_t row = stage_row(r, n);
  if (row < 0) return;
  char* names = it.stage_comp_names + row * it.ncomp * kNameWidth;
  int64_t count = 0;
  r.names(names, count, it.ncomp);
  if (r.pass() == 1) return;
  it.stage_ncomp[row] = count;
  Reader::ComponentCheck how;
  how.unknown_line = "  Check the SARQ manual for valid components ";
  how.stage = n;
  how.every_pair = true;
  how.always = true;
  // At most ncomp names are checked, however many the statement gave.
  r.components(names, std::min(count, it.ncomp), it.stage_comp_index + row * it.ncomp, how);
}

void default_components(Reader& r) {
  Items& it = items(r);
  // Reported only when an earlier statement stored a positive count. The new list still replaces
  // the old one.
  if (it.default_ncomp > 0)
    zero_box(r, " Default components input more than once.         ");
  int64_t count = 0;
  r.names(it.default_comp_names, count, it.ncomp);
  it.default_ncomp = count;
  Reader::ComponentCheck how;
  how.unknown_line = "  Check the SARQ manual for valid components ";
  how.every_pair = true;
  how.always = true;
  // Pair checks run only in pass 2. Name checks run in both passes.
  how.pairs = r.pass() == 2;
  r.components(it.default_comp_names, std::min(count, it.ncomp), it.default_comp_index, how);
}

void stage_intervals(Reader& r) {
  Items& it = items(r);
  // The count is read before the stage number and stored in both passes, landing in row 0 during
  // pass 1.
  const int64_t v = r.integer();
  const int64_t row = stage_row(r, r.number(2));
  if (row < 0) return;
  it.stage_nint[row] = v;
  if (r.pass() == 1) {
    raise_nint(r, v);
    return;
  }
  // Pass 2 refuses counts under 2 and counts above the largest that pass 1 recorded and returned
  // in max_nint.
  if (v < 2)
    intervals_min_box(r, v);
  else if (v > *it.max_nint)
    intervals_max_box(r, v, *it.max_nint);
}

void default_intervals(Reader& r) {
  Items& it = items(r);
  const int64_t v = r.integer();
  it.default_nint = v;
  if (r.pass() == 1) {
    raise_nint(r, v);
    return;
  }
  // Same rule as stage_intervals: 1 or less gets the minimum box, and above max_nint gets the
  // maximum box.
  if (v > 1 && v > *it.max_nint)
    intervals_max_box(r, v, *it.max_nint);
  else if (v <= 1)
    intervals_min_box(r, v);
}

void diameter_of(Reader& r, int64_t n) {
  Items& it = items(r);
  const int64_t row = stage_row(r, n);
  if (row < 0) return;
  double& d = it.diameter[row];
  // The value is stored in both passes. In pass 2 a stated unit scales it into inches, so a value
  // in FT is multiplied by the library's FT-to-IN factor.
  d = r.real();
  const std::string f = fields(r, 1)[0];
  if (r.pass() == 1 || f.empty()) return;
  int64_t code = 0, cls = -1, status = 0, in = 0;
  SARQ_EUCINDEX(f.data(), code, status, static_cast<int64_t>(f.size()));
  SARQ_EUCCLASS(code, cls, status);
  SARQ_EUCINDEX("IN", in, status, 2);
  double factor = 1.0;
  SARQ_EUCX(code, in, 1.0, factor, status);
  d *= factor;
  // The scaled value is kept even when the unit is refused.
  if (status != 0 || cls != r.reference(kIn).cls)
    r.error({"  Invalid EFFECTIVE WHEEL DIAMETER length units",
             "  specified on line " + line6(r), in_field(r),
             "  Check the SARQ manual for valid units."});
}
void stage_diameter(Reader& r) { diameter_of(r, r.number(2)); }
void first_diameter(Reader& r) {
  items(r).cur_stage = 1;
  diameter_of(r, 1);
}

void case_stages(Reader& r) {
  Items& it = items(r);
  const int64_t n = r.number(4);
  const int64_t row = case_row(r, n);
  if (row < 0) return;
  // Each case's list is nst entries wide, so a case can list at most nst stages.
  int64_t* list = it.case_stages + row * it.nst;
  int64_t count = 0;
  r.integers(list, count, it.nst, r.errors());
  if (r.pass() == 1) return;
  it.case_nstage[row] = count;
  // Every equal pair gives its own box: "2 3 2" gives one, and "2 2 2" gives three.
  for (int64_t i = 0; i < count; ++i)
    for (int64_t j = i + 1; j < count; ++j)
      if (list[i] == list[j])
        own_error(r, {"  on line " + line6(r), in_field(r),
                      "  In case " + text::int_field(n, 3) + " stage " +
                          text::int_field(list[i], 3) + " specified more than once."});
}

void outlet_destination(Reader& r) {
  Items& it = items(r);
  const int64_t row = stage_row(r, r.number(2));
  if (row < 0 || r.pass() == 1) return;
  // The destination is read only in pass 2. 0 from presets means unconnected.
  it.outlet_dest[row] = r.integer();
}

void stage_group(Reader& r, int64_t* links) {
  Items& it = items(r);
  int64_t count = 0;
  // stage_list is shared scratch space, overwritten by each group statement.
  r.integers(it.stage_list, count, it.nst, r.errors());
  // Fewer than two stages is reported in both passes.
  if (count < 2)
    own_error(r, {"  Two stages must be specified when making connections",
                  "  on line " + line6(r), in_field(r)});
  if (r.pass() == 1) {
    for (int64_t i = 0; i < count; ++i) raise_stage(r, it.stage_list[i]);
    return;
  }
  for (int64_t i = 0; i < count; ++i) {
    const int64_t s = it.stage_list[i];
    if (s < 1) {
      stage_zero_box(r);
      r.end_early();
      return;
    }
    if (s > it.nst) {
      stage_max_box(r, s, it.nst);
      r.end_early();
      return;
    }
  }
  // Each stage links to the one after it: "1 3 4" sets entry 1 to 3 and entry 3 to 4, and stage 4
  // keeps its own value. The builder then ties each linked pair's offsets and multipliers.
  for (int64_t i = 0; i + 1 < count; ++i) links[it.stage_list[i] - 1] = it.stage_list[i + 1];
}
void equal_head(Reader& r) { stage_group(r, items(r).equal_head); }
void equal_eff(Reader& r) { stage_group(r, items(r).equal_eff); }

// Step U: the code stays in the item also after an error.
void unit_statement(Reader& r, int64_t& item, std::initializer_list<Ref> accepted,
                    const char* what) {
  const std::string v(text::trim(r.value()));
  char work[cfg::kUnitTextWidth];
  int64_t status = 0, cls = -1;
  // The code goes straight into the caller's item, so a refused unit still replaces the default
  // from after_setup.
  SARQ_EUCDEF(v.data(), work, item, status, static_cast<int64_t>(v.size()), cfg::kUnitTextWidth);
  SARQ_EUCCLASS(item, cls, status);
  const bool ok = std::any_of(accepted.begin(), accepted.end(),
                              [&](Ref k) { return r.reference(k).cls == cls; });
  if (status != 0 || !ok)
    r.error({std::string("  Invalid ") + what + " specified on line " + line6(r), in_field(r),
             "  Check the SARQ manual for valid units."});
}
void volume_units(Reader& r) { unit_statement(r, *items(r).volflow_unit, {kCfm}, "VOLUME FLOW UNITS"); }
void mass_units(Reader& r) { unit_statement(r, *items(r).massflow_unit, {kLbH}, "MASS FLOW UNITS"); }
void power_units(Reader& r) { unit_statement(r, *items(r).power_unit, {kMmBtuH, kHp}, "POWER UNITS"); }
void speed_units(Reader& r) { unit_statement(r, *items(r).speed_unit, {kRpm}, "SPEED UNITS"); }
void head_units(Reader& r) { unit_statement(r, *items(r).head_unit, {kFt, kFtLbf}, "HEAD UNITS"); }

void init_speed(Reader& r) {
  Items& it = items(r);
  *it.init_speed = r.real();
  const std::string f = fields(r, 1)[0];
  if (f.empty()) return;
  // An unknown unit still replaces the stored code, which closing later uses to convert the speed.
  int64_t code = it.init_speed_unit, status = 0, cls = -1;
  SARQ_EUCINDEX(f.data(), code, status, static_cast<int64_t>(f.size()));
  SARQ_EUCCLASS(code, cls, status);
  it.init_speed_unit = code;
  if (status != 0 || cls != r.reference(kRpm).cls)
    r.error({"  Invalid INITIALIZATION SPEED UNITS ",
             "  specified on line " + line6(r) + " in field \"" + r.statement() + "\".",
             "  Check the SARQ manual for valid units."});
}

// Replaces the 1.3 preset from after_setup.
void heat_ratio(Reader& r) { *items(r).cp_cv_ratio = r.real(); }

void speed_option(Reader& r) {
  Items& it = items(r);
  const int64_t n = r.number(2);
  const int64_t row = stage_row(r, n);
  if (row < 0 || r.pass() == 1) return;
  const std::string v = text::fit(r.upper_value(), 4);
  // PERC selects percent (1) and SPEE selects speed (0). Any other value leaves the row unchanged
  // and is reported.
  if (v == "PERC") {
    it.speed_option[row] = 1;
  } else if (v == "SPEE") {
    it.speed_option[row] = 0;
  } else {
    r.errors() += 1;
    field_box(r);
    form_box(r, kSpeedOption, n);
  }
}

void base_speed(Reader& r) {
  Items& it = items(r);
  const int64_t row = stage_row(r, r.number(2));
  if (row < 0) return;
  const std::string f = fields(r, 1)[0];
  if (r.pass() == 1) return;
  // Giving a base speed forces the stage's option to percent (1). Its unit must be a real speed
  // unit, because PCT is not offered here.
  it.base_speed[row] = r.real();
  it.speed_option[row] = 1;
  if (f.empty()) return;
  int64_t& code = it.base_speed_unit[row];
  if (!resolve(r, f, kSpeed, code)) unit_box(r, "  Invalid BASE SPEED speed units");
}

// Also resets cur_stage to 1. In pass 2 the unit fills only stages whose base-speed unit is still
// 0.
void default_base_speed(Reader& r) {
  Items& it = items(r);
  it.cur_stage = 1;
  it.default_speed_option = 1;
  it.default_base_speed = r.real();
  const std::string f = fields(r, 1)[0];
  if (r.pass() == 1 || f.empty()) return;
  int64_t code = 0;
  if (!resolve(r, f, kSpeed, code)) {
    unit_box(r, "  Invalid BASE SPEED speed units");
    return;
  }
  for (int64_t s = 0; s < it.nst; ++s)
    if (it.base_speed_unit[s] == 0) it.base_speed_unit[s] = code;
}

// Statements no row takes.
void unknown_statement(Reader& r) {
  Items& it = items(r);
  const std::string w1 = r.word(1), w3 = r.word(3);
  const bool stage_word = w1 == "STAG" || w1 == "WHEE";
  const bool stage_power = w1 == "STAG" && w3 == "POWE";
  // Pass 1 warns about STAGE POWER and otherwise only sizes the stage tables from stage-word
  // statements, so thermo statements for those stages fit in pass 2.
  if (r.pass() == 1) {
    if (stage_power)
      stage_power_warning(r);
    else if (stage_word)
      raise_stage(r, r.number(2));
    return;
  }
  // Pass 2 tries, in order, generic statements, block-wide thermo statements, the STAGE POWER
  // warning, and stage-scoped thermo statements in row n - 1. Only then is the keyword refused.
  if (r.generic()) return;
  if (r.thermo(it.stage_thermo, 1)) return;
  if (stage_power) {
    stage_power_warning(r);
    return;
  }
  const int64_t n = r.number(2);
  if (stage_word && n >= 1 && n <= it.nst &&
      r.thermo(it.stage_thermo + (n - 1) * it.thermo_len, 3))
    return;
  r.keyword_error();
}

// Handlers by row; the scoped ones read their number from the second word.
template <Corr C>
void form_scoped(Reader& r) { scoped_form(r, C, r.number(2)); }
template <Corr C>
void form_default(Reader& r) { default_form_statement(r, C); }
template <Corr C>
void coefs_scoped(Reader& r) { scoped_coefs(r, C, r.number(2)); }
template <Corr C>
void coefs_default(Reader& r) { default_coefs(r, C); }
template <int K>
void range_scoped(Reader& r) { scoped_range(r, K, r.number(2)); }
template <int K>
void range_default(Reader& r) { default_range(r, K); }

constexpr const char* SW = "STAG|WHEE";
// B rows run in both passes. P2 rows run only in pass 2, so the unit statements never touch pass
// 1.
constexpr unsigned B = cfg::kBothPasses, P2 = cfg::kPass2;

// "*" stands where the stage or case number sits: handlers read the second word, and the fourth
// for the case stage list.
const Row kRows[] = {
    {{"NUMB", "OF", "STAG"}, 3, B, number_of_stages},
    {{"NUMB", "OF", "CASE"}, 3, B, number_of_cases},
    {{SW, "*", "STRE", "COMP"}, 4, B, stage_components},
    {{"STRE", "COMP", ""}, 3, B, default_components},
    {{"COMP", "", ""}, 3, B, default_components},
    {{SW, "STRE", "COMP"}, 3, B, default_components},
    {{SW, "*", "NUMB", "OF"}, 4, B, stage_intervals},
    {{SW, "NUMB", "OF"}, 3, B, default_intervals},
    {{"NUMB", "OF", "INTE"}, 3, B, default_intervals},
    {{"INTE", "", ""}, 3, B, default_intervals},
    {{SW, "*", "EFFE", "WHEE"}, 4, B, stage_diameter},
    {{SW, "EFFE", "WHEE"}, 3, B, first_diameter},
    {{"EFFE", "WHEE", "DIAM"}, 3, B, first_diameter},
    {{SW, "IN", "CASE", "*"}, 4, B, case_stages},
    {{"STAG", "*", "OUTL", "DEST", "STAG"}, 5, B, outlet_destination},
    {{"STAG", "WITH", "EQUA", "HEAD"}, 4, B, equal_head},
    {{"STAG", "WITH", "EQUA", "EFFI"}, 4, B, equal_eff},
    {{"VOLU", "FLOW", "UNIT"}, 3, P2, volume_units},
    {{"MASS", "FLOW", "UNIT"}, 3, P2, mass_units},
    {{"POWE", "UNIT", ""}, 3, P2, power_units},
    {{"SPEE", "UNIT", ""}, 3, P2, speed_units},
    {{"HEAD", "UNIT", ""}, 3, P2, head_units},
    {{"SPEE", "", ""}, 3, P2, init_speed},
    {{"SPEC", "HEAT", "RATI"}, 3, P2, heat_ratio},
    // Correlations.
    {{"CASE", "*", "POWE", "LOSS", "CORR"}, 5, B, form_scoped<kPloss>},
    {{"POWE", "LOSS", "CORR"}, 3, B, form_default<kPloss>},
    {{"CASE", "POWE", "LOSS", "CORR"}, 4, B, form_default<kPloss>},
    {{"CASE", "*", "POWE", "LOSS", "COEF"}, 5, B, coefs_scoped<kPloss>},
    {{"POWE", "LOSS", "COEF"}, 3, B, coefs_default<kPloss>},
    {{"CASE", "POWE", "LOSS", "COEF"}, 4, B, coefs_default<kPloss>},
    {{SW, "*", "HEAD", "CORR"}, 4, B, form_scoped<kHead>},
    {{"HEAD", "CORR", "FORM"}, 3, B, form_default<kHead>},
    {{SW, "HEAD", "CORR"}, 3, B, form_default<kHead>},
    {{SW, "*", "HEAD", "COEF"}, 4, B, coefs_scoped<kHead>},
    {{"HEAD", "COEF", ""}, 3, B, coefs_default<kHead>},
    {{SW, "HEAD", "COEF"}, 3, B, coefs_default<kHead>},
    {{SW, "*", "SPEE", "CORR"}, 4, B, speed_option},
    {{SW, "*", "BASE", "SPEE"}, 4, B, base_speed},
    {{SW, "BASE", "SPEE"}, 3, B, base_speed},
    {{"CORR", "BASE", "SPEE"}, 3, B, default_base_speed},
    {{SW, "*", "POLY", "EFFI", "CORR"}, 5, B, form_scoped<kEff>},
    {{"POLY", "EFFI", "CORR", "FORM"}, 4, B, form_default<kEff>},
    {{SW, "POLY", "EFFI", "CORR"}, 4, B, form_default<kEff>},
    {{SW, "*", "POLY", "EFFI", "COEF"}, 5, B, coefs_scoped<kEff>},
    {{"POLY", "EFFI", "COEF", ""}, 4, B, coefs_default<kEff>},
    {{SW, "POLY", "EFFI", "COEF"}, 4, B, coefs_default<kEff>},
    {{SW, "*", "SURG", "VOLU", "CORR"}, 5, B, form_scoped<kSurge>},
    {{"SURG", "VOLU", "CORR", "FORM"}, 4, B, form_default<kSurge>},
    {{SW, "SURG", "VOLU", "CORR"}, 4, B, form_default<kSurge>},
    {{SW, "*", "SURG", "VOLU", "COEF"}, 5, B, coefs_scoped<kSurge>},
    {{"SURG", "VOLU", "COEF", ""}, 4, B, coefs_default<kSurge>},
    {{SW, "SURG", "VOLU", "COEF"}, 4, B, coefs_default<kSurge>},
    // Ranges.
    {{SW, "*", "HEAD", "SPEE", "CORR"}, 5, B, range_scoped<kHeadSpeed>},
    {{"HEAD", "SPEE", "CORR", "RANG"}, 4, B, range_default<kHeadSpeed>},
    {{SW, "HEAD", "SPEE", "CORR", "RANG"}, 5, B, range_default<kHeadSpeed>},
    {{SW, "*", "HEAD", "SUCT", "VOLU"}, 5, B, range_scoped<kHeadVolume>},
    {{"HEAD", "SUCT", "VOLU", "CORR", "RANG"}, 5, B, range_default<kHeadVolume>},
    {{SW, "*", "POLY", "EFFI", "SPEE"}, 5, B, range_scoped<kEffSpeed>},
    {{"POLY", "EFFI", "SPEE", "CORR", "RANG"}, 5, B, range_default<kEffSpeed>},
    {{SW, "*", "POLY", "EFFI", "SUCT"}, 5, B, range_scoped<kEffVolume>},
    {{"POLY", "EFFI", "SUCT", "VOLU", "CORR"}, 5, B, range_default<kEffVolume>},
    {{SW, "*", "SURG", "VOLU", "SPEE"}, 5, B, range_scoped<kSurgeSpeed>},
    {{"SURG", "VOLU", "SPEE", "CORR", "RANG"}, 5, B, range_default<kSurgeSpeed>},
    {{"CASE", "*", "POWE", "LOSS", "SPEE"}, 5, B, range_scoped<kPlossSpeed>},
    {{"POWE", "LOSS", "SPEE", "CORR", "RANG"}, 5, B, range_default<kPlossSpeed>},
    {{"CASE", "*", "POWE", "LOSS", "SUCT"}, 5, B, range_scoped<kPlossVolume>},
    {{"POWE", "LOSS", "SUCT", "VOLU", "CORR"}, 5, B, range_default<kPlossVolume>},
};

// ---- start and end of a call ----------------------------------------------------

void presets(Reader& r) {
  // Tables are sized by the caller's nst, ncs and ncomp. Per-case ranges and power-loss units
  // cover max(nst, ncs) rows.
  Items& it = items(r);
  const int64_t nst = it.nst, ncs = it.ncs, nc = it.ncomp;
  *it.ncase = 1;
  it.case_stages[0] = kNoCaseList;
  // Pass 1 starts each largest-number output at 1, so raise_largest can only grow them from there.
  if (it.pass == 1) {
    *it.nst_out = 1;
    *it.ncs_out = 1;
    *it.max_nint = 1;
  }
  *it.nstage = 0;
  std::fill_n(it.default_comp_index, nc, kNotGiven);
  std::fill_n(it.spare, kThermoWords, kNotGiven);
  std::fill_n(it.stage_comp_index, nc * nst, kNotGiven);
  std::fill_n(it.default_head_coef, kMaxHead, 0.0);
  std::fill_n(it.default_eff_coef, kMaxEff, 0.0);
  std::fill_n(it.default_surge_coef, kMaxSurge, 0.0);
  std::fill_n(it.default_ploss_coef, kMaxPloss, 0.0);
  for (int k = 0; k < 7; ++k) {
    it.default_ranges[k][0] = kOpenLow;
    it.default_ranges[k][1] = kOpenHigh;
    const int64_t rows = k >= kPlossSpeed ? std::max(nst, ncs) : nst;
    for (int64_t row = 0; row < rows; ++row) {
      it.ranges[k][2 * row] = kOpenLow;
      it.ranges[k][2 * row + 1] = kOpenHigh;
    }
    std::fill_n(it.range_units[k], rows, 0);
  }
  std::fill_n(it.stage_nint, nst, 0);
  std::fill_n(it.stage_ncomp, nst, kNotGiven);
  std::fill_n(it.outlet_dest, nst, 0);
  std::fill_n(it.equal_head, nst, 0);
  std::fill_n(it.equal_eff, nst, 0);
  std::fill_n(it.diameter, nst, 0.0);
  for (int64_t* p : {it.head_form, it.eff_form, it.surge_form, it.speed_option})
    std::fill_n(p, nst, kNotGiven);
  std::fill_n(it.base_speed, nst, 0.0);
  std::fill_n(it.head_units, 3 * nst, 0);
  std::fill_n(it.eff_units, 3 * nst, 0);
  std::fill_n(it.surge_units, 2 * nst, 0);
  std::fill_n(it.ploss_units, 3 * std::max(nst, ncs), 0);
  std::fill_n(it.base_speed_unit, nst, 0);
  std::fill_n(it.head_source, nst, 0);
  std::fill_n(it.eff_source, nst, 0);
  std::fill_n(it.surge_source, nst, 0);
  std::fill_n(it.head_coef, kMaxHead * nst, 0.0);
  std::fill_n(it.eff_coef, kMaxEff * nst, 0.0);
  std::fill_n(it.surge_coef, kMaxSurge * nst, 0.0);
  // Power-loss forms and sources are cleared only in pass 2.
  if (it.pass == 2) {
    std::fill_n(it.ploss_form, ncs, kNotGiven);
    std::fill_n(it.ploss_source, ncs, 0);
  }
  *it.result1 = *it.result2 = *it.result3 = 0;
  *it.init_speed = 0.0;
  std::fill_n(it.stage_thermo, it.thermo_len * nst, kNotGiven);
}

void after_setup(Reader& r) {
  // Default units are the reference units: LB/H, CFM, HP, RPM and FT LBF/LBM. Unit statements read
  // in pass 2 may replace them.
  Items& it = items(r);
  *it.massflow_unit = r.reference(kLbH).code;
  *it.volflow_unit = r.reference(kCfm).code;
  *it.power_unit = r.reference(kHp).code;
  *it.speed_unit = r.reference(kRpm).code;
  *it.head_unit = r.reference(kFtLbf).code;
  it.init_speed_unit = *it.speed_unit;
  *it.cp_cv_ratio = 1.3;
}

// ---- the closing conversions ----------------------------------------------------

struct Convert {
  Reader& r;
  Items& it;
  // Code 0 means no unit was given, so the factor stays 1. Otherwise the factor converts 1.0 from
  // the given unit to the target, and conversion errors go to the reader's count.
  double to(int64_t from, int64_t target) {
    if (from == 0) return 1.0;
    double f = 1.0;
    SARQ_EUCX(from, target, 1.0, f, r.errors());
    return f;
  }
  // The speed factor of a unit code for stage s (from 1; no valid stage: 1).
  double speed(int64_t u, int64_t s) {
    // No unit, or a stage number outside both nstage and the tables, leaves coefficients unscaled.
    if (u == 0 || s < 1 || s > *it.nstage || s > it.nst) return 1.0;
    const bool percent = it.speed_option[s - 1] == 1;
    const double base = it.base_speed[s - 1];
    // With PCT coefficients on a stage that correlates in real speed, the factor is base/100: base
    // 3600 gives 36. Without a base it is 0.01.
    if (u == kPercentUnit) {
      if (percent) return 1.0;
      return base > 0.0 ? base / 100.0 : 0.01;
    }
    if (percent) {
      // A percent correlation needs a base speed: without one the factor
      // stays 1 and the configuration is refused.
      if (base > 0.0) return 100.0 / base;
      r.errors() += 1;
      return 1.0;
    }
    return to(u, *it.speed_unit);
  }
  // Column j (from 1) of row s (from 1) of a units table.
  int64_t col(const int64_t* table, int j, int64_t s) const { return table[(j - 1) * it.nst + s - 1]; }
};

// Scales coefficient j in place and records the factor applied.
void scale(double* coef, double* factor, int64_t j, double f) {
  coef[j - 1] *= f;
  factor[j - 1] = f;
}

// The eight polynomial factors of the head and efficiency forms.
void polynomial(double* coef, double* factor, double fX, double fQ, double fN) {
  // With fX = 2, fQ = 2 and fN = 1 the factors are 2, 2, 2, 1, 0.5, 1, 0.5 and 0.125.
  const double f[8] = {fX,           fX / fN,           fX / (fN * fN),
                       fX / fQ,      fX / (fQ * fQ),    fN * fX / fQ,
                       fN * fN * fX / (fQ * fQ),        fX / std::pow(fQ, 4)};
  for (int j = 1; j <= 8; ++j) scale(coef, factor, j, f[j - 1]);
}

void unit_factors(Reader& r, Items& it, Convert& cv) {
  const auto code = [&](const char* name) {
    int64_t c = 0;
    SARQ_EUCINDEX(name, c, r.errors(), static_cast<int64_t>(std::char_traits<char>::length(name)));
    return c;
  };
  const auto defined = [&](const char* name) {
    char work[cfg::kUnitTextWidth];
    int64_t c = 0;
    SARQ_EUCDEF(name, work, c, r.errors(), static_cast<int64_t>(std::char_traits<char>::length(name)),
                cfg::kUnitTextWidth);
    return c;
  };
  const auto conv = [&](int64_t from, int64_t target, double v) {
    double out = v;
    SARQ_EUCX(from, target, v, out, r.errors());
    return out;
  };
  double* u = it.unit_factors;
  // Twelve factors from the block's units to the units the host's routines work in. The head
  // factor carries an extra 0.001.
  u[0] = cv.to(*it.speed_unit, code("MRPM"));
  u[1] = cv.to(*it.power_unit, code("HP"));
  u[2] = cv.to(*it.volflow_unit, code("M CFM"));
  u[3] = 0.001 * cv.to(*it.head_unit, code("FT LBF/LBM"));
  u[4] = conv(defined("M LBMOL/H"), code("M LBMOL/H"), 1.0);
  {
    const int64_t a = defined("R"), b = code("R");
    // Temperature and pressure conversions may carry an offset, so each is split into a slope,
    // conv(1) - conv(0), and an offset, conv(0).
    u[5] = conv(a, b, 1.0) - conv(a, b, 0.0);
    u[6] = conv(a, b, 0.0);
  }
  {
    const int64_t a = defined("PSIA"), b = code("PSIA");
    u[7] = conv(a, b, 1.0) - conv(a, b, 0.0);
    u[8] = conv(a, b, 0.0);
  }
  u[9] = conv(defined("M BTU/LBMOL"), code("M BTU/LBMOL"), 1.0);
  u[10] = conv(defined("FT3/LBMOL"), code("FT3/LBMOL"), 1.0);
  u[11] = cv.to(*it.massflow_unit, code("M LB/H"));
}

void closing(Reader& r) {
  Items& it = items(r);
  // Runs only after a pass 2 with no errors. The host check comes before any conversion, so it
  // sees the values as written in the file.
  if (r.pass() == 1 || r.errors() != 0) return;
  int64_t thermo_len = it.thermo_len, max_h = kMaxHead, max_e = kMaxEff, max_s = kMaxSurge,
          max_p = kMaxPloss;
  SARQ_CCOMPCHK(r.args().model, *it.nstage, *it.ncase, it.case_nstage, it.case_stages, it.ncomp,
                thermo_len, it.stage_ncomp, it.stage_comp_names, it.stage_comp_index,
                it.default_comp_index, *it.volflow_unit, *it.speed_unit, it.stage_nint,
                it.ploss_form, it.ploss_coef, it.diameter, it.head_form, it.head_coef,
                it.eff_form, it.eff_coef, it.surge_form, it.surge_coef, it.speed_option,
                it.base_speed, it.outlet_dest, it.equal_head, it.equal_eff, it.stage_thermo,
                it.spare, it.ranges[0], it.ranges[1], it.ranges[2], it.ranges[3], it.ranges[4],
                it.ranges[5], it.ranges[6], it.range_units[0], it.range_units[1],
                it.range_units[2], it.range_units[3], it.range_units[4], it.range_units[5],
                it.range_units[6], it.base_speed_unit, it.ploss_source, it.surge_source,
                it.head_source, it.eff_source, it.default_ploss_coef, it.default_head_coef,
                it.default_eff_coef, it.default_surge_coef, it.nst, max_h, max_e, max_s, max_p,
                it.ploss_units, it.surge_units, it.eff_units, it.head_units, *it.result1,
                *it.result2, *it.result3, it.default_ncomp, it.flag, it.default_nint,
                it.default_base_speed, it.default_speed_option, it.default_ranges[kEffSpeed],
                it.default_ranges[kSurgeSpeed], it.default_ranges[kHeadVolume],
                it.default_ranges[kPlossSpeed], it.default_ranges[kHeadSpeed],
                it.default_ranges[kEffVolume], it.default_ranges[kPlossVolume],
                it.default_eff_form, it.default_surge_form, it.default_head_form,
                it.default_ploss_form, r.args().std_unit, r.args().err_unit, r.errors(),
                cfg::kModelWidth, kNameWidth);
  Convert cv{r, it};
  *it.init_speed *= cv.to(it.init_speed_unit, *it.speed_unit);

  const int64_t ns = std::min(std::max<int64_t>(*it.nstage, 0), it.nst);
  // Cases are limited to min(ncs, nst) rows, matching the stride used for case lists and units.
  const int64_t nc = std::min(std::max<int64_t>(*it.ncase, 0), std::min(it.ncs, it.nst));
  for (int64_t c = 1; c <= nc; ++c) {
    // The speed factor of a case follows its first listed stage. A case with no list gives stage
    // 0, so a speed unit there leaves the factor at 1.
    const int64_t first = it.case_nstage[c - 1] >= 1 ? it.case_stages[(c - 1) * it.nst] : 0;
    const double fP = cv.to(cv.col(it.ploss_units, 1, c), *it.power_unit);
    const double fQ = cv.to(cv.col(it.ploss_units, 2, c), *it.volflow_unit);
    const double fN = cv.speed(cv.col(it.ploss_units, 3, c), first);
    double* coef = it.ploss_coef + (c - 1) * kMaxPloss;
    double* factor = it.ploss_factor + (c - 1) * kMaxPloss;
    // Form 1 scales two coefficients by fP/(fQ^j fN^2): with fP = 2, fQ = 2 and fN = 1 these are 1
    // and 0.5. Form 2 scales only the constant. Form 4 scales the constant plus coefficients 2 and
    // 3. Form 3 is left as read.
    switch (it.ploss_form[c - 1]) {
      case 1:
        for (int j = 1; j <= 2; ++j) scale(coef, factor, j, fP / (std::pow(fQ, j) * fN * fN));
        break;
      case 2:
        scale(coef, factor, 1, fP);
        break;
      case 4:
        scale(coef, factor, 1, fP);
        for (int j = 2; j <= 3; ++j) scale(coef, factor, j, fP / (std::pow(fQ, j) * fN * fN));
        break;
      default:
        break;
    }
  }
  for (int64_t s = 1; s <= ns; ++s) {
    {
      const double fQ = cv.to(cv.col(it.surge_units, 1, s), *it.volflow_unit);
      const double fN = cv.speed(cv.col(it.surge_units, 2, s), s);
      double* coef = it.surge_coef + (s - 1) * kMaxSurge;
      double* factor = it.surge_factor + (s - 1) * kMaxSurge;
      switch (it.surge_form[s - 1]) {
        case 1:
          // With fQ = 10 and fN = 2 the three factors are 10, 5 and 2.5.
          for (int j = 1; j <= 3; ++j) scale(coef, factor, j, fQ / std::pow(fN, j - 1));
          break;
        case 2: scale(coef, factor, 1, fQ / fN); break;
        case 3: scale(coef, factor, 1, fQ); break;
        default: break;
      }
    }
    {
      const double fH = cv.to(cv.col(it.head_units, 1, s), *it.head_unit);
      const double fQ = cv.to(cv.col(it.head_units, 2, s), *it.volflow_unit);
      const double fN = cv.speed(cv.col(it.head_units, 3, s), s);
      double* coef = it.head_coef + (s - 1) * kMaxHead;
      double* factor = it.head_factor + (s - 1) * kMaxHead;
      switch (it.head_form[s - 1]) {
        case 1: polynomial(coef, factor, fH, fQ, fN); break;
        case 2:
          for (int j = 1; j <= 4; ++j)
            scale(coef, factor, j, fH / (std::pow(fQ, j - 1) * std::pow(fN, 3 - j)));
          break;
        case 3: scale(coef, factor, 1, fH); break;
        default: break;
      }
    }
    {
      // A nonzero efficiency code means FRAC, and its factor is 100. PCT and a missing unit both
      // give 1.
      const double fE = cv.col(it.eff_units, 1, s) != 0 ? 100.0 : 1.0;
      const double fQ = cv.to(cv.col(it.eff_units, 2, s), *it.volflow_unit);
      const double fN = cv.speed(cv.col(it.eff_units, 3, s), s);
      double* coef = it.eff_coef + (s - 1) * kMaxEff;
      double* factor = it.eff_factor + (s - 1) * kMaxEff;
      switch (it.eff_form[s - 1]) {
        case 1: polynomial(coef, factor, fE, fQ, fN); break;
        case 2:
          // With fE = 1, fN = 2 and fQ = 4 the factors are 1, 0.5, 0.25 and 0.125.
          for (int j = 1; j <= 4; ++j) scale(coef, factor, j, fE * std::pow(fN / fQ, j - 1));
          break;
        case 3: scale(coef, factor, 1, fE); break;
        default: break;
      }
    }
  }
  unit_factors(r, it, cv);
}

const cfg::Description& description() {
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "CENTRIFUGAL COMPRESSOR";
    x.type_prefixes = {"CCOM", "CENT"};
    x.word_count = 5;
    x.two_pass = true;
    x.kestinit = cfg::KestInit::FirstUnchecked;
    x.thermcfg = true;
    x.thermo_work_text = cfg::kLineWidth;
    // The order must match the Ref enum, since r.reference(k) is indexed by it.
    x.reference_units = {"LB/H", "CFM", "MM BTU/H", "HP", "RPM", "FT", "FT LBF/LBM", "IN"};
    x.rows = kRows;
    x.presets = presets;
    x.after_setup = after_setup;
    x.after_file = closing;
    x.keep_errors = true;
    x.unknown = unknown_statement;
    x.file_box = file_box;
    return x;
  }();
  return d;
}

}  // namespace
}  // namespace kest::ccomp

using namespace kest;
using namespace kest::ccomp;

extern "C" void nuv_ccomp_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass, int64_t& nstage,
    int64_t& ncase, int64_t* case_nstage, int64_t* case_stages, const int64_t& ncomp,
    const int64_t& thermo_len, int64_t* stage_ncomp, char* stage_comp_names,
    char* default_comp_names, int64_t* stage_comp_index, int64_t* default_comp_index,
    int64_t& volflow_unit, int64_t& massflow_unit, int64_t& power_unit, int64_t& speed_unit,
    int64_t& head_unit, int64_t* stage_nint, int64_t* case_ploss_form, double* case_ploss_coef,
    double* stage_diameter, int64_t* stage_head_form, double* stage_head_coef,
    int64_t* stage_poly_form, double* stage_poly_coef, int64_t* stage_surge_form,
    double* stage_surge_coef, double* case_ploss_factor, double* stage_surge_factor,
    double* stage_head_factor, double* stage_poly_factor, int64_t* stage_speed_option,
    double* stage_base_speed, int64_t* stage_list, int64_t* stage_outlet_dest,
    int64_t* stage_equal_head_next, int64_t* stage_equal_eff_next, int64_t& result1,
    int64_t& result2, int64_t& result3, double* unit_factors_out, int64_t* stage_thermo,
    int64_t* spare, double& init_speed_out, double& cp_cv_ratio, double* head_speed_range,
    double* head_volume_range, double* poly_speed_range, double* poly_volume_range,
    double* surge_speed_range, double* ploss_speed_range, double* ploss_volume_range,
    int64_t* head_speed_units, int64_t* head_volume_units, int64_t* poly_speed_units,
    int64_t* poly_volume_units, int64_t* surge_speed_units, int64_t* ploss_speed_units,
    int64_t* ploss_volume_units, int64_t* base_speed_unit_out, int64_t* ploss_source,
    int64_t* surge_source, int64_t* head_source, int64_t* poly_source,
    double* default_ploss_coef, double* default_head_coef, double* default_poly_coef,
    double* default_surge_coef, int64_t& nst, int64_t& ncs, int64_t& max_nint,
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, int64_t* case_ploss_units,
    int64_t* stage_surge_units, int64_t* stage_poly_units, int64_t* stage_head_units,
    char* general_text, int64_t* options, const int64_t&, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t directory_len, int64_t model_len, int64_t,
    int64_t, int64_t, int64_t) {
  const cfg::FileNames names(directory, directory_len, model, model_len);
  Items it;
  it.pass = pass;
  // Sizes of zero or less are raised to the minimum, so tables are never addressed with a zero
  // stride.
  it.nst = std::max<int64_t>(nst, 1);
  it.ncs = std::max<int64_t>(ncs, 1);
  it.ncomp = std::max<int64_t>(ncomp, 0);
  it.thermo_len = std::max<int64_t>(thermo_len, 1);
  it.nstage = &nstage;
  it.ncase = &ncase;
  it.case_nstage = case_nstage;
  it.case_stages = case_stages;
  it.stage_ncomp = stage_ncomp;
  it.stage_comp_names = stage_comp_names;
  it.default_comp_names = default_comp_names;
  it.stage_comp_index = stage_comp_index;
  it.default_comp_index = default_comp_index;
  it.volflow_unit = &volflow_unit;
  it.massflow_unit = &massflow_unit;
  it.power_unit = &power_unit;
  it.speed_unit = &speed_unit;
  it.head_unit = &head_unit;
  it.stage_nint = stage_nint;
  it.ploss_form = case_ploss_form;
  it.ploss_coef = case_ploss_coef;
  it.diameter = stage_diameter;
  it.head_form = stage_head_form;
  it.head_coef = stage_head_coef;
  it.eff_form = stage_poly_form;
  it.eff_coef = stage_poly_coef;
  it.surge_form = stage_surge_form;
  it.surge_coef = stage_surge_coef;
  it.ploss_factor = case_ploss_factor;
  it.surge_factor = stage_surge_factor;
  it.head_factor = stage_head_factor;
  it.eff_factor = stage_poly_factor;
  it.speed_option = stage_speed_option;
  it.base_speed = stage_base_speed;
  it.stage_list = stage_list;
  it.outlet_dest = stage_outlet_dest;
  it.equal_head = stage_equal_head_next;
  it.equal_eff = stage_equal_eff_next;
  it.result1 = &result1;
  it.result2 = &result2;
  it.result3 = &result3;
  it.unit_factors = unit_factors_out;
  it.stage_thermo = stage_thermo;
  it.spare = spare;
  it.init_speed = &init_speed_out;
  it.cp_cv_ratio = &cp_cv_ratio;
  // The order follows the Range enum, since every range routine indexes these arrays by it.
  double* ranges[7] = {head_speed_range, head_volume_range, poly_speed_range, poly_volume_range,
                       surge_speed_range, ploss_speed_range, ploss_volume_range};
  int64_t* units[7] = {head_speed_units, head_volume_units, poly_speed_units, poly_volume_units,
                       surge_speed_units, ploss_speed_units, ploss_volume_units};
  std::copy_n(ranges, 7, it.ranges);
  std::copy_n(units, 7, it.range_units);
  it.base_speed_unit = base_speed_unit_out;
  it.ploss_source = ploss_source;
  it.surge_source = surge_source;
  it.head_source = head_source;
  it.eff_source = poly_source;
  it.default_ploss_coef = default_ploss_coef;
  it.default_head_coef = default_head_coef;
  it.default_eff_coef = default_poly_coef;
  it.default_surge_coef = default_surge_coef;
  it.nst_out = &nst;
  it.ncs_out = &ncs;
  it.max_nint = &max_nint;
  it.ploss_units = case_ploss_units;
  it.surge_units = stage_surge_units;
  it.eff_units = stage_poly_units;
  it.head_units = stage_head_units;

  cfg::Args args;
  args.directory = names.dir;
  args.model = names.model;
  args.title = title;
  args.pass = pass;
  args.general_text = general_text;
  args.options = options;
  args.std_unit = std_unit;
  args.err_unit = err_unit;
  args.errors = &errors;
  cfg::read(description(), args, &it);
}

// The analyzer's configuration file on the common reading frame: general
// statements, property switches with their units, the distillation assays
// and their cut points, SUM and RATIO groups, and the work after the file.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/analyzer/anlzr_config.h"
#include "models/common/cfg_frame.h"

namespace kest::anlzr {
namespace {

using cfg::Reader;
using text::int_field;

// The caller's storage for one reader call: every handler writes straight
// into it. In pass 1 the SUM and RATIO lists are the caller's placeholders and
// are never touched.
struct Items {
  // Fixed-width names, kCompNameWidth characters each. Besides the stream's names from STREAM
  // COMPONENTS, SUM and RATIO statements read their names into this same buffer as a work list
  // before turning them into host ids.
  char* comp_names;
  // Element 0 holds the component count as read. Every loop reads it through ncomp(), which clamps
  // it to 0..nmax.
  int64_t* sub_ncomp;
  int64_t* comp_idx;
  int64_t* comp_order;
  // Already clamped to at least 0 at the entry point, so the fills and the clamps that use it
  // never see a negative size.
  int64_t nmax;
  int64_t* thermo_opts;
  // The reference members bind straight to the caller's variables. A handler's write reaches the
  // caller with no copy-back step.
  int64_t& phase;
  int64_t& free_water;
  int64_t& thermchk_flag;
  int64_t& ext_flash;
  int64_t& comp_units;
  char* comp_units_text;
  int64_t& mass_flow_unit;
  int64_t& vol_flow_unit;
  int64_t& density_unit;
  int64_t& hv_unit;
  int64_t& volat_type;
  double& mass_flow_factor;
  double& vol_flow_factor;
  double& density_factor;
  double& hv_factor;
  double& comp_units_factor;
  char* thermo_text;
  double* comp_mw;
  double* comp_sg;
  double* comp_lmv;
  double* comp_nbp;
  int64_t* spgr_sw;
  int64_t* api_sw;
  int64_t* density_sw;
  int64_t* hhv_sw;
  int64_t* lhv_sw;
  int64_t* volat_sw;
  int64_t* rvp_sw;
  int64_t& rvp_ncomp;
  int64_t* rvp_list_a;
  int64_t* rvp_list_b;
  // Clamped at the entry point to 0..kAirCount. air_components therefore looks up at most that
  // many of its three air species.
  int64_t nair;
  int64_t* air_idx;
  double* air_frac;
  int64_t* flashpt_sw;
  int64_t* flashpt_class;
  // Counts SUM statements in both passes. presets sets it back to zero at the start of each pass.
  // In pass 2 it can exceed sum_cap, and then the extra statements are rejected but still counted.
  int64_t& nsum;
  int64_t* sum_ptr;
  int64_t* sum_comps;
  char* sum_names;
  // Zero in pass 1, where the SUM arrays are null. In pass 2 it is the caller's capacity, never
  // negative.
  int64_t sum_cap;
  // In pass 1 the sum of every SUM statement's name count. In pass 2 it is the total room in
  // sum_comps that read_group and map_group must stay within.
  int64_t& sum_ncomp_cap;
  int64_t& nratio;
  int64_t* ratio_ptr;
  int64_t* ratio_split;
  int64_t* ratio_comps;
  char* ratio_names;
  int64_t ratio_cap;
  int64_t& ratio_ncomp_cap;
  int64_t* tbp_sw;
  int64_t* d2887_sw;
  int64_t* d86_sw;
  int64_t* d1160_sw;
  int64_t& d86_cracking;
  int64_t& tbp_unit;
  int64_t& d2887_unit;
  int64_t& d86_unit;
  int64_t& d1160_unit;
  int64_t& rvp_unit;
  int64_t& water_idx;
  // The capacity of each of the four cut arrays, never negative.
  int64_t cut_cap;
  double* tbp_cuts;
  int64_t& tbp_ncut;
  double* d2887_cuts;
  int64_t& d2887_ncut;
  double* d86_cuts;
  int64_t& d86_ncut;
  int64_t& d86_method;
  double* d1160_cuts;
  int64_t& d1160_ncut;
  int64_t& assay_opt;
  // Element 0 is the initial point and element 1 the final point of the assay.
  double* end_points;
  double& bp_tol;
  int64_t& assay_method;
  int64_t& interp_order;
  double& interp_window;
  int64_t* visc_sw;
  int64_t* visc_units;
  int64_t* surf_sw;
  int64_t* surf_units;
  int64_t* tcond_sw;
  int64_t* tcond_units;
  double& real_opt;

  // With nmax 200, a stored count of 500 gives 200 and a count of -3 gives 0. Loops and host calls
  // never run past the name and id arrays.
  int64_t ncomp() const { return std::clamp<int64_t>(sub_ncomp[0], 0, nmax); }
};

// cfg::read receives the address of the entry point's Items, and every handler fetches that same
// object back through the Reader.
Items& items(Reader& r) { return r.items<Items>(); }

// Reference units, in the order they are defined at the start of a call.
enum Ref : std::size_t {
  // These are indexes into Description::reference_units, so their order must match that list.
  // kLbmolH is "LBMOL/H", kCfm is "CFM", kF is "F", and so on through kBtuHFtR, which is "Btu/h ft
  // R ".
  kLbmolH = 0,
  kLbH,
  kCfm,
  kF,
  kPsia,
  kLbFt3,
  kBtuLb,
  kCp,
  kDynCm,
  kBtuHFtR,
};

// The line number in a six-wide field, for boxes that put the line on a row of its own rather than
// through r.on_line().
std::string line_field(const Reader& r) { return "  on line " + int_field(r.line_no(), 6); }
// The field line without its full stop.
std::string bare_field(const Reader& r) { return "  in field \"" + r.statement() + "\""; }
// Shared last row of the yes/no option boxes.
const char* const kValidYesNo = "  Valid options are YES or NO.";
const char* const kCheckUnits = "  Check the SARQ manual for valid units.";

// ---- general statements --------------------------------------------------------

void on_comp_units(Reader& r) {
  Items& c = items(r);
  // The value is left-trimmed and lower-cased, then its first letter is raised. " WTPCT" becomes
  // "Wtpct", the same spelling as the kWords table.
  std::string v = text::lower(text::trim_left(r.value()));
  if (!v.empty()) v[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
  text::put(c.comp_units_text, kUnitsTextWidth, v);
  // Read back from the fixed buffer, so the later comparisons see the text as stored, cut to
  // kUnitsTextWidth.
  const std::string stored = text::str(c.comp_units_text, kUnitsTextWidth);
  int64_t code = 0, status = 0;
  // The length passed is at least 1, so an empty value still hands a valid length to the host.
  SARQ_EUCINDEX(c.comp_units_text, code, status,
                static_cast<int64_t>(std::max<std::size_t>(stored.size(), 1)));
  int64_t result = 0;
  // A nonzero status from the unit lookup sends the text to the word table. The fraction and
  // percent words map to codes 1 to 6, and "Svfrac" maps to 10.
  if (status != 0) {
    static constexpr std::pair<std::string_view, int64_t> kWords[] = {
        {"Mfrac", 1}, {"Molpct", 2}, {"Wfrac", 3}, {"Wtpct", 4},
        {"Vfrac", 5}, {"Volpct", 6}, {"Svfrac", 10}};
    for (const auto& [word, k] : kWords)
      if (stored == word) result = k;
  } else {
    int64_t cls = 0, st = 0;
    SARQ_EUCCLASS(code, cls, st);
    SARQ_EUCUNIT(code, c.comp_units_text, st, kUnitsTextWidth);
    if (cls == r.reference(kLbmolH).cls)
      result = 7;
    else if (cls == r.reference(kLbH).cls)
      result = 8;
    else if (cls == r.reference(kCfm).cls)
      result = 9;
  }
  // Result 0 means the text was neither a listed word nor a flow unit. comp_units then keeps its
  // preset 0 and the error box is shown.
  if (result != 0) {
    c.comp_units = result;
    return;
  }
  r.error({"  Invalid COMPOSITION UNITS specified" + r.on_line(), r.field(), "",
           "  Valid units are WTPCT, WFRAC, VOLPCT, VFRAC,",
           "                  MOLPCT and MFRAC, or",
           "                  MOLE, MASS or VOLUME FLOW units"});
}

// A flow unit given as the value: defined straight into the item, so a unit
// of another class is still stored, and checked against the reference class.
void flow_unit(Reader& r, int64_t& item, Ref ref, std::string_view what) {
  // The code is defined straight into the item. A unit of the wrong class stays stored after its
  // error is reported.
  const std::string v(text::trim_left(r.value()));
  char work[cfg::kUnitTextWidth];
  int64_t status = 0, cls = 0;
  SARQ_EUCDEF(v.data(), work, item, status, static_cast<int64_t>(v.size()),
              cfg::kUnitTextWidth);
  // The class is looked up only when the definition succeeded. Otherwise cls stays 0 and the
  // status alone triggers the error.
  if (status == 0) SARQ_EUCCLASS(item, cls, status);
  if (status != 0 || cls != r.reference(ref).cls)
    r.error({"  Invalid " + std::string(what) + " specified" + r.on_line(), r.field(),
             kCheckUnits});
}

void on_mass_units(Reader& r) { flow_unit(r, items(r).mass_flow_unit, kLbH, "MASS FLOW UNITS"); }
void on_vol_units(Reader& r) {
  flow_unit(r, items(r).vol_flow_unit, kCfm, "VOLUME FLOW UNITS");
}

void on_phase(Reader& r) {
  int64_t status = 0;
  const std::string v = r.upper_value();
  // The phase code is written straight into the item. phase_checks later compares it with -1 and
  // 1.
  SARQ_GETPHASE(v.data(), items(r).phase, status, static_cast<int64_t>(v.size()));
  if (status != 0)
    r.error({"  Invalid OUTLET PHASE specification" + r.on_line(), r.field(),
             "  Check the SARQ manual for valid options."});
}

void yes_no(Reader& r, int64_t& item, std::string_view what) {
  // Seeded from the item, so whatever r.yes_no leaves in `yes` is written back as exactly 0 or 1.
  bool yes = item != 0;
  r.yes_no(yes, what);
  item = yes ? 1 : 0;
}

void on_free_water(Reader& r) { yes_no(r, items(r).free_water, "FREE WATER PHASE"); }
void on_ext_flash(Reader& r) { yes_no(r, items(r).ext_flash, "EXTENDED FLASH ALGORITHM"); }

// SPECIFIC and API GRAVITY: a value beginning with Y switches on, any other
// switches off; an empty value is an error that keeps the switch.
void gravity(Reader& r, int64_t* sw, std::string_view what) {
  const std::string v = r.upper_value();
  if (v.empty()) {
    r.error({"  Invalid " + std::string(what) + " option specified" + r.on_line(), r.field(),
             kValidYesNo});
    return;
  }
  // Only the first character counts. "YES" and "Y" switch on, while "NO" or "X" switch off.
  sw[0] = v[0] == 'Y' ? 1 : 0;
}
void on_spgr(Reader& r) { gravity(r, items(r).spgr_sw, "SPECIFIC GRAVITY"); }
void on_api(Reader& r) { gravity(r, items(r).api_sw, "API GRAVITY"); }

// The option box of a property statement; some break before the line number.
std::vector<std::string> option_box(const Reader& r, std::string_view what, bool broken) {
  const std::string head = "  Invalid " + std::string(what) + " option specified";
  // The broken form ends the head with a blank and gives the line number a row of its own.
  if (broken) return {head + " ", line_field(r), r.field(), kValidYesNo};
  return {head + r.on_line(), r.field(), kValidYesNo};
}

// A property statement with its unit in parentheses: YES switches the words
// on and reads the unit into the unit item, NO switches them off.
struct Property {
  std::string_view what;        // of the option box
  bool broken;                  // the option box breaks before the line
  std::string_view units_what;  // of the units box
  // The reference unit whose class the given unit must match.
  Ref ref;
};

bool property_switch(Reader& r, const Property& p, std::initializer_list<int64_t*> words) {
  const std::string v = r.upper_value();
  const char first = v.empty() ? ' ' : v[0];
  // An empty value is treated as a blank first character, so it too is reported. On any error the
  // switch words are left untouched.
  if (first != 'Y' && first != 'N') {
    r.error(option_box(r, p.what, p.broken));
    return false;
  }
  // Every word in the list gets the same value. HEATING VALUE therefore sets both the HHV and the
  // LHV switch.
  for (int64_t* w : words) *w = first == 'Y' ? 1 : 0;
  // True only for Y, so callers read the unit only when the property is switched on.
  return first == 'Y';
}

void property_unit(Reader& r, const Property& p, int64_t& item) {
  r.unit(item, p.ref,
         {"  Invalid " + std::string(p.units_what) + " units specified" + r.on_line(), r.field(),
          kCheckUnits},
         true);
}

void on_density(Reader& r) {
  Items& c = items(r);
  const Property p{"DENSITY", false, "DENSITY", kLbFt3};
  // Switch word 0 carries the density request, and the unit goes to density_unit.
  if (property_switch(r, p, {&c.density_sw[0]})) property_unit(r, p, c.density_unit);
}

void on_heating(Reader& r) {
  Items& c = items(r);
  const Property p{"HEATING VALUE", false, "HEATING VALUE", kBtuLb};
  // One statement drives both heating-value switches, and the two share hv_unit.
  if (property_switch(r, p, {&c.hhv_sw[0], &c.lhv_sw[0]})) property_unit(r, p, c.hv_unit);
}

// Transport statements on one phase word (2 vapour, 3 liquid).
template <int Word>
void transport(Reader& r, int64_t* sw, int64_t* units, const Property& p) {
  // Word 2 is stored at index 1 and word 3 at index 2. Index 0 is left alone here, and
  // phase_checks reads indexes 1 and 2.
  if (property_switch(r, p, {&sw[Word - 1]})) property_unit(r, p, units[Word - 1]);
}
void on_vap_visc(Reader& r) {
  transport<2>(r, items(r).visc_sw, items(r).visc_units,
               {"VAPOR VISCOSITY", false, "VISCOSITY", kCp});
}
void on_liq_visc(Reader& r) {
  transport<3>(r, items(r).visc_sw, items(r).visc_units,
               {"LIQUID VISCOSITY", false, "VISCOSITY", kCp});
}
void on_surf(Reader& r) {
  transport<3>(r, items(r).surf_sw, items(r).surf_units,
               {"LIQUID SURFACE TENSION", true, "SURFACE TENSION", kDynCm});
}
void on_vap_tcond(Reader& r) {
  transport<2>(r, items(r).tcond_sw, items(r).tcond_units,
               {"VAPOR THERMAL CONDUCTIVITY", true, "THERMAL CONDUCTIVITY", kBtuHFtR});
}
void on_liq_tcond(Reader& r) {
  transport<3>(r, items(r).tcond_sw, items(r).tcond_units,
               {"LIQUID THERMAL CONDUCTIVITY", true, "THERMAL CONDUCTIVITY", kBtuHFtR});
}

void on_volatility(Reader& r) {
  Items& c = items(r);
  const Property p{"VOLATILITY", false, "VOLATILITY", kF};
  if (!property_switch(r, p, {&c.volat_sw[0]})) return;
  // Only the option-box fields of p are used here. The unit comes from the parentheses rather than
  // through property_unit. No parentheses means VOLPCT, giving type 1, and WTPCT gives 2.
  const std::string unit = text::upper(r.paren_text());
  if (unit == "WTPCT")
    c.volat_type = 2;
  else if (unit == "VOLPCT" || unit.empty())
    c.volat_type = 1;
  else
    r.error({"  Invalid VOLATILITY units specified" + r.on_line(), r.field(),
             "  Valid units are WTPCT or VOLPCT."});
}

void on_rvp(Reader& r) {
  Items& c = items(r);
  bool yes = c.rvp_sw[0] != 0;
  const std::string v = r.upper_value();
  // A value not starting with Y or N goes to r.yes_no for its report. The early return discards
  // the local `yes`, so rvp_sw keeps its previous value.
  if (v.empty() || (v[0] != 'Y' && v[0] != 'N')) {
    r.yes_no(yes, "Reid Vapor Pressure");
    return;
  }
  c.rvp_sw[0] = v[0] == 'Y' ? 1 : 0;
  // The RVP pressure unit is read only when the switch is on, and it is checked against PSIA's
  // class.
  if (v[0] == 'Y')
    r.unit(c.rvp_unit, kPsia,
           {"  Invalid Reid Vapor Pressure units" + r.on_line(), r.field(), kCheckUnits}, true);
}

void on_flash_point(Reader& r) {
  Items& c = items(r);
  const std::string v = r.upper_value();
  // substr on a string shorter than three characters gives the whole string, so short values are
  // safe. The checks run in order. A leading Y or N wins first, so "D93" and "PENNSKY-MARTENS"
  // give 1 like YES, while "TAG" and "D56" give 2.
  const std::string three = v.substr(0, 3);
  if (!v.empty() && v[0] == 'Y')
    c.flashpt_sw[0] = 1;
  else if (!v.empty() && v[0] == 'N')
    c.flashpt_sw[0] = 0;
  else if (three == "D56" || three == "TAG")
    c.flashpt_sw[0] = 2;
  else if (three == "D93" || three == "PEN")
    c.flashpt_sw[0] = 1;
  else
    r.error({"  Invalid Flash Point option" + r.on_line(), r.field(),
             "  Valid options are PENNSKY-MARTENS, D93, TAG, or D56"});
}

void on_components(Reader& r) {
  Items& c = items(r);
  // The count lands in sub_ncomp[0] and is clamped at once. Only in pass 2 are the names turned
  // into host ids in comp_idx. Pass 1 needs only the count.
  r.names(c.comp_names, c.sub_ncomp[0], c.nmax);
  c.sub_ncomp[0] = c.ncomp();
  if (r.pass() == 2) r.components(c.comp_names, c.sub_ncomp[0], c.comp_idx, 3);
}

// ---- assays ----------------------------------------------------------------------

struct Assay {
  // Accessor function pointers let one template serve all four assays. The capture-free lambdas
  // below convert to these pointers, which keeps each Assay constexpr.
  std::string_view name;  // "TBP", "ASTM D86", ...
  int64_t* (*sw)(Items&);
  int64_t& (*unit)(Items&);
  double* (*cuts)(Items&);
  int64_t& (*ncut)(Items&);
};

constexpr Assay kTbp{"TBP", [](Items& c) { return c.tbp_sw; },
                     [](Items& c) -> int64_t& { return c.tbp_unit; },
                     [](Items& c) { return c.tbp_cuts; },
                     [](Items& c) -> int64_t& { return c.tbp_ncut; }};
constexpr Assay kD2887{"ASTM D2887", [](Items& c) { return c.d2887_sw; },
                       [](Items& c) -> int64_t& { return c.d2887_unit; },
                       [](Items& c) { return c.d2887_cuts; },
                       [](Items& c) -> int64_t& { return c.d2887_ncut; }};
constexpr Assay kD86{"ASTM D86", [](Items& c) { return c.d86_sw; },
                     [](Items& c) -> int64_t& { return c.d86_unit; },
                     [](Items& c) { return c.d86_cuts; },
                     [](Items& c) -> int64_t& { return c.d86_ncut; }};
constexpr Assay kD1160{"ASTM D1160", [](Items& c) { return c.d1160_sw; },
                       [](Items& c) -> int64_t& { return c.d1160_unit; },
                       [](Items& c) { return c.d1160_cuts; },
                       [](Items& c) -> int64_t& { return c.d1160_ncut; }};
// The order of the default cut points after the file.
constexpr const Assay* kAssays[] = {&kTbp, &kD2887, &kD86, &kD1160};

template <const Assay& A>
void on_assay(Reader& r) {
  Items& c = items(r);
  int64_t* sw = A.sw(c);
  bool yes = sw[0] != 0;
  const std::string what = std::string(A.name) + " ASSAY";
  // The error count is compared before and after, so a value r.yes_no rejects leaves the switch
  // unchanged.
  const int64_t before = r.errors();
  r.yes_no(yes, what);
  if (r.errors() != before) return;
  sw[0] = yes ? 1 : 0;
  // The temperature unit is read only in pass 2 and only when the assay is on.
  if (yes && r.pass() == 2)
    r.unit(A.unit(c), kF,
           {"  Invalid " + what + " temperature units" + r.on_line(), r.field(),
            "  Valid units are F, R, C or K."},
           true);
}

template <const Assay& A>
void on_cuts(Reader& r) {
  Items& c = items(r);
  double* cuts = A.cuts(c);
  int64_t& n = A.ncut(c);
  int64_t status = 0;
  // Reads at most cut_cap reals. A nonzero status marks more cutpoints than fit, and the count is
  // clamped regardless.
  r.reals(cuts, n, c.cut_cap, status);
  n = std::clamp<int64_t>(n, 0, c.cut_cap);
  // Pass 1 keeps only the count. Every check below runs in pass 2.
  if (r.pass() != 2) return;
  if (status != 0)
    r.error({"  Too many CUTPOINTS" + r.on_line(), bare_field(r),
             "  The maximum number of cutpoints is " + int_field(c.cut_cap, 3) + ".", "",
             "  Resize and compile ANLZR."});
  for (int64_t i = 0; i < n; ++i)
    if (std::isfinite(cuts[i])) cuts[i] = std::trunc(cuts[i]);
  // Each equal pair is reported once. Three equal cuts give three reports, for pairs (0,1), (0,2)
  // and (1,2).
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = i + 1; j < n; ++j)
      if (cuts[i] == cuts[j])
        r.error({"  The same assay cutpoints is specified more than once ", line_field(r),
                 bare_field(r)});
  // Written as a negated range test so that NaN, which fails every comparison, is also caught.
  for (int64_t i = 0; i < n; ++i)
    if (!(cuts[i] >= 0.0 && cuts[i] <= 100.0))
      r.box({" The " + std::string(A.name) + " CUTPOINT is out of range" + r.on_line(),
             " in field \"" + r.statement() + "\".", " Valid range is between 0 and 100."});
}

void on_assay_method(Reader& r) {
  // Compared on three-character keys, so LINEAR gives LIN and then 1. Any other value leaves the
  // method as it was, which is preset to 1.
  const std::string v = r.keyword_value(3);
  int64_t& m = items(r).assay_method;
  if (v == "LIN")
    m = 1;
  else if (v == "EXP")
    m = 2;
  else if (v == "WEI")
    m = 3;
}

void on_interp_order(Reader& r) {
  const std::string v = r.keyword_value(3);
  int64_t& o = items(r).interp_order;
  if (v == "LIN") {
    o = 1;
  } else if (v == "QUA") {
    o = 2;
  } else if (v == "CUB") {
    o = 3;
  } else {
    // A value that is not a keyword is read as an integer. It is stored even when the
    // zero-or-negative check rejects it.
    o = r.integer();
    if (o <= 0)
      r.error({"  Invalid ASSAY INTERPOLATION ORDER option specified ", line_field(r),
               bare_field(r), "", "  Valid options are LINEAR, QUADRATIC, CUBIC or",
               "  an {Integer:1..5}."});
  }
}

void on_interp_window(Reader& r) { items(r).interp_window = r.real(); }

void on_bp_tolerance(Reader& r) {
  const std::string unit = r.paren_text();
  // The unit is optional. When given, it must be a unit of the same class as F.
  if (!unit.empty()) {
    int64_t code = 0, cls = 0, status = 0;
    SARQ_EUCINDEX(unit.data(), code, status, static_cast<int64_t>(unit.size()));
    if (status == 0) SARQ_EUCCLASS(code, cls, status);
    if (status != 0 || cls != r.reference(kF).cls)
      r.error({"  Invalid temperature units" + r.on_line(), r.field(), kCheckUnits});
  }
  // Kelvin and Celsius degrees are 1.8 of the library's, whatever the test found.
  const char first = unit.empty() ? ' ' : static_cast<char>(std::toupper(
                                               static_cast<unsigned char>(unit[0])));
  const double v = r.real();
  // A value of 5 in K or C is stored as 9.0, and 5 in F or R stays 5.0. The unit's first letter
  // alone decides.
  items(r).bp_tol = first == 'K' || first == 'C' ? 1.8 * v : v;
}

void end_point(Reader& r, int k, double low, double high, std::string_view what,
               std::string_view range) {
  double& e = items(r).end_points[k];
  // The value is stored before the range check, so a rejected value such as 0.01 for the initial
  // point remains in end_points.
  e = r.real();
  if (e < low || e > high)
    r.error({"  Invalid value for " + std::string(what) + " ", line_field(r), r.field(),
             "  Valid range is " + std::string(range) + "."});
}
void on_initial_point(Reader& r) {
  end_point(r, 0, 0.05, 5.0, "ASSAY INITIAL POINT DEFINITION", "0.05 - 5.0");
}
void on_final_point(Reader& r) {
  end_point(r, 1, 95.0, 99.95, "ASSAY FINAL POINT DEFINITION", "95.0 - 99.95");
}

void on_d86_method(Reader& r) {
  const std::string v = r.upper_value();
  int64_t& m = items(r).d86_method;
  // "API92..." selects 2, and values starting with STAN or NORM select 1.
  if (v.substr(0, 5) == "API92")
    m = 2;
  else if (v.substr(0, 4) == "STAN" || v.substr(0, 4) == "NORM")
    m = 1;
  else
    r.error({"  Invalid D86 ASSAY METHOD option" + r.on_line(), r.field(),
             "  Valid options are API92, NORMAL OR STANDARD."});
}

void on_d86_cracking(Reader& r) { yes_no(r, items(r).d86_cracking, "ASTM D86 CRACKING"); }

// ---- SUM and RATIO -----------------------------------------------------------

// A group's name: the line from column `first` to the column before the
// first "=" (before the "(" when the keyword part has parentheses),
// left-trimmed, its first 16 characters lower-cased and the first upper-cased.
// An end before the start gives a blank name.
std::string group_name(const Reader& r, int64_t first) {
  // The line is seen at its full fixed width, so the column arithmetic below never runs past the
  // buffer.
  const std::string_view line(r.line(), cfg::kLineWidth);
  const std::size_t eq = line.find('=');
  // With no "=" the name may run to the end of the line.
  int64_t last = eq == std::string_view::npos ? cfg::kLineWidth : static_cast<int64_t>(eq);
  if (r.paren_first() > 1) last = std::min(last, r.paren_first() - 2);
  last = std::min<int64_t>(last, cfg::kLineWidth);
  // A start of 0 comes from on_ratio when no blank was found, and it yields a blank name.
  if (first < 1 || last < first) return std::string();
  // For "SUM Light = C1" with the keyword at column 1, first is 4 and "=" sits at index 10.
  // Columns 4..10 give " Light ", which becomes "Light " after trimming and casing.
  std::string name(text::trim_left(line.substr(static_cast<std::size_t>(first - 1),
                                               static_cast<std::size_t>(last - first + 1))));
  name = text::lower(name.substr(0, kGroupNameWidth));
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// Pass 1 of a group: its names into the work list, counted into `cap`.
void count_group(Reader& r, int64_t& cap) {
  Items& c = items(r);
  int64_t count = 0, status = 0;
  // Pass 1 ignores the status. Only the count matters, and it accumulates across all statements of
  // the kind.
  r.names(c.comp_names, count, c.nmax, kCompNameWidth, status);
  cap += count;
}

// Pass 2 of a group: the names of statement k into the work list and their
// host ids into `comps` after those of statements 1..k-1. False when the
// names did not fit.
bool read_group(Reader& r, int64_t k, int64_t* ptr, int64_t* comps, int64_t ncomp_cap,
                const std::string& what, bool duplicates) {
  Items& c = items(r);
  int64_t offset = 0;
  // The offset is the sum of the earlier statements' counts. With 3 and 4 names in statements 1
  // and 2, statement 3 starts at offset 7.
  for (int64_t s = 1; s < k; ++s) offset += ptr[s - 1];
  // Room is bounded both by nmax and by what is left of ncomp_cap, and it is never negative.
  const int64_t room = std::max<int64_t>(0, std::min(c.nmax, ncomp_cap - offset));
  int64_t status = 0;
  r.names(c.comp_names, ptr[k - 1], room, kCompNameWidth, status);
  // The clamped count is what map_group later walks, so it never exceeds the room that was
  // written.
  ptr[k - 1] = std::clamp<int64_t>(ptr[k - 1], 0, room);
  if (status >= 1) {
    r.error({"  Too many components specified in all the " + what, "  statements together.",
             "  The maximum number of components is " + int_field(ncomp_cap, 6) + ".",
             "  This can be increased in ANLZR."});
    return false;
  }
  // Each statement's ids go to their own slice, starting at its offset in the shared comps array.
  r.components(c.comp_names, ptr[k - 1], comps + offset, 3, duplicates);
  return true;
}

void on_sum(Reader& r) {
  Items& c = items(r);
  // Incremented before the pass test, so pass 1 counts statements as well. Rejected pass-2
  // statements still raise the count, which is why after_file uses min(nsum, sum_cap).
  c.nsum += 1;
  if (r.pass() == 1) {
    count_group(r, c.sum_ncomp_cap);
    return;
  }
  if (c.nsum > c.sum_cap) {
    r.error({"  Too many component SUMs specified" + r.on_line(), r.field(),
             "  The maximum number of summations is " + int_field(c.sum_cap, 6) + ".",
             "  This can be increased in ANLZR."});
    return;
  }
  // The name starts three columns after the keyword, just past "SUM". The index is 1-based,
  // matching nsum.
  text::put_element(c.sum_names, c.nsum, kGroupNameWidth, group_name(r, r.keyword_first() + 3));
  read_group(r, c.nsum, c.sum_ptr, c.sum_comps, c.sum_ncomp_cap, "summation", true);
}

void on_ratio(Reader& r) {
  Items& c = items(r);
  c.nratio += 1;
  if (r.pass() == 1) {
    count_group(r, c.ratio_ncomp_cap);
    return;
  }
  if (c.nratio > c.ratio_cap) {
    r.error({"  Too many component RATIOs specified" + r.on_line(), r.field(),
             "  The maximum number of ratios is " + int_field(c.ratio_cap, 6) + ".",
             "  This can be increased in ANLZR."});
    return;
  }
  const int64_t k = c.nratio;
  // The name starts at the first blank after the statement's first word.
  const std::string_view line(r.line(), cfg::kLineWidth);
  // The search starts at the keyword's own column, 0-based. For "RATIO Heavy(2) = ..." at column 1
  // it finds the blank at index 5, giving first = 6.
  const std::size_t from = static_cast<std::size_t>(std::max<int64_t>(r.keyword_first(), 1) - 1);
  const std::size_t blank = line.find(' ', from);
  const int64_t first = blank == std::string_view::npos ? 0 : static_cast<int64_t>(blank) + 1;
  text::put_element(c.ratio_names, k, kGroupNameWidth, group_name(r, first));
  int64_t split = 1;
  // The split comes from the parentheses and is at least 1. No parentheses gives 1, and "(0)" also
  // gives 1.
  if (r.paren_first() > 0) {
    const std::string inside = r.paren_text();
    split = std::max<int64_t>(1, SARQ_ATOI(inside.data(), static_cast<int64_t>(inside.size())));
  }
  c.ratio_split[k - 1] = split;
  read_group(r, k, c.ratio_ptr, c.ratio_comps, c.ratio_ncomp_cap, "ratio", false);
  const int64_t n = c.ratio_ptr[k - 1];
  // The split must leave at least one component outside it. A split of 3 over 3 components is
  // rejected, while 1 over 3 passes.
  if (split >= n)
    r.error({" " + int_field(split, 3) + " components specified in the ratio numerator",
             "  but the ratio has only " + int_field(n, 3) + " components."});
}

// ---- presets and the work after the file --------------------------------------

void presets(Reader& r) {
  Items& c = items(r);
  // Runs at the start of each pass, before any statement is read.
  std::fill_n(c.comp_idx, c.nmax, 0);
  c.phase = 0;
  c.free_water = 0;
  std::fill_n(c.thermo_text, cfg::kLineWidth, ' ');
  c.thermchk_flag = 0;
  c.ext_flash = 1;
  c.comp_units = 0;
  std::fill_n(c.comp_units_text, kUnitsTextWidth, ' ');
  c.vol_flow_unit = c.mass_flow_unit = c.density_unit = c.hv_unit = 0;
  c.nsum = c.nratio = 0;
  // Pass 1 restarts the group-size totals. Pass 2 keeps the totals pass 1 produced and clears
  // exactly that many entries of each comps array.
  if (r.pass() == 1) {
    c.sum_ncomp_cap = c.ratio_ncomp_cap = 0;
  } else {
    std::fill_n(c.sum_ptr, c.sum_cap, 0);
    std::fill_n(c.ratio_ptr, c.ratio_cap, 0);
    std::fill_n(c.ratio_split, c.ratio_cap, 0);
    std::fill_n(c.sum_comps, c.sum_ncomp_cap, 0);
    std::fill_n(c.ratio_comps, c.ratio_ncomp_cap, 0);
  }
  // Every switch word of every property and assay is cleared, not only word 0.
  for (int64_t* sw : {c.spgr_sw, c.api_sw, c.density_sw, c.rvp_sw, c.flashpt_sw, c.hhv_sw,
                      c.lhv_sw, c.volat_sw, c.tbp_sw, c.d86_sw, c.d1160_sw, c.d2887_sw,
                      c.visc_sw, c.surf_sw, c.tcond_sw})
    std::fill_n(sw, kSwitchWords, 0);
  c.real_opt = 0.0;
  c.tbp_ncut = c.d86_ncut = c.d1160_ncut = c.d2887_ncut = 0;
  // The preset end points 1 and 99 sit inside the accepted ranges of 0.05 to 5.0 and 95.0 to
  // 99.95.
  c.end_points[0] = 1.0;
  c.end_points[1] = 99.0;
  c.bp_tol = 0.0;
  c.assay_method = 1;
  c.interp_order = 2;
  c.interp_window = 2.0;
  c.d86_method = 1;
  c.d86_cracking = 0;
  c.assay_opt = 1;
  c.water_idx = 0;
}

void default_counts(Items& c) {
  for (const Assay* a : kAssays)
    if (a->sw(c)[0] == 1 && a->ncut(c) == 0) a->ncut(c) = 9;
}

void phase_checks(Reader& r) {
  const Items& c = items(r);
  // Index 1 is the vapour word and index 2 the liquid word, as transport stores them. Phase -1 is
  // the liquid case and 1 the vapour case, as the messages state.
  if (c.visc_sw[1] == 1 && c.phase == -1)
    r.error({"  It is not possible to calculate VAPOR VISCOSITY ",
             "  for the phase specified - LIQUID."});
  if (c.visc_sw[2] == 1 && c.phase == 1)
    r.error({"  It is not possible to calculate LIQUID VISCOSITY ",
             "  for the phase specified - VAPOR."});
  if (c.surf_sw[2] == 1 && c.phase == 1)
    r.error({"  It is not possible to calculate LIQUID SURFACE TENSION ",
             "  for the phase specified - VAPOR."});
  if (c.tcond_sw[1] == 1 && c.phase == -1)
    r.error({" It is not possible to calculate VAPOR THERMAL CONDUCTIVITY",
             " for the phase specified - LIQUID."},
            1);
  if (c.tcond_sw[2] == 1 && c.phase == 1)
    r.error({"It is not possible to calculate LIQUID THERMAL CONDUCTIVITY",
             "for the phase specified - VAPOR."},
            0);
}

void thermo_requests(Items& c) {
  const auto any = [](const int64_t* sw) {
    return std::any_of(sw, sw + kSwitchWords, [](int64_t w) { return w > 0; });
  };
  // A request on any phase word turns on a thermo option word. The 1-based option numbers 56, 57
  // and 58 sit at indexes 55, 56 and 57.
  if (any(c.visc_sw)) c.thermo_opts[56 - 1] = 1;
  if (any(c.tcond_sw)) c.thermo_opts[57 - 1] = 1;
  if (any(c.surf_sw)) c.thermo_opts[58 - 1] = 1;
}

// Nitrogen, oxygen and argon: found in the stream, else looked up. False when
// the reader must end at once.
bool air_components(Reader& r) {
  Items& c = items(r);
  struct Air {
    const char* formula;
    const char* name;
    const char* label;
  };
  static constexpr Air kAir[kAirCount] = {
      {"N2", "NITROGEN", "Nitrogen"}, {"O2", "OXYGEN", "Oxygen"}, {"AR", "ARGON", "Argon"}};
  const int64_t n = c.ncomp();
  // A positive position is an index into the stream, so the stream's own host id is reused.
  for (int64_t k = 0; k < kAirCount && k < c.nair; ++k) {
    const Air& a = kAir[k];
    int64_t position = 0, status = 0;
    SARQ_SPCIDX2(n, c.comp_idx, a.formula, position, 2);
    if (position > 0) {
      c.air_idx[k] = c.comp_idx[position - 1];
      continue;
    }
    // Position 0 loads the species by its full name. A negative position names a host id by its
    // magnitude, whose name is fetched and then loaded.
    if (position == 0) {
      SARQ_COMPLOAD(a.name, c.air_idx[k], status, static_cast<int64_t>(std::strlen(a.name)));
    } else {
      char name[kCompNameWidth];
      const int64_t one = 1, id = -position;
      SARQ_COMPNAME(one, &id, name, status, kCompNameWidth);
      if (status == 0) SARQ_COMPLOAD(name, c.air_idx[k], status, kCompNameWidth);
    }
    if (status == 0) continue;
    // The status is added to the reader's error count. Only the negative-position path stops the
    // reader, and a failed position-0 load moves on to the next species.
    r.errors() += status;
    r.box({"  Invalid component name \"" + std::string(a.label) + "\" specified.",
           "  Check the SARQ property file for valid components ", "  and correct spellings."});
    if (position < 0) return false;
  }
  // Written once the loop ends without an early return. Nitrogen, oxygen and argon in order,
  // summing to 1.0000.
  c.air_frac[0] = 0.7803;
  c.air_frac[1] = 0.2099;
  c.air_frac[2] = 0.0098;
  return true;
}

// Host ids of the groups' components into positions among the stream's.
void map_group(Reader& r, int64_t count, const int64_t* ptr, int64_t* comps, int64_t ncomp_cap,
               std::string_view what) {
  Items& c = items(r);
  const int64_t* ids = c.comp_idx;
  const int64_t n = c.ncomp();
  int64_t offset = 0;
  for (int64_t s = 1; s <= count; ++s) {
    // j is also bounded by ncomp_cap, so a statement's count can never walk past the comps array.
    for (int64_t j = 1; j <= ptr[s - 1] && offset + j <= ncomp_cap; ++j) {
      int64_t& entry = comps[offset + j - 1];
      // A host id found in the stream becomes its 1-based position. An id at comp_idx[4] becomes
      // 5.
      const int64_t* at = std::find(ids, ids + n, entry);
      if (at != ids + n) {
        entry = (at - ids) + 1;
        continue;
      }
      char name[kCompNameWidth];
      int64_t status = 0;
      const int64_t one = 1;
      // A missing id is left as a host id, and its name is fetched only for the error text.
      SARQ_COMPNAME(one, &entry, name, status, kCompNameWidth);
      r.error({"  In " + std::string(what) + " statement " + int_field(s, 6) + " component " +
                   int_field(j, 3),
               "  \"" + text::str(name, kCompNameWidth) + "\" is not in the stream.",
               "  Check the component name spelling for errors."});
    }
    // The offset advances by the full count, matching the layout read_group wrote.
    offset += ptr[s - 1];
  }
}

void default_cuts(Items& c) {
  // The nine default cutpoints. With a cut_cap of 5, only 0, 5, 10, 30 and 50 are written.
  static constexpr double kDefault[9] = {0, 5, 10, 30, 50, 70, 90, 95, 100};
  for (const Assay* a : kAssays) {
    if (a->sw(c)[0] != 1) continue;
    int64_t& n = a->ncut(c);
    double* cuts = a->cuts(c);
    if (n == 0) {
      n = std::min<int64_t>(9, c.cut_cap);
      std::copy_n(kDefault, n, cuts);
    } else {
      // Cutpoints the user gave are handed to SARQ_DBLESORT rather than replaced.
      SARQ_DBLESORT(cuts, n);
    }
  }
}

int64_t define(Reader& r, const char* unit) {
  char work[cfg::kUnitTextWidth];
  int64_t code = 0;
  // The status argument is the reader's error count itself, not a local variable.
  SARQ_EUCDEF(unit, work, code, r.errors(), static_cast<int64_t>(std::strlen(unit)),
              cfg::kUnitTextWidth);
  return code;
}

void conversion(Reader& r, double& factor, std::initializer_list<int64_t> codes,
                std::initializer_list<int64_t> flags) {
  const int64_t n = static_cast<int64_t>(codes.size());
  int64_t work = 0;
  // Codes and flags pair up position by position. Callers zero the factor first, so a conversion
  // that is skipped leaves 0.
  SARQ_EUCCONV(codes.begin(), flags.begin(), n, factor, work, r.args().std_unit,
               r.args().err_unit, r.errors());
}

void factors(Reader& r) {
  Items& c = items(r);
  c.mass_flow_factor = 0.0;
  // Both flow factors run unconditionally. They therefore depend on after_file having set default
  // flow units first.
  conversion(r, c.mass_flow_factor, {c.mass_flow_unit, define(r, "LBMOL/H")}, {0, 1});
  c.vol_flow_factor = 0.0;
  conversion(r, c.vol_flow_factor,
             {c.vol_flow_unit, define(r, "FT3/LBMOL"), define(r, "LBMOL/H")}, {0, 1, 1});
  c.density_factor = 0.0;
  // The density and heating-value factors are computed only when their switches are on, and stay 0
  // otherwise.
  if (c.density_sw[0] > 0)
    conversion(r, c.density_factor, {c.density_unit, define(r, "FT3/LBMOL")}, {0, -1});
  c.hv_factor = 0.0;
  if (c.hhv_sw[0] > 0 || c.lhv_sw[0] > 0)
    conversion(r, c.hv_factor, {c.hv_unit, r.reference(kBtuLb).code}, {0, 1});
  c.comp_units_factor = 0.0;
  // Codes 7..9 are the flow-unit cases from on_comp_units. The stored text is looked up again to
  // get its unit code.
  if (c.comp_units >= 7 && c.comp_units <= 9) {
    int64_t first = 0, status = 0;
    SARQ_EUCINDEX(c.comp_units_text, first, status,
                  static_cast<int64_t>(
                      std::max<std::size_t>(text::length(c.comp_units_text, kUnitsTextWidth), 1)));
    // The second unit matches the class. Mole flow pairs with LBMOL/H, mass flow with the mass
    // flow unit, and volume flow with the volume flow unit.
    const int64_t second = c.comp_units == 7   ? define(r, "LBMOL/H")
                           : c.comp_units == 8 ? c.mass_flow_unit
                                               : c.vol_flow_unit;
    conversion(r, c.comp_units_factor, {first, second}, {0, 1});
  }
}

void flash_point_classes(Items& c) {
  const int64_t n = c.ncomp();
  // Every component starts in class 1. Each listed species found in the stream gets class 0,
  // except CH4, which gets 2.
  std::fill_n(c.flashpt_class, n, 1);
  for (const char* f : {"N2", "H2", "CO", "CO2", "H2S", "H2O", "CH4"}) {
    int64_t position = 0;
    SARQ_SPCIDX(n, c.comp_idx, f, position, static_cast<int64_t>(std::strlen(f)));
    if (position >= 1 && position <= n)
      c.flashpt_class[position - 1] = std::strcmp(f, "CH4") == 0 ? 2 : 0;
  }
}

void after_file(Reader& r) {
  Items& c = items(r);
  // Any error so far skips all the work after the file.
  if (r.errors() != 0) return;
  if (r.pass() == 1) {
    // Pass 1 only fixes the default cut counts for the caller.
    default_counts(c);
    return;
  }
  // Every equation of the block refers to the stream's variables.
  if (c.ncomp() < 1) {
    r.error({"  No components specified in STREAM COMPONENTS."});
    return;
  }
  phase_checks(r);
  thermo_requests(c);
  // RVP needs the air components. A lookup that must end the reader stops all later steps.
  if (c.rvp_sw[0] == 1 && !air_components(r)) return;
  if (c.nsum >= 1 || c.nratio >= 1) {
    // Groups with no composition units get code 4, the same code on_comp_units gives "Wtpct", and
    // the matching text.
    if (c.comp_units == 0) {
      c.comp_units = 4;
      text::put(c.comp_units_text, kUnitsTextWidth, "Wtpct");
    }
  }
  // The count is capped because nsum and nratio go on counting rejected statements past their
  // capacities.
  map_group(r, std::min(c.nsum, c.sum_cap), c.sum_ptr, c.sum_comps, c.sum_ncomp_cap,
            "summation");
  map_group(r, std::min(c.nratio, c.ratio_cap), c.ratio_ptr, c.ratio_comps, c.ratio_ncomp_cap,
            "ratio");
  const int64_t n = c.ncomp();
  const int64_t model_len = cfg::kModelWidth;
  SARQ_THERMCHK(r.args().model, c.comp_names, n, c.comp_idx, c.thermo_opts, c.phase,
                c.free_water, r.thermo_words(), c.thermchk_flag, r.args().std_unit,
                r.args().err_unit, r.errors(), model_len, kCompNameWidth);
  SARQ_WATERNDX(n, c.comp_idx, c.water_idx);
  default_cuts(c);
  // Missing flow units fall back to the reference units. This must come before factors(), which
  // converts from them.
  if (c.mass_flow_unit < 1) c.mass_flow_unit = r.reference(kLbH).code;
  if (c.vol_flow_unit < 1) c.vol_flow_unit = r.reference(kCfm).code;
  SARQ_COMPMW(n, c.comp_idx, c.comp_mw, r.errors());
  SARQ_COMPSPGR(n, c.comp_idx, c.comp_sg, r.errors());
  SARQ_COMPLMV(n, c.comp_idx, c.comp_lmv, r.errors());
  SARQ_COMPNBP(n, c.comp_idx, c.comp_nbp, r.errors());
  // comp_order is filled from the boiling points just loaded, so this call must follow
  // SARQ_COMPNBP.
  SARQ_ANLZRSRT(c.comp_nbp, c.comp_order, n);
  factors(r);
  // Uses the air ids that air_components stored earlier in this pass.
  if (c.rvp_sw[0] == 1)
    SARQ_AIRMERG(n, c.comp_idx, c.nair, c.air_idx, c.rvp_ncomp, c.rvp_list_b, c.rvp_list_a);
  if (c.flashpt_sw[0] != 0) flash_point_classes(c);
}

using cfg::kBothPasses;
using cfg::kPass2;

// Each row gives keyword prefixes of up to four characters, how many words to match, the pass mark
// and the handler. "D116" and "D288" stand for D1160 and D2887. The kBothPasses rows are the
// handlers that branch on r.pass().
constexpr cfg::Row kRows[] = {
    {{"COMP", "UNIT", ""}, 3, kPass2, on_comp_units},
    {{"MASS", "FLOW", "UNIT"}, 3, kPass2, on_mass_units},
    {{"VOLU", "FLOW", "UNIT"}, 3, kPass2, on_vol_units},
    {{"PHAS", "", ""}, 3, kPass2, on_phase},
    {{"FREE", "WATE", "PHAS"}, 3, kPass2, on_free_water},
    {{"EXTE", "FLAS", "ALGO"}, 3, kPass2, on_ext_flash},
    {{"SPEC", "GRAV", ""}, 3, kPass2, on_spgr},
    {{"API", "GRAV", ""}, 3, kPass2, on_api},
    {{"DENS", "", ""}, 3, kPass2, on_density},
    {{"HEAT", "VALU", ""}, 3, kPass2, on_heating},
    {{"VAPO", "VISC", ""}, 3, kPass2, on_vap_visc},
    {{"LIQU", "VISC", ""}, 3, kPass2, on_liq_visc},
    {{"LIQU", "SURF", "TENS"}, 3, kPass2, on_surf},
    {{"VAPO", "THER", "COND"}, 3, kPass2, on_vap_tcond},
    {{"LIQU", "THER", "COND"}, 3, kPass2, on_liq_tcond},
    {{"VOLA", "", ""}, 3, kPass2, on_volatility},
    {{"REID", "VAPO", "PRES"}, 3, kPass2, on_rvp},
    {{"FLAS", "POIN", ""}, 3, kPass2, on_flash_point},
    {{"STRE", "COMP", ""}, 3, kBothPasses, on_components},
    {{"TBP", "ASSA", ""}, 3, kBothPasses, on_assay<kTbp>},
    {{"ASTM", "D86", "ASSA"}, 3, kBothPasses, on_assay<kD86>},
    {{"ASTM", "D116", "ASSA"}, 3, kBothPasses, on_assay<kD1160>},
    {{"ASTM", "D288", "ASSA"}, 3, kBothPasses, on_assay<kD2887>},
    {{"TBP", "CUTP", ""}, 3, kBothPasses, on_cuts<kTbp>},
    {{"ASTM", "D86", "CUTP"}, 3, kBothPasses, on_cuts<kD86>},
    {{"ASTM", "D116", "CUTP"}, 3, kBothPasses, on_cuts<kD1160>},
    {{"ASTM", "D288", "CUTP"}, 3, kBothPasses, on_cuts<kD2887>},
    {{"ASSA", "METH", ""}, 3, kPass2, on_assay_method},
    {{"ASSA", "INTE", "ORDE"}, 3, kPass2, on_interp_order},
    {{"ASSA", "INTE", "WIND"}, 3, kPass2, on_interp_window},
    {{"ASSA", "BOIL", "POIN", "TOLE"}, 4, kPass2, on_bp_tolerance},
    {{"ASSA", "INIT", "POIN", "DEFI"}, 4, kPass2, on_initial_point},
    {{"ASSA", "FINA", "POIN", "DEFI"}, 4, kPass2, on_final_point},
    {{"D86", "ASSA", "METH"}, 3, kPass2, on_d86_method},
    {{"ASTM", "D86", "CRAC"}, 3, kPass2, on_d86_cracking},
    {{"SUM"}, 1, kBothPasses, on_sum},
    {{"RATI"}, 1, kBothPasses, on_ratio},
};

}  // namespace
}  // namespace kest::anlzr

using namespace kest;

extern "C" void nuv_anlzr_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass, char* comp_names,
    int64_t* sub_ncomp, int64_t* comp_idx, int64_t* comp_order, const int64_t& nmax,
    const int64_t&, int64_t* thermo_opts, int64_t& phase, int64_t& free_water,
    int64_t& thermchk_flag, int64_t& ext_flash, int64_t& comp_units, char* comp_units_text,
    int64_t& mass_flow_unit, int64_t& vol_flow_unit, int64_t& density_unit, int64_t& hv_unit,
    int64_t& volat_type, double& mass_flow_factor, double& vol_flow_factor,
    double& density_factor, double& hv_factor, double& comp_units_factor, char* thermo_text,
    char* gen_text, double* comp_mw, double* comp_sg, double* comp_lmv, double* comp_nbp,
    int64_t* spgr_sw, int64_t* api_sw, int64_t* density_sw, int64_t* hhv_sw, int64_t* lhv_sw,
    int64_t* volat_sw, int64_t* rvp_sw, int64_t& rvp_ncomp, int64_t* rvp_list_a,
    int64_t* rvp_list_b, const int64_t& nair, int64_t* air_idx, double* air_frac,
    int64_t* flashpt_sw, int64_t* flashpt_class, int64_t& nsum, int64_t* sum_ptr,
    int64_t* sum_comps, char* sum_names, const int64_t& sum_cap, int64_t& sum_ncomp_cap,
    int64_t& nratio, int64_t* ratio_ptr, int64_t* ratio_split, int64_t* ratio_comps,
    char* ratio_names, const int64_t& ratio_cap, int64_t& ratio_ncomp_cap, int64_t* tbp_sw,
    int64_t* d2887_sw, int64_t* d86_sw, int64_t* d1160_sw, int64_t& d86_cracking,
    int64_t& tbp_unit, int64_t& d2887_unit, int64_t& d86_unit, int64_t& d1160_unit,
    int64_t& rvp_unit, int64_t& water_idx, const int64_t& cut_cap, double* tbp_cuts,
    int64_t& tbp_ncut, double* d2887_cuts, int64_t& d2887_ncut, double* d86_cuts,
    int64_t& d86_ncut, int64_t& d86_method, double* d1160_cuts, int64_t& d1160_ncut,
    int64_t& assay_opt, double* end_points, double& bp_tol, int64_t& assay_method,
    int64_t& interp_order, double& interp_window, int64_t* visc_sw, int64_t* visc_units,
    int64_t* surf_sw, int64_t* surf_units, int64_t* tcond_sw, int64_t* tcond_units,
    double& real_opt, int64_t* options, const int64_t&, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t directory_len, int64_t model_len, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t, int64_t) {
  // A static local, so the description is built once, on the first call, and shared by both
  // passes.
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "ANALYZER";
    x.type_prefixes = {"ANAL"};
    x.type_text = cfg::TypeText::Statement;
    x.word_count = 4;
    x.two_pass = true;
    x.kestinit = cfg::KestInit::AfterGenInit;
    x.thermcfg = true;
    x.thermo_preset = anlzr::kThermoWords;
    // The order must match the Ref enum, because handlers index this list by kLbmolH through
    // kBtuHFtR.
    x.reference_units = {"LBMOL/H", "LB/H",   "CFM", "F",  "PSIA",
                         "LB/FT3",  "BTU/LB", "CP",  "DYN/CM", "Btu/h ft R "};
    x.rows = anlzr::kRows;
    x.presets = anlzr::presets;
    x.after_file = anlzr::after_file;
    return x;
  }();
  // The frame reads the directory and model name at their full widths.
  char dir[cfg::kDirWidth], name[cfg::kModelWidth];
  // Negative lengths are treated as 0, and both texts are copied into buffers of the frame's full
  // widths.
  text::put(dir, cfg::kDirWidth, text::view(directory, std::max<int64_t>(directory_len, 0)));
  text::put(name, cfg::kModelWidth, text::view(model, std::max<int64_t>(model_len, 0)));
  // False in pass 1. The SUM and RATIO arrays then go in as null with capacity 0, and handlers
  // must not touch them.
  const bool values = pass != 1;
  // Lives on the stack for this call only. cfg::read gets its address, and the reference members
  // write through to the caller's variables.
  anlzr::Items items{.comp_names = comp_names,
                     .sub_ncomp = sub_ncomp,
                     .comp_idx = comp_idx,
                     .comp_order = comp_order,
                     .nmax = std::max<int64_t>(nmax, 0),
                     .thermo_opts = thermo_opts,
                     .phase = phase,
                     .free_water = free_water,
                     .thermchk_flag = thermchk_flag,
                     .ext_flash = ext_flash,
                     .comp_units = comp_units,
                     .comp_units_text = comp_units_text,
                     .mass_flow_unit = mass_flow_unit,
                     .vol_flow_unit = vol_flow_unit,
                     .density_unit = density_unit,
                     .hv_unit = hv_unit,
                     .volat_type = volat_type,
                     .mass_flow_factor = mass_flow_factor,
                     .vol_flow_factor = vol_flow_factor,
                     .density_factor = density_factor,
                     .hv_factor = hv_factor,
                     .comp_units_factor = comp_units_factor,
                     .thermo_text = thermo_text,
                     .comp_mw = comp_mw,
                     .comp_sg = comp_sg,
                     .comp_lmv = comp_lmv,
                     .comp_nbp = comp_nbp,
                     .spgr_sw = spgr_sw,
                     .api_sw = api_sw,
                     .density_sw = density_sw,
                     .hhv_sw = hhv_sw,
                     .lhv_sw = lhv_sw,
                     .volat_sw = volat_sw,
                     .rvp_sw = rvp_sw,
                     .rvp_ncomp = rvp_ncomp,
                     .rvp_list_a = rvp_list_a,
                     .rvp_list_b = rvp_list_b,
                     .nair = std::clamp<int64_t>(nair, 0, anlzr::kAirCount),
                     .air_idx = air_idx,
                     .air_frac = air_frac,
                     .flashpt_sw = flashpt_sw,
                     .flashpt_class = flashpt_class,
                     .nsum = nsum,
                     .sum_ptr = values ? sum_ptr : nullptr,
                     .sum_comps = values ? sum_comps : nullptr,
                     .sum_names = values ? sum_names : nullptr,
                     .sum_cap = values ? std::max<int64_t>(sum_cap, 0) : 0,
                     .sum_ncomp_cap = sum_ncomp_cap,
                     .nratio = nratio,
                     .ratio_ptr = values ? ratio_ptr : nullptr,
                     .ratio_split = values ? ratio_split : nullptr,
                     .ratio_comps = values ? ratio_comps : nullptr,
                     .ratio_names = values ? ratio_names : nullptr,
                     .ratio_cap = values ? std::max<int64_t>(ratio_cap, 0) : 0,
                     .ratio_ncomp_cap = ratio_ncomp_cap,
                     .tbp_sw = tbp_sw,
                     .d2887_sw = d2887_sw,
                     .d86_sw = d86_sw,
                     .d1160_sw = d1160_sw,
                     .d86_cracking = d86_cracking,
                     .tbp_unit = tbp_unit,
                     .d2887_unit = d2887_unit,
                     .d86_unit = d86_unit,
                     .d1160_unit = d1160_unit,
                     .rvp_unit = rvp_unit,
                     .water_idx = water_idx,
                     .cut_cap = std::max<int64_t>(cut_cap, 0),
                     .tbp_cuts = tbp_cuts,
                     .tbp_ncut = tbp_ncut,
                     .d2887_cuts = d2887_cuts,
                     .d2887_ncut = d2887_ncut,
                     .d86_cuts = d86_cuts,
                     .d86_ncut = d86_ncut,
                     .d86_method = d86_method,
                     .d1160_cuts = d1160_cuts,
                     .d1160_ncut = d1160_ncut,
                     .assay_opt = assay_opt,
                     .end_points = end_points,
                     .bp_tol = bp_tol,
                     .assay_method = assay_method,
                     .interp_order = interp_order,
                     .interp_window = interp_window,
                     .visc_sw = visc_sw,
                     .visc_units = visc_units,
                     .surf_sw = surf_sw,
                     .surf_units = surf_units,
                     .tcond_sw = tcond_sw,
                     .tcond_units = tcond_units,
                     .real_opt = real_opt};
  cfg::Args a;
  a.directory = dir;
  a.model = name;
  a.title = title;
  a.pass = pass;
  a.general_text = gen_text;
  a.options = options;
  a.std_unit = std_unit;
  a.err_unit = err_unit;
  // The reader's error count is the caller's own variable, so every reported error and host status
  // lands there directly.
  a.errors = &errors;
  a.thermo = thermo_opts;
  a.thermo_text = thermo_text;
  a.thermo_text_len = cfg::kLineWidth;
  cfg::read(d, a, &items);
}

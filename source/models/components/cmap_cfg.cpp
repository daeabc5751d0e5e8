// The component mapper's configuration file on the common reading frame.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "models/common/flow_factors.h"
#include "models/common/output.h"
#include "models/components/cmap.h"
#include "models/components/cmap_export.h"

namespace kest::cmap {
namespace {

using cfg::Reader;
constexpr int64_t kName = cfg::kNameWidth;

// The caller's storage for one reader call.
struct Items {
  // Capacity of every per-component array and of each name list that is read; the entry point
  // raises it to at least 1.
  int64_t maxcomp;
  // On pass 1 the capacity is computed in `end_of_pass1`. On both passes it bounds `pair_in` and
  // `pair_out` while statements and the default mapping add pairs.
  int64_t& max_mapslot;
  int64_t* thermo;
  int64_t &outlet_phase, &free_water, &thermo_check, &extended_flash;
  int64_t &ncin, &ncout;
  int64_t *in_comps, *out_comps;
  double *in_mw, *out_mw, *in_sg, *out_sg, *in_nbp, *out_nbp, *in_chons, *out_chons,
      *atom_data;
  char *in_names, *out_names;
  int64_t* map_opts;
  // Offset and index arrays filled by `NUV_CMAP_SPARSENET` in step 11. `in_map_ptr[i] -
  // in_map_ptr[i-1]` is the number of slots of inlet position i, and `presets` sets the first
  // entry of each pointer array to 1.
  int64_t *in_map_ptr, *in_map_out, *split_base, *out_map_ptr, *out_map_in, *out_map_split;
  int64_t* rel_factor;
  char *atom_flags, *atom_summary;
  int64_t& nknots;
  double *knots, *knot_temps;
  char* knot_text;
  double* skew_temps;
  char* skew_text;
  double &flow_factor, &duty_factor;
  // Scratch list shared by `on_no_relative` and `mapping`. Each statement overwrites it, so it
  // holds nothing between statements.
  char* work_names;
  int64_t* work_comps;
  // Each pair holds component ids while statements are read. Step 8 of `after_file` turns them
  // into 1-based inlet and outlet positions, and the default mapping then appends positions
  // directly.
  int64_t *pair_in, *pair_out;
  char *pair_in_name, *pair_out_name;
  // Kept between statements of one pass.
  int64_t npairs = 0;
  // These flags are kept here and copied into the caller's integer outputs only in `after_file`,
  // after every statement has been read.
  bool use_default = true;
  bool knots_given = false, knot_temps_given = false, skew_given = false;
  bool free_water_yes = false, extended_yes = true;

  // Option words are numbered from 1. Word 1 is the mapping mode, 2 to 9 are the CALC flags, 10 is
  // set by any lumped CALC, 11 and 12 are the slot and split counts, and 13 is UPDATE.
  int64_t& map(int w) { return map_opts[w - 1]; }
};

// Recovers the `Items` that the entry point handed to `cfg::read` as its storage for this call.
Items& items(Reader& r) { return r.items<Items>(); }

// Index of the only reference unit, "F", listed in the description; temperatures are converted to
// it.
enum Ref : std::size_t { kF = 0 };

// A box whose reasons follow the Reading line without an empty line.
void tight_error(Reader& r, const std::vector<std::string>& lines) {
  // Counts exactly one error however many reason lines follow.
  r.errors() += 1;
  std::vector<std::string> body{"  Reading \"" + std::string(r.model_name()) +
                                "\" configuration file."};
  body.insert(body.end(), lines.begin(), lines.end());
  out::box(r.args().err_unit, text::BoxKind::Error, body);
}

std::string name_at(const char* list, int64_t i) {
  // `i` is 1-based. Entry 3 of a list starts at byte `2 * kName` and spans `kName` characters.
  return std::string(text::view(list + (i - 1) * kName, kName));
}

void component_list(Reader& r, bool inlet) {
  Items& c = items(r);
  int64_t& count = inlet ? c.ncin : c.ncout;
  char* names = inlet ? c.in_names : c.out_names;
  int64_t* ids = inlet ? c.in_comps : c.out_comps;
  int64_t status = 0;
  // Resetting the count first means a repeated list statement replaces the earlier list rather
  // than appending to it.
  count = 0;
  r.names(names, count, c.maxcomp, kName, status);
  // A positive status is a count of read errors. It is added to the total, and reading of this
  // file is stopped.
  if (status > 0) {
    r.errors() += status;
    r.box({"  Error during reading of the",
           inlet ? "  INLET STREAM COMPONENTS statement." : "  OUTLET STREAM COMPONENTS statement.",
           "  near line " + text::int_field(r.line_no(), 6)});
    r.stop();
    return;
  }
  // Ids are cleared up to the full capacity before names are resolved, so unused entries stay 0.
  // Unresolved names are reported only on pass 2.
  std::fill_n(ids, c.maxcomp, 0);
  r.components(names, count, ids, 2, r.pass() == 2);
}
void on_inlet_list(Reader& r) { component_list(r, true); }
void on_outlet_list(Reader& r) { component_list(r, false); }

void on_mapping_mode(Reader& r) {
  const std::string v = r.keyword_value(2);
  static constexpr std::pair<std::string_view, int64_t> kModes[] = {
      {"RE", 1}, {"GE", 2}, {"LO", 3}, {"HI", 4}};
  // The value is compared with two-letter codes, which give modes 1 to 4. Anything else leaves the
  // preset mode 2 in place.
  for (const auto& [k, mode] : kModes)
    if (v == k) {
      items(r).map(1) = mode;
      return;
    }
  r.error({"  Invalid MAPPING MODE option" + r.on_line(), r.field(),
           "  Valid options: REORDER, LOW TO HIGH, HIGH TO LOW."});
}

bool yes(Reader& r) {
  const std::string v = r.upper_value();
  // An empty value counts as NO.
  return !v.empty() && v[0] == 'Y';
}
template <int Word>
void on_calc(Reader& r) {
  items(r).map(Word) = yes(r) ? 1 : 0;
}
template <int Word>
void on_calc_lump(Reader& r) {
  // Each lumped property also raises word 10. Turning one off again leaves word 10 at 1 for this
  // pass.
  items(r).map(Word) = yes(r) ? 1 : 0;
  items(r).map(10) = 1;
}
void on_lump_diff(Reader&) {}
void on_update(Reader& r) { items(r).map(13) = yes(r) ? 1 : 0; }

void on_no_relative(Reader& r) {
  Items& c = items(r);
  // An outlet count of 0 is taken to mean the outlet list has not been read yet in this pass.
  if (c.ncout == 0) {
    r.error({"  The NO RELATIVE FACTORS COMPONENT statement must",
             "  appear after the OUTLET STREAM COMPONENT statement."});
    r.stop();
    return;
  }
  int64_t count = 0, status = 0;
  r.names(c.work_names, count, c.maxcomp, kName, status);
  if (status > 0) {
    r.errors() += status;
    r.box({"  Error during reading of the", "  NO RELATIVE FACTORS COMPONENTS statement.",
           "  near line " + text::int_field(r.line_no(), 6)});
    r.stop();
    return;
  }
  std::fill_n(c.work_comps, c.maxcomp, 0);
  // Stops quietly when names could not be resolved or errors already exist. Only resolved ids
  // reach the position lookup below.
  if (!r.components(c.work_names, count, c.work_comps, 2, false)) return;
  if (r.errors() != 0) return;
  for (int64_t l = 1; l <= count; ++l) {
    // A nonzero result is used as the 1-based outlet position. That component's relative factor,
    // preset to 1, is cleared.
    const int64_t p = DMS_KIDVEC(c.work_comps[l - 1], c.out_comps, c.ncout);
    if (p != 0) {
      c.rel_factor[p - 1] = 0;
      continue;
    }
    r.errors() = 0;  // the counter is set to 1 by the box below
    r.error({"  Component \"" + name_at(c.work_names, l) + "\" specified in NO RELATIVE",
             "  FACTOR COMPONENTS statement does not appear", "  in the OUTLET component list."});
  }
}

// INLET COMP name = names and OUTLET COMP name = names.
void mapping(Reader& r, bool inlet) {
  Items& c = items(r);
  // The named component: between the first blank after the first "COMP" and
  // the "=".
  std::string line = r.statement();
  // The statement is upper-cased for the search, so the stored name is upper-case. For example,
  // "Inlet Comp h2o = A B" gives "H2O". Here "COMP" is at 6, the blank after it at 10 and "=" at
  // 15, so the 4 characters starting at 11 are taken and trimmed.
  std::string upper = line;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  const std::size_t comp = upper.find("COMP");
  const std::size_t blank = comp == std::string::npos ? comp : upper.find(' ', comp);
  const std::size_t eq = blank == std::string::npos ? blank : upper.find('=', blank);
  std::string named;
  // With no "COMP", blank or "=", every later search yields npos and the name stays empty, which
  // is reported below as an invalid name.
  if (eq != std::string::npos) named = std::string(text::trim(std::string_view(upper).substr(blank + 1, eq - blank - 1)));
  char* name_text = inlet ? c.pair_in_name : c.pair_out_name;
  text::put(name_text, kName, named);
  int64_t named_id = 0, status = 0;
  const auto bad_name = [&](const std::string& n, int64_t add) {
    // Together with the one error that `tight_error` counts, this raises the total by exactly
    // `add`.
    r.errors() += add - 1;
    tight_error(r, {"  Invalid component name \"" + n + "\"",
                    "  in component mapping specification."});
  };
  if (!named.empty()) SARQ_COMPLOAD(name_text, named_id, status, kName);
  // An empty name is never looked up. It is forced to fail like an unknown one.
  if (named.empty()) status = 1;
  int64_t count = 0, read_status = 0;
  // The listed names are read before the named component's status is checked, so a read failure is
  // reported and stops the file first.
  r.names(c.work_names, count, c.maxcomp, kName, read_status);
  if (read_status > 0) {
    r.errors() += read_status;
    r.box({"  Error during reading of an", "  INLET or OUTLET COMPONENT XXXX statement.",
           "  near line " + text::int_field(r.line_no(), 6)});
    r.stop();
    return;
  }
  if (status != 0) {
    bad_name(named, status);
    return;
  }
  std::fill_n(c.work_comps, c.maxcomp, 0);
  // Unresolved names are reported on either pass only when more than one name is listed.
  if (!r.components(c.work_names, count, c.work_comps, 2, count > 1)) return;
  for (int64_t l = 1; l <= count; ++l) {
    // The limit is checked before each pair is stored, so pairs beyond `max_mapslot` are never
    // written.
    if (c.npairs + 1 > c.max_mapslot) {
      r.error({"  Maximum mapping slots exceeded. Increase parameter",
               "  MAX_MAPSLOT in SARQ_CMAP."});
      r.stop();
      return;
    }
    const int64_t id = c.work_comps[l - 1];
    // An unresolved entry is reported on its own and skipped. The other entries of the list still
    // form pairs.
    if (id == 0) {
      bad_name(name_at(c.work_names, l), 1);
      continue;
    }
    // INLET COMP n = a b gives pairs (n,a) and (n,b). OUTLET COMP n = a b gives (a,n) and (b,n).
    // Pair entries are always stored as (inlet, outlet).
    c.pair_in[c.npairs] = inlet ? named_id : id;
    c.pair_out[c.npairs] = inlet ? id : named_id;
    c.npairs += 1;
  }
}
void on_inlet_comp(Reader& r) { mapping(r, true); }
void on_outlet_comp(Reader& r) { mapping(r, false); }

void on_use_default(Reader& r) {
  const std::string v = r.upper_value();
  // Only the first letter decides, and a value that starts with neither Y nor N leaves the flag
  // unchanged.
  if (!v.empty() && (v[0] == 'Y' || v[0] == 'N')) {
    items(r).use_default = v[0] == 'Y';
    return;
  }
  r.error({"  Invalid USE DEFAULT MAPPING option" + r.on_line(), r.field(),
           "  Valid options: YES, NO"});
}

void on_outlet_phase(Reader& r) {
  Items& c = items(r);
  const std::string v = r.upper_value();
  int64_t status = 0;
  SARQ_GETPHASE(v.data(), c.outlet_phase, status, static_cast<int64_t>(v.size()));
  // The row runs on both passes, so the status is checked on each. The error is raised only on
  // pass 2, so it is reported once.
  if (status != 0 && r.pass() == 2)
    r.error({"  Invalid OUTLET PHASE specification" + r.on_line(), r.field(),
             "  Check the SARQ manual for valid options."});
}

void on_free_water(Reader& r) { r.yes_no(items(r).free_water_yes, "FREE WATER PHASE"); }
void on_extended(Reader& r) { r.yes_no(items(r).extended_yes, "EXTENDED FLASH ALGORITHM"); }

void on_number_of_knots(Reader& r) {
  Items& c = items(r);
  const int64_t n = r.integer();
  const bool ok = n >= 0 && n <= kMaxKnots;
  // The count is stored on pass 1 only, and an invalid count becomes 0. Pass 2 keeps that value,
  // because `presets` also clears it only on pass 1.
  if (r.pass() == 1) c.nknots = ok ? n : 0;
  if (ok) return;
  r.error({"  Invalid NUMBER OF KNOTS option" + r.on_line(), r.field(),
           n < 0 ? "  Valid options are >= 0 " : "  Valid options are 0 to 999."});
}

// KNOTS, KNOT TEMPS and SKEW TEMPS: `limit` entries of 16 characters.
enum class List { Knots, KnotTemps, SkewTemps };
void value_list(Reader& r, List which) {
  Items& c = items(r);
  int64_t unit = 0;
  if (which != List::Knots) {
    // Starts from the reference unit's code; `r.unit` then handles the statement's unit field. The
    // KNOTS list is not a temperature and takes no unit.
    unit = r.reference(kF).code;
    r.unit(unit, kF,
           {"  Invalid temperature units" + r.on_line(), r.field(),
            "  Check the SARQ manual for valid units."},
           false);
  }
  const bool skew = which == List::SkewTemps;
  // Skew temperatures need one entry per outlet component. Knots and knot temperatures need
  // exactly NUMBER OF KNOTS entries.
  const int64_t limit = skew ? c.ncout : c.nknots;
  char* work = skew ? c.skew_text : c.knot_text;
  int64_t count = 0;
  // At most `limit` entries of `kKnotText` characters are read. A negative limit is treated as 0.
  r.names(work, count, std::max<int64_t>(limit, 0), kKnotText);
  (which == List::Knots ? c.knots_given : skew ? c.skew_given : c.knot_temps_given) = true;
  if (count != limit) {
    static constexpr const char* kWhat[] = {"KNOTS", "KNOT TEMPS", "SKEW TEMPS"};
    const std::string first = std::string("  Number of ") + kWhat[static_cast<int>(which)] +
                              " entries = " + text::int_field(count, 6) + " is inconsistent";
    r.error({first, skew ? "  with the number of components = " + text::int_field(c.ncout, 6) +
                               " declaration."
                         : "  with NUMBER OF KNOTS = " + text::int_field(c.nknots, 6) +
                               " declaration."});
    return;
  }
  double* values = which == List::Knots ? c.knots : skew ? c.skew_temps : c.knot_temps;
  const int64_t f = r.reference(kF).code;
  double before = -1e20;
  for (int64_t k = 0; k < count; ++k) {
    double v = SARQ_ATOD(work + k * kKnotText, kKnotText);
    // Temperatures are converted to the reference unit only when the statement's unit is valid
    // (positive) and differs from it.
    if (which != List::Knots && unit > 0 && unit != f) {
      int64_t status = 0;
      double to = v;
      SARQ_EUCX(unit, f, v, to, status);
      v = to;
    }
    values[k] = v;
    if (which != List::KnotTemps) continue;
    // The check is strict. For example, 100, 100 fails on the second entry, while the -1e20 start
    // lets any ordinary first value pass.
    if (!(v > before))
      r.error({"  Knot temperatures must be entered in increasing ", "  order."});
    before = v;
  }
}
void on_knots(Reader& r) { value_list(r, List::Knots); }
void on_knot_temps(Reader& r) { value_list(r, List::KnotTemps); }
void on_skew_temps(Reader& r) { value_list(r, List::SkewTemps); }

void presets(Reader& r) {
  Items& c = items(r);
  c.ncin = c.ncout = 0;
  // The mapping mode defaults to 2 and every other option word to 0, until statements change them.
  c.map(1) = 2;
  for (int w = 2; w <= 13; ++w) c.map(w) = 0;
  if (r.pass() == 1) c.nknots = 0;
  // Each outlet component starts with a relative factor of 1. NO RELATIVE FACTORS COMPONENTS
  // clears chosen entries to 0.
  std::fill_n(c.rel_factor, c.maxcomp, 1);
  c.in_map_ptr[0] = c.out_map_ptr[0] = 1;
  c.outlet_phase = 0;
  c.free_water = 0;
  c.thermo_check = 0;
  c.extended_flash = 1;
  c.npairs = 0;
  c.use_default = true;
  c.knots_given = c.knot_temps_given = c.skew_given = false;
  c.free_water_yes = false;
  c.extended_yes = true;
}

// Pass 1: the slots the pairs and the default mapping can need.
void end_of_pass1(Items& c) {
  // On pass 1 the pairs still hold component ids, so a default pair is counted as already stated
  // only if (id, id) was stated.
  std::set<std::pair<int64_t, int64_t>> stated;
  for (int64_t l = 0; l < c.npairs; ++l) stated.emplace(c.pair_in[l], c.pair_out[l]);
  std::unordered_multimap<int64_t, int64_t> out_at;
  for (int64_t j = 1; j <= c.ncout; ++j) out_at.emplace(c.out_comps[j - 1], j);
  int64_t extra = 0;
  for (int64_t i = 1; i <= c.ncin; ++i) {
    const int64_t id = c.in_comps[i - 1];
    // Each outlet occurrence of an inlet id needs a slot. For example, inlet ids {7, 9}, outlet
    // ids {7, 7, 9} and one stated pair (9, 9) give extra = 2, so `max_mapslot` = 1 + 2 = 3.
    const auto [a, b] = out_at.equal_range(id);
    for (auto it = a; it != b; ++it)
      if (stated.count({id, id}) == 0) ++extra;
  }
  // At least one slot is reserved even when nothing can be mapped.
  c.max_mapslot = std::max<int64_t>(1, c.npairs + extra);
}

void convert_nbp(double* nbp, int64_t n) {
  int64_t f = 0, rk = 0, status = 0;
  char work[cfg::kUnitTextWidth];
  SARQ_EUCDEF("F", work, f, status, 1, cfg::kUnitTextWidth);
  // The unit codes for F and R are looked up once. Each boiling point is then converted in place
  // from R to F.
  SARQ_EUCINDEX("R", rk, status, 1);
  for (int64_t k = 0; k < n; ++k) {
    double to = nbp[k];
    int64_t s = 0;
    SARQ_EUCX(rk, f, nbp[k], to, s);
    nbp[k] = to;
  }
}

void after_file(Reader& r) {
  Items& c = items(r);
  // Pass 1 only sizes the pair storage. Every check and derived value below belongs to pass 2.
  if (r.pass() == 1) return end_of_pass1(c);
  const cfg::Args& a = r.args();
  // The YES/NO flags are copied before the thermodynamic check, which reads `free_water`.
  c.free_water = c.free_water_yes ? 1 : 0;
  c.extended_flash = c.extended_yes ? 1 : 0;
  // 1. Thermodynamic check of the outlet.
  SARQ_THERMCHK(a.model, c.out_names, c.ncout, c.out_comps, c.thermo, c.outlet_phase,
                c.free_water, r.thermo_words(), c.thermo_check, a.std_unit, a.err_unit,
                r.errors(), cfg::kModelWidth, kName);
  // 2. Unit factors.
  {
    char work[cfg::kUnitTextWidth];
    int64_t lbh = 0, status = 0;
    SARQ_EUCDEF("LB/H", work, lbh, status, 4, cfg::kUnitTextWidth);
    double volume = 0.0;
    cfg::flow_factors(lbh, 0, c.flow_factor, volume, c.duty_factor, a.std_unit, a.err_unit,
                      r.errors());
  }
  // 3. Options.
  int64_t use_default = c.use_default ? 1 : 0;
  // The use-default flag travels as an integer, so the option check can change it. The result is
  // read back into the bool.
  NUV_CMAPOPT_CHK(a.model, c.ncin, c.ncout, c.npairs, c.map_opts, use_default, r.errors(),
                  cfg::kModelWidth);
  c.use_default = use_default != 0;
  // 4, 5. Component data.
  SARQ_COMPMW(c.ncin, c.in_comps, c.in_mw, r.errors());
  SARQ_COMPMW(c.ncout, c.out_comps, c.out_mw, r.errors());
  SARQ_COMPSPGR(c.ncin, c.in_comps, c.in_sg, r.errors());
  SARQ_COMPSPGR(c.ncout, c.out_comps, c.out_sg, r.errors());
  SARQ_COMPNBP(c.ncin, c.in_comps, c.in_nbp, r.errors());
  SARQ_COMPNBP(c.ncout, c.out_comps, c.out_nbp, r.errors());
  convert_nbp(c.in_nbp, c.ncin);
  convert_nbp(c.out_nbp, c.ncout);
  SARQ_GETCHONS(c.ncin, c.in_comps, c.in_chons, r.errors());
  SARQ_GETCHONS(c.ncout, c.out_comps, c.out_chons, r.errors());
  SARQ_GETATOM(c.atom_data, r.errors());
  // 6.
  if (r.errors() != 0) return;
  // 7. Knot defaults; the skew temperatures are the boiling points in F.
  if (c.nknots > 0) {
    if (!c.knots_given) std::fill_n(c.knots, c.nknots, 1.0);
    if (!c.knot_temps_given)
      for (int64_t q = 1; q <= c.nknots; ++q) c.knot_temps[q - 1] = 100.0 * static_cast<double>(q);
    // `out_nbp` was converted to F in step 5, so the skew defaults are in the reference unit.
    if (!c.skew_given) std::copy_n(c.out_nbp, c.ncout, c.skew_temps);
  }
  // 8. Pairs to positions.
  for (int64_t l = 0; l < c.npairs; ++l) {
    const int64_t i = DMS_KIDVEC(c.pair_in[l], c.in_comps, c.ncin);
    const int64_t o = DMS_KIDVEC(c.pair_out[l], c.out_comps, c.ncout);
    // The inlet and outlet sides are checked the same way. An id missing from its list is reported
    // by its abbreviation.
    for (const auto& [pos, id, list] :
         {std::tuple{i, c.pair_in[l], "INLET"}, std::tuple{o, c.pair_out[l], "OUTLET"}}) {
      if (pos != 0) continue;
      char name[kName];
      int64_t status = 0;
      const int64_t one = 1;
      SARQ_COMPABBR(one, &id, name, status, kName);
      tight_error(r, {"  Component name \"" + std::string(text::view(name, kName)) + "\"",
                      "  in component mapping specification.",
                      std::string("  not found in ") + list + " component list."});
      // Stops when the error count passes `cfg::kErrorLimit`.
      if (r.errors() > cfg::kErrorLimit) return;
    }
    // The positions are stored even when one is 0. A 0 fails the 1 to `ncin` range test of step
    // 10, and any error stops the steps after it.
    c.pair_in[l] = i;
    c.pair_out[l] = o;
  }
  // 9. The default mapping.
  if (c.use_default) {
    std::set<std::pair<int64_t, int64_t>> stated;
    for (int64_t l = 0; l < c.npairs; ++l) stated.emplace(c.pair_in[l], c.pair_out[l]);
    std::unordered_multimap<int64_t, int64_t> out_at;
    for (int64_t j = 1; j <= c.ncout; ++j) out_at.emplace(c.out_comps[j - 1], j);
    const int64_t npairs = c.npairs;
    for (int64_t i = 1; i <= c.ncin; ++i) {
      // Outlet positions carrying the inlet's id are taken in ascending order. For example, inlet
      // ids [7, 9] and outlet ids [9, 7, 7] add (1,2), (1,3) and (2,1), skipping any pair already
      // stated.
      const auto [from, to] = out_at.equal_range(c.in_comps[i - 1]);
      std::vector<int64_t> js;
      for (auto it = from; it != to; ++it) js.push_back(it->second);
      std::sort(js.begin(), js.end());
      for (int64_t j : js) {
        if (stated.count({i, j}) != 0) continue;
        // The limit is checked before each default pair is stored, so no pair is written past
        // `max_mapslot`.
        if (c.npairs + 1 > c.max_mapslot) {
          r.error({"  Maximum mapping slots exceeded. Increase parameter",
                   "  MAX_MAPSLOT in SARQ_CMAP."});
          return;
        }
        c.pair_in[c.npairs] = i;
        c.pair_out[c.npairs] = j;
        c.npairs += 1;
      }
    }
    (void)npairs;
  }
  // 10. Every inlet component mapped.
  {
    // Entry 0 is unused so that positions index the flags directly.
    std::vector<char> mapped(static_cast<std::size_t>(c.ncin) + 1, 0);
    for (int64_t l = 0; l < c.npairs; ++l)
      if (c.pair_in[l] >= 1 && c.pair_in[l] <= c.ncin) mapped[static_cast<std::size_t>(c.pair_in[l])] = 1;
    for (int64_t i = 1; i <= c.ncin; ++i)
      if (mapped[static_cast<std::size_t>(i)] == 0)
        tight_error(r, {"  Inlet component \"" + name_at(c.in_names, i) + "\"",
                        "  does not have an outlet component mapping."});
  }
  if (r.errors() != 0) return;
  // 11. The network, the split counts and the atoms.
  int64_t iunit = 0;
  const int64_t reset = 1, positions = 0;
  NUV_CMAP_SPARSENET(a.model, reset, c.max_mapslot, c.ncin, c.ncout, c.in_comps, c.out_comps,
                     c.npairs, c.pair_in, c.in_map_ptr, c.in_map_out, c.split_base, c.pair_out,
                     c.out_map_ptr, c.out_map_in, c.out_map_split, positions, iunit, r.errors(),
                     cfg::kModelWidth);
  if (r.errors() != 0) return;
  int64_t slots = 0, split = 0;
  // Only inlets with a nonzero split base count. Each adds its number of slots to `slots` and 1 to
  // `split`.
  for (int64_t i = 1; i <= c.ncin; ++i) {
    if (c.split_base[i - 1] == 0) continue;
    slots += c.in_map_ptr[i] - c.in_map_ptr[i - 1];
    split += 1;
  }
  c.map(11) = slots;
  c.map(12) = split;
  // A nonzero word 2 is replaced by the unsplit inlets plus all split slots. For example, ncin 2
  // with one inlet split into 2 slots gives 2 + 2 − 1 = 3.
  if (c.map(2) != 0) c.map(2) = c.ncin + slots - split;
  // The atom check runs only when CALC OUTLET ATOM was answered YES.
  if (c.map(7) > 0)
    NUV_CMAP_ATOMCHK(a.model, c.map_opts, c.ncout, c.in_chons, c.out_chons, c.out_map_ptr,
                     c.out_map_in, c.atom_flags, c.atom_summary, cfg::kModelWidth, kFlagWidth,
                     kFlagWidth);
}

using cfg::kBothPasses;
using cfg::kPass1;
using cfg::kPass2;

// Each row gives keyword prefixes, a word count, the passes it runs on and its handler. Lists,
// pair statements, the outlet phase and the knot count run on both passes, so pass 1 can size the
// pair storage and fix the knot count.
constexpr cfg::Row kRows[] = {
    {{"INLE", "STRE", "COMP"}, 3, kBothPasses, on_inlet_list},
    {{"OUTL", "STRE", "COMP"}, 3, kBothPasses, on_outlet_list},
    {{"MAPP", "MODE", ""}, 3, kPass2, on_mapping_mode},
    {{"CALC", "OUTL", "RELA", "WFRA"}, 4, kPass2, on_calc<2>},
    {{"CALC", "OUTL", "RELA", "MFRA"}, 4, kPass2, on_calc<3>},
    {{"CALC", "OUTL", "RELA", "VFRA"}, 4, kPass2, on_calc<4>},
    {{"CALC", "OUTL", "SG"}, 3, kPass2, on_calc_lump<5>},
    {{"CALC", "OUTL", "MW"}, 3, kPass2, on_calc_lump<6>},
    {{"CALC", "OUTL", "ATOM"}, 3, kPass2, on_calc_lump<7>},
    {{"CALC", "OUTL", "VABP"}, 3, kPass2, on_calc_lump<8>},
    {{"CALC", "OUTL", "MABP"}, 3, kPass2, on_calc<9>},
    {{"CALC", "LUMP", "DIFF"}, 3, kPass2, on_lump_diff},
    {{"UPDA", "AT", "INFO", ""}, 4, kPass2, on_update},
    {{"NO", "RELA", "FACT", "COMP"}, 4, kPass2, on_no_relative},
    {{"INLE", "COMP"}, 2, kBothPasses, on_inlet_comp},
    {{"OUTL", "COMP"}, 2, kBothPasses, on_outlet_comp},
    {{"USE", "DEFA", "MAPP"}, 3, kPass2, on_use_default},
    {{"OUTL", "PHAS", ""}, 3, kBothPasses, on_outlet_phase},
    {{"FREE", "WATE", "PHAS"}, 3, kPass2, on_free_water},
    {{"EXTE", "FLAS", "ALGO"}, 3, kPass2, on_extended},
    {{"NUMB", "OF", "KNOT"}, 3, kBothPasses, on_number_of_knots},
    {{"KNOT", "", ""}, 3, kPass2, on_knots},
    {{"KNOT", "TEMP", ""}, 3, kPass2, on_knot_temps},
    {{"SKEW", "TEMP", ""}, 3, kPass2, on_skew_temps},
};

}  // namespace
}  // namespace kest::cmap

using namespace kest;

extern "C" void nuv_cmap_read_cfg(
    const char* dir, const char* model, char* title, const int64_t& pass, const int64_t& maxcomp,
    int64_t& max_mapslot, const int64_t&, const int64_t&, int64_t* thermo, int64_t& outlet_phase,
    int64_t& free_water, int64_t& thermo_check, int64_t& extended_flash, char* thermo_text,
    int64_t& ncin, int64_t& ncout, int64_t* in_comps, int64_t* out_comps, double* in_mw,
    double* out_mw, double* in_sg, double* out_sg, double* in_nbp, double* out_nbp,
    double* in_chons, double* out_chons, double* atom_data, char* in_names, char* out_names,
    int64_t* map_opts, int64_t* options, int64_t* in_map_ptr, int64_t* in_map_out,
    int64_t* split_base, int64_t* out_map_ptr, int64_t* out_map_in, int64_t* out_map_split,
    int64_t* rel_factor, char* atom_flags, char* atom_summary, int64_t& nknots, double* knots,
    double* knot_temps, char* knot_text, double* skew_temps, char* skew_text,
    double& flow_factor, double& duty_factor, char* work_names, int64_t* work_comps,
    int64_t* pair_in, int64_t* pair_out, char* pair_in_name, char* pair_out_name,
    char* gen_text, const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
    int64_t dir_len, int64_t model_len, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t, int64_t) {
  // The description is built once, on the first call, and shared by later calls. It names the
  // presets, the statement rows and the end-of-file step that `cfg::read` is given.
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "CMAP";
    x.type_prefixes = {"CMAP"};
    x.type_quoted = false;
    x.type_line_blank = false;
    x.word_count = 4;
    x.two_pass = true;
    x.kestinit = cfg::KestInit::AfterGenInit;
    x.thermcfg = true;
    x.thermo_preset = cmap::kThermoWords;
    x.reference_units = {"F"};
    x.rows = cmap::kRows;
    x.presets = cmap::presets;
    x.after_file = cmap::after_file;
    return x;
  }();
  cfg::FileNames route(dir, dir_len, model, model_len);
  // The storage binds the caller's arrays and scalars for this call only. `maxcomp` is raised to
  // at least 1 so that every fill and list read has a positive bound, and the per-pass fields
  // start from `presets`.
  cmap::Items items{.maxcomp = std::max<int64_t>(maxcomp, 1),
                    .max_mapslot = max_mapslot,
                    .thermo = thermo,
                    .outlet_phase = outlet_phase,
                    .free_water = free_water,
                    .thermo_check = thermo_check,
                    .extended_flash = extended_flash,
                    .ncin = ncin,
                    .ncout = ncout,
                    .in_comps = in_comps,
                    .out_comps = out_comps,
                    .in_mw = in_mw,
                    .out_mw = out_mw,
                    .in_sg = in_sg,
                    .out_sg = out_sg,
                    .in_nbp = in_nbp,
                    .out_nbp = out_nbp,
                    .in_chons = in_chons,
                    .out_chons = out_chons,
                    .atom_data = atom_data,
                    .in_names = in_names,
                    .out_names = out_names,
                    .map_opts = map_opts,
                    .in_map_ptr = in_map_ptr,
                    .in_map_out = in_map_out,
                    .split_base = split_base,
                    .out_map_ptr = out_map_ptr,
                    .out_map_in = out_map_in,
                    .out_map_split = out_map_split,
                    .rel_factor = rel_factor,
                    .atom_flags = atom_flags,
                    .atom_summary = atom_summary,
                    .nknots = nknots,
                    .knots = knots,
                    .knot_temps = knot_temps,
                    .knot_text = knot_text,
                    .skew_temps = skew_temps,
                    .skew_text = skew_text,
                    .flow_factor = flow_factor,
                    .duty_factor = duty_factor,
                    .work_names = work_names,
                    .work_comps = work_comps,
                    .pair_in = pair_in,
                    .pair_out = pair_out,
                    .pair_in_name = pair_in_name,
                    .pair_out_name = pair_out_name};
  cfg::Args a;
  a.directory = route.dir;
  a.model = route.model;
  a.title = title;
  a.pass = pass;
  a.general_text = gen_text;
  a.options = options;
  a.std_unit = std_unit;
  a.err_unit = err_unit;
  a.errors = &errors;
  a.thermo = thermo;
  a.thermo_text = thermo_text;
  a.thermo_text_len = cfg::kLineWidth;
  // Reading fills the caller's outputs through `items`, and errors are counted through `a.errors`
  // into `errors`.
  cfg::read(d, a, &items);
}

// The component splitter's configuration file on the common reading frame.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "models/components/csplt.h"

namespace kest::csplt {
namespace {

using cfg::Reader;
// kUnset marks a phase that no statement set. It lets after_file find phases given for outlets
// beyond the outlet count, and set the rest to 0.
constexpr int64_t kName = cfg::kNameWidth;
constexpr int64_t kUnset = -999;

// The caller's storage for one reader call. The per-stream arrays are absent
// in pass 1 (the caller's placeholders are never the reader's to touch).
struct Items {
  int64_t ncmax;
  int64_t& maxout;
  char* names;  // ncmax x 32
  int64_t& nout;
  int64_t* counts;     // streams 0..maxout
  int64_t* lists;      // ncmax per stream
  int64_t* dist_type;  // ncmax
  int64_t* ndist;      // maxout
  int64_t* has_flow_spec;
  int64_t* has_mass_frac;
  int64_t* has_ss_spec;
  int64_t* thermo;  // 75 per stream
  int64_t* phase;
  int64_t* free_water;
  int64_t* chem_flag;
  int64_t* chem_rec;
  int64_t& thermo_check;
  int64_t& ext_flash;
  int64_t& mass_unit;
  int64_t& volume_unit;
  double& mass_factor;
  double& volume_factor;
  double& energy_factor;
  // Private to one call: the FIRST and LAST components (host numbers, 0 when
  // not given) and then positions, per outlet 1..maxout; the free-water flag.
  std::vector<int64_t> first, last;
  int64_t free_water_flag = 0;
  // The count read into in pass 1, where lists are dropped.
  int64_t dropped = 0;

  // Stream k's list starts ncmax * k entries in; k = 0 is the feed.
  int64_t* list(int64_t k) const { return lists + ncmax * k; }
};

Items& items(Reader& r) { return r.items<Items>(); }

// Reference units, in the order the reader refers to them.
enum Ref : std::size_t { kLbH = 0, kCfm = 1, kLbmolH = 2, kFt3Lbmol = 3 };

void on_mass_units(Reader& r) { r.unit(items(r).mass_unit, kLbH, "MASS FLOW UNITS", true); }
void on_volume_units(Reader& r) {
  r.unit(items(r).volume_unit, kCfm, "VOLUME FLOW UNITS", true);
}

// The outlet index of a per-outlet statement (its third word). An index the
// arrays cannot hold is one error, in both passes; -1 is returned then.
int64_t outlet_index(Reader& r, int64_t lowest) {
  // The third word of the statement is taken as the index. The lowest allowed value is 1 for
  // per-outlet statements and 0 for component lists, where 0 is the feed.
  const std::string w = r.word(3);
  const int64_t i = SARQ_ATOI(w.data(), cfg::kWordWidth);
  if (i >= lowest && i <= kMaxOutlet) return i;
  r.error({"  Outlet stream index out of range" + r.on_line(), r.field(),
           "  Valid indices are 1 to 99 (0 for COMPONENTS)."});
  return -1;
}

void on_outlets(Reader& r) {
  Items& c = items(r);
  // A count above 99 is reported and leaves nout as it was. Pass 1 keeps the largest count seen as
  // maxout, which then sizes the pass-2 arrays. A count below 1 is reported by after_file.
  const int64_t n = r.integer();
  if (n > kMaxOutlet) {
    r.error({"  Outlet stream index out of range" + r.on_line(), r.field(),
             "  Valid indices are 1 to 99 (0 for COMPONENTS)."});
    return;
  }
  c.nout = n;
  if (r.pass() == 1) c.maxout = std::max(c.maxout, n);
}

void on_phase(Reader& r) {
  Items& c = items(r);
  const int64_t i = outlet_index(r, 1);
  // Pass 1 only checks the index range. Pass 2 also needs the index within the maxout fixed by
  // pass 1, because phase has only maxout entries.
  if (i < 0 || r.pass() == 1) return;
  if (i > c.maxout) {
    r.error({"  The OUTLET STREAM PHASE index" + r.on_line(), r.field(),
             "  exceeds the maximum number of streams (" + text::int_field(c.maxout, 3) + ")."});
    return;
  }
  int64_t status = 0;
  const std::string v = r.upper_value();
  SARQ_GETPHASE(v.data(), c.phase[i - 1], status, static_cast<int64_t>(v.size()));
  if (status != 0)
    r.error({"  Invalid OUTLET STREAM PHASE specification" + r.on_line(), r.field(),
             "  Valid options are VAPOR, LIQUID, 2PHASE, MIXED ", "  or LIQUID-LIQUID."});
}

// FIRST or LAST DISTRIBUTING COMPONENT of an outlet.
void distributing(Reader& r, bool first) {
  Items& c = items(r);
  const int64_t i = outlet_index(r, 1);
  if (i < 0) return;
  if (r.pass() == 1) {
    c.maxout = std::max(c.maxout, i);
    return;
  }
  if (i > c.maxout) return;  // pass 1 saw a different file
  // The value is padded to the full name width before lookup. What is stored is the host's
  // component number, which after_file turns into a position in the outlet's list.
  std::string v = r.upper_value();
  v.resize(static_cast<std::size_t>(kName), ' ');
  int64_t id = 0, status = 0;
  SARQ_COMPLOAD(v.data(), id, status, kName);
  if (status != 0) {
    r.error({std::string(first ? "  FIRST" : "  LAST") + " DISTRIBUTING COMPONENT on line" +
                 text::int_field(r.line_no(), 6),
             "  in field \"" + r.statement() + "\"", "  is not a valid component."});
    return;
  }
  (first ? c.first : c.last)[static_cast<std::size_t>(i)] = id;
}
void on_first(Reader& r) { distributing(r, true); }
void on_last(Reader& r) { distributing(r, false); }

void yes_no(Reader& r, int64_t& item, std::string_view what) {
  // The current value is the default; the answer is stored back as 1 or 0.
  bool yes = item != 0;
  r.yes_no(yes, what);
  item = yes ? 1 : 0;
}
void on_free_water(Reader& r) { yes_no(r, items(r).free_water_flag, "FREE WATER PHASE"); }
void on_extended(Reader& r) { yes_no(r, items(r).ext_flash, "EXTENDED FLASH ALGORITHM"); }

// A component list of stream k (pass 2); pass 1 reads the names and drops them.
void read_list(Reader& r, int64_t k) {
  Items& c = items(r);
  // A list is read but dropped in pass 1, after a bad index (k is -1), or when pass 2 sees an
  // index above maxout. It is counted into dropped, so the statement is still consumed and its
  // names still checked.
  if (r.pass() == 1 || k < 0 || k > c.maxout) {
    r.names(c.names, c.dropped, c.ncmax);
    return;
  }
  int64_t& count = c.counts[k];
  r.names(c.names, count, c.ncmax);
  r.components(c.names, count, c.list(k), 2);
}

void on_feed_list(Reader& r) { read_list(r, 0); }
void on_outlet_list(Reader& r) {
  const int64_t i = outlet_index(r, 0);
  // Pass 1 grows maxout to the highest outlet with a list, so every listed outlet has room in pass
  // 2.
  if (i >= 0 && r.pass() == 1) items(r).maxout = std::max(items(r).maxout, i);
  read_list(r, i);
}

// Pass 1 resets maxout. Pass 2 clears the arrays to the sizes pass 1 found: maxout + 1 counts and
// lists, maxout per-outlet entries, and phases marked unset. In both passes first and last get
// maxout + 1 zero entries, and the extended flash defaults to on.
void presets(Reader& r) {
  Items& c = items(r);
  c.nout = 0;
  if (r.pass() == 1) {
    c.maxout = 0;
  } else {
    const int64_t m = c.maxout;
    std::fill_n(c.counts, m + 1, 0);
    std::fill_n(c.lists, c.ncmax * (m + 1), 0);
    std::fill_n(c.dist_type, c.ncmax, 0);
    for (int64_t* a : {c.ndist, c.chem_flag, c.chem_rec, c.has_flow_spec, c.has_mass_frac,
                       c.has_ss_spec})
      std::fill_n(a, m, 0);
    std::fill_n(c.phase, m, kUnset);
  }
  c.first.assign(static_cast<std::size_t>(c.maxout + 1), 0);
  c.last.assign(static_cast<std::size_t>(c.maxout + 1), 0);
  c.free_water_flag = 0;
  std::fill_n(r.args().thermo_text, cfg::kLineWidth, ' ');
  c.ext_flash = 1;
  c.mass_unit = 0;
  c.volume_unit = 0;
  c.thermo_check = 0;
}

// Position (from 1) of id in a list, 0 when absent.
int64_t place(const int64_t* list, int64_t n, int64_t id) {
  const int64_t* end = list + n;
  const int64_t* it = std::find(list, end, id);
  return it == end ? 0 : static_cast<int64_t>(it - list) + 1;
}

double factor(Reader& r, std::initializer_list<int64_t> codes,
              std::initializer_list<int64_t> powers) {
  double f = 0.0;
  int64_t work = 0;
  const int64_t n = static_cast<int64_t>(codes.size());
  // Converts between the listed unit codes with the given powers. Conversion errors go into the
  // reader's error count.
  SARQ_EUCCONV(std::data(codes), std::data(powers), n, f, work, r.args().std_unit,
               r.args().err_unit, r.errors());
  return f;
}

// Looks up the host's code for a unit text; the status is not checked.
int64_t unit_code(const char* u) {
  char work[cfg::kUnitTextWidth];
  int64_t code = 0, status = 0;
  SARQ_EUCDEF(u, work, code, status, static_cast<int64_t>(std::strlen(u)), cfg::kUnitTextWidth);
  return code;
}

void after_file(Reader& r) {
  Items& c = items(r);
  if (r.pass() != 2) return;
  // Pass 1 has no arrays to fill, so all checks run in pass 2. Only outlets within both nout and
  // maxout are checked, because outlets past maxout have no storage.
  const int64_t top = std::min(c.nout, c.maxout);
  const int64_t n0 = c.counts[0];
  const int64_t* feed = c.list(0);

  // 8. Lists: an outlet without one takes the feed's.
  for (int64_t k = 0; k <= top; ++k) {
    // Presets cleared the lists, so a first entry of 0 means the outlet had no list; it then takes
    // a copy of the feed's list and count.
    if (c.list(k)[0] == 0 && n0 > 0 && k > 0) {
      c.counts[k] = n0;
      std::copy_n(feed, n0, c.list(k));
    }
    if (k == 0 && (n0 < 1 || feed[0] == 0)) {
      r.error({"  The Components for the inlet stream  ", "  have not been specified."});
    } else if (k > 0 && c.list(k)[0] == 0) {
      r.error({"  The Components for outlet stream  (" + text::int_field(k, 4) + ") ",
               "  have not been specified."});
    }
  }
  // Feed position of each component by a sorted table.
  std::vector<std::pair<int64_t, int64_t>> at;
  for (int64_t p = 1; p <= n0; ++p) at.emplace_back(feed[p - 1], p);
  std::sort(at.begin(), at.end());
  const auto feed_place = [&](int64_t id) -> int64_t {
    const auto it = std::lower_bound(at.begin(), at.end(), std::pair<int64_t, int64_t>{id, 0});
    return it != at.end() && it->first == id ? it->second : 0;
  };
  for (int64_t k = 1; k <= top; ++k)
    for (int64_t l = 0; l < c.counts[k]; ++l) {
      const int64_t id = c.list(k)[l];
      if (feed_place(id) != 0) continue;
      char name[kName];
      int64_t status = 0;
      const int64_t one = 1;
      SARQ_COMPNAME(one, &id, name, status, kName);
      r.error({"  Component \"" + text::str(name, kName) + "\" of outlet stream" +
                   text::int_field(k, 4),
               "  is not in the inlet stream component list."});
    }

  // 9. Distribution counts; the host's names; the thermodynamic check.
  for (int64_t k = 1; k <= top; ++k)
    for (int64_t l = 0; l < c.counts[k]; ++l)
      if (const int64_t p = feed_place(c.list(k)[l]); p != 0) c.dist_type[p - 1] += 1;
  for (int64_t k = 1; k <= top; ++k)
    for (int64_t l = 0; l < c.counts[k]; ++l)
      if (const int64_t p = feed_place(c.list(k)[l]); p != 0 && c.dist_type[p - 1] >= 2)
        c.ndist[k - 1] += 1;
  {
    int64_t status = 0;
    SARQ_COMPNAME(n0, feed, c.names, status, kName);
    int64_t scratch = 0;
    SARQ_THERMCHK(r.args().model, c.names, n0, feed, c.thermo, scratch, c.free_water_flag,
                  r.thermo_words(), c.thermo_check, r.args().std_unit, r.args().err_unit,
                  r.errors(), cfg::kModelWidth, kName);
  }
  // The first two thermodynamic words are read as feed positions for default first and last
  // components. The first is used only from 2 to n0 and the last only from 1 to n0 - 1. If that
  // feed component is missing from an outlet's list, the outlet falls back to 1 or to its list
  // length.
  const int64_t default_first = r.thermo_words()[0], default_last = r.thermo_words()[1];

  // 10. Distributing ranges, as positions in each outlet's list.
  if (c.nout < 1) {
    r.error({"  The number of outlet streams specified (" + text::int_field(c.nout, 4) + ") ",
             "  for a component splitter model must be ", "  greater than 0."});
  } else {
    for (int64_t k = 1; k <= top; ++k) {
      const int64_t n = c.counts[k];
      const int64_t* list = c.list(k);
      int64_t& first = c.first[static_cast<std::size_t>(k)];
      int64_t& last = c.last[static_cast<std::size_t>(k)];
      // A configured component, held as a host number, becomes its position in the outlet's list.
      // If it is absent the error is reported and the number is left as it was.
      const auto given = [&](int64_t& item, const char* which) {
        const int64_t p = n > 0 ? place(list, n, item) : 0;
        if (p != 0) {
          item = p;
          return;
        }
        r.error({std::string("  The ") + which + " DISTRIBUTING COMPONENT for stream" +
                     text::int_field(k, 6),
                 "  is not a valid component for that stream."});
      };
      if (first != 0) {
        given(first, "FIRST");
      } else if (default_first < 2 || default_first > n0) {
        first = 1;
      } else {
        const int64_t p = place(list, n, feed[default_first - 1]);
        first = p != 0 ? p : 1;
      }
      if (last != 0) {
        given(last, "LAST");
      } else if (default_last >= 1 && default_last < n0) {
        const int64_t p = place(list, n, feed[default_last - 1]);
        last = p != 0 ? p : n;
      } else {
        last = n;
      }
    }
    for (int64_t k = 1; k <= top; ++k)
      if (c.last[static_cast<std::size_t>(k)] < c.first[static_cast<std::size_t>(k)])
        r.error({"  The LAST DISTRIBUTING COMPONENT for stream" + text::int_field(k, 6),
                 "  is listed before the FIRST DISTRIBUTING COMPONENT"});
  }

  // 11. Units and their factors.
  if (c.mass_unit < 1) c.mass_unit = r.reference(kLbH).code;
  const int64_t lbmolh = r.reference(kLbmolH).code;
  c.energy_factor = factor(r, {unit_code("MM BTU/H"), lbmolh, unit_code("BTU/LBMOL")}, {0, 1, 1});
  c.mass_factor = factor(r, {c.mass_unit, lbmolh}, {0, 1});
  c.volume_factor = 0.0;
  if (c.volume_unit >= 1)
    c.volume_factor = factor(r, {c.volume_unit, r.reference(kFt3Lbmol).code, lbmolh}, {0, 1, 1});

  // 12. Per-outlet phase, free water and thermodynamic record. Free water is
  // the position of the feed's water in the outlet's own list (0 without it).
  const int64_t water = c.free_water_flag >= 1 && c.free_water_flag <= n0
                            ? feed[c.free_water_flag - 1]
                            : 0;
  for (int64_t k = 1; k <= top; ++k) {
    if (c.phase[k - 1] == kUnset) c.phase[k - 1] = 0;
    c.free_water[k - 1] = water != 0 ? place(c.list(k), c.counts[k], water) : 0;
    // Record 0 is copied to each outlet's record, kThermoWords * k words in, with words 12 and 13
    // set to that outlet's first and last positions.
    int64_t* t = c.thermo + kThermoWords * k;
    std::copy_n(c.thermo, kThermoWords, t);
    t[12] = c.first[static_cast<std::size_t>(k)];
    t[13] = c.last[static_cast<std::size_t>(k)];
  }
  // 13. Phases of outlets the outlet count leaves out.
  for (int64_t k = std::max<int64_t>(c.nout, 0) + 1; k <= c.maxout; ++k)
    if (c.phase[k - 1] != kUnset)
      r.error({"  Outlet stream " + text::int_field(k, 4) + " phase was specified, however ",
               "  this exceeds the number of streams specified (" + text::int_field(c.nout, 4) +
                   ")"});
}

using cfg::kBothPasses;
using cfg::kPass2;

// Each row gives the leading letters of the keywords, with * for the outlet index word, then the
// number of words and the passes that act on it.
constexpr cfg::Row kRows[] = {
    {{"OUTL", "STRE", ""}, 3, kBothPasses, on_outlets},
    {{"MASS", "FLOW", "UNIT"}, 3, kPass2, on_mass_units},
    {{"VOLU", "FLOW", "UNIT"}, 3, kPass2, on_volume_units},
    {{"OUTL", "STRE", "*", "PHAS"}, 4, kBothPasses, on_phase},
    {{"OUTL", "STRE", "*", "FIRS", "DIST", "COMP"}, 6, kBothPasses, on_first},
    {{"OUTL", "STRE", "*", "LAST", "DIST", "COMP"}, 6, kBothPasses, on_last},
    {{"FREE", "WATE", "PHAS"}, 3, kPass2, on_free_water},
    {{"EXTE", "FLAS", "ALGO"}, 3, kPass2, on_extended},
    {{"STRE", "COMP", ""}, 3, kBothPasses, on_feed_list},
    {{"INLE", "STRE", "COMP"}, 3, kBothPasses, on_feed_list},
    {{"OUTL", "STRE", "*", "COMP"}, 4, kBothPasses, on_outlet_list},
};

}  // namespace
}  // namespace kest::csplt

using namespace kest;

extern "C" void nuv_csplt_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass,
    const int64_t& ncmax, const int64_t&, int64_t& maxout, char* comp_names, int64_t& nout,
    int64_t* comp_counts, int64_t* comp_lists, int64_t* dist_type, int64_t* ndist,
    int64_t* has_flow_spec, int64_t* has_mass_frac, int64_t* has_ss_spec, int64_t* thermo,
    int64_t* phase, int64_t* free_water, int64_t* chem_flag, int64_t* chem_rec,
    int64_t& thermo_check, int64_t& ext_flash, char* thermo_text, char* gen_text,
    int64_t* options, const int64_t&, int64_t& mass_unit, int64_t& volume_unit,
    double& mass_factor, double& volume_factor, double& energy_factor, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t directory_len, int64_t model_len, int64_t,
    int64_t, int64_t, int64_t) {
  // The description is built once, on the first call, and then shared by both passes.
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "COMPONENT SPLITTER";
    x.type_prefixes = {"CSPL"};
    x.word_count = 6;
    x.two_pass = true;
    x.kestinit = cfg::KestInit::First;
    x.thermcfg = true;
    x.thermo_preset = csplt::kThermoWords;
    x.reference_units = {"LB/H", "CFM", "LBMOL/H", "FT3/LBMOL"};
    x.rows = csplt::kRows;
    x.unknown_name_line = "  Check the SARQ users manual for valid components ";
    x.presets = csplt::presets;
    x.after_file = csplt::after_file;
    return x;
  }();
  char dir[cfg::kDirWidth], name[cfg::kModelWidth];
  text::put(dir, cfg::kDirWidth, text::view(directory, std::max<int64_t>(directory_len, 0)));
  text::put(name, cfg::kModelWidth, text::view(model, std::max<int64_t>(model_len, 0)));
  // Pass 2 clamps maxout to 0..99 before using it to size the arrays. In pass 1 the per-stream
  // arrays are passed as null, so the handlers cannot write into the caller's placeholders; the
  // name list and the thermodynamic record are always passed.
  const bool values = pass != 1;
  if (values) maxout = std::clamp<int64_t>(maxout, 0, csplt::kMaxOutlet);
  const auto own = [&](int64_t* a) { return values ? a : nullptr; };
  csplt::Items items{.ncmax = std::max<int64_t>(ncmax, 1),
                     .maxout = maxout,
                     .names = comp_names,
                     .nout = nout,
                     .counts = own(comp_counts),
                     .lists = own(comp_lists),
                     .dist_type = own(dist_type),
                     .ndist = own(ndist),
                     .has_flow_spec = own(has_flow_spec),
                     .has_mass_frac = own(has_mass_frac),
                     .has_ss_spec = own(has_ss_spec),
                     .thermo = thermo,
                     .phase = own(phase),
                     .free_water = own(free_water),
                     .chem_flag = own(chem_flag),
                     .chem_rec = own(chem_rec),
                     .thermo_check = thermo_check,
                     .ext_flash = ext_flash,
                     .mass_unit = mass_unit,
                     .volume_unit = volume_unit,
                     .mass_factor = mass_factor,
                     .volume_factor = volume_factor,
                     .energy_factor = energy_factor,
                     .first = {},
                     .last = {}};
  cfg::Args a;
  a.directory = dir;
  a.model = name;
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
  cfg::read(d, a, &items);
}

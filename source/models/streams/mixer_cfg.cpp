// The mixer's configuration file on the common reading frame.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "models/common/flow_factors.h"
#include "models/streams/mixer.h"

namespace kest::mixer {
namespace {

using cfg::Reader;
// Width of one component name, used both for the 32-character entries of the names work list and
// for the name buffer that SARQ_COMPNAME fills.
constexpr int64_t kName = cfg::kNameWidth;

// The caller's storage for one reader call: every handler writes straight
// into it. The lists are absent in pass 1 (the caller's placeholders are
// never the reader's to touch).
struct Items {
  // Set from INLET STREAMS, and reset to 0 by presets on each pass.
  int64_t& inlet_count;
  char* names;  // limit x 32
  int64_t& default_count;
  // The STREAM COMPONENTS list's ids, loaded only in pass 2. A first id of 0 marks the list as not
  // given.
  int64_t* default_ids;  // limit
  // Clamped to at least 0 by the caller. At 0, first() reports every list as empty.
  int64_t limit;
  // Null in pass 1. Slot s takes limit entries starting at limit x (s - 1), and the outlet is slot
  // M + 1.
  int64_t* ids;     // limit x (M + 1), pass 2
  int64_t* counts;  // M + 1, pass 2
  // M. Pass 1 raises it to the highest stream number or inlet count the file names. Pass 2 keeps
  // that value, because the caller sized ids and counts from it.
  int64_t& max_stream;
  // -1 for LOSS, which is also the preset, and +1 for GAIN.
  int64_t& balance_sign;
  int64_t& phase;
  int64_t& free_water;
  int64_t& thermo_check;
  int64_t& extended_flash;
  int64_t& mass_unit;
  int64_t& volume_unit;
  double& mass_factor;
  double& volume_factor;
  double& duty_factor;
  int64_t& stream_class;
  int64_t* thermo;

  // Slot s (from 1) of the pass-2 lists.
  int64_t* slot_ids(int64_t s) const { return ids + limit * (s - 1); }
  // The first id of a list, 0 when lists hold no ids at all.
  int64_t first(const int64_t* list) const { return limit > 0 ? list[0] : 0; }
};

// Each handler reaches the caller's storage through the reader, so handlers keep no state of their
// own.
Items& items(Reader& r) { return r.items<Items>(); }

// Reference units, in the order the reader refers to them.
enum Ref : std::size_t { kLbmolH = 0, kLbH = 1, kCfm = 2, kFt3Lbmol = 3 };

// Reports a count above M as one error box: the caller's first line, the line number, the
// offending field and M itself.
void six_line_count_box(Reader& r, const std::string& first, int64_t maximum) {
  r.error({first, "  on line " + text::int_field(r.line_no(), 6), r.field(),
           "  for the mixer model is greater than the ",
           "  maximum number of streams (" + text::int_field(maximum, 4) + ") ",
           "  Run REDIZIVI to increase the number of inlet streams."});
}

void on_mass_units(Reader& r) { r.unit(items(r).mass_unit, kLbH, "MASS FLOW UNITS", true); }
void on_volume_units(Reader& r) {
  r.unit(items(r).volume_unit, kCfm, "VOLUME FLOW UNITS", true);
}

// In pass 1 a count above M raises M, so pass 2 gets a slot for each inlet. For example, with M
// preset to 1, INLET STREAMS 3 sets M to 3, and pass 2 then sees 3 <= 3 and reports nothing.
void on_inlets(Reader& r) {
  Items& c = items(r);
  c.inlet_count = r.integer();
  if (c.inlet_count <= c.max_stream) return;
  if (r.pass() == 1)
    c.max_stream = c.inlet_count;
  else
    six_line_count_box(r, "  The number of inlet streams specified (" +
                              text::int_field(c.inlet_count, 4) + ") ",
                       c.max_stream);
}

void on_phase(Reader& r) {
  int64_t status = 0;
  const std::string v = r.upper_value();
  // The value's length is passed explicitly alongside its data. Any nonzero status means the phase
  // was not recognised.
  SARQ_GETPHASE(v.data(), items(r).phase, status, static_cast<int64_t>(v.size()));
  if (status != 0)
    r.error({"  Invalid OUTLET PHASE specification on line " + text::int_field(r.line_no(), 6),
             r.field(), "  Check the SARQ manual for valid options."});
}

// A YES/NO statement into a logical item (1 or 0).
void yes_no(Reader& r, int64_t& item, std::string_view what) {
  // The item's current value seeds the flag and is written back as exactly 1 or 0, so a nonzero
  // preset behaves as YES.
  bool yes = item != 0;
  r.yes_no(yes, what);
  item = yes ? 1 : 0;
}

void on_free_water(Reader& r) { yes_no(r, items(r).free_water, "FREE WATER PHASE"); }
void on_extended(Reader& r) { yes_no(r, items(r).extended_flash, "EXTENDED FLASH ALGORITHM"); }

void on_balance(Reader& r) {
  // LOSS and GAIN are the only options accepted; anything else leaves balance_sign at its preset
  // and reports an error.
  const std::string v = r.keyword_value(4);
  if (v == "LOSS")
    items(r).balance_sign = -1;
  else if (v == "GAIN")
    items(r).balance_sign = 1;
  else
    r.error({"  Invalid ENTHALPY BALANCE option on line " + text::int_field(r.line_no(), 6),
             r.field(), "  Valid options are LOSS or GAIN."});
}

// Reads a list into the work list; in pass 2 into slot `slot` (0: the
// default list) and loads the ids.
void read_list(Reader& r, int64_t slot) {
  // Slot -1 and every pass-1 call read names only, counting into default_count, because no ids
  // list exists yet.
  Items& c = items(r);
  if (r.pass() == 1 || slot < 0) {
    r.names(c.names, c.default_count, c.limit);
    return;
  }
  if (slot == 0) {
    r.names(c.names, c.default_count, c.limit);
    r.components(c.names, c.default_count, c.default_ids, 4);
    return;
  }
  // Slot s keeps its count in counts[s - 1] and its ids at slot_ids(s). For example, with M = 3
  // the outlet (slot 4) uses counts[3] and ids from 3 x limit onward.
  int64_t& count = c.counts[slot - 1];
  r.names(c.names, count, c.limit);
  r.components(c.names, count, c.slot_ids(slot), 4);
}

// Slot 0 loads default_ids, which after_file copies into any slot left empty.
void on_default_list(Reader& r) { read_list(r, 0); }
// Pass 1 reads names only, and its M may be any value the file gave: the
// outlet slot is named in pass 2 alone, once the caller has checked M.
void on_outlet_list(Reader& r) { read_list(r, r.pass() == 1 ? -1 : items(r).max_stream + 1); }

// The third word must begin with COMP. A mismatch is reported only in pass 2, so it is not boxed
// twice.
void on_stream_list(Reader& r) {
  Items& c = items(r);
  if (r.word(3).substr(0, 4) != "COMP") {
    if (r.pass() == 2)
      r.error({"  Invalid keywords identified on line " + text::int_field(r.line_no(), 6),
               "  in field \"" + r.statement() + "\"", "  Check the SARQ manual for valid keywords."});
    return;
  }
  const std::string w = r.word(2);
  // The stream number is parsed from the second word, read at its fixed word width.
  const int64_t n = SARQ_ATOI(w.data(), cfg::kWordWidth);
  // In pass 1 an n above M raises M, so "STREAM 5 COMPONENTS" with M = 2 makes M = 5 and pass 2
  // loads slot 5. An n below 1 in pass 1 falls through to a names-only read.
  if (n > c.max_stream || n < 1) {
    if (r.pass() == 1 && n > c.max_stream) {
      c.max_stream = n;
    } else if (r.pass() == 2) {
      // A number below 1 names no slot: its names are read into the work
      // list only, so nothing outside the lists is touched.
      six_line_count_box(r, "  The stream number specified (" + text::int_field(n, 4) + ") ",
                         c.max_stream);
      read_list(r, -1);
      return;
    }
  }
  read_list(r, r.pass() == 1 ? -1 : n);
}

// Pass 1 resets M to 1. Pass 2 instead zeroes all M + 1 slots, so that a zero first id reliably
// means a list was not given.
void presets(Reader& r) {
  Items& c = items(r);
  c.inlet_count = 0;
  if (r.pass() == 1) {
    c.max_stream = 1;
  } else {
    std::fill_n(c.ids, c.limit * (c.max_stream + 1), 0);
    std::fill_n(c.counts, c.max_stream + 1, 0);
    std::fill_n(c.default_ids, c.limit, 0);
  }
  c.phase = 0;
  c.free_water = 0;
  c.balance_sign = -1;
  std::fill_n(r.args().thermo_text, cfg::kLineWidth, ' ');
  c.thermo_check = 0;
  c.extended_flash = 1;
  c.mass_unit = 0;
  c.volume_unit = 0;
  c.stream_class = 0;
}

// Runs its checks in pass 2 only, once the whole file has been read.
void after_file(Reader& r) {
  Items& c = items(r);
  if (r.pass() != 2) return;
  const int64_t n = c.inlet_count;
  const int64_t outlet = c.max_stream + 1;
  const auto take_default = [&](int64_t slot) {
    c.counts[slot - 1] = c.default_count;
    std::copy_n(c.default_ids, c.default_count, c.slot_ids(slot));
  };
  // Bounding k by M as well keeps every slot access inside the lists, even when an inlet count
  // above M has already been reported.
  for (int64_t k = 1; k <= n && k <= c.max_stream; ++k) {
    if (c.first(c.slot_ids(k)) != 0) continue;
    if (c.first(c.default_ids) != 0)
      take_default(k);
    else
      r.error({"  The Components for inlet stream  (" + text::int_field(k, 4) + ") ",
               "  have not been specified."});
  }
  // The outlet falls back to the default list exactly as inlets do.
  if (c.first(c.slot_ids(outlet)) == 0) {
    if (c.first(c.default_ids) != 0)
      take_default(outlet);
    else
      r.error({"  The Components for the outlet stream  ", "  have not been specified."});
  }
  // d is the outlet's final count, after any default list has been copied in.
  const int64_t d = c.counts[outlet - 1];
  const int64_t* out = c.slot_ids(outlet);
  for (int64_t k = 1; k <= n && k <= c.max_stream; ++k)
    for (int64_t i = 0; i < c.counts[k - 1]; ++i) {
      const int64_t id = c.slot_ids(k)[i];
      // Every id in each inlet must also appear among the outlet's d ids; the search is linear.
      if (std::find(out, out + d, id) != out + d) continue;
      char name[kName];
      int64_t status = 0;
      const int64_t one = 1;
      // Looks up the single missing id's name for the error message.
      SARQ_COMPNAME(one, &id, name, status, kName);
      r.error({"  Component \"" + text::str(name, kName) + "\" is specified in stream  " +
                   text::int_field(k, 2),
               "  but not in the outlet stream."});
    }
  int64_t status = 0;
  // Overwrites the names work list with the outlet's abbreviations, which SARQ_THERMCHK then
  // reads.
  SARQ_COMPABBR(d, out, c.names, status, kName);
  const int64_t model_len = 32;
  SARQ_THERMCHK(r.args().model, c.names, d, out, c.thermo, c.phase, c.free_water,
                r.thermo_words(), c.thermo_check, r.args().std_unit, r.args().err_unit,
                r.errors(), model_len, kName);
  if (n < 1)
    r.error({"  The number of inlet streams specified (" + text::int_field(n, 4) + ") ",
             "  for a mixer model is must be greater than 1."});
  // A mass unit below 1 means no MASS FLOW UNITS statement, so the LB/H reference code is used
  // instead.
  if (c.mass_unit < 1) c.mass_unit = r.reference(kLbH).code;

  cfg::flow_factors(c.mass_unit, c.volume_unit, c.mass_factor, c.volume_factor, c.duty_factor,
                    r.args().std_unit, r.args().err_unit, r.errors());
  // Returns the outlet's count through default_count, matching the abbreviations now held in
  // names.
  c.default_count = d;
}

using cfg::kBothPasses;
using cfg::kPass2;

// Each row gives keyword prefixes, how many words to match, the passes it runs in and its handler.
// Rows that can change M or read list names run in both passes; all others run in pass 2 only.
constexpr cfg::Row kRows[] = {
    {{"MASS", "FLOW", "UNIT"}, 3, kPass2, on_mass_units},
    {{"VOLU", "FLOW", "UNIT"}, 3, kPass2, on_volume_units},
    {{"INLE", "STRE", ""}, 3, kBothPasses, on_inlets},
    {{"OUTL", "PHAS", ""}, 3, kPass2, on_phase},
    {{"FREE", "WATE", "PHAS"}, 3, kPass2, on_free_water},
    {{"EXTE", "FLAS", "ALGO"}, 3, kPass2, on_extended},
    {{"STRE", "COMP", ""}, 3, kBothPasses, on_default_list},
    {{"OUTL", "STRE", "COMP"}, 3, kBothPasses, on_outlet_list},
    {{"ENTH", "BALA", ""}, 3, kPass2, on_balance},
    // "STREAM n COMPONENTS": the second word is a number, so only the first
    // is matched here and the third is checked by the handler.
    {{"STRE"}, 1, kBothPasses, on_stream_list},
};

}  // namespace

}  // namespace kest::mixer

using namespace kest;

extern "C" void nuv_mixer_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass,
    int64_t& inlet_count, char* names, int64_t& default_count, int64_t* default_ids,
    const int64_t& limit, int64_t* ids, int64_t* counts, int64_t& max_stream,
    int64_t& balance_sign, int64_t* thermo, const int64_t&, int64_t& phase, int64_t& free_water,
    int64_t& thermo_check, int64_t& extended_flash, char* thermo_text, char* general_text,
    int64_t& mass_unit, int64_t& volume_unit, double& mass_factor, double& volume_factor,
    double& duty_factor, int64_t* options, const int64_t&, int64_t& stream_class,
    const int64_t& report_unit, const int64_t& message_unit, int64_t& errors,
    int64_t directory_len, int64_t model_len, int64_t, int64_t, int64_t, int64_t) {
  // A function-local static, so the description is built only on the first call.
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "MIXER";
    x.type_prefixes = {"MIXE", "FLAS"};
    x.word_count = 4;
    x.two_pass = true;
    x.kestinit = cfg::KestInit::FirstCheckAfterUnits;
    x.thermcfg = true;
    x.thermo_preset = mixer::kThermoWords;
    x.reference_units = {"LBMOL/H", "LB/H", "CFM", "FT3/LBMOL"};
    x.rows = mixer::kRows;
    x.presets = mixer::presets;
    x.after_file = mixer::after_file;
    return x;
  }();
  // The frame reads the directory and model name at their full widths.
  char dir[cfg::kDirWidth], name[cfg::kModelWidth];
  // A negative length clamps to 0, giving an empty view; the text is then padded to the frame's
  // full width.
  text::put(dir, cfg::kDirWidth, text::view(directory, std::max<int64_t>(directory_len, 0)));
  text::put(name, cfg::kModelWidth, text::view(model, std::max<int64_t>(model_len, 0)));
  // Any pass other than 1 is treated as the pass that fills the lists.
  const bool values = pass != 1;
  mixer::Items items{.inlet_count = inlet_count,
                     .names = names,
                     .default_count = default_count,
                     .default_ids = default_ids,
                     .limit = std::max<int64_t>(limit, 0),
                     .ids = values ? ids : nullptr,
                     .counts = values ? counts : nullptr,
                     .max_stream = max_stream,
                     .balance_sign = balance_sign,
                     .phase = phase,
                     .free_water = free_water,
                     .thermo_check = thermo_check,
                     .extended_flash = extended_flash,
                     .mass_unit = mass_unit,
                     .volume_unit = volume_unit,
                     .mass_factor = mass_factor,
                     .volume_factor = volume_factor,
                     .duty_factor = duty_factor,
                     .stream_class = stream_class,
                     .thermo = thermo};
  // Frame arguments that sit outside Items: texts, options, units and the shared error count.
  cfg::Args a;
  a.directory = dir;
  a.model = name;
  a.title = title;
  a.pass = pass;
  a.general_text = general_text;
  a.options = options;
  a.std_unit = report_unit;
  a.err_unit = message_unit;
  // The frame and after_file count errors through this pointer, so they accumulate into the
  // caller's errors.
  a.errors = &errors;
  a.thermo = thermo;
  a.thermo_text = thermo_text;
  a.thermo_text_len = cfg::kLineWidth;
  cfg::read(d, a, &items);
}

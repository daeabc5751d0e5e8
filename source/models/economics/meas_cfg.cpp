// The measurement block's configuration file on the common reading frame.
// Pass 1 finds the table capacity; pass 2 fills the tables, and with two or
// more data sources reads the file a second time for the descriptions and
// tagnames of the other sources, whose element (s - 1) M + i needs the final
// measurement count M.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "models/economics/meas.h"

namespace kest::meas {
namespace {

using cfg::Reader;

// Right-justified integer fields of 3 and 6 characters, used in the messages.
std::string n3(int64_t v) { return text::int_field(v, 3); }
std::string n6(int64_t v) { return text::int_field(v, 6); }

// The largest index a statement kind was given (from 1).
struct Largest {
  // Each entry starts at 1, so the capacity computed in pass 1 is at least one element even
  // without any indexed statement.
  int64_t plant = 1, model = 1, desc = 1, desc_source = 1, tag = 1, tag_source = 1, factor_a = 1,
          factor_b = 1, weight = 1;
};

struct Items {
  // This is 1 in pass 1, whatever the caller passes, so the tables are then only one element long.
  int64_t capacity;  // D: elements of every table (pass 2)
  // Sum of every measurement-count statement in the file, while count keeps only the last one.
  int64_t& total;
  int64_t& count;
  int64_t& sources;
  char* plant_units;
  char* model_units;
  int64_t* plant_index;
  int64_t* model_index;
  double* factor_a;
  double* factor_b;
  char* descriptions;
  char* tagnames;
  int64_t& multiplier;
  int64_t& plant_calc;
  int64_t* kinds;
  // When set, this silences the unit information messages in units().
  bool suppress = false;
  Largest largest;
};

Items& items(Reader& r) { return r.items<Items>(); }

// The statement's index "(i)" or "(i,s)"; a missing item counts as 1.
struct Index {
  int64_t i = 1, s = 1;
};

// Both fields are pre-filled with blanks, so a missing item reads as blank and counts as 1: "(4)"
// gives i = 4 and s = 1.
Index index_of(Reader& r) {
  char fields[2 * kTextWidth];
  std::memset(fields, ' ', sizeof fields);
  r.paren_fields(fields, 2, kTextWidth);
  const auto one = [](const char* f) {
    const std::size_t n = text::length(f, kTextWidth);
    return n == 0 ? int64_t{1} : SARQ_ATOI(f, static_cast<int64_t>(n));
  };
  return {one(fields), one(fields + kTextWidth)};
}

std::string value_text(Reader& r) { return std::string(text::trim_left(r.value())); }

// Statements with one index "(i)" into one table. What the messages call the
// table, how the index is tracked and what the statement sets.
struct Indexed {
  const char* what;     // "plant unit", "model unit", ...
  int64_t Largest::*tracker;
  void (*set)(Reader&, int64_t i);
};

void one_index(Reader& r, const Indexed& k) {
  Items& c = items(r);
  const int64_t i = index_of(r).i;
  // In pass 1 the tables are one element long, so only the largest index is recorded, without any
  // range check.
  if (r.pass() == 1) {
    c.largest.*k.tracker = std::max(c.largest.*k.tracker, i);
    return;
  }
  // An index outside 1 ... capacity is reported and is neither stored nor tracked.
  if (i < 1 || i > c.capacity) {
    r.error({"  Invalid " + std::string(k.what) + " index (" + n3(i) + ")" + r.on_line(),
             r.field(), "", "  Maximum index allowed: " + n3(c.capacity)});
    return;
  }
  k.set(r, i);
  c.largest.*k.tracker = std::max(c.largest.*k.tracker, i);
}

void put_text(char* table, int64_t i, Reader& r) {
  text::put_element(table, i, kTextWidth, value_text(r));
}

void on_plant_units(Reader& r) {
  one_index(r, {"plant unit", &Largest::plant,
                [](Reader& x, int64_t i) { put_text(items(x).plant_units, i, x); }});
}
void on_model_units(Reader& r) {
  one_index(r, {"model unit", &Largest::model,
                [](Reader& x, int64_t i) { put_text(items(x).model_units, i, x); }});
}
void on_weighted_error(Reader& r) {
  one_index(r, {"weighted error", &Largest::weight, [](Reader& x, int64_t i) {
                  const std::string v = x.upper_value();
                  const char c = v.empty() ? ' ' : v[0];
                  // Only the first upper-cased character counts: Y or L gives 1 (weighted), S
                  // gives 2 (squared), and anything else, blank included, gives 0. The table is
                  // 0-based.
                  items(x).kinds[i - 1] = (c == 'Y' || c == 'L') ? 1 : c == 'S' ? 2 : 0;
                }});
}
// A conversion factor replaces the unit look-up of its measurement.
void set_factor(Reader& r, int64_t i, double* table) {
  Items& c = items(r);
  table[i - 1] = r.real();
  c.plant_index[i - 1] = 0;
  c.model_index[i - 1] = 0;
}
void on_factor_a(Reader& r) {
  one_index(r, {"conversion factor", &Largest::factor_a,
                [](Reader& x, int64_t i) { set_factor(x, i, items(x).factor_a); }});
}
void on_factor_b(Reader& r) {
  one_index(r, {"conversion factor", &Largest::factor_b,
                [](Reader& x, int64_t i) { set_factor(x, i, items(x).factor_b); }});
}

// DESCRIPTION (i,s) and TAGNAME (i,s): source 1 in the first reading, the
// other sources in the second.
struct PerSource {
  const char* what;          // "description", "tagname"
  bool source_on_own_line;   // the source box gives "on line" a line of its own
  int64_t Largest::*index_tracker;
  int64_t Largest::*source_tracker;
  char* Items::*table;
};

void per_source(Reader& r, const PerSource& k) {
  Items& c = items(r);
  const Index x = index_of(r);
  if (r.pass() == 1) {
    c.largest.*k.index_tracker = std::max(c.largest.*k.index_tracker, x.i);
    c.largest.*k.source_tracker = std::max(c.largest.*k.source_tracker, x.s);
    return;
  }
  // In the first reading of pass 2, statements for sources 2 and up are skipped entirely, not even
  // tracked; they are stored in the second reading, once count is final.
  if (r.reading() == 1 && x.s > 1) return;
  const int64_t limit = r.reading() == 1 ? c.capacity : c.count;
  if (x.i < 1 || x.i > limit) {
    r.error({"  Invalid " + std::string(k.what) + " index (" + n3(x.i) + ")" + r.on_line(),
             r.field(), "", "  Maximum measurements allowed: " + n3(c.capacity)});
    return;
  }
  if (x.s < 1 || x.s > c.sources) {
    const std::string head =
        "  Invalid " + std::string(k.what) + " data source index (" + n3(x.s) + ")";
    std::vector<std::string> lines;
    if (k.source_on_own_line) {
      lines = {head + " ", "  on line " + n6(r.line_no())};
    } else {
      lines = {head + r.on_line()};
    }
    lines.push_back(r.field());
    lines.push_back("");
    lines.push_back("  Maximum data sources allowed: " + n3(c.sources));
    r.error(lines);
    return;
  }
  // For example, with 5 measurements, statement (3,2) goes to element 8.
  const int64_t element = (x.s - 1) * c.count + x.i;
  // The capacity holds every element of a file that passed the checks; an
  // element beyond it is not written.
  if (element >= 1 && element <= c.capacity)
    text::put_element(c.*k.table, element, kTextWidth, value_text(r));
  c.largest.*k.index_tracker = std::max(c.largest.*k.index_tracker, x.i);
  c.largest.*k.source_tracker = std::max(c.largest.*k.source_tracker, x.s);
}

void on_description(Reader& r) {
  per_source(r, {"description", true, &Largest::desc, &Largest::desc_source,
                 &Items::descriptions});
}
void on_tagname(Reader& r) {
  per_source(r, {"tagname", false, &Largest::tag, &Largest::tag_source,
                 &Items::tagnames});
}

// Every statement overwrites count and adds to total. Pass 2 requires the running total to stay
// within 1 ... capacity: statements of 4 and then 3 with capacity 6 fail at the second.
void on_measurements(Reader& r) {
  Items& c = items(r);
  const int64_t m = r.integer();
  c.count = m;
  c.total += m;
  if (r.pass() == 2 && (c.total < 1 || c.total > c.capacity || m < 1))
    r.error({"  Too many measurements (" + n3(c.total) + ") in model/plant",
             "  on line " + n6(r.line_no()), r.field(), "",
             "  Maximum measurements allowed: " + n6(c.capacity)});
}

void on_sources(Reader& r) {
  Items& c = items(r);
  c.sources = r.integer();
  // Pass 2 only rejects fewer than one source; there is no upper limit here.
  if (r.pass() == 2 && c.sources < 1)
    r.error({"  Invalid NUMBER OF DATA SOURCES (" + n3(c.sources) + ")" + r.on_line(), r.field(),
             "", "  At least 1 data source is required."});
}

void on_suppress(Reader& r) { r.yes_no(items(r).suppress, "SUPPRESS MESSAGES"); }

void on_multiplier(Reader& r) {
  std::string v = r.keyword_value(4);
  // Padding to four characters makes "NO" compare as "NO  " and "YES" as "YES ".
  v.resize(4, ' ');
  if (v == "YES ")
    items(r).multiplier = 1;
  else if (v == "NO  ")
    items(r).multiplier = 0;
  else
    r.error({"  Invalid MULTIPLIER PARAMETER option" + r.on_line(), r.field(), "",
             "  Valid options are YES or NO."});
}

void on_plant_calc(Reader& r) {
  const std::string v = r.upper_value();
  // Only the first character is tested, so "Y" and "YES" both give 1.
  const char c = v.empty() ? ' ' : v[0];
  if (c == 'Y')
    items(r).plant_calc = 1;
  else if (c == 'N')
    items(r).plant_calc = 0;
  else
    r.error({"  Invalid PLANT CALCULATED VALUE option" + r.on_line(), r.field(), "",
             "  Valid options are YES or NO."});
}

// Read with its continuation lines and not used.
void on_link(Reader& r) {
  // The text and the status are read into locals and then dropped.
  char scratch[2 * cfg::kLineWidth];
  int64_t n = 0, status = 0;
  r.names(scratch, n, 2, cfg::kLineWidth, status);
}

// The scalar defaults are one measurement, one source, multiplier on and plant calculation off.
void presets(Reader& r) {
  Items& c = items(r);
  c.total = 0;
  c.count = 1;
  c.sources = 1;
  c.multiplier = 1;
  c.plant_calc = 0;
  c.suppress = false;
  c.largest = Largest{};
  // The tables are blanked only in pass 2 with a capacity of at least 1. Indices preset to -999
  // are non-zero, so units() still looks them up; factor A defaults to 1 and factor B to 0.
  if (r.pass() != 2 || c.capacity < 1) return;
  const auto d = static_cast<std::size_t>(c.capacity);
  const std::size_t chars = d * static_cast<std::size_t>(kTextWidth);
  std::memset(c.plant_units, ' ', chars);
  std::memset(c.model_units, ' ', chars);
  std::memset(c.descriptions, ' ', chars);
  std::memset(c.tagnames, ' ', chars);
  std::fill(c.plant_index, c.plant_index + d, int64_t{-999});
  std::fill(c.model_index, c.model_index + d, int64_t{-999});
  std::fill(c.factor_a, c.factor_a + d, 1.0);
  std::fill(c.factor_b, c.factor_b + d, 0.0);
  std::fill(c.kinds, c.kinds + d, int64_t{0});
}

// The other sources' descriptions and tagnames need the final count: the file
// once more, when the tables hold them.
void end_of_reading(Reader& r) {
  Items& c = items(r);
  // A second reading is needed only in pass 2 with two or more sources.
  if (r.pass() != 2 || c.sources < 2) return;
  // For example, 4 measurements and 3 sources need 12 elements; with a capacity of 10 this reports
  // an error and does not read again.
  if (c.count * c.sources <= c.capacity) {
    r.read_again();
    return;
  }
  r.error({"  Too many measurements and data sources specified.",
           "            Number of measurements: " + n6(c.count),
           "            Number of data sources: " + n6(c.sources),
           "    Maximum measurements available: " + n6(c.capacity),
           "        Maximum measurements total: " + n6(c.capacity), "",
           "  Measurements required = measurements * data sources", "",
           "  Run REDIZIVI to increase the maximum measurements."});
}

// Pass 1: the capacity. Tables hold one element per measurement and source,
// so with several sources the largest count or index is multiplied by the
// largest source count or index.
void capacity_result(Items& c) {
  const Largest& l = c.largest;
  // Uses the last measurement count, not total. For example, count 3 with a largest description
  // index of 5 and a largest tagname source of 2 gives 5 * 2 = 10, returned to the caller in
  // count.
  const int64_t m = std::max({c.count, l.plant, l.model, l.desc, l.tag, l.factor_a, l.factor_b,
                              l.weight});
  const int64_t s = std::max({int64_t{1}, c.sources, l.desc_source, l.tag_source});
  c.count = m * s;
}

void largest_checks(Reader& r) {
  Items& c = items(r);
  const Largest& l = c.largest;
  // The two message lambdas differ only in where the line breaks.
  const auto greater = [&](const std::string& what, int64_t n) {
    if (n > c.count)
      r.error({"  The largest " + what + " index (" + n3(n) + ") is greater",
               "  than the number of measurements (" + n3(c.count) + ")."});
  };
  const auto greater_is = [&](const std::string& what, int64_t n) {
    if (n > c.count)
      r.error({"  The largest " + what + " index (" + n3(n) + ") is",
               "  greater than the number of measurements (" + n3(c.count) + ")."});
  };
  const auto sources = [&](const std::string& what, int64_t n) {
    if (n > c.sources)
      r.error({"  The largest " + what + " data source index (" + n3(n) + ") ",
               "  is greater than the number of data sources (" + n3(c.sources) + ")."});
  };
  greater("plant unit", l.plant);
  greater("model unit", l.model);
  greater("description", l.desc);
  sources("description", l.desc_source);
  greater("tagname", l.tag);
  sources("tagname", l.tag_source);
  greater_is("conversion factor A", l.factor_a);
  greater_is("conversion factor B", l.factor_b);
  greater_is("weighted error", l.weight);
}

std::string unit_named(const char* text) {
  const std::string_view v = text::view(text, kTextWidth);
  // A blank unit is shown as a single blank in the message.
  return v.empty() ? std::string(" ") : std::string(v);
}

void units(Reader& r) {
  Items& c = items(r);
  const auto tell = [&](std::vector<std::string> lines) {
    if (!c.suppress) r.info(lines);
  };
  const std::string tail = "  User conversion factors will be used.";
  const auto unknown = [&](const char* unit_text, const char* which, int64_t i) {
    tell({"  Unknown engineering units (" + unit_named(unit_text) + ") specified for",
          "  " + std::string(which) + " units " + n3(i) + ".", "", tail});
  };
  // Stopping at the capacity keeps a count larger than the tables from reading past them.
  for (int64_t i = 1; i <= std::min(c.count, c.capacity); ++i) {
    char* plant = text::element(c.plant_units, i, kTextWidth);
    char* model = text::element(c.model_units, i, kTextWidth);
    const bool plant_blank = text::length(plant, kTextWidth) == 0;
    const bool model_blank = text::length(model, kTextWidth) == 0;
    // With no units given there is no message and no conversion; with only one unit, the user
    // factors are announced and no look-up is made.
    if (plant_blank && model_blank) continue;
    if (plant_blank || model_blank) {
      tell({"  Only one engineering unit has been specified for ",
            "  measurement " + n3(i) + ".", "", tail});
      continue;
    }
    int64_t status = 0;
    // Compares the first four model-unit characters, upper-cased. This path runs even when a
    // factor statement zeroed the indices, and it sets only the model index.
    if (text::upper(std::string_view(model, 4)) == "SYST") {
      // The model unit is the plant unit: the host names it in the model text.
      SARQ_EUCDEF(plant, model, c.model_index[i - 1], status, kTextWidth, kTextWidth);
      if (status != 0) unknown(plant, "plant", i);
      continue;
    }
    // Index 0 marks a measurement with a factor statement. The status is reset before the model
    // look-up, so a failed plant look-up is not reported again as a model failure.
    if (c.plant_index[i - 1] != 0) {
      SARQ_EUCINDEX(plant, c.plant_index[i - 1], status, kTextWidth);
      if (status != 0) unknown(plant, "plant", i);
    }
    status = 0;
    if (c.model_index[i - 1] != 0) {
      SARQ_EUCINDEX(model, c.model_index[i - 1], status, kTextWidth);
      if (status != 0) unknown(model, "model", i);
    }
  }
}

// Only the first character is tested, so a text starting with a blank or a control character
// counts as blank.
bool blank(const char* t) { return t[0] <= ' '; }

void default_names(Items& c) {
  const int64_t m = c.count;
  const auto at = [&](char* table, int64_t i, int64_t s) -> char* {
    const int64_t e = (s - 1) * m + i;
    // Elements beyond the capacity yield nullptr and are skipped.
    return e >= 1 && e <= c.capacity ? text::element(table, e, kTextWidth) : nullptr;
  };
  for (int64_t i = 1; i <= m; ++i) {
    char* first = at(c.descriptions, i, 1);
    if (first == nullptr) continue;
    // The loop starts at source 1 itself. If every description of measurement 2 is blank, source 1
    // gets "Measurement 2" and then every other source copies it.
    for (int64_t s = 1; s <= c.sources; ++s) {
      char* d = at(c.descriptions, i, s);
      if (d == nullptr || !blank(d)) continue;
      if (blank(first))
        text::put(d, kTextWidth, "Measurement " + std::to_string(i));
      else if (d != first)
        std::memcpy(d, first, static_cast<std::size_t>(kTextWidth));
    }
  }
  for (int64_t i = 1; i <= m; ++i) {
    char* first = at(c.tagnames, i, 1);
    if (first == nullptr) continue;
    // A blank source-1 tagname takes the first non-blank tagname of sources 2 and up. If all are
    // blank, the tagnames stay blank and the structure is named from the descriptions.
    if (blank(first) && c.sources >= 2) {
      for (int64_t s = 2; s <= c.sources; ++s) {
        const char* t = at(c.tagnames, i, s);
        if (t != nullptr && !blank(t)) {
          std::memcpy(first, t, static_cast<std::size_t>(kTextWidth));
          break;
        }
      }
      if (blank(first)) continue;
    }
    for (int64_t s = 2; s <= c.sources; ++s) {
      char* t = at(c.tagnames, i, s);
      if (t != nullptr && blank(t)) std::memcpy(t, first, static_cast<std::size_t>(kTextWidth));
    }
  }
}

void after_file(Reader& r) {
  Items& c = items(r);
  if (r.pass() == 1) {
    capacity_result(c);
    return;
  }
  // The checks, unit look-ups and default names run only after an error-free pass 2, in this
  // order.
  if (r.errors() != 0) return;
  largest_checks(r);
  units(r);
  default_names(c);
}

constexpr unsigned kBoth = cfg::kBothPasses;
constexpr unsigned kAlways = cfg::kBothPasses | cfg::kRereadToo;

// The two spellings of the measurement count share one handler. Descriptions and tagnames carry
// the re-read flag, which per_source needs in order to store the other sources in the second
// reading.
constexpr cfg::Row kRows[] = {
    {{"SUPP", "MESS", ""}, 3, cfg::kPass2, on_suppress},
    {{"NUMB", "OF", "MEAS"}, 3, kBoth, on_measurements},
    {{"NUMB", "MEAS", ""}, 3, kBoth, on_measurements},
    {{"NUMB", "OF", "DATA", "SOUR"}, 4, kBoth, on_sources},
    {{"MULT", "PARA", ""}, 3, cfg::kPass2, on_multiplier},
    {{"PLAN", "CALC", "VALU"}, 3, cfg::kPass2, on_plant_calc},
    {{"PLAN", "UNIT", ""}, 3, kBoth, on_plant_units},
    {{"MODE", "UNIT", ""}, 3, kBoth, on_model_units},
    {{"DESC", "", ""}, 3, kAlways, on_description},
    {{"TAGN", "", ""}, 3, kAlways, on_tagname},
    {{"WEIG", "ERRO", ""}, 3, kBoth, on_weighted_error},
    {{"CONV", "FACT", "A"}, 3, kBoth, on_factor_a},
    {{"CONV", "FACT", "B"}, 3, kBoth, on_factor_b},
    {{"LINK", "ATTR", ""}, 3, kAlways, on_link},
    {{"MEAS", "PARA", ""}, 3, kAlways, nullptr},
};

const cfg::Description& description() {
  // Built once, on the first call, and shared by every later read.
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "MEASUREMENT";
    x.type_prefixes = {"MEAS"};
    x.type_text = cfg::TypeText::Statement;
    x.word_count = 4;
    x.two_pass = true;
    x.rows = kRows;
    x.presets = presets;
    x.end_of_reading = end_of_reading;
    x.after_file = after_file;
    return x;
  }();
  return d;
}

}  // namespace
}  // namespace kest::meas

using namespace kest;

extern "C" void nuv_meas_read_cfg(const char* directory, const char* model, char* title,
                                  const int64_t& pass, const int64_t& capacity, int64_t& total,
                                  int64_t& count, int64_t& sources, char* plant_units,
                                  char* model_units, int64_t* plant_index, int64_t* model_index,
                                  double* factor_a, double* factor_b, char* descriptions,
                                  char* tagnames, int64_t& multiplier, int64_t& plant_calc,
                                  int64_t* kinds, char* general_text, int64_t* options,
                                  const int64_t&, const int64_t& std_unit, const int64_t& err_unit,
                                  int64_t& errors, int64_t, int64_t, int64_t, int64_t, int64_t,
                                  int64_t, int64_t, int64_t) {
  // Any pass other than 1 is treated as pass 2, and pass 1 always runs with capacity 1.
  meas::Items it{pass == 1 ? 1 : capacity, total, count, sources, plant_units, model_units,
                 plant_index, model_index, factor_a, factor_b, descriptions, tagnames,
                 multiplier, plant_calc, kinds, false, meas::Largest{}};
  cfg::Args a;
  a.directory = directory;
  a.model = model;
  a.title = title;
  a.pass = pass == 1 ? 1 : 2;
  a.general_text = general_text;
  a.options = options;
  a.std_unit = std_unit;
  a.err_unit = err_unit;
  // The frame adds its errors to the caller's count through this pointer.
  a.errors = &errors;
  cfg::read(meas::description(), a, &it);
}

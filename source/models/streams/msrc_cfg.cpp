// The multiple-source configuration file on the common reading frame: two
// passes, the first finding the capacities the lists are sized from, the
// second filling them.
#include <algorithm>
#include <string>
#include <string_view>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"
#include "models/streams/msrc.h"

namespace kest::msrc {
namespace {

using cfg::Reader;
// Width of one component name in the caller's name list.
constexpr int64_t kName = cfg::kNameWidth;

// The caller's storage for one reader call. The three description lists are
// absent in pass 1.
struct Items {
  int64_t* comp_ids;
  char* comp_names;  // limit x 32
  int64_t limit;
  // In pass 1 this is also raised to the highest source number that an input description names.
  int64_t& source_count;
  int64_t& input_count;
  int64_t& grouping;
  char* input_descs;   // input capacity x source capacity x 30, pass 2
  char* output_descs;  // input capacity x 30, pass 2
  char* source_names;  // source capacity x 16, pass 2
  // Both capacities are set by after_file at the end of pass 1 and only read in pass 2.
  int64_t& input_cap;
  int64_t& source_cap;
};

// What the reader keeps between its statements (one file at a time).
struct State {
  int64_t comp_count = 0;
  bool stream_grouping = false;
  std::string outlet = "Output";
};
// The state is file-wide and global, so only one file can be read at a time. presets resets it at
// the start of each pass.
State g_state;

Items& items(Reader& r) { return r.items<Items>(); }

// The number in statement word k (its first four characters).
int64_t number(const Reader& r, int k) {
  const std::string w = r.word(k);
  return SARQ_ATOI(w.data(), cfg::kWordWidth);
}

// The value without its leading blanks.
std::string trimmed_value(const Reader& r) {
  const std::string v = r.value();
  return std::string(text::trim_left(v));
}

// The line number in a six-character field, for the error heads.
std::string line6(const Reader& r) { return text::int_field(r.line_no(), 6); }

// The count is kept in both passes, but it is checked only in pass 2, once source_cap is known
// from pass 1.
void on_sources(Reader& r) {
  Items& c = items(r);
  c.source_count = r.integer();
  if (r.pass() != 2) return;
  const std::string head = "  Invalid NUMBER OF DATA SOURCES on line " + line6(r);
  if (c.source_count > c.source_cap)
    r.error({head, r.field(), "  The maximum input value is: " + text::int_field(c.source_cap, 6)});
  else if (c.source_count < 1)
    r.error({head, r.field(), "  The number must be a positive integer."});
}

// Same scheme as on_sources: the count is stored in each pass and checked against input_cap in
// pass 2.
void on_inputs(Reader& r) {
  Items& c = items(r);
  c.input_count = r.integer();
  if (r.pass() != 2) return;
  const std::string head = "  Invalid NUMBER OF INPUTS on line " + line6(r);
  if (c.input_count > c.input_cap)
    r.error({head, r.field(),
             "  The maximum number of inputs is: " + text::int_field(c.input_cap, 6)});
  else if (c.input_count < 1)
    r.error({head, r.field(), "  The number must be a positive integer."});
}

// Only the first four upper-case letters count. STREAM is the source grouping with the stream flag
// set; after_file then derives the input count from the components. An unknown option is reported
// in whichever pass reads it.
void on_grouping(Reader& r) {
  Items& c = items(r);
  const std::string v = r.upper_value();
  const std::string_view w = std::string_view(v).substr(0, 4);
  if (w == "INPU") {
    c.grouping = kByInput;
  } else if (w == "SOUR") {
    c.grouping = kBySource;
  } else if (w == "STRE") {
    c.grouping = kBySource;
    g_state.stream_grouping = true;
  } else {
    r.error({"  Invalid DATA GROUPING option on line " + line6(r), "  in field \"" + v + "\".",
             "  Valid options are INPUT, SOURCE or STREAM."});
  }
}

// Names are loaded in both passes (their ids validate them); repeats are
// reported in pass 2 only.
void on_components(Reader& r) {
  Items& c = items(r);
  r.names(c.comp_names, g_state.comp_count, c.limit);
  r.components(c.comp_names, g_state.comp_count, c.comp_ids, 2, r.pass() == 2);
}

// This row runs in pass 2 only. The number is word 3 of the statement, and only numbers
// 1..source_cap store a name.
void on_source_name(Reader& r) {
  Items& c = items(r);
  const int64_t n = number(r, 3);
  const std::string head = "  Invalid SOURCE STREAM DESCRIPTION number on line" + line6(r);
  if (n > c.source_cap)
    r.error({head, r.field(), "  The maximum number of inputs is: " + text::int_field(c.source_cap, 6)});
  else if (n < 1)
    r.error({head, r.field(), "  The number must be a positive integer."});
  else
    text::put_element(c.source_names, n, kSourceNameWidth, trimmed_value(r));
}

void on_outlet_name(Reader& r) {
  // The outlet name is used only for the stream grouping's descriptions.
  g_state.outlet = text::fit(trimmed_value(r), kSourceNameWidth);
}

void on_input_desc(Reader& r) {
  Items& c = items(r);
  // The input number is word 2 and the source number is word 4.
  const int64_t n = number(r, 2), m = number(r, 4);
  if (r.pass() == 1) {
    // Pass 1 only widens the source count, so that source_cap covers every source a description
    // names. A later NUMBER OF DATA SOURCES statement overwrites it.
    c.source_count = std::max(c.source_count, m);
    return;
  }
  const std::string head = "  Invalid INPUT DATA DESCRIPTION number on line" + line6(r);
  if (n > c.input_cap)
    r.error({head, r.field(), "  The maximum number of input is:" + text::int_field(c.input_cap, 6)});
  else if (n < 1)
    r.error({head, r.field(), "  The number of input must be a positive integer."});
  const std::string shead = "  INPUT DATA DESCRIPTION source number on line" + line6(r);
  if (m > c.source_cap)
    r.error({shead, r.field(),
             "  The maximum number of sources is:" + text::int_field(c.source_cap, 6)});
  else if (m < 1)
    r.error({shead, r.field(), "  The number of sources must be a positive integer."});
  // Each number is reported on its own, but the text is stored only when both are in range.
  if (n >= 1 && n <= c.input_cap && m >= 1 && m <= c.source_cap) {
    std::string v = trimmed_value(r);
    // An empty value is stored as one blank.
    if (v.empty()) v = " ";
    // The layout is source-major, the same one that input_desc reads. With input_cap 3, n 2 and m
    // 2, the element is 5.
    text::put_element(c.input_descs, (m - 1) * c.input_cap + n, kDescWidth, v);
  }
}

void on_output_desc(Reader& r) {
  Items& c = items(r);
  const int64_t n = number(r, 2);
  const std::string head = "  OUTPUT DATA DESCRIPTION number on line" + line6(r);
  if (n > c.input_cap)
    r.error({head, r.field(), "  The maximum number of outputs is:" + text::int_field(c.input_cap, 6)});
  else if (n < 1)
    r.error({head, r.field(), "  The number of outputs must be a positive integer."});
  else
    text::put_element(c.output_descs, n, kDescWidth, trimmed_value(r));
}

// Start of a pass: counts, grouping and the outlet name; in pass 2 the
// default texts over the capacities.
void presets(Reader& r) {
  Items& c = items(r);
  c.source_count = 0;
  c.input_count = 0;
  c.grouping = kByInput;
  g_state = State{};
  if (r.pass() != 2) return;
  // Every slot gets a default first, such as "Input 2 Src 3", "Output 2" and "Source 3".
  // Statements then overwrite single slots.
  for (int64_t i = 1; i <= c.input_cap; ++i) {
    for (int64_t j = 1; j <= c.source_cap; ++j)
      text::put_element(c.input_descs, (j - 1) * c.input_cap + i, kDescWidth,
                        "Input " + std::to_string(i) + " Src " + std::to_string(j));
    text::put_element(c.output_descs, i, kDescWidth, "Output " + std::to_string(i));
  }
  for (int64_t k = 1; k <= c.source_cap; ++k)
    text::put_element(c.source_names, k, kSourceNameWidth, "Source " + std::to_string(k));
}

// The stream grouping's descriptions: per source (and for the outlet) the
// name with the five stream quantities, then with each component's name.
void stream_descriptions(Items& c) {
  static constexpr std::string_view kQuantities[] = {" moles", " temp", " pres", " enth",
                                                     " mvol"};
  const auto describe = [&](char* list, int64_t first, const std::string& name) {
    for (int64_t q = 1; q <= 5 && q <= c.input_cap; ++q)
      text::put_element(list, first + q - 1, kDescWidth, name + std::string(kQuantities[q - 1]));
    for (int64_t k = 1; k <= g_state.comp_count && 5 + k <= c.input_cap; ++k)
      text::put_element(list, first + 4 + k, kDescWidth,
                        name + " " + text::str(c.comp_names + (k - 1) * kName, kName));
  };
  // The source names come from the list as pass 2 left it: given names, or the "Source i"
  // defaults.
  for (int64_t i = 1; i <= c.source_count && i <= c.source_cap; ++i)
    describe(c.input_descs, (i - 1) * c.input_cap + 1,
             text::str(c.source_names + (i - 1) * kSourceNameWidth, kSourceNameWidth));
  describe(c.output_descs, 1, std::string(text::view(g_state.outlet.data(),
                                                     static_cast<int64_t>(g_state.outlet.size()))));
}

void after_file(Reader& r) {
  // After any error, the counts and capacities stay as the statements left them.
  if (r.errors() > 0) return;
  Items& c = items(r);
  // The stream grouping ignores NUMBER OF INPUTS: 3 components give 8 inputs.
  if (g_state.stream_grouping) c.input_count = g_state.comp_count + 5;
  if (r.pass() == 1) {
    // The capacities are at least 1 input and 2 sources, so the pass-2 lists are never empty.
    c.input_cap = std::max<int64_t>(c.input_count, 1);
    c.source_cap = std::max<int64_t>(c.source_count, 2);
    return;
  }
  if (g_state.stream_grouping) stream_descriptions(c);
  // The minimum checks run only in pass 2, after the stream counts are final.
  if (c.source_count < 2) r.error({"  a minimum of 2 data sources must be specified"});
  if (c.input_count < 1) r.error({"  a minimum of 1 data input must be specified"});
}

using cfg::kBothPasses;
using cfg::kPass2;

// First match wins: OUTPUT STREAM DESCRIPTION before OUTPUT n DESCRIPTION.
constexpr cfg::Row kRows[] = {
    {{"NUMB", "OF", "DATA", "SOUR"}, 4, kBothPasses, on_sources},
    {{"NUMB", "OF", "INPU", ""}, 4, kBothPasses, on_inputs},
    {{"DATA", "GROU"}, 2, kBothPasses, on_grouping},
    {{"STRE", "COMP", ""}, 3, kBothPasses, on_components},
    {{"SOUR", "STRE", "*", "DESC"}, 4, kPass2, on_source_name},
    {{"OUTP", "STRE", "DESC"}, 3, kPass2, on_outlet_name},
    {{"INPU", "*", "SOUR", "*", "DESC"}, 5, kBothPasses, on_input_desc},
    {{"OUTP", "*", "DESC"}, 3, kPass2, on_output_desc},
};

}  // namespace
}  // namespace kest::msrc

using namespace kest;

extern "C" void nuv_msrc_read_cfg(
    const char* directory, const char* model, char* title, const int64_t& pass,
    int64_t* comp_ids, char* comp_names, int64_t& source_count, int64_t& input_count,
    int64_t& grouping, char* input_descs, char* output_descs, char* source_names,
    int64_t& input_cap, int64_t& source_cap, const int64_t& comp_limit, char* general_text,
    int64_t* options, const int64_t&, const int64_t& report_unit, const int64_t& message_unit,
    int64_t& errors, int64_t directory_len, int64_t model_len, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t) {
  // The description is built once, on the first call, and shared by later calls.
  static const cfg::Description d = [] {
    cfg::Description x;
    x.family = "Multiple Source";
    x.type_prefixes = {"MULT"};
    x.word_count = 5;
    x.two_pass = true;
    x.kestinit = cfg::KestInit::None;
    x.rows = msrc::kRows;
    x.presets = msrc::presets;
    x.after_file = msrc::after_file;
    return x;
  }();
  char dir[cfg::kDirWidth], name[cfg::kModelWidth];
  // The names are copied into blank-padded fixed-width fields. A negative length counts as empty.
  text::put(dir, cfg::kDirWidth, text::view(directory, std::max<int64_t>(directory_len, 0)));
  text::put(name, cfg::kModelWidth, text::view(model, std::max<int64_t>(model_len, 0)));
  // In pass 1 the three description lists are nulled. No pass-1 handler writes them: their rows
  // are pass-2 only, or they return in pass 1.
  const bool lists = pass != 1;
  msrc::Items items{.comp_ids = comp_ids,
                    .comp_names = comp_names,
                    .limit = std::max<int64_t>(comp_limit, 0),
                    .source_count = source_count,
                    .input_count = input_count,
                    .grouping = grouping,
                    .input_descs = lists ? input_descs : nullptr,
                    .output_descs = lists ? output_descs : nullptr,
                    .source_names = lists ? source_names : nullptr,
                    .input_cap = input_cap,
                    .source_cap = source_cap};
  cfg::Args a;
  a.directory = dir;
  a.model = name;
  a.title = title;
  a.pass = pass;
  a.general_text = general_text;
  a.options = options;
  a.std_unit = report_unit;
  a.err_unit = message_unit;
  a.errors = &errors;
  cfg::read(d, a, &items);
}

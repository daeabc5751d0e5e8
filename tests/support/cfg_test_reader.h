// A reader built on the configuration frame with a statement of each kind the
// families use, for the frame's tests and its fuzz target. Header-only so the
// fuzz target (which has no test support library) can include it too.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "kesttext/fixed_text.h"
#include "models/common/cfg_frame.h"

namespace kesttest {

struct TestItems {
  static constexpr int64_t kMaxList = 6;
  // Set by the handlers.
  bool flag = false;
  std::string method;
  int64_t size = 0;            // a size statement, read in both passes
  double temperature = 0.0;
  int64_t mass_unit = 0;       // unit as a value
  int64_t density_unit = 0;    // unit in parentheses
  char names[kMaxList * 32];
  int64_t name_count = 0;
  int64_t ids[kMaxList] = {};
  double values[kMaxList] = {};
  int64_t value_count = 0;
  int dup_width = 2;
  int64_t after_file_calls = 0;
  std::vector<int64_t> passes_seen;

  // Reader arguments.
  char directory[48];
  char model[32];
  char title[80];
  char general_text[8];
  int64_t options[100] = {};
  int64_t thermo[75] = {};
  char thermo_text[80];
  int64_t errors = 0;

  TestItems() {
    std::memset(names, ' ', sizeof names);
    std::memset(thermo_text, ' ', sizeof thermo_text);
  }
};

namespace test_reader {

inline TestItems& items(kest::cfg::Reader& r) { return r.items<TestItems>(); }

inline void on_flag(kest::cfg::Reader& r) { r.yes_no(items(r).flag, "FLAG"); }
inline void on_method(kest::cfg::Reader& r) { items(r).method = r.keyword_value(4); }
inline void on_size(kest::cfg::Reader& r) { items(r).size = r.integer(); }
inline void on_temperature(kest::cfg::Reader& r) { items(r).temperature = r.real(); }
inline void on_mass_unit(kest::cfg::Reader& r) {
  r.unit(items(r).mass_unit, 0, "MASS FLOW UNITS", true);
}
inline void on_density(kest::cfg::Reader& r) {
  r.unit(items(r).density_unit, 1, "DENSITY UNITS", false);
}
inline void on_components(kest::cfg::Reader& r) {
  TestItems& t = items(r);
  r.names(t.names, t.name_count, TestItems::kMaxList);
  if (r.pass() == 2) r.components(t.names, t.name_count, t.ids, t.dup_width);
}
inline void on_values(kest::cfg::Reader& r) {
  TestItems& t = items(r);
  r.reals(t.values, t.value_count, TestItems::kMaxList);
}
inline void presets(kest::cfg::Reader& r) {
  TestItems& t = items(r);
  t.name_count = 0;
  t.value_count = 0;
  t.passes_seen.push_back(r.pass());
}
inline void after_file(kest::cfg::Reader& r) { items(r).after_file_calls += 1; }

using kest::cfg::kBothPasses;
using kest::cfg::kPass2;

inline constexpr kest::cfg::Row kRows[] = {
    {{"FLAG", "OPTI"}, 2, kPass2, on_flag},
    {{"METH"}, 1, kPass2, on_method},
    {{"NUMB", "OF", "ITEM"}, 3, kBothPasses, on_size},
    {{"TEMP", ""}, 2, kPass2, on_temperature},
    {{"MASS", "FLOW", "UNIT"}, 3, kPass2, on_mass_unit},
    {{"DENS", ""}, 2, kPass2, on_density},
    {{"COMP"}, 1, kBothPasses, on_components},
    {{"VALU"}, 1, kBothPasses, on_values},
};

inline const kest::cfg::Description& description() {
  static const kest::cfg::Description d = [] {
    kest::cfg::Description x;
    x.family = "TEST";
    x.type_prefixes = {"TEST", "PROB"};
    x.word_count = 4;
    x.two_pass = true;
    x.kestinit = kest::cfg::KestInit::AfterGenInit;
    x.thermcfg = true;
    x.thermo_preset = 75;
    x.reference_units = {"LB/H", "KG/M3"};
    x.rows = kRows;
    x.presets = presets;
    x.after_file = after_file;
    return x;
  }();
  return d;
}

}  // namespace test_reader

// One pass of the test reader over <directory><model>.CFG.
// A description of another frame's reader may stand in for the test reader's.
inline void read_test_cfg(TestItems& t, const std::string& directory, const std::string& model,
                          int64_t pass, int64_t std_unit, int64_t err_unit,
                          const kest::cfg::Description* other = nullptr) {
  kest::text::put(t.directory, 48, directory);
  kest::text::put(t.model, 32, model);
  kest::cfg::Args a;
  a.directory = t.directory;
  a.model = t.model;
  a.title = t.title;
  a.pass = pass;
  a.general_text = t.general_text;
  a.options = t.options;
  a.std_unit = std_unit;
  a.err_unit = err_unit;
  a.errors = &t.errors;
  a.thermo = t.thermo;
  a.thermo_text = t.thermo_text;
  a.thermo_text_len = 80;
  kest::cfg::read(other != nullptr ? *other : test_reader::description(), a, &t);
}

}  // namespace kesttest

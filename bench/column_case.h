// A staged column for the benchmark and the scaling test: n stages and d
// components (the first d of the host's list), a feed in the middle, a
// reflux, a top vapour and a bottom liquid product, a heater on the last
// stage and a pressure on the first and the last, made by the reference
// host's configuration maker and created by host code.
#pragma once
#include <cstdint>
#include <numeric>

#include "host/kesthost_column.h"
#include "support/col_args.h"
#include "support/llex_args.h"

namespace kestbench {

class ColumnCase {
 public:
  ColumnCase(int64_t stages, int64_t components) {
    kesthost::ColumnDesc d;
    d.stages = stages;
    d.comp_ids.resize(static_cast<std::size_t>(components));
    std::iota(d.comp_ids.begin(), d.comp_ids.end(), int64_t{1});
    d.feeds = {{stages / 2 + 1, 1, 1}};
    d.coolers = {1};
    d.heaters = {stages};
    d.vapour = {{1, 1}};
    d.liquid = {{stages, 1}};
    d.vap_budget = 1;
    d.liq_budget = 1;
    d.pressures = {1, stages};
    desc_ = d;
  }
  // A new block (a fresh copy of the arguments: the builder writes into some).
  int64_t create() const {
    kesthost::ColumnArgs a = kesthost::column_make(desc_);
    return kesttest::create_column(a);
  }

 private:
  kesthost::ColumnDesc desc_;
};

// A liquid-liquid extractor of n trays and 3 components (feeds on the top
// and the bottom tray, a liquid2 draw on the top, a liquid1 draw on the
// bottom, a temperature on every tray): its configuration check and the
// column's creation from what the check prepared.
class ExtractorCase {
 public:
  explicit ExtractorCase(int64_t trays) : desc_(kesttest::extractor_example(trays)) {
    desc_.temperatures.clear();
    for (int64_t t = 1; t <= trays; ++t)
      desc_.temperatures.push_back({t, 300.0 + static_cast<double>(t)});
  }
  // 0 when the check or the creation fails.
  int64_t create() const {
    kesttest::LlexArgs a = kesttest::llex_make(desc_);
    kesttest::llex_run(a);
    if (a.errors != 0) return 0;
    kesthost::ColumnArgs c = kesttest::llex_column_args(a);
    return kesttest::create_column(c);
  }

 private:
  kesttest::ExtractorDesc desc_;
};

}  // namespace kestbench

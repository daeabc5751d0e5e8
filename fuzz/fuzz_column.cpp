// A staged column's configuration comes from host code: arbitrary bytes
// become a bounded column (capacities up to 8, stage and feed words, links,
// segment elements and counts taken from the bytes) that goes through the
// column's creation by host code and, when a block results, its destruction.
// Nothing may crash, write outside an array or stay allocated, and the
// host's unit set must be as before.
//
// Inputs starting with 'L' go to the liquid-liquid extractor's configuration
// check instead: the bytes become the extractor's tray data (trays, phases,
// missing markers, temperatures), capacities 0 to 6, counts, the tray limit
// and the material-feed count; the host data holds every position inside
// it, and every list the check writes lies between sentinel words. A
// checked configuration goes on through the column's creation.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "host/kesthost_column.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "support/col_args.h"
#include "host/quodms.h"
#include "support/destroy_block.h"
#include "support/llex_args.h"
#include "store_limit.h"

namespace {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int64_t next(int64_t lo, int64_t hi) {
    const uint8_t b = pos_ < size_ ? data_[pos_++] : 0;
    return lo + static_cast<int64_t>(b) % (hi - lo + 1);
  }
  bool more() const { return pos_ < size_; }

 private:
  const uint8_t* data_;
  size_t size_, pos_ = 0;
};

kesthost::ColumnDesc describe(Bytes& in) {
  kesthost::ColumnDesc d;
  d.stages = in.next(1, 12);
  const int64_t n = d.stages;
  d.comp_ids.resize(static_cast<size_t>(in.next(0, 4)));
  for (size_t i = 0; i < d.comp_ids.size(); ++i) d.comp_ids[i] = static_cast<int64_t>(i + 1);
  d.phase = in.next(-2, 1);
  d.water = in.next(0, 4);
  d.reversal = in.next(0, 1);
  for (int64_t k = in.next(0, 4); k > 0; --k)
    d.feeds.push_back({in.next(1, n), in.next(-3, 3), in.next(-2, 2), in.next(0, n), in.next(0, 2)});
  for (int64_t k = in.next(0, 3); k > 0; --k) d.vapour.push_back({in.next(1, n), in.next(-2, 2), in.next(0, 2)});
  for (int64_t k = in.next(0, 3); k > 0; --k) d.liquid.push_back({in.next(1, n), in.next(-3, 3), in.next(0, 2)});
  d.vap_budget = in.next(-1, 3);
  d.liq_budget = in.next(-1, 3);
  for (int64_t k = in.next(0, 2); k > 0; --k) d.water_stages.push_back(in.next(1, n));
  for (int64_t k = in.next(0, 3); k > 0; --k) d.heaters.push_back(in.next(1, n));
  for (int64_t k = in.next(0, 3); k > 0; --k) d.coolers.push_back(in.next(1, n));
  for (int64_t k = in.next(0, 4); k > 0; --k) d.pressures.push_back(in.next(1, n));
  for (int64_t k = in.next(0, 2); k > 0; --k) d.pumparounds.push_back({in.next(1, n), in.next(1, n)});
  for (int64_t k = in.next(0, 2); k > 0; --k) d.strippers.push_back(in.next(1, n));
  for (auto* list : {&d.murphree, &d.vap_thermal, &d.liq_thermal}) {
    const int64_t len = in.next(0, 4);
    for (int64_t k = 0; k < len; ++k) list->push_back(in.next(-(n + 1), n + 1));
    if (!list->empty() && in.next(0, 3) != 0) list->push_back(in.next(0, 1) ? n + 1 : -(n + 1));
  }
  d.feed_dp = in.next(0, 1);
  d.vol_flag = in.next(0, 1);
  d.norm_h = in.next(0, 1) == 1;
  d.alternative = in.next(0, 1) == 1;
  d.spec_mode = in.next(0, 2);
  d.option7 = in.next(0, 1);
  d.extra_capacity = in.next(0, 2);
  return d;
}

// Arbitrary words over the made arrays: links, stages, counts.
void spoil(Bytes& in, kesthost::ColumnArgs& a) {
  std::vector<int64_t>* lists[] = {&a.feed_heads, &a.feeds,     &a.vap_header, &a.vap_draws,
                                   &a.liq_header, &a.liq_draws, &a.first_water, &a.water_draws,
                                   &a.heaters,    &a.coolers,   &a.pressures,  &a.first_pa,
                                   &a.pumparounds, &a.strippers, &a.murphree,  &a.vap_thermal,
                                   &a.liq_thermal};
  while (in.more()) {
    const int64_t what = in.next(0, 19);
    if (what < 17) {
      std::vector<int64_t>& v = *lists[what];
      const int64_t at = in.next(0, 255) % static_cast<int64_t>(v.size());
      v[static_cast<size_t>(at)] = in.next(-3, 12);
    } else if (what == 17) {
      int64_t* counts[] = {&a.water_count, &a.heater_count, &a.cooler_count, &a.pressure_count,
                           &a.pa_count, &a.ss_count, &a.murphree_count, &a.vap_thermal_count,
                           &a.liq_thermal_count, &a.stages, &a.nc};
      *counts[in.next(0, 10)] = in.next(-2, 10);
    } else if (what == 18) {
      int64_t* sizes[] = {&a.nvar, &a.neqn, &a.nnz};
      int64_t& s = *sizes[in.next(0, 2)];
      s = std::clamp<int64_t>(s + in.next(-8, 8), 0, 4096);
    } else {
      a.record_size = in.next(0, 200);
    }
  }
  // The component list keeps one entry per component the spoiling asked for.
  if (a.nc > static_cast<int64_t>(a.comp_ids.size())) a.nc = static_cast<int64_t>(a.comp_ids.size());
}

kesttest::ExtractorDesc describe_extractor(Bytes& in) {
  kesttest::ExtractorDesc d;
  d.stages = in.next(0, 12);
  d.comp_ids.resize(static_cast<size_t>(in.next(0, 4)));
  for (size_t i = 0; i < d.comp_ids.size(); ++i) d.comp_ids[i] = static_cast<int64_t>(i + 1);
  const int64_t hi = d.stages + 2;
  // A tray, now and then the integer missing marker.
  const auto tray = [&] { return in.next(0, 15) == 0 ? DMS_IGLOB[8] : in.next(-1, hi); };
  for (int64_t k = in.next(0, 8); k > 0; --k) d.feed_section.push_back(tray());
  d.material_feeds = in.next(-1, 8);
  for (int64_t k = in.next(0, 8); k > 0; --k)
    d.products.push_back({tray(), in.next(0, 15) == 0 ? DMS_IGLOB[8] : in.next(0, 4),
                          in.next(0, 1) ? 1.0e40 : static_cast<double>(in.next(0, 99))});
  for (int64_t k = in.next(0, 8); k > 0; --k)
    d.heaters.push_back({tray(), static_cast<double>(in.next(0, 9))});
  for (int64_t k = in.next(0, 8); k > 0; --k)
    d.temperatures.push_back({in.next(-1, hi), 250.0 + static_cast<double>(in.next(0, 99))});
  for (int64_t k = in.next(0, 8); k > 0; --k) d.pressures.push_back(tray());
  d.all_trays = in.next(-1, hi);
  d.tray_limit = in.next(0, hi);
  for (int64_t* cap : {&d.feed_cap, &d.vap_cap, &d.liq_cap, &d.heater_cap, &d.pressure_cap,
                       &d.spec_cap, &d.water_cap, &d.cooler_cap, &d.pa_cap, &d.ss_cap,
                       &d.murphree_cap, &d.thermal_cap})
    *cap = in.next(0, 6);
  return d;
}

// The extractor's check and, when it passes, the column it prepares.
void extractor(Bytes& in) {
  kesttest::LlexArgs a = kesttest::llex_make(describe_extractor(in));
  const int64_t live = kesthost::store_live_total();
  std::fflush(stdout);
  kesttest::llex_run(a);
  if (!a.intact()) std::abort();
  if (kesthost::store_live_total() != live) std::abort();
  if (a.errors == 0) {
    kesthost::ColumnArgs c = kesttest::llex_column_args(a);
    if (c.nvar > 4096 || c.neqn > 4096) return;
    const int64_t block = kesttest::create_column(c);
    if (block != 0) kesttest::destroy_block(block);
    if (kesthost::store_live_total() != live) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_store_limit();
  static const bool components = kesthost::components_use({"METHANE", "ETHANE", "PROPANE", "WATER"});
  if (!components) std::abort();
  if (size > 0 && data[0] == 'L') {
    Bytes in(data + 1, size - 1);
    kesthost::recorders_clear();
    extractor(in);
    if (!kesthost::store_guard_untouched()) std::abort();
    return 0;
  }
  Bytes in(data, size);
  kesthost::ColumnArgs a = kesthost::column_make(describe(in));
  if (a.nvar > 4096 || a.neqn > 4096) return 0;
  spoil(in, a);
  // What the host's recorders kept of the last input would grow with every one.
  kesthost::recorders_clear();
  const std::vector<int64_t> units(std::begin(SARQ_UNITSDEF), std::end(SARQ_UNITSDEF));
  const int64_t live = kesthost::store_live_total();
  const int64_t block = kesttest::create_column(a);
  if (block != 0) kesttest::destroy_block(block);
  if (kesthost::store_live_total() != live) std::abort();
  if (!std::equal(units.begin(), units.end(), std::begin(SARQ_UNITSDEF))) std::abort();
  if (!kesthost::store_guard_untouched()) std::abort();
  return 0;
}

// The column configuration check made before any record exists: the builder
// follows the host's linked lists and segment lists until they end, so a
// configuration whose lists do not end, or point outside their tables, is
// refused instead of walked.
#include <cstdlib>
#include <initializer_list>

#include "models/column/col.h"

namespace kest::col {
namespace {

// Word w (from 1) of entry k (from 1).
int64_t at(const int64_t* table, int64_t width, int64_t k, int64_t w) {
  return table[(k - 1) * width + (w - 1)];
}

bool pointer_ok(int64_t k, int64_t cap) { return k >= 1 && k <= cap + 1; }

// A linked list from `first` through word `next` reaches an entry with word
// 1 = 0 within cap + 1 steps, every pointer inside the table; `each` checks
// every entry before it.
template <class Each>
bool list_ok(const int64_t* table, int64_t width, int64_t cap, int64_t first, int64_t next,
             Each each) {
  int64_t k = first;
  for (int64_t steps = 0; steps <= cap; ++steps) {
    if (!pointer_ok(k, cap)) return false;
    if (at(table, width, k, 1) == 0) return true;
    if (!each(k)) return false;
    k = at(table, width, k, next);
  }
  return false;
}

bool any(int64_t) { return true; }

// A segment list of cap + 1 entries closes with +-(N + 1) after its first.
bool segments_ok(const int64_t* list, int64_t cap, int64_t n) {
  for (int64_t k = 2; k <= cap + 1; ++k)
    if (std::abs(list[k - 1]) == n + 1) return true;
  return false;
}

bool count_ok(int64_t count, int64_t cap) { return count >= 0 && count <= cap; }

}  // namespace

bool layout_ok(const Layout& c) {
  if (c.stages < 1 || c.stages > kMaxStages || c.nc < 0) return false;
  // Both feed heads are read, and words 4 and 5 of each draw header.
  if (c.feed_cap < 1 || c.vap_cap < 4 || c.liq_cap < 4) return false;
  for (int64_t cap : {c.water_cap, c.heater_cap, c.cooler_cap, c.pressure_cap, c.pa_cap,
                      c.ss_cap, c.murphree_cap, c.thermal_cap})
    if (cap < 0) return false;
  if (!count_ok(c.water_count, c.water_cap) || !count_ok(c.heater_count, c.heater_cap) ||
      !count_ok(c.cooler_count, c.cooler_cap) || !count_ok(c.pa_count, c.pa_cap) ||
      !count_ok(c.ss_count, c.ss_cap) || c.pressure_count < 1 ||
      c.pressure_count > c.pressure_cap + kPressureSpare)
    return false;

  const auto stripper_ok = [&](int64_t k) { return pointer_ok(k, c.ss_cap); };
  const auto pa_ok = [&](int64_t k) { return pointer_ok(k, c.pa_cap); };
  const auto feed_each = [&](int64_t k) {
    return pointer_ok(at(c.feeds, kFeedWords, k, 6), c.feed_cap) &&
           (std::abs(at(c.feeds, kFeedWords, k, 2)) != 3 ||
            stripper_ok(at(c.feeds, kFeedWords, k, 9)));
  };
  if (!list_ok(c.feeds, kFeedWords, c.feed_cap, c.feed_heads[0], 6, feed_each)) return false;
  if (!list_ok(c.feeds, kFeedWords, c.feed_cap, c.feed_heads[1], 7, any)) return false;
  const auto draw_each = [&](const int64_t* table, bool liquid) {
    return [=](int64_t k) {
      const int64_t t = std::abs(at(table, kDrawWords, k, 2));
      const int64_t link = at(table, kDrawWords, k, 7);
      if (t == 2) return pa_ok(link);
      if (t == 3 && liquid) return stripper_ok(link);
      return true;
    };
  };
  if (!list_ok(c.vap_draws, kDrawWords, c.vap_cap, c.vap_header[0], 4,
               draw_each(c.vap_draws, false)) ||
      !list_ok(c.liq_draws, kDrawWords, c.liq_cap, c.liq_header[0], 4,
               draw_each(c.liq_draws, true)))
    return false;
  if (!list_ok(c.water_draws, kWaterWords, c.water_cap, c.first_water[0], 4, any)) return false;
  if (!list_ok(c.pumparounds, kPaWords, c.pa_cap, c.first_pa[0], 10, any)) return false;
  return segments_ok(c.murphree, c.murphree_cap, c.stages) &&
         segments_ok(c.vap_thermal, c.thermal_cap, c.stages) &&
         segments_ok(c.liq_thermal, c.thermal_cap, c.stages);
}

}  // namespace kest::col

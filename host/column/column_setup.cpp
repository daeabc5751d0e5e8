// The column's preparation routines of the reference host: a tray list
// sort, the completion of prepared feed and draw tables into the linked
// form the column's creation takes, and the sizing of the completed
// configuration. Written from the tables' layouts alone (the rules are in
// wikest.h), so a configuration check that prepares the tables and the
// column builder that reads them meet only through these layouts.
#include <algorithm>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/error_box.h"
#include "kesttext/fixed_text.h"

namespace {

// Words per feed and per draw entry, plus the stage limit and the minimum draw capacity that
// refusal enforces.
constexpr int64_t kFeedWords = 15, kDrawWords = 10, kMaxStages = 999, kMinDrawCap = 4;

// Set through colsetup_volume_flow; while it is non-zero it replaces vol_flag at the end of each
// SARQ_COLSETUP call.
int64_t g_volume_flow = 0;  // colsetup_volume_flow

int64_t& cell(int64_t* table, int64_t width, int64_t k, int64_t w) {
  return table[(k - 1) * width + (w - 1)];
}

// Writes each line of an error box, headed by the trimmed model name, to the given unit.
void box(int64_t unit, const std::string& model, const std::string& reason) {
  for (const std::string& l : kest::text::message_box_lines(
           kest::text::BoxKind::Error,
           {"  Column set-up of \"" + model + "\":", "  " + reason}))
    SARQ_WRITELN(unit, l.data(), static_cast<int64_t>(l.size()));
}

// Entries 1..count ordered by their tray (word 1), ties in entry order.
std::vector<int64_t> tray_order(const int64_t* table, int64_t width, int64_t count) {
  std::vector<int64_t> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), int64_t{1});
  std::stable_sort(order.begin(), order.end(), [&](int64_t p, int64_t q) {
    // Word 1, the tray, sits at offset 0 of each entry.
    return table[(p - 1) * width] < table[(q - 1) * width];
  });
  return order;
}

// Links entries 1..count through word `next` in tray order; the last names
// entry count + 1 (the terminating entry). Returns the first entry.
int64_t link(int64_t* table, int64_t width, int64_t count, int64_t next) {
  const std::vector<int64_t> order = tray_order(table, width, count);
  for (std::size_t i = 0; i < order.size(); ++i)
    cell(table, width, order[i], next) = i + 1 < order.size() ? order[i + 1] : count + 1;
  // With no entries this returns 1, the terminating entry.
  return order.empty() ? 1 : order.front();
}

// Why the configuration cannot be completed; empty when it can.
std::string refusal(int64_t stages, int64_t feed_count, int64_t feed_cap, int64_t vap_count,
                    int64_t vap_cap, int64_t liq_count, int64_t liq_cap, int64_t water_count,
                    int64_t pa_count) {
  // Checks run in order, and only the first failing reason is returned.
  if (stages < 1 || stages > kMaxStages) return "stage count " + std::to_string(stages) + " outside 1..999.";
  if (feed_cap < 1) return "feed capacity below 1.";
  if (vap_cap < kMinDrawCap || liq_cap < kMinDrawCap) return "draw capacity below 4.";
  if (feed_count < 0 || feed_count > feed_cap) return "feed count outside its capacity.";
  if (vap_count < 0 || vap_count > vap_cap || liq_count < 0 || liq_count > liq_cap)
    return "draw count outside its capacity.";
  if (water_count != 0 || pa_count != 0) return "water draws and pumparounds are not linked here.";
  return {};
}

}  // namespace

// Sorts count entries ascending in place; a null list or fewer than two entries is left as it is.
KESTHOST_C void SARQ_COLSORT(int64_t* list, const int64_t& count) {
  if (list == nullptr || count < 2) return;
  std::sort(list, list + count);
}

KESTHOST_C void SARQ_COLSETUP(
    const char* model, const int64_t&, const int64_t& nc, const int64_t* thermo,
    const int64_t& phase, const int64_t& water, const int64_t&, const int64_t& stages,
    int64_t* feed_trays, int64_t* feeds, const int64_t& feed_count, const int64_t& feed_cap,
    int64_t* vap_trays, int64_t* vap_draws, const int64_t& vap_count, const int64_t& vap_cap,
    int64_t* liq_trays, int64_t* liq_draws, const int64_t& liq_count, const int64_t& liq_cap,
    int64_t* first_water, int64_t*, const int64_t& water_count, const int64_t&,
    int64_t* first_pa, int64_t*, char*, const int64_t& pa_count, const int64_t&, int64_t&,
    int64_t*, int64_t*, char*, const int64_t&, const int64_t&, int64_t&, int64_t&,
    int64_t& vol_flag, int64_t*, int64_t&, int64_t&, const int64_t&, const int64_t& err_unit,
    int64_t& errors, int64_t model_len, int64_t, int64_t) {
  // The call is logged before validation, so refused calls appear in the log as well.
  kesthost::call_log_add("SARQ_COLSETUP", std::to_string(stages) + " " +
                                              std::to_string(feed_count) + " " +
                                              std::to_string(vap_count) + " " +
                                              std::to_string(liq_count));
  const std::string why = refusal(stages, feed_count, feed_cap, vap_count, vap_cap, liq_count,
                                  liq_cap, water_count, pa_count);
  // On refusal, the box is written and errors is incremented before returning, without touching
  // any table.
  if (!why.empty()) {
    box(err_unit, std::string(kest::text::trim(kest::text::view(model, model_len))), why);
    errors += 1;
    return;
  }

  // Feeds: one tray-ordered chain serves both orders.
  const int64_t first_feed = link(feeds, kFeedWords, feed_count, 6);
  link(feeds, kFeedWords, feed_count, 7);
  // The feed header is cleared over its feed_cap + 1 words before both heads are set.
  std::fill(feed_trays, feed_trays + feed_cap + 1, 0);
  feed_trays[0] = first_feed;
  feed_trays[1] = first_feed;

  for (auto [trays, table, count, cap] :
       {std::tuple{vap_trays, vap_draws, vap_count, vap_cap},
        std::tuple{liq_trays, liq_draws, liq_count, liq_cap}}) {
    // Draws are linked through word 4 in tray order; header word 1 receives the first draw and
    // word 5 the draw count.
    const int64_t first = link(table, kDrawWords, count, 4);
    std::fill(trays, trays + cap + 1, 0);
    trays[0] = first;
    trays[4] = count;
  }
  first_water[0] = 1;
  first_pa[0] = 1;

  // Each feed's first position and size, from the host's counting over the
  // feeds alone (the other sections come after the feeds).
  const int64_t empty_heads[2] = {1, 1};
  const int64_t empty_table[kFeedWords] = {};
  // An off first segment closed at stages + 1 gives no efficiency segments.
  const int64_t closed[2] = {0, stages + 1};
  // A first cooler word of 0 leaves reflux uncounted, so only feeds and stages are counted.
  const int64_t no_cooler[1] = {0};
  kesthost::ColumnConfig c;
  c.nc = nc;
  c.thermo = thermo;
  c.phase = phase;
  c.water = water;
  c.stages = stages;
  c.feed_heads = feed_trays;
  c.feeds = feeds;
  c.vap_header = c.liq_header = c.first_water = c.first_pa = empty_heads;
  c.vap_draws = c.liq_draws = c.water_draws = c.pumparounds = empty_table;
  c.coolers = no_cooler;
  c.murphree = c.vap_thermal = c.liq_thermal = closed;
  const kesthost::ColumnCounts counts = kesthost::column_counts(c);
  int64_t position = 1;
  // Follows word 6 from first_feed, the same chain and order column_counts walked, so the i-th
  // size belongs to entry k.
  for (int64_t k = first_feed, i = 0; i < static_cast<int64_t>(counts.feed_sizes.size());
       ++i, k = cell(feeds, kFeedWords, k, 6)) {
    cell(feeds, kFeedWords, k, 4) = position;
    cell(feeds, kFeedWords, k, 5) = counts.feed_sizes[static_cast<std::size_t>(i)];
    position += counts.feed_sizes[static_cast<std::size_t>(i)];
  }
  // A non-zero unit code set by colsetup_volume_flow overrides the caller's vol_flag.
  if (g_volume_flow != 0) vol_flag = g_volume_flow;
}

namespace kesthost {
void colsetup_volume_flow(int64_t unit_code) { g_volume_flow = unit_code; }
}  // namespace kesthost

// Sizes the full column, but pumparounds are added from pa_count at 5 variables and 4 equations
// each instead of being walked from a table.
KESTHOST_C void SARQ_COLNMZ(
    const int64_t& nc, const int64_t* comp_ids, const int64_t* thermo, const int64_t& phase,
    const int64_t& water, const int64_t& stages, const int64_t* feed_heads, const int64_t* feeds,
    const int64_t&, const int64_t* vap_header, const int64_t* vap_draws, const int64_t&,
    const int64_t* liq_header, const int64_t* liq_draws, const int64_t&,
    const int64_t* first_water, const int64_t* water_draws, const int64_t&, const int64_t*,
    const int64_t& heater_count, const int64_t* coolers, const int64_t& cooler_count,
    const int64_t*, const int64_t& pressure_count, const int64_t& pa_count,
    const int64_t* murphree, const int64_t& murphree_count, const int64_t* vap_thermal,
    const int64_t& vap_thermal_count, const int64_t* liq_thermal,
    const int64_t& liq_thermal_count, int64_t&, int64_t&, int64_t& vol_flag, int64_t& nvar,
    int64_t& neqn, int64_t& nnz, int64_t&, int64_t&, int64_t&, int64_t&, int64_t&, int64_t&,
    int64_t&, int64_t&, const int64_t&, int64_t&, int64_t&) {
  // Stands in for any segment list whose count is below 1, so on_segments reads a list that is
  // closed and off.
  const int64_t off[2] = {0, stages + 1};
  const int64_t empty_heads[1] = {1};
  const int64_t empty_table[15] = {};
  kesthost::ColumnConfig c;
  c.nc = nc;
  c.comp_ids = comp_ids;
  c.thermo = thermo;
  c.phase = phase;
  c.water = water;
  c.stages = stages;
  c.feed_heads = feed_heads;
  c.feeds = feeds;
  c.vap_header = vap_header;
  c.vap_draws = vap_draws;
  c.liq_header = liq_header;
  c.liq_draws = liq_draws;
  c.first_water = first_water;
  c.water_draws = water_draws;
  c.heater_count = heater_count;
  c.coolers = coolers;
  c.cooler_count = cooler_count;
  c.pressure_count = pressure_count;
  c.first_pa = empty_heads;
  c.pumparounds = empty_table;
  c.murphree = murphree_count >= 1 ? murphree : off;
  c.murphree_count = murphree_count;
  c.vap_thermal = vap_thermal_count >= 1 ? vap_thermal : off;
  c.liq_thermal = liq_thermal_count >= 1 ? liq_thermal : off;
  c.vol_flag = vol_flag;
  const kesthost::ColumnCounts counts = kesthost::column_counts(c);
  // A negative pumparound count adds nothing.
  const int64_t pas = pa_count > 0 ? pa_count : 0;
  nvar = counts.variables + 5 * pas;
  neqn = counts.equations + 4 * pas;
  // Nonzeros are taken again as the larger of the two totals, once pumparounds are included.
  nnz = std::max(nvar, neqn);
  kesthost::call_log_add("SARQ_COLNMZ", std::to_string(nvar) + " " + std::to_string(neqn) + " " +
                                            std::to_string(nnz));
}

// Column configurations made from a short description (tests, benchmarks,
// fuzzing): every list with one terminating entry, lists linked in the
// order given, feeds linked in stage order too, and the feed positions and
// sizes from the host's counting.
#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "host/kesthost_column.h"

namespace kesthost {
namespace {

// Returns a reference to word w of entry k, both counted from 1, in a table of `width` words per
// entry, so callers can write through it; for example, width 15, k 2, w 6 gives index 15 + 5 = 20.
int64_t& cell(std::vector<int64_t>& table, int64_t width, int64_t k, int64_t w) {
  return table[static_cast<std::size_t>((k - 1) * width + (w - 1))];
}

// A segment list as given, closed by N + 1 when it is not, or one segment
// switched off.
std::vector<int64_t> closed(const std::vector<int64_t>& given, int64_t n) {
  // An empty list becomes {-1, n + 1}: a non-positive first element leaves the segment from stage
  // 1 off, and n + 1 closes the list. The search skips element 0 because only later elements mark
  // boundaries; for example, n 10 and {1, -5} become {1, -5, 11}.
  std::vector<int64_t> list = given.empty() ? std::vector<int64_t>{-1, n + 1} : given;
  if (std::none_of(list.begin() + 1, list.end(), [&](int64_t e) { return std::abs(e) == n + 1; }))
    list.push_back(n + 1);
  return list;
}

// The list padded with zeros to cap + 1 entries.
std::vector<int64_t> segments(std::vector<int64_t> list, int64_t cap) {
  // The list is padded with zeros to cap + 1 entries. cap is always the list's own size minus one
  // plus the extra capacity, so this only appends, adding that many zeros after the closing
  // element.
  list.resize(static_cast<std::size_t>(cap + 1), 0);
  return list;
}

// Counts element 0 when it is positive, then each positive element up to the closing element of
// magnitude n + 1; padding after the close is never read. For example, n 10 and {1, -5, 8, 11}
// give 1 + 0 + 1 = 2.
int64_t on_count(const std::vector<int64_t>& list, int64_t n) {
  int64_t count = list[0] > 0 ? 1 : 0;
  for (std::size_t k = 1; k < list.size() && std::abs(list[k]) != n + 1; ++k)
    count += list[k] > 0 ? 1 : 0;
  return count;
}

}  // namespace

// The pointers come from this object's vectors, so the returned configuration holds only while
// this object lives and those vectors are not resized or reassigned.
ColumnConfig ColumnArgs::config() const {
  ColumnConfig c;
  c.nc = nc;
  c.comp_ids = comp_ids.data();
  c.thermo = thermo.data();
  c.options = options.data();
  c.phase = phase;
  c.water = water;
  c.stages = stages;
  c.feed_heads = feed_heads.data();
  c.feeds = feeds.data();
  c.vap_header = vap_header.data();
  c.vap_draws = vap_draws.data();
  c.liq_header = liq_header.data();
  c.liq_draws = liq_draws.data();
  c.first_water = first_water.data();
  c.water_draws = water_draws.data();
  c.heater_count = heater_count;
  c.cooler_count = cooler_count;
  c.pressure_count = pressure_count;
  c.coolers = coolers.data();
  c.first_pa = first_pa.data();
  c.pumparounds = pumparounds.data();
  c.murphree = murphree.data();
  c.murphree_count = murphree_count;
  c.vap_thermal = vap_thermal.data();
  c.liq_thermal = liq_thermal.data();
  c.feed_dp = feed_dp;
  c.vol_flag = vol_flag;
  c.norm_h = norm_h != 0;
  return c;
}

// Sections are filled first and the counting comes last, because column_counts walks the feed
// links and reads the other tables; the feed positions and sizes it yields are then written back
// into the feed table.
ColumnArgs column_make(const ColumnDesc& d) {
  ColumnArgs a;
  // A negative extra capacity counts as zero; x is added to every section's capacity as spare
  // empty entries.
  const int64_t x = std::max<int64_t>(d.extra_capacity, 0);
  const int64_t n = d.stages;
  a.nc = static_cast<int64_t>(d.comp_ids.size());
  a.comp_ids = d.comp_ids;
  // An empty component list still gets one id, so comp_ids has an element, while nc stays 0.
  if (a.comp_ids.empty()) a.comp_ids.push_back(0);
  a.abbreviations.assign(static_cast<std::size_t>(32 * std::max<int64_t>(a.nc, 1)), ' ');
  const char name[] = "COL1";
  std::copy(name, name + 4, a.block_name.begin());
  // Index 6 is options word 7, the same word the sizing's own-flash count reads.
  a.options[6] = d.option7;
  // Only a two-value range is stored, in thermo words 13 and 14, which the sizing reads as the
  // feed-distribution range; any other size leaves them as they are.
  if (d.thermo_range.size() == 2) {
    a.thermo[12] = d.thermo_range[0];
    a.thermo[13] = d.thermo_range[1];
  }
  a.phase = d.phase;
  a.water = d.water;
  a.reversal = d.reversal;
  a.stages = n;

  // Feeds: list order as given, stage order by stage (stable).
  const auto nf = static_cast<int64_t>(d.feeds.size());
  // At least one feed slot plus the extra. The table holds feed_cap + 1 entries, so a zeroed
  // terminating entry always follows the last feed and stops the sizing's walk at stage 0.
  a.feed_cap = std::max<int64_t>(nf, 1) + x;
  a.feeds.assign(static_cast<std::size_t>(15 * (a.feed_cap + 1)), 0);
  a.feed_heads.assign(static_cast<std::size_t>(a.feed_cap + 1), 0);
  // Entry numbers from 1 sorted by stage; the stable sort keeps feeds on the same stage in list
  // order.
  std::vector<int64_t> order(static_cast<std::size_t>(nf));
  std::iota(order.begin(), order.end(), 1);
  std::stable_sort(order.begin(), order.end(), [&](int64_t p, int64_t q) {
    return d.feeds[static_cast<std::size_t>(p - 1)].stage <
           d.feeds[static_cast<std::size_t>(q - 1)].stage;
  });
  for (int64_t k = 1; k <= nf; ++k) {
    const ColumnDesc::Feed& f = d.feeds[static_cast<std::size_t>(k - 1)];
    cell(a.feeds, 15, k, 1) = f.stage;
    cell(a.feeds, 15, k, 2) = f.type;
    cell(a.feeds, 15, k, 3) = f.phase;
    // Word 6 links entries in list order, k to k + 1; the last feed names nf + 1, the zeroed
    // terminating entry.
    cell(a.feeds, 15, k, 6) = k + 1;
    cell(a.feeds, 15, k, 9) = f.stripper;
    cell(a.feeds, 15, k, 11) = f.flash_option;
    cell(a.feeds, 15, k, 15) = f.second;
  }
  for (std::size_t i = 0; i < order.size(); ++i)
    cell(a.feeds, 15, order[i], 7) = i + 1 < order.size() ? order[i + 1] : nf + 1;
  // Head of the list-order chain (entry 1, which is also the terminating entry when there are no
  // feeds) and head of the stage-order chain.
  a.feed_heads[0] = 1;
  a.feed_heads[1] = order.empty() ? 1 : order[0];

  // Draws: the header's first word, word 4 (subtracted in the reflux outlet
  // number) and word 5 (the draw budget).
  const auto draws = [&](const std::vector<ColumnDesc::Draw>& given, int64_t& cap,
                         std::vector<int64_t>& header, std::vector<int64_t>& table,
                         int64_t& total, int64_t skip, int64_t budget) {
    const auto nd = static_cast<int64_t>(given.size());
    // Draw capacity is at least 4 before the extra is added.
    cap = std::max<int64_t>(nd, 4) + x;
    header.assign(static_cast<std::size_t>(cap + 1), 0);
    table.assign(static_cast<std::size_t>(10 * (cap + 1)), 0);
    // Draws are linked in list order from entry 1 through word 4; word 4 of the header holds the
    // skip and word 5 the budget.
    header[0] = 1;
    header[3] = skip;
    header[4] = budget;
    total = 0;
    for (int64_t k = 1; k <= nd; ++k) {
      const ColumnDesc::Draw& g = given[static_cast<std::size_t>(k - 1)];
      cell(table, 10, k, 1) = g.stage;
      cell(table, 10, k, 2) = g.type;
      cell(table, 10, k, 4) = k + 1;
      cell(table, 10, k, 7) = g.link;
      // Only draws with a non-zero type are counted in the total.
      total += g.type != 0 ? 1 : 0;
    }
  };
  draws(d.vapour, a.vap_cap, a.vap_header, a.vap_draws, a.vap_total, d.vap_skip, d.vap_budget);
  draws(d.liquid, a.liq_cap, a.liq_header, a.liq_draws, a.liq_total, d.liq_skip, d.liq_budget);

  const auto nw = static_cast<int64_t>(d.water_stages.size());
  // With no water stages and no extra, the capacity is 0, yet one zeroed entry still ends the
  // list.
  a.water_cap = nw + x;
  a.first_water.assign(static_cast<std::size_t>(a.water_cap + 1), 0);
  a.water_draws.assign(static_cast<std::size_t>(6 * (a.water_cap + 1)), 0);
  a.first_water[0] = 1;
  for (int64_t k = 1; k <= nw; ++k) {
    cell(a.water_draws, 6, k, 1) = d.water_stages[static_cast<std::size_t>(k - 1)];
    cell(a.water_draws, 6, k, 4) = k + 1;
  }
  a.water_count = nw;

  const auto stage_list = [&](const std::vector<int64_t>& given, int64_t& cap, int64_t spare,
                              std::vector<int64_t>& list, int64_t& count) {
    count = static_cast<int64_t>(given.size());
    cap = count + x;
    list = given;
    // The lists are padded with zeros to cap + spare entries: one spare for heaters and coolers,
    // four for pressures. Element 0 of coolers is always present, and the sizing counts reflux
    // only when it is 1.
    list.resize(static_cast<std::size_t>(cap + spare), 0);
  };
  stage_list(d.heaters, a.heater_cap, 1, a.heaters, a.heater_count);
  stage_list(d.coolers, a.cooler_cap, 1, a.coolers, a.cooler_count);
  stage_list(d.pressures, a.pressure_cap, 4, a.pressures, a.pressure_count);

  const auto np = static_cast<int64_t>(d.pumparounds.size());
  a.pa_cap = np + x;
  a.first_pa.assign(static_cast<std::size_t>(a.pa_cap + 1), 0);
  a.pumparounds.assign(static_cast<std::size_t>(15 * (a.pa_cap + 1)), 0);
  a.first_pa[0] = 1;
  for (int64_t k = 1; k <= np; ++k) {
    cell(a.pumparounds, 15, k, 1) = d.pumparounds[static_cast<std::size_t>(k - 1)].draw;
    cell(a.pumparounds, 15, k, 4) = d.pumparounds[static_cast<std::size_t>(k - 1)].ret;
    // Word 10 links pumparounds in list order.
    cell(a.pumparounds, 15, k, 10) = k + 1;
  }
  a.pa_count = np;
  a.pa_names.assign(static_cast<std::size_t>(2 * a.pa_cap + 8), ' ');

  const auto ns = static_cast<int64_t>(d.strippers.size());
  a.ss_cap = ns + x;
  a.setting_b.assign(static_cast<std::size_t>(a.ss_cap + 1), 0);
  a.strippers.assign(static_cast<std::size_t>(26 * (a.ss_cap + 1)), 0);
  for (int64_t k = 1; k <= ns; ++k)
    cell(a.strippers, 26, k, 4) = d.strippers[static_cast<std::size_t>(k - 1)];
  a.ss_count = ns;
  a.ss_names.assign(static_cast<std::size_t>(2 * a.ss_cap + 8), ' ');

  // All three segment lists are closed at n + 1 before padding.
  const std::vector<int64_t> murphree = closed(d.murphree, n), vap_thermal = closed(d.vap_thermal, n),
                             liq_thermal = closed(d.liq_thermal, n);
  const auto list_cap = [&](const std::vector<int64_t>& list) {
    return static_cast<int64_t>(list.size()) - 1 + x;
  };
  a.murphree_cap = list_cap(murphree);
  a.murphree = segments(murphree, a.murphree_cap);
  a.murphree_count = on_count(a.murphree, n);
  // Both thermal lists get the larger of their two capacities, so the shorter one is padded
  // further.
  a.thermal_cap = std::max(list_cap(vap_thermal), list_cap(liq_thermal));
  a.vap_thermal = segments(vap_thermal, a.thermal_cap);
  a.liq_thermal = segments(liq_thermal, a.thermal_cap);
  a.vap_thermal_count = on_count(a.vap_thermal, n);
  a.liq_thermal_count = on_count(a.liq_thermal, n);

  a.feed_dp = d.feed_dp;
  a.alternative = d.alternative ? 1 : 0;
  a.mass_unit = d.mass_unit;
  a.vol_flag = d.vol_flag;
  a.norm_h = d.norm_h ? 1 : 0;
  a.spec_mode = d.spec_mode;

  // The counts, then each feed's first position and size.
  const ColumnCounts c = column_counts(a.config());
  int64_t first = 1;
  for (std::size_t i = 0; i < c.feed_sizes.size(); ++i) {
    const auto k = static_cast<int64_t>(i + 1);
    // Word 4 holds the first position and word 5 the size; for example, sizes {8, 10} give
    // positions 1 and 9.
    cell(a.feeds, 15, k, 4) = first;
    cell(a.feeds, 15, k, 5) = c.feed_sizes[i];
    first += c.feed_sizes[i];
  }
  a.nvar = c.variables;
  a.neqn = c.equations;
  a.nnz = c.nonzeros;
  return a;
}

}  // namespace kesthost

/*
 * Creates column blocks through the host-code route. create_column passes a ColumnArgs to the host
 * creation field by field, and the trailing arguments are the lengths of its text fields in order.
 * column_from_bytes decodes fuzz bytes into a ColumnDesc whose stages, draws, feeds and options
 * stay within small ranges, and column_make lays it out as such arguments.
 */
#include "support/col_args.h"

#include <algorithm>
#include <vector>

#include "models/column/col.h"
#include "support/byte_choices.h"

namespace kesttest {

int64_t create_column(kesthost::ColumnArgs& a) {
  // Each text length follows its vector's size; the abbreviations text goes as 32 characters.
  const auto len = [](const std::vector<char>& v) { return static_cast<int64_t>(v.size()); };
  const int64_t unused = 0;
  const int64_t* s = a.spec_items;
  NUV_COL_BASE_CREATE(
      a.record_size, a.column_switch, unused, a.column_text.data(), a.option_text.data(), unused,
      unused, a.real_a, a.real_c, a.real_d, a.real_b, a.title.data(), unused, a.setting_f,
      a.setting_e, a.setting_d, a.presolve_a, a.presolve_b, a.common_text.data(),
      a.block_name.data(), a.unused_text.data(), a.abbreviations.data(), a.nc, a.comp_ids.data(),
      a.thermo.data(), a.options.data(), a.phase, a.water, a.reversal, a.stages, a.feed_cap,
      a.feed_heads.data(), a.feeds.data(), a.setting_a, a.vap_cap, a.vap_header.data(),
      a.vap_draws.data(), a.vap_total, a.liq_cap, a.liq_header.data(), a.liq_draws.data(),
      a.liq_total, a.water_cap, a.first_water.data(), a.water_draws.data(), a.water_count,
      a.heater_cap, a.heaters.data(), a.heater_count, a.cooler_cap, a.coolers.data(),
      a.cooler_count, a.pressure_cap, a.pressures.data(), a.pressure_count, a.pa_cap,
      a.first_pa.data(), a.pumparounds.data(), a.pa_names.data(), a.pa_count, a.ss_cap,
      a.setting_b.data(), a.strippers.data(), a.ss_names.data(), a.ss_count, a.murphree_cap,
      a.murphree.data(), a.murphree_count, a.thermal_cap, a.vap_thermal.data(),
      a.vap_thermal_count, a.liq_thermal.data(), a.liq_thermal_count, a.setting_c, a.feed_dp,
      a.alternative, a.mass_unit, a.vol_flag, a.second_unit, a.third_unit, a.norm_h, a.spec_mode,
      s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], a.nvar, a.neqn, a.nvar_copy1, a.nvar_copy2,
      a.nnz, a.block, len(a.column_text), len(a.option_text), len(a.title), len(a.common_text),
      len(a.block_name), len(a.unused_text), 32, len(a.pa_names), len(a.ss_names));
  // a.block is handed to the call as a variable and returned as the call leaves it.
  return a.block;
}

kesthost::ColumnArgs column_from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  static constexpr int64_t kPhases[] = {0, 1, -1, -2, 2};
  kesthost::ColumnDesc d;
  d.stages = in.next(7);
  // Stages are drawn from 0 to 6, but picks use at least 1, so every drawn stage lies in 1 ..
  // max(stages, 1).
  const int64_t n = std::max<int64_t>(d.stages, 1);
  const auto stage = [&] { return 1 + in.next(n); };
  // Zero to four ids in a run within 1 .. 4; water is then drawn from 0 .. the id count.
  d.comp_ids = in.window(in.next(5), 4);
  d.phase = in.of(kPhases);
  d.water = in.next(static_cast<int64_t>(d.comp_ids.size()) + 1);
  d.reversal = in.next(2);
  for (int64_t k = in.next(4); k > 0; --k) d.feeds.push_back({stage(), in.next(2), in.of(kPhases)});
  for (auto* draws : {&d.vapour, &d.liquid})
    for (int64_t k = in.next(4); k > 0; --k) draws->push_back({stage(), in.next(2)});
  const auto products = [](const std::vector<kesthost::ColumnDesc::Draw>& v) {
    return static_cast<int64_t>(
        std::count_if(v.begin(), v.end(), [](const auto& g) { return g.type != 0; }));
  };
  // Each budget is the count of draws with nonzero type plus 0 or 1.
  d.vap_budget = products(d.vapour) + in.next(2);
  d.liq_budget = products(d.liquid) + in.next(2);
  d.vap_skip = in.next(2);
  d.liq_skip = in.next(2);
  for (int64_t k = in.next(2); k > 0; --k) d.water_stages.push_back(stage());
  for (auto* list : {&d.heaters, &d.coolers})
    for (int64_t k = in.next(3); k > 0; --k) list->push_back(stage());
  for (int64_t k = in.next(3); k > 0; --k) d.pressures.push_back(stage());
  // One time in four a pumparound is added after the budgets, so its type-2 liquid draw is not
  // counted; its return feed names the from stage.
  if (in.next(4) == 0) {
    // A pumparound: a liquid draw linked to it and its return feed.
    const int64_t from = stage(), to = stage();
    d.pumparounds.push_back({from, to});
    d.liquid.push_back({from, 2, 1});
    d.feeds.push_back({to, 2, d.phase, from});
  }
  d.feed_dp = in.next(2);
  d.vol_flag = in.next(2);
  d.norm_h = in.flag();
  d.alternative = in.flag();
  d.spec_mode = 1 + in.next(2);
  d.option7 = in.next(2);
  return kesthost::column_make(d);
}

}  // namespace kesttest

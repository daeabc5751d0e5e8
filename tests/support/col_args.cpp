#include "support/col_args.h"

#include "models/column/col.h"

namespace kesttest {

int64_t create_column(kesthost::ColumnArgs& a) {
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
  return a.block;
}

}  // namespace kesttest

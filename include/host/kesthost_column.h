// Staged columns for tests, benchmarks and fuzzing on the reference host: a
// short description becomes the consistent argument arrays of the column's
// host-code creation (linked lists, heads, feed positions and sizes,
// capacities) together with the host's counts. Not part of a real
// platform's interface.
#pragma once
#include <cstdint>
#include <vector>

#include "host/hostapi.h"
#include "host/kesthost_sizing.h"

namespace kesthost {

struct ColumnDesc {
  int64_t stages = 3;
  std::vector<int64_t> comp_ids = {1, 2};  // host component indices
  int64_t phase = 0;                       // column phase code (-2 liquid-liquid)
  int64_t water = 0;                       // water component
  int64_t reversal = 0;
  struct Feed {
    int64_t stage;
    int64_t type;        // 0 total, 1 feed, 2 pumparound return, 3 side-stripper return
    int64_t phase = 1;   // equal to the column's: own flash
    int64_t second = 0;  // word 15: draw stage of a return
    int64_t stripper = 0;  // word 9: side-stripper entry of a type 3 return
    int64_t flash_option = 0;
  };
  std::vector<Feed> feeds;  // in list order
  struct Draw {
    int64_t stage;
    int64_t type;      // 0 total, 1 product, 2 pumparound, 3 side stripper
    int64_t link = 0;  // word 7: pumparound or side-stripper entry
  };
  std::vector<Draw> vapour, liquid;
  int64_t vap_budget = 0, liq_budget = 0;    // draw headers' word 5
  int64_t vap_skip = 0, liq_skip = 0;        // draw headers' word 4
  std::vector<int64_t> water_stages;
  std::vector<int64_t> heaters, coolers, pressures;
  struct Pumparound {
    int64_t draw, ret;
  };
  std::vector<Pumparound> pumparounds;
  std::vector<int64_t> strippers;  // word 4 of each side-stripper entry
  // Segment lists; empty: one segment switched off ({-1, N + 1}).
  std::vector<int64_t> murphree, vap_thermal, liq_thermal;
  int64_t feed_dp = 0, vol_flag = 0;
  bool norm_h = false, alternative = false;
  int64_t spec_mode = 1;
  int64_t option7 = 0;
  std::vector<int64_t> thermo_range;  // thermodynamic words 13 and 14, when given
  int64_t mass_unit = 701;  // LB/H
  int64_t extra_capacity = 0;  // spare entries in every list and table
};

// The arguments of NUV_COL_BASE_CREATE, by item.
struct ColumnArgs {
  int64_t record_size = 126;
  int64_t column_switch = 0;
  std::vector<char> column_text = std::vector<char>(80, ' ');
  std::vector<char> option_text = std::vector<char>(8, ' ');
  double real_a = 1.5, real_c = 2.5, real_d = 3.5, real_b = 4.5;
  std::vector<char> title = std::vector<char>(80, ' ');
  int64_t setting_f = 0, setting_e = 0, setting_d = 0;
  int64_t presolve_a = 0, presolve_b = 0;
  std::vector<char> common_text = std::vector<char>(8, ' ');
  std::vector<char> block_name = std::vector<char>(32, ' ');
  std::vector<char> unused_text = std::vector<char>(8, ' ');
  std::vector<char> abbreviations;  // 32 per component
  int64_t nc = 0;
  std::vector<int64_t> comp_ids;
  std::vector<int64_t> thermo = std::vector<int64_t>(75, 0);
  std::vector<int64_t> options = std::vector<int64_t>(100, 0);
  int64_t phase = 0, water = 0, reversal = 0, stages = 0;
  int64_t feed_cap = 0;
  std::vector<int64_t> feed_heads, feeds;
  int64_t setting_a = 0;
  int64_t vap_cap = 0;
  std::vector<int64_t> vap_header, vap_draws;
  int64_t vap_total = 0;
  int64_t liq_cap = 0;
  std::vector<int64_t> liq_header, liq_draws;
  int64_t liq_total = 0;
  int64_t water_cap = 0;
  std::vector<int64_t> first_water, water_draws;
  int64_t water_count = 0;
  int64_t heater_cap = 0;
  std::vector<int64_t> heaters;
  int64_t heater_count = 0;
  int64_t cooler_cap = 0;
  std::vector<int64_t> coolers;
  int64_t cooler_count = 0;
  int64_t pressure_cap = 0;
  std::vector<int64_t> pressures;
  int64_t pressure_count = 0;
  int64_t pa_cap = 0;
  std::vector<int64_t> first_pa, pumparounds;
  std::vector<char> pa_names;
  int64_t pa_count = 0;
  int64_t ss_cap = 0;
  std::vector<int64_t> setting_b, strippers;
  std::vector<char> ss_names;
  int64_t ss_count = 0;
  int64_t murphree_cap = 0;
  std::vector<int64_t> murphree;
  int64_t murphree_count = 0;
  int64_t thermal_cap = 0;
  std::vector<int64_t> vap_thermal;
  int64_t vap_thermal_count = 0;
  std::vector<int64_t> liq_thermal;
  int64_t liq_thermal_count = 0;
  int64_t setting_c = 0, feed_dp = 0;
  int64_t alternative = 0;
  int64_t mass_unit = 701, vol_flag = 0, second_unit = 0, third_unit = 0;
  int64_t norm_h = 0;
  int64_t spec_mode = 1;
  int64_t spec_items[8] = {};
  int64_t nvar = 0, neqn = 0, nvar_copy1 = -1, nvar_copy2 = -1, nnz = 0;
  int64_t block = -1;

  // The counting function's view of these arrays.
  ColumnConfig config() const;
};

// The arguments of a column as described, with the host's counts and every
// feed entry's position and size filled in.
KESTHOST_API ColumnArgs column_make(const ColumnDesc& d);

}  // namespace kesthost

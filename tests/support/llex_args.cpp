/*
 * Turns a short ExtractorDesc into the argument set of LLEXCFG: the host's integer and real data
 * with position words and trailing zeros, capacities that fit or are given, and every caller array
 * filled with junk between sentinels. llex_run makes the call, intact then tells whether any array
 * was written past either end, and llex_column_args turns a checked result into the column's
 * creation arguments. from_bytes varies the worked extractor for fuzzing and ends in llex_make.
 */
#include "support/llex_args.h"

#include <algorithm>
#include <cstring>

#include "host/tavsolv.h"
#include "models/column/col.h"
#include "support/byte_choices.h"

namespace kesttest {
namespace {

constexpr int64_t kFeedWords = 15, kDrawWords = 10, kWaterWords = 6, kPaWords = 15,
                  kStripperWords = 26, kSpecWords = 7;

// Negative counts give empty arrays rather than a huge size_t.
std::size_t sz(int64_t n) { return static_cast<std::size_t>(n > 0 ? n : 0); }

template <class T>
std::vector<T> copy(const Guarded<T>& g) {
  return g.values();
}

}  // namespace

// Any sentinel word changed on either side of any guarded array fails the whole check.
bool LlexArgs::intact() const {
  for (const Guarded<int64_t>* g :
       {&thermo, &feed_trays, &feeds, &vap_trays, &vap_draws, &liq_trays, &liq_draws,
        &first_water, &water_draws, &heaters, &coolers, &pressures, &first_pa, &pumparounds,
        &setting_b, &strippers, &murphree, &vap_thermal, &liq_thermal, &spec_ints, &feed_copy,
        &duty_stages})
    if (!g->intact()) return false;
  return pa_names.intact() && ss_names.intact() && spec_reals.intact() && duties.intact();
}

LlexArgs llex_make(const ExtractorDesc& d) {
  LlexArgs a;
  const int64_t n = d.stages;
  // A negative given capacity takes the needed one; 0 and above are kept, including ones that fall
  // short.
  const auto fit = [&](int64_t given, int64_t need) { return given >= 0 ? given : need; };
  a.model.assign(16, ' ');
  std::memcpy(a.model.data(), "EXTRACT1", 8);
  a.nc = static_cast<int64_t>(d.comp_ids.size());
  a.comp_ids = d.comp_ids;
  // nc stays 0 for no components while a one-entry list is still handed over.
  if (a.comp_ids.empty()) a.comp_ids.push_back(0);
  a.material_feeds = d.material_feeds;
  a.stages = n;
  a.tray_limit = d.tray_limit;

  // The integer data: 48 words of positions and counts, the lists after
  // them; the real data holds the duties, temperatures and product values.
  a.idata.assign(48, 0);
  // Word pos_word gets the 1-based position of the list in idata, then the list and a 0 follow.
  // Example: the first list, feed_section {1, 6}, finds idata at 48 words, so word 29 = 49, the
  // trays sit in words 49-50 and the 0 in word 51.
  const auto ilist = [&](int64_t pos_word, const std::vector<int64_t>& list) {
    a.idata[sz(pos_word - 1)] = static_cast<int64_t>(a.idata.size()) + 1;
    a.idata.insert(a.idata.end(), list.begin(), list.end());
    a.idata.push_back(0);  // nothing reads past a list
  };
  // Same as ilist, but the position stored in idata points into rdata; the first real list starts
  // at 1.
  const auto rlist = [&](int64_t pos_word, const std::vector<double>& list) {
    a.idata[sz(pos_word - 1)] = static_cast<int64_t>(a.rdata.size()) + 1;
    a.rdata.insert(a.rdata.end(), list.begin(), list.end());
    a.rdata.push_back(0.0);
  };
  a.idata[0] = d.all_trays;
  ilist(29, d.feed_section);
  // Word 30 holds the feed count, 31 the product count, 42 the heater count, 45 the temperature
  // count and 48 the pressure count, each stored next to its lists' position words.
  a.idata[29] = static_cast<int64_t>(d.feed_section.size());
  std::vector<int64_t> trays, phases, htrays, ttrays;
  std::vector<double> values, duties, temps;
  for (const auto& p : d.products) {
    trays.push_back(p.tray);
    phases.push_back(p.phase);
    values.push_back(p.value);
  }
  a.idata[30] = static_cast<int64_t>(d.products.size());
  ilist(32, trays);
  ilist(33, phases);
  rlist(34, values);
  for (const auto& h : d.heaters) {
    htrays.push_back(h.tray);
    duties.push_back(h.duty);
  }
  ilist(40, htrays);
  rlist(41, duties);
  a.idata[41] = static_cast<int64_t>(d.heaters.size());
  for (const auto& t : d.temperatures) {
    ttrays.push_back(t.tray);
    temps.push_back(t.value);
  }
  ilist(43, ttrays);
  rlist(44, temps);
  a.idata[44] = static_cast<int64_t>(d.temperatures.size());
  ilist(46, d.pressures);
  a.idata[47] = static_cast<int64_t>(d.pressures.size());

  // Example: 6 stages and 2 products fit feed, heater and pressure capacities of 10, vapour and
  // liquid ones of at least 4, and a spec capacity of 6 + 2 + 2 = 10.
  const int64_t room = n + 4;
  a.feed_cap = fit(d.feed_cap, room);
  a.vap_cap = fit(d.vap_cap, std::max<int64_t>(room, 4));
  a.liq_cap = fit(d.liq_cap, std::max<int64_t>(room, 4));
  a.heater_cap = fit(d.heater_cap, room);
  a.pressure_cap = fit(d.pressure_cap, room);
  a.spec_cap = fit(d.spec_cap, n + static_cast<int64_t>(d.products.size()) + 2);
  a.water_cap = d.water_cap;
  a.cooler_cap = d.cooler_cap;
  a.pa_cap = d.pa_cap;
  a.ss_cap = d.ss_cap;
  a.murphree_cap = d.murphree_cap;
  a.thermal_cap = d.thermal_cap;

  // The check's outputs start as 55 (-55.0 for reals, 'x' for names), so entries it leaves
  // unwritten stand out.
  const int64_t junk = 55;  // what the check must overwrite
  // Per-stream lists get cap + 1 entries and tables cap + 1 rows of their word count; pressures
  // get cap + 4, name tables 8 characters per entry plus 8.
  a.feed_trays.resize(sz(a.feed_cap + 1), junk);
  a.feeds.resize(sz(kFeedWords * (a.feed_cap + 1)), junk);
  a.vap_trays.resize(sz(a.vap_cap + 1), junk);
  a.vap_draws.resize(sz(kDrawWords * (a.vap_cap + 1)), junk);
  a.liq_trays.resize(sz(a.liq_cap + 1), junk);
  a.liq_draws.resize(sz(kDrawWords * (a.liq_cap + 1)), junk);
  a.first_water.resize(sz(a.water_cap + 1), junk);
  a.water_draws.resize(sz(kWaterWords * (a.water_cap + 1)), junk);
  a.heaters.resize(sz(a.heater_cap + 1), junk);
  a.coolers.resize(sz(a.cooler_cap + 1), junk);
  a.pressures.resize(sz(a.pressure_cap + 4), junk);
  a.first_pa.resize(sz(a.pa_cap + 1), junk);
  a.pumparounds.resize(sz(kPaWords * (a.pa_cap + 1)), junk);
  a.pa_names.resize(sz(LlexArgs::kNameWidth * a.pa_cap + 8), 'x');
  a.setting_b.resize(sz(a.ss_cap + 1), junk);
  a.strippers.resize(sz(kStripperWords * (a.ss_cap + 1)), junk);
  a.ss_names.resize(sz(LlexArgs::kNameWidth * a.ss_cap + 8), 'x');
  a.murphree.resize(sz(a.murphree_cap + 1), junk);
  a.vap_thermal.resize(sz(a.thermal_cap + 1), junk);
  a.liq_thermal.resize(sz(a.thermal_cap + 1), junk);
  a.spec_reals.resize(sz(kSpecWords * a.spec_cap), -55.0);
  a.spec_ints.resize(sz(kSpecWords * a.spec_cap), junk);
  a.feed_copy.resize(sz(a.feed_cap), junk);
  a.duties.resize(sz(a.heater_cap + 1), -55.0);
  a.duty_stages.resize(sz(a.heater_cap + 1), junk);
  // The two message units are looked up by name through SARQ_INT.
  a.std_unit = SARQ_INT("std", 3);
  a.err_unit = SARQ_INT("err", 3);
  return a;
}

void llex_run(LlexArgs& a) {
  // The three trailing values are the lengths of the model text and of one name in each name
  // table.
  LLEXCFG(a.model.data(), a.idata.data(), a.rdata.data(), a.material_feeds, a.a5, a.nc,
          a.comp_ids.data(), &a.a8, a.thermo.data(), a.phase, a.water, a.prop_a, a.prop_b,
          a.prop_c, a.reversal, a.stages, a.a17, a.feed_trays.data(), a.feeds.data(),
          a.feed_count, a.feed_cap, a.vap_trays.data(), a.vap_draws.data(), a.vap_count,
          a.vap_cap, a.liq_trays.data(), a.liq_draws.data(), a.liq_count, a.liq_cap,
          a.first_water.data(), a.water_draws.data(), a.water_count, a.water_cap,
          a.heaters.data(), a.heater_count, a.heater_cap, a.coolers.data(), a.cooler_count,
          a.cooler_cap, a.pressures.data(), a.pressure_count, a.pressure_cap, a.first_pa.data(),
          a.pumparounds.data(), a.pa_names.data(), a.pa_count, a.pa_cap, a.setting_b.data(),
          a.strippers.data(), a.ss_names.data(), a.ss_count, a.ss_cap, a.murphree.data(),
          a.murphree_count, a.murphree_cap, a.vap_thermal.data(), a.vap_thermal_count,
          a.liq_thermal.data(), a.liq_thermal_count, a.thermal_cap, a.a61, a.nvar, a.neqn,
          a.nnz, a.mass_factor, a.duty_factor, a.vol_factor_a, a.vol_factor_b, a.mass_unit,
          a.vol_flag, a.second_unit, a.third_unit, a.a73, a.a74, a.spec_count, a.spec_cap,
          a.spec_reals.data(), a.spec_ints.data(), a.feed_copy.data(), a.feed_copy_count,
          a.tray_limit, a.duty_count, a.duties.data(), a.duty_stages.data(), a.a85, a.a86,
          a.a87, a.a88, a.setup, &a.a90, a.a91, a.std_unit, a.err_unit, a.errors,
          static_cast<int64_t>(a.model.size()), LlexArgs::kNameWidth, LlexArgs::kNameWidth);
}

kesthost::ColumnArgs llex_column_args(const LlexArgs& a) {
  kesthost::ColumnArgs c;
  const int64_t n = a.stages;
  c.block_name.assign(32, ' ');
  // The block name is the model text, blank-padded to 32 characters.
  std::memcpy(c.block_name.data(), a.model.data(), std::min<std::size_t>(a.model.size(), 32));
  c.nc = a.nc;
  c.comp_ids = a.comp_ids;
  // Abbreviations are 32 blanks per component, at least one component's worth.
  c.abbreviations.assign(sz(32 * std::max<int64_t>(a.nc, 1)), ' ');
  c.thermo = copy(a.thermo);
  c.phase = a.phase;
  c.water = a.water;
  c.reversal = a.reversal;
  c.stages = n;
  c.feed_cap = a.feed_cap;
  c.feed_heads = copy(a.feed_trays);
  c.feeds = copy(a.feeds);
  c.vap_cap = a.vap_cap;
  c.vap_header = copy(a.vap_trays);
  c.vap_draws = copy(a.vap_draws);
  c.vap_total = a.vap_count;
  c.liq_cap = a.liq_cap;
  c.liq_header = copy(a.liq_trays);
  c.liq_draws = copy(a.liq_draws);
  c.liq_total = a.liq_count;
  c.water_cap = a.water_cap;
  c.first_water = copy(a.first_water);
  c.water_draws = copy(a.water_draws);
  c.water_count = a.water_count;
  c.heater_cap = a.heater_cap;
  c.heaters = copy(a.heaters);
  c.heater_count = a.heater_count;
  c.cooler_cap = a.cooler_cap;
  c.coolers = copy(a.coolers);
  c.cooler_count = a.cooler_count;
  c.pressure_cap = a.pressure_cap;
  c.pressures = copy(a.pressures);
  c.pressure_count = a.pressure_count;
  c.pa_cap = a.pa_cap;
  c.first_pa = copy(a.first_pa);
  c.pumparounds = copy(a.pumparounds);
  c.pa_names = copy(a.pa_names);
  c.pa_count = a.pa_count;
  c.ss_cap = a.ss_cap;
  c.setting_b = copy(a.setting_b);
  c.strippers = copy(a.strippers);
  c.ss_names = copy(a.ss_names);
  c.ss_count = a.ss_count;
  // A list whose count is below 1 gets entry 1 set to stages + 1; with 6 stages that is 7. Lists
  // shorter than two entries are left as they are.
  const auto closed_off = [&](std::vector<int64_t> list, int64_t count) {
    if (count < 1 && list.size() >= 2) list[1] = n + 1;
    return list;
  };
  c.murphree_cap = a.murphree_cap;
  c.murphree = closed_off(copy(a.murphree), a.murphree_count);
  c.murphree_count = a.murphree_count;
  c.thermal_cap = a.thermal_cap;
  c.vap_thermal = closed_off(copy(a.vap_thermal), a.vap_thermal_count);
  c.vap_thermal_count = a.vap_thermal_count;
  c.liq_thermal = closed_off(copy(a.liq_thermal), a.liq_thermal_count);
  c.liq_thermal_count = a.liq_thermal_count;
  c.mass_unit = a.mass_unit;
  c.vol_flag = a.vol_flag;
  c.second_unit = a.second_unit;
  c.third_unit = a.third_unit;
  // Mode 2 is fixed here whatever the check returned.
  c.spec_mode = 2;
  c.nvar = a.nvar;
  c.neqn = a.neqn;
  c.nnz = a.nnz;
  return c;
}

// Both feed_section entries are material feeds (material_feeds 2); the products are phase 3 on
// tray 1 and phase 2 on the last tray.
ExtractorDesc extractor_example(int64_t stages) {
  ExtractorDesc d;
  d.stages = stages;
  d.feed_section = {1, stages};
  d.material_feeds = 2;
  d.products = {{1, 3, 120.0}, {stages, 2, 80.0}};
  d.temperatures = {{2, 300.0}, {stages - 1, 320.0}};
  d.all_trays = stages;
  return d;
}

LlexArgs LlexArgs::from_bytes(const unsigned char* data, std::size_t size) {
  ByteChoices in(data, size);
  static constexpr double kValues[] = {120.0, 1.0e40, 0.0, -5.0};
  // The worked extractor (feeds and draws on both end trays) with what the
  // bytes add to it or take from it; each change is rare, so that many
  // strings keep a configuration the check passes.
  const auto rarely = [&] { return in.next(8) == 0; };
  // The rare branch takes the stage count from next(2), the usual one from 2 + next(7); the bytes
  // are read in code order, so reordering these draws changes what a given string decodes to.
  ExtractorDesc d = extractor_example(rarely() ? in.next(2) : 2 + in.next(7));
  const auto some = [&] { return rarely() ? 1 + in.next(2) : 0; };
  // Draw 10 gives the tray -4242, 11 a tray one past the column, any other k is capped at the
  // stage count; with 6 stages, k = 8 gives tray 6.
  const auto tray = [&] {
    const int64_t k = in.next(12);
    return k == 10 ? -4242 : k == 11 ? d.stages + 1 : std::min(k, d.stages);
  };
  d.comp_ids = in.window(rarely() ? in.next(2) : 2 + in.next(3), 4);
  for (int64_t k = some(); k > 0; --k)
    d.feed_section.insert(d.feed_section.begin() + in.next(2), tray());
  const auto feeds = static_cast<int64_t>(d.feed_section.size());
  // Usually every listed feed counts as material; the rare branch may count fewer or more.
  d.material_feeds = rarely() ? in.next(feeds + 2) : feeds;
  if (rarely()) d.products.erase(d.products.begin() + in.next(2));
  for (int64_t k = some(); k > 0; --k)
    d.products.push_back({tray(), 2 + in.next(2), in.of(kValues)});
  if (rarely()) d.temperatures.clear();
  for (int64_t k = some(); k > 0; --k) d.heaters.push_back({tray(), in.of(kValues)});
  for (int64_t k = some(); k > 0; --k) d.temperatures.push_back({tray(), 300.0 + in.next(3)});
  for (int64_t k = some(); k > 0; --k) d.pressures.push_back(tray());
  if (rarely()) d.all_trays = 0;
  if (rarely()) d.tray_limit = 3 + 3 * in.next(2);
  // Capacities fit (-1), or one falls short of what the data asks for.
  if (rarely()) {
    int64_t* caps[] = {&d.feed_cap,   &d.vap_cap,      &d.liq_cap,
                       &d.heater_cap, &d.pressure_cap, &d.spec_cap};
    *in.of(caps) = in.next(3);
  }
  return llex_make(d);
}

}  // namespace kesttest

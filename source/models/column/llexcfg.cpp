// The liquid-liquid extractor's configuration check: the extractor's tray
// data become the staged column's tray lists, feed and draw tables and
// target records; every inconsistency is boxed and counted; a clean
// configuration is completed and sized by the host and gets its conversion
// factors.
//
// In an extractor the second liquid (product phase 3) leaves through the
// vapour-draw tables and belongs on the top tray; the first liquid (phase
// 2) leaves through the liquid-draw tables and belongs on the bottom tray.
// Trays count from the top (1) to the bottom (the stage count).
//
// No list is written past its capacity: feeds, heaters (heat feeds, the
// all-trays list and the heater duties included) and pressure points beyond
// it are not stored and count one error each list. The numbering reversal
// flag and the volume-flow flag with its unit codes are zeroed on entry, so
// nothing here renumbers trays; a volume-flow flag the host's completion or
// sizing leaves above 0 gives the volume factors, its unit standing for the
// unit codes.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "kesttext/error_box.h"
#include "kesttext/fixed_text.h"
#include "models/column/col.h"
#include "models/common/output.h"

namespace kest::col {
namespace {

constexpr int64_t kSpecWords = 7;
constexpr int64_t kTooManyErrors = 100;
constexpr int kListWidth = 12;  // a number of a list-directed line
constexpr int64_t kUnitTextWidth = 16;

// Integer data words.
enum Word : int64_t {
  kWAllTrays = 1, kWFeedPos = 29, kWFeedEntries = 30, kWProducts = 31, kWProductTrays = 32,
  kWProductPhases = 33, kWProductValues = 34, kWHeaterTrays = 40, kWHeaterDuties = 41,
  kWHeaters = 42, kWTempTrays = 43, kWTempValues = 44, kWTemps = 45, kWPressureTrays = 46,
  kWPressurePoints = 48,
};

// Target record types.
constexpr int64_t kTemperature = 6, kLiquid1Product = 3, kLiquid2Product = 4;
constexpr int64_t kBottomLiquid1 = 2, kTopLiquid2 = 1;
constexpr int64_t kLiquid2Phase = 3, kLiquid1Phase = 2;

int64_t& cell(int64_t* table, int64_t width, int64_t k, int64_t w) {
  return table[(k - 1) * width + (w - 1)];
}

std::string i2(int64_t v) { return text::int_field(v, 2); }
std::string i3(int64_t v) { return text::int_field(v, 3); }
std::string i4(int64_t v) { return text::int_field(v, 4); }

// The routine's view of its arguments for the boxes and the data lookups.
struct Check {
  std::string model;
  const int64_t* idata;
  const double* rdata;
  int64_t err_unit;
  int64_t& errors;
  int64_t imiss;
  double rmiss;

  int64_t word(int64_t w) const { return idata[w - 1]; }
  // Entry j (from 1) of the integer list whose position is in word w.
  int64_t ientry(int64_t w, int64_t j) const { return idata[word(w) - 1 + j - 1]; }
  double rentry(int64_t w, int64_t j) const { return rdata[word(w) - 1 + j - 1]; }

  void box(const std::vector<std::string>& lines, int extra_dashes = 0) {
    std::vector<std::string> body = {"  Processing model \"" + model + "\" setup.", ""};
    body.insert(body.end(), lines.begin(), lines.end());
    for (const std::string& l :
         text::message_box_lines(text::BoxKind::Error, body, 5, -1, extra_dashes))
      out::line(err_unit, l);
    errors += 1;
  }
  void invalid_tray(int64_t tray, int64_t limit) {
    box({"  Invalid tray number - " + i4(tray),
         "  The maximum number of trays is " + i3(limit) + "."});
  }
  void index_box(const char* what, int64_t count, int64_t cap) {
    box({std::string("  Invalid ") + what + " index, " + i2(count) + ".",
         std::string("  The maximum number of ") + what + "s is " + i3(cap) + "."});
  }
  void twice(const char* what, const char* lower, int64_t tray, const char* lead = "  - ",
             const char* last = nullptr, int extra_dashes = 0) {
    box({std::string("  ") + what + " specified twice on the same tray ", lead + i4(tray),
         last ? std::string(last) : std::string("  Only one ") + lower + " is allowed per tray."},
        extra_dashes);
  }
  void range(const char* upper, const char* lower, int64_t tray, int64_t n) {
    box({std::string("  Specified ") + upper + " " + i3(tray) + " is invalid.",
         std::string("  ") + lower + " must be between  1 and " + i3(n) + "."});
  }
};

// A list of `cap` stored entries and the number the input asked for.
struct Bounded {
  int64_t* list;
  int64_t cap;
  int64_t stored = 0, wanted = 0;
  void push(int64_t v) {
    ++wanted;
    if (stored < cap) list[stored++] = v;
  }
};

void tray_limit_checks(Check& c, const int64_t* list, int64_t count, int64_t limit) {
  for (int64_t i = 0; i < count; ++i)
    if (list[i] > limit) c.invalid_tray(list[i], limit);
}

template <class Box>
void twice_checks(const int64_t* list, int64_t count, Box box) {
  for (int64_t i = 0; i < count; ++i)
    for (int64_t j = i + 1; j < count; ++j)
      if (list[i] == list[j]) box(list[i]);
}

void range_checks(Check& c, const int64_t* list, int64_t count, int64_t n, const char* upper,
                  const char* lower) {
  for (int64_t i = 0; i < count; ++i)
    if (list[i] < 1 || list[i] > n) c.range(upper, lower, list[i], n);
}

// One target record (record r from 1), both arrays; a type of 0
// leaves the type words as they are.
void spec_record(int64_t* ints, double* reals, int64_t r, int64_t type, bool product,
                 int64_t unit, int64_t tray, double value) {
  int64_t* iw = ints + (r - 1) * kSpecWords;
  double* rw = reals + (r - 1) * kSpecWords;
  if (type != 0) {
    iw[0] = type;
    rw[0] = static_cast<double>(type);
  }
  if (product) iw[1] = 1;
  iw[2] = unit;
  iw[3] = tray;
  rw[1] = value;
  rw[2] = static_cast<double>(unit);
  rw[3] = static_cast<double>(tray);
  for (int64_t w = 4; w < kSpecWords; ++w) {
    iw[w] = 0;
    rw[w] = 0.0;
  }
}

void too_many_specs(int64_t count, int64_t cap) {
  std::printf("TOO MANY SPECS%s%s\n", text::int_field(count, kListWidth).c_str(),
              text::int_field(cap, kListWidth).c_str());
  std::fflush(stdout);
}

void fill_table(int64_t* table, int64_t width, int64_t cap,
                const std::vector<std::pair<int64_t, int64_t>>& words) {
  for (int64_t k = 1; k <= cap + 1; ++k) {
    for (const auto& [w, v] : words) cell(table, width, k, w) = v;
  }
}

void zero_list(int64_t* list, int64_t entries) {
  for (int64_t i = 0; i < entries; ++i) list[i] = 0;
}

}  // namespace
}  // namespace kest::col

using namespace kest;
using namespace kest::col;

KEST_EXPORT void LLEXCFG(
    const char* model, const int64_t* idata, const double* rdata, const int64_t& material_feeds,
    int64_t& a5, const int64_t& nc, const int64_t* comp_ids, const int64_t*, int64_t* thermo,
    int64_t& phase, int64_t& water, int64_t& prop_a, int64_t& prop_b, int64_t& prop_c,
    int64_t& reversal, const int64_t& stages, int64_t& a17, int64_t* feed_trays, int64_t* feeds,
    int64_t& feed_count, const int64_t& feed_cap, int64_t* vap_trays, int64_t* vap_draws,
    int64_t& vap_count, const int64_t& vap_cap, int64_t* liq_trays, int64_t* liq_draws,
    int64_t& liq_count, const int64_t& liq_cap, int64_t* first_water, int64_t* water_draws,
    int64_t& water_count, const int64_t& water_cap, int64_t* heaters, int64_t& heater_count,
    const int64_t& heater_cap, int64_t* coolers, int64_t& cooler_count, const int64_t& cooler_cap,
    int64_t* pressures, int64_t& pressure_count, const int64_t& pressure_cap, int64_t* first_pa,
    int64_t* pumparounds, char* pa_names, int64_t& pa_count, const int64_t& pa_cap,
    int64_t* setting_b, int64_t* strippers, char* ss_names, int64_t& ss_count,
    const int64_t& ss_cap, int64_t* murphree, int64_t& murphree_count,
    const int64_t& murphree_cap, int64_t* vap_thermal, int64_t& vap_thermal_count,
    int64_t* liq_thermal, int64_t& liq_thermal_count, const int64_t& thermal_cap, int64_t& a61,
    int64_t& nvar, int64_t& neqn, int64_t& nnz, double& mass_factor, double& duty_factor,
    double& vol_factor_a, double& vol_factor_b, int64_t& mass_unit, int64_t& vol_flag,
    int64_t& second_unit, int64_t& third_unit, int64_t& a73, int64_t& a74, int64_t& spec_count,
    const int64_t& spec_cap, double* spec_reals, int64_t* spec_ints, int64_t* feed_copy,
    int64_t& feed_copy_count, const int64_t& tray_limit, int64_t& duty_count, double* duties,
    int64_t* duty_stages, int64_t& a85, int64_t& a86, int64_t& a87, int64_t& a88,
    const int64_t& setup, const int64_t*, int64_t& a91, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& errors, int64_t model_len, int64_t pa_name_len,
    int64_t ss_name_len) {
  // Outputs, the thermodynamic words, lists and tables.
  a5 = 2;
  phase = -2;
  water = 0;
  prop_a = prop_b = prop_c = -999;
  reversal = 0;
  a17 = 0;
  thermo[0] = 2;
  thermo[1] = 4;
  thermo[60] = 1;
  a61 = a85 = a91 = 0;
  vol_flag = second_unit = third_unit = 0;
  a73 = a74 = 1;
  spec_count = 0;
  duty_count = 0;
  a86 = 2;
  a87 = a88 = -1;
  feed_count = vap_count = liq_count = water_count = heater_count = cooler_count = 0;
  pressure_count = pa_count = ss_count = murphree_count = 0;
  vap_thermal_count = liq_thermal_count = 0;
  feed_copy_count = 0;

  zero_list(feed_trays, feed_cap + 1);
  zero_list(vap_trays, vap_cap + 1);
  zero_list(liq_trays, liq_cap + 1);
  zero_list(first_water, water_cap + 1);
  zero_list(heaters, heater_cap + 1);
  zero_list(coolers, cooler_cap + 1);
  zero_list(pressures, pressure_cap + 1);
  zero_list(first_pa, pa_cap + 1);
  zero_list(setting_b, ss_cap + 1);
  zero_list(murphree, murphree_cap + 1);
  zero_list(vap_thermal, thermal_cap + 1);
  zero_list(liq_thermal, thermal_cap + 1);
  zero_list(feed_copy, feed_cap);

  fill_table(feeds, kFeedWords, feed_cap,
             {{1, 0}, {2, 1}, {3, -100}, {4, 0}, {5, 0}, {6, feed_cap + 1}, {7, feed_cap + 1},
              {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}});
  for (auto [table, cap] : {std::pair{vap_draws, vap_cap}, std::pair{liq_draws, liq_cap}})
    fill_table(table, kDrawWords, cap,
               {{1, 0}, {2, 1}, {3, 0}, {4, cap + 1}, {5, cap + 1}, {6, 0}, {7, 0}, {8, 0},
                {9, 0}});
  fill_table(water_draws, kWaterWords, water_cap,
             {{1, 0}, {2, 0}, {3, 0}, {4, water_cap + 1}, {5, 0}, {6, 0}});
  fill_table(pumparounds, kPaWords, pa_cap,
             {{1, 0}, {2, 0}, {3, -1}, {4, 0}, {5, 0}, {6, -1}, {7, 1}, {8, -1},
              {9, pa_cap + 1}, {10, pa_cap + 1}, {11, 0}, {12, 0}, {13, 0}, {14, 0}});
  fill_table(strippers, kStripperWords, ss_cap,
             {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, ss_cap + 1},
              {9, ss_cap + 1}, {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}});
  for (int64_t k = 1; k <= pa_cap; ++k) text::put_element(pa_names, k, pa_name_len, "");
  for (int64_t k = 1; k <= ss_cap; ++k) text::put_element(ss_names, k, ss_name_len, "");

  // The model name, the error count, the unit of "K".
  std::string name(text::trim(text::view(model, model_len)));
  if (name.empty()) name = " ";
  errors = 0;
  SARQ_KESTINIT(errors);
  int64_t kelvin = 0, status = 0;
  SARQ_EUCINDEX("K", kelvin, status, 1);

  Check c{name, idata, rdata, err_unit, errors, DMS_IGLOB[8], DMS_RGLOB[1]};
  const int64_t n = stages;

  // Feed section: material feeds first, then heat feeds (heaters).
  Bounded feed_list{feed_trays, feed_cap};
  Bounded heater_list{heaters, heater_cap};
  const int64_t material = material_feeds > 0 ? material_feeds : 0;
  for (int64_t j = 1; j <= c.word(kWFeedEntries); ++j) {
    const int64_t tray = c.ientry(kWFeedPos, j);
    if (tray == c.imiss) continue;
    (j <= material ? feed_list : heater_list).push(tray);
  }
  feed_count = feed_list.stored;
  if (feed_list.wanted > feed_list.stored) c.index_box("feed", feed_list.wanted, feed_cap);

  // Feed trays against the tray limit.
  tray_limit_checks(c, feed_trays, feed_count, tray_limit);
  for (int64_t i = 1; i <= feed_count; ++i) cell(feeds, kFeedWords, i, 12) = 0;

  // Feeds on one tray; the copy and the feed entries.
  twice_checks(feed_trays, feed_count, [&](int64_t t) {
    c.twice("Feed", "feed", t);
  });
  for (int64_t i = 1; i <= feed_count; ++i) {
    feed_copy[i - 1] = feed_trays[i - 1];
    cell(feeds, kFeedWords, i, 1) = feed_trays[i - 1];
    cell(feeds, kFeedWords, i, 13) = i;
  }
  feed_copy_count = feed_count;

  // Products: liquid2 draws and liquid1 draws. The draw lists have
  // capacity + 1 entries; draws beyond them are counted, not stored.
  for (int64_t j = 1; j <= c.word(kWProducts); ++j) {
    const int64_t ph = c.ientry(kWProductPhases, j);
    if (ph == c.imiss) continue;
    const int64_t tray = c.ientry(kWProductTrays, j);
    if (ph == kLiquid2Phase) {
      if (vap_count < vap_cap + 1) vap_trays[vap_count] = tray;
      ++vap_count;
    } else if (ph == kLiquid1Phase) {
      if (liq_count < liq_cap + 1) liq_trays[liq_count] = tray;
      ++liq_count;
    } else {
      out::line(err_unit, " INVALID PRODUCT PHASE SPEC " + text::int_field(ph, kListWidth));
    }
  }

  // Both draw lists.
  const auto draws = [&](int64_t* trays, int64_t* table, int64_t count, int64_t cap,
                         const char* index_word, const char* upper, const char* lower,
                         const char* lead) {
    if (count > cap) c.index_box(index_word, count, cap);
    const int64_t stored = count < cap + 1 ? count : cap + 1;
    tray_limit_checks(c, trays, stored, tray_limit);
    twice_checks(trays, stored, [&](int64_t t) { c.twice(upper, lower, t, lead); });
    for (int64_t i = 1; i <= stored; ++i) {
      cell(table, kDrawWords, i, 1) = trays[i - 1];
      cell(table, kDrawWords, i, 9) = i;
    }
    return stored;
  };
  const int64_t vap_stored =
      draws(vap_trays, vap_draws, vap_count, vap_cap, "vapor draw", "Vapor draw", "vapor draw", "  - ");
  const int64_t liq_stored = draws(liq_trays, liq_draws, liq_count, liq_cap, "liquid draw",
                                   "Liquid draw", "liquid draw", "  ");

  // Heaters after the heat feeds.
  for (int64_t j = 1; j <= c.word(kWHeaters); ++j) {
    const int64_t tray = c.ientry(kWHeaterTrays, j);
    if (tray != c.imiss) heater_list.push(tray);
  }
  int64_t heater_wanted = heater_list.wanted;
  if (c.word(kWHeaters) > heater_cap + 1 && c.word(kWHeaters) > heater_wanted)
    heater_wanted = c.word(kWHeaters);  // the duties have heater capacity + 1 entries
  heater_count = heater_list.stored;
  tray_limit_checks(c, heaters, heater_count, tray_limit);
  twice_checks(heaters, heater_count, [&](int64_t t) { c.twice("Heater", "heater", t); });

  // Given temperatures put a heater on every tray of the all-trays list.
  if (c.word(kWTemps) > 0) {
    const int64_t all = c.word(kWAllTrays) > 0 ? c.word(kWAllTrays) : 0;
    Bounded every{heaters, heater_cap};
    for (int64_t t = 1; t <= all; ++t) every.push(t);
    heater_count = every.stored;
    if (every.wanted > heater_wanted) heater_wanted = every.wanted;
  }
  if (heater_wanted > heater_cap) c.index_box("heater", heater_wanted, heater_cap);

  // Pressure points.
  Bounded pressure_list{pressures, pressure_cap};
  for (int64_t j = 1; j <= c.word(kWPressurePoints); ++j) {
    const int64_t tray = c.ientry(kWPressureTrays, j);
    if (tray != c.imiss) pressure_list.push(tray);
  }
  pressure_count = pressure_list.stored;
  if (pressure_list.wanted > pressure_list.stored)
    c.index_box("pressure point", pressure_list.wanted, pressure_cap);
  tray_limit_checks(c, pressures, pressure_count, tray_limit);
  twice_checks(pressures, pressure_count, [&](int64_t t) {
    c.twice("Pressure", "pressure", t, "  - ",
            "  Only one pressure specificaton is allowed per tray.", 1);
  });

  // Too many errors to go on.
  if (errors > kTooManyErrors) return;

  // Temperature profile: one record per tray, the given temperatures
  // and the trays between them filled linearly.
  const int64_t ntemps = c.word(kWTemps);
  if (ntemps > 0) {
    const int64_t tray_work = NUV_IMALLOC(ntemps);
    const int64_t temp_work = NUV_DMALLOC(ntemps);
    if (tray_work == 0 || temp_work == 0) {
      errors += 1;
      out::history("LLEXCFG", "Unable to allocate the data structure");
    } else {
      int64_t listed = 0;
      for (int64_t t = 1; t <= n; ++t) {
        ++spec_count;
        if (spec_count > spec_cap) {
          too_many_specs(spec_count, spec_cap);
          continue;
        }
        double value = c.rmiss;
        for (int64_t j = 1; j <= ntemps; ++j) {
          if (c.ientry(kWTempTrays, j) != t) continue;
          value = c.rentry(kWTempValues, j);
          ++listed;
          rec::ielem(tray_work, listed) = t;
          rec::delem(temp_work, listed) = value;
          break;
        }
        spec_record(spec_ints, spec_reals, spec_count, kTemperature, false, kelvin, t, value);
      }
      const int64_t records = spec_count < spec_cap ? spec_count : spec_cap;
      if (listed > 0) {
        int64_t next = 1;  // the first listed tray at or after the record's
        for (int64_t r = 1; r <= records; ++r) {
          const int64_t t = spec_ints[(r - 1) * kSpecWords + 3];
          while (next <= listed && rec::ielem(tray_work, next) < t) ++next;
          if (next <= listed && rec::ielem(tray_work, next) == t) continue;
          double v;
          if (next == 1) {
            v = rec::delem(temp_work, 1);
          } else if (next > listed) {
            v = rec::delem(temp_work, listed);
          } else {
            const double a = static_cast<double>(rec::ielem(tray_work, next - 1));
            const double b = static_cast<double>(rec::ielem(tray_work, next));
            const double ta = rec::delem(temp_work, next - 1), tb = rec::delem(temp_work, next);
            v = ta + (static_cast<double>(t) - a) * (tb - ta) / (b - a);
          }
          spec_reals[(r - 1) * kSpecWords + 1] = v;
        }
      }
    }
    NUV_IFREE(tray_work);
    NUV_DFREE(temp_work);
  }

  // Heater duties, missing trays included; the lists have heater
  // capacity + 1 entries.
  if (c.word(kWHeaters) > 0) {
    for (int64_t j = 1; j <= c.word(kWHeaters); ++j) {
      if (duty_count >= heater_cap + 1) break;
      duty_stages[duty_count] = c.ientry(kWHeaterTrays, j);
      duties[duty_count] = c.rentry(kWHeaterDuties, j);
      ++duty_count;
    }
  }

  // Product targets.
  for (int64_t j = 1; j <= c.word(kWProducts); ++j) {
    const double value = c.rentry(kWProductValues, j);
    if (!(value < c.rmiss)) continue;
    ++spec_count;
    if (spec_count > spec_cap) {
      too_many_specs(spec_count, spec_cap);
      continue;
    }
    const int64_t ph = c.ientry(kWProductPhases, j);
    const int64_t type =
        ph == kLiquid1Phase ? kLiquid1Product : ph == kLiquid2Phase ? kLiquid2Product : 0;
    spec_record(spec_ints, spec_reals, spec_count, type, true, 1, c.ientry(kWProductTrays, j),
                value);
  }

  // The property codes.
  prop_a = prop_b = prop_c = thermo[26];

  // Trays against the stage count.
  if (feed_count < 2)
    c.box({"  No feed tray specified.", "  Feed tray must be between  1 and " + i3(n) + "."});
  if (vap_count + liq_count < 2)
    c.box({"  At least 2 draw trays must be specified.",
           "  Draw trays must be between  1 and " + i3(n) + "."});
  range_checks(c, feed_trays, feed_count, n, "FEED TRAY", "Feed tray");
  range_checks(c, vap_trays, vap_stored, n, "VAPOR DRAW TRAY", "Vapor draw tray");
  range_checks(c, liq_trays, liq_stored, n, "LIQUID DRAW TRAY", "Liquid draw tray");
  range_checks(c, heaters, heater_count, n, "HEATER TRAY", "Heater tray");
  for (int64_t i = 0; i < pressure_count; ++i)
    if (pressures[i] < 1 || pressures[i] > n)
      c.box({"  PRESSURE SPECIFICATION TRAY " + i3(pressures[i]) + " is invalid.",
             "  Pressure specification tray must be ", "  between  1 and " + i3(n) + "."});

  // The tray lists in tray order.
  SARQ_COLSORT(feed_trays, feed_count);
  SARQ_COLSORT(vap_trays, vap_stored);
  SARQ_COLSORT(liq_trays, liq_stored);
  SARQ_COLSORT(heaters, heater_count);
  SARQ_COLSORT(pressures, pressure_count);

  // Components and trays.
  if (nc < 2)
    c.box({"  Only " + i3(nc) + " components was specified.  The",
           "  distillation model needs at least 2 components."});
  if (n < 2)
    c.box({"  Only " + i3(n) + " trays was specified.  The",
           "  distillation model needs at least 2 trays."});

  // Pressures on the top and the bottom tray (the list has room for
  // two more than its capacity).
  if (pressure_count == 0) {
    pressures[0] = 1;
    pressures[1] = n;
    pressure_count = 2;
  } else {
    if (pressures[pressure_count - 1] != n) pressures[pressure_count++] = n;
    if (pressures[0] != 1) {
      pressures[pressure_count++] = 1;
      SARQ_COLSORT(pressures, pressure_count);
    }
  }

  // The top tray takes the feed and the liquid2 draw, the bottom tray
  // a feed and the liquid1 draw.
  const bool bottom_l1 = liq_stored > 0 && liq_trays[liq_stored - 1] == n;
  if (!bottom_l1) c.box({"  The bottom tray must have a liquid1 draw specified"});
  if (vap_trays[0] != 1 || feed_trays[0] != 1)
    c.box({"  The top tray, tray " + i3(1) + " must have a feed and ",
           "  a liquid2 draw specified. "});
  const bool bottom_feed = feed_count > 0 && feed_trays[feed_count - 1] == n;
  if (!bottom_l1 || !bottom_feed)
    c.box({"  The bottom tray, tray " + i3(n) + " must have a feed and ",
           "  a liquid1 draw specified. "});

  // Word 14 of every feed entry: the real 0.0.
  for (int64_t k = 1; k <= feed_cap + 1; ++k) cell(feeds, kFeedWords, k, 14) = 0;

  // The host completes the tables.
  if (errors != 0) return;
  int64_t setup_word = 0;
  SARQ_COLSETUP(model, setup, nc, thermo, phase, water, reversal, stages, feed_trays, feeds,
                feed_count, feed_cap, vap_trays, vap_draws, vap_count, vap_cap, liq_trays,
                liq_draws, liq_count, liq_cap, first_water, water_draws, water_count, water_cap,
                first_pa, pumparounds, pa_names, pa_count, pa_cap, setup_word, setting_b,
                strippers, ss_names, ss_count, ss_cap, a61, a85, vol_flag, coolers, a91, a73,
                std_unit, err_unit, errors, model_len, pa_name_len, ss_name_len);
  if (errors != 0) return;

  // Product targets on the end trays.
  const int64_t records = spec_count < spec_cap ? spec_count : spec_cap;
  for (int64_t r = 1; r <= records; ++r) {
    double* rw = spec_reals + (r - 1) * kSpecWords;
    if (rw[0] == static_cast<double>(kLiquid1Product) && rw[3] == static_cast<double>(n))
      rw[0] = static_cast<double>(kBottomLiquid1);
    else if (rw[0] == static_cast<double>(kLiquid2Product) && rw[3] == 1.0)
      rw[0] = static_cast<double>(kTopLiquid2);
  }

  // Sizing.
  int64_t w[8] = {};
  SARQ_COLNMZ(nc, comp_ids, thermo, phase, water, stages, feed_trays, feeds, feed_count,
              vap_trays, vap_draws, vap_count, liq_trays, liq_draws, liq_count, first_water,
              water_draws, water_count, heaters, heater_count, coolers, cooler_count, pressures,
              pressure_count, pa_count, murphree, murphree_count, vap_thermal, vap_thermal_count,
              liq_thermal, liq_thermal_count, a61, a85, vol_flag, nvar, neqn, nnz, w[0], w[1],
              w[2], w[3], w[4], w[5], w[6], w[7], setup, a91, errors);

  // Conversion factors.
  char unit_text[kUnitTextWidth];
  int64_t lbmol_h = 0, mm_btu_h = 0, btu_lbmol = 0, ft3_lbmol = 0, flag = 0;
  const auto define = [&](const char* unit, int64_t& code) {
    SARQ_EUCDEF(unit, unit_text, code, errors, static_cast<int64_t>(std::string(unit).size()),
                kUnitTextWidth);
  };
  define("LB/H", mass_unit);
  define("LBMOL/H", lbmol_h);
  {
    const int64_t codes[2] = {mass_unit, lbmol_h}, exps[2] = {0, 1};
    SARQ_EUCCONV(codes, exps, 2, mass_factor, flag, std_unit, err_unit, errors);
  }
  define("MM BTU/H", mm_btu_h);
  define("LBMOL/H", lbmol_h);
  define("BTU/LBMOL", btu_lbmol);
  {
    const int64_t codes[3] = {mm_btu_h, lbmol_h, btu_lbmol}, exps[3] = {0, 1, 1};
    SARQ_EUCCONV(codes, exps, 3, duty_factor, flag, std_unit, err_unit, errors);
  }
  if (vol_flag > 0) {
    // A flag the host's routines left above 0 is the volume-flow unit; the
    // two unit codes, zeroed on entry, default to it, as unset codes do,
    // rather than asking for a conversion from unit code 0.
    if (second_unit == 0) second_unit = vol_flag;
    if (third_unit == 0) third_unit = vol_flag;
    vol_factor_a = 0.0;
    vol_factor_b = 0.0;
    define("LBMOL/H", lbmol_h);
    define("FT3/LBMOL", ft3_lbmol);
    const int64_t exps[3] = {0, 1, 1};
    const int64_t codes_a[3] = {second_unit, lbmol_h, ft3_lbmol};
    SARQ_EUCCONV(codes_a, exps, 3, vol_factor_a, flag, std_unit, err_unit, errors);
    const int64_t codes_b[3] = {third_unit, lbmol_h, ft3_lbmol};
    SARQ_EUCCONV(codes_b, exps, 3, vol_factor_b, flag, std_unit, err_unit, errors);
  }
}

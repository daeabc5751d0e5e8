// Staged-column sizing of the reference host, counted from the column's
// variable and equation lists section by section. It reads no part of the
// library's builder, so that the builder's count checks compare two separate
// derivations.
//
// Variables: feed-list entries (stream, pressure drop, own flash, normalised
// enthalpies), reflux, vapour, liquid and water draws, pressures and their
// drops, coolers, heaters, pumparounds, efficiencies, stages.
// Equations: the same sections without coolers, heaters and efficiencies.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "host/kesthost_sizing.h"

namespace kesthost {
namespace {

int64_t pos(int64_t v) { return v > 0 ? v : 0; }
int64_t b2i(bool b) { return b ? 1 : 0; }

// Word w (from 1) of entry k (from 1) of a table of `width` words per entry.
int64_t at(const int64_t* table, int64_t width, int64_t k, int64_t w) {
  return table[(k - 1) * width + (w - 1)];
}

// The entries of a linked list: from `first`, through word `next`, up to the
// entry whose stage (word 1) is 0.
std::vector<int64_t> walk(const int64_t* table, int64_t width, int64_t first, int64_t next) {
  std::vector<int64_t> out;
  for (int64_t k = first; k >= 1 && at(table, width, k, 1) != 0; k = at(table, width, k, next))
    out.push_back(k);
  return out;
}

// Segments switched on in a segment list of n stages: the first element
// opens stage 1, each further one opens |e|, the element for n + 1 closes.
int64_t on_segments(const int64_t* list, int64_t n) {
  int64_t count = list[0] > 0 ? 1 : 0;
  for (int64_t k = 1; std::abs(list[k]) != n + 1; ++k) count += b2i(list[k] > 0);
  return count;
}

// Components of the feed-distribution range: thermodynamic words 13 and 14,
// the last one unfilled (below 1) meaning the whole list; a crossed range
// holds none.
int64_t distribution_components(const int64_t* thermo, int64_t nc) {
  const int64_t first = std::max<int64_t>(thermo[12], 1);
  const int64_t last = thermo[13] < 1 ? nc : std::min(thermo[13], nc);
  return pos(last - first + 1);
}

// The closed flash a feed with its own flash brings (no mass or volume flow,
// no free water).
Counts own_flash(const ColumnConfig& c, int64_t phase) {
  int64_t options[100] = {};
  options[6] = c.options ? c.options[6] : 0;
  FlashArgs f;
  f.nsub = 1;
  f.ncomp = &c.nc;
  f.max_comp = c.nc;
  f.phase = phase;
  f.options = options;
  return flash_counts(f);
}

}  // namespace

ColumnCounts column_counts(const ColumnConfig& c) {
  ColumnCounts r;
  const int64_t nc = pos(c.nc), n = c.stages;
  const int64_t vol = b2i(c.vol_flag > 0), h = b2i(c.norm_h);
  int64_t& v = r.variables;
  int64_t& e = r.equations;

  // Feed list: every entry names its stream; totals and pumparound returns
  // also have its equations. A feed with its own flash adds the flash, and
  // for a plain feed its temperature and molar volume.
  for (int64_t k : walk(c.feeds, 15, c.feed_heads[0], 6)) {
    const int64_t t = std::abs(at(c.feeds, 15, k, 2));
    const bool own = at(c.feeds, 15, k, 3) == c.phase;
    const bool dp = c.feed_dp == 1 && t != 2;
    int64_t size = 5 + nc + b2i(dp);
    if (t == 0 || t == 2) e += 5 + nc;
    e += b2i(dp);
    if (own) {
      const Counts f = own_flash(c, at(c.feeds, 15, k, 3));
      size += (t == 1 ? 2 : 0) + f.variables;
      e += (t == 1 ? 2 : 0) + f.equations;
    }
    if (h == 1) {
      size += own ? 3 : 1;
      e += own ? 3 : 1;
    }
    r.feed_sizes.push_back(size);
    v += size;
  }

  // Reflux: mass, volume, the stream, subcooling, two ratios, normalised
  // enthalpy; no subcooling equation.
  if (c.coolers[0] == 1) {
    v += 1 + vol + 5 + nc + 3 + h;
    e += 1 + vol + 5 + nc + 2 + h;
  }

  // Draws: mass, volume, the stream, normalised enthalpy; only a total draw
  // has a moles equation.
  for (auto [header, table] : {std::pair{c.vap_header, c.vap_draws}, {c.liq_header, c.liq_draws}}) {
    for (int64_t k : walk(table, 10, header[0], 4)) {
      v += 1 + vol + 5 + nc + h;
      e += 1 + vol + b2i(std::abs(at(table, 10, k, 2)) == 0) + 4 + nc + h;
    }
  }
  const std::vector<int64_t> water = walk(c.water_draws, 6, c.first_water[0], 4);
  for (std::size_t k = 0; k < water.size(); ++k) {
    v += 1 + vol + 5 + nc + h;
    e += 1 + vol + 5 + nc + h;
  }

  // Pressures and their drops; the first pressure has no equation.
  const int64_t drops = pos(c.pressure_count - 1);
  v += pos(c.pressure_count) + drops;
  e += drops;
  v += pos(c.cooler_count) + pos(c.heater_count);

  // Pumparounds: moles, duty, three temperatures; no duty equation.
  for (int64_t k : walk(c.pumparounds, 15, c.first_pa[0], 10)) {
    (void)k;
    v += 5;
    e += 4;
  }

  // One efficiency per segment switched on.
  if (c.murphree_count >= 1) v += on_segments(c.murphree, n);
  v += on_segments(c.vap_thermal, n) + on_segments(c.liq_thermal, n);

  // Stages.
  const std::vector<int64_t> by_stage = walk(c.feeds, 15, c.feed_heads[1], 7);
  std::size_t next_feed = 0, next_water = 0;
  int64_t iv = 1, il = 1, im = 1;  // next unread element of each segment list
  int thermal = c.liq_thermal[0] >= 1 ? -1 : (c.vap_thermal[0] > 0 ? 1 : 0);
  int murphree = 0;
  if (c.murphree[0] > 0) {
    murphree = 1;
  } else if (c.murphree_count >= 1) {
    int64_t k = 1;
    while (std::abs(c.murphree[k]) != n + 1) ++k;
    murphree = c.murphree[k] > 0 ? 1 : 0;
  }
  const int64_t fd = distribution_components(c.thermo, nc);
  for (int64_t s = 1; s <= n; ++s) {
    const bool wd = next_water < water.size() && at(c.water_draws, 6, water[next_water], 1) == s;
    if (wd) {
      v += nc + 14;
      e += nc + 14;
      ++next_water;
    }
    // Both phases, the vapour fraction and the equilibrium.
    v += 4 * nc + 11;
    e += 4 * nc + 11;
    if (thermal != 0) {
      v += nc + 3;
      e += nc + 3;
    }
    if (next_feed < by_stage.size() && at(c.feeds, 15, by_stage[next_feed], 1) == s) {
      const int64_t w3 = at(c.feeds, 15, by_stage[next_feed], 3);
      ++next_feed;
      if (s != n && (w3 == c.phase || w3 == 1) && murphree == 1) murphree = 2;
    }
    if (murphree == 2) {
      v += fd;
      e += fd;
      murphree = 1;
    }
    if (std::abs(c.vap_thermal[iv]) == s + 1) {
      thermal = c.vap_thermal[iv] > 0 ? 1 : 0;
      ++iv;
    }
    if (std::abs(c.liq_thermal[il]) == s + 1) {
      thermal = c.liq_thermal[il] > 0 ? -1 : std::max(thermal, 0);
      ++il;
    }
    if (std::abs(c.murphree[im]) == s + 1) {
      murphree = c.murphree[im] > 0 ? 1 : 0;
      ++im;
    }
  }
  r.nonzeros = std::max(v, e);
  return r;
}

}  // namespace kesthost

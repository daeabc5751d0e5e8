// The component splitter's starting values: every outlet at the feed's
// temperature and pressure, each feed component's flow shared equally among
// the outlets listing it, the thermodynamic state from a property call or
// the outlet's flash, and the duty closing the energy balance.
#include <algorithm>
#include <utility>
#include <vector>

#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/flash_places.h"
#include "models/common/output.h"
#include "models/components/csplt.h"

namespace kest::csplt {
namespace {

using rec::word;

using init::FlashPlaces;

// Positions of one outlet in the layout the starting values are written for:
// MASS at b, MOLES at q, then the fractions, the changes, the splits and the
// flash section (from q + 7 + n + d).
struct Places {
  int64_t b = 0, q = 0, n = 0, d = 0;
  bool flash = false;
  FlashPlaces fp;
  bool water() const { return fp.with_water; }
  int64_t end = 0;
};

Places places(int64_t b, int64_t n, int64_t d, int64_t V, bool murphree, bool flash,
              bool water) {
  Places p;
  p.b = b;
  p.n = n;
  p.d = d;
  p.q = b + 1 + V;
  p.flash = flash;
  p.end = p.q + 6 + n + d;
  if (!flash) return p;
  p.fp = init::flash_places_at(p.q + 7 + n + d, n, 1, V, murphree, water);
  p.end = p.fp.last;
  return p;
}

}  // namespace
}  // namespace kest::csplt

using namespace kest;
using namespace kest::csplt;

extern "C" void nuv_csplt_init_work(
    const int64_t& nvar, double* values, const int64_t& nout, const int64_t* comp_counts,
    const int64_t* comp_lists, const int64_t* ndist, const int64_t* dist_type, const int64_t&,
    const int64_t& ncmax, int64_t* thermo, const int64_t* phase, const int64_t* free_water,
    const int64_t* options, const int64_t& volume_unit, const double& mass_factor,
    const double& volume_factor, const double& energy_factor, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& status) {
  const int64_t opt7 = options[6], opt29 = options[28];
  const int64_t n = comp_counts[0];
  const int64_t V = volume_unit > 0 ? 1 : 0, o = opt7 == 1 ? 1 : 0;
  const auto count_of = [&](int64_t k) { return comp_counts[2 * k]; };
  const auto list_of = [&](int64_t k) { return comp_lists + 2 * ncmax * k; };
  if (n < 1 || nout < 1) return;

  // The outlets' components at their feed positions (a sorted table of the
  // feed), and the layout; a layout other than the one written for leaves
  // every value as it is.
  std::vector<std::pair<int64_t, int64_t>> feed;
  for (int64_t j = 1; j <= n; ++j) feed.emplace_back(comp_lists[j - 1], j);
  std::sort(feed.begin(), feed.end());
  std::vector<std::vector<int64_t>> at(static_cast<std::size_t>(nout + 1));
  std::vector<Places> lay(static_cast<std::size_t>(nout + 1));
  int64_t b = n + 6;
  for (int64_t k = 1; k <= nout; ++k) {
    const int64_t nk = count_of(k), fw = free_water[k - 1], ph = phase[k - 1];
    if (nk < 1 || fw < 0 || fw > nk) return;
    const bool flash = ph == 0 || ph == -2;
    if ((SARQ_ISFLASH(ph, fw, 0) != 0) != flash) return;
    auto& pos = at[static_cast<std::size_t>(k)];
    int64_t splits = 0;
    for (int64_t l = 0; l < nk; ++l) {
      const int64_t id = list_of(k)[l];
      const auto it =
          std::lower_bound(feed.begin(), feed.end(), std::pair<int64_t, int64_t>{id, 0});
      if (it == feed.end() || it->first != id) return;
      if (dist_type[it->second - 1] < 1) return;
      if (dist_type[it->second - 1] > 1) ++splits;
      pos.push_back(it->second);
    }
    if (splits > ndist[k - 1]) return;
    lay[static_cast<std::size_t>(k)] = places(b, nk, ndist[k - 1], V, o == 1, flash, fw > 0);
    b = lay[static_cast<std::size_t>(k)].end + 1;
  }
  if (b > nvar) return;  // Heat Duty is the last variable

  const auto v = [&](int64_t p) -> double& { return values[p - 1]; };
  // The host routines' work array, for this call.
  const init::Work work(nvar, n);
  if (!work.ok()) {
    status += 1;
    return;
  }
  double scratch[12] = {};
  const int64_t minus_one = -1, zero = 0;
  const double zero_real = 0.0;
  double R = 0.0;
  for (int64_t k = 1; k <= nout; ++k) {
    const Places& p = lay[static_cast<std::size_t>(k)];
    const int64_t nk = p.n;
    const int64_t* list = list_of(k);
    const int64_t q = p.q;
    v(q + 1) = v(2);
    v(q + 2) = v(3);
    double S = 0.0;
    int64_t split = q + 7 + nk;
    for (int64_t l = 1; l <= nk; ++l) {
      const int64_t j = at[static_cast<std::size_t>(k)][static_cast<std::size_t>(l - 1)];
      const double dt = static_cast<double>(dist_type[j - 1]);
      const double x = v(1) * v(5 + j) / dt;
      v(q + 4 + l) = x;
      S += x;
      if (dist_type[j - 1] > 1) v(split++) = 1.0 / dt;
    }
    // A feed without flow leaves nothing to normalise by.
    if (S != 0.0)
      for (int64_t l = 1; l <= nk; ++l) v(q + 4 + l) /= S;
    v(q) = S;
    v(q + 5 + nk) = 0.0;
    v(q + 6 + nk) = 0.0;
    double mw = 0.0;
    SARQ_STREAMMW(nk, list, &v(q + 5), mw);
    v(p.b) = mw * mass_factor * v(q);
    int64_t* tk = thermo + kThermoWords * k;
    const int64_t ph = phase[k - 1];
    if (!p.flash) {
      SARQ_THERMO(tk, ph, nk, list, &v(q + 5), &v(q + 5), v(q + 1), v(q + 2), work.liquid(),
                  work.vapour(), work.section(1), work.section(2), work.section(3),
                  work.section(4), status);
      if (ph == 1) {
        v(q + 3) = *work.element(24);
        v(q + 4) = *work.element(23);
      } else if (ph == -1) {
        v(q + 3) = *work.element(4);
        v(q + 4) = *work.element(3);
      }
    } else {
      const int64_t fw = free_water[k - 1];
      const FlashPlaces& f = p.fp;
      // What the section has not got (a second variable, free water) gets
      // scratch cells.
      const auto wat = [&](int64_t pos, int i) -> double& {
        return p.water() ? v(pos) : scratch[i];
      };
      double& second = f.murphree != 0 ? v(f.murphree) : scratch[10];
      NUV_FLASHINI(tk, ph, nk, list, fw, opt7, opt29, minus_one, zero, zero_real, v(q), v(q + 1),
                   v(q + 2), v(q + 4), v(q + 3), &v(q + 5), v(f.fraction), second,
                   v(f.a.moles()), v(f.a.temp()), v(f.a.pres()), v(f.a.mvol()), v(f.a.enth()),
                   &v(f.a.comp()), v(f.sum_a), &v(f.fug_a), v(f.b.moles()), v(f.b.temp()),
                   v(f.b.pres()), v(f.b.mvol()), v(f.b.enth()), &v(f.b.comp()), v(f.sum_b),
                   &v(f.fug_b), wat(f.water.moles(), 0), wat(f.water.temp(), 1),
                   wat(f.water.pres(), 2), wat(f.water.mvol(), 3), wat(f.water.enth(), 4),
                   &wat(f.water.comp(), 5), wat(f.water_fraction, 6), wat(f.water_vp, 7),
                   wat(f.hc_fraction, 8), work.liquid(), work.vapour(), work.section(1),
                   work.section(2), *work.section(3), work.section(4), zero, std_unit, err_unit,
                   status);
      const auto mass = [&](int64_t count, const int64_t* ids, const double* x, double moles) {
        double m = 0.0;
        SARQ_STREAMMW(count, ids, x, m);
        return m * mass_factor * moles;
      };
      v(f.a.mass) = mass(nk, list, &v(f.a.comp()), v(f.a.moles()));
      v(f.b.mass) = mass(nk, list, &v(f.b.comp()), v(f.b.moles()));
      if (p.water()) {
        const int64_t one = 1;
        v(f.water.mass) = mass(one, &list[fw - 1], &v(f.water.comp()), v(f.water.moles()));
      }
      if (V == 1) {
        v(f.a.volume()) = v(f.a.moles()) * v(f.a.mvol()) * volume_factor;
        v(f.b.volume()) = v(f.b.moles()) * v(f.b.mvol()) * volume_factor;
        if (p.water())
          v(f.water.volume()) = v(f.water.moles()) * v(f.water.mvol()) * volume_factor;
      }
    }
    R += v(q + 3) * v(q);
    if (V == 1) v(p.b + 1) = v(q) * v(q + 4) * volume_factor;
  }
  v(nvar) = (v(1) * v(4) - R) * energy_factor;
}

extern "C" void nuv_csplt_init(int64_t& block, int64_t&, int64_t& status) {
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  if (word(block, rec::kInit) == 0) {
    status = 1;
    return;
  }
  status = 0;
  const int64_t* options = rec::iarray(block, rec::kOptions);
  const int64_t nout = word(block, 63), nss = word(block, 64), maxout = word(block, 93);
  const int64_t* has_flow = rec::iarray(block, 75);
  const int64_t* has_mass = rec::iarray(block, 77);
  const int64_t* has_ss = rec::iarray(block, 79);
  const int64_t* phase = rec::iarray(block, 70);
  const int64_t* chem_flag = rec::iarray(block, 72);
  // Only the layout of one substream without inlet mixer, true species, heat
  // streams or fixed flows and fractions is written for; any other gets
  // nothing.
  if (nss != 1 || nout > maxout || options[20] != 0 ||
      SARQ_ISTRUE(options[21], options[23]) != 0 || options[29] == 1 ||
      (options[10] > 0 && options[11] > 0))
    return;
  for (int64_t k = 0; k < nout; ++k)
    if (has_flow[k] > 0 || has_mass[k] > 0 || has_ss[k] > 0 || chem_flag[k] != 0 ||
        SARQ_ISTRUE(phase[k], chem_flag[k]) != 0)
      return;
  nuv_csplt_init_work(word(block, rec::kNumVars), rec::darray(block, rec::kInit), nout,
                      rec::iarray(block, 66), rec::iarray(block, 67), rec::iarray(block, 74),
                      rec::iarray(block, 81), maxout, word(block, 94), rec::iarray(block, 69),
                      phase, rec::iarray(block, 71), options, word(block, 84),
                      rec::delem(word(block, 87), 1), rec::delem(word(block, 88), 1),
                      rec::delem(word(block, 89), 1), std_unit, err_unit, status);
}

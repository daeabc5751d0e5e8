// The mixer's init entry: starting values of the mixed stream and of the
// outlet flash from the inlet values already present.
//
// Layout the values are placed in (one substream): the inlet blocks from
// variable 1 (mole flow, temperature, pressure, enthalpy, molar volume, the
// inlet's components, pressure drop), the heat-stream variables, the heat
// variable and the outlet-heat variables, then the mixed stream: MASS,
// [VOLUME], [STDVOL], MOLES, TEMP, PRES, ENTH, MVOL and the outlet's
// components. With a two-phase flash its closed layout follows right after.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/flash_places.h"
#include "models/common/output.h"
#include "models/common/phase_range.h"
#include "models/streams/mixer.h"

namespace {

namespace rec = kest::rec;

int64_t positive(int64_t v) { return std::max<int64_t>(v, 0); }

using kest::init::FlashPlaces;
using kest::init::PhaseStream;
using kest::init::Values;
using kest::init::Work;

// The mixed composition: per outlet component the inlets' component flows of
// the same id over the total flow F. The outlet positions of each id are
// found once, so the cost is one look-up per inlet component. With F = 0
// inlet 1's values are taken by position, 0 past its count.
std::vector<double> mixed_composition(Values& x, int64_t n, const std::vector<int64_t>& start,
                                      const int64_t* counts, const int64_t* ids, int64_t limit,
                                      const int64_t* out, int64_t d, double f) {
  std::vector<double> z(static_cast<std::size_t>(d), 0.0);
  if (f == 0.0) {
    if (n >= 1)
      for (int64_t c = 1; c <= std::min(d, positive(counts[0])); ++c) z[c - 1] = x(start[1] + 4 + c);
    return z;
  }
  // First outlet position of an id, and the next one with the same id.
  std::unordered_map<int64_t, int64_t> first;
  std::vector<int64_t> next(static_cast<std::size_t>(d + 1), 0);
  for (int64_t c = d; c >= 1; --c) {
    auto [it, fresh] = first.try_emplace(out[c - 1], c);
    if (!fresh) {
      next[c] = it->second;
      it->second = c;
    }
  }
  for (int64_t k = 1; k <= n; ++k) {
    const double flow = x(start[k]);
    const int64_t* inlet_ids = ids + 2 * limit * (k - 1);
    for (int64_t i = 1; i <= positive(counts[2 * (k - 1)]); ++i) {
      const auto it = first.find(inlet_ids[i - 1]);
      if (it == first.end()) continue;
      const double part = flow * x(start[k] + 4 + i);
      for (int64_t c = it->second; c != 0; c = next[c]) z[c - 1] += part;
    }
  }
  for (double& zc : z) zc /= f;
  return z;
}

double molecular_weight(int64_t count, const int64_t* ids, const double* x) {
  double mw = 0.0;
  if (count > 0) SARQ_STREAMMW(count, ids, x, mw);
  return mw;
}

// Phase properties of the mixed stream for the single-phase codes. False
// (with the box written) when the host cannot give them.
bool single_phase(Values& x, int64_t p, int64_t* thermo, int64_t phase, int64_t d,
                  const int64_t* out, const std::vector<double>& z, const Work& work, int64_t err_unit) {
  int64_t status = 0;
  SARQ_THERMO(thermo, phase, d, out, z.data(), z.data(), x(p + 1), x(p + 2), work.liquid(),
              work.vapour(), work.section(1), work.section(2), work.section(3), work.section(4),
              status);
  if (status != 0) {
    kest::out::box(err_unit, kest::text::BoxKind::Error,
                   {" Calculating thermodynamic properties.", "",
                    " Model calculations cannot continue."});
    return false;
  }
  // Elements 2 and 3 of a property block: molar volume and enthalpy.
  const double* props = phase == 1 ? work.vapour() : phase == -1 ? work.liquid() : nullptr;
  if (props != nullptr) {
    x.set(p + 4, props[1]);
    x.set(p + 3, props[2]);
  }
  return true;
}

// The outlet flash's starting values (phase codes 0 and -2). A layout that
// does not fit the block's variables gets nothing.
void two_phase(Values& x, const FlashPlaces& fp, int64_t nvar, int64_t p, int64_t* thermo,
               int64_t phase, int64_t d, const int64_t* out, int64_t water,
               const std::vector<double>& z, const int64_t* options, double mass_factor,
               const Work& work, int64_t err_unit, int64_t& status) {
  if (p < 1 || fp.last > nvar) return;
  // The places of what the flash has not got (no Murphree variable, no free
  // water) are scratch.
  double scratch[10] = {};
  const auto W = [&](int64_t pos, int k) -> double& {
    return fp.with_water ? x.at(pos) : scratch[k];
  };
  double& murphree = fp.murphree != 0 ? x.at(fp.murphree) : scratch[9];
  const PhaseStream &a = fp.a, &b = fp.b, &w = fp.water;
  // An isothermal flash: code 1, mode 0, no specified value.
  const int64_t yes = 1, no = 0;
  const double none = 0.0;
  NUV_FLASHINI(thermo, phase, d, out, water, options[6], options[28], yes, no, none, x.at(p),
               x.at(p + 1), x.at(p + 2), x.at(p + 4), x.at(p + 3), z.data(), x.at(fp.fraction),
               murphree, x.at(a.moles()), x.at(a.temp()), x.at(a.pres()), x.at(a.mvol()),
               x.at(a.enth()), &x.at(a.comp()), x.at(fp.sum_a), &x.at(fp.fug_a), x.at(b.moles()),
               x.at(b.temp()), x.at(b.pres()), x.at(b.mvol()), x.at(b.enth()), &x.at(b.comp()),
               x.at(fp.sum_b), &x.at(fp.fug_b), W(w.moles(), 0), W(w.temp(), 1),
               W(w.pres(), 2), W(w.mvol(), 3), W(w.enth(), 4), &W(w.comp(), 5),
               W(fp.water_fraction, 6), W(fp.water_vp, 7), W(fp.hc_fraction, 8), work.liquid(),
               work.vapour(), work.section(1), work.section(2), *work.section(3),
               work.section(4), no, no, err_unit, status);
  // Mass flows from each phase's own components: stream A holds those up to
  // the last present in both phases, stream B those from the first on, the
  // water stream the water alone.
  const auto range = kest::thermo::both_phase_range(thermo, d);
  x.at(a.mass) = molecular_weight(range.last, out, &x.at(a.comp())) * x(a.moles()) * mass_factor;
  x.at(b.mass) = molecular_weight(d - range.first + 1, out + range.first - 1,
                                  &x.at(b.comp() + range.first - 1)) *
                 x(b.moles()) * mass_factor;
  if (fp.with_water)
    x.at(w.mass) = molecular_weight(1, out + water - 1, &x.at(w.comp())) * x(w.moles()) *
                   mass_factor;
}

}  // namespace

extern "C" void nuv_mixer_init_work(const int64_t& nvar, double* values, const int64_t& inlets,
                                    int64_t* thermo, const int64_t& phase,
                                    const int64_t& free_water, const int64_t* ids,
                                    const int64_t* counts, const int64_t& max_stream,
                                    const int64_t& limit, const int64_t& volume_unit,
                                    const double& mass_factor, const double& volume_factor,
                                    const int64_t* options, const int64_t& /*std_unit*/,
                                    const int64_t& err_unit, int64_t& status) {
  const int64_t n = positive(inlets), d = positive(counts[2 * max_stream]);
  const Work work(nvar, d);
  if (!work.ok()) {
    status += 1;
    return;
  }
  Values x(values, nvar);
  const int64_t* out = ids + 2 * limit * max_stream;

  // Inlet k's block starts at start[k]; start[n + 1] is the first position
  // after the inlets.
  std::vector<int64_t> start(static_cast<std::size_t>(n + 2), 1);
  for (int64_t k = 1; k <= n; ++k) start[k + 1] = start[k] + positive(counts[2 * (k - 1)]) + 6;
  const int64_t v = volume_unit > 0 ? 1 : 0, stdvol = options[9] == 1 ? 1 : 0;
  const int64_t mass = start[n + 1] + positive(options[10]) + positive(options[11]) + 1;
  const int64_t p = mass + 1 + v + stdvol;  // mixed mole flow

  double f = 0.0, ft = 0.0;
  for (int64_t k = 1; k <= n; ++k) {
    f += x(start[k]);
    ft += x(start[k]) * x(start[k] + 1);
  }
  const double inlet1_temp = n >= 1 ? x(start[1] + 1) : 0.0;
  const double inlet1_pres = n >= 1 ? x(start[1] + 2) : 0.0;
  x.set(p, f);
  x.set(p + 1, f != 0.0 ? ft / f : inlet1_temp);
  x.set(p + 2, inlet1_pres);
  std::vector<double> z = mixed_composition(x, n, start, counts, ids, limit, out, d, f);
  for (int64_t c = 1; c <= d; ++c) x.set(p + 4 + c, z[c - 1]);
  x.set(mass, molecular_weight(d, out, z.data()) * mass_factor * f);

  const bool flash = phase == 0 || phase == -2;
  FlashPlaces fp;
  if (!flash) {
    if (!single_phase(x, p, thermo, phase, d, out, z, work, err_unit)) {
      status += 1;
      return;
    }
  } else {
    fp = kest::init::flash_places(p, d, 1, v, options[6] == 1,
                                  free_water >= 1 && free_water <= d);
    two_phase(x, fp, nvar, p, thermo, phase, d, out, free_water, z, options, mass_factor, work,
              err_unit, status);
  }

  if (v == 1) {
    x.set(mass + 1, f * x(p + 4) * volume_factor);
    if (flash && p >= 1 && fp.last <= nvar) {
      for (const PhaseStream* s : {&fp.a, &fp.b, fp.with_water ? &fp.water : nullptr})
        if (s != nullptr) x.set(s->volume(), x(s->moles()) * x(s->mvol()) * volume_factor);
    }
  }
}

extern "C" void nuv_mixer_init(int64_t& block, int64_t& /*mode*/, int64_t& status) {
  const int64_t std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
  if (block == 0 || rec::word(block, rec::kInit) == 0) {
    status = 1;
    return;
  }
  status = 0;
  // Heat and work mixers (no component ids) and more than one substream have
  // no starting values here.
  if (rec::word(block, 67) == 0 || rec::word(block, 63) != 1) return;
  nuv_mixer_init_work(rec::word(block, rec::kNumVars), rec::darray(block, rec::kInit),
                      rec::word(block, 65), rec::iarray(block, 68), rec::word(block, 69),
                      rec::word(block, 70), rec::iarray(block, 67), rec::iarray(block, 66),
                      rec::word(block, 84), rec::word(block, 85), rec::word(block, 80),
                      rec::delem(rec::word(block, 81), 1), rec::delem(rec::word(block, 82), 1),
                      rec::iarray(block, rec::kOptions), std_unit, err_unit, status);
}

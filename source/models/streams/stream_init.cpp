// The stream block's init entry: starting values of the specified (or
// passed-through) stream from the stream stored at creation, or from the
// values already in place once a first initialisation succeeded.
//
// Layout (one substream of n components; s = 1 with option word 10): with
// pass-through INLET_MOLES .. INLET_MVOL and the n INLET components from 1,
// INLET_SUM with normalisation, Delta T, Delta P, Heat loss; then from f
// (1 without pass-through) MASS, VOLUME, [STDVOL], the n component variables
// in the composition unit and their sum, MOLES, TEMP, PRES, ENTH, MVOL, the n
// mole fractions, Sum, MOLE_WT, Z; the flash section right after Z (phase
// codes 0 and -2) and the phases' MOLE_WT/Z pairs right after it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/flash_places.h"
#include "models/common/output.h"
#include "models/streams/stream.h"

namespace kest::stream {
namespace {

using init::Values;
using init::Work;

// Shown on the error unit each time a thermodynamic call returns a nonzero status.
void thermo_box(int64_t unit) {
  out::box(unit, text::BoxKind::Error,
           {" Calculating thermodynamic properties.", "", " Model calculations cannot continue."});
}

// Returns 0 without calling SARQ_STREAMMW when there are no components.
double molecular_weight(int64_t count, const int64_t* ids, const double* x) {
  double mw = 0.0;
  if (count > 0) SARQ_STREAMMW(count, ids, x, mw);
  return mw;
}

}  // namespace
}  // namespace kest::stream

using namespace kest;
using namespace kest::stream;

extern "C" void nuv_stream_init_work(
    const int64_t& nvar, double* values, int64_t& missing, const int64_t* counts,
    const int64_t* options, const int64_t& pass_through, const int64_t& normalise,
    int64_t* thermo, const int64_t& phase, const int64_t& free_water, const int64_t* ids,
    const int64_t* comp_units, const double& mass_factor, const double& volume_factor,
    const double& comp_factor, const double* mol_weights, const double* gravities,
    const double* liq_volumes, const int64_t& basis, const double& flow, const double& temp,
    const double& pres, const double* composition, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& error) {
  // With no components nothing is written, and error and missing keep their values.
  const int64_t n = std::max<int64_t>(counts[0], 0);
  if (n < 1) return;
  const bool pass = pass_through == 1, norm = pass && normalise == 1;
  // option word 10 adds the STDVOL variable.
  const int64_t s = options[9] == 1 ? 1 : 0;
  // With pass-through the inlet block is laid out as 5 variables, n components, an optional sum
  // and 3 deltas. Example: n 3 with normalisation puts the components at 6..8, the sum at 9 and
  // the deltas at 10..12, so f = 13.
  const int64_t f = pass ? n + 9 + (norm ? 1 : 0) : 1;
  const int64_t mass = f, volume = f + 1, stdvol = f + 2;
  const int64_t comp = f + s + 2, comp_sum = comp + n;
  // Example without pass-through (f 1, s 0, n 3): MASS 1, VOLUME 2, components 3..5, their sum 6,
  // MOLES 7, TEMP 8, PRES 9, ENTH 10, MVOL 11, fractions 12..14, Sum 15, MOLE_WT 16, Z 17.
  const int64_t moles = comp_sum + 1, tp = moles + 1, pp = moles + 2, hp = moles + 3,
                vp = moles + 4, xp = moles + 5, xsum = xp + n, mwp = xsum + 1, zp = xsum + 2;
  const bool flash = phase == 0 || phase == -2;
  // A free-water phase exists only when free_water names a component from 1 to n.
  const bool water = free_water >= 1 && free_water <= n;
  const init::FlashPlaces fp =
      init::flash_places_at(zp + 1, n, 0, 0, options[6] == 1, water);
  // The phases' MOLE_WT and Z, right after the flash section.
  const int64_t pair_a = fp.last + 1, pair_b = fp.last + 3, pair_w = fp.last + 5;

  // error is counted up, not set, so failures add to the caller's count.
  const Work work(nvar, n);
  if (!work.ok()) {
    error += 1;
    return;
  }
  Values x(values, nvar);
  // Stored values are copied in only while missing is 0; after that the current variable values
  // are used as the starting point.
  if (missing == 0) {
    x.set(moles, flow);
    x.set(tp, temp);
    x.set(pp, pres);
    for (int64_t i = 0; i < n; ++i) x.set(xp + i, composition[i]);
  }
  std::vector<double> z(static_cast<std::size_t>(n));
  double total = 0.0;
  // The fractions are normalised; a zero total leaves them as they are. Example: 2, 1, 1 becomes
  // 0.5, 0.25, 0.25.
  for (int64_t i = 0; i < n; ++i) total += x(xp + i);
  for (int64_t i = 0; i < n; ++i) {
    z[i] = total != 0.0 ? x(xp + i) / total : x(xp + i);
    x.set(xp + i, z[i]);
  }
  double mw = molecular_weight(n, ids, z.data());
  // A zero molecular weight is replaced by 1, so the basis-2 division and MASS don't use a zero
  // weight.
  if (mw == 0.0) mw = 1.0;
  x.set(mwp, mw);
  double v = 0.0;
  SARQ_STDMVOL(n, ids, z.data(), v);

  // Single phase: phase < 1 takes the liquid results and otherwise the vapour ones, with Z, MVOL
  // and ENTH at entries 0, 1 and 2.
  if (!flash) {
    int64_t status = 0;
    SARQ_THERMO(thermo, phase, n, ids, z.data(), z.data(), x(tp), x(pp), work.liquid(),
                work.vapour(), work.section(1), work.section(2), work.section(3),
                work.section(4), status);
    if (status != 0) {
      thermo_box(err_unit);
      error += 1;
      return;
    }
    const double* w = phase < 1 ? work.liquid() : work.vapour();
    x.set(zp, w[0]);
    x.set(vp, w[1]);
    x.set(hp, w[2]);
  } else if (x.has(fp.fraction) && x.has(water ? pair_w + 1 : pair_b + 1)) {
    // The flash on a unit feed: its phase flows are fractions of the
    // stream's flow, scaled below once MOLES is known.
    double scratch[10] = {};
    // Without free water the water-phase outputs go into scratch, so the flash always has places
    // to write to.
    const auto W = [&](int64_t pos, int k) -> double& {
      return water ? x.at(pos) : scratch[k];
    };
    double& murphree = fp.murphree != 0 ? x.at(fp.murphree) : scratch[9];
    const init::PhaseStream &a = fp.a, &b = fp.b, &ws = fp.water;
    const int64_t yes = 1, no = 0, own = 0;
    const double unit_feed = 1.0;
    NUV_FLASHINI(thermo, phase, n, ids, free_water, options[6], options[28], yes, no, own,
                 unit_feed, x.at(tp), x.at(pp), x.at(vp), x.at(hp), z.data(),
                 x.at(fp.fraction), murphree, x.at(a.moles()), x.at(a.temp()), x.at(a.pres()),
                 x.at(a.mvol()), x.at(a.enth()), &x.at(a.comp()), x.at(fp.sum_a),
                 &x.at(fp.fug_a), x.at(b.moles()), x.at(b.temp()), x.at(b.pres()),
                 x.at(b.mvol()), x.at(b.enth()), &x.at(b.comp()), x.at(fp.sum_b),
                 &x.at(fp.fug_b), W(ws.moles(), 0), W(ws.temp(), 1), W(ws.pres(), 2),
                 W(ws.mvol(), 3), W(ws.enth(), 4), &W(ws.comp(), 5), W(fp.water_fraction, 6),
                 W(fp.water_vp, 7), W(fp.hc_fraction, 8), work.liquid(), work.vapour(),
                 work.section(1), work.section(2), *work.section(3), work.section(4), own,
                 std_unit, err_unit, error);
    if (error != 0) return;
    // Phase fractions give beta (vapour) and gamma (water), used below to weight Z and MVOL.
    const double copy[2] = {x(fp.fraction), water ? x(fp.water_fraction) : 0.0};
    double beta = 0.0, gamma = 0.0;
    SARQ_FLASHAB1(phase, free_water, copy, beta, gamma);
    int64_t status = 0;
    // b's composition is taken as the liquid and a's as the vapour, so b gets the liquid MVOL and
    // a the vapour one.
    SARQ_THERMO(thermo, phase, n, ids, &x.at(b.comp()), &x.at(a.comp()), x(tp), x(pp),
                work.liquid(), work.vapour(), work.section(1), work.section(2),
                work.section(3), work.section(4), status);
    if (status != 0) {
      thermo_box(err_unit);
      error += 1;
      return;
    }
    const double z_liq = work.liquid()[0], v_liq = work.liquid()[1];
    const double z_vap = work.vapour()[0], v_vap = work.vapour()[1];
    x.set(b.mvol(), v_liq);
    x.set(a.mvol(), v_vap);
    x.set(pair_a, molecular_weight(n, ids, &x.at(a.comp())));
    x.set(pair_a + 1, z_vap);
    x.set(pair_b, molecular_weight(n, ids, &x.at(b.comp())));
    x.set(pair_b + 1, z_liq);
    // Example: beta 0.25, z_liq 0.1, z_vap 0.9 gives Z = 0.1*0.75 + 0.9*0.25 = 0.3.
    double zm = z_liq * (1.0 - beta) + z_vap * beta;
    double vm = v_liq * (1.0 - beta) + v_vap * beta;
    if (water) {
      const int64_t one = 1, vl = 0;
      const int64_t* wid = ids + (free_water - 1);
      // The water phase is evaluated as a single liquid component, the one free_water names.
      SARQ_THERMO(thermo, vl, one, wid, &x.at(ws.comp()), &x.at(ws.comp()), x(ws.temp()),
                  x(ws.pres()), work.liquid(), work.vapour(), work.section(1), work.section(2),
                  work.section(3), work.section(4), status);
      if (status != 0) {
        thermo_box(err_unit);
        error += 1;
        return;
      }
      const double z_w = work.liquid()[0], v_w = work.liquid()[1];
      x.set(ws.mvol(), v_w);
      x.set(pair_w, molecular_weight(1, wid, &x.at(ws.comp())));
      x.set(pair_w + 1, z_w);
      zm = z_liq * (1.0 - beta - gamma) + z_vap * beta + z_w * gamma;
      vm = v_liq * (1.0 - beta - gamma) + v_vap * beta + v_w * gamma;
    }
    x.set(zp, zm);
    x.set(vp, vm);
  }

  // Example basis 2: flow 100, mw 20, mass_factor 1 gives MOLES 5. Any other basis keeps the MOLES
  // already in place.
  switch (basis) {
    case 1: x.set(moles, flow); break;
    case 2: x.set(moles, flow / (mw * mass_factor)); break;
    case 3: x.set(moles, flow / (x(vp) * volume_factor)); break;
    case 4: x.set(moles, flow / (v * volume_factor)); break;
    default: break;
  }
  const double F = x(moles);
  // The unit-feed phase flows become real flows once F is known.
  if (flash && x.has(fp.fraction)) {
    x.set(fp.a.moles(), x(fp.a.moles()) * F);
    x.set(fp.b.moles(), x(fp.b.moles()) * F);
    if (water) x.set(fp.water.moles(), x(fp.water.moles()) * F);
  }
  const double M = mass_factor * F * mw, V = F * x(vp) * volume_factor;
  const double SV = v * F * volume_factor;
  x.set(mass, M);
  x.set(volume, V);
  if (s == 1) x.set(stdvol, SV);

  // The first substream's composition unit code. Codes 2, 4, 6 and 8 sum to 100; codes 9 to 12 sum
  // to an amount scaled by comp_factor.
  const int64_t c = comp_units[0];
  if (c >= 1) x.set(xsum, 1.0);
  if (c >= 1 && c <= 12) {
    double S = 1.0;
    switch (c) {
      case 2: case 4: case 6: case 8: S = 100.0; break;
      case 9: S = comp_factor * F; break;
      case 10: S = comp_factor * M; break;
      case 11: S = comp_factor * V; break;
      case 12: S = comp_factor * SV; break;
      default: break;
    }
    x.set(comp_sum, S);
    double Y = 0.0;
    // Y is the mixture's liquid volume per mole from mass and gravity, used by codes 5, 6 and 11.
    for (int64_t i = 0; i < n; ++i)
      if (gravities[i] != 0.0) Y += z[i] * mol_weights[i] / gravities[i];
    for (int64_t i = 0; i < n; ++i) {
      double value = 0.0;
      // Example code 4: z 0.5, component weight 30, mw 20, S 100 gives 75.
      if (c == 1 || c == 2 || c == 9)
        value = S * z[i];
      else if (c == 3 || c == 4 || c == 10)
        value = S * z[i] * mol_weights[i] / mw;
      else if (c == 5 || c == 6 || c == 11)
        value = gravities[i] != 0.0 && Y != 0.0 ? S * z[i] * mol_weights[i] / (gravities[i] * Y)
                                                : 0.0;
      else
        value = v != 0.0 ? S * z[i] * liq_volumes[i] / v : 0.0;
      x.set(comp + i, value);
    }
  }

  if (pass) {
    // INLET_MOLES..INLET_MVOL copy MOLES, TEMP, PRES, ENTH and MVOL in that order.
    for (int64_t k = 0; k < 5; ++k) x.set(1 + k, x(moles + k));
    double sum = 0.0;
    for (int64_t i = 0; i < n; ++i) {
      x.set(6 + i, z[i]);
      sum += z[i];
    }
    if (norm) x.set(n + 6, sum);
    const int64_t delta = n + 6 + (norm ? 1 : 0);
    // Delta T, Delta P and Heat loss start at 0.
    for (int64_t k = 0; k < 3; ++k) x.set(delta + k, 0.0);
  }
  // Marks the values as in place so the next init starts from them.
  if (error == 0) missing = 1;
}

extern "C" void nuv_stream_init(int64_t& block, int64_t&, int64_t& error) {
  const int64_t std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
  // Without a block or its init array there is nowhere to write starting values.
  if (block == 0 || rec::word(block, rec::kInit) == 0) {
    error = 1;
    return;
  }
  error = 0;
  // Heat and work streams and more than one substream have no starting
  // values here.
  if (rec::word(block, kClass) != 0 || rec::word(block, kNsub) != 1) return;
  using rec::word;
  // missing is the record's own word passed by reference, so the update made in
  // nuv_stream_init_work is stored in the block.
  nuv_stream_init_work(word(block, rec::kNumVars), rec::darray(block, rec::kInit),
                       word(block, kMissing), rec::iarray(block, kCounts),
                       rec::iarray(block, rec::kOptions), word(block, kPassThrough),
                       word(block, kNormalise), rec::iarray(block, kThermo), word(block, kPhase),
                       word(block, kFreeWater), rec::iarray(block, kIds),
                       rec::iarray(block, kCompUnits), rec::delem(word(block, kMassFactor), 1),
                       rec::delem(word(block, kVolumeFactor), 1),
                       rec::delem(word(block, kCompFactor), 1), rec::darray(block, kMolWeights),
                       rec::darray(block, kGravities), rec::darray(block, kLiqVolumes),
                       word(block, kBasis), rec::delem(word(block, kFlow), 1),
                       rec::delem(word(block, kTemp), 1), rec::delem(word(block, kPres), 1),
                       rec::darray(block, kComposition), std_unit, err_unit, error);
}

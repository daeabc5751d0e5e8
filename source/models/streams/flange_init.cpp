// The flange's init entry: starting values of what the conversion
// determines, from the inlet side's values already present.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/flash_places.h"
#include "models/common/output.h"
#include "models/streams/flange.h"

namespace {

using namespace kest;
using kest::flange::Layout;
using kest::init::FlashPlaces;
using kest::init::PhaseStream;
using kest::init::Values;
using kest::init::Work;

// Unit codes and indices of the conversions, set up once per process (the
// set-up is tried again until it first succeeds).
struct Units {
  // Set only once all eight unit lookups have been made with a zero status, so a failed set-up
  // leaves it false and the next init call tries the whole set-up again.
  bool ready = false;
  // Indices from SARQ_EUCINDEX for the units the values are converted from; to_nuvarel_flow pairs
  // each with one code below: kmols with kmols, jkmol with jkmol, pa with psia, k with f.
  int64_t k_index = 0, pa_index = 0, kmols_index = 0, jkmol_index = 0;
  int64_t f_code = 0, psia_code = 0, kmols_code = 0, jkmol_code = 0;
};
// A function-local static, so one Units per process, built on the first call and shared by every
// block's init.
Units& units() {
  static Units u;
  return u;
}

bool set_up_units(int64_t err_unit) {
  Units& u = units();
  if (u.ready) return true;
  // Each of the eight calls below gets this same status, and it is tested once, after the last
  // call.
  int64_t status = 0;
  // The name's length goes last, by value, as the host's fixed-width text convention needs.
  const auto index = [&](const char* name, int64_t& code) {
    SARQ_EUCINDEX(name, code, status, static_cast<int64_t>(std::strlen(name)));
  };
  const auto define = [&](const char* name, int64_t& code) {
    char work[16];
    SARQ_EUCDEF(name, work, code, status, static_cast<int64_t>(std::strlen(name)), 16);
  };
  index("K", u.k_index);
  index("PA", u.pa_index);
  index("KMOL/S", u.kmols_index);
  index("j/kmol", u.jkmol_index);
  define("F", u.f_code);
  define("PSIA", u.psia_code);
  define("KMOL/S", u.kmols_code);
  define("j/kmol", u.jkmol_code);
  // On a failure the routine returns before u.ready is set, so the next init call makes every
  // lookup again.
  if (status != 0) {
    out::box(err_unit, text::BoxKind::Error,
             {"  Getting default pressure units for initialization "});
    return false;
  }
  u.ready = true;
  return true;
}

// Only the box; the callers add 1 to the status themselves.
void thermo_box(int64_t err_unit) {
  out::box(err_unit, text::BoxKind::Error,
           {" Calculating thermodynamic properties.", "", " Model calculations cannot continue."});
}

// The record's words, read once per init call; n is clamped to 0 or more, and the two factors are
// the first elements of their arrays.
struct Block {
  int64_t nvar, n, phase, water, mode, volume_unit;
  int64_t* thermo;
  const int64_t* ids;
  const int64_t* options;
  double mass_factor, volume_factor;
  int64_t err_unit;
};

// Mode 1: the KEST inlet converted into the NUVAREL outlet's units.
void to_nuvarel_flow(Values& x, const Layout& l, int64_t& status) {
  const Units& u = units();
  // Writes each converted value to place p; a failed SARQ_EUCX only changes status and the
  // remaining conversions still run.
  const auto convert = [&](int64_t code, int64_t index, double value, int64_t p) {
    double r = 0.0;
    SARQ_EUCX(code, index, value, r, status);
    x.set(p, r);
  };
  // Component flows are the total flow times each fraction: 2 kmol/s with a fraction of 0.25 gives
  // 0.5 before conversion. Only u_ places are written, so k_moles is still the inlet value for the
  // lines that follow.
  for (int64_t i = 1; i <= l.n; ++i)
    convert(u.kmols_code, u.kmols_index, x(l.k_moles) * x(l.k_frac(i)), l.u_comp(i));
  convert(u.kmols_code, u.kmols_index, x(l.k_moles), l.u_flow);
  convert(u.jkmol_code, u.jkmol_index, x(l.k_enth), l.u_enth);
  convert(u.psia_code, u.pa_index, x(l.k_pres), l.u_pres);
  convert(u.f_code, u.k_index, x(l.k_temp), l.u_temp);
}

// Modes -1 and -2: the five stream values and the fractions copied.
void copy_stream(Values& x, const Layout& l, bool to_kest) {
  // k[q] and u[q] name the same quantity in the two layouts, so one loop copies all five in either
  // direction (mode -2 copies to KEST, mode -1 from it).
  const int64_t k[5] = {l.k_moles, l.k_temp, l.k_pres, l.k_enth, l.k_mvol};
  const int64_t u[5] = {l.u_flow, l.u_temp, l.u_pres, l.u_enth, l.u_mvol};
  for (int q = 0; q < 5; ++q) {
    if (to_kest)
      x.set(k[q], x(u[q]));
    else
      x.set(u[q], x(k[q]));
  }
  // Fractions and component values are copied as they stand, with no normalising.
  for (int64_t i = 1; i <= l.n; ++i) {
    if (to_kest)
      x.set(l.k_frac(i), x(l.u_comp(i)));
    else
      x.set(l.u_comp(i), x(l.k_frac(i)));
  }
}

// The composition z is given as both composition arguments; the results land in the work arrays
// and later reads of work see them. A failure adds 1 to status.
bool thermo_at(const Block& b, const double* z, double t, double p, const Work& work,
               int64_t& status) {
  int64_t st = 0;
  SARQ_THERMO(b.thermo, b.phase, b.n, b.ids, z, z, t, p, work.liquid(), work.vapour(),
              work.section(1), work.section(2), work.section(3), work.section(4), st);
  if (st == 0) return true;
  thermo_box(b.err_unit);
  status += 1;
  return false;
}

// Mode 2 without a flash: temperature by a secant step on the enthalpy from
// the estimate, then the molar volume there.
bool single_phase(Values& x, const Layout& l, const Block& b, const std::vector<double>& z,
                  const Work& work, int64_t& status) {
  // Phase -1 reads the liquid array, any other phase the vapour one; each thermo_at call refreshes
  // what props points at (element 2 is read as enthalpy, 1 as molar volume).
  const double* props = b.phase == -1 ? work.liquid() : work.vapour();
  const double target = x(l.k_enth);
  const double t1 = x(l.k_temp);
  if (!thermo_at(b, z.data(), t1, x(l.k_pres), work, status)) return false;
  const double h1 = props[2];
  // The second point is 10% above the first when its enthalpy is short of the target, 10% below
  // otherwise: t1 = 300 with h1 below the target gives t2 = 330.
  const double t2 = h1 < target ? 1.1 * t1 : 0.9 * t1;
  if (!thermo_at(b, z.data(), t2, x(l.k_pres), work, status)) return false;
  const double h2 = props[2];
  // Secant root: t1 300, h1 -100, t2 330, h2 -40, target -70 gives 330 - 30·30/60 = 315. With
  // equal enthalpies the temperature stays the estimate t1.
  if (h2 != h1) x.set(l.k_temp, t2 - (h2 - target) * (t2 - t1) / (h2 - h1));
  // A third evaluation at the new temperature, so the molar volume belongs to it.
  if (!thermo_at(b, z.data(), x(l.k_temp), x(l.k_pres), work, status)) return false;
  x.set(l.k_mvol, props[1]);
  return true;
}

// Mode 2 with a flash: a flash at the pressure to the enthalpy, then the
// phases' molar volumes and the mixture's.
bool two_phase(Values& x, const Layout& l, const Block& b, std::vector<double>& z,
               const Work& work, int64_t& status) {
  // options[6] is option word 7, counted from 1.
  const bool murphree = b.options[6] == 1;
  const bool water = b.water > 0;
  const FlashPlaces fp = init::flash_places_at(l.nvar + 1, l.n, 0, 0, murphree, water);
  // When the flash places would run past the block's variables, or there are no components, it
  // returns true with the flash places unwritten.
  if (fp.last > b.nvar || l.n < 1) return true;
  // The places of what the section has not got (no Murphree variable, no
  // water part) are a scratch copy, never the block's.
  double scratch[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // Each absent water item gets its own scratch slot, 0 to 8, and the Murphree value gets slot 9,
  // so none of them is written into the block.
  const auto W = [&](int64_t pos, int k) -> double& { return water ? x.at(pos) : scratch[k]; };
  double& murph = murphree ? x.at(fp.murphree) : scratch[9];
  const PhaseStream &a = fp.a, &c = fp.b, &w = fp.water;
  const int64_t enthalpy_spec = 3, at_pressure = 1, none = 0;
  const double target = x(l.k_enth);
  int64_t errors = 0;
  NUV_FLASHINI(b.thermo, b.phase, b.n, b.ids, b.water, b.options[6], b.options[28], enthalpy_spec,
               at_pressure, target, x.at(l.k_moles), x.at(l.k_temp), x.at(l.k_pres),
               x.at(l.k_mvol), x.at(l.k_enth), z.data(), x.at(fp.fraction), murph,
               x.at(a.moles()), x.at(a.temp()), x.at(a.pres()), x.at(a.mvol()), x.at(a.enth()),
               &x.at(a.comp()), x.at(fp.sum_a), &x.at(fp.fug_a), x.at(c.moles()), x.at(c.temp()),
               x.at(c.pres()), x.at(c.mvol()), x.at(c.enth()), &x.at(c.comp()), x.at(fp.sum_b),
               &x.at(fp.fug_b), W(w.moles(), 0), W(w.temp(), 1), W(w.pres(), 2),
               W(w.mvol(), 3), W(w.enth(), 4), &W(w.comp(), 5), W(fp.water_fraction, 6),
               W(fp.water_vp, 7), W(fp.hc_fraction, 8), work.liquid(), work.vapour(),
               work.section(1), work.section(2), *work.section(3), work.section(4), none, none,
               b.err_unit, errors);
  // Its errors are added to status; the false return makes nuv_flange_init skip mass, volume and
  // the zeroing of the two d_ places.
  if (errors != 0) {
    status += errors;
    return false;
  }
  // The fractions from a two-value copy: the phase fraction and the water
  // fraction (0 without water).
  const double copy[2] = {x(fp.fraction), water ? x(fp.water_fraction) : 0.0};
  double fa = 0.0, fb = 0.0;
  SARQ_FLASHAB1(b.phase, b.water, copy, fa, fb);
  int64_t st = 0;
  // Second-phase composition first, first-phase second; the liquid array's molar volume then goes
  // to c and the vapour's to a.
  SARQ_THERMO(b.thermo, b.phase, b.n, b.ids, &x.at(c.comp()), &x.at(a.comp()), x(l.k_temp),
              x(l.k_pres), work.liquid(), work.vapour(), work.section(1), work.section(2),
              work.section(3), work.section(4), st);
  if (st != 0) {
    thermo_box(b.err_unit);
    status += 1;
    return false;
  }
  const double v_second = work.liquid()[1], v_first = work.vapour()[1];
  x.set(c.mvol(), v_second);
  x.set(a.mvol(), v_first);
  // Weighted by the first phase's fraction: fa 0.4, v_first 20 and v_second 0.05 give 8 + 0.03 =
  // 8.03.
  x.set(l.k_mvol, fa * v_first + (1.0 - fa) * v_second);
  // The water id is the (water)th entry of ids, evaluated alone as one component with phase 0; the
  // three-phase mixture volume then replaces the value above.
  if (water && b.water <= b.n) {
    const int64_t zero = 0, one = 1;
    SARQ_THERMO(b.thermo, zero, one, b.ids + b.water - 1, &x.at(w.comp()), &x.at(w.comp()),
                x(w.temp()), x(w.pres()), work.liquid(), work.vapour(), work.section(1),
                work.section(2), work.section(3), work.section(4), st);
    if (st != 0) {
      thermo_box(b.err_unit);
      status += 1;
      return false;
    }
    const double v_water = work.liquid()[1];
    x.set(w.mvol(), v_water);
    x.set(l.k_mvol, fa * v_first + fb * v_water + (1.0 - fa - fb) * v_second);
  }
  return true;
}

// Mode 2: the KEST outlet from the NUVAREL flows.
bool from_nuvarel_flow(Values& x, const Layout& l, const Block& b, const Work& work,
                       int64_t& status) {
  const int64_t n = l.n;
  x.set(l.k_moles, x(l.u_flow));
  x.set(l.k_pres, x(l.u_pres));
  x.set(l.k_enth, x(l.u_enth));
  // At least one element, so the vector is never empty even with n = 0.
  std::vector<double> z(static_cast<std::size_t>(std::max<int64_t>(n, 1)), 0.0);
  const double moles = x(l.k_moles);
  double s = 0.0;
  for (int64_t i = 1; i <= n; ++i) s += std::fabs(x(l.u_comp(i)));
  for (int64_t i = 1; i <= n; ++i) {
    const double flow = x(l.u_comp(i));
    // Flow over total moles when that total is positive, else over the sum of absolute flows, else
    // an even split: flows 1 and 3 with zero total moles give 0.25 and 0.75.
    z[i - 1] = moles > 0.0 ? flow / moles : s > 0.0 ? flow / s : 1.0 / static_cast<double>(n);
    x.set(l.k_frac(i), z[i - 1]);
  }
  // The estimate reads the table by the component's position in the stream.
  double sum = 0.0;
  // Components past position 650 add nothing to the sum.
  for (int64_t i = 1; i <= n && i <= 650; ++i) sum += z[i - 1] * SARQ_CRITPROP[650 + i - 1];
  // (sum + 20·p/101325)/1.8: a sum of 540 at p = 101325 gives 560/1.8 ≈ 311.1.
  x.set(l.k_temp, (sum + 20.0 * x(l.k_pres) / 101325.0) / 1.8);
  // With no components only the estimate is kept and no thermodynamic call is made.
  if (n < 1) return true;
  if (flange::has_flash(l.mode, b.phase)) return two_phase(x, l, b, z, work, status);
  return single_phase(x, l, b, z, work, status);
}

// Modes 2 and -2: the KEST mass and volume.
void mass_and_volume(Values& x, const Layout& l, const Block& b) {
  double mw = 0.0;
  std::vector<double> z(static_cast<std::size_t>(std::max<int64_t>(l.n, 1)), 0.0);
  for (int64_t i = 1; i <= l.n; ++i) z[i - 1] = x(l.k_frac(i));
  // With no components mw stays 0, so the mass is 0.
  if (l.n > 0) SARQ_STREAMMW(l.n, b.ids, z.data(), mw);
  x.set(l.mass, mw * b.mass_factor * x(l.k_moles));
  // Uses the molar volume set just before by the copy or the flash.
  if (b.volume_unit >= 1) x.set(l.volume, b.volume_factor * x(l.k_moles) * x(l.k_mvol));
}

}  // namespace

// The mode argument is not read; the branch comes from the record's mode word through the layout.
extern "C" void nuv_flange_init(int64_t& block, int64_t& /*mode*/, int64_t& status) {
  using namespace kest::flange;
  const int64_t err_unit = SARQ_INT("ERR", 3);
  // No block or no value array: status 1 and nothing is written.
  if (block == 0 || rec::word(block, rec::kInit) == 0) {
    status = 1;
    return;
  }
  status = 0;
  const Block b{.nvar = rec::word(block, rec::kNumVars),
                .n = std::max<int64_t>(rec::word(block, kCount), 0),
                .phase = rec::word(block, kPhase),
                .water = rec::word(block, kFreeWater),
                .mode = rec::word(block, kMode),
                .volume_unit = rec::word(block, kVolumeUnit),
                .thermo = rec::iarray(block, kThermo),
                .ids = rec::iarray(block, kIds),
                .options = rec::iarray(block, rec::kOptions),
                .mass_factor = rec::delem(rec::word(block, kMassFactor), 1),
                .volume_factor = rec::delem(rec::word(block, kVolumeFactor), 1),
                .err_unit = err_unit};
  if (!set_up_units(err_unit)) {
    status += 1;
    return;
  }
  // The third argument is 1 only when a volume unit is set.
  const Layout l = layout(b.mode, b.n, b.volume_unit > 0 ? 1 : 0);
  const Work work(b.nvar, b.n);
  if (!work.ok()) {
    status += 1;
    out::box(err_unit, text::BoxKind::Error,
             {"  Error due to insufficient workspace for the model.", "",
              "  Use REDIZIVI to increase the maximum number of ", "  nonzeros."});
    return;
  }
  Values x(rec::darray(block, rec::kInit), b.nvar);
  // Mode 1, -1 and -2 have their own cases; any other mode takes the path from the NUVAREL flows.
  switch (l.mode) {
    case 1: to_nuvarel_flow(x, l, status); break;
    case -1: copy_stream(x, l, false); break;
    case -2:
      copy_stream(x, l, true);
      mass_and_volume(x, l, b);
      break;
    default:
      // On failure it returns at once, leaving the d_ places unwritten.
      if (!from_nuvarel_flow(x, l, b, work, status)) return;
      mass_and_volume(x, l, b);
      break;
  }
  // Zeroed after every branch that completes.
  x.set(l.d_pres, 0.0);
  x.set(l.d_enth, 0.0);
}

// A side's starting values from its inlet: the outlet starts as the inlet,
// 10 degrees cooler on the hot side and 10 warmer on the cold side, at the
// inlet pressure; its properties come from the host (one phase) or from the
// embedded flash (two phases).
#include <cmath>

#include "host/nuvmalloc.h"
#include "host/wikest.h"
#include "kesttext/error_box.h"
#include "models/common/common.h"
#include "models/common/flash_places.h"
#include "models/common/output.h"
#include "models/heat/htxch.h"

namespace {

// Fills a side's outlet state from its inlet so that the model has a starting point. Outlet flow,
// composition, molecular weight and mass are copied or computed first. Volume and enthalpy then
// come from a single SARQ_THERMO call, or, for phase 0 or -2, from the isothermal flash
// NUV_FLASHINI, which also fills the vapour, liquid and water records. Duty and the pressure-drop
// coefficient are derived last. Failing to get scratch space, or a property failure, adds one
// error and returns before the later outputs are set.
void property_failure(int64_t unit) {
  kest::out::box(unit, kest::text::BoxKind::Error,
                 {" Calculating thermodynamic properties.", "",
                  " Model calculations cannot continue."});
}

// An empty component list gives 0 without calling the host.
double molecular_weight(int64_t n, const int64_t* ids, const double* x) {
  double mw = 0.0;
  if (n > 0) SARQ_STREAMMW(n, ids, x, mw);
  return mw;
}

}  // namespace

extern "C" void nuv_htxch_init_side(
    const int64_t& extra_work, const int64_t& ncomp, const int64_t* comp_ids, int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& vol_flag,
    const double& in_moles, const double& in_temp, const double& in_pres,
    const double& in_enth, const double& in_mvol, const double* in_comp, double& out_mass,
    double& out_volume, double& out_moles, double& out_temp, double& out_pres,
    double& out_enth, double& out_mvol, double* out_comp, double& mol_weight, double& delta_t,
    double& dp, double& dp_coeff, double& f1, double& f2, double& v_mass, double& v_volume,
    double& v_moles, double& v_temp, double& v_pres, double& v_enth, double& v_mvol,
    double* v_comp, double& v_sum, double* v_fug, double& l_mass, double& l_volume,
    double& l_moles, double& l_temp, double& l_pres, double& l_enth, double& l_mvol,
    double* l_comp, double& l_sum, double* l_fug, double& w_moles, double& w_temp,
    double& w_pres, double& w_enth, double& w_mvol, double* w_comp, double& water_fraction,
    double& water_vp, double& hc_fraction, double& duty, const double& dp_factor,
    const double& mass_factor, const double& volume_factor, const double& duty_factor,
    const int64_t* options, const int64_t& side, const int64_t& handed_on,
    const int64_t& message_unit, int64_t& errors) {
  const int64_t n = ncomp > 0 ? ncomp : 0;
  // Scratch space is sized from the extra work and the component count, with negatives taken as 0.
  const kest::init::Work work(extra_work > 0 ? extra_work : 0, n);
  if (!work.ok()) {
    errors += 1;
    return;
  }

  out_moles = in_moles;
  for (int64_t i = 0; i < n; ++i) out_comp[i] = in_comp[i];
  mol_weight = molecular_weight(n, comp_ids, out_comp);
  // Mass flow is molecular weight times mass_factor times molar flow.
  out_mass = mol_weight * mass_factor * out_moles;

  delta_t = side > 0 ? -10.0 : 10.0;
  out_temp = in_temp + delta_t;
  out_pres = in_pres;
  dp = 0.0;

  // Phase 0 and phase -2 go through the flash; every other code makes one property call.
  const bool two_phase = phase == 0 || phase == -2;
  if (!two_phase) {
    int64_t status = 0;
    SARQ_THERMO(thermo, phase, n, comp_ids, out_comp, out_comp, out_temp, out_pres,
                work.liquid(), work.vapour(), work.section(1), work.section(2),
                work.section(3), work.section(4), status);
    if (status != 0) {
      errors += 1;
      property_failure(message_unit);
      return;
    }
    // Elements 2 and 3 of a property block: molar volume and enthalpy.
    const double* props = phase == 1 ? work.vapour() : phase == -1 ? work.liquid() : nullptr;
    if (props != nullptr) {
      out_mvol = props[1];
      out_enth = props[2];
    }
  } else {
    // The flash takes water's place in the list, not the flag.
    int64_t water = 0;
    // The water index stays 0 unless free water is on and there are components.
    if (free_water == 1 && n > 0) SARQ_WATERNDX(n, comp_ids, water);
    // An isothermal flash: code 1, mode 0, no specified value.
    const int64_t isothermal = 1, mode = 0, none = 0;
    const double no_value = 0.0;
    // The flash reports failure by raising errors itself, so a change in the count is the test and
    // no extra error is added.
    const int64_t before = errors;
    NUV_FLASHINI(thermo, phase, n, comp_ids, water, options[6], options[28], isothermal, mode,
                 no_value, out_moles, out_temp, out_pres, out_mvol, out_enth, out_comp, f1, f2,
                 v_moles, v_temp, v_pres, v_mvol, v_enth, v_comp, v_sum, v_fug, l_moles, l_temp,
                 l_pres, l_mvol, l_enth, l_comp, l_sum, l_fug, w_moles, w_temp, w_pres, w_mvol,
                 w_enth, w_comp, water_fraction, water_vp, hc_fraction, work.liquid(),
                 work.vapour(), work.section(1), work.section(2), *work.section(3),
                 work.section(4), handed_on, none, message_unit, errors);
    if (errors != before) {
      property_failure(message_unit);
      return;
    }
    // Phase mass and volume are set only when option 29 is 1, and volume also needs vol_flag.
    if (options[29] == 1) {
      v_mass = molecular_weight(n, comp_ids, v_comp) * v_moles * mass_factor;
      l_mass = molecular_weight(n, comp_ids, l_comp) * l_moles * mass_factor;
      if (vol_flag > 0) {
        v_volume = v_moles * v_mvol * volume_factor;
        l_volume = l_moles * l_mvol * volume_factor;
      }
    }
  }

  // For example, 2 mol in at enthalpy -100 and out at -120 gives |(-200 + 240)| × duty_factor = 40
  // × duty_factor.
  duty = std::fabs((in_moles * in_enth - out_moles * out_enth) * duty_factor);
  // Without flow, weight or volume the coefficient keeps its value.
  const double divisor =
      0.5 * mol_weight * dp_factor * out_moles * out_moles * (out_mvol + in_mvol);
  // dp was set to 0 above, so whenever the divisor is non-zero the coefficient becomes 0.
  if (divisor != 0.0) dp_coeff = dp / divisor;
  // With one component in two phases, f1 is set to 0 when side > 0 and to 1 otherwise.
  if (n == 1 && two_phase) f1 = side > 0 ? 0.0 : 1.0;
  if (vol_flag > 0) out_volume = volume_factor * out_moles * out_mvol;
}

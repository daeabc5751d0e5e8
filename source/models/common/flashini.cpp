// Starting values of an embedded flash.
#include <algorithm>
#include <array>

#include "host/wikest.h"
#include "models/common/common.h"
#include "models/common/output.h"
#include "models/common/phase_range.h"

namespace {

// Thermo record words cleared during the call (from 1).
constexpr std::array<int, 4> kCleared = {31, 56, 57, 58};

// The WARNING box on the message unit.
void warning(int64_t unit, const char* first, const char* second) {
  kest::out::box(unit, kest::text::BoxKind::Warning,
                 {first, second, "", "  Check that the initial values are reasonable."});
}

}  // namespace

KEST_EXPORT void NUV_FLASHINI(
    int64_t* thermo, const int64_t& phase, const int64_t& nc, const int64_t* ids,
    const int64_t& water_comp, const int64_t& murphree_flag, const int64_t& water_ratio_flag,
    const int64_t& spec_code, const int64_t& spec_mode, const double& spec_value, const double& f,
    double& t, double& p, double& mvol, double& enth, const double* z, double& vapour_fraction,
    double& murphree, double& vflow, double& vtemp, double& vpres, double& vmvol, double& venth,
    double* y, double& ysum, double* fug_a, double& lflow, double& ltemp, double& lpres,
    double& lmvol, double& lenth, double* x, double& xsum, double* fug_b, double& wflow,
    double& wtemp, double& wpres, double& wmvol, double& wenth, double* wcomp,
    double& water_fraction, double& water_vp, double& hc_vapour_fraction, double* liq_props,
    double* vap_props, double* work1, double* work2, double& water_ratio, double* work3,
    const int64_t& a50, const int64_t& a51, const int64_t& message_unit, int64_t& errors) {
  // A Murphree flag of 1 starts the efficiency at 1; any other flag leaves the passed value as it
  // is.
  if (murphree_flag == 1) murphree = 1.0;
  // The four thermo words are saved and zeroed for the host calls below, and put back at the end
  // of the routine.
  std::array<int64_t, kCleared.size()> kept{};
  for (std::size_t i = 0; i < kCleared.size(); ++i) {
    kept[i] = thermo[kCleared[i] - 1];
    thermo[kCleared[i] - 1] = 0;
  }
  // A water position past the component list cannot be read: no free water.
  const bool free_water = water_comp >= 1 && water_comp <= nc;

  // The flash returns the water fraction in w and the upper bound for the vapour fraction in
  // limit.
  double w = 0.0, limit = 1.0;
  int64_t status = 0;
  SARQ_XFLASH(thermo, phase, water_comp, water_ratio_flag, nc, ids, z, x, y, t, p, 1.0,
              vapour_fraction, w, limit, water_ratio, work1, work2, spec_value, spec_code, spec_mode, a50, a51,
              message_unit, status);
  if (status > 0) {
    warning(message_unit, "  The initialization of the vapor and liquid phases",
            "  failed to converge. ");
    errors += 1;
  }
  // A limit below 0 counts as 0. For example, with a vapour fraction of 1.2 and limit 1, fv is
  // 1.0.
  const double fv = std::clamp(vapour_fraction, 0.0, std::max(limit, 0.0));
  vflow = fv * f;
  // Only free water with w above 0 takes a water share from the liquid. With f 100, fv 0.3 and w
  // 0.1, vflow is 30 and lflow is 60.
  lflow = (free_water && w > 0.0) ? f - fv * f - w * f : f - fv * f;
  vtemp = ltemp = t;
  vpres = lpres = p;

  status = 0;
  SARQ_THERMO(thermo, phase, nc, ids, x, y, t, p, liq_props, vap_props, fug_b, fug_a,
              &water_ratio, work3, status);
  if (status > 0) {
    warning(message_unit, "  The property calculations failed for the ",
            "  vapor and liquid phase calculations.");
    errors += 1;
  }
  // Components outside the range present in both phases.
  const auto [first, last] = kest::thermo::both_phase_range(thermo, nc);
  for (int64_t i = 1; i < first; ++i) {
    fug_a[i - 1] = 1.0;
    fug_b[i - 1] = 10.0;
  }
  // Starting at max(last + 1, 1) keeps the index at 1 or more when last is 0 or negative.
  for (int64_t i = std::max<int64_t>(last + 1, 1); i <= nc; ++i) {
    fug_a[i - 1] = 1.0;
    fug_b[i - 1] = 0.0;
  }
  // These values are copied before the water call below, which overwrites liq_props and vap_props.
  vmvol = vap_props[1];
  venth = vap_props[2];
  lmvol = liq_props[1];
  lenth = liq_props[2];
  ysum = xsum = 1.0;

  double wv = 0.0, wh = 0.0, wmix = 0.0;
  if (free_water) {
    const int64_t k = water_comp;
    wpres = p;
    wtemp = t;
    wcomp[0] = 1.0;
    status = 0;
    // The water call uses one component, phase code 0 and the water component's identifier. It
    // writes its fugacities into work1 and work2, not into fug_a and fug_b.
    const int64_t one = 1, liquid = 0;
    SARQ_THERMO(thermo, liquid, one, &ids[k - 1], wcomp, wcomp, wtemp, wpres, liq_props,
                vap_props, work1, work2, &water_ratio, work3, status);
    if (status > 0) {
      warning(message_unit, "  The property calculations failed for the ",
              "  water phase calculations.");
      errors += 1;
    }
    wmvol = wv = liq_props[1];
    wenth = wh = liq_props[2];

    char work[16];
    int64_t a = 0, b = 0;
    double p1 = p;
    // The pressure is converted with the PSIA codes, scaled by the water ratio and converted back
    // to give water_vp.
    SARQ_EUCDEF("PSIA", work, a, errors, 4, 16);
    SARQ_EUCINDEX("PSIA", b, errors, 4);
    SARQ_EUCX(a, b, p, p1, errors);
    SARQ_EUCX(b, a, p1 * water_ratio, water_vp, errors);

    water_fraction = w;
    wflow = w > 0.0 ? f * w : 0.0;
    double yr = water_ratio;
    // With flag 1, the ratio is divided by the water component's fug_a value, unless that value is
    // 0.
    if (water_ratio_flag == 1 && fug_a[k - 1] != 0.0) yr /= fug_a[k - 1];
    // A water ratio of 1 leaves no hydrocarbon share to divide by: the
    // vapour fraction used above stands in.
    hc_vapour_fraction = 1.0 - yr != 0.0 ? (1.0 - z[k - 1]) / (1.0 - yr) : fv;
    // Without free water, wmix stays 0, so the mixture below uses only the vapour and the liquid.
    wmix = std::clamp(w, 0.0, 1.0);
  }
  // Weights fv, 1 - fv - wmix and wmix: fv 0.3 and wmix 0.1 give the liquid 0.6.
  mvol = fv * vmvol + (1.0 - fv - wmix) * lmvol + wmix * wv;
  enth = fv * venth + (1.0 - fv - wmix) * lenth + wmix * wh;

  for (std::size_t i = 0; i < kCleared.size(); ++i) thermo[kCleared[i] - 1] = kept[i];
}

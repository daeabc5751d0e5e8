// The centrifugal compressor's init: the stages in the order their outlets
// feed one another, each stage's outlet carried into the inlet it feeds, the
// cases' power losses shared over their stages, then the machine's speed
// and total brake power.
//
// Every position comes from the stage layout the builder wrote the block
// with, so work-stream and coefficient variables shift nothing out of place.
#include <algorithm>
#include <vector>

#include "host/nuvblk.h"
#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/compressor/ccomp.h"

namespace kest::ccomp {
namespace {

// The block's values by 1-based position; nothing outside 1..nvar is
// written or read.
struct Values {
  double* x;
  int64_t nvar;
  bool has(int64_t k) const { return k >= 1 && k <= nvar; }
  bool has_range(int64_t first, int64_t count) const {
    return count <= 0 || (has(first) && has(first + count - 1));
  }
  void set(int64_t k, double v) const {
    if (has(k)) x[k - 1] = v;
  }
  double get(int64_t k) const { return has(k) ? x[k - 1] : 0.0; }
};

// Areas of the typed store for one call, released together.
struct Areas {
  std::vector<std::pair<int64_t, bool>> taken;  // offset, real
  ~Areas() {
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
      if (it->second)
        NUV_DFREE(it->first);
      else
        NUV_IFREE(it->first);
    }
  }
  double* reals(int64_t n) {
    const int64_t count = std::max<int64_t>(n, 1);
    const int64_t off = NUV_DMALLOC(count);
    if (off == 0) return nullptr;
    taken.push_back({off, true});
    double* p = &rec::delem(off, 1);
    std::fill_n(p, count, 0.0);
    return p;
  }
  int64_t* ints(int64_t n) {
    const int64_t count = std::max<int64_t>(n, 1);
    const int64_t off = NUV_IMALLOC(count);
    if (off == 0) return nullptr;
    taken.push_back({off, false});
    int64_t* p = &rec::ielem(off, 1);
    std::fill_n(p, count, 0);
    return p;
  }
};

// The ten-word scratch area handed to the host's stage routine.
double g_scratch[10];

}  // namespace
}  // namespace kest::ccomp

using namespace kest;
using namespace kest::ccomp;

extern "C" void nuv_ccomp_init(int64_t& block, int64_t&, int64_t& error) {
  const int64_t std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
  if (block == 0 || rec::word(block, rec::kInit) == 0) {
    error = 1;
    return;
  }
  error = 0;
  char id[32];
  NUVBLK_ID(block, id, 32);
  const int64_t b = block;
  const auto w = [&](int k) -> int64_t& { return rec::word(b, k); };
  const auto I = [&](int k) { return rec::iarray(b, k); };
  const auto R = [&](int k) { return rec::darray(b, k); };
  const int64_t N = w(kNcomp), ncs = w(kNcs), nst = w(kNst);

  Areas areas;
  double* v1 = areas.reals(N);
  double* v2 = areas.reals(N);
  double* v3 = areas.reals(N);
  int64_t* inlet_offset = areas.ints(nst);
  int64_t* case_positions = areas.ints(ncs * w(kMaxPlossWord));
  double* surge_work = areas.reals(nst * w(kMaxSurgeWord));
  double* head_work = areas.reals(nst * w(kMaxHeadWord));
  double* poly_work = areas.reals(nst * w(kMaxEffWord));
  if (!v1 || !v2 || !v3 || !inlet_offset || !case_positions || !surge_work || !head_work ||
      !poly_work) {
    error = 1;
    return;
  }
  nuv_ccomp_init_work(
      id, R(rec::kInit), w(rec::kNumVars), I(kStageNcomp), I(kStageCompIndex), w(kNstage),
      I(kStageNint), R(kHeadCoef), R(kPolyCoef), R(kSurgeCoef), I(kOutletDest), R(kDiameter),
      I(kPolyForm), I(kHeadForm), I(kSurgeForm), R(kPlossFactor), R(kSurgeFactor), R(kHeadFactor),
      R(kPolyFactor), I(kSpeedOption), R(kBaseSpeed), I(kStageThermo), w(kNcase), I(kCaseNstage),
      I(kPlossForm), R(kPlossCoef), I(kCaseStages), R(kCpCv)[0], I(kStageStart), I(kStartStages),
      w(kVolflowUnit), w(kMassflowUnit), w(kPowerUnit), w(kSpeedUnit), w(kHeadUnit),
      R(kInitSpeed)[0], N, ncs, nst, w(kMaxHeadWord), w(kMaxEffWord), w(kMaxSurgeWord),
      w(kMaxPlossWord), I(rec::kOptions), v1, v2, v3, inlet_offset, case_positions, surge_work,
      head_work, poly_work, std_unit, err_unit, error, 32);
}

extern "C" void nuv_ccomp_init_work(
    const char* id, double* values, const int64_t& nvar, const int64_t* stage_ncomp,
    const int64_t* stage_comp_index, const int64_t& nstage, const int64_t* stage_nint,
    const double* head_coef, const double* poly_coef, const double* surge_coef,
    const int64_t* outlet_dest, const double* diameter, const int64_t* poly_form,
    const int64_t* head_form, const int64_t* surge_form, const double* ploss_factor,
    const double* surge_factor, const double* head_factor, const double* poly_factor,
    const int64_t* speed_option, const double* base_speed, const int64_t* stage_thermo,
    const int64_t& ncase, const int64_t* case_nstage, const int64_t* ploss_form,
    const double* ploss_coef, const int64_t* case_stages, const double& cp_cv_ratio,
    int64_t* stage_start, int64_t* start_stages, const int64_t& volflow_unit,
    const int64_t& massflow_unit, const int64_t& power_unit, const int64_t& speed_unit,
    const int64_t& head_unit, const double& init_speed, const int64_t& ncomp, const int64_t& ncs,
    const int64_t& nst, const int64_t& max_head, const int64_t& max_poly, const int64_t& max_surge,
    const int64_t& max_ploss, const int64_t* options, double* work1, double* work2, double* work3,
    int64_t* inlet_offset, int64_t* case_positions, double* surge_work, double* head_work,
    double* poly_work, const int64_t& std_unit, const int64_t& err_unit, int64_t& error,
    int64_t id_len) {
  const Values x{values, std::max<int64_t>(nvar, 0)};
  // Stages and cases beyond the record's dimensions have no entries.
  const int64_t ns = std::clamp<int64_t>(nstage, 0, std::max<int64_t>(nst, 0));
  const int64_t nc = std::clamp<int64_t>(ncase, 0, std::max<int64_t>(ncs, 0));
  const bool coefs = options[29] == 1;
  const auto stage_ok = [&](int64_t s) { return s >= 1 && s <= ns; };

  // 1. Layout: H(k) and each stage's layout.
  std::vector<StageLayout> layout(static_cast<std::size_t>(ns) + 1);
  std::vector<int64_t> H(static_cast<std::size_t>(ns) + 2, 0);
  H[1] = 3;
  for (int64_t k = 1; k <= ns; ++k) {
    layout[k] = stage_layout(
        stage_shape(k, stage_ncomp, stage_nint, options, surge_form, head_form, poly_form));
    H[k + 1] = H[k] + layout[k].length;
    inlet_offset[k - 1] = layout[k].inlet;
  }
  for (int64_t k = 1; k <= ns + 1; ++k) stage_start[k - 1] = H[k];
  const auto n_of = [&](int64_t k) { return std::max<int64_t>(stage_ncomp[k - 1], 0); };

  // 2. Start stages: those no stage's outlet feeds.
  std::vector<int64_t> starts;
  for (int64_t j = 1; j <= ns; ++j) {
    bool fed = false;
    for (int64_t k = 1; k <= ns && !fed; ++k) fed = outlet_dest[k - 1] == j;
    if (!fed) starts.push_back(j);
  }
  std::copy(starts.begin(), starts.end(), start_stages);

  // The speed value a stage's correlations use.
  const auto speed_value = [&](int64_t k) {
    if (speed_option[k - 1] == 1 && base_speed[k - 1] > 0.0)
      return 100.0 * init_speed / base_speed[k - 1];
    return init_speed;
  };

  // 3. The stage walks. A stage already initialised in this call, or a
  // destination that names no stage, ends a walk.
  std::vector<char> done(static_cast<std::size_t>(ns) + 1, 0);
  for (int64_t s : starts) {
    for (int64_t k = s;;) {
      const StageLayout& l = layout[k];
      const double speed = speed_value(k);
      if (coefs && l.base_speed >= 0) {
        x.set(H[k] + l.base_speed, base_speed[k - 1]);
        int64_t index = 0, code = 0;
        char unit_text[16];
        SARQ_EUCINDEX("IN", index, error, 2);
        SARQ_EUCDEF("IN", unit_text, code, error, 2, 16);
        // A failed conversion leaves the stored diameter.
        double inches = diameter[k - 1];
        SARQ_EUCX(index, code, diameter[k - 1], inches, error);
        x.set(H[k] + l.diameter, inches);
      }
      done[k] = 1;
      // The host fills the whole stage range; only a range inside the block
      // is handed over.
      if (x.has_range(H[k], l.length)) {
        const int64_t* comp_index = stage_comp_index + (k - 1) * std::max<int64_t>(ncomp, 0);
        SARQ_STAGINI(
            id, k, &values[H[k] - 1], speed, max_head, head_coef + (k - 1) * 10,
            head_factor + (k - 1) * 10, head_work + (k - 1) * max_head, max_surge,
            surge_coef + (k - 1) * 5, surge_factor + (k - 1) * 5, surge_work + (k - 1) * max_surge,
            max_poly, poly_coef + (k - 1) * 10, poly_factor + (k - 1) * 10,
            poly_work + (k - 1) * max_poly, stage_nint[k - 1], stage_ncomp[k - 1], cp_cv_ratio,
            stage_thermo + (k - 1) * kThermoWords, options, comp_index, volflow_unit, massflow_unit,
            power_unit, speed_unit, head_unit, surge_form[k - 1], diameter[k - 1], head_form[k - 1],
            poly_form[k - 1], work1, work2, work3, g_scratch, std_unit, err_unit, error, id_len);
      }
      const int64_t d = outlet_dest[k - 1];
      if (!stage_ok(d) || done[d]) break;
      // Stage k's outlet block into stage d's inlet block, never past either.
      const int64_t count = 5 + std::min(n_of(k), n_of(d));
      const int64_t from = H[k] + layout[k].outlet, to = H[d] + layout[d].inlet;
      for (int64_t j = 0; j < count; ++j) x.set(to + j, x.get(from + j));
      k = d;
    }
  }

  // 4. Cases: the coefficient variables, the power loss, its share.
  int64_t next_free = H[ns + 1];
  for (int64_t i = 1; i <= nc; ++i) {
    const int64_t* list = case_stages + (i - 1) * nst;
    const int64_t f = list[0];
    double speed = init_speed, volume = 0.0;
    if (stage_ok(f)) {
      speed = speed_value(f);
      volume = x.get(H[f] + layout[f].in_vol);
    }
    const int64_t form = ploss_form[i - 1];
    const double* coef = ploss_coef + (i - 1) * max_ploss;
    const double* factor = ploss_factor + (i - 1) * max_ploss;
    if (coefs) {
      const int64_t count = std::min(ploss_coefs(form), max_ploss);
      for (int64_t j = 0; j < count; ++j, ++next_free) {
        case_positions[(i - 1) * max_ploss + j] = next_free;
        // Forms 1 and 2 are kept over their factors; the user form as given.
        if (form == 3)
          x.set(next_free, coef[j]);
        else if (factor[j] != 0.0)
          x.set(next_free, coef[j] / factor[j]);
      }
    }
    double loss = 0.0;
    SARQ_PLOSS(id, i, ploss_form[i - 1], coef, volume, speed, loss, std_unit, err_unit, error,
               id_len);
    if (error > 0) return;
    const int64_t L = std::clamp<int64_t>(case_nstage[i - 1], 0, nst);
    if (L == 0) continue;
    const double share = loss / static_cast<double>(L);
    for (int64_t j = 0; j < L; ++j) {
      const int64_t s = list[j];
      if (!stage_ok(s)) continue;
      const int64_t h = H[s];
      const double brake = x.get(h) + share;
      x.set(h, brake);
      if (brake != 0.0) x.set(h + layout[s].power_eff, x.get(h + layout[s].gas_power) / brake);
      x.set(h + layout[s].ploss_act, share);
      x.set(h + layout[s].ploss_exp, share);
    }
  }

  // 5. The machine's speed and total brake power.
  x.set(1, init_speed);
  double total = 0.0;
  for (int64_t k = 1; k <= ns; ++k) total += x.get(H[k] + layout[k].brake_power);
  x.set(2, total);
}

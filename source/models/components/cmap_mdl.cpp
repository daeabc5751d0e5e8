// The component mapper's model routine (refresh of the component data,
// residuals, Jacobian and report through the host) and its starting values.
#include <algorithm>
#include <string>
#include <vector>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/flash_places.h"
#include "models/common/output.h"
#include "models/components/cmap.h"

namespace kest::cmap {
namespace {

using rec::word;

// Typed views of the record by word index. dw returns the address of element 1 of the real array
// whose handle is stored in word k, so the index 0 used by callers lands on that element.
const int64_t* iw(int64_t block, int k) { return rec::iarray(block, k); }
int64_t* iw_mut(int64_t block, int k) { return rec::iarray(block, k); }
double* dw(int64_t block, int k) { return &rec::delem(word(block, k), 1); }
const char* cw(int64_t block, int k) { return rec::carray(block, k); }

// The message goes to mu1, and also to mu2 only when mu2 is a different unit, so one unit never
// gets the box twice.
void refresh_box(const std::string& id, const std::string& what, int64_t mu1, int64_t mu2) {
  const std::vector<std::string> body{"  In Component Mapping model " + id + ".", what,
                                      "  Check that your models are configured properly."};
  out::box(mu1, text::BoxKind::Error, body);
  if (mu2 != mu1) out::box(mu2, text::BoxKind::Error, body);
}

// Mode 10: component data of both lists again; false on a failing step.
bool refresh(int64_t block, const std::string& id, int64_t mu1, int64_t mu2) {
  // Each count is the first element of its integer array.
  const int64_t ncin = iw(block, kNcin)[0], ncout = iw(block, kNcout)[0];
  const int64_t* in = iw(block, kInComps);
  const int64_t* out = iw(block, kOutComps);
  using Data = void (*)(const int64_t&, const int64_t*, double*, int64_t&);
  // Each step fetches one property into the inlet array and then into the outlet array, through
  // the same routine signature.
  const struct {
    Data data;
    int in_word, out_word;
    const char* what;
  } steps[] = {{SARQ_COMPMW, kInMw, kOutMw, "  Initializing component molecular weights. "},
               {SARQ_COMPSPGR, kInSg, kOutSg, "  Initializing component specific gravities."},
               {SARQ_COMPNBP, kInNbp, kOutNbp, "  Initializing component normal boil points."}};
  for (const auto& s : steps) {
    int64_t status = 0;
    // The one status is shared by the inlet and outlet calls and is tested only after both, so the
    // box names the property but not the list.
    s.data(ncin, in, dw(block, s.in_word), status);
    s.data(ncout, out, dw(block, s.out_word), status);
    if (status != 0) {
      refresh_box(id, s.what, mu1, mu2);
      return false;
    }
  }
  int64_t f = 0, r = 0, status = 0;
  char work[16];
  // Looks up the handles f and r that the conversion loop below passes to SARQ_EUCX.
  SARQ_EUCDEF("F", work, f, status, 1, 16);
  SARQ_EUCINDEX("R", r, status, 1);
  // Both boiling-point arrays are converted in place, one value at a time.
  for (const auto& [w, n] : {std::pair{kInNbp, ncin}, std::pair{kOutNbp, ncout}}) {
    double* nbp = dw(block, w);
    for (int64_t k = 0; k < n; ++k) {
      // to starts as the input, so nbp[k] keeps its value if the call leaves to unwritten.
      double to = nbp[k];
      int64_t s = 0;
      SARQ_EUCX(r, f, nbp[k], to, s);
      nbp[k] = to;
    }
  }
  // Cleared so the lookup statuses above cannot affect the result; both GETCHONS calls then share
  // it.
  status = 0;
  SARQ_GETCHONS(ncin, in, dw(block, kInChons), status);
  SARQ_GETCHONS(ncout, out, dw(block, kOutChons), status);
  // Zero or negative counts as success; only a positive status fails mode 10.
  return status <= 0;
}

}  // namespace
}  // namespace kest::cmap

using namespace kest;
using namespace kest::cmap;

// Entry point that dispatches on mode: 10 refreshes the component data, 2 computes residuals, 7
// the Jacobian and 5 the report. The setup above the dispatch runs on every call, whatever the
// mode.
extern "C" void nuv_cmap_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                             double* values, double* residuals, double* jacobian,
                             int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                             int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                             int64_t& mode, int64_t* error) {
  int64_t zero_word = 0;
  // Both switches are reduced to 0 or 1 before being passed on.
  const int64_t thermo_check = word(block, kThermoCheck) != 0 ? 1 : 0;
  const int64_t ext_flash = word(block, kExtFlash) != 0 ? 1 : 0;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  const int64_t mc = word(block, kMaxcomp);
  const int64_t* options = iw(block, rec::kOptions);
  int64_t chem_len = 0, other = 0;
  // The chemistry scratch area is sized for the larger of two settings: the record's own chemistry
  // words and option words 24 and 25. It has at least one element, so chem.data() points at real
  // storage.
  nuv_chem_work_size(word(block, kChemFlag), word(block, kChemRec), mc, chem_len);
  nuv_chem_work_size(options[23], options[24], mc, other);
  chem_len = std::max(chem_len, other);
  std::vector<double> chem(static_cast<std::size_t>(std::max<int64_t>(chem_len, 1)), 0.0);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  *flag = options[4];
  // The host's work areas: three of 20 reals and five of 4 per component.
  const int64_t big = 4 * std::max<int64_t>(mc, 1) + 20;
  std::vector<double> w(static_cast<std::size_t>(60 + 5 * big), 0.0);
  double* W[8] = {&w[0], &w[20], &w[40], &w[60], &w[60 + big], &w[60 + 2 * big],
                  &w[60 + 3 * big], &w[60 + 4 * big]};
  int64_t status = 0;
  int64_t* thermo = iw_mut(block, kThermo);
  // Reads status by reference after each host call. A nonzero value sets mode to -1 and error to
  // 1; zero leaves both as they were.
  const auto failed = [&] {
    if (status == 0) return;
    mode = -1;
    *error = 1;
  };
  const int64_t nss = word(block, kNss), ss = word(block, kSsIds);
  // A failed refresh sets mode to -1 but leaves error unchanged, unlike failed().
  if (mode == 10) {
    if (!refresh(block, text::str(id, 32), mu1, mu2)) mode = -1;
  } else if (mode == 2) {
    SARQ_CMAPRES(id, values, residuals, thermo, word(block, kPhase), word(block, kFreeWater),
                 word(block, kChemFlag), word(block, kChemRec), thermo_check, ext_flash, nss, ss,
                 iw(block, kNcin), iw(block, kNcout), iw(block, kInComps), iw(block, kOutComps),
                 iw(block, kMixNcomp), iw(block, kMixComps), mc, dw(block, kInMw),
                 dw(block, kOutMw), dw(block, kInSg), dw(block, kOutSg), dw(block, kInNbp),
                 dw(block, kOutNbp), dw(block, kInChons), dw(block, kOutChons),
                 dw(block, kAtomData), iw(block, kMapOpts), options, iw(block, kInMapPtr),
                 iw(block, kInMapOut), iw(block, kSplitBase), iw(block, kOutMapPtr),
                 iw(block, kOutMapIn), iw(block, kOutMapSplit), word(block, kMaxMapslot),
                 iw(block, kRelFactor), cw(block, kAtomFlags), cw(block, kAtomSummary),
                 *dw(block, kFlowFactor), *dw(block, kDutyFactor), word(block, kNyield),
                 iw(block, kYieldType), word(block, kNknots), W[0], W[1], W[2], W[3], W[4], W[5],
                 W[6], W[7], chem.data(), mu1, mu2, status, 32, kFlagWidth, kFlagWidth);
    failed();
  } else if (mode == 7) {
    // The host takes this count by reference, so it needs a named value.
    const int64_t twenty = 20;
    SARQ_CMAPJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups,
                 zero_word, work, work_size, twenty, thermo, word(block, kPhase),
                 word(block, kFreeWater), word(block, kChemFlag), word(block, kChemRec),
                 thermo_check, ext_flash, nss, ss, iw(block, kNcin), iw(block, kNcout),
                 iw(block, kInComps), iw(block, kOutComps), iw(block, kMixNcomp),
                 iw(block, kMixComps), mc, dw(block, kInMw), dw(block, kOutMw), dw(block, kInSg),
                 dw(block, kOutSg), dw(block, kInNbp), dw(block, kOutNbp), dw(block, kInChons),
                 dw(block, kOutChons), dw(block, kAtomData), iw(block, kMapOpts), options,
                 iw(block, kInMapPtr), iw(block, kInMapOut), iw(block, kSplitBase),
                 iw(block, kOutMapPtr), iw(block, kOutMapIn), iw(block, kOutMapSplit),
                 word(block, kMaxMapslot), iw(block, kRelFactor), cw(block, kAtomFlags),
                 cw(block, kAtomSummary), *dw(block, kFlowFactor), *dw(block, kDutyFactor),
                 word(block, kNyield), iw(block, kYieldType), word(block, kNknots), W[0], W[1],
                 W[2], W[3], W[4], W[5], W[6], W[7], chem.data(), chem_len, mu1, mu2, status, 32,
                 kFlagWidth, kFlagWidth);
    failed();
  } else if (mode == 5) {
    // Blank-filled name buffers of 32 characters per component. The trailing integers give the
    // fixed widths of the character arguments in order.
    std::vector<char> t1(static_cast<std::size_t>(32 * std::max<int64_t>(mc, 1)), ' '),
        t2(t1.size(), ' ');
    SARQ_CMAPRPT(id, rec::carray(block, rec::kTitle), values, thermo, word(block, kPhase),
                 word(block, kFreeWater), iw(block, kNcin), iw(block, kNcout),
                 iw(block, kInComps), iw(block, kOutComps), dw(block, kInMw), dw(block, kOutMw),
                 dw(block, kInSg), dw(block, kOutSg), t1.data(), t2.data(), iw(block, kMapOpts),
                 options, iw(block, kInMapPtr), iw(block, kInMapOut), iw(block, kOutMapPtr),
                 iw(block, kOutMapIn), iw(block, kOutMapSplit), cw(block, kAtomSummary),
                 word(block, kNknots), cw(block, kGenText), report, status, 32, 80, 32, 32,
                 kFlagWidth, 8);
  }
}

// A zero init word means there is no starting-value array: status becomes 1 and nothing is
// written. Otherwise status is reset to 0 before the work routine adds to it.
extern "C" void nuv_cmap_init(int64_t& block, int64_t&, int64_t& status) {
  if (word(block, rec::kInit) == 0) {
    status = 1;
    return;
  }
  status = 0;
  const int64_t std_unit = out::unit_of("STD"), err_unit = out::unit_of("ERR");
  nuv_cmap_init_work(
      word(block, rec::kNumVars), rec::darray(block, rec::kInit), iw_mut(block, kThermo),
      word(block, kPhase), word(block, kFreeWater), iw(block, kNcin), iw(block, kNcout),
      iw(block, kInComps), iw(block, kOutComps), dw(block, kInMw), dw(block, kOutMw),
      dw(block, kInSg), dw(block, kOutSg), dw(block, kInNbp), dw(block, kOutNbp),
      dw(block, kInChons), dw(block, kOutChons), dw(block, kAtomData), iw(block, kMapOpts),
      iw(block, rec::kOptions), iw(block, kInMapPtr), iw(block, kInMapOut),
      iw(block, kSplitBase), iw(block, kOutMapPtr), iw(block, kOutMapIn),
      iw(block, kOutMapSplit), iw(block, kRelFactor), cw(block, kAtomFlags),
      cw(block, kAtomSummary), word(block, kNknots), dw(block, kKnots), dw(block, kKnotTemps),
      dw(block, kSkewTemps), *dw(block, kFlowFactor), *dw(block, kDutyFactor), std_unit,
      err_unit, status, word(block, kMaxcomp), word(block, kNss), word(block, kSsIds),
      iw(block, kMixNcomp), iw(block, kMixComps), word(block, kChemFlag), word(block, kChemRec),
      word(block, kNyield), iw(block, kYieldType), kFlagWidth, kFlagWidth);
}

// Builds a starting point in values. It derives the inlet composition, the outlet flows and
// fractions, the outlet thermodynamics, the duty, and the lump properties of each outlet from its
// mapped inlet slots. Returning early leaves status untouched.
extern "C" void nuv_cmap_init_work(
    const int64_t& nvar, double* values, int64_t* thermo, const int64_t& outlet_phase,
    const int64_t& free_water, const int64_t* ncin, const int64_t* ncout, const int64_t*,
    const int64_t* out_comps, const double* in_mw, const double* out_mw, const double* in_sg,
    const double* out_sg, const double* in_nbp, const double* out_nbp, const double* in_chons,
    const double*, const double*, const int64_t* map_opts, const int64_t* options, const int64_t* in_map_ptr,
    const int64_t* in_map_out, const int64_t* split_base, const int64_t* out_map_ptr,
    const int64_t* out_map_in, const int64_t* out_map_split, const int64_t* rel_factor,
    const char* atom_flags, const char* atom_summary, const int64_t& nknots, const double* knots,
    const double* knot_temps, const double* skew_temps, const double& flow_factor,
    const double& duty_factor, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& status, const int64_t& maxcomp, const int64_t& nss, const int64_t& ss_ids,
    const int64_t* mix_ncomp, const int64_t* mix_comps, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& nyield, const int64_t* yield_type, int64_t,
    int64_t) {
  // Layouts these starting values are not written for.
  if (nss != 1 || chem_flag != 0) return;
  const int64_t zero = 0;
  // Runs before any at() lookup; at(w) returns the 1-based variable position held in CMAP_IDX[w].
  SARQ_CMAPIDX(zero, nss, ss_ids, ncin, ncout, mix_ncomp, mix_comps, maxcomp, options, thermo,
               outlet_phase, free_water, chem_flag, chem_rec, map_opts, atom_summary, nyield,
               nknots, kFlagWidth, yield_type, out_map_ptr);
  const auto at = [](int w) { return CMAP_IDX[w]; };
  const int64_t nin = ncin[0], nout = ncout[0];
  // If the thermodynamic work area cannot be made, status is incremented and no values are
  // written.
  init::Work work(nvar, std::max<int64_t>(nout, 1));
  if (!work.ok()) {
    status += 1;
    return;
  }
  double scratch = 0.0;
  // Variable k, or a scratch cell for a position outside the block.
  const auto v = [&](int64_t k) -> double& {
    if (k >= 1 && k <= nvar) return values[k - 1];
    scratch = 0.0;
    return scratch;
  };
  // Positions outside 1..nvar are ignored, so a group that is absent from the layout is skipped
  // silently.
  const auto set = [&](int64_t k, double x) {
    if (k >= 1 && k <= nvar) values[k - 1] = x;
  };
  // Option words are 1-based, matching the w[k] view in NUV_CMAPOPT_CHK.
  const auto map = [&](int w) { return map_opts[w - 1]; };
  std::vector<double> z(static_cast<std::size_t>(std::max<int64_t>(nin, 1)), 0.0);
  double sum = 0.0;
  // The inlet fractions are normalized and written back. Inputs 2 and 6 become 0.25 and 0.75; a
  // zero sum leaves them unchanged.
  for (int64_t i = 0; i < nin; ++i) sum += (z[static_cast<std::size_t>(i)] = v(at(6) + i));
  if (sum != 0.0)
    for (int64_t i = 0; i < nin; ++i) {
      z[static_cast<std::size_t>(i)] /= sum;
      set(at(6) + i, z[static_cast<std::size_t>(i)]);
    }
  double M = 0.0;
  // Mean molecular weight of the inlet. Fractions 0.25 and 0.75 with weights 16 and 44 give 4 + 33
  // = 37.
  for (int64_t i = 0; i < nin; ++i) M += z[static_cast<std::size_t>(i)] * in_mw[i];
  const double F = v(at(1));
  bool warn = false;
  // Option word 1 set to 1 is the REORDER mode checked in NUV_CMAPOPT_CHK. The outlet copies the
  // inlet's flow and the words 2..5, and each outlet fraction is the fraction of the inlet mapped
  // to it. The function then returns, skipping thermodynamics and the duty.
  if (map(1) == 1) {
    set(at(30), M * flow_factor * F);
    set(at(31), F);
    for (int q = 2; q <= 5; ++q) set(at(30 + q), v(at(q)));
    for (int64_t i = 1; i <= nin; ++i)
      for (int64_t p = in_map_ptr[i - 1]; p < in_map_ptr[i]; ++p)
        set(at(36) + in_map_out[p - 1] - 1, z[static_cast<std::size_t>(i - 1)]);
    return;
  }
  set(at(19), M);
  set(at(20), M * F * flow_factor);
  std::vector<double> mass_in(static_cast<std::size_t>(std::max<int64_t>(nin, 1)), 0.0);
  for (int64_t i = 0; i < nin; ++i) {
    // Inlet component mass flow. F = 10, flow_factor 1, z = 0.25 and weight 16 give 40.
    mass_in[static_cast<std::size_t>(i)] = F * flow_factor * z[static_cast<std::size_t>(i)] * in_mw[i];
    set(at(21) + i, mass_in[static_cast<std::size_t>(i)]);
  }
  // Inlets with split_base 0 map to a single outlet and need no split. The others start with an
  // even split over their k slots, so 3 slots give 1/3 each.
  for (int64_t i = 1; i <= nin; ++i) {
    if (split_base[i - 1] == 0) continue;
    const int64_t k = in_map_ptr[i] - in_map_ptr[i - 1];
    for (int64_t s = 0; s < k; ++s) set(at(23) + split_base[i - 1] - 1 + s, 1.0 / static_cast<double>(k));
  }
  if (nknots >= 1) {
    for (int64_t t = 0; t < nknots; ++t) {
      set(at(78) + t, knots[t]);
      set(at(79) + t, knot_temps[t]);
    }
    for (int64_t j = 0; j < nout; ++j) {
      set(at(80) + j, skew_temps[j]);
      set(at(81) + j, 1.0);
    }
    set(at(82), 1.0);
  }
  // The slot's share of its inlet component's mass.
  const auto share = [&](int64_t p) {
    const int64_t i = out_map_in[p - 1], s = out_map_split[p - 1];
    const double m = mass_in[static_cast<std::size_t>(i - 1)];
    return s != 0 ? m * v(at(23) + s - 1) : m;
  };
  double moles = 0.0;
  // Outlet component masses, plus the total outlet moles from each outlet weight; outlets with
  // weight 0 add no moles.
  for (int64_t j = 1; j <= nout; ++j) {
    double m = 0.0;
    for (int64_t p = out_map_ptr[j - 1]; p < out_map_ptr[j]; ++p) m += share(p);
    set(at(51) + j - 1, m);
    if (out_mw[j - 1] != 0.0) moles += m / out_mw[j - 1];
  }
  set(at(30), v(at(20)));
  if (flow_factor != 0.0) set(at(31), moles / flow_factor);
  const double Fo = v(at(31));
  // Mass per mole of outlet, that is, the outlet's mean molecular weight.
  if (Fo * flow_factor != 0.0) set(at(29), v(at(30)) / (Fo * flow_factor));
  // Outlet mole fraction = mass / (flow_factor · Fo · weight). A mass of 40 with Fo = 2.5,
  // flow_factor 1 and weight 16 gives 1.
  for (int64_t j = 1; j <= nout; ++j) {
    const double d = flow_factor * Fo * out_mw[j - 1];
    if (d != 0.0) set(at(36) + j - 1, v(at(51) + j - 1) / d);
  }
  set(at(32), v(at(2)));
  set(at(33), v(at(3)));
  // Outlet thermodynamics.
  if (outlet_phase == 0 || outlet_phase == -2) {
    // Runs only when the host reports that this phase setting needs a flash. Flash positions are
    // laid out from at(83).
    if (SARQ_ISFLASH(outlet_phase, free_water, chem_flag) != 0) {
      const int64_t mass_flag = options[29] == 1 ? 1 : 0;
      const init::FlashPlaces f = init::flash_places_at(at(83), nout, mass_flag, 0,
                                                        options[6] == 1, free_water > 0);
      double cells[11] = {};
      // Without free water, the water outputs land in local cells and are discarded.
      const auto wat = [&](int64_t pos, int i) -> double& {
        return f.with_water ? v(pos) : cells[i];
      };
      double& second = f.murphree != 0 ? v(f.murphree) : cells[10];
      const int64_t minus_one = -1, opt7 = options[6], opt29 = options[28];
      const double zero_real = 0.0;
      NUV_FLASHINI(thermo, outlet_phase, nout, out_comps, free_water, opt7, opt29, minus_one,
                   zero, zero_real, v(at(31)), v(at(32)), v(at(33)), v(at(35)), v(at(34)),
                   &v(at(36)), v(f.fraction), second, v(f.a.moles()), v(f.a.temp()),
                   v(f.a.pres()), v(f.a.mvol()), v(f.a.enth()), &v(f.a.comp()), v(f.sum_a),
                   &v(f.fug_a), v(f.b.moles()), v(f.b.temp()), v(f.b.pres()), v(f.b.mvol()),
                   v(f.b.enth()), &v(f.b.comp()), v(f.sum_b), &v(f.fug_b),
                   wat(f.water.moles(), 0), wat(f.water.temp(), 1), wat(f.water.pres(), 2),
                   wat(f.water.mvol(), 3), wat(f.water.enth(), 4), &wat(f.water.comp(), 5),
                   wat(f.water_fraction, 6), wat(f.water_vp, 7), wat(f.hc_fraction, 8),
                   work.liquid(), work.vapour(), work.section(1), work.section(2),
                   *work.section(3), work.section(4), zero, std_unit, err_unit, status);
      // Phase mass = stream molecular weight · phase moles · flow_factor. A phase with no mass
      // position (0) is skipped.
      const auto mass = [&](int64_t count, const int64_t* ids, int64_t comp, int64_t mols,
                            int64_t into) {
        if (into == 0) return;
        double mw = 0.0;
        SARQ_STREAMMW(count, ids, &v(comp), mw);
        set(into, mw * v(mols) * flow_factor);
      };
      mass(nout, out_comps, f.a.comp(), f.a.moles(), f.a.mass);
      mass(nout, out_comps, f.b.comp(), f.b.moles(), f.b.mass);
      // free_water is used as a 1-based position in out_comps, so it must not exceed nout.
      if (f.with_water && free_water <= nout) {
        const int64_t one = 1;
        mass(one, &out_comps[free_water - 1], f.water.comp(), f.water.moles(), f.water.mass);
      }
    }
  } else {
    // Any other phase setting gets a direct property call on the outlet composition. Failure stops
    // the routine before the duty and lump values are set.
    int64_t s = 0;
    SARQ_THERMO(thermo, outlet_phase, nout, out_comps, &v(at(36)), &v(at(36)), v(at(32)),
                v(at(33)), work.liquid(), work.vapour(), work.section(1), work.section(2),
                work.section(3), work.section(4), s);
    if (s != 0) {
      status += 1;
      out::box(err_unit, text::BoxKind::Error,
               {" Calculating thermodynamic properties.", "", " Model calculations cannot continue."});
      return;
    }
    // Only phases 1 and -1 copy results into at(34) and at(35); other settings leave them as they
    // were.
    if (outlet_phase == 1) {
      set(at(34), *work.element(24));
      set(at(35), *work.element(23));
    } else if (outlet_phase == -1) {
      set(at(34), *work.element(4));
      set(at(35), *work.element(3));
    }
  }
  // Duty.
  set(at(24), v(at(1)) * v(at(4)) * duty_factor);
  set(at(25), v(at(31)) * duty_factor * v(at(34)));
  set(at(26), v(at(24)) - v(at(25)));
  set(at(27), 0.0);
  set(at(28), 0.0);
  // Relative fractions and lump properties (slot c of the rows in order).
  const int64_t S = nout > 0 ? out_map_ptr[nout] - 1 : 0;
  std::vector<double> wf(static_cast<std::size_t>(std::max<int64_t>(S, 1)), 0.0),
      mf(wf.size(), 0.0), vf(wf.size(), 0.0);
  const auto members = [&](int64_t j) { return out_map_ptr[j] - out_map_ptr[j - 1]; };
  // A fraction whose divisor is 0 keeps the value it has.
  for (int64_t c = 0; c < S; ++c) {
    // Loads the current values so that a fraction whose divisor is zero is written back unchanged.
    if (map(3) > 0) mf[static_cast<std::size_t>(c)] = v(at(55) + c);
    if (map(4) > 0) vf[static_cast<std::size_t>(c)] = v(at(58) + c);
  }
  for (int64_t j = 1; j <= nout; ++j) {
    const int64_t k = members(j);
    for (int64_t p = out_map_ptr[j - 1]; p < out_map_ptr[j]; ++p) {
      // Read per slot: a zero flow set to 1e-6 leaves the later slots 0.
      const double Fm = v(at(51) + j - 1);
      double& w = wf[static_cast<std::size_t>(p - 1)];
      // Weight fraction of each slot. A lone slot gets 1. An outlet without a relative factor, or
      // with zero mass, is split evenly. Otherwise it is share / outlet mass, so 40 and 60 of 100
      // give 0.4 and 0.6.
      if (k == 1) {
        w = 1.0;
      } else if (rel_factor[j - 1] == 0) {
        w = 1.0 / static_cast<double>(k);
      } else if (Fm == 0.0) {
        w = 1.0 / static_cast<double>(k);
        if (map(2) > 0) {
          set(at(51) + j - 1, 1e-6);
          // The raised flow stays in values and triggers the warning box at the end.
          warn = true;
        }
      } else {
        w = share(p) / Fm;
      }
    }
    // Mole fractions.
    double Sj = 0.0;
    // Sj = Σ w / weight. With 0.4/16 + 0.6/44 ≈ 0.03864, the mole fractions become 0.647 and
    // 0.353.
    for (int64_t p = out_map_ptr[j - 1]; p < out_map_ptr[j]; ++p) {
      const double mw = in_mw[out_map_in[p - 1] - 1];
      if (mw != 0.0) Sj += wf[static_cast<std::size_t>(p - 1)] / mw;
    }
    if (map(3) > 0 && k > 1) set(at(54) + j - 1, Sj);
    for (int64_t p = out_map_ptr[j - 1]; p < out_map_ptr[j]; ++p) {
      const double mw = in_mw[out_map_in[p - 1] - 1];
      double& x = mf[static_cast<std::size_t>(p - 1)];
      if (k == 1)
        x = 1.0;
      else if (Sj * mw != 0.0)
        x = wf[static_cast<std::size_t>(p - 1)] / (Sj * mw);
    }
    // Lump molecular weight and specific gravity.
    double MW = 0.0, inv_sg = 0.0;
    for (int64_t p = out_map_ptr[j - 1]; p < out_map_ptr[j]; ++p) {
      const int64_t i = out_map_in[p - 1];
      MW += mf[static_cast<std::size_t>(p - 1)] * in_mw[i - 1];
      if (in_sg[i - 1] != 0.0) inv_sg += wf[static_cast<std::size_t>(p - 1)] / in_sg[i - 1];
    }
    // A zero SG is not written, so the previous value stays.
    const double SG = inv_sg != 0.0 ? 1.0 / inv_sg : 0.0;
    if (map(6) > 0) set(at(56) + j - 1, MW);
    if (map(5) > 0 && SG != 0.0) set(at(57) + j - 1, SG);
    double mabp = 0.0, vabp = 0.0;
    for (int64_t p = out_map_ptr[j - 1]; p < out_map_ptr[j]; ++p) {
      const int64_t i = out_map_in[p - 1];
      const double d = MW * in_sg[i - 1];
      double& x = vf[static_cast<std::size_t>(p - 1)];
      if (k == 1)
        x = 1.0;
      else if (d != 0.0)
        x = SG * mf[static_cast<std::size_t>(p - 1)] * in_mw[i - 1] / d;
      // Mole-average and volume-average boiling points of the lump, from the inlet boiling points.
      mabp += mf[static_cast<std::size_t>(p - 1)] * in_nbp[i - 1];
      vabp += x * in_nbp[i - 1];
    }
    if (map(9) > 0) set(at(59) + j - 1, mabp);
    if (map(8) > 0) set(at(60) + j - 1, vabp);
  }
  // Fractions are written only for the options that ask for them.
  for (int64_t c = 0; c < S; ++c) {
    if (map(2) > 0) set(at(53) + c, wf[static_cast<std::size_t>(c)]);
    if (map(3) > 0) set(at(55) + c, mf[static_cast<std::size_t>(c)]);
    if (map(4) > 0) set(at(58) + c, vf[static_cast<std::size_t>(c)]);
  }
  // For each outlet and each of the five atom columns flagged '*', the lump's atom count is the
  // mole-fraction-weighted sum of the inlet counts. Positions from at(61) are used in
  // outlet-then-atom order, matching the flags set by NUV_CMAP_ATOMCHK.
  if (map(7) > 0) {
    int64_t t = 0;
    for (int64_t j = 1; j <= nout; ++j)
      for (int a = 0; a < 5; ++a) {
        if (atom_flags[(j - 1) * kFlagWidth + a] != '*') continue;
        double n = 0.0;
        for (int64_t p = out_map_ptr[j - 1]; p < out_map_ptr[j]; ++p)
          n += (members(j) == 1 ? 1.0 : mf[static_cast<std::size_t>(p - 1)]) *
               in_chons[(out_map_in[p - 1] - 1) * 5 + a];
        set(at(61) + t++, n);
      }
  }
  // The host's values of each lump: its KEST variables.
  if (map(10) > 0)
    for (int64_t j = 0; j < nout; ++j) {
      if (map(6) > 0) set(at(62) + j, out_mw[j]);
      if (map(5) > 0) set(at(63) + j, out_sg[j]);
      if (map(8) > 0) set(at(64) + j, out_nbp[j]);
    }
  (void)maxcomp;
  // The warning appears at most once, even when several outlets were raised to 1e-6.
  if (warn)
    out::box(err_unit, text::BoxKind::Warning,
             {" Initial point generated is singular with respect",
              " to the relative distribution weight fractions.",
              " Due to an OUTLET component flow being ZERO.",
              " Model will still be generated. Individual outlet",
              " components may be excluded from this calculation",
              " by using the NO RELATIVE FACTOR COMPONENTS ", " statement in the CFG file."});
}

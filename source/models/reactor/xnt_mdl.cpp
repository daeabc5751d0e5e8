// The extent-of-reaction model routine (residuals, Jacobian and report
// through the host's routines of the type), its starting values and its
// release.
#include <algorithm>
#include <string>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/wikest_xnt.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/reactor/xnt.h"

namespace kest::xnt {
namespace {

using rec::word;

// The array a zone word holds, or a one-element stand-in when it holds none
// (words 88 and 89 of a block without heats of reaction).
const int64_t* ia(int64_t block, int k, const int64_t* none) {
  // When word k is zero the caller's one-element fallback comes back instead, so the host routines
  // always get a readable pointer, even for a block without that array.
  return word(block, k) != 0 ? rec::iarray(block, k) : none;
}
// Real-array counterpart of ia, with the same rule: a zero word yields the one-element fallback.
const double* da(int64_t block, int k, const double* none) {
  return word(block, k) != 0 ? rec::darray(block, k) : none;
}

}  // namespace
}  // namespace kest::xnt

using namespace kest;
using namespace kest::xnt;

// Dispatches on mode: 2 evaluates residuals, 7 the Jacobian and 5 writes the report. Any other
// mode only allocates and releases the name area. A failed residual or Jacobian evaluation sets
// mode to -1 and the error flag to 1.
extern "C" void nuv_xnt_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                            double* values, double* residuals, double* jacobian,
                            int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                            int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                            int64_t& mode, int64_t* error) {
  int64_t work_int = 0;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  const int64_t ncomp = word(block, kNcomp);
  // Thirty-two characters per component and never less than one slot, so ncomp 0 gives 32
  // characters and ncomp 5 gives 160.
  const int64_t name_chars = 32 * std::max<int64_t>(ncomp, 1);
  // The result is an offset into cb0, and zero means the allocation failed; the check below relies
  // on that.
  const int64_t names = NUV_CMALLOC(name_chars);
  if (names == 0) {
    // Without its name area the call cannot go on.
    *error = 1;
    mode = -1;
    return;
  }
  // Blank-filled because the report reads this area as fixed-width text at cb0 + names.
  std::fill_n(cb0 + names, name_chars, ' ');
  // Both switches reach the host as -1 when the block word is non-zero and 0 otherwise.
  const int64_t l72 = word(block, kThermoCheck) != 0 ? -1 : 0;
  const int64_t l73 = word(block, kExtended) != 0 ? -1 : 0;
  int64_t* options = rec::iarray(block, rec::kOptions);
  int64_t chem_len = 0, len = 0;
  // The chemistry size is asked twice, once for the block's own chemistry words and once for
  // option words 23 and 24. The vector takes the largest of both answers, ncomp and 1. For
  // example, answers of 10 and 4 with ncomp 6 give 10, and all zeros give 1, so chem.data() is
  // never empty.
  nuv_chem_work_size(word(block, kChemFlag), word(block, kChemRec), ncomp, len);
  chem_len = std::max(len, ncomp);
  nuv_chem_work_size(options[23], options[24], ncomp, len);
  chem_len = std::max({chem_len, len, int64_t{1}});
  std::vector<double> chem(static_cast<std::size_t>(chem_len), 0.0);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  *flag = options[4];
  // The host's work lists: three of 20 reals, four of 652 and one of 650.
  std::vector<double> w(3 * 20 + 4 * 652 + 650, 0.0);
  // Offsets 0, 20 and 40 start the three lists of 20. Offsets 60, 712, 1364 and 2016 start the
  // four of 652, and 2668 starts the one of 650. That ends exactly at the vector's 3318 elements.
  double* W[8] = {&w[0], &w[20], &w[40], &w[60], &w[712], &w[1364], &w[2016], &w[2668]};
  const int64_t zero_i = 0;
  const double zero_d = 0.0;
  // Every optional array falls back to the shared zero, so a missing zone reads as a single 0
  // rather than a null pointer.
  const auto I = [&](int k) { return ia(block, k, &zero_i); };
  const auto D = [&](int k) { return da(block, k, &zero_d); };
  int64_t status = 0;
  if (mode == 2) {
    SARQ_XNTRES(id, values, residuals, word(block, kNss), word(block, kSubset), I(kCounts),
                I(kLists), I(kImixList), I(kImixTable), ncomp, I(kThermo), word(block, kPhase),
                word(block, kFreeWater), word(block, kChemFlag), word(block, kChemRec), l72, l73,
                word(block, kSign), options, word(block, kVolumeUnit), D(kMassFactor),
                D(kVolumeFactor), D(kHeatFactor), word(block, kNrc), word(block, kNrc2),
                word(block, kSizing), word(block, kSeries), word(block, kHeatOption),
                I(kHeatData), I(kExclusions), I(kConsPtr), I(kConsRxn), I(kConsEntry),
                D(kRcoef), I(kProdPtr), I(kProdRxn), I(kProdEntry), D(kPcoef), I(kKeys),
                D(kKeyCoef), I(kFlags), W[0], W[1], W[2], W[3], W[4], W[5], W[6], W[7],
                chem.data(), mu1, mu2, status, 32);
    // A failed evaluation reaches the host through the error flag.
    if (status != 0) {
      mode = -1;
      *error = 1;
    }
  } else if (mode == 7) {
    const int64_t twenty = 20;
    // The Jacobian call takes the same block data as the residual call, plus the host's sparsity
    // arrays, its work area and chem_len.
    SARQ_XNTJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups,
                work_int, work, work_size, twenty, word(block, kNss), word(block, kSubset),
                I(kCounts), I(kLists), I(kImixList), I(kImixTable), ncomp, I(kThermo),
                word(block, kPhase), word(block, kFreeWater), word(block, kChemFlag),
                word(block, kChemRec), l72, l73, word(block, kSign), options,
                word(block, kVolumeUnit), D(kMassFactor), D(kVolumeFactor), D(kHeatFactor),
                word(block, kNrc), word(block, kNrc2), word(block, kSizing), word(block, kSeries),
                word(block, kHeatOption), I(kHeatData), I(kExclusions), I(kConsPtr),
                I(kConsRxn), I(kConsEntry), D(kRcoef), I(kProdPtr), I(kProdRxn), I(kProdEntry),
                D(kPcoef), I(kKeys), D(kKeyCoef), I(kFlags), W[0], W[1], W[2], W[3], W[4], W[5],
                W[6], W[7], chem.data(), chem_len, mu1, mu2, status, 32);
    if (status != 0) {
      mode = -1;
      *error = 1;
    }
  } else if (mode == 5) {
    // Only in this branch is the status left unchecked, so a report never sets the error flag. The
    // trailing numbers are the widths of the fixed-width texts, passed by value.
    SARQ_XNTRPT(id, rec::carray(block, rec::kTitle), I(kCounts), cb0 + names, I(kLists),
                word(block, kSign), I(kThermo), word(block, kPhase), word(block, kFreeWater),
                values, rec::carray(block, kGeneralText), options, word(block, kMassUnit),
                word(block, kVolumeUnit), D(kMassFactor), word(block, kNrc), I(kRptr), I(kPptr),
                I(kRpos), I(kPpos), D(kRcoef), D(kPcoef), I(kKeys), D(kKeyCoef), I(kFlags),
                rec::carray(block, kThermoText), W[4], mu1, mu2, report, status, 32, 80, 32, 8,
                80);
  }
  // Reached by every mode once the name area exists, including modes that call nothing.
  NUV_CFREE(names);
}

// ---- starting values ------------------------------------------------------------

extern "C" void nuv_xnt_init_work(const int64_t& nvar, double* values, const int64_t* counts,
                                  const int64_t&, const int64_t* thermo, const int64_t& phase,
                                  const int64_t& free_water, const int64_t* lists,
                                  const int64_t& volume_unit, const double& mass_factor,
                                  const double& volume_factor, const int64_t* options,
                                  const int64_t&, const int64_t& err_unit, int64_t& status) {
  // A negative component count is treated as zero.
  const int64_t n = std::max<int64_t>(counts[0], 0);
  // v adds a volume slot before each stream when a volume unit is set. e adds one slot after r
  // when option word 6 is 1.
  const int64_t v = volume_unit > 0 ? 1 : 0, e = options[6] == 1 ? 1 : 0;
  // The inlet fills positions 1 to n+5, position n+8 takes its mass and x(p) its volume. The
  // outlet stream therefore starts at p+1. For example, n 3 and v 1 give p 12 and an outlet at 13
  // to 20.
  const int64_t p = n + 8 + v;
  const bool flash = phase == -2 || phase == 0;
  // The positions this layout uses must lie within the block.
  int64_t last = p + n + 5;
  int64_t r = 0, g = 0, m1 = 0, s1 = 0, t1 = 0, m2 = 0, s2 = 0, t2 = 0, m3 = 0, s3 = 0;
  if (flash) {
    // Flash layout after the outlet: r and g, then for each phase a mass slot, an optional volume
    // slot and a stream from s+1 to s+n+5, with a t block of n+1 after each of the first two.
    // Tracing n 3, v 1, e 0: r 20, g 21, m1 22, s1 23, t1 32, m2 36, s2 37, t2 46 and last 49.
    // With free water, m3 is 50, s3 is 51 and last is 60.
    r = p + n + 5;
    g = r + 1 + e;
    m1 = g + 1;
    s1 = m1 + v;
    t1 = s1 + n + 6;
    m2 = t1 + n + 1;
    s2 = m2 + v;
    t2 = s2 + n + 6;
    last = t2 + n;
    if (free_water > 0) {
      m3 = t2 + n + 1;
      s3 = m3 + v;
      last = s3 + 9;
    }
  }
  // A layout that does not fit nvar writes nothing and leaves status unchanged.
  if (last > nvar) return;
  // Besides the thermodynamic lists starting at w[1], w[21], w[41] and the n-strided offsets, the
  // last element w[size - 1] receives every free-water output when there is no free-water phase.
  const int64_t size = nvar + 3 * n + 41;
  const int64_t off = NUV_DMALLOC(size);
  // A failed allocation is counted in status rather than reported.
  if (off == 0) {
    status += 1;
    return;
  }
  double* w = b0 + off;  // element k at w[k - 1]
  std::fill_n(w, size, 0.0);
  const auto x = [&](int64_t k) -> double& { return values[k - 1]; };
  x(n + 6) = 0.0;
  // The outlet starts from the inlet's first three entries and its composition. Entries 4 and 5
  // are filled below by the flash or the property call.
  for (int64_t k = 1; k <= 3; ++k) x(p + k) = x(k);
  for (int64_t k = 6; k <= n + 5; ++k) x(p + k) = x(k);
  // An empty list gives molecular weight 0 without calling the host.
  const auto mw = [&](int64_t count, const int64_t* ids, const double* flows) {
    double m = 0.0;
    if (count > 0) SARQ_STREAMMW(count, ids, flows, m);
    return m;
  };
  if (flash) {
    const int64_t minus = -1, zero = 0;
    const double none = 0.0;
    int64_t flag2 = 0;
    double murphree = 0.0;
    // The Murphree value goes to x(g) only when its slot exists; otherwise it lands in a local
    // that is discarded.
    double& murph = e ? x(g) : murphree;
    (void)flag2;
    NUV_FLASHINI(const_cast<int64_t*>(thermo), phase, n, lists, free_water, options[6],
                 options[28], minus, zero, none, x(p + 1), x(p + 2), x(p + 3), x(p + 5),
                 x(p + 4), &x(p + 6), x(r + 1), murph, x(s1 + 1), x(s1 + 2), x(s1 + 3),
                 x(s1 + 5), x(s1 + 4), &x(s1 + 6), x(t1), &x(t1 + 1), x(s2 + 1), x(s2 + 2),
                 x(s2 + 3), x(s2 + 5), x(s2 + 4), &x(s2 + 6), x(t2), &x(t2 + 1),
                 free_water > 0 ? x(s3 + 1) : w[size - 1], free_water > 0 ? x(s3 + 2) : w[size - 1],
                 free_water > 0 ? x(s3 + 3) : w[size - 1], free_water > 0 ? x(s3 + 5) : w[size - 1],
                 free_water > 0 ? x(s3 + 4) : w[size - 1],
                 free_water > 0 ? &x(s3 + 6) : &w[size - 1],
                 free_water > 0 ? x(s3 + 7) : w[size - 1], free_water > 0 ? x(s3 + 8) : w[size - 1],
                 free_water > 0 ? x(s3 + 9) : w[size - 1], &w[1], &w[21], &w[41], &w[n + 41],
                 w[2 * n + 41], &w[3 * n + 41], zero, zero, err_unit, status);
    // Each phase's mass is its molecular weight times its entry 1 times the mass factor, written
    // to that phase's mass slot.
    x(m1) = mw(n, lists, &x(s1 + 6)) * x(s1 + 1) * mass_factor;
    x(m2) = mw(n, lists, &x(s2 + 6)) * x(s2 + 1) * mass_factor;
    // The free-water word is a 1-based position in the component list, so only that one
    // component's weight is used.
    if (free_water > 0 && free_water <= n)
      x(m3) = mw(1, &lists[free_water - 1], &x(s3 + 6)) * x(s3 + 1) * mass_factor;
  } else {
    int64_t st = 0;
    // Properties are computed for the outlet composition at its entries 2 and 3.
    SARQ_THERMO(thermo, phase, n, lists, &x(p + 6), &x(p + 6), x(p + 2), x(p + 3), &w[1], &w[21],
                &w[41], &w[n + 41], &w[2 * n + 41], &w[3 * n + 41], st);
    // On failure an error box is written, the scratch area is released and no further values
    // change.
    if (st != 0) {
      status += 1;
      out::box(err_unit, text::BoxKind::Error,
               {" Calculating thermodynamic properties.", " Model calculations cannot continue."});
      NUV_DFREE(off);
      return;
    }
    // Phase 1 takes the pair at w[22] and w[23], and phase -1 the pair at w[2] and w[3], placed
    // into entries 5 and 4 in that order. Other phases keep the values these entries already held.
    if (phase == 1) {
      x(p + 4) = w[23];
      x(p + 5) = w[22];
    } else if (phase == -1) {
      x(p + 4) = w[3];
      x(p + 5) = w[2];
    }
  }
  // The inlet's mass slot is set from the outlet composition and the outlet's entry 1.
  x(n + 8) = mw(n, lists, &x(p + 6)) * mass_factor * x(p + 1);
  if (v == 1) {
    // Each volume is entry 1 times entry 5 times the volume factor, stored in the slot just before
    // its stream.
    x(p) = x(p + 1) * x(p + 5) * volume_factor;
    if (flash) {
      x(s1) = x(s1 + 1) * x(s1 + 5) * volume_factor;
      x(s2) = x(s2 + 1) * x(s2 + 5) * volume_factor;
      if (free_water > 0) x(s3) = x(s3 + 1) * x(s3 + 5) * volume_factor;
    }
  }
  NUV_DFREE(off);
}

extern "C" void nuv_xnt_init(int64_t& block, int64_t&, int64_t& status) {
  // The standard and error units are looked up by name; only the error unit is used by the work
  // routine.
  const int64_t std_unit = SARQ_INT("std", 3), err_unit = SARQ_INT("err", 3);
  // A missing block or a block without a starting-value array is the only case that sets status 1.
  if (block == 0 || word(block, rec::kInit) == 0) {
    status = 1;
    return;
  }
  status = 0;
  // Starting values are written for the layout of a file-made block only:
  // one substream, no inlet mixer, no true-species streams and, for the
  // flash phases, the closed flash.
  const int64_t* options = rec::iarray(block, rec::kOptions);
  const int64_t phase = word(block, kPhase);
  const bool flash = phase == -2 || phase == 0;
  // Blocks of any other layout return with status 0, so no starting values is not an error.
  if (word(block, kNss) != 1 || options[20] != 0 || word(block, kChemFlag) != 0 ||
      SARQ_ISTRUE(options[21], options[23]) != 0 || SARQ_ISTRUE(phase, word(block, kChemFlag)) != 0)
    return;
  if (flash && (options[29] != 0 || options[31] != 0)) return;
  // Only the first element of the mass and volume factor arrays is passed.
  nuv_xnt_init_work(word(block, rec::kNumVars), rec::darray(block, rec::kInit),
                    rec::iarray(block, kCounts), word(block, kNrc), rec::iarray(block, kThermo),
                    phase, word(block, kFreeWater), rec::iarray(block, kLists),
                    word(block, kVolumeUnit), rec::delem(word(block, kMassFactor), 1),
                    rec::delem(word(block, kVolumeFactor), 1), options, std_unit, err_unit,
                    status);
}

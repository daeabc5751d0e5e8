// The equilibrium-reactor model routine: residuals and Jacobian through the
// host's routines of the type; no report, no pre-solve work.
#include <algorithm>
#include <vector>

#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/reactor/requil.h"

namespace kest::requil {
namespace {

using rec::word;

// The host's scratch lists: three of 20 reals, four of 652 and one of 650,
// kept between calls.
struct Scratch {
  double a[20], b[20], c[20], d[652], e[652], f[650], g[652], h[652];
};
Scratch& scratch() {
  static Scratch s{};
  return s;
}

}  // namespace
}  // namespace kest::requil

using namespace kest;
using namespace kest::requil;

extern "C" void nuv_requil_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                               double* values, double* residuals, double* jacobian,
                               int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                               int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                               int64_t& mode, int64_t* error) {
  int64_t jac_flag = 0;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  const int64_t sw1 = word(block, kSwitch1) != 0 ? -1 : 0;
  const int64_t sw2 = word(block, kSwitch2) != 0 ? -1 : 0;
  int64_t* options = rec::iarray(block, rec::kOptions);
  int64_t& M = word(block, kCapacity);
  int64_t l1 = 0, l2 = 0;
  nuv_chem_work_size(word(block, kChemFlag), word(block, kChemRec), M, l1);
  nuv_chem_work_size(options[23], options[24], M, l2);
  const int64_t L = std::max(l1, l2);
  // The work area lives for this call only (at least one element to point at).
  std::vector<double> chem(static_cast<std::size_t>(std::max<int64_t>(L, 1)), 0.0);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  *flag = options[4];
  Scratch& w = scratch();
  const auto I = [&](int k) { return rec::iarray(block, k); };
  const auto D = [&](int k) { return rec::darray(block, k); };
  int64_t status = 0;
  if (mode == 2) {
    SARQ_REQUILRES(id, values, residuals, word(block, kNss), word(block, kClass), I(kCounts),
                   I(kLists), I(kInletCounts), I(kInletLists), M, I(kThermo), word(block, kPhase),
                   word(block, kPhaseOption), word(block, kChemFlag), word(block, kChemRec), sw1,
                   sw2, word(block, kIntOption), options, word(block, kVolumeOption), D(kReal1),
                   D(kReal2), D(kReal3), word(block, kNrc), I(kFlags), D(kCoefs), w.a, w.b, w.c,
                   w.d, w.e, w.f, w.g, w.h, chem.data(), mu1, mu2, status, 32);
  } else if (mode == 7) {
    const int64_t twenty = 20;
    SARQ_REQUILJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups,
                   groups, jac_flag, work, work_size, twenty, word(block, kNss),
                   word(block, kClass), I(kCounts), I(kLists), I(kInletCounts), I(kInletLists),
                   M, I(kThermo), word(block, kPhase), word(block, kPhaseOption),
                   word(block, kChemFlag), word(block, kChemRec), sw1, sw2,
                   word(block, kIntOption), options, word(block, kVolumeOption), D(kReal1),
                   D(kReal2), D(kReal3), word(block, kNrc), I(kFlags), D(kCoefs), w.a, w.b, w.c,
                   w.d, w.e, w.f, w.g, w.h, chem.data(), L, mu1, mu2, status, 32);
  } else {
    return;
  }
  // A failed evaluation reaches the host through the error flag as well.
  if (status != 0) {
    mode = -1;
    *error = 1;
  }
}

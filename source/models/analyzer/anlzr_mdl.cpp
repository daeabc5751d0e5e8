// The analyzer's model routine: component-data refresh, residuals, Jacobian
// and report through the host.
#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/analyzer/anlzr.h"
#include "models/common/common.h"
#include "models/common/output.h"

namespace kest::anlzr {
namespace {

using rec::word;

// Pointers to list k of the block's record, for integers, doubles and characters.
int64_t* ia(int64_t block, int k) { return rec::iarray(block, k); }
double* da(int64_t block, int k) { return rec::darray(block, k); }
char* ca(int64_t block, int k) { return rec::carray(block, k); }

// A work array in a typed store for one call, released on every way out.
template <int64_t (*Alloc)(const int64_t&), void (*Free)(const int64_t&)>
class StoreArray {
 public:
  // The request is floored at one element. A zero offset is a refusal, which the destructor leaves
  // alone. Copying is deleted, so each granted offset is freed exactly once.
  explicit StoreArray(int64_t n) : offset_(Alloc(std::max<int64_t>(n, 1))) {}
  ~StoreArray() {
    if (offset_ != 0) Free(offset_);
  }
  StoreArray(const StoreArray&) = delete;
  StoreArray& operator=(const StoreArray&) = delete;
  int64_t offset() const { return offset_; }

 private:
  int64_t offset_;
};
using RealArray = StoreArray<NUV_DMALLOC, NUV_DFREE>;

// The host's analyzer work areas 1 to 10: kept from call to call (the
// report reads area 1 as the residual call left it), shared by every block.
constexpr std::array<std::size_t, 10> kAreaWords = {652, 12, 652, 20, 20, 20, 652, 652, 652, 650};
// Built once on first use, with area i+1 sized to kAreaWords[i] doubles and zeroed only then.
// Later calls see whatever the previous call left, whichever block that call was for.
std::array<std::vector<double>, 10>& areas() {
  static std::array<std::vector<double>, 10> a = [] {
    std::array<std::vector<double>, 10> v;
    for (std::size_t i = 0; i < v.size(); ++i) v[i].assign(kAreaWords[i], 0.0);
    return v;
  }();
  return a;
}

// Handed to the residual and Jacobian routines by reference.
int64_t g_flag_word = 0;
// A constant zero, handed to the Jacobian routine by reference.
int64_t g_zero = 0;
// Set from the block on every call and reduced to 0 or 1.
int64_t g_thermchk = 0, g_ext_flash = 0;

}  // namespace
}  // namespace kest::anlzr

using namespace kest;
using namespace kest::anlzr;

// Each call serves the request chosen by mode: 10 refreshes the component data lists, 2 computes
// residuals, 7 the Jacobian, and 5 writes the report. Any other mode only runs the common setup,
// which includes setting *flag. A failure in a served mode sets mode to -1.
extern "C" void nuv_anlzr_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                              double* values, double* residuals, double* jacobian,
                              int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                              int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                              int64_t& mode, int64_t* error) {
  const int64_t b = block;
  g_flag_word = 0;
  g_thermchk = word(b, kThermchkFlag) != 0 ? 1 : 0;
  g_ext_flash = word(b, kExtFlash) != 0 ? 1 : 0;
  // The seven real work arrays are sized from nmax and dim. With nmax 10 and dim 4, r1 to r4 hold
  // 10 doubles each, r5 40, r6 16, and r7 3*4 + 2*10 + 1 = 33.
  const int64_t nmax = word(b, kNmax), dim = word(b, kMdlDimWord);
  const StoreArray<NUV_CMALLOC, NUV_CFREE> names(32 * nmax);
  const RealArray r1(nmax), r2(nmax), r3(nmax), r4(nmax), r5(dim * nmax), r6(dim * dim),
      r7(3 * dim + 2 * nmax + 1);
  // One refused array fails the whole call, and the arrays that were granted are freed by their
  // destructors on return.
  const bool allocated = names.offset() != 0 && r1.offset() != 0 && r2.offset() != 0 &&
                         r3.offset() != 0 && r4.offset() != 0 && r5.offset() != 0 &&
                         r6.offset() != 0 && r7.offset() != 0;
  // Only the four served modes report this failure; any other mode returns with mode and error
  // untouched.
  if (!allocated) {
    // A request that cannot get its work storage fails without a host call.
    if (mode == 2 || mode == 5 || mode == 7 || mode == 10) {
      *error = 1;
      mode = -1;
    }
    return;
  }
  char id[32], dir[48];
  // Fills id and dir with the block's names in 32- and 48-character buffers. id is passed to every
  // routine below and named in the error box.
  NUV_EXTRACT_NAMES(b, id, dir, *error, 32, 48);
  int64_t chem_len = 0;
  // chem_len comes from the host's size query, and the chem vector is floored at one element.
  nuv_chem_work_size(word(b, kChemFlag), word(b, kChemRec), nmax, chem_len);
  std::vector<double> chem(static_cast<std::size_t>(std::max<int64_t>(chem_len, 1)), 0.0);
  // Cut work follows the block's stored cut capacity, floored at 1: cut_work holds one double per
  // place and report_cuts four.
  const int64_t cut_cap = std::max<int64_t>(word(b, kCutCap), 1);
  std::vector<double> cut_work(static_cast<std::size_t>(cut_cap), 0.0);
  std::vector<double> report_cuts(static_cast<std::size_t>(4 * cut_cap), 0.0);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  // mu1 and mu2 receive the error boxes, and report goes to the report routine.
  nuv_get_luns(report, mu1, mu2);
  int64_t* options = ia(b, rec::kOptions);
  *flag = options[4];
  auto& w = areas();
  // The stored integer word is reinterpreted bit for bit as a double, not converted numerically.
  const double real_opt = std::bit_cast<double>(word(b, kRealOpt));
  const int64_t three = 3, twenty = 20;
  // R holds element 1 of each granted work array, r1 to r7 in the order they are passed.
  double* R[7] = {&rec::delem(r1.offset(), 1), &rec::delem(r2.offset(), 1),
                  &rec::delem(r3.offset(), 1), &rec::delem(r4.offset(), 1),
                  &rec::delem(r5.offset(), 1), &rec::delem(r6.offset(), 1),
                  &rec::delem(r7.offset(), 1)};
  // Only a nonzero error counts; it is reduced to 1 and mode becomes -1, while a zero error leaves
  // mode alone.
  const auto fail = [&] {
    if (*error != 0) {
      mode = -1;
      *error = 1;
    }
  };

  // The four data lists are refilled for the block's component count, which is element 1 of the
  // sub_ncomp list.
  if (mode == 10) {
    const int64_t n = rec::ielem(word(b, kSubNcomp), 1);
    const int64_t* ids = ia(b, kCompIdx);
    struct Refresh {
      void (*routine)(const int64_t&, const int64_t*, double*, int64_t&);
      int list;
      const char* what;
    };
    const Refresh steps[] = {
        {SARQ_COMPMW, kCompMw, "  Initializing component molecular weights. "},
        {SARQ_COMPSPGR, kCompSg, "  Initializing component specific gravities."},
        {SARQ_COMPLMV, kCompLmv, "  Initializing component standard liq molar volume."},
        {SARQ_COMPNBP, kCompNbp, "  Initializing component normal boiling points."},
    };
    // Each step starts with error cleared. At the first failing step, mode becomes -1 and one
    // error box goes to both units. The remaining steps are skipped, and error keeps the value the
    // routine gave.
    for (const Refresh& s : steps) {
      *error = 0;
      s.routine(n, ids, da(b, s.list), *error);
      // The order follows the boiling points just read, whatever they gave.
      if (s.list == kCompNbp) SARQ_ANLZRSRT(da(b, kCompNbp), ia(b, kCompOrder), n);
      if (*error == 0) continue;
      mode = -1;
      // The box names the model by its block id, trimmed.
      const std::string name(text::trim(text::view(id, 32)));
      const std::vector<std::string> body = {"  In Analyzer model " + name + ".", s.what,
                                             "  Check that your models are configured properly."};
      out::box(mu1, text::BoxKind::Error, body);
      out::box(mu2, text::BoxKind::Error, body);
      break;
    }
  }
  // Clears error, then passes the block's configuration lists, the seven R arrays, cut_work, chem
  // and all ten shared areas. fail() turns a nonzero error into mode -1.
  if (mode == 2) {
    *error = 0;
    SARQ_ANLZRRES(
        id, values, residuals, ia(b, kAuxPair), word(b, kNsubs), word(b, kStreamClass),
        ia(b, kSubNcomp), ia(b, kCompIdx), word(b, kNmax), da(b, kCompMw), da(b, kCompSg),
        da(b, kCompLmv), da(b, kCompNbp), ia(b, kSpgrSw), ia(b, kApiSw), ia(b, kDensitySw),
        ia(b, kHhvSw), ia(b, kLhvSw), ia(b, kVolatSw), ia(b, kRvpSw), word(b, kRvpNcomp),
        ia(b, kRvpListA), ia(b, kRvpListB), three, da(b, kAirFrac), ia(b, kCompOrder),
        ia(b, kFlashptSw), ia(b, kFlashptClass), ia(b, kThermo), word(b, kPhase),
        word(b, kFreeWater), word(b, kChemFlag), word(b, kChemRec), g_thermchk, g_ext_flash,
        options, word(b, kCompUnits), *da(b, kMassFlowFactor), *da(b, kVolFlowFactor),
        *da(b, kDensityFactor), *da(b, kHvFactor), *da(b, kCompUnitsFactor), word(b, kVolatType),
        word(b, kNsum), ia(b, kSumPtr), ia(b, kSumComps), word(b, kNratio), ia(b, kRatioPtr),
        ia(b, kRatioSplit), ia(b, kRatioComps), ia(b, kTbpSw), ia(b, kD2887Sw), ia(b, kD86Sw),
        ia(b, kD1160Sw), word(b, kD86Cracking), word(b, kTbpUnit), word(b, kD2887Unit),
        word(b, kD86Unit), word(b, kD1160Unit), word(b, kRvpUnit), word(b, kWaterIdx),
        da(b, kTbpCuts), word(b, kTbpNcut), da(b, kD2887Cuts), word(b, kD2887Ncut),
        da(b, kD86Cuts), word(b, kD86Ncut), word(b, kD86Method), da(b, kD1160Cuts),
        word(b, kD1160Ncut), word(b, kAssayOpt), cut_work.data(), da(b, kEndPoints),
        *da(b, kBpTol), word(b, kAssayMethod), *da(b, kInterpWindow), w[1].data(),
        word(b, kInterpOrder), g_flag_word, R[0], R[1], R[2], R[3], R[4], R[5], R[6],
        word(b, kMdlDimWord), ia(b, kViscSw), ia(b, kViscUnits), ia(b, kSurfSw),
        ia(b, kSurfUnits), ia(b, kTcondSw), ia(b, kTcondUnits), w[2].data(), word(b, kNupp),
        ia(b, kUppIds), ia(b, kUppListD), ia(b, kUppWorkA), ia(b, kUppWorkB), w[3].data(),
        w[4].data(), w[5].data(), w[6].data(), w[0].data(), w[7].data(), w[8].data(),
        w[9].data(), chem.data(), mu1, mu2, real_opt, *error, 32);
    fail();
  }
  // Takes the same block lists and areas as the residual call. It adds the caller's Jacobian
  // storage and work, the literal twenty, the block's cut capacity and chem_len.
  if (mode == 7) {
    *error = 0;
    SARQ_ANLZRJAC(
        id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups, g_zero,
        work, work_size, twenty, word(b, kCutCap), ia(b, kAuxPair), word(b, kNsubs),
        word(b, kStreamClass), ia(b, kSubNcomp), ia(b, kCompIdx), word(b, kNmax),
        da(b, kCompMw), da(b, kCompSg), da(b, kCompLmv), da(b, kCompNbp), ia(b, kSpgrSw),
        ia(b, kApiSw), ia(b, kDensitySw), ia(b, kHhvSw), ia(b, kLhvSw), ia(b, kVolatSw),
        ia(b, kRvpSw), word(b, kRvpNcomp), ia(b, kRvpListA), ia(b, kRvpListB), three,
        da(b, kAirFrac), ia(b, kCompOrder), ia(b, kFlashptSw), ia(b, kFlashptClass),
        ia(b, kThermo), word(b, kPhase), word(b, kFreeWater), word(b, kChemFlag),
        word(b, kChemRec), g_thermchk, g_ext_flash, options, word(b, kCompUnits),
        *da(b, kMassFlowFactor), *da(b, kVolFlowFactor), *da(b, kDensityFactor),
        *da(b, kHvFactor), *da(b, kCompUnitsFactor), word(b, kVolatType), word(b, kNsum),
        ia(b, kSumPtr), ia(b, kSumComps), word(b, kNratio), ia(b, kRatioPtr), ia(b, kRatioSplit),
        ia(b, kRatioComps), ia(b, kTbpSw), ia(b, kD2887Sw), ia(b, kD86Sw), ia(b, kD1160Sw),
        word(b, kD86Cracking), word(b, kTbpUnit), word(b, kD2887Unit), word(b, kD86Unit),
        word(b, kD1160Unit), word(b, kRvpUnit), word(b, kWaterIdx), da(b, kTbpCuts),
        word(b, kTbpNcut), da(b, kD2887Cuts), word(b, kD2887Ncut), da(b, kD86Cuts),
        word(b, kD86Ncut), word(b, kD86Method), da(b, kD1160Cuts), word(b, kD1160Ncut),
        word(b, kAssayOpt), cut_work.data(), da(b, kEndPoints), *da(b, kBpTol),
        word(b, kAssayMethod), *da(b, kInterpWindow), w[1].data(), word(b, kInterpOrder),
        g_flag_word, R[0], R[1], R[2], R[3], R[4], R[5], R[6], word(b, kMdlDimWord),
        ia(b, kViscSw), ia(b, kViscUnits), ia(b, kSurfSw), ia(b, kSurfUnits), ia(b, kTcondSw),
        ia(b, kTcondUnits), w[2].data(), word(b, kNupp), ia(b, kUppIds), ia(b, kUppListD),
        ia(b, kUppWorkA), ia(b, kUppWorkB), w[3].data(), w[4].data(), w[5].data(), w[6].data(),
        w[0].data(), w[7].data(), w[8].data(), w[9].data(), chem.data(), chem_len, mu1, mu2,
        real_opt, *error, 32);
    fail();
  }
  // The report gets the names work array and report_cuts as scratch, plus the title and group name
  // lists read from the block.
  if (mode == 5) {
    *error = 0;
    SARQ_ANLZRRPT(id, ca(b, rec::kTitle), values, ia(b, kSubNcomp), ia(b, kCompIdx),
                  ia(b, kThermo), ca(b, kGenText), da(b, kCompMw), da(b, kCompSg),
                  da(b, kCompLmv), ia(b, kSpgrSw), ia(b, kApiSw), ia(b, kDensitySw),
                  ia(b, kHhvSw), ia(b, kLhvSw), ia(b, kVolatSw), ia(b, kRvpSw),
                  word(b, kRvpNcomp), ia(b, kFlashptSw), &rec::celem(names.offset(), 1),
                  ca(b, kThermoText), word(b, kPhase), word(b, kFreeWater), word(b, kCompUnits),
                  ca(b, kCompUnitsText), word(b, kMassFlowUnit), word(b, kVolFlowUnit),
                  word(b, kDensityUnit), word(b, kHvUnit), word(b, kVolatType), word(b, kNsum),
                  ca(b, kSumNames), word(b, kNratio), ca(b, kRatioNames), ia(b, kTbpSw),
                  ia(b, kD2887Sw), ia(b, kD86Sw), ia(b, kD1160Sw), word(b, kTbpUnit),
                  word(b, kD2887Unit), word(b, kD86Unit), word(b, kD1160Unit), word(b, kRvpUnit),
                  report_cuts.data(), da(b, kTbpCuts), word(b, kTbpNcut), da(b, kD2887Cuts),
                  word(b, kD2887Ncut), da(b, kD86Cuts), word(b, kD86Ncut), da(b, kD1160Cuts),
                  word(b, kD1160Ncut), ia(b, kViscSw), ia(b, kViscUnits), ia(b, kSurfSw),
                  ia(b, kSurfUnits), ia(b, kTcondSw), ia(b, kTcondUnits), options, w[0].data(),
                  mu1, report, mu2, *error, 32, 80, 8, 32, 80, 16, 16, 16);
    // The report's failure reaches the host through its flag as it came.
    if (*error != 0) mode = -1;
  }
}

// The stream block's model routine: component-data refresh, residuals,
// Jacobian and report through the host.
#include <algorithm>
#include <string>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "kestlink/record.h"
#include "models/common/common.h"
#include "models/common/output.h"
#include "models/streams/stream.h"

namespace kest::stream {
namespace {

using rec::word;

// An array of the record; null for a word holding no offset (never read).
int64_t* ia(int64_t block, int k) { return word(block, k) != 0 ? rec::iarray(block, k) : nullptr; }
double* da(int64_t block, int k) { return word(block, k) != 0 ? rec::darray(block, k) : nullptr; }
char* ca(int64_t block, int k) { return word(block, k) != 0 ? rec::carray(block, k) : nullptr; }

// A work array in a typed store for one call, released on every way out.
template <int64_t (*Alloc)(const int64_t&), void (*Free)(const int64_t&)>
class StoreArray {
 public:
  // Asks for at least one element, so a limit or chemistry size of 0 still requests an offset. An
  // offset of 0 means the store refused, which the caller checks.
  explicit StoreArray(int64_t n) : offset_(Alloc(std::max<int64_t>(n, 1))) {}
  ~StoreArray() {
    // Only a granted offset is handed back. The destructor runs on every return of the model
    // routine, the early ones included.
    if (offset_ != 0) Free(offset_);
  }
  // Copying is barred so that two objects never free the same offset.
  StoreArray(const StoreArray&) = delete;
  StoreArray& operator=(const StoreArray&) = delete;
  int64_t offset() const { return offset_; }

 private:
  int64_t offset_;
};

}  // namespace
}  // namespace kest::stream

using namespace kest;
using namespace kest::stream;

// Entry the host calls, with mode choosing the request: 10 refreshes the component molecular
// weights, gravities and liquid volumes; 2 asks for residuals; 7 for the Jacobian; 5 for the
// report. Any other mode does nothing after the set-up below.
extern "C" void nuv_stream_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                               double* values, double* residuals, double* jacobian,
                               int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                               int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                               int64_t& mode, int64_t* error) {
  int64_t jac_status = 0;
  // Passed on to the residual and Jacobian routines as exactly 0 or 1, whatever nonzero value the
  // record word holds.
  const int64_t l83 = word(block, kThermoCheck) != 0 ? 1 : 0;
  const int64_t l84 = word(block, kExtended) != 0 ? 1 : 0;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  const int64_t limit = word(block, kLimit);
  // Room for 32 characters per component up to the limit, filled and read by the report routine.
  const StoreArray<NUV_CMALLOC, NUV_CFREE> names(32 * limit);
  int64_t chem_len = 0;
  nuv_chem_work_size(word(block, kChemFlag), word(block, kChemRec), limit, chem_len);
  const StoreArray<NUV_DMALLOC, NUV_DFREE> chem(chem_len);
  // A block with a nonzero class word leaves here with mode and error untouched. Its work arrays
  // are released by their destructors.
  if (word(block, kClass) != 0) return;
  // If either allocation was refused, every mode stops with mode -1 and error 1.
  if (names.offset() == 0 || chem.offset() == 0) {
    mode = -1;
    *error = 1;
    return;
  }
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  int64_t* options = ia(block, rec::kOptions);
  *flag = options[4];
  // The host's work lists: three of 20 reals, five of 650.
  std::vector<double> w(3 * 20 + 5 * 650, 0.0);
  // The first three lists start 20 apart (0, 20, 40). The five 650-long lists start at 60, 710,
  // 1360, 2010 and 2660; the last ends at 3310, the size of w.
  double* W[8] = {&w[0], &w[20], &w[40], &w[60], &w[710], &w[1360], &w[2010], &w[2660]};
  const int64_t* counts = ia(block, kCounts);
  const int64_t* ids = ia(block, kIds);
  const int64_t* thermo = ia(block, kThermo);
  const int64_t* units = ia(block, kCompUnits);
  double* mw = da(block, kMolWeights);
  double* sg = da(block, kGravities);
  double* lmv = da(block, kLiqVolumes);
  // Element 1 of the chemistry store, passed to the residual and Jacobian routines as their
  // chemistry work list.
  double* chem_work = &rec::delem(chem.offset(), 1);
  // After a host routine, a nonzero error is turned into error 1 with mode -1, so the host sees
  // one failure code whatever value the routine set. A zero error leaves mode as it was.
  const auto fail = [&] {
    if (*error != 0) {
      mode = -1;
      *error = 1;
    }
  };
  const std::string name(text::trim(text::view(id, 32)));

  if (mode == 10) {
    // With no count array, the refresh routines are given 0 components.
    const int64_t n = counts != nullptr ? counts[0] : 0;
    struct Refresh {
      void (*routine)(const int64_t&, const int64_t*, double*, int64_t&);
      double* list;
      const char* what;
    };
    const Refresh steps[] = {
        {SARQ_COMPMW, mw, "  Initializing component molecular weights. "},
        {SARQ_COMPSPGR, sg, "  Initializing component specific gravities."},
        {SARQ_COMPLMV, lmv, "  Initializing component standard liq molar volume."},
    };
    // The lists are refreshed in the order shown, with error cleared before each one. The first
    // failure writes the same box to both units and leaves the later lists unrefreshed.
    for (const Refresh& s : steps) {
      *error = 0;
      s.routine(n, ids, s.list, *error);
      if (*error == 0) continue;
      mode = -1;
      *error = 1;
      // The box names the block, the list that failed and a hint, so the message can be traced to
      // its stream.
      const std::vector<std::string> body = {"  In Stream model " + name + ".", s.what,
                                             "  Check that your models are configured properly."};
      out::box(mu1, text::BoxKind::Error, body);
      out::box(mu2, text::BoxKind::Error, body);
      break;
    }
  } else if (mode == 2) {
    *error = 0;
    SARQ_STRMRES(id, values, residuals, word(block, kNsub), word(block, kSubset), counts, ids,
                 limit, mw, sg, lmv, thermo, word(block, kPhase), word(block, kFreeWater),
                 word(block, kChemFlag), word(block, kChemRec), options,
                 word(block, kPassThrough), word(block, kNormalise), units,
                 da(block, kMassFactor), da(block, kVolumeFactor), da(block, kCompFactor), l83,
                 l84, W[0], W[1], W[2], W[3], W[4], W[5], W[6], W[7], chem_work, mu1, mu2,
                 *error, 32);
    fail();
  } else if (mode == 7) {
    *error = 0;
    // The Jacobian routine takes this argument by reference, so the literal 20 is held in a named
    // object.
    const int64_t twenty = 20;
    SARQ_STRMJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups,
                 jac_status, work, work_size, twenty, word(block, kNsub), word(block, kSubset),
                 counts, ids, limit, mw, sg, lmv, thermo, word(block, kPhase),
                 word(block, kFreeWater), word(block, kChemFlag), word(block, kChemRec), options,
                 word(block, kPassThrough), word(block, kNormalise), units,
                 da(block, kMassFactor), da(block, kVolumeFactor), da(block, kCompFactor), l83,
                 l84, W[0], W[1], W[2], W[3], W[4], W[5], W[6], W[7], chem_work, chem_len, mu1,
                 mu2, *error, 32);
    fail();
  } else if (mode == 5) {
    *error = 0;
    // The component names go into the names store, 32 characters each, so its size must keep pace
    // with limit.
    SARQ_STRMRPT(id, ca(block, rec::kTitle), values, counts, ids, thermo,
                 ca(block, kGeneralText), mw, sg, lmv, &rec::celem(names.offset(), 1),
                 ca(block, kThermoText), word(block, kPhase), word(block, kFreeWater),
                 word(block, kChemFlag), word(block, kChemRec), options,
                 word(block, kPassThrough), word(block, kNormalise), units,
                 ca(block, kCompUnitTexts), word(block, kMassUnit), word(block, kVolumeUnit),
                 W[4], mu1, report, mu2, *error, 32, 80, 8, 32, 80, 16);
    fail();
  }
}

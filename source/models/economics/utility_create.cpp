// Utility creation by host code, its model and init entries and its
// release.
#include <algorithm>

#include "host/ferupp.h"
#include "host/nuvblk.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/economics/utility.h"

// Declared here so its address can go into the create steps as their register_methods entry.
KEST_EXPORT void NUV_UTILITY_REG_MTHDS_F(const int64_t& block);

namespace kest::utility {
namespace {

// Routine name that the create steps carry into create::run.
constexpr const char* kRoutine = "nuv_utility_base_create";
// The host component arrays the evaluation receives: their entries in the
// host's offset table.
constexpr int kMoleWeightsEntry = 306;
constexpr int kStdVolumesEntry = 457;

// Undoes the three one-real copies that store_zone made, then destroys the base block. It serves
// as the create steps' release and is also called by nuv_utility_destroy.
void release(int64_t block) {
  using create::Store;
  create::release_zone(block, {{kReal1, Store::Real}, {kReal2, Store::Real}, {kReal3, Store::Real}});
  KESTBLK_BASE_DESTROY_F(block);
}

// A one-real copy in its zone word; false when the store refused it.
bool keep_real(int64_t block, int word, const double& value) {
  const int64_t one = 1;
  // The copy's handle is stored in the zone word itself, so a zero word is the only sign that the
  // store refused it.
  rec::word(block, word) = KEST_COPY_DVECTOR(&value, one);
  return rec::word(block, word) != 0;
}

// A host real array by its offset-table entry; null when the host holds none.
const double* host_array(int entry) {
  // A zero offset marks an absent array; any other value indexes the host's b0 real store.
  const int64_t at = DMS_IPOFF1[entry];
  return at != 0 ? &b0[at] : nullptr;
}

}  // namespace
}  // namespace kest::utility

using namespace kest;
using namespace kest::utility;

// Creates a utility block. It sizes the model with SARQ_UTILITYNMZ, describes the record, and
// hands create::run steps that fill the zone, register methods and build the structure. Unnamed
// parameters are ignored.
KEST_EXPORT void NUV_UTILITY_BASE_CREATE(
    const int64_t& record_words, const int64_t& data_id2, const int64_t& n, const char* name,
    const char* directory, const char* title, const char*, const int64_t& int1,
    const int64_t& int2, const double& real1, const double& real2, const double& real3,
    const int64_t* options, const int64_t&, int64_t& block, const int64_t& usage_type,
    const int64_t& data_id1, const int64_t& co2_option, const int64_t& basis, int64_t, int64_t,
    int64_t, int64_t) {
  block = 0;
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  int64_t nvar = 0, neq = 0, nnz = 0;
  // Derives the variable, equation and non-zero counts from the options, n and co2_option; these
  // size the record below.
  SARQ_UTILITYNMZ(options, n, nvar, neq, nnz, co2_option);
  // The zone reaches word 73 whatever record the caller asks for.
  const create::Record r{.words = std::max(record_words, kMinRecordWords),
                         .model = name,
                         .model_len = 32,
                         .nvar = nvar,
                         .neqn = neq,
                         .nnz = nnz,
                         .title = title,
                         .title_len = 80,
                         .directory = directory,
                         .dir_len = 48,
                         .options = options};
  const create::Steps steps{
      .routine = kRoutine,
      .model_number = kModelNumber,
      .store_zone =
          [&](int64_t b) {
            // These zone words are what nuv_utility_mdl reads back by the same names on every
            // evaluation.
            rec::word(b, kConsumerCount) = n;
            rec::word(b, kCo2Option) = co2_option;
            rec::word(b, kBasis) = basis;
            rec::word(b, kInt1) = int1;
            rec::word(b, kInt2) = int2;
            // The && short-circuits, so the first refused copy stops the remaining ones and makes
            // this step report failure.
            return keep_real(b, kReal1, real1) && keep_real(b, kReal2, real2) &&
                   keep_real(b, kReal3, real3);
          },
      .register_methods = NUV_UTILITY_REG_MTHDS_F,
      .build =
          [&](int64_t b, int64_t& errors) {
            const build::Arrays a = build::arrays_of(b);
            const build::Limits l = build::limits_of(b);
            // Build problems are tallied into the errors counter that create::run passes in.
            nuv_utility_build(data_id1, data_id2, n, co2_option, basis, usage_type, options,
                              l.vars, l.eqns, l.nz, a.init, a.lower, a.upper, a.aux, a.nz_vars,
                              a.nz_eqns, a.var_names, a.eqn_names, a.class_letters,
                              a.spec_letters, a.port_codes, a.spec_quals, a.var_types, std_unit,
                              err_unit, errors, 65, 65, 1, 1, 1);
          },
      .release = release,
      .grouping_failure = nullptr,
      .make_ports = false,
  };
  int64_t errors = 0;
  // Whatever create::run returns becomes the caller's block.
  block = create::run(r, {}, steps, errors);
}

// Evaluation entry. It extracts the block's names and units and sets *iflag, then works only in
// mode 2 (SARQ_UTILITYRES) or mode 7 (SARQ_UTILITYJAC). Both calls see per-call emission factors
// and the host's molecular-weight and standard-volume arrays. Any failure sets *error to 1 and
// mode to -1.
extern "C" void nuv_utility_mdl(int64_t& block, int64_t& nvar, int64_t& neq, int64_t&,
                                double* x, double* f, double* bj, int64_t* row_ptr,
                                int64_t* columns, int64_t& ngroups, int64_t* groups, double* work,
                                int64_t& work_size, int64_t* iflag, int64_t& mode,
                                int64_t* error) {
  using rec::word;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  const int64_t* options = rec::iarray(block, rec::kOptions);
  *iflag = options[4];
  int64_t work_flag = 0;
  // Any other mode returns before the scratch allocation, so there is nothing to free.
  if (mode != 2 && mode != 7) return;

  // The components' emission factors, for this call only.
  const int64_t ncomp = DMS_NCOMP();
  int64_t handle = 0, offset = 0;
  // Scratch of ncomp reals in b0; DMS_ATFREE releases it on both paths below.
  DMS_ALLOCR(ncomp, handle, offset, DMS_IPOFF1);
  if (handle == 0 || offset == 0) {
    // Nothing to evaluate with: a failure, and the host is not called.
    DMS_ATFREE(handle);
    *error = 1;
    mode = -1;
    return;
  }
  double* factors = &b0[offset];
  // Components are numbered 1..ncomp while factors is 0-based, so component k lands at k - 1; with
  // ncomp 3, factors[0..2] are filled.
  for (int64_t k = 1; k <= ncomp; ++k) factors[k - 1] = UPP_COMPEMFACT(k);
  // Either pointer may be null and is passed on as it is.
  const double* mole_weights = host_array(kMoleWeightsEntry);
  const double* std_volumes = host_array(kStdVolumesEntry);
  // References into the one-real copies that keep_real made at create time.
  const double& real1 = rec::darray(block, kReal1)[0];
  const double& real2 = rec::darray(block, kReal2)[0];

  *error = 0;
  if (mode == 2) {
    SARQ_UTILITYRES(id, x, f, ncomp, mole_weights, std_volumes, factors,
                    word(block, kConsumerCount), word(block, kCo2Option), word(block, kBasis),
                    real1, real2, word(block, kInt1), word(block, kInt2), options,
                    word(block, kPassed), mu1, mu2, *error, 32);
  } else {
    const int64_t constant = 20;
    SARQ_UTILITYJAC(id, nvar, neq, x, f, ncomp, mole_weights, std_volumes, factors, bj, row_ptr,
                    columns, ngroups, groups, work_flag, work, work_size, constant,
                    word(block, kConsumerCount), word(block, kCo2Option), word(block, kBasis),
                    real1, real2, word(block, kInt1), word(block, kInt2), options,
                    word(block, kPassed), mu1, mu2, *error, 32);
  }
  // A failed evaluation reaches the host through the error flag.
  if (*error != 0) {
    *error = 1;
    // Any nonzero code is flattened to 1, and mode -1 tells the host of the failure, as on the
    // allocation failure above.
    mode = -1;
  }
  DMS_ATFREE(handle);
}

extern "C" void nuv_utility_init(int64_t& block, int64_t&, int64_t& status) {
  SARQ_INT("std", 3);
  SARQ_INT("err", 3);
  // Status 1 when the record's init word is zero; otherwise status 0 and the block's id is
  // fetched.
  if (rec::word(block, rec::kInit) == 0) {
    status = 1;
    return;
  }
  status = 0;
  char id[32];
  NUVBLK_ID(block, id, 32);
}

extern "C" void nuv_utility_destroy(int64_t& block) {
  // A zero block means nothing was created, so there is nothing to release.
  if (block != 0) release(block);
}

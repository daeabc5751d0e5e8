// Stream duplicator creation, destruction, model routine and init.
#include <algorithm>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/streams/dupl.h"

KEST_EXPORT void NUV_DUPL_REG_MTHDS_F(const int64_t& block);

namespace kest::dupl {
namespace {

using rec::word;

// The zone arrays are freed first, then the base record.
void release(int64_t block) {
  using create::Store;
  create::release_zone(block, {{kSubset, Store::Int},
                               {kGeneralText, Store::Char},
                               {kVolumeFactor, Store::Real},
                               {kMassFactor, Store::Real},
                               {kCounts, Store::Int},
                               {kIds, Store::Int},
                               {kVector, Store::Int}});
  KESTBLK_BASE_DESTROY_F(block);
}

// Outlet ports 101 + k (material) or 201 + k (heat, work) stay in their
// class, factors K + k + 1 below 100.
bool in_range(int64_t outlets, const int64_t* vector) {
  // Only classes 0, 1 and 2 and at least one outlet pass.
  if (outlets < 1 || vector[1] < 0 || vector[1] > 2) return false;
  const int64_t ceiling = vector[1] == 0 ? 199 : 299;
  const int64_t base = vector[1] == 0 ? 101 : 201;
  // For example, 98 material outlets reach port 199 and pass, while 99 reach 200 and fail.
  if (base + outlets > ceiling) return false;
  // With factors, 2 x outlets + 1 must stay within 99, so at most 49 outlets.
  return vector[2] != 2 || 2 * outlets + 1 <= 99;
}

// A zero word is passed on as a null pointer rather than an array.
const int64_t* iw(int64_t block, int k) {
  return word(block, k) != 0 ? rec::iarray(block, k) : nullptr;
}
const double* dw(int64_t block, int k) {
  return word(block, k) != 0 ? rec::darray(block, k) : nullptr;
}

}  // namespace
}  // namespace kest::dupl

using namespace kest;
using namespace kest::dupl;

KEST_EXPORT void NUV_DUPL_BASE_CREATE(
    const int64_t& words, const int64_t& nsub, const int64_t& subset, const int64_t& outlets,
    const char*, const int64_t* counts, const int64_t* ids, const int64_t& limit,
    const int64_t& mass_unit, const int64_t& volume_unit, const double& mass_factor,
    const double& volume_factor, const char* block_name, const char* directory,
    const char* title, const char* general_text, const int64_t* options, const int64_t* vector,
    const char* inlet_name, const char* outlet_names, int64_t& block, int64_t,
    int64_t block_name_len, int64_t directory_len, int64_t title_len, int64_t, int64_t,
    int64_t) {
  block = 0;
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  // On rejection create::run is never called, so the substream set handed in is released here. It
  // is copied first because release_int_array takes a modifiable reference.
  if (!in_range(outlets, vector) || nsub < 0 || limit < 0) {
    out::history("nuv_dupl_base_create", "outlet count or class out of range.");
    int64_t set = subset;
    create::release_int_array(set);
    return;
  }
  int64_t nvar = 0, neqn = 0, nnz = 0;
  SARQ_DUPLNMZ(nsub, subset, outlets, counts, volume_unit, options, vector, nvar, neqn, nnz);
  // The builder writes the abbreviations into a work list of its own.
  std::vector<char> comp_names(static_cast<std::size_t>(std::max<int64_t>(limit, 1) * 32), ' ');
  const auto store_zone = [&](int64_t b) {
    bool ok = true;
    const auto keep = [&](int k, int64_t off) {
      word(b, k) = off;
      ok = ok && off != 0;
    };
    word(b, kNsub) = nsub;
    word(b, kOutlets) = outlets;
    // nsub + 1 counts and (nsub + 1) x limit ids. For example, nsub 2 and limit 10 copy 3 counts
    // and 30 ids.
    keep(kCounts, KEST_COPY_IVECTOR(counts, nsub + 1));
    keep(kIds, KEST_COPY_IVECTOR(ids, (nsub + 1) * limit));
    word(b, kLimit) = limit;
    // Each factor is stored as a one-element real array.
    keep(kMassFactor, KEST_COPY_DVECTOR(&mass_factor, 1));
    keep(kVolumeFactor, KEST_COPY_DVECTOR(&volume_factor, 1));
    word(b, kMassUnit) = mass_unit;
    word(b, kVolumeUnit) = volume_unit;
    keep(kGeneralText, KEST_COPY_CVECTOR(general_text, 8, 8));
    keep(kVector, KEST_COPY_IVECTOR(vector, kVectorWords));
    return ok;
  };
  // Counts, ids, options and vector are passed as the copies in record b. The title length is
  // fixed at 80, and both name lengths are kNameWidth.
  const auto build = [&](int64_t b, int64_t& errors) {
    const build::Arrays a = build::arrays_of(b);
    const build::Limits l = build::limits_of(b);
    const int64_t t = 32, n = kNameWidth, letter = 1;
    nuv_dupl_build(directory, block_name, title, comp_names.data(), nsub, subset, outlets,
                   rec::iarray(b, kCounts), rec::iarray(b, kIds), limit, mass_unit, volume_unit,
                   rec::iarray(b, rec::kOptions), rec::iarray(b, kVector), inlet_name,
                   outlet_names, l.vars, l.eqns, l.nz, a.init, a.lower, a.upper, a.aux,
                   a.nz_vars, a.nz_eqns, a.var_names, a.eqn_names, a.class_letters,
                   a.spec_letters, a.port_codes, a.spec_quals, a.var_types, std_unit, err_unit,
                   errors, directory_len, block_name_len, 80, t, n, n, letter, letter, letter,
                   letter, letter);
  };
  const create::Record r{.words = std::max(words, kRecordWords),
                         .model = block_name,
                         .model_len = block_name_len,
                         .nvar = nvar,
                         .neqn = neqn,
                         .nnz = nnz,
                         .title = title,
                         .title_len = title_len,
                         .directory = directory,
                         .dir_len = directory_len,
                         .options = options};
  const create::Steps steps{
      .routine = "nuv_dupl_base_create",
      .model_number = kModelNumber,
      .store_zone = store_zone,
      .register_methods = NUV_DUPL_REG_MTHDS_F,
      .build = build,
      .release = release,
  };
  int64_t errors = 0;
  // The substream set is handed to create::run under kSubset; release frees it again.
  block = create::run(r, {{kSubset, subset, create::release_int_array}}, steps, errors);
}

extern "C" void nuv_dupl_destroy(int64_t& block) {
  if (block == 0) return;
  release(block);
}

extern "C" void nuv_dupl_init(int64_t& block, int64_t&, int64_t& status) {
  (void)SARQ_INT("std", 3);
  (void)SARQ_INT("err", 3);
  // The SARQ_INT results are discarded. Status is 1 when there is no block or its kInit word is 0.
  status = block == 0 || word(block, rec::kInit) == 0 ? 1 : 0;
}

extern "C" void nuv_dupl_mdl(int64_t& block, int64_t& nvars, int64_t& neqns, int64_t&,
                             double* values, double* residuals, double* jacobian,
                             int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
                             int64_t* groups, double* work, int64_t& work_size, int64_t* flag,
                             int64_t& mode, int64_t* error) {
  int64_t jac_flag = 0;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  // Without an option array, the mode is not recorded, the flag is not set, and null is passed on.
  int64_t* options = word(block, rec::kOptions) != 0 ? rec::iarray(block, rec::kOptions) : nullptr;
  if (options != nullptr) {
    options[8] = mode;
    *flag = options[4];
  }
  int64_t status = 0;
  if (mode == 2) {
    // Arrays go through iw and dw, so a zero zone word arrives as null.
    SARQ_DUPLRES(values, residuals, word(block, kNsub), word(block, kSubset),
                 word(block, kOutlets), iw(block, kCounts), iw(block, kIds), word(block, kLimit),
                 word(block, kVolumeUnit), dw(block, kMassFactor), dw(block, kVolumeFactor),
                 options, iw(block, kVector), status);
  } else if (mode == 7) {
    const int64_t twenty = 20;
    SARQ_DUPLJAC(id, nvars, neqns, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups,
                 jac_flag, work, work_size, twenty, word(block, kNsub), word(block, kSubset),
                 word(block, kOutlets), iw(block, kCounts), iw(block, kIds), word(block, kLimit),
                 word(block, kVolumeUnit), dw(block, kMassFactor), dw(block, kVolumeFactor),
                 options, iw(block, kVector), mu1, mu2, status, 32);
  } else {
    // Other modes return before the status test, so mode and the error flag stay unchanged.
    return;
  }
  // A failed evaluation reaches the host through the error flag.
  if (status != 0) {
    // -1 in mode tells the host the evaluation failed.
    mode = -1;
    *error = 1;
  }
}

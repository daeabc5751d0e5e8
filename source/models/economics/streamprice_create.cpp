// Stream-price creation by host code, its model and init entries and its
// release.
#include <algorithm>
#include <cstring>

#include "host/nuvblk.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"
#include "models/common/builder.h"
#include "models/common/common.h"
#include "models/common/create_sequence.h"
#include "models/common/output.h"
#include "models/economics/streamprice.h"

// Handed to the creation sequence below as its step for registering the block's methods.
KEST_EXPORT void NUV_STREAMPRICE_REG_MTHDS_F(const int64_t& block);

namespace kest::streamprice {
namespace {

// Names the routine in history messages and in the creation steps.
constexpr const char* kRoutine = "nuv_streamprice_base_create";

// Called by nuv_streamprice_destroy and handed to the creation sequence as its release step. It
// frees the four integer arrays kept in zone words, then destroys the record itself.
void release(int64_t block) {
  using create::Store;
  create::release_zone(block, {{kBases, Store::Int},
                               {kStreamIds, Store::Int},
                               {kComponentCounts, Store::Int},
                               {kComponentNumbers, Store::Int}});
  KESTBLK_BASE_DESTROY_F(block);
}

// A copy of `n` integers in its zone word; false when the store refused it.
// Nothing is asked for an empty array (its word stays 0).
bool keep_copy(int64_t block, int word, const int64_t* from, int64_t n) {
  // The word is left untouched, so for n = 0 no store is asked for. The model routine reads a 0
  // word as a null array.
  if (n < 1) return true;
  const int64_t offset = NUV_IMALLOC(n);
  // The offset is written before it is checked, so a refused store leaves 0 in the word, just as
  // an empty array does.
  rec::word(block, word) = offset;
  if (offset == 0) return false;
  // The copy goes into the host's integer store at the offset it handed out, n words of 8 bytes.
  std::memcpy(&ib0[offset], from, static_cast<std::size_t>(n) * sizeof(int64_t));
  return true;
}

}  // namespace
}  // namespace kest::streamprice

using namespace kest;
using namespace kest::streamprice;

KEST_EXPORT void NUV_STREAMPRICE_BASE_CREATE(
    const int64_t& record_words, const int64_t& n, const char* name, const char* directory,
    const char* title, const char* text, const int64_t* options, const int64_t&,
    int64_t& block, const double& value, const int64_t* bases, const int64_t* stream_ids,
    const int64_t* component_counts, const int64_t* component_numbers, int64_t, int64_t,
    int64_t, int64_t) {
  // Set first so that every early return reports that no block was made.
  block = 0;
  const int64_t std_unit = out::unit_of("std"), err_unit = out::unit_of("err");
  // The upper bound on each stream's component count. Component numbers are also copied as n *
  // ncomp entries, one row of ncomp per stream.
  const int64_t ncomp = DMS_NCOMP();
  // Counts that would make the arrays' sizes or positions meaningless.
  bool counts_ok = n >= 0;
  // The check stops at the first bad count, and a negative n skips it. With ncomp 5 and counts {3,
  // 6}, it fails on the second stream.
  for (int64_t i = 0; counts_ok && i < n; ++i)
    counts_ok = component_counts[i] >= 0 && component_counts[i] <= ncomp;
  if (!counts_ok) {
    // The failure is recorded in the history and the block stays 0.
    out::history(kRoutine, "Invalid stream or component count");
    return;
  }
  int64_t nvar = 0, neq = 0, nnz = 0;
  // The host computes the variable, equation and non-zero counts from the options, bases, stream
  // ids and component counts, before the record is sized.
  SARQ_STREAMPRICENMZ(options, n, bases, nvar, neq, nnz, stream_ids, component_counts);
  // The record is never smaller than kMinRecordWords; a record_words of 0 gives kMinRecordWords.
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
            // The count is stored before the copies. The && chain stops at the first refused copy,
            // and the words after it are left unwritten.
            rec::word(b, kStreamCount) = n;
            return keep_copy(b, kBases, bases, n) && keep_copy(b, kStreamIds, stream_ids, n) &&
                   keep_copy(b, kComponentCounts, component_counts, n) &&
                   keep_copy(b, kComponentNumbers, component_numbers, n * ncomp);
          },
      .register_methods = NUV_STREAMPRICE_REG_MTHDS_F,
      .build =
          [&](int64_t b, int64_t& errors) {
            // The arrays and their limits are taken from the record that was just made, so the
            // builder writes straight into it.
            const build::Arrays a = build::arrays_of(b);
            const build::Limits l = build::limits_of(b);
            nuv_streamprice_build(record_words, bases, n, l.vars, l.eqns, l.nz, a.init, a.lower,
                                  a.upper, a.aux, a.nz_vars, a.nz_eqns, a.port_codes,
                                  a.var_types, a.var_names, a.eqn_names, a.class_letters,
                                  a.spec_letters, a.spec_quals, std_unit, err_unit, errors, name,
                                  directory, title, text, options, b, value, stream_ids,
                                  component_counts, component_numbers, 1, 1, 1, 1, 1, 32, 48, 80,
                                  8);
          },
      .release = release,
      .grouping_failure = nullptr,
      .make_ports = false,
  };
  int64_t errors = 0;
  // The result is the new block index; the create sequence decides whether it is 0 on failure.
  block = create::run(r, {}, steps, errors);
}

extern "C" void nuv_streamprice_mdl(int64_t& block, int64_t& nvar, int64_t& neq, int64_t&,
                                    double* x, double* f, double* bj, int64_t* row_ptr,
                                    int64_t* columns, int64_t& ngroups, int64_t* groups,
                                    double* work, int64_t& work_size, int64_t* iflag,
                                    int64_t& mode, int64_t* error) {
  using rec::word;
  char id[32], dir[48];
  NUV_EXTRACT_NAMES(block, id, dir, *error, 32, 48);
  int64_t report = 0, mu1 = 0, mu2 = 0;
  nuv_get_luns(report, mu1, mu2);
  const int64_t* options = rec::iarray(block, rec::kOptions);
  *iflag = options[4];
  // A reference into the record, so the count is read as stored at creation.
  const int64_t& n = word(block, kStreamCount);
  // Empty arrays (no streams, no components) have offset 0: a null array.
  const auto array = [&](int w) { return word(block, w) != 0 ? rec::iarray(block, w) : nullptr; };
  // Mode 2 evaluates residuals and mode 7 the Jacobian. Every other mode returns with the error
  // flag untouched.
  if (mode == 2) {
    *error = 0;
    SARQ_STREAMPRICERES(id, x, f, n, array(kBases), array(kStreamIds), options, mu1, mu2, *error,
                        array(kComponentCounts), array(kComponentNumbers), 32);
  } else if (mode == 7) {
    *error = 0;
    int64_t zero_flag = 0;
    const int64_t constant = 20;
    SARQ_STREAMPRICEJAC(id, nvar, neq, x, f, bj, row_ptr, columns, ngroups, groups, zero_flag,
                        work, work_size, constant, n, array(kBases), array(kStreamIds), options,
                        mu1, mu2, *error, array(kComponentCounts), array(kComponentNumbers), 32);
  } else {
    return;
  }
  // A failed evaluation reaches the host through the error flag.
  if (*error != 0) {
    *error = 1;
    // The mode is set to -1 along with the error flag.
    mode = -1;
  }
}

// Status 1 when the record has no init word.
extern "C" void nuv_streamprice_init(int64_t& block, int64_t&, int64_t& status) {
  if (rec::word(block, rec::kInit) == 0) {
    status = 1;
    return;
  }
  status = 0;
  char id[32];
  NUVBLK_ID(block, id, 32);
}

extern "C" void nuv_streamprice_destroy(int64_t& block) {
  // Block 0 means that nothing was made, so nothing is released.
  if (block != 0) release(block);
}

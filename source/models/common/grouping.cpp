// Grouping of a block's non-zeroes into the compressed forms the evaluation
// entries use, the host's structure check, and two layout helpers.
#include <climits>
#include <cstring>
#include <initializer_list>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kestlink/record.h"
#include "models/common/common.h"

namespace {

using namespace kest::rec;

// Host unit code for a three-character name.
int64_t unit_named(const char* name) { return SARQ_INT(name, 3); }

// Integer-store copies of both non-zero lists, put back on any failure.
struct ListCopies {
  int64_t vars = 0, eqns = 0;
  // Returns false if either copy failed. The caller's fail then releases whatever was made.
  bool made(int64_t blk, int64_t nnz) {
    vars = KEST_COPY_IVECTOR(iarray(blk, kNzVar), nnz);
    eqns = KEST_COPY_IVECTOR(iarray(blk, kNzEqn), nnz);
    return vars != 0 && eqns != 0;
  }
  void restore(int64_t blk, int64_t nnz) const {
    // With no non-zeroes there is nothing to put back.
    if (nnz < 1) return;
    std::memcpy(iarray(blk, kNzVar), &ib0[vars], static_cast<size_t>(nnz) * sizeof(int64_t));
    std::memcpy(iarray(blk, kNzEqn), &ib0[eqns], static_cast<size_t>(nnz) * sizeof(int64_t));
  }
  void release() {
    NUV_IFREE(vars);
    NUV_IFREE(eqns);
    vars = eqns = 0;
  }
};

}  // namespace

// Groups the block's non-zero lists into row pointers, column pointers and groups with SARQ_GROUP,
// then runs the host's structure check. The work store is sized by SARQ_MDLPTR first. Every
// failure adds one to errors and frees the work store and the copies.
KEST_EXPORT void NUV_SARQGROUP(const int64_t& block, int64_t& errors) {
  const int64_t blk = block;
  // No option record (or no list arrays) means nothing sound to group.
  if (blk == 0 || word(blk, kOptions) == 0 || word(blk, kNzVar) == 0 || word(blk, kNzEqn) == 0 ||
      word(blk, kRowPtr) == 0 || word(blk, kColPtr) == 0 || word(blk, kGroup) == 0) {
    ++errors;
    return;
  }
  const int64_t nvar = word(blk, kNumVars);
  const int64_t neq = word(blk, kNumEqns);
  const int64_t nnz = word(blk, kNumNz);
  // Option word 6 of 0 selects the kept order.
  const bool keep_order = ielem(word(blk, kOptions), 6) == 0;

  const int64_t mode = 1;
  const int64_t std_unit = unit_named("std");
  const int64_t err_unit = unit_named("err");
  int64_t work_len = 0, used_int = 0, used_real = 0, used_char = 0, layout_error = 0;
  SARQ_MDLPTR(mode, nvar, neq, nnz, std_unit, err_unit, work_len, used_int, used_real, used_char,
              layout_error);
  if (layout_error != 0) {
    ++errors;
    return;
  }
  int64_t work = NUV_IMALLOC(work_len);
  if (work == 0) {
    ++errors;
    return;
  }
  ListCopies copies;
  // The block's lists are put back only when they were the ones handed to the host.
  auto fail = [&](bool restore) {
    if (restore) copies.restore(blk, nnz);
    copies.release();
    NUV_IFREE(work);
    ++errors;
  };
  if (!copies.made(blk, nnz)) return fail(false);

  // The host sorts the lists it is handed. Kept order (the lists as built,
  // the pointer and group arrays as grouped) hands it the copies, so the
  // block's own lists are never touched; otherwise the copies are what a
  // failure puts back.
  const int64_t lower_bound = 0;
  int64_t info = 0;
  int64_t* eqns = keep_order ? &ib0[copies.eqns] : iarray(blk, kNzEqn);
  int64_t* vars = keep_order ? &ib0[copies.vars] : iarray(blk, kNzVar);
  SARQ_GROUP(neq, nvar, nnz, eqns, vars, iarray(blk, kGroup), word(blk, kGroupCount), lower_bound,
             info, iarray(blk, kRowPtr), iarray(blk, kColPtr), &ib0[work], work_len);
  // An info value of 1 is the only one taken as success.
  if (info != 1) return fail(!keep_order);

  int64_t status = 0;
  SARQ_SPSCHK(nvar, neq, iarray(blk, kRowPtr), iarray(blk, kColPtr), carray(blk, kSpec),
              carray(blk, kText30), carray(blk, kEqnNames), status, 1, 1, 1);
  if (status != 0) return fail(!keep_order);

  // Lists sorted in place get their equation list rebuilt from the 1-based row pointers: with row
  // {1, 3, 4}, entries 1 and 2 belong to equation 1 and entry 3 to equation 2.
  if (!keep_order) {
    const int64_t* row = iarray(blk, kRowPtr);
    int64_t* eqns = iarray(blk, kNzEqn);
    for (int64_t i = 1; i <= neq; ++i)
      for (int64_t k = row[i - 1]; k <= row[i] - 1; ++k) eqns[k - 1] = i;
  }
  copies.release();
  NUV_IFREE(work);
}

// Reports how much of INT32_MAX each of the host's three stores has left after the layout's use.
// For example, a use of 1000 leaves INT32_MAX - 1000. All three are 0 when the layout reports an
// error.
extern "C" void nuv_mdlptr_sizes(const int64_t& nvar, const int64_t& neq, const int64_t& nnz,
                                 int64_t& capacity1, int64_t& capacity2, int64_t& capacity3,
                                 int64_t& work_len) {
  capacity1 = capacity2 = capacity3 = INT32_MAX;
  const int64_t mode = 1;
  const int64_t std_unit = unit_named("std");
  const int64_t err_unit = unit_named("err");
  int64_t used1 = 0, used2 = 0, used3 = 0, error = 0;
  SARQ_MDLPTR(mode, nvar, neq, nnz, std_unit, err_unit, work_len, used1, used2, used3, error);
  if (error != 0) {
    capacity1 = capacity2 = capacity3 = 0;
    return;
  }
  capacity1 = INT32_MAX - used1;
  capacity2 = INT32_MAX - used2;
  capacity3 = INT32_MAX - used3;
}

// Allocates every per-block array sized from the block's counts. Each failed allocation stores
// offset 0, adds one to errors, and allocation goes on.
extern "C" void nuv_alloc_block_arrays(const int64_t& block, int64_t& errors) {
  const int64_t blk = block;
  if (blk == 0) {
    ++errors;
    return;
  }
  const int64_t nvar = word(blk, kNumVars);
  const int64_t neq = word(blk, kNumEqns);
  const int64_t nnz = word(blk, kNumNz);
  if (nvar < 0 || neq < 0 || nnz < 0) {
    ++errors;
    return;
  }
  // These five words are cleared before any allocation.
  for (int k : {39, 41, 51, 53, 62}) word(blk, k) = 0;
  auto keep = [&](int k, int64_t offset) {
    word(blk, k) = offset;
    if (offset == 0) ++errors;
  };
  for (int k : {kLower, kUpper, kReal31, kReal33, kInit}) keep(k, NUV_DMALLOC(nvar));
  // The four count words are set to nvar whether or not the arrays above were obtained.
  for (int k : {kLowerCount, kUpperCount, kReal30Count, kReal32Count}) word(blk, k) = nvar;
  keep(kNzVar, NUV_IMALLOC(nnz));
  keep(kNzEqn, NUV_IMALLOC(nnz));
  // Sizes are neq + 1 row pointers, nvar + 2 column pointers and nvar + 1 group entries.
  keep(kRowPtr, NUV_IMALLOC(neq + 1));
  keep(kColPtr, NUV_IMALLOC(nvar + 2));
  keep(kGroup, NUV_IMALLOC(nvar + 1));
  for (int k : {kPort, kPhysType, kInt57, kInt58}) keep(k, NUV_IMALLOC(nvar));
  keep(kText30, NUV_CMALLOC(kText30Width * nvar));
  keep(kVarNames, NUV_CMALLOC(kNameWidth * nvar));
  keep(kEqnNames, NUV_CMALLOC(kNameWidth * nvar));
  for (int k : {kSpecQual, kSpec, kClass}) keep(k, NUV_CMALLOC(nvar));
}

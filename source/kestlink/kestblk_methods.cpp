// Method-table entries of a block. Only kestmdl_mdlmak is complete here: the
// other entries are placeholders until the evaluation and registration
// entries are written, and each of them reports failure (error flag 1, or 0
// from the type query) so that nothing mistakes them for working entries.
#include "host/zelkutils.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"

namespace rec = kest::rec;

namespace {
void not_built(int64_t* error) {
  if (error != nullptr) *error = 1;
}
}  // namespace

extern "C" {

void KESTBLK_Dim(int64_t /*block*/, int* /*nvars*/, int* /*neqns*/, int* /*nnz*/,
                 int64_t* error) {
  if (error != nullptr) *error += 1;
}
void KESTBLK_Ini(int64_t /*block*/, int64_t* error) { not_built(error); }
void KESTBLK_Res(int64_t /*block*/, int64_t* error) { not_built(error); }
void KESTBLK_Jac(int64_t /*block*/, int64_t* error) { not_built(error); }
void KESTBLK_PreSolve(int64_t /*block*/, int64_t* error) { not_built(error); }
void KESTBLK_Initialize(int64_t /*block*/, int64_t* error) { not_built(error); }
void KESTBLK_Report(int64_t /*block*/, int64_t* error) { not_built(error); }
void KESTBLK_selfpat(int64_t /*block*/, void* /*jacobian*/, int64_t* error) { not_built(error); }
int KESTBLK_IsOfType(int64_t /*block*/, const char* /*name*/) { return 0; }

// Placeholder: releases the record so that a generic block never leaks.
void KESTBLK_Destroy(int64_t block) { kestblk_base_destroy(block); }

}  // extern "C"

void kestmdl_mdlmak(int64_t block, int64_t mode, int64_t* error) {
  using InitCallback = void (*)(int64_t, int64_t, int64_t*);
  if (block == 0) {
    nuvprintf(nuvHisDev, "!! kestmdl_mdlmak: Called with invalid block pointer\n");
    return;
  }
  auto init = rec::code_word<InitCallback>(block, rec::kInitCb);
  if (init == nullptr) {
    nuvprintf(nuvHisDev, "!! kestmdl_mdlmak: Attempt to call an undefined function\n");
    return;
  }
  init(block, mode, error);
}

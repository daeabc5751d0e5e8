// Method-table entries of a block: sizes, the evaluation entries that hand
// the block's slices of the host's vectors to its model callback, the
// initialisation through its init callback, the pattern copy, the type query
// and the generic destroy.
#include <cstring>

#include "host/wiq3utils.h"
#include "host/zelkutils.h"
#include "kestlink/kestblk.h"
#include "kestlink/kestblk_messages.h"
#include "kestlink/record.h"
#include "models/common/units.h"

namespace rec = kest::rec;
namespace bridge = kest::bridge;

namespace {

// Shared by every block's Jacobian requests, so that no request allocates
// one; nothing survives from one call to the next.
constexpr int64_t kWorkSize = 500000;
double g_jacobian_work[kWorkSize];

constexpr int64_t kModeRes = 2;
constexpr int64_t kModeReport = 5;
constexpr int64_t kModeJac = 7;
constexpr int64_t kModePreSolve = 10;
constexpr int64_t kInitMode = 2;
constexpr int kOptionPreSolve = 9;  // option word that tells the model a pre-solve runs

// Element 1 of the array that word k names; null when the word names none.
int64_t* array_or_null(int64_t blk, int k) {
  return rec::word(blk, k) != 0 ? rec::iarray(blk, k) : nullptr;
}

// Which slices an evaluation cannot do without.
struct Needs {
  bool residuals;
  bool jacobian;
};

struct Evaluation {
  const char* entry;
  int64_t mode;
  Needs needs;
  bool jacobian_work;
  bool presolve;
};

// The callback in word k, or null after the routine's complaint about block
// 0 or an empty word.
template <class Fn>
Fn callback(int64_t blk, int k, const char* routine) {
  if (blk == 0) {
    bridge::complain(routine, bridge::kInvalidBlock);
    return nullptr;
  }
  auto fn = rec::code_word<Fn>(blk, k);
  if (fn == nullptr) bridge::complain(routine, bridge::kUndefinedFunction);
  return fn;
}

void restore_units(const char* entry, int64_t* error) {
  if (!kestblk_set_default_units(2)) bridge::internal_error(entry, error);
}

void evaluate(int64_t blk, int64_t* error, const Evaluation& ev) {
  if (!kestblk_set_default_units(1)) {
    bridge::internal_error(ev.entry, error);
    if (!ev.presolve) return;
  }
  // Block 0 has no record: nothing below may read or write one.
  if (blk == 0) {
    bridge::complain("kestmdl_mdl", bridge::kInvalidBlock);
    restore_units(ev.entry, error);
    return;
  }
  int64_t nv = 0, ne = 0, nz = 0, ngroups = 0;
  double *values = nullptr, *residuals = nullptr, *jacobian = nullptr;
  int64_t *row_ptr = nullptr, *nz_var = nullptr, *groups = nullptr;
  kestmdl_mdl_args(blk, &nv, &ne, &nz, &values, &residuals, &jacobian, &row_ptr, &nz_var, &ngroups,
                   &groups);
  if (ev.presolve && rec::word(blk, rec::kOptions) != 0)
    rec::ielem(rec::word(blk, rec::kOptions), kOptionPreSolve) = kModePreSolve;
  int64_t flag = 0;
  if (rec::word(blk, rec::kModelCb) == 0) {
    bridge::complain("kestmdl_mdl", bridge::kUndefinedFunction);
  } else if (values == nullptr || (ev.needs.residuals && residuals == nullptr) ||
             (ev.needs.jacobian && jacobian == nullptr) || row_ptr == nullptr ||
             nz_var == nullptr || groups == nullptr || (nz > 0 && ngroups == 0)) {
    // A missing slice, or a block its family kept without grouping: the
    // model would read through arrays that are not there.
    bridge::internal_error(ev.entry, error);
  } else {
    kestmdl_mdl(blk, nv, ne, nz, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups,
                ev.jacobian_work ? g_jacobian_work : nullptr, ev.jacobian_work ? kWorkSize : 0,
                &flag, ev.mode, error);
  }
  restore_units(ev.entry, error);
}

}  // namespace

bool kestblk_set_default_units(int64_t mode) {
  int64_t error = 0;
  KESTBLK_SETDEFAULTUNITS_F(mode, error);
  return error == 0;
}

void kestmdl_mdl_args(int64_t blk, int64_t* nvars, int64_t* neqns, int64_t* nnz, double** values,
                      double** residuals, double** jacobian, int64_t** row_ptr, int64_t** nz_var,
                      int64_t* ngroups, int64_t** groups) {
  if (blk == 0) return;
  *nvars = rec::word32(blk, rec::kNumVars);
  *neqns = rec::word32(blk, rec::kNumEqns);
  *nnz = rec::word32(blk, rec::kNumNz);
  NuvVarList* vars = nullptr;
  NuvEqnList* eqns = nullptr;
  NuvJac* jac = nullptr;
  blk_inq_matrix(blk, &vars, &eqns, &jac);
  // Host vectors hold index h at h - 1: advancing by the first index - 1
  // puts the block's first entry at element 1 of the slice.
  if (double* v = nuvvarlst_vec_value(vars)) *values = v + (rec::word32(blk, rec::kVarFirst) - 1);
  if (double* r = nuveqnlst_vec_residual(eqns)) *residuals = r + (rec::word32(blk, rec::kEqnFirst) - 1);
  if (double* j = nuvjac_vec_bj(jac)) *jacobian = j + (rec::word32(blk, rec::kNzFirst) - 1);
  *row_ptr = array_or_null(blk, rec::kRowPtr);
  *nz_var = array_or_null(blk, rec::kNzVar);
  *ngroups = rec::word(blk, rec::kGroupCount);
  *groups = array_or_null(blk, rec::kGroup);
}

void kestmdl_mdl(int64_t blk, int64_t nvars, int64_t neqns, int64_t nnz, double* values,
                 double* residuals, double* jacobian, int64_t* row_ptr, int64_t* nz_var,
                 int64_t ngroups, int64_t* groups, double* work, int64_t work_size, int64_t* flag,
                 int64_t mode, int64_t* error) {
  auto model = callback<kest_mdl_callback_t>(blk, rec::kModelCb, "kestmdl_mdl");
  if (model == nullptr) return;
  model(blk, nvars, neqns, nnz, values, residuals, jacobian, row_ptr, nz_var, ngroups, groups, work,
        work_size, flag, mode, error);
}

void kestmdl_mdlmak(int64_t blk, int64_t mode, int64_t* error) {
  if (auto init = callback<kest_init_callback_t>(blk, rec::kInitCb, "kestmdl_mdlmak"))
    init(blk, mode, error);
}

void kestmdl_destroy(int64_t blk) {
  if (auto destroy = callback<kest_destroy_callback_t>(blk, rec::kDestroyCb, "kestmdl_destroy"))
    destroy(blk);
}

KEST_EXPORT void KESTBLK_Dim(int64_t blk, int* nvars, int* neqns, int* nnz, int64_t* error) {
  if (blk == 0) {
    if (error) *error += 1;
    return;
  }
  if (nvars) *nvars = rec::word32(blk, rec::kNumVars);
  if (neqns) *neqns = rec::word32(blk, rec::kNumEqns);
  if (nnz) *nnz = rec::word32(blk, rec::kNumNz);
}

KEST_EXPORT void KESTBLK_Res(int64_t blk, int64_t* error) {
  evaluate(blk, error, {"KESTBLK_Res", kModeRes, {true, false}, false, false});
}

KEST_EXPORT void KESTBLK_Jac(int64_t blk, int64_t* error) {
  evaluate(blk, error, {"KESTBLK_Jac", kModeJac, {false, true}, true, false});
}

KEST_EXPORT void KESTBLK_Report(int64_t blk, int64_t* error) {
  evaluate(blk, error, {"KESTBLK_Report", kModeReport, {false, false}, false, false});
}

KEST_EXPORT void KESTBLK_PreSolve(int64_t blk, int64_t* error) {
  evaluate(blk, error, {"KESTBLK_PreSolve", kModePreSolve, {false, false}, false, true});
}

KEST_EXPORT void KESTBLK_Initialize(int64_t blk, int64_t* error) {
  constexpr const char* kEntry = "KESTBLK_Initialize";
  if (!kestblk_set_default_units(1)) {
    bridge::internal_error(kEntry, error);
    return;
  }
  if (blk == 0) {
    bridge::complain("kestmdl_mdlmak", bridge::kInvalidBlock);
    restore_units(kEntry, error);
    return;
  }
  NuvVarList* vars = blk_inq_matrix_varlst(blk);
  int64_t p = 0;
  if (vars != nullptr) nuvvarlst_lbx_c(vars, &p);
  if (p == 0) {
    // No values to lend the init routine.
    bridge::internal_error(kEntry, error);
    restore_units(kEntry, error);
    return;
  }
  // While the init callback runs, element j of word 43's array is the host's
  // value of the block's j-th variable.
  const int64_t kept = rec::word(blk, rec::kInit);
  rec::word(blk, rec::kInit) = rec::word32(blk, rec::kVarFirst) + p - 1;
  kestmdl_mdlmak(blk, kInitMode, error);
  rec::word(blk, rec::kInit) = kept;
  restore_units(kEntry, error);
}

KEST_EXPORT void KESTBLK_selfpat(int64_t blk, NuvJac* jacobian, int64_t* error) {
  const int32_t nz = blk ? rec::word32(blk, rec::kNumNz) : 0;
  if (blk == 0 || jacobian == nullptr ||
      (nz > 0 && (rec::word(blk, rec::kNzVar) == 0 || rec::word(blk, rec::kNzEqn) == 0))) {
    bridge::internal_error("KESTBLK_selfpat", error);
    return;
  }
  const int64_t vstart = nuvblk_inq_vstart(blk);
  const int64_t estart = nuvblk_inq_estart(blk);
  const int64_t first = rec::word32(blk, rec::kNzFirst);
  int64_t k = first;
  for (int64_t i = 1; i <= nz; ++i, ++k) {
    nuvjac_set_nz_eqnnum(jacobian, k, estart + rec::ielem(rec::word(blk, rec::kNzEqn), i) - 1);
    nuvjac_set_nz_varnum(jacobian, k, vstart + rec::ielem(rec::word(blk, rec::kNzVar), i) - 1);
  }
  rec::word(blk, rec::kNzLast) = first + nz - 1;
}

KEST_EXPORT int KESTBLK_IsOfType(int64_t blk, const char* name) {
  if (name != nullptr && std::strcmp(name, "KESTBLK") == 0) return 1;
  return nuvblk_base_isof_type(blk, name);
}

KEST_EXPORT void KESTBLK_Destroy(int64_t blk) {
  kestmdl_destroy(blk);
  // The record goes with its arrays and name copy; block 0 reaches the host
  // too, which ignores it.
  if (blk == 0)
    nuvblk_base_destroy(blk);
  else
    kestblk_base_destroy(blk);
}

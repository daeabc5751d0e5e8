// List routines of the framework utilities over the reference host's matrix
// lists, and the status words of variables.
#include "matrix_lists.h"

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/wiq3utils.h"
#include "host/zelkutils.h"

namespace kesthost::lists {

namespace {
size_t room(int64_t count) { return count < 1 ? 1 : static_cast<size_t>(count); }
}  // namespace

NuvVarList* make_variables(int64_t count) {
  const int64_t n = count < 0 ? 0 : count;
  const int64_t offset = NUV_DMALLOC(n);
  if (offset == 0) return nullptr;
  auto* list = new NuvVarList;
  list->count = n;
  list->value_offset = offset;
  const auto size = room(n);
  list->names.resize(size);
  list->blocks.resize(size, nullptr);
  list->lower.resize(size);
  list->upper.resize(size);
  list->scale.resize(size);
  list->solve_scale.resize(size);
  list->status.resize(size);
  return list;
}

NuvEqnList* make_equations(int64_t count) {
  auto* list = new NuvEqnList;
  list->count = count < 0 ? 0 : count;
  const auto size = room(list->count);
  list->names.resize(size);
  list->blocks.resize(size, nullptr);
  list->residual.resize(size);
  list->scale.resize(size);
  list->status.resize(size);
  return list;
}

NuvJac* make_jacobian(int64_t count) {
  auto* jac = new NuvJac;
  jac->count = count < 0 ? 0 : count;
  const auto size = room(jac->count);
  jac->bj.resize(size);
  jac->equation.resize(size);
  jac->variable.resize(size);
  return jac;
}

void release(NuvVarList* list) {
  if (list == nullptr) return;
  NUV_DFREE(list->value_offset);
  delete list;
}
void release(NuvEqnList* list) { delete list; }
void release(NuvJac* jac) { delete jac; }

}  // namespace kesthost::lists

namespace {

// Index h is in a list of n entries; otherwise the refusal is kept.
bool accept(int64_t h, int64_t n, std::vector<int64_t>& refused) {
  if (h >= 1 && h <= n) return true;
  refused.push_back(h);
  return false;
}

// Every vector has room for at least one entry, so that an empty list still
// hands out a vector (as the value vector, a store allocation, always is).
template <class T>
T* data_or_null(std::vector<T>& v) {
  return v.data();
}

// Start of a list's vector; null for a null list.
template <class L, class T>
T* vec(L* list, std::vector<T> L::*member) {
  return list ? data_or_null(list->*member) : nullptr;
}

// Sets the entry of index h of one of a list's vectors; 0 (and the refusal
// kept) when h lies outside the list.
template <class L, class T, class V>
int set_entry(L* list, std::vector<T> L::*member, int64_t h, V value) {
  if (list == nullptr || !accept(h, list->count, list->refused)) return 0;
  (list->*member)[static_cast<size_t>(h - 1)] = value;
  return 1;
}

const char* or_empty(const char* name) { return name ? name : ""; }

}  // namespace

KESTHOST_C double* nuvvarlst_vec_value(NuvVarList* list) {
  return list ? &b0[list->value_offset] : nullptr;
}
KESTHOST_C double* nuvvarlst_vec_lower(NuvVarList* list) { return vec(list, &NuvVarList::lower); }
KESTHOST_C double* nuvvarlst_vec_upper(NuvVarList* list) { return vec(list, &NuvVarList::upper); }
KESTHOST_C double* nuvvarlst_vec_scale(NuvVarList* list) { return vec(list, &NuvVarList::scale); }
KESTHOST_C double* nuvvarlst_vec_solveScale(NuvVarList* list) { return vec(list, &NuvVarList::solve_scale); }
KESTHOST_C int64_t* nuvvarlst_vec_status(NuvVarList* list) { return vec(list, &NuvVarList::status); }

KESTHOST_C int nuvvarlst_addvar(NuvVarList* list, int64_t index, const char* name) {
  return set_entry(list, &NuvVarList::names, index, or_empty(name));
}
KESTHOST_C int nuvvarlst_set_var_blockptr_int(NuvVarList* list, int64_t index, ORVEOBlock* block) {
  return set_entry(list, &NuvVarList::blocks, index, block);
}

KESTHOST_C double* nuveqnlst_vec_residual(NuvEqnList* list) { return vec(list, &NuvEqnList::residual); }
KESTHOST_C double* nuveqnlst_vec_scale(NuvEqnList* list) { return vec(list, &NuvEqnList::scale); }
KESTHOST_C int64_t* nuveqnlst_vec_status(NuvEqnList* list) { return vec(list, &NuvEqnList::status); }

KESTHOST_C int nuveqnlst_addeqn(NuvEqnList* list, int64_t index, const char* name) {
  return set_entry(list, &NuvEqnList::names, index, or_empty(name));
}
KESTHOST_C int nuveqnlst_set_eqn_blockptr(NuvEqnList* list, int64_t index, ORVEOBlock* block) {
  return set_entry(list, &NuvEqnList::blocks, index, block);
}

KESTHOST_C double* nuvjac_vec_bj(NuvJac* jac) { return vec(jac, &NuvJac::bj); }
KESTHOST_C int nuvjac_set_nz_eqnnum(NuvJac* jac, int64_t k, int64_t equation) {
  return set_entry(jac, &NuvJac::equation, k, equation);
}
KESTHOST_C int nuvjac_set_nz_varnum(NuvJac* jac, int64_t k, int64_t variable) {
  return set_entry(jac, &NuvJac::variable, k, variable);
}

KESTHOST_C void nuvvarlst_lbx_c(NuvVarList* list, int64_t* position) {
  if (position) *position = list ? list->value_offset : 0;
}

// Status word layout: bits 0-7 hold a variable's spec code, bits 32-63 the
// physical type; the bits between are the host's.
namespace {
constexpr uint64_t kSpecMask = 0xffu;
constexpr int kTypeShift = 32;
}  // namespace

KESTHOST_C void varSetSpec(int64_t* status, int spec) {
  if (status == nullptr) return;
  auto s = static_cast<uint64_t>(*status);
  s = (s & ~kSpecMask) | (static_cast<uint64_t>(spec) & kSpecMask);
  *status = static_cast<int64_t>(s);
}

KESTHOST_C void varSetPhysicalType(int64_t* status, int type) {
  if (status == nullptr) return;
  auto s = static_cast<uint64_t>(*status) & 0xffffffffu;
  s |= static_cast<uint64_t>(static_cast<uint32_t>(type)) << kTypeShift;
  *status = static_cast<int64_t>(s);
}

KESTHOST_C int varInqPhysicalType(const int64_t* status) {
  if (status == nullptr) return 0;
  return static_cast<int>(static_cast<int32_t>(static_cast<uint64_t>(*status) >> kTypeShift));
}

namespace kesthost {
int varInqSpec(const int64_t* status) {
  return status ? static_cast<int>(static_cast<uint64_t>(*status) & kSpecMask) : 0;
}
}  // namespace kesthost

// The non-zero recorder of the model-equation library: every non-zero of a
// block's pattern passes through here, from the builders (SARQ_NEXT_NZ) and
// from the host's own submodels.
#include <vector>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "layout_internal.h"

namespace {

struct NzState {
  std::vector<kesthost::NzLogEntry> log;
  int64_t overflow = 0;
};

NzState& nz_state() {
  static NzState* s = new NzState;
  return *s;
}

// Elements of a list that may be written, counted from the list's first
// element, or -1 when the list is not in the typed store. A list in the store
// may fill its allocation less the spare element that base create adds.
int64_t list_capacity(const int64_t* list) {
  if (list == nullptr || ib0 == nullptr) return -1;
  const auto p = reinterpret_cast<uintptr_t>(list);
  const auto b = reinterpret_cast<uintptr_t>(ib0);
  if (p < b || (p - b) % sizeof(int64_t) != 0) return -1;
  const auto position = static_cast<int64_t>((p - b) / sizeof(int64_t));
  int64_t offset = 0, size = 0;
  if (!kesthost::store_allocation_at(kesthost::Store::Int, position, &offset, &size) &&
      !kesthost::store_allocation_at(kesthost::Store::Real, position, &offset, &size))
    return -1;
  const int64_t n = offset + size - 1 - position;
  return n > 0 ? n : 0;
}

bool fits(const int64_t* list, int64_t element) {
  if (list == nullptr || element < 1) return false;
  const int64_t capacity = list_capacity(list);
  return capacity < 0 || element <= capacity;
}

}  // namespace

namespace kesthost::detail {

void record_nonzero(const char* origin, int64_t a1, int64_t a2, int64_t a3, int64_t a4,
                    int64_t eqn, int64_t& counter, int64_t* nz_eqns, int64_t* nz_vars,
                    int64_t var) {
  NzState& s = nz_state();
  const int64_t k = ++counter;
  const bool write = fits(nz_eqns, k) && fits(nz_vars, k);
  if (write) {
    nz_eqns[k - 1] = eqn;
    nz_vars[k - 1] = var;
  } else {
    ++s.overflow;
  }
  s.log.push_back(NzLogEntry{origin, a1, a2, a3, a4, eqn, var, k, write});
}

}  // namespace kesthost::detail

KESTHOST_C void SARQ_NEXT_NZ(const int64_t& a1, const int64_t& a2, const int64_t& a3,
                             const int64_t& a4, const int64_t& eqn, int64_t& counter,
                             int64_t* nz_eqns, int64_t* nz_vars, const int64_t& var) {
  kesthost::detail::record_nonzero("SARQ_NEXT_NZ", a1, a2, a3, a4, eqn, counter, nz_eqns,
                                   nz_vars, var);
}

namespace kesthost {

std::vector<NzLogEntry> nz_log() { return nz_state().log; }
void nz_log_clear() { nz_state().log.clear(); }
int64_t nz_overflow_count() { return nz_state().overflow; }
void nz_overflow_reset() { nz_state().overflow = 0; }

}  // namespace kesthost

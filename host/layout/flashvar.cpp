// Flash-variable set-up of column feeds. The reference host records each call
// for the tests.
#include <cstdint>
#include <utility>
#include <vector>

#include "host/kesthost_test.h"
#include "host/quodms.h"
#include "host/wikest.h"

// A column feed's own flash: its variables after the counter (column.cpp).
void column_feed_flash_vars(void* a1, void* a2, void* a4, void* a6, void* a10, void* a13,
                            void* a15, void* a16, void* a17, void* a18);

namespace {
std::vector<kesthost::FlashvarCall>& calls() {
  static std::vector<kesthost::FlashvarCall> log;
  return log;
}
}  // namespace

KESTHOST_C void SARQ_FLASHVAR(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6,
                              void* a7, void* a8, void* a9, void* a10, void* a11, void* a12,
                              void* a13, void* codes, void* a15, void* a16, void* a17, void* a18,
                              int64_t l1, int64_t l2, int64_t l3, int64_t l4, int64_t l5,
                              int64_t l6, int64_t l7, int64_t l8, int64_t l9, int64_t l10) {
  kesthost::FlashvarCall call{{a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, codes, a15,
                               a16, a17, a18},
                              {l1, l2, l3, l4, l5, l6, l7, l8, l9, l10},
                              {},
                              false};
  // The codes live in the character store; copy what the allocation holds
  // from their address on, since the caller frees it right after the call.
  const auto at = reinterpret_cast<uintptr_t>(codes);
  const auto base = reinterpret_cast<uintptr_t>(cb0);
  int64_t offset = 0, size = 0;
  if (codes != nullptr && at > base) {
    const auto position = static_cast<int64_t>(at - base);
    if (kesthost::store_allocation_at(kesthost::Store::Char, position, &offset, &size)) {
      call.in_store = true;
      call.codes.assign(static_cast<const char*>(codes),
                        static_cast<size_t>(offset + size - position));
    }
  }
  calls().push_back(std::move(call));
  column_feed_flash_vars(a1, a2, a4, a6, a10, a13, a15, a16, a17, a18);
}

namespace kesthost {

std::vector<FlashvarCall> flashvar_calls() { return calls(); }
void flashvar_clear() { calls().clear(); }

}  // namespace kesthost

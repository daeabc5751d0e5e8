// Per-block facts the host block library keeps beside the block record.
#include <map>
#include <string>

#include "block_info.h"
#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "store_internal.h"
#include "kesttext/fixed_text.h"

namespace {
// A block's type, with the store's serial of the record it was set for: a
// record made later on the same range (the store reuses ranges) is another
// block, whatever made or released it.
struct DerivType {
  int64_t type;
  uint64_t serial;
};
std::map<int64_t, DerivType>& deriv_types() {
  static auto* m = new std::map<int64_t, DerivType>;
  return *m;
}
}  // namespace

KESTHOST_C void NUVBLK_SET_DERIV_TYPE_F(const int64_t& block, const int64_t& type) {
  kesthost::call_log_add("NUVBLK_SET_DERIV_TYPE_F", std::to_string(block) + " " + std::to_string(type));
  deriv_types()[block] = {type, kesthost::detail::store_allocation_serial(kesthost::Store::Int, block)};
}

KESTHOST_C void NUVBLK_ID(const int64_t& block, char* id, int64_t id_len) {
  const char* given = nuvblk_blkid(block);
  kest::text::put(id, id_len, given ? std::string_view(given) : std::string_view());
}

namespace kesthost {
void block_info::forget(int64_t block) { deriv_types().erase(block); }

int64_t deriv_type(int64_t block) {
  auto it = deriv_types().find(block);
  if (it == deriv_types().end()) return 0;
  if (it->second.serial != detail::store_allocation_serial(Store::Int, block)) {
    deriv_types().erase(it);
    return 0;
  }
  return it->second.type;
}
}  // namespace kesthost

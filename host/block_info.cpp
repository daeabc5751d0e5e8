// Per-block facts the host block library keeps beside the block record.
#include <map>
#include <string>

#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "kesttext/fixed_text.h"

namespace {
// Maps a block to its derivative type. Created on first use and never deleted.
std::map<int64_t, int64_t>& deriv_types() {
  static auto* m = new std::map<int64_t, int64_t>;
  return *m;
}
}  // namespace

// Logs the call. A later call for the same block replaces the earlier type.
KESTHOST_C void NUVBLK_SET_DERIV_TYPE_F(const int64_t& block, const int64_t& type) {
  kesthost::call_log_add("NUVBLK_SET_DERIV_TYPE_F", std::to_string(block) + " " + std::to_string(type));
  deriv_types()[block] = type;
}

KESTHOST_C void NUVBLK_ID(const int64_t& block, char* id, int64_t id_len) {
  const char* given = nuvblk_blkid(block);
  // A null id from nuvblk_blkid is written as an empty string.
  kest::text::put(id, id_len, given ? std::string_view(given) : std::string_view());
}

namespace kesthost {
// Blocks never set report 0.
int64_t deriv_type(int64_t block) {
  auto it = deriv_types().find(block);
  return it == deriv_types().end() ? 0 : it->second;
}
}  // namespace kesthost

// Host block library of the reference host: block records in the integer
// store, their method tables, and the host block object.
#include "host/nuvblk.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "host/quodms.h"

namespace {

// A block needs at least 22 words. Word 17 holds its method table and word 21 the host token.
constexpr int kHostWords = 22;
constexpr int kMethodsWord = 17;
constexpr int kTokenWord = 21;
constexpr int kDestroySlot = 8;
constexpr int kRegisterSlot = 19;
constexpr int kTypeSlot = 29;

// What the host hands every port of a block (word 21). The reference host
// has one flowsheet, so every block carries the same token.
struct HostToken {
  int flowsheet = 1;
};
// The one token every block's word 21 points to.
HostToken g_token;

// The handles create has returned and destroy has not yet released; destroy checks them here.
std::set<int64_t>& live_blocks() {
  static std::set<int64_t>* s = new std::set<int64_t>;
  return *s;
}

// Slots without a host service of their own.
void method_none() {}

// Slots 8, 19 and 29 get the base destroy, register and type routines; every other slot gets a
// no-op.
nuv_method_t host_default(int slot) {
  switch (slot) {
    case kDestroySlot:
      return reinterpret_cast<nuv_method_t>(&nuvblk_base_destroy);
    case kRegisterSlot:
      return reinterpret_cast<nuv_method_t>(&nuvblk_base_typical_register);
    case kTypeSlot:
      return reinterpret_cast<nuv_method_t>(&nuvblk_base_isof_type);
    default:
      return &method_none;
  }
}

}  // namespace

// Returns 0 when the size is below 22 words or allocation fails. Each block gets its own method
// table, which destroy deletes.
KESTHOST_C int64_t nuvblk_base_create(int words) {
  if (words < kHostWords) return 0;
  const int64_t count = words;
  const int64_t blk = NUV_IMALLOC(count);
  if (blk == 0) return 0;
  auto* table = new nuv_method_t[NUV_METHOD_SLOTS];
  for (int s = 0; s < NUV_METHOD_SLOTS; ++s) table[s] = host_default(s);
  ib0[blk + kMethodsWord] = static_cast<int64_t>(reinterpret_cast<intptr_t>(table));
  ib0[blk + kTokenWord] = static_cast<int64_t>(reinterpret_cast<intptr_t>(&g_token));
  live_blocks().insert(blk);
  return blk;
}

// A handle not in the live set aborts, so destroying the same block twice aborts on the second
// call.
KESTHOST_C void nuvblk_base_destroy(int64_t block) {
  if (block == 0) return;
  auto it = live_blocks().find(block);
  if (it == live_blocks().end()) {
    std::fprintf(stderr, "kesthost: nuvblk_base_destroy of unknown block %lld\n",
                 static_cast<long long>(block));
    std::abort();
  }
  live_blocks().erase(it);
  delete[] reinterpret_cast<nuv_method_t*>(static_cast<intptr_t>(ib0[block + kMethodsWord]));
  NUV_IFREE(block);
}

KESTHOST_C void nuvblk_base_typical_register(int64_t /*block*/, int64_t* /*error*/) {}

// Matches only the exact name "NUVBLK" on a nonzero block.
KESTHOST_C int nuvblk_base_isof_type(int64_t block, const char* name) {
  return block != 0 && name != nullptr && std::strcmp(name, "NUVBLK") == 0 ? 1 : 0;
}

NUVBlock::NUVBlock(int64_t block) : block_(block) {}

// Calls whatever slot 8 holds (by default nuvblk_base_destroy). A zero handle, a null table or an
// empty slot skips the call.
NUVBlock::~NUVBlock() {
  if (block_ == 0) return;
  auto* table = reinterpret_cast<nuv_method_t*>(static_cast<intptr_t>(ib0[block_ + kMethodsWord]));
  if (table == nullptr || table[kDestroySlot] == nullptr) return;
  reinterpret_cast<void (*)(int64_t)>(table[kDestroySlot])(block_);
}

namespace kesthost {

int64_t blocks_live() { return static_cast<int64_t>(live_blocks().size()); }

bool block_is_live(int64_t block) { return live_blocks().count(block) != 0; }

// Slots outside the table's range yield nullptr.
nuv_method_t block_method_default(int slot) {
  return slot >= 0 && slot < NUV_METHOD_SLOTS ? host_default(slot) : nullptr;
}

int64_t block_host_token() { return static_cast<int64_t>(reinterpret_cast<intptr_t>(&g_token)); }

}  // namespace kesthost

/*
 * Finds the block's method table through its record and calls the table's destroy entry with the
 * block index.
 */
#include "support/destroy_block.h"

#include "host/nuvblk.h"
#include "kestlink/kestblk.h"
#include "kestlink/record.h"

namespace kesttest {

void destroy_block(int64_t block) {
  auto* table = kest::rec::pointer_word<nuv_method_t>(block, kest::rec::kMethods);
  reinterpret_cast<kest_destroy_callback_t>(table[NUV_SLOT_DESTROY])(block);
}

}  // namespace kesttest

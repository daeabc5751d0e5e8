// Reference-counted component lists.
#include "host/kesthost_test.h"
#include "host/zelkcore.h"

namespace {
// Lists constructed minus lists destroyed, reported by complists_live.
int64_t g_live_lists = 0;
}

orv_std_ref::orv_std_ref() = default;
orv_std_ref::~orv_std_ref() = default;

void orv_std_ref::AddRef() { ++refs_; }

void orv_std_ref::Release() {
  // The object deletes itself when the count drops to zero, so it must not be used after its last
  // Release.
  if (--refs_ == 0) delete this;
}

orv_std_complist::orv_std_complist(int count, const int32_t* idx) {
  // A count of 0 or less, or a null idx, gives an empty list, but the list is still counted as
  // live.
  if (count > 0 && idx != nullptr) ids_.assign(idx, idx + count);
  ++g_live_lists;
}

orv_std_complist::~orv_std_complist() { --g_live_lists; }

orv_std_complist* create_orv_std_complist(int count, const int32_t* idx) {
  return new orv_std_complist(count, idx);
}

namespace kesthost {
int64_t complists_live() { return g_live_lists; }
}  // namespace kesthost

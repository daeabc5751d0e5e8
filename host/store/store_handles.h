// Arrays the host hands out in its integer store for a block to take over
// and release (substream sets, chemistry records). The host keeps the
// offsets it made; one is live while the store still holds the very
// allocation it made there (the store reuses released ranges, so an offset
// alone does not say so), and a handle whose owner released it is forgotten
// rather than read.
#pragma once
#include <cstdint>
#include <map>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"
#include "store_internal.h"

namespace kesthost {

class StoreHandles {
 public:
  explicit StoreHandles(int64_t words) : words_(words) {}

  int64_t words() const { return words_; }
  // A new zero-filled array of `words` integers, remembered; 0 when the
  // store refuses it.
  int64_t make() {
    const int64_t h = NUV_IMALLOC(words_);
    if (h != 0) live_[h] = detail::store_allocation_serial(Store::Int, h);
    return h;
  }
  // Whether `h` is one of ours and still allocated.
  bool live(int64_t h) {
    auto it = live_.find(h);
    if (it == live_.end()) return false;
    if (detail::store_allocation_serial(Store::Int, h) != it->second) {
      live_.erase(it);  // released by its owner
      return false;
    }
    return true;
  }

 private:
  int64_t words_;
  std::map<int64_t, uint64_t> live_;  // offset -> serial of the allocation made
};

}  // namespace kesthost

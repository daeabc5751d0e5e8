// Arrays the host hands out in its integer store for a block to take over
// and release (substream sets, chemistry records). The host keeps the
// offsets it made; one is live while the store still holds an allocation of
// the size it was made with there, so a handle whose owner released it is
// forgotten rather than read.
#pragma once
#include <cstdint>
#include <set>

#include "host/kesthost_test.h"
#include "host/nuvmalloc.h"

namespace kesthost {

class StoreHandles {
 public:
  explicit StoreHandles(int64_t words) : words_(words) {}

  int64_t words() const { return words_; }
  // A new zero-filled array of `words` integers, remembered; 0 when the
  // store refuses it.
  int64_t make() {
    const int64_t h = NUV_IMALLOC(words_);
    if (h != 0) live_.insert(h);
    return h;
  }
  // Whether `h` is one of ours and still allocated.
  bool live(int64_t h) {
    if (live_.count(h) == 0) return false;
    if (store_allocation_size(Store::Int, h) != words_) {
      live_.erase(h);  // released by its owner
      return false;
    }
    return true;
  }

 private:
  int64_t words_;
  std::set<int64_t> live_;
};

}  // namespace kesthost

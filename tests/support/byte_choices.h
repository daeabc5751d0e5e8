// Arguments decoded from arbitrary bytes (the fuzzing route of host-code
// creations): each byte chooses one switch, count or option within a bounded
// range, and bytes past the end read as 0, so that every byte string gives
// arguments of the sizes the argument builders lay out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kesttest {

class ByteChoices {
 public:
  ByteChoices(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  // A value in 0 .. range - 1.
  int64_t next(int64_t range) {
    const int64_t byte = at_ < size_ ? data_[at_] : 0;
    ++at_;
    return range > 0 ? byte % range : 0;
  }
  bool flag() { return next(2) != 0; }
  // One of the listed values.
  template <class T, std::size_t N>
  T of(const T (&values)[N]) {
    return values[next(static_cast<int64_t>(N))];
  }
  // count ids from 1 .. limit in a window the bytes place (count <= limit).
  std::vector<int64_t> window(int64_t count, int64_t limit) {
    const int64_t first = next(limit - count + 1);
    std::vector<int64_t> list;
    for (int64_t k = 0; k < count; ++k) list.push_back(first + k + 1);
    return list;
  }
  // The id lists of 1 .. most substreams, each a window of ids 1 .. limit:
  // the first never empty, the others possibly.
  std::vector<std::vector<int64_t>> substreams(int64_t most, int64_t limit) {
    std::vector<std::vector<int64_t>> subs(static_cast<std::size_t>(1 + next(most)));
    for (std::size_t s = 0; s < subs.size(); ++s)
      subs[s] = s == 0 ? window(1 + next(limit), limit) : window(next(limit + 1), limit);
    return subs;
  }

 private:
  const unsigned char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The phase codes the families take: vapour, liquid, vapour-liquid, two
// liquids, three phases, liquid with free water.
inline constexpr int64_t kDecodedPhases[] = {1, -1, 0, -2, 3, 2};

}  // namespace kesttest

// A multi-stream heat exchanger of a chosen size made by host code through
// the exported base create: N hot liquid streams over the same D generated
// pseudo-components, H heat streams alternating hot and cold, and n duty
// intervals (a zone record of n + 1 points per side). Shared by the
// benchmark and by the test that watches how the cost grows with the size.
#pragma once
#include <cstdint>
#include <vector>

#include "bench_case.h"
#include "support/mheatx_args.h"

namespace kestbench {

class MheatxCase {
 public:
  MheatxCase(int64_t streams, int64_t heats, int64_t intervals, int64_t components)
      : d_(components), n_(intervals) {
    std::vector<int64_t> signs;
    for (int64_t k = 0; k < heats; ++k) signs.push_back(k % 2 == 0 ? 1 : -1);
    args_ = kesttest::MheatxArgs::of(streams, signs, 0);
    std::vector<int64_t> ids;
    for (int64_t j = 1; j <= components; ++j) ids.push_back(j);
    for (auto& s : args_.streams) s.subs = {ids};
    args_.maxcomp = components;
    args_.nint = intervals;
    args_.name = "MHEATXBENCH";
  }

  int64_t components() const { return d_; }
  // The block index, 0 when the creation failed. Each block takes over a
  // zone record of its own.
  int64_t create() {
    args_.zones = n_ >= 1 ? kesttest::MheatxArgs::zone_record(n_ + 1) : 0;
    return args_.create();
  }

 private:
  kesttest::MheatxArgs args_;
  int64_t d_, n_;
};

}  // namespace kestbench

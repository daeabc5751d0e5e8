// A curve-based compressor of a chosen size made by host code through the
// exported base create: the interval path (method 9) over up to 12
// intervals, D generated pseudo-components, an inlet mixer of two feeds with
// a vapour-liquid flash, a vapour-liquid (flashed) outlet and its interval
// states, head and efficiency curves. Shared by the benchmark and by the
// test that watches how the cost grows with the size.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_case.h"
#include "support/compr_args.h"

namespace kestbench {

class ComprCase {
 public:
  // Intervals grow with the components: 1 for 5, 12 from 96 on.
  ComprCase(int64_t components, const std::vector<std::string>&) : d_(components) {
    args_.name = "COMPRBENCH";
    args_.ids.clear();
    for (int64_t j = 1; j <= components; ++j) args_.ids.push_back(j);
    args_.NC = components;
    args_.a = 9;
    args_.d = std::clamp<int64_t>(components / 8, 1, 12);
    args_.phase = 0;
    args_.option(22) = 0;
    args_.mixer(2);
    const int64_t head[8] = {1, 1, 1, 0, 4, 0, 1, 0}, eff[8] = {1, 1, 0, 0, 3, 0, 1, 0};
    std::copy(std::begin(head), std::end(head), args_.head);
    std::copy(std::begin(eff), std::end(eff), args_.eff);
  }

  int64_t components() const { return d_; }
  // The block index, 0 when the creation failed.
  int64_t create() { return args_.create(); }

 private:
  kesttest::ComprArgs args_;
  int64_t d_;
};

}  // namespace kestbench

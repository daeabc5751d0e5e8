// A splitter with ratios and a material duplicator of a chosen size made by
// host code through their exported base creates: one inlet of D generated
// pseudo-components copied onto K outlets. Shared by the benchmark and by
// the test that watches how the cost grows with the size.
#pragma once
#include <cstdint>
#include <vector>

#include "bench_case.h"
#include "support/split_args.h"

namespace kestbench {

class SplitCase {
 public:
  SplitCase(int64_t outlets, int64_t components, bool duplicator)
      : d_(components), duplicator_(duplicator) {
    std::vector<int64_t> ids;
    for (int64_t j = 1; j <= components; ++j) ids.push_back(j);
    split_.outlets = outlets;
    split_.limit = components;
    split_.model = "SPLITBENCH";
    split_.lists({ids});
    dupl_.outlets = outlets;
    dupl_.limit = components;
    dupl_.model = "DUPLBENCH";
    dupl_.lists({ids});
  }

  int64_t components() const { return d_; }
  // The block index, 0 when the creation failed.
  int64_t create() { return duplicator_ ? dupl_.create() : split_.create(); }

 private:
  kesttest::SplitArgs split_;
  kesttest::DuplArgs dupl_;
  int64_t d_;
  bool duplicator_;
};

}  // namespace kestbench

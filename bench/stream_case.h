// A specified stream block of a chosen size made by host code through the
// exported base create: D generated pseudo-components in a volume-fraction
// composition, a vapour or a vapour-liquid flash. Shared by the benchmark and
// by the test that watches how the cost grows with the size.
#pragma once
#include <cstdint>
#include <vector>

#include "bench_case.h"
#include "support/stream_args.h"

namespace kestbench {

// The components 1..D must be the list in force (PseudoComponents::use).
class StreamCase {
 public:
  StreamCase(int64_t components, bool flash) : d_(components) {
    args_.model = "STRBENCH";
    args_.phase = flash ? 0 : 1;
    args_.comp_units = {5};
    args_.unit_texts = {"Vfrac"};
    std::vector<int64_t> ids;
    for (int64_t j = 1; j <= components; ++j) ids.push_back(j);
    args_.substreams = {ids};
  }

  int64_t components() const { return d_; }
  // The block index, 0 when the creation failed.
  int64_t create() { return args_.create(); }

 private:
  kesttest::StreamArgs args_;
  int64_t d_;
};

}  // namespace kestbench

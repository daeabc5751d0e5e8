// A component splitter of a chosen size made by host code through the
// exported base create: N vapour outlets each listing all D generated
// pseudo-components (each in its own rotated order), so every component is
// distributed over every outlet. Shared by the benchmark and by the test that
// watches how the cost grows with the size.
#pragma once
#include <cstdint>

#include "bench_case.h"
#include "support/csplt_args.h"

namespace kestbench {

// The components 1..D must be the list in force (PseudoComponents::use).
class CspltCase {
 public:
  CspltCase(int64_t outlets, int64_t components)
      : args_(kesttest::csplt_spread(outlets, components)), d_(components) {}

  int64_t components() const { return d_; }
  // The block index, 0 when the creation failed.
  int64_t create() const { return args_.create(); }

 private:
  kesttest::CspltArgs args_;
  int64_t d_;
};

}  // namespace kestbench

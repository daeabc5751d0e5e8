// A component mapper of a chosen size made by host code through the exported
// base create: n generated pseudo-components lumped k to 1 with every CALC
// section on. Shared by the benchmark and by the test that watches how the
// cost grows with the size.
#pragma once
#include <cstdint>

#include "bench_case.h"
#include "support/cmap_args.h"

namespace kestbench {

// The components 1..n must be the list in force (PseudoComponents::use) when
// the case is made and created.
class CmapCase {
 public:
  CmapCase(int64_t n, int64_t k) : n_(n), k_(k) {}

  int64_t components() const { return n_; }
  // The block index, 0 when the creation failed.
  int64_t create() const { return kesttest::cmap_args(kesttest::cmap_lumped(n_, k_)).create(); }

 private:
  int64_t n_, k_;
};

}  // namespace kestbench

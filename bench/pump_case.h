// An open pump of a chosen size made by host code through the exported base
// create: an inlet mixer of F feeds, each carrying the same D generated
// pseudo-components, the pump's inlet and outlet holding all D, the
// efficiency and head curves, and a vapour-liquid flash on the outlet.
// Shared by the benchmark and by the test that watches how the cost grows
// with the size.
#pragma once
#include <cstdint>
#include <vector>

#include "bench_case.h"
#include "support/pump_args.h"

namespace kestbench {

// The configuration of one pump size; create() makes a block from it (the
// components 1..D must be the list in force, see PseudoComponents::use).
class PumpCase {
 public:
  PumpCase(int64_t feeds, int64_t components) : d_(components) {
    args_.nc = components;
    args_.name = "PUMPBENCH";
    args_.open();
    args_.phase = 0;
    args_.eff.form = 2;
    args_.head.form = 2;
    std::vector<int64_t> ids;
    for (int64_t j = 1; j <= components; ++j) ids.push_back(j);
    args_.streams({ids}, {}, feeds);
  }

  int64_t components() const { return d_; }
  // The block index, 0 when the creation failed.
  int64_t create() { return args_.create(); }

 private:
  kesttest::PumpArgs args_;
  int64_t d_;
};

}  // namespace kestbench

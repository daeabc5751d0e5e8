// A material mixer of a chosen size made by host code through the exported
// base create: N inlets, each carrying the same D generated pseudo-components
// (each inlet in its own rotated order, so that matching inlet components to
// outlet components is real work), an outlet holding all D, generated names.
// Shared by the benchmark and by the test that watches how the cost grows
// with the size.
#pragma once
#include <cstdint>
#include <vector>

#include "bench_case.h"
#include "support/mixer_args.h"

namespace kestbench {

// The configuration of one mixer size; create() makes a block from it (the
// components 1..D must be the list in force, see PseudoComponents::use). The
// outlet is a vapour (phase code 1) or goes through a vapour-liquid flash
// (phase code 0).
class MixerCase {
 public:
  MixerCase(int64_t inlets, int64_t components, int64_t phase = 1) : d_(components) {
    args_.inlets = inlets;
    args_.limit = components;
    args_.phase = phase;
    args_.model = "MIXBENCH";
    std::vector<std::vector<int64_t>> inlet_ids(static_cast<size_t>(inlets));
    std::vector<int64_t> outlet_ids;
    for (int64_t j = 0; j < components; ++j) {
      outlet_ids.push_back(j + 1);
      for (int64_t k = 0; k < inlets; ++k)
        inlet_ids[static_cast<size_t>(k)].push_back((j + k) % components + 1);
    }
    args_.lists(inlet_ids, outlet_ids);
  }

  int64_t components() const { return d_; }
  // The block index, 0 when the creation failed.
  int64_t create() { return args_.create(); }

 private:
  kesttest::MixerArgs args_;
  int64_t d_;
};

}  // namespace kestbench

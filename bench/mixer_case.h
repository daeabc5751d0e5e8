// A material mixer of a chosen size made by host code through the exported
// base create: N inlets, each carrying the same D generated pseudo-components
// (each inlet in its own rotated order, so that matching inlet components to
// outlet components is real work), an outlet holding all D, generated names.
// Shared by the benchmark and by the test that watches how the cost grows
// with the size.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "kestlink/record.h"
#include "support/mixer_args.h"

namespace kestbench {

// The pseudo-components a run needs, installed as test rows of the host's
// component table for the lifetime of the object. use(d) makes the first d of
// them the simulation's whole component list (ids 1..d).
class PseudoComponents {
 public:
  explicit PseudoComponents(int64_t n) : names_(kesthost::components_add_pseudo(n)) {}
  ~PseudoComponents() {
    kesthost::components_remove_pseudo();
    kesthost::components_use_all();
  }
  PseudoComponents(const PseudoComponents&) = delete;
  PseudoComponents& operator=(const PseudoComponents&) = delete;

  bool use(int64_t d) const {
    if (d < 1 || d > static_cast<int64_t>(names_.size())) return false;
    return kesthost::components_use({names_.begin(), names_.begin() + d});
  }

 private:
  std::vector<std::string> names_;
};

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

// Drops what the reference host's recorders kept (non-zeroes, calls,
// history, output lines), which would otherwise grow with every block made.
inline void forget_host_records() {
  kesthost::nz_log_clear();
  kesthost::call_log_clear();
  kesthost::eval_calls_clear();
  kesthost::history_clear();
  kesthost::units_clear();
  kesthost::compindx_clear();
  kesthost::submodel_log_clear();
  kesthost::pat_ini_calls_clear();
}

// The block's Jacobian non-zeroes (the size measure of the timings).
inline int64_t nonzeros(int64_t block) { return kest::rec::word(block, kest::rec::kNumNz); }

// Destroys a block through its destroy entry (method slot 8).
inline void destroy(int64_t block) { kesttest::destroy_block(block); }

// A block placed in a flowsheet of its own, ready for residual requests;
// destroys the block when it goes.
class PlacedBlock {
 public:
  explicit PlacedBlock(int64_t block) : block_(block) {
    fs_.add(block);
    ok_ = fs_.place() == 0;
  }
  ~PlacedBlock() { fs_.destroy_blocks(); }
  PlacedBlock(const PlacedBlock&) = delete;
  PlacedBlock& operator=(const PlacedBlock&) = delete;

  bool ok() const { return ok_; }
  // One residual request through the block's method table; its error flag.
  int64_t residuals() { return fs_.request(kesthost::Step::Res, block_); }

 private:
  kesthost::Flowsheet fs_;
  int64_t block_;
  bool ok_ = false;
};

}  // namespace kestbench

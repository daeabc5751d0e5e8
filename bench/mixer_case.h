// A material mixer of a chosen size made by host code through the exported
// base create: N inlets, each carrying the same D generated pseudo-components
// (each inlet in its own rotated order, so that matching inlet components to
// outlet components is real work), an outlet holding all D, generated names. Shared by the benchmark and by the test that watches how the cost
// grows with the size.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "host/nuvblk.h"
#include "kestlink/record.h"
#include "models/streams/mixer_export.h"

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
  MixerCase(int64_t inlets, int64_t components, int64_t phase = 1)
      : inlets_(inlets),
        d_(components),
        phase_(phase),
        counts_(static_cast<size_t>(2 * (inlets + 1)), 0),
        ids_(static_cast<size_t>(2 * components * (inlets + 1)), 0),
        comp_names_(static_cast<size_t>(32 * components), ' '),
        inlet_names_(static_cast<size_t>(32 * inlets), ' ') {
    // Slot s (from 0) holds its substream's count at element 2s and its
    // ids from element 2 D s; the solid position stays empty. Inlets are
    // slots 0..N-1, the outlet slot N.
    for (int64_t s = 0; s <= inlets; ++s) {
      counts_[static_cast<size_t>(2 * s)] = components;
      const int64_t shift = s < inlets ? s : 0;
      for (int64_t j = 0; j < components; ++j)
        ids_[static_cast<size_t>(2 * components * s + j)] = (j + shift) % components + 1;
    }
    for (int64_t& w : thermo_) w = -1;
    std::memset(blank_, ' ', sizeof blank_);
    std::memset(model_, ' ', sizeof model_);
    std::memcpy(model_, "MIXBENCH", 8);
  }

  int64_t inlets() const { return inlets_; }
  int64_t components() const { return d_; }

  // The block index, 0 when the creation failed.
  int64_t create() {
    const int64_t words = 87, nsub = 1, zero = 0, sign = -1, material = 0;
    const int64_t no = 0;
    const double factor = 1.0;
    int64_t block = 0;
    NUV_MIXER_BASE_CREATE(words, nsub, zero, inlets_, comp_names_.data(), counts_.data(),
                          ids_.data(), d_, inlets_, sign, material, thermo_, zero, phase_, zero,
                          zero, zero, no, no, zero, blank_, blank_, zero, zero, factor, factor,
                          factor, options_, zero, inlet_names_.data(), blank_, blank_, blank_,
                          blank_, blank_, blank_, model_, blank_, blank_, zero, block, zero, 80,
                          8, 32, 32, 32, 32, 32, 32, 32, 32, 48, 80);
    return block;
  }

 private:
  int64_t inlets_, d_, phase_;
  std::vector<int64_t> counts_, ids_;
  std::vector<char> comp_names_, inlet_names_;
  int64_t thermo_[75];
  int64_t options_[100] = {};
  char blank_[128];
  char model_[32];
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

// Destroys a block the way the host does: through the block object that owns
// it (its destroy entry, method slot 8).
inline void destroy(int64_t block) { NUVBlock owner(block); }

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

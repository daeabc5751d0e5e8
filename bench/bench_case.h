// Pieces every family's benchmark and scaling test share: generated
// pseudo-components, the clean-up of the reference host's recorders, the
// non-zero count, destruction and a block placed for residual requests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/flowsheet.h"
#include "host/kesthost_test.h"
#include "kestlink/record.h"
#include "support/destroy_block.h"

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

  bool use(int64_t d) const { return use(d, {}); }
  // The first d of them and then the named table components.
  bool use(int64_t d, const std::vector<std::string>& more) const {
    if (d < 1 || d > static_cast<int64_t>(names_.size())) return false;
    std::vector<std::string> list(names_.begin(), names_.begin() + d);
    list.insert(list.end(), more.begin(), more.end());
    return kesthost::components_use(list);
  }
  // The generated names, in id order (for families made from a file).
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
};

// Drops what the reference host's recorders kept (non-zeroes, calls,
// history, output lines), which would otherwise grow with every block made.
inline void forget_host_records() { kesthost::recorders_clear(); }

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

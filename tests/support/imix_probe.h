// The probe family with an inlet mixer: a block that holds its own mixed
// stream (and the stream's solid part) and appends the inlet-mixer section,
// sized from its own count plus the host's inlet-mixer sizing, built like a
// family's create (base create, presets, builder, self-check) and released.
// What the build wrote is copied out for the test.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "models/common/builder.h"
#include "support/flash_probe.h"

namespace kest::test {

struct MixerConfig {
  int64_t strm_class = 0;
  int64_t nsub = 1;
  bool solid = false;  // the streams carry a solid row after the nsub substreams
  // Component identifiers per stream and row: streams[m][s] for the inlets
  // m = 0..N-1 and then the mixed stream (m = N); rows are the substreams and,
  // with `solid`, the solid row last. The number of streams gives N.
  std::vector<std::vector<std::vector<int64_t>>> streams;
  // Inlet names (32 characters each as given, NULs included); not empty
  // sets option word 31.
  std::vector<std::string> names;
  std::array<int64_t, 100> options{};  // word k at [k - 1]; 21, 28, 31 set by the probe
  int64_t port_count = 0;
  int64_t abbr_status = 0;
  // Added to the sized counts, to see the self-check catch a difference.
  int64_t extra_vars = 0, extra_eqns = 0, extra_nz = 0;

  MixerConfig() {
    options[20] = 1;  // word 21: the section exists
    options[21] = 2;  // word 22: no phase split
  }
};

// The flash probe's result (counts, self-check, what was written, the flash
// layout FLASHENT_IDX in `layout`), and what the mixer adds to it.
struct MixerResult : FlashResult {
  int64_t abbr_status = 0;
  std::vector<double> init, scales;  // by position (entry 0 unused)

  // Names of the variables of equation e, in recording order.
  std::vector<std::string> terms(int64_t e) const;
};

// One mixer section: the caller's mixed stream (and room for its solid part)
// named after the counters given, then the inlet mixer. Its sizes are the
// mixed stream's own count plus the host's inlet-mixer sizing.
class MixerSection {
 public:
  explicit MixerSection(const MixerConfig& config);
  int64_t own_vars() const;
  // Adds the section's sizes to the three counts.
  void sizes(int64_t& nvar, int64_t& neqn, int64_t& nnz) const;
  void build(const kest::build::Arrays& a, int64_t& nvar, int64_t& neqn, int64_t& nnz,
             int64_t& port_count, int64_t& status) const;

 private:
  struct Inputs;
  std::shared_ptr<const Inputs> in_;
};

// The section alone in a scratch block.
MixerResult run_mixer(const MixerConfig& config);

}  // namespace kest::test

// The probe family with an inlet mixer: a block that holds its own mixed
// stream (and the stream's solid part) and appends the inlet-mixer section,
// sized from its own count plus the host's inlet-mixer sizing, built like a
// family's create (base create, presets, builder, self-check) and released.
// What the build wrote is copied out for the test.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/kesthost_test.h"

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

struct MixerResult {
  int64_t own_vars = 0;                 // the probe's mixed stream and solids
  int64_t nvar = 0, neqn = 0, nnz = 0;  // counters after the section
  int64_t sized_vars = 0, sized_eqns = 0, sized_nz = 0;
  int64_t port_count = 0, abbr_status = 0;
  int64_t errors = 0;
  bool check_ok = false;
  std::string messages;  // the message unit: listing and box on a mismatch
  std::string history;
  std::array<int64_t, 101> flash_layout{};  // FLASHENT_IDX after the build
  // What the build wrote, by position (entry 0 unused).
  std::vector<std::string> var_names, eqn_names;
  std::vector<char> spec;
  std::vector<int64_t> ports, types;
  std::vector<double> init, scales;
  std::vector<kesthost::NzLogEntry> nz;  // in recording order

  // Position of the variable or equation named exactly so; 0 when none.
  int64_t var(const std::string& name) const;
  int64_t eqn(const std::string& name) const;
  // Names of the variables of equation e, in recording order.
  std::vector<std::string> terms(int64_t e) const;
  std::vector<kesthost::NzLogEntry> nz_of(int64_t e) const;
};

MixerResult run_mixer(const MixerConfig& config);

}  // namespace kest::test

// Analyzer blocks for the tests and the benchmarks (no test framework):
// the host-code route over a configuration the loader read, and the block's
// variables by name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "models/analyzer/anlzr_config.h"

namespace anlzrtest {

// What host code may hand beyond a file's configuration.
struct HostRoute {
  int64_t nslots = 169;
  int64_t nsubs = 1;          // substreams 2.. repeat substream 1's components
  int64_t stream_class = 0;   // a substream set, handed over
  int64_t chem_rec = 0;       // a chemistry record, handed over
  int64_t first_count = -1;   // below 0: the file's component count
  std::vector<int64_t> upp_ids;  // user properties (set "SETA", every substream)
};

// NUV_ANLZR_BASE_CREATE with the configuration's items.
int64_t base_create(const kest::anlzr::Config& c, const HostRoute& h = {});

// The block's variable names as the host shows them (upper case, blanks as
// underscores; element 0 unused) and the position of one (0 when it has none).
std::vector<std::string> var_names(int64_t block);
int64_t var(int64_t block, const std::string& name);

}  // namespace anlzrtest

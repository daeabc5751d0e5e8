// The arguments of the component splitter's exported creation in their own
// layout, free of the test framework so that the benchmarks use them too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kesttest {

// Counts (nss + 1 per stream) and lists (ncmax per substream) of the feed
// and outlets; per-outlet arrays maxout long; flow bases and mass-fraction
// switches ncmax per substream and outlet; texts blank-padded.
struct CspltArgs {
  int64_t nout = 0, nss = 1, stream_class = 0, ncmax = 0, maxout = 0, ninlet = 1;
  std::vector<int64_t> counts, lists, dist_type, ndist, has_flow, flow_basis, has_mass,
      mass_frac, has_ss, ss_spec, thermo, phase, free_water, chem_flag, chem_rec, in_counts,
      in_lists;
  std::vector<int64_t> options = std::vector<int64_t>(100, 0);
  int64_t volume_unit = 0;
  std::string names, feed_name, outlet_names, heat_name;

  // NUV_CSPLT_BASE_CREATE with these arguments (copies of them, as the
  // routine may not keep what it is handed); the block, 0 on failure.
  int64_t create(int64_t nslots = 95) const;

  // A configuration decoded from arbitrary bytes (for fuzzing through the
  // host-code route): outlet count (0 included) and capacity, substream
  // count and stream class, feed and outlet lists (the dependent arrays by
  // csplt_complete), per-outlet phases, free water, flow, mass-fraction and
  // per-substream split switches, the inlet mixer, the volume unit and option
  // words 7, 11, 12, 30 and 31.
  static CspltArgs from_bytes(const unsigned char* data, std::size_t size);
};

// A splitter of nout vapour outlets, each listing all of the components
// 1..d (outlet k from component k on, so that matching outlet components to
// the feed's is real work): every component is distributed.
CspltArgs csplt_spread(int64_t nout, int64_t d);

// Fills the arrays that follow from counts and lists: thermodynamic records
// as a file's check completes them, dist_type and ndist of substream 1 and
// the per-outlet defaults (vapour, no free water, nothing fixed).
void csplt_complete(CspltArgs& a);

}  // namespace kesttest

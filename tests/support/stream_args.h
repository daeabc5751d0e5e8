// The arguments of a stream block's creation by host code
// (NUV_STREAM_BASE_CREATE), with plain defaults: one substream, a vapour
// stream given in mole fractions. Free of the test framework, so that the
// benchmarks build streams with it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/destroy_block.h"

namespace kesttest {

struct StreamArgs {
  int64_t words = 96;
  int64_t nsub = 1;
  int64_t subset = 0;
  int64_t limit = 0;  // 0: the simulation's component count
  int64_t thermo[75];
  int64_t phase = 1;
  int64_t free_water = 0;
  int64_t chem_flag = 0;
  int64_t thermo_check = 0;
  int64_t extended = 1;
  int64_t chem_rec = 0;
  std::vector<int64_t> comp_units;      // one per substream (default 1)
  std::vector<std::string> unit_texts;  // one per substream (default "Mfrac")
  int64_t mass_unit = 0, volume_unit = 0;
  double mass_factor = 1.0, volume_factor = 1.0, comp_factor = 1.0;
  int64_t options[100] = {};
  int64_t pass_through = 0, normalise = 0;
  int64_t strm_class = -1;  // out
  int64_t basis = 1;
  double flow = 100.0, temp = 100.0, pres = 100.0;
  std::vector<double> composition;  // limit values (default: equal fractions)
  std::vector<std::vector<int64_t>> substreams;  // ids per substream
  std::vector<int64_t> solids;                   // ids of the solid part
  std::string model = "STRB", directory, title = "Stream test";
  int64_t errors = -1;  // out
  // What from_bytes asks the caller to hand in `subset`: a substream set of
  // this kind (0 material, 1 heat, 2 work), or none (-1).
  int64_t handed_kind = -1;

  StreamArgs();
  // Option word k (1-based).
  int64_t& option(int k) { return options[k - 1]; }
  // The block index NUV_STREAM_BASE_CREATE returned.
  int64_t create();

  // A configuration decoded from arbitrary bytes (for fuzzing through the
  // host-code route): substream count, lists and solids, the kind of the
  // substream set the caller is to hand (handed_kind), phase, free water,
  // composition units per substream, basis, the pass-through and normalise
  // switches, the volume unit and option words 5, 10 and 31. Handles are
  // never made here.
  static StreamArgs from_bytes(const unsigned char* data, std::size_t size);
};

}  // namespace kesttest

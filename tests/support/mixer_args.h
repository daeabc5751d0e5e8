// The arguments of a mixer's creation by host code (NUV_MIXER_BASE_CREATE),
// with plain defaults and the component lists in the record's slot layout.
// Free of the test framework, so that the benchmarks build mixers with it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/destroy_block.h"

namespace kesttest {

// The configuration NUV_MIXER_BASE_CREATE receives. Texts are given plainly
// and blank-padded to their widths by create().
struct MixerArgs {
  int64_t words = 87;
  int64_t nsub = 1;
  int64_t subset = 0;
  int64_t inlets = 2;
  int64_t limit = 5;
  int64_t max_stream = 0;  // 0: the inlet count
  int64_t sign = -1;
  int64_t strm_class = 0;
  int64_t thermo[75];
  int64_t phase = 1;
  int64_t free_water = 0;
  int64_t chem_flag = 0;
  int64_t chem_rec = 0;
  int64_t thermo_check = 0;
  int64_t extended = 1;
  int64_t flash_option = 0;
  int64_t mass_unit = 0;
  int64_t volume_unit = 0;
  double mass_factor = 1.0, volume_factor = 0.0, duty_factor = 1.0;
  int64_t options[100] = {};
  std::vector<int64_t> counts;  // (nsub + 1) per slot
  std::vector<int64_t> ids;     // limit per substream position
  std::vector<std::string> inlet_names, phase_names, heat_names;
  std::string outlet_name, outlet_heat_name;
  std::string model = "MIXB", directory, title = "Mixer test";

  MixerArgs();
  // The component lists (host ids) of inlets 1..N and of the outlet, first
  // substream of every slot; the outlet goes to slot M + 1 and slots between
  // N + 1 and M stay empty.
  void lists(const std::vector<std::vector<int64_t>>& inlet_ids,
             const std::vector<int64_t>& outlet_ids);
  // Option word k (1-based).
  int64_t& option(int k) { return options[k - 1]; }
  // The block index NUV_MIXER_BASE_CREATE returned.
  int64_t create();

  // A configuration decoded from arbitrary bytes (for fuzzing through the
  // host-code route): stream kind, substream and inlet counts (0 included),
  // a slot count at or past the inlets, component lists, phase, free water,
  // flash option, sign, volume unit and option words 11, 12, 30 and 31.
  // Handles are never made here: with nsub > 1 the caller hands a set.
  static MixerArgs from_bytes(const unsigned char* data, std::size_t size);
};

}  // namespace kesttest

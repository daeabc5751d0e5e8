// The arguments of a splitter's and a duplicator's creation by host code
// (NUV_SPLIT_BASE_CREATE, NUV_DUPL_BASE_CREATE), with plain defaults: one
// "MIXED" substream, a material stream, outlets with ratios and the file
// route's per-outlet lists. Free of the test framework, so that the
// benchmarks build splitters with it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kesttest {

struct SplitArgs {
  int64_t words = 91;
  int64_t nsub = 1;
  int64_t subset = 0;
  int64_t outlets = 3;
  int64_t limit = 5;
  int64_t thermo[75] = {};
  int64_t mass_unit = 0, volume_unit = 0;
  double mass_factor = 1.0, volume_factor = 0.0;
  int64_t options[100] = {};
  int64_t vector[5] = {1, 0, 0, 1, 0};
  std::vector<int64_t> counts;  // nsub + 1
  std::vector<int64_t> ids;     // limit per substream position
  std::vector<int64_t> mix_counts, mix_ids;
  int64_t mix_inlets = 1;
  std::vector<int64_t> codes, ranks, order, key_numbers, key_groups;
  std::vector<int64_t> member_counts, starts, member_data, members;
  int64_t group_count = 0, member_count = 0;
  std::vector<std::string> inlet_names, outlet_names;
  std::string model = "SPLB", directory, title = "Splitter test";

  // One substream list per substream (host ids); the per-outlet lists are
  // made to fit the outlets: code 1, ranks and order -k, key items 0.
  void lists(const std::vector<std::vector<int64_t>>& substreams);
  int64_t& option(int k) { return options[k - 1]; }
  int64_t create();

  // A configuration decoded from arbitrary bytes (for fuzzing through the
  // host-code route): stream class, outlet and substream counts (0
  // included), ratios, per-substream codes, outlet codes, ranks and order
  // signs, key groups, the inlet mixer (option words 21, 22, 28) and the
  // volume unit. With nsub > 1 the caller hands a substream set.
  static SplitArgs from_bytes(const unsigned char* data, std::size_t size);
};

struct DuplArgs {
  int64_t words = 75;
  int64_t nsub = 1;
  int64_t subset = 0;
  int64_t outlets = 2;
  int64_t limit = 5;
  int64_t mass_unit = 0, volume_unit = 0;
  double mass_factor = 1.0, volume_factor = 0.0;
  int64_t options[100] = {};
  int64_t vector[5] = {0, 0, 0, 0, 0};
  std::vector<int64_t> counts, ids;
  std::string inlet_name;
  std::vector<std::string> outlet_names;
  std::string model = "DUPB", directory, title = "Duplicator test";

  void lists(const std::vector<std::vector<int64_t>>& substreams);
  int64_t& option(int k) { return options[k - 1]; }
  int64_t create();

  // A configuration decoded from arbitrary bytes: outlet count (0 and past
  // the port range included), stream class, factor switch, substream count
  // and lists, volume unit. With nsub > 1 the caller hands a substream set.
  static DuplArgs from_bytes(const unsigned char* data, std::size_t size);
};

}  // namespace kesttest

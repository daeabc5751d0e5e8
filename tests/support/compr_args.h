// The arguments of a curve-based compressor's creation by host code
// (NUV_COMPR_BASE_CREATE), with plain defaults: three components, a vapour
// outlet, the isentropic path, no curves, no mixer. Free of the test
// framework, so that the benchmarks and the fuzz target build compressors
// with it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kesttest {

struct ComprArgs {
  int64_t words = 101;
  std::string name = "K1", directory, title = "Compressor test", general_text = "GENTEXT";
  std::vector<int64_t> ids = {1, 2, 3};  // the block's components (nc = size)
  int64_t NC = 3;                        // the host's component count
  int64_t settings[5] = {11, 12, 13, 14, 15};
  int64_t a = 3, b = 1, c = 1, d = 1;
  // Curve records, elements 1-8: form, flow form, quantity, -, count,
  // base-speed flag, speed curves, data handle.
  int64_t head[8] = {}, eff[8] = {}, surge[8] = {}, ploss[8] = {};
  std::vector<int64_t> curve_numbers = {1};
  double reals[14] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  int64_t thermo[75];
  int64_t options[100] = {};
  int64_t phase = 1, free_water = 0, chem_flag = 0, chem_rec = 0;
  std::string inlet_name = "FEED1";
  std::vector<std::string> outlet_names = {"PROD1", "PROD2"};
  int64_t outlet_count = 1;
  std::vector<std::string> work_names;
  std::string work_outlet_name;
  int64_t setting = 0;
  int64_t m = 0;  // mixer feeds
  std::vector<int64_t> mix1, mix2;
  // Written back by the creation: the abbreviations and the work outlet name.
  std::vector<char> abbr, work_outlet;

  ComprArgs();
  int64_t& option(int k) { return options[k - 1]; }
  int64_t nc() const { return static_cast<int64_t>(ids.size()); }
  // An inlet mixer of `feeds` feeds, each with the block's components
  // (option words 21 and 28); 0 removes it.
  void mixer(int64_t feeds);
  // The block index NUV_COMPR_BASE_CREATE returned.
  int64_t create();

  // A configuration decoded from arbitrary bytes (for fuzzing through the
  // host-code route): method and options a-d, curve forms, flow forms,
  // quantities, counts and flags, phases, free water, mixer feeds, work
  // streams, outlet count and option word 31. Missing bytes read as 0. No
  // handle is made here.
  static ComprArgs from_bytes(const unsigned char* data, std::size_t size);
};

}  // namespace kesttest

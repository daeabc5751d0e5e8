// The arguments of a multi-stream exchanger's creation by host code
// (NUV_MHEATX_BASE_CREATE), with plain defaults: one hot liquid stream of
// one substream and three components, no heat streams, no intervals. Free of
// the test framework, so that the benchmarks build exchangers with it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kesttest {

struct MheatxStream {
  std::string name = "S", outlet = "S_OUT", outlet2 = "S_OUT2", heat = "Q", net_heat = "QN";
  int64_t code = 0, outlet_split = 0;
  int64_t ss_ids = 0;  // the substream set handed over (0: none)
  std::vector<std::vector<int64_t>> subs = {{1, 2, 3}};
  std::vector<int64_t> solids;
  int64_t options[100] = {};
  int64_t thermo[75];
  int64_t phase = -1, free_water = 0, chem_flag = 0, chem_rec = 0, dp_param = 0;

  MheatxStream();
  int64_t& option(int k) { return options[k - 1]; }
};

struct MheatxHeat {
  int64_t sign = 1;
  std::string name = "H", curve = "C";
};

struct MheatxArgs {
  int64_t nslots = 89;
  std::string name = "MHX1";
  int64_t side_sign = 1;
  std::vector<MheatxStream> streams = {MheatxStream{}};
  std::vector<MheatxHeat> heats;
  int64_t hot_own = 0, cold_own = 0;
  int64_t ss_dim = 0;   // 0: the largest substream count of the streams
  int64_t maxcomp = 5;
  int64_t flag1 = 0, flag2 = 0;
  int64_t zones = 0;    // the zone record handed over (0: none)
  int64_t nint = 0, reverse_heat = 0;
  // What from_bytes asks the caller to hand in `zones`: a zone record of
  // this many points (0: none).
  int64_t zone_points = 0;

  // N streams named S1.., H heat streams named H1.. (signs as given), n
  // intervals on a zone record of n + 1 points (none for n = 0).
  static MheatxArgs of(int64_t N, const std::vector<int64_t>& heat_signs, int64_t n);
  // A zone record of `points` points in zone mode 1 (0 when refused).
  static int64_t zone_record(int64_t points, int64_t mode = 1);
  // The block index NUV_MHEATX_BASE_CREATE returned.
  int64_t create();

  // A configuration decoded from arbitrary bytes (for fuzzing through the
  // host-code route): stream and heat-stream counts (0 included), side
  // sign, codes, outlet splits, substream counts and lists, phases, free
  // water, pressure-drop parameters, option words 11, 21, 30 and 31, the
  // interval count and the zone record's size (zone_points), the own-heat
  // and reverse switches. Handles are never made here: the caller hands the
  // zone record and a set to each stream of more than one substream.
  static MheatxArgs from_bytes(const unsigned char* data, std::size_t size);
};

}  // namespace kesttest

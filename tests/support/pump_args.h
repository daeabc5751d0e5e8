// The arguments of a pump's creation by host code (NUV_PUMP_BASE_CREATE),
// with plain defaults: one substream, a liquid outlet, no curves, no NPSH
// section, no mixer. Free of the test framework, so that the benchmarks build
// pumps with it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kesttest {

struct PumpArgs {
  int64_t words = 125;
  int64_t a2 = 0;
  int64_t nss = 1;
  int64_t strm_class = 0;  // the substream set handed over (0: none)
  int64_t nc = 5;
  std::vector<int64_t> ncomp;  // nss + 1 entries, the last the inert solids
  std::vector<int64_t> ids;    // nc per substream column, nss + 1 columns
  int64_t m = 0;               // columns of the mixer tables less one
  std::vector<int64_t> mix_counts, mix_ids;
  std::string directory, name = "P1", title = "Pump test", general_text = "GENTEXT";
  int64_t options[100] = {};
  int64_t thermo[75];
  int64_t phase = -1, free_water = 0, chem_flag = 0, chem_rec = 0;
  int64_t logical1 = 0, logical2 = 0, a24 = 0, setting = 0, a26 = 0, a27 = 0;
  double reals[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  double suction_area, static_head;  // preset to the not-given value
  int64_t ref_switch = 0, speed_switch = 0;
  double r42 = 42.0, r44 = 44.0;
  int64_t a43 = 43, a45 = 45;
  struct Curve {
    int64_t basis = 0, form = 0;
    double coef[4] = {0.1, 0.2, 0.3, 0.4};
    std::vector<double> table1, table2;  // 2N and N values
  } eff, head, npshr;
  int64_t npsh_switch = 0, bp_phase = -1, bp_water = 0;
  std::vector<std::string> inlet_names, outlet_names, work_names;
  std::string work_outlet_name;
  int64_t outlet_count = 1;

  PumpArgs();
  // Option word k (1-based).
  int64_t& option(int k) { return options[k - 1]; }
  // Component lists of substreams 1..nss (host ids) and the inert solids;
  // `feeds` mixer feeds each carry every substream's components (the mixer
  // is asked for with feeds > 0: option words 21 and 28).
  void streams(const std::vector<std::vector<int64_t>>& subs,
               const std::vector<int64_t>& solids = {}, int64_t feeds = 0);
  // The open formulation (option word 30 = 1).
  PumpArgs& open() {
    option(30) = 1;
    return *this;
  }
  // The block index NUV_PUMP_BASE_CREATE returned.
  int64_t create();

  // A configuration decoded from arbitrary bytes (for fuzzing through the
  // host-code route): formulation, switches, curve forms and bases, small
  // substream, component and feed counts, phases, free water, chemistry flag,
  // option words 13, 14, 21, 28, 30 and 31. Missing bytes read as 0. Handles
  // are never made here: the substream set and chemistry records stay 0.
  static PumpArgs from_bytes(const unsigned char* data, std::size_t size);
};

}  // namespace kesttest

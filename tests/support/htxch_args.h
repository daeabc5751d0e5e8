// The arguments of a two-stream exchanger's creation by host code
// (NUV_HTXCH_BASE_CREATE), with plain defaults: two liquid sides of one
// substream and three components, counter-current, no zones, no mixer. Free
// of the test framework, so that the benchmarks build exchangers with it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kesttest {

struct HtxchSide {
  int64_t nss = 1;
  int64_t ss_ids = 0;  // the substream set handed over (0: none)
  int64_t nc = 5;      // leading dimension of the component lists
  std::vector<int64_t> ncomp;
  std::vector<int64_t> ids;
  int64_t options[100] = {};
  int64_t thermo[75];
  int64_t phase = -1, free_water = 0, chem_flag = 0, chem_rec = 0;
  int64_t flag1 = 0, flag2 = 0;
  std::string text = "SIDE TEXT";
  double real1 = 1.0;
  int64_t stored_int = 0, vol_flag = 0;
  double real2 = 2.0, real3 = 3.0, real4 = 4.0;
  int64_t sh_sc = 0, dp_param = 0;
  std::vector<std::string> inlet_names, out_names, heat_names;
  std::string net_heat_name;
  int64_t out_is_port = 1;

  HtxchSide();
  int64_t& option(int k) { return options[k - 1]; }
  // Component lists of substreams 1..nss and the inert solids.
  void streams(const std::vector<std::vector<int64_t>>& subs,
               const std::vector<int64_t>& solids = {});
  // An absent side: element 1 of its counts is `count1` (0 or negative).
  void absent(int64_t count1 = 0);
};

struct HtxchArgs {
  int64_t words = 124;
  std::string aux = "AUX", name = "HX1", title = "Exchanger test";
  HtxchSide hot, cold;
  int64_t duty_basis = 0, flow_dir = 1, zone_rec = 0, eval_opt1 = 0, ft_method = 0,
          eval_opt2 = 0, u_method = 0, hot_flow_basis = 1, cold_flow_basis = 1;
  std::string xch_text = "XCHTEXT8";
  double x1 = 11.0, x2 = 12.0, x3 = 13.0;
  // Inlet-mixer tables for both sides: (M + 1) rows, nin + 1 columns.
  int64_t nin = 0;
  std::vector<int64_t> in_ncomp, in_complist;

  HtxchArgs();
  // A hot-side mixer of `feeds` feeds, each carrying every substream of the
  // hot side (option words 21 and 28).
  void hot_mixer(int64_t feeds);
  // The block index NUV_HTXCH_BASE_CREATE returned.
  int64_t create();

  // A configuration decoded from arbitrary bytes (for fuzzing through the
  // host-code route): per side substream counts and lists (an absent side
  // included), phase, free water, subcooling switch, pressure-drop
  // parameter, outlet naming, option words 10, 11, 12, 30 and 31; a hot
  // inlet mixer; duty basis, flow direction, methods and flow bases. Handles
  // are never made here: a side of more than one substream is handed a set
  // by the caller, the zone record stays 0.
  static HtxchArgs from_bytes(const unsigned char* data, std::size_t size);
};

}  // namespace kesttest

// The arguments of the component mapper's exported creation, made from a
// compact description (component names, mapping pairs, options) by the same
// steps a configuration file goes through (option check, network, atom
// check). Free of the test framework so that the benchmarks use it too.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kesttest {

struct CmapSpec {
  std::vector<std::string> in, out;                        // component names
  std::vector<std::pair<std::string, std::string>> pairs;  // (inlet, outlet) names
  bool default_mapping = true;
  // map_opts words 1-13 as a reader leaves them before the option check
  // (word 1 the mode, 2 by default).
  std::array<int64_t, 16> map{2};
  int64_t phase = 1, free_water = 0;
  std::vector<int64_t> options = std::vector<int64_t>(100, 0);
  int64_t nknots = 0;
  std::vector<int64_t> yield_type;  // per outlet component; nyield = 1 when given
  std::vector<std::string> no_relative;
  std::vector<std::vector<std::string>> mixer;  // inlet-mixer feeds (option word 21)
  int64_t n_out_names = 1;
  std::vector<std::string> out_stream_names, heat_in_names;
  std::string in_stream_name, heat_out_name;
  int64_t maxcomp = 0;  // 0: the longest list, at least 4
};

struct CmapArgs {
  int64_t maxcomp = 0, nss = 1, nin = 1, max_mapslot = 1, nyield = 0, nknots = 0,
          n_out_names = 1, phase = 1, free_water = 0, chem_flag = 0, chem_rec = 0,
          thermo_check = 0, extended = 1, errors = 0;
  std::vector<int64_t> thermo, ncin, ncout, in_comps, out_comps, mix_ncomp, mix_comps, map_opts,
      options, in_map_ptr, in_map_out, split_base, out_map_ptr, out_map_in, out_map_split,
      rel_factor, pair_in, pair_out, yield_type;
  std::vector<double> in_mw, out_mw, in_sg, out_sg, in_nbp, out_nbp, in_chons, out_chons,
      atom_data, yield_data, knots, knot_temps, skew_temps;
  double flow_factor = 1.0, duty_factor = 1.0;
  std::string in_names, out_names, atom_flags, atom_summary, title, thermo_text, gen_text,
      in_stream_name, out_stream_names, heat_in_names, heat_out_name;

  // NUV_CMAP_BASE_CREATE with copies of these arguments; the block or 0.
  int64_t create(int64_t nslots = 111) const;

  // The arguments of a description decoded from arbitrary bytes (for
  // fuzzing through the host-code route), through the same checks as
  // cmap_args: inlet and outlet components from a pool of eight (none
  // included), stated pairs, the default mapping, the mode and the CALC
  // switches (map words 1-10), phase, free water, knots, yields, the inlet
  // mixer, outlet names and option words 11, 12, 30 and 31. A host creates
  // only what the checks passed (errors 0).
  static CmapArgs from_bytes(const unsigned char* data, std::size_t size);
};

// The arguments of a description; `errors` counts what the option check and
// the network refused.
CmapArgs cmap_args(const CmapSpec& s);

// A mapper of n pseudo-components lumped k to 1 (PSEUDO001 ... names, which the
// caller adds to the host first), every CALC section on.
CmapSpec cmap_lumped(int64_t n, int64_t k);

}  // namespace kesttest

// An analyzer's structure arguments as plain data (no test framework), for
// the structure tests and the benchmarks: a hand-filled configuration, or the
// one the configuration loader read, sized by the host and built into a
// block record from the base create, with what the build wrote copied out.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kest::anlzr {
struct Config;
}

namespace kest::test {

using Switches = std::array<int64_t, 4>;  // mixed, vapour, liquid, water

struct AnalyzerArgs {
  int64_t nsubs = 1;
  int64_t stream_class = 0;
  std::vector<int64_t> sub_ncomp{3, 0};  // nsubs + 1 (the last: inert solids)
  std::vector<int64_t> comp_idx;         // nmax per slot; empty: 1..n per substream
  std::vector<int64_t> thermo;           // empty: 75 words, 13 and 14 at -1
  int64_t phase = 1, free_water = 0, chem_flag = 0, chem_rec = 0;
  int64_t comp_units = 0;
  std::string units_text;
  int64_t volat_type = 1;
  Switches spgr{}, api{}, density{}, hhv{}, lhv{}, volat{}, rvp{}, flashpt{};
  Switches tbp{}, d2887{}, d86{}, d1160{}, visc{}, surf{}, tcond{};
  int64_t rvp_ncomp = 0;
  std::vector<int64_t> rvp_list_a, rvp_list_b;
  int64_t nair = 3;
  std::vector<int64_t> flashpt_class;
  std::vector<int64_t> sum_ptr, sum_comps;  // one count per SUM statement
  std::vector<std::string> sum_names;
  std::vector<int64_t> ratio_ptr, ratio_comps;
  std::vector<std::string> ratio_names;
  std::vector<double> tbp_cuts, d2887_cuts, d86_cuts, d1160_cuts;  // sizes are the counts
  int64_t water_idx = 0;
  // User properties: ids, set and property names (8 characters each), the
  // substream (-1 all), the physical type; groups and the dependency table
  // come from the host's sizing.
  std::vector<int64_t> upp_ids;
  std::vector<std::string> upp_sets, upp_names;
  std::vector<int64_t> upp_list_d, upp_list_e;
  std::array<int64_t, 100> options{};  // words 1..100 at [0..99]
  std::string name_prefix;
  // Added to the host's sizes, to see the self-check.
  int64_t extra_eqns = 0, extra_nz = 0;
};

// The arguments of a configuration the loader read (one substream).
AnalyzerArgs args_of(const kest::anlzr::Config& c);

struct AnalyzerNz {
  int64_t eqn, var, a1, a2, a4;
  std::string origin;
  bool written;
};

struct AnalyzerBuild {
  int64_t nvar = 0, neqn = 0, nnz = 0;   // the host's sizes (before extras)
  int64_t made_eqns = 0, made_nz = 0;    // what the build recorded
  int64_t errors = 0;
  bool created = false;
  std::string messages;                  // the error unit (listing and box)
  std::array<int64_t, 131> idx{};        // ANLZR_IDX after the build
  std::vector<std::string> var_names, eqn_names;  // entry 0 unused
  std::vector<char> spec, class_letters;
  std::vector<int64_t> ports, types;
  std::vector<AnalyzerNz> nz;
  int64_t overflow = 0;                  // non-zeroes past the sized lists

  int64_t var(const std::string& name) const;
  int64_t eqn(const std::string& name) const;
  std::vector<AnalyzerNz> nz_of(int64_t e) const;
};

// Sizes the analyzer with SARQ_ANLZRNMZ, creates a block record of those
// sizes, builds it, copies the result out and releases the block.
AnalyzerBuild build_analyzer(const AnalyzerArgs& args);

}  // namespace kest::test

// The arguments of an equilibrium reactor's creation by host code
// (NUV_REQUIL_BASE_CREATE), with plain defaults: one substream of three
// components, a vapour outlet, two reactions with a coefficient on every
// component, no inlet mixer, no heat streams. Free of the test framework, so
// that the benchmarks build blocks with it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kesttest {

struct RequilArgs {
  int64_t words = 90;
  int64_t nss = 1;
  int64_t strm_class = 0;  // a substream set (word 64), 0 = "MIXED" alone
  int64_t nc = 3;          // M, the component capacity
  std::vector<int64_t> ncomp;  // nss + 1 entries, the last the outlet's own
  std::vector<int64_t> ids;    // nc per substream, nss + 1 columns
  int64_t feeds = 0;           // I
  std::vector<int64_t> mix_counts, mix_ids;
  int64_t thermo[75];
  int64_t phase = 1, phase_option = 0, chem_flag = 0, chem_rec = 0;
  int64_t switch1 = 0, switch2 = 0, int_option = 7, volume_option = 0;
  double reals[3] = {1.5, 2.5, 3.5};
  std::string long_text = "LONG TEXT", short_text = "SHORT";
  int64_t options[100] = {};
  int64_t nrc = 2;
  std::vector<int64_t> numbers, flags;  // R each
  std::vector<double> coefs;            // S x M x R
  std::vector<std::string> inlet_names, outlet_names, heat_in_names;
  std::string heat_out_name, model = "REQ1", directory, title = "Equilibrium test";

  RequilArgs();
  int64_t& option(int k) { return options[k - 1]; }
  // Component lists of substreams 1..nss (host ids) and the outlet's own
  // list; `feeds` mixer feeds each carry every substream's components (the
  // inlet mixer is asked for with feeds > 0: option words 21 and 28). The
  // reactions are set again (reactions()).
  void streams(const std::vector<std::vector<int64_t>>& subs, int64_t feeds = 0);
  // R reactions numbered 1..R, all of them equilibria (flag 0), each with
  // coefficient `c` on every component of every substream.
  void reactions(int64_t r, double c = 1.0);
  // Coefficient of component k of substream s in reaction r (all from 1).
  double& coef(int64_t k, int64_t s, int64_t r) {
    return coefs[static_cast<std::size_t>((k - 1) + (s - 1) * nc + (r - 1) * nss * nc)];
  }
  // The block index NUV_REQUIL_BASE_CREATE returned.
  int64_t create();

  // A configuration decoded from arbitrary bytes (for fuzzing through the
  // host-code route): substream counts and lists, the inlet mixer, up to
  // three reactions (none included) with their flags and coefficients
  // (zero, either sign, not a number), phase and its option, volume option
  // and option words 11, 12, 15, 30 and 31. Handles are never made here:
  // with more than one substream the caller hands a set (and frees it).
  static RequilArgs from_bytes(const unsigned char* data, std::size_t size);
};

// One substream of n components (host ids 1..n, or pseudo-components from
// `first`), R reactions, `feeds` inlets through the mixer.
RequilArgs requil_case(int64_t n, int64_t r, int64_t feeds = 0, int64_t first = 1);

}  // namespace kesttest

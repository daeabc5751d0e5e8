// The arguments of an extent-of-reaction creation by host code
// (NUV_XNT_BASE_CREATE): components per substream, reactions given by their
// entries, and the pointer and usage lists derived from them. Free of the
// test framework, so that the benchmarks build blocks with it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kesttest {

struct XntReaction {
  std::vector<std::pair<int64_t, double>> reactants, products;  // (stream position, coefficient)
  int64_t key = 0;                                               // stream position
  int64_t order = 0;                                             // 0: the reaction's number
  int64_t excluded = 0;                                          // heat-of-reaction exclusion
};

struct XntArgs {
  int64_t words = 111;
  int64_t subset = 0;  // a substream set (word 64), 0 = "MIXED"
  std::vector<std::vector<int64_t>> substreams;  // host ids per substream
  int64_t sign = -1;
  int64_t thermo[75];
  int64_t phase = 1, free_water = 0, chem_flag = 0, chem_rec = 0;
  int64_t thermo_check = 1, extended = 1, mass_unit = 1, volume_unit = 0;
  double mass_factor = 1.0, volume_factor = 0.0, heat_factor = 1.0;
  int64_t options[100] = {};
  int64_t series = 0, heat_option = -1;
  int64_t outlet_switch = 1;
  // Inlets of the inlet mixer, each carrying every substream's components
  // (0: no mixer; see mixer()).
  int64_t feeds = 0;
  std::vector<XntReaction> reactions;
  std::vector<std::string> inlet_names, outlet_names, heat_in_names, heat_out_names;
  std::string model = "XNTB", directory, title = "Extent test";

  XntArgs();
  int64_t& option(int k) { return options[k - 1]; }
  // An inlet mixer of n inlets (option words 21 and 28); its phase code
  // (option word 22) stays the caller's.
  void mixer(int64_t n) {
    feeds = n;
    option(21) = n > 0 ? 1 : 0;
    option(28) = n;
  }
  // The block index NUV_XNT_BASE_CREATE returned.
  int64_t create();

  // A configuration decoded from arbitrary bytes (for fuzzing through the
  // host-code route): substream counts and lists, up to three reactions
  // (none included) with reactants, products and keys at stream positions
  // of the lists, coefficients of either sign, combustion order entries and
  // exclusions, series and heat options, phase, free water, the inlet mixer
  // and option words 11, 12, 22, 30 and 31. Handles are never made here:
  // with more than one substream the caller hands a set (and frees it).
  static XntArgs from_bytes(const unsigned char* data, std::size_t size);
};

// n components (host ids 1..n) in one substream and r reactions, each
// turning component k into component k + 1 (k = 1 + reaction mod (n - 1)).
XntArgs xnt_chain(int64_t n, int64_t r);

}  // namespace kesttest

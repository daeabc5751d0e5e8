// The mixed stream's per-substream equations, counted once for every block
// that mixes inlets (see mixing_internal.h).
#include <vector>

#include "host/wikest.h"
#include "layout_internal.h"
#include "mixing_internal.h"

namespace kesthost::detail {

MixedCounts mixing_counts(const StreamTable& t, int64_t inlets, int64_t mixed,
                          int64_t strm_class, int64_t phase, int64_t water, int64_t chem) {
  const auto b2i = [](bool b) -> int64_t { return b ? 1 : 0; };
  MixedCounts r;
  Counts& c = r.counts;
  for (int64_t s = 1; s <= t.nsub; ++s) {
    const int64_t cm = positive(t.c(s, mixed));
    int64_t a = 0;  // inlets with components in s
    for (int64_t m = 1; m <= inlets; ++m) a += b2i(t.c(s, m) > 0);
    const bool named_mixed = substream_name(strm_class, s) == "MIXED";
    r.has_mixed = r.has_mixed || named_mixed;
    const bool flashed = SARQ_ISFLASH(named_mixed ? phase : -4, water, chem) != 0;
    c.equations += 3 + 2 * b2i(s > 1) + cm;
    c.nonzeros += 1 + a;                       // MOLE_RATE
    c.nonzeros += 4 * b2i(s > 1);              // TEMPERATURE, PRESSURE
    c.nonzeros += flashed ? 0 : 2 * (3 + cm);  // ENTHALPY, MOLAR_VOLUME
    std::vector<IdList> inlet_ids;
    for (int64_t m = 1; m <= inlets; ++m) inlet_ids.push_back({t.ids_of(m, s), t.c(s, m)});
    for (int64_t matches : carriers({t.ids_of(mixed, s), cm}, inlet_ids))
      c.nonzeros += 2 + 2 * matches;  // components
    c.nonzeros += 2 + 2 * a;  // share of the enthalpy balance
  }
  return r;
}

}  // namespace kesthost::detail

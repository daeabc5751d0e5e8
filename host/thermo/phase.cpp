// Phase tests of the model-equation library: which phase slots, true-species
// stream and flash section a phase code has.
#include <initializer_list>

#include "host/wikest.h"

namespace {
bool any_of(int64_t phase, std::initializer_list<int64_t> codes) {
  for (int64_t c : codes)
    if (phase == c) return true;
  return false;
}
}  // namespace

KESTHOST_C int64_t SARQ_ISVAPOR(const int64_t& phase) { return any_of(phase, {0, 1, -2, 3}); }

KESTHOST_C int64_t SARQ_ISLIQUID(const int64_t& phase) { return any_of(phase, {0, -1, -2, 3}); }

// Chemistry with a vapour-only flash (1) writes no true-species equations, and
// no split (2) builds no variant at all.
KESTHOST_C int64_t SARQ_ISTRUE(const int64_t& phase, const int64_t& chem_flag) {
  return chem_flag != 0 && any_of(phase, {-1, 0, -2, 3});
}

// Code -4 marks a substream other than "MIXED": a one-phase substream outlet
// never gets a flash, whatever the free-water and chemistry flags say.
KESTHOST_C int64_t SARQ_ISFLASH(const int64_t& phase, const int64_t& water_comp,
                                const int64_t& chem_flag) {
  if (phase == -4) return 0;
  return any_of(phase, {0, -2, 3}) || water_comp >= 1 || chem_flag != 0;
}

KESTHOST_C int64_t SARQ_NPHASE(const int64_t& phase, const int64_t& water_comp) {
  int64_t n = 0;
  switch (phase) {
    case 1:
    case -1: n = 1; break;
    case 0:
    case -2: n = 2; break;
    case 3: n = 3; break;
    default: n = 0; break;
  }
  return n + (water_comp >= 1 ? 1 : 0);
}

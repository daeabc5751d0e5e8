// Counts of SARQ_FLASHAS's pattern, from its equation list.
#include "flashas_counts.h"

namespace kesthost {

FlashasCounts flashas_counts(int64_t n, bool free_water, bool murphree, bool h_row, bool v_row) {
  FlashasCounts c;
  // Per phase: moles 3, temperature 2, pressure 2, enthalpy and molar volume
  // 3 + n each, n component balances of 3, the sum 1 + n, n fugacities of 4.
  const int64_t phase_eqns = 2 * n + 6;
  const int64_t phase_nz = 3 + 2 + 2 + 2 * (3 + n) + 3 * n + (1 + n) + 4 * n;
  c.eqns = 2 * phase_eqns + 1;
  c.nz = 2 * phase_nz + 3 + (murphree ? 1 : 0);
  if (free_water) {
    c.eqns += 9;
    c.nz += 3 + 2 + 2 + 3 + 3 + 3 + 3 + 2 + 3;
  }
  const int64_t mix_terms = free_water ? 6 : 4;
  if (h_row) c.nz += mix_terms;
  if (v_row) c.nz += mix_terms;
  return c;
}

}  // namespace kesthost

// The turbine's variable positions.
#include "models/machines/turbine.h"

namespace kest::turbine {

// Positions count from 1, and 1 to 8 are fixed. Each set flag among flags[2], flags[3] and
// flags[4] takes the next position from 9. For example, with only the first and third of those
// set, power_eff is 9, pratio is 10 and t is 10. Phase 0 or -2 adds the two-phase flash groups
// after E0.
Layout layout(int64_t n, const int64_t* flags, int64_t phase, int64_t option7) {
  Layout l;
  l.n = n < 0 ? 0 : n;
  n = l.n;
  l.f3 = flags[2] == 1;
  l.f4 = flags[3] == 1;
  l.f5 = flags[4] == 1;
  l.g = flags[0] == 1;
  l.two_phase = phase == 0 || phase == -2;
  l.m = option7 == 1 ? 1 : 0;
  int64_t next = 9;
  if (l.f3) l.power_eff = next++;
  if (l.f4) l.deltap = next++;
  if (l.f5) l.pratio = next++;
  l.t = next - 1;
  l.I0 = l.t + n + 4;
  l.H0 = l.I0 + n + 13;
  // The gland stream takes n + 7 positions only when flags[0] is 1.
  l.E0 = l.g ? l.H0 + n + 7 : l.H0 + 1;
  if (l.two_phase) {
    l.F0 = l.E0 + n + 6;
    l.M = l.F0 + 1 + l.m;
    l.M2 = l.M + 2 * n + 7;
    l.L0 = l.M2 + 2 * n + 6;
    l.G0 = l.L0 + n + 5;
    l.N = l.G0 + l.m;
    l.N2 = l.N + 2 * n + 7;
    l.A0 = l.N2 + 2 * n + 6;
    l.B0 = l.A0 + n + 5;
    l.Bv = l.B0 + l.m;
    l.B2 = l.Bv + 2 * n + 7;
    l.nvar = l.B2 + 2 * n + 5;
  } else {
    l.L0 = l.E0 + n + 6;
    l.A0 = l.L0 + n + 5;
    l.nvar = l.A0 + n + 4;
  }
  return l;
}

}  // namespace kest::turbine

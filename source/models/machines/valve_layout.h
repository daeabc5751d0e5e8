// Positions of the valve's variables, shared by its builder and its starting
// values (the order is the host valve routines' interface).
#pragma once
#include <array>
#include <cstdint>

#include "models/common/builder.h"

namespace kest::valve {

// A flash section from its first position: the 27 position words a1..a27
// (a[k - 1] is a<k>; a2 = a1 without a Murphree position, the free-water words
// 0 without free water) and its length.
struct Section {
  std::array<int64_t, 27> a{};
  int64_t length = 0;

  Section() = default;
  Section(int64_t start, int64_t n, bool murphree, bool water) {
    a[0] = start;
    a[1] = start + (murphree ? 1 : 0);
    for (int k = 2; k <= 6; ++k) a[k] = a[1] + (k - 1);  // a3..a7
    a[7] = a[1] + 6;                                       // a8
    a[8] = a[1] + n + 6;                                   // a9
    a[9] = a[8] + 1;                                       // a10
    for (int k = 10; k <= 14; ++k) a[k] = a[8] + n + (k - 9);  // a11..a15
    a[15] = a[10] + 5;                                     // a16
    a[16] = a[10] + n + 5;                                 // a17
    a[17] = a[16] + 1;                                     // a18
    if (water)
      for (int k = 18; k <= 26; ++k) a[k] = a[16] + n + (k - 17);  // a19..a27
    length = 4 * n + 13 + (murphree ? 1 : 0) + (water ? 9 : 0);
  }
};

struct Layout {
  int64_t n, phase, balance;
  bool m, w, fl, vt, lr, vap, liq;
  int64_t V = 0, W = 0, nvar = 0;
  Section outlet_flash, vp_flash;

  Layout(int64_t ncomp, int64_t ph, int64_t free_water, const int64_t* options,
         int64_t valve_type, int64_t recovery_points, int64_t balance_sign)
      : n(ncomp > 0 ? ncomp : 0), phase(ph), balance(balance_sign) {
    m = options != nullptr && options[6] == 1;
    w = free_water > 0;
    fl = ph == 0 || ph == -2;
    vt = valve_type > 0;
    lr = recovery_points > 0;
    vap = ph >= 1;
    liq = ph < 1 && lr;
    const int64_t s = 2 * n + 14;
    if (fl) outlet_flash = Section(s, n, m, w);
    V = s + (fl ? outlet_flash.length : 0);
    W = V + 5 + (vt ? 1 : 0);
    nvar = W + 3;
    if (vap) nvar = W + 9;
    if (liq) {
      vp_flash = Section(W + 12, n, m, w);
      nvar = W + 11 + vp_flash.length;
    }
  }
};

// Builds the valve's structure into arrays sized by lim (nothing past them);
// a mismatch is boxed on err_unit and counted.
void structure(const Layout& l, const build::Arrays& a, const build::Limits& lim,
               const int64_t* comp_ids, int64_t* thermo, const int64_t* options, int64_t water,
               int64_t err_unit, int64_t& errors);

}  // namespace kest::valve

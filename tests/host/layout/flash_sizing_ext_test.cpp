// Sizing of the extended (slack) flash formulations against the closed forms
// of their variable and equation lists, and hand tallies of the non-zeroes.
#include <gtest/gtest.h>

#include "flash_case.h"
#include "host/kesthost_test.h"

namespace {

// Variables and equations over flow flags and component counts: B counts the
// MASS and VOLUME variables, m and v the MASS_RATE and VOLUME_RATE equations
// (mass flag 1 only; a negative volume flag counts as 0).
TEST(FlashSizingExt, VariablesAndEquationsFollowTheClosedForms) {
  const OutletMode off(kesthost::FlashOutlets::Off);
  struct Form {
    const char* what;
    int64_t phase, water;
    int64_t vb, vn, vc;  // variables: vb * B + vn * N + vc
    int64_t eb, en, ec;  // equations: eb * (m + v) + en * N + ec
  };
  const Form forms[] = {{"vle_ext", 0, 0, 2, 4, 16, 2, 4, 16},
                        {"vle_ext -2", -2, 0, 2, 4, 16, 2, 4, 16},
                        {"lwe_ext", -1, 2, 2, 1, 19, 2, 1, 19},
                        {"vwe_ext", 2, 2, 3, 4, 26, 3, 4, 26},
                        {"vlle_ext", 3, 2, 3, 6, 25, 3, 6, 25}};
  struct Flow {
    int64_t mass, vol, b, mv;
  };
  const Flow flows[] = {{0, 1, 0, 0}, {1, 0, 1, 1}, {1, 1, 2, 2}, {1, -1, 1, 1},
                        {2, 1, 2, 0}, {3, 0, 1, 0}};
  for (const Form& f : forms)
    for (const Flow& fl : flows)
      for (int64_t n : {0, 2, 5}) {
        SCOPED_TRACE(::testing::Message() << f.what << " mass " << fl.mass << " vol " << fl.vol
                                          << " N " << n);
        FlashCase fc;
        fc.options[31] = 1;
        fc.phase = f.phase;
        fc.water = f.water;
        fc.mass = fl.mass;
        fc.vol = fl.vol;
        fc.ncomp = {n};
        const kesthost::Counts c = fc.counts();
        EXPECT_EQ(c.variables, f.vb * fl.b + f.vn * n + f.vc);
        EXPECT_EQ(c.equations, f.eb * fl.mv + f.en * n + f.ec);
        EXPECT_EQ(fc.layout(10) - 10, c.variables);
      }
}

// Non-zeroes tallied by hand for small cases (the appenders: SARQ_FUGAS 4 per
// equation, SARQ_FUGAS1 4).
TEST(FlashSizingExt, NonZeroesMatchHandTallies) {
  const OutletMode off(kesthost::FlashOutlets::Off);
  struct Case {
    const char* what;
    int64_t phase, water, mass, vol, h, v, w13, w14, opt4, key;
    int64_t n, nonzeros;
  };
  const Case cases[] = {
      // lwe_ext: 4H + 4Vq + m(4 + N) + 6v + 6N + 49 + 4.
      {"lwe_ext N=3 m v H", -1, 2, 1, 1, 1, 0, -1, -1, 0, 0, 3, 4 + (4 + 3) + 6 + 18 + 49 + 4},
      {"lwe_ext N=1 plain", -1, 1, 0, 0, 0, 0, -1, -1, 0, 0, 1, 6 + 49 + 4},
      // vle_ext, N = 2, option 4 = 3 (f = 1, l = 2), no flows, no caller
      // equations. First block: MOLE 3, T/P 4, ENTH/MVOL 2*(3+2), components
      // 2*4, sum 3, fugacities 8 = 36; second the same with its components
      // 2*4 = 36; closing 12.
      {"vle_ext N=2 whole", 0, 0, 0, 0, 0, 0, -1, -1, 3, 0, 2, 36 + 36 + 12},
      // The same with the default range (l = -1: every component above l):
      // first block 3 + 4 + 6 + 2*1 + 1 + 8 = 24; second 3 + 4 + 2*5 + 2*3 + 3
      // + 8 = 34.
      {"vle_ext N=2 defaults", 0, 0, 0, 0, 0, 0, -1, -1, 0, 0, 2, 24 + 34 + 12},
      // Liquid-liquid with key 2 inside 1..2: two more.
      {"vle_ext -2 key", -2, 0, 0, 0, 0, 0, 1, 2, 0, -2, 2, 36 + 36 + 12 + 2},
      // vlle_ext N = 1 whole range, key 1: vapour 3 + 4 + 8 + 5 + 2 + 4 = 26;
      // liquid1 4 + 4 + 8 + 7 + 2 + 4 = 29; liquid2 3 + 4 + 8 + 5 + 2 + 4 = 26;
      // closing 22.
      {"vlle_ext N=1 key", 3, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 26 + 29 + 26 + 22},
      // vwe_ext N = 1 (water), whole range, caller H: 6; vapour 3 + 4 + 8 + 4
      // + 2 + 4 = 25; liquid 4 + 4 + 8 + 6 + 2 + 4 = 28; water 3 + 4 + 6 + 4 +
      // 2 + 4 = 23; closing 20.
      {"vwe_ext N=1", 1, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 6 + 25 + 28 + 23 + 20},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    FlashCase fc;
    fc.options[31] = 1;
    fc.options[3] = k.opt4;
    fc.options[32] = k.key;
    fc.phase = k.phase;
    fc.water = k.water;
    fc.mass = k.mass;
    fc.vol = k.vol;
    fc.h_eqn = k.h;
    fc.v_eqn = k.v;
    fc.thermo[12] = k.w13;
    fc.thermo[13] = k.w14;
    fc.ncomp = {k.n};
    EXPECT_EQ(fc.counts().nonzeros, k.nonzeros);
  }
}

}  // namespace

// The flash sizing against tallies of the documented equation lists. Each
// expected figure is worked out in the comment beside it.
#include <gtest/gtest.h>

#include "flash_case.h"
#include "host/kesthost_test.h"

namespace {

using kesthost::Counts;
using kesthost::FlashOutlets;

Counts minus(const Counts& a, const Counts& b) {
  return Counts{a.variables - b.variables, a.equations - b.equations, a.nonzeros - b.nonzeros};
}

void expect_counts(const Counts& got, int64_t vars, int64_t eqns, int64_t nz) {
  EXPECT_EQ(got.variables, vars);
  EXPECT_EQ(got.equations, eqns);
  EXPECT_EQ(got.nonzeros, nz);
}

// The closed variant's MASS and VOLUME equations: vapour components 1..l,
// liquid f..n of the thermodynamic range, water only its own component.
TEST(FlashSizing, ClosedFlowBasisEquationsUseTheComponentRange) {
  struct Row {
    int64_t w13, w14, water;
    int64_t cv, cl;  // components in the vapour and liquid MASS equations
  };
  const Row rows[] = {
      {-1, -1, 0, 0, 3},  // reader defaults: no vapour components, liquid 1..3
      {2, 3, 0, 3, 2},    //
      {5, 0, 0, 0, 0},    // word 14 below 1 and word 13 above n
      {1, 9, 1, 3, 3},    // word 14 above n is cut to n; free water
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.w13 << " " << r.w14 << " " << r.water);
    FlashCase plain;
    plain.ncomp = {3};
    plain.water = r.water;
    plain.thermo[12] = r.w13;
    plain.thermo[13] = r.w14;
    FlashCase mass = plain;
    mass.mass = 1;
    FlashCase volume = mass;
    volume.vol = 1;
    const int64_t w = r.water;
    // MASS: variable, mole flow, components per phase; water: MASS, moles, water.
    const Counts with_mass = minus(mass.counts(), plain.counts());
    EXPECT_EQ(with_mass.equations, 2 + w);
    EXPECT_EQ(with_mass.nonzeros, (2 + r.cv) + (2 + r.cl) + 3 * w);
    EXPECT_EQ(with_mass.variables, 2 + w);
    // VOLUME: variable, mole flow, molar volume per phase.
    const Counts with_volume = minus(volume.counts(), mass.counts());
    EXPECT_EQ(with_volume.equations, 2 + w);
    EXPECT_EQ(with_volume.nonzeros, 3 * (2 + w));
  }
  FlashCase volume_alone;
  volume_alone.vol = 1;
  const Counts none = FlashCase().counts();
  const Counts got = volume_alone.counts();
  EXPECT_EQ(got.equations, none.equations);
  EXPECT_EQ(got.nonzeros, none.nonzeros);
}

// Both outlets of a vapour-liquid flash, one substream, no MASS, no
// entrainment: per outlet MOLE_RATE, TEMPERATURE, PRESSURE 2 each, ENTHALPY and
// MOLAR_VOLUME 4 each, 4 per component equation.
TEST(FlashSizing, PlainOutletsOfAVapourLiquidFlash) {
  for (int64_t n : {1, 4}) {
    FlashCase fc;
    fc.ncomp = {n};
    Counts off, on;
    {
      const OutletMode m(FlashOutlets::Off);
      off = fc.counts();
    }
    {
      const OutletMode m(FlashOutlets::On);
      on = fc.counts();
    }
    expect_counts(minus(on, off), 2 * (5 + n), 2 * (5 + n), 2 * (2 + 2 + 2 + 4 + 4 + 4 * n));
  }
}

// Vapour entrained in the liquid, two substreams of 2 and 1 components.
// Option 1 acts in substream 1 only: the vapour outlet drains F_vl in MOLE_RATE,
// ENTHALPY, MOLAR_VOLUME and each component (3 + n1); the liquid outlet is fed
// V MOLES + F_vl in MOLE_RATE and V MOLES, V q, F_vl elsewhere (2 + 3 + 3 + 3 n1).
// Option 2 does the same in every substream and has one fraction each.
TEST(FlashSizing, VapourEntrainedInLiquidPerSubstream) {
  const OutletMode m(FlashOutlets::On);
  FlashCase base;
  base.ncomp = {2, 1};
  const Counts none = base.counts();
  auto in_substream = [](int64_t n) { return (3 + n) + (2 + 3 + 3 + 3 * n); };
  FlashCase one = base;
  one.evl = 1;
  expect_counts(minus(one.counts(), none), 1, 0, in_substream(2));
  FlashCase two = base;
  two.evl = 2;
  expect_counts(minus(two.counts(), none), 2, 0, in_substream(2) + in_substream(1));
}

// Free water sent whole to the liquid outlet (ent_wat_liq -1): vapour-liquid
// flash, n = 2, water component 2, one substream, no flow bases.
TEST(FlashSizing, WaterTakenWholeByTheLiquidOutlet) {
  FlashCase fc;
  fc.ncomp = {2};
  fc.water = 2;
  fc.ewl = -1;
  // Closed: 4n + 13 + 9 = 30 equations; submodel 2 (14 + 10n) + 3 + 24 = 95.
  // Vapour outlet: 5 + n equations; 2 + 2 + 2 + 4 + 4 + 4n = 22.
  // Liquid outlet: MOLE_RATE 2 + water MOLES, ENTHALPY and MOLAR_VOLUME
  // 4 + water MOLES and q each, components 4 + water MOLES each (the water
  // phase's first substream has no component term): 3 + 4 + 6 + 6 + 10 = 29.
  // Variables: closed 4n + 13 + 9 = 30, two outlets of 5 + n; no water outlet.
  expect_counts(fc.counts(), 30 + 7 + 7, 30 + 7 + 7, 95 + 22 + 29);
}

// Free water with MASS flows and every outlet: the water outlet's first
// substream has a one-component MASS_RATE and a single " MF" equation.
TEST(FlashSizing, FreeWaterOutletWithMassFlows) {
  const OutletMode m(FlashOutlets::On);
  FlashCase fc;
  fc.ncomp = {2};
  fc.water = 1;
  fc.mass = 1;
  // Closed: 4n + 13 + 9 + (2 + 1) = 33 equations; own non-zeroes with the
  // preset range (no vapour component, liquid 1..2): (2 + 0) + (2 + 2) + 3 = 9,
  // submodel 95: 104. Vapour and liquid outlets: 1 + 5 + n = 8 equations and
  // MASS_RATE 2 + n, then 2 + 2 + 2 + 4 + 4 + 4n: 26 each. Water outlet:
  // 1 + 5 + 1 = 7 equations, MASS_RATE 3, five state equations of 2, MF 2: 15.
  // Variables: closed 4n + 13 + 2B + W (B + 9) = 33; outlets 8, 8 and 1 + 6.
  expect_counts(fc.counts(), 33 + 8 + 8 + 7, 33 + 8 + 8 + 7, 104 + 26 + 26 + 15);
}

// Inert solids carried on an outlet: with one inert solid that is also the
// second component, the outlet's MOLE_RATE gains sol_moles, ENTHALPY and
// MOLAR_VOLUME two terms each, and the solid's component equation sol_moles and
// its solid fraction: 7. Without a type-5 component the last two go.
TEST(FlashSizing, InertSolidsOnTheLiquidOrWaterOutlet) {
  struct Row {
    int64_t phase, sol_outlet;
  };
  for (const Row& r : {Row{0, -1}, Row{0, 1}, Row{3, -2}}) {
    SCOPED_TRACE(::testing::Message() << r.phase << " " << r.sol_outlet);
    FlashCase plain;
    plain.ncomp = {2};
    plain.phase = r.phase;
    plain.sol_outlet = r.sol_outlet;
    FlashCase solids = plain;
    solids.solid_ids = {102};  // component ids are 101, 102
    EXPECT_EQ(minus(solids.counts(), plain.counts()).nonzeros, 7);
    auto args = solids.args();
    args.comp_type = [](int64_t) { return int64_t{1}; };
    EXPECT_EQ(kesthost::flash_counts(args).nonzeros - plain.counts().nonzeros, 5);
    EXPECT_EQ(minus(solids.counts(), plain.counts()).equations, 0);
  }
}

// Further substreams: phase and true-species blocks of m + v + 5 + n equations.
// Substreams {2, 0, 3}: the absent middle one adds nothing; the third adds one
// block per phase stream; with liquid routing the liquid block alone carries
// the feed terms (MOLE_RATE and each component one more).
TEST(FlashSizing, FurtherSubstreamBlocks) {
  const OutletMode m(FlashOutlets::Off);
  FlashCase one;
  one.ncomp = {2};
  FlashCase three = one;
  three.ncomp = {2, 0, 3};
  // Vapour block: MOLE_RATE 1, T 2, P 2, H and V 3 + 3 each, components 1 each:
  // 20; liquid block routed: 2 + 2 + 2 + 12 + 6 = 24.
  expect_counts(minus(three.counts(), one.counts()), 2 * 8, 2 * 8, 20 + 24);

  // Liquid only without free water: ss_route 0 routes to the third stream,
  // which does not exist, so no block carries the feed terms.
  FlashCase liquid = three;
  liquid.phase = -1;
  liquid.ss_route = 1;
  FlashCase unrouted = liquid;
  unrouted.ss_route = 0;
  EXPECT_EQ(liquid.counts().nonzeros - unrouted.counts().nonzeros, 1 + 3);

  // Vapour routing (phase 0, one component first, words 26 = 0 and 62 = 1)
  // moves the feed terms from the liquid block to the vapour block.
  FlashCase routed;
  routed.ncomp = {1, 2};
  routed.thermo[61] = 1;
  FlashCase liquid_routed = routed;
  liquid_routed.thermo[61] = 0;
  EXPECT_EQ(routed.counts().nonzeros, liquid_routed.counts().nonzeros);
  EXPECT_EQ(routed.counts().equations, liquid_routed.counts().equations);
}

// Cases that select no formulation add their slots but no equations; the
// substream part and the outlets still count.
TEST(FlashSizing, UnknownFormulationsCountOnlySlotsAndOutlets) {
  FlashCase fc;
  fc.ncomp = {2};
  fc.options[31] = 1;  // extended, phase 0 with a negative water component
  fc.water = -1;
  const OutletMode m(FlashOutlets::Off);
  expect_counts(fc.counts(), 2 * (5 + 2), 0, 0);
  fc.phase = 2;
  expect_counts(fc.counts(), 0, 0, 0);
}

}  // namespace

namespace {

// The open-equation formulations against closed forms of their equation
// lists (one substream, no outlets, no entrainment, all feed positions set).
TEST(FlashSizing, OpenEquationFormulationsFollowTheirLists) {
  const OutletMode off(FlashOutlets::Off);
  for (int64_t n : {1, 3})
    for (int flow = 0; flow <= 2; ++flow)
      for (int callers = 0; callers <= 2; ++callers) {
        SCOPED_TRACE(::testing::Message() << "n " << n << " flow " << flow << " callers " << callers);
        const int64_t m = flow >= 1, v = flow == 2, b = m + v;
        const int64_t h = callers >= 1, vq = callers == 2;
        FlashCase fc;
        fc.ncomp = {n};
        fc.options[29] = 1;
        fc.mass = m;
        fc.vol = v;
        fc.h_eqn = h ? 1 : 0;
        fc.v_eqn = vq ? 2 : 0;
        // Liquid with free water: the liquid's fugacity from SARQ_FUGAS1
        // (4 non-zeroes) on top of the builder's own.
        fc.phase = -1;
        fc.water = 1;
        expect_counts(fc.counts(), 2 * b + n + 16, 2 * (m + v) + n + 16,
                      4 * h + 4 * vq + m * (4 + n) + 6 * v + 6 * n + 40 + 4);
        // Vapour-liquid, with and without free water, Murphree on.
        fc.phase = 0;
        fc.options[6] = 1;
        for (int64_t w : {0, 1}) {
          fc.water = w;
          const Counts c = fc.counts();
          EXPECT_EQ(c.variables, 4 * n + 13 + 2 * b + 1 + w * (b + 9));
          EXPECT_EQ(c.equations, 2 * (m + v + 6 + 2 * n) + 1 + w * (m + v + 9));
        }
        // Three phases: free water is ignored.
        fc.phase = 3;
        const Counts c = fc.counts();
        EXPECT_EQ(c.variables, 3 * b + 6 * n + 22);
        EXPECT_EQ(c.equations, 3 * (m + v + 6 + 2 * n) + 4);
      }
}

// Two tallies by hand, item by item down the lists.
TEST(FlashSizing, OpenEquationNonZeroesByHand) {
  const OutletMode off(FlashOutlets::Off);
  // Vapour-liquid, n = 2, reader defaults (f = 1, l = -1: every component
  // above l). First phase: MOLE_RATE 3, TEMPERATURE and PRESSURE 4, ENTHALPY
  // and MOLAR_VOLUME 3 + 3, components 1 + 1, sum 2, fugacities 8: 25.
  // Second: 3, 4, 5 + 5, components 3 + 3, sum 4, fugacities 8: 35. The
  // equilibrium 2. Total 62.
  FlashCase vle;
  vle.ncomp = {2};
  vle.options[29] = 1;
  EXPECT_EQ(vle.counts().nonzeros, 62);
  // Three phases, n = 1 inside the range (option 4 = 3), a conventional
  // component. Vapour: MOLE_RATE 4, T/P 4, ENTH/MVOL 8, component 1 + 3,
  // sum 2, fugacities 4: 26. First liquid: 4, 4, 8, component 1 + 4 + 1,
  // sum 2, fugacities 4: 28. Second liquid: 3, 4, 8, component 1 + 3, sum 2,
  // fugacities 4: 25. Flash level 4 + 4 + 3 + 3. Total 93.
  FlashCase vlle;
  vlle.ncomp = {1};
  vlle.phase = 3;
  vlle.options[29] = 1;
  vlle.options[3] = 3;
  auto args = vlle.args();
  args.comp_type = [](int64_t) { return int64_t{1}; };
  EXPECT_EQ(kesthost::flash_counts(args).nonzeros, 93);
}

}  // namespace

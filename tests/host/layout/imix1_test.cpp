#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "flash_case.h"
#include "host/kesthost_sizing.h"
#include "host/wikest.h"

namespace {

using kesthost::Counts;

// An inlet-mixer configuration: counts[m][s] for the inlets m = 0..N-1 and the
// mixed stream m = N; ids[m][s] its component identifiers.
struct Mixer {
  std::vector<std::vector<int64_t>> counts;
  std::vector<std::vector<std::vector<int64_t>>> ids;
  int64_t nsub = 1, solid_flag = 0, max_comp = 4;
  std::array<int64_t, 100> options{};
  std::array<int64_t, 100> thermo{};
  std::vector<int64_t> ncomp, comp_ids;

  Mixer() {
    options[20] = 1;  // option word 21: the section exists
    options[21] = 2;  // option word 22: no phase split, no flash
    thermo[12] = thermo[13] = -1;
  }

  int64_t inlets() const { return static_cast<int64_t>(counts.size()) - 1; }

  // Component ids default to 1..count in every stream.
  void pack() {
    const int64_t rows = kesthost::imix1_rows(nsub, solid_flag), cols = inlets() + 1;
    options[27] = inlets();
    ncomp.assign(rows * cols, 0);
    comp_ids.assign(rows * cols * max_comp, 0);
    for (int64_t m = 0; m < cols; ++m)
      for (int64_t s = 0; s < rows; ++s) {
        const int64_t c = counts[m][s];
        ncomp[s + m * rows] = c;
        for (int64_t q = 0; q < c; ++q)
          comp_ids[q + s * max_comp + m * max_comp * rows] =
              ids.empty() ? 100 * (s + 1) + q + 1 : ids[m][s][q];
      }
  }

  int64_t layout(int64_t nvar, int64_t mixed_first) {
    pack();
    const int64_t cls = 0;
    SARQ_IMIX1IDX(nvar, &mixed_first, options.data(), nsub, cls, solid_flag, ncomp.data(),
                  comp_ids.data(), max_comp);
    return nvar;
  }

  Counts sizes() {
    pack();
    int64_t v = 0, e = 0, z = 0;
    const int64_t cls = 0;
    SARQ_IMIX1NMZ(nsub, cls, solid_flag, ncomp.data(), comp_ids.data(), max_comp, thermo.data(),
                  options.data(), v, e, z);
    return Counts{v, e, z};
  }
};

int64_t W(int k) { return IMIX1_IDX[k]; }

void select(int64_t k, int64_t s) { SARQ_IMIX1IDX1(k, s); }

TEST(InletMixerLayout, InletRunsPressureDropsAndSelections) {
  Mixer mx;
  mx.nsub = 2;
  mx.counts = {{2, 1}, {2, 0}, {3, 1}};  // inlet 2 lacks the second substream
  // Inlet 1: 51-57 and 58-63, drop 64; inlet 2: 65-71, drop 72; then 73, 74.
  EXPECT_EQ(mx.layout(50, 10), 74);
  EXPECT_EQ(W(35), 73);
  EXPECT_EQ(W(36), 74);
  struct Sel {
    int64_t k, s, w2, w4, w5, w7, w8;
  };
  for (const Sel& r : {Sel{1, 1, 51, 53, 54, 56, 64}, Sel{1, 2, 58, 53, 61, 63, 64},
                       Sel{2, 1, 65, 67, 68, 70, 72}, Sel{2, 2, 0, 67, 0, 0, 72},
                       Sel{3, 1, 0, 0, 0, 0, 0}}) {
    SCOPED_TRACE(::testing::Message() << r.k << " " << r.s);
    select(0, 2);
    select(r.k, r.s);
    EXPECT_EQ((std::vector<int64_t>{W(2), W(4), W(5), W(7), W(8)}),
              (std::vector<int64_t>{r.w2, r.w4, r.w5, r.w7, r.w8}));
    EXPECT_EQ(W(29), 18);  // the mixed selection stays
  }
  // The mixed stream from position 10: substream 1 at 10 (8 variables), 2 at 18.
  for (int w = 0; w < 6; ++w) {
    EXPECT_EQ(W(9 + w), 10 + w);
    EXPECT_EQ(W(23 + w), 10 + w);
  }
  select(1, 2);
  select(0, 1);
  EXPECT_EQ(W(29), 10);
  EXPECT_EQ(W(34), 15);
  EXPECT_EQ(W(2), 58);  // the inlet selection stays
  EXPECT_EQ(W(15), 0);  // no solid part
}

TEST(InletMixerLayout, SolidPartAndAbsentSubstreams) {
  Mixer mx;
  mx.nsub = 2;
  mx.solid_flag = 1;
  mx.counts = {{0, 2, 0}, {3, 0, 2}};  // one inlet without substream 1; two solids
  EXPECT_EQ(mx.layout(0, 100), 8);     // one block 1-7, drop 8, no minimum pressure
  EXPECT_EQ(W(35), 0);
  select(1, 1);
  EXPECT_EQ(W(2), 1);  // the inlet's first position, though substream 1 is absent
  EXPECT_EQ(W(5), 0);
  EXPECT_EQ(W(7), 0);
  EXPECT_EQ(W(4), 3);  // PRES of its first block
  EXPECT_EQ(W(8), 8);
  select(0, 2);  // absent in the mixed stream: where its block would start
  EXPECT_EQ(W(29), 108);
  // Mixed stream 100-107; solid part after it.
  EXPECT_EQ(W(15), 108);
  for (int w = 16; w <= 20; ++w) EXPECT_EQ(W(w), 108 + (w - 15));
  EXPECT_EQ(W(21), 114);
  EXPECT_EQ(W(22), 116);
}

TEST(InletMixerSizing, SectionOffAddsNothing) {
  Mixer mx;
  mx.counts = {{2}, {2}};
  mx.options[20] = 0;
  const Counts c = mx.sizes();
  EXPECT_EQ(c.variables + c.equations + c.nonzeros, 0);
}

// Tallies from the section's equation lists (a, b, c attribute letters aside).
TEST(InletMixerSizing, OneAndTwoInletsWithoutFlash) {
  Mixer one;
  one.counts = {{2}, {2}};
  // Variables: 5 + 2 + drop. Equations: MOLE_RATE, ENTHALPY, MOLAR_VOLUME, two
  // components, enthalpy balance, one pressure equation. Non-zeroes: MOLE_RATE
  // 1 + 1, ENTHALPY and MOLAR_VOLUME 3 + 2 each, components 2 + 2 each, balance
  // 2 + 2, pressure 3.
  const Counts c1 = one.sizes();
  EXPECT_EQ(c1.variables, 8);
  EXPECT_EQ(c1.equations, 7);
  EXPECT_EQ(c1.nonzeros, 2 + 10 + 8 + 4 + 3);
  EXPECT_EQ(one.layout(0, 100), c1.variables);

  Mixer two;
  two.counts = {{2}, {2}, {2}};
  // Two runs of 8, minimum pressure and mixer drop. Equations: 5 + 1 + 2 + 2.
  // Non-zeroes: MOLE_RATE 3, H/V 10, components 2 + 4 each, balance 2 + 4,
  // pressures 6, minimum pressure 1 + 2, pressure balance 3.
  const Counts c2 = two.sizes();
  EXPECT_EQ(c2.variables, 18);
  EXPECT_EQ(c2.equations, 10);
  EXPECT_EQ(c2.nonzeros, 3 + 10 + 12 + 6 + 6 + 3 + 3);
  EXPECT_EQ(two.layout(0, 100), c2.variables);

  // A mixed component that inlet 2 lacks keeps only the mixed terms for it.
  Mixer lacking = two;
  lacking.counts = {{2}, {1}, {2}};
  lacking.ids = {{{1, 2}}, {{1}}, {{1, 2}}};
  const Counts c3 = lacking.sizes();
  EXPECT_EQ(c3.nonzeros, c2.nonzeros - 2);  // component 2 loses inlet 2's two terms
  EXPECT_EQ(c3.variables, c2.variables - 1);
}

TEST(InletMixerSizing, AnInletWithoutASubstreamAddsNoTermsToIt) {
  Mixer full;
  full.nsub = 2;
  full.counts = {{2, 1}, {2, 1}, {2, 1}};
  Mixer lacking = full;
  lacking.counts = {{2, 1}, {2, 0}, {2, 1}};
  const Counts a = full.sizes(), b = lacking.sizes();
  // Substream 2 of inlet 2: its block (6 variables) and, in substream 2's
  // MOLE_RATE 1, its component 2 and its share of the balance 2.
  EXPECT_EQ(a.variables - b.variables, 6);
  EXPECT_EQ(a.equations, b.equations);
  EXPECT_EQ(a.nonzeros - b.nonzeros, 1 + 2 + 2);
  EXPECT_EQ(lacking.layout(0, 200), b.variables);
}

TEST(InletMixerSizing, SolidsAddTheSolidSection) {
  Mixer plain;
  plain.counts = {{2}, {2}};
  Mixer solids;
  solids.solid_flag = 1;
  solids.counts = {{2, 0}, {2, 2}};
  // 7 + ns equations; 15 + 7 ns non-zeroes plus two each in the mixed
  // enthalpy and molar-volume equations.
  const Counts d{solids.sizes().variables - plain.sizes().variables,
                 solids.sizes().equations - plain.sizes().equations,
                 solids.sizes().nonzeros - plain.sizes().nonzeros};
  EXPECT_EQ(d.variables, 0);  // the solid part is the caller's
  EXPECT_EQ(d.equations, 9);
  EXPECT_EQ(d.nonzeros, 15 + 14 + 4);
}

// With an inlet flash the mixed enthalpy and molar-volume equations lose their
// own terms to the flash, which is counted by the flash sizing and laid out
// right after the mixer's last variable.
TEST(InletMixerSizing, InletFlashIsTheFlashSizing) {
  Mixer nf;
  nf.counts = {{3}, {3}, {3}};
  Mixer fl = nf;
  fl.options[21] = 0;  // vapour-liquid
  const Counts without = nf.sizes(), with = fl.sizes();

  FlashCase fc;
  fc.ncomp = {3};
  fc.options = fl.options;
  fc.thermo = fl.thermo;
  fc.h_eqn = fc.v_eqn = 1;
  const Counts flash = fc.counts();
  EXPECT_EQ(with.variables - without.variables, flash.variables);
  EXPECT_EQ(with.equations - without.equations, flash.equations);
  EXPECT_EQ(with.nonzeros - without.nonzeros, flash.nonzeros - 2 * (3 + 3));

  const int64_t mixer_end = fl.layout(0, 500);
  EXPECT_EQ(fc.layout(mixer_end), with.variables);
}

}  // namespace

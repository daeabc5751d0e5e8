// The host's mixer sizing and index table on small material mixers counted
// by hand from the mixer's equation list: a second substream in the inlets
// and a solid part in the outlet slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"

namespace {

struct Mixer {
  int64_t nsub = 1, subset = 0, inlets = 1, max_comp = 3;
  std::vector<int64_t> counts, ids;  // (nsub + 1) positions per slot
  int64_t nvar = 0, neqn = 0, nnz = 0;

  void size_and_lay_out() {
    int64_t thermo[75];
    std::fill(std::begin(thermo), std::end(thermo), -1);
    const int64_t options[100] = {};
    const int64_t vapour = 1, zero = 0;
    SARQ_MIXERNMZ(options, thermo, vapour, zero, zero, zero, nsub, subset, inlets, inlets,
                  counts.data(), ids.data(), max_comp, zero, zero, zero, nvar, neqn, nnz);
    int64_t work = 7;
    SARQ_MIXERIDX(work, nsub, subset, inlets, inlets, counts.data(), vapour, zero, zero, zero,
                  zero, options);
    EXPECT_EQ(work, 0);
  }
};

TEST(MixerSizing, SecondSubstreamInTheInlets) {
  // Inlets {1, 2 | 7} and {2, 3 | 7}, outlet {1, 2, 3 | 7}; class MIXED,
  // CISOLID; no solid part.
  Mixer m;
  m.nsub = 2;
  m.subset = 2;
  m.inlets = 2;
  m.counts = {2, 1, 0, 2, 1, 0, 3, 1, 0};
  m.ids = {1, 2, 0, 7, 0, 0, 0, 0, 0,   //
           2, 3, 0, 7, 0, 0, 0, 0, 0,   //
           1, 2, 3, 7, 0, 0, 0, 0, 0};
  m.size_and_lay_out();
  // Inlets 2 x (7 + 6 + 1), heat 1, mixed (1 + 5 + 3) + (1 + 5 + 1).
  EXPECT_EQ(m.nvar, 45);
  // MIXED: MASS_RATE, MOLE_RATE, ENTHALPY, MOLAR_VOLUME, 3 components;
  // CISOLID: the same with TEMPERATURE and PRESSURE, 1 component; the
  // enthalpy balance, two inlet pressures.
  EXPECT_EQ(m.neqn, 7 + 7 + 1 + 2);
  // MIXED 5 + 3 + 6 + 6 + (4 + 6 + 4); CISOLID 3 + 3 + 2 + 2 + 4 + 4 + 6;
  // enthalpy balance 1 + (2 + 4) + (2 + 4); pressures 2 x 3.
  EXPECT_EQ(m.nnz, 34 + 24 + 13 + 6);
  EXPECT_EQ(MIXER_IDX[4], 29);
  EXPECT_EQ(MIXER_IDX[7], 30);
  EXPECT_EQ(MIXER_IDX[9], 31);
  EXPECT_EQ(MIXER_IDX[14], 36);
  EXPECT_EQ(MIXER_IDX[25], 31);
  EXPECT_EQ(MIXER_IDX[28], 34);
  EXPECT_EQ(MIXER_IDX[15], 0);
  EXPECT_EQ(MIXER_IDX[17], 0);
  EXPECT_EQ(MIXER_IDX[31], 46);
}

TEST(MixerSizing, SolidPartAfterTheMixedStream) {
  // Inlet {1}, outlet {1, 7 | 7}: one solid component, found in the mixed
  // substream; then the same solid missing from it.
  for (const bool in_mixed : {true, false}) {
    SCOPED_TRACE(in_mixed ? "solid in the mixed substream" : "solid only in the solid part");
    Mixer m;
    m.max_comp = 2;
    m.counts = {1, 0, in_mixed ? 2 : 1, 1};
    m.ids = {1, 0, 0, 0, 1, in_mixed ? 7 : 0, 7, 0};
    m.size_and_lay_out();
    // Inlet 7, heat 1, mixed 1 + 5 + (2 or 1), solid 1 + 5 + 1 + 1.
    EXPECT_EQ(m.nvar, in_mixed ? 24 : 23);
    // Mixed 4 + components, enthalpy balance, pressure; solid 7 + 1.
    EXPECT_EQ(m.neqn, (in_mixed ? 8 : 7) + 8);
    // Mixed: MASS_RATE 2 + n, MOLE_RATE 2, ENTHALPY and MOLAR_VOLUME 3 + n
    // each, components 4 (+ 2 for SAND); balance 5; pressure 3. Solid: phase
    // fraction 2, MOLE_RATE 3, TEMPERATURE 2, PRESSURE 2, ENTHALPY 4 + 2,
    // MOLAR_VOLUME 4 + 2, SOL_SIO2 3, SUM 2; a solid missing from the mixed
    // substream loses its two terms there.
    const int64_t mixed = in_mixed ? 4 + 2 + 5 + 5 + 4 + 2 + 5 + 3 : 3 + 2 + 4 + 4 + 4 + 5 + 3;
    EXPECT_EQ(m.nnz, mixed + (in_mixed ? 26 : 24));
    const int64_t first = in_mixed ? 17 : 16;  // after the mixed stream
    EXPECT_EQ(MIXER_IDX[17], first);
    for (int e = 18; e <= 22; ++e) EXPECT_EQ(MIXER_IDX[e], first + e - 17) << e;
    EXPECT_EQ(MIXER_IDX[23], first + 6);
    EXPECT_EQ(MIXER_IDX[24], first + 7);
    EXPECT_EQ(MIXER_IDX[31], first + 8);
    EXPECT_EQ(MIXER_IDX[25], MIXER_IDX[9]);
  }
}

}  // namespace

/*
 * Exercises the table that SARQ_FLASHENT_IDX writes into the global FLASHENT_IDX when
 * FlashCase::layout places a flash after a variable counter: each word holds the position of one
 * item, or 0 when the item is absent. Each layout call overwrites the whole table, so every test
 * reads W right after its own layout. Some tests pin exact positions for small cases. Others check
 * that repeated calls give the same table, and how the outlet flags and the chemistry table follow
 * the arguments. The last test rebuilds every item as a run of positions and checks that the runs
 * tile the counter's advance with no overlap or gap, and that flash_counts sizes the same number
 * of variables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "flash_case.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"

namespace {

// Reads word k of the table left by the most recent layout call; tests number words from 1, so
// W(1) is FLASHENT_IDX[1].
int64_t W(int k) { return FLASHENT_IDX[k]; }

TEST(FlashLayout, ClosedVapourLiquidFollowsTheCounter) {
  FlashCase fc;
  fc.ncomp = {2};
  // With n = 2 that is 8 + 13 = 21 variables, so the counter moves from 10 to 31.
  EXPECT_EQ(fc.layout(10), 31);  // 4n + 13 variables
  // Words 12 and 14 share position 12 because without MASS the slot has no flow variables: word 14
  // sits B = 0 places after word 12.
  const std::map<int, int64_t> expected = {
      {5, 11},  {12, 12}, {14, 12}, {15, 13}, {16, 14}, {17, 15}, {18, 16}, {19, 17},
      {20, 19}, {21, 20}, {23, 22}, {25, 22}, {26, 23}, {27, 24}, {28, 25}, {29, 26},
      {30, 27}, {31, 29}, {32, 30}};
  // Every word absent from the map must be 0, so any item laid out beyond these fails.
  for (int k = 1; k <= 100; ++k) {
    const auto it = expected.find(k);
    EXPECT_EQ(W(k), it == expected.end() ? 0 : it->second) << "word " << k;
  }
}

TEST(FlashLayout, MurphreeFlowBasesAndFreeWater) {
  FlashCase fc;
  fc.ncomp = {2};
  fc.options[6] = 1;  // option word 7: Murphree efficiency as a parameter
  fc.mass = 1;
  fc.vol = 1;
  fc.water = 2;
  // 37 variables: 4n + 13 + 2B + (B + 9) for free water, plus 1 for Murphree, with n = 2 and B = 2
  // gives 8 + 13 + 4 + 11 + 1.
  EXPECT_EQ(fc.layout(10), 47);
  EXPECT_EQ(W(5), 11);
  EXPECT_EQ(W(8), 12);
  EXPECT_EQ(W(12), 13);  // MASS
  EXPECT_EQ(W(13), 14);  // VOLUME
  EXPECT_EQ(W(14), 15);
  EXPECT_EQ(W(19), 20);
  EXPECT_EQ(W(21), 23);
  EXPECT_EQ(W(23), 25);
  EXPECT_EQ(W(32), 35);
  EXPECT_EQ(W(45), 37);
  EXPECT_EQ(W(47), 39);
  // Slot 45 starts at 37 with MASS and VOLUME at 37 and 38, so word 47 is 39 and words 48..52 run
  // 40..44: 1 + 5 + 2 = 8 positions, one component.
  EXPECT_EQ(W(52), 44);  // the water slot's first block has one component
  EXPECT_EQ(W(7), 45);
  EXPECT_EQ(W(56), 46);
  EXPECT_EQ(W(57), 47);
  EXPECT_EQ(W(53), 0);

  // The same case is laid out again with changed options; the new call rewrites the table, so
  // words the first layout set can drop to 0.
  fc.options[6] = 2;  // calculated: no Murphree variable
  fc.mass = 1;
  fc.vol = 0;
  fc.layout(10);
  EXPECT_EQ(W(8), 0);
  EXPECT_EQ(W(13), 0);  // no VOLUME without the volume flag
  EXPECT_EQ(W(12), 12);
  // With MASS but no VOLUME, word 14 follows word 12 by B = 1.
  EXPECT_EQ(W(14), 13);
}

// The open-equation formulations: each item right after the one laid out
// before it, in the order the formulation names them.
TEST(FlashLayout, OpenEquationFormulationsInNamingOrder) {
  struct Row {
    const char* what;
    int64_t phase, water, opt7;
    std::vector<std::pair<int, int64_t>> items;  // word, length, in layout order
    int64_t absent;                               // a word the formulation leaves out
  };
  // n = 2, B = 1 (MASS): a slot is 1 + 5 + n = 8 long, a one-component one 7.
  const Row rows[] = {
      {"vapour-liquid, Murphree", 0, 0, 1,
       {{5, 1}, {8, 1}, {12, 8}, {20, 1}, {21, 2}, {23, 8}, {31, 1}, {32, 2}}, 45},
      {"vapour-liquid, free water", -2, 1, 0,
       {{5, 1}, {12, 8}, {20, 1}, {21, 2}, {23, 8}, {31, 1}, {32, 2}, {45, 7}, {7, 1}, {56, 1},
        {57, 1}},
       8},
      {"liquid with free water", -1, 2, 1, {{6, 1}, {23, 8}, {31, 1}, {32, 1}, {45, 7}, {53, 1}, {54, 1}},
       5},
      {"three phases; free water left out", 3, 1, 1,
       {{4, 1}, {5, 1}, {6, 1}, {7, 1}, {12, 8}, {20, 1}, {21, 2}, {23, 8}, {31, 1}, {32, 2},
        {45, 8}, {53, 1}, {54, 2}},
       56},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    FlashCase fc;
    fc.ncomp = {2};
    // Option word 30 selects the open-equation formulations, which is what separates these rows
    // from the closed cases above.
    fc.options[29] = 1;
    fc.options[6] = r.opt7;
    fc.phase = r.phase;
    fc.water = r.water;
    fc.mass = 1;
    // layout(100) places the first item at 101, and each item must start where the one before it
    // ended.
    int64_t next = 101;
    const int64_t end = fc.layout(100);
    for (const auto& [k, length] : r.items) {
      EXPECT_EQ(W(k), next) << "word " << k;
      next += length;
    }
    // The last item ends exactly at the returned counter, so the listed items fill the advance
    // with no gap.
    EXPECT_EQ(end, next - 1);
    EXPECT_EQ(W(r.absent), 0);
    // The sizing must count one variable per position laid out.
    EXPECT_EQ(fc.counts().variables, end - 100);
  }
}

// The table depends only on the arguments, not on what an earlier layout with other arguments left
// in the global table.
TEST(FlashLayout, SameArgumentsGiveTheSameTable) {
  FlashCase fc;
  fc.ncomp = {3, 0, 2};
  fc.phase = 3;
  fc.mass = 1;
  fc.elv = 2;
  fc.esv = 1;
  fc.layout(7);
  // All 101 entries are copied, index 0 included, so any stray write shows up in the comparison.
  std::array<int64_t, 101> first;
  std::copy(std::begin(FLASHENT_IDX), std::end(FLASHENT_IDX), first.begin());
  FlashCase other;
  other.water = 1;
  other.evl = 1;
  other.layout(300);  // leaves a different table behind
  fc.layout(7);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), std::begin(FLASHENT_IDX)));
}

TEST(FlashLayout, OtherFormulationsLayOutOnlyTheSlotsOfTheirPhases) {
  struct Row {
    int64_t phase, water;
    bool first, liquid, third;
  };
  const Row rows[] = {{1, 0, true, false, false}, {-1, 0, false, true, false},
                      {-1, 2, false, true, true}, {2, 0, false, false, false},
                      {3, 0, true, true, true},   {-2, 0, true, true, false}};
  for (int formulation = 0; formulation < 1; ++formulation) {
    for (const Row& r : rows) {
      SCOPED_TRACE(::testing::Message() << "formulation " << formulation << " phase " << r.phase);
      FlashCase fc;
      fc.phase = r.phase;
      fc.water = r.water;
      // Extended: only the cases with no formulation of their own.
      if (formulation == 0 && (r.water > 0 || r.phase == 3 || r.phase == -2)) continue;
      // Option word 32 selects the extended formulation for the rows that reach here.
      if (formulation == 0) fc.options[31] = 1;  // extended
      fc.layout(0);
      // Words 5 and 20 stay 0 in these formulations; only the phase slots present are checked
      // below.
      EXPECT_EQ(W(5), 0);
      EXPECT_EQ(W(20), 0);
      EXPECT_EQ(W(14) != 0, r.first);
      EXPECT_EQ(W(25) != 0, r.liquid);
      EXPECT_EQ(W(47) != 0, r.third);
      if (r.third) {
        // Word 52 must follow word 51 directly, as the slot's block shape requires.
        EXPECT_EQ(W(52), W(51) + 1);
      }
    }
  }
}

TEST(FlashLayout, OutletFlagsFollowTheOptionsAndTheSwitch) {
  struct Row {
    kesthost::FlashOutlets mode;
    int64_t phase, water, evl, elv, ewl, sol_outlet;
    int64_t vap, wat, liq;  // words 1, 2, 3
  };
  using kesthost::FlashOutlets;
  const Row rows[] = {
      {FlashOutlets::Auto, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // nothing asks for outlets
      {FlashOutlets::Auto, 0, 0, 0, 0, 0, -1, 1, 0, 1},  // the solids outlet does
      {FlashOutlets::Auto, 0, 0, -1, 0, 0, 0, 0, 0, 1},  // vapour goes whole to the liquid
      {FlashOutlets::Auto, 0, 2, 0, 0, -1, 0, 1, 0, 1},  // water goes whole to the liquid
      {FlashOutlets::On, 3, 0, 0, 0, 0, 0, 1, 1, 1},
      {FlashOutlets::On, 1, 0, 0, 0, 0, 0, 1, 0, 0},
      {FlashOutlets::On, -1, 1, 0, 0, 0, 0, 0, 1, 1},
      {FlashOutlets::Off, 0, 0, 1, 1, 0, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    // Declared inside the loop, so the global outlet mode returns to Auto at the end of every row.
    const OutletMode mode(r.mode);
    FlashCase fc;
    fc.phase = r.phase;
    fc.water = r.water;
    fc.evl = r.evl;
    fc.elv = r.elv;
    fc.ewl = r.ewl;
    fc.sol_outlet = r.sol_outlet;
    fc.layout(0);
    SCOPED_TRACE(::testing::Message() << "phase " << r.phase << " evl " << r.evl);
    EXPECT_EQ(W(1), r.vap);
    EXPECT_EQ(W(2), r.wat);
    EXPECT_EQ(W(3), r.liq);
    // Words 60, 68 and 76 sit two places into the vapour, liquid and water outlet blocks at 58, 66
    // and 74, so each is set exactly when its flag word is.
    EXPECT_EQ(W(60) != 0, r.vap != 0);
    EXPECT_EQ(W(68) != 0, r.liq != 0);
    EXPECT_EQ(W(76) != 0, r.wat != 0);
  }
}

TEST(FlashLayout, ChemistryTableIsClearedWithoutChemistry) {
  FlashCase fc;
  // These values stand in for what a chemistry inquiry would leave, to see whether layout keeps or
  // clears them.
  CHEMISTRY_IDX[5] = 4;
  CHEMISTRY_IDX[7] = 900;
  fc.chem = 1;
  fc.layout(0);
  EXPECT_EQ(CHEMISTRY_IDX[5], 4);  // a chemistry flash keeps what the inquiry gave
  fc.chem = 0;
  fc.layout(0);
  EXPECT_EQ(CHEMISTRY_IDX[5], 0);
  EXPECT_EQ(CHEMISTRY_IDX[7], 0);
  CHEMISTRY_IDX[1] = 2;
  const int64_t id = 3, n = 2;
  // The table ends all zero after an inquiry for id 3 even though word 1 was set just before; no
  // chemistry is added under id 3 in this test.
  SARQ_INQ_CHEMISTRY(id, &n);
  EXPECT_TRUE(std::all_of(std::begin(CHEMISTRY_IDX), std::end(CHEMISTRY_IDX),
                          [](int64_t w) { return w == 0; }));
}

// Every item of the table, as a run of positions, from the documented shape of
// its words.
struct ItemRun {
  // Table word whose item this is.
  int word;
  // First position the item occupies and how many consecutive positions it covers.
  int64_t first, length;
};

std::vector<ItemRun> runs(const FlashCase& fc) {
  // B counts MASS and VOLUME: VOLUME only counts with MASS, so mass 0 with vol 1 gives 0, and mass
  // 1 with vol 1 gives 2.
  const int64_t b = fc.mass > 0 ? (fc.vol > 0 ? 2 : 1) : 0;
  const int64_t nsub = static_cast<int64_t>(fc.ncomp.size());
  // A negative component count is treated as 0.
  const int64_t n = std::max<int64_t>(0, fc.ncomp[0]);
  int64_t further = 0;
  for (int64_t s = 2; s <= nsub; ++s)
    if (fc.ncomp[s - 1] != 0) further += b + 5 + std::max<int64_t>(0, fc.ncomp[s - 1]);
  const bool closed = fc.chem == 0 && fc.options[29] == 0 && fc.options[31] == 0;
  const bool open_liquid_water =
      fc.chem == 0 && fc.options[31] == 0 && fc.options[29] != 0 && fc.phase == -1 && fc.water > 0;
  // A three-phase formulation other than the closed one has no free water.
  const bool w = fc.water > 0 && (closed || fc.phase != 3);
  const bool has[4] = {false, SARQ_ISVAPOR(fc.phase) != 0, SARQ_ISLIQUID(fc.phase) != 0,
                       w || fc.phase == 3};
  std::vector<ItemRun> out;
  const bool ext = fc.chem == 0 && fc.options[31] != 0;
  const bool ext_liquid_water = ext && fc.phase == -1 && fc.water > 0;
  const bool ext_vapour_water =
      ext && fc.water > 0 && fc.phase != -1 && fc.phase != -2 && fc.phase != 3;
  // Items one position long.
  for (int k : {4, 5, 6, 7, 8, 9, 10, 11, 20, 31, 53, 56, 57, 87})
    if (W(k)) out.push_back({k, W(k), 1});
  // Fugacity groups: one per component, but only the water component's where
  // a phase carries just that one.
  const bool one_at[3] = {false, open_liquid_water || ext_liquid_water,
                          open_liquid_water || ext_liquid_water || ext_vapour_water};
  for (int j = 0; j < 3; ++j) {
    // Gives words 21, 32 and 54 for the vapour, liquid and third fugacity groups.
    const int k = 21 + 11 * j + (j == 2 ? 11 : 0);
    if (W(k)) out.push_back({k, W(k), one_at[j] ? 1 : n});
  }
  // The chemistry groups: per component, per salt, per reaction.
  for (int k : {22, 33, 34, 35, 44, 55})
    if (W(k)) out.push_back({k, W(k), n});
  if (fc.chem != 0) {
    const kesthost::Chemistry* c = kesthost::chemistry_find(fc.chem_id, n);
    // An unknown chemistry id leaves every reaction count at 0.
    const int64_t na = c ? static_cast<int64_t>(c->equilibrium.size()) : 0;
    const int64_t nb = c ? static_cast<int64_t>(c->dissociation.size()) : 0;
    const int64_t nc = c ? static_cast<int64_t>(c->salt.size()) : 0;
    for (int k : {36, 37, 38, 39, 40, 41})
      if (W(k)) out.push_back({k, W(k), nc});
    if (W(42)) out.push_back({42, W(42), na + nc});
    if (W(43)) out.push_back({43, W(43), na + nb + nc});
  }
  const int64_t options[] = {fc.evl, fc.elv, fc.ewv, fc.ewl};
  for (int k = 82; k <= 85; ++k)
    if (W(k)) out.push_back({k, W(k), options[k - 82] == 1 ? 1 : nsub});
  const int bases[] = {0, 12, 23, 45};
  for (int slot = 1; slot <= 3; ++slot) {
    const int base = bases[slot];
    if (!W(base)) continue;
    // With free water the third slot's first block holds only the water component.
    const int64_t first = (slot == 3 && w) ? 1 : n;
    // For n = 2 and B = 1 this is 1 + 5 + 2 = 8, matching the slot lengths in the formulation
    // rows.
    out.push_back({base, W(base), b + 5 + first + (has[slot] ? further : 0)});
  }
  // Indexed by flag word: vapour 58, water 74, liquid 66.
  const int outlet_base[] = {0, 58, 74, 66};  // by flag word 1, 2, 3
  for (int flag = 1; flag <= 3; ++flag) {
    if (!W(flag)) continue;
    // An outlet has no first block when the first substream has no components.
    const int64_t first = fc.ncomp[0] != 0 ? b + 5 + ((flag == 2 && w) ? 1 : n) : 0;
    out.push_back({outlet_base[flag], W(outlet_base[flag]), first + further});
  }
  return out;
}

// A block is B flow variables, then five consecutive words; VOLUME at base + 1 exists only when B
// = 2. With word 12 at 13 and B = 2: word 13 is 14 and word 14 is 15.
void expect_block_shape(int base, int64_t b) {
  if (!W(base)) return;
  EXPECT_EQ(W(base + 1), b == 2 ? W(base) + 1 : 0) << base;
  EXPECT_EQ(W(base + 2), W(base) + b) << base;
  for (int k = 3; k <= 7; ++k) EXPECT_EQ(W(base + k), W(base + k - 1) + 1) << base + k;
}

// Over a matrix of configurations the items are disjoint runs that fill exactly
// the positions the counter moved over, and the flash sizing counts the same
// number of variables.
TEST(FlashLayout, ItemsFillTheAdvanceWithoutOverlapAndMatchTheSizing) {
  using kesthost::FlashOutlets;
  int cases = 0;
  // Two equilibrium reactions, one dissociation, two salts on 3 components.
  constexpr int64_t kChem = 7;
  kesthost::Chemistry chem;
  chem.classes = {1, 4, 3};
  chem.equilibrium = {{1, {1.0, 0.0, -1.0}}, {3, {0.0, 0.0, 1.0}}};
  chem.dissociation = {{2, {0.0, 1.0, 0.0}}};
  chem.salt = {{2, {0.0, -1.0, 1.0}}, {2, {1.0, -1.0, 0.0}}};
  // The chemistry is added to a shared registry; the Clear guard empties it at scope exit,
  // including when an ASSERT returns early.
  ASSERT_TRUE(kesthost::chemistry_add(kChem, chem));
  struct Clear {
    ~Clear() { kesthost::chemistry_clear(); }
  } clear;
  for (int formulation = 0; formulation < 4; ++formulation)
    for (int64_t phase : {1, -1, 0, -2, 3, 2})
      for (int64_t water : {0, 2})
        for (int64_t b = 0; b <= 2; ++b)
          for (int layout_case = 0; layout_case < 2; ++layout_case)
            for (int64_t ent : {-1, 0, 1, 2})
              for (FlashOutlets mode : {FlashOutlets::Auto, FlashOutlets::On, FlashOutlets::Off}) {
                const OutletMode outlets(mode);
                FlashCase fc;
                fc.ncomp = layout_case == 0 ? std::vector<int64_t>{3}
                                            : std::vector<int64_t>{3, 0, 2};
                fc.phase = phase;
                fc.water = water;
                fc.mass = b >= 1;
                fc.vol = b == 2;
                // Murphree efficiency as a parameter only when ent is 1.
                fc.options[6] = (ent == 1);
                if (formulation == 1) fc.options[31] = 1;
                if (formulation == 2) fc.options[29] = 1;
                if (formulation == 3) {
                  fc.chem = 1;
                  fc.chem_id = kChem;
                  fc.options[31] = ent == 1;  // the extended salts
                  fc.options[34] = 2 * (b == 2);  // log compositions
                }
                // ent drives every entrainment option at once, with opposite signs for
                // vapour-to-liquid and liquid-to-vapour.
                fc.evl = ent;
                fc.elv = -ent;
                fc.ewl = ent;
                fc.ewv = std::max<int64_t>(0, ent);
                fc.esv = ent == 2;
                fc.sol_outlet = ent == 1 ? -2 : 0;
                const int64_t start = 40;
                const int64_t end = fc.layout(start);
                SCOPED_TRACE(::testing::Message()
                             << "formulation " << formulation << " phase " << phase << " water "
                             << water << " B " << b << " nsub " << fc.ncomp.size() << " ent "
                             << ent << " outlets " << static_cast<int>(mode));
                // One owner per position advanced over: position p maps to index p - start - 1.
                std::vector<int> owner(static_cast<size_t>(end - start), 0);
                for (const ItemRun& r : runs(fc)) {
                  for (int64_t p = r.first; p < r.first + r.length; ++p) {
                    ASSERT_GT(p, start) << "word " << r.word;
                    ASSERT_LE(p, end) << "word " << r.word;
                    // A position claimed twice names both items.
                    ASSERT_EQ(owner[p - start - 1], 0)
                        << "word " << r.word << " overlaps word " << owner[p - start - 1];
                    owner[p - start - 1] = r.word;
                  }
                }
                for (size_t i = 0; i < owner.size(); ++i)
                  ASSERT_NE(owner[i], 0) << "position " << start + 1 + i << " belongs to nothing";
                for (int base : {12, 23, 45, 58, 66, 74}) expect_block_shape(base, b);
                // The sizing must agree with the layout's advance for every configuration.
                EXPECT_EQ(fc.counts().variables, end - start);
                ++cases;
              }
  // 4 formulations × 6 phases × 2 water × 3 B × 2 layouts × 4 ent × 3 modes = 3456 cases.
  EXPECT_EQ(cases, 4 * 6 * 2 * 3 * 2 * 4 * 3);
}

}  // namespace

// Layout of an embedded flash (FLASHENT_IDX) and the chemistry table.
//
// The flash's variables follow the caller's variable counter in a fixed
// order, by formulation:
// - closed (no chemistry, option words 30 and 32 both 0) and the open-equation
//   vapour-liquid formulation: the vapour fraction (word 5), the Murphree
//   efficiency (word 8, option word 7 = 1 only), the first phase slot, its sum
//   (20) and fugacities (21, one per component), the liquid slot, its sum (31)
//   and fugacities (32), and with free water the water slot (first block one
//   component) followed by the water fraction (7), water vapour pressure (56)
//   and hydrocarbon vapour fraction (57); the closed phase code 3 without free
//   water gets a third slot of every component (the second liquid) after word
//   32;
// - open-equation liquid with free water: the liquid fraction (6), the liquid
//   slot, its sum (31) and the water fugacity (32, one), the water slot (first
//   block one component), its sum (53) and water fugacity (54, one);
// - open-equation vapour-liquid-liquid: the fractions 4, 5, 6, 7, then each of
//   the three slots (all components) followed by its sum and fugacities (20
//   and 21, 31 and 32, 53 and 54);
// - the extended (slack) formulations: their fractions and slacks first
//   (vapour-liquid 4, 5, 9, 10; liquid with free water 4, 6, 10, 11; vapour-
//   liquid with free water 4, 5, 7, 9, 10, 11; three-phase 4, 5, 6, 7, 9, 10,
//   11), then their slots, each followed by its sum and fugacities as above
//   (the free-water slot and the liquid with free water's liquid slot with
//   one fugacity); the liquid-liquid code with free water gets a
//   one-component third slot after word 32;
// - any other formulation: only the slots its phase code has.
// A three-phase formulation (phase code 3, any but the closed one) has no
// free water: its second liquid takes the third slot with every component,
// whatever water_comp says.
// Slots a formulation has no part for (the closed second liquid, free water
// beside a liquid-liquid or chemistry formulation, the phase of a selection
// without a formulation) are still laid out: ports, further substreams and
// outlet equations use them, and the flash builder names their first block.
// Then come the entrainment fractions (82, 83, 84, 85: one for option 1, one
// per substream for option 2 or more; 87 one) and the outlet streams (58, 66,
// 74).
//
// A slot, or an outlet stream, is a run of substream blocks: B flow bases
// (B = 0, 1 MASS, 2 MASS and VOLUME), MOLES, TEMP, PRES, ENTH, MVOL and the
// components. Its first word (12, 23, 45, 58, 66, 74) holds the block's first
// position also when B = 0; the VOLUME word only exists for B = 2; words +2 to
// +6 are MOLES..MVOL and +7 the first component. A phase slot always has its
// first substream's block and, when its phase exists for the code, the blocks
// of substreams 2..nsub whose count is not 0. An outlet stream has a block for
// every substream whose count is not 0.
#include <algorithm>
#include <cstring>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "layout_internal.h"

extern "C" {
KESTHOST_API int64_t FLASHENT_IDX[101] = {};
KESTHOST_API int64_t CHEMISTRY_IDX[101] = {};
}

namespace {

kesthost::FlashOutlets g_outlets = kesthost::FlashOutlets::Auto;

using kesthost::detail::positive;

class Layout {
 public:
  Layout(int64_t nvar, int64_t b, int64_t nsub, const int64_t* ncomp)
      : next_(nvar), b_(b), nsub_(nsub), ncomp_(ncomp) {}

  int64_t last() const { return next_; }

  // Hands out n positions and returns the first (the next position when n is 0).
  int64_t take(int64_t n) {
    const int64_t first = next_ + 1;
    next_ += positive(n);
    return first;
  }

  void one(int word) { FLASHENT_IDX[word] = take(1); }

  // A substream block whose words start at `base` (flow bases, MOLES..MVOL,
  // first component).
  void block(int base, int64_t ncomp_block) {
    FLASHENT_IDX[base] = next_ + 1;
    if (b_ >= 1) take(1);
    if (b_ == 2) FLASHENT_IDX[base + 1] = take(1);
    for (int k = 2; k <= 6; ++k) FLASHENT_IDX[base + k] = take(1);
    FLASHENT_IDX[base + 7] = take(ncomp_block);
  }

  // Blocks of substreams 2..nsub whose count is not 0.
  void further_substreams() {
    for (int64_t s = 2; s <= nsub_; ++s)
      if (ncomp_[s - 1] != 0) take(b_ + 5 + positive(ncomp_[s - 1]));
  }

  void slot(int base, int64_t first_block_ncomp, bool with_substreams) {
    block(base, first_block_ncomp);
    if (with_substreams) further_substreams();
  }

  // An outlet stream: every substream with components; the first one may be
  // narrowed (free water).
  void outlet(int base, int64_t first_block_ncomp) {
    if (nsub_ >= 1 && ncomp_[0] != 0) {
      block(base, first_block_ncomp);
    } else {
      // No room for an absent first substream; the words name where it would be.
      const int64_t at = next_ + 1;
      FLASHENT_IDX[base] = at;
      if (b_ == 2) FLASHENT_IDX[base + 1] = at + 1;
      for (int k = 2; k <= 7; ++k) FLASHENT_IDX[base + k] = at + b_ + (k - 2);
    }
    further_substreams();
  }

  void fractions(int word, int64_t option) {
    if (option == 1)
      FLASHENT_IDX[word] = take(1);
    else if (option >= 2)
      FLASHENT_IDX[word] = take(nsub_);
  }

 private:
  int64_t next_;
  int64_t b_;
  int64_t nsub_;
  const int64_t* ncomp_;
};

// The chemistry formulations: the fractions and slacks, the phase slots each
// followed by its own groups, then the chemistry section's groups. With free
// water (never for phase code 3) a water slot follows the phases.
void chemistry_layout(Layout& lay, kesthost::detail::FlashForm form,
                      const kesthost::detail::ChemSizes& c, const int64_t* options, int64_t n,
                      bool vap, bool liq, bool w) {
  using kesthost::detail::FlashForm;
  using kesthost::detail::word;
  const bool e = word(options, 32) == 1;
  const bool g = word(options, 35) == 2;
  auto group = [&](int k, int64_t count) { FLASHENT_IDX[k] = lay.take(count); };
  auto liquid_groups = [&] {  // the liquid slot's sum, fugacities and compositions
    lay.one(31);
    group(32, n);
    group(33, n);
    if (g) group(34, n);
    group(35, n);
  };
  switch (form) {
    case FlashForm::ChemLiquid:
      lay.slot(23, n, liq);
      group(33, n);
      if (g) group(34, n);
      group(35, n);
      break;
    case FlashForm::ChemVapour:
      lay.slot(12, n, vap);
      for (int k : {37, 39, 40, 41}) group(k, c.ns);
      break;
    case FlashForm::ChemVapLiq:
    case FlashForm::ChemLiqLiq:
      lay.one(4);
      lay.one(5);
      if (e) lay.one(9);
      lay.one(10);
      lay.slot(12, n, vap);
      lay.one(20);
      group(21, n);
      if (form == FlashForm::ChemLiqLiq) group(22, n);
      lay.slot(23, n, liq);
      liquid_groups();
      break;
    case FlashForm::ChemThreePhase:
      for (int k : {4, 5, 6, 7}) lay.one(k);
      if (e) {
        lay.one(9);
        lay.one(10);
      }
      lay.one(11);
      lay.slot(12, n, vap);
      lay.one(20);
      group(21, n);
      lay.slot(23, n, liq);
      liquid_groups();
      lay.slot(45, n, true);
      lay.one(53);
      group(54, n);
      group(55, n);
      break;
    default: break;
  }
  if (w && form != FlashForm::ChemThreePhase) lay.slot(45, 1, true);
  if (form == FlashForm::ChemVapour) return;
  if (e) group(36, c.nc);
  group(37, c.nc);
  if (e) group(38, c.nc);
  for (int k : {39, 40, 41}) group(k, c.nc);
  group(42, c.na + c.nc);
  group(43, c.na + c.nb + c.nc);
  group(44, n);
}

}  // namespace

KESTHOST_C void SARQ_FLASHENT_IDX(int64_t& nvar, const int64_t& nsub, const int64_t& /*strm_class*/,
                                  const int64_t* ncomp, const int64_t& phase,
                                  const int64_t& water_comp, const int64_t& chem_flag,
                                  const int64_t& chem_id, const int64_t* options,
                                  const int64_t& mass_flag, const int64_t& vol_flag,
                                  const int64_t& ent_liq_vap, const int64_t& ent_wat_vap,
                                  const int64_t& ent_sol_vap, const int64_t& ent_vap_liq,
                                  const int64_t& ent_wat_liq, const int64_t& sol_outlet) {
  using kesthost::detail::word;
  std::fill(std::begin(FLASHENT_IDX), std::end(FLASHENT_IDX), 0);
  if (chem_flag == 0) std::fill(std::begin(CHEMISTRY_IDX), std::end(CHEMISTRY_IDX), 0);

  static const int64_t kNoComponents = 0;
  const int64_t n_sub = nsub;
  const int64_t* counts = (ncomp != nullptr && n_sub >= 1) ? ncomp : &kNoComponents;
  const int64_t n = positive(n_sub >= 1 ? counts[0] : 0);
  const int64_t b = mass_flag > 0 ? (vol_flag > 0 ? 2 : 1) : 0;
  using kesthost::detail::FlashForm;
  const kesthost::detail::FlashSelection sel =
      kesthost::detail::select_flash(chem_flag, options, phase, water_comp);
  const bool w = sel.water_comp > 0;
  const bool vap = SARQ_ISVAPOR(phase) != 0;
  const bool liq = SARQ_ISLIQUID(phase) != 0;
  const bool third = w || phase == 3;

  Layout lay(nvar, b, n_sub >= 1 ? n_sub : 0, counts);
  // The first and liquid slots, each of all components, with their sums and
  // fugacities.
  const auto two_phases = [&] {
    lay.slot(12, n, vap);
    lay.one(20);
    FLASHENT_IDX[21] = lay.take(n);
    lay.slot(23, n, liq);
    lay.one(31);
    FLASHENT_IDX[32] = lay.take(n);
  };
  // The liquid slot with its sum and the water's fugacity, the one-component
  // water slot with its sum and fugacity.
  const auto liquid_and_water = [&] {
    lay.slot(23, n, liq);
    lay.one(31);
    lay.one(32);
    lay.slot(45, 1, third);
    lay.one(53);
    lay.one(54);
  };
  if (sel.form == FlashForm::Closed || sel.form == FlashForm::StdVapLiq) {
    lay.one(5);
    if (word(options, 7) == 1) lay.one(8);
    two_phases();
    if (w) {
      lay.slot(45, 1, third);
      lay.one(7);
      lay.one(56);
      lay.one(57);
    } else if (third) {
      lay.slot(45, n, true);
    }
  } else if (sel.form == FlashForm::StdLiqWater) {
    lay.one(6);
    liquid_and_water();
  } else if (sel.form == FlashForm::StdThreePhase) {
    for (int k : {4, 5, 6, 7}) lay.one(k);
    struct Slot {
      int base, sum, fug;
      bool further;
    };
    for (const Slot& s : {Slot{12, 20, 21, vap}, Slot{23, 31, 32, liq}, Slot{45, 53, 54, third}}) {
      lay.slot(s.base, n, s.further);
      lay.one(s.sum);
      FLASHENT_IDX[s.fug] = lay.take(n);
    }
  } else if (sel.form == FlashForm::ExtVapLiq) {
    for (int k : {4, 5, 9, 10}) lay.one(k);
    two_phases();
    if (w) lay.slot(45, 1, third);  // phase -2 with free water
  } else if (sel.form == FlashForm::ExtLiqWater) {
    for (int k : {4, 6, 10, 11}) lay.one(k);
    liquid_and_water();
  } else if (sel.form == FlashForm::ExtVapLiqWater || sel.form == FlashForm::ExtThreePhase) {
    const bool water = sel.form == FlashForm::ExtVapLiqWater;
    if (water) {
      for (int k : {4, 5, 7, 9, 10, 11}) lay.one(k);
    } else {
      for (int k : {4, 5, 6, 7, 9, 10, 11}) lay.one(k);
    }
    two_phases();
    lay.slot(45, water ? 1 : n, third);
    lay.one(53);
    FLASHENT_IDX[54] = lay.take(water ? 1 : n);
  } else if (kesthost::detail::is_chemistry(sel.form)) {
    chemistry_layout(lay, sel.form, kesthost::detail::chemistry_sizes(chem_id, n), options, n,
                     vap, liq, w);
  } else {
    if (vap) lay.slot(12, n, true);
    if (liq) lay.slot(23, n, true);
    if (third) lay.slot(45, w ? 1 : n, true);
  }

  lay.fractions(82, ent_vap_liq);
  lay.fractions(83, ent_liq_vap);
  lay.fractions(84, ent_wat_vap);
  lay.fractions(85, ent_wat_liq);
  if (ent_sol_vap > 0) lay.one(87);

  const bool asked = ent_liq_vap != 0 || ent_wat_vap != 0 || ent_sol_vap != 0 ||
                     ent_vap_liq != 0 || ent_wat_liq != 0 || sol_outlet != 0;
  const bool outlets = g_outlets == kesthost::FlashOutlets::On ||
                       (g_outlets == kesthost::FlashOutlets::Auto && asked);
  if (outlets) {
    FLASHENT_IDX[1] = vap && ent_vap_liq >= 0;
    FLASHENT_IDX[3] = liq && ent_liq_vap >= 0;
    FLASHENT_IDX[2] = third && ent_wat_liq >= 0;
  }
  if (FLASHENT_IDX[1]) lay.outlet(58, n);
  if (FLASHENT_IDX[3]) lay.outlet(66, n);
  if (FLASHENT_IDX[2]) lay.outlet(74, w ? 1 : n);

  nvar = lay.last();
}

namespace kesthost {
void flash_outlets(FlashOutlets mode) { g_outlets = mode; }
FlashOutlets flash_outlets() { return g_outlets; }
}  // namespace kesthost

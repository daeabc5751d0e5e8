// Inlet-mixer layout (IMIX1_IDX) and sizing.
//
// The inlets' variables are laid out by the host after the caller's variable
// counter; the mixed stream and its solid part are the caller's and are found
// from the position of the mixed stream's first MOLES (see SARQ_IMIX1IDX).
#include <algorithm>
#include <string>
#include <vector>

#include "host/kesthost_sizing.h"
#include "host/wikest.h"
#include "layout_internal.h"
#include "mixing_internal.h"

extern "C" {
// Positions are read from index 1 upward. SARQ_IMIX1IDX clears every word and then fills the
// mixed-stream words 9..14 and 23..28, the solid words 15..22, and words 35 and 36. SARQ_IMIX1IDX1
// later refills words 2..8 or 29..34 for one selected inlet or mixed substream.
KESTHOST_API int64_t IMIX1_IDX[101] = {};
}

namespace {

using kesthost::detail::positive;
using kesthost::detail::word;

int64_t b2i(bool b) { return b ? 1 : 0; }

// The component table of an inlet-mixer call: rows are substreams (plus the
// solid row), columns the inlets and then the mixed stream.
struct Table : kesthost::detail::StreamTable {
  // Number of inlets, taken from option word 28 and clamped at 0. Columns 1..inlets are the
  // inlets, and column inlets + 1 is the mixed stream.
  int64_t inlets = 0;

  Table(int64_t nsub_, int64_t solid_flag, const int64_t* options, const int64_t* ncomp_,
        const int64_t* comp_ids_, int64_t max_comp_)
      : StreamTable{positive(nsub_), kesthost::imix1_rows(nsub_, solid_flag), positive(max_comp_),
                    ncomp_, comp_ids_},
        inlets(positive(word(options, 28))) {}

  // Component count of substream s in the mixed column, which comes right after the last inlet
  // column.
  int64_t mixed(int64_t s) const { return c(s, inlets + 1); }
};

// What SARQ_IMIX1IDX1 selects from.
struct Selection {
  int64_t nsub = 0;
  // Set even for an inlet without any component block. In that case it equals the inlet's pdrop
  // position.
  std::vector<int64_t> run_start;               // per inlet: first position
  // Both indices start at 1. Row 0 and column 0 are sized but never set.
  std::vector<std::vector<int64_t>> block;      // [k][s]: MOLES of the block, 0 = absent
  std::vector<int64_t> first_block;             // per inlet: MOLES of the first block, 0 = none
  std::vector<int64_t> pdrop;                   // per inlet
  // A mixed substream without components gets the same start as the substream after it, because
  // only substreams with components advance the position.
  std::vector<int64_t> mixed_block;             // [s]: where mixed substream s starts, 0 = unknown
};

// Heap-allocated and never destroyed. It holds the layout of the last SARQ_IMIX1IDX call for the
// SARQ_IMIX1IDX1 calls after it. Before any layout run, every selection returns with its words
// left at 0.
Selection& selection() {
  static auto* s = new Selection;
  return *s;
}

}  // namespace

// Lays the inlets' variables out after nvar and advances nvar past them. Example: nvar = 10, two
// inlets, one substream with 3 components each. Inlet 1 starts at 11 with its pdrop at 19. Inlet 2
// starts at 20 with its pdrop at 28. Words 35 and 36 are 29 and 30, and nvar ends at 30.
KESTHOST_C void SARQ_IMIX1IDX(int64_t& nvar, const int64_t* layout, const int64_t* options,
                              const int64_t& nsub, const int64_t& /*strm_class*/,
                              const int64_t& solid_flag, const int64_t* ncomp,
                              const int64_t* comp_ids, const int64_t& max_comp) {
  // Without this clear, words 35/36 or the solid words from an earlier call with more inlets or
  // with solids would survive into this one.
  std::fill(std::begin(IMIX1_IDX), std::end(IMIX1_IDX), 0);
  const Table t(nsub, solid_flag, options, ncomp, comp_ids, max_comp);
  // Built apart from the stored selection and moved in at the end, so the previous layout stays
  // whole until this one is complete.
  Selection sel;
  sel.nsub = t.nsub;
  sel.run_start.assign(t.inlets + 1, 0);
  sel.first_block.assign(t.inlets + 1, 0);
  sel.pdrop.assign(t.inlets + 1, 0);
  sel.block.assign(t.inlets + 1, std::vector<int64_t>(t.nsub + 1, 0));
  sel.mixed_block.assign(t.nsub + 1, 0);

  int64_t next = nvar;
  for (int64_t k = 1; k <= t.inlets; ++k) {
    sel.run_start[k] = next + 1;
    for (int64_t s = 1; s <= t.nsub; ++s) {
      const int64_t count = t.c(s, k);
      // A substream without components in this inlet takes no positions, and its block start stays
      // 0.
      if (count <= 0) continue;
      sel.block[k][s] = next + 1;
      if (sel.first_block[k] == 0) sel.first_block[k] = next + 1;
      // Each block holds 5 words plus one per component. SARQ_IMIX1NMZ counts the same 5 + count
      // per block.
      next += 5 + count;
    }
    sel.pdrop[k] = ++next;
  }
  // These two variables exist only with more than one inlet, matching the 2 * b2i(n > 1) in
  // SARQ_IMIX1NMZ.
  if (t.inlets > 1) {
    IMIX1_IDX[35] = ++next;
    IMIX1_IDX[36] = ++next;
  }
  nvar = next;

  // Without a layout, or with a first MOLES of 0 or less, every mixed and solid word stays 0.
  const int64_t first_mixed = layout ? layout[0] : 0;
  if (first_mixed > 0) {
    int64_t at = first_mixed;
    for (int64_t s = 1; s <= t.nsub; ++s) {
      sel.mixed_block[s] = at;
      if (t.mixed(s) > 0) at += 5 + t.mixed(s);
    }
    // Both word groups get the first six positions of the mixed stream, first_mixed to first_mixed
    // + 5.
    for (int w = 0; w < 6; ++w) IMIX1_IDX[9 + w] = IMIX1_IDX[23 + w] = first_mixed + w;
    // The solid count is the mixed column's extra row, nsub + 1. It is used only when solid_flag
    // is 1.
    const int64_t solids = solid_flag == 1 ? positive(t.c(t.nsub + 1, t.inlets + 1)) : 0;
    if (solids > 0) {
      // The solid part follows the last mixed substream. Example: at = 50 and 2 solids give words
      // 15..20 = 50..55, word 21 = 56 and word 22 = 58.
      for (int w = 0; w < 6; ++w) IMIX1_IDX[15 + w] = at + w;
      IMIX1_IDX[21] = at + 6;
      IMIX1_IDX[22] = at + 6 + solids;
    }
  }
  selection() = std::move(sel);
}

// k = 0 selects mixed substream s into words 29..34. Any other k selects inlet k's substream s
// into words 2..8.
KESTHOST_C void SARQ_IMIX1IDX1(const int64_t& k, const int64_t& s) {
  const Selection& sel = selection();
  const int64_t inlets = static_cast<int64_t>(sel.run_start.size()) - 1;
  if (k == 0) {
    const int64_t at = (s >= 1 && s <= sel.nsub) ? sel.mixed_block[s] : 0;
    for (int w = 0; w < 6; ++w) IMIX1_IDX[29 + w] = at > 0 ? at + w : 0;
    return;
  }
  // Cleared before the range check, so an out-of-range k leaves words 2..8 at 0.
  for (int w = 2; w <= 8; ++w) IMIX1_IDX[w] = 0;
  if (k < 1 || k > inlets) return;
  const int64_t at = (s >= 1 && s <= sel.nsub) ? sel.block[k][s] : 0;
  if (at > 0) {
    // Offsets within the block. Example: a block at 11 gives word 2 = 11, word 5 = 14 and word 7 =
    // 16.
    IMIX1_IDX[2] = at;
    IMIX1_IDX[5] = at + 3;
    IMIX1_IDX[7] = at + 5;
  }
  // For substream 1, word 2 is the start of the inlet's whole run. This equals the block start
  // when substream 1 has components.
  if (s == 1) IMIX1_IDX[2] = sel.run_start[k];
  // Taken from the inlet's first block whatever s is. It stays 0 when the inlet has no block.
  if (sel.first_block[k] > 0) IMIX1_IDX[4] = sel.first_block[k] + 2;
  IMIX1_IDX[8] = sel.pdrop[k];
}

// Adds the inlet mixer's counts to nvar, neqn and nnz. It returns with them unchanged when option
// word 21 is 0.
KESTHOST_C void SARQ_IMIX1NMZ(const int64_t& nsub, const int64_t& strm_class,
                              const int64_t& solid_flag, const int64_t* ncomp,
                              const int64_t* comp_ids, const int64_t& max_comp,
                              const int64_t* thermo_rec, const int64_t* options, int64_t& nvar,
                              int64_t& neqn, int64_t& nnz) {
  if (word(options, 21) == 0) return;
  const Table t(nsub, solid_flag, options, ncomp, comp_ids, max_comp);
  const int64_t n = t.inlets;
  const int64_t phase = word(options, 22), water = word(options, 23), chem = word(options, 24);
  const int64_t ns = solid_flag == 1 ? positive(t.c(t.nsub + 1, n + 1)) : 0;
  const bool flash = SARQ_ISFLASH(phase, water, chem) != 0;

  kesthost::Counts c;
  // The variables follow SARQ_IMIX1IDX's layout exactly: 5 + count per block, one pdrop per inlet,
  // and 2 more with several inlets.
  for (int64_t k = 1; k <= n; ++k) {
    for (int64_t s = 1; s <= t.nsub; ++s)
      if (t.c(s, k) > 0) c.variables += 5 + t.c(s, k);
    c.variables += 1;
  }
  c.variables += 2 * b2i(n > 1);

  const kesthost::detail::MixedCounts mixing =
      kesthost::detail::mixing_counts(t, n, n + 1, strm_class, phase, water, chem);
  const bool has_mixed = mixing.has_mixed;
  c.equations += mixing.counts.equations;
  c.nonzeros += mixing.counts.nonzeros;
  // Example with two inlets: 1 + 2 + 2 = 5 equations and 6 + 3 + 3 = 12 non-zeroes.
  c.equations += 1 + n + 2 * b2i(n > 1);
  c.nonzeros += 3 * n + (n > 1 ? (1 + n) + 3 : 0);
  const kesthost::Counts solid = kesthost::solid_counts(ns, has_mixed, has_mixed);
  c.equations += solid.equations;
  c.nonzeros += solid.nonzeros;

  // The flash is sized on the mixed column alone. The offset n * rows skips the n inlet columns,
  // and the solid ids start at row nsub + 1 of that column.
  if (flash) {
    // Stands in for a missing count array, so the flash then sees 0 components.
    static const int64_t kNone = 0;
    kesthost::FlashArgs f;
    f.nsub = 1;
    f.strm_class = 0;
    f.ncomp = ncomp ? &ncomp[n * t.rows] : &kNone;
    f.comp_ids = comp_ids ? &comp_ids[n * t.max_comp * t.rows] : nullptr;
    f.max_comp = t.max_comp;
    f.nsolid = ns;
    f.solid_ids = comp_ids ? &comp_ids[t.nsub * t.max_comp + n * t.max_comp * t.rows] : nullptr;
    f.thermo_rec = thermo_rec;
    f.phase = phase;
    f.water_comp = water;
    f.chem_flag = chem;
    f.chem_id = word(options, 25);
    f.port_count = 0;
    f.options = options;
    // The flash's enthalpy and molar-volume terms go to the caller's equation 1 only when a
    // "MIXED" substream exists, and are not recorded otherwise.
    f.h_eqn = f.v_eqn = b2i(has_mixed);
    const kesthost::Counts fc = kesthost::flash_counts(f);
    c.variables += fc.variables;
    c.equations += fc.equations;
    c.nonzeros += fc.nonzeros;
  }
  nvar += c.variables;
  neqn += c.equations;
  nnz += c.nonzeros;
}

// Shared pieces of the host's sizing of blocks that mix inlet streams into a
// mixed stream (the inlet mixer and the mixer block): the component table of
// the streams and the mixed stream's per-substream equations.
#pragma once
#include <cstdint>

#include "host/kesthost_sizing.h"

namespace kesthost::detail {

// Component counts and identifiers of a block's streams: one column per
// stream, `rows` positions per column (the substreams, then the solid part
// when the table has one), max_comp identifiers per position.
struct StreamTable {
  int64_t nsub = 0, rows = 0, max_comp = 0;
  const int64_t* ncomp = nullptr;
  const int64_t* comp_ids = nullptr;

  // Count of position (row) s in stream (column) m; 0 without counts.
  int64_t c(int64_t s, int64_t m) const { return ncomp ? ncomp[(s - 1) + (m - 1) * rows] : 0; }
  // Identifier of component q of position s in stream m.
  int64_t id(int64_t q, int64_t s, int64_t m) const {
    return comp_ids[(q - 1) + (s - 1) * max_comp + (m - 1) * max_comp * rows];
  }
  // The first of the counts and identifiers of stream m.
  const int64_t* counts_of(int64_t m) const { return ncomp ? ncomp + (m - 1) * rows : nullptr; }
  const int64_t* ids_of(int64_t m, int64_t s = 1) const {
    return comp_ids ? comp_ids + (s - 1) * max_comp + (m - 1) * max_comp * rows : nullptr;
  }
};

struct MixedCounts {
  Counts counts;           // equations and non-zeroes
  bool has_mixed = false;  // a substream named "MIXED" (its energy equations are kept)
};

// The mixed stream's equations for every substream s of the table, inlets in
// columns 1..inlets and the mixed stream in column `mixed`: MOLE_RATE (the
// mixed and each inlet's mole flow of s), for s above 1 TEMPERATURE and
// PRESSURE against substream 1, ENTHALPY and MOLAR_VOLUME (their own terms
// unless the substream is flashed: "MIXED" with the block's phase code, the
// others never), one per mixed component (the mixed fraction and flow, and
// each inlet's flow and fraction of every component with that identifier),
// and the substream's share of the enthalpy balance (the mixed flow and
// enthalpy, each inlet's flow and enthalpy).
MixedCounts mixing_counts(const StreamTable& t, int64_t inlets, int64_t mixed,
                          int64_t strm_class, int64_t phase, int64_t water, int64_t chem);

}  // namespace kesthost::detail

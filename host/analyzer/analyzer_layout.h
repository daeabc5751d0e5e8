// The analyzer's layout and sizing inside the reference host: one derivation
// of every ANLZR_IDX element from the analyzer's configuration, shared by
// SARQ_ANLZRIDX (positions) and SARQ_ANLZRNMZ (counts), and the closed counts
// of the three sub-model sections.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "host/kesthost_sizing.h"

namespace kesthost::analyzer {

// The configuration items the layout reads (arrays by their first element).
struct Input {
  int64_t nsubs = 1;
  int64_t stream_class = 0;
  const int64_t* sub_ncomp = nullptr;  // nsubs + 1 (the last: inert solids)
  const int64_t* comp_idx = nullptr;   // nmax per slot
  int64_t nmax = 0;
  const int64_t* thermo = nullptr;
  int64_t phase = 0, free_water = 0, chem_flag = 0, chem_rec = 0;
  const int64_t* options = nullptr;
  int64_t water_idx = 0;
  int64_t comp_units = 0;
  const int64_t *spgr = nullptr, *api = nullptr, *density = nullptr, *hhv = nullptr,
                *lhv = nullptr, *volat = nullptr, *rvp = nullptr;
  int64_t rvp_ncomp = 0;
  const int64_t* rvp_list_b = nullptr;
  int64_t nair = 0;
  const int64_t* flashpt = nullptr;
  const int64_t* flashpt_class = nullptr;
  int64_t nsum = 0, nratio = 0;
  const int64_t *tbp = nullptr, *d2887 = nullptr, *d86 = nullptr, *d1160 = nullptr;
  int64_t tbp_ncut = 0, d2887_ncut = 0, d86_ncut = 0, d1160_ncut = 0;
  const int64_t *visc = nullptr, *surf = nullptr, *tcond = nullptr;
  int64_t nupp = 0;
  const int64_t* upp_ids = nullptr;
  // User-property configuration (sizing only; null: no user properties).
  const int64_t* upp_pairs_a = nullptr;
  const int64_t* upp_list_d = nullptr;
  const int64_t* upp_work_a = nullptr;

  int64_t count(int64_t s) const;  // substream s's component count, 0 when none
  int64_t n() const { return count(1); }
};

// The per-substream elements SARQ_ANLZRIDX1 re-points.
inline constexpr int kPerSubstream[] = {7,  8,  9,  10, 11, 12, 21, 22, 23, 28, 29, 30,
                                        31, 70, 71, 72, 73, 74, 75, 92, 93, 94};

struct Layout {
  std::array<int64_t, 131> idx{};  // elements 1..130
  // Per substream s (entry s): the per-substream elements; all 0 for a
  // substream without components.
  std::vector<std::array<int64_t, 131>> sub;
  // Per substream: its ordinal among the substreams with components (0: none).
  std::vector<int64_t> ordinal;
  int64_t last = 0;   // the last position laid out
  bool flash = false;
  Counts flash_size;  // the flash section (variables, equations, non-zeroes)
};

Layout lay(const Input& in, int64_t before);

// One sub-model section: variables, equations, non-zeroes (n the analysed
// stream's component count).
Counts assay_counts(int64_t n, int64_t tbp, int64_t tbp_ncut, int64_t d2887, int64_t d2887_ncut,
                    int64_t d86, int64_t d86_ncut, int64_t d1160, int64_t d1160_ncut,
                    int64_t volat);
Counts rvp_counts(int64_t n, int64_t r, int64_t free_water);
Counts flashpt_counts(int64_t n);

// Variables (one equation each) and non-zeroes of the user properties, over
// the groups of in.upp_work_a (nothing without it).
Counts upp_counts(const Input& in, const Layout& l);
// The groups of each property (work_a) and the dependency table (work_b, 90
// words per property and substream) from the user-property library; either
// may be null.
void fill_upp_work(const Input& in, int64_t* work_a, int64_t* work_b);
// The two words of the property set that the property of `id` belongs to
// (blanks for an unknown id): what the evaluation routines, handed ids only,
// size the user-property part from.
void upp_set_words_of(int64_t id, int64_t* two_words);

}  // namespace kesthost::analyzer

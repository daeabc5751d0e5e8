// Shared pieces of the reference host's structure services: the one place
// where a non-zero is recorded, the range of the thermodynamic record, and
// inquiries answered by other parts of the host.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/kesthost_sizing.h"

namespace kesthost::detail {

// Records the pair (eqn, var) at element counter + 1 of the two lists and
// advances the counter. The write is skipped, and counted as an overflow,
// when the element lies before the lists or past the sized count of a list
// that lives in the store. Every entry goes to the non-zero log under origin.
void record_nonzero(const char* origin, int64_t a1, int64_t a2, int64_t a3, int64_t a4,
                    int64_t eqn, int64_t& counter, int64_t* nz_eqns, int64_t* nz_vars,
                    int64_t var);

// Word k (from 1) of a record handed over by its first element; `fallback`
// when there is no record.
inline int64_t word(const int64_t* record, int k, int64_t fallback = 0) {
  return record ? record[k - 1] : fallback;
}

// The component range of the thermodynamic record: f = max(1, word 13) and
// l = min(n, word 14); a missing record counts as words -1 and -1.
struct Range {
  int64_t first;
  int64_t last;
};
Range thermo_range(const int64_t* thermo_rec, int64_t n);
// The equilibrium range of a formulation: 1..n with option word 4 = 3, else
// thermo_range.
Range equilibrium_range(const int64_t* thermo_rec, const int64_t* options, int64_t n);

// Name of substream s of a stream class, trailing blanks dropped. Answered by
// the host's substream table when this build has one; otherwise substream 1
// is "MIXED" and the others carry names of their own.
std::string substream_name(int64_t strm_class, int64_t s);

// The stream kind of a substream set (0 material, 1 heat, 2 work); 0 for a
// class number or anything that is no live set.
int64_t stream_kind(int64_t handle);

inline int64_t positive(int64_t n) { return n > 0 ? n : 0; }

// A stream's component ids: `count` of them from `ids` (none when count < 1).
struct IdList {
  const int64_t* ids;
  int64_t count;
};
// For each outlet id, how many entries of the inlet lists, all inlets
// together, carry it (the m_c of the mixers' component balances). One pass
// over the inlets against the sorted outlet ids: matching every outlet id
// against every inlet list costs inlets x components squared instead, and the
// sizings run again on every residual and Jacobian request.
std::vector<int64_t> carriers(IdList outlet, const std::vector<IdList>& inlets);

// The formulation of one flash, as the host lays it out and sizes it. It
// repeats the flash builder's selection for the formulations the host
// knows; every other one is Other.
enum class FlashForm {
  Closed,
  StdVapLiq,
  StdLiqWater,
  StdThreePhase,
  ExtVapLiq,       // extended (slack) vapour-liquid or liquid-liquid
  ExtLiqWater,     // extended liquid with free water
  ExtVapLiqWater,  // extended vapour-liquid with free water
  ExtThreePhase,   // extended vapour-liquid-liquid
  ChemLiquid,      // chemistry, phase code -1
  ChemVapour,      // 1
  ChemVapLiq,      // 0
  ChemLiqLiq,      // -2
  ChemThreePhase,  // 3
  Other
};
inline bool is_chemistry(FlashForm f) {
  return f == FlashForm::ChemLiquid || f == FlashForm::ChemVapour ||
         f == FlashForm::ChemVapLiq || f == FlashForm::ChemLiqLiq ||
         f == FlashForm::ChemThreePhase;
}
struct FlashSelection {
  FlashForm form;
  // Free water as the flash uses it: a three-phase formulation (phase 3, any
  // formulation but the closed one) puts its second liquid in the third slot
  // with every component, so it has no free water.
  int64_t water_comp;
};
FlashSelection select_flash(int64_t chem_flag, const int64_t* options, int64_t phase,
                            int64_t water_comp);

// Equations and non-zeroes (the variables are left at 0) of an open-equation
// formulation's own section, the fugacity submodels' equations included; 0
// for any other form. `a.water_comp` is the flash's free water as
// select_flash gives it.
Counts standard_variant_counts(const FlashArgs& a, FlashForm form);

// The same for the extended (slack) formulations; 0 for any other form.
Counts extended_variant_counts(const FlashArgs& a, FlashForm form);

// Reaction and salt numbers of a chemistry for n components; all 0 for an
// unknown one.
struct ChemSizes {
  int64_t na = 0, nb = 0, nc = 0, ns = 0;
};
ChemSizes chemistry_sizes(int64_t chem_id, int64_t n);

// The chemistry formulations' own section (phase slots, their groups, the
// chemistry section and the true-species equations): variables, equations
// and non-zeroes, submodel equations included; further substreams, free
// water, entrainment and outlets are not in it. 0 for any other form.
Counts chemistry_variant_counts(const FlashArgs& a, FlashForm form);

// Salt terms of the outlet equations of the first substream (0 without
// chemistry).
int64_t chemistry_outlet_terms(const FlashArgs& a, bool out_vap, bool out_liq, bool out_wat);

}  // namespace kesthost::detail

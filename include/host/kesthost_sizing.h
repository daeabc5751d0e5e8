// Sizing of the reference host: closed counts of the sections that the host
// lays out for the library's builders, shared by the per-type sizing routines
// (SARQ_<T>NMZ) and by tests. Not part of a real platform's interface.
#pragma once
#include <cstdint>
#include <functional>

#include "host/hostapi.h"

namespace kesthost {

struct Counts {
  int64_t variables = 0;
  int64_t equations = 0;
  int64_t nonzeros = 0;
};

// The arguments of one embedded flash as the flash builder receives them (in
// its argument order; names, lists and counters left out). Arrays are given by
// their first element: ncomp has nsub entries, comp_ids max_comp per
// substream, options 100 words, thermo_rec the thermodynamic record.
struct FlashArgs {
  int64_t nsub = 1;
  int64_t strm_class = 0;
  const int64_t* ncomp = nullptr;
  const int64_t* comp_ids = nullptr;
  int64_t max_comp = 0;
  int64_t nsolid = 0;
  const int64_t* solid_ids = nullptr;
  const int64_t* thermo_rec = nullptr;
  int64_t phase = 0;
  int64_t water_comp = 0;
  int64_t chem_flag = 0;
  int64_t chem_id = 0;
  int64_t port_count = -1;
  int64_t mass_flag = 0;
  int64_t vol_flag = 0;
  const int64_t* options = nullptr;
  int64_t ss_route = 0;
  int64_t ent_liq_vap = 0;
  int64_t ent_wat_vap = 0;
  int64_t ent_sol_vap = 0;
  int64_t ent_vap_liq = 0;
  int64_t ent_wat_liq = 0;
  int64_t sol_outlet = 0;
  int64_t h_eqn = 0;
  int64_t v_eqn = 0;
  // Component type of an identifier (5 = inert solid), for the inert-solid
  // terms of the outlet equations and the type tests of the open-equation
  // formulations. Empty: for the outlets a component counts as an inert solid
  // when its identifier is among solid_ids; the formulations ask
  // SARQ_COMP_TYPE.
  std::function<int64_t(int64_t)> comp_type;
};

// Variables, equations and non-zeroes that one flash adds: its layout, its
// formulation variant (the closed one, the open-equation vapour-liquid,
// liquid with free water and vapour-liquid-liquid ones and the electrolyte-
// chemistry ones, whose reactions and class codes come from the chemistry
// registered under chem_id; the others add no equations until the reference
// host knows them), the further substreams and the outlet streams. As the flash builder does, a mass_flag above 2 counts
// as 2, a vol_flag below 0 as 0, and a three-phase formulation (phase code 3,
// any but the closed one) has no free water. Counts are for a build with an
// equation counter of 0 or more and non-zero feed and solid positions.
KESTHOST_API Counts flash_counts(const FlashArgs& args);

// Rows of the inlet-mixer component table: nsub, plus the solid row.
inline int64_t imix1_rows(int64_t nsub, int64_t solid_flag) {
  return (nsub > 0 ? nsub : 0) + (solid_flag == 1 ? 1 : 0);
}

}  // namespace kesthost

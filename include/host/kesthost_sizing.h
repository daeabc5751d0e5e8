// Sizing of the reference host: closed counts of the sections that the host
// lays out for the library's builders, shared by the per-type sizing routines
// (SARQ_<T>NMZ) and by tests. Not part of a real platform's interface.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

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

// The pattern SARQ_FLASHAS records for one embedded flash of n components:
// its 4n + 13 equations (9 more with free water) and their non-zeroes, plus
// the flash terms of the caller's enthalpy row and molar-volume row when
// those rows are given. `murphree` says whether the section has a Murphree
// position (a non-zero Murphree word). Variables are the caller's layout and
// are not counted here.
KESTHOST_API Counts flashas_counts(int64_t n, bool free_water, bool murphree, bool h_row,
                                   bool v_row);

// Variables of a run of substreams as the stream-variable builder lays them
// out: per substream with components, the flow bases it carries (MASS from
// mass flag 1, VOLUME with it when the volume flag is set too, STDVOL from
// mass flag 3), five state variables and one fraction per component. A
// substream without components takes nothing.
inline int64_t stream_block_vars(std::span<const int64_t> ncomp, int64_t mass_flag,
                                 int64_t vol_flag) {
  int64_t total = 0;
  for (int64_t n : ncomp) {
    if (n == 0) continue;
    const int64_t bases = (mass_flag >= 1 ? 1 : 0) + (mass_flag >= 1 && vol_flag >= 1 ? 1 : 0) +
                          (mass_flag >= 3 ? 1 : 0);
    total += bases + 5 + (n > 0 ? n : 0);
  }
  return total;
}

// The inert-solid part of a stream with ns solid components: the inert
// fraction, the solid stream (five state variables and ns fractions) and its
// sum; an equation per state quantity, per component, the phase fraction and
// the sum; two more non-zeroes in each of the caller's enthalpy and
// molar-volume equations that exist. Nothing without solid components.
inline Counts solid_counts(int64_t ns, bool enthalpy_eqn, bool volume_eqn) {
  if (ns <= 0) return {};
  return {7 + ns, 7 + ns, 15 + 7 * ns + (enthalpy_eqn ? 2 : 0) + (volume_eqn ? 2 : 0)};
}

// A relative-humidity block of n components, counted from its equation list:
// mass (mass, moles, mole weight), relative humidity (itself, vapour
// pressure, pressure, water's fraction), water's vapour pressure (itself,
// temperature, pressure), mole weight (itself and every fraction). Its
// variables are those the equations name plus the stream's enthalpy and
// molar volume, which complete the inlet port.
inline Counts humid_counts(int64_t n) {
  const int64_t fractions = n > 0 ? n : 0;
  const int64_t per_equation[] = {3, 4, 3, 1 + fractions};
  Counts c;
  for (int64_t k : per_equation) c.nonzeros += k;
  c.equations = 4;
  const int64_t stream = 5 + fractions;  // moles, temp, pres, enth, mvol, fractions
  const int64_t results = 4;             // mass, humidity, vapour pressure, mole weight
  c.variables = stream + results;
  return c;
}

// Rows of the inlet-mixer component table: nsub, plus the solid row.
inline int64_t imix1_rows(int64_t nsub, int64_t solid_flag) {
  return (nsub > 0 ? nsub : 0) + (solid_flag == 1 ? 1 : 0);
}

// ---- staged column ---------------------------------------------------------------

// A column configuration as NUV_COL_BASE_CREATE receives it (lists and tables
// by their first element; tables of 15, 10, 6 and 15 words per entry).
struct ColumnConfig {
  int64_t nc = 0;
  const int64_t* comp_ids = nullptr;
  const int64_t* thermo = nullptr;   // 75 words
  const int64_t* options = nullptr;  // 100 words
  int64_t phase = 0, water = 0, stages = 0;
  const int64_t* feed_heads = nullptr;
  const int64_t* feeds = nullptr;
  const int64_t* vap_header = nullptr;
  const int64_t* vap_draws = nullptr;
  const int64_t* liq_header = nullptr;
  const int64_t* liq_draws = nullptr;
  const int64_t* first_water = nullptr;
  const int64_t* water_draws = nullptr;
  int64_t heater_count = 0, cooler_count = 0, pressure_count = 0;
  const int64_t* coolers = nullptr;
  const int64_t* first_pa = nullptr;
  const int64_t* pumparounds = nullptr;
  const int64_t* murphree = nullptr;
  int64_t murphree_count = 0;
  const int64_t* vap_thermal = nullptr;
  const int64_t* liq_thermal = nullptr;
  int64_t feed_dp = 0, vol_flag = 0;
  bool norm_h = false;
};

// Variables, equations and non-zeroes of a staged column, counted from its
// variable and equation lists; `feed_sizes` holds the number of variables of
// each feed-list entry in list order (the entry's word 5). The pattern the
// host's column sparsity routine writes has one non-zero per equation and
// variable: max(variables, equations). The configuration must be one the
// library accepts (linked lists that end, segment lists that close).
struct ColumnCounts : Counts {
  std::vector<int64_t> feed_sizes;
};
KESTHOST_API ColumnCounts column_counts(const ColumnConfig& c);

}  // namespace kesthost

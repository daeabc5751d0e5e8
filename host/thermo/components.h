// The reference host's component table and the simulation's component list.
//
// The table holds every component the host knows. The simulation uses a list
// drawn from it (by default the whole table, in table order; tests choose
// another through kesthost_test.h); a component's identifier is its position
// in that list, from 1. Word 1 of SARQ_CMPNAME holds the list's length.
//
// Units of the constants:
//   mw      molecular weight, kg/kmol
//   tb      normal boiling point, K
//   tc, pc  critical temperature in K and pressure in kPa; omega acentric factor
//   vp_*    vapour pressure, ln(P / kPa) = vp_a - vp_b / (T / K + vp_c);
//           fitted around the normal boiling point (CO2: its sublimation
//           point), an extrapolation far from it; all three 0 for a
//           component with no vapour pressure (types 3, 5)
//   cp_*    heat capacity, J/(kmol K) = cp_a + cp_b T + cp_c T^2 + cp_d T^3,
//           T in K: ideal gas for volatile components, the condensed phase
//           otherwise
//   hhv, lhv higher and lower heating value, BTU/LB, 0 where nothing burns
//   vliq    liquid molar volume in m3/kmol, at 298.15 K for components that
//           are liquid there, else at the normal boiling point (solids: the
//           solid's molar volume)
//
// Exported so that the host's tests can reach it; the model library never
// includes this header.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "host/hostapi.h"

namespace kesthost::comp {

// Type codes of SARQ_COMP_TYPE.
enum : int64_t {
  kConventional = 1,  // takes part in vapour-liquid equilibrium
  kNonCondensable = 2,  // a light gas far above its critical point: no
                        // vapour pressure, no equilibrium of its own
  kNonVolatile = 3,   // stays in the liquid (a dissolved salt)
  kInertSolid = 5,    // carried as an inert solid
};

struct KESTHOST_API Component {
  const char* name;
  const char* alias;         // a second name that finds the component
  const char* abbreviation;  // SARQ_COMPABBR's text
  const char* formula;
  double mw;
  int64_t type;
  bool water;
  double tb, tc, pc, omega;
  double vp_a, vp_b, vp_c;
  double cp_a, cp_b, cp_c, cp_d;
  double vliq;
  double co2 = 0.0;  // kg of CO2 per kg burnt
  // Heating values, mass basis, BTU/LB (0 where nothing burns).
  double hhv = 0.0, lhv = 0.0;

  bool has_vapour_pressure() const { return vp_b != 0.0; }
  // Vapour pressure in kPa at t kelvin; 0 without vapour pressure.
  double vapour_pressure(double t) const;
  // Heat capacity in J/(kmol K) at t kelvin.
  double heat_capacity(double t) const;
};

// Every component the host knows, in table order.
KESTHOST_API std::span<const Component> table();
// A table entry by name or alias (case-insensitive, blanks around ignored,
// ends at a NUL); null when the table has none.
KESTHOST_API const Component* find(std::string_view name);

// The simulation's component list.
KESTHOST_API int64_t count();
// The component of identifier id (1..count()); null otherwise.
KESTHOST_API const Component* by_id(int64_t id);
// The identifier of a named component (name or alias as for find()); 0 when
// the list does not hold it.
KESTHOST_API int64_t id_of(std::string_view name);
// The identifier of water; 0 when the list holds none.
KESTHOST_API int64_t water_id();
// Refills the per-identifier tables of SARQ_CRITPROP from the list.
void publish_critprop();
// Remakes the per-component tables that DMS_IPOFF1 and DMS_IPOFF4 point
// into from the list.
void publish_offsets();

// Test rows (kesthost::components_add_pseudo): appended after the fixed
// table and to the end of the simulation's list; their texts must outlive
// them. drop_test_rows removes every one from both.
void add_test_rows(std::span<const Component> rows);
void drop_test_rows();

}  // namespace kesthost::comp

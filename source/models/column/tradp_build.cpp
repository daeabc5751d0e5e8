// The tray pressure-drop structure builder.
#include <algorithm>
#include <string>

#include "models/column/dp_common.h"
#include "models/column/tradp.h"
#include "models/common/builder.h"

namespace kest::tradp {

// Clamps a negative count to 0 and turns any tray type other than valve or bubble cap into sieve.
// A calculation flag is on only when it equals exactly 1. Positions run from b = 2n+10, and the
// fixed group ends at b+50. After it come the optional groups in a set order: gradient (5), the
// tray type's own group (valve 5, sieve 3, bubble cap 4), then downcomer (7). nvar is the last
// position used. Example: n = 3, sieve, both flags on gives b = 16, gradient_first = 67,
// tray_first = 72, downcomer_first = 75, nvar = 81. A group's first position is set only when that
// group is present.
Layout layout(int64_t n, int64_t tray_type, int64_t dcalc, int64_t gcalc) {
  Layout l;
  l.n = std::max<int64_t>(n, 0);
  l.type = (tray_type == kValve || tray_type == kBubbleCap) ? tray_type : kSieve;
  l.gradient = gcalc == 1;
  l.downcomer = dcalc == 1;
  l.b = 2 * l.n + 10;
  int64_t next = l.b + 51;
  if (l.gradient) {
    l.gradient_first = next;
    next += 5;
  }
  l.tray_first = next;
  next += l.type == kValve ? 5 : l.type == kSieve ? 3 : 4;
  if (l.downcomer) {
    l.downcomer_first = next;
    next += 7;
  }
  l.nvar = next - 1;
  return l;
}

namespace {

using dp::kP1;
using dp::kP3;
using dp::kP4;
using dp::kP6;
using dp::kP7;

using dp::Var;

constexpr int64_t kTypeDimless = build::kTypeDimensionless;

}  // namespace
}  // namespace kest::tradp

using namespace kest;
using namespace kest::tradp;

// Builds the stream variables, then the tray variables, then the equations with their nonzeros,
// into the caller's arrays. count, ids, dcalc, gcalc and tray_type are the inputs that shape the
// result; nvar, neqn and nnz bound the arrays' sizes.
extern "C" void nuv_tradp_build(
    const char*, const char*, const char*, char* names, const int64_t& count, const int64_t* ids,
    const int64_t& dcalc, const int64_t& gcalc, const int64_t& tray_type, const int64_t&,
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const int64_t&,
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const int64_t&,
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const int64_t&,
    const int64_t&, const int64_t&, const int64_t*, const int64_t& nvar, const int64_t& neqn,
    const int64_t& nnz, double* init, double* lower, double* upper, double* aux,
    int64_t* nz_vars, int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters,
    char* spec_letters, int64_t* port_codes, char* spec_quals, int64_t* var_types,
    const int64_t&, const int64_t& err_unit, int64_t& errors, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t) {
  // The solve scales are not the builder's: it gets no array for them.
  const build::Arrays arrays{init,      lower,        upper,         aux,          nullptr,
                             nz_vars,   nz_eqns,      var_names,     eqn_names,    class_letters,
                             spec_letters, port_codes, spec_quals,   var_types};
  // Negative sizes from the caller are clamped to 0 so the builder never receives a negative
  // limit.
  const build::Limits limits{std::max<int64_t>(nvar, 0), std::max<int64_t>(neqn, 0),
                             std::max<int64_t>(nnz, 0)};
  // The builder advances these counters by reference as it appends variables, equations and
  // nonzeros.
  int64_t nv = 0, ne = 0, nz = 0;
  build::Builder b(arrays, limits, nv, ne, nz);
  const Layout L = layout(count, tray_type, dcalc, gcalc);
  // Stream variables are appended first, so every tray position below is an offset from s.b, the
  // base this call returns.
  const dp::StreamPart s = dp::stream_part(b, names, L.n, ids, errors);
  const int64_t B = s.b;
  // layout has already reduced the type to one of the three, so exactly one of these flags is
  // true.
  const bool valve = L.type == kValve, sieve = L.type == kSieve, bubble = L.type == kBubbleCap;

  // Tray geometry and hydraulics, b+15 to b+50.
  const Var fixed[] = {
      {"Tray Type", 'N', kTypeDimless},
      {"Tray Diameter", 'N', dp::kTypeLength},
      {"Mean Flow Path", 'N', dp::kTypeLength},
      {"Weir Height", 'N', dp::kTypeLength},
      {"Weir Length", 'N', dp::kTypeLength},
      {"Tray Thickness", 'N', dp::kTypeLength},
      {bubble ? "Riser Area" : "Hole Area", 'N', dp::kTypeArea},
      {bubble ? "Riser Diameter" : "Hole Diameter", 'N', dp::kTypeLength},
      {"Hole Pattern", 'N', kTypeDimless},
      {"Pitch", 'N', dp::kTypeLength},
      {"Active Area", 'N', dp::kTypeArea},
      {"Number of Passes", 'N', kTypeDimless},
      {"Superficial Velocity", 'B', dp::kTypeVelocity},
      {"Hole Superficial Velocity", 'B', dp::kTypeVelocity},
      {"F Factor", 'B', build::kTypeNone},
      {"Hole F Factor", 'B', build::kTypeNone},
      {"C Factor", 'B', dp::kTypeVelocity},
      {"GPM", 'B', build::kTypeNone},
      {"GPM per Unit Weir", 'B', build::kTypeNone},
      {"Number of Trays", 'N', kTypeDimless},
      {"Total Pressure Drop", 'B', build::kTypePressureDrop},
      {"DP per Tray", 'B', build::kTypePressureDrop},
      {"Tray Head", 'B', dp::kTypeHead},
      {"Dry Tray Head", 'B', dp::kTypeHead},
      {"K1", 'B', build::kTypeNone},
      {"K2", 'B', build::kTypeNone},
      {"K3", 'B', build::kTypeNone},
      {"Clear Liquid Head", 'B', dp::kTypeHead},
      {"Dynamic Seal", 'B', dp::kTypeHead},
      {"Aeration Factor", 'B', kTypeDimless},
      {"Adj Aeration Factor", 'B', kTypeDimless},
      {"Aeration Parameter", 'N', kTypeDimless},
      {"Froth Height", 'B', dp::kTypeLength},
      {"Froth Density", 'B', kTypeDimless},
      {"Liquid Height Over Weir", 'B', dp::kTypeLength},
      {"Weir Constriction Factor", 'B', kTypeDimless},
  };
  // Appended only when the gradient flag is on, straight after the fixed group, so these five fill
  // positions G to G+4 in this order.
  const Var gradient[] = {
      {"Hydraulic Gradient", 'B', build::kTypeNone},
      {"Corrected Hydraulic Gradient", 'B', build::kTypeNone},
      {"Hydraulic Radius", 'B', build::kTypeNone},
      {"Liquid Reynolds Number", 'B', kTypeDimless},
      {"Tray Friction Factor", 'B', build::kTypeNone},
  };
  // The valve, sieve and bubble-cap groups all start at the same position T; only the one matching
  // the tray type is appended.
  const Var valves[] = {
      {"Valve Mass", 'N', dp::kTypeMass},
      {"Valve Area", 'N', dp::kTypeArea},
      {"Open Valve K2", 'N', build::kTypeNone},
      {"Partially Open Valve K2", 'N', build::kTypeNone},
      {"Valve K3", 'N', build::kTypeNone},
  };
  const Var sieves[] = {
      {"Discharge_Coefficient", 'B', build::kTypeNone},
      {"Hole Area Over Active Area", 'B', kTypeDimless},
      {"Sieve Hole Aspect Ratio", 'B', kTypeDimless},
  };
  const Var caps[] = {
      {"Skirt Clearance", 'N', dp::kTypeLength},
      {"Slot Height", 'N', dp::kTypeLength},
      {"Annular Area", 'N', dp::kTypeArea},
      {"Slot Area", 'N', dp::kTypeArea},
  };
  const Var downcomer[] = {
      {"Downcomer Depth", 'N', dp::kTypeLength},
      {"Downcomer Elevation", 'N', dp::kTypeLength},
      {"Downcomer Area", 'N', dp::kTypeArea},
      {"Downcomer Aeration Factor", 'B', kTypeDimless},
      {"Downcomer Seal", 'B', dp::kTypeLength},
      {"Downcomer Backup", 'B', dp::kTypeLength},
      {"Downcomer Head Loss", 'B', dp::kTypeHead},
  };
  // The groups must be appended in the order layout assumes: fixed, gradient, tray type,
  // downcomer. Otherwise the positions computed from L below would name the wrong variables.
  const auto add = [&](std::span<const Var> group) { dp::add_variables(b, group); };
  add(fixed);
  // Gives Total Pressure Drop (B+35) port code 3. It sits right after the fixed group because its
  // position does not depend on the optional groups.
  b.port(B + 35, 3);
  if (L.gradient) add(gradient);
  if (valve) add(valves);
  if (sieve) add(sieves);
  if (bubble) add(caps);
  if (L.downcomer) add(downcomer);

  // Positions.
  const int64_t vap_moles = 1, liq_moles = s.n + 6;
  // The stream-part properties the equations read, at fixed offsets from B.
  const int64_t dvv = B + 2, dvr = B + 3, dlv = B + 6, dlr = B + 7, dlmu = B + 9;
  // Offsets from B, each matching the index of the name in the fixed list plus 15. Example: Tray
  // Diameter is the list's second entry, so it sits at B+16.
  const int64_t diameter = B + 16, flow_path = B + 17, weir_height = B + 18,
                weir_length = B + 19, thickness = B + 20, hole_area = B + 21,
                hole_diameter = B + 22, pitch = B + 24, active_area = B + 25;
  const int64_t u = B + 27, uh = B + 28, ff = B + 29, hff = B + 30, cf = B + 31, gpm = B + 32,
                gpmw = B + 33, trays = B + 34, total = B + 35, per_tray = B + 36,
                tray_head = B + 37, dry = B + 38, k1 = B + 39, k2 = B + 40, k3 = B + 41,
                clear = B + 42, seal = B + 43, aer = B + 44, adj = B + 45, aer_par = B + 46,
                froth_h = B + 47, froth_d = B + 48, how = B + 49, wcf = B + 50;
  // G and D are read even when their groups are absent. They are used only under L.gradient and
  // L.downcomer, so an unset value never reaches an equation.
  const int64_t G = L.gradient_first, T = L.tray_first, D = L.downcomer_first;
  const int64_t hg = G, chg = G + 1, rh = G + 2, re = G + 3, tff = G + 4;
  // Valve: mass, area, open K2, partial K2, K3. Sieve: discharge, ratio,
  // aspect. Bubble cap: skirt, slot height, annular area, slot area.
  const int64_t v_mass = T, v_area = T + 1, v_k2o = T + 2, v_k2p = T + 3, v_k3 = T + 4;
  // These alias the valve positions, since all tray-type groups start at T. Sieve names are used
  // only under sieve and cap names only under bubble.
  const int64_t cd = T, ratio = T + 1, aspect = T + 2;
  const int64_t skirt = T, slot_h = T + 1, annular = T + 2, slot_a = T + 3;
  const int64_t dc_depth = D, dc_elev = D + 1, dc_area = D + 2, dc_aer = D + 3, dc_seal = D + 4,
                dc_backup = D + 5, dc_loss = D + 6;

  // Creates an equation with its nonzeros and returns its index. Keep the index when a later flag
  // may append more nonzeros through more().
  const auto eq = [&](std::string_view name, std::initializer_list<dp::Nz> nzs) {
    return dp::equation(b, name, nzs);
  };
  const auto more = [&](int64_t e, std::initializer_list<dp::Nz> nzs) {
    dp::more_nz(b, e, nzs);
  };

  // Each entry pairs a dp pattern code with a variable position and adds one nonzero in that
  // variable's column.
  eq("Total Pressure Drop", {{kP1, total}, {kP4, per_tray}, {kP4, trays}});
  eq("Superficial Vapor Velocity", {{kP4, u}, {kP4, active_area}, {kP4, vap_moles}, {kP4, dvv}});
  eq("Hole Superficial Vapor Velocity",
     {{kP4, uh}, {kP4, hole_area}, {kP4, vap_moles}, {kP4, dvv}});
  eq("F Factor", {{kP4, ff}, {kP4, u}, {kP4, dvr}});
  eq("Hole F Factor", {{kP4, hff}, {kP4, uh}, {kP4, dvr}});
  eq("C Factor", {{kP4, cf}, {kP4, dlr}, {kP4, dvr}, {kP4, ff}});
  eq("Liquid GPM", {{kP1, gpm}, {kP4, liq_moles}, {kP4, dlv}});
  eq("GPM per Unit Weir Length", {{kP4, gpmw}, {kP4, weir_length}, {kP1, gpm}});
  eq("DP Per Tray", {{kP1, per_tray}, {kP4, tray_head}, {kP4, dlr}});
  // The index is kept so the downcomer backup can join this equation when the downcomer is
  // calculated.
  const int64_t head_loss = eq("Head Loss Per Tray", {{kP3, tray_head}, {kP3, dry}, {kP3, clear}});
  if (L.downcomer) more(head_loss, {{kP3, dc_backup}});
  // Valve trays append the valve mass and area to the dry head equation, so its nonzero count
  // depends on the tray type.
  const int64_t dry_eq = eq("Dry Tray Head Loss", {{kP4, dry}, {kP4, dlr}, {kP4, k1}, {kP4, k2},
                                                   {kP4, hff}, {kP4, k3}});
  if (valve) more(dry_eq, {{kP4, v_mass}, {kP4, v_area}});
  // Only bubble caps give K1 a dependence on stream properties and cap geometry. The other types
  // pin K1 with a single kP6 nonzero.
  if (bubble)
    eq("K1", {{kP1, k1}, {kP4, dvr}, {kP4, dlr}, {kP4, slot_h}, {kP4, skirt}, {kP4, vap_moles},
              {kP4, dvv}, {kP4, slot_a}});
  else
    eq("K1", {{kP6, k1}});
  // Every type gets exactly one K2 equation: valve from its two K2 inputs, sieve from the
  // discharge coefficient, bubble cap from annular and hole areas.
  if (valve)
    eq("K2", {{kP3, k2}, {kP3, v_k2o}, {kP3, v_k2p}});
  else if (sieve)
    eq("K2", {{kP4, k2}, {kP4, cd}});
  else
    eq("K2", {{kP1, k2}, {kP4, annular}, {kP4, hole_area}});
  // Only valves tie K3 to an input (Valve K3); the other types pin it with a single kP6 nonzero.
  if (valve)
    eq("K3", {{kP7, k3}, {kP7, v_k3}});
  else
    eq("K3", {{kP6, k3}});
  // These three equations define the sieve group's variables, so they exist exactly when that
  // group was appended.
  if (sieve) {
    eq("Discharge Coefficient", {{kP4, cd}, {kP4, ratio}, {kP4, aspect}});
    eq("Hole to Active Area Ratio", {{kP4, ratio}, {kP4, active_area}, {kP1, hole_area}});
    eq("Hole Aspect Ratio Calculation", {{kP4, aspect}, {kP4, hole_diameter}, {kP1, thickness}});
  }
  eq("Clear Liquid Head Loss", {{kP1, clear}, {kP4, seal}, {kP4, adj}});
  // The dynamic seal gains slot height for bubble caps and the hydraulic gradient with the flow
  // path when the gradient is on. Both appends can apply to one equation.
  const int64_t seal_eq = eq("Dynamic Seal", {{kP1, seal}, {kP1, weir_height}, {kP1, how}});
  if (bubble) more(seal_eq, {{kP1, slot_h}});
  if (L.gradient) more(seal_eq, {{kP4, hg}, {kP4, flow_path}});
  eq("Aeration Factor", {{kP4, aer}, {kP4, ff}});
  eq("Adjusted Aeration Factor", {{kP4, adj}, {kP4, aer}, {kP4, aer_par}});
  // With the downcomer on, the froth height also depends on the downcomer backup.
  const int64_t froth_eq = eq("Froth Height", {{kP4, froth_h}, {kP4, froth_d}, {kP1, clear}});
  if (L.downcomer) more(froth_eq, {{kP1, dc_backup}});
  eq("Froth Density", {{kP1, froth_d}, {kP4, ff}});
  eq("Height of Liquid Over Weir", {{kP1, how}, {kP4, wcf}, {kP4, gpmw}});
  eq("Weir Constriction Factor", {{kP4, wcf}, {kP4, gpm}, {kP4, weir_length}, {kP4, diameter}});
  // The gradient has two forms. Bubble caps use cap geometry directly, while the other types go
  // through the friction factor and hydraulic radius defined just below.
  if (L.gradient) {
    if (bubble)
      eq("Hydraulic Gradient",
         {{kP1, hg}, {kP4, weir_height}, {kP4, how}, {kP4, flow_path}, {kP4, skirt},
          {kP4, pitch}, {kP4, hole_diameter}, {kP4, hole_area}, {kP4, gpm}, {kP4, diameter},
          {kP4, weir_length}, {kP4, annular}});
    else
      eq("Hydraulic Gradient", {{kP1, hg}, {kP4, tff}, {kP4, flow_path}, {kP4, rh},
                                {kP4, weir_length}, {kP4, diameter}, {kP4, gpm}, {kP4, clear}});
    // For bubble caps the correction also depends on F factor, GPM, diameter and weir length.
    const int64_t corrected = eq("Corrected Hydraulic Gradient", {{kP1, chg}, {kP4, hg}});
    if (bubble)
      more(corrected, {{kP4, ff}, {kP4, gpm}, {kP4, diameter}, {kP4, weir_length}});
    eq("Hydraulic Radius", {{kP1, rh}, {kP4, froth_h}, {kP4, weir_length}, {kP4, diameter}});
    eq("Liquid Reynolds Number", {{kP1, re}, {kP4, rh}, {kP4, dlr}, {kP4, dlmu},
                                  {kP4, weir_length}, {kP4, diameter}, {kP4, gpm}, {kP4, clear}});
    eq("Friction Factor", {{kP1, tff}, {kP4, weir_height}, {kP4, re}});
  }
  // Four equations for the seven downcomer variables; depth, elevation and area are inputs ('N').
  if (L.downcomer) {
    eq("Downcomer Aeration Factor", {{kP1, dc_aer}, {kP4, dvr}, {kP4, aer_par}});
    eq("Downcomer Seal", {{kP1, dc_seal}, {kP4, seal}, {kP4, aer}, {kP1, dc_elev}});
    eq("Downcomer Backup", {{kP1, dc_backup}, {kP1, clear}, {kP1, dry}, {kP1, dc_seal},
                            {kP1, dc_loss}, {kP4, dc_depth}, {kP4, dc_aer}});
    eq("Downcomer Head Loss", {{kP1, dc_loss}, {kP4, gpm}, {kP4, dc_area}});
  }
  // Runs after the last equation. Example: sieve trays with both flags on give 14 + 3 + 8 + 5 + 4
  // = 34 equations.
  dp::equation_initials(b, neqn);
  // Runs last, with the builder's final counts and the caller's nvar, neqn and nnz; problems go to
  // err_unit and errors.
  dp::count_check(b, nvar, neqn, nnz, err_unit, errors);
}

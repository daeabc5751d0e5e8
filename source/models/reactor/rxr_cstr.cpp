// The stirred tank: one flat list of variables and equations, no points.
#include "models/reactor/rxr_cstr.h"

namespace kest::rxr {

// Names are handed to the Namer in a fixed order. Variables come first, then a count check and
// normalise of the variable names. Equations follow, then a second count check and the sparsity
// output. Moving a call changes the order in which names reach the Namer.
void name_cstr(const Inputs& in, Namer& n) {
  n.preset();
  const int64_t nc = in.components();
  const Basis b = basis(in);
  // When option word 4 is 42, outlet TEMP takes spec 'N' and HEAT LOAD loses it; otherwise it is
  // the other way round.
  const bool temp_profile = in.ropt_word(4) == 42;
  const KineticItems k = kinetic_items(in);
  const UserSets u = user_sets(in);

  for (const char* end : {"Inlet_", "Outlet_"}) {
    const std::string s(end);
    const bool inlet = s == "Inlet_";
    // Inlet items get spec 'N' and port 101, and outlet items get spec 0 and port -102. Outlet
    // TEMP is the one exception, since it follows temp_profile.
    const char spec = inlet ? 'N' : 0;
    const int64_t port = inlet ? 101 : -102;
    n.var({s + "MOLES", 11, spec, port});
    n.var({s + "TEMP", 22, inlet || temp_profile ? 'N' : char(0), port});
    n.var({s + "PRES", 20, spec, port});
    n.var({s + "ENTH", 39, spec, port});
    n.var({s + "MVOL", 43, spec, port});
    for (int64_t c = 1; c <= nc; ++c) n.var({s + comp(in, c), 85, spec, port});
    n.var({s + "MW"});
    n.var({s + "molar_conc", 37});
    // Basis items appear only for a nonzero basis code: one per component, named end plus
    // component plus the basis suffix, with the basis type.
    if (b.code != 0)
      for (int64_t c = 1; c <= nc; ++c) n.var({s + comp(in, c) + std::string(b.suffix), b.type});
  }
  n.var({"Reactor Volume", 27, 'N'});
  n.var({"Residence Time", 24});
  // The two solid-phase variables are named only when option word 30 is 1.
  if (in.ropt_word(30) == 1) {
    n.var({"PARTICLE_DENSITY", 38, 'N'});
    n.var({"VOID_FRACTION", 44, 'N'});
  }
  for (const Item& it : kinetic_parameters(in)) n.var(it);
  for (const Item& it : stoichiometry_variables(in)) n.var(it);
  for (const auto& c : k.conc_vars) n.var({c});
  for (const auto& c : k.kfwd) n.var({c});
  for (const auto& c : k.keq) n.var({c});
  // User variables: common, then groups, then reaction-bound; each kind of
  // set's variables before its port variables.
  auto user_range = [&](size_t first, size_t last) {
    for (size_t s = first; s < last; ++s)
      for (const Item& it : u.vars[s]) n.var(it);
    for (size_t s = first; s < last; ++s)
      for (const Item& it : u.ports[s]) n.var(it);
  };
  // With no user sets, neither variables nor ports are named. Otherwise the ranges are set 0, then
  // sets 1 up to common_and_groups, then the rest. For example, 5 sets with common_and_groups 3
  // give [0,1), [1,3) and [3,5).
  if (!u.vars.empty()) {
    user_range(0, 1);
    user_range(1, u.common_and_groups);
    user_range(u.common_and_groups, u.vars.size());
  }
  for (const auto& c : k.rate) n.var({c});
  for (const auto& c : k.ngen) n.var({c});
  n.var({"HEAT LOAD", 13, temp_profile ? char(0) : 'N', -214});
  n.var({"PRESSURE DROP", 75, 'N'});
  count_check(in.err_unit, true, n.nvar(), n.var_count());
  normalise(n.arrays().var_names, n.nvar(), false);

  for (const char* e : {"Inlet MW", "Inlet volume", "AMW", "Molar Conc"}) n.eq(e);
  if (b.code != 0) {
    for (int64_t c = 1; c <= nc; ++c) n.eq(std::string(b.inlet) + comp(in, c));
    for (int64_t c = 1; c <= nc; ++c) n.eq(std::string(b.outlet) + comp(in, c));
  }
  for (const auto& e : stoichiometry_equations(in)) n.eq(e);
  n.eq("Molar Enthalpy");
  n.eq("Molar Volume");
  for (const auto& e : k.conc_eqns) n.eq(e);
  // These keep the variable order above except for user items. User variables sit between the
  // equilibrium and rate variables, while user equations come after the generation equations.
  for (const auto* list : {&k.kfwd, &k.keq, &k.rate, &k.ngen, &u.eqns})
    for (const auto& e : *list) n.eq(e);
  n.eq("Total Mass Balance");
  for (int64_t c = 1; c <= nc; ++c) n.eq("Component Mass Balance " + comp(in, c));
  for (const char* e : {"Energy Balance", "Momentum Balance", "Residence Time"}) n.eq(e);
  count_check(in.err_unit, false, n.neq(), n.eq_count());
  sparsity_output(in, n);
}

}  // namespace kest::rxr

// The lists of the three tubular models: reactor-wide variables, the point
// template and the equation sections, in the library's order.
#include <initializer_list>

#include "models/reactor/rxr_axial.h"

namespace kest::rxr {

namespace {
using Names = std::vector<std::string>;

// Appender bound to one item list. Every form pushes to the end, so list order is call order.
struct Add {
  std::vector<Item>& to;
  // Names are paired with types by position, and names beyond the type list get type 0. spec and
  // port apply to every name in the call.
  void operator()(std::initializer_list<const char*> names, std::initializer_list<int64_t> types,
                  char spec = 0, int64_t port = 0) const {
    auto t = types.begin();
    for (const char* nm : names) {
      const int64_t type = t != types.end() ? *t++ : 0;
      to.push_back({nm, type, spec, port});
    }
  }
  void one(std::string name, int64_t type = 0, char spec = 0, int64_t port = 0) const {
    to.push_back({std::move(name), type, spec, port});
  }
  void all(const std::vector<Item>& items) const {
    to.insert(to.end(), items.begin(), items.end());
  }
  // Only the name is given; the other fields take Item's defaults.
  void names(const Names& ns, const std::string& prefix = "") const {
    for (const auto& nm : ns) to.push_back({prefix + nm});
  }
};

void append(Names& to, std::initializer_list<const char*> names) {
  to.insert(to.end(), names.begin(), names.end());
}
// Prefixes every name, e.g. prefix "Bubl " and a name "R1" give "Bubl R1".
void append(Names& to, const Names& names, const std::string& prefix = "") {
  for (const auto& n : names) to.push_back(prefix + n);
}

// The stream ends every tubular model shares.
void stream_ends(const Inputs& in, const Add& w) {
  // Inlet items carry spec 'N' and port 101, and outlet items spec 0 and port -102. These are the
  // same ports as the stirred tank's ends.
  w({"INLET_MOLES", "INLET_TEMP", "INLET_PRES", "INLET_ENTH", "INLET_MVOL"}, {11, 22, 20, 39, 43},
    'N', 101);
  for (int64_t c = 1; c <= in.components(); ++c) w.one("INLET_" + comp(in, c), 85, 'N', 101);
  w.one("INLET_MW");
  w.one("INLET_CONC", 37);
  w({"OUTLET_MOLES", "OUTLET_TEMP", "OUTLET_PRES", "OUTLET_ENTH", "OUTLET_MVOL"},
    {11, 22, 20, 39, 43}, 0, -102);
  for (int64_t c = 1; c <= in.components(); ++c) w.one("OUTLET_" + comp(in, c), 85, 0, -102);
  w.one("OUTLET_MW");
  w.one("OUTLET_CONC", 37);
}

// Kinetic parameters, stoichiometric coefficients and user port variables
// close every reactor-wide list.
void wide_tail(const Inputs& in, const UserSets& u, const Add& w) {
  // Only user port variables are added here. User variables themselves go into the point list
  // through point_kinetics.
  w.all(kinetic_parameters(in));
  w.all(stoichiometry_variables(in));
  for (const auto& set : u.ports) w.all(set);
}

// Flattens every user set in set order, prefixing each name. Each item is copied in the loop, so u
// is left unchanged.
std::vector<Item> user_variables(const UserSets& u, const std::string& prefix = "") {
  std::vector<Item> out;
  for (const auto& set : u.vars)
    for (Item it : set) {
      it.name = prefix + it.name;
      out.push_back(it);
    }
  return out;
}

void basis_items(const Inputs& in, const Add& w, const std::string& prefix) {
  const Basis b = basis(in);
  // A basis code of 0 adds nothing; otherwise one item per component, named prefix plus component
  // plus suffix, with the basis type.
  if (b.code == 0) return;
  for (int64_t c = 1; c <= in.components(); ++c)
    w.one(prefix + comp(in, c) + std::string(b.suffix), b.type);
}

// The inlet section of the plug-flow tube and the trickle bed.
Names tube_inlet(const Inputs& in, int64_t heat) {
  Names e{"Inlet moles"};
  // Heat option 42 drops the inlet temperature row, and option 43 adds the initial gas average
  // temperature row further down.
  if (heat != 42) e.push_back("Inlet temp");
  append(e, {"Inlet pres", "Initial DH", "Initial Heat Load"});
  const Basis b = basis(in);
  if (b.code != 0)
    for (int64_t c = 1; c <= in.components(); ++c) e.push_back(std::string(b.inlet) + comp(in, c));
  append(e,
         {"Inlet MW", "Inlet Molar Conc", "Initial Residence Time", "Initial ID ", "Initial OD "});
  if (heat == 43) e.push_back("Initial Gas Average Temperature ");
  append(e, stoichiometry_equations(in));
  return e;
}

// final_heat adds the final heat of reaction row. pfr_lists passes true and tbr_lists passes
// false.
Names tube_outlet(const Inputs& in, int64_t heat, bool final_heat) {
  Names e{"Outlet moles", "Outlet temp", "Outlet pres", "Outlet enth", "Outlet mvol"};
  for (int64_t c = 1; c <= in.components(); ++c) e.push_back("Outlet mf " + comp(in, c));
  append(e, {"Outlet MW", "Outlet CONC", "Final Residence Time", "Final ID ", "Final OD ",
             "Total Residence Time ", "Total Pressure Drop", "Total Length", "Total Heat Load"});
  if (final_heat) e.push_back("Final Heat of Reaction");
  if (heat == 43) e.push_back("Bridge Wall Temperature");
  return e;
}

// Without conc_prefix, every name just gets prefix. With conc_prefix, each concentration equation
// name drops its first 10 characters and takes conc_prefix in their place. Such names must be at
// least 10 characters long, or substr throws std::out_of_range.
Names kinetic_equations(const KineticItems& k, const UserSets& u, const std::string& prefix = "",
                        const std::string& conc_prefix = "") {
  Names e;
  for (const auto& c : k.conc_eqns)
    e.push_back(conc_prefix.empty() ? prefix + c : conc_prefix + c.substr(10));
  append(e, k.kfwd, prefix);
  append(e, k.keq, prefix);
  append(e, k.rate, prefix);
  append(e, k.ngen, prefix);
  append(e, u.eqns, prefix);
  return e;
}

// Point order is concentrations, forward constants, equilibrium constants, user variables, rates,
// then generation terms. kinetic_equations keeps the same kinds but puts user equations after
// generation.
void point_kinetics(const KineticItems& k, const UserSets& u, const Add& w,
                    const std::string& prefix = "") {
  w.names(k.conc_vars, prefix);
  w.names(k.kfwd, prefix);
  w.names(k.keq, prefix);
  w.all(user_variables(u, prefix));
  w.names(k.rate, prefix);
  w.names(k.ngen, prefix);
}

// Fired-tube equation rows. Both tube models append them to their initial and general sections
// when heat is 43.
const Names kFiredTube = {"Gas Temperature",
                          "Gas Temperature Square",
                          "Gas Temperature 4th Power",
                          "Front Face Temperature",
                          "Front Face Temperature Square",
                          "Front Face Temperature 4th Power",
                          "Total Heat FLux",
                          "Radiant Heat FLux",
                          "Convective Heat FLux",
                          "inside wall temperature",
                          "inside coke temperature",
                          "bulk temperature"};

// avg_type sets only GAS_TEMP_AVG's type: pfr_lists passes 0 and tbr_lists passes 22.
void fired_tube_points(const Add& p, int64_t avg_type) {
  p({"GAS_TEMP", "GAS_TEMP_K_2", "GAS_TEMP_K_4", "GAS_TEMP_AVG", "FRONTFACE_TEMP", "FF_TEMP_K_2",
     "FF_TEMP_K_4", "RADIANT_HEAT_FLUX", "CONV_HEAT_FLUX"},
    {22, 0, 0, avg_type, 22, 0, 0, 0, 0});
  p.one("COKE_THICKNESS", 17, 'N');
  p({"T_OUTSIDE_WALL", "T_INSIDE_WALL", "T_INSIDE_COKE"}, {22, 22, 22});
}

// cold_plane_type sets COLD_PLANE_AREA's type (1 from pfr, 17 from tbr). Every item here has port
// 13, and all but the bridge wall temperature carry spec 'N'.
void fired_tube_wide(const Add& w, int64_t cold_plane_type) {
  w({"GAS_TEMP_PROF_MULTIPLIER", "GAS_TEMP_PROF_LENGTH_SHIFT", "GAS_TEMP_BASE",
     "GAS_TEMP_PROF_COEF1", "GAS_TEMP_PROF_COEF2", "GAS_TEMP_PROF_COEF3", "GAS_TEMP_PROF_COEF4",
     "VIEW_FACTOR", "COLD_PLANE_EFFECT", "COLD_PLANE_AREA", "PERIPHERAL_MALDISTRIBUTION"},
    {44, 44, 22, 0, 0, 0, 0, 44, 44, cold_plane_type, 44}, 'N', 13);
  w.one("BRIDGE_WALL_TEMPERATURE", 22, 0, 13);
}
}  // namespace

// Builds the wide and point item lists and the inlet, initial, general and outlet equation lists.
// Each is shaped by the same flags: heat (option word 4), model (word 5), cat (word 14 equal to
// 2), plus h43, rep and ke derived from them. For example, model 52 sets both rep and ke, while
// model 56 sets only rep.
AxialLists pfr_lists(const Inputs& in) {
  AxialLists l;
  const int64_t heat = in.ropt_word(4), model = in.ropt_word(5);
  const bool cat = in.ropt_word(14) == 2, h43 = heat == 43;
  const bool rep = model == 52 || model == 56, ke = model == 51 || model == 52;
  const KineticItems k = kinetic_items(in);
  const UserSets u = user_sets(in);

  const Add w{l.wide};
  stream_ends(in, w);
  w.one("TOTAL_RESIDENCE_TIME", 24);
  w.one("INITIAL_RESIDENCE_TIME", 24, 'N');
  w.one("FINAL_RESIDENCE_TIME", 24);
  w.one("TOTAL_PRESSURE_DROP", 75);
  w.one("INIT_HEAT_LOAD", 13);
  w.one("TOTAL_HEAT_LOAD", 13, 0, -214);
  w.one("FINAL_HEAT_RXN", 13);
  w({"TOTAL_REACTOR_LENGTH", "INITIAL_REACTOR_LENGTH"}, {17, 17}, 'N');
  w.one("FINAL_REACTOR_LENGTH", 17);
  w({"REACTOR_INLET_OD", "REACTOR_INLET_ID"}, {17, 17}, 'N');
  w({"REACTOR_OUTLET_OD", "REACTOR_OUTLET_ID"}, {17, 17});
  w.one("REACTOR_ID_SLOPE", 44, 'N');
  // Model 51 adds two wide items, 52 adds six and 56 adds four; any other model adds none.
  if (model == 51) w({"DP_FACTOR", "ROUGHNESS"}, {44, 17}, 'N');
  if (model == 52)
    w({"PARTICLE_DENSITY", "PARTICLE_DIAMETER", "VOID_FRACTION", "DP_FACTOR", "DP_TURB_COEF",
       "DP_LAM_COEF"},
      {38, 17, 44, 44, 44, 44}, 'N');
  if (model == 56)
    w({"PARTICLE_DENSITY", "PARTICLE_DIAMETER", "VOID_FRACTION", "DP_FACTOR"}, {38, 17, 44, 44},
      'N');
  if (h43) w.one("NU_WALL_FACT", 44, 'N');
  if (cat) w.one("NU_CAT_FACT", 44, 'N');
  // Seven names but only two types: the first two names get 44 and the remaining five get 0.
  if (heat == 41)
    w({"HEAT_FLUX_PROF_MULTIPLIER", "HEAT_FLUX_PROF_LENGTH_SHIFT", "BASE_HEAT_FLUX",
       "HEAT_FLUX_PROF_COEF1", "HEAT_FLUX_PROF_COEF2", "HEAT_FLUX_PROF_COEF3",
       "HEAT_FLUX_PROF_COEF4"},
      {44, 44}, 'N', 13);
  // Seven names with types 44, 44, 31, then 0 for the last four.
  if (heat == 42)
    w({"TEMPERATURE_PROF_MULTIPLIER", "TEMPERATURE_LENGTH_SHIFT", "TEMPERATURE_OFFSET",
       "TEMPERATURE_PROF_COEF1", "TEMPERATURE_PROF_COEF2", "TEMPERATURE_PROF_COEF3",
       "TEMPERATURE_PROF_COEF4"},
      {44, 44, 31}, 'N', 13);
  if (h43) {
    fired_tube_wide(w, 1);
    w({"BRIDGE_WALL_TEMPERATURE_OFFSET", "CONV_HEAT_TRANSFER_COEF", "TUBE_THERM_COND",
       "COKE_THERM_COND"},
      {31, 16, 23, 23}, 'N', 13);
  }
  wide_tail(in, u, w);

  const Add p{l.point};
  p({"Z", "RES TIME", "LENGTH", "MOLES", "TEMP", "PRES", "ENTH", "MVOL"},
    {44, 24, 17, 11, 22, 20, 39, 43});
  basis_items(in, p, "");
  p.one("MW");
  p({"CONC", "DENSITY", "VISCOSITY"}, {37, 38, 26});
  if (h43) p.one("VISCOSITY_WALL", 26);
  // A tube with both h43 and cat gets these items once, not twice, as with PR below.
  if (h43 || cat) p({"THERM_COND", "HEAT CAPACITY"}, {23, 15});
  p({"VELOCITY", "RE"}, {25, 44});
  if (rep) p.one("REP", 44);
  if (ke) p({"KE DENSITY", "FRICTION FACTOR"}, {0, 44});
  if (h43 || cat) p.one("PR", 44);
  if (h43) p({"NU_WALL", "HT_COEF_WALL"}, {44, 16});
  if (cat) p({"NU_CAT", "HT_COEF_CAT", "CAT_TEMPERATURE"}, {44, 16, 22});
  point_kinetics(k, u, p);
  if (cat) p.one("HEAT_RXN");
  p.one("TOTAL_HEAT_RXN", 13);
  if (h43) fired_tube_points(p, 0);
  p({"TOTAL_HEAT_FLUX", "HEAT_LOAD", "ID", "OD", "AREA"}, {0, 13, 17, 17, 1});

  l.inlet = tube_inlet(in, heat);
  const Names kin = kinetic_equations(k, u);
  // The property rows the initial and general blocks share.
  auto properties = [&](Names& e, bool general) {
    append(e, {"AMW", "Molar Conc", "Density", "Viscosity"});
    if (h43 || cat) append(e, {"Thermal conductivity", "heat capacity"});
    if (h43) e.push_back("viscosity at wall Temperature");
    append(e, {"velocity", "Reynolds No"});
    if (rep) e.push_back("particle Reynolds No");
    if (ke)
      append(e, {general ? "Kinetic Energy density" : "Kinetic Energy Density", "Friction Factor"});
    if (h43 || cat) e.push_back("Prandtl number");
    if (h43) append(e, {"Nusselt number", "Wall heat transfer coeff"});
  };
  auto catalyst = [&](Names& e) {
    if (cat)
      append(e, {"Particle Nusselt number", "Particle heat transfer coeff", "Heat of Reaction",
                 "catalyst temperature"});
  };
  // The initial section has no derivative rows and ends with Z, Length and Area.
  Names& i0 = l.initial;
  append(i0, {"Molar Enthalpy", "Molar Volume"});
  append(i0, kin);
  i0.push_back("Total heat of reaction");
  properties(i0, false);
  if (heat == 41) i0.push_back("Heat Flux");
  if (heat == 42) append(i0, {"Temperature", "Initial Heat Flux"});
  if (h43) append(i0, kFiredTube);
  catalyst(i0);
  append(i0, {"Z", "Length", "Area"});

  // Compared with the initial section, this adds dMOLE/dZ, one dCi/dZ per component, dP/dZ,
  // enthalpy and dHEAT/dZ, plus ID, OD and Residence Time at the end.
  Names& g = l.general;
  append(g, {"Molar Enthalpy", "Molar Volume"});
  append(g, kin);
  append(g, {"Total heat of reaction", "dMOLE/dZ"});
  for (int64_t c = 1; c <= in.components(); ++c) g.push_back("dCi/dZ " + comp(in, c));
  properties(g, true);
  g.push_back("dP/dZ");
  if (heat == 41) g.push_back("Heat Flux");
  if (heat == 42) g.push_back("Temperature");
  if (h43) {
    append(g, kFiredTube);
    g.push_back("Average Gas Temperature");
  }
  append(g, {"Enthalpy", "dHEAT/dZ"});
  catalyst(g);
  // The catalyst rows come before these geometry rows in both sections.
  append(g, {"Z", "Length", "Area", "ID", "OD", "Residence Time"});

  l.outlet = tube_outlet(in, heat, true);
  return l;
}

// Particle items are always present in the wide list, and each point always carries vapour and
// liquid phases. Only heat varies the lists, through the same 41, 42 and 43 branches as pfr_lists
// but with space-separated names for 41 and 42.
AxialLists tbr_lists(const Inputs& in) {
  AxialLists l;
  const int64_t heat = in.ropt_word(4);
  const bool h43 = heat == 43;
  const KineticItems k = kinetic_items(in);
  const UserSets u = user_sets(in);
  const int64_t nc = in.components();

  const Add w{l.wide};
  stream_ends(in, w);
  w.one("TOTAL_RESIDENCE_TIME", 24);
  w.one("INITIAL_RESIDENCE_TIME", 24, 'N');
  w.one("FINAL_RESIDENCE_TIME", 24);
  // Unlike in pfr_lists, TOTAL_PRESSURE_DROP carries spec 'N' here, and DP_FACTOR below does not.
  w.one("TOTAL_PRESSURE_DROP", 75, 'N');
  w.one("INIT_HEAT_LOAD", 13);
  w.one("TOTAL_HEAT_LOAD", 13, 0, -214);
  w({"TOTAL_REACTOR_LENGTH", "INITIAL_REACTOR_LENGTH"}, {17, 17}, 'N');
  w.one("FINAL_REACTOR_LENGTH", 17);
  w({"REACTOR_INLET_OD", "REACTOR_INLET_ID"}, {17, 17}, 'N');
  w({"REACTOR_OUTLET_OD", "REACTOR_OUTLET_ID"}, {17, 17});
  w.one("REACTOR_ID_SLOPE", 44, 'N');
  w({"PARTICLE_DENSITY", "PARTICLE_DIAMETER", "VOID_FRACTION"}, {38, 17, 44}, 'N');
  w.one("DP_FACTOR", 44);
  if (heat == 41)
    w({"HEAT FLUX PROF MULTIPLIER", "HEAT FLUX PROF LENGTH SHIFT", "BASE HEAT FLUX",
       "HEAT FLUX PROF COEF1", "HEAT FLUX PROF COEF2", "HEAT FLUX PROF COEF3",
       "HEAT FLUX PROF COEF4"},
      {44, 44}, 'N', 13);
  if (heat == 42)
    w({"TEMPERATURE PROF MULTIPLIER", "TEMPERATURE LENGTH SHIFT", "TEMPERATURE OFFSET",
       "TEMPERATURE PROF COEF1", "TEMPERATURE PROF COEF2", "TEMPERATURE PROF COEF3",
       "TEMPERATURE PROF COEF4"},
      {44, 44, 31}, 'N', 13);
  if (h43) {
    // Passes 17 as COLD_PLANE_AREA's type and adds HEAT_TRANSFER_COEF_WALL after the other four.
    fired_tube_wide(w, 17);
    w({"BRIDGE_WALL_TEMPERATURE_OFFSET", "CONV_HEAT_TRANSFER_COEF", "TUBE_THERM_COND",
       "COKE_THERM_COND", "HEAT_TRANSFER_COEF_WALL"},
      {31, 16, 23, 23, 16}, 'N', 13);
  }
  wide_tail(in, u, w);

  const Add p{l.point};
  p({"Z", "RES TIME", "LENGTH", "MOLES", "TEMP", "PRES", "ENTH", "MVOL"},
    {44, 24, 17, 11, 22, 20, 39, 43});
  basis_items(in, p, "");
  p.one("VAP FRAC", 44);
  // Each phase has five stream items, nc _MF items, one sum item and nc _FUG items. With nc 2, for
  // example, that is 10 items per phase.
  for (const char* ph : {"VAP", "LIQ"}) {
    const std::string s(ph);
    p.one(s + " MOLES", 11);
    p.one(s + " TEMP", 22);
    p.one(s + " PRES", 20);
    p.one(s + " ENTH", 39);
    p.one(s + " MVOL", 43);
    for (int64_t c = 1; c <= nc; ++c) p.one(s + " " + comp(in, c) + "_MF");
    p.one(s + " SUM mf");
    for (int64_t c = 1; c <= nc; ++c) p.one(s + " " + comp(in, c) + "_FUG");
  }
  for (int64_t c = 1; c <= nc; ++c) p.one("MASS FLUX " + comp(in, c), 70);
  p.one("IF AREA", 67, 'N');
  p({"VAP MW", "VAP CONC", "LIQ MW", "LIQ CONC"}, {0, 37, 0, 37});
  point_kinetics(k, u, p);
  if (h43) fired_tube_points(p, 22);
  p({"HEAT_FLUX", "HEAT_LOAD", "ID", "OD", "AREA"}, {0, 13, 17, 17, 1});

  l.inlet = tube_inlet(in, heat);
  // This is the shared head of the initial and general sections: the total rows, each phase's
  // rows, the VL Equilibrium row and the kinetic equations.
  Names phases{"Total Molar Enthalpy", "Total Molar Volume"};
  // The five stream rows use the long word (Vapor, Liquid), while the component rows use the short
  // one (VAP, LIQ).
  for (const auto& [ph, word] : {std::pair{"VAP", "Vapor"}, std::pair{"LIQ", "Liquid"}}) {
    const std::string s(ph), t(word);
    for (const char* q : {" Moles", " Temp", " Pres", " Enth", " mvol"}) phases.push_back(t + q);
    for (int64_t c = 1; c <= nc; ++c) phases.push_back(s + " " + comp(in, c) + " mf");
    phases.push_back(s + " Sum Mole Fractions");
    for (int64_t c = 1; c <= nc; ++c) phases.push_back(s + " " + comp(in, c) + " fug");
  }
  phases.push_back("VL Equilibrium");
  append(phases, kinetic_equations(k, u));
  const Names amw{"VAP AMW", "VAP Molar Conc", "LIQ AMW", "LIQ Molar Conc"};

  Names& i0 = l.initial;
  append(i0, phases);
  for (int64_t c = 1; c <= nc; ++c) i0.push_back("Initial Mass FLux " + comp(in, c));
  append(i0, amw);
  if (heat == 41) i0.push_back("Heat Flux");
  if (heat == 42) append(i0, {"Temperature", "Initial Heat Flux"});
  if (h43) append(i0, kFiredTube);
  append(i0, {"Z", "Length", "Area"});

  Names& g = l.general;
  append(g, phases);
  g.push_back("Total dMOLE/dZ");
  // All vapour derivative rows come before all liquid ones, each in component order.
  for (int64_t c = 1; c <= nc; ++c) g.push_back("Vap dCi/dZ " + comp(in, c));
  for (int64_t c = 1; c <= nc; ++c) g.push_back("Liq dCi/dZ " + comp(in, c));
  append(g, amw);
  g.push_back("dP/dZ");
  if (heat == 41) g.push_back("Heat Flux");
  if (heat == 42) g.push_back("Temperature");
  if (h43) {
    append(g, kFiredTube);
    g.push_back("Average Gas Temperature");
  }
  append(g, {"Enthalpy", "dHEAT/dZ", "Z", "Length", "Area", "ID", "OD", "Residence Time"});

  l.outlet = tube_outlet(in, heat, false);
  return l;
}

// Reads no option words, unlike the tubes. Per point it has the mixture items, then a bubble phase
// and an emulsion phase. Each phase has its own basis items and kinetics under a "BUBL " or "EMUL
// " prefix.
AxialLists bfb_lists(const Inputs& in) {
  AxialLists l;
  const KineticItems k = kinetic_items(in);
  const UserSets u = user_sets(in);
  const int64_t nc = in.components();
  const Basis b = basis(in);

  const Add w{l.wide};
  stream_ends(in, w);
  w.one("AVG_BED_TEMP", 22, 'N');
  w.one("TOTAL_RESIDENCE_TIME", 24);
  w.one("INITIAL_RESIDENCE_TIME", 24, 'N');
  w.one("FINAL_RESIDENCE_TIME", 24);
  w.one("DP_FACTOR", 44, 'N');
  w.one("TOTAL_PRESSURE_DROP", 75);
  w.one("INIT_HEAT_LOAD", 13);
  w.one("TOTAL_HEAT_LOAD", 13, 0, -214);
  w.one("TOTAL_BED_HEIGHT", 17);
  w.one("INITIAL_BED_HEIGHT", 17, 'N');
  w.one("FINAL_BED_HEIGHT", 17);
  w.one("REACTOR_DIAMETER", 17, 'N');
  w.one("REACTOR_AREA", 1);
  w.one("HEAT_TRANSFER_AREA", 17, 'N');
  w({"TOTAL_CAT_INVENTORY", "INITIAL_CAT_INVENTORY"}, {18, 18}, 'N');
  w.one("FINAL_CAT_INVENTORY", 18);
  w.one("WHSV");
  w({"SPHERICITY", "PARTICLE_DENSITY", "PARTICLE_DIAMETER"}, {44, 38, 17}, 'N');
  w({"AR", "REMF", "UMF", "EMF"}, {44, 44, 25, 44});
  w({"EBUBL", "HOLE_DENSITY"}, {44, 78}, 'N');
  w.one("INITIAL_BUBL_DIA", 17);
  w({"INITIAL_BUBL_DIA_FACT", "BUBL_GROWTH_RATE_FACT", "BUBL_VEL_FACT1", "BUBL_VEL_FACT2",
     "BUBL_HOLDUP_FACT", "GAS_EXG_RATE_FACT"},
    {44, 44, 44, 44, 44, 44}, 'N');
  wide_tail(in, u, w);

  const Add p{l.point};
  p({"Z", "RES TIME", "BED_HEIGHT", "MOLES", "TEMP", "PRES", "ENTH", "MVOL"},
    {44, 24, 17, 11, 22, 20, 39, 43});
  basis_items(in, p, "");
  p({"MW", "CONC", "DENSITY", "VISCOSITY", "VELOCITY", "RE", "REP", "BUBL_DIAMETER",
     "BUBL_GROWTH_RATE", "BUBL_VEL", "BUBL_HOLDUP", "AVG_BED_VOIDAGE", "GAS_EXG_RATE",
     "CAT_INVENTORY"},
    {0, 37, 38, 26, 25, 44, 44, 17, 44, 25, 44, 44, 59, 18});
  for (const char* ph : {"BUBL ", "EMUL "}) {
    const std::string s(ph);
    p.one(s + "MOLES", 11);
    p.one(s + "TEMP", 22);
    p.one(s + "PRES", 20);
    p.one(s + "ENTH", 39);
    p.one(s + "MVOL", 43);
    // The phase prefix goes before the component name, e.g. "BUBL " plus component plus suffix.
    basis_items(in, p, s);
    p.one(s + "MW");
    p.one(s + "CONC", 37);
    // Every kinetic and user variable is named twice, once per phase prefix.
    point_kinetics(k, u, p, s);
  }
  p.one("TOTAL_HEAT_FLUX");
  p.one("HEAT_LOAD", 13);

  Names& e = l.inlet;
  // Bed temp takes the place of the tubes' inlet temperature row.
  append(e, {"Inlet moles", "Bed temp", "Inlet pres", "Initial DH", "Initial Heat Load"});
  if (b.code != 0)
    for (int64_t c = 1; c <= nc; ++c) e.push_back(std::string(b.inlet) + comp(in, c));
  append(e, {"Inlet MW", "Inlet Molar Conc", "Initial Residence Time", "Initial Cat Inventory",
             "Reactor Area", "Inlet Bubble Diameter", "Inlet Bubl moles", "Inlet Bubl temp",
             "Inlet Bubl pres"});
  if (b.code != 0) {
    // "Inlet mf " becomes "Inlet Bubl mf ".
    const std::string bubl = "Inlet Bubl " + std::string(b.inlet.substr(6));
    for (int64_t c = 1; c <= nc; ++c) e.push_back(bubl + comp(in, c));
  }
  append(e, {"Inlet Emul moles", "Inlet Emul temp", "Inlet Emul pres"});
  append(e, stoichiometry_equations(in));

  // conc_word is "Rate_Conc " for the initial section and "Rate Conc " for the general one. The
  // concentration rows therefore become, e.g., "Bubl Rate_Conc " plus each name from its 11th
  // character on.
  auto phases = [&](Names& to, const char* conc_word) {
    append(to, {"Molar Enthalpy", "Molar Volume", "Bubl Molar Enthalpy", "Bubl Molar Volume",
                "Emul Molar Enthalpy", "Emul Molar Volume"});
    for (const char* ph : {"Bubl ", "Emul "})
      append(to, kinetic_equations(k, u, ph, std::string(ph) + conc_word));
  };
  Names& i0 = l.initial;
  phases(i0, "Rate_Conc ");
  // The initial section has derivative rows for the emulsion only.
  for (int64_t c = 1; c <= nc; ++c) i0.push_back("Emul dCi/dZ " + comp(in, c));
  append(i0, {"AMW",
              "Molar Conc",
              "Density",
              "Viscosity",
              "velocity",
              "Reynolds No",
              "particle Reynolds No",
              "Bubl AMW",
              "Bubl Molar Conc",
              "Emul AMW",
              "Emul Molar Conc",
              "Initial Bubble Diameter",
              "AR",
              "REmf",
              "Umf",
              "Emf",
              "Average Bed Voidage",
              "Bubble Velocity",
              "Bubble Holdup",
              "Bubble Growth Rate",
              "Gas Exchange Rate",
              "Initial Heat Flux",
              "Z",
              "Height"});

  Names& g = l.general;
  phases(g, "Rate Conc ");
  // The general section adds a total molar flow row, one Ci row per component and derivative rows
  // for both phases.
  append(g, {"Total Molar Flow", "Bubl dMOLE/dZ", "Emul dMOLE/dZ"});
  for (int64_t c = 1; c <= nc; ++c) g.push_back("Ci " + comp(in, c));
  for (int64_t c = 1; c <= nc; ++c) g.push_back("Bubl dCi/dZ " + comp(in, c));
  for (int64_t c = 1; c <= nc; ++c) g.push_back("Emul dCi/dZ " + comp(in, c));
  append(g, {"AMW",
             "Molar Conc",
             "Density",
             "Viscosity",
             "velocity",
             "Reynolds No",
             "particle Reynolds No",
             "Bubl AMW",
             "Bubl Molar Conc",
             "Emul AMW",
             "Emul Molar Conc",
             "Average Bed Voidage",
             "Bubble Velocity",
             "Bubble Holdup",
             "Bubble Growth Rate",
             "Gas Exchange Rate",
             "Bubble Diameter",
             "dP/dZ",
             "P BUBL",
             "P EMUL",
             "Enthalpy",
             "Temperature",
             "T BUBL",
             "T EMUL",
             "dHEAT/dZ",
             "Z",
             "Height",
             "Residence Time",
             "Catalyst Weight"});

  // Built inline rather than with tube_outlet: height and catalyst weight replace the tubes' ID,
  // OD and length, and WHSV and Catalyst Inventory are added.
  Names& o = l.outlet;
  append(o, {"Outlet moles", "Outlet temp", "Outlet pres", "Outlet enth", "Outlet mvol"});
  for (int64_t c = 1; c <= nc; ++c) o.push_back("Outlet mf " + comp(in, c));
  append(o, {"Outlet MW", "Outlet CONC", "Final Residence Time", "Final Height ",
             "Final Catalyst Weight ", "Total Residence Time ", "Total Pressure Drop",
             "Catalyst Inventory", "WHSV", "Total Heat Load"});
  return l;
}

}  // namespace kest::rxr

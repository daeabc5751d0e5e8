// Equations of a flash's outlet streams: each outlet takes its phase's
// temperature and pressure, and its flows, enthalpy, molar volume and
// composition from the phase, plus what other phases entrain into it, less
// what it loses by entrainment, plus the salts and inert solids routed to it.
#pragma once
#include <cstdint>
#include <string>

namespace kest::flash {

// Outlet names (the outlet buffers): blank for an outlet not built.
struct OutletNames {
  std::string vap, liq, wat;
};

// The flash builder's arguments the outlet equations read.
struct OutletArgs {
  int64_t nsub;
  int64_t strm_class;
  const int64_t* ncomp;
  const int64_t* comp_ids;
  int64_t max_comp;
  int64_t nsolid;
  const int64_t* solid_ids;
  int64_t phase;
  int64_t water_comp;
  int64_t chem_flag;
  int64_t mass_flag;
  int64_t vol_flag;
  int64_t ent_liq_vap;
  int64_t ent_wat_vap;
  int64_t ent_sol_vap;
  int64_t ent_vap_liq;
  int64_t ent_wat_liq;
  int64_t sol_outlet;
  int64_t sol_moles, sol_enth, sol_mvol, sol_comp;
};

// Appends the equations of every outlet the layout built (vapour, liquid,
// water), substream by substream, after neqn; advances neqn and nnz.
void outlet_equations(const OutletArgs& a, const OutletNames& names, char* eqn_names,
                      int64_t* nz_vars, int64_t* nz_eqns, int64_t& neqn, int64_t& nnz);

}  // namespace kest::flash

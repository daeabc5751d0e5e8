// One embedded flash configuration for the layout and sizing tests: holds the
// arrays a builder would hand over and calls the host with them.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"

struct FlashCase {
  std::vector<int64_t> ncomp{3};
  int64_t phase = 0;
  int64_t water = 0;
  int64_t chem = 0;
  int64_t chem_id = 0;
  int64_t mass = 0, vol = 0;
  int64_t elv = 0, ewv = 0, esv = 0, evl = 0, ewl = 0, sol_outlet = 0;
  std::array<int64_t, 100> options{};
  std::array<int64_t, 100> thermo{};
  std::vector<int64_t> comp_ids;  // max_comp per substream; default 1..n
  std::vector<int64_t> solid_ids;
  int64_t h_eqn = 0, v_eqn = 0;
  int64_t ss_route = 0;

  FlashCase() {
    thermo[12] = -1;  // words 13 and 14 as the thermodynamic reader presets them
    thermo[13] = -1;
  }

  int64_t nsub() const { return static_cast<int64_t>(ncomp.size()); }
  int64_t max_comp() const {
    int64_t m = 1;
    for (int64_t c : ncomp) m = c > m ? c : m;
    return m;
  }
  const int64_t* ids() {
    if (comp_ids.empty()) {
      comp_ids.assign(static_cast<size_t>(max_comp() * nsub()), 0);
      for (int64_t s = 0; s < nsub(); ++s)
        for (int64_t q = 0; q < max_comp(); ++q) comp_ids[s * max_comp() + q] = 100 * (s + 1) + q + 1;
    }
    return comp_ids.data();
  }

  // Lays the flash out after nvar; returns the new counter.
  int64_t layout(int64_t nvar) {
    const int64_t n = nsub(), cls = 0;
    SARQ_FLASHENT_IDX(nvar, n, cls, ncomp.data(), phase, water, chem, chem_id, options.data(),
                      mass, vol, elv, ewv, esv, evl, ewl, sol_outlet);
    return nvar;
  }

  kesthost::FlashArgs args() {
    kesthost::FlashArgs a;
    a.nsub = nsub();
    a.ncomp = ncomp.data();
    a.comp_ids = ids();
    a.max_comp = max_comp();
    a.nsolid = static_cast<int64_t>(solid_ids.size());
    a.solid_ids = solid_ids.empty() ? nullptr : solid_ids.data();
    a.thermo_rec = thermo.data();
    a.phase = phase;
    a.water_comp = water;
    a.chem_flag = chem;
    a.chem_id = chem_id;
    a.mass_flag = mass;
    a.vol_flag = vol;
    a.options = options.data();
    a.ss_route = ss_route;
    a.ent_liq_vap = elv;
    a.ent_wat_vap = ewv;
    a.ent_sol_vap = esv;
    a.ent_vap_liq = evl;
    a.ent_wat_liq = ewl;
    a.sol_outlet = sol_outlet;
    a.h_eqn = h_eqn;
    a.v_eqn = v_eqn;
    return a;
  }

  kesthost::Counts counts() { return kesthost::flash_counts(args()); }
};

// Restores automatic outlet streams when a test ends.
struct OutletMode {
  explicit OutletMode(kesthost::FlashOutlets m) { kesthost::flash_outlets(m); }
  ~OutletMode() { kesthost::flash_outlets(kesthost::FlashOutlets::Auto); }
};

// The probe family: a block that holds its own feed stream (and inert-solid
// section) and one flash, sized from the host's flash counts, built like a
// family's create (base create, presets, builder, self-check) and then
// released. What the build wrote is copied out for the test.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kest::test {

struct FlashConfig {
  int64_t strm_class = 0;
  std::vector<int64_t> ncomp{3};        // per substream; its size is nsub
  std::vector<int64_t> comp_ids;        // max_comp per substream; empty: 1..n each
  std::vector<int64_t> solid_ids;       // inert solids; a solid section when not empty
  std::vector<int64_t> thermo;          // empty: 100 words, 13 and 14 at -1
  std::vector<int64_t>* thermo_after = nullptr;  // receives the record after the build
  std::array<int64_t, 100> options{};   // option words 1..100 at [0..99]
  int64_t phase = 0;
  int64_t water_comp = 0;
  int64_t chem_flag = 0;
  int64_t chem_id = 0;
  int64_t port_count = -1;
  int64_t mass_flag = 0;
  int64_t vol_flag = 0;
  int64_t ss_route = 0;
  int64_t ent_liq_vap = 0, ent_wat_vap = 0, ent_sol_vap = 0, ent_vap_liq = 0, ent_wat_liq = 0;
  int64_t sol_outlet = 0;
  bool h_eqn = false, v_eqn = false;    // the probe's own enthalpy / volume equations
  int64_t outlet_ports = 0;
  int64_t neqn_start = 0;               // -1: names only
  bool true_inlet = false;              // a stream of its own for the true species
                                        // (else the feed stands for it)
  std::string flash_name = "FL";
  std::string liq_name = "LIQOUT", vap_name = "VAPOUT", wat_name = "WATOUT";
  std::string liq_phase = "LIQ", vap_phase = "VAP", wat_phase = "WAT";
  // Added to the sized counts, to see the self-check fail.
  int64_t extra_vars = 0, extra_eqns = 0, extra_nz = 0;
};

struct NonZero {
  int64_t eqn, var;
  int64_t a1, a2, a3, a4;
  std::string origin;  // "SARQ_NEXT_NZ" or the host submodel that recorded it
};

struct FlashResult {
  // Counts the build reached and the counts the block was sized for.
  int64_t nvar = 0, neqn = 0, nnz = 0;
  int64_t sized_vars = 0, sized_eqns = 0, sized_nz = 0;
  int64_t own_vars = 0, own_eqns = 0;  // the probe's own, before the flash
  int64_t layout_end = 0;              // nvar the host's layout left
  std::array<int64_t, 101> layout{};   // the layout table after the build
  int64_t port_count = 0;
  int64_t errors = 0;                  // the self-check's error count
  bool check_ok = false;
  std::string history;                 // history device during the build
  std::string messages;                // the message unit (listing and box)
  // What the build wrote, by position (entry 0 unused).
  std::vector<std::string> var_names, eqn_names;
  std::vector<char> spec;
  std::vector<int64_t> ports, types;
  std::vector<double> init, scales;    // initial values (word 43), solve scales (word 35)
  std::vector<NonZero> nz;             // in recording order
  int64_t feed_moles = 0, sol_moles = 0, sol_frac = 0;
  std::vector<int64_t> thermo_after;   // the thermodynamic record after the build

  // Position of the variable named exactly so; 0 when none.
  int64_t var(const std::string& name) const;
  int64_t eqn(const std::string& name) const;
  // Variables of equation e in recording order.
  std::vector<int64_t> vars_of(int64_t e) const;
  std::vector<NonZero> nz_of(int64_t e) const;
};

FlashResult run_flash(const FlashConfig& config);

// The start of a probe create: a block sized by r's sized counts, its arrays
// preset with the default spec letter, recorded as the block being built, and
// the history and non-zero log cleared. 0 when no block could be made.
int64_t start_probe(const FlashResult& r, char default_spec);

// The end of a probe create: the self-check of r's counters (nvar, neqn,
// nnz) against its sized counts on the message unit, what the build wrote
// inside the sized arrays copied into r, and the block released.
void finish_probe(int64_t block, FlashResult& r);

}  // namespace kest::test

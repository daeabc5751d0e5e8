// Working context shared by the electrolyte-chemistry section and the
// chemistry formulations: counters, writer, abbreviations, prefixes, class
// codes and salts, and the equation groups several formulations share.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "models/common/builder.h"
#include "models/flash/flash.h"
#include "models/flash/flash_equilibrium.h"
#include "models/flash/flash_internal.h"

namespace kest::flash::detail {

using kest::build::kNzA;
using kest::build::kNzB;
using kest::build::kNzC;
using kest::build::kNzD;
using kest::build::kNzE;

// Word k of the layout (Fk) and element i of the group at word k (Fk[i]).
inline int64_t F(int k) { return word(k); }
inline int64_t F(int k, int64_t i) { return at(k, i - 1); }

// The caller's arrays of a chemistry formulation.
struct ChemArrays {
  char* var_names;
  int64_t* var_types;
  double* var_init;
  char* spec_letters;
  char* eqn_names;
  int64_t* nz_vars;
  int64_t* nz_eqns;
};

// The flash feed's positions.
struct Feed {
  int64_t moles, temp, pres, enth, mvol, comp;
};

// The caller's inert-solid and true-species positions.
struct Solids {
  int64_t frac, moles, enth, mvol;
};
struct Inlet {
  int64_t mass, volume, moles, temp, pres, enth, mvol, comp;
};

// The reactions: counts and the key list (salt j's key at nA + nB + j).
struct Reactions {
  int64_t nr, na, nb, nc;
  const int64_t* keys;
  const double* coef;
  // Key of reaction k; 0 without a list.
  int64_t key(int64_t k) const { return keys && k >= 1 && k <= nr ? keys[k - 1] : 0; }
  int64_t salt_key(int64_t j) const { return key(na + nb + j); }
};

class ChemContext {
 public:
  ChemContext(int64_t& neqn, int64_t& nnz, int64_t ncomp, const int64_t* comp_ids,
              const char* flash_name, int64_t flash_name_len, const ChemArrays& arrays);

  // Writes the counters back to the caller's.
  void finish() {
    neqn_ = eq_;
    nnz_ = nz_;
  }

  int64_t n() const { return n_; }
  // Trimmed abbreviation of component i.
  std::string ab(int64_t i) const { return trimmed(abbr_[i]); }
  const std::string& p0() const { return names_.name(); }
  std::string flash(std::string_view text) const { return names_(text); }

  void var(int64_t pos, std::string_view name, int64_t type) {
    w_.b().name_variable(pos, name, type);
  }
  void initial(int64_t pos, double value) {
    if (pos != 0) w_.b().initial(pos, value);
  }
  int64_t eqn(std::string_view name) { return w_.equation(name); }
  void nz(const kest::build::NzAttr& attr, int64_t e, int64_t v) { w_.nz(attr, e, v); }
  void nz(const kest::build::NzAttr& attr, int64_t e, std::initializer_list<int64_t> vars) {
    w_.nz(attr, e, vars);
  }
  void nz(const kest::build::NzAttr& attr, int64_t e, const std::vector<int64_t>& vars) {
    for (int64_t v : vars) w_.nz(attr, e, v);
  }
  template <class Call>
  void submodel(const std::vector<std::string>& names, Call&& call) {
    kest::flash::eq::submodel(w_.b(), eq_, names, call);
  }

  int64_t& eq() { return eq_; }
  int64_t& nzc() { return nz_; }
  const ChemArrays& arrays() const { return a_; }

 private:
  int64_t& neqn_;
  int64_t& nnz_;
  int64_t eq_, nz_;
  int64_t n_;
  ChemArrays a_;
  Abbrevs abbr_;
  kest::flash::eq::FlashNames names_;
  Writer w_;
};

// One phase stream of a formulation: its slot's first layout word (12, 23
// or 45) and its name.
struct Slot {
  int base;
  kest::flash::eq::PhaseNames names;
  int64_t mass() const { return F(base); }
  int64_t volume() const { return F(base + 1); }
  int64_t moles() const { return F(base + 2); }
  int64_t temp() const { return F(base + 3); }
  int64_t pres() const { return F(base + 4); }
  int64_t enth() const { return F(base + 5); }
  int64_t mvol() const { return F(base + 6); }
  int64_t comp(int64_t i) const { return F(base + 7, i); }
  std::string item(std::string_view text) const { return names(text); }
};

// The stream variables of a slot (one substream of n components).
void slot_variables(ChemContext& c, const Slot& s, const int64_t* comp_ids, int64_t mass_flag,
                    int64_t vol_flag);

// Non-zeroes in the caller's enthalpy and molar-volume equations: the feed,
// then each phase's moles and property, then each salt's moles and property.
void caller_terms(ChemContext& c, int64_t h_eqn, int64_t v_eqn, const Feed& feed,
                  std::initializer_list<const Slot*> phases, int64_t nsalts);

// MASS_RATE over components [m1, m2] (when `mass`) and VOLUME_RATE (when also
// `volume`) of a slot; `moles_attr` the letter of its moles in them.
void flow_rate_equations(ChemContext& c, const Slot& s, bool mass, bool volume, int64_t m1,
                         int64_t m2);
// TEMPERATURE and PRESSURE, then ENTHALPY and MOLAR_VOLUME over components
// [p1, p2] of a slot.
void state_equations(ChemContext& c, const Slot& s, const Feed& feed, int64_t p1, int64_t p2);

// The liquid that carries the balances, after its component equations: the
// smoothing equations (the raw composition alone below `first`), the log
// compositions (option word 35 = 2) and the log-activity equations of the
// host's activity submodel.
struct ActivityCall {
  int64_t opt4;
  const int64_t* ncomp;
  const int64_t* classes;
  int64_t* thermo_rec;
};
void smoothing_equations(ChemContext& c, const Slot& s, const int64_t* classes, int64_t first,
                         int64_t opt35);
void activity_equations(ChemContext& c, const Slot& s, int logact_word, const ActivityCall& call,
                        const Feed& feed);
// The fugacity equations of a slot through SARQ_FUGAS_E (or SARQ_FUGAS with
// component identifiers for `plain`), phase indicator `indicator`.
void fugacity_equations(ChemContext& c, const Slot& s, int fug_word, const ActivityCall& call,
                        const Feed& feed, int64_t indicator, const int64_t* comp_ids = nullptr);

// The true-species equations. `phases` are the phase streams whose moles,
// properties and compositions tie in; a component of class ±1 brings those of
// `p1_phases`, of class 3 those of `p3_phases` (in the order of `phases`).
struct TrueSpecies {
  const Inlet& in;
  const Feed& feed;
  const Solids& sol;
  int64_t nsolid;
  bool mass, volume;
  std::vector<const Slot*> phases;
  std::vector<const Slot*> p1_phases;
  std::vector<const Slot*> p3_phases;
};
void true_species_equations(ChemContext& c, const TrueSpecies& t, const int64_t* classes,
                            const Reactions& r);

// Whether a class code is distributed by fugacity (±1), by fugacity or
// activity (±1, 3).
inline bool by_fugacity(int64_t t) { return t == 1 || t == -1; }
inline bool by_fugacity_or_activity(int64_t t) { return t == 1 || t == -1 || t == 3; }

// Salts j = 1..nC whose key is component i.
std::vector<int64_t> salts_of(const Reactions& r, int64_t i);

// What the flash builder hands a chemistry formulation; the chemistry
// itself comes from the host's table of the last inquiry.
struct ChemistryArgs {
  int64_t& neqn;
  int64_t& nnz;
  int64_t ncomp;
  const int64_t* comp_ids;
  int64_t nsolid;
  int64_t* thermo_rec;
  int64_t phase, opt4, opt32, opt33x, opt35, mass_flag, vol_flag, h_eqn, v_eqn;
  const char* flash_name;
  int64_t flash_name_len;
  const std::string& liq_buf;
  const std::string& vap_buf;
  const std::string& wat_buf;
  ChemArrays arrays;
  Feed feed;
  Solids sol;
  Inlet in;
};
bool is_chemistry(kest::flash::Variant v);
// Calls the chemistry formulation of `v` with its argument list.
void chemistry_variant(kest::flash::Variant v, const ChemistryArgs& a);

// The true-species prefix: "<flash> True ", or "True " for a blank flash name.
inline std::string true_prefix(const std::string& flash) {
  return flash.empty() ? std::string("True ") : flash + " True ";
}

// An assertion line on the history device; execution continues.
void assertion(const char* check, int line);

}  // namespace kest::flash::detail

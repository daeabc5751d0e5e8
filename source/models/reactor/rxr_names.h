// Naming of kinetic reactor blocks. The reactor library sizes these blocks
// and evaluates them; what it does not give are the texts by which the host
// and the user see the variables and equations. The four naming routines
// (plug-flow tube, trickle bed, stirred tank, fluidised bed) reproduce the
// library's variable and equation order from the same configuration data and
// share the conventions written here once: joined names, composition basis,
// the kinetic-parameter block, the per-reaction and per-component items, the
// variable-stoichiometry reactions, the user-model items, the count check,
// the name normalisation and the sparsity output.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "models/common/builder.h"

namespace kest::rxr {

// The configuration data a naming routine reads, taken from its arguments.
// Every list is read within the room the kinetics configuration gives it.
struct Inputs {
  const int64_t* ropt = nullptr;     // reactor option record (40 words)
  const int64_t* kopt = nullptr;     // kinetics option record (16 words)
  const int64_t* options = nullptr;  // option record (100 words)
  const int64_t* user = nullptr;     // user-model record (412 words)
  int64_t nc = 0, nr = 0;
  const int64_t* rxn = nullptr;  // reaction records, 24 words each
  const int64_t* roff = nullptr;
  const int64_t* poff = nullptr;
  const int64_t* rlist = nullptr;
  const int64_t* plist = nullptr;
  int64_t ns = 0;
  const int64_t* vs_rxn = nullptr;
  const int64_t* vs_groups = nullptr;
  const char* comp_names = nullptr;  // 32 characters each
  const int64_t* comp_len = nullptr;
  const double* atoms = nullptr;    // five per component: C, H, O, N, S
  const char* rxn_names = nullptr;  // 12 characters each
  int64_t na = 0;
  const char* group_names = nullptr;  // 20 characters each
  const char* uvar = nullptr;         // 18 characters each
  const char* uport = nullptr;
  const char* ueq = nullptr;
  int64_t debug = 0;
  int64_t err_unit = 0;
  const int64_t* nz_vars = nullptr;
  const int64_t* nz_eqns = nullptr;

  int64_t ropt_word(int w) const;
  int64_t kopt_word(int w) const;
  int64_t user_word(int w) const;
  int64_t rxn_word(int64_t r, int w) const;  // 0 outside 1..nr
  int64_t components() const;
  int64_t reactions() const;
  int64_t groups() const;
};

// One variable as a list yields it: name, and what differs from the presets.
struct Item {
  std::string name;
  int64_t type = 0;
  char spec = 0;  // 0: the preset
  int64_t port = 0;
  bool lower0 = false;
};

// Joined names.
std::string comp(const Inputs& in, int64_t k);       // exactly its given length
std::string rxn(const Inputs& in, int64_t r);        // trimmed within 12
std::string group(const Inputs& in, int64_t g);      // trimmed within 20
std::string user_name(const char* list, int64_t k);  // 18 characters whole

// Composition basis of reactor option word 26 (code 0: no items).
struct Basis {
  int64_t code = 0;
  std::string_view suffix, inlet, outlet;
  int64_t type = 0;
};
Basis basis(const Inputs& in);

// Lists shared by the models.
std::vector<Item> kinetic_parameters(const Inputs& in);
std::vector<Item> stoichiometry_variables(const Inputs& in);
std::vector<std::string> stoichiometry_equations(const Inputs& in);

// The per-reaction and per-component kinetic items, variable names and
// equation names, each group in its order.
struct KineticItems {
  std::vector<std::string> conc_vars, conc_eqns;  // rate concentrations
  std::vector<std::string> kfwd, keq, rate, ngen;
};
KineticItems kinetic_items(const Inputs& in);

// User-model items by set: the common set, the group sets, then the
// reaction-bound sets.
struct UserSets {
  std::vector<std::vector<Item>> vars;   // spec 'N' past the set's equation count
  std::vector<std::vector<Item>> ports;  // spec 'N', ports 8, 9, 10
  std::vector<std::string> eqns;         // in naming order
  size_t common_and_groups = 0;          // number of leading non-reaction sets
};
UserSets user_sets(const Inputs& in);

// Writes names and attributes through the builder's bounded writes: writes
// beyond the sized counts are skipped and counted, never made.
class Namer {
 public:
  Namer(const build::Arrays& arrays, int64_t nvar, int64_t neq, int64_t nnz);

  // Presets every variable and equation of the sized counts.
  void preset();

  int64_t var(const Item& item);
  void var_at(int64_t v, const Item& item);
  int64_t eq(std::string_view name);
  void eq_at(int64_t e, std::string_view name);

  int64_t& var_count() { return nv_; }
  int64_t& eq_count() { return ne_; }
  int64_t skipped() const { return b_.skipped(); }
  int64_t nvar() const { return lim_.vars; }
  int64_t neq() const { return lim_.eqns; }
  int64_t nnz() const { return lim_.nz; }
  const build::Arrays& arrays() const { return a_; }
  build::Builder& builder() { return b_; }

 private:
  build::Arrays a_;
  build::Limits lim_;
  int64_t nv_ = 0, ne_ = 0, nz_ = 0;
  build::Builder b_;
};

// The count box (six blanks lead each line) and one SARQ_PAUSE when the
// library's count and the routine's differ.
void count_check(int64_t unit, bool variables, int64_t expected, int64_t named);

// Upper case, separators to one '_', no trailing separator; names 1..nvar.
// The trickle bed measures with SARQ_STRLEN, the others with SARQ_STRLENB.
void normalise(char* names, int64_t nvar, bool plain_strlen);
std::string normalised(std::string_view name, bool plain_strlen);

// The sparsity profile or report the debug level asks for.
void sparsity_output(const Inputs& in, const Namer& n);

}  // namespace kest::rxr

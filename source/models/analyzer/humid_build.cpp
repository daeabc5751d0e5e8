// The relative-humidity block's structure: the analysed stream (its one
// port), four results and four equations.
//
// Variables: 1 mass, 2..6 + n the stream (moles, temp, pres, enth, mvol and
// the n fractions), n + 7 relative humidity, n + 8 vapour pressure, n + 9 mole
// weight. Equations: mass, relative humidity, water's vapour pressure, mole
// weight.
#include <algorithm>
#include <string>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/analyzer/humid.h"
#include "models/common/builder.h"

namespace kest::humid {
namespace {

using build::Builder;
constexpr int64_t kVarWidth = 65;
constexpr int64_t kAbbrevCut = 12;

// A variable name as the host lists it: upper-cased, inner blanks joined.
std::string host_name(std::string_view name) {
  char buf[kVarWidth];
  text::put(buf, kVarWidth, name);
  SARQ_UPPER(buf, buf, kVarWidth, kVarWidth);
  SARQ_BLNK2BAR(buf, kVarWidth);
  return std::string(buf, kVarWidth);
}

// The first character upper-cased by the host.
void upper_first(char* text) { SARQ_UPPER(text, text, 1, 1); }

void structure(char* names, int64_t n, const int64_t* ids, int64_t w, const build::Arrays& a,
               const build::Limits& lim, int64_t err_unit, int64_t& errors) {
  int64_t nvar = 0, neqn = 0, nnz = 0;
  Builder b(a, lim, nvar, neqn, nnz);
  // Equation names are written below, all four; the presets leave them.
  build::preset(a, {lim.vars, 0, lim.nz}, 'N');
  for (int64_t v : {int64_t{1}, n + 7, n + 8, n + 9}) b.spec(v, 'B');
  for (int64_t v = 2; v <= 6 + n; ++v) b.port(v, build::material_inlet(1));

  SARQ_COMPABBR(n, ids, names, errors, kNameWidth);
  const auto abbreviation = [&](int64_t i) -> char* {
    return i >= 1 && i <= n ? text::element(names, i, kNameWidth) : nullptr;
  };

  b.variable(host_name("mass"), build::kTypeMassFlow);
  b.variable(host_name("moles"), build::kTypeMoleFlow);
  b.variable(host_name("temp"), build::kTypeTemperature);
  b.variable(host_name("pres"), build::kTypePressure);
  b.variable(host_name("enth"), build::kTypeMolarEnthalpy);
  b.variable(host_name("mvol"), build::kTypeMolarVolume);
  for (int64_t i = 1; i <= n; ++i)
    b.variable(host_name(text::fit(text::view(abbreviation(i), kNameWidth), kAbbrevCut)),
               build::kTypeMoleFraction);
  b.variable(host_name("Rel humidity"), build::kTypeNone);
  b.variable(host_name("Vapor pres"), build::kTypePressure);
  b.variable(host_name("mole wt"), build::kTypeDimensionless);

  // Equation names keep their case but their first letter.
  std::string water_name;
  if (char* water = abbreviation(w)) {
    upper_first(water);
    water_name = text::str(water, kNameWidth);
  }
  const std::string eqns[kEquations] = {"mass", "Rel humidity pct", water_name + " vapor pres",
                                        "mole wt"};
  for (const std::string& e : eqns) {
    char buf[kVarWidth];
    text::put(buf, kVarWidth, e);
    upper_first(buf);
    b.equation(std::string_view(buf, kVarWidth));
  }

  for (int64_t v : {int64_t{1}, int64_t{2}, n + 9}) b.append_nz(1, v);
  for (int64_t v : {n + 7, n + 8, int64_t{4}, w + 6}) b.append_nz(2, v);
  for (int64_t v : {n + 8, int64_t{3}, int64_t{4}}) b.append_nz(3, v);
  b.append_nz(4, n + 9);
  for (int64_t i = 1; i <= n; ++i) b.append_nz(4, 6 + i);

  // The variables are laid out, not counted: the box shows the size twice.
  build::CheckOptions co;
  co.unit = err_unit;
  co.compare_vars = false;
  co.listing = false;
  build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors);
}

}  // namespace
}  // namespace kest::humid

using namespace kest;

extern "C" void nuv_humid_build(
    const char*, const char*, const char*, char* names, const int64_t& n, const int64_t* ids,
    const int64_t& water, const int64_t*, const int64_t& nvar, const int64_t& neqn,
    const int64_t& nnz, double* init, double* lower, double* upper, double* aux,
    int64_t* nz_vars, int64_t* nz_eqns, char* var_names, char* eqn_names, char* class_letters,
    char* spec_letters, int64_t* port_codes, char* spec_quals, int64_t* var_types,
    const int64_t&, const int64_t& err_unit, int64_t& errors, int64_t, int64_t, int64_t, int64_t,
    int64_t, int64_t, int64_t, int64_t, int64_t) {
  // No solve scales here: the presets never touch them.
  const build::Arrays arrays{init,      lower,         upper,        aux,
                             nullptr,   nz_vars,       nz_eqns,      var_names,
                             eqn_names, class_letters, spec_letters, port_codes,
                             spec_quals, var_types};
  humid::structure(names, std::max<int64_t>(n, 0), ids, water, arrays,
                   {std::max<int64_t>(nvar, 0), std::max<int64_t>(neqn, 0),
                    std::max<int64_t>(nnz, 0)},
                   err_unit, errors);
}

// The tier-rate block's structure: variables, equations and non-zeroes.
#include <algorithm>
#include <string>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/economics/tier.h"

namespace kest::tier {
namespace {

constexpr int64_t kName = 65;

// A variable name: upper-cased, then its inner blanks to underscores.
std::string variable_name(const std::string& text) {
  char name[kName];
  SARQ_UPPER(name, text.data(), kName, static_cast<int64_t>(text.size()));
  SARQ_BLNK2BAR(name, kName);
  return std::string(text::view(name, kName));
}

}  // namespace
}  // namespace kest::tier

using namespace kest;

extern "C" void nuv_tier_build(const char*, const char*, const char*, const int64_t& limits,
                               const int64_t*, const int64_t& nvar, const int64_t& neq,
                               const int64_t& nnz, double* values, double* lower, double* upper,
                               double* aux, int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
                               char* eqn_names, char* class_letters, char* spec_letters,
                               int64_t* port_codes, char* spec_quals, int64_t* var_types,
                               const int64_t&, const int64_t& err_unit, int64_t& errors, int64_t,
                               int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t) {
  // No solve scales come in: they keep the record's not-given value.
  const build::Arrays a{values,       lower,      upper,      aux,      nullptr,
                        nz_vars,      nz_eqns,    var_names,  eqn_names, class_letters,
                        spec_letters, port_codes, spec_quals, var_types};
  const build::Limits lim{std::max<int64_t>(nvar, 0), std::max<int64_t>(neq, 0),
                          std::max<int64_t>(nnz, 0)};
  int64_t made_vars = 0, made_eqns = 0, made_nz = 0;
  build::Builder b(a, lim, made_vars, made_eqns, made_nz);
  b.preset('N');

  const int64_t n = std::max<int64_t>(limits, 0);
  // Variables: the total rate (port 1), the tier rates (ports 2 .. N + 2),
  // the tier limits (no port).
  const int64_t total = b.variable(tier::variable_name("Total rate"), 0);
  b.port(total, 1);
  for (int64_t k = 1; k <= n + 1; ++k) {
    const int64_t v = b.variable(tier::variable_name("Tier rate " + std::to_string(k)), 0);
    b.spec(v, 'B');
    b.port(v, v);
  }
  for (int64_t k = 1; k <= n; ++k) b.variable(tier::variable_name("Tier limit " + std::to_string(k)), 0);
  const auto rate = [](int64_t k) { return 1 + k; };       // tier rate k
  const auto limit = [n](int64_t k) { return n + 2 + k; };  // tier limit k

  // Equation 1: the total and every tier rate.
  const int64_t first = b.equation("Tier rate 1");
  b.nz(build::kNzB, first, total);
  for (int64_t k = 1; k <= n + 1; ++k) b.nz(build::kNzB, first, rate(k));
  // Equation k + 1: tier rate k + 1 between limit k and limit k + 1.
  for (int64_t k = 1; k <= n; ++k) {
    const int64_t e = b.equation("Tier rate " + std::to_string(k + 1));
    b.nz(build::kNzB, e, rate(k + 1));
    b.nz(build::kNzB, e, total);
    b.nz(build::kNzB, e, limit(k));
    if (k < n) b.nz(build::kNzB, e, limit(k + 1));
  }

  build::CheckOptions co;
  co.unit = err_unit;
  // The variable count is shown as sized on both sides, unless names were
  // dropped past the arrays' end: that is reported like any mismatch.
  co.compare_vars = b.nvar() > lim.vars;
  co.list_on_mismatch = false;
  co.box.trailing_empty = 2;
  build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors);
}

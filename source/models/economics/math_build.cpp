// The calculator's structure: operands and results operation by operation,
// one equation per operation and per connection; the host lists the
// non-zeroes.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/economics/math.h"

namespace kest::math {
namespace {

constexpr int64_t kName = 65;
// Port codes past this are not given: they would read as stream ports.
constexpr int64_t kLastPlainPort = 99;

// A variable name from a description: upper-cased, blanks to underscores.
std::string variable_name(const char* desc, int64_t width) {
  char name[kName];
  SARQ_UPPER(name, desc, kName, width);
  SARQ_BLNK2BAR(name, kName);
  return std::string(text::view(name, kName));
}

// "Result    k ==> Oper    i Var    j".
std::string connection_name(int64_t i, int64_t j, int64_t k) {
  return "Result " + text::int_field(k, 4) + " ==> Oper " + text::int_field(i, 4) + " Var " +
         text::int_field(j, 4);
}

}  // namespace
}  // namespace kest::math

using namespace kest;
using namespace kest::math;

extern "C" void nuv_math_build(const char*, const char* model, char*, const int64_t& nops,
                               const int64_t* nv, const int64_t* opt, const int64_t& nconn,
                               int64_t* connections, const char* vdesc, const char* rdesc,
                               const char* odesc, const int64_t& nopcap, const int64_t*,
                               const int64_t& nvar, const int64_t& neq, const int64_t& nnz,
                               double* values, double* lower, double* upper, double* aux,
                               int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
                               char* eqn_names, char* class_letters, char* spec_letters,
                               int64_t* port_codes, char* spec_quals, int64_t* var_types,
                               const int64_t& std_unit, const int64_t& err_unit,
                               int64_t& errors, int64_t, int64_t model_len, int64_t,
                               int64_t vdesc_len, int64_t rdesc_len, int64_t odesc_len) {
  // No solve scales come in: they keep the record's not-given value.
  const build::Arrays a{values,       lower,       upper,      aux,        nullptr,
                        nz_vars,      nz_eqns,     var_names,  eqn_names,  class_letters,
                        spec_letters, port_codes,  spec_quals, var_types};
  const build::Limits lim{std::max<int64_t>(nvar, 0), std::max<int64_t>(neq, 0),
                          std::max<int64_t>(nnz, 0)};
  int64_t made_vars = 0, made_eqns = 0, made_nz = 0;
  build::Builder b(a, lim, made_vars, made_eqns, made_nz);
  b.preset('N');

  const int64_t n_ops = std::max<int64_t>(nops, 0);
  const int64_t n_conn = std::max<int64_t>(nconn, 0);
  // base[i]: positions before operation i + 1.
  std::vector<int64_t> base(static_cast<std::size_t>(n_ops) + 1, 0);
  for (int64_t i = 1; i <= n_ops; ++i) {
    const int64_t n = std::max<int64_t>(nv[i - 1], 0);
    base[static_cast<std::size_t>(i)] = base[static_cast<std::size_t>(i - 1)] + n + 1;
    for (int64_t j = 1; j <= n; ++j) {
      const char* d = vdesc + ((j - 1) * nopcap + (i - 1)) * vdesc_len;
      const int64_t v = b.variable(variable_name(d, vdesc_len), build::kTypeNone);
      if (n_ops == 1 && j <= kLastPlainPort) b.port(v, j);
    }
    const int64_t r = b.variable(variable_name(rdesc + (i - 1) * rdesc_len, rdesc_len),
                                 build::kTypeNone);
    b.spec(r, 'B');
    if (n_ops > 1 && i <= kLastPlainPort) b.port(r, i);
    b.equation(text::view(odesc + (i - 1) * odesc_len, odesc_len));
  }
  // Connections: named as read, then converted to (operand position, result
  // position, 0). A triple naming no operand or no operation converts to
  // zeros, which the host refuses.
  const auto nv_of = [&](int64_t i) { return std::max<int64_t>(nv[i - 1], 0); };
  for (int64_t n = 0; n < n_conn; ++n) {
    int64_t* t = connections + 3 * n;
    const int64_t i = t[0], j = t[1], k = t[2];
    b.equation(connection_name(i, j, k));
    const bool known = i >= 1 && i <= n_ops && k >= 1 && k <= n_ops && j >= 1 && j <= nv_of(i);
    t[0] = known ? base[static_cast<std::size_t>(i - 1)] + j : 0;
    t[1] = known ? base[static_cast<std::size_t>(k - 1)] + nv_of(k) + 1 : 0;
    t[2] = 0;
    if (known) b.spec(t[0], 'B');
  }
  SARQ_DUPNAME(std::min(b.nvar(), lim.vars), var_names, kName);

  build::CheckOptions co;
  co.unit = err_unit;
  co.compare_nz = false;
  co.list_on_mismatch = false;
  co.listing = false;
  if (!build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors)) return;
  int64_t status = 0;
  SARQ_MATHSPR(model, nvar, neq, nnz, nz_eqns, nz_vars, nops, nv, opt, nconn, connections,
               std_unit, err_unit, status, model_len);
  if (status != 0) errors += 1;
}

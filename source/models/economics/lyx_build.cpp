// The gain model's structure: variables, equations and non-zeroes.
#include <algorithm>
#include <string>
#include <vector>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/economics/lyx.h"

namespace kest::lyx {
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
}  // namespace kest::lyx

using namespace kest;

extern "C" void nuv_lyx_build(const char*, const char*, const int64_t& nmv, const int64_t& ncv,
                              const char* mv_labels, const char* cv_labels, const int64_t*,
                              const int64_t& nvar, const int64_t& neq, const int64_t& nnz,
                              double* values, double* lower, double* upper, double* aux,
                              int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
                              char* eqn_names, char* class_letters, char* spec_letters,
                              int64_t* port_codes, char* spec_quals, int64_t* var_types,
                              const int64_t&, const int64_t& err_unit, int64_t& errors, int64_t,
                              int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
                              int64_t) {
  // No solve scales come in: they keep the record's not-given value.
  const build::Arrays a{values,      lower,       upper,        aux,           nullptr,
                        nz_vars,     nz_eqns,     var_names,    eqn_names,     class_letters,
                        spec_letters, port_codes, spec_quals,   var_types};
  const build::Limits lim{std::max<int64_t>(nvar, 0), std::max<int64_t>(neq, 0),
                          std::max<int64_t>(nnz, 0)};
  int64_t made_vars = 0, made_eqns = 0, made_nz = 0;
  build::Builder b(a, lim, made_vars, made_eqns, made_nz);
  b.preset('N');

  const int64_t m = std::max<int64_t>(nmv, 0), c = std::max<int64_t>(ncv, 0);
  std::vector<std::string> mv(static_cast<std::size_t>(m)), cv(static_cast<std::size_t>(c));
  for (int64_t i = 0; i < m; ++i)
    mv[static_cast<std::size_t>(i)] = text::str(mv_labels + i * lyx::kLabelWidth, lyx::kLabelWidth);
  for (int64_t j = 0; j < c; ++j)
    cv[static_cast<std::size_t>(j)] = text::str(cv_labels + j * lyx::kLabelWidth, lyx::kLabelWidth);

  // Variables: MVs, CVs, gains CV by CV, biases.
  std::vector<int64_t> mv_pos, cv_pos, gain_pos, bias_pos;
  for (const std::string& l : mv) mv_pos.push_back(b.variable(lyx::variable_name(l + " MV"), 0));
  for (const std::string& l : cv) {
    const int64_t v = b.variable(lyx::variable_name(l + " CV"), 0);
    b.spec(v, 'B');
    cv_pos.push_back(v);
  }
  for (const std::string& y : cv)
    for (const std::string& u : mv)
      gain_pos.push_back(b.variable(lyx::variable_name(y + " " + u + " GAIN"), 0));
  for (const std::string& l : cv) bias_pos.push_back(b.variable(lyx::variable_name(l + " BIAS"), 0));
  SARQ_DUPNAME(std::min(b.nvar(), lim.vars), var_names, 65);

  // Equation j: CV j, BIAS j, then MV i and GAIN (j, i) for each MV.
  for (int64_t j = 0; j < c; ++j) {
    const auto uj = static_cast<std::size_t>(j);
    const int64_t e = b.equation(cv[uj] + " Equation");
    b.nz(build::kNzA, e, cv_pos[uj]);
    b.nz(build::kNzA, e, bias_pos[uj]);
    for (int64_t i = 0; i < m; ++i) {
      b.nz(build::kNzA, e, mv_pos[static_cast<std::size_t>(i)]);
      b.nz(build::kNzA, e, gain_pos[static_cast<std::size_t>(j * m + i)]);
    }
  }

  build::CheckOptions co;
  co.unit = err_unit;
  // The variable count is the labels' own and is not compared, unless names
  // were dropped past the arrays' end: that is reported like any mismatch.
  co.compare_vars = b.nvar() > lim.vars;
  co.list_on_mismatch = false;
  co.box.trailing_empty = 2;
  build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors);
}

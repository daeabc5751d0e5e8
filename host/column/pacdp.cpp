// Packed-column pressure-drop sizing, evaluation and gradient correlations of
// the reference host.
//
// The sizing is written from the block's equation list (each equation with
// its non-zeroes: a fixed number, plus one per component where it spans a
// stream's components), independently of the library's builder, so that the
// builder's self-check compares two separate derivations.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "eval_recorder.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"

namespace {

int64_t g_offset[3] = {0, 0, 0};

struct Eqn {
  int64_t fixed;
  bool per_component;
};

int64_t nonzeroes(std::initializer_list<Eqn> eqns, int64_t n) {
  int64_t nz = 0;
  for (const Eqn& e : eqns) nz += e.fixed + (e.per_component ? n : 0);
  return nz;
}

std::vector<kesthost::DpGradientCall> g_gradient_calls;
bool g_force_gradient = false;
double g_forced_gradient = 0.0;

double gradient(const char* routine, double flow, double capacity, double computed) {
  g_gradient_calls.push_back({routine, flow, capacity});
  return g_force_gradient ? g_forced_gradient : computed;
}

}  // namespace

KESTHOST_C void SARQ_PACDPNMZ(const int64_t& n, const double& packing_type, int64_t& nvar,
                              int64_t& neqn, int64_t& nnz) {
  const int64_t nc = n > 0 ? n : 0;
  const bool dumped = std::round(packing_type) == 1.0;
  // Variables: two inlets (five totals and the components each), fourteen
  // properties, thirteen of the packed bed, then the packing diameter
  // (dumped) or the crimp height, base, side and angle.
  nvar = 2 * (5 + nc) + 14 + 13 + (dumped ? 1 : 4);
  // Properties: vapour enthalpy, volume, weight, density; the same of the
  // liquid; liquid viscosity and surface tension; the four deltas. Then the
  // total drop, flow parameter, capacity parameter, C-factor, liquid load and
  // gradient.
  neqn = 14 + 6;
  nnz = nonzeroes({{3, true}, {3, true}, {1, true}, {3, false},
                   {3, true}, {3, true}, {1, true}, {3, false},
                   {3, true}, {3, true},
                   {3, false}, {3, false}, {3, false}, {3, false},
                   {3, false}, {7, false}, {8, false}, {6, false}, {4, false}, {3, false}},
                  nc);
  nvar += g_offset[0];
  neqn += g_offset[1];
  nnz += g_offset[2];
}

namespace kesthost {
KESTHOST_API void pacdp_nmz_offset(int64_t vars, int64_t eqns, int64_t nz) {
  g_offset[0] = vars;
  g_offset[1] = eqns;
  g_offset[2] = nz;
}
KESTHOST_API std::vector<DpGradientCall> dp_gradient_calls() { return g_gradient_calls; }
KESTHOST_API void dp_gradient_calls_clear() { g_gradient_calls.clear(); }
KESTHOST_API void dp_gradient_force(bool on, double gradient) {
  g_force_gradient = on;
  g_forced_gradient = gradient;
}
}  // namespace kesthost

// Dumped packing: 0.4 C^2 / (1 + X) + 0.05, C the capacity and X the flow
// parameter (in inches of water per foot of packing).
KESTHOST_C void SARQ_DPDUMP(double& g, const double& flow, const double& capacity) {
  g = gradient("SARQ_DPDUMP", flow, capacity, 0.4 * capacity * capacity / (1.0 + flow) + 0.05);
}

// Structured packing: 0.25 C^2 / (1 + 0.5 X) + 0.02.
KESTHOST_C void SARQ_DPSTRUC(double& g, const double& flow, const double& capacity) {
  g = gradient("SARQ_DPSTRUC", flow, capacity,
               0.25 * capacity * capacity / (1.0 + 0.5 * flow) + 0.02);
}

namespace {
std::vector<double> factors(std::initializer_list<double> f) { return f; }
}  // namespace

KESTHOST_C void SARQ_PACDPRES(const char* id, const double* values, double* residuals,
                              const int64_t& n, const int64_t* ids, const int64_t* thermo,
                              const double& f1, const double& f2, const double& f3,
                              const double& f4, const double& f5, const double& f6,
                              const double& f7, const double& f8, const double& f9,
                              const double& f10, const double& f11, const double& f12,
                              const double& f13, const double& f14, const double& f15,
                              const double& f16, const double& f17, const double& f18, double* w1, double* w2, double* w3,
                              double* w4, double* w5, double* w6, const int64_t& mu1,
                              const int64_t& mu2, int64_t& status, int64_t id_len) {
  kesthost::EvalCall c{"SARQ_PACDPRES", {n, mu1, mu2, id_len},
                       {id, values, residuals, ids, thermo, w1, w2, w3, w4, w5, w6}};
  c.reals = factors({f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18});
  if (!kesthost::eval::record(std::move(c), status)) return;
  for (int64_t i = 0; i < 20; ++i) residuals[i] = 0.5 * static_cast<double>(i + 1);
  kesthost::eval::written(20);
}

KESTHOST_C void SARQ_PACDPJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                              const double* values, const double* residuals, double* jacobian,
                              const int64_t* row_ptr, const int64_t* columns,
                              const int64_t& ngroups, const int64_t* groups, int64_t& zero_word,
                              double* work, const int64_t& work_size, const int64_t& twenty,
                              const int64_t& n, const int64_t* ids, const int64_t* thermo,
                              const double& f1, const double& f2, const double& f3,
                              const double& f4, const double& f5, const double& f6,
                              const double& f7, const double& f8, const double& f9,
                              const double& f10, const double& f11, const double& f12,
                              const double& f13, const double& f14, const double& f15,
                              const double& f16, const double& f17, const double& f18, const int64_t* options, double* w1,
                              double* w2, double* w3, double* w4, double* w5, double* w6,
                              const int64_t& mu1, const int64_t& mu2, int64_t& status,
                              int64_t id_len) {
  kesthost::EvalCall c{"SARQ_PACDPJAC",
                       {nvar, neqn, ngroups, zero_word, work_size, twenty, n, mu1, mu2, id_len},
                       {id, values, residuals, jacobian, row_ptr, columns, groups, work, ids,
                        thermo, options, w1, w2, w3, w4, w5, w6}};
  c.reals = factors({f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18});
  if (!kesthost::eval::record(std::move(c), status)) return;
  // One value per non-zero the row pointers span (pointers from 1).
  const int64_t count = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  for (int64_t k = 0; k < count; ++k) jacobian[k] = 1.0 + 0.25 * static_cast<double>(k);
  kesthost::eval::written(count);
}

// The title and option text are read at their record widths, 80 and 8
// characters, whatever lengths come with them.
KESTHOST_C void SARQ_PACDPRPT(const char* id, const char* title, const double* values,
                              const int64_t& n, const int64_t& depth_unit,
                              const char* option_text, const int64_t& report_unit,
                              int64_t& status, int64_t id_len, int64_t title_len,
                              int64_t option_len) {
  kesthost::EvalCall c{"SARQ_PACDPRPT",
                       {n, depth_unit, report_unit, id_len, title_len, option_len},
                       {id, title, values, option_text}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  const auto trimmed = [](const char* text, std::size_t width) {
    std::string s(text, width);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  };
  const std::string block = trimmed(id, static_cast<std::size_t>(id_len));
  const std::string heading = trimmed(title, 80), option = trimmed(option_text, 8);
  char line[256];
  const int len = std::snprintf(line, sizeof line,
                                " %s packed pressure drop, %lld components (%s) %s",
                                block.c_str(), static_cast<long long>(n), option.c_str(),
                                heading.c_str());
  SARQ_WRITELN(report_unit, line, std::min<int64_t>(len, static_cast<int64_t>(sizeof line) - 1));
  kesthost::eval::written(1);
}

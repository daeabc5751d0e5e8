// The motor's structure: ten variables, four equations, thirteen non-zeroes.
#include <algorithm>

#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/machines/motor.h"

namespace kest::motor {
namespace {

using build::Builder;

constexpr int64_t kNameWidth = 65;

// Variables in block order: this order is the host routines' interface.
enum Var : int64_t {
  kMotorPower = 1, kMotorSpeed, kOutputSpeed, kGearboxRatio, kVoltage, kCurrent, kPowerFactorPct,
  kEfficiency, kOutputPower, kTorque,
};

struct VarRow {
  const char* name;
  char spec;
  int64_t type;
  int64_t port;
};

constexpr VarRow kVarRows[kVars] = {
    {"Motor power", 'B', 19, 1},  {"Motor Speed", 'N', 28, 3},  {"Output speed", 'B', 28, 4},
    {"Gearbox ratio", 'N', 44, 0}, {"Voltage", 'N', 113, 5},     {"Current", 'B', 114, 6},
    {"Power factor", 'N', 0, 0},   {"Efficiency", 'N', 0, 0},    {"Output power", 'N', 19, 2},
    {"Torque", 'B', 52, 0},
};

struct Nz {
  int64_t var;
  bool determined;  // the one non-zero of the row that carries the flag -1
};

void equation(Builder& b, const char* name, std::initializer_list<Nz> nzs) {
  const int64_t e = b.equation(name);
  for (const Nz& n : nzs) b.nz(n.determined ? build::kNzA : build::kNzB, e, n.var);
}

// Builds into the arrays, within the counts sized for them; a mismatch is
// boxed on err_unit and counted.
void structure(const build::Arrays& a, const build::Limits& lim, int64_t err_unit,
               int64_t& errors) {
  int64_t nvar = 0, neqn = 0, nnz = 0;
  Builder b(a, lim, nvar, neqn, nnz);
  b.preset('N');
  for (const VarRow& row : kVarRows) {
    const int64_t v = b.variable(row.name, row.type);
    b.spec(v, row.spec);
    b.port(v, row.port);
  }
  // Variable names go to the host upper-cased with blanks as underscores.
  for (int64_t v = 1; v <= std::min(nvar, lim.vars); ++v) {
    char* name = text::element(a.var_names, v, kNameWidth);
    SARQ_UPPER(name, name, kNameWidth, kNameWidth);
    SARQ_BLNK2BAR(name, kNameWidth);
  }
  equation(b, "Output speed", {{kMotorSpeed, false}, {kGearboxRatio, false}, {kOutputSpeed, true}});
  equation(b, "Current amps",
           {{kMotorPower, true}, {kVoltage, false}, {kCurrent, false}, {kPowerFactorPct, false}});
  equation(b, "Output power", {{kMotorPower, false}, {kEfficiency, false}, {kOutputPower, true}});
  equation(b, "Torque", {{kOutputPower, true}, {kTorque, false}, {kMotorSpeed, false}});

  // The variables are a fixed list: the box shows their number twice. With
  // debug word 62 the structure listing is written as well.
  build::CheckOptions co;
  co.unit = err_unit;
  co.debug_word = 62;
  co.compare_vars = false;
  co.box.trailing_empty = 2;
  const int64_t skipped = b.skipped();
  const bool ok = build::self_check(b, {lim.vars, lim.eqns, lim.nz}, co, errors);
  // A write skipped for lying past the arrays fails the check as well.
  if (ok && skipped > 0) {
    build::mismatch_box(err_unit, {lim.vars, neqn, nnz}, {lim.vars, lim.eqns, lim.nz}, co.box);
    ++errors;
  }
}

}  // namespace
}  // namespace kest::motor

extern "C" void nuv_motor_build(const char*, const char*, char*, const int64_t&, const int64_t&,
                                const int64_t&, const int64_t&, const int64_t&, const int64_t*,
                                const int64_t& nvar, const int64_t& neqn, const int64_t& nnz,
                                double* init, double* lower, double* upper, double* aux,
                                int64_t* nz_vars, int64_t* nz_eqns, char* var_names,
                                char* eqn_names, char* class_letters, char* spec_letters,
                                int64_t* port_codes, char* spec_quals, int64_t* var_types,
                                const int64_t&, const int64_t& err_unit, int64_t& errors,
                                int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t,
                                int64_t) {
  // Solve scales are not the builder's: they keep the record's presets.
  const kest::build::Arrays arrays{init,      lower,         upper,        aux,
                                   nullptr,   nz_vars,       nz_eqns,      var_names,
                                   eqn_names, class_letters, spec_letters, port_codes,
                                   spec_quals, var_types};
  kest::motor::structure(arrays, {std::max<int64_t>(nvar, 0), std::max<int64_t>(neqn, 0),
                                  std::max<int64_t>(nnz, 0)},
                         err_unit, errors);
}

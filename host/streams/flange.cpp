// The flange's host routines: the sizing of its structure, written from the
// flange's equation list (independently of the library's builder, so that
// the builder's self-check is a real cross-check), the equation and
// non-zero count checks, the per-component table the initialisation reads,
// and the evaluation routines on the evaluation recorder.
#include <cstdio>
#include <string>

#include "components.h"
#include "eval_recorder.h"
#include "host/kesthost_sizing.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "kesttext/error_box.h"
#include "kesttext/fixed_text.h"

extern "C" {
// Two tables of 650 entries, each indexed by component identifier minus 1. publish_critprop fills
// them during static initialisation.
KESTHOST_API double SARQ_CRITPROP[2 * 650] = {};
}

namespace {

// Turns a flag into 0 or 1 so it can be used in count formulas.
int64_t b2i(bool b) { return b ? 1 : 0; }
// Replaced by flange_nmz_offset and added only to SARQ_FLNGNMZ's non-zero count.
int64_t g_nz_offset = 0;

// Counts of a flange, from its equation list: n components, v = a volume
// flow unit given; a flash section in mode 2 with phase -2 or 0.
kesthost::Counts flange_counts(const int64_t* options, int64_t phase, int64_t free_water,
                               int64_t n, int64_t volume_unit, int64_t mode) {
  // A negative component count sizes the flange as having no components.
  n = n > 0 ? n : 0;
  const int64_t v = b2i(volume_unit > 0);
  kesthost::Counts c;
  // Example with n=3 and a volume unit: mode -2 gives 20 variables, 10 equations and 26
  // non-zeroes. Mode 2 without a flash gives 18, 10 and 37. Mode -1 gives 18, 8 and 18, and other
  // modes give 17, 7 and 19.
  switch (mode) {
    case -1:
      c = {2 * n + 12, n + 5, 2 * n + 12};
      break;
    case -2:
      c = {2 * n + 13 + v, n + 6 + v, 3 * n + 14 + 3 * v};
      break;
    case 2: {
      c = {2 * n + 11 + v, n + 6 + v, 6 * n + 16 + 3 * v};
      if (phase == -2 || phase == 0) {
        // Reads the seventh option word, from a non-null options array only.
        const bool m = options != nullptr && options[6] == 1;
        const bool w = free_water > 0;
        // The m flag adds a variable but no equation. For n=3 with no free water and no m, both
        // counts rise by 25.
        c.variables += 4 * n + 13 + b2i(m) + 9 * b2i(w);
        c.equations += 4 * n + 13 + 9 * b2i(w);
        // The enthalpy and molar-volume equations lose their own terms and
        // take the flash's.
        c.nonzeros += -2 * (n + 3) + kesthost::flashas_counts(n, w, m, true, true).nonzeros;
      }
      break;
    }
    default:
      c = {2 * n + 11, n + 4, 3 * n + 10};
      break;
  }
  return c;
}

// Builds an owned copy of the fixed-length text after kest::text trimming.
std::string trimmed(const char* s, int64_t len) {
  return std::string(kest::text::trim(kest::text::view(s, len)));
}

// The count-check box on the message unit; 1 added to the error word.
void count_check(const char* routine, const char* what, const char* model, int64_t counted,
                 int64_t expected, int64_t message_unit, int64_t& errors, int64_t model_len) {
  // Logs both counts even when they agree, so the call log records every check.
  kesthost::call_log_add(routine, std::to_string(counted) + " " + std::to_string(expected));
  // Matching counts write no message and leave the error word unchanged.
  if (counted == expected) return;
  const std::string name = trimmed(model, model_len);
  // Formats the two-line message as an error box; every line the box returns is then written.
  const auto lines = kest::text::message_box_lines(
      kest::text::BoxKind::Error,
      {"  Model \"" + name + "\": the structure generated has " + std::to_string(counted) + " " +
           what + ",",
       "  the sizing gave " + std::to_string(expected) + "."});
  for (const std::string& l : lines)
    SARQ_WRITELN(message_unit, l.data(), static_cast<int64_t>(l.size()));
  errors += 1;
}

}  // namespace

namespace kesthost {
// Replaces the flange offset; repeated calls do not accumulate.
KESTHOST_API void flange_nmz_offset(int64_t delta) { g_nz_offset = delta; }

namespace comp {
// The second table of SARQ_CRITPROP: each listed component's normal boiling
// point in degrees Rankine, by identifier (element id); the first table
// holds the critical temperatures in kelvin.
void publish_critprop() {
  // Identifiers without a component get 0 in both tables.
  for (int64_t id = 1; id <= 650; ++id) {
    const Component* c = by_id(id);
    SARQ_CRITPROP[id - 1] = c != nullptr ? c->tc : 0.0;
    // Stores the component's tb scaled by 1.8.
    SARQ_CRITPROP[650 + id - 1] = c != nullptr ? c->tb * 1.8 : 0.0;
  }
}
}  // namespace comp
}  // namespace kesthost

namespace {
// The table holds the default list from the start.
const bool g_critprop_ready = (kesthost::comp::publish_critprop(), true);
}  // namespace

using kesthost::EvalCall;

// Passes the same sizing that the evaluation routines recompute, with the offset added to nnz
// alone.
KESTHOST_C void SARQ_FLNGNMZ(const int64_t* options, const int64_t*, const int64_t& phase,
                             const int64_t& free_water, const int64_t& n, const int64_t*,
                             const int64_t& volume_unit, const int64_t& mode, int64_t& nvar,
                             int64_t& neqn, int64_t& nnz) {
  const kesthost::Counts c = flange_counts(options, phase, free_water, n, volume_unit, mode);
  nvar = c.variables;
  neqn = c.equations;
  nnz = c.nonzeros + g_nz_offset;
}

// Forwards the equation-count check with the word "equations" for the message.
KESTHOST_C void SARQ_MEQNCHK(const char* model, const int64_t&, const int64_t& counted,
                             const int64_t& expected, const int64_t&,
                             const int64_t& message_unit, int64_t& errors, int64_t model_len) {
  count_check("SARQ_MEQNCHK", "equations", model, counted, expected, message_unit, errors,
              model_len);
}

// Forwards the non-zero check with the word "non-zeroes" for the message.
KESTHOST_C void SARQ_NZCHK(const char* model, const int64_t&, const int64_t& counted,
                           const int64_t& expected, const int64_t&, const int64_t& message_unit,
                           int64_t& errors, int64_t model_len) {
  count_check("SARQ_NZCHK", "non-zeroes", model, counted, expected, message_unit, errors,
              model_len);
}

// After the recorder accepts the call, writes residual i as 0.5*(i+1) over the flange's equation
// count.
KESTHOST_C void SARQ_FLNGRES(const char* id, const double* values, double* residuals,
                             const int64_t& n, const int64_t* ids, const int64_t* thermo,
                             const int64_t& phase, const int64_t& free_water,
                             const int64_t* options, const int64_t& volume_unit,
                             const int64_t& mode, const double& mass_factor,
                             const double& volume_factor, const int64_t& thermo_check,
                             const int64_t& extended, double* w1, double* w2, double* w3,
                             double* w4, double* w5, double* w6, const int64_t& mu1,
                             const int64_t& mu2, int64_t& status, int64_t) {
  EvalCall c{"SARQ_FLNGRES",
             {n, phase, free_water, volume_unit, mode, thermo_check, extended, mu1, mu2},
             {id, values, residuals, ids, thermo, options, w1, w2, w3, w4, w5, w6},
             0,
             {mass_factor, volume_factor}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // This is the equation count SARQ_FLNGNMZ reports; the offset never affects it.
  const int64_t neqn =
      flange_counts(options, phase, free_water, n, volume_unit, mode).equations;
  for (int64_t i = 0; i < neqn; ++i) residuals[i] = 0.5 * static_cast<double>(i + 1);
  kesthost::eval::written(neqn);
}

// Writes 1.0 + 0.25*k into each Jacobian slot the row pointers span.
KESTHOST_C void SARQ_FLNGJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                             const double* values, const double* residuals, double* jacobian,
                             const int64_t* row_ptr, const int64_t* columns,
                             const int64_t& ngroups, const int64_t* groups,
                             const int64_t& zero_word, double* work, const int64_t& work_size,
                             const int64_t& twenty, const int64_t& n, const int64_t* ids,
                             const int64_t* thermo, const int64_t& phase,
                             const int64_t& free_water, const int64_t* options,
                             const int64_t& volume_unit, const int64_t& mode,
                             const double& mass_factor, const double& volume_factor,
                             const int64_t& thermo_check, const int64_t& extended, double* w1,
                             double* w2, double* w3, double* w4, double* w5, double* w6,
                             const int64_t& mu1, const int64_t& mu2, int64_t& status, int64_t) {
  EvalCall c{"SARQ_FLNGJAC",
             {nvar, neqn, ngroups, zero_word, work_size, twenty, n, phase, free_water,
              volume_unit, mode, thermo_check, extended, mu1, mu2},
             {id, values, residuals, jacobian, row_ptr, columns, groups, work, ids, thermo,
              options, w1, w2, w3, w4, w5, w6},
             0,
             {mass_factor, volume_factor}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // A null row_ptr or neqn of 0 or less yields no values.
  const int64_t count = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  for (int64_t k = 0; k < count; ++k) jacobian[k] = 1.0 + 0.25 * static_cast<double>(k);
  kesthost::eval::written(count);
}

// Writes one report line per sized variable: the trimmed block id, the 1-based index and the
// value.
KESTHOST_C void SARQ_FLNGRPT(const char* id, const char* title, const double* values,
                             const int64_t& n, const int64_t* ids, const int64_t* thermo,
                             const int64_t& phase, const int64_t& free_water,
                             const char* general_text, const int64_t* options,
                             const int64_t& mass_unit, const int64_t& volume_unit,
                             const double& mass_factor, const double& volume_factor,
                             const int64_t& mode, const int64_t& mu1, const int64_t& report_unit,
                             const int64_t& mu2, int64_t& status, int64_t id_len, int64_t,
                             int64_t) {
  EvalCall c{"SARQ_FLNGRPT",
             {n, phase, free_water, mass_unit, volume_unit, mode, mu1, report_unit, mu2},
             {id, title, values, ids, thermo, general_text, options},
             0,
             {mass_factor, volume_factor}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  const std::string block = trimmed(id, id_len);
  const int64_t vars =
      flange_counts(options, phase, free_water, n, volume_unit, mode).variables;
  // values must hold at least the sized variable count, which this loop reads in full.
  for (int64_t k = 1; k <= vars; ++k) {
    char line[96];
    const int len = std::snprintf(line, sizeof line, " %s variable %4lld = %14.6g",
                                  block.c_str(), static_cast<long long>(k), values[k - 1]);
    SARQ_WRITELN(report_unit, line, len);
  }
  // Reports the number of lines written.
  kesthost::eval::written(vars);
}

// The stream block's evaluation routines on the evaluation recorder.
#include <cstdio>
#include <string>

#include "eval_recorder.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"

namespace {

using kesthost::EvalCall;

// The block's counts from the stream sizing over the arguments received.
void sizes(int64_t nsub, int64_t subset, const int64_t* counts, const int64_t* ids,
           const int64_t* thermo, int64_t phase, int64_t free_water, int64_t chem_flag,
           int64_t chem_rec, const int64_t* options, int64_t pass_through, int64_t normalise,
           const int64_t* comp_units, int64_t& nvar, int64_t& neqn) {
  // strm_class and nnz are locals that start at 0 and are dropped after the sizing call; only nvar
  // and neqn reach the caller.
  int64_t strm_class = 0, nnz = 0;
  SARQ_STRMNMZ(nsub, subset, counts, ids, thermo, phase, free_water, chem_flag, chem_rec,
               options, pass_through, normalise, strm_class, comp_units, nvar, neqn, nnz);
}

}  // namespace

KESTHOST_C void SARQ_STRMRES(
    const char* id, const double* values, double* residuals, const int64_t& nsub,
    const int64_t& subset, const int64_t* counts, const int64_t* ids, const int64_t& limit,
    const double* mw, const double* sg, const double* lmv, const int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t* options, const int64_t& pass_through,
    const int64_t& normalise, const int64_t* comp_units, const double* mass_factor,
    const double* volume_factor, const double* comp_factor, const int64_t& l83,
    const int64_t& l84, double* w1, double*, double*, double*, double*, double*, double*,
    double* w8, double* chem_work, const int64_t& mu1, const int64_t& mu2, int64_t& status,
    int64_t) {
  // The call is captured as two lists, its scalar arguments and its pointer arguments; the unnamed
  // work arrays and the trailing length are not part of the record.
  EvalCall c{"SARQ_STRMRES",
             {nsub, subset, limit, phase, free_water, chem_flag, chem_rec, pass_through,
              normalise, l83, l84, mu1, mu2},
             {id, values, residuals, counts, ids, mw, sg, lmv, thermo, options, comp_units,
              mass_factor, volume_factor, comp_factor, w1, w8, chem_work}};
  // When record returns false the routine stops here: residuals are left unwritten, and status
  // holds whatever record set.
  if (!kesthost::eval::record(std::move(c), status)) return;
  int64_t nvar = 0, neqn = 0;
  // The equation count comes from sizing the stream with the same arguments the block received, so
  // residuals must hold at least neqn entries.
  sizes(nsub, subset, counts, ids, thermo, phase, free_water, chem_flag, chem_rec, options,
        pass_through, normalise, comp_units, nvar, neqn);
  // Residual i, counted from 0, gets 0.5·(i+1), and values are not read. With neqn = 3 this writes
  // 0.5, 1.0, 1.5; a neqn of 0 or less writes nothing.
  for (int64_t i = 0; i < neqn; ++i) residuals[i] = 0.5 * static_cast<double>(i + 1);
  // The count passed on is the number of residuals written just above, 0 when neqn is not
  // positive.
  kesthost::eval::written(neqn);
}

KESTHOST_C void SARQ_STRMJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& jac_status, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t& nsub, const int64_t& subset,
    const int64_t* counts, const int64_t* ids, const int64_t& limit, const double*,
    const double*, const double*, const int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t& chem_rec,
    const int64_t* options, const int64_t& pass_through, const int64_t& normalise,
    const int64_t* comp_units, const double*, const double*, const double*, const int64_t& l83,
    const int64_t& l84, double*, double*, double*, double*, double*, double*, double*, double*,
    double* chem_work, const int64_t& chem_len, const int64_t& mu1, const int64_t& mu2,
    int64_t& status, int64_t) {
  // jac_status is captured by its value on entry, alongside the other scalar arguments.
  EvalCall c{"SARQ_STRMJAC",
             {nvar, neqn, ngroups, jac_status, work_size, twenty, nsub, subset, limit, phase,
              free_water, chem_flag, chem_rec, pass_through, normalise, l83, l84, chem_len, mu1,
              mu2},
             {id, values, residuals, jacobian, row_ptr, columns, groups, work, counts, ids,
              thermo, options, comp_units, chem_work}};
  // When record returns false the Jacobian is left unwritten.
  if (!kesthost::eval::record(std::move(c), status)) return;
  // The nonzero count is the span of the compressed row pointers, so row_ptr needs neqn + 1
  // entries. For example, row_ptr {1, 3, 6} with neqn 2 gives 6 − 1 = 5. A null row_ptr or a neqn
  // of 0 or less gives 0.
  const int64_t n = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  // Entry k, counted from 0, gets 1 + 0.25k: 1.0, 1.25, 1.5, and so on. values and residuals are
  // not read.
  for (int64_t k = 0; k < n; ++k) jacobian[k] = 1.0 + 0.25 * static_cast<double>(k);
  kesthost::eval::written(n);
}

KESTHOST_C void SARQ_STRMRPT(
    const char* id, const char* title, const double* values, const int64_t* counts,
    const int64_t* ids, const int64_t* thermo, const char* general_text, const double* mw,
    const double* sg, const double* lmv, char* names, const char* thermo_text,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t* options, const int64_t& pass_through,
    const int64_t& normalise, const int64_t* comp_units, const char* comp_unit_texts,
    const int64_t& mass_unit, const int64_t& volume_unit, double* w5, const int64_t& mu1,
    const int64_t& report_unit, const int64_t& mu2, int64_t& status, int64_t id_len, int64_t,
    int64_t, int64_t, int64_t, int64_t) {
  EvalCall c{"SARQ_STRMRPT",
             {phase, free_water, chem_flag, chem_rec, pass_through, normalise, mass_unit,
              volume_unit, mu1, report_unit, mu2},
             {id, title, values, counts, ids, thermo, general_text, mw, sg, lmv, names,
              thermo_text, options, comp_units, comp_unit_texts, w5}};
  // When record returns false nothing is sized or written to the report unit.
  if (!kesthost::eval::record(std::move(c), status)) return;
  // The report has no substream count: it sizes one substream.
  int64_t nvar = 0, neqn = 0;
  const int64_t one = 1, zero = 0;
  // Sizing one substream with subset 0 gives the nvar that bounds the report loop below; neqn is
  // not used.
  sizes(one, zero, counts, ids, thermo, phase, free_water, chem_flag, chem_rec, options,
        pass_through, normalise, comp_units, nvar, neqn);
  // id is a field of id_len characters that need not end in a NUL, so it is copied at exactly that
  // length.
  const std::string block(id, static_cast<std::size_t>(id_len));
  // Trailing blanks are cut, so "MIX1  " gives "MIX1". For an all-blank id, find_last_not_of
  // returns npos and npos + 1 wraps to 0, so the name is empty.
  const std::string name = block.substr(0, block.find_last_not_of(' ') + 1);
  // One report line for each variable, numbered from 1, while values is read from index 0.
  for (int64_t k = 1; k <= nvar; ++k) {
    char line[96];
    // The line holds the block name, the variable number in a four-wide field and the value in
    // %14.6g form.
    const int len = std::snprintf(line, sizeof line, " %s variable %4lld = %14.6g", name.c_str(),
                                  static_cast<long long>(k), values[k - 1]);
    SARQ_WRITELN(report_unit, line, len);
  }
  // The count passed on is the number of report lines written.
  kesthost::eval::written(nvar);
}

// The extent-of-reaction type's evaluation routines of the reference host:
// each records its call (see eval_recorder.h) and writes as many values as
// the block sized from the arguments it received has.
#include <string>

#include "eval_recorder.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"
#include "host/wikest_xnt.h"

namespace {

using kesthost::EvalCall;

// Returns the equation count the arguments size a block to. It runs SARQ_XNTNMZ with counters
// starting at zero, then hands the same three counters to SARQ_IMIX1NMZ, so the result is whatever
// neqn holds after both sizing calls.
int64_t equations_of(const int64_t* options, const int64_t* thermo, int64_t phase,
                     int64_t free_water, int64_t chem_flag, int64_t chem_rec, int64_t nss,
                     int64_t subset, const int64_t* counts, const int64_t* lists,
                     const int64_t* imix_list, const int64_t* imix_table, int64_t max_comp,
                     int64_t volume_unit, int64_t nrc, int64_t nrc2, int64_t series,
                     int64_t heat_option, const int64_t* flags, const int64_t* cons_ptr,
                     const int64_t* cons_rxn, const int64_t* prod_ptr,
                     const int64_t* prod_rxn) {
  int64_t nvar = 0, neqn = 0, nnz = 0;
  SARQ_XNTNMZ(options, thermo, phase, free_water, chem_flag, chem_rec, nss, subset, counts, lists,
              max_comp, volume_unit, nrc, nrc2, series, heat_option, flags, cons_ptr, cons_rxn,
              prod_ptr, prod_rxn, nvar, neqn, nnz);
  const int64_t one = 1;
  // The IMIX1 sizing runs second, on counters the extent-of-reaction sizing has already set, so
  // reordering the two calls can change the returned count.
  SARQ_IMIX1NMZ(nss, subset, one, imix_list, imix_table, max_comp, thermo, options, nvar, neqn,
                nnz);
  return neqn;
}

}  // namespace

// Records the call, then, unless the recorder says to stop, sizes the block from its arguments and
// fills residuals[0..neqn-1] with 0.25*(i+1). For example, neqn 3 gives 0.25, 0.5 and 0.75. The
// routine then reports neqn values written.
KESTHOST_C void SARQ_XNTRES(
    const char* id, const double* values, double* residuals, const int64_t& nss,
    const int64_t& subset, const int64_t* counts, const int64_t* lists, const int64_t* imix_list,
    const int64_t* imix_table, const int64_t& max_comp, const int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& l72, const int64_t& l73, const int64_t& sign,
    const int64_t* options, const int64_t& volume_unit, const double*, const double*,
    const double*, const int64_t& nrc, const int64_t& nrc2, const int64_t& w84,
    const int64_t& series, const int64_t& heat_option, const int64_t*, const int64_t*,
    const int64_t* cons_ptr, const int64_t* cons_rxn, const int64_t*, const double*,
    const int64_t* prod_ptr, const int64_t* prod_rxn, const int64_t*, const double*,
    const int64_t* keys, const double*, const int64_t* flags, double* w1, double*, double*,
    double*, double* w5, double*, double*, double* w8, double* chem_work, const int64_t& mu1,
    const int64_t& mu2, int64_t& status, int64_t) {
  // Scalars go in the first list and pointers in the second, in a fixed order; parameters without
  // a name appear in neither list.
  EvalCall c{"SARQ_XNTRES",
             {nss, subset, max_comp, phase, free_water, chem_flag, chem_rec, l72, l73, sign,
              volume_unit, nrc, nrc2, w84, series, heat_option, mu1, mu2},
             {id, values, residuals, counts, lists, thermo, options, keys, flags, w1, w5, w8,
              chem_work}};
  // record receives status, and when it returns false the routine returns before sizing or
  // touching residuals.
  if (!kesthost::eval::record(std::move(c), status)) return;
  // The length comes from the arguments the call received, so blocks configured differently get
  // residual vectors of different lengths.
  const int64_t neqn =
      equations_of(options, thermo, phase, free_water, chem_flag, chem_rec, nss, subset, counts,
                   lists, imix_list, imix_table, max_comp, volume_unit, nrc, nrc2, series,
                   heat_option, flags, cons_ptr, cons_rxn, prod_ptr, prod_rxn);
  // Each entry follows from its index alone, so a written vector can be checked entry by entry
  // against its position.
  for (int64_t i = 0; i < neqn; ++i) residuals[i] = 0.25 * static_cast<double>(i + 1);
  // Tells the recorder how many values this call wrote; here that is the sized equation count.
  kesthost::eval::written(neqn);
}

// Records the call and, unless the recorder says to stop, fills one Jacobian value per non-zero
// that the row pointers span, valued 1.0 + 0.5*k, then reports how many it wrote.
KESTHOST_C void SARQ_XNTJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* nz_var,
    const int64_t& ngroups, const int64_t* groups, int64_t& work_int, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t& nss, const int64_t& subset,
    const int64_t* counts, const int64_t* lists, const int64_t*, const int64_t*,
    const int64_t& max_comp, const int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t& chem_rec,
    const int64_t& l72, const int64_t& l73, const int64_t& sign, const int64_t* options,
    const int64_t& volume_unit, const double*, const double*, const double*, const int64_t& nrc,
    const int64_t& nrc2, const int64_t& w84, const int64_t& series, const int64_t& heat_option,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const double*, const int64_t*, const int64_t*, const int64_t*, const double*,
    const int64_t* keys, const double*, const int64_t* flags, double* w1, double*, double*,
    double*, double*, double*, double*, double* w8, double* chem_work,
    const int64_t& chem_len, const int64_t& mu1, const int64_t& mu2, int64_t& status,
    int64_t) {
  // The recorded scalars include the sizes nvar, neqn, ngroups and work_size alongside the
  // configuration arguments shared with the residual routine.
  EvalCall c{"SARQ_XNTJAC",
             {nvar, neqn, ngroups, work_int, work_size, twenty, nss, subset, max_comp, phase,
              free_water, chem_flag, chem_rec, l72, l73, sign, volume_unit, nrc, nrc2, w84, series,
              heat_option, chem_len, mu1, mu2},
             {id, values, residuals, jacobian, row_ptr, nz_var, groups, work, counts, lists,
              thermo, options, keys, flags, w1, w8, chem_work}};
  // As with the residuals, a false answer from record means no Jacobian value is written.
  if (!kesthost::eval::record(std::move(c), status)) return;
  // One value per non-zero the row pointers span (pointers from 1).
  const int64_t n = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  // row_ptr {1, 3, 6} with neqn 2 gives n = 6 - 1 = 5 and values 1.0, 1.5, 2.0, 2.5, 3.0. A null
  // row_ptr or a non-positive neqn gives n 0, and nothing is written.
  for (int64_t k = 0; k < n; ++k) jacobian[k] = 1.0 + 0.5 * static_cast<double>(k);
  // Reports the non-zero count, which may be 0 when the row pointers are absent.
  kesthost::eval::written(n);
}

// Records the call and, unless the recorder says to stop, writes a single report line on
// report_unit that names the block and its reaction count.
KESTHOST_C void SARQ_XNTRPT(
    const char* id, const char* title, const int64_t* counts, char* comp_names,
    const int64_t* lists, const int64_t& sign, const int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const double* values, const char* general_text,
    const int64_t* options, const int64_t& mass_unit, const int64_t& volume_unit,
    const double* mass_factor, const int64_t& nrc, const int64_t* rptr, const int64_t* pptr,
    const int64_t* rpos, const int64_t* ppos, const double* rcoef, const double* pcoef,
    const int64_t* keys, const double* key_coef, const int64_t* flags, const char* thermo_text,
    double* w5, const int64_t& mu1, const int64_t& mu2, const int64_t& report_unit,
    int64_t& status, int64_t id_len, int64_t, int64_t, int64_t, int64_t) {
  EvalCall c{"SARQ_XNTRPT",
             {sign, phase, free_water, mass_unit, volume_unit, nrc, mu1, mu2, report_unit},
             {id, title, counts, comp_names, lists, thermo, values, general_text, options,
              mass_factor, rptr, pptr, rpos, ppos, rcoef, pcoef, keys, key_coef, flags,
              thermo_text, w5}};
  if (!kesthost::eval::record(std::move(c), status)) return;
  // id is taken as exactly id_len characters rather than up to a terminator, so any trailing
  // blanks stay in the block name.
  const std::string block(id, static_cast<std::size_t>(id_len));
  // An id of "R1" and nrc 3 give " Extent-of-reaction block R1: 3 reactions".
  const std::string line = " Extent-of-reaction block " + block + ": " +
                           std::to_string(nrc) + " reactions";
  // The line goes out as a pointer and an explicit length; nothing relies on a terminator.
  SARQ_WRITELN(report_unit, line.data(), static_cast<int64_t>(line.size()));
  // The report line counts as one written value.
  kesthost::eval::written(1);
}

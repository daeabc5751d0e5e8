// The equilibrium reactor's evaluation routines of the reference host: each
// records its call (see eval_recorder.h) and writes as many values as the
// block sized from the arguments it received has.
#include "eval_recorder.h"
#include "host/kesthost_test.h"
#include "host/wikest.h"

namespace {

using kesthost::EvalCall;

// Gives the equation count for a block sized from these arguments: the reactor's own sizing runs
// first, then the inlet mixer's sizing receives the reactor's nvar, neqn and nnz as its last three
// arguments, and whatever neqn holds after that second call is returned. The offset set through
// requil_nmz_offset only changes nnz, so it never changes this count.
int64_t equations_of(const int64_t* options, const int64_t* thermo, int64_t phase, int64_t popt,
                     int64_t chem_flag, int64_t chem_rec, int64_t nss, int64_t strm_class,
                     const int64_t* counts, const int64_t* lists, const int64_t* inlet_counts,
                     const int64_t* inlet_lists, int64_t max_comp, int64_t volume_option,
                     int64_t nrc, const int64_t* flags, const double* coefs) {
  int64_t nvar = 0, neqn = 0, nnz = 0;
  SARQ_REQUILNMZ(options, thermo, phase, popt, chem_flag, chem_rec, nss, strm_class, counts,
                 lists, max_comp, volume_option, nrc, flags, coefs, nvar, neqn, nnz);
  // The inlet-mixer sizing takes its third argument by reference, so the literal 1 needs a named
  // variable.
  const int64_t one = 1;
  SARQ_IMIX1NMZ(nss, strm_class, one, inlet_counts, inlet_lists, max_comp, thermo, options, nvar,
                neqn, nnz);
  return neqn;
}

}  // namespace

KESTHOST_C void SARQ_REQUILRES(
    const char* id, const double* values, double* residuals, const int64_t& nss,
    const int64_t& strm_class, const int64_t* counts, const int64_t* lists,
    const int64_t* inlet_counts, const int64_t* inlet_lists, const int64_t& max_comp,
    const int64_t* thermo, const int64_t& phase, const int64_t& phase_option,
    const int64_t& chem_flag, const int64_t& chem_rec, const int64_t& switch1,
    const int64_t& switch2, const int64_t& int_option, const int64_t* options,
    const int64_t& volume_option, const double* real1, const double* real2, const double* real3,
    const int64_t& nrc, const int64_t* flags, const double* coefs, double* w1, double* w2,
    double* w3, double* w4, double* w5, double* w6, double* w7, double* w8, double* work,
    const int64_t& mu1, const int64_t& mu2, int64_t& status, int64_t) {
  // The scalar arguments are recorded by value in argument order and the pointers (id among them)
  // as a second list; the trailing unnamed length argument is not recorded.
  EvalCall c{"SARQ_REQUILRES",
             {nss, strm_class, max_comp, phase, phase_option, chem_flag, chem_rec, switch1,
              switch2, int_option, volume_option, nrc, mu1, mu2},
             {id, values, residuals, counts, lists, inlet_counts, inlet_lists, thermo, options,
              real1, real2, real3, flags, coefs, w1, w2, w3, w4, w5, w6, w7, w8, work}};
  // When the recorder returns false, the routine returns at once: no residual is written and
  // written is not called.
  if (!kesthost::eval::record(std::move(c), status)) return;
  // The residual count comes from the arguments received, not from what the caller sized, so an
  // argument that changes the block's shape changes how many entries are written.
  const int64_t neqn =
      equations_of(options, thermo, phase, phase_option, chem_flag, chem_rec, nss, strm_class,
                   counts, lists, inlet_counts, inlet_lists, max_comp, volume_option, nrc, flags,
                   coefs);
  // Each row gets its own value, 0.25 times its 1-based number: rows 0, 1 and 3 get 0.25, 0.5 and
  // 1.0.
  for (int64_t i = 0; i < neqn; ++i) residuals[i] = 0.25 * static_cast<double>(i + 1);
  kesthost::eval::written(neqn);
}

KESTHOST_C void SARQ_REQUILJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag, double* cb_work,
    const int64_t& cb_work_size, const int64_t& twenty, const int64_t& nss,
    const int64_t& strm_class, const int64_t* counts, const int64_t* lists,
    const int64_t* inlet_counts, const int64_t* inlet_lists, const int64_t& max_comp,
    const int64_t* thermo, const int64_t& phase, const int64_t& phase_option,
    const int64_t& chem_flag, const int64_t& chem_rec, const int64_t& switch1,
    const int64_t& switch2, const int64_t& int_option, const int64_t* options,
    const int64_t& volume_option, const double* real1, const double* real2, const double* real3,
    const int64_t& nrc, const int64_t* flags, const double* coefs, double* w1, double* w2,
    double* w3, double* w4, double* w5, double* w6, double* w7, double* w8, double* work,
    const int64_t& work_len, const int64_t& mu1, const int64_t& mu2, int64_t& status, int64_t) {
  // nvar and neqn are recorded as the caller passed them, and jac_flag is recorded as it was on
  // entry.
  EvalCall c{"SARQ_REQUILJAC",
             {nvar, neqn, ngroups, jac_flag, cb_work_size, twenty, nss, strm_class, max_comp,
              phase, phase_option, chem_flag, chem_rec, switch1, switch2, int_option,
              volume_option, nrc, work_len, mu1, mu2},
             {id, values, residuals, jacobian, row_ptr, columns, groups, cb_work, counts, lists,
              inlet_counts, inlet_lists, thermo, options, real1, real2, real3, flags, coefs, w1,
              w2, w3, w4, w5, w6, w7, w8, work}};
  // When the recorder returns false, no Jacobian value is written.
  if (!kesthost::eval::record(std::move(c), status)) return;
  // One value per non-zero the row pointers span (pointers from 1).
  const int64_t n = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  // With row pointers {1, 3, 6} and neqn 2, n is 6 - 1 = 5, and entries 0 to 4 get 1.0, 1.5, 2.0,
  // 2.5 and 3.0. A null row_ptr or a neqn of zero or less writes nothing and reports 0.
  for (int64_t k = 0; k < n; ++k) jacobian[k] = 1.0 + 0.5 * static_cast<double>(k);
  kesthost::eval::written(n);
}

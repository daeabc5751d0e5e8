// The analyzer's evaluation routines on the recorder (residuals, Jacobian,
// report) and its stream heating values. Every argument is logged by
// position: its address in `arrays`, an integer scalar's value in `scalars`
// and a real scalar's in `reals` (0 elsewhere).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "analyzer_layout.h"
#include "components.h"
#include "eval_recorder.h"
#include "host/kesthost_test.h"
#include "host/tavsolv.h"
#include "host/wikest.h"

namespace {

using kesthost::EvalCall;

// Clamps a count to at least 1, so vectors sized from it never have size zero and their data() can
// be indexed. For example, nupp 0 gives 1.
int64_t at_least_one(int64_t n) { return std::max<int64_t>(n, 1); }

// The analyzer's equation count from the items an evaluation routine is
// handed: the host's own sizing, the user-property part looked up by id
// (the routines get no property-set words) and its work outputs kept in
// scratch lists of this routine.
int64_t equations_of(const int64_t& nsubs, const int64_t& stream_class, const int64_t* sub_ncomp,
                     const int64_t* comp_idx, const int64_t& nmax, const int64_t* thermo,
                     const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
                     const int64_t& chem_rec, const int64_t* options, const int64_t& water_idx,
                     const int64_t& comp_units, const int64_t* spgr_sw, const int64_t* api_sw,
                     const int64_t* density_sw, const int64_t* hhv_sw, const int64_t* lhv_sw,
                     const int64_t* volat_sw, const int64_t& nsum, const int64_t* sum_ptr,
                     const int64_t& nratio, const int64_t* ratio_ptr, const int64_t* ratio_comps,
                     const int64_t* rvp_sw, const int64_t& rvp_ncomp, const int64_t* rvp_list_b,
                     const int64_t& nair, const int64_t* flashpt_sw,
                     const int64_t* flashpt_class, const int64_t* tbp_sw, const int64_t* d86_sw,
                     const int64_t* d1160_sw, const int64_t* d2887_sw, const int64_t& tbp_ncut,
                     const int64_t& d86_ncut, const int64_t& d1160_ncut,
                     const int64_t& d2887_ncut, const int64_t* visc_sw, const int64_t* surf_sw,
                     const int64_t* tcond_sw, const int64_t& nupp, const int64_t* upp_ids,
                     const int64_t* upp_list_d, int64_t& nvar) {
  // With nupp 0 there is still one pair of words, so pairs.data() points at two zeros.
  const int64_t users = at_least_one(nupp);
  std::vector<int64_t> pairs(static_cast<std::size_t>(2 * users), 0);
  // Two set words per user property, written at positions 2i and 2i+1. The loop is skipped when
  // upp_ids is null.
  for (int64_t i = 0; i < nupp && upp_ids; ++i)
    kesthost::analyzer::upp_set_words_of(upp_ids[i], &pairs[static_cast<std::size_t>(2 * i)]);
  std::vector<int64_t> work_a(static_cast<std::size_t>(users), 0);
  // Sized 90 words per user property per substream. For example, nupp 2 and nsubs 3 give 540
  // words, and nupp 0 with nsubs 0 still gives 90.
  std::vector<int64_t> work_b(static_cast<std::size_t>(90 * users * at_least_one(nsubs)), 0);
  int64_t neqn = 0, nnz = 0, errors = 0;
  // nvar is an output of the sizing routine; zeroing it first means a routine that sets nothing
  // leaves 0.
  nvar = 0;
  // The sizing routine fills nvar, neqn, nnz and errors. Only neqn is returned and nvar goes back
  // through the reference; nnz and errors are dropped.
  SARQ_ANLZRNMZ(nsubs, stream_class, sub_ncomp, comp_idx, nmax, thermo, phase, free_water,
                chem_flag, chem_rec, options, water_idx, comp_units, spgr_sw, api_sw, density_sw,
                hhv_sw, lhv_sw, volat_sw, nsum, sum_ptr, nratio, ratio_ptr, ratio_comps, rvp_sw,
                rvp_ncomp, rvp_list_b, nair, flashpt_sw, flashpt_class, tbp_sw, d86_sw,
                d1160_sw, d2887_sw, tbp_ncut, d86_ncut, d1160_ncut, d2887_ncut, visc_sw,
                surf_sw, tcond_sw, nupp, upp_ids, pairs.data(), upp_list_d, work_a.data(),
                work_b.data(), nvar, neqn, nnz, errors);
  return neqn;
}

}  // namespace

// The residual routine records its call first, then sizes the analyzer from its own arguments and
// writes that many residuals into f.
KESTHOST_C void SARQ_ANLZRRES(
    const char* id, const double* x, double* f, const int64_t* aux_pair, const int64_t& nsubs,
    const int64_t& stream_class, const int64_t* sub_ncomp, const int64_t* comp_idx,
    const int64_t& nmax, const double* comp_mw, const double* comp_sg, const double* comp_lmv,
    const double* comp_nbp, const int64_t* spgr_sw, const int64_t* api_sw,
    const int64_t* density_sw, const int64_t* hhv_sw, const int64_t* lhv_sw,
    const int64_t* volat_sw, const int64_t* rvp_sw, const int64_t& rvp_ncomp,
    const int64_t* rvp_list_a, const int64_t* rvp_list_b, const int64_t& nair,
    const double* air_frac, const int64_t* comp_order, const int64_t* flashpt_sw,
    const int64_t* flashpt_class, const int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t& chem_rec,
    const int64_t& thermchk_flag, const int64_t& ext_flash, const int64_t* options,
    const int64_t& comp_units, const double& mass_flow_factor, const double& vol_flow_factor,
    const double& density_factor, const double& hv_factor, const double& comp_units_factor,
    const int64_t& volat_type, const int64_t& nsum, const int64_t* sum_ptr,
    const int64_t* sum_comps, const int64_t& nratio, const int64_t* ratio_ptr,
    const int64_t* ratio_split, const int64_t* ratio_comps, const int64_t* tbp_sw,
    const int64_t* d2887_sw, const int64_t* d86_sw, const int64_t* d1160_sw,
    const int64_t& d86_cracking, const int64_t& tbp_unit, const int64_t& d2887_unit,
    const int64_t& d86_unit, const int64_t& d1160_unit, const int64_t& rvp_unit,
    const int64_t& water_idx, const double* tbp_cuts, const int64_t& tbp_ncut,
    const double* d2887_cuts, const int64_t& d2887_ncut, const double* d86_cuts,
    const int64_t& d86_ncut, const int64_t& d86_method, const double* d1160_cuts,
    const int64_t& d1160_ncut, const int64_t& assay_opt, double* cut_work,
    const double* end_points, const double& bp_tol, const int64_t& assay_method,
    const double& interp_window, double* work2, const int64_t& interp_order, int64_t& flag_word,
    double* nmax_a, double* nmax_b, double* nmax_c, double* nmax_d, double* dim_nmax,
    double* dim_dim, double* last_work, const int64_t& mdl_dim, const int64_t* visc_sw,
    const int64_t* visc_units, const int64_t* surf_sw, const int64_t* surf_units,
    const int64_t* tcond_sw, const int64_t* tcond_units, double* work3, const int64_t& nupp,
    const int64_t* upp_ids, const int64_t* upp_list_d, const int64_t* upp_work_a,
    const int64_t* upp_work_b, double* work4, double* work5, double* work6, double* work7,
    double* work1, double* work8, double* work9, double* work10, double* chem_work,
    const int64_t& mu1, const int64_t& mu2, const double& real_opt, int64_t& status,
    int64_t id_len) {
  // Each of the three lists has one entry per argument, in argument order. flag_word and status
  // are logged with the values they had on entry. id_len is the hidden length of id and is not
  // logged.
  EvalCall c{"SARQ_ANLZRRES",
             {0, 0, 0, 0, nsubs, stream_class, 0, 0, nmax, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
              rvp_ncomp, 0, 0, nair, 0, 0, 0, 0, 0, phase, free_water, chem_flag, chem_rec,
              thermchk_flag, ext_flash, 0, comp_units, 0, 0, 0, 0, 0, volat_type, nsum, 0, 0,
              nratio, 0, 0, 0, 0, 0, 0, 0, d86_cracking, tbp_unit, d2887_unit, d86_unit,
              d1160_unit, rvp_unit, water_idx, 0, tbp_ncut, 0, d2887_ncut, 0, d86_ncut,
              d86_method, 0, d1160_ncut, assay_opt, 0, 0, 0, assay_method, 0, 0, interp_order,
              flag_word, 0, 0, 0, 0, 0, 0, 0, mdl_dim, 0, 0, 0, 0, 0, 0, 0, nupp, 0, 0, 0, 0, 0,
              0, 0, 0, 0, 0, 0, 0, 0, mu1, mu2, 0, status},
             {id, x, f, aux_pair, &nsubs, &stream_class, sub_ncomp, comp_idx, &nmax, comp_mw,
              comp_sg, comp_lmv, comp_nbp, spgr_sw, api_sw, density_sw, hhv_sw, lhv_sw,
              volat_sw, rvp_sw, &rvp_ncomp, rvp_list_a, rvp_list_b, &nair, air_frac, comp_order,
              flashpt_sw, flashpt_class, thermo, &phase, &free_water, &chem_flag, &chem_rec,
              &thermchk_flag, &ext_flash, options, &comp_units, &mass_flow_factor,
              &vol_flow_factor, &density_factor, &hv_factor, &comp_units_factor, &volat_type,
              &nsum, sum_ptr, sum_comps, &nratio, ratio_ptr, ratio_split, ratio_comps, tbp_sw,
              d2887_sw, d86_sw, d1160_sw, &d86_cracking, &tbp_unit, &d2887_unit, &d86_unit,
              &d1160_unit, &rvp_unit, &water_idx, tbp_cuts, &tbp_ncut, d2887_cuts, &d2887_ncut,
              d86_cuts, &d86_ncut, &d86_method, d1160_cuts, &d1160_ncut, &assay_opt, cut_work,
              end_points, &bp_tol, &assay_method, &interp_window, work2, &interp_order,
              &flag_word, nmax_a, nmax_b, nmax_c, nmax_d, dim_nmax, dim_dim, last_work,
              &mdl_dim, visc_sw, visc_units, surf_sw, surf_units, tcond_sw, tcond_units, work3,
              &nupp, upp_ids, upp_list_d, upp_work_a, upp_work_b, work4, work5, work6, work7,
              work1, work8, work9, work10, chem_work, &mu1, &mu2, &real_opt, &status},
             0,
             {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, 0.0, 0.0, 0.0, mass_flow_factor, vol_flow_factor, density_factor,
              hv_factor, comp_units_factor, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, 0.0, 0.0, 0.0, bp_tol, 0.0, interp_window, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, real_opt, 0.0}};
  (void)id_len;
  // When the recorder refuses the call, nothing is sized and f is left as it was. status is passed
  // so the recorder can set it.
  if (!kesthost::eval::record(std::move(c), status)) return;
  int64_t nvar = 0;
  // The equation count is recomputed from the arguments rather than taken from the caller, so f
  // must hold at least that many values. The nvar found here is not used.
  const int64_t neqn = equations_of(
      nsubs, stream_class, sub_ncomp, comp_idx, nmax, thermo, phase, free_water, chem_flag,
      chem_rec, options, water_idx, comp_units, spgr_sw, api_sw, density_sw, hhv_sw, lhv_sw,
      volat_sw, nsum, sum_ptr, nratio, ratio_ptr, ratio_comps, rvp_sw, rvp_ncomp, rvp_list_b,
      nair, flashpt_sw, flashpt_class, tbp_sw, d86_sw, d1160_sw, d2887_sw, tbp_ncut, d86_ncut,
      d1160_ncut, d2887_ncut, visc_sw, surf_sw, tcond_sw, nupp, upp_ids, upp_list_d, nvar);
  // A known pattern, so a caller's use of f can be checked. For example, with neqn 3 and x[0] 100,
  // f is 0.4, 0.9 and 1.4. x[0] is read whenever neqn is positive.
  for (int64_t i = 0; i < neqn; ++i) f[i] = 0.5 * static_cast<double>(i + 1) - 0.001 * x[0];
  // Tells the recorder how many output values were written.
  kesthost::eval::written(neqn);
}

// The Jacobian routine records its call, then fills one value per non-zero entry spanned by the
// row pointers it is given; it does not size the analyzer again.
KESTHOST_C void SARQ_ANLZRJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* x, const double* f,
    double* jacobian, const int64_t* row_ptr, const int64_t* columns, const int64_t& ngroups,
    const int64_t* groups, int64_t& zero_word, double* work, const int64_t& work_size,
    const int64_t& twenty, const int64_t& cut_cap, const int64_t* aux_pair,
    const int64_t& nsubs, const int64_t& stream_class, const int64_t* sub_ncomp,
    const int64_t* comp_idx, const int64_t& nmax, const double* comp_mw, const double* comp_sg,
    const double* comp_lmv, const double* comp_nbp, const int64_t* spgr_sw,
    const int64_t* api_sw, const int64_t* density_sw, const int64_t* hhv_sw,
    const int64_t* lhv_sw, const int64_t* volat_sw, const int64_t* rvp_sw,
    const int64_t& rvp_ncomp, const int64_t* rvp_list_a, const int64_t* rvp_list_b,
    const int64_t& nair, const double* air_frac, const int64_t* comp_order,
    const int64_t* flashpt_sw, const int64_t* flashpt_class, const int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& thermchk_flag, const int64_t& ext_flash,
    const int64_t* options, const int64_t& comp_units, const double& mass_flow_factor,
    const double& vol_flow_factor, const double& density_factor, const double& hv_factor,
    const double& comp_units_factor, const int64_t& volat_type, const int64_t& nsum,
    const int64_t* sum_ptr, const int64_t* sum_comps, const int64_t& nratio,
    const int64_t* ratio_ptr, const int64_t* ratio_split, const int64_t* ratio_comps,
    const int64_t* tbp_sw, const int64_t* d2887_sw, const int64_t* d86_sw,
    const int64_t* d1160_sw, const int64_t& d86_cracking, const int64_t& tbp_unit,
    const int64_t& d2887_unit, const int64_t& d86_unit, const int64_t& d1160_unit,
    const int64_t& rvp_unit, const int64_t& water_idx, const double* tbp_cuts,
    const int64_t& tbp_ncut, const double* d2887_cuts, const int64_t& d2887_ncut,
    const double* d86_cuts, const int64_t& d86_ncut, const int64_t& d86_method,
    const double* d1160_cuts, const int64_t& d1160_ncut, const int64_t& assay_opt,
    double* cut_work, const double* end_points, const double& bp_tol,
    const int64_t& assay_method, const double& interp_window, double* work2,
    const int64_t& interp_order, int64_t& flag_word, double* nmax_a, double* nmax_b,
    double* nmax_c, double* nmax_d, double* dim_nmax, double* dim_dim, double* last_work,
    const int64_t& mdl_dim, const int64_t* visc_sw, const int64_t* visc_units,
    const int64_t* surf_sw, const int64_t* surf_units, const int64_t* tcond_sw,
    const int64_t* tcond_units, double* work3, const int64_t& nupp, const int64_t* upp_ids,
    const int64_t* upp_list_d, const int64_t* upp_work_a, const int64_t* upp_work_b,
    double* work4, double* work5, double* work6, double* work7, double* work1, double* work8,
    double* work9, double* work10, double* chem_work, const int64_t& chem_len,
    const int64_t& mu1, const int64_t& mu2, const double& real_opt, int64_t& status,
    int64_t id_len) {
  // The same positional logging as the residual routine, with the leading Jacobian arguments,
  // chem_len, zero_word and flag_word logged as passed in.
  EvalCall c{"SARQ_ANLZRJAC",
             {0, nvar, neqn, 0, 0, 0, 0, 0, ngroups, 0, zero_word, 0, work_size, twenty,
              cut_cap, 0, nsubs, stream_class, 0, 0, nmax, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
              rvp_ncomp, 0, 0, nair, 0, 0, 0, 0, 0, phase, free_water, chem_flag, chem_rec,
              thermchk_flag, ext_flash, 0, comp_units, 0, 0, 0, 0, 0, volat_type, nsum, 0, 0,
              nratio, 0, 0, 0, 0, 0, 0, 0, d86_cracking, tbp_unit, d2887_unit, d86_unit,
              d1160_unit, rvp_unit, water_idx, 0, tbp_ncut, 0, d2887_ncut, 0, d86_ncut,
              d86_method, 0, d1160_ncut, assay_opt, 0, 0, 0, assay_method, 0, 0, interp_order,
              flag_word, 0, 0, 0, 0, 0, 0, 0, mdl_dim, 0, 0, 0, 0, 0, 0, 0, nupp, 0, 0, 0, 0, 0,
              0, 0, 0, 0, 0, 0, 0, 0, chem_len, mu1, mu2, 0, status},
             {id, &nvar, &neqn, x, f, jacobian, row_ptr, columns, &ngroups, groups, &zero_word,
              work, &work_size, &twenty, &cut_cap, aux_pair, &nsubs, &stream_class, sub_ncomp,
              comp_idx, &nmax, comp_mw, comp_sg, comp_lmv, comp_nbp, spgr_sw, api_sw,
              density_sw, hhv_sw, lhv_sw, volat_sw, rvp_sw, &rvp_ncomp, rvp_list_a, rvp_list_b,
              &nair, air_frac, comp_order, flashpt_sw, flashpt_class, thermo, &phase,
              &free_water, &chem_flag, &chem_rec, &thermchk_flag, &ext_flash, options,
              &comp_units, &mass_flow_factor, &vol_flow_factor, &density_factor, &hv_factor,
              &comp_units_factor, &volat_type, &nsum, sum_ptr, sum_comps, &nratio, ratio_ptr,
              ratio_split, ratio_comps, tbp_sw, d2887_sw, d86_sw, d1160_sw, &d86_cracking,
              &tbp_unit, &d2887_unit, &d86_unit, &d1160_unit, &rvp_unit, &water_idx, tbp_cuts,
              &tbp_ncut, d2887_cuts, &d2887_ncut, d86_cuts, &d86_ncut, &d86_method, d1160_cuts,
              &d1160_ncut, &assay_opt, cut_work, end_points, &bp_tol, &assay_method,
              &interp_window, work2, &interp_order, &flag_word, nmax_a, nmax_b, nmax_c, nmax_d,
              dim_nmax, dim_dim, last_work, &mdl_dim, visc_sw, visc_units, surf_sw, surf_units,
              tcond_sw, tcond_units, work3, &nupp, upp_ids, upp_list_d, upp_work_a, upp_work_b,
              work4, work5, work6, work7, work1, work8, work9, work10, chem_work, &chem_len,
              &mu1, &mu2, &real_opt, &status},
             0,
             {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, mass_flow_factor, vol_flow_factor, density_factor, hv_factor,
              comp_units_factor, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, 0.0, bp_tol, 0.0, interp_window, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, real_opt, 0.0}};
  (void)id_len;
  // A refused call leaves jacobian untouched.
  if (!kesthost::eval::record(std::move(c), status)) return;
  // One value per non-zero the row pointers span (pointers from 1).
  const int64_t n = (row_ptr && neqn > 0) ? row_ptr[neqn] - row_ptr[0] : 0;
  // For example, with neqn 2 and row_ptr {1, 3, 6}, n is 5 and jacobian gets 1.0, 1.25, 1.5, 1.75
  // and 2.0. A null row_ptr or a neqn of 0 or less writes nothing. jacobian must hold n values.
  for (int64_t k = 0; k < n; ++k) jacobian[k] = 1.0 + 0.25 * static_cast<double>(k);
  // The count reported is the non-zero count from the row pointers, 0 when none are written.
  kesthost::eval::written(n);
}

// The report routine records its call, works out the variable count from the single-substream
// arguments it receives, and writes one line per variable to report_unit.
KESTHOST_C void SARQ_ANLZRRPT(
    const char* id, const char* title, const double* x, const int64_t* sub_ncomp,
    const int64_t* comp_idx, const int64_t* thermo, const char* gen_text, const double* comp_mw,
    const double* comp_sg, const double* comp_lmv, const int64_t* spgr_sw,
    const int64_t* api_sw, const int64_t* density_sw, const int64_t* hhv_sw,
    const int64_t* lhv_sw, const int64_t* volat_sw, const int64_t* rvp_sw,
    const int64_t& rvp_ncomp, const int64_t* flashpt_sw, char* names, const char* thermo_text,
    const int64_t& phase, const int64_t& free_water, const int64_t& comp_units,
    const char* comp_units_text, const int64_t& mass_flow_unit, const int64_t& vol_flow_unit,
    const int64_t& density_unit, const int64_t& hv_unit, const int64_t& volat_type,
    const int64_t& nsum, const char* sum_names, const int64_t& nratio, const char* ratio_names,
    const int64_t* tbp_sw, const int64_t* d2887_sw, const int64_t* d86_sw,
    const int64_t* d1160_sw, const int64_t& tbp_unit, const int64_t& d2887_unit,
    const int64_t& d86_unit, const int64_t& d1160_unit, const int64_t& rvp_unit,
    double* cut_work, const double* tbp_cuts, const int64_t& tbp_ncut, const double* d2887_cuts,
    const int64_t& d2887_ncut, const double* d86_cuts, const int64_t& d86_ncut,
    const double* d1160_cuts, const int64_t& d1160_ncut, const int64_t* visc_sw,
    const int64_t* visc_units, const int64_t* surf_sw, const int64_t* surf_units,
    const int64_t* tcond_sw, const int64_t* tcond_units, const int64_t* options, double* work1,
    const int64_t& mu1, const int64_t& report_unit, const int64_t& mu2, int64_t& status,
    int64_t id_len, int64_t title_len, int64_t gen_len, int64_t names_len, int64_t thermo_len,
    int64_t units_len, int64_t sum_len, int64_t ratio_len) {
  // The report's eight hidden text lengths follow its last argument. They are not logged, and all
  // its real arguments are logged as 0.
  EvalCall c{"SARQ_ANLZRRPT",
             {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, rvp_ncomp, 0, 0, 0, phase,
              free_water, comp_units, 0, mass_flow_unit, vol_flow_unit, density_unit, hv_unit,
              volat_type, nsum, 0, nratio, 0, 0, 0, 0, 0, tbp_unit, d2887_unit, d86_unit,
              d1160_unit, rvp_unit, 0, 0, tbp_ncut, 0, d2887_ncut, 0, d86_ncut, 0, d1160_ncut,
              0, 0, 0, 0, 0, 0, 0, 0, mu1, report_unit, mu2, status},
             {id, title, x, sub_ncomp, comp_idx, thermo, gen_text, comp_mw, comp_sg, comp_lmv,
              spgr_sw, api_sw, density_sw, hhv_sw, lhv_sw, volat_sw, rvp_sw, &rvp_ncomp,
              flashpt_sw, names, thermo_text, &phase, &free_water, &comp_units, comp_units_text,
              &mass_flow_unit, &vol_flow_unit, &density_unit, &hv_unit, &volat_type, &nsum,
              sum_names, &nratio, ratio_names, tbp_sw, d2887_sw, d86_sw, d1160_sw, &tbp_unit,
              &d2887_unit, &d86_unit, &d1160_unit, &rvp_unit, cut_work, tbp_cuts, &tbp_ncut,
              d2887_cuts, &d2887_ncut, d86_cuts, &d86_ncut, d1160_cuts, &d1160_ncut, visc_sw,
              visc_units, surf_sw, surf_units, tcond_sw, tcond_units, options, work1, &mu1,
              &report_unit, &mu2, &status},
             0,
             {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
              0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}};
  (void)title_len, (void)gen_len, (void)names_len, (void)thermo_len, (void)units_len;
  (void)sum_len, (void)ratio_len;
  // A refused call writes no report lines and reports no count.
  if (!kesthost::eval::record(std::move(c), status)) return;
  // The report sizes the block from what it is handed: one substream, no
  // chemistry, no user property; the water position from the components,
  // the group and flash-point lists (which do not change the number of
  // variables) as empty ones.
  const int64_t one = 1, zero = 0, n = sub_ncomp ? std::max<int64_t>(sub_ncomp[0], 0) : 0;
  // Stays 0 when there are no components, since the water lookup is skipped.
  int64_t water = 0;
  if (n > 0) SARQ_WATERNDX(n, comp_idx, water);
  // One zero-filled list is handed over for every pointer and component list the report lacks. It
  // is sized to the largest of the counts, and at least 1, so a read within any of those counts
  // stays inside it. For example, nsum 4 with two components gives four zeros.
  const std::vector<int64_t> none(
      static_cast<std::size_t>(std::max<int64_t>({n, nsum, nratio, rvp_ncomp, 1})), 0);
  // nair is fixed at 3 here, unlike the residual and Jacobian routines, which pass through the
  // caller's value.
  const int64_t nmax = at_least_one(n), nair = 3;
  int64_t nvar = 0;
  // Only nvar is used; the returned equation count is dropped. Chemistry flag, record and
  // user-property count are passed as zero.
  equations_of(one, zero, sub_ncomp, comp_idx, nmax, thermo, phase, free_water, zero, zero,
               options, water, comp_units, spgr_sw, api_sw, density_sw, hhv_sw, lhv_sw, volat_sw,
               nsum, none.data(), nratio, none.data(), none.data(), rvp_sw, rvp_ncomp,
               none.data(), nair, flashpt_sw, none.data(), tbp_sw, d86_sw, d1160_sw, d2887_sw,
               tbp_ncut, d86_ncut, d1160_ncut, d2887_ncut, visc_sw, surf_sw, tcond_sw, zero,
               none.data(), none.data(), nvar);
  // id carries id_len characters with no terminator, so it is copied by length.
  const std::string block(id, static_cast<std::size_t>(id_len));
  // Trailing blanks are trimmed. An all-blank id gives npos, and npos + 1 wraps to 0, so the name
  // is empty.
  const std::string name = block.substr(0, block.find_last_not_of(' ') + 1);
  // x must hold nvar values, read as x[0] to x[nvar-1].
  for (int64_t k = 1; k <= nvar; ++k) {
    char line[96];
    // For example, name AN1, k 2 and x[1] 3.5 give " AN1 variable    2 =            3.5", the
    // number right-aligned in 14 columns.
    const int len = std::snprintf(line, sizeof line, " %s variable %4lld = %14.6g", name.c_str(),
                                  static_cast<long long>(k), x[k - 1]);
    SARQ_WRITELN(report_unit, line, len);
  }
  // The count reported is the number of lines written.
  kesthost::eval::written(nvar);
}

// Averages the components' lower and higher heating values, each weighted by its mass, where mass
// is the amount in x times the molecular weight.
KESTHOST_C void SARQ_STRMHV(const int64_t& count, const int64_t* ids, const double* x,
                            double& lhv, double& hhv) {
  double mass = 0.0, low = 0.0, high = 0.0;
  for (int64_t i = 0; i < count; ++i) {
    const kesthost::comp::Component* c = kesthost::comp::by_id(ids[i]);
    // Ids with no known component add neither mass nor heat.
    if (c == nullptr) continue;
    // For example, x {1, 2}, weights 16 and 18, and lower values 50 and 0 give mass 52 and low
    // 800, so lhv is about 15.38.
    const double m = x[i] * c->mw;
    mass += m;
    low += m * c->lhv;
    high += m * c->hhv;
  }
  // With no known component, or a total mass of zero or less, both values are 0 rather than a
  // division by zero.
  lhv = mass > 0.0 ? low / mass : 0.0;
  hhv = mass > 0.0 ? high / mass : 0.0;
}

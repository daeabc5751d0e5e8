// Exchanger sides on the reference host: what a side's builder asks the host
// before it lays the side out, the two-stream exchanger's layout, sizing and
// evaluation. All arguments by reference.
#pragma once
#include "host/hostapi.h"

// The phase code and chemistry flag of an exchanger side's outlet flash: a
// side that ends at a saturation point of degrees of superheat (sh_sc 2 or
// more) leaves as vapour (1), one of degrees of subcooling (sh_sc 1) as
// liquid (-1); any other side keeps its configured phase. The chemistry flag
// is passed on; free water and the chemistry record are not read.
KESTHOST_C void SARQ_HTXCHPHASE(const int64_t& phase, const int64_t& free_water,
                                const int64_t& chem_flag, const int64_t& chem_rec,
                                const int64_t& sh_sc, int64_t& out_phase, int64_t& out_chem);

extern "C" {
// The zone index record (SARQ_HTXCH_INQ_ZONE): 1 mode, 2 regions, 3 zones,
// 4 points per side, 6/7 the hot points and 8/9 the cold points at which
// regions of type 1/2 and -1/-2 end, 10-13 the integer-store offsets of the
// per-region pair index, first zone, last zone and type.
KESTHOST_API extern int64_t HTXCH_ZONE_IDX[21];
// The side index record: words 1-29 the exchanger's own positions, from 30
// on the side being built (SARQ_HTXCH_COPY_COMMON), re-pointed per substream
// by SARQ_HX1IDX1 (36-41, 70-79, 112, 117).
KESTHOST_API extern int64_t HTXCH_BOTH_IDX[201];
// What the exchanger's own equations read of the hot and the cold side.
// Hot: 2 inlet temperature, 29 outlet temperature, 43 temperature change,
// 22/23/24 mass, standard-volume, mole flow, 64/65 first zone point's duty
// and temperature, 77/89 dew and bubble point numbers. Cold: 1 first
// position, 3, 30, 44, 23/24/25, 65/66, 78/90 the same items.
KESTHOST_API extern int64_t HTXCH_HOT_IDX[101];
KESTHOST_API extern int64_t HTXCH_COLD_IDX[101];
}

// The side configuration items in the order the two-stream exchanger hands
// them on, fourteen per side.
#define KEST_HTXCH_SIDE_PARAMS(p)                                                           \
  const int64_t &p##nss, const int64_t &p##ss_ids, const int64_t *p##ncomp,                \
      const int64_t *p##complist, const int64_t &p##maxcomp, const int64_t *p##options,     \
      const int64_t *p##thermo, const int64_t &p##phase, const int64_t &p##free_water,      \
      const int64_t &p##chem_flag, const int64_t &p##chem_rec, const int64_t &p##vol_flag,  \
      const int64_t &p##sh_sc, const int64_t &p##dp_param

// Lays the two-stream exchanger out after `offset`: the hot side, the cold
// side (from HTXCH_COLD_IDX[1]), then the exchanger's own variables with the
// duty last. Fills HTXCH_BOTH_IDX words 1-29 and the two side records.
KESTHOST_C void SARQ_HTXCHIDX(const int64_t& offset, KEST_HTXCH_SIDE_PARAMS(hot_),
                              KEST_HTXCH_SIDE_PARAMS(cold_), const int64_t* in_ncomp,
                              const int64_t& in_maxcomp, const int64_t* in_complist,
                              const int64_t& duty_basis, const int64_t& zone_rec,
                              const int64_t& ft_method, const int64_t& u_method,
                              const int64_t& hot_flow_basis, const int64_t& cold_flow_basis);
// Copies the words of side 1 (hot) or -1 (cold) of the last layout into
// HTXCH_BOTH_IDX from word 30 on.
KESTHOST_C void SARQ_HTXCH_COPY_COMMON(const int64_t& side);
// Re-points the per-substream words of the side in HTXCH_BOTH_IDX at
// substream k (0 for a substream without components).
KESTHOST_C void SARQ_HX1IDX1(const int64_t& k, const int64_t& nss, const int64_t& ss_ids,
                             const int64_t& vol_flag, const int64_t* ncomp,
                             const int64_t* complist, const int64_t& maxcomp);

// Sizing of a two-stream exchanger: variables (the layout's length),
// equations and non-zeroes, counted from the equation lists.
KESTHOST_C void SARQ_HTXCHNMZ(KEST_HTXCH_SIDE_PARAMS(hot_), KEST_HTXCH_SIDE_PARAMS(cold_),
                              const int64_t& duty_basis, const int64_t& flow_dir,
                              const int64_t& zone_rec, const int64_t& ft_method,
                              const int64_t& u_method, const int64_t& hot_flow_basis,
                              const int64_t& cold_flow_basis, const int64_t* in_ncomp,
                              const int64_t& in_maxcomp, const int64_t* in_complist,
                              int64_t& nvar, int64_t& neqn, int64_t& nnz);

// The 55 record items a two-stream exchanger's model entry hands on.
#define KEST_HTXCH_RECORD_PARAMS                                                              \
  const int64_t &h_nss, const int64_t &h_ss_ids, const int64_t *h_ncomp,                     \
      const int64_t *h_complist, const int64_t &h_maxcomp, const int64_t *h_options,          \
      const int64_t *h_thermo, const int64_t &h_phase, const int64_t &h_free_water,           \
      const int64_t &h_chem_flag, const int64_t &h_chem_rec, const int64_t &h_flag1,          \
      const int64_t &h_flag2, const double *h_real1, const int64_t &h_vol_flag,               \
      const double *h_real2, const double *h_real3, const double *h_real4,                    \
      const int64_t &h_sh_sc, const int64_t &h_dp_param, const int64_t &c_nss,                \
      const int64_t &c_ss_ids, const int64_t *c_ncomp, const int64_t *c_complist,             \
      const int64_t &c_maxcomp, const int64_t *c_options, const int64_t *c_thermo,            \
      const int64_t &c_phase, const int64_t &c_free_water, const int64_t &c_chem_flag,        \
      const int64_t &c_chem_rec, const int64_t &c_flag1, const int64_t &c_flag2,              \
      const double *c_real1, const int64_t &c_vol_flag, const double *c_real2,                \
      const double *c_real3, const double *c_real4, const int64_t &c_sh_sc,                   \
      const int64_t &c_dp_param, const int64_t &duty_basis, const int64_t &flow_dir,          \
      const int64_t &zone_rec, const int64_t &eval_opt1, const int64_t &ft_method,            \
      const int64_t &eval_opt2, const int64_t &u_method, const int64_t &hot_flow_basis,       \
      const int64_t &cold_flow_basis, const double *x_real1, const double *x_real2,                 \
      const double *x_real3, const int64_t *in_ncomp, const int64_t *in_complist,             \
      const int64_t &in_maxcomp

// Evaluation on the evaluation recorder: a residual per equation of the
// sizing, a Jacobian value per non-zero of the row pointers; a call told to
// fail reports status 1 and writes nothing.
KESTHOST_C void SARQ_HTXCHRES(const char* id, const int64_t& nvar, const double* values,
                              double* residuals, KEST_HTXCH_RECORD_PARAMS, double* w20a,
                              double* w20b, double* w20c, double* w652a, double* w652b,
                              double* w652c, double* w652d, double* w652e, double* chem_work,
                              const int64_t& mu1, const int64_t& mu2, int64_t& status,
                              int64_t id_len);
KESTHOST_C void SARQ_HTXCHJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                              const double* values, const double* residuals, double* jacobian,
                              const int64_t* row_ptr, const int64_t* columns,
                              const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag,
                              double* work, const int64_t& work_size, const int64_t& twenty,
                              KEST_HTXCH_RECORD_PARAMS, double* w20a, double* w20b,
                              double* w20c, double* w652a, double* w652b, double* w652c,
                              double* w652d, double* w652e, double* chem_work,
                              const int64_t& chem_size, const int64_t& mu1, const int64_t& mu2,
                              int64_t& status, int64_t id_len);

// The zone index record of a zone record.
KESTHOST_C void SARQ_HTXCH_INQ_ZONE(const int64_t& zones);
// The words of zone point k of the side being built (134-140, 145-150).
KESTHOST_C void SARQ_HX1_ZONE_IDX(const int64_t& k, const int64_t& nss, const int64_t* ncomp,
                                  const int64_t* complist, const int64_t& maxcomp,
                                  const int64_t& phase, const int64_t& chem_flag);
// The words of substream j at the selected zone point (142-144) and at the
// dew and bubble points (158/159, 172/173).
KESTHOST_C void SARQ_HX1_ZONE_IDX1(const int64_t& j, const int64_t& nss, const int64_t* ncomp,
                                   const int64_t* complist, const int64_t& maxcomp);

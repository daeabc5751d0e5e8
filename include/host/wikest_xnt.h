// The reference host's reaction services and the extent-of-reaction type's
// sizing, layout and evaluation routines. All arguments by reference; text
// lengths last, by value.
#pragma once
#include <cstdint>

#include "host/hostapi.h"

extern "C" {
// Layout of an extent-of-reaction block (SARQ_XNTIDX, per-substream entries
// refreshed by SARQ_XNTIDX1): entry k is XNT_IDX[k], k = 1..58, an absolute
// variable position or 0 when the section is absent.
KESTHOST_API extern int64_t XNT_IDX[59];
}

// Atom counts of a component's formula: carbon, hydrogen, oxygen, nitrogen
// and sulphur (other elements are not counted; a symbol written twice is
// summed). Status 1 when the identifier is unknown or the component has no
// formula (no atom data); the counts are then 0.
KESTHOST_C void SARQ_CHONS(const int64_t& id, double& c, double& h, double& o, double& n,
                           double& s, int64_t& status);

// The next statement line of the file on `unit`, split at the delimiters (n
// texts of `delim_len` characters, their significant lengths in `lengths`):
// at each column the longest delimiter that matches there wins. Tokens are
// the trimmed texts between delimiters, each with the number of the delimiter
// after it (0 for the last). All are counted; at most `limit` are stored
// (texts cut at `texts_len`), status 1 when more were found. End of file:
// count 0, status -1.
KESTHOST_C void SARQ_PARSEEQ2(const int64_t& unit, int64_t& line_no, const int64_t& n,
                              const char* delims, const int64_t* lengths, int64_t* codes,
                              char* texts, int64_t& count, const int64_t& limit,
                              int64_t& status, int64_t delim_len, int64_t texts_len);

// The position of a host component in a block's stream component list (all
// substreams' lists one after another, counts[0..nss-1] entries each, lists
// `max_comp` apart); below 1 when the list does not hold it.
KESTHOST_C void SARQ_RCTIDX(const int64_t& nss, const int64_t* counts, const int64_t* lists,
                            const int64_t& max_comp, const int64_t& id, int64_t& position);

// Atom balance of every reaction whose components all have atom data: a
// reaction whose C, H, O, N or S does not balance (within 1e-6) is boxed on
// the error channel and adds 1 to errors. w1, w2, w3 and w4 are not read.
KESTHOST_C void SARQ_RXNCHECK(const char* model, const int64_t* counts, const int64_t* lists,
                              const int64_t& nrc, const int64_t* rptr, const int64_t* rpos,
                              const double* rcoef, const int64_t* pptr, const int64_t* ppos,
                              const double* pcoef, const int64_t& w1, const int64_t& w2,
                              const int64_t& w3, const int64_t& w4, const int64_t& std_unit,
                              const int64_t& err_unit, int64_t& errors, int64_t model_len);

// Sizing of an extent-of-reaction block (the inlet-mixer section apart,
// which SARQ_IMIX1NMZ adds).
KESTHOST_C void SARQ_XNTNMZ(const int64_t* options, const int64_t* thermo, const int64_t& phase,
                            const int64_t& free_water, const int64_t& chem_flag,
                            const int64_t& chem_rec, const int64_t& nss, const int64_t& subset,
                            const int64_t* counts, const int64_t* lists, const int64_t& max_comp,
                            const int64_t& volume_unit, const int64_t& nrc, const int64_t& nrc2,
                            const int64_t& series, const int64_t& heat_option,
                            const int64_t* flags, const int64_t* cons_ptr,
                            const int64_t* cons_rxn, const int64_t* prod_ptr,
                            const int64_t* prod_rxn, int64_t& nvar, int64_t& neqn,
                            int64_t& nnz);

// Fills XNT_IDX for a block of these arguments; status 0.
KESTHOST_C void SARQ_XNTIDX(int64_t& status, const int64_t& nss, const int64_t& subset,
                            const int64_t* counts, const int64_t* imix_list,
                            const int64_t* imix_table, const int64_t& max_comp,
                            const int64_t* thermo, const int64_t& phase,
                            const int64_t& free_water, const int64_t& chem_flag,
                            const int64_t& chem_rec, const int64_t* options,
                            const int64_t& volume_unit, const int64_t& nrc, const int64_t& nrc2,
                            const int64_t& series, const int64_t& heat_option,
                            const int64_t* flags);

// Points the per-substream entries (13, 16, 18, 40-47, 58) of the last
// layout at substream s (0 for a substream without components).
KESTHOST_C void SARQ_XNTIDX1(const int64_t& s, const int64_t& nss, const int64_t& subset,
                             const int64_t& volume_unit, const int64_t* counts,
                             const int64_t* lists, const int64_t& max_comp, const int64_t& nrc,
                             const int64_t& series);

// Series stage r of substream s in the last layout: a, b the moles and first
// component of the stream entering reaction r (the feed for r = 1), c, d
// those of the stream leaving it (the product for the last reaction).
KESTHOST_C void SARQ_XNT_SERIES_IDX(const int64_t& s, const int64_t& r, const int64_t& nrc,
                                    const int64_t* counts, int64_t& a, int64_t& b, int64_t& c,
                                    int64_t& d);

KESTHOST_C void SARQ_XNTRES(
    const char* id, const double* values, double* residuals, const int64_t& nss,
    const int64_t& subset, const int64_t* counts, const int64_t* lists, const int64_t* imix_list,
    const int64_t* imix_table, const int64_t& max_comp, const int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& l72, const int64_t& l73, const int64_t& sign,
    const int64_t* options, const int64_t& volume_unit, const double* mass_factor,
    const double* volume_factor, const double* heat_factor, const int64_t& nrc,
    const int64_t& nrc2, const int64_t& w84, const int64_t& series, const int64_t& heat_option,
    const int64_t* heat_data, const int64_t* exclusions, const int64_t* cons_ptr,
    const int64_t* cons_rxn, const int64_t* cons_entry, const double* rcoef,
    const int64_t* prod_ptr, const int64_t* prod_rxn, const int64_t* prod_entry,
    const double* pcoef, const int64_t* keys, const double* key_coef, const int64_t* flags,
    double* w1, double* w2, double* w3, double* w4, double* w5, double* w6, double* w7,
    double* w8, double* chem_work, const int64_t& mu1, const int64_t& mu2, int64_t& status,
    int64_t id_len);

KESTHOST_C void SARQ_XNTJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* nz_var,
    const int64_t& ngroups, const int64_t* groups, int64_t& work_int, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t& nss, const int64_t& subset,
    const int64_t* counts, const int64_t* lists, const int64_t* imix_list,
    const int64_t* imix_table, const int64_t& max_comp, const int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& l72, const int64_t& l73, const int64_t& sign,
    const int64_t* options, const int64_t& volume_unit, const double* mass_factor,
    const double* volume_factor, const double* heat_factor, const int64_t& nrc,
    const int64_t& nrc2, const int64_t& w84, const int64_t& series, const int64_t& heat_option,
    const int64_t* heat_data, const int64_t* exclusions, const int64_t* cons_ptr,
    const int64_t* cons_rxn, const int64_t* cons_entry, const double* rcoef,
    const int64_t* prod_ptr, const int64_t* prod_rxn, const int64_t* prod_entry,
    const double* pcoef, const int64_t* keys, const double* key_coef, const int64_t* flags,
    double* w1, double* w2, double* w3, double* w4, double* w5, double* w6, double* w7,
    double* w8, double* chem_work, const int64_t& chem_len, const int64_t& mu1,
    const int64_t& mu2, int64_t& status, int64_t id_len);

KESTHOST_C void SARQ_XNTRPT(
    const char* id, const char* title, const int64_t* counts, char* comp_names,
    const int64_t* lists, const int64_t& sign, const int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const double* values, const char* general_text,
    const int64_t* options, const int64_t& mass_unit, const int64_t& volume_unit,
    const double* mass_factor, const int64_t& nrc, const int64_t* rptr, const int64_t* pptr,
    const int64_t* rpos, const int64_t* ppos, const double* rcoef, const double* pcoef,
    const int64_t* keys, const double* key_coef, const int64_t* flags, const char* thermo_text,
    double* w5, const int64_t& mu1, const int64_t& mu2, const int64_t& report_unit,
    int64_t& status, int64_t id_len, int64_t title_len, int64_t names_len,
    int64_t general_len, int64_t thermo_text_len);

namespace kesthost {
// Added to the non-zeroes SARQ_XNTNMZ gives (a sizing that is off on
// purpose, for the builder's self-check); 0 restores it.
KESTHOST_API void xnt_nmz_offset(int64_t delta);
// Installs test rows A, B, C and D (no formula, hence no atom data) at the
// end of the table and the component list; components_remove_pseudo drops
// them with the other test rows.
KESTHOST_API void components_add_reaction_rows();
}  // namespace kesthost

// Routines every model family shares: block common data and option records,
// output channels, typed-store vectors, non-zero grouping and the sparsity
// self-check, and small utilities.
//
// All arguments are passed by reference; fixed-width texts are passed by their
// first character and their lengths follow all other arguments, by value, in
// the order of the texts.
#pragma once
#include <cstdint>

#include "kestlink/export.h"

// ---- block common data, option records, output channels --------------------

// Stores the block's title (left-trimmed, 80 characters) and its 100-word
// option record, once, and sets the host derivative type from option word 5.
// The directory is not read.
KEST_EXPORT void NUV_BLDCMN(const int64_t& block, const char* title, const char* directory,
                            const int64_t* options, int64_t& errors, int64_t title_len,
                            int64_t directory_len);

// The block's host id and its stored directory (blank when none was stored).
KEST_EXPORT void NUV_EXTRACT_NAMES(const int64_t& block, char* id, char* directory,
                                   int64_t& errors, int64_t id_len, int64_t directory_len);

// The library's defaults of the general option record and its three texts.
KEST_EXPORT void NUV_GENCFG(char* text1, char* text2, char* text3, int64_t* options,
                            int64_t& status, int64_t text1_len, int64_t text2_len,
                            int64_t text3_len);

// The library's defaults of the thermodynamic option record (at least 61
// words whatever the length) and its SI units.
KEST_EXPORT void NUV_THERMCFG(int64_t* record, const int64_t& length, int64_t& status);

// Start-up (mode 1) and shut-down (mode 2) of the property system.
KEST_EXPORT void NUV_UPPINI(int64_t& property_handle, int64_t* thermo_record,
                            int64_t* option_record, int64_t& std_unit, int64_t& err_unit,
                            int64_t& status, const int64_t& mode);

// The report unit and the two message units, asked from the host each time.
extern "C" void nuv_get_luns(int64_t& report_unit, int64_t& message_unit1,
                             int64_t& message_unit2);

// ---- typed-store vectors ------------------------------------------------------

// Fresh copies in the typed store; n < 1 gives one element 0, 0.0 or blank.
// An allocation failure prints "out of memory in kest_copy_<d|i|c>vector" on
// standard output and gives 0.
KEST_EXPORT int64_t KEST_COPY_DVECTOR(const double* reals, const int64_t& n);
KEST_EXPORT int64_t KEST_COPY_IVECTOR(const int64_t* integers, const int64_t& n);
KEST_EXPORT int64_t KEST_COPY_CVECTOR(const char* text, const int64_t& n, int64_t text_len);

// n elements set to one value; 0 (nothing allocated) for n < 1 or a failure.
KEST_EXPORT int64_t NUV_DMALLOC_AND_INIT(const int64_t& n, const double& value);
KEST_EXPORT int64_t NUV_IMALLOC_AND_INIT(const int64_t& n, const int64_t& value);
KEST_EXPORT int64_t NUV_CMALLOC_AND_INIT(const int64_t& n, const char* character,
                                         int64_t character_len);

// n reals from source to destination.
extern "C" void nuv_dvector_copy(const int64_t& n, double* destination, const double* source);
// n characters from the character store at offset into buffer (at most its
// length); nothing for offset 0 or n < 1.
extern "C" void nuv_cvector_fetch(char* buffer, const int64_t& offset, const int64_t& n,
                                  int64_t buffer_len);
// n integer-store words from offset set to 0; nothing for offset 0 or n < 1.
extern "C" void nuv_vector_zero(const int64_t& offset, const int64_t& n);

// ---- grouping and the sparsity self-check -----------------------------------

// Groups the block's non-zeroes into row pointers, column pointers and
// column groups and has the host check the structure.
KEST_EXPORT void NUV_SARQGROUP(const int64_t& block, int64_t& errors);

// The structure listing on an output unit (the unit's low 32 bits are used).
extern "C" void nuv_dump_sparsity(const int64_t& nvar, const char* var_names,
                                  const int64_t* var_codes, const int64_t& neq,
                                  const char* eqn_names, const int64_t& nnz,
                                  const int64_t* nz_eqns, const int64_t* nz_vars,
                                  const int64_t& unit, int64_t var_names_len,
                                  int64_t eqn_names_len);

// The sparsity-mismatch box on an output unit: generated and expected
// numbers of variables, equations and non-zeroes.
extern "C" void nuv_sparsity_box(const int64_t& unit, const int64_t& vars_made,
                                 const int64_t& vars_expected, const int64_t& eqns_made,
                                 const int64_t& eqns_expected, const int64_t& nz_made,
                                 const int64_t& nz_expected);

// Capacities left in a 32-bit layout and the grouping work length.
extern "C" void nuv_mdlptr_sizes(const int64_t& nvar, const int64_t& neq, const int64_t& nnz,
                                 int64_t& capacity1, int64_t& capacity2, int64_t& capacity3,
                                 int64_t& work_len);

// Allocates the per-variable arrays of a block record from its counts.
extern "C" void nuv_alloc_block_arrays(const int64_t& block, int64_t& errors);

// ---- small utilities ----------------------------------------------------------

// Number of components of the simulation, at least 1.
KEST_EXPORT int64_t NUV_MAXCOMP();

// A counter below 1000 as left-justified digits; "***" from 1000 on.
KEST_EXPORT void NUV_INT2STR(const int64_t& number, char* text, int64_t& digits,
                             int64_t text_len);

// Length of the chemistry work space of one evaluation.
extern "C" void nuv_chem_work_size(const int64_t& chemistry_flag, const int64_t& record,
                                   const int64_t& n, int64_t& length);

// Releases a chemistry record and its real array; the offset word becomes 0.
KEST_EXPORT void NUV_FREE_CHEMISTRY(int64_t& record);

// A framed banner of 80-character lines with the title centred.
extern "C" void nuv_box_banner(const char* title, char* lines, const int64_t& line_count,
                               const int64_t& title_length, int64_t title_len, int64_t lines_len);

// ---- embedded-flash initial values -----------------------------------------

// Starting values of an embedded two-phase flash (and free water) from a feed
// of flow f, temperature t, pressure p and composition z: the host's flash
// with the flash spec: its code, mode and (real) value, which
// may write the temperature and pressure it finds back into t and p,
// the phase properties (SARQ_THERMO order: 2 molar volume, 3 enthalpy), the
// phase flows, the pure-water phase, and the mixture's molar volume and
// enthalpy weighted by the phase fractions. Words 31, 56-58 of the thermo
// record are 0 during the call and restored after it; failing host calls
// write a WARNING box on the message unit and add 1 to errors.
KEST_EXPORT void NUV_FLASHINI(
    int64_t* thermo, const int64_t& phase, const int64_t& nc, const int64_t* ids,
    const int64_t& water_comp, const int64_t& murphree_flag, const int64_t& water_ratio_flag,
    const int64_t& spec_code, const int64_t& spec_mode, const double& spec_value, const double& f,
    double& t, double& p, double& mvol, double& enth, const double* z, double& vapour_fraction,
    double& murphree, double& vflow, double& vtemp, double& vpres, double& vmvol, double& venth,
    double* y, double& ysum, double* fug_a, double& lflow, double& ltemp, double& lpres,
    double& lmvol, double& lenth, double* x, double& xsum, double* fug_b, double& wflow,
    double& wtemp, double& wpres, double& wmvol, double& wenth, double* wcomp,
    double& water_fraction, double& water_vp, double& hc_vapour_fraction, double* liq_props,
    double* vap_props, double* work1, double* work2, double& water_ratio, double* work3,
    const int64_t& a50, const int64_t& a51, const int64_t& message_unit, int64_t& errors);

// Model-equation library: per-type sizing, index, residual, Jacobian and
// report routines, thermodynamics and flash, units, component data, the
// generic and thermodynamic configuration readers.
//
// All arguments by reference; text lengths follow all other arguments as
// 64-bit values. Records numbered from 1 are arrays whose element 0 is unused.
#pragma once
#include <cstdint>

#include "host/hostapi.h"

// ---- unit and property records --------------------------------------------

extern "C" {
// The unit record: word k (2..32) holds the unit code of unit class k in the
// current unit set, word k + 31 (33..63) the code of the same class in the
// default set (the English engineering set). Word 1 is the host's.
KESTHOST_API extern int64_t SARQ_UNITSDEF[64];
// The property settings: word 1 the unit-set selector, words 2-9 the units of
// the classes the property system works in.
KESTHOST_API extern int64_t SARQ_PROPDEF[10];
}

// The code of a named unit (any case); the work text receives the host's name
// of it. A name that is no unit adds 1 to status and leaves the code alone.
KESTHOST_C void SARQ_EUCDEF(const char* name, char* work, int64_t& code, int64_t& status,
                            int64_t name_len, int64_t work_len);
// The same for a unit named by a text (no work text).
KESTHOST_C void SARQ_EUCINDEX(const char* name, int64_t& code, int64_t& status, int64_t name_len);
// The class of a unit code; an unknown code adds 1 to status.
KESTHOST_C void SARQ_EUCCLASS(const int64_t& code, int64_t& cls, int64_t& status);
// The host's name of a unit code; an unknown code gives blanks and adds 1.
KESTHOST_C void SARQ_EUCUNIT(const int64_t& code, char* name, int64_t& status, int64_t name_len);
// The factor converting a product of units into SI: the product over k of
// scale(codes[k]) raised to the power flags[k], a flag of 0 meaning -1. An
// unknown code adds 1 to the error counter and boxes it on the error channel.
KESTHOST_C void SARQ_EUCCONV(const int64_t* codes, const int64_t* flags, const int64_t& count,
                             double& factor, int64_t& work, const int64_t& std_unit,
                             const int64_t& err_unit, int64_t& errors);
// A value converted from one unit to another of the same class (scale and
// offset; a unit into itself keeps the value exactly); unequal classes or an unknown code add 1 to status and leave the
// result alone.
KESTHOST_C void SARQ_EUCX(const int64_t& from, const int64_t& to, const double& value,
                          double& result, int64_t& status);

// A value from the named unit `from` into the named unit `to` (names in any
// case); the two codes come back. Unknown names or unequal classes add 1 to
// status and leave codes and result alone.
KESTHOST_C void SARQ_EUC(const char* from, const char* to, int64_t& from_code, int64_t& to_code,
                         const double& value, double& result, int64_t& status, int64_t from_len,
                         int64_t to_len);

// ---- start-up and thermodynamic options -------------------------------------

// Prepares the equation library; status 0 when it is ready.
KESTHOST_C void SARQ_KESTINIT(int64_t& status);

// One thermodynamic option keyword with its unit text. The unit's code is
// written into the record word of the keyword:
//   66 "TEMP UNIT", 67 "PRES UNIT", 68 "MOLA VOLU UNIT", 69 "ENTH UNIT",
//   70 "ENTR UNIT".
// Three option rows take a value instead of a unit: 71 "Initialize" (a
// whole number), 72 "Calculate Viscosity" and 73 "Calculate Surface Tension"
// ("Yes" 1, "No" 0; any case).
// An unknown keyword, unit or value adds 1 to status and writes nothing.
KESTHOST_C void SARQ_THERMOP(const char* routine, const int64_t& zero, const char* keyword,
                             int64_t& work, const char* unit, int64_t* record, int64_t& status,
                             int64_t routine_len, int64_t keyword_len, int64_t unit_len);

// Switch the property system over to the library and back.
KESTHOST_C void KEST_SET_VELLUX(const int64_t& on, int64_t& property_handle);
KESTHOST_C void KEST_RESET_VELLUX(int64_t& property_handle, int64_t* thermo_record,
                                  int64_t* option_record, int64_t& std_unit, int64_t& err_unit,
                                  int64_t& status, const int64_t& mode);

// Prepares the model-equation library for a block creation (flag 0, by
// value, as all routines ending in _c take their arguments).
KESTHOST_C void sarq_kestinit_c(int64_t flag);

// ---- components --------------------------------------------------------------

extern "C" {
// Component-name record: word 1 is the number of components of the
// simulation (element 0 unused).
KESTHOST_API extern int64_t SARQ_CMPNAME[2];
}

// The abbreviations of count components, one per identifier, each written at
// exactly texts_len characters (cut or blank-padded). An unknown identifier
// gives blanks and adds 1 to status; status is never written otherwise.
// count <= 0 writes nothing.
KESTHOST_C void SARQ_COMPABBR(const int64_t& count, const int64_t* ids, char* texts,
                              int64_t& status, int64_t texts_len);
// A component's type: 1 conventional, 2 non-condensable (a light gas), 3
// non-volatile (stays in the liquid), 5 inert solid; 0 for an unknown identifier.
KESTHOST_C int64_t SARQ_COMP_TYPE(const int64_t& id);
// The identifier of the component whose abbreviation is the name (a
// fixed-width text; any case), or 0; result gets the same. The flag is only
// recorded.
KESTHOST_C int64_t SARQ_COMPINDX(const char* name, const int64_t& flag, int64_t& result,
                                 int64_t name_len);
// The identifier of a named component (name or alias, blanks around it and
// case ignored); an unknown name gives 0 and adds 1 to status.
KESTHOST_C void SARQ_COMPLOAD(const char* name, int64_t& id, int64_t& status, int64_t name_len);
// The names of count components, one per identifier, at exactly names_len
// characters; an unknown identifier gives blanks and adds 1 to status.
KESTHOST_C void SARQ_COMPNAME(const int64_t& count, const int64_t* ids, char* names,
                              int64_t& status, int64_t names_len);
// The position (from 1) of water among count identifiers; 0 when absent.
KESTHOST_C void SARQ_WATERNDX(const int64_t& count, const int64_t* ids, int64_t& position);
// The first position (from 1) among count identifiers whose component has the
// formula (trimmed, any case; "CO" never matches CO2); 0 when none has.
KESTHOST_C void SARQ_SPCIDX(const int64_t& count, const int64_t* ids, const char* formula,
                            int64_t& position, int64_t formula_len);
// As SARQ_SPCIDX; when the list lacks the formula but the simulation's
// component list holds it, minus that component's identifier.
KESTHOST_C void SARQ_SPCIDX2(const int64_t& count, const int64_t* ids, const char* formula,
                             int64_t& position, int64_t formula_len);
// Positions 1..count ordered by ascending boiling point (equal ones keep their
// order).
KESTHOST_C void SARQ_ANLZRSRT(const double* nbp, int64_t* order, const int64_t& count);
// Ascending order, in place.
KESTHOST_C void SARQ_DBLESORT(double* values, const int64_t& count);
// The stream's list with air: the air components (air_idx, nair of them) the
// stream lacks, in air order, then the stream's count components in order,
// merged in all; list_b holds each one's air position (1..nair), 0 when it is
// no air component. Both lists need room for count + nair.
KESTHOST_C void SARQ_AIRMERG(const int64_t& count, const int64_t* ids, const int64_t& nair,
                             const int64_t* air_idx, int64_t& merged, int64_t* list_b,
                             int64_t* list_a);

// ---- structure services (non-zeroes, substreams) ----------------------------

// The name of substream `substream` (from 1) of a stream class, written at
// exactly name_len characters; "MIXED" marks the mixed substream. An unknown
// class or substream gives blanks.
KESTHOST_C void SARQ_INQ_SSNAME(const int64_t& strm_class, const int64_t& substream, char* name,
                                int64_t name_len);
// The number of variables that substreams 1..n of a stream take, each
// substream j with ncomp[j] != 0 counting basis + 5 + max(0, ncomp[j])
// (basis: the flow-basis variables MASS and VOLUME it carries, 0 to 2); 0 for
// n <= 0. With pdrop 1 (and n >= 1) one more: a mixer inlet's whole block,
// its pressure drop included.
KESTHOST_C void SARQ_INQ_LSTREAM(const int64_t& n, const int64_t* ncomp, const int64_t& pdrop,
                                 const int64_t& basis, int64_t& out);

// Appends one non-zero: counter := counter + 1, then eqn and var go to that
// element of nz_eqns and nz_vars. (a1, a2, a3, a4) are the builder's attribute
// words. Lists in the typed store are never written past their sized count
// (the allocation less its spare element), nor before element 1: such a call
// still advances the counter but writes nothing.
KESTHOST_C void SARQ_NEXT_NZ(const int64_t& a1, const int64_t& a2, const int64_t& a3,
                             const int64_t& a4, const int64_t& eqn, int64_t& counter,
                             int64_t* nz_eqns, int64_t* nz_vars, const int64_t& var);

// Phase tests of a phase code (1 vapour, -1 liquid, 0 vapour-liquid,
// -2 liquid-liquid, 3 vapour-liquid-liquid, 2 no split; -4 marks a substream
// other than "MIXED"). The logical tests return 1 or 0.
// A first phase slot (the vapour; liquid 1 for -2): 0, 1, -2, 3.
KESTHOST_C int64_t SARQ_ISVAPOR(const int64_t& phase);
// A liquid slot: 0, -1, -2, 3.
KESTHOST_C int64_t SARQ_ISLIQUID(const int64_t& phase);
// A true-species stream: chemistry and a phase code of -1, 0, -2 or 3.
KESTHOST_C int64_t SARQ_ISTRUE(const int64_t& phase, const int64_t& chem_flag);
// A flash section: phase 0, -2 or 3, free water (1 or more) or chemistry, but
// never for code -4.
KESTHOST_C int64_t SARQ_ISFLASH(const int64_t& phase, const int64_t& water_comp,
                                const int64_t& chem_flag);
// Number of phases: 1, 1, 2, 2, 3, 0 for 1, -1, 0, -2, 3, 2 (0 for any other
// code), plus 1 with free water.
KESTHOST_C int64_t SARQ_NPHASE(const int64_t& phase, const int64_t& water_comp);

// Work layout of a block's structure: with mode 1, the length of the integer
// work array SARQ_GROUP needs and three amounts used (integer words, reals,
// characters); error 0, or 1 for another mode or a negative count.
KESTHOST_C void SARQ_MDLPTR(const int64_t& mode, const int64_t& nvar, const int64_t& neq,
                            const int64_t& nnz, const int64_t& std_unit, const int64_t& err_unit,
                            int64_t& work_len, int64_t& used_int, int64_t& used_real,
                            int64_t& used_char, int64_t& error);

// ---- flash layout and submodels ----------------------------------------------

// Turns the blanks between the first and the last non-blank character of a
// name into underscores; blanks around it stay. The name ends at a NUL.
KESTHOST_C void SARQ_BLNK2BAR(char* text, int64_t text_len);
// Checks a block's finished variable names (count names of names_len
// characters) for duplicates. Nothing is written into the names; each call
// and the duplicate pairs it found are recorded (kesthost::dupname_calls).
KESTHOST_C void SARQ_DUPNAME(const int64_t& count, const char* names, int64_t names_len);
// Flash-variable set-up of a column feed. Eighteen arguments by address (the
// fourteenth the byte codes of the variables, one per variable), then ten text
// lengths.
KESTHOST_C void SARQ_FLASHVAR(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6,
                              void* a7, void* a8, void* a9, void* a10, void* a11, void* a12,
                              void* a13, void* codes, void* a15, void* a16, void* a17, void* a18,
                              int64_t l1, int64_t l2, int64_t l3, int64_t l4, int64_t l5,
                              int64_t l6, int64_t l7, int64_t l8, int64_t l9, int64_t l10);

extern "C" {
// Layout of the flash laid out last (SARQ_FLASHENT_IDX): word k is
// FLASHENT_IDX[k], k = 1..100, each an absolute variable position (0 = the
// item is absent) or, for words 1-3, an outlet flag.
KESTHOST_API extern int64_t FLASHENT_IDX[101];
// Chemistry of the last inquiry (SARQ_INQ_CHEMISTRY): words 1-5 counts of
// reactions, equilibrium, dissociation and salt reactions and salts; 6, 7, 11,
// 15 store offsets (class codes, salt components, keys, stoichiometry).
KESTHOST_API extern int64_t CHEMISTRY_IDX[101];
// Inlet-mixer layout (SARQ_IMIX1IDX, re-pointed by SARQ_IMIX1IDX1): word k is
// IMIX1_IDX[k].
KESTHOST_API extern int64_t IMIX1_IDX[101];
// Analyzer layout (SARQ_ANLZRIDX, re-pointed by SARQ_ANLZRIDX1): word k is
// ANLZR_IDX[k], k = 1..130.
KESTHOST_API extern int64_t ANLZR_IDX[131];
}

// Lays one flash out after nvar, fills FLASHENT_IDX and advances nvar past
// it. All 100 words are zeroed first; the same arguments give the same table.
// Without chemistry CHEMISTRY_IDX is zeroed too.
KESTHOST_C void SARQ_FLASHENT_IDX(int64_t& nvar, const int64_t& nsub, const int64_t& strm_class,
                                  const int64_t* ncomp, const int64_t& phase,
                                  const int64_t& water_comp, const int64_t& chem_flag,
                                  const int64_t& chem_id, const int64_t* options,
                                  const int64_t& mass_flag, const int64_t& vol_flag,
                                  const int64_t& ent_liq_vap, const int64_t& ent_wat_vap,
                                  const int64_t& ent_sol_vap, const int64_t& ent_vap_liq,
                                  const int64_t& ent_wat_liq, const int64_t& sol_outlet);

// Fills CHEMISTRY_IDX for a chemistry handle (a chemistry id, or the offset
// of a chemistry record in the integer store) and the component count (first
// element of ncomp): words 1-5 NR, nA, nB, nC and nS (= nC), words 6, 7, 11
// and 15 the integer-store offsets of the class codes (N), the salt
// components (nS), the reaction keys (NR) and the real-store offset of the
// coefficients (NR * N, reaction k's row from element (k - 1) * N + 1). An
// unknown handle or another component count gives a table of 0 and an
// assertion line on the history device.
KESTHOST_C void SARQ_INQ_CHEMISTRY(const int64_t& chem_id, const int64_t* ncomp);

// Submodel appenders. Each appends its equations at neqn + 1, ... (their
// names were written there by the caller), records their non-zeroes and
// advances both counters. Position arguments are variable positions; a term
// on a position of 0 or less is left out. Every non-zero of a submodel
// carries the attribute words (-1, -1, 1, 0).
//
// SARQ_FUGAS and SARQ_FUGAS_E: one equation per component i = 1..n (n = the
// first element of ncomp): fug + i - 1, comp + i - 1, temp, pres.
KESTHOST_C void SARQ_FUGAS(const int64_t& opt4, const int64_t* ncomp, const int64_t* comp_ids,
                           int64_t* thermo_rec, const int64_t& phase_arg, const int64_t& temp,
                           const int64_t& pres, const int64_t& comp, const int64_t& fug,
                           int64_t& neqn, int64_t& nnz, int64_t* nz_eqns, int64_t* nz_vars);
KESTHOST_C void SARQ_FUGAS_E(const int64_t& opt4, const int64_t* ncomp, const int64_t* class_codes,
                             int64_t* thermo_rec, const int64_t& phase_arg, const int64_t& temp,
                             const int64_t& pres, const int64_t& comp, const int64_t& fug,
                             int64_t& neqn, int64_t& nnz, int64_t* nz_eqns, int64_t* nz_vars);
// SARQ_ACTAS_E: one equation per component: logact + i - 1, comp + i - 1,
// temp, pres.
KESTHOST_C void SARQ_ACTAS_E(const int64_t& opt4, const int64_t* ncomp, const int64_t* class_codes,
                             int64_t* thermo_rec, const int64_t& temp, const int64_t& pres,
                             const int64_t& comp, const int64_t& logact, int64_t& neqn,
                             int64_t& nnz, int64_t* nz_eqns, int64_t* nz_vars);
// SARQ_FUGAS1: one equation for component w = water_comp:
// fug_base + w - 1, comp + w - 1, temp, pres (the first two only for
// 1 <= w <= n).
KESTHOST_C void SARQ_FUGAS1(const int64_t& opt4, const int64_t* ncomp, const int64_t* comp_ids,
                            const int64_t& water_comp, int64_t* thermo_rec,
                            const int64_t& phase_arg, const int64_t& temp, const int64_t& pres,
                            const int64_t& comp, const int64_t& fug_base, int64_t& neqn,
                            int64_t& nnz, int64_t* nz_eqns, int64_t* nz_vars);

// SARQ_FLASHAS: the non-zeroes of an embedded flash's 4n + 13 equations (plus
// 9 with free water) that the flash namer named after neqn, in its order, and
// the flash terms of the caller's enthalpy and molar-volume equations. It
// names nothing; neqn is left past those equations, nnz past the non-zeroes.
// Note nz_vars comes before nz_eqns here.
//
// Positions (arguments 21-47 are the flash layout words): F = feed (moles,
// temp, pres, enth, mvol, comp), V = words 14-21 and L = words 25-32 (moles,
// temp, pres, enth, mvol, comp, sum, fug), X = words 47-52 (moles, temp, pres,
// enth, mvol, water fraction), w5 vapour fraction, w8 Murphree, w7 water
// fraction, w56 water vapour pressure, w57 HC vapour fraction; n = ncomp(1),
// w = water_comp, element i of a group at g is g + i - 1.
// For P = V, then P = L (2n + 6 equations each):
//   MOLE_RATE     P.moles, F.moles, w5
//   TEMPERATURE   P.temp, F.temp
//   PRESSURE      P.pres, F.pres
//   ENTHALPY      P.enth, P.temp, P.pres, P.comp(1..n)
//   MOLAR_VOLUME  P.mvol, P.temp, P.pres, P.comp(1..n)
//   component i   P.comp(i), F.comp(i), w5
//   sum           P.sum, P.comp(1..n)
//   fugacity i    P.fug(i), P.comp(i), P.temp, P.pres
// Equilibrium:    w5, w8, V.sum, L.sum
// With free water (w >= 1), 9 equations:
//   MOLE_RATE     X.moles, F.moles, w7
//   TEMPERATURE   X.temp, F.temp
//   PRESSURE      X.pres, F.pres
//   ENTHALPY      X.enth, X.temp, X.pres
//   MOLAR_VOLUME  X.mvol, X.temp, X.pres
//   water         X.water, F.comp(w), w7
//   water-vapour equilibrium  w56, V.comp(w), V.pres
//   water vapour pressure     w56, X.temp
//   HC vapour fraction        w57, w5, V.comp(w)
// h_eqn > 0: V.moles, V.enth, L.moles, L.enth (and X.moles, X.enth with free
// water); v_eqn > 0: the same with mvol.
// Terms on a layout word holding 0 are left out.
KESTHOST_C void SARQ_FLASHAS(
    const int64_t* ncomp, const int64_t* comp_ids, int64_t* thermo_rec, const int64_t& phase,
    const int64_t& water_comp, const int64_t& opt7, const int64_t& opt29, const int64_t& opt4,
    const int64_t& h_eqn, const int64_t& v_eqn, int64_t& neqn, int64_t& nnz, int64_t* nz_vars,
    int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& feed_enth, const int64_t& feed_mvol,
    const int64_t& feed_comp, const int64_t& w5, const int64_t& w8, const int64_t& w14,
    const int64_t& w15, const int64_t& w16, const int64_t& w17, const int64_t& w18,
    const int64_t& w19, const int64_t& w20, const int64_t& w21, const int64_t& w25,
    const int64_t& w26, const int64_t& w27, const int64_t& w28, const int64_t& w29,
    const int64_t& w30, const int64_t& w31, const int64_t& w32, const int64_t& w47,
    const int64_t& w48, const int64_t& w49, const int64_t& w50, const int64_t& w51,
    const int64_t& w52, const int64_t& w7, const int64_t& w56, const int64_t& w57);

// Inlet-mixer layout. N = option word 28 inlets; `ncomp` has nsub rows (plus
// the solid row with solid_flag 1) and N + 1 columns (inlets, then the mixed
// stream); comp_ids has max_comp entries per (substream, stream).
// From nvar + 1 each inlet k gets, in turn, the blocks of its substreams with
// ncomp(s, k) > 0 (MOLES, TEMP, PRES, ENTH, MVOL, components) and then its
// pressure drop; with N > 1 words 35 (minimum inlet pressure) and 36 (mixer
// pressure drop) follow. nvar ends at the last position laid out.
// The mixed stream is the caller's: element 1 of `layout` holds the position
// of its first MOLES, and from it: substream blocks one after another
// (5 + count each; a substream with count 0 takes no room), words 9-14 the
// first substream's MOLES, TEMP, PRES, ENTH, MVOL, first component; right
// after the mixed stream the solid part (solid components > 0): 15 inert
// fraction, 16-20 solid MOLES..MVOL, 21 first solid component, 22 the solid
// sum after the solid components; words 23-28 equal 9-14. Without a mixed
// position (element 1 not above 0) these words are 0.
KESTHOST_C void SARQ_IMIX1IDX(int64_t& nvar, const int64_t* layout, const int64_t* options,
                              const int64_t& nsub, const int64_t& strm_class,
                              const int64_t& solid_flag, const int64_t* ncomp,
                              const int64_t* comp_ids, const int64_t& max_comp);
// Selects inlet k (1..N) and substream s of the last layout: words 2, 5, 7 the
// substream's MOLES, ENTH and first component (0 for an absent substream;
// for s = 1 word 2 is always the inlet's first position), word 4 the PRES of
// the inlet's first block, word 8 its pressure drop. k = 0 selects mixed
// substream s: words 29-34 (MOLES..first component; an absent substream
// gets the position where its block would start). Selecting an inlet leaves
// 29-34 alone and k = 0 leaves 2-8 alone; an inlet outside 1..N zeroes 2-8.
KESTHOST_C void SARQ_IMIX1IDX1(const int64_t& k, const int64_t& s);

// ---- configuration reading ---------------------------------------------------

// The phase code of a phase word, any case: VAPOR/VAPOUR 1, LIQUID -1,
// VL/VAPOR-LIQUID/2PHASE/MIXED 0, LL/LIQUID-LIQUID -2, VLL 3, NONE 2. Another word adds 1
// to the status and leaves the code as it was.
KESTHOST_C void SARQ_GETPHASE(const char* text, int64_t& phase, int64_t& status,
                              int64_t text_len);

// Generic defaults before a configuration file is read: blank title and
// general text; option record words 1-100 as the library's general defaults,
// 0 in word 9 and words 34-100. Words past the record's length are not written.
KESTHOST_C void SARQ_GENINIT(char* title, char* general_text, int64_t* options,
                             const int64_t& options_len, int64_t title_len,
                             int64_t general_text_len);

// The generic statements of a configuration file: TITLE = text, OPTION TEXT =
// text and OPTION <n> = integer. Sets bit 0 of taken when the statement is one
// of them. Option numbers outside 1..100 and the words the file may not set
// (21, 24, 25, 31) are taken but refused: 1 is added to the error counter, a
// box goes to the error channel and the record stays as it was. words holds
// at least three 4-character keyword words.
KESTHOST_C void SARQ_GENCFG(const char* model, const int64_t& model_length, int64_t& taken,
                            const char* line, const int64_t& line_length, const int64_t& line_no,
                            const int64_t& paren_first, const int64_t& paren_last,
                            const int64_t& value_first, const int64_t& value_last,
                            const char* words, char* title, char* general_text,
                            int64_t* options, const int64_t& std_unit, const int64_t& err_unit,
                            int64_t& errors, int64_t model_len, int64_t line_len,
                            int64_t words_len, int64_t title_len, int64_t general_text_len);

// The thermodynamic statements of a configuration file (words 1-3):
// THERMO METHOD = IDEAL (record word 1 := 2), the unit statements of
// SARQ_THERMOP (TEMP UNIT, PRES UNIT, MOLA VOLU UNIT, ENTH UNIT, ENTR UNIT),
// NONCONDENSABLE COMPONENTS = k (word 13 := k + 1) and NONVOLATILE COMPONENTS
// = k (kept in the first of the two integer words for SARQ_THERMCHK); with the
// test switch thermcfg_takes_title also TITLE (its line number into record
// word 74), so that a reader's order of the host readers shows. Sets
// bit 0 of taken when the statement is one of them; a faulty value adds 1 to
// the error counter with a box on the error channel.
KESTHOST_C void SARQ_THERMCFG(const char* model, int64_t& taken, const char* line,
                              const int64_t& line_length, const int64_t& line_no,
                              const int64_t& paren_first, const int64_t& paren_last,
                              const int64_t& value_first, const int64_t& value_last,
                              const char* word1, const char* word2, const char* word3,
                              int64_t* thermo, int64_t* thermo_words, char* thermo_text,
                              const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
                              int64_t model_len, int64_t line_len, int64_t word1_len,
                              int64_t word2_len, int64_t word3_len, int64_t thermo_text_len);

// Completes the thermodynamic choices of a block after its file is read:
// record words 1 := 2 and 61 := 1 where they hold -1; 13 := 1 and 14 := count
// (count - k with k non-volatile components given by SARQ_THERMCFG in the
// first of the two integer words) where they hold -1. A free-water flag of 1
// or more becomes water's position in the list (SARQ_WATERNDX); without water
// in the list 1 is added to the error counter and a box goes to the error
// channel. The check flag is 1 when nothing was added, else 0. Afterwards the
// two integer words hold record words 13 and 14. The record holds at least 70
// words.
KESTHOST_C void SARQ_THERMCHK(const char* model, const char* names, const int64_t& count,
                              const int64_t* ids, int64_t* thermo, const int64_t& phase,
                              int64_t& free_water, int64_t* thermo_words, int64_t& check,
                              const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
                              int64_t model_len, int64_t names_len);

// ---- per-type sizing, index and evaluation routines --------------------------

// Adds the inlet-mixer section's variables, equations and non-zeroes to the
// three counters (nothing when option word 21 is 0). Arguments as
// SARQ_IMIX1IDX; the inlet flash is counted with the flash sizing.
KESTHOST_C void SARQ_IMIX1NMZ(const int64_t& nsub, const int64_t& strm_class,
                              const int64_t& solid_flag, const int64_t* ncomp,
                              const int64_t* comp_ids, const int64_t& max_comp,
                              const int64_t* thermo_rec, const int64_t* options, int64_t& nvar,
                              int64_t& neqn, int64_t& nnz);

// Mixer sizing: variables, equations and non-zeroes of a mixer block (heat or
// work when strm_class is not 0). counts and ids in the block's slot layout
// ((nsub + 1) positions per slot, the outlet in slot max_stream + 1). With
// debug word 55 the non-zero count is equations x variables.
KESTHOST_C void SARQ_MIXERNMZ(const int64_t* options, const int64_t* thermo, const int64_t& phase,
                              const int64_t& free_water, const int64_t& chem_flag,
                              const int64_t& chem_rec, const int64_t& nsub,
                              const int64_t& subset, const int64_t& inlets,
                              const int64_t& max_stream, const int64_t* counts,
                              const int64_t* ids, const int64_t& max_comp,
                              const int64_t& volume_unit, const int64_t& strm_class,
                              const int64_t& flash_option, int64_t& nvar, int64_t& neqn,
                              int64_t& nnz);
// Mixer layout: MIXER_IDX entries 1-38 (positions within the block, 0 for an
// item the block does not have). In block order: the inlet blocks (the first
// substream, further substreams with components, the pressure drop), heat
// streams (3), heat variable (4), outlet heat (6); the mixed stream (7 MASS,
// 8 VOLUME, 38
// STDVOL, 9-13 MOLES to MVOL, 14 first component, further substreams after
// it); the true-species stream when SARQ_ISTRUE (15 MASS, 16 VOLUME, 25-29,
// 30), else 25-30 = 9-14; the solid part when the outlet slot's solid
// position holds components (17 inert fraction, 18-22 solid MOLES to MVOL,
// 23 first solid component, 24 sum); the flash section from 31; then 1, 2, 5.
KESTHOST_C void SARQ_MIXERIDX(int64_t& work, const int64_t& nsub, const int64_t& subset,
                              const int64_t& inlets, const int64_t& max_stream,
                              const int64_t* counts, const int64_t& phase,
                              const int64_t& free_water, const int64_t& chem_flag,
                              const int64_t& chem_rec, const int64_t& volume_unit,
                              const int64_t* options);
extern "C" {
KESTHOST_API extern int64_t MIXER_IDX[39];
}
// Mixer evaluation. Each call is recorded (kesthost::eval_calls); a residual
// per equation and a Jacobian value per non-zero of the row pointers are
// written deterministically, the report writes a line per variable on the
// report unit. kesthost::eval_fail_next makes the next call return status 1.
KESTHOST_C void SARQ_MIXERRES(
    const char* id, const double* values, double* residuals, const int64_t& nsub,
    const int64_t& subset, const int64_t& inlets, const int64_t& max_stream,
    const int64_t* counts, const int64_t* ids, const int64_t& limit, const int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& flash_option, const int64_t& l73,
    const int64_t& l74, const int64_t& sign, const int64_t& volume_unit, const double& mf,
    const double& vf, const double& df, const int64_t* options, const int64_t& strm_class,
    double* w1, double* w2, double* w3, double* w4, double* w5, double* w6, double* w7,
    double* w8, double* chem_work, const int64_t& mu1, const int64_t& mu2, int64_t& status,
    int64_t id_len);
KESTHOST_C void SARQ_MIXERJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& zero_word, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t& nsub, const int64_t& subset,
    const int64_t& inlets, const int64_t& max_stream, const int64_t* counts, const int64_t* ids,
    const int64_t& limit, const int64_t* thermo, const int64_t& phase, const int64_t& free_water,
    const int64_t& chem_flag, const int64_t& chem_rec, const int64_t& flash_option,
    const int64_t& l73, const int64_t& l74, const int64_t& sign, const int64_t& volume_unit,
    const double& mf, const double& vf, const double& df, const int64_t* options,
    const int64_t& strm_class, double* w1, double* w2, double* w3, double* w4, double* w5,
    double* w6, double* w7, double* w8, double* chem_work, const int64_t& chem_len,
    const int64_t& mu1, const int64_t& mu2, int64_t& status, int64_t id_len);
KESTHOST_C void SARQ_MIXERRPT(
    const char* id, const char* title, const int64_t* counts, const int64_t& inlets,
    char* names, const int64_t* counts2, const int64_t* ids, const int64_t& max_stream,
    const int64_t& limit, int64_t* int_work, const int64_t& sign, const int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& mass_unit,
    const int64_t& volume_unit, const int64_t* options, const double* values,
    const char* general_text, const char* thermo_text, double* w5, const int64_t& mu1,
    const int64_t& mu2, const int64_t& report_unit, int64_t& status, int64_t id_len,
    int64_t title_len, int64_t names_len, int64_t general_len, int64_t thermo_len);
// Splitter sizing (heat or work when element 2 of the option vector is not
// 0): arguments substream count, substream set, outlets, component counts,
// volume unit, option record, option vector, split codes, key-group
// numbers, key-group member counts, starts, member data, outlet ranks; then
// variables, equations and non-zeroes out. The inlet-mixer section is not
// counted (SARQ_IMIX1NMZ).
KESTHOST_C void SARQ_SPLITNMZ(const int64_t& nsub, const int64_t& subset, const int64_t& outlets,
                              const int64_t* counts, const int64_t& volume_unit,
                              const int64_t* options, const int64_t* vector,
                              const int64_t* codes, const int64_t* groups,
                              const int64_t* member_counts, const int64_t* starts,
                              const int64_t* member_data, const int64_t* ranks, int64_t& nvar,
                              int64_t& neqn, int64_t& nnz);
// Splitter layout of a material splitter: SPLIT_IDX elements 1-50 for the
// block (the variable count out, the inlet-mixer section of option word 21
// included: it comes first), elements 29-34 at inlet substream 1 and 36-50
// at outlet 1, substream 1. Elements: 1-4 inlet-total flags (an inlet of
// several substreams has an outlet's totals), 5-8 their positions (element 9
// without them), 9 first inlet variable, 23 the TRUE
// inlet, 29-34 inlet substream MOLES..MVOL and first component, 36-39 outlet
// totals (MASS, VOLUME, STDVOL, MOLES; 40-43 with one substream), 40-48 outlet
// substream MASS, VOLUME, STDVOL, MOLES, TEMP, PRES, ENTH, MVOL, first
// component, 49 its ratio, 50 its split variable (an absent one
// points at MOLES).
KESTHOST_C void SARQ_SPLITIDX(int64_t& nvar, const int64_t& nsub, const int64_t& subset,
                              const int64_t& outlets, const int64_t* counts,
                              const int64_t* mix_counts, const int64_t* mix_ids,
                              const int64_t& limit, const int64_t* thermo,
                              const int64_t* options, const int64_t& volume_unit,
                              const int64_t* vector, const int64_t* codes);
// Re-points 29-34 at inlet substream s and, for outlet >= 1, 36-50 at that
// outlet's substream s, in the layout of the last SARQ_SPLITIDX call.
KESTHOST_C void SARQ_SPLITIDX1(const int64_t& outlet, const int64_t& s, const int64_t& nsub,
                               const int64_t& subset, const int64_t* counts,
                               const int64_t& volume_unit, const int64_t* options,
                               const int64_t* vector, const int64_t* codes);
extern "C" {
KESTHOST_API extern int64_t SPLIT_IDX[51];
}
// Splitter evaluation, on the mixer's recorder: the residuals write one value
// per equation of the sizing of the arguments received, the Jacobian one per
// non-zero of the row pointers, the report one line.
KESTHOST_C void SARQ_SPLITRES(
    const char* id, const double* values, double* residuals, const int64_t& nsub,
    const int64_t& subset, const int64_t& outlets, const int64_t* counts, const int64_t* ids,
    const int64_t* mix_counts, const int64_t* mix_ids, const int64_t& limit,
    const int64_t* thermo, const int64_t& volume_unit, const double* mass_factor,
    const double* volume_factor, const int64_t* options, const int64_t* vector,
    const int64_t* codes, const int64_t* key_groups, const int64_t* member_counts,
    const int64_t* starts, const int64_t* member_data, const int64_t* members,
    const int64_t* ranks, const int64_t* order, double* w1, double* w2, double* w3, double* w4,
    double* w5, double* w6, double* w7, double* w8, double* chem_work, const int64_t& mu1,
    const int64_t& mu2, int64_t& status, int64_t id_len);
KESTHOST_C void SARQ_SPLITJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t& nsub, const int64_t& subset,
    const int64_t& outlets, const int64_t* counts, const int64_t* ids, const int64_t* mix_counts,
    const int64_t* mix_ids, const int64_t& limit, const int64_t* thermo,
    const int64_t& volume_unit, const double* mass_factor, const double* volume_factor,
    const int64_t* options, const int64_t* vector, const int64_t* codes,
    const int64_t* key_groups, const int64_t* member_counts, const int64_t* starts,
    const int64_t* member_data, const int64_t* members, const int64_t* ranks,
    const int64_t* order, double* w1, double* w2, double* w3, double* w4, double* w5,
    double* w6, double* w7, double* w8, double* chem_work, const int64_t& chem_len,
    const int64_t& mu1, const int64_t& mu2, int64_t& status, int64_t id_len);
KESTHOST_C void SARQ_SPLITRPT(const char* id, const char* title, const int64_t* counts,
                              const int64_t* ids, const int64_t& outlets, char* names,
                              const double* values, const char* general_text,
                              const int64_t& mass_unit, const int64_t& volume_unit,
                              const double* mass_factor, const double* volume_factor,
                              const int64_t* options, const int64_t* vector,
                              const int64_t& mu1, const int64_t& report_unit, int64_t& status,
                              int64_t id_len, int64_t title_len, int64_t names_len,
                              int64_t general_len);
// Stream duplicator sizing: substream count, substream set, outlets, component
// counts, volume unit, option record, option vector; then variables,
// equations, non-zeroes out.
KESTHOST_C void SARQ_DUPLNMZ(const int64_t& nsub, const int64_t& subset, const int64_t& outlets,
                             const int64_t* counts, const int64_t& volume_unit,
                             const int64_t* options, const int64_t* vector, int64_t& nvar,
                             int64_t& neqn, int64_t& nnz);
// Duplicator layout (material): (0, k, s) points DUPL_IDX 1 at inlet
// substream s's MOLES, 2 the outlet's MASS, 3 VOLUME (else MASS), 5 MOLES,
// 9 MVOL, 10 first component, 11 the outlet's factor (0 without).
KESTHOST_C void SARQ_DUPLIDX(const int64_t& zero, const int64_t& outlet, const int64_t& s,
                             const int64_t& nsub, const int64_t& subset,
                             const int64_t& outlets, const int64_t* counts,
                             const int64_t& volume_unit);
extern "C" {
KESTHOST_API extern int64_t DUPL_IDX[12];
}
KESTHOST_C void SARQ_DUPLRES(const double* values, double* residuals, const int64_t& nsub,
                             const int64_t& subset, const int64_t& outlets,
                             const int64_t* counts, const int64_t* ids, const int64_t& limit,
                             const int64_t& volume_unit, const double* mass_factor,
                             const double* volume_factor, const int64_t* options,
                             const int64_t* vector, int64_t& status);
KESTHOST_C void SARQ_DUPLJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                             const double* values, const double* residuals, double* jacobian,
                             const int64_t* row_ptr, const int64_t* columns,
                             const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag,
                             double* work, const int64_t& work_size, const int64_t& twenty,
                             const int64_t& nsub, const int64_t& subset, const int64_t& outlets,
                             const int64_t* counts, const int64_t* ids, const int64_t& limit,
                             const int64_t& volume_unit, const double* mass_factor,
                             const double* volume_factor, const int64_t* options,
                             const int64_t* vector, const int64_t& mu1, const int64_t& mu2,
                             int64_t& status, int64_t id_len);
// Motor evaluation, on the same recorder as the mixer's: the residuals write
// 4 values, the Jacobian one value per non-zero of the row pointers, the
// report one line per variable (10) on the report unit. The factors come in
// the order speed, electrical, power, torque; the report gets the motor
// power, output power, motor speed and output speed units.
KESTHOST_C void SARQ_MOTORRES(const char* id, const double* values, double* residuals,
                              const double& speed_factor, const double& electrical_factor,
                              const double& power_factor, const double& torque_factor,
                              const int64_t* options, const int64_t& mu1, const int64_t& mu2,
                              int64_t& status, int64_t id_len);
KESTHOST_C void SARQ_MOTORJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                              const double* values, const double* residuals, double* jacobian,
                              const int64_t* row_ptr, const int64_t* columns,
                              const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag,
                              double* work, const int64_t& work_size, const double& speed_factor,
                              const double& electrical_factor, const double& power_factor,
                              const double& torque_factor, const int64_t* options,
                              const int64_t& mu1, const int64_t& mu2, int64_t& status,
                              int64_t id_len);
KESTHOST_C void SARQ_MOTORRPT(const char* id, const char* title, const double* values,
                              const char* general_text, const int64_t& motor_power_unit,
                              const int64_t& output_power_unit, const int64_t& motor_speed_unit,
                              const int64_t& output_speed_unit, int64_t& report_work,
                              const int64_t& mu1, const int64_t& report_unit, const int64_t& mu2,
                              int64_t& status, int64_t id_len, int64_t title_len,
                              int64_t general_len);
// ---- tray pressure drop ---------------------------------------------------------

// Tray pressure-drop sizing from the block's equation list: n components,
// tray type (1 valve, 3 bubble cap, any other counts as 2 sieve), downcomer
// and hydraulic gradient calculations (1 on).
KESTHOST_C void SARQ_TRADPNMZ(const int64_t& n, const int64_t& tray_type, const int64_t& dcalc,
                              const int64_t& gcalc, int64_t& nvar, int64_t& neqn, int64_t& nnz);
// Tray pressure-drop evaluation, on the recorder (kesthost::eval_calls):
// scalars n, dcalc, gcalc, then the message units (JAC: nvar, neqn, ngroups,
// the zero word, the work size and the 20 first; RPT: n, dcalc, gcalc and the
// report unit); reals the 30 conversion factors. RES writes 36 + 5 gcalc +
// 4 dcalc residuals (it is not told the tray type), JAC one value per
// non-zero of the row pointers, RPT one line on the report unit.
KESTHOST_C void SARQ_TRADPRES(const char* id, const double* values, double* residuals,
                              const int64_t& n, const int64_t* ids, const int64_t* thermo,
                              const int64_t& dcalc, const int64_t& gcalc, const double& f96, const double& f97, const double& f98, const double& f99, const double& f100, const double& f101, const double& f102, const double& f103, const double& f104, const double& f105, const double& f106, const double& f107, const double& f108, const double& f109, const double& f110, const double& f111, const double& f112, const double& f113, const double& f114, const double& f115, const double& f116, const double& f117, const double& f118, const double& f119, const double& f120, const double& f121, const double& f122, const double& f123, const double& f124, const double& f125, double* w1, double* w2, double* w3, double* w4, double* w5, double* w6,
                              const int64_t& mu1, const int64_t& mu2, int64_t& status,
                              int64_t id_len);
KESTHOST_C void SARQ_TRADPJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                              const double* values, const double* residuals, double* jacobian,
                              const int64_t* row_ptr, const int64_t* columns,
                              const int64_t& ngroups, const int64_t* groups, int64_t& zero_word,
                              double* work, const int64_t& work_size, const int64_t& twenty,
                              const int64_t& n, const int64_t* ids, const int64_t* thermo,
                              const int64_t& dcalc, const int64_t& gcalc, const double& f96, const double& f97, const double& f98, const double& f99, const double& f100, const double& f101, const double& f102, const double& f103, const double& f104, const double& f105, const double& f106, const double& f107, const double& f108, const double& f109, const double& f110, const double& f111, const double& f112, const double& f113, const double& f114, const double& f115, const double& f116, const double& f117, const double& f118, const double& f119, const double& f120, const double& f121, const double& f122, const double& f123, const double& f124, const double& f125,
                              const int64_t* options, double* w1, double* w2, double* w3, double* w4, double* w5, double* w6, const int64_t& mu1,
                              const int64_t& mu2, int64_t& status, int64_t id_len);
KESTHOST_C void SARQ_TRADPRPT(const char* id, const char* title, const double* values,
                              const int64_t& n, const int64_t& dcalc, const int64_t& gcalc,
                              const char* option_text, const int64_t& report_unit,
                              int64_t& status, int64_t id_len, int64_t title_len,
                              int64_t option_len);

// ---- packed-column pressure drop --------------------------------------------------

// Packed-column pressure-drop sizing from the block's equation list: n
// components and the packing type as configured (a real; rounded half away
// from zero, 1 is dumped packing, any other value structured).
KESTHOST_C void SARQ_PACDPNMZ(const int64_t& n, const double& packing_type, int64_t& nvar,
                              int64_t& neqn, int64_t& nnz);
// Packed-column pressure-drop evaluation, on the recorder (kesthost::eval_calls):
// scalars n, the two message units and the id length (JAC: nvar, neqn,
// ngroups, the zero word, the work size and the 20 first; RPT: n, the
// packed-depth unit code, the report unit and the three text lengths); reals
// the 18 conversion factors in the order received. RES writes 20 residuals,
// JAC one value per non-zero of the row pointers, RPT one line on the report
// unit with the title and option text read at 80 and 8 characters.
KESTHOST_C void SARQ_PACDPRES(const char* id, const double* values, double* residuals,
                              const int64_t& n, const int64_t* ids, const int64_t* thermo,
                              const double& f1, const double& f2, const double& f3,
                              const double& f4, const double& f5, const double& f6,
                              const double& f7, const double& f8, const double& f9,
                              const double& f10, const double& f11, const double& f12,
                              const double& f13, const double& f14, const double& f15,
                              const double& f16, const double& f17, const double& f18, double* w1, double* w2, double* w3,
                              double* w4, double* w5, double* w6, const int64_t& mu1,
                              const int64_t& mu2, int64_t& status, int64_t id_len);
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
                              int64_t id_len);
KESTHOST_C void SARQ_PACDPRPT(const char* id, const char* title, const double* values,
                              const int64_t& n, const int64_t& depth_unit,
                              const char* option_text, const int64_t& report_unit,
                              int64_t& status, int64_t id_len, int64_t title_len,
                              int64_t option_len);
// Pressure-drop gradient of a packed bed from its flow parameter X and
// capacity parameter C. Dumped packing: 0.4 C^2 / (1 + X) + 0.05; structured
// packing: 0.25 C^2 / (1 + 0.5 X) + 0.02. Each call is logged
// (kesthost::dp_gradient_calls); kesthost::dp_gradient_force fixes the result.
KESTHOST_C void SARQ_DPDUMP(double& gradient, const double& flow, const double& capacity);
KESTHOST_C void SARQ_DPSTRUC(double& gradient, const double& flow, const double& capacity);

// Relative-humidity evaluation, on the same recorder: four residuals, a
// Jacobian value per non-zero of the row pointers, a report line per variable
// of a block of n components. kesthost::eval_fail_next makes the next call
// set its error flag to 1.
KESTHOST_C void SARQ_HUMIDRES(const char* id, const double* values, double* residuals,
                              const int64_t& n, const int64_t* ids, const int64_t* thermo,
                              const int64_t& water, const double& mass_factor,
                              const int64_t* options, double* w1, double* w2, double* w3,
                              double* w4, double* w5, double* w6, const int64_t& mu1,
                              const int64_t& mu2, int64_t& error, int64_t id_len);
KESTHOST_C void SARQ_HUMIDJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& jac_word, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t& n, const int64_t* ids,
    const int64_t* thermo, const int64_t& water, const double& mass_factor,
    const int64_t* options, double* w1, double* w2, double* w3, double* w4, double* w5,
    double* w6, const int64_t& mu1, const int64_t& mu2, int64_t& error, int64_t id_len);
KESTHOST_C void SARQ_HUMIDRPT(const char* id, const char* title, const double* values,
                              const int64_t& n, const int64_t* ids, const char* general_text,
                              char* names, const int64_t& mu1, const int64_t& report_unit,
                              int64_t& error, int64_t id_len, int64_t title_len,
                              int64_t general_len, int64_t names_len);
// ---- UA-times-MTD block and the kettle-bundle area sub-model ----------------

// The bundle items' defaults: no bundle, option 0, area mode 0, sized by its
// diameter (dimension kind 1), no measured levels.
KESTHOST_C void SARQ_AMAXINIT(int64_t& bundle_flag, int64_t& bundle_opt, int64_t& area_mode,
                              int64_t& dim_kind, int64_t& nlevels);
// The bundle statements of a configuration file: KETTLE BUNDLE = YES/NO,
// BUNDLE AREA MODE = 0/1/2, BUNDLE DIMENSION = DIAMETER/LENGTH, MEASURED
// LEVELS = n, BUNDLE OPTION = n. Sets bit 0 of handled for these only; a
// faulty value adds 1 to errors, is boxed on err_unit and changes nothing.
KESTHOST_C void SARQ_AMAXCFG(const char* model, const int64_t& model_length, int64_t& handled,
                             const char* line, const int64_t& line_length, const int64_t& line_no,
                             const int64_t& paren_first, const int64_t& paren_last,
                             const int64_t& value_first, const int64_t& value_last,
                             const char* words, int64_t& bundle_flag, int64_t& area_mode,
                             int64_t& dim_kind, int64_t& nlevels, int64_t& bundle_opt,
                             const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
                             int64_t model_len, int64_t line_len, int64_t words_len);
// Adds the bundle's counts for nlevels measured levels (a negative count as
// 0): 8 + 2N + N(N-1)/2 variables, 3 + N + N(N-1)/2 equations (one more in
// area modes 1 and 2) and the non-zeroes of SARQ_AMAXAS's pattern; plus the
// test offset kesthost::amax_nmz_offset on the non-zeroes.
KESTHOST_C void SARQ_AMAXNMZ(const int64_t& nlevels, int64_t& nvar, int64_t& neqn, int64_t& nnz,
                             const int64_t& area_mode);
// The bundle's positions, consecutive from `first` in the order Total Area,
// Covered Area, Uncovered Area, Aeration Parameter, Diameter or Length,
// Level Top, Level Bottom, Level Span, Meas Level 1..N, Height Ratio 1..N,
// Level Bias pairs; the first of each run out and the last position used.
// A negative count adds 1 to errors and counts as 0.
KESTHOST_C void SARQ_AMAXIDX(const int64_t& first, const int64_t& nlevels, int64_t& total,
                             int64_t& covered, int64_t& uncovered, int64_t& aeration,
                             int64_t& dimension, int64_t& top, int64_t& bottom, int64_t& span,
                             int64_t& meas1, int64_t& ratio1, int64_t& bias1, int64_t& last,
                             int64_t& errors);
// Appends the bundle's equations with their non-zeroes (see host/amax.cpp
// for the pattern), advancing both counters; pairs past a list's sized count
// are counted, not written.
KESTHOST_C void SARQ_AMAXAS(const int64_t& area_mode, const int64_t& dim_kind,
                            const int64_t& nlevels, int64_t& neqn, int64_t& nnz, int64_t* nz_vars,
                            int64_t* nz_eqns, const int64_t& area, const int64_t& total,
                            const int64_t& covered, const int64_t& uncovered,
                            const int64_t& aeration, const int64_t& dimension, const int64_t& top,
                            const int64_t& bottom, const int64_t& span, const int64_t& meas1,
                            const int64_t& ratio1, const int64_t& bias1, const int64_t& std_unit,
                            const int64_t& err_unit, int64_t& errors);
// Covered share of the bundle's area at a liquid height ratio: the circular
// segment's share with dimension kind 1, the ratio itself otherwise. A ratio
// outside 0..1 is clamped and adds 1 to status.
KESTHOST_C void SARQ_FCTCVRD(const double& ratio, double& fraction, const int64_t& bundle_opt,
                             const int64_t& dim_kind, const int64_t& std_unit,
                             const int64_t& err_unit, int64_t& status);
// Mean temperature difference of two approaches: method -1 their arithmetic
// mean, any other the logarithmic mean (dt1 - dt2) / ln(dt1 / dt2), dt1 when
// they are equal. A non-positive approach gives 0.
KESTHOST_C void SARQ_LMTD(const int64_t& method, const double& dt1, const double& dt2,
                          double& lmtd);
// UA-times-MTD evaluation on the recorder: one residual per equation of the
// block the items describe (LMTD 4, or 5 with option word 30, plus the
// bundle's; RADIANT 12), a Jacobian value per non-zero the row pointers span,
// a report line per variable. kesthost::eval_fail_next makes the next call
// set its error flag to 1.
KESTHOST_C void SARQ_UAMTDRES(const char* id, const double* values, double* residuals,
                              const int64_t& flow_dir, const int64_t& ht_method,
                              const int64_t& bundle_flag, const int64_t& bundle_opt,
                              const int64_t& area_mode, const int64_t& dim_kind,
                              const int64_t& nlevels, const double& ua_factor,
                              const double& rad_factor, const int64_t* options,
                              const int64_t& mu1, const int64_t& mu2, int64_t& error,
                              int64_t id_len);
KESTHOST_C void SARQ_UAMTDJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& zero, double* work,
    const int64_t& work_size, const int64_t& flow_dir, const int64_t& ht_method,
    const int64_t& bundle_flag, const int64_t& bundle_opt, const int64_t& area_mode,
    const int64_t& dim_kind, const int64_t& nlevels, const double& ua_factor,
    const double& rad_factor, const int64_t* options, const int64_t& mu1, const int64_t& mu2,
    int64_t& error, int64_t id_len);
KESTHOST_C void SARQ_UAMTDRPT(const char* id, const char* title, const double* values,
                              const int64_t& ht_method, const char* general_text,
                              const int64_t& bundle_flag, const int64_t& dim_kind,
                              const int64_t& nlevels, const int64_t* options, const int64_t& mu1,
                              const int64_t& report_unit, const int64_t& mu2, int64_t& error,
                              int64_t id_len, int64_t title_len, int64_t general_len);
// Gain-model evaluation. Each call is recorded (kesthost::eval_calls). The
// residuals are ncv values CV(j) - BIAS(j) - sum over i of GAIN(j, i) MV(i)
// over the variable order MVs (nmv), CVs (ncv), gains CV by CV, biases; the
// Jacobian gets the derivative of each non-zero the row pointers span; the
// report writes one line per variable (nmv + ncv (nmv + 2)) on the report
// unit and leaves the status as it came. kesthost::eval_fail_next makes the
// next call return status 1 without writing anything.
KESTHOST_C void SARQ_LYXRES(const double* x, double* f, const int64_t& nmv, const int64_t& ncv,
                            const int64_t* options, int64_t& status);
KESTHOST_C void SARQ_LYXJAC(const char* id, const int64_t& nvar, const int64_t& neq,
                            const double* x, const double* f, double* bj, const int64_t* row_ptr,
                            const int64_t* columns, const int64_t& ngroups, const int64_t* groups,
                            int64_t& zero_flag, double* work, const int64_t& work_size,
                            const int64_t& nmv, const int64_t& ncv, const int64_t* options,
                            const int64_t& mu1, const int64_t& mu2, int64_t& status,
                            int64_t id_len);
KESTHOST_C void SARQ_LYXRPT(const char* id, const char* title, const char* general_text,
                            const double* x, const int64_t& nmv, const int64_t& ncv,
                            const char* mv_labels, const char* cv_labels, const int64_t& mu1,
                            const int64_t& report_unit, int64_t& status, int64_t id_len,
                            int64_t title_len, int64_t general_len, int64_t mv_len,
                            int64_t cv_len);
// Tier-rate evaluation over the variable order total rate T, tier rates
// r(1..N+1), tier limits L(1..N). Residual 1 is T - sum r(k); residual k + 1
// is r(k+1) - (m(T - L(k)) - m(T - L(k+1))), the last one r(N+1) - m(T - L(N)),
// with m(a) = max(a, 0), or with a smoothed flag of 1 the smooth
// (a + sqrt(a^2 + s^2)) / 2 of smoothing factor s (factor[0]). Each call is
// recorded (kesthost::eval_calls); kesthost::eval_fail_next makes the next one
// return status 1 (the report: write nothing) without writing anything. The
// report writes one line per variable on the report unit.
KESTHOST_C void SARQ_TIERRES(const double* x, double* f, const int64_t& limits,
                             const int64_t& smoothed, const double* factor, int64_t& status);
KESTHOST_C void SARQ_TIERJAC(const char* id, const int64_t& nvar, const int64_t& neq,
                             const double* x, const double* f, double* bj, const int64_t* row_ptr,
                             const int64_t* columns, const int64_t& ngroups, const int64_t* groups,
                             int64_t& zero_flag, double* work, const int64_t& work_size,
                             const int64_t& limits, const int64_t& smoothed, const double* factor,
                             const int64_t* options, const int64_t& mu1, const int64_t& mu2,
                             int64_t& status, int64_t id_len);
KESTHOST_C void SARQ_TIERRPT(const char* id, const char* title, const double* x,
                             const int64_t& limits, const int64_t& smoothed, const double* factor,
                             const char* general_text, const int64_t& report_unit, int64_t id_len,
                             int64_t title_len, int64_t general_len);
// Global-parameter sizing: one variable per parameter, no equations and no
// non-zeroes.
KESTHOST_C void SARQ_GLOBALPARAMNMZ(const int64_t& count, int64_t& nvar, int64_t& neq,
                                    int64_t& nnz);
// Stream-price sizing of n priced streams from their price bases (1 mole,
// 2 mass, 3 volume, 4 standard volume, other: cost only) and component
// counts (identifiers not read): variables 2n + N1 + 3(N2 + N3 + N4) + S2 +
// S4, equations n + 2 N2 + N3 + 2 N4, non-zeroes n + 2 N1 + 6 N2 + S2 + 5 N3 +
// 6 N4 + S4, with Nk the streams of basis k and S2, S4 the component counts
// of the mass and standard-volume streams. Nothing for n below 1.
KESTHOST_C void SARQ_STREAMPRICENMZ(const int64_t* options, const int64_t& n,
                                    const int64_t* bases, int64_t& nvar, int64_t& neq,
                                    int64_t& nnz, const int64_t* stream_ids,
                                    const int64_t* component_counts);
// Stream-price evaluation over the variable order of the sizing above: per
// stream its cost (price times the flow of its basis; the cost alone for
// another basis), and for the mass basis MW = sum of fraction times mole
// weight and MASS = MOLES MW, the volume basis VOLUME = MVOL MOLES, the
// standard-volume basis AVGSTDVOL = sum of fraction times liquid molar volume
// and STDVOL = MOLES AVGSTDVOL. Component (i, j) of stream i is element
// (j - 1) n + i of the component numbers. Each call is recorded
// (kesthost::eval_calls); kesthost::eval_fail_next makes the next one set
// the error flag to 1 without writing anything.
KESTHOST_C void SARQ_STREAMPRICERES(const char* id, const double* x, double* f, const int64_t& n,
                                    const int64_t* bases, const int64_t* stream_ids,
                                    const int64_t* options, const int64_t& mu1,
                                    const int64_t& mu2, int64_t& error,
                                    const int64_t* component_counts,
                                    const int64_t* component_numbers, int64_t id_len);
KESTHOST_C void SARQ_STREAMPRICEJAC(const char* id, const int64_t& nvar, const int64_t& neq,
                                    const double* x, const double* f, double* bj,
                                    const int64_t* row_ptr, const int64_t* columns,
                                    const int64_t& ngroups, const int64_t* groups,
                                    int64_t& zero_flag, double* work, const int64_t& work_size,
                                    const int64_t& constant, const int64_t& n,
                                    const int64_t* bases, const int64_t* stream_ids,
                                    const int64_t* options, const int64_t& mu1,
                                    const int64_t& mu2, int64_t& error,
                                    const int64_t* component_counts,
                                    const int64_t* component_numbers, int64_t id_len);
// Utility sizing of n consumers with emission option `option` (1 given
// factor, 2 factor from the composition, other: no emissions), c = 1 for
// options 1 and 2, n_c = DMS_NCOMP() for option 2 (else 0): variables
// 3n + 5 + c(n + 3) + n_c, equations 2n + 3 + c(n + 1) + [option 2],
// non-zeroes 8n + 5 + c(5n + 1) + [option 2](n_c + 1). The option record is
// not read.
KESTHOST_C void SARQ_UTILITYNMZ(const int64_t* options, const int64_t& n, int64_t& nvar,
                                int64_t& neq, int64_t& nnz, const int64_t& option);
// Utility evaluation over the variable order of the sizing above: DUTY(n),
// USAGE(n), TOTAL_USAGE, H_C_VALUE, PRICE_MASS, PRICE_ENERGY, COST(n),
// TOTAL_COST, then for options 1 and 2 CO2FACTOR, EFFICIENCY, CO2(n),
// CO2RATE and for option 2 one composition fraction per component. Residuals:
// USAGE k H_C_VALUE - DUTY k; the usage total; PRICE_MASS - PRICE_ENERGY
// H_C_VALUE; COST k - DUTY k PRICE_ENERGY; the cost total; CO2 k EFFICIENCY -
// DUTY k CO2FACTOR; the CO2 total; sum of fraction k times e_k - CO2FACTOR,
// e_k the emission factor of component k per kg on basis 2, per kmol (times
// the mole weight) on basis 1, per m3 of liquid (times the mole weight over
// the standard liquid molar volume) on basis 3. The component arrays are
// those of DMS_IPOFF1 entries 306 and 457 (null: their terms are 0); the two
// integers, two reals and word 64 are not used. Each call is recorded
// (kesthost::eval_calls); kesthost::eval_fail_next makes the next one set
// the error flag to 1 without writing anything.
KESTHOST_C void SARQ_UTILITYRES(const char* id, const double* x, double* f, const int64_t& ncomp,
                                const double* mole_weights, const double* std_volumes,
                                const double* emission_factors, const int64_t& n,
                                const int64_t& option, const int64_t& basis, const double& real1,
                                const double& real2, const int64_t& int1, const int64_t& int2,
                                const int64_t* options, const int64_t& word64,
                                const int64_t& mu1, const int64_t& mu2, int64_t& error,
                                int64_t id_len);
KESTHOST_C void SARQ_UTILITYJAC(const char* id, const int64_t& nvar, const int64_t& neq,
                                const double* x, const double* f, const int64_t& ncomp,
                                const double* mole_weights, const double* std_volumes,
                                const double* emission_factors, double* bj,
                                const int64_t* row_ptr, const int64_t* columns,
                                const int64_t& ngroups, const int64_t* groups,
                                int64_t& zero_flag, double* work, const int64_t& work_size,
                                const int64_t& constant, const int64_t& n, const int64_t& option,
                                const int64_t& basis, const double& real1, const double& real2,
                                const int64_t& int1, const int64_t& int2, const int64_t* options,
                                const int64_t& word64, const int64_t& mu1, const int64_t& mu2,
                                int64_t& error, int64_t id_len);
// Turbine sizing from the equation list: the numbers of variables, equations
// and non-zeroes of a turbine block with the given option record, phase code,
// free-water flag, five option flags and n components (ids not read). The
// thermodynamic record is not read.
KESTHOST_C void SARQ_TURBNMZ(const int64_t* options, const int64_t* thermo, const int64_t& phase,
                             const int64_t& free_water, const int64_t* flags, const int64_t& n,
                             const int64_t* ids, int64_t& nvar, int64_t& neqn, int64_t& nnz);
// Turbine evaluation on the evaluation recorder: the residuals write one value
// per equation of SARQ_TURBNMZ for the arguments, the Jacobian one value per
// non-zero of the row pointers, the report one line per variable of the
// sizing on the report unit.
KESTHOST_C void SARQ_TURBRES(const char* id, const double* values, double* residuals,
                             const int64_t& n, const int64_t* ids, const int64_t* flags,
                             const double* coefficients, const double* enthalpy_factor,
                             const double* molar_factor, const double* speed_factor,
                             const int64_t* thermo, const int64_t& phase,
                             const int64_t& free_water, const int64_t& thermo_check,
                             const int64_t& extended_flash, const int64_t* options, double* w1,
                             double* w2, double* w3, double* w4, double* w5, double* w6,
                             const int64_t& mu1, const int64_t& mu2, int64_t& status,
                             int64_t id_len);
KESTHOST_C void SARQ_TURBJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                             const double* values, const double* residuals, double* jacobian,
                             const int64_t* row_ptr, const int64_t* columns,
                             const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag,
                             double* work, const int64_t& work_size, const int64_t& model,
                             const int64_t& n, const int64_t* ids, const int64_t* flags,
                             const double* coefficients, const double* enthalpy_factor,
                             const double* molar_factor, const double* speed_factor,
                             const int64_t* thermo, const int64_t& phase,
                             const int64_t& free_water, const int64_t& thermo_check,
                             const int64_t& extended_flash, const int64_t* options, double* w1,
                             double* w2, double* w3, double* w4, double* w5, double* w6,
                             const int64_t& mu1, const int64_t& mu2, int64_t& status,
                             int64_t id_len);
KESTHOST_C void SARQ_TURBRPT(const char* id, const char* title, const double* values,
                             const char* general_text, const int64_t* flags, const int64_t& n,
                             const int64_t* ids, const double* coefficients,
                             const int64_t& power_unit, const int64_t& mass_unit,
                             const int64_t& speed_unit, const int64_t& phase,
                             const int64_t& free_water, const int64_t* options,
                             const int64_t& report_unit, int64_t& status, int64_t id_len,
                             int64_t title_len, int64_t general_len);
// Molecular weight of a mixture: the sum of x[i] times the weight of ids[i].
KESTHOST_C void SARQ_STREAMMW(const int64_t& count, const int64_t* ids, const double* x,
                              double& mw);
// Ideal phase properties at temp and pres (units in force). w1 receives the
// liquid of x, w2 the vapour of y (20 values each), each as 1 Z, 2 molar
// volume, 3 molar enthalpy; both also 10 viscosity in CP and 11 thermal
// conductivity in Btu/h ft R, the liquid 12 surface tension in DYN/CM, the
// vapour 0 there (whatever the unit set; from per-component constants,
// host/thermo_liquid.cpp); w3 the liquid fugacity coefficients (Wilson K-values), w4 the
// vapour ones (1). w5 and w6 are not touched. Status 1 for a temperature or
// pressure not above absolute 0, or an unknown id; the outputs then stay.
// liquid of x, w2 the vapour of y, each as 1 Z, 2 molar volume, 3 molar
// enthalpy; w3 the liquid fugacity coefficients (Wilson K-values), w4 the
// vapour ones (1); element 1 of w5 the ratio of the first component's vapour
// pressure at temp to pres (0 for a component without a vapour pressure);
// w6 is not touched. Status 1 for a temperature or pressure not above
// absolute 0, or an unknown id; the outputs then stay.
KESTHOST_C void SARQ_THERMO(const int64_t* thermo, const int64_t& phase, const int64_t& count,
                            const int64_t* ids, const double* x, const double* y,
                            const double& temp, const double& pres, double* w1, double* w2,
                            double* w3, double* w4, double* w5, double* w6, int64_t& status);
// Isothermal flash of z with Wilson K-values (Rachford-Rice by safeguarded
// Newton; a fraction outside 0..1 is returned as it comes). With a water
// component (water_comp, position from 1) the ratio Psat/P goes to
// water_ratio; when the vapour cannot carry all water, pure free water forms
// (water_fraction > 0, x holds no water, y water = Psat/P) and the vapour
// limit is 1 - water_fraction (else 1). Status 1 without convergence or for
// the inputs SARQ_THERMO refuses. What the flash is to hold fixed (spec_value, a
// real, then spec_code and spec_mode) is taken as given; temperature and
// pressure are passed by reference, so a flash that fixes another quantity
// (a vapour fraction) can write the temperature or pressure it finds back.
// Code 3 in mode 1 (an enthalpy, spec_value) flashes at the given pressure
// to that enthalpy and writes the temperature found back; code -3 in mode 1
// (a vapour fraction) writes back the temperature at the given pressure (1:
// the dew point); mode 2 (a vapour fraction) writes back the pressure at the
// given temperature (0: the bubble point); code 2 in mode 2 (a molar
// volume, in the set's unit) writes back the pressure at the given
// temperature at which the flashed feed takes that volume. Anything else is
// an isothermal flash at temp and pres.
KESTHOST_C void SARQ_XFLASH(const int64_t* thermo, const int64_t& phase,
                            const int64_t& water_comp, const int64_t& water_ratio_flag,
                            const int64_t& count, const int64_t* ids, const double* z, double* x,
                            double* y, double& temp, double& pres, const double& feed,
                            double& vapour_fraction, double& water_fraction,
                            double& vapour_limit, double& water_ratio, double* work1,
                            double* work2, const double& spec_value, const int64_t& spec_code,
                            const int64_t& spec_mode, const int64_t& a50, const int64_t& a51,
                            const int64_t& message_unit, int64_t& status);

// ---- flange -------------------------------------------------------------------

// Flange sizing: with n components, v = 1 when a volume flow unit is given,
// mode 1: 2n + 11 variables, n + 4 equations, 3n + 10 non-zeroes; -1: 2n + 12,
// n + 5, 2n + 12; -2: 2n + 13 + v, n + 6 + v, 3n + 14 + 3v; 2: 2n + 11 + v,
// n + 6 + v, 6n + 16 + 3v. Mode 2 with phase -2 or 0 adds the flash section:
// 4n + 13 + M + 9W variables (M: option word 7 = 1, W: free water) and
// 4n + 13 + 9W equations; the enthalpy and molar-volume equations drop their
// 2(n + 3) own non-zeroes and take what SARQ_FLASHAS records.
KESTHOST_C void SARQ_FLNGNMZ(const int64_t* options, const int64_t* thermo, const int64_t& phase,
                             const int64_t& free_water, const int64_t& n, const int64_t* ids,
                             const int64_t& volume_unit, const int64_t& mode, int64_t& nvar,
                             int64_t& neqn, int64_t& nnz);
// Checks of a structure's equation and non-zero counts against the sizing:
// equal counts write nothing; otherwise a box naming the model and both
// counts on the message unit and 1 added to errors.
KESTHOST_C void SARQ_MEQNCHK(const char* model, const int64_t& kind, const int64_t& counted,
                             const int64_t& expected, const int64_t& report_unit,
                             const int64_t& message_unit, int64_t& errors, int64_t model_len);
KESTHOST_C void SARQ_NZCHK(const char* model, const int64_t& kind, const int64_t& counted,
                           const int64_t& expected, const int64_t& report_unit,
                           const int64_t& message_unit, int64_t& errors, int64_t model_len);
// Per-identifier component data: elements 1-650 the critical temperatures
// (K), elements 651-1300 the normal boiling points in degrees Rankine.
extern "C" {
KESTHOST_API extern double SARQ_CRITPROP[2 * 650];
}
// The flange's evaluation routines (residuals: as many as SARQ_FLNGNMZ
// gives equations for the arguments received).
KESTHOST_C void SARQ_FLNGRES(const char* id, const double* values, double* residuals,
                             const int64_t& n, const int64_t* ids, const int64_t* thermo,
                             const int64_t& phase, const int64_t& free_water,
                             const int64_t* options, const int64_t& volume_unit,
                             const int64_t& mode, const double& mass_factor,
                             const double& volume_factor, const int64_t& thermo_check,
                             const int64_t& extended, double* w1, double* w2, double* w3,
                             double* w4, double* w5, double* w6, const int64_t& mu1,
                             const int64_t& mu2, int64_t& status, int64_t id_len);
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
                             const int64_t& mu1, const int64_t& mu2, int64_t& status,
                             int64_t id_len);
KESTHOST_C void SARQ_FLNGRPT(const char* id, const char* title, const double* values,
                             const int64_t& n, const int64_t* ids, const int64_t* thermo,
                             const int64_t& phase, const int64_t& free_water,
                             const char* general_text, const int64_t* options,
                             const int64_t& mass_unit, const int64_t& volume_unit,
                             const double& mass_factor, const double& volume_factor,
                             const int64_t& mode, const int64_t& mu1, const int64_t& report_unit,
                             const int64_t& mu2, int64_t& status, int64_t id_len,
                             int64_t title_len, int64_t general_len);

// ---- curve-based compressor ----------------------------------------------------

// Compressor layout: word k is COMPR_IDX[k], k = 1..160, a position within
// the block (0: the group is absent), except the flags 16 and 32 (1: the
// inlet or outlet state has property equations of its own, 2: it is flashed),
// the counts 36, 37, 38 and 140 (the size of one interval flash entry).
extern "C" {
KESTHOST_API extern int64_t COMPR_IDX[161];
}
// Counts of the compressor's own structure added to the three counters (the
// inlet mixer's come from SARQ_IMIX1NMZ): nc, component ids, thermodynamic
// and option records, the block's phase code, free water, chemistry flag and
// record, options a-d and the head, efficiency, surge and power-loss curve
// records (8 words each).
KESTHOST_C void SARQ_COMPRNMZ(const int64_t& nc, const int64_t* ids, const int64_t* thermo,
                              const int64_t* options, const int64_t& phase,
                              const int64_t& free_water, const int64_t& chem_flag,
                              const int64_t& chem_rec, const int64_t& a, const int64_t& b,
                              const int64_t& c, const int64_t& d, const int64_t* head,
                              const int64_t* eff, const int64_t* surge, const int64_t* ploss,
                              int64_t& nvar, int64_t& neqn, int64_t& nnz);
// Fills COMPR_IDX for a block whose variables start after `vs`; NWI and NWO
// come back as option words 13 and 14.
KESTHOST_C void SARQ_COMPRIDX(const int64_t& vs, const int64_t* thermo, const int64_t* options,
                              const int64_t& phase, const int64_t& free_water,
                              const int64_t& chem_flag, const int64_t& chem_rec, int64_t& nwi,
                              int64_t& nwo, const int64_t& nc, const int64_t* ids,
                              const int64_t& NC, const int64_t* mix1, const int64_t* mix2,
                              const int64_t& a, const int64_t& b, const int64_t& c,
                              const int64_t& d, const int64_t* head, const int64_t* eff,
                              const int64_t* surge, const int64_t* ploss);
#define KEST_COMPR_RECORD_PARAMS                                                           \
  const double *reals, double *w6, const int64_t *thermo, const int64_t *options,           \
      const int64_t &phase, const int64_t &free_water, const int64_t &chem_flag,            \
      const int64_t &chem_rec, const int64_t &a, const int64_t &b, const int64_t &c,        \
      const int64_t &d, const int64_t &nc, const int64_t *ids, const int64_t &NC,           \
      const int64_t *head, double *head1, double *head2, const int64_t *eff, double *eff1,  \
      double *eff2, const int64_t *surge, double *surge1, double *surge2,                   \
      const int64_t *ploss, double *ploss1, double *ploss2
// Compressor evaluation, on the evaluation recorder: a residual per equation
// of the two sizings over the arguments received, a Jacobian value per
// non-zero of the row pointers; kesthost::eval_fail_next makes the next call
// report status 1.
KESTHOST_C void SARQ_COMPRRES(const char* id, const double* values, int64_t& flag1,
                              double* residuals, int64_t& flag2, KEST_COMPR_RECORD_PARAMS,
                              double* w20a, double* w20b, double* w20c, double* w650a,
                              double* w650b, double* w650c, double* w650d, double* w650e,
                              double* chem_work, const int64_t* mix1, const int64_t* mix2,
                              const int64_t& mu1, const int64_t& mu2, int64_t& status,
                              int64_t id_len);
KESTHOST_C void SARQ_COMPRJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                              double* jacobian, const int64_t* row_ptr, const int64_t* columns,
                              const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag,
                              double* work, const int64_t& work_size, const int64_t& twenty,
                              const double* values, int64_t& flag1, const double* residuals,
                              int64_t& flag2, KEST_COMPR_RECORD_PARAMS, double* w20a,
                              double* w20b, double* w20c, double* w650a, double* w650b,
                              double* w650c, double* w650d, double* w650e, double* chem_work,
                              const int64_t& chem_len, const int64_t* mix1, const int64_t* mix2,
                              const int64_t& mu1, const int64_t& mu2, int64_t& status,
                              int64_t id_len);

// ---- pump -------------------------------------------------------------------

// Pump layout: word k is PUMP_IDX[k], k = 1..99, a position within the block
// (0: the group is absent). Filled by SARQ_PUMPIDX; words 7-12 (inlet) and
// 39-46 (outlet: MASS, VOLUME, MOLES .. MVOL, first component) re-pointed at
// substream k by SARQ_PUMPIDX1 (0 for a substream without components).
extern "C" {
KESTHOST_API extern int64_t PUMP_IDX[101];
}
// Counts of the pump's own structure added to the three counters (the inlet
// mixer's come from SARQ_IMIX1NMZ). Option word 30 = 0 is the closed
// formulation (first substream only); otherwise the open one, with the
// efficiency, head and NPSH-required curves, the NPSH section and its
// bubble-point flash, work streams, true-species streams, the inert solids and
// the outlet flash as the arguments ask.
KESTHOST_C void SARQ_PUMPNMZ(const int64_t* options, const int64_t* thermo, const int64_t& phase,
                             const int64_t& free_water, const int64_t& chem_flag,
                             const int64_t& chem_rec, const int64_t& nss,
                             const int64_t& strm_class, const int64_t* ncomp,
                             const int64_t* comp_ids, const int64_t& nc, const int64_t& setting,
                             const int64_t& speed_switch, const int64_t& ref_switch,
                             const int64_t& eff_form, const int64_t& head_form,
                             const int64_t& npshr_form, const int64_t& npsh_switch,
                             const int64_t& bp_phase, const int64_t& bp_water,
                             const double& suction_area, const double& static_head,
                             int64_t& nvar, int64_t& neqn, int64_t& nnz);
// Fills PUMP_IDX for a configuration; `position` returns the position before
// the inert-solid part (word 13).
KESTHOST_C void SARQ_PUMPIDX(int64_t& position, const int64_t& nss, const int64_t& strm_class,
                             const int64_t* ncomp, const int64_t* mix_counts,
                             const int64_t* mix_ids, const int64_t& nc, const int64_t* thermo,
                             const int64_t& phase, const int64_t& free_water,
                             const int64_t& chem_flag, const int64_t& chem_rec,
                             const int64_t* options, const int64_t& setting,
                             const int64_t& ref_switch, const int64_t& speed_switch,
                             const int64_t& eff_form, const int64_t& head_form,
                             const int64_t& npshr_form, const int64_t& npsh_switch,
                             const int64_t& bp_phase, const int64_t& bp_water,
                             const double& suction_area, const double& static_head);
KESTHOST_C void SARQ_PUMPIDX1(const int64_t& k, const int64_t& nss, const int64_t& strm_class,
                              const int64_t* ncomp, const int64_t* comp_ids, const int64_t& nc);

// The record arguments of the pump's evaluation routines, in the model
// routine's seven groups.
#define KEST_PUMP_RECORD_PARAMS                                                                \
  const int64_t &nss, const int64_t &strm_class, const int64_t *ncomp, const int64_t *comp_ids, \
      const int64_t *mix_counts, const int64_t *mix_ids, const int64_t &nc,                    \
      const int64_t *thermo, const int64_t &phase, const int64_t &free_water,                  \
      const int64_t &chem_flag, const int64_t &chem_rec, const int64_t &logical1,              \
      const int64_t &logical2, const double *r80, const double *r81, const double *r82,        \
      const double *r83, const double *r84, const double *r85, const double *r86,              \
      const double *r87, const double *r88, const double *r89, const double *suction_area,     \
      const double *static_head, const double *r112, const double *r115,                       \
      const int64_t &ref_switch, const int64_t &speed_switch, const int64_t &eff_basis,        \
      const int64_t &eff_form, const double *eff_coef, const double *eff_table1a,              \
      const double *eff_table1b, const double *eff_table2, const int64_t &head_basis,          \
      const int64_t &head_form, const double *head_coef, const double *head_table1a,           \
      const double *head_table1b, const double *head_table2, const int64_t &npsh_switch,       \
      const int64_t &bp_phase, const int64_t &bp_water, const int64_t &npshr_basis,            \
      const int64_t &npshr_form, const double *npshr_coef, const double *npshr_table1a,        \
      const double *npshr_table1b, const double *npshr_table2, const int64_t *options,         \
      const int64_t &setting, const int64_t &setting2

// Pump evaluation, on the evaluation recorder: a residual per equation of
// the pump's sizing over these arguments, a Jacobian value per non-zero of the
// row pointers. kesthost::eval_fail_next makes the next call report status 1.
KESTHOST_C void SARQ_PUMPRES(const char* id, const double* values, double* residuals,
                             KEST_PUMP_RECORD_PARAMS, double* w20a, double* w20b, double* w20c,
                             double* w650a, double* w650b, double* w650c, double* w650d,
                             double* w650e, double* chem_work, const int64_t& mu1,
                             const int64_t& mu2, int64_t& status, int64_t id_len);
KESTHOST_C void SARQ_PUMPJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                             const double* values, const double* residuals, double* jacobian,
                             const int64_t* row_ptr, const int64_t* columns,
                             const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag,
                             double* work, const int64_t& work_size, const int64_t& twenty,
                             KEST_PUMP_RECORD_PARAMS, double* w20a, double* w20b, double* w20c,
                             double* w650a, double* w650b, double* w650c, double* w650d,
                             double* w650e, double* chem_work, const int64_t& chem_size,
                             const int64_t& mu1, const int64_t& mu2, int64_t& status,
                             int64_t id_len);
// ---- stream blocks -------------------------------------------------------------

// Stream sizing: the stream class (0 material, 1 heat, 2 work: the kind of the
// substream set, 0 without one) and the variables, equations and non-zeroes of
// a stream block. counts has nsub + 1 entries (the solid part last), ids
// max_comp per entry; comp_units one composition-unit code per substream.
// A heat or work stream is one variable and no equation.
KESTHOST_C void SARQ_STRMNMZ(const int64_t& nsub, const int64_t& subset, const int64_t* counts,
                             const int64_t* ids, const int64_t* thermo, const int64_t& phase,
                             const int64_t& free_water, const int64_t& chem_flag,
                             const int64_t& chem_rec, const int64_t* options,
                             const int64_t& pass_through, const int64_t& normalise,
                             int64_t& strm_class, const int64_t* comp_units, int64_t& nvar,
                             int64_t& neqn, int64_t& nnz);
// Stream layout: STRM_IDX elements 11-72 (positions within the block, 0 for
// an item the block has not got). Per substream with components, one block
// after the other from variable 1: with pass-through the inlet stream (11-15
// MOLES..MVOL, 16 first component), 17 INLET_SUM (normalisation only), 18
// Delta T, 19 Delta P, 20 Heat loss; then 21 MASS, 22 VOLUME, 23 STDVOL (22
// without option word 10), 24 first component in the composition unit, 25
// their sum, 26-30 MOLES..MVOL, 31 first mole fraction, 32 sum, 33 MOLE_WT,
// 34 Z. Elements 21-34 stay on the first substream; 35-48 repeat them for the
// substream selected (the first; SARQ_STRMIDX1 selects another, and 11-20
// with it). After the substreams: the flash section from 63 (64-66 the first
// components of its three phase compositions), the phase MOLE_WT/Z pairs
// (67/68, 69/70, 71/72, those the phases have), the true-species stream
// (57-61 MOLES..MVOL, 62 first component; else 57-62 = 26-31) and the solid
// part (49 inert fraction, 50-54 MOLES..MVOL, 55 first solid component, 56
// the solid sum; 0 without solids).
KESTHOST_C void SARQ_STRMIDX(int64_t& work, const int64_t& nsub, const int64_t& subset,
                             const int64_t* counts, const int64_t& phase,
                             const int64_t& free_water, const int64_t& chem_flag,
                             const int64_t& chem_rec, const int64_t& pass_through,
                             const int64_t& normalise, const int64_t& option10,
                             const int64_t* options);
// Selects substream k of the stream laid out from these counts: elements 11-20
// and 35-48 become substream k's (all 0 for a substream without components
// or outside 1..nsub of the last layout).
KESTHOST_C void SARQ_STRMIDX1(const int64_t& k, const int64_t* counts,
                              const int64_t& pass_through, const int64_t& normalise,
                              const int64_t& option10, const int64_t* options);
extern "C" {
KESTHOST_API extern int64_t STRM_IDX[73];
}
// Stream evaluation, recorded as the mixer's (kesthost::eval_calls): a
// residual per equation the stream sizing gives for the arguments received,
// a Jacobian value per non-zero of the row pointers, a report line per
// variable on the report unit.
KESTHOST_C void SARQ_STRMRES(
    const char* id, const double* values, double* residuals, const int64_t& nsub,
    const int64_t& subset, const int64_t* counts, const int64_t* ids, const int64_t& limit,
    const double* mw, const double* sg, const double* lmv, const int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t* options, const int64_t& pass_through,
    const int64_t& normalise, const int64_t* comp_units, const double* mass_factor,
    const double* volume_factor, const double* comp_factor, const int64_t& l83,
    const int64_t& l84, double* w1, double* w2, double* w3, double* w4, double* w5, double* w6,
    double* w7, double* w8, double* chem_work, const int64_t& mu1, const int64_t& mu2,
    int64_t& status, int64_t id_len);
KESTHOST_C void SARQ_STRMJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& jac_status, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t& nsub, const int64_t& subset,
    const int64_t* counts, const int64_t* ids, const int64_t& limit, const double* mw,
    const double* sg, const double* lmv, const int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t& chem_rec,
    const int64_t* options, const int64_t& pass_through, const int64_t& normalise,
    const int64_t* comp_units, const double* mass_factor, const double* volume_factor,
    const double* comp_factor, const int64_t& l83, const int64_t& l84, double* w1, double* w2,
    double* w3, double* w4, double* w5, double* w6, double* w7, double* w8, double* chem_work,
    const int64_t& chem_len, const int64_t& mu1, const int64_t& mu2, int64_t& status,
    int64_t id_len);
KESTHOST_C void SARQ_STRMRPT(
    const char* id, const char* title, const double* values, const int64_t* counts,
    const int64_t* ids, const int64_t* thermo, const char* general_text, const double* mw,
    const double* sg, const double* lmv, char* names, const char* thermo_text,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t* options, const int64_t& pass_through,
    const int64_t& normalise, const int64_t* comp_units, const char* comp_unit_texts,
    const int64_t& mass_unit, const int64_t& volume_unit, double* w5, const int64_t& mu1,
    const int64_t& report_unit, const int64_t& mu2, int64_t& status, int64_t id_len,
    int64_t title_len, int64_t general_len, int64_t names_len, int64_t thermo_len,
    int64_t unit_texts_len);

// ---- component data -------------------------------------------------------------

// Per-component constants for count ids into list: molecular weights,
// specific gravities (liquid density over water's at 60 F), standard liquid
// molar volumes (molar-volume unit in force) and normal boiling points
// (in R, whatever the unit set in force). Each unknown id or constant the component has
// not got (0) adds 1 to errors; its entry is 0.
KESTHOST_C void SARQ_COMPMW(const int64_t& count, const int64_t* ids, double* list,
                            int64_t& errors);
KESTHOST_C void SARQ_COMPSPGR(const int64_t& count, const int64_t* ids, double* list,
                              int64_t& errors);
KESTHOST_C void SARQ_COMPLMV(const int64_t& count, const int64_t* ids, double* list,
                             int64_t& errors);
KESTHOST_C void SARQ_COMPNBP(const int64_t& count, const int64_t* ids, double* list,
                             int64_t& errors);
// Standard molar volume of a mixture: the sum of x[i] times the standard
// liquid molar volume of ids[i] (unknown ids count 0).
KESTHOST_C void SARQ_STDMVOL(const int64_t& count, const int64_t* ids, const double* x,
                             double& v);
// Phase fractions of a flash section from the two values handed over (phase
// fraction, water fraction): the first clamped to 0..1, the second with free
// water (flag 1 or more), else 0.
KESTHOST_C void SARQ_FLASHAB1(const int64_t& phase, const int64_t& free_water,
                              const double* values, double& vapour_fraction,
                              double& water_fraction);

// ---- control valve ------------------------------------------------------------

// Sizes of the valve structure from the configuration: n components, outlet
// phase ph, free water, the curve/data valve type and the recovery table's
// fitted point count (third word of its descriptor).
KESTHOST_C void SARQ_VALVENMZ(const int64_t* options, const int64_t* thermo, const int64_t& phase,
                              const int64_t& free_water, const int64_t& ncomp,
                              const int64_t* comp_ids, const int64_t& valve_type,
                              const int64_t* recovery_desc, const int64_t& recovery_points,
                              int64_t& nvar, int64_t& neqn, int64_t& nnz);

KESTHOST_C void SARQ_VALVERES(
    const char* id, const double* values, double* residuals, const int64_t& ncomp,
    const int64_t* comp_ids, const int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const double& f1, const double& f2, const double& f3,
    const double& f4, const double& f5, const double& f6, const int64_t& balance,
    const double& size, const double& expander, const double& reducer,
    const int64_t& thermo_check, const int64_t& extended_flash, const int64_t& valve_type,
    const int64_t& action, const double* cv_values, const double* cv_positions,
    const double* cv_fit, const double* xt_values, const double* xt_positions,
    const double* xt_fit, const int64_t& xt_points, const double* km_values,
    const double* km_positions, const double* km_fit, const int64_t& km_points, int64_t& work1,
    int64_t& work2, const int64_t* options, double* a3, double* a5, double* a6, double* a2,
    double* a1, double* a4, const int64_t& mu1, const int64_t& mu2, int64_t& status,
    int64_t id_len);

KESTHOST_C void SARQ_VALVEJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t& ncomp,
    const int64_t* comp_ids, const int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const double& f1, const double& f2, const double& f3,
    const double& f4, const double& f5, const double& f6, const int64_t& balance,
    const double& size, const double& expander, const double& reducer,
    const int64_t& thermo_check, const int64_t& extended_flash, const int64_t& valve_type,
    const int64_t& action, const double* cv_values, const double* cv_positions,
    const double* cv_fit, const double* xt_values, const double* xt_positions,
    const double* xt_fit, const int64_t& xt_points, const double* km_values,
    const double* km_positions, const double* km_fit, const int64_t& km_points, int64_t& work1,
    int64_t& work2, const int64_t* options, double* a3, double* a5, double* a6, double* a2,
    double* a1, double* a4, const int64_t& mu1, const int64_t& mu2, int64_t& status,
    int64_t id_len);

KESTHOST_C void SARQ_VALVERPT(
    const char* id, const char* title, const double* values, const int64_t& ncomp,
    const int64_t* comp_ids, const int64_t* thermo, const char* general_text, char* names,
    const char* thermo_text, const int64_t& phase, const int64_t& free_water,
    const int64_t& balance, const int64_t& mass_unit, const int64_t& volume_unit,
    const int64_t& valve_type, const int64_t& action, const int64_t& km_points,
    const double& size, const double& expander, const double& reducer, const int64_t& size_unit,
    const int64_t& expander_unit, const int64_t& reducer_unit, const int64_t* options,
    double* a1, const int64_t& mu1, const int64_t& report_unit, const int64_t& mu2,
    int64_t& status, int64_t id_len, int64_t title_len, int64_t general_len, int64_t names_len,
    int64_t thermo_text_len);

// ---- splines (positions x ascending after SARQ_SPLNSORT) ----------------------

// Orders n (position, value) pairs by position; equal positions keep their
// order.
KESTHOST_C void SARQ_SPLNSORT(double* x, double* y, const int64_t& n);
// Knot derivatives d of the natural cubic spline through n pairs (work: 3n
// reals). One pair: derivative 0; two: the chord's slope.
KESTHOST_C void SARQ_TB04AD(const int64_t& n, const double* x, const double* y, double* d,
                            double* work);
// The cubic Hermite value at t over the knots (x, y, d); outside the knots the
// end values. The first argument (search start) is not read.
KESTHOST_C double SARQ_TG01BD(const int64_t& start, const int64_t& n, const double* x,
                              const double* y, const double* d, const double& t);
// The Cv of a data valve at t as SARQ_TG01BD gives it; monotonic := false (0)
// when the values of t's interval decrease (-1 otherwise). With enforce
// non-zero the result is kept between the interval's knot values.
KESTHOST_C double SARQ_VALVECV(const int64_t& start, const int64_t& n, const double* x,
                               const double* y, const double* d, const double& t,
                               const int64_t& enforce, int64_t& monotonic);
KESTHOST_C double SARQ_DSQRT(const double& value);
// Property of a mixture; kind 2: the critical pressure by Kay's rule (mole-
// fraction average of the table's Pc) in the pressure unit `unit`. An unknown
// kind or unit adds 1 to errors and gives 0.
KESTHOST_C double SARQ_STRMPROP(const int64_t& kind, const int64_t& unit, const int64_t& ncomp,
                                const int64_t* comp_ids, const double* x, int64_t& errors);

// ---- multiple source and stream-class change connector ------------------------

// The multiple source's evaluation routines: residuals (one per input), the
// Jacobian values the row pointers span, and a report line per variable.
// Null arrays are accepted; the status is set, 1 when the call fails.
KESTHOST_C void SARQ_MSRCRES(const char* id, const double* values, double* residuals,
                             const int64_t& ns, const int64_t& ni, const int64_t& kind,
                             const int64_t* options, const int64_t& mu1, const int64_t& mu2,
                             int64_t& status, int64_t id_len);
KESTHOST_C void SARQ_MSRCJAC(const char* id, const int64_t& nvar, const int64_t& neq,
                             const double* values, const double* residuals, double* jacobian,
                             const int64_t* row_ptr, const int64_t* columns,
                             const int64_t& ngroups, const int64_t* groups, int64_t& zero_word,
                             double* work, const int64_t& work_size, const int64_t& ns,
                             const int64_t& ni, const int64_t& kind, const int64_t* options,
                             const int64_t& mu1, const int64_t& mu2, int64_t& status,
                             int64_t id_len);
KESTHOST_C void SARQ_MSRCRPT(const char* id, const char* title, const int64_t& ns,
                             const int64_t& ni, const char* input_descs,
                             const char* output_descs, const int64_t& input_cap,
                             const int64_t& source_cap, const int64_t& kind,
                             const double* values, const char* general_text, const int64_t& mu1,
                             const int64_t& report_unit, int64_t& status, int64_t id_len,
                             int64_t title_len, int64_t input_descs_len,
                             int64_t output_descs_len, int64_t general_text_len);

// The connector's sizing: the two stream classes (inlet, outlet; 0 material,
// 1 heat, other values work), each side's substream count, substream set,
// component counts, component ids (limit per substream) and component limit.
KESTHOST_C void SARQ_CLCHNGNMZ(const int64_t* classes, const int64_t& in_nsub,
                               const int64_t& in_set, const int64_t* in_counts,
                               const int64_t* in_ids, const int64_t& in_limit,
                               const int64_t& out_nsub, const int64_t& out_set,
                               const int64_t* out_counts, const int64_t* out_ids,
                               const int64_t& out_limit, int64_t& nvar, int64_t& neq,
                               int64_t& nnz);
// The material connector's index table: entry 1 the inlet's first variable,
// entry 13 the outlet's; `work` := the variables laid out.
KESTHOST_C void SARQ_CLCHNGIDX(int64_t& work, const int64_t& in_nsub, const int64_t& in_set,
                               const int64_t* in_counts, const int64_t& out_nsub,
                               const int64_t& out_set, const int64_t* out_counts);
// Per outlet substream k: entries 19-24 its block (MOLES .. first
// component); m := the inlet substream of the same name with components (0:
// none), entries 7-12 its block, or without one entries 8, 9 the first inlet
// substream's TEMP and PRES with 7, 10-12 := 0.
KESTHOST_C void SARQ_CLCHNGIDX1(int64_t& m, const int64_t& in_nsub, const int64_t& in_set,
                                const int64_t* in_counts, const int64_t& k,
                                const int64_t& out_nsub, const int64_t& out_set,
                                const int64_t* out_counts);
// Entries 1-24 (element 0 unused).
extern "C" {
KESTHOST_API extern int64_t CLCHNG_IDX[25];
}
// The connector's evaluation routines. The residual routine takes no status.
KESTHOST_C void SARQ_CLCHNGRES(const double* values, double* residuals, const int64_t* classes,
                               const int64_t& in_nsub, const int64_t& in_set,
                               const int64_t* in_counts, const int64_t* in_ids,
                               const int64_t& in_limit, const int64_t& out_nsub,
                               const int64_t& out_set, const int64_t* out_counts,
                               const int64_t* out_ids, const int64_t& out_limit,
                               const int64_t* thermo, const int64_t* host_list,
                               const int64_t* options, double* work);
KESTHOST_C void SARQ_CLCHNGJAC(
    const char* id, const int64_t& nvar, const int64_t& neq, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& second_word, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t* classes,
    const int64_t& in_nsub, const int64_t& in_set, const int64_t* in_counts,
    const int64_t* in_ids, const int64_t& in_limit, const int64_t& out_nsub,
    const int64_t& out_set, const int64_t* out_counts, const int64_t* out_ids,
    const int64_t& out_limit, const int64_t* thermo, const int64_t* host_list,
    const int64_t* options, double* work_list, const int64_t& mu1, const int64_t& mu2,
    int64_t& status, int64_t id_len);

// Calculator. Operation i of a calculator holds NV(i) operand positions, then
// its result; equation i is operation i's, equation nops + n connection n,
// whose converted form (operand position, result position, 0) is three
// integers a connection. The instruction stack is 3 columns of capacity
// integers (codes SUM 1, SIG 2, DIV 3, DIF 4, MUL 5; operand indices, 0 pops).
//
// SARQ_MATHSPR fills the nnz-long non-zero lists (equation, variable) in
// equation order; status 1 and nothing written when nnz is not nvar + 2 nconn,
// neq not nops + nconn, the operand counts do not fill nnz or a connection
// position lies outside 1..nvar.
KESTHOST_C void SARQ_MATHSPR(const char* model, const int64_t& nvar, const int64_t& neq,
                             const int64_t& nnz, int64_t* eq_list, int64_t* var_list,
                             const int64_t& nops, const int64_t* nv, const int64_t* opt,
                             const int64_t& nconn, const int64_t* conns, const int64_t& std_unit,
                             const int64_t& err_unit, int64_t& status, int64_t model_len);
// Evaluates the stack over the values before `result` (the distance between
// the two addresses) and writes the top into result; a bad index, a pop from
// an empty stack, a division by 0, an unknown code or an empty stack at the
// end sets error to 1 and leaves result. Rows past count or capacity are not
// read.
KESTHOST_C void SARQ_RPNINTRP(const int64_t* instructions, const int64_t& count,
                              const double* values, double& result, const int64_t& capacity,
                              int64_t& error);
// exp with its argument limited to 700.
KESTHOST_C double SARQ_DEXP(const double& x);
// Evaluation on the recorder (kesthost::eval_calls; eval_fail_next makes the
// next call fail with status 1, nothing written): nops + nconn residuals
// result - operation(operands) and operand - source; the Jacobian by central
// differences over the non-zeroes the row pointers span; the report one line
// per variable; SARQ_MATHERR one line on mu1.
KESTHOST_C void SARQ_MATHRES(const double* x, double* f, const int64_t& nops, const int64_t* nv,
                             const int64_t* opt, const int64_t& nconn, const int64_t* conns,
                             const int64_t* instr, const int64_t& ninstr,
                             const int64_t& instrcap, const int64_t* options, int64_t& status);
KESTHOST_C void SARQ_MATHJAC(const char* id, const int64_t& nvar, const int64_t& neq,
                             const double* x, const double* f, double* bj, const int64_t* row_ptr,
                             const int64_t* columns, const int64_t& ngroups, const int64_t* groups,
                             int64_t& zero_flag, double* work, const int64_t& work_size,
                             const int64_t& nops, const int64_t* nv, const int64_t* opt,
                             const int64_t& nconn, const int64_t* conns, const int64_t* instr,
                             const int64_t& ninstr, const int64_t& instrcap,
                             const int64_t* options, const int64_t& mu2, const int64_t& mu1,
                             int64_t& status, int64_t id_len);
KESTHOST_C void SARQ_MATHRPT(const char* id, const char* title, const char* general_text,
                             const double* x, const int64_t& nops, const int64_t* nv,
                             const int64_t* opt, const int64_t& nconn, const int64_t* conns,
                             const char* vdesc, const char* rdesc, const char* odesc,
                             const int64_t* instr, const int64_t& ninstr, const int64_t& nopcap,
                             const int64_t& conncap, const int64_t& instrcap, const int64_t& mu2,
                             const int64_t& report_unit, int64_t& status, int64_t id_len,
                             int64_t title_len, int64_t general_len, int64_t vdesc_len,
                             int64_t rdesc_len, int64_t odesc_len);
KESTHOST_C void SARQ_MATHERR(const char* id, const int64_t& mu2, const int64_t& mu1,
                             int64_t& status, int64_t id_len);

// ---- measurement blocks ----------------------------------------------------------
// Measurement sizing from the equation list: m measurements, s data sources,
// multiplier flag h, plant-calculated flag p and the weighted-error kind of
// each measurement (e(i) = 1 when kind i is above 0): variables [s >= 2] +
// sum (s + p + 2 + h + 2 e(i)), equations sum (1 + p + e(i)), non-zeroes
// sum (s + 2 + h + 2 p + e(i) (s + 3)).
KESTHOST_C void SARQ_MEASNMZ(const int64_t& m, const int64_t& s, const int64_t& h,
                             const int64_t& p, const int64_t* kinds, int64_t& nvar, int64_t& neq,
                             int64_t& nnz);
// A measurement block's residuals, Jacobian and report. The calculated value
// (model units) goes into plant units through factors A and B, or through the
// host units when both unit indices are above 0; the plant value compared is
// the selected source's (variable 1 when s >= 2, rounded into 1..s). Bias
// equation: plant - mult * plant(calc) - bias; plant calculation: plant value
// - plant(calc); weighted error: error - weight (plant - plant(calc)), squared
// error: error - weight (plant - plant(calc))^2. Residuals are written for
// the equation count SARQ_MEASNMZ gives for the arguments; the Jacobian gets
// each non-zero the row pointers span; the report one line per variable, the
// status left as it came. kesthost::eval_fail_next makes the next call return
// status 1 without writing anything.
KESTHOST_C void SARQ_MEASRES(const char* id, const double* x, double* f, const int64_t& m,
                             const int64_t& s, const int64_t& h, const int64_t& p,
                             const int64_t* kinds, const int64_t* plant_index,
                             const int64_t* model_index, const double* factor_a,
                             const double* factor_b, const int64_t* options, const int64_t& mu1,
                             const int64_t& mu2, int64_t& status, int64_t id_len);
KESTHOST_C void SARQ_MEASJAC(const char* id, const int64_t& nvar, const int64_t& neq,
                             const double* x, const double* f, double* bj, const int64_t* row_ptr,
                             const int64_t* columns, const int64_t& ngroups,
                             const int64_t* groups, int64_t& work_flag, double* work,
                             const int64_t& work_size, const int64_t& m, const int64_t& s,
                             const int64_t& h, const int64_t& p, const int64_t* kinds,
                             const int64_t* plant_index, const int64_t* model_index,
                             const double* factor_a, const double* factor_b,
                             const int64_t* options, const int64_t& mu1, const int64_t& mu2,
                             int64_t& status, int64_t id_len);
KESTHOST_C void SARQ_MEASRPT(const char* id, const char* title, const double* x, const int64_t& m,
                             const int64_t& s, const char* descriptions, const char* tagnames,
                             const char* plant_units, const char* model_units, const int64_t& h,
                             const int64_t& p, const int64_t* kinds, const char* general_text,
                             const int64_t& mu1, const int64_t& report_unit, const int64_t& mu2,
                             int64_t& status, int64_t id_len, int64_t title_len,
                             int64_t desc_len, int64_t tag_len, int64_t plant_len,
                             int64_t model_len, int64_t general_len);

// ---- component splitter ------------------------------------------------------

// Component-splitter layout: CSPLT_IDX[w] for the words below (absolute
// positions, 0 = absent). Stream 0 (the call with k = 0, count in 0): the
// inlet-mixer section from position 1 (option word 21), then 1 = 7 the feed's
// MOLES (7 its true-species copy when the feed has one, after the feed),
// feed substreams one after another without flow bases, then the heat group
// 19 first heat inlet, 20 Heat Duty, 21 Net Duty, 22 Outlet Heat (option word
// 30 = 1; with 30 = 0 only 21, when option words 11 and 12 are above 0).
// Outlet k (from count + 1): 23 = 31 MASS of substream 1, 32 its VOLUME (31
// without a volume unit), 33-38 = 25-30 MOLES, TEMP, PRES, ENTH, MVOL, first
// component (31-38 on the true-species copy when the outlet has one), 47
// Delta temp, 48 Delta pres, 52 the split fractions in list order, 53 the
// flash section (its variables reserved), then 51 fixed-flow, 50
// fixed-mass-fraction and 49 fixed-substream variables. The count comes
// back as the end of the stream laid out. Arrays of outlet k are given from
// outlet k's first element (counts and lists from stream k's column); for
// k = 0 the per-outlet arguments are not read. Appended to the library's
// argument list: outlet k's flow bases, mass-fraction switches (ncmax per
// substream) and substream switches (one per substream), then the
// feed's counts and lists (stream 0's column), which match the outlet's
// components to feed positions.
extern "C" {
KESTHOST_API extern int64_t CSPLT_IDX[101];
}
KESTHOST_C void SARQ_CSPLTIDX(int64_t& count, const int64_t& k, const int64_t& nss,
                              const int64_t& strm_class, const int64_t* counts,
                              const int64_t* lists, const int64_t* in_counts,
                              const int64_t* in_lists, const int64_t& ncmax,
                              const int64_t* thermo, const int64_t& phase,
                              const int64_t& free_water, const int64_t& chem_flag,
                              const int64_t& chem_rec, const int64_t* options,
                              const int64_t& volume_unit, const int64_t& ndist,
                              const int64_t& has_flow_spec, const int64_t& has_mass_frac,
                              const int64_t& has_ss_spec, const int64_t* flow_basis,
                              const int64_t* mass_frac, const int64_t* ss_spec,
                              const int64_t* feed_counts, const int64_t* feed_lists);
// Feed substream s: 13 MOLES, 14 TEMP, 15 PRES, 16 ENTH, 17 MVOL, 18 first
// component, from word 1 (counts and lists of the feed).
KESTHOST_C void SARQ_CSPLTIDX1(const int64_t& s, const int64_t& nss, const int64_t& strm_class,
                               const int64_t* counts, const int64_t* lists,
                               const int64_t& ncmax);
// Outlet substream s of the outlet laid out last: 39 MASS, 40 VOLUME, 41-45
// MOLES..MVOL, 46 first component, from word 23 (counts and lists of the
// outlet).
KESTHOST_C void SARQ_CSPLTIDX2(const int64_t& s, const int64_t& nss, const int64_t& strm_class,
                               const int64_t* counts, const int64_t* lists,
                               const int64_t& ncmax, const int64_t* options,
                               const int64_t& volume_unit);
// Component-splitter sizing from its equation list (the inlet mixer is
// SARQ_IMIX1NMZ's). Per-outlet arrays from outlet 1, counts (nss + 1 per
// stream) and lists (ncmax x (nss + 1) per stream) from the feed, dist_type
// ncmax per substream. Appended: the flow bases and mass-fraction switches
// (ncmax x nss per outlet) and has_ss_spec (one per outlet).
KESTHOST_C void SARQ_CSPLTNMZ(const int64_t* options, const int64_t* thermo,
                              const int64_t* phase, const int64_t* free_water,
                              const int64_t* chem_flag, const int64_t* chem_rec,
                              const int64_t& nout, const int64_t& nss, const int64_t& strm_class,
                              const int64_t* counts, const int64_t* lists, const int64_t& ncmax,
                              const int64_t* dist_type, const int64_t* ndist,
                              const int64_t* has_flow_spec, const int64_t* has_mass_frac,
                              const int64_t* ss_spec, const int64_t& volume_unit, int64_t& nvar,
                              int64_t& neqn, int64_t& nnz, const int64_t* flow_basis,
                              const int64_t* mass_frac, const int64_t* has_ss_spec);
// Component-splitter evaluation on the recorder: a residual per equation of
// the sizing of the arguments, a Jacobian value per non-zero of the row
// pointers, a report line per outlet.
KESTHOST_C void SARQ_CSPLTRES(
    const char* id, const double* values, double* residuals, const int64_t& nout,
    const int64_t& nss, const int64_t& strm_class, const int64_t* counts, const int64_t* lists,
    const int64_t* in_counts, const int64_t* in_lists, const int64_t& ncmax,
    const int64_t* dist_type, const int64_t* ndist, const int64_t* has_flow_spec,
    const int64_t* flow_basis, const int64_t* has_mass_frac, const int64_t* mass_frac,
    const int64_t* has_ss_spec, const int64_t* ss_spec, const int64_t* thermo,
    const int64_t* phase, const int64_t* free_water, const int64_t* chem_flag,
    const int64_t* chem_rec, const int64_t& thermo_check, const int64_t& extended,
    const int64_t* options, const int64_t& volume_unit, const double& mass_factor,
    const double& volume_factor, const double& energy_factor, int64_t* int_scratch, double* w1,
    double* w2, double* w3, double* w4, double* w5, double* w6, double* w7, double* w8,
    double* real_scratch, const int64_t& mu1, const int64_t& mu2, int64_t& status,
    int64_t id_len);
KESTHOST_C void SARQ_CSPLTJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& zero_word, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t& nout, const int64_t& nss,
    const int64_t& strm_class, const int64_t* counts, const int64_t* lists,
    const int64_t* in_counts, const int64_t* in_lists, const int64_t& ncmax,
    const int64_t* dist_type, const int64_t* ndist, const int64_t* has_flow_spec,
    const int64_t* flow_basis, const int64_t* has_mass_frac, const int64_t* mass_frac,
    const int64_t* has_ss_spec, const int64_t* ss_spec, const int64_t* thermo,
    const int64_t* phase, const int64_t* free_water, const int64_t* chem_flag,
    const int64_t* chem_rec, const int64_t& thermo_check, const int64_t& extended,
    const int64_t* options, const int64_t& volume_unit, const double& mass_factor,
    const double& volume_factor, const double& energy_factor, int64_t* int_scratch, double* w1,
    double* w2, double* w3, double* w4, double* w5, double* w6, double* w7, double* w8,
    double* real_scratch, const int64_t& chem_len, const int64_t& mu1, const int64_t& mu2,
    int64_t& status, int64_t id_len);
KESTHOST_C void SARQ_CSPLTRPT(
    const char* id, const char* title, const int64_t& nout, const int64_t* counts,
    const int64_t* lists, const int64_t* dist_type, const int64_t* ndist, const int64_t& ncmax,
    const int64_t& maxout, char* text_area, const int64_t* phase, const int64_t* free_water,
    const double* values, const char* general_text, const char* thermo_text,
    const int64_t* options, const int64_t& mass_unit, const int64_t& volume_unit,
    const double& mass_factor, double* report_area, const int64_t& mu1,
    const int64_t& report_unit, int64_t& status, int64_t id_len, int64_t title_len,
    int64_t text_len, int64_t general_len, int64_t thermo_len);

#include "host/htxch_sides.h"
// ---- analyzer structure ------------------------------------------------------

// Zeroes and fills ANLZR_IDX for an analyzer whose variables follow position
// `before`; the per-substream elements (7-12, 21-23, 28-31, 70-75, 92-94)
// answer for the first substream with components until SARQ_ANLZRIDX1.
KESTHOST_C void SARQ_ANLZRIDX(
    const int64_t& before, const int64_t& nsubs, const int64_t& stream_class,
    const int64_t* sub_ncomp, const int64_t* comp_idx, const int64_t& nmax, const int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t* options, const int64_t& water_idx,
    const int64_t& comp_units, const int64_t* spgr_sw, const int64_t* api_sw,
    const int64_t* density_sw, const int64_t* hhv_sw, const int64_t* lhv_sw,
    const int64_t* volat_sw, const int64_t* rvp_sw, const int64_t& rvp_ncomp,
    const int64_t* rvp_list_b, const int64_t& nair, const int64_t* flashpt_sw,
    const int64_t* flashpt_class, const int64_t& nsum, const int64_t& nratio,
    const int64_t* tbp_sw, const int64_t* d2887_sw, const int64_t* d86_sw,
    const int64_t* d1160_sw, const int64_t& tbp_ncut, const int64_t& d2887_ncut,
    const int64_t& d86_ncut, const int64_t& d1160_ncut, const int64_t* visc_sw,
    const int64_t* surf_sw, const int64_t* tcond_sw, const int64_t& nupp,
    const int64_t* upp_ids);
// Re-points the per-substream elements at substream s of the last layout (all
// 0 for a substream without components or out of range).
KESTHOST_C void SARQ_ANLZRIDX1(const int64_t& substream, const int64_t* options,
                               const int64_t& comp_units, const int64_t& nsubs,
                               const int64_t& stream_class, const int64_t* sub_ncomp,
                               const int64_t* comp_idx, const int64_t& nmax);
// Places the property variables whose switches are on from `next` (the first
// free position) in the layout's order and moves next past them; out holds 32
// positions ordered spgr, api, density, hhv, lhv, visc, surf, tcond, each by
// entries 1-4 (0 for an entry that is off).
KESTHOST_C void SARQ_PROPIDX(const int64_t* spgr_sw, const int64_t* api_sw,
                             const int64_t* density_sw, const int64_t* hhv_sw,
                             const int64_t* lhv_sw, const int64_t* visc_sw,
                             const int64_t* surf_sw, const int64_t* tcond_sw, int64_t& next,
                             int64_t* out);
// Sizes of one sub-model section: variables, equations, non-zeroes.
KESTHOST_C void SARQ_ASSAYNMZ(const int64_t& ncomp, const int64_t& water_idx,
                              const int64_t& tbp_sw, const int64_t& tbp_ncut,
                              const int64_t& d2887_sw, const int64_t& d2887_ncut,
                              const int64_t& d86_sw, const int64_t& d86_ncut,
                              const int64_t& d1160_sw, const int64_t& d1160_ncut,
                              const int64_t& volat_sw, int64_t& nvar, int64_t& neqn,
                              int64_t& nnz);
KESTHOST_C void SARQ_RVPNMZ(const int64_t* options, const int64_t* thermo,
                            const int64_t& free_water, const int64_t& ncomp,
                            const int64_t* comp_idx, const int64_t& rvp_ncomp,
                            const int64_t* rvp_list_b, const int64_t& nair, int64_t& nvar,
                            int64_t& neqn, int64_t& nnz);
KESTHOST_C void SARQ_FLSHPTNMZ(const int64_t* options, const int64_t* thermo,
                               const int64_t& ncomp, const int64_t* comp_idx,
                               const int64_t& flashpt_sw, const int64_t* flashpt_class,
                               int64_t& nvar, int64_t& neqn, int64_t& nnz);
// The analyzer's sizes from its configuration (cut-point switches and counts
// as TBP, D86, D1160, D2887). With user properties it fills upp_work_a (the
// groups of each property) and upp_work_b (the dependency table, 90 words
// per property and substream) from the user-property library.
KESTHOST_C void SARQ_ANLZRNMZ(
    const int64_t& nsubs, const int64_t& stream_class, const int64_t* sub_ncomp,
    const int64_t* comp_idx, const int64_t& nmax, const int64_t* thermo, const int64_t& phase,
    const int64_t& free_water, const int64_t& chem_flag, const int64_t& chem_rec,
    const int64_t* options, const int64_t& water_idx, const int64_t& comp_units,
    const int64_t* spgr_sw, const int64_t* api_sw, const int64_t* density_sw,
    const int64_t* hhv_sw, const int64_t* lhv_sw, const int64_t* volat_sw, const int64_t& nsum,
    const int64_t* sum_ptr, const int64_t& nratio, const int64_t* ratio_ptr,
    const int64_t* ratio_comps, const int64_t* rvp_sw, const int64_t& rvp_ncomp,
    const int64_t* rvp_list_b, const int64_t& nair, const int64_t* flashpt_sw,
    const int64_t* flashpt_class, const int64_t* tbp_sw, const int64_t* d86_sw,
    const int64_t* d1160_sw, const int64_t* d2887_sw, const int64_t& tbp_ncut,
    const int64_t& d86_ncut, const int64_t& d1160_ncut, const int64_t& d2887_ncut,
    const int64_t* visc_sw, const int64_t* surf_sw, const int64_t* tcond_sw,
    const int64_t& nupp, const int64_t* upp_ids, const int64_t* upp_pairs_a,
    const int64_t* upp_list_d, int64_t* upp_work_a, int64_t* upp_work_b, int64_t& nvar,
    int64_t& neqn, int64_t& nnz, int64_t& errors);
// ---- analyzer evaluation ------------------------------------------------------

// Residuals of an analyzer: one per equation the analyzer's sizing counts over
// the items handed in (argument numbers as the model routine passes them; the
// id's length last). Status 1 when told to fail (nothing written).
KESTHOST_C void SARQ_ANLZRRES(
    const char*, const double*, double*, const int64_t*, const int64_t&, const int64_t&,
    const int64_t*, const int64_t*, const int64_t&, const double*, const double*, const double*,
    const double*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t&, const int64_t*,
    const int64_t*, const int64_t&, const double*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t&, const int64_t&, const int64_t&,
    const int64_t&, const int64_t&, const int64_t&, const int64_t*, const int64_t&,
    const double&, const double&, const double&, const double&, const double&, const int64_t&,
    const int64_t&, const int64_t*, const int64_t*, const int64_t&, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t&, const int64_t&, const int64_t&, const int64_t&,
    const int64_t&, const int64_t&, const int64_t&, const double*, const int64_t&,
    const double*, const int64_t&, const double*, const int64_t&, const int64_t&, const double*,
    const int64_t&, const int64_t&, double*, const double*, const double&, const int64_t&,
    const double&, double*, const int64_t&, int64_t&, double*, double*, double*, double*,
    double*, double*, double*, const int64_t&, const int64_t*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, double*, const int64_t&, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, double*, double*, double*, double*, double*,
    double*, double*, double*, double*, const int64_t&, const int64_t&, const double&, int64_t&,
    int64_t);
// The Jacobian values: one per non-zero the row pointers span. Arguments
// 16-120 are those of the residual routine's 4-108, 121 the length of the
// chemistry work area, 122-125 the residual routine's 109-112.
KESTHOST_C void SARQ_ANLZRJAC(
    const char*, const int64_t&, const int64_t&, const double*, const double*, double*,
    const int64_t*, const int64_t*, const int64_t&, const int64_t*, int64_t&, double*,
    const int64_t&, const int64_t&, const int64_t&, const int64_t*, const int64_t&,
    const int64_t&, const int64_t*, const int64_t*, const int64_t&, const double*,
    const double*, const double*, const double*, const int64_t*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t&,
    const int64_t*, const int64_t*, const int64_t&, const double*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t&, const int64_t&,
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const int64_t*,
    const int64_t&, const double&, const double&, const double&, const double&, const double&,
    const int64_t&, const int64_t&, const int64_t*, const int64_t*, const int64_t&,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t&, const int64_t&, const int64_t&,
    const int64_t&, const int64_t&, const int64_t&, const int64_t&, const double*,
    const int64_t&, const double*, const int64_t&, const double*, const int64_t&,
    const int64_t&, const double*, const int64_t&, const int64_t&, double*, const double*,
    const double&, const int64_t&, const double&, double*, const int64_t&, int64_t&, double*,
    double*, double*, double*, double*, double*, double*, const int64_t&, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*, double*,
    const int64_t&, const int64_t*, const int64_t*, const int64_t*, const int64_t*, double*,
    double*, double*, double*, double*, double*, double*, double*, double*, const int64_t&,
    const int64_t&, const int64_t&, const double&, int64_t&, int64_t);
// The report: one line per variable on the report unit (argument 62).
KESTHOST_C void SARQ_ANLZRRPT(
    const char*, const char*, const double*, const int64_t*, const int64_t*, const int64_t*,
    const char*, const double*, const double*, const double*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const int64_t&, const int64_t*, char*, const char*, const int64_t&, const int64_t&,
    const int64_t&, const char*, const int64_t&, const int64_t&, const int64_t&, const int64_t&,
    const int64_t&, const int64_t&, const char*, const int64_t&, const char*, const int64_t*,
    const int64_t*, const int64_t*, const int64_t*, const int64_t&, const int64_t&,
    const int64_t&, const int64_t&, const int64_t&, double*, const double*, const int64_t&,
    const double*, const int64_t&, const double*, const int64_t&, const double*, const int64_t&,
    const int64_t*, const int64_t*, const int64_t*, const int64_t*, const int64_t*,
    const int64_t*, const int64_t*, double*, const int64_t&, const int64_t&, const int64_t&,
    int64_t&, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t);
// Mass-basis lower and higher heating values of a mixture of count ids with
// mole fractions x: sum x MW hv / sum x MW over the components' BTU/LB values
// (0 for a mixture without mass).
KESTHOST_C void SARQ_STRMHV(const int64_t& count, const int64_t* ids, const double* x,
                            double& lhv, double& hhv);
// Appenders of the sections' non-zeroes (the variable list before the
// equation list); each advances the equation and non-zero counters by exactly
// its section's counts. `feed` is the first fraction of the pass's
// composition, `first` the section's first variable.
KESTHOST_C void SARQ_ASSAYAS(const char* model, const int64_t* sub_ncomp, const int64_t& water_idx,
                             const int64_t& tbp_sw, const int64_t& tbp_ncut,
                             const int64_t& d2887_sw, const int64_t& d2887_ncut,
                             const int64_t& d86_sw, const int64_t& d86_ncut,
                             const int64_t& d1160_sw, const int64_t& d1160_ncut,
                             const int64_t& volat_sw, const int64_t& first, const int64_t& feed,
                             int64_t& neqn, int64_t& nnz, int64_t* nz_vars, int64_t* nz_eqns,
                             const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
                             int64_t model_len);
KESTHOST_C void SARQ_RVPAS(const char* model, const int64_t* sub_ncomp, const int64_t* comp_idx,
                           const int64_t* thermo, const int64_t& free_water, const int64_t& feed,
                           const int64_t& rvp_ncomp, const int64_t* rvp_list_b,
                           const int64_t& nair, const int64_t& first, const int64_t* options,
                           int64_t& neqn, int64_t& nnz, int64_t* nz_vars, int64_t* nz_eqns,
                           const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
                           int64_t model_len);
KESTHOST_C void SARQ_FLSHPTAS(const char* model, const int64_t* sub_ncomp,
                              const int64_t* comp_idx, const int64_t* thermo,
                              const int64_t& feed, const int64_t* flashpt_class,
                              const int64_t& first, const int64_t* options, int64_t& neqn,
                              int64_t& nnz, int64_t* nz_vars, int64_t* nz_eqns,
                              const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
                              int64_t model_len);
// Flash-point estimate of a liquid of n components x at the temperature
// guess temp (in and out) and pressure pres: temp becomes temp * param (the
// method's parameter: 1.03 Pensky-Martens, 1.3 Tag), y the normalised
// composition, w1 the liquid fugacities x_i * pres, w2 the vapour ones
// y_i * pres and w3 each component's class (as a real). Status 1, nothing
// written, for a composition that sums to 0 or less.
KESTHOST_C void SARQ_FLASHPT(const int64_t* thermo, const double* x, double* y, double& temp,
                             const double& pres, const double* comp_mw, const int64_t& method,
                             const int64_t* comp_class, const double& param, double* w3,
                             double* w1, double* w2, const int64_t& n, const int64_t* comp_idx,
                             const int64_t& std_unit, const int64_t& err_unit, int64_t& status);
// Distillation curves of a stream (temperatures in R): SARQ_TBP at the given
// percents over the cumulative mole (mode 1) or weight (mode 2) percent of
// the components in `order` (water left out; work holds n reals), each
// percent taking the boiling point of the component where it is reached;
// status 1 for an empty composition. Arguments 13-27 and 29 are assay
// options handed through. SARQ_D86 and SARQ_D1160 turn the temperatures in
// `out` into those curves from the nine-point curve (0, 5, 10, 30, 50, 70,
// 90, 95, 100): D86 0.9 T + 0.1 T50, D1160 0.98 T + 0.02 T0.
KESTHOST_C void SARQ_TBP(const int64_t& n, const double* x, const double* mw, const double* nbp,
                         const double* sg, double* work, const int64_t* order,
                         const int64_t& water_idx, const double* percents, const int64_t& count,
                         double* out, const int64_t& mode, const void* a13, const void* a14,
                         const void* a15, const void* a16, const void* a17, const void* a18,
                         const void* a19, const void* a20, const void* a21, const void* a22,
                         const void* a23, const void* a24, const void* a25, const void* a26,
                         const void* a27, const int64_t& n_again, const void* a29,
                         int64_t& status, int64_t& errors);
KESTHOST_C void SARQ_D86(const double* curve, const double* percents, const int64_t& count,
                         double* out, const int64_t& cracking, const int64_t& method,
                         int64_t& errors);
KESTHOST_C void SARQ_D1160(const double* curve, const double* percents, const int64_t& count,
                           double* out, const int64_t& option, int64_t& errors);
// ---- staged column -------------------------------------------------------------
// The column's 53-item data list, every item by address, in the order the
// column's evaluation entry hands it over.
#define SARQ_COL_DATA_PARAMS                                                                   \
  const void *c1, const void *c2, const void *c3, const void *c4, const void *c5,              \
      const void *c6, const void *c7, const void *c8, const void *c9, const void *c10,         \
      const void *c11, const void *c12, const void *c13, const void *c14, const void *c15,     \
      const void *c16, const void *c17, const void *c18, const void *c19, const void *c20,     \
      const void *c21, const void *c22, const void *c23, const void *c24, const void *c25,     \
      const void *c26, const void *c27, const void *c28, const void *c29, const void *c30,     \
      const void *c31, const void *c32, const void *c33, const void *c34, const void *c35,     \
      const void *c36, const void *c37, const void *c38, const void *c39, const void *c40,     \
      const void *c41, const void *c42, const void *c43, const void *c44, const void *c45,     \
      const void *c46, const void *c47, const void *c48, const void *c49, const void *c50,     \
      const void *c51, const void *c52, const void *c53
// Pre-solve, residuals (one per equation) and Jacobian (one value per
// non-zero of the row pointers) of a column.
KESTHOST_C void SARQ_COLFUG(const char* id, const double* x, double* f, SARQ_COL_DATA_PARAMS,
                            const int64_t& switch_a, const int64_t& switch_b,
                            const int64_t& std_unit, const int64_t& err_unit, int64_t& status,
                            int64_t id_len);
KESTHOST_C void SARQ_COLRES(const char* id, const double* x, double* f, SARQ_COL_DATA_PARAMS,
                            const int64_t& std_unit, const int64_t& err_unit, int64_t& status,
                            int64_t id_len);
KESTHOST_C void SARQ_COLJACA(const char* id, const int64_t& nvar, const int64_t& neqn,
                             const double* x, const double* f, double* bj, const int64_t* row_ptr,
                             const int64_t* columns, const int64_t& ngroups,
                             const int64_t* groups, int64_t* flag_area, double* work,
                             const int64_t& work_size, const int64_t& twenty, SARQ_COL_DATA_PARAMS,
                             const int64_t& std_unit, const int64_t& err_unit, int64_t& status,
                             int64_t id_len);
// The count check of a builder: counted against expected; a difference is
// boxed on the error unit and adds 1 to errors.
KESTHOST_C void SARQ_NVARCHK(const char* name, const int64_t& kind, const int64_t& counted,
                             const int64_t& expected, const int64_t& std_unit,
                             const int64_t& err_unit, int64_t& errors, int64_t name_len);
// The column's choice of fixed variables (mode 2): records its call.
KESTHOST_C void SARQ_COLSPEC(
    const void* a3, const void* a4, const void* a5, const void* a6, const void* a7,
    const void* a8, const void* a9, const void* a10, const void* a11, const void* a12,
    const void* a13, const void* a14, const void* a15, const void* a16, const void* a17,
    const void* a18, const void* a19, const void* a20, const void* a21, const void* a22,
    const void* a23, const void* a24, const void* a25, const void* a26, const void* a27,
    const void* a28, const void* a29, const void* a30, const void* a31, const void* a32,
    const void* a33, const void* a34, const void* a35, const void* a36, const void* a37,
    const void* a38, const void* a39, const void* a40, const void* a41, const void* a42,
    const void* a45, const void* a48, const void* a50, const void* a51, const void* a52,
    const void* a53, const void* a54, const void* a55, const void* a56, const void* a57,
    const void* a58, char* letters, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& errors, int64_t letters_len);
// The column's non-zero pattern: the counts recomputed from the
// configuration (an equation count that differs is boxed and adds 1), then
// (e, e) for e up to min(variables, equations), the further variables on the
// last equation's row and the further equations in the last variable's
// column, never more than nnz.
KESTHOST_C void SARQ_COLSPR(
    const char* name, const int64_t* options, const int64_t& nc, const int64_t* comp_ids,
    const int64_t* thermo, const int64_t& phase, const int64_t& water, const int64_t& stages,
    const int64_t* feed_heads, const int64_t* feeds, const int64_t& setting_a,
    const int64_t* vap_header, const int64_t* vap_draws, const int64_t& vap_total,
    const int64_t* liq_header, const int64_t* liq_draws, const int64_t& liq_total,
    const int64_t* first_water, const int64_t* water_draws, const int64_t& water_count,
    const int64_t* heaters, const int64_t& heater_count, const int64_t* coolers,
    const int64_t& cooler_count, const int64_t* first_pa, const int64_t* pumparounds,
    const int64_t& pa_count, const int64_t* pressures, const int64_t& pressure_count,
    const int64_t* murphree, const int64_t& murphree_count, const int64_t* vap_thermal,
    const int64_t& vap_thermal_count, const int64_t* liq_thermal,
    const int64_t& liq_thermal_count, const int64_t& setting_c, const int64_t& feed_dp,
    const int64_t& vol_flag, const int64_t& s1, const int64_t& s2, const int64_t& s3,
    const int64_t& s4, const int64_t& s6, const int64_t& s5, const int64_t& neqn,
    const int64_t& nnz, int64_t* nz_vars, int64_t* nz_eqns, const int64_t& norm_h,
    const int64_t& std_unit, const int64_t& err_unit, int64_t& errors, int64_t name_len);
// The equation names of a column feed's own flash after the counter, which
// it advances (never past the equation-name array's allocation).
KESTHOST_C void SARQ_FLASHEQN(const int64_t& nc, const int64_t& phase, const int64_t& flash_option,
                              const int64_t& option7, int64_t& counter, const char* abbreviations,
                              const char* unit_texts, const char* quantities, const char* f_name,
                              const char* l_name, const char* v_name, const char* w_name,
                              char* eqn_names, int64_t l1, int64_t l2, int64_t l3, int64_t l4,
                              int64_t l5, int64_t l6, int64_t l7, int64_t l8);
// ---- extractor configuration (the column's preparation routines) --------------
//
// Sorts list[0..count-1] ascending in place; a count below 2 leaves it.
KESTHOST_C void SARQ_COLSORT(int64_t* list, const int64_t& count);
// Completes a column configuration prepared as trays and tables into arrays
// NUV_COL_BASE_CREATE accepts. Rules (host/column_setup.cpp):
//  - feeds: entries 1..feed count hold their tray in word 1; words 6 (next in
//    list order) and 7 (next in tray order) both link the entries in tray
//    order (ties in entry order), the last one naming entry count + 1; the
//    feed-tray list becomes the feed list heads: element 1 and element 2 the
//    first entry in tray order (1 without feeds), the rest 0; words 4 and 5
//    of every entry the first position and size from kesthost::column_counts
//    (no feed pressure drop, no normalised enthalpy);
//  - draws (vapour and liquid alike): entries linked by word 4 in tray order;
//    the draw-tray list becomes the header: word 1 the first entry (1 without
//    draws), word 4 = 0, word 5 = the draw count, the rest 0;
//  - first water draw and first pumparound: 1 (an empty list ends at entry
//    1) unless a water draw or a pumparound is counted;
//  - it cannot complete, and adds 1 to errors with a box on the error unit,
//    when a feed capacity is below 1 or a draw capacity below 4 (both feed
//    heads and draw-header words 4 and 5 must exist), a count is negative or
//    above its capacity, a water draw or pumparound is counted (the routine
//    links neither), or a stage count is outside 1..999. Nothing is written
//    then.
// The static word, arguments 61, 85, 91 and 73, the reversal flag, the
// volume-flow flag and the cooler stages are not read.
KESTHOST_C void SARQ_COLSETUP(
    const char* model, const int64_t& setup, const int64_t& nc, const int64_t* thermo,
    const int64_t& phase, const int64_t& water, const int64_t& reversal, const int64_t& stages,
    int64_t* feed_trays, int64_t* feeds, const int64_t& feed_count, const int64_t& feed_cap,
    int64_t* vap_trays, int64_t* vap_draws, const int64_t& vap_count, const int64_t& vap_cap,
    int64_t* liq_trays, int64_t* liq_draws, const int64_t& liq_count, const int64_t& liq_cap,
    int64_t* first_water, int64_t* water_draws, const int64_t& water_count,
    const int64_t& water_cap, int64_t* first_pa, int64_t* pumparounds, char* pa_names,
    const int64_t& pa_count, const int64_t& pa_cap, int64_t& static_word, int64_t* setting_b,
    int64_t* strippers, char* ss_names, const int64_t& ss_count, const int64_t& ss_cap,
    int64_t& a61, int64_t& a85, int64_t& vol_flag, int64_t* coolers, int64_t& a91,
    int64_t& a73, const int64_t& std_unit, const int64_t& err_unit, int64_t& errors,
    int64_t model_len, int64_t pa_name_len, int64_t ss_name_len);
// Sizing of a completed configuration: results 1-3 := the variables,
// equations and non-zeroes of kesthost::column_counts (no feed pressure drop,
// no normalised enthalpy, no own-flash option; pumparounds counted from
// their count, 5 variables and 4 equations each; a segment list whose count
// is below 1 is taken as switched off and not read). The eight static words,
// arguments 61, 85 and 91 and the setup item are not read or written.
KESTHOST_C void SARQ_COLNMZ(
    const int64_t& nc, const int64_t* comp_ids, const int64_t* thermo, const int64_t& phase,
    const int64_t& water, const int64_t& stages, const int64_t* feed_heads, const int64_t* feeds,
    const int64_t& feed_count, const int64_t* vap_header, const int64_t* vap_draws,
    const int64_t& vap_count, const int64_t* liq_header, const int64_t* liq_draws,
    const int64_t& liq_count, const int64_t* first_water, const int64_t* water_draws,
    const int64_t& water_count, const int64_t* heaters, const int64_t& heater_count,
    const int64_t* coolers, const int64_t& cooler_count, const int64_t* pressures,
    const int64_t& pressure_count, const int64_t& pa_count, const int64_t* murphree,
    const int64_t& murphree_count, const int64_t* vap_thermal, const int64_t& vap_thermal_count,
    const int64_t* liq_thermal, const int64_t& liq_thermal_count, int64_t& a61, int64_t& a85,
    int64_t& vol_flag, int64_t& nvar, int64_t& neqn, int64_t& nnz, int64_t& w1, int64_t& w2,
    int64_t& w3, int64_t& w4, int64_t& w5, int64_t& w6, int64_t& w7, int64_t& w8,
    const int64_t& setup, int64_t& a91, int64_t& errors);
// ---- component mapper ----------------------------------------------------------

// Component-mapper layout: CMAP_IDX[w], absolute positions, 0 = absent (see
// host/cmap.cpp for the words). SARQ_CMAPIDX's first argument is not read;
// appended to the library's list: yield_type (maxcomp per substream) and
// out_map_ptr ((maxcomp + 1) per substream), which size the yield and
// lump sections.
extern "C" {
KESTHOST_API extern int64_t CMAP_IDX[101];
}
KESTHOST_C void SARQ_CMAPIDX(const int64_t& unused, const int64_t& nss, const int64_t& ss_ids,
                             const int64_t* ncin, const int64_t* ncout, const int64_t* mix_ncomp,
                             const int64_t* mix_comps, const int64_t& maxcomp,
                             const int64_t* options, const int64_t* thermo,
                             const int64_t& outlet_phase, const int64_t& free_water,
                             const int64_t& chem_flag, const int64_t& chem_rec,
                             const int64_t* map_opts, const char* atom_summary,
                             const int64_t& nyield, const int64_t& nknots,
                             int64_t atom_summary_len, const int64_t* yield_type,
                             const int64_t* out_map_ptr);
// Substream k: 13-18 inlet MOLES .. first fraction, 22 its first component
// mass; 44-50 outlet MASS .. first fraction, 52 its first component mass.
KESTHOST_C void SARQ_CMAPIDX1(const int64_t& k, const int64_t& nss, const int64_t& ss_ids,
                              const int64_t* ncin, const int64_t* ncout);
// Component-mapper sizing from its equation lists (the inlet mixer is
// SARQ_IMIX1NMZ's).
KESTHOST_C void SARQ_CMAPNMZ(const int64_t* thermo, const int64_t& outlet_phase,
                             const int64_t& free_water, const int64_t& chem_flag,
                             const int64_t& chem_rec, const int64_t& nss, const int64_t& ss_ids,
                             const int64_t* ncin, const int64_t* in_comps, const int64_t* ncout,
                             const int64_t* out_comps, const int64_t& maxcomp,
                             const int64_t* map_opts, const int64_t* options,
                             const int64_t* in_map_ptr, const int64_t* in_map_out,
                             const int64_t* split_base, const int64_t* out_map_ptr,
                             const int64_t* out_map_in, const int64_t* out_map_split,
                             const int64_t& max_mapslot, const char* atom_flags,
                             const char* atom_summary, const int64_t& nyield,
                             const int64_t* yield_type, const int64_t& nknots, int64_t& nvar,
                             int64_t& neqn, int64_t& nnz, int64_t atom_flags_len,
                             int64_t atom_summary_len);
// The outlet flash's layout (FLASHENT_IDX) from start + 1, as the mapper's
// builder calls the flash builder: mass flag from option word 30, no volume,
// the enthalpy routes of option words 15, 16, 19, 17, 18, 20.
KESTHOST_C void SARQ_FLASHIDX1(const int64_t& start, const int64_t& nss, const int64_t& ss_ids,
                               const int64_t* ncout, const int64_t& outlet_phase,
                               const int64_t& free_water, const int64_t& chem_flag,
                               const int64_t& chem_rec, const int64_t* options);
// Component-mapper evaluation on the recorder: a residual per equation of the
// sizing of the arguments, a Jacobian value per non-zero of the row
// pointers, a report line per lump.
KESTHOST_C void SARQ_CMAPRES(
    const char* id, const double* values, double* residuals, const int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& thermo_check, const int64_t& extended,
    const int64_t& nss, const int64_t& ss_ids, const int64_t* ncin, const int64_t* ncout,
    const int64_t* in_comps, const int64_t* out_comps, const int64_t* mix_ncomp,
    const int64_t* mix_comps, const int64_t& maxcomp, const double* in_mw, const double* out_mw,
    const double* in_sg, const double* out_sg, const double* in_nbp, const double* out_nbp,
    const double* in_chons, const double* out_chons, const double* atom_data,
    const int64_t* map_opts, const int64_t* options, const int64_t* in_map_ptr,
    const int64_t* in_map_out, const int64_t* split_base, const int64_t* out_map_ptr,
    const int64_t* out_map_in, const int64_t* out_map_split, const int64_t& max_mapslot,
    const int64_t* rel_factor, const char* atom_flags, const char* atom_summary,
    const double& flow_factor, const double& duty_factor, const int64_t& nyield,
    const int64_t* yield_type, const int64_t& nknots, double* w1, double* w2, double* w3,
    double* w4, double* w5, double* w6, double* w7, double* w8, double* chem_work,
    const int64_t& mu1, const int64_t& mu2, int64_t& status, int64_t id_len,
    int64_t flags_len, int64_t summary_len);
KESTHOST_C void SARQ_CMAPJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& zero_word, double* work,
    const int64_t& work_size, const int64_t& twenty, const int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t& chem_flag,
    const int64_t& chem_rec, const int64_t& thermo_check, const int64_t& extended,
    const int64_t& nss, const int64_t& ss_ids, const int64_t* ncin, const int64_t* ncout,
    const int64_t* in_comps, const int64_t* out_comps, const int64_t* mix_ncomp,
    const int64_t* mix_comps, const int64_t& maxcomp, const double* in_mw, const double* out_mw,
    const double* in_sg, const double* out_sg, const double* in_nbp, const double* out_nbp,
    const double* in_chons, const double* out_chons, const double* atom_data,
    const int64_t* map_opts, const int64_t* options, const int64_t* in_map_ptr,
    const int64_t* in_map_out, const int64_t* split_base, const int64_t* out_map_ptr,
    const int64_t* out_map_in, const int64_t* out_map_split, const int64_t& max_mapslot,
    const int64_t* rel_factor, const char* atom_flags, const char* atom_summary,
    const double& flow_factor, const double& duty_factor, const int64_t& nyield,
    const int64_t* yield_type, const int64_t& nknots, double* w1, double* w2, double* w3,
    double* w4, double* w5, double* w6, double* w7, double* w8, double* chem_work,
    const int64_t& chem_len, const int64_t& mu1, const int64_t& mu2, int64_t& status,
    int64_t id_len, int64_t flags_len, int64_t summary_len);
KESTHOST_C void SARQ_CMAPRPT(
    const char* id, const char* title, const double* values, const int64_t* thermo,
    const int64_t& phase, const int64_t& free_water, const int64_t* ncin, const int64_t* ncout,
    const int64_t* in_comps, const int64_t* out_comps, const double* in_mw, const double* out_mw,
    const double* in_sg, const double* out_sg, char* text1, char* text2, const int64_t* map_opts,
    const int64_t* options, const int64_t* in_map_ptr, const int64_t* in_map_out,
    const int64_t* out_map_ptr, const int64_t* out_map_in, const int64_t* out_map_split,
    const char* atom_summary, const int64_t& nknots, const char* gen_text,
    const int64_t& report_unit, int64_t& status, int64_t id_len, int64_t title_len,
    int64_t text1_len, int64_t text2_len, int64_t summary_len, int64_t gen_len);
// C, H, O, N and S counts (5 per component) of count components from their
// formulas; an unknown identifier adds 1 to the status, a component without
// a formula counts none of each.
KESTHOST_C void SARQ_GETCHONS(const int64_t& count, const int64_t* ids, double* chons,
                              int64_t& status);
// The atomic weights of C, H, O, N and S.
KESTHOST_C void SARQ_GETATOM(double* data, int64_t& status);
// Position (from 1) of id among the first count entries of list, 0 if absent.
KESTHOST_C int64_t DMS_KIDVEC(const int64_t& id, const int64_t* list, const int64_t& count);
// ---- equilibrium reactor ---------------------------------------------------------

extern "C" {
// Equilibrium-reactor layout: REQUIL_IDX entries 1-98, absolute positions
// within the block (0 for an absent section). SARQ_REQUILIDX fills it for a
// configuration; SARQ_REQUILIDX1 points the per-substream entries (13, 16,
// 18, 40-55, 70-77, 86-93, 98) at substream s.
KESTHOST_API extern int64_t REQUIL_IDX[99];
}

// Counts of the reactor's own structure (the inlet-mixer section apart, which
// SARQ_IMIX1NMZ adds), written into the three counters.
KESTHOST_C void SARQ_REQUILNMZ(const int64_t* options, const int64_t* thermo, const int64_t& phase,
                               const int64_t& phase_option, const int64_t& chem_flag,
                               const int64_t& chem_rec, const int64_t& nss,
                               const int64_t& strm_class, const int64_t* counts,
                               const int64_t* lists, const int64_t& max_comp,
                               const int64_t& volume_option, const int64_t& nrc,
                               const int64_t* flags, const double* coefs, int64_t& nvar,
                               int64_t& neqn, int64_t& nnz);
// Fills REQUIL_IDX; `unused` is set to 0.
KESTHOST_C void SARQ_REQUILIDX(int64_t& unused, const int64_t& nss, const int64_t& strm_class,
                               const int64_t* counts, const int64_t* inlet_counts,
                               const int64_t* inlet_lists, const int64_t& max_comp,
                               const int64_t* thermo, const int64_t& phase,
                               const int64_t& phase_option, const int64_t& chem_flag,
                               const int64_t& chem_rec, const int64_t* options,
                               const int64_t& volume_option, const int64_t& nrc,
                               const int64_t* flags);
KESTHOST_C void SARQ_REQUILIDX1(const int64_t& s, const int64_t& nss, const int64_t& strm_class,
                                const int64_t& volume_option, const int64_t* counts,
                                const int64_t* lists, const int64_t& max_comp,
                                const int64_t& nrc);
// Residuals and Jacobian values of an equilibrium-reactor block (recorded
// calls; as many values as the block sized from these arguments has).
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
    const int64_t& mu1, const int64_t& mu2, int64_t& status, int64_t id_len);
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
    const int64_t& work_len, const int64_t& mu1, const int64_t& mu2, int64_t& status,
    int64_t id_len);
// Centrifugal compressor: the numbers of variables, equations and non-zeroes
// of a block from its configuration (option words 13, 14 and 30 shape every
// stage alike).
KESTHOST_C void SARQ_CCOMPNMZ(const int64_t* stage_ncomp, const int64_t& nstage,
                              const int64_t& ncase, const int64_t* stage_nint,
                              const int64_t* outlet_dest, const int64_t& equal_head,
                              const int64_t& equal_eff, const int64_t* case_nstage,
                              const int64_t& max_head, const int64_t* head_form,
                              const int64_t& max_eff, const int64_t* eff_form,
                              const int64_t& max_surge, const int64_t* surge_form,
                              const int64_t& max_ploss, const int64_t* ploss_form,
                              const int64_t* options, int64_t& nvar, int64_t& neqn,
                              int64_t& nnz);
// Centrifugal compressor: completes a configuration read from its file with
// the reader's defaults (components, intervals, forms, speed option and base
// speed, ranges, coefficients whose source is the default statement, the
// thermodynamic record of stage 1, every stage into case 1 when one case
// lists none) and refuses, with a box and one error each, stage numbers
// outside 1..nstage in case lists, destinations and links, a destination of
// another component count and a percent speed option without a base speed.
// Results: 1 is 0; 2 and 3 the stages with an equal-head and an
// equal-efficiency link. Range tables hold a low and a high value per row.
KESTHOST_C void SARQ_CCOMPCHK(
    const char* model, const int64_t& nstage, const int64_t& ncase, int64_t* case_nstage,
    int64_t* case_stages, const int64_t& ncomp, const int64_t& thermo_len, int64_t* stage_ncomp,
    char* stage_comp_names, int64_t* stage_comp_index, const int64_t* default_index,
    const int64_t& volflow_unit, const int64_t& speed_unit, int64_t* stage_nint,
    int64_t* ploss_form, double* ploss_coef, double* diameter, int64_t* head_form,
    double* head_coef, int64_t* eff_form, double* eff_coef, int64_t* surge_form,
    double* surge_coef, int64_t* speed_option, double* base_speed, const int64_t* outlet_dest,
    const int64_t* equal_head, const int64_t* equal_eff, int64_t* stage_thermo,
    const int64_t* spare, double* head_speed_range, double* head_volume_range,
    double* eff_speed_range, double* eff_volume_range, double* surge_speed_range,
    double* ploss_speed_range, double* ploss_volume_range, const int64_t* head_speed_units,
    const int64_t* head_volume_units, const int64_t* eff_speed_units,
    const int64_t* eff_volume_units, const int64_t* surge_speed_units,
    const int64_t* ploss_speed_units, const int64_t* ploss_volume_units,
    const int64_t* base_speed_unit, const int64_t* ploss_source, const int64_t* surge_source,
    const int64_t* head_source, const int64_t* eff_source, const double* default_ploss_coef,
    const double* default_head_coef, const double* default_eff_coef,
    const double* default_surge_coef, const int64_t& nst, const int64_t& max_head,
    const int64_t& max_eff, const int64_t& max_surge, const int64_t& max_ploss,
    const int64_t* ploss_units, const int64_t* surge_units, const int64_t* eff_units,
    const int64_t* head_units, int64_t& result1, int64_t& result2, int64_t& result3,
    const int64_t& default_ncomp, const int64_t& flag, const int64_t& default_nint,
    const double& default_base_speed, const int64_t& default_speed_option,
    const double* default_eff_speed, const double* default_surge_speed,
    const double* default_head_volume, const double* default_ploss_speed,
    const double* default_head_speed, const double* default_eff_volume,
    const double* default_ploss_volume, const int64_t& default_eff_form,
    const int64_t& default_surge_form, const int64_t& default_head_form,
    const int64_t& default_ploss_form, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& errors, int64_t model_len, int64_t name_len);
// Centrifugal compressor evaluation (recorded calls). Value words come by
// the address of the block's record word; A comes to the residual and
// Jacobian routines as 19 slices, to the report whole. The residual routine
// writes one residual per equation that SARQ_CCOMPNMZ counts for the
// arguments it receives (the links counted from the equal-head and
// equal-efficiency lists) and then clears the first word of F; the Jacobian
// writes one value per non-zero its row pointers span; the report one line
// on the report unit. Each logs every argument by position (value words and
// F's first word and Z at call time as scalars, every address as an array).
KESTHOST_C void SARQ_CCOMPRES(
    const char* id, const double* values, double* residuals, const double* unit_factors,
    const int64_t* stage_thermo, const int64_t& nstage, const int64_t& ncase,
    const int64_t* case_nstage, const int64_t* case_stages, const int64_t* stage_nint,
    const int64_t* stage_ncomp, const int64_t* ploss_form, const double* ploss_coef,
    const int64_t* comp_index, const int64_t& ncomp, const int64_t& thermo_len,
    const double* diameter, const int64_t* head_form, const double* head_coef,
    const int64_t* poly_form, const double* poly_coef, const int64_t* surge_form,
    const double* surge_coef, const double* ploss_factor, const double* surge_factor,
    const double* head_factor, const double* poly_factor, const int64_t* speed_option,
    const double* base_speed, int64_t* flags, double* s1, double* s2, double* s3, double* s4,
    double* s5, double* s6, int64_t* a1, int64_t* a2, int64_t* a3, int64_t* a4, int64_t* a5,
    int64_t* a6, int64_t* a7, int64_t* a8, int64_t* a9, int64_t* a10, int64_t* a11,
    int64_t* a12, int64_t* a13, int64_t* a14, int64_t* a15, int64_t* a16, int64_t* a17,
    int64_t* a18, int64_t* a19, int64_t* b, int64_t* c, int64_t* d, int64_t* e,
    const int64_t* outlet_dest, const int64_t* equal_head, const int64_t* equal_eff,
    const int64_t& nst, const int64_t& ncs, const int64_t& max_head, const int64_t& max_eff,
    const int64_t& max_surge, const int64_t& max_ploss, const int64_t* options,
    const int64_t& mu1, const int64_t& mu2, int64_t& status, int64_t id_len);
KESTHOST_C void SARQ_CCOMPJAC(
    const char* id, const int64_t& nvar, const int64_t& neqn, const double* values,
    const double* residuals, double* jacobian, const int64_t* row_ptr, const int64_t* columns,
    const int64_t& ngroups, const int64_t* groups, int64_t& z, double* work,
    const int64_t& work_size, const int64_t& twenty, const double* unit_factors,
    const int64_t* stage_thermo, const int64_t& nstage, const int64_t& ncase,
    const int64_t* case_nstage, const int64_t* case_stages, const int64_t* stage_nint,
    const int64_t* stage_ncomp, const int64_t* ploss_form, const double* ploss_coef,
    const double* ploss_factor, const int64_t* comp_index, const int64_t& ncomp,
    const int64_t& thermo_len, const double* diameter, const int64_t* head_form,
    const double* head_coef, const double* head_factor, const int64_t* poly_form,
    const double* poly_coef, const double* poly_factor, const int64_t* surge_form,
    const double* surge_coef, const double* surge_factor, const int64_t* speed_option,
    const double* base_speed, int64_t* flags, double* s1, double* s2, double* s3, double* s4,
    double* s5, double* s6, int64_t* a1, int64_t* a2, int64_t* a3, int64_t* a4, int64_t* a5,
    int64_t* a6, int64_t* a7, int64_t* a8, int64_t* a9, int64_t* a10, int64_t* a11,
    int64_t* a12, int64_t* a13, int64_t* a14, int64_t* a15, int64_t* a16, int64_t* a17,
    int64_t* a18, int64_t* a19, int64_t* b, int64_t* c, int64_t* d, int64_t* e,
    const int64_t* outlet_dest, const int64_t* equal_head, const int64_t* equal_eff,
    const int64_t& nst, const int64_t& ncs, const int64_t& max_head, const int64_t& max_eff,
    const int64_t& max_surge, const int64_t& max_ploss, const int64_t* options,
    const int64_t& mu1, const int64_t& mu2, int64_t& status, int64_t id_len);
KESTHOST_C void SARQ_CCOMPRPT(
    const char* id, const char* title, const int64_t* stage_ncomp, const int64_t& nstage,
    const int64_t* stage_nint, const int64_t& volflow_unit, const int64_t& massflow_unit,
    const int64_t& power_unit, const int64_t& speed_unit, const int64_t& head_unit,
    int64_t* a, const double* values, const int64_t* speed_option, const double* base_speed,
    const double* head_speed_range, const double* head_volume_range,
    const double* poly_speed_range, const double* poly_volume_range,
    const double* surge_speed_range, const double* ploss_speed_range,
    const double* ploss_volume_range, const char* general_text, const int64_t& mu1,
    const int64_t& report_unit, int64_t& status, int64_t id_len, int64_t title_len,
    int64_t general_len);
// Starting values of one centrifugal compressor stage, over the stage's range
// (its length from the arguments: n components, N intervals, option words
// 13, 14 and 30 and the correlation forms). Offset j from the first value
// (0-based) gets stage + (j + 1) / 1000, except: brake power 100 stage + 10,
// gas power 80 stage + 8, power efficiency their quotient; the base speed
// and wheel diameter are left alone; each coefficient variable gets its
// coefficient over its factor (the coefficient itself for a factor of 0);
// the inlet block (n + 5 values) is read, not written; the outlet block,
// written last, is the inlet block plus the stage number, value by value.
// Each call is logged (stagini_calls); a call told to fail adds 1 to the
// error flag and writes nothing.
KESTHOST_C void SARQ_STAGINI(
    const char* id, const int64_t& stage, double* values, const double& speed,
    const int64_t& max_head, const double* head_coef, const double* head_factor,
    double* head_work, const int64_t& max_surge, const double* surge_coef,
    const double* surge_factor, double* surge_work, const int64_t& max_eff,
    const double* eff_coef, const double* eff_factor, double* eff_work, const int64_t& nint,
    const int64_t& ncomp, const double& cp_cv_ratio, const int64_t* thermo,
    const int64_t* options, const int64_t* comp_index, const int64_t& volflow_unit,
    const int64_t& massflow_unit, const int64_t& power_unit, const int64_t& speed_unit,
    const int64_t& head_unit, const int64_t& surge_form, const double& diameter,
    const int64_t& head_form, const int64_t& eff_form, double* work1, double* work2,
    double* work3, double* scratch, const int64_t& std_unit, const int64_t& err_unit,
    int64_t& error, int64_t id_len);
// A case's power loss: 10 form + the sum of its five coefficients + suction
// volume / 100 + speed / 1000. Logged (ploss_calls); a call told to fail
// adds 1 to the error flag and leaves the loss alone.
KESTHOST_C void SARQ_PLOSS(const char* id, const int64_t& case_number, const int64_t& form,
                           const double* coefs, const double& volume, const double& speed,
                           double& loss, const int64_t& std_unit, const int64_t& err_unit,
                           int64_t& error, int64_t id_len);

// ---- Multi-stream heat exchanger ----
// N material streams, each one exchanger side (a hot side of the two-stream
// layout without mixer, volume flag 1, no saturation point, duty basis 1,
// zones of P = nint + 1 points), H heat streams and, with nint >= 1, the
// composite-curve section. All arguments by reference.
extern "C" {
// Words 1-23 of the exchanger's own positions (see SARQ_MHEATXIDX1); 0 for
// an absent range.
KESTHOST_API extern int64_t MHEATX_IDX[24];
}
// Lays stream m out from counter + 1: its side, then its own duty; leaves
// the side's words in HTXCH_BOTH_IDX (its duty at word 29) and the counter
// at the duty.
KESTHOST_C void SARQ_MHEATXIDX(int64_t& counter, const int64_t& nss, const int64_t& ss_ids,
                               const int64_t* ncomp, const int64_t* complist,
                               const int64_t& maxcomp, const int64_t* options,
                               const int64_t* thermo, const int64_t& phase,
                               const int64_t& free_water, const int64_t& chem_flag,
                               const int64_t& chem_rec, const int64_t& zones,
                               const int64_t& dp_param);
// The exchanger's own variables from counter + 1, in MHEATX_IDX word order;
// the counter is left at the last.
KESTHOST_C void SARQ_MHEATXIDX1(int64_t& counter, const int64_t& nstream, const int64_t& nheat,
                                const int64_t& nint);
// Variables, equations and non-zeroes of a multi-stream exchanger.
KESTHOST_C void SARQ_MHEATXNMZ(const int64_t& nstream, const int64_t& side_sign,
                               const int64_t& nheat, const int64_t* heat_sign,
                               const int64_t& hot_own_points, const int64_t& cold_own_points,
                               const int64_t* nss, const int64_t* ss_ids, const int64_t& ss_dim,
                               const int64_t* ncomp, const int64_t* complist,
                               const int64_t& maxcomp, const int64_t* options,
                               const int64_t* thermo, const int64_t* phase,
                               const int64_t* free_water, const int64_t* chem_flag,
                               const int64_t* chem_rec, const int64_t& zones,
                               const int64_t* dp_param, const int64_t& nint, int64_t& nvar,
                               int64_t& neqn, int64_t& nnz);
// The 24 record items a multi-stream exchanger's model entry hands on.
#define KEST_MHEATX_RECORD_PARAMS                                                            \
  const int64_t &nstream, const int64_t &side_sign, const int64_t &nheat,                    \
      const int64_t *heat_sign, const int64_t &hot_own_points, const int64_t &cold_own_points, \
      const int64_t *nss, const int64_t *ss_ids, const int64_t &ss_dim, const int64_t *ncomp, \
      const int64_t *complist, const int64_t &maxcomp, const int64_t *options,                \
      const int64_t *thermo, const int64_t *phase, const int64_t *free_water,                 \
      const int64_t *chem_flag, const int64_t *chem_rec, const int64_t &eval_flag_1,          \
      const int64_t &eval_flag_2, const int64_t &zones, const int64_t *dp_param,              \
      const int64_t &nint, const int64_t &reverse_heat
// Evaluation on the evaluation recorder: a residual per equation of the
// sizing of the items received, a Jacobian value per non-zero of the row
// pointers; a call told to fail sets the error flag to 1 and writes nothing.
KESTHOST_C void SARQ_MHEATXRES(const char* id, const double* values, double* residuals,
                               KEST_MHEATX_RECORD_PARAMS, double* wn1, double* wn2,
                               double* wh1, double* wh2, double* wpts, double* w20a,
                               double* w20b, double* w20c, double* w652a, double* w652b,
                               double* w652c, double* w652d, double* w652e, double* chem_work,
                               const int64_t& mu1, const int64_t& mu2, int64_t& error,
                               int64_t id_len);
KESTHOST_C void SARQ_MHEATXJAC(const char* id, const int64_t& nvar, const int64_t& neqn,
                               const double* values, const double* residuals, double* jacobian,
                               const int64_t* row_ptr, const int64_t* columns,
                               const int64_t& ngroups, const int64_t* groups, int64_t& jac_flag,
                               double* work, const int64_t& work_size,
                               KEST_MHEATX_RECORD_PARAMS, double* wn1, double* wn2,
                               double* wh1, double* wh2, double* wpts, double* w20a,
                               double* w20b, double* w20c, double* w652a, double* w652b,
                               double* w652c, double* w652d, double* w652e, double* chem_work,
                               const int64_t& chem_size, const int64_t& mu1, const int64_t& mu2,
                               int64_t& error, int64_t id_len);

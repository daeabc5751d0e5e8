// The reactor library: configuration reading and checking, discretisation
// tables, and the index and sizing routines of the four kinetic reactor
// models (plug-flow tube PFR, trickle bed TBR, fluidised bed BFB, stirred
// tank CSTR). The plug-in does not link against it: it opens the library on
// first use and finds each routine by name (see the README).
//
// Every argument by reference; text lengths trail as 64-bit values. Field n
// below is field n of the kinetics configuration; rooms are those of the
// configuration (nothing is written beyond them). Every routine adds its
// errors to the error count it is given (field 138) and writes its messages
// on the error channel it is given (field 137).
//
// The reference library's configuration file (<directory><name>.CFG), one
// statement a line, words separated by blanks, "!" starting a comment:
//   TITLE <text>                      field 3
//   MODEL <code>                      reactor model code (field 7 word 5)
//   HEAT MODE <code>                  field 7 word 4
//   CATALYST <code>                   field 7 word 14
//   BASIS <code>                      field 7 word 26
//   PARTICLES <code>                  field 7 word 30
//   KINETICS <w1> <w9> <w10> <w13> <w14>   field 8 words 1, 9, 10, 13, 14
//   OPTION <word> <value>             field 11 (the option record)
//   DEBUG <level>                     field 21
//   COMPONENTS <name> ...             host components (fields 19, 82, 83,
//                                     85 from the formula, 86), each given by
//                                     the host's name, alias or identifier and
//                                     kept (field 82) under its identifier
//   REACTION <name> <w2> <w3> <w5> <w7> <w8> <w10> <w24> : <reactants> > <products>
//                                     fields 106, 27, 28-31 (components by any
//                                     of the words COMPONENTS takes)
//   VARSTOICH <reaction> <groups>     fields 46, 50, 51
//   GROUP <name>                      activity groups (fields 109, 111)
//   USER <word> <value>               field 9 (the user-model record)
//   USERVAR <name> ...  USERPORT <name> ...  USEREQN <name> ...   fields 125-127
//   SEGMENTS <n1> <n2> ...            fields 98, 99 (and 100, a copy); at most
//                                     24 segments of at most 8 intervals
// Each read starts the lists afresh (components, reactions, variable
// stoichiometry, groups, user names, segments) and the user-model record;
// every other field keeps its value unless a statement sets it. Fields 47
// and 48 receive the numbers of stoichiometric-coefficient variables and
// equations of the variable-stoichiometry reactions.
#pragma once
#include <cstdint>

#include "host/hostapi.h"

// Capacities the plug-in hands to DMX_KINCHK, in this order.
inline constexpr int64_t kRxrCapacities[18] = {200, 900, 900, 200, 900, 2000, 2000, 1, 1,
                                               3000, 4000, 2000, 1, 1, 1, 40, 15, 410};

// Reads the configuration file <field 1><field 2>.CFG into the 142 fields.
KESTHOST_C void DMX_KINCFG(
    char* f1, char* f2, char* f3, char* f4, char* f5, int64_t* f6, int64_t* f7, int64_t* f8,
    int64_t* f9, int64_t* f10, int64_t* f11, int64_t* f12, int64_t* f13, char* f14,
    int64_t* f15, int64_t* f16, int64_t* f17, char* f18, int64_t* f19, int64_t* f20,
    int64_t* f21, int64_t* f22, int64_t* f23, int64_t* f24, int64_t* f25, int64_t* f26,
    int64_t* f27, int64_t* f28, int64_t* f29, int64_t* f30, int64_t* f31, int64_t* f32,
    int64_t* f33, int64_t* f34, int64_t* f35, int64_t* f36, int64_t* f37, int64_t* f38,
    int64_t* f39, int64_t* f40, int64_t* f41, int64_t* f42, int64_t* f43, int64_t* f44,
    int64_t* f45, int64_t* f46, int64_t* f47, int64_t* f48, int64_t* f49, int64_t* f50,
    int64_t* f51, int64_t* f52, int64_t* f53, int64_t* f54, int64_t* f55, int64_t* f56,
    int64_t* f57, int64_t* f58, int64_t* f59, int64_t* f60, int64_t* f61, int64_t* f62,
    int64_t* f63, int64_t* f64, int64_t* f65, int64_t* f66, int64_t* f67, int64_t* f68,
    int64_t* f69, int64_t* f70, int64_t* f71, int64_t* f72, int64_t* f73, int64_t* f74,
    int64_t* f75, int64_t* f76, int64_t* f77, int64_t* f78, int64_t* f79, int64_t* f80,
    int64_t* f81, char* f82, int64_t* f83, int64_t* f84, double* f85, int64_t* f86,
    int64_t* f87, int64_t* f88, int64_t* f89, int64_t* f90, int64_t* f91, int64_t* f92,
    int64_t* f93, int64_t* f94, char* f95, int64_t* f96, int64_t* f97, int64_t* f98,
    int64_t* f99, int64_t* f100, int64_t* f101, int64_t* f102, int64_t* f103, int64_t* f104,
    int64_t* f105, char* f106, char* f107, char* f108, int64_t* f109, int64_t* f110,
    char* f111, int64_t* f112, int64_t* f113, int64_t* f114, int64_t* f115, int64_t* f116,
    int64_t* f117, int64_t* f118, int64_t* f119, int64_t* f120, int64_t* f121, int64_t* f122,
    int64_t* f123, char* f124, char* f125, char* f126, char* f127, int64_t* f128,
    int64_t* f129, int64_t* f130, int64_t* f131, int64_t* f132, int64_t* f133, int64_t* f134,
    int64_t* f135, int64_t* f136, int64_t* f137, int64_t* f138, int64_t* f139, int64_t* f140,
    int64_t* f141, int64_t* f142, int64_t w1, int64_t w2, int64_t w3, int64_t w4, int64_t w5,
    int64_t w14, int64_t w18, int64_t w82, int64_t w95, int64_t w106, int64_t w107,
    int64_t w108, int64_t w111, int64_t w124, int64_t w125, int64_t w126, int64_t w127);

// Checks a configuration against the capacities: more components (cap 1),
// reactions (cap 2), variable-stoichiometry reactions (cap 4), user groups
// (cap 16) than they allow adds 1 to the error count each. A configuration
// without components is valid.
KESTHOST_C void DMX_KINCHK(char* f2, const int64_t* caps1, const int64_t* caps2, const int64_t* caps3,
                           const int64_t* caps4, const int64_t* caps5, const int64_t* caps6,
                           const int64_t* caps7, const int64_t* caps8, const int64_t* caps9,
                           const int64_t* caps10, const int64_t* caps11, const int64_t* caps12,
                           const int64_t* caps13, const int64_t* caps14, const int64_t* caps15,
                           const int64_t* caps16, const int64_t* caps17, const int64_t* caps18,
                           char* f5, int64_t* f7, int64_t* f8, int64_t* f9, int64_t* f10,
                           int64_t* f15, int64_t* f19, int64_t* f22, int64_t* f23, int64_t* f24,
                           int64_t* f25, int64_t* f26, int64_t* f46, int64_t* f55, int64_t* f63,
                           int64_t* f136, int64_t* f137, int64_t* f138, int64_t f2_len,
                           int64_t f5_len);

// Discretisation tables. DUIDX: D1(1) = number of segments (at least 1),
// D1(2) = intervals of the first segment + 1 (at least 1), D1(3) = a and
// D1(4) = b as given. DU_INI: D2(1) = number of points T, D2(2) = number of
// intervals, D2(2 + i) = intervals of segment i (from field 100).
KESTHOST_C void DUIDX(const int64_t& segments, const int64_t& first_intervals, const int64_t& a,
                      const int64_t& b, int64_t* d1);
KESTHOST_C void DU_INI(const int64_t& segments, const int64_t* intervals, const int64_t& a,
                       const int64_t& b, const int64_t* d1, int64_t* d2);

// An integer of one digit as one character ("*" when it has more).
KESTHOST_C void SARQ_ITOA(const int64_t& value, char* text, int64_t text_len);

// Index routines of the tubular models: the sizing count (reactor-wide
// variables R plus point-block size P) and R; result words and tables A (20032),
// B (20), C (20032) are the library's.
#define KEST_RXR_VIDX(name)                                                                       \
  KESTHOST_C void name(const int64_t& nc, const int64_t& nr, const int64_t* f26,                  \
                       const int64_t* f47, const int64_t* f48, const int64_t& nparam,             \
                       const int64_t& ngroups, int64_t& result1, const int64_t* ropt,             \
                       const int64_t* kopt, const int64_t* rxn, const int64_t* user,              \
                       int64_t& sizing, int64_t& wide, int64_t& result2, int64_t* a, int64_t* b,  \
                       int64_t* c)
KEST_RXR_VIDX(PFRVIDX);
KEST_RXR_VIDX(TBRVIDX);
KEST_RXR_VIDX(BFBVIDX);
#undef KEST_RXR_VIDX
// The stirred tank's index routine: NVAR in place of the two counts.
KESTHOST_C void CSTRVIDX(const int64_t& nc, const int64_t& nr, const int64_t* f26,
                         const int64_t* f47, const int64_t* f48, const int64_t& nparam,
                         const int64_t& ngroups, int64_t& result1, const int64_t* ropt,
                         const int64_t* kopt, const int64_t* rxn, const int64_t* user,
                         int64_t& nvar, int64_t& result2, int64_t* a, int64_t* b, int64_t* c);

// Sizing routines of the tubular models: NVAR, NEQ, NNZ and the non-zero
// lists NZ1 (equations) and NZ2 (variables). Status (field 138): 10 when the
// sizing work array (lw) is too small, 20 when the non-zero capacity (nnz
// going in) is, with nnz then the count needed.
#define KEST_RXR_ASDR(name)                                                                       \
  KESTHOST_C void name(                                                                           \
      const int64_t& nc, const int64_t& nr, const int64_t* f26, const int64_t& ns,                \
      const int64_t* f47, const int64_t* f48, const int64_t& nparam, const int64_t& ngroups,      \
      const int64_t& result1, const int64_t* thermo, const int64_t* options, const int64_t* ropt, \
      const int64_t* kopt, const int64_t* rxn, const int64_t* roff, const int64_t* poff,          \
      const int64_t* rlist, const int64_t* plist, const int64_t* f32, const int64_t* f33,         \
      const int64_t* f34, const int64_t* f35, const int64_t* f36, const int64_t* f37,             \
      const int64_t* f38, const int64_t* f39, const int64_t* f40, const int64_t* f41,             \
      const int64_t* f42, const int64_t* vs_rxn, const int64_t* vs_groups, const int64_t* f52,    \
      const int64_t* f53, const int64_t* f113, const int64_t* f114, const int64_t* user,          \
      const int64_t* f20, const double* atoms, const int64_t& point_size, const int64_t& wide,    \
      int64_t& nvar, int64_t& neq, int64_t* a, int64_t* b, int64_t* c, int64_t& nnz, int64_t* t1, \
      int64_t* nz1, int64_t* nz2, int64_t* t2, int64_t* t3, int64_t* nz3, int64_t* nz4,           \
      int64_t* t4, int64_t* nz5, int64_t* nz6, int64_t* t5, int64_t* s1, int64_t* t6,             \
      int64_t* s2, int64_t* t7, int64_t* s3, const int64_t* d1, const int64_t* d2,                \
      const int64_t& lw, int64_t* work, int64_t& real_len, double* real_work,                     \
      const int64_t& std_unit, const int64_t& err_unit, int64_t& status)
KEST_RXR_ASDR(PFRASDR);
KEST_RXR_ASDR(TBRASDR);
KEST_RXR_ASDR(BFBASDR);
#undef KEST_RXR_ASDR
// The stirred tank's sizing: NVAR comes in (from CSTRVIDX).
KESTHOST_C void CSTRNMAS(
    const int64_t& nc, const int64_t& nr, const int64_t* f26, const int64_t& ns,
    const int64_t* f47, const int64_t* f48, const int64_t& nparam, const int64_t& ngroups,
    const int64_t* thermo, const int64_t* options, const int64_t* ropt, const int64_t* kopt,
    const int64_t* rxn, const int64_t* roff, const int64_t* poff, const int64_t* rlist,
    const int64_t* plist, const int64_t* f32, const int64_t* f33, const int64_t* f34,
    const int64_t* f35, const int64_t* f36, const int64_t* f37, const int64_t* f38,
    const int64_t* f39, const int64_t* f40, const int64_t* f41, const int64_t* f42,
    const int64_t* vs_rxn, const int64_t* vs_groups, const int64_t* f52, const int64_t* f53,
    const int64_t* f113, const int64_t* f114, const int64_t* user, const int64_t* f20,
    const double* atoms, const int64_t& nvar, int64_t& neq, int64_t& nnz, int64_t* t1,
    int64_t* nz1, int64_t* nz2, int64_t* a, int64_t* b, int64_t* c, int64_t* t2, int64_t* t3,
    int64_t* nz3, int64_t* nz4, int64_t* t4, int64_t* nz5, int64_t* nz6, int64_t* t5,
    int64_t* s1, int64_t* t6, int64_t* s2, int64_t* t7, int64_t* s3, const int64_t& lw,
    int64_t* work, int64_t& real_len, double* real_work, const int64_t& std_unit,
    const int64_t& err_unit, int64_t& status);

// ---- user model, library state, initial values, packing, evaluation ----------

// Processes the user-model part of the configuration (fields 2, 23, 106, 27,
// 9, 115-131, 138, 136, 137). Adds to the error count (field 138) on failure.
KESTHOST_C void PROCUSER(char* f2, int64_t* f23, char* f106, int64_t* f27, int64_t* f9,
                         int64_t* f115, int64_t* f116, int64_t* f117, int64_t* f118,
                         int64_t* f119, int64_t* f120, int64_t* f121, int64_t* f122,
                         int64_t* f123, char* f124, char* f125, char* f126, char* f127,
                         int64_t* f128, int64_t* f129, int64_t* f130, int64_t* f131,
                         int64_t* f138, int64_t* f136, int64_t* f137, int64_t f2_len,
                         int64_t f106_len, int64_t f124_len, int64_t f125_len,
                         int64_t f126_len, int64_t f127_len);

// Hand the library its own copies of the mechanism identifier (16
// characters), the thermodynamic option record, the option record and the
// component identifiers.
KESTHOST_C void RXR_SET_MECHID(const char* mech, int64_t mech_len);
KESTHOST_C void RXR_SET_THERMO(const int64_t* thermo);
KESTHOST_C void RXR_SET_GENOPT(const int64_t* options);
KESTHOST_C void RXR_SET_COMP_ID(const int64_t* ids);

// An argument the library takes by reference without the caller and the
// library agreeing on more than its position (configuration fields, packed
// items, tables, work arrays).
#define KEST_RXR_REF(n) void* a##n

// Initial values of the tubular models (72 arguments and the mode's width).
// Mode "B" at creation, "R" at initialisation; both write the block's nvar
// values (argument 2). Positions that matter to the reference library: 3 the
// number of spline segments, 7 the number of components, 17 the reactor
// option record (its word 5 the model code), 59 and 60 nvar and neq,
// 70 and 71 the channels, 72 the status (non-zero: failure).
#define KEST_RXR_INI(name)                                                                         \
  KESTHOST_C void name(                                                                            \
      const char* mode, double* values, const int64_t* segments, KEST_RXR_REF(4),                  \
      KEST_RXR_REF(5), KEST_RXR_REF(6), const int64_t* nc, KEST_RXR_REF(8), KEST_RXR_REF(9),       \
      KEST_RXR_REF(10), KEST_RXR_REF(11), KEST_RXR_REF(12), KEST_RXR_REF(13), KEST_RXR_REF(14),    \
      KEST_RXR_REF(15), KEST_RXR_REF(16), const int64_t* ropt, KEST_RXR_REF(18), KEST_RXR_REF(19), \
      KEST_RXR_REF(20), KEST_RXR_REF(21), KEST_RXR_REF(22), KEST_RXR_REF(23), KEST_RXR_REF(24),    \
      KEST_RXR_REF(25), KEST_RXR_REF(26), KEST_RXR_REF(27), KEST_RXR_REF(28), KEST_RXR_REF(29),    \
      KEST_RXR_REF(30), KEST_RXR_REF(31), KEST_RXR_REF(32), KEST_RXR_REF(33), KEST_RXR_REF(34),    \
      KEST_RXR_REF(35), KEST_RXR_REF(36), KEST_RXR_REF(37), KEST_RXR_REF(38), KEST_RXR_REF(39),    \
      KEST_RXR_REF(40), KEST_RXR_REF(41), KEST_RXR_REF(42), KEST_RXR_REF(43), KEST_RXR_REF(44),    \
      KEST_RXR_REF(45), KEST_RXR_REF(46), KEST_RXR_REF(47), KEST_RXR_REF(48), KEST_RXR_REF(49),    \
      KEST_RXR_REF(50), KEST_RXR_REF(51), KEST_RXR_REF(52), KEST_RXR_REF(53), KEST_RXR_REF(54),    \
      KEST_RXR_REF(55), KEST_RXR_REF(56), KEST_RXR_REF(57), KEST_RXR_REF(58),                      \
      const int64_t& nvar, const int64_t& neq, KEST_RXR_REF(61), KEST_RXR_REF(62),                 \
      KEST_RXR_REF(63), KEST_RXR_REF(64), KEST_RXR_REF(65), KEST_RXR_REF(66), KEST_RXR_REF(67),    \
      KEST_RXR_REF(68), KEST_RXR_REF(69), const int64_t& std_unit, const int64_t& err_unit,        \
      int64_t& status, int64_t mode_len)
KEST_RXR_INI(PFRINI);
KEST_RXR_INI(TBRINI);
KEST_RXR_INI(BFBINI);
#undef KEST_RXR_INI
// The stirred tank's: the same list without positions 3 to 6 (68 arguments).
KESTHOST_C void CSTRINI(
    const char* mode, double* values, const int64_t* nc, KEST_RXR_REF(4), KEST_RXR_REF(5),
    KEST_RXR_REF(6), KEST_RXR_REF(7), KEST_RXR_REF(8), KEST_RXR_REF(9), KEST_RXR_REF(10),
    KEST_RXR_REF(11), KEST_RXR_REF(12), const int64_t* ropt, KEST_RXR_REF(14), KEST_RXR_REF(15),
    KEST_RXR_REF(16), KEST_RXR_REF(17), KEST_RXR_REF(18), KEST_RXR_REF(19), KEST_RXR_REF(20),
    KEST_RXR_REF(21), KEST_RXR_REF(22), KEST_RXR_REF(23), KEST_RXR_REF(24), KEST_RXR_REF(25),
    KEST_RXR_REF(26), KEST_RXR_REF(27), KEST_RXR_REF(28), KEST_RXR_REF(29), KEST_RXR_REF(30),
    KEST_RXR_REF(31), KEST_RXR_REF(32), KEST_RXR_REF(33), KEST_RXR_REF(34), KEST_RXR_REF(35),
    KEST_RXR_REF(36), KEST_RXR_REF(37), KEST_RXR_REF(38), KEST_RXR_REF(39), KEST_RXR_REF(40),
    KEST_RXR_REF(41), KEST_RXR_REF(42), KEST_RXR_REF(43), KEST_RXR_REF(44), KEST_RXR_REF(45),
    KEST_RXR_REF(46), KEST_RXR_REF(47), KEST_RXR_REF(48), KEST_RXR_REF(49), KEST_RXR_REF(50),
    KEST_RXR_REF(51), KEST_RXR_REF(52), KEST_RXR_REF(53), KEST_RXR_REF(54), const int64_t& nvar,
    const int64_t& neq, KEST_RXR_REF(57), KEST_RXR_REF(58), KEST_RXR_REF(59), KEST_RXR_REF(60),
    KEST_RXR_REF(61), KEST_RXR_REF(62), KEST_RXR_REF(63), KEST_RXR_REF(64), KEST_RXR_REF(65),
    const int64_t& std_unit, const int64_t& err_unit, int64_t& status, int64_t mode_len);

// The number of words of the packed directory at the start of the integer
// area.
inline constexpr int64_t kRxrPackedItems = 74;

// Packing of a block's configuration (86 arguments, widths 1, 1, 16). Mode
// "I" returns the three lengths (arguments 2, 5, 8); mode "L" writes the
// integer area at position ipos of the integer store (element p of the store
// argument is position p), the real and character areas likewise, the
// directory first: item j at integer position ipos + j - 1. Arguments 12 to
// 85 are the configuration fields, sizing results and tables in the order
// the callers document; 86 the error count.
KESTHOST_C void KML_RXRDTOB(
    const char* mode, int64_t& ilen, const int64_t& ipos, int64_t* istore, int64_t& rlen,
    const int64_t& rpos, double* rstore, int64_t& clen, const int64_t& cpos, char* cstore,
    const char* mech, const int64_t& nc, const int64_t& nr, const int64_t* f26,
    const int64_t* f46, const int64_t* f47, const int64_t* f48, const int64_t& nparam,
    const int64_t* f109, const int64_t* f112, const int64_t* f49, const int64_t& result1,
    const int64_t& result2, const int64_t& point_size, const int64_t& wide,
    const int64_t* thermo, const int64_t* ropt, const int64_t* kopt, const int64_t* rxn,
    const int64_t* f28, const int64_t* f29, const int64_t* f30, const int64_t* f31,
    const int64_t* f34, const int64_t* f35, const int64_t* f36, const int64_t* f37,
    const int64_t* f38, const int64_t* f39, const int64_t* f40, const int64_t* f41,
    const int64_t* f50, const int64_t* f51, const int64_t* f52, const int64_t* f53,
    const int64_t* f113, const int64_t* f110, const int64_t* f114, const int64_t* user,
    const int64_t* f80, const int64_t* a, const int64_t* b, const int64_t* c, const int64_t* t1,
    const int64_t* nz1, const int64_t* nz2, const int64_t* t2, const int64_t* t3,
    const int64_t* nz3, const int64_t* nz4, const int64_t* t4, const int64_t* nz5,
    const int64_t* nz6, const int64_t* t5, const int64_t* s1, const int64_t* t6,
    const int64_t* s2, const int64_t* t7, const int64_t* f32, const int64_t* f33,
    const int64_t* f42, const int64_t* f54, const int64_t* f87, const int64_t* f88,
    const int64_t* f89, const int64_t* f90, const int64_t* f92, const int64_t* f94,
    const int64_t* f84, const double* f85, const int64_t* f132, const int64_t* f134,
    const int64_t* d1, const int64_t* d2, const int64_t* f135, int64_t& errors,
    int64_t mode_len, int64_t cstore_len, int64_t mech_len);

// Evaluation of a block (89 arguments, widths 48, 32, 1, 1): residuals for
// mode 2, one Jacobian value per non-zero for mode 7, report lines on the
// standard channel for mode 5; other modes do nothing. Arguments 19 to 82 are
// packed items (19: item 1, the number of components; 31: item 15, the
// reactor option record; 80: item 57). A failure sets the error flag.
KESTHOST_C void RXR_INTERFACE(
    const int64_t& nvar, const int64_t& neq, const int64_t& nnz, double* values,
    double* residuals, double* jacobian, int64_t* row_ptr, int64_t* nz_var, int64_t& ngroups,
    int64_t* groups, double* work, int64_t& work_size, int64_t* flag, int64_t& mode, char* dir,
    char* id, char* title, char* chars, const int64_t* nc, KEST_RXR_REF(20), KEST_RXR_REF(21),
    KEST_RXR_REF(22), KEST_RXR_REF(23), KEST_RXR_REF(24), KEST_RXR_REF(25), KEST_RXR_REF(26),
    KEST_RXR_REF(27), KEST_RXR_REF(28), KEST_RXR_REF(29), int64_t* options, const int64_t* ropt,
    KEST_RXR_REF(32), KEST_RXR_REF(33), KEST_RXR_REF(34), KEST_RXR_REF(35), KEST_RXR_REF(36),
    KEST_RXR_REF(37), double* f32, KEST_RXR_REF(39), KEST_RXR_REF(40), KEST_RXR_REF(41),
    KEST_RXR_REF(42), KEST_RXR_REF(43), KEST_RXR_REF(44), KEST_RXR_REF(45), KEST_RXR_REF(46),
    KEST_RXR_REF(47), KEST_RXR_REF(48), KEST_RXR_REF(49), KEST_RXR_REF(50), KEST_RXR_REF(51),
    KEST_RXR_REF(52), KEST_RXR_REF(53), KEST_RXR_REF(54), KEST_RXR_REF(55), KEST_RXR_REF(56),
    KEST_RXR_REF(57), KEST_RXR_REF(58), KEST_RXR_REF(59), KEST_RXR_REF(60), KEST_RXR_REF(61),
    KEST_RXR_REF(62), KEST_RXR_REF(63), KEST_RXR_REF(64), KEST_RXR_REF(65), KEST_RXR_REF(66),
    KEST_RXR_REF(67), KEST_RXR_REF(68), KEST_RXR_REF(69), KEST_RXR_REF(70), KEST_RXR_REF(71),
    KEST_RXR_REF(72), KEST_RXR_REF(73), KEST_RXR_REF(74), KEST_RXR_REF(75), KEST_RXR_REF(76),
    KEST_RXR_REF(77), KEST_RXR_REF(78), KEST_RXR_REF(79), const int64_t* segments,
    KEST_RXR_REF(81), KEST_RXR_REF(82), int64_t& iwork_len, int64_t* iwork, int64_t& rwork_len,
    double* rwork, const int64_t& std_unit, const int64_t& err_unit, int64_t& error,
    int64_t dir_len, int64_t id_len, int64_t title_len, int64_t chars_len);

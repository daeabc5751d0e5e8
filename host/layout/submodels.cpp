// Submodel appenders of the model-equation library: fugacity, activity and
// embedded-flash submodels append their equations' non-zeroes after the
// caller's counters. Each call is logged for tests.
#include <initializer_list>
#include <utility>
#include <vector>

#include "host/kesthost_test.h"
#include "host/wikest.h"
#include "layout_internal.h"

namespace {

using kesthost::detail::positive;

// Heap-allocated and never destroyed. submodel_log hands out a copy.
std::vector<kesthost::SubmodelCall>& calls() {
  static auto* log = new std::vector<kesthost::SubmodelCall>;
  return *log;
}

// One argument of a call as the log keeps it.
struct Arg {
  // Wraps both references and arrays as pointers, so one initializer list can log every argument
  // in order.
  const int64_t* p;
};

// Logs the call at entry; finish() adds the counters on return.
class CallLog {
 public:
  // Logs each argument's value (0 for a null pointer) and address, the counters on entry, and
  // thermodynamic words 13 and 14 (0 without a record).
  CallLog(const char* routine, std::initializer_list<Arg> args, const int64_t* thermo_rec,
          const int64_t& neqn, const int64_t& nnz)
      : neqn_(neqn), nnz_(nnz) {
    kesthost::SubmodelCall c;
    c.routine = routine;
    for (const Arg& a : args) {
      c.args.push_back(a.p ? *a.p : 0);
      c.addresses.push_back(a.p);
    }
    c.neqn_in = neqn;
    c.nnz_in = nnz;
    c.thermo13 = kesthost::detail::word(thermo_rec, 13);
    c.thermo14 = kesthost::detail::word(thermo_rec, 14);
    calls().push_back(std::move(c));
    // An index rather than a reference, because later push_backs can reallocate the log.
    index_ = calls().size() - 1;
  }
  // Runs at the end of the appender's scope and reads the caller's counters through references, so
  // the logged outputs include everything appended.
  ~CallLog() {
    calls()[index_].neqn_out = neqn_;
    calls()[index_].nnz_out = nnz_;
  }

 private:
  const int64_t& neqn_;
  const int64_t& nnz_;
  size_t index_;
};

// Records non-zeroes of one submodel; a term on a position of 0 or less
// (an absent layout word) is left out.
class Recorder {
 public:
  Recorder(const char* origin, int64_t& nnz, int64_t* nz_eqns, int64_t* nz_vars)
      : origin_(origin), nnz_(nnz), eqns_(nz_eqns), vars_(nz_vars) {}

  // Each kept term lands at element nnz + 1 through record_nonzero, which advances nnz.
  void term(int64_t eqn, int64_t var) {
    if (var <= 0) return;
    kesthost::detail::record_nonzero(origin_, -1, -1, 1, 0, eqn, nnz_, eqns_, vars_, var);
  }
  // Element i (from 1) of a group starting at `first`; absent with the group.
  void element(int64_t eqn, int64_t first, int64_t i) {
    // Example: first = 20 and i = 3 record variable 22. A group starting at 0 records nothing.
    if (first > 0) term(eqn, first + i - 1);
  }

 private:
  const char* origin_;
  int64_t& nnz_;
  int64_t* eqns_;
  int64_t* vars_;
};

// The shape shared by the per-component submodels: equation i has the
// group variable i, composition i, temperature and pressure.
void per_component(const char* origin, int64_t n, int64_t group, int64_t comp, int64_t temp,
                   int64_t pres, int64_t& neqn, int64_t& nnz, int64_t* nz_eqns,
                   int64_t* nz_vars) {
  // Equation i is neqn + i. Example: neqn = 10 and n = 3 give equations 11..13 with up to four
  // terms each, and neqn becomes 13.
  Recorder rec(origin, nnz, nz_eqns, nz_vars);
  for (int64_t i = 1; i <= n; ++i) {
    const int64_t e = neqn + i;
    rec.element(e, group, i);
    rec.element(e, comp, i);
    rec.term(e, temp);
    rec.term(e, pres);
  }
  // Clamped so that a negative count leaves neqn unchanged rather than lowering it.
  neqn += positive(n);
}

// A missing count array reads as 0 components, so the per-component appenders add no equations.
int64_t first_of(const int64_t* array) { return array ? array[0] : 0; }

// SARQ_FUGAS and SARQ_FUGAS_E take the same arguments (component identifiers
// or class codes third) and append the same shape.
void fugacities(const char* routine, const int64_t& opt4, const int64_t* ncomp,
                const int64_t* third, int64_t* thermo_rec, const int64_t& phase_arg,
                const int64_t& temp, const int64_t& pres, const int64_t& comp,
                const int64_t& fug, int64_t& neqn, int64_t& nnz, int64_t* nz_eqns,
                int64_t* nz_vars) {
  // Logging comes first so the entry counters are captured before per_component advances them.
  CallLog log(routine,
              {{&opt4}, {ncomp}, {third}, {thermo_rec}, {&phase_arg}, {&temp}, {&pres},
               {&comp}, {&fug}, {&neqn}, {&nnz}, {nz_eqns}, {nz_vars}},
              thermo_rec, neqn, nnz);
  // The third argument (identifiers or class codes) is only logged and does not change the shape.
  per_component(routine, first_of(ncomp), fug, comp, temp, pres, neqn, nnz, nz_eqns, nz_vars);
}

}  // namespace

KESTHOST_C void SARQ_FUGAS(const int64_t& opt4, const int64_t* ncomp, const int64_t* comp_ids,
                           int64_t* thermo_rec, const int64_t& phase_arg, const int64_t& temp,
                           const int64_t& pres, const int64_t& comp, const int64_t& fug,
                           int64_t& neqn, int64_t& nnz, int64_t* nz_eqns, int64_t* nz_vars) {
  fugacities("SARQ_FUGAS", opt4, ncomp, comp_ids, thermo_rec, phase_arg, temp, pres, comp, fug,
             neqn, nnz, nz_eqns, nz_vars);
}

KESTHOST_C void SARQ_FUGAS_E(const int64_t& opt4, const int64_t* ncomp,
                             const int64_t* class_codes, int64_t* thermo_rec,
                             const int64_t& phase_arg, const int64_t& temp, const int64_t& pres,
                             const int64_t& comp, const int64_t& fug, int64_t& neqn,
                             int64_t& nnz, int64_t* nz_eqns, int64_t* nz_vars) {
  fugacities("SARQ_FUGAS_E", opt4, ncomp, class_codes, thermo_rec, phase_arg, temp, pres, comp,
             fug, neqn, nnz, nz_eqns, nz_vars);
}

// Same shape as the fugacities, with the log-activity group in place of the fugacity group and no
// phase argument.
KESTHOST_C void SARQ_ACTAS_E(const int64_t& opt4, const int64_t* ncomp,
                             const int64_t* class_codes, int64_t* thermo_rec,
                             const int64_t& temp, const int64_t& pres, const int64_t& comp,
                             const int64_t& logact, int64_t& neqn, int64_t& nnz,
                             int64_t* nz_eqns, int64_t* nz_vars) {
  CallLog log("SARQ_ACTAS_E",
              {{&opt4}, {ncomp}, {class_codes}, {thermo_rec}, {&temp}, {&pres}, {&comp},
               {&logact}, {&neqn}, {&nnz}, {nz_eqns}, {nz_vars}},
              thermo_rec, neqn, nnz);
  per_component("SARQ_ACTAS_E", first_of(ncomp), logact, comp, temp, pres, neqn, nnz,
                nz_eqns, nz_vars);
}

// Appends exactly one equation, even when every term is left out.
KESTHOST_C void SARQ_FUGAS1(const int64_t& opt4, const int64_t* ncomp, const int64_t* comp_ids,
                            const int64_t& water_comp, int64_t* thermo_rec,
                            const int64_t& phase_arg, const int64_t& temp, const int64_t& pres,
                            const int64_t& comp, const int64_t& fug_base, int64_t& neqn,
                            int64_t& nnz, int64_t* nz_eqns, int64_t* nz_vars) {
  CallLog log("SARQ_FUGAS1",
              {{&opt4}, {ncomp}, {comp_ids}, {&water_comp}, {thermo_rec}, {&phase_arg},
               {&temp}, {&pres}, {&comp}, {&fug_base}, {&neqn}, {&nnz}, {nz_eqns}, {nz_vars}},
              thermo_rec, neqn, nnz);
  Recorder rec("SARQ_FUGAS1", nnz, nz_eqns, nz_vars);
  const int64_t e = neqn + 1;
  const int64_t w = water_comp;
  // The water terms need water_comp within 1..n. Example: fug_base 40 and water 2 record variable
  // 41, while temperature and pressure are recorded regardless.
  if (w >= 1 && w <= first_of(ncomp)) {
    rec.element(e, fug_base, w);
    rec.element(e, comp, w);
  }
  rec.term(e, temp);
  rec.term(e, pres);
  neqn = e;
}

// Each phase appends 6 + 2n equations, and the phase equilibrium adds 1. Free water adds 9 more.
// Example: n = 3 gives 25 equations, or 34 with water.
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
    const int64_t& w52, const int64_t& w7, const int64_t& w56, const int64_t& w57) {
  CallLog log("SARQ_FLASHAS",
              {{ncomp},     {comp_ids},  {thermo_rec}, {&phase},     {&water_comp}, {&opt7},
               {&opt29},    {&opt4},     {&h_eqn},     {&v_eqn},     {&neqn},       {&nnz},
               {nz_vars},   {nz_eqns},   {&feed_moles}, {&feed_temp}, {&feed_pres},  {&feed_enth},
               {&feed_mvol}, {&feed_comp}, {&w5},       {&w8},        {&w14},        {&w15},
               {&w16},      {&w17},      {&w18},       {&w19},       {&w20},        {&w21},
               {&w25},      {&w26},      {&w27},       {&w28},       {&w29},        {&w30},
               {&w31},      {&w32},      {&w47},       {&w48},       {&w49},        {&w50},
               {&w51},      {&w52},      {&w7},        {&w56},       {&w57}},
              thermo_rec, neqn, nnz);
  // Layout positions of one phase. The first phase reads w14..w21 and the second w25..w32.
  struct Phase {
    int64_t moles, temp, pres, enth, mvol, comp, sum, fug;
  };
  const int64_t n = positive(first_of(ncomp));
  const bool water = water_comp >= 1;
  Recorder rec("SARQ_FLASHAS", nnz, nz_eqns, nz_vars);
  // Equations are numbered locally, and neqn is written once at the end.
  int64_t e = neqn;

  for (const Phase& p : {Phase{w14, w15, w16, w17, w18, w19, w20, w21},
                         Phase{w25, w26, w27, w28, w29, w30, w31, w32}}) {
    ++e;  // MOLE_RATE
    rec.term(e, p.moles);
    rec.term(e, feed_moles);
    rec.term(e, w5);
    ++e;  // TEMPERATURE
    rec.term(e, p.temp);
    rec.term(e, feed_temp);
    ++e;  // PRESSURE
    rec.term(e, p.pres);
    rec.term(e, feed_pres);
    // Each property equation holds its own variable, the phase's temperature and pressure, and
    // every composition element.
    for (int64_t property : {p.enth, p.mvol}) {  // ENTHALPY, MOLAR_VOLUME
      ++e;
      rec.term(e, property);
      rec.term(e, p.temp);
      rec.term(e, p.pres);
      for (int64_t i = 1; i <= n; ++i) rec.element(e, p.comp, i);
    }
    for (int64_t i = 1; i <= n; ++i) {  // component balances
      ++e;
      rec.element(e, p.comp, i);
      rec.element(e, feed_comp, i);
      rec.term(e, w5);
    }
    ++e;  // sum of mole fractions
    rec.term(e, p.sum);
    for (int64_t i = 1; i <= n; ++i) rec.element(e, p.comp, i);
    for (int64_t i = 1; i <= n; ++i) {  // fugacities
      ++e;
      rec.element(e, p.fug, i);
      rec.element(e, p.comp, i);
      rec.term(e, p.temp);
      rec.term(e, p.pres);
    }
  }
  // Links w5, w8 and the two phases' sum variables, w20 and w31.
  ++e;  // phase equilibrium
  rec.term(e, w5);
  rec.term(e, w8);
  rec.term(e, w20);
  rec.term(e, w31);

  // The free-water phase has its own positions, w47..w52, w7, w56 and w57.
  if (water) {
    const int64_t w = water_comp;
    ++e;  // MOLE_RATE
    rec.term(e, w47);
    rec.term(e, feed_moles);
    rec.term(e, w7);
    ++e;  // TEMPERATURE
    rec.term(e, w48);
    rec.term(e, feed_temp);
    ++e;  // PRESSURE
    rec.term(e, w49);
    rec.term(e, feed_pres);
    for (int64_t property : {w50, w51}) {  // ENTHALPY, MOLAR_VOLUME
      ++e;
      rec.term(e, property);
      rec.term(e, w48);
      rec.term(e, w49);
    }
    ++e;  // the water component
    rec.term(e, w52);
    rec.element(e, feed_comp, w);
    rec.term(e, w7);
    ++e;  // water-vapour equilibrium
    rec.term(e, w56);
    // Reads the first phase's composition group w19 at the water index, together with the first
    // phase's pressure w16.
    rec.element(e, w19, w);
    rec.term(e, w16);
    ++e;  // water vapour pressure
    rec.term(e, w56);
    rec.term(e, w48);
    ++e;  // hydrocarbon vapour fraction
    rec.term(e, w57);
    rec.term(e, w5);
    rec.element(e, w19, w);
  }

  // The flash's terms in the caller's enthalpy and molar-volume equations.
  struct CallerEquation {
    int64_t eqn, vapour, liquid, water;  // the property of each phase
  };
  // These add terms to equations the caller owns and append no equations of their own. An equation
  // number of 0 or less skips them.
  for (const CallerEquation& c : {CallerEquation{h_eqn, w17, w28, w50},
                                  CallerEquation{v_eqn, w18, w29, w51}}) {
    if (c.eqn <= 0) continue;
    rec.term(c.eqn, w14);
    rec.term(c.eqn, c.vapour);
    rec.term(c.eqn, w25);
    rec.term(c.eqn, c.liquid);
    if (water) {
      rec.term(c.eqn, w47);
      rec.term(c.eqn, c.water);
    }
  }
  neqn = e;
}

namespace kesthost {
// Hands out a copy. submodel_log_clear empties the log between tests.
std::vector<SubmodelCall> submodel_log() { return calls(); }
void submodel_log_clear() { calls().clear(); }
}  // namespace kesthost

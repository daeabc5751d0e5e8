/*
 * Implements the chemistry context and the equation groups that the chemistry formulations share.
 * ChemContext copies the caller's equation and non-zero counters into eq_ and nz_, and its Writer
 * counts into those copies; finish() writes them back, so it must follow the last equation a
 * formulation adds. Each group creates equations by name through ChemContext::eqn and records the
 * variable positions in them through nz with attribute kNzA, kNzB or kNzE, taking positions from
 * the host layout through F and the Slot accessors. The activity and fugacity groups prepare their
 * names first, then let a host submodel call advance the same counters.
 */
#include <algorithm>

#include "host/wikest.h"
#include "host/zelkutils.h"
#include "models/flash/flash_chem.h"

namespace kest::flash::detail {

// Members initialise in declaration order, so eq_ and nz_ hold the caller's counts before w_ binds
// to them. A negative ncomp is clamped to 0, which makes every component loop empty. The Writer
// gets no port array, so a formulation cannot assign ports through it.
ChemContext::ChemContext(int64_t& neqn, int64_t& nnz, int64_t ncomp, const int64_t* comp_ids,
                         const char* flash_name, int64_t flash_name_len, const ChemArrays& arrays)
    : neqn_(neqn),
      nnz_(nnz),
      eq_(neqn),
      nz_(nnz),
      n_(std::max<int64_t>(0, ncomp)),
      a_(arrays),
      abbr_(n_, comp_ids, n_),
      names_(flash_name, flash_name_len),
      w_(arrays.var_names, arrays.var_types, arrays.spec_letters, nullptr, arrays.eqn_names,
         arrays.nz_vars, arrays.nz_eqns, eq_, nz_, arrays.var_init) {}

// Names only one substream block: the slot's first, with c.n() components and the slot's own name
// buffer.
void slot_variables(ChemContext& c, const Slot& s, const int64_t* comp_ids, int64_t mass_flag,
                    int64_t vol_flag) {
  phase_block_names(F(s.base), s.names.buffer(), c.n(), comp_ids, mass_flag, vol_flag,
                    c.arrays().var_names, c.arrays().var_types);
}

void caller_terms(ChemContext& c, int64_t h_eqn, int64_t v_eqn, const Feed& feed,
                  std::initializer_list<const Slot*> phases, int64_t nsalts) {
  // Each caller equation gets the feed moles as A and the feed property as B. Each phase then adds
  // its moles and property as B, and each salt j adds its moles at word 39 and its property at
  // word 40 (enthalpy) or 41 (molar volume).
  auto terms = [&](int64_t e, int64_t feed_q, auto phase_q, int salt_word) {
    c.nz(kNzA, e, feed.moles);
    c.nz(kNzB, e, feed_q);
    for (const Slot* p : phases) c.nz(kNzB, e, {p->moles(), phase_q(*p)});
    for (int64_t j = 1; j <= nsalts; ++j) c.nz(kNzB, e, {F(39, j), F(salt_word, j)});
  };
  // An equation number of 0 or less means the caller has no such equation, and its terms are
  // skipped.
  if (h_eqn > 0) terms(h_eqn, feed.enth, [](const Slot& p) { return p.enth(); }, 40);
  if (v_eqn > 0) terms(v_eqn, feed.mvol, [](const Slot& p) { return p.mvol(); }, 41);
}

// VOLUME_RATE exists only together with MASS_RATE. For example, mass with m1 = 1 and m2 = 3 ties
// the mass to the moles and to components 1..3.
void flow_rate_equations(ChemContext& c, const Slot& s, bool mass, bool volume, int64_t m1,
                         int64_t m2) {
  if (!mass) return;
  int64_t e = c.eqn(s.item("MASS_RATE"));
  c.nz(kNzA, e, s.mass());
  c.nz(kNzB, e, s.moles());
  for (int64_t i = m1; i <= m2; ++i) c.nz(kNzB, e, s.comp(i));
  if (!volume) return;
  e = c.eqn(s.item("VOLUME_RATE"));
  c.nz(kNzA, e, s.volume());
  c.nz(kNzB, e, {s.moles(), s.mvol()});
}

// TEMPERATURE and PRESSURE only equate the slot to the feed. ENTHALPY and MOLAR_VOLUME depend on
// the feed temperature and pressure and on the slot composition over [p1, p2].
void state_equations(ChemContext& c, const Slot& s, const Feed& feed, int64_t p1, int64_t p2) {
  c.nz(kNzE, c.eqn(s.item("TEMPERATURE")), {s.temp(), feed.temp});
  c.nz(kNzE, c.eqn(s.item("PRESSURE")), {s.pres(), feed.pres});
  for (bool enthalpy : {true, false}) {
    const int64_t e = c.eqn(s.item(enthalpy ? "ENTHALPY" : "MOLAR_VOLUME"));
    c.nz(kNzA, e, enthalpy ? s.enth() : s.mvol());
    c.nz(kNzB, e, {feed.temp, feed.pres});
    for (int64_t i = p1; i <= p2; ++i) c.nz(kNzB, e, s.comp(i));
  }
}

void smoothing_equations(ChemContext& c, const Slot& s, const int64_t* classes, int64_t first,
                         int64_t opt35) {
  const int64_t n = c.n();
  for (int64_t i = 1; i <= n; ++i) {
    const int64_t e = c.eqn(s.item("smoothed " + c.ab(i)));
    // For a component below `first`, the equation holds only F(33, i), and the slot composition
    // does not appear.
    if (i < first) {
      c.nz(kNzA, e, F(33, i));
      continue;
    }
    c.nz(kNzA, e, s.comp(i));
    // Only classes ±1 and 3 bring F(33, i) in beside the slot composition.
    if (by_fugacity_or_activity(classes[i - 1])) c.nz(kNzB, e, F(33, i));
  }
  if (opt35 != 2) return;
  for (int64_t i = 1; i <= n; ++i) {
    const int64_t e = c.eqn(s.item("log " + c.ab(i)));
    c.nz(kNzA, e, F(34, i));
    c.nz(kNzB, e, F(33, i));
  }
}

// The host call receives only the first composition position and the first log-activity position,
// so both groups must be contiguous in component order.
void activity_equations(ChemContext& c, const Slot& s, int logact_word, const ActivityCall& call,
                        const Feed& feed) {
  std::vector<std::string> names;
  for (int64_t i = 1; i <= c.n(); ++i) names.push_back(s.item(c.ab(i) + " log act"));
  const int64_t comp = s.comp(1), logact = F(logact_word);
  // The names are pushed in component order before the call, one per component, for the equations
  // the host submodel adds through c.eq() and c.nzc().
  c.submodel(names, [&] {
    SARQ_ACTAS_E(call.opt4, call.ncomp, call.classes, call.thermo_rec, feed.temp, feed.pres, comp,
                 logact, c.eq(), c.nzc(), c.arrays().nz_eqns, c.arrays().nz_vars);
  });
}

void fugacity_equations(ChemContext& c, const Slot& s, int fug_word, const ActivityCall& call,
                        const Feed& feed, int64_t indicator, const int64_t* comp_ids) {
  std::vector<std::string> names;
  for (int64_t i = 1; i <= c.n(); ++i) names.push_back(s.names.fugacity_equation(c.ab(i)));
  const int64_t comp = s.comp(1), fug = F(fug_word);
  c.submodel(names, [&] {
    // With component identifiers, the plain SARQ_FUGAS is used; without them, the class codes go
    // to SARQ_FUGAS_E.
    if (comp_ids)
      SARQ_FUGAS(call.opt4, call.ncomp, comp_ids, call.thermo_rec, indicator, feed.temp,
                 feed.pres, comp, fug, c.eq(), c.nzc(), c.arrays().nz_eqns, c.arrays().nz_vars);
    else
      SARQ_FUGAS_E(call.opt4, call.ncomp, call.classes, call.thermo_rec, indicator, feed.temp,
                   feed.pres, comp, fug, c.eq(), c.nzc(), c.arrays().nz_eqns,
                   c.arrays().nz_vars);
  });
}

void true_species_equations(ChemContext& c, const TrueSpecies& t, const int64_t* classes,
                            const Reactions& r) {
  // A blank flash name gives the prefix "True ". For flash F, the mole balance is named "F True
  // MOLE_RATE".
  const std::string pt = true_prefix(c.p0());
  const int64_t n = c.n();
  const bool solids = t.nsolid > 0;
  if (t.mass) {
    int64_t e = c.eqn(pt + "MASS_RATE");
    c.nz(kNzA, e, t.in.mass);
    c.nz(kNzB, e, t.in.moles);
    // The inlet composition is contiguous from in.comp, so component i sits at in.comp + i - 1.
    for (int64_t i = 1; i <= n; ++i) c.nz(kNzB, e, t.in.comp + i - 1);
    if (t.volume) {
      e = c.eqn(pt + "VOLUME_RATE");
      c.nz(kNzA, e, t.in.volume);
      c.nz(kNzB, e, {t.in.moles, t.in.mvol});
    }
  }
  // The mole balance ties the inlet moles to each phase's moles, to the feed moles and solid
  // fraction when there are solids, and to the moles of each of the nc salts at word 39.
  int64_t e = c.eqn(pt + "MOLE_RATE");
  c.nz(kNzE, e, t.in.moles);
  for (const Slot* p : t.phases) c.nz(kNzE, e, p->moles());
  if (solids) c.nz(kNzE, e, {t.feed.moles, t.sol.frac});
  for (int64_t j = 1; j <= r.nc; ++j) c.nz(kNzE, e, F(39, j));
  c.nz(kNzE, c.eqn(pt + "TEMPERATURE"), {t.in.temp, t.feed.temp});
  c.nz(kNzE, c.eqn(pt + "PRESSURE"), {t.in.pres, t.feed.pres});
  for (bool enthalpy : {true, false}) {
    e = c.eqn(pt + (enthalpy ? "ENTHALPY" : "MOLAR_VOLUME"));
    c.nz(kNzE, e, {t.in.moles, enthalpy ? t.in.enth : t.in.mvol});
    for (const Slot* p : t.phases) c.nz(kNzE, e, {p->moles(), enthalpy ? p->enth() : p->mvol()});
    if (solids) c.nz(kNzE, e, {t.sol.moles, enthalpy ? t.sol.enth : t.sol.mvol});
    for (int64_t j = 1; j <= r.nc; ++j) c.nz(kNzE, e, {F(39, j), F(enthalpy ? 40 : 41, j)});
  }
  for (int64_t i = 1; i <= n; ++i) {
    e = c.eqn(pt + c.ab(i));
    c.nz(kNzE, e, {t.in.moles, t.in.comp + i - 1});
    const int64_t cls = classes[i - 1];
    // A class of ±1 draws on the moles and composition of p1_phases, and class 3 on those of
    // p3_phases. Other classes take no phase terms.
    if (by_fugacity_or_activity(cls))
      for (const Slot* p : by_fugacity(cls) ? t.p1_phases : t.p3_phases)
        c.nz(kNzE, e, {p->moles(), p->comp(i)});
    // Only class 5 brings in the feed moles and feed composition, both as A.
    if (cls == 5) c.nz(kNzA, e, {t.feed.moles, t.feed.comp + i - 1});
    for (int64_t j : salts_of(r, i)) c.nz(kNzE, e, F(39, j));
  }
}

// Checks the key of every salt j = 1..nc. The key is read at reaction nA + nB + j, so with nA = 2
// and nB = 1, salt 1's key is that of reaction 4.
std::vector<int64_t> salts_of(const Reactions& r, int64_t i) {
  std::vector<int64_t> out;
  for (int64_t j = 1; j <= r.nc; ++j)
    if (r.salt_key(j) == i) out.push_back(j);
  return out;
}

// Only prints to the history device and returns, so the build goes on after a failed check.
void assertion(const char* check, int line) {
  nuvprintf(nuvHisDev, "Assertion '%s' failed in %s:%d\n", check, "flash_chem", line);
}

}  // namespace kest::flash::detail

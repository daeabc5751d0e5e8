// The chemistry formulations with one liquid that carries the balances:
// vapour-liquid, liquid-liquid (its first liquid in the vapour's slot) and
// liquid only; and the vapour-only one.
#include <string>
#include <vector>

#include "host/wikest.h"
#include "models/flash/flash.h"
#include "models/flash/flash_chem.h"

namespace kest::flash::detail {
namespace {

// Arguments shared by the formulations. KEST_CHEM_COMMON fills them positionally from each entry
// point's parameters, and the builders read them by reference.
struct Common {
  const int64_t* comp_ids;
  const int64_t* classes;
  int64_t nsolid;
  int64_t* thermo_rec;
  int64_t phase;
  Reactions r;
  int64_t opt35, opt32, opt4;
  int64_t mass_flag, vol_flag;
  int64_t h_eqn, v_eqn;
  const char* flash_name;
  int64_t flash_name_len;
  Feed feed;
  Solids sol;
  Inlet in;
  ChemArrays arrays;
};

// Class code of component i, counting from 1.
int64_t cls(const Common& k, int64_t i) { return k.classes[i - 1]; }

// The balance liquid's MOLE_RATE: the feed, the other phases' moles, the
// liquid's, the solids, every generation and every salt.
void balance_mole_rate(ChemContext& c, const Common& k, const Slot& liq,
                       std::initializer_list<int64_t> others, const Slot* last = nullptr) {
  // The solids fraction appears only when solids exist, and as a kNzE entry rather than kNzC.
  // `last` adds a further liquid's moles, which the three-phase form uses for its second liquid.
  const int64_t e = c.eqn(liq.item("MOLE_RATE"));
  c.nz(kNzC, e, k.feed.moles);
  c.nz(kNzC, e, others);
  c.nz(kNzC, e, liq.moles());
  if (last) c.nz(kNzC, e, last->moles());
  if (k.nsolid > 0) c.nz(kNzE, e, k.sol.frac);
  for (int64_t i = 1; i <= c.n(); ++i) c.nz(kNzC, e, F(44, i));
  // One term per salt's moles, counted by r.nc as given.
  for (int64_t j = 1; j <= k.r.nc; ++j) c.nz(kNzC, e, F(39, j));
}

// A component balance inside the range: the raw composition alone for class
// 5; else the feed and the generation, the terms of its class (`distributed`
// for ±1, `activity` for 3) and, for class 4, the moles of its salts.
void balance_inside(ChemContext& c, const Common& k, int64_t e, int64_t i,
                    const std::vector<int64_t>& distributed,
                    const std::vector<int64_t>& activity) {
  const int64_t t = cls(k, i);
  // Class 5 components end here with only their raw composition, without feed or generation terms.
  if (t == 5) {
    c.nz(kNzB, e, F(33, i));
    return;
  }
  // Feed moles and this component's feed fraction, whose word sits i - 1 past feed.comp.
  c.nz(kNzA, e, {k.feed.moles, k.feed.comp + i - 1});
  c.nz(kNzB, e, F(44, i));
  if (by_fugacity(t))
    for (int64_t v : distributed) c.nz(kNzB, e, v);
  if (t == 3)
    for (int64_t v : activity) c.nz(kNzB, e, v);
  if (t == 4)
    for (int64_t j : salts_of(k.r, i)) c.nz(kNzB, e, F(39, j));
}

// A slot's sum equation covers its sum word and only the compositions from first through last, so
// a caller passing 1..l leaves components above l out.
void sum_equation(ChemContext& c, const Slot& s, int sum_word, int64_t first, int64_t last) {
  const int64_t e = c.eqn(s.item("sum mole fractions"));
  c.nz(kNzA, e, F(sum_word));
  for (int64_t i = first; i <= last; ++i) c.nz(kNzA, e, s.comp(i));
}

// The first phase's distribution equation of each component: below the range
// the balance liquid's composition alone, above it the phase's own; inside,
// the phase's composition, the fugacity terms of class ±1 and what `more`
// adds (key and activity terms).
template <class More>
void first_phase_components(ChemContext& c, const Common& k, const Slot& s, int64_t f, int64_t l,
                            More&& more) {
  // Example with n = 5, f = 2, l = 4: component 1 uses word 30 only, components 2 to 4 the inside
  // terms, and component 5 the phase's own composition.
  for (int64_t i = 1; i <= c.n(); ++i) {
    const int64_t e = c.eqn(s.item(c.ab(i)));
    if (i < f) {
      c.nz(kNzD, e, F(30, i));
    } else if (i <= l) {
      c.nz(kNzB, e, s.comp(i));
      if (by_fugacity(cls(k, i))) c.nz(kNzB, e, {F(21, i), F(30, i), F(32, i)});
      // `more` runs for every inside component, whatever its class, and decides for itself what to
      // add.
      more(e, i);
    } else {
      c.nz(kNzD, e, s.comp(i));
    }
  }
}

// The balance liquid's component equations: below the range the feed and the
// first phase; inside as balance_inside with the terms `distributed` and
// `activity` give; above the range the feed, the liquids and the generation
// (`above`).
template <class Distributed, class Activity, class Above>
void balance_components(ChemContext& c, const Common& k, const Slot& s, int64_t f, int64_t l,
                        Distributed&& distributed, Activity&& activity, Above&& above) {
  // The same three ranges as first_phase_components, with this slot taking the balance role.
  for (int64_t i = 1; i <= c.n(); ++i) {
    const int64_t e = c.eqn(s.item(c.ab(i)));
    if (i < f) {
      c.nz(kNzA, e, {k.feed.moles, k.feed.comp + i - 1});
      // Below the range the component is balanced from the feed against the first phase, through
      // words 19 and 14.
      c.nz(kNzB, e, {F(19, i), F(14)});
    } else if (i <= l) {
      // Both term lists are built for each inside component, even when its class uses neither.
      balance_inside(c, k, e, i, distributed(i), activity(i));
    } else {
      c.nz(kNzA, e, {k.feed.moles, k.feed.comp + i - 1});
      c.nz(kNzB, e, above(i));
    }
  }
}

void section(ChemContext& c, const Common& k) {
  const int64_t n = c.n();
  const ChemArrays& a = k.arrays;
  const int64_t* thermo = k.thermo_rec;
  // The section is written through this context's counters, so its entries follow the
  // formulation's own. The last three lengths are those of var_names, spec_letters and eqn_names.
  nuv_chem_build(c.eq(), c.nzc(), n, k.comp_ids, thermo, k.phase, k.r.nr, k.r.na, k.r.nb,
                 k.r.nc, k.r.keys, k.r.coef, k.opt35, k.opt32, k.flash_name, a.var_names,
                 a.var_types, a.var_init, a.spec_letters, a.eqn_names, a.nz_vars, a.nz_eqns,
                 k.feed.moles, k.feed.temp, k.feed.pres, k.feed.enth, k.feed.mvol, k.feed.comp,
                 k.flash_name_len, 65, 1, 65);
}

// Liquid compositions: raw, log (option word 35 = 2), log activity.
void liquid_composition_variables(ChemContext& c, const Slot& liq, int64_t opt35) {
  // Raw compositions are type 85 and the others type 44. The log group exists only when option
  // word 35 is 2, matching the composition the section's equilibrium equations then read.
  for (int64_t i = 1; i <= c.n(); ++i) c.var(F(33, i), liq.item("raw " + c.ab(i)), 85);
  if (opt35 == 2)
    for (int64_t i = 1; i <= c.n(); ++i) c.var(F(34, i), liq.item("log " + c.ab(i)), 44);
  for (int64_t i = 1; i <= c.n(); ++i) c.var(F(35, i), liq.item(c.ab(i) + " log act"), 44);
}

// Vapour-liquid (liqliq false) and liquid-liquid: the first phase in slot 1
// named from the vapour buffer, the balance liquid in slot 2.
void two_phase(const Common& k, int64_t& neqn, int64_t& nnz, int64_t ncomp, bool liqliq,
               int64_t key, const char* liq_buf, int64_t liq_len, const char* vap_buf,
               int64_t vap_len) {
  // The context works on the caller's neqn and nnz, and the single finish at the end completes the
  // formulation.
  ChemContext c(neqn, nnz, ncomp, k.comp_ids, k.flash_name, k.flash_name_len, k.arrays);
  const int64_t n = c.n();
  const bool ext = k.opt32 == 1;
  // Any positive mass flag enables flow bases here, unlike liquid_only, which needs exactly 1;
  // volume always requires mass as well.
  const bool mass = k.mass_flag > 0, volume = mass && k.vol_flag > 0;
  // Each slot pairs a base word with the names parsed from its buffer: 12 for the first phase and
  // 23 for the balance liquid.
  const Slot first{12, kest::flash::eq::PhaseNames(vap_buf, vap_len)};
  const Slot liq{23, kest::flash::eq::PhaseNames(liq_buf, liq_len)};
  const ActivityCall call{k.opt4, &ncomp, k.classes, k.thermo_rec};

  // Variables.
  const char* split[] = {"Extended Vapor Fraction", "Vapor Fraction", "Vap Slack", "Liq Slack"};
  const char* liqliq_split[] = {"Extended Liquid1 Fraction", "Liquid1 Fraction", "Liq1 Slack",
                                "Liq2 Slack"};
  // Index 0 is the extended fraction and 1 the fraction. Index 2 is the first slack, declared only
  // with extended fractions, and 3 the second slack, always declared.
  const char* const* names = liqliq ? liqliq_split : split;
  c.var(F(4), c.flash(names[0]), 44);
  c.var(F(5), c.flash(names[1]), 44);
  if (ext) {
    c.var(F(9), c.flash(names[2]), 44);
    c.initial(F(9), 0.001);
  }
  c.var(F(10), c.flash(names[3]), 44);
  c.initial(F(10), 0.001);
  slot_variables(c, first, k.comp_ids, k.mass_flag, k.vol_flag);
  c.var(F(20), first.item("sum"), 44);
  for (int64_t i = 1; i <= n; ++i) c.var(F(21, i), first.names.fugacity_variable(c.ab(i)), 44);
  // Only liquid-liquid gives the first phase log activities, which its class-3 distribution terms
  // and its activity equations use.
  if (liqliq)
    for (int64_t i = 1; i <= n; ++i) c.var(F(22, i), first.item(c.ab(i) + " log act"), 44);
  slot_variables(c, liq, k.comp_ids, k.mass_flag, k.vol_flag);
  c.var(F(31), liq.item("sum"), 44);
  for (int64_t i = 1; i <= n; ++i) c.var(F(32, i), liq.names.fugacity_variable(c.ab(i)), 44);
  liquid_composition_variables(c, liq, k.opt35);

  // Components below f and above l lie outside the equilibrium range and get reduced equations in
  // both phases.
  const auto rg = kest::flash::eq::equilibrium_range(k.thermo_rec, k.opt4, n);
  const int64_t f = rg.first, l = rg.last;
  caller_terms(c, k.h_eqn, k.v_eqn, k.feed, {&first, &liq}, k.r.nc);

  // The first phase.
  flow_rate_equations(c, first, mass, volume, 1, l);
  int64_t e = c.eqn(first.item("MOLE_RATE"));
  c.nz(kNzB, e, F(5));
  c.nz(kNzA, e, F(14));
  c.nz(kNzB, e, F(25));
  state_equations(c, first, k.feed, 1, l);
  // For vapour-liquid this adds nothing. For liquid-liquid, the key component distributed by
  // fugacity also gets word 10 and the slack or fraction, and each class-3 component gets both
  // phases' log activities.
  first_phase_components(c, k, first, f, l, [&](int64_t eq, int64_t i) {
    if (!liqliq) return;
    if (by_fugacity(cls(k, i)) && i == key) c.nz(kNzB, eq, {F(10), ext ? F(9) : F(5)});
    if (cls(k, i) == 3) c.nz(kNzB, eq, {F(22, i), F(30, i), F(35, i)});
  });
  sum_equation(c, first, 20, 1, l);
  fugacity_equations(c, first, 21, call, k.feed, 1);
  if (liqliq) activity_equations(c, first, 22, call, k.feed);

  // The liquid that carries the balances.
  flow_rate_equations(c, liq, mass, volume, 1, n);
  // The first phase's moles, word 14, are the only other phase in this balance.
  balance_mole_rate(c, k, liq, {F(14)});
  state_equations(c, liq, k.feed, f, n);
  const auto distributed = [](int64_t i) {
    return std::vector<int64_t>{F(14), F(19, i), F(25), F(33, i)};
  };
  // For liquid-liquid, activity components get the same terms as distributed ones; for
  // vapour-liquid, only the liquid's own. Above the range the terms also include that component's
  // generation.
  balance_components(
      c, k, liq, f, l, distributed,
      [&](int64_t i) { return liqliq ? distributed(i) : std::vector<int64_t>{F(25), F(33, i)}; },
      [](int64_t i) { return std::vector<int64_t>{F(25), F(33, i), F(44, i)}; });
  // The sum runs over f..n, the same range as this liquid's state equations.
  sum_equation(c, liq, 31, f, n);
  fugacity_equations(c, liq, 32, call, k.feed, -1);
  smoothing_equations(c, liq, k.classes, f, k.opt35);
  activity_equations(c, liq, 35, call, k.feed);

  // The phase split.
  const int64_t split_frac = ext ? F(9) : F(5);
  // The split equation links both sums, the second slack, and the slack or fraction that option
  // word 32 selects.
  c.nz(kNzE, c.eqn(c.flash(liqliq ? "LLE Equilibrium" : "VLE Equilibrium")),
       {F(31), F(20), F(10), split_frac});
  e = c.eqn(c.flash(names[0]));
  c.nz(kNzE, e, {F(4), F(5), F(10)});
  if (ext) c.nz(kNzE, e, F(9));
  if (ext) c.nz(kNzE, c.eqn(c.flash(names[2])), {F(9), F(5)});
  c.nz(kNzE, c.eqn(c.flash(names[3])), {F(10), F(5)});

  // The chemistry section is added after the phase split and before the true-species equations,
  // all through the same context.
  section(c, k);
  // The third slot list holds both phases for liquid-liquid but only the balance liquid for
  // vapour-liquid.
  const TrueSpecies ts{k.in, k.feed, k.sol, k.nsolid, mass, volume,
                       {&first, &liq}, {&first, &liq}, liqliq ? std::vector<const Slot*>{&first, &liq}
                                                              : std::vector<const Slot*>{&liq}};
  true_species_equations(c, ts, k.classes, k.r);
  c.finish();
}

// A single liquid with no phase split: every component is balanced as inside the range.
void liquid_only(const Common& k, int64_t& neqn, int64_t& nnz, int64_t ncomp, const char* liq_buf,
                 int64_t liq_len) {
  ChemContext c(neqn, nnz, ncomp, k.comp_ids, k.flash_name, k.flash_name_len, k.arrays);
  const int64_t n = c.n();
  // The single-phase formulation asks for the flow bases on mass_flag 1 only.
  const bool mass = k.mass_flag == 1, volume = mass && k.vol_flag != 0;
  const Slot liq{23, kest::flash::eq::PhaseNames(liq_buf, liq_len)};
  const ActivityCall call{k.opt4, &ncomp, k.classes, k.thermo_rec};

  slot_variables(c, liq, k.comp_ids, k.mass_flag, k.vol_flag);
  liquid_composition_variables(c, liq, k.opt35);
  caller_terms(c, k.h_eqn, k.v_eqn, k.feed, {&liq}, k.r.nc);

  flow_rate_equations(c, liq, mass, volume, 1, n);
  balance_mole_rate(c, k, liq, {});
  state_equations(c, liq, k.feed, 1, n);
  for (int64_t i = 1; i <= n; ++i) {
    const int64_t e = c.eqn(liq.item(c.ab(i)));
    // Every component uses balance_inside, with the liquid's own terms for both the distributed
    // and the activity classes.
    balance_inside(c, k, e, i, {F(25), F(33, i)}, {F(25), F(33, i)});
  }
  // Smoothing starts at component 1 here, where the two-phase form starts at f.
  smoothing_equations(c, liq, k.classes, 1, k.opt35);
  activity_equations(c, liq, 35, call, k.feed);

  section(c, k);
  const TrueSpecies ts{k.in, k.feed, k.sol, k.nsolid, mass, volume, {&liq}, {&liq}, {&liq}};
  true_species_equations(c, ts, k.classes, k.r);
  c.finish();
}

// Vapour (slot 1), first liquid carrying the balances (slot 2) and second
// liquid (slot 3, named from the water buffer).
void three_phase(const Common& k, int64_t& neqn, int64_t& nnz, int64_t ncomp, int64_t key,
                 const char* liq_buf, int64_t liq_len, const char* vap_buf, int64_t vap_len,
                 const char* wat_buf, int64_t wat_len) {
  ChemContext c(neqn, nnz, ncomp, k.comp_ids, k.flash_name, k.flash_name_len, k.arrays);
  const int64_t n = c.n();
  const bool ext = k.opt32 == 1;
  const bool mass = k.mass_flag > 0, volume = mass && k.vol_flag > 0;
  const Slot vap{12, kest::flash::eq::PhaseNames(vap_buf, vap_len)};
  const Slot liq1{23, kest::flash::eq::PhaseNames(liq_buf, liq_len)};
  const Slot liq2{45, kest::flash::eq::PhaseNames(wat_buf, wat_len)};
  const ActivityCall call{k.opt4, &ncomp, k.classes, k.thermo_rec};

  // Variables.
  c.var(F(4), c.flash("Extended Vapor Fraction"), 44);
  c.var(F(5), c.flash("Vapor Fraction"), 44);
  c.var(F(6), c.flash("Liq1 Fraction"), 44);
  c.var(F(7), c.flash("Liq2 Fraction"), 44);
  // With extended fractions both the vapour and the first-liquid slacks exist; the second liquid's
  // slack is declared in either case, and each starts at 0.001.
  if (ext) {
    c.var(F(9), c.flash("Vap Slack"), 44);
    c.var(F(10), c.flash("Liq1 Slack"), 44);
    c.initial(F(9), 0.001);
    c.initial(F(10), 0.001);
  }
  c.var(F(11), c.flash("Liq2 Slack"), 44);
  c.initial(F(11), 0.001);
  slot_variables(c, vap, k.comp_ids, k.mass_flag, k.vol_flag);
  c.var(F(20), vap.item("sum"), 44);
  for (int64_t i = 1; i <= n; ++i) c.var(F(21, i), vap.names.fugacity_variable(c.ab(i)), 44);
  slot_variables(c, liq1, k.comp_ids, k.mass_flag, k.vol_flag);
  c.var(F(31), liq1.item("sum"), 44);
  for (int64_t i = 1; i <= n; ++i) c.var(F(32, i), liq1.names.fugacity_variable(c.ab(i)), 44);
  liquid_composition_variables(c, liq1, k.opt35);
  slot_variables(c, liq2, k.comp_ids, k.mass_flag, k.vol_flag);
  c.var(F(53), liq2.item("sum"), 44);
  for (int64_t i = 1; i <= n; ++i) c.var(F(54, i), liq2.names.fugacity_variable(c.ab(i)), 44);
  for (int64_t i = 1; i <= n; ++i) c.var(F(55, i), liq2.item(c.ab(i) + " log act"), 44);

  const auto rg = kest::flash::eq::equilibrium_range(k.thermo_rec, k.opt4, n);
  const int64_t f = rg.first, l = rg.last;
  // The liquids' fugacity submodels cover every component.
  auto liquid_fugacities = [&](const Slot& s, int fug_word) {
    // The override lives only for the lambda body, so it applies to these liquid
    // fugacity_equations calls and not to the vapour's.
    const kest::flash::eq::RecordWordOverride all(k.thermo_rec, 14, n);
    fugacity_equations(c, s, fug_word, call, k.feed, -1);
  };
  caller_terms(c, k.h_eqn, k.v_eqn, k.feed, {&vap, &liq1, &liq2}, k.r.nc);

  // Vapour.
  flow_rate_equations(c, vap, mass, volume, 1, l);
  // The vapour MOLE_RATE ties word 14 to words 25 and 47 and the vapour fraction.
  int64_t e = c.eqn(vap.item("MOLE_RATE"));
  c.nz(kNzA, e, F(14));
  c.nz(kNzB, e, {F(25), F(47), F(5)});
  state_equations(c, vap, k.feed, 1, l);
  first_phase_components(c, k, vap, f, l, [&](int64_t eq, int64_t i) {
    // Only the key component distributed by fugacity adds the first-liquid slack or fraction.
    if (by_fugacity(cls(k, i)) && i == key) c.nz(kNzB, eq, ext ? F(10) : F(6));
  });
  sum_equation(c, vap, 20, 1, l);
  // The vapour's fugacity call alone also receives comp_ids.
  fugacity_equations(c, vap, 21, call, k.feed, 1, k.comp_ids);

  // First liquid: the balances.
  flow_rate_equations(c, liq1, mass, volume, 1, l);
  // The second liquid's moles are added as `last`, after the first liquid's.
  balance_mole_rate(c, k, liq1, {F(14)}, &liq2);
  state_equations(c, liq1, k.feed, f, n);
  // Each list is the two-phase one, extended by the second liquid's word 47 and its composition
  // word 52.
  balance_components(
      c, k, liq1, f, l,
      [](int64_t i) { return std::vector<int64_t>{F(14), F(19, i), F(25), F(33, i), F(47), F(52, i)}; },
      [](int64_t i) { return std::vector<int64_t>{F(25), F(33, i), F(47), F(52, i)}; },
      [](int64_t i) { return std::vector<int64_t>{F(25), F(33, i), F(47), F(52, i), F(44, i)}; });
  sum_equation(c, liq1, 31, f, n);
  liquid_fugacities(liq1, 32);
  smoothing_equations(c, liq1, k.classes, f, k.opt35);
  activity_equations(c, liq1, 35, call, k.feed);

  // Second liquid.
  flow_rate_equations(c, liq2, mass, volume, 1, n);
  // The second liquid's MOLE_RATE depends on words 14, 25 and 47 and on its own fraction.
  c.nz(kNzC, c.eqn(liq2.item("MOLE_RATE")), {F(14), F(25), F(47), F(7)});
  state_equations(c, liq2, k.feed, f, n);
  for (int64_t i = 1; i <= n; ++i) {
    e = c.eqn(liq2.item(c.ab(i)));
    const int64_t t = cls(k, i);
    // Below the range only word 52 enters. Inside it, class 3 uses both liquids' log activities
    // instead of fugacities, and classes that use neither get word 52 alone.
    if (i < f) {
      c.nz(kNzD, e, F(52, i));
    } else if (by_fugacity(t)) {
      c.nz(kNzB, e, {F(30, i), F(52, i), F(32, i), F(54, i)});
      // The key component also depends on the second slack and on the first-liquid slack or
      // fraction.
      if (i == key) c.nz(kNzB, e, {F(11), ext ? F(10) : F(6)});
    } else if (t == 3) {
      c.nz(kNzB, e, {F(30, i), F(52, i), F(35, i), F(55, i)});
    } else {
      c.nz(kNzB, e, F(52, i));
    }
  }
  sum_equation(c, liq2, 53, f, n);
  liquid_fugacities(liq2, 54);
  activity_equations(c, liq2, 55, call, k.feed);

  // The phase split.
  e = c.eqn(c.flash("VL1 Equilibrium"));
  c.nz(kNzE, e, {F(31), F(20)});
  // Extended fractions put the two slacks in VL1 Equilibrium; otherwise it uses the vapour and
  // first-liquid fractions.
  c.nz(kNzE, e, ext ? std::vector<int64_t>{F(9), F(10)} : std::vector<int64_t>{F(5), F(6)});
  c.nz(kNzE, c.eqn(c.flash("VL2 Equilibrium")), {F(53), F(20), F(11), ext ? F(9) : F(5)});
  e = c.eqn(c.flash("Extended vapor fraction"));
  // The extended vapour fraction involves word 4, the vapour fraction and the second slack, plus
  // either both other slacks or the first-liquid fraction.
  c.nz(kNzE, e, {F(4), F(5), F(11)});
  c.nz(kNzE, e, ext ? std::vector<int64_t>{F(9), F(10)} : std::vector<int64_t>{F(6)});
  if (ext) {
    c.nz(kNzE, c.eqn(c.flash("Vap Slack")), {F(9), F(5)});
    c.nz(kNzE, c.eqn(c.flash("Liq1 Slack")), {F(10), F(6)});
  }
  c.nz(kNzE, c.eqn(c.flash("Liq2 Slack")), {F(11), F(7)});
  // The three phase fractions enter one sum equation.
  c.nz(kNzE, c.eqn(c.flash("Sum of fractions")), {F(5), F(6), F(7)});

  section(c, k);
  const std::vector<const Slot*> all{&vap, &liq1, &liq2};
  // All three slots go into every true-species list.
  const TrueSpecies ts{k.in, k.feed, k.sol, k.nsolid, mass, volume, all, all, all};
  true_species_equations(c, ts, k.classes, k.r);
  c.finish();
}

}  // namespace
}  // namespace kest::flash::detail

using namespace kest::flash::detail;

// Aggregate initialisation is positional, so this order must follow Common's member order, and the
// Feed, Solids and Inlet braces likewise; the enclosing function must declare parameters with
// these names.
#define KEST_CHEM_COMMON                                                                        \
  Common k{comp_ids,   classes,  nsolid,   thermo_rec, phase,  Reactions{nr, na, nb, nc, keys, coef}, \
           opt35,      opt32,    opt4,     mass_flag,  vol_flag, h_eqn, v_eqn, flash_name,   \
           flash_name_len, Feed{feed_moles, feed_temp, feed_pres, feed_enth, feed_mvol, feed_comp}, \
           Solids{sol_frac, sol_moles, sol_enth, sol_mvol},                                       \
           Inlet{in_mass, in_volume, in_moles, in_temp, in_pres, in_enth, in_mvol, in_comp},      \
           ChemArrays{var_names, var_types, var_init, spec_letters, eqn_names, nz_vars, nz_eqns}}

extern "C" void nuv_flash_build_vle_chem(
    KEST_CHEM_FLASH_ARGS const int64_t& mass_flag, const int64_t& vol_flag, const int64_t& opt32,
    const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn, const char* flash_name,
    const char* liq_buf, const char* vap_buf, KEST_CHEM_FLASH_TAIL, int64_t flash_name_len,
    int64_t liq_len, int64_t vap_len, int64_t, int64_t, int64_t) {
  const KEST_CHEM_COMMON;
  // Key 0 with liqliq false: the first-phase lambda returns before it reads the key.
  two_phase(k, neqn, nnz, ncomp, false, 0, liq_buf, liq_len, vap_buf, vap_len);
}

extern "C" void nuv_flash_build_l_chem(
    KEST_CHEM_FLASH_ARGS const int64_t& mass_flag, const int64_t& vol_flag, const int64_t& opt32,
    const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn, const char* flash_name,
    const char* liq_buf, const char* /*vap_buf*/, KEST_CHEM_FLASH_TAIL, int64_t flash_name_len,
    int64_t liq_len, int64_t, int64_t, int64_t, int64_t) {
  const KEST_CHEM_COMMON;
  // The vapour buffer is not read; only the liquid slot is built.
  liquid_only(k, neqn, nnz, ncomp, liq_buf, liq_len);
}

extern "C" void nuv_flash_build_lle_chem(
    int64_t& neqn, int64_t& nnz, const int64_t& ncomp, const int64_t* comp_ids,
    const int64_t* classes, const int64_t& key, const int64_t& nsolid, int64_t* thermo_rec,
    const int64_t& phase, const int64_t& nr, const int64_t& na, const int64_t& nb,
    const int64_t& nc, const int64_t* keys, const double* coef, const int64_t& opt35,
    const int64_t& mass_flag, const int64_t& vol_flag, const int64_t& opt32, const int64_t& opt4,
    const int64_t& h_eqn, const int64_t& v_eqn, const char* flash_name, const char* liq_buf,
    const char* vap_buf, KEST_CHEM_FLASH_TAIL, int64_t flash_name_len, int64_t liq_len,
    int64_t vap_len, int64_t, int64_t, int64_t) {
  const KEST_CHEM_COMMON;
  // The raw key argument passes through key_component before it reaches the distribution
  // equations.
  two_phase(k, neqn, nnz, ncomp, true, kest::flash::eq::key_component(key), liq_buf, liq_len, vap_buf, vap_len);
}

extern "C" void nuv_flash_build_v_chem(
    int64_t& neqn, int64_t& nnz, const int64_t& ncomp, const int64_t* comp_ids,
    const int64_t* classes, const int64_t& nsalts, const int64_t* salt_comps,
    const int64_t& mass_flag, const int64_t& vol_flag, const int64_t& h_eqn, const int64_t& v_eqn,
    const char* flash_name, const char* /*liq_buf*/, const char* vap_buf, char* var_names,
    int64_t* var_types, double* var_init, char* spec_letters, char* eqn_names, int64_t* nz_vars,
    int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& feed_enth, const int64_t& feed_mvol,
    const int64_t& feed_comp, int64_t flash_name_len, int64_t /*liq_len*/, int64_t vap_len,
    int64_t, int64_t, int64_t) {
  // Builds its own context without Common, so there are no reactions, solids, section or
  // true-species equations.
  ChemContext c(neqn, nnz, ncomp, comp_ids, flash_name, flash_name_len,
                ChemArrays{var_names, var_types, var_init, spec_letters, eqn_names, nz_vars,
                           nz_eqns});
  const int64_t n = c.n();
  // A non-positive count or a null salt list leaves no salts, so no salt variables or equations
  // are added.
  const int64_t ns = nsalts > 0 && salt_comps ? nsalts : 0;
  // As in the liquid-only form, flow bases require mass_flag to be exactly 1.
  const bool mass = mass_flag == 1, volume = mass && vol_flag != 0;
  const Feed feed{feed_moles, feed_temp, feed_pres, feed_enth, feed_mvol, feed_comp};
  const Slot vap{12, kest::flash::eq::PhaseNames(vap_buf, vap_len)};
  auto salt_ab = [&](int64_t i) {
    const int64_t s = salt_comps[i - 1];
    return s >= 1 && s <= n ? c.ab(s) : std::string();
  };

  slot_variables(c, vap, comp_ids, mass_flag, vol_flag);
  // Each salt group gives the word, the name suffix and the variable type; the groups are laid out
  // one after another.
  const struct {
    int word;
    const char* text;
    int64_t type;
  } salt_vars[] = {{37, " Fraction", 44}, {39, " Moles", 11}, {40, " Enth", 39}, {41, " Mvol", 43}};
  for (const auto& g : salt_vars)
    for (int64_t i = 1; i <= ns; ++i) c.var(F(g.word, i), c.flash(salt_ab(i) + g.text), g.type);

  caller_terms(c, h_eqn, v_eqn, feed, {&vap}, ns);
  flow_rate_equations(c, vap, mass, volume, 1, n);
  int64_t e = c.eqn(vap.item("MOLE_RATE"));
  c.nz(kNzC, e, {feed.moles, F(14)});
  for (int64_t j = 1; j <= ns; ++j) c.nz(kNzC, e, F(39, j));
  state_equations(c, vap, feed, 1, n);
  // Example: classes 1, 4, 2, 4 with one salt give component 2 salt 1's moles and component 4 no
  // salt term.
  int64_t class4 = 0;
  for (int64_t i = 1; i <= n; ++i) {
    e = c.eqn(vap.item(c.ab(i)));
    c.nz(kNzA, e, {feed.moles, feed.comp + i - 1});
    if (classes[i - 1] == 4) {
      // Salts go to the class-4 components by order; one past the salts has none.
      if (++class4 <= ns) c.nz(kNzB, e, F(39, class4));
    } else {
      c.nz(kNzB, e, {F(14), F(19, i)});
    }
  }
  for (int64_t i = 1; i <= ns; ++i) {
    const int64_t s = salt_comps[i - 1];
    const std::string ab = salt_ab(i);
    // A salt whose key is outside 1..n gets the entry 0 instead of a vapour composition word.
    c.nz(kNzE, c.eqn(c.flash(ab + " Vapor Composition")), s >= 1 && s <= n ? F(19, s) : 0);
    e = c.eqn(c.flash(ab + " Fraction"));
    c.nz(kNzE, e, F(37, i));
    for (int64_t j = 1; j <= ns; ++j) c.nz(kNzE, e, F(39, j));
    // Unlike the liquid formulations, each salt fraction here depends only on all salts' moles and
    // word 14.
    c.nz(kNzE, e, F(14));
    c.nz(kNzE, c.eqn(c.flash(ab + " Enthalpy")), {F(40, i), feed.temp, feed.pres});
    c.nz(kNzE, c.eqn(c.flash(ab + " Molar Volume")), {F(41, i), feed.temp, feed.pres});
  }
  c.finish();
}

extern "C" void nuv_flash_build_vlle_chem(
    int64_t& neqn, int64_t& nnz, const int64_t& ncomp, const int64_t* comp_ids,
    const int64_t* classes, const int64_t& key, const int64_t& nsolid, int64_t* thermo_rec,
    const int64_t& phase, const int64_t& nr, const int64_t& na, const int64_t& nb,
    const int64_t& nc, const int64_t* keys, const double* coef, const int64_t& opt35,
    const int64_t& mass_flag, const int64_t& vol_flag, const int64_t& opt32, const int64_t& opt4,
    const int64_t& h_eqn, const int64_t& v_eqn, const char* flash_name, const char* liq_buf,
    const char* vap_buf, const char* wat_buf, KEST_CHEM_FLASH_TAIL, int64_t flash_name_len,
    int64_t liq_len, int64_t vap_len, int64_t wat_len, int64_t, int64_t, int64_t) {
  const KEST_CHEM_COMMON;
  // Three-phase passes the converted key and all three buffers with their lengths.
  three_phase(k, neqn, nnz, ncomp, kest::flash::eq::key_component(key), liq_buf, liq_len, vap_buf, vap_len,
              wat_buf, wat_len);
}

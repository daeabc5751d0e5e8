// The extended (slack) flash formulations: besides the phase streams with
// their sums and fugacities, an extended phase fraction and one slack per
// phase, tied together by closing equations, so that a phase may vanish.
// Four shapes: vapour-liquid (or liquid-liquid), liquid with free water,
// vapour-liquid with free water, and vapour-liquid-liquid.
//
// MASS_RATE and VOLUME_RATE equations exist only for mass flag 1 (a mass flag
// of 2 names the MASS variables but leaves their equations to others). The
// slacks start at 0.001; nothing else is initialised.
#include <functional>
#include <tuple>

#include "host/wikest.h"
#include "models/flash/flash.h"
#include "models/flash/flash_equilibrium.h"

namespace {

using namespace kest::flash::eq;
using kest::flash::detail::at;
using kest::flash::detail::word;

// Start value for every slack variable. name_levels writes it to var_init only for levels marked
// as slacks, so no fraction variable in this file gets a start value.
constexpr double kSlackStart = 0.001;

// A flash-level variable: name with the flash prefix, and the slacks' start.
struct Level {
  // Layout word of the variable. name_levels passes it to both sec.name and sec.initial.
  int word;
  // Suffix only: it goes through FlashNames, so the stored name carries the flash prefix.
  const char* name;
  // True only for slack variables, the only ones given kSlackStart.
  bool slack;
};

// Names each level in list order. var_init is touched only for slack entries.
void name_levels(Section& sec, const FlashNames& fn, std::initializer_list<Level> levels,
                 double* var_init) {
  for (const Level& l : levels) {
    sec.name(l.word, fn(l.name));
    if (l.slack) sec.initial(l.word, kSlackStart, var_init);
  }
}

// The first and liquid streams of every component right after position
// `after`, each followed by its sum and fugacities.
void two_phase_variables(Section& sec, int64_t after, const PhaseNames& first,
                         const PhaseNames& liquid, const int64_t* comp_ids) {
  // Both streams carry all n components in comp_ids order, and each stream's sum and fugacities
  // span components 1 to n.
  const int64_t n = sec.n();
  sec.stream_variables(after, first, n, comp_ids);
  sec.sum_and_fugacities(first, kFirstSlot, 1, n);
  // The liquid stream starts right after the first phase's last fugacity, at position fug_word + n
  // - 1. For example, with n = 3 and the first fugacity at 40, the liquid block follows 42. If
  // that word is absent, at gives 0.
  sec.stream_variables(at(kFirstSlot.fug_word, n - 1), liquid, n, comp_ids);
  sec.sum_and_fugacities(liquid, kLiquidSlot, 1, n);
}

// A phase block over every component: MASS_RATE and VOLUME_RATE (mass flag 1
// only) and ENTHALPY, MOLAR_VOLUME over the balance range from..to, MOLE_RATE
// (`mole_rate` adds its terms), TEMPERATURE, PRESSURE, one equation per
// component (`component` adds its terms), the sum over from..to and the
// fugacity equations through SARQ_FUGAS.
struct Block {
  // Held by reference, so a Block must not outlive the PhaseNames it was built from. Its prefix
  // names every equation of the block.
  const PhaseNames& phase;
  // Layout words of this phase, handed to every Section call in phase_block.
  const Slot& slot;
  // Inclusive component range for flow rates, enthalpy/volume and the sum. The component equations
  // themselves always run from 1 to n.
  int64_t from, to;
  // Called once with the index of the freshly appended MOLE_RATE equation, to record that
  // equation's non-zeroes.
  std::function<void(int64_t e)> mole_rate;
  // Called for each component i from 1 to n with the index of the component equation just
  // appended. All of that equation's terms come from here.
  std::function<void(int64_t e, int64_t i)> component;
  // Passed unchanged to sec.fugacities.
  int64_t phase_arg;
  // Also passed to sec.fugacities. Only the vapour-liquid-liquid builder sets it, for both of its
  // liquid blocks.
  bool liquid_range_all = false;
};

// Appends equations in a fixed order: flow rates (only when rates), MOLE_RATE, temperature and
// pressure, enthalpy and volume, one equation per component, the sum, then the fugacities.
// Equation indices therefore depend on this order and on the mass flag. The callbacks run inside
// this call, so lambdas capturing locals by reference stay valid.
void phase_block(Section& sec, bool rates, const Block& k) {
  if (rates) sec.flow_rates(k.phase, k.slot, k.from, k.to);
  k.mole_rate(sec.equation(k.phase("MOLE_RATE")));
  sec.temperature_pressure(k.phase, k.slot);
  sec.enthalpy_volume(k.phase, k.slot, k.from, k.to);
  // Each component equation is named from the phase prefix and the abbreviation of component i.
  for (int64_t i = 1; i <= sec.n(); ++i)
    k.component(sec.equation(k.phase.component_equation(sec.abbrev(i))), i);
  sec.sum(k.phase, k.slot, {}, k.from, k.to);
  sec.fugacities(k.phase, k.slot, k.phase_arg, k.liquid_range_all);
}

// The closing equations: name, then its variables' layout words (all e).
struct Closing {
  const char* name;
  // Layout words whose positions receive a kE non-zero in this equation.
  std::initializer_list<int> words;
};

// Appends one equation per row, in row order. Every builder calls this after its phase blocks, so
// closing equations are numbered last.
void closing(Section& sec, const FlashNames& fn, std::initializer_list<Closing> rows) {
  for (const Closing& r : rows) {
    const int64_t e = sec.equation(fn(r.name));
    // at(k) yields 0 for an absent layout word. Every term in a closing equation carries kE.
    for (int k : r.words) sec.nz(kE, e, at(k));
  }
}

// A first-block component equation: below f the second phase's fraction
// fixed, inside f..l the two fractions and fugacities (and `key` terms for
// the key component), above l its own fraction fixed.
void first_component(Section& sec, const EquilibriumRange& r, int64_t e, int64_t i,
                     int64_t key, std::initializer_list<int64_t> key_terms) {
  // The side of component i relative to the equilibrium range picks the terms. Below gets a single
  // kD on element(30, i), Above a single kD on element(19, i), and Inside four kB terms plus any
  // key terms.
  switch (r.side(i)) {
    case Side::Below: sec.nz(kD, e, element(30, i)); break;
    case Side::Above: sec.nz(kD, e, element(19, i)); break;
    case Side::Inside:
      sec.nz(kB, e, {element(19, i), element(21, i), element(30, i), element(32, i)});
      // Components are numbered from 1, so a key of 0 never matches and adds nothing.
      if (i == key) sec.nz(kB, e, key_terms);
      break;
  }
}

// Packs the arguments in SectionArgs field order, with 0 for the two fields after the feed, just
// as the plain liquid-water builder fills them.
SectionArgs section_args(int64_t& neqn, int64_t& nnz, const int64_t* ncomp,
                         const int64_t* comp_ids, int64_t* thermo_rec, int64_t opt4,
                         int64_t mass_flag, int64_t vol_flag, const Feed& feed, char* var_names,
                         int64_t* var_types, char* spec_letters, char* eqn_names,
                         int64_t* nz_vars, int64_t* nz_eqns) {
  return SectionArgs{neqn,     nnz,       ncomp,     comp_ids,     thermo_rec, opt4,
                     mass_flag, vol_flag,  feed,      0,            0,          var_names,
                     var_types, spec_letters, eqn_names, nz_vars,   nz_eqns};
}

}  // namespace

// Builds the extended two-phase flash. Phase 0 gives vapour-liquid names, any other value
// liquid-liquid names. It names the flash levels and both streams, then, if equations are wanted,
// adds the caller terms, a first-phase block, a liquid block and four closing equations. opt7,
// opt29 and the water buffer are ignored.
extern "C" void nuv_flash_build_vle_ext(
    int64_t& neqn, int64_t& nnz, const int64_t* ncomp, const int64_t* comp_ids,
    int64_t* thermo_rec, const int64_t& phase, const int64_t& key, const int64_t& /*opt7*/,
    const int64_t& /*opt29*/, const int64_t& mass_flag, const int64_t& vol_flag,
    const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn, const char* flash_name,
    const char* liq_buf, const char* vap_buf, const char* /*wat_buf*/, char* var_names,
    int64_t* var_types, double* var_init, char* spec_letters, char* eqn_names, int64_t* nz_vars,
    int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& feed_enth, const int64_t& feed_mvol,
    const int64_t& feed_comp, int64_t flash_name_len, int64_t liq_len, int64_t vap_len,
    int64_t /*wat_len*/, int64_t /*var_names_len*/, int64_t /*spec_letters_len*/,
    int64_t /*eqn_names_len*/) {
  const Feed feed{feed_moles, feed_temp, feed_pres, feed_enth, feed_mvol, feed_comp};
  Section sec(section_args(neqn, nnz, ncomp, comp_ids, thermo_rec, opt4, mass_flag, vol_flag,
                           feed, var_names, var_types, spec_letters, eqn_names, nz_vars,
                           nz_eqns));
  const int64_t n = sec.n();
  const FlashNames fn(flash_name, flash_name_len);
  const PhaseNames vap(vap_buf, vap_len), liq(liq_buf, liq_len);
  // Besides the names, phase also reaches the first block's fugacities through phase_arg below.
  const bool vl = phase == 0;

  if (vl)
    name_levels(sec, fn,
                {{4, "Extended Vapor Fraction", false}, {5, "Vapor Fraction", false},
                 {9, "Vap Slack", true}, {10, "Liq Slack", true}},
                var_init);
  else
    name_levels(sec, fn,
                {{4, "Extended Liquid1 Fraction", false}, {5, "Liquid1 Fraction", false},
                 {9, "Liq1 Slack", true}, {10, "Liq2 Slack", true}},
                var_init);
  // The streams start right after word 10, the second slack, so they follow the flash-level
  // variables.
  two_phase_variables(sec, word(10), vap, liq, comp_ids);
  // When no equations are requested, only the variable names and slack starts are written.
  if (!sec.equations()) return;

  const bool rates = mass_flag == 1;
  // r supplies the bounds of both block ranges (1..r.last and r.first..n) and classifies each
  // component as Below, Inside or Above.
  const EquilibriumRange r = equilibrium_range(thermo_rec, opt4, n);
  const int64_t k = key_component(key);
  // The flash's terms in the caller's enthalpy equation are the fraction at word 5 and the
  // positions at words 17 and 28. The volume terms use words 18 and 29 instead.
  sec.caller_terms(h_eqn, feed_enth, {at(5), at(17), at(28)});
  sec.caller_terms(v_eqn, feed_mvol, {at(5), at(18), at(29)});

  phase_block(sec, rates,
              {vap, kFirstSlot, 1, r.last,
               [&](int64_t e) {
                 sec.nz(kA, e, at(14));
                 sec.nz(kB, e, {at(5), feed_moles});
               },
               [&](int64_t e, int64_t i) { first_component(sec, r, e, i, k, {at(9), at(10)}); },
               phase == -2 ? -2 : 1});
  phase_block(sec, rates,
              {liq, kLiquidSlot, r.first, n,
               [&](int64_t e) { sec.nz(kC, e, {at(25), at(14), feed_moles}); },
               [&](int64_t e, int64_t i) {
                 // Every liquid component equation has the feed's component-i position as kA. The
                 // side then adds kB terms drawn from element(19, i), element(30, i) and word 5.
                 sec.nz(kA, e, sec.feed().comp_at(i));
                 switch (r.side(i)) {
                   case Side::Below: sec.nz(kB, e, {element(19, i), at(5)}); break;
                   case Side::Inside:
                     sec.nz(kB, e, {at(5), element(19, i), element(30, i)});
                     break;
                   case Side::Above: sec.nz(kB, e, {at(5), element(30, i)}); break;
                 }
               },
               -1});
  // Only the names differ between the two variants. Each slack equation pairs its slack with the
  // fraction at word 5.
  if (vl)
    closing(sec, fn,
            {{"VLE Equilibrium", {31, 20, 9, 10}}, {"Extended Vapor Fraction", {4, 5, 9, 10}},
             {"Vap Slack", {9, 5}}, {"Liq Slack", {10, 5}}});
  else
    closing(sec, fn,
            {{"LLE Equilibrium", {31, 20, 9, 10}}, {"Extended Liq1 Fraction", {4, 5, 9, 10}},
             {"Liq1 Slack", {9, 5}}, {"Liq2 Slack", {10, 5}}});
}

// Builds the extended liquid flash with free water. It names the levels at words 4, 6, 10 and 11,
// then the liquid and water streams. If equations are wanted, it adds the caller terms, the liquid
// and water blocks and four closing equations. No range is computed here: the liquid block
// receives opt4, ncomp, comp_ids and thermo_rec itself.
extern "C" void nuv_flash_build_lwe_ext(
    int64_t& neqn, int64_t& nnz, const int64_t* ncomp, const int64_t* comp_ids,
    int64_t* thermo_rec, const int64_t& water_comp, const int64_t& mass_flag,
    const int64_t& vol_flag, const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn,
    const char* flash_name, const char* liq_buf, const char* wat_buf, char* var_names,
    int64_t* var_types, double* var_init, char* spec_letters, char* eqn_names, int64_t* nz_vars,
    int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& feed_enth, const int64_t& feed_mvol,
    const int64_t& feed_comp, int64_t flash_name_len, int64_t liq_len, int64_t wat_len,
    int64_t /*var_names_len*/, int64_t /*spec_letters_len*/, int64_t /*eqn_names_len*/) {
  const Feed feed{feed_moles, feed_temp, feed_pres, feed_enth, feed_mvol, feed_comp};
  Section sec(section_args(neqn, nnz, ncomp, comp_ids, thermo_rec, opt4, mass_flag, vol_flag,
                           feed, var_names, var_types, spec_letters, eqn_names, nz_vars,
                           nz_eqns));
  // Index of the water component. It selects the water block and its element(30, w) term.
  const int64_t w = water_comp;
  const FlashNames fn(flash_name, flash_name_len);
  const PhaseNames liq(liq_buf, liq_len), wat(wat_buf, wat_len);

  name_levels(sec, fn,
              {{4, "Extended Liquid Fraction", false}, {6, "Liquid Fraction", false},
               {10, "Liq Slack", true}, {11, "Wat Slack", true}},
              var_init);
  // Both streams follow word 11, the water slack.
  liquid_water_variables(sec, word(11), liq, wat, w, comp_ids);
  if (!sec.equations()) return;

  const bool rates = mass_flag == 1;
  // Both caller equations include the liquid fraction at word 6, together with words 28 and 50 for
  // enthalpy, or 29 and 51 for volume.
  sec.caller_terms(h_eqn, feed_enth, {at(28), at(50), at(6)});
  sec.caller_terms(v_eqn, feed_mvol, {at(29), at(51), at(6)});

  liquid_with_water_block(sec, rates, liq, w, opt4, ncomp, comp_ids, thermo_rec);
  // The three term lists go unchanged to water_block.
  water_block(sec, rates, wat, w, {at(25), at(47), feed_moles},
              {element(30, w), at(32), at(52), at(54)}, {at(54), feed_temp, feed_pres});
  // Both slack equations pair their slack with the liquid fraction at word 6.
  closing(sec, fn,
          {{"LWE Equilibrium", {31, 53, 10, 11}}, {"Extended Liquid Fraction", {4, 6, 10, 11}},
           {"Liq Slack", {10, 6}}, {"Wat Slack", {11, 6}}});
}

// Builds the extended vapour-liquid flash with free water. Vapour and liquid streams of every
// component come first, followed by a one-component water stream. Then come the caller terms,
// three phase blocks and six closing equations. opt7 and opt29 are ignored.
extern "C" void nuv_flash_build_vwe_ext(
    int64_t& neqn, int64_t& nnz, const int64_t* ncomp, const int64_t* comp_ids,
    int64_t* thermo_rec, const int64_t& phase, const int64_t& water_comp,
    const int64_t& /*opt7*/, const int64_t& /*opt29*/, const int64_t& mass_flag,
    const int64_t& vol_flag, const int64_t& opt4, const int64_t& h_eqn, const int64_t& v_eqn,
    const char* flash_name, const char* liq_buf, const char* vap_buf, const char* wat_buf,
    char* var_names, int64_t* var_types, double* var_init, char* spec_letters, char* eqn_names,
    int64_t* nz_vars, int64_t* nz_eqns, const int64_t& feed_moles, const int64_t& feed_temp,
    const int64_t& feed_pres, const int64_t& feed_enth, const int64_t& feed_mvol,
    const int64_t& feed_comp, int64_t flash_name_len, int64_t liq_len, int64_t vap_len,
    int64_t wat_len, int64_t /*var_names_len*/, int64_t /*spec_letters_len*/,
    int64_t /*eqn_names_len*/) {
  const Feed feed{feed_moles, feed_temp, feed_pres, feed_enth, feed_mvol, feed_comp};
  Section sec(section_args(neqn, nnz, ncomp, comp_ids, thermo_rec, opt4, mass_flag, vol_flag,
                           feed, var_names, var_types, spec_letters, eqn_names, nz_vars,
                           nz_eqns));
  const int64_t n = sec.n();
  const int64_t w = water_comp;
  const FlashNames fn(flash_name, flash_name_len);
  const PhaseNames vap(vap_buf, vap_len), liq(liq_buf, liq_len), wat(wat_buf, wat_len);

  name_levels(sec, fn,
              {{4, "Extended vapor Fraction", false}, {5, "Vapor Fraction", false},
               {7, "Water Fraction", false}, {9, "Vap Slack", true}, {10, "Liq Slack", true},
               {11, "Wat Slack", true}},
              var_init);
  // The vapour and liquid streams follow word 11, the water slack.
  two_phase_variables(sec, word(11), vap, liq, comp_ids);
  // comp_ids entry of the water component, so the water stream names exactly one component.
  const int64_t water_id = sec.comp_id(w);
  // The water stream follows the liquid phase's last fugacity.
  sec.stream_variables(at(kLiquidSlot.fug_word, n - 1), wat, 1, &water_id);
  // Sum and fugacities cover only component w, with a count of 1.
  sec.sum_and_fugacities(wat, kThirdSlot, w, 1);
  if (!sec.equations()) return;

  const bool rates = mass_flag == 1;
  const EquilibriumRange r = equilibrium_range(thermo_rec, opt4, n);
  // Terms come from all three phases plus the fractions at words 5 and 7. The volume equation uses
  // the words one higher.
  sec.caller_terms(h_eqn, feed_enth, {at(17), at(28), at(50), at(5), at(7)});
  sec.caller_terms(v_eqn, feed_mvol, {at(18), at(29), at(51), at(5), at(7)});

  phase_block(sec, rates,
              {vap, kFirstSlot, 1, r.last,
               [&](int64_t e) {
                 sec.nz(kA, e, at(14));
                 sec.nz(kB, e, {feed_moles, at(5)});
               },
               [&](int64_t e, int64_t i) { first_component(sec, r, e, i, 0, {}); },
               phase == -2 ? -2 : 1});
  phase_block(sec, rates,
              {liq, kLiquidSlot, r.first, n,
               [&](int64_t e) { sec.nz(kC, e, {at(25), at(14), at(47), feed_moles}); },
               [&](int64_t e, int64_t i) {
                 sec.nz(kA, e, sec.feed().comp_at(i));
                 switch (r.side(i)) {
                   case Side::Below: sec.nz(kB, e, {element(19, i), at(5)}); break;
                   case Side::Inside:
                     sec.nz(kB, e, {element(19, i), element(30, i), at(5), at(7)});
                     // Only the water component, when inside the range, also carries word 52.
                     if (i == w) sec.nz(kB, e, at(52));
                     break;
                   case Side::Above: sec.nz(kB, e, {element(30, i), at(5), at(7)}); break;
                 }
               },
               -1});
  // Unlike the liquid-only variant, the water block here takes vapour-side element(19, w) and
  // element(21, w) terms and element(32, w) in its last list.
  water_block(sec, rates, wat, w, {at(47), feed_moles, at(7)},
              {element(19, w), element(21, w), at(52), at(54)},
              {at(54), feed_temp, feed_pres, element(32, w)});
  // Each equilibrium equation pairs the vapour slack with one other slack. Liq Slack ties word 10
  // to both fractions at words 5 and 7.
  closing(sec, fn,
          {{"VLE Equilibrium", {31, 20, 9, 10}},
           {"VWE Equilibrium", {53, 20, 9, 11}},
           {"Extended Vapor Fraction", {4, 5, 9, 10, 11}},
           {"Vap Slack", {9, 5}},
           {"Liq Slack", {10, 5, 7}},
           {"Wat Slack", {11, 7}}});
}

// Builds the extended vapour-liquid-liquid flash. The third buffer names the second liquid, and
// phase and water_comp are ignored. It writes vapour, liquid and second-liquid blocks over all
// components, then seven closing equations.
extern "C" void nuv_flash_build_vlle_ext(
    int64_t& neqn, int64_t& nnz, const int64_t* ncomp, const int64_t* comp_ids,
    int64_t* thermo_rec, const int64_t& /*phase*/, const int64_t& /*water_comp*/,
    const int64_t& key, const int64_t& mass_flag, const int64_t& vol_flag, const int64_t& opt4,
    const int64_t& h_eqn, const int64_t& v_eqn, const char* flash_name, const char* liq_buf,
    const char* vap_buf, const char* wat_buf, char* var_names, int64_t* var_types,
    double* var_init, char* spec_letters, char* eqn_names, int64_t* nz_vars, int64_t* nz_eqns,
    const int64_t& feed_moles, const int64_t& feed_temp, const int64_t& feed_pres,
    const int64_t& feed_enth, const int64_t& feed_mvol, const int64_t& feed_comp,
    int64_t flash_name_len, int64_t liq_len, int64_t vap_len, int64_t wat_len,
    int64_t /*var_names_len*/, int64_t /*spec_letters_len*/, int64_t /*eqn_names_len*/) {
  const Feed feed{feed_moles, feed_temp, feed_pres, feed_enth, feed_mvol, feed_comp};
  Section sec(section_args(neqn, nnz, ncomp, comp_ids, thermo_rec, opt4, mass_flag, vol_flag,
                           feed, var_names, var_types, spec_letters, eqn_names, nz_vars,
                           nz_eqns));
  const int64_t n = sec.n();
  const FlashNames fn(flash_name, flash_name_len);
  // The second liquid takes its names from the buffer passed as wat_buf.
  const PhaseNames vap(vap_buf, vap_len), liq(liq_buf, liq_len), liq2(wat_buf, wat_len);

  name_levels(sec, fn,
              {{4, "Extended Vapor Fraction", false}, {5, "Vapor Fraction", false},
               {6, "Liq1 Fraction", false}, {7, "Liq2 Fraction", false},
               {9, "Vap Slack", true}, {10, "LIQ1 Slack", true}, {11, "LIQ2 Slack", true}},
              var_init);
  two_phase_variables(sec, word(11), vap, liq, comp_ids);
  // The second liquid stream of all n components follows the first liquid's last fugacity.
  sec.stream_variables(at(kLiquidSlot.fug_word, n - 1), liq2, n, comp_ids);
  sec.sum_and_fugacities(liq2, kThirdSlot, 1, n);
  if (!sec.equations()) return;

  const bool rates = mass_flag == 1;
  const EquilibriumRange r = equilibrium_range(thermo_rec, opt4, n);
  const int64_t k = key_component(key);
  // With own = 17, the enthalpy equation gets words 17, 28 and 50. With own = 18, the volume
  // equation gets words 18, 29 and 51. Both also get the fractions at words 5, 6 and 7.
  for (const auto& [e, property, own] : {std::tuple{h_eqn, feed_enth, 17},
                                         std::tuple{v_eqn, feed_mvol, 18}})
    sec.caller_terms(e, property,
                     {at(own), at(own + 11), at(own + 33), at(5), at(6), at(7)});

  phase_block(sec, rates,
              {vap, kFirstSlot, 1, r.last,
               [&](int64_t e) {
                 sec.nz(kA, e, at(14));
                 sec.nz(kB, e, {feed_moles, at(5)});
               },
               [&](int64_t e, int64_t i) { first_component(sec, r, e, i, k, {at(10)}); }, 1});
  phase_block(sec, rates,
              {liq, kLiquidSlot, r.first, n,
               [&](int64_t e) { sec.nz(kC, e, {at(25), at(14), at(47), feed_moles}); },
               [&](int64_t e, int64_t i) {
                 sec.nz(kA, e, sec.feed().comp_at(i));
                 switch (r.side(i)) {
                   case Side::Below: sec.nz(kB, e, {element(19, i), at(5)}); break;
                   case Side::Inside:
                     // Inside components reach all three phases' element(…, i) terms and all three
                     // fractions.
                     sec.nz(kB, e, {element(19, i), element(30, i), element(52, i), at(5),
                                    at(6), at(7)});
                     break;
                   case Side::Above:
                     // Above the range, word 5 drops out of the first liquid's terms.
                     sec.nz(kB, e, {element(30, i), element(52, i), at(6), at(7)});
                     break;
                 }
               },
               -1, true});
  phase_block(sec, rates,
              {liq2, kThirdSlot, r.first, n,
               [&](int64_t e) { sec.nz(kC, e, {at(47), feed_moles, at(7)}); },
               [&](int64_t e, int64_t i) {
                 // For the second liquid, Below gets a single kD on element(52, i). Inside gets
                 // four kB terms, plus word 11 for the key. Above gets four kB terms, plus words
                 // 10 and 11 for the key.
                 switch (r.side(i)) {
                   case Side::Below: sec.nz(kD, e, element(52, i)); break;
                   case Side::Inside:
                     sec.nz(kB, e, {element(19, i), element(21, i), element(52, i),
                                    element(54, i)});
                     if (i == k) sec.nz(kB, e, at(11));
                     break;
                   case Side::Above:
                     sec.nz(kB, e, {element(30, i), element(32, i), element(52, i),
                                    element(54, i)});
                     if (i == k) sec.nz(kB, e, {at(10), at(11)});
                     break;
                 }
               },
               -1, true});
  // Two equilibrium equations, the extended fraction, three slack equations each pairing a slack
  // with its own fraction, and a sum over the fractions at words 5, 6 and 7.
  closing(sec, fn,
          {{"VL1E Equilibrium", {31, 20, 9, 10}},
           {"VL2E Equilibrium", {53, 20, 9, 11}},
           {"Extended Vapor Fraction", {4, 5, 9, 10, 11}},
           {"Vap Slack", {9, 5}},
           {"LIQ1 Slack", {10, 6}},
           {"LIQ2 Slack", {11, 7}},
           {"Sum of Fractions", {5, 6, 7}}});
}

/*
 * Shared pieces of the phase-equilibrium flash formulations. Name helpers build flash- and
 * phase-prefixed texts. A Section keeps private copies of the equation and non-zero counters, lets
 * its Writer advance them while blocks are written, and copies them back to the caller in its
 * destructor, so it must outlive every write it makes. The per-phase blocks (rates, temperature
 * and pressure, enthalpy and volume, sums, fugacities) are combined by the liquid-with-water and
 * water functions at the end.
 */
#include "models/flash/flash_equilibrium.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/flash/flash.h"

namespace kest::flash::eq {

using detail::at;
using detail::kAbbrevWidth;
using detail::kBufWidth;
using detail::word;

FlashNames::FlashNames(const char* flash_name, int64_t len)
    : name_(detail::trimmed(detail::buffer_text(flash_name, len))) {}

std::string FlashNames::operator()(std::string_view text) const {
  if (name_.empty()) return std::string(text);
  return name_ + " " + std::string(text);
}

// name_ is the trimmed phase name, used in composed names. buffer_ is the text padded back to the
// fixed width, for host routines that read a fixed-length text.
PhaseNames::PhaseNames(const char* buffer, int64_t len)
    : name_(detail::trimmed(detail::buffer_text(buffer, len))),
      buffer_(detail::padded_buffer(detail::buffer_text(buffer, len))) {}

std::string PhaseNames::operator()(std::string_view quantity) const {
  return name_ + " " + std::string(quantity);
}

std::string PhaseNames::fugacity_variable(std::string_view abbrev) const {
  return (*this)(std::string(abbrev) + " fug");
}

// Unlike fugacity_variable, this fits the abbreviation to 12 characters, so a short one is padded
// with blanks before " fug" and a long one is cut.
std::string PhaseNames::fugacity_equation(std::string_view abbrev) const {
  return (*this)(kest::text::fit(abbrev, kFugacityAbbrevWidth) + " fug");
}

std::string PhaseNames::component_equation(std::string_view abbrev) const {
  return (*this)(kest::text::fit(abbrev, kAbbrevWidth));
}

EquilibriumRange equilibrium_range(const int64_t* thermo_rec, int64_t opt4, int64_t n) {
  // Option 4 = 3 puts every component in the range. Otherwise the record applies: word 13 = 3,
  // word 14 = 8 and n = 6 give 3..6.
  if (opt4 == 3) return EquilibriumRange{1, n, n};
  const Range r = thermo_range(thermo_rec, n);
  return EquilibriumRange{r.first, r.last, n};
}

int64_t key_component(int64_t key) { return std::llabs(key); }

// k is 1-based, so k = 14 addresses record[13]. The old value is saved before the new one is
// stored, and the destructor writes it back.
RecordWordOverride::RecordWordOverride(int64_t* record, int k, int64_t value)
    : word_(record ? record + (k - 1) : nullptr) {
  if (!word_) return;
  saved_ = *word_;
  *word_ = value;
}

RecordWordOverride::~RecordWordOverride() {
  if (word_) *word_ = saved_;
}

// Members initialise in declaration order, so n_ is set before abbr_ uses it, and neqn_ and nnz_
// exist before w_ binds to them. The Writer advances these copies, not the caller's counters. A
// null ncomp or a negative count gives no components.
Section::Section(const SectionArgs& a)
    : neqn_out_(a.neqn),
      nnz_out_(a.nnz),
      neqn_(a.neqn),
      nnz_(a.nnz),
      ncomp_(a.ncomp),
      comp_ids_(a.comp_ids),
      thermo_rec_(a.thermo_rec),
      opt4_(a.opt4),
      mass_flag_(a.mass_flag),
      vol_flag_(a.vol_flag),
      feed_(a.feed),
      nsolid_(a.nsolid),
      sol_frac_(a.sol_frac),
      n_(a.ncomp ? std::max<int64_t>(0, a.ncomp[0]) : 0),
      equations_(a.neqn >= 0),
      abbr_(n_, a.comp_ids, n_),
      w_(a.var_names, a.var_types, a.spec_letters, nullptr, a.eqn_names, a.nz_vars, a.nz_eqns,
         neqn_, nnz_) {}

Section::~Section() {
  neqn_out_ = neqn_;
  nnz_out_ = nnz_;
}

std::string_view Section::abbrev(int64_t i) const {
  // Out-of-range numbers return an empty view before any indexing into the abbreviation text.
  if (i < 1 || i > n_) return {};
  return kest::text::view(abbr_[i].data(), kAbbrevWidth);
}

int64_t Section::comp_type(int64_t i) const { return SARQ_COMP_TYPE(comp_id(i)); }

int64_t Section::comp_id(int64_t i) const {
  return (i >= 1 && i <= n_ && comp_ids_) ? comp_ids_[i - 1] : 0;
}

void Section::name(int k, const std::string& name, int64_t type) {
  if (word(k) != 0) w_.b().name_variable(word(k), name, type);
}

// A throwaway Builder writes the value. It works on a copy of the arrays with the initial-value
// array added and has counters of its own, so the Section's counters stay untouched. Reusing the
// Section's limits keeps the same position bounds.
void Section::initial(int k, double value, double* var_init) {
  if (word(k) == 0 || var_init == nullptr) return;
  kest::build::Arrays a = w_.b().arrays();
  a.init = var_init;
  int64_t nvar = 0, neqn = 0, nnz = 0;
  kest::build::Builder(a, w_.b().limits(), nvar, neqn, nnz).initial(word(k), value);
}

int64_t Section::stream_variables(int64_t after, const PhaseNames& phase, int64_t count,
                                  const int64_t* ids) {
  // A non-positive position means the phase has no stream block: it is returned unchanged and
  // nothing is named.
  if (after <= 0) return after;
  return detail::phase_block_names(after + 1, phase.buffer(), count, ids, mass_flag_,
                                   vol_flag_, w_.b().arrays().var_names,
                                   w_.b().arrays().var_types);
}

void Section::sum_and_fugacities(const PhaseNames& phase, const Slot& slot, int64_t first,
                                 int64_t count) {
  name(slot.sum_word, phase("sum"));
  // Fugacity variables are consecutive: with first = 3 and count = 2, the fugacity word and the
  // position after it take components 3 and 4.
  if (word(slot.fug_word) == 0) return;
  for (int64_t k = 0; k < count; ++k)
    w_.b().name_variable(word(slot.fug_word) + k, phase.fugacity_variable(abbrev(first + k)),
                         kDimensionless);
}

void Section::caller_terms(int64_t e, int64_t feed_property,
                           std::initializer_list<int64_t> vars) {
  if (e <= 0) return;
  nz(kA, e, feed_property);
  nz(kB, e, vars);
}

void Section::solids(int64_t e) {
  if (nsolid_ > 0) nz(kB, e, sol_frac_);
}

void Section::liquid_component(int64_t e, int64_t i, Side side, const LiquidComponentTerms& t) {
  auto terms = [&](const std::vector<int64_t>& vars) {
    for (int64_t v : vars) nz(kB, e, v);
  };
  const int64_t feed_i = feed_.comp_at(i);
  switch (side) {
    case Side::Below:
      nz(kA, e, feed_i);
      nz(kB, e, {element(19, i), at(5)});
      terms(t.below);
      solids(e);
      break;
    case Side::Inside: {
      nz(kB, e, element(30, i));
      // For a component inside the range, type 2 gets only word 30 + i - 1 and the `inside` terms.
      // Type 3 adds the feed, word 5, the solids and `inside_typed`, but not word 19. Type 1 or
      // less gets all of them.
      const int64_t type = comp_type(i);
      if (type <= 1 || type == 3) {
        nz(kA, e, feed_i);
        nz(kB, e, at(5));
        if (type <= 1) nz(kB, e, element(19, i));
        solids(e);
        terms(t.inside_typed);
      }
      terms(t.inside);
      break;
    }
    case Side::Above:
      nz(kA, e, feed_i);
      terms(t.above);
      solids(e);
      break;
  }
}

void Section::compositions(const kest::build::NzAttr& attr, int64_t e, const Slot& slot,
                           int64_t from, int64_t to) {
  for (int64_t i = from; i <= to; ++i) nz(attr, e, element(slot.comp(), i));
}

void Section::flow_rates(const PhaseNames& phase, const Slot& slot, int64_t from, int64_t to) {
  // The volume rate is written only after the mass rate in this same function, so it never appears
  // without it.
  if (mass_flag_ < 1) return;
  const int64_t e = equation(phase("MASS_RATE"));
  nz(kA, e, at(slot.mass()));
  nz(kB, e, at(slot.moles()));
  compositions(kB, e, slot, from, to);
  if (vol_flag_ <= 0) return;
  const int64_t v = equation(phase("VOLUME_RATE"));
  nz(kA, v, at(slot.volume()));
  nz(kB, v, {at(slot.moles()), at(slot.mvol())});
}

void Section::temperature_pressure(const PhaseNames& phase, const Slot& slot) {
  nz(kE, equation(phase("TEMPERATURE")), {at(slot.temp()), feed_.temp});
  nz(kE, equation(phase("PRESSURE")), {at(slot.pres()), feed_.pres});
}

void Section::enthalpy_volume(const PhaseNames& phase, const Slot& slot, int64_t from,
                              int64_t to) {
  for (const auto& [quantity, k] : {std::pair{"ENTHALPY", slot.enth()},
                                    std::pair{"MOLAR_VOLUME", slot.mvol()}}) {
    const int64_t e = equation(phase(quantity));
    nz(kA, e, at(k));
    nz(kB, e, {feed_.temp, feed_.pres});
    compositions(kB, e, slot, from, to);
  }
}

void Section::sum(const PhaseNames& phase, const Slot& slot,
                  std::initializer_list<int64_t> extras, int64_t from, int64_t to) {
  const int64_t e = equation(phase("sum mole fractions"));
  nz(kA, e, at(slot.sum_word));
  nz(kB, e, extras);
  compositions(kA, e, slot, from, to);
}

void Section::fugacities(const PhaseNames& phase, const Slot& slot, int64_t phase_arg,
                         bool liquid_range_all) {
  std::vector<std::string> names;
  for (int64_t i = 1; i <= n_; ++i) names.push_back(phase.fugacity_equation(abbrev(i)));
  append_submodel(names, [&](int64_t& neqn, int64_t& nnz) {
    std::optional<RecordWordOverride> whole_range;
    // The override lives inside the callback, so word 14 holds n only while SARQ_FUGAS runs and is
    // restored before append_submodel returns.
    if (liquid_range_all) whole_range.emplace(thermo_rec_, 14, n_);
    SARQ_FUGAS(opt4_, ncomp_, comp_ids_, thermo_rec_, phase_arg, feed_.temp, feed_.pres,
               FLASHENT_IDX[slot.comp()], FLASHENT_IDX[slot.fug_word], neqn, nnz,
               w_.b().arrays().nz_eqns, w_.b().arrays().nz_vars);
  });
}

void liquid_water_variables(Section& sec, int64_t after, const PhaseNames& liq,
                            const PhaseNames& wat, int64_t w, const int64_t* comp_ids) {
  // The water stream has one component, so its identifier is taken out and passed by address as a
  // one-element list.
  const int64_t water_id = sec.comp_id(w);
  sec.stream_variables(after, liq, sec.n(), comp_ids);
  sec.sum_and_fugacities(liq, kLiquidSlot, w, 1);
  // The water stream is named from the position after layout word 32.
  sec.stream_variables(word(32), wat, 1, &water_id);
  sec.sum_and_fugacities(wat, kThirdSlot, w, 1);
}

void liquid_with_water_block(Section& sec, bool rates, const PhaseNames& liq, int64_t w,
                             int64_t opt4, const int64_t* ncomp, const int64_t* comp_ids,
                             int64_t* thermo_rec) {
  const int64_t n = sec.n();
  if (rates) sec.flow_rates(liq, kLiquidSlot, 1, n);
  // Word 25 is the liquid slot's moles; with word 6 and the feed moles it forms the liquid mole
  // rate.
  sec.nz(kC, sec.equation(liq("MOLE_RATE")), {at(25), at(6), sec.feed().moles});
  sec.temperature_pressure(liq, kLiquidSlot);
  sec.enthalpy_volume(liq, kLiquidSlot, 1, n);
  for (int64_t j = 1; j <= n; ++j) {
    const int64_t e = sec.equation(liq.component_equation(sec.abbrev(j)));
    sec.nz(kA, e, sec.feed().comp_at(j));
    sec.nz(kB, e, {element(30, j), at(6)});
    // Only the water component's equation also carries word 52, the water stream's composition.
    if (j == w) sec.nz(kB, e, at(52));
  }
  sec.sum(liq, kLiquidSlot, {}, 1, n);
  // The submodel addresses the fugacity of component w at its base + w - 1,
  // so the base sits w - 1 before word 32.
  const int64_t fug_base = word(32) != 0 ? word(32) - w + 1 : 0;
  const int64_t phase_liquid = -1;
  const kest::build::Arrays& a = sec.builder().arrays();
  // Only the water's fugacity equation is appended, so one name is prepared before the host call
  // that uses the shifted fugacity base.
  sec.append_submodel({liq.fugacity_equation(sec.abbrev(w))}, [&](int64_t& ne, int64_t& nz) {
    SARQ_FUGAS1(opt4, ncomp, comp_ids, w, thermo_rec, phase_liquid, sec.feed().temp,
                sec.feed().pres, FLASHENT_IDX[30], fug_base, ne, nz, a.nz_eqns, a.nz_vars);
  });
}

void water_block(Section& sec, bool rates, const PhaseNames& wat, int64_t w,
                 std::initializer_list<int64_t> mole_rate, std::initializer_list<int64_t> comp,
                 std::initializer_list<int64_t> fugacity) {
  // The range 1..0 is empty, so the water stream's mass rate, enthalpy and molar volume get no
  // composition terms; its sum covers component 1 only.
  if (rates) sec.flow_rates(wat, kThirdSlot, 1, 0);
  sec.nz(kC, sec.equation(wat("MOLE_RATE")), mole_rate);
  sec.temperature_pressure(wat, kThirdSlot);
  sec.enthalpy_volume(wat, kThirdSlot, 1, 0);
  sec.nz(kA, sec.equation(wat.component_equation(sec.abbrev(w))), comp);
  sec.sum(wat, kThirdSlot, {}, 1, 1);
  sec.nz(kA, sec.equation(wat.fugacity_equation(sec.abbrev(w))), fugacity);
}

}  // namespace kest::flash::eq

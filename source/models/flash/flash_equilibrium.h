// Pieces every phase-equilibrium formulation of a flash shares: the name
// forms, the attribute letters, the equilibrium range of the components, the
// protocol of the host submodels that append equations, and the blocks of
// equations each phase stream carries.
//
// A formulation works on positions the host's flash layout gives
// (FLASHENT_IDX); an item whose layout word is 0 is absent, and a non-zero on
// it is not recorded. Every write goes through the builder layer, which skips
// positions outside the block's sized counts, and every non-zero through
// SARQ_NEXT_NZ.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "models/common/builder.h"
#include "models/flash/flash_internal.h"

namespace kest::flash::eq {

// ---- attribute letters of the non-zeroes ----------------------------------------

inline constexpr kest::build::NzAttr kA = kest::build::kNzA;  // (0, -1, 1, 0)
inline constexpr kest::build::NzAttr kB = kest::build::kNzB;  // (0, 0, 1, 0)
inline constexpr kest::build::NzAttr kC = kest::build::kNzC;  // (-1, -1, 1, 0)
inline constexpr kest::build::NzAttr kD = kest::build::kNzD;  // (-1, -1, 2, 0)
inline constexpr kest::build::NzAttr kE = kest::build::kNzE;  // (-1, -1, 3, 0)

// Physical type of every fraction, sum and fugacity variable.
inline constexpr int64_t kDimensionless = kest::build::kTypeDimensionless;

// ---- names ----------------------------------------------------------------------

// Width of variable and equation names; texts are cut there.
inline constexpr int64_t kNameWidth = 65;
// Width of the abbreviation in a fugacity equation's name.
inline constexpr int64_t kFugacityAbbrevWidth = 12;

// Names at flash level: the trimmed flash name, one blank and the text; the
// text alone when the flash name is blank.
class FlashNames {
 public:
  FlashNames(const char* flash_name, int64_t len);
  std::string operator()(std::string_view text) const;
  bool blank() const { return name_.empty(); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// Names of one phase, from its 48-character buffer (trimmed on both sides).
// The blank after the phase name is written also when the buffer is blank.
class PhaseNames {
 public:
  PhaseNames(const char* buffer, int64_t len);
  // The phase name, one blank, the quantity.
  std::string operator()(std::string_view quantity) const;
  // Fugacity variable: the whole abbreviation without trailing blanks, " fug".
  std::string fugacity_variable(std::string_view abbrev) const;
  // Fugacity equation: the abbreviation cut or padded to 12, " fug".
  std::string fugacity_equation(std::string_view abbrev) const;
  // Component equation: the abbreviation at its full 32 characters.
  std::string component_equation(std::string_view abbrev) const;
  // The buffer, blank-padded to 48, for routines that take it as a text.
  const char* buffer() const { return buffer_.data(); }

 private:
  std::string name_;    // trimmed
  std::string buffer_;  // 48 characters
};

// ---- the equilibrium range ---------------------------------------------------------

// Where a component stands against the range f..l: below f, inside, above l.
// A component takes the first of these that fits, so crossed bounds leave
// nothing inside.
enum class Side { Below, Inside, Above };

struct EquilibriumRange {
  int64_t first, last, n;
  Side side(int64_t i) const {
    if (i < first) return Side::Below;
    if (i <= last) return Side::Inside;
    return Side::Above;
  }
};

// f..l of the thermodynamic record (first = max(1, word 13), last =
// min(n, word 14)); option word 4 = 3 takes every component, 1..n.
EquilibriumRange equilibrium_range(const int64_t* thermo_rec, int64_t opt4, int64_t n);

// The key component as a component number: |option 33| (the flash builder
// hands 0 for phase codes other than -2 and 3).
int64_t key_component(int64_t key);

// ---- host submodels ------------------------------------------------------------------

// A submodel that appends its own equations: their names are written at the
// positions after the equation counter, the counter stays before them, and
// `append` (the host call) adds the equations and advances both counters.
template <class Append>
void submodel(kest::build::Builder& b, int64_t neqn, const std::vector<std::string>& names,
              Append&& append) {
  for (std::size_t i = 0; i < names.size(); ++i)
    b.name_equation(neqn + static_cast<int64_t>(i) + 1, names[i]);
  append();
}

// Puts a value into word k of a record for its lifetime and gives the word
// its entry value back on every way out. A null record is left alone.
class RecordWordOverride {
 public:
  RecordWordOverride(int64_t* record, int k, int64_t value);
  ~RecordWordOverride();
  RecordWordOverride(const RecordWordOverride&) = delete;
  RecordWordOverride& operator=(const RecordWordOverride&) = delete;

 private:
  int64_t* word_;
  int64_t saved_ = 0;
};

// ---- layout words of the phase slots --------------------------------------------------

// A phase slot's stream block (first substream) and its sum and first
// fugacity words.
struct Slot {
  int base, sum_word, fug_word;
  int mass() const { return base; }
  int volume() const { return base + 1; }
  int moles() const { return base + 2; }
  int temp() const { return base + 3; }
  int pres() const { return base + 4; }
  int enth() const { return base + 5; }
  int mvol() const { return base + 6; }
  int comp() const { return base + 7; }
};
inline constexpr Slot kFirstSlot{12, 20, 21};   // vapour (first liquid of -2)
inline constexpr Slot kLiquidSlot{23, 31, 32};  // liquid
inline constexpr Slot kThirdSlot{45, 53, 54};   // free water or second liquid

// Element i (from 1) of the group at layout word k; 0 when the word is.
inline int64_t element(int k, int64_t i) { return detail::at(k, i - 1); }

// ---- a formulation's section ------------------------------------------------------------

// The caller's feed positions (element i of the composition at comp + i - 1).
struct Feed {
  int64_t moles, temp, pres, enth, mvol, comp;
  int64_t comp_at(int64_t i) const { return detail::shifted(comp, i - 1); }
};

// The variable-dependent terms (all b) of a liquid component equation that
// couples the liquid (word 30) to the first phase (word 19) through the phase
// fraction (word 5); see Section::liquid_component.
struct LiquidComponentTerms {
  std::vector<int64_t> below;         // after the feed, word 19 + i - 1 and word 5
  std::vector<int64_t> inside_typed;  // after the solids, for types 1 or less and 3
  std::vector<int64_t> inside;        // last, for every type
  std::vector<int64_t> above;         // after the feed
};

// What a formulation hands to the shared pieces: the arrays, counters, feed,
// flow flags and the first substream's components.
struct SectionArgs {
  int64_t& neqn;
  int64_t& nnz;
  const int64_t* ncomp;
  const int64_t* comp_ids;
  int64_t* thermo_rec;
  int64_t opt4;
  int64_t mass_flag, vol_flag;
  Feed feed;
  int64_t nsolid;    // inert solids: only whether above 0
  int64_t sol_frac;  // the caller's inert-solids fraction
  char* var_names;
  int64_t* var_types;
  char* spec_letters;
  char* eqn_names;
  int64_t* nz_vars;
  int64_t* nz_eqns;
};

// One formulation's work on the block: names its variables, appends its
// equations with their non-zeroes, and writes the counters back when done.
// Equations are written only when the equation counter came in at 0 or more
// (a negative counter asks for names only).
class Section {
 public:
  explicit Section(const SectionArgs& a);
  ~Section();  // the counters go back to the caller
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;

  int64_t n() const { return n_; }
  bool equations() const { return equations_; }
  // The 32-character abbreviation of component i (1..n), trailing blanks and
  // anything from a NUL on dropped; empty outside 1..n.
  std::string_view abbrev(int64_t i) const;
  // Identifier and SARQ_COMP_TYPE of component i (1..n) of the first
  // substream; identifier 0 outside 1..n.
  int64_t comp_id(int64_t i) const;
  int64_t comp_type(int64_t i) const;
  const Feed& feed() const { return feed_; }
  kest::build::Builder& builder() { return w_.b(); }

  // ---- variables
  // A variable at layout word k, type 44 unless given.
  void name(int k, const std::string& name, int64_t type = kDimensionless);
  // Initial value of the variable at layout word k, into the caller's
  // initial-value array (skipped outside the block's sized counts).
  void initial(int k, double value, double* var_init);
  // The stream variables of a phase for one substream (count components of
  // `ids`), named from the phase buffer, right after position `after`;
  // returns the last position named.
  int64_t stream_variables(int64_t after, const PhaseNames& phase, int64_t count,
                           const int64_t* ids);
  // The slot's sum and `count` fugacity variables of components first,
  // first + 1, ...
  void sum_and_fugacities(const PhaseNames& phase, const Slot& slot, int64_t first,
                          int64_t count);

  // ---- equations
  int64_t equation(const std::string& name) { return w_.equation(name); }
  void nz(const kest::build::NzAttr& attr, int64_t e, int64_t v) { w_.nz(attr, e, v); }
  void nz(const kest::build::NzAttr& attr, int64_t e, std::initializer_list<int64_t> vars) {
    w_.nz(attr, e, vars);
  }
  // The flash's terms in a caller's equation e (none when e is 0): the feed
  // property a, then the flash variables b.
  void caller_terms(int64_t e, int64_t feed_property, std::initializer_list<int64_t> vars);
  // The inert-solids fraction b in equation e, when the flash has solids.
  void solids(int64_t e);
  // Liquid component equation e of component i on its side of the range:
  // below f: feed a, words 19 + i - 1 and 5 b, `below`, solids;
  // inside: word 30 + i - 1 b, then for type 1 or less or 3: feed a, word 5
  // b, (type 1 or less) word 19 + i - 1 b, solids, `inside_typed`; then
  // `inside`; above l: feed a, `above`, solids.
  void liquid_component(int64_t e, int64_t i, Side side, const LiquidComponentTerms& t);
  // Element i of a slot's composition, over components from..to.
  void compositions(const kest::build::NzAttr& attr, int64_t e, const Slot& slot, int64_t from,
                    int64_t to);

  // MASS_RATE (MASS a, MOLES b, compositions from..to b) when mass_flag is 1
  // or more, then within it VOLUME_RATE (VOLUME a, MOLES b, MVOL b) when
  // vol_flag is above 0.
  void flow_rates(const PhaseNames& phase, const Slot& slot, int64_t from, int64_t to);
  // TEMPERATURE and PRESSURE: the slot's and the feed's, all e.
  void temperature_pressure(const PhaseNames& phase, const Slot& slot);
  // ENTHALPY and MOLAR_VOLUME: the slot's a, feed temperature and pressure b,
  // compositions from..to b.
  void enthalpy_volume(const PhaseNames& phase, const Slot& slot, int64_t from, int64_t to);
  // "sum mole fractions": the sum a, the extra variables b, compositions
  // from..to a.
  void sum(const PhaseNames& phase, const Slot& slot, std::initializer_list<int64_t> extras,
           int64_t from, int64_t to);
  // The n fugacity equations of a phase through SARQ_FUGAS with the phase
  // argument; with `liquid_range_all`, word 14 of the thermodynamic record
  // holds n during the call.
  void fugacities(const PhaseNames& phase, const Slot& slot, int64_t phase_arg,
                  bool liquid_range_all = false);
  // Any host submodel: `names` at the next equation positions, then
  // append(neqn, nnz) with the counter still before them (see submodel()).
  template <class Append>
  void append_submodel(const std::vector<std::string>& names, Append&& append) {
    if (!equations_) return;
    submodel(w_.b(), neqn_, names, [&] { append(neqn_, nnz_); });
  }

 private:
  int64_t& neqn_out_;
  int64_t& nnz_out_;
  int64_t neqn_, nnz_;
  const int64_t* ncomp_;
  const int64_t* comp_ids_;
  int64_t* thermo_rec_;
  int64_t opt4_;
  int64_t mass_flag_, vol_flag_;
  Feed feed_;
  int64_t nsolid_, sol_frac_;
  int64_t n_;
  bool equations_;
  detail::Abbrevs abbr_;
  detail::Writer w_;
};

// ---- liquid with free water ------------------------------------------------------------

// The liquid stream (every component) right after position `after`, its sum
// and the water's fugacity; the one-component water stream after that, its
// sum and fugacity.
void liquid_water_variables(Section& sec, int64_t after, const PhaseNames& liq,
                            const PhaseNames& wat, int64_t w, const int64_t* comp_ids);
// The liquid stream's equations over every component, its fraction at word
// 6; its one fugacity equation, the water's, through SARQ_FUGAS1. MASS_RATE
// and VOLUME_RATE only with `rates`.
void liquid_with_water_block(Section& sec, bool rates, const PhaseNames& liq, int64_t w,
                             int64_t opt4, const int64_t* ncomp, const int64_t* comp_ids,
                             int64_t* thermo_rec);
// The one-component free-water stream's equations: MOLE_RATE (c terms), the
// water component's equation and the water-phase fugacity (a terms).
void water_block(Section& sec, bool rates, const PhaseNames& wat, int64_t w,
                 std::initializer_list<int64_t> mole_rate, std::initializer_list<int64_t> comp,
                 std::initializer_list<int64_t> fugacity);

}  // namespace kest::flash::eq

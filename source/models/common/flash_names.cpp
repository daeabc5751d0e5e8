#include "models/common/flash_names.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/nuvmalloc.h"
#include "host/quodms.h"
#include "host/wikest.h"
#include "kesttext/fixed_text.h"
#include "models/common/builder.h"
#include "models/common/output.h"

namespace {

using namespace kest::build;

constexpr int64_t kPrefixWidth = 48;     // flash and phase names, and variable names
constexpr int64_t kAbbrNameWidth = 16;   // the word tables' work field
constexpr int64_t kAbbrShortWidth = 12;  // fractions and component equations

// The five quantities of a phase slot, in slot order, with their types.
constexpr std::array<int64_t, 5> kStateTypes{kTypeMoleFlow, kTypeTemperature, kTypePressure,
                                             kTypeMolarEnthalpy, kTypeMolarVolume};

// A name left-trimmed and cut to 48 characters, followed by one blank; empty
// for a blank name, so that the quantity stands alone.
std::string prefix_text(const char* name, int64_t len) {
  std::string_view t = kest::text::trim_left(kest::text::view(name, len));
  t = t.substr(0, static_cast<size_t>(kPrefixWidth));
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t.empty() ? std::string() : std::string(t) + ' ';
}

// Text put together from parts in a buffer of its own, cut at the width of
// a name (as writing it into a name field would cut it).
class Joined {
 public:
  Joined& add(std::string_view part) {
    const size_t m = std::min(part.size(), kNameWidth - n_);
    if (m > 0) std::memcpy(buffer_ + n_, part.data(), m);
    n_ += m;
    return *this;
  }
  // Blanks up to length `to` (no more than the width).
  Joined& pad(size_t to) {
    while (n_ < to && n_ < kNameWidth) buffer_[n_++] = ' ';
    return *this;
  }
  std::string_view view() const { return {buffer_, n_}; }
  char* data() { return buffer_; }

 private:
  static constexpr size_t kNameWidth = 65;
  char buffer_[kNameWidth];
  size_t n_ = 0;
};

// A variable name as the host lists flash variables: upper case, cut to 48,
// blanks inside turned into underscores. Made in the joined text's own
// buffer: the blanks a 48-character field would add after it are trailing
// ones, which the host leaves as they are and the name field pads with
// anyway.
std::string_view variable_name(Joined& text) {
  char* const w = text.data();
  const size_t n = std::min(text.view().size(), static_cast<size_t>(kPrefixWidth));
  for (size_t i = 0; i < n; ++i)
    if (w[i] >= 'a' && w[i] <= 'z') w[i] = static_cast<char>(w[i] - 'a' + 'A');
  SARQ_BLNK2BAR(w, static_cast<int64_t>(n));
  return {w, n};
}

// Entry i (from 1) of a table of fixed-width texts, without trailing blanks.
std::string_view entry(const char* table, int64_t width, int64_t i, int64_t cut) {
  return kest::text::view(table + (i - 1) * width, std::min(width, cut));
}

struct Slot {
  std::string prefix;
  std::array<int64_t, 5> state;
  int64_t first_frac, sum, first_fug;
};

class FlashNamer {
 public:
  FlashNamer(Builder& b, int64_t nc, const char* abbr, int64_t abbr_len)
      : b_(b), nc_(nc), abbr_(abbr), abbr_len_(abbr_len) {}

  // Component k's abbreviation cut to 12 (fractions and equations) or 16
  // characters (fugacity variables); empty for no component.
  std::string_view short_abbr(int64_t k) const {
    return k >= 1 && k <= nc_ ? cuts(k).short_cut : std::string_view();
  }
  std::string_view name_abbr(int64_t k) const {
    return k >= 1 && k <= nc_ ? cuts(k).name_cut : std::string_view();
  }

  void var(int64_t v, std::string_view prefix, std::string_view quantity, int64_t type,
           std::string_view suffix = {}) {
    Joined text;
    text.add(prefix).add(quantity).add(suffix);
    b_.name_variable(v, variable_name(text), type);
  }
  void eqn(std::string_view prefix, std::string_view text) {
    b_.equation(Joined().add(prefix).add(text).view());
  }

  void slot_vars(const Slot& s, const char* words, int64_t words_len) {
    for (int64_t i = 0; i < 5; ++i)
      var(s.state[i], s.prefix, entry(words, words_len, i + 1, words_len), kStateTypes[i]);
    for (int64_t k = 1; k <= nc_; ++k)
      var(s.first_frac + k - 1, s.prefix, short_abbr(k), kTypeMoleFraction);
    var(s.sum, s.prefix, "sum", kTypeDimensionless);
    for (int64_t k = 1; k <= nc_; ++k)
      var(s.first_fug + k - 1, s.prefix, name_abbr(k), kTypeDimensionless, " fug");
  }

  void slot_eqns(const Slot& s, const char* words, int64_t words_len) {
    for (int64_t i = 1; i <= 5; ++i) eqn(s.prefix, entry(words, words_len, i, words_len));
    for (int64_t k = 1; k <= nc_; ++k) eqn(s.prefix, short_abbr(k));
    eqn(s.prefix, "sum mole fractions");
    // Fugacity equations keep the abbreviation at its full 12 characters.
    for (int64_t k = 1; k <= nc_; ++k) {
      Joined text;
      text.add(s.prefix).add(short_abbr(k));
      b_.equation(text.pad(s.prefix.size() + kAbbrShortWidth).add(" fug").view());
    }
  }

  void slot_letters(const Slot& s) {
    for (int64_t v : s.state) b_.spec(v, 'B');
    b_.spec(s.sum, 'B');
    for (int64_t k = 0; k < nc_; ++k) {
      b_.spec(s.first_frac + k, 'B');
      b_.spec(s.first_fug + k, 'B');
    }
  }

  void slot_ports(const Slot& s, int64_t code) {
    for (int64_t v : s.state) b_.port(v, code);
    for (int64_t k = 0; k < nc_; ++k) b_.port(s.first_frac + k, code);
  }

 private:
  struct Cuts {
    std::string_view short_cut, name_cut;
  };
  // Each component's abbreviation is asked for in both cuts once per phase,
  // for variables and equations alike: the table is read once, when the
  // first name needs it.
  const Cuts& cuts(int64_t k) const {
    if (cut_.empty()) {
      cut_.reserve(static_cast<size_t>(nc_));
      for (int64_t i = 1; i <= nc_; ++i)
        cut_.push_back({entry(abbr_, abbr_len_, i, kAbbrShortWidth),
                        entry(abbr_, abbr_len_, i, kAbbrNameWidth)});
    }
    return cut_[static_cast<size_t>(k - 1)];
  }

  Builder& b_;
  int64_t nc_;
  const char* abbr_;
  int64_t abbr_len_;
  mutable std::vector<Cuts> cut_;
};

unsigned char code_byte(int64_t c) {
  const uint64_t a = c < 0 ? 0 - static_cast<uint64_t>(c) : static_cast<uint64_t>(c);
  if (a > 200) return static_cast<unsigned char>((a + 56) % 256);
  if (a >= 101) return static_cast<unsigned char>(a - 100);
  return static_cast<unsigned char>(a);
}

}  // namespace

extern "C" void nuv_flash_names(
    const int64_t& /*unused1*/, const int64_t& nc, const int64_t& phase,
    const int64_t& water_comp, const int64_t& murphree, int64_t& port_counter, int64_t& neqn,
    const char* abbreviations, const char* quantity_words, const char* equation_words,
    const char* flash_name, const char* liquid_name, const char* vapour_name,
    const char* water_name, int64_t* port_codes, const int64_t& outlet, char* spec_letters,
    char* var_names, char* eqn_names, const int64_t& var_vap_frac, const int64_t& var_murphree,
    int64_t* var_types, const int64_t& vap_moles, const int64_t& vap_temp,
    const int64_t& vap_pres, const int64_t& vap_enth, const int64_t& vap_mvol,
    const int64_t& vap_first_frac, const int64_t& vap_sum, const int64_t& vap_first_fug,
    const int64_t& liq_moles, const int64_t& liq_temp, const int64_t& liq_pres,
    const int64_t& liq_enth, const int64_t& liq_mvol, const int64_t& liq_first_frac,
    const int64_t& liq_sum, const int64_t& liq_first_fug, const int64_t& wat_moles,
    const int64_t& wat_temp, const int64_t& wat_pres, const int64_t& wat_enth,
    const int64_t& wat_mvol, const int64_t& wat_frac, const int64_t& var_water_frac,
    const int64_t& var_water_vp, const int64_t& var_hc_vap_frac, int64_t abbreviations_len,
    int64_t quantity_words_len, int64_t equation_words_len, int64_t flash_name_len,
    int64_t liquid_name_len, int64_t vapour_name_len, int64_t water_name_len,
    int64_t /*spec_letters_len*/, int64_t /*var_names_len*/, int64_t /*eqn_names_len*/) {
  Arrays arrays{};
  arrays.var_names = var_names;
  arrays.eqn_names = eqn_names;
  arrays.spec_letters = spec_letters;
  arrays.port_codes = port_codes;
  arrays.var_types = var_types;
  int64_t no_var = 0, no_nz = 0;
  Builder b(arrays, current_limits(), no_var, neqn, no_nz);
  FlashNamer names(b, std::max<int64_t>(nc, 0), abbreviations, abbreviations_len);

  const bool free_water = water_comp >= 1;
  const bool liquid_liquid = phase == -2;
  const std::string flash = prefix_text(flash_name, flash_name_len);
  const std::string water = prefix_text(water_name, water_name_len);
  const Slot vapour{prefix_text(vapour_name, vapour_name_len),
                    {vap_moles, vap_temp, vap_pres, vap_enth, vap_mvol},
                    vap_first_frac,
                    vap_sum,
                    vap_first_fug};
  const Slot liquid{prefix_text(liquid_name, liquid_name_len),
                    {liq_moles, liq_temp, liq_pres, liq_enth, liq_mvol},
                    liq_first_frac,
                    liq_sum,
                    liq_first_fug};
  const std::array<int64_t, 5> water_state{wat_moles, wat_temp, wat_pres, wat_enth, wat_mvol};
  const std::string_view water_abbr = names.short_abbr(water_comp);

  if (var_vap_frac >= 1) {
    b.spec(var_vap_frac, 'B');
    if (murphree == 1) b.spec(var_murphree, 'N');
    names.slot_letters(vapour);
    names.slot_letters(liquid);
    if (free_water) {
      for (int64_t v : water_state) b.spec(v, 'B');
      for (int64_t v : {wat_frac, var_water_frac, var_water_vp, var_hc_vap_frac}) b.spec(v, 'B');
    }

    if (port_counter >= 0) {
      const int64_t p = port_counter;
      auto code = [&](int64_t k) { return outlet != 0 ? material_outlet(p + k) : p + k; };
      names.slot_ports(vapour, code(1));
      names.slot_ports(liquid, code(2));
      if (free_water) {
        for (int64_t v : water_state) b.port(v, code(3));
        b.port(wat_frac, code(3));
      }
      port_counter = p + (free_water ? 3 : 2);
    }

    names.var(var_vap_frac, flash, liquid_liquid ? "liquid1 fraction " : "vapor fraction ",
              kTypeDimensionless);
    if (murphree == 1) names.var(var_murphree, flash, "murphree eff", kTypeDimensionless);
    names.slot_vars(vapour, quantity_words, quantity_words_len);
    names.slot_vars(liquid, quantity_words, quantity_words_len);
    if (free_water) {
      for (int64_t i = 0; i < 5; ++i)
        names.var(water_state[i], water,
                  entry(quantity_words, quantity_words_len, i + 1, quantity_words_len),
                  kStateTypes[i]);
      // The water slot's only fraction is dimensionless, not a mole fraction.
      names.var(wat_frac, water, water_abbr, kTypeDimensionless);
      names.var(var_water_frac, flash, "water fraction", kTypeDimensionless);
      names.var(var_water_vp, flash, "water vapor pres", kTypePressure);
      names.var(var_hc_vap_frac, flash, "HC vapor fraction", kTypeDimensionless);
    }
  }

  if (neqn >= 0) {
    names.slot_eqns(vapour, equation_words, equation_words_len);
    names.slot_eqns(liquid, equation_words, equation_words_len);
    names.eqn(flash, liquid_liquid ? "Liquid Liquid equilibrium" : "Vapor Liquid equilibrium");
    if (free_water) {
      for (int64_t i = 1; i <= 5; ++i)
        names.eqn(water, entry(equation_words, equation_words_len, i, equation_words_len));
      names.eqn(water, water_abbr);
      names.eqn(flash, "Water Vapor equilibrium");
      names.eqn(flash, "water vapor pressure");
      names.eqn(flash, "HC vapor fraction");
    }
  }
}

extern "C" void nuv_flashvar(const int64_t& n, void* a2, void* a3, void* a4, void* a5, void* a6,
                             void* a7, void* a8, void* a9, void* a10, void* a11, void* a12,
                             void* a13, void* a14, const int64_t* codes, void* a16, void* a17,
                             void* a18, void* a19, int64_t /*len1*/, int64_t /*len2*/,
                             int64_t /*len3*/, int64_t /*len4*/, int64_t /*len5*/,
                             int64_t /*len6*/, int64_t /*len7*/, int64_t len8, int64_t len9) {
  // With no codes nothing is allocated, and the host gets an address that is
  // not the store's position 0.
  char no_codes = ' ';
  char* bytes = &no_codes;
  int64_t offset = 0;
  if (n >= 1) {
    offset = NUV_CMALLOC(n);
    if (offset == 0) {
      kest::out::history("nuv_flashvar", "Unable to allocate the code array");
      return;
    }
    bytes = cb0 + offset;
    for (int64_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(code_byte(codes[i]));
  }
  SARQ_FLASHVAR(a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, bytes, a16, a17, a18,
                a19, 16, 16, 8, 8, 8, 8, 1, 1, len8, len9);
  if (offset != 0) NUV_CFREE(offset);
}

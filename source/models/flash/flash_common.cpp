/*
 * Shared helpers of the flash formulations: choosing a formulation from the option words, reading
 * the equilibrium component range off the thermodynamic record, fitting texts to their fixed
 * widths, and thin wrappers over host queries. Writer binds the caller's arrays and counters to
 * one builder and drops any non-zero on position 0.
 */
#include <algorithm>

#include "kesttext/fixed_text.h"
#include "models/common/stream_vars.h"
#include "models/flash/flash.h"
#include "models/flash/flash_internal.h"

namespace kest::flash {

// A non-zero chemistry flag wins over option 32, which wins over option 30. With none of them set
// the closed formulation is used, and an unlisted phase code under chemistry gives None.
Variant select_variant(int64_t chem_flag, int64_t opt32, int64_t opt30, int64_t phase,
                       int64_t water_comp) {
  if (chem_flag != 0) {
    switch (phase) {
      case 3: return Variant::ChemThreePhase;
      case 1: return Variant::ChemVapour;
      case 0: return Variant::ChemVapLiq;
      case -1: return Variant::ChemLiquid;
      case -2: return Variant::ChemLiqLiq;
      default: return Variant::None;
    }
  }
  if (opt32 != 0) {
    if (phase == -1 && water_comp > 0) return Variant::ExtLiquidWater;
    if (phase == -2 || (phase == 0 && water_comp == 0)) return Variant::ExtVapLiq;
    if (phase == 3) return Variant::ExtThreePhase;
    if (water_comp > 0) return Variant::ExtVapLiqWater;
    return Variant::None;
  }
  if (opt30 != 0) {
    if (phase == -1 && water_comp > 0) return Variant::StdLiquidWater;
    if (phase == 3) return Variant::StdThreePhase;
    return Variant::StdVapLiq;
  }
  return Variant::Closed;
}

bool three_phase(Variant v) {
  return v == Variant::ExtThreePhase || v == Variant::StdThreePhase ||
         v == Variant::ChemThreePhase;
}

// Words 13 and 14 bound the range and are clamped into 1..n. A null record reads both as -1,
// giving 1..-1, an empty range. With n = 5, word 13 = 0 and word 14 = 7, the range is 1..5.
Range thermo_range(const int64_t* thermo_rec, int64_t n) {
  const int64_t w13 = thermo_rec ? thermo_rec[12] : -1;
  const int64_t w14 = thermo_rec ? thermo_rec[13] : -1;
  return Range{std::max<int64_t>(1, w13), std::min(n, w14)};
}

}  // namespace kest::flash

namespace kest::flash::detail {

std::string buffer_text(const char* text, int64_t len) {
  std::string s(kest::text::view(text, len));
  if (static_cast<int64_t>(s.size()) > kBufWidth) s.resize(kBufWidth);
  return s;
}

// The loop strips trailing blanks only, so an all-blank text comes back empty.
std::string trimmed(std::string_view text) {
  std::string_view s = kest::text::trim_left(text);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

std::string padded_buffer(std::string_view text) { return kest::text::fit(text, kBufWidth); }

namespace {
constexpr int64_t kVarNameWidth = 65;
}  // namespace

int64_t phase_block_names(int64_t first, const char* buffer, int64_t count, const int64_t* ids,
                          int64_t mass_flag, int64_t vol_flag, char* var_names,
                          int64_t* var_types) {
  // A non-positive start names nothing and returns 0. pos goes to the host by reference and comes
  // back as the last position named. slots stays at least 1 even for zero components.
  if (first <= 0) return 0;
  int64_t pos = first - 1;
  const int64_t one = 1, no_class = 0, slots = std::max<int64_t>(1, count);
  nuv_stream_vars(one, one, no_class, buffer, &count, ids, slots, mass_flag, vol_flag, pos,
                  var_names, var_types, kBufWidth, kVarNameWidth);
  return pos;
}

int64_t substream_offset(int64_t s, const int64_t* ncomp, int64_t bases) {
  const int64_t n = s - 1;
  const int64_t unused = 0;
  int64_t out = 0;
  SARQ_INQ_LSTREAM(n, ncomp, unused, bases, out);
  return out;
}

std::string substream_name(int64_t strm_class, int64_t s, int64_t width) {
  std::string name(static_cast<std::size_t>(width), ' ');
  SARQ_INQ_SSNAME(strm_class, s, name.data(), width);
  return std::string(kest::text::view(name.data(), width));
}

Abbrevs::Abbrevs(int64_t count, const int64_t* ids, int64_t slots)
    : texts_(static_cast<std::size_t>(std::max<int64_t>({count, slots, 1}) * kAbbrevWidth), ' ') {
  int64_t status = 0;
  if (count > 0) SARQ_COMPABBR(count, ids, texts_.data(), status, kAbbrevWidth);
}

std::string_view Abbrevs::operator[](int64_t i) const {
  // Numbering is from 1: i = 2 starts kAbbrevWidth characters into the text.
  return std::string_view(texts_).substr(static_cast<std::size_t>((i - 1) * kAbbrevWidth),
                                         kAbbrevWidth);
}

Writer::Writer(char* var_names, int64_t* var_types, char* spec_letters, int64_t* port_codes,
               char* eqn_names, int64_t* nz_vars, int64_t* nz_eqns, int64_t& neqn, int64_t& nnz,
               double* var_init)
    : b_(kest::build::Arrays{var_init, nullptr, nullptr, nullptr, nullptr, nz_vars, nz_eqns,
                             var_names, eqn_names, nullptr, spec_letters, port_codes, nullptr,
                             var_types},
         kest::build::current_limits(), nvar_unused_, neqn, nnz) {}

void Writer::nz(const kest::build::NzAttr& attr, int64_t e, int64_t v) {
  // Position 0 marks an item absent from the layout, so its non-zero is dropped.
  if (v != 0) b_.nz(attr, e, v);
}

}  // namespace kest::flash::detail


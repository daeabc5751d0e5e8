/*
 * Builds equation rows and their non-zero patterns that reactor families share, and releases the
 * chemistry records a reactor block holds. product_equations and heat_streams only append
 * equations and non-zeroes through the Builder. They find variable positions through entry numbers
 * into the caller's index table, so the caller must refresh the per-substream entries before each
 * call. OptionChemistry records in released_ whether option word 25's record has been handled, so
 * this object releases it at most once. number_text and comp_part make the text pieces used in
 * equation names.
 */
#include "models/reactor/reactor_sections.h"

#include "host/nuvmalloc.h"
#include "kestlink/record.h"
#include "kesttext/fixed_text.h"
#include "models/common/common.h"

namespace kest::reactor {

PropertyRows product_equations(build::Builder& b, const int64_t* idx, const ProductEntries& e,
                               const Substream& sub, bool volume, bool flash,
                               const std::function<void()>& mole_rows,
                               const std::function<void()>& component_rows) {
  const int64_t n = sub.count;
  const auto at = [&](int k) { return idx[k]; };
  int64_t q = b.equation(sub.text + "MASS_RATE");
  b.nz(kFT, q, at(e.mass));
  b.nz(kFF, q, at(e.moles));
  // The product composition takes n consecutive positions starting at entry comp.
  for (int64_t k = 0; k < n; ++k) b.nz(kFF, q, at(e.comp) + k);
  if (volume) {
    q = b.equation(sub.text + "VOLUME_RATE");
    b.nz(kFT, q, at(e.volume));
    b.nz(kFF, q, at(e.moles));
    b.nz(kFF, q, at(e.mvol));
  }
  // When the caller supplies mole_rows, it replaces the default MOLE_RATE row entirely.
  if (mole_rows) {
    mole_rows();
  } else {
    q = b.equation(sub.text + "MOLE_RATE");
    b.nz(kTT, q, at(e.feed_moles));
    b.nz(kTT, q, at(e.moles));
    for (int64_t k = 0; k < n; ++k) b.nz(kTT, q, at(e.netgen) + k);
  }
  // Only later substreams get TEMPERATURE and PRESSURE rows, and these tie them to the first
  // substream's ref_temp and ref_pres.
  if (!sub.first) {
    q = b.equation(sub.text + "TEMPERATURE");
    b.nz(kTT, q, at(e.temp));
    b.nz(kTT, q, at(e.ref_temp));
    q = b.equation(sub.text + "PRESSURE");
    b.nz(kTT, q, at(e.pres));
    b.nz(kTT, q, at(e.ref_pres));
  }
  PropertyRows rows;
  // With flash set, the row is only created and its number is stored in kept, leaving its terms to
  // the flash. Without it, kept stays 0 and the row depends on temperature, pressure, the property
  // itself and the composition.
  const auto property = [&](const char* name, int entry, int64_t& kept) {
    const int64_t eq = b.equation(sub.text + name);
    if (flash) {
      kept = eq;
      return;
    }
    b.nz(kFF, eq, at(e.temp));
    b.nz(kFF, eq, at(e.pres));
    b.nz(kFT, eq, at(entry));
    for (int64_t k = 0; k < n; ++k) b.nz(kFF, eq, at(e.comp) + k);
  };
  property("ENTHALPY", e.enth, rows.enthalpy);
  property("MOLAR_VOLUME", e.mvol, rows.volume);
  if (component_rows)
    component_rows();
  else
    for (int64_t k = 1; k <= n; ++k) {
      // Balance k (counted from 1) uses component offset k - 1 in the feed composition, the
      // product composition and the net generation.
      q = b.equation(sub.text + comp_part(sub.comp_names, k));
      b.nz(kFF, q, at(e.feed_moles));
      b.nz(kFF, q, at(e.feed_comp) + k - 1);
      b.nz(kFF, q, at(e.moles));
      b.nz(kFF, q, at(e.comp) + k - 1);
      b.nz(kFF, q, at(e.netgen) + k - 1);
    }
  return rows;
}

void heat_streams(build::Builder& b, bool o30, int64_t n_in, bool has_out, int64_t first_in,
                  int64_t heat, int64_t out, int64_t net) {
  // Nothing is written without option 30, or when there are neither heat inlets nor an outlet.
  if (!o30 || (n_in <= 0 && !has_out)) return;
  const int64_t q = b.equation("Heat stream balance");
  for (int64_t j = 0; j < n_in; ++j) b.nz(kFT, q, first_in + j);
  b.nz(kFT, q, heat);
  if (has_out) b.nz(kFT, q, out);
  // Net Duty needs both heat inlets and an outlet.
  if (n_in > 0 && has_out) {
    const int64_t q2 = b.equation("Net Duty");
    b.nz(kTT, q2, out);
    b.nz(kTT, q2, net);
  }
}

void release_chemistry(int64_t block, int chem_word) {
  int64_t outlet = rec::word(block, chem_word);
  // A nonzero options word means the block has an option copy. Its entry 24 is freed only when it
  // differs from the outlet record, so a record shared by both is freed once, and then the entry
  // is cleared.
  if (rec::word(block, rec::kOptions) != 0) {
    int64_t& inlet = rec::iarray(block, rec::kOptions)[24];
    if (inlet != 0 && inlet != outlet) NUV_FREE_CHEMISTRY(inlet);
    inlet = 0;
  }
  NUV_FREE_CHEMISTRY(outlet);
  rec::word(block, chem_word) = 0;
}

void OptionChemistry::release_callers() {
  // A second call does nothing once released_ is set.
  if (released_) return;
  released_ = true;
  // The record is not freed when it is the other handed record, chem_, so that record is never
  // released twice.
  if (options_[24] != 0 && options_[24] != chem_) {
    int64_t inlet = options_[24];
    NUV_FREE_CHEMISTRY(inlet);
  }
}

// When an option copy exists, the block's own release frees the record from it, so here it is only
// marked as released.
void OptionChemistry::on_release(int64_t block) {
  if (rec::word(block, rec::kOptions) == 0)
    release_callers();
  else
    released_ = true;
}

// A zero block means the creation produced no block record.
void OptionChemistry::after(int64_t block) {
  if (block == 0) release_callers();
}

std::string number_text(int64_t n, bool sign) {
  // A negative number recurses on its magnitude, and without sign the minus is dropped: -7 gives
  // "-7" with sign and "7" without.
  if (n < 0) return sign ? "-" + number_text(-n, false) : number_text(-n, false);
  char buf[8] = {};
  int64_t digits = 0;
  // The host writes the digits into an 8-character buffer, and the result is its trimmed text.
  NUV_INT2STR(n, buf, digits, 8);
  return std::string(text::trim(text::view(buf, 8)));
}

std::string comp_part(const char* names, int64_t k) {
  // Abbreviation k starts at (k - 1) * 32 and is cut to 12 characters before trimming, so
  // "ABCDEFGHIJKLMNO" becomes "ABCDEFGHIJKL".
  std::string s = text::str(names + (k - 1) * 32, 32);
  if (s.size() > 12) s.resize(12);
  return std::string(text::trim(s));
}

}  // namespace kest::reactor

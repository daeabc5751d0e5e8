// Sections the reactor families share, parametrised by the entries of the
// family's host index table: the product-substream equations and the heat
// streams. The caller refreshes the per-substream entries (its host's
// per-substream inquiry) through `select` before each substream's
// equations.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "models/common/builder.h"

namespace kest::reactor {

constexpr build::NzAttr kTT{-1, -1, 1, 0};
constexpr build::NzAttr kFT{0, -1, 1, 0};
constexpr build::NzAttr kFF{0, 0, 1, 0};

// Entry numbers of the index table a section reads (0: not used).
struct ProductEntries {
  int feed_moles;     // per substream
  int feed_comp;      // per substream, first component
  int mass, volume, moles, temp, pres, enth, mvol, comp;  // product, per substream
  int ref_temp, ref_pres;  // the first substream's temperature and pressure
  int netgen;              // first net generation of the substream
};

// The substream s of a block: its count, its prefix text, its phase code.
struct Substream {
  int64_t s;
  int64_t count;
  std::string text;         // "<prefix> " or "<prefix>_<name>_"
  std::string name_part;    // "" or "<name>_"
  int64_t phase;
  bool first;               // the first substream with components
  const char* comp_names;   // count abbreviations of 32 characters
};

// The equations of one product substream without series stages: MASS_RATE,
// [VOLUME_RATE], MOLE_RATE, TEMPERATURE and PRESSURE (later substreams),
// ENTHALPY and MOLAR_VOLUME (their terms left to the flash when `flash`) and
// one balance per component. The two property rows are returned.
struct PropertyRows {
  int64_t enthalpy = 0, volume = 0;
};
// A family with stages of its own gives `mole_rows` and `component_rows`,
// which then take the places of MOLE_RATE and of the component balances.
PropertyRows product_equations(build::Builder& b, const int64_t* idx, const ProductEntries& e,
                               const Substream& sub, bool volume, bool flash,
                               const std::function<void()>& mole_rows = nullptr,
                               const std::function<void()>& component_rows = nullptr);

// The heat-stream section: with option word 30 at 1 and heat inlets (n_in)
// or an outlet (has_out), "Heat stream balance" over the inlets, the heat
// variable and the outlet; with both, "Net Duty" over the outlet and the net
// duty.
void heat_streams(build::Builder& b, bool o30, int64_t n_in, bool has_out, int64_t first_in,
                  int64_t heat, int64_t out, int64_t net);

// The chemistry records a reactor block owns: option word 25's (read from the
// block's option copy) and the one in zone word `chem_word`, each released
// once, both words then 0.
void release_chemistry(int64_t block, int chem_word);

// Option word 25's chemistry record is handed over with the option record:
// the block releases it from its option copy. Until that copy exists it is
// still only in the caller's record, so a creation that fails before (or is
// refused a block record) releases it from there, once. `chem_rec` is the
// other handed record (never released twice).
class OptionChemistry {
 public:
  OptionChemistry(const int64_t* options, int64_t chem_rec) : options_(options), chem_(chem_rec) {}
  // The family's release step calls it first.
  void on_release(int64_t block);
  // After the creation: with no block and no release step run, releases it.
  void after(int64_t block);

 private:
  void release_callers();
  const int64_t* options_;
  int64_t chem_;
  bool released_ = false;
};

// A number written in a name: digits, "***" from 1000 on, and a negative
// number as "-" and its digits when `sign` is kept.
std::string number_text(int64_t n, bool sign);

// The first 12 characters of abbreviation k (from 1) of a list of 32-wide texts.
std::string comp_part(const char* names, int64_t k);

}  // namespace kest::reactor

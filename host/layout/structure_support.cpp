// Small services shared by the host's layout, submodel and sizing routines.
#include <algorithm>
#include <string>

#include "host/wikest.h"
#include "layout_internal.h"
#include "kesttext/fixed_text.h"

namespace kesthost::detail {

// Chemistry takes precedence, then option word 32 (extended), then option word 30 (0 gives
// Closed). Example: no chemistry, word 32 = 0, word 30 = 1 and phase 3 give StdThreePhase with
// water_comp returned as 0.
FlashSelection select_flash(int64_t chem_flag, const int64_t* options, int64_t phase,
                            int64_t water_comp) {
  FlashForm form = FlashForm::Other;
  if (chem_flag != 0) {
    switch (phase) {
      case -1: form = FlashForm::ChemLiquid; break;
      case 1: form = FlashForm::ChemVapour; break;
      case 0: form = FlashForm::ChemVapLiq; break;
      case -2: form = FlashForm::ChemLiqLiq; break;
      case 3: form = FlashForm::ChemThreePhase; break;
      default: break;
    }
  } else if (word(options, 32) != 0) {
    // The order matters. Phase -1 without water, and any phase not tested here, stay Other. Phase
    // 0 with water reaches ExtVapLiqWater.
    if (phase == -1 && water_comp > 0)
      form = FlashForm::ExtLiqWater;
    else if (phase == -2 || (phase == 0 && water_comp == 0))
      form = FlashForm::ExtVapLiq;
    else if (phase == 3)
      form = FlashForm::ExtThreePhase;
    else if (water_comp > 0)
      form = FlashForm::ExtVapLiqWater;
  } else {
    if (word(options, 30) == 0)
      form = FlashForm::Closed;
    else if (phase == -1 && water_comp > 0)
      form = FlashForm::StdLiqWater;
    else if (phase == 3)
      form = FlashForm::StdThreePhase;
    else
      form = FlashForm::StdVapLiq;
  }
  // The closed formulation keeps its free water even at phase 3.
  const bool three_phase = phase == 3 && form != FlashForm::Closed;
  return FlashSelection{form, three_phase ? 0 : water_comp};
}

// Example: n = 10 with words 13 = 3 and 14 = 20 gives {3, 10}. A missing record gives {1, -1}, an
// empty range.
Range thermo_range(const int64_t* thermo_rec, int64_t n) {
  const int64_t w13 = word(thermo_rec, 13, -1);
  const int64_t w14 = word(thermo_rec, 14, -1);
  return Range{std::max<int64_t>(1, w13), std::min<int64_t>(n, w14)};
}

Range equilibrium_range(const int64_t* thermo_rec, const int64_t* options, int64_t n) {
  if (word(options, 4) == 3) return Range{1, n};
  return thermo_range(thermo_rec, n);
}

// The fixed-length answer is padded, so trailing blanks are trimmed before callers compare it with
// names such as "MIXED".
std::string substream_name(int64_t strm_class, int64_t s) {
  char buf[32];
  SARQ_INQ_SSNAME(strm_class, s, buf, sizeof buf);
  return std::string(kest::text::trim(kest::text::view(buf, sizeof buf)));
}

}  // namespace kesthost::detail

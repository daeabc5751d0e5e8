// Small services shared by the host's layout, submodel and sizing routines.
#include <dlfcn.h>

#include <algorithm>
#include <string>

#include "layout_internal.h"

namespace kesthost::detail {

FlashSelection select_flash(int64_t chem_flag, const int64_t* options, int64_t phase,
                            int64_t water_comp) {
  FlashForm form = FlashForm::Other;
  if (chem_flag == 0 && word(options, 32) == 0) {
    if (word(options, 30) == 0)
      form = FlashForm::Closed;
    else if (phase == -1 && water_comp > 0)
      form = FlashForm::StdLiqWater;
    else if (phase == 3)
      form = FlashForm::StdThreePhase;
    else
      form = FlashForm::StdVapLiq;
  }
  const bool three_phase = phase == 3 && form != FlashForm::Closed;
  return FlashSelection{form, three_phase ? 0 : water_comp};
}

Range thermo_range(const int64_t* thermo_rec, int64_t n) {
  const int64_t w13 = word(thermo_rec, 13, -1);
  const int64_t w14 = word(thermo_rec, 14, -1);
  return Range{std::max<int64_t>(1, w13), std::min<int64_t>(n, w14)};
}

// The substream table belongs to the host's stream-class service, which is
// looked up by name so that this part of the host stands on its own.
std::string substream_name(int64_t strm_class, int64_t s) {
  using Inquiry = void (*)(const int64_t&, const int64_t&, char*, int64_t);
  static const auto inquire = reinterpret_cast<Inquiry>(dlsym(RTLD_DEFAULT, "SARQ_INQ_SSNAME"));
  if (inquire == nullptr) return s == 1 ? "MIXED" : "SUBSTREAM" + std::to_string(s);
  char buf[33];
  std::fill(std::begin(buf), std::end(buf), ' ');
  inquire(strm_class, s, buf, 32);
  std::string name(buf, 32);
  const auto nul = name.find('\0');
  if (nul != std::string::npos) name.resize(nul);
  const auto end = name.find_last_not_of(' ');
  name.resize(end == std::string::npos ? 0 : end + 1);
  const auto begin = name.find_first_not_of(' ');
  return begin == std::string::npos ? std::string() : name.substr(begin);
}

}  // namespace kesthost::detail

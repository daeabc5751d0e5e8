/*
 * Derives the three flow factors by asking the host for unit codes by name (SARQ_EUCDEF) and
 * handing each code list, with its flags, to SARQ_EUCCONV, which writes one factor per call.
 */
#include "models/common/flow_factors.h"

#include <cstring>

#include "host/wikest.h"
#include "models/common/cfg_frame.h"

namespace kest::cfg {

void flow_factors(int64_t mass_unit, int64_t volume_unit, double& mass_factor,
                  double& volume_factor, double& heat_factor, int64_t std_unit,
                  int64_t err_unit, int64_t& errors) {
  int64_t work = 0, st = 0;
  char wtext[kUnitTextWidth];
  // The lambda shares one text buffer and the status st. Its status is not added to errors.
  const auto code = [&](const char* u) {
    int64_t k = 0;
    SARQ_EUCDEF(u, wtext, k, st, static_cast<int64_t>(std::strlen(u)), kUnitTextWidth);
    return k;
  };
  const int64_t lbmol_h = code("LBMOL/H");
  {
    const int64_t codes[3] = {code("MM BTU/H"), lbmol_h, code("BTU/LBMOL")};
    const int64_t flags[3] = {0, 1, 1};
    const int64_t three = 3;
    SARQ_EUCCONV(codes, flags, three, heat_factor, work, std_unit, err_unit, errors);
  }
  // Each factor is set to 0 before its conversion.
  mass_factor = 0.0;
  {
    const int64_t codes[2] = {mass_unit, lbmol_h};
    const int64_t flags[2] = {0, 1};
    const int64_t two = 2;
    SARQ_EUCCONV(codes, flags, two, mass_factor, work, std_unit, err_unit, errors);
  }
  volume_factor = 0.0;
  // A volume unit code of 0 or less leaves volume_factor at 0.
  if (volume_unit > 0) {
    const int64_t codes[3] = {volume_unit, code("FT3/LBMOL"), lbmol_h};
    const int64_t flags[3] = {0, 1, 1};
    const int64_t three = 3;
    SARQ_EUCCONV(codes, flags, three, volume_factor, work, std_unit, err_unit, errors);
  }
}

}  // namespace kest::cfg
